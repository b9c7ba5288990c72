#pragma once
// TInplaceEdit: the text editor that floats over the base grid's current cell while the grid
// is in editor mode (boEditing). It takes its text, mask and length limit from the grid's
// hooks, hands every change back (StoreEditorText), passes the navigation keys to the grid and
// lets the grid decide whether its text may change.
#include <cstdint>

#include "framework/widgets/stdctrls.h"

namespace grid {

class TCustomGrid_gd;

class TInplaceEdit : public fw::TMaskEdit {
public:
    explicit TInplaceEdit(fw::TComponent* AOwner);
    std::string ClassName() const override { return "TInplaceEdit"; }
    TCustomGrid_gd* Grid() const { return grid_; }
    void SetGrid(TCustomGrid_gd* g) { grid_ = g; }
    uint32_t ClickTime() const { return clickTime_; }
    void SetClickTime(uint32_t t) { clickTime_ = t; }

    // Text area inside the window: 2 pixels in from the left, top and right.
    virtual void AdjustTextRect();
    // Text, mask and length limit of the grid's current cell.
    virtual void LoadContents();
    // Whether the text may change: the grid's EditAllowed.
    bool EditCanModify() const;

    // Placement: an empty rectangle hides the window. MoveTo always repaints, Reposition only
    // when the window was hidden.
    void MoveTo(const fw::TRect& r);
    void Reposition(const fw::TRect& r);
    void HideEditor();
    // The caret at the end with nothing selected.
    void Deselect();

    void Change() override;
    void KeyDown(uint16_t& Key, fw::TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void KeyUp(uint16_t& Key, fw::TShiftState Shift) override;
    void WndProc(fw::TMessage& Message) override;
    fw::LRESULT DialogCode() const override;
    // While the editor holds the keys its form counts the grid as the focused control.
    fw::TWinControl* FocusOwner() override;

private:
    void Place(const fw::TRect& r, bool repaint);
    TCustomGrid_gd* grid_ = nullptr;
    uint32_t clickTime_ = 0;
    bool loading_ = false;
    fw::TRect textRect_;
};

}  // namespace grid
