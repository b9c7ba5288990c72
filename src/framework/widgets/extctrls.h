#pragma once
// More controls: panel, bevel, shape, image, paint box, radio group and scroll box. The
// drawn ones (panel, bevel, shape, image, paint box) paint through their canvas with the
// classic rules, so they look the same on screen, in snapshots and on every machine.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/string_list.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/picture.h"
#include "framework/widgets/controls.h"
#include "framework/widgets/stdctrls.h"

namespace fw {

enum class TPanelBevel : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
enum class TBevelShape : uint8_t { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum class TBevelStyle : uint8_t { bsLowered, bsRaised };
enum class TShapeType : uint8_t { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

// The classic three-dimensional frame: width lines of topColor along the top and left and of
// bottomColor along the bottom and right; rect shrinks by width on every side.
void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);

class TPanel : public TCustomControl {
public:
    explicit TPanel(TComponent* AOwner);
    std::string ClassName() const override { return "TPanel"; }
    TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TPanelBevel b);
    TPanelBevel BevelInner() const { return bevelInner_; }
    void SetBevelInner(TPanelBevel b);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int w);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int w);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle s);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    // Aligned children share the area inside the bevels and border.
    void AdjustClientRect(TRect& r) const override;

protected:
    void Paint() override;
    void TextChanged() override { Invalidate(); }

private:
    TPanelBevel bevelOuter_ = TPanelBevel::bvRaised, bevelInner_ = TPanelBevel::bvNone;
    int bevelWidth_ = 1, borderWidth_ = 0;
    TBorderStyle borderStyle_ = TBorderStyle::bsNone;
    TAlignment alignment_ = TAlignment::taCenter;
};

class TBevel : public TGraphicControl {
public:
    explicit TBevel(TComponent* AOwner);
    std::string ClassName() const override { return "TBevel"; }
    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape s);
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle s);

protected:
    void Paint() override;

private:
    TBevelShape shape_ = TBevelShape::bsBox;
    TBevelStyle style_ = TBevelStyle::bsLowered;
};

// Draws a shape of the given kind inside r with the canvas's pen and brush, fitted to the
// pen's width; the shape control and the shape object in rich text draw through it.
void DrawShape(TCanvas& c, TShapeType shape, const TRect& r, int penWidth);

class TShape : public TGraphicControl {
public:
    explicit TShape(TComponent* AOwner);
    std::string ClassName() const override { return "TShape"; }
    TShapeType Shape() const { return shape_; }
    void SetShape(TShapeType s);
    // Changing the pen or brush repaints the shape.
    TPen& Pen() { return pen_; }
    TBrush& Brush() { return brush_; }

protected:
    void Paint() override;

private:
    TShapeType shape_ = TShapeType::stRectangle;
    TPen pen_;
    TBrush brush_;
};

// A flat-drawn button that can stay down: buttons of one GroupIndex (above 0) on one parent
// act as radio buttons, and with AllowAllUp the down one can be clicked up again.
class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;
    std::string ClassName() const override { return "TSpeedButton"; }
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int g);
    bool Down() const { return down_; }
    void SetDown(bool v);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool v);
    bool Flat() const { return flat_; }
    void SetFlat(bool v);
    TBitmap& Glyph();
    void SetGlyph(const TBitmap& b);
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int n);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout l);
    int Margin() const { return margin_; }
    void SetMargin(int m);
    int Spacing() const { return spacing_; }
    void SetSpacing(int s);
    // True while the button shows pressed (held by the mouse or down).
    bool Pressed() const { return pressed_ || down_; }

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void WndProc(TMessage& Message) override;

protected:
    void Paint() override;
    void TextChanged() override { Invalidate(); }

private:
    void UpdateExclusive();
    int groupIndex_ = 0, numGlyphs_ = 1, margin_ = -1, spacing_ = 4;
    bool down_ = false, allowAllUp_ = false, flat_ = false, pressed_ = false, dragging_ = false, hot_ = false;
    TButtonLayout layout_ = TButtonLayout::blGlyphLeft;
    std::unique_ptr<TBitmap> glyph_;
};

class TPaintBox : public TGraphicControl {
public:
    explicit TPaintBox(TComponent* AOwner);
    std::string ClassName() const override { return "TPaintBox"; }
    TNotifyEvent OnPaint;

protected:
    void Paint() override;
};

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;
    std::string ClassName() const override { return "TImage"; }
    TPicture& Picture() { return *picture_; }
    void SetPicture(const TPicture& p);
    // The picture's bitmap canvas (an empty picture becomes a bitmap of the control's size).
    TCanvas& Canvas();
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v);
    bool Center() const { return center_; }
    void SetCenter(bool v);
    bool Proportional() const { return proportional_; }
    void SetProportional(bool v);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    bool Transparent() const { return transparentPicture_; }
    void SetTransparent(bool v);
    // Where the picture is drawn inside the control.
    TRect DestRect() const;

protected:
    void Paint() override;

private:
    void PictureChanged();
    std::unique_ptr<TPicture> picture_;
    bool stretch_ = false, center_ = false, proportional_ = false, autoSize_ = false, transparentPicture_ = false;
};

class TRadioGroup : public TWinControl {
public:
    explicit TRadioGroup(TComponent* AOwner);
    ~TRadioGroup() override;
    std::string ClassName() const override { return "TRadioGroup"; }
    TStrings& Items();
    void SetItems(const TStrings& items);
    // -1 when no button is checked. A change fires OnClick, by code as by the teacher.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int i);
    int Columns() const { return columns_; }
    void SetColumns(int n);
    // The radio button of item i (for reading its state and for driving it in tests).
    TRadioButton* Buttons(int i) const;
    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    bool DialogChar(char ch) override;
    void Resize() override;

protected:
    void SetTextValue(const std::string& s) override;

private:
    void ItemsChanged();
    void ArrangeButtons();
    void ButtonClicked(int i);
    std::unique_ptr<TStringList> items_;
    std::vector<TRadioButton*> buttons_;
    int itemIndex_ = -1;
    int columns_ = 1;
    bool updating_ = false;
};

// The scroll bar of a scroll box.
class TControlScrollBar {
public:
    explicit TControlScrollBar(class TScrollBox* box, bool horizontal) : box_(box), horizontal_(horizontal) {}
    int Position() const;
    void SetPosition(int p);
    // The size of the scrolled area (0: as far as the children reach).
    int Range() const { return range_; }
    void SetRange(int r);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    int Increment() const { return increment_; }
    void SetIncrement(int i);

private:
    friend class TScrollBox;
    TScrollBox* box_;
    bool horizontal_;
    int range_ = 0, increment_ = 8;
    bool visible_ = true;
};

class TScrollBox : public TWinControl {
public:
    explicit TScrollBox(TComponent* AOwner);
    std::string ClassName() const override { return "TScrollBox"; }
    QWidget* ClientWidget() const override;
    // The visible pane: inside the frame, less the scroll bars that show.
    TRect ClientRect() const override;
    TControlScrollBar& HorzScrollBar() { return horz_; }
    TControlScrollBar& VertScrollBar() { return vert_; }
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle s);
    // Scrolls so that the control shows.
    void ScrollInView(TControl* c);
    // Fits the scrolled area to the children (called after they move).
    void UpdateScrollRange();
    void Resize() override;
    void ChildBoundsChanged(TControl*) override { UpdateScrollRange(); }
    // The width a child may take without a horizontal scroll bar, with room left for the
    // vertical one (inside the frame).
    int PaneWidth() const;

protected:
    void AdjustClientRect(TRect& r) const override;

private:
    friend class TControlScrollBar;
    // The visible pane's size and the bars that show: a bar shows when it may (its Visible)
    // and the scrolled area is longer its way than the room inside the frame and the other
    // bar.
    struct TPane {
        int Width = 0, Height = 0;
        bool HorzBar = false, VertBar = false;
    };
    TPane Pane() const;
    // The scrolled area: each bar's range, or (range 0) as far as the unaligned children reach.
    TPoint ScrolledExtent() const;
    QWidget* inner_ = nullptr;
    TControlScrollBar horz_{this, true};
    TControlScrollBar vert_{this, false};
    TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
};

}  // namespace fw
