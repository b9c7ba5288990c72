// The in-cell check box: the shared image strip, assigning values and deriving the state,
// toggling by mouse and space bar with the pressed look, undo by Esc, and drawing the box.
#include "grid/editors/grid_check_box.h"

#include <algorithm>
#include <memory>

#include "framework/graphics/bitmap.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/window_api.h"

namespace grid {

using namespace fw;

namespace {
constexpr int32_t kBox = 13;
constexpr TColor kSilver = 0xC0C0C0;

void Line(TCanvas& c, int32_t top, int x1, int y1, int x2, int y2, TColor colour) {
    c.Pen().SetColor(colour);
    c.MoveTo(x1, top + y1);
    c.LineTo(x2, top + y2);
}

void CheckMark(TCanvas& c, int32_t top, TColor colour) {
    for (int d = 0; d < 3; ++d) {
        c.Pen().SetColor(colour);
        std::vector<TPoint> pts{{3, top + 5 + d}, {5, top + 7 + d}, {10, top + 2 + d}};
        c.Polyline(pts);
    }
}

void SunkenBox(TCanvas& c, int32_t top) {
    TRect r{0, top, kBox, top + kBox};
    c.DrawEdge(r, EDGE_SUNKEN, BF_RECT);
    c.Brush().SetColor(clWhite);
    c.FillRect(TRect{2, top + 2, 11, top + 11});
}

void MonoBorder(TCanvas& c, int32_t top, bool raised, int inset) {
    TRect r{inset, top + inset, kBox - inset, top + kBox - inset};
    c.DrawEdge(r, raised ? BDR_RAISEDOUTER : BDR_SUNKENOUTER, BF_RECT | BF_MONO);
}

std::unique_ptr<TBitmap> BuildStrip() {
    auto strip = std::make_unique<TBitmap>();
    strip->SetSize(kBox, kBox * 18);
    TCanvas& c = strip->Canvas();
    c.Brush().SetColor(clWhite);
    c.FillRect(TRect{0, 0, kBox, kBox * 18});
    for (int row = 0; row < 6; ++row) SunkenBox(c, row * kBox);
    // Cross: checked, unchecked, grayed.
    int t = 0;
    int cross[6][4] = {{3, 3, 10, 10}, {4, 3, 10, 9}, {3, 4, 9, 10}, {9, 3, 2, 10}, {8, 3, 2, 9}, {9, 4, 3, 10}};
    for (auto& l : cross) Line(c, t, l[0], l[1], l[2], l[3], clBlack);
    t = 2 * kBox;
    for (int b = 0; b <= 6; b += 2) {
        Line(c, t, 3 + b, 3, 10, 10 - b, clBlack);
        Line(c, t, 3, 3 + b, 10 - b, 10, clBlack);
    }
    // Check: checked, unchecked, grayed.
    CheckMark(c, 3 * kBox, clBlack);
    t = 5 * kBox;
    for (int b = 0; b <= 8; b += 2) {
        Line(c, t, 3 + b, 2, 11, 10 - b, kSilver);
        Line(c, t, 2, 3 + b, 10 - b, 11, kSilver);
    }
    CheckMark(c, t, clGray);
    // Flat: checked, unchecked, grayed.
    t = 6 * kBox;
    MonoBorder(c, t, true, 0);
    Line(c, t, 0, 0, 12, 12, clBlack);
    Line(c, t, 0, 12, 12, 0, clBlack);
    MonoBorder(c, 7 * kBox, false, 0);
    t = 8 * kBox;
    MonoBorder(c, t, false, 0);
    for (int b = 0; b <= 10; b += 2) {
        Line(c, t, b + 1, 0, 13, 12 - b, clBlack);
        Line(c, t, 0, b + 1, 12 - b, 13, clBlack);
    }
    // Pressed looks: copies with a silver interior (3-D rows) or an inner raised border.
    for (int r = 9; r < 18; ++r) {
        int src = (r - 9) * kBox, dst = r * kBox;
        c.CopyRect(TRect{0, dst, kBox, dst + kBox}, c, TRect{0, src, kBox, src + kBox});
        if (r < 15) {
            for (int y = 1; y < kBox - 1; ++y)
                for (int x = 1; x < kBox - 1; ++x)
                    if (c.Pixels(x, dst + y) == clWhite) c.SetPixel(x, dst + y, kSilver);
        } else {
            MonoBorder(c, dst, true, 1);
        }
    }
    return strip;
}
}  // namespace

TBitmap& CheckBoxStrip() {
    static std::unique_ptr<TBitmap> strip = BuildStrip();
    return *strip;
}

int32_t CheckBoxImageRow(TgdCheckBoxStyle style, int32_t state, bool pressed) {
    int32_t first = style == TgdCheckBoxStyle::stCross ? 0 : style == TgdCheckBoxStyle::stFlat ? 6 : 3;
    int32_t offset = state == csChecked ? 0 : state == csUnchecked ? 1 : 2;
    return first + offset + (pressed ? 9 : 0);
}

TgdGridCheckBox::TgdGridCheckBox(TComponent* AOwner) : TgdGridControl(AOwner), style_(TgdCheckBoxStyle::stCheck) {
    dblClickEmulation_ = false;
    SetCursor(crDefault);
}

void TgdGridCheckBox::SetStyle(TgdCheckBoxStyle s) {
    if (s == style_) return;
    style_ = s;
    Invalidate();
}

int32_t TgdGridCheckBox::ImageRow(int32_t state, bool pressedAllowed) const {
    return CheckBoxImageRow(style_, state, pressedAllowed && pressed_);
}

TCopyMode TgdGridCheckBox::ImageCopyMode() const {
    return style_ == TgdCheckBoxStyle::stFlat ? cmMergeCopy : cmSrcCopy;
}

void TgdGridCheckBox::Assign(const TgdVariant& value, bool mark, bool byUser) {
    undoState_ = 0;
    modified_ = false;
    if (value.IsNull() || value.IsEmpty() || value.IsText()) {
        value_ = value;
        state_ = static_cast<uint8_t>(value.IsEmpty() ? csGrayed : CheckStateOfValue(value, checkBoxValues_));
        if (value.IsText() && checkBoxValues_.empty()) state_ = csGrayed;
    } else {
        int32_t n = 0;
        try {
            n = value.Value().AsInteger();
        } catch (...) {
            n = 0;
        }
        state_ = static_cast<uint8_t>(n);
        value_ = checkBoxValues_.empty() ? TgdVariant(n) : CheckValueOfState(n, checkBoxValues_);
    }
    Invalidate();
    FireChanged(true);
    FireValueEdited(mark, byUser, false);
}

void TgdGridCheckBox::SetValue(const TgdVariant& value) {
    if (CanChange(false)) Assign(value, false, false);
}

void TgdGridCheckBox::SetEditValue(const TgdVariant& value, bool byUser) {
    if (CanEdit(false)) Assign(value, true, byUser);
}

void TgdGridCheckBox::Toggle() {
    if (!modified_) {
        undoState_ = state_;
        undoValue_ = value_;
        modified_ = true;
    }
    uint8_t next = state_ == csUnchecked ? csChecked : state_ == csChecked ? (allowGrayed_ ? csGrayed : csUnchecked)
                                                                         : csUnchecked;
    if (!checkBoxValues_.empty()) {
        value_ = CheckValueOfState(next, checkBoxValues_);
        state_ = static_cast<uint8_t>(CheckStateOfValue(value_, checkBoxValues_));
    } else {
        state_ = next;
        value_ = TgdVariant(static_cast<int32_t>(next));
    }
    Invalidate();
}

void TgdGridCheckBox::SetPressed(bool p) {
    if (p == pressed_) return;
    pressed_ = p;
    Invalidate();
}

void TgdGridCheckBox::ReleaseMouse() {
    mousePressing_ = false;
    SetPressed(false);
    if (GetCapture() == Handle()) ReleaseCapture();
}

void TgdGridCheckBox::KeyDown(uint16_t& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    if (mousePressing_ || spacePressed_ || spaceRefused_) {
        Key = 0;
        return;
    }
    bool undone = false;
    bool esc = Key == VK_ESCAPE && !Shift.Contains(ssShift) && !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt);
    bool ctrlZ = Key == 'Z' && Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt) && !Shift.Contains(ssShift);
    if ((esc || ctrlZ) && modified_) {
        Key = 0;
        bool cancel = false;
        if (OnUndo) OnUndo(this, true, cancel);
        if (!cancel) {
            Assign(undoValue_, false, false);
            modified_ = false;
        }
        undone = true;
    }
    PassKeyDown(Key, Shift);
    if (undone) FireChanged(true);
}

void TgdGridCheckBox::KeyPress(char& Key) {
    TCustomControl::KeyPress(Key);
    if (mousePressing_ || spacePressed_ || spaceRefused_) {
        Key = 0;
        return;
    }
    if (Key == ' ') {
        Key = 0;
        spaceRefused_ = true;
        if (CanEdit(true)) {
            spaceRefused_ = false;
            spacePressed_ = true;
            SetPressed(true);
        }
        return;
    }
    PassKeyPress(Key);
}

void TgdGridCheckBox::KeyUp(uint16_t& Key, TShiftState Shift) {
    if (Key == VK_SPACE && (spacePressed_ || spaceRefused_)) {
        bool held = spacePressed_;
        spacePressed_ = spaceRefused_ = false;
        Key = 0;
        if (held) {
            SetPressed(false);
            Toggle();
            Click();
            FireChanged(true);
            FireValueEdited(true, true, false);
        }
        return;
    }
    TgdGridControl::KeyUp(Key, Shift);
}

void TgdGridCheckBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (CanFocus() && !Focused()) SetFocus();
    if (Button == mbLeft && allowEdit_) {
        SetCapture(Handle());
        if (CanEdit(true)) {
            mousePressing_ = true;
            SetPressed(true);
        } else {
            ReleaseCapture();
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TgdGridCheckBox::MouseMove(TShiftState Shift, int X, int Y) {
    if (mousePressing_) SetPressed(X >= -3 && X < Width() && Y >= 0 && Y < Height());
    TCustomControl::MouseMove(Shift, X, Y);
}

void TgdGridCheckBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && mousePressing_) {
        mousePressing_ = false;
        if (GetCapture() == Handle()) ReleaseCapture();
        if (pressed_) {
            SetPressed(false);
            Toggle();
            FireChanged(true);
            FireValueEdited(true, true, false);
        }
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TgdGridCheckBox::ClickFromGrid() {
    if (!allowEdit_ || !CanEdit(true)) return;
    Toggle();
    FireChanged(true);
    FireValueEdited(true, true, false);
}

void TgdGridCheckBox::DoEnter() {
    spaceRefused_ = false;
    TgdGridControl::DoEnter();
}

void TgdGridCheckBox::DrawCheck(TCanvas& canvas, const TRect& rect, bool showFocus) {
    int32_t w = rect.Width(), h = rect.Height();
    if (w <= 0 || h <= 0) return;
    TBitmap bmp;
    bmp.SetSize(w, h);
    TCanvas& b = bmp.Canvas();
    b.Brush().SetColor(canvas.Brush().Color());
    b.FillRect(TRect{0, 0, w, h});
    int32_t x = (w - kBox) / 2 - 1;
    int32_t y = (h - kBox) / 2 + (ctl3D_ ? 1 : 0);
    if (showFocus) {
        TRect f{x - 5, y - 2, x + kBox + 5, y + kBox + 2};
        f.Left = std::max(f.Left, ctl3D_ ? 1 : 0);
        f.Top = std::max(f.Top, ctl3D_ ? 1 : 0);
        f.Right = std::min(f.Right, x + kBox + (x - f.Left));
        f.Bottom = std::min(f.Bottom, y + kBox + (y - f.Top));
        f.Right = std::min(f.Right, w);
        f.Bottom = std::min(f.Bottom, h);
        b.DrawFocusRect(f);
    }
    int32_t row = ImageRow(state_ <= csGrayed ? int32_t(state_) : int32_t(csGrayed), true);
    TRect src{0, row * kBox, kBox, row * kBox + kBox};
    TRect dst{x, y, x + kBox, y + kBox};
    b.SetCopyMode(ImageCopyMode());
    b.CopyRect(dst, CheckBoxStrip().Canvas(), src);
    b.SetCopyMode(cmSrcCopy);
    canvas.CopyRect(rect, b, TRect{0, 0, w, h});
    if (ctl3D_) {
        TRect top{rect.Left, rect.Top, rect.Right, rect.Top + 2};
        canvas.DrawEdge(top, BDR_RAISEDINNER, BF_TOP);
    }
}

void TgdGridCheckBox::Paint() {
    Canvas().Brush().SetColor(Color());
    DrawCheck(Canvas(), ClientRect(), ShowsFocus());
}

}  // namespace grid
