#pragma once
// The in-cell check box window: three states (unchecked, checked, grayed) drawn from one
// shared strip of 13 x 13 images in three looks, toggled by a click or the space bar, with
// the cell value kept beside the state (a number, or a text of the grid's check-box values).
#include <cstdint>
#include <string>

#include "grid/base/common_routines.h"
#include "grid/base/grid_variant.h"
#include "grid/editors/grid_control.h"

namespace grid {

enum class TgdCheckBoxStyle : uint8_t { stFlat, stCheck, stCross };

// The shared strip: 13 x 234, eighteen images; row r at y = 13 r.
fw::TBitmap& CheckBoxStrip();
// The strip row of a state in a style (first rows: cross 0, check 3, flat 6), pressed rows 9
// further down.
int32_t CheckBoxImageRow(TgdCheckBoxStyle style, int32_t state, bool pressed);

class TgdGridCheckBox : public TgdGridControl {
public:
    explicit TgdGridCheckBox(fw::TComponent* AOwner);
    std::string ClassName() const override { return "TgdGridCheckBox"; }

    // A value loaded into the box: nothing marked edited.
    void SetValue(const TgdVariant& value);
    // A value as an edit (by the user or by the program).
    void SetEditValue(const TgdVariant& value, bool byUser);
    const TgdVariant& Value() const { return value_; }
    uint8_t State() const { return state_; }
    bool Modified() const { return modified_; }
    bool Pressed() const { return pressed_; }
    TgdCheckBoxStyle Style() const { return style_; }
    void SetStyle(TgdCheckBoxStyle s);
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool v) { allowGrayed_ = v; }
    const std::string& CheckBoxValues() const { return checkBoxValues_; }
    void SetCheckBoxValues(const std::string& v) { checkBoxValues_ = v; }
    bool IsEditChar(char ch) const override { return ch == ' '; }
    // The strip row for a state, the pressed row when asked and pressed now; flat images
    // merge with the brush so that their white interior takes the cell's colour.
    int32_t ImageRow(int32_t state, bool pressedAllowed) const;
    fw::TCopyMode ImageCopyMode() const;
    // Draws the box of the current state into a rectangle of any canvas.
    void DrawCheck(fw::TCanvas& canvas, const fw::TRect& rect, bool showFocus);
    // Dropping the mouse capture also drops the pressed look.
    void ReleaseMouse();
    // A click the grid took for the box: the press that made its cell current shows the box
    // under the pointer, and the click changes it as a click on the box would.
    void ClickFromGrid();

protected:
    void KeyDown(uint16_t& Key, fw::TShiftState Shift) override;
    void KeyUp(uint16_t& Key, fw::TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void MouseMove(fw::TShiftState Shift, int X, int Y) override;
    void MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void Paint() override;
    void DoEnter() override;

private:
    void Assign(const TgdVariant& value, bool mark, bool byUser);
    void Toggle();
    void SetPressed(bool p);

    uint8_t undoState_ = 0;
    TgdVariant undoValue_{int32_t(0)};
    bool modified_ = false;
    TgdCheckBoxStyle style_;
    uint8_t state_ = 0;
    TgdVariant value_{int32_t(0)};
    bool pressed_ = false;
    bool mousePressing_ = false;
    bool spacePressed_ = false;
    bool spaceRefused_ = false;
    bool allowGrayed_ = false;
    std::string checkBoxValues_;
};

}  // namespace grid
