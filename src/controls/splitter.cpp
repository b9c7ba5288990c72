#include "controls/splitter.h"

#include <algorithm>
#include <cstdlib>

#include "framework/core/class_registry.h"
#include "framework/core/pascal.h"
#include "framework/graphics/canvas.h"

namespace controls {

// --- section ---

TUiSection::TUiSection(fw::TComponent* AOwner) : TUiCollectibleControl(AOwner) {
    SetColor(fw::clBtnFace);
    if (auto* w = dynamic_cast<fw::TWinControl*>(AOwner)) SetParent(w);
    Attach();
}

bool TUiSection::Nested() const {
    if (ControlCount() == 0) return false;
    auto* s = dynamic_cast<TUiSplitter*>(Controls(0));
    return s && s->Align() == fw::TAlign::alClient;
}

void TUiSection::WndProc(fw::TMessage& Message) {
    // The pane's own surface lets the mouse through: presses on empty pane area, and the
    // pointer near the bar, reach the splitter (the pane's controls take the mouse as usual).
    if (Message.Msg == fw::WM_NCHITTEST) {
        Message.Result = fw::HTTRANSPARENT;
        return;
    }
    TUiCollectibleControl::WndProc(Message);
}

// --- splitter ---

TUiSplitter::TUiSplitter(fw::TComponent* AOwner) : TUiCustomControlEx(AOwner) {
    static const bool registered = [] {
        fw::RegisterClass<TUiSection>("TUiSection");
        return true;
    }();
    (void)registered;
    sections_ = std::make_unique<TUiCollection>(this, TUiItemClass::Of<TUiSection>("TUiSection"));
    fw::TCustomControl::SetBounds(Left(), Top(), 200, 100);
    auto* s1 = static_cast<TUiSection*>(sections_->Add());
    s1->SetName("SPL1");
    auto* s2 = static_cast<TUiSection*>(sections_->Add());
    s2->SetName("SPL2");
}

TUiSplitter::~TUiSplitter() {
    OnOwnerDraw = nullptr;
    OnResize = nullptr;
    sections_.reset();
}

TUiSection* TUiSplitter::Section(int index) const {
    if (index < 0 || index > 1 || index >= sections_->Count()) return nullptr;
    return sections_->ItemAs<TUiSection>(index);
}

void TUiSplitter::ReadState() {
    BeginLoading();
    sections_->ClearItems();
}

int TUiSplitter::Extent() const {
    return orientation_ == TSplitterOrientation::soVertical ? ClientWidth() : ClientHeight();
}

void TUiSplitter::ClampPosition(int v) {
    v = std::max(v, 1);
    v = std::min(v, Extent() - splitterSize_ - 2);
    position_ = v;
}

void TUiSplitter::SetPosition(int v) {
    if (IsLoading() || !WindowCreated()) {
        position_ = v;
        return;
    }
    ClampPosition(v);
    LayoutSections();
    Invalidate();
    NotifyResize();
}

void TUiSplitter::SetOrientation(TSplitterOrientation o) {
    if (o == orientation_) return;
    orientation_ = o;
    if (!IsLoading() && WindowCreated()) {
        ClampPosition(position_);
        LayoutSections();
        Invalidate();
    }
}

void TUiSplitter::SetSplitterSize(int v) {
    if (v == splitterSize_) return;
    splitterSize_ = v;
    if (!IsLoading() && WindowCreated()) {
        LayoutSections();
        Invalidate();
    }
}

void TUiSplitter::SetShowHandle(bool v) {
    if (v == showHandle_) return;
    showHandle_ = v;
    Invalidate();
}

void TUiSplitter::SetSplitterColor(fw::TColor c) {
    if (c == splitterColor_) return;
    splitterColor_ = c;
    Invalidate();
}

void TUiSplitter::SetBorderStyle(fw::TBorderStyle s) {
    if (s == borderStyle_) return;
    borderStyle_ = s;
    // The client area changes with the border: the sections follow.
    LayoutSections();
    Invalidate();
}

fw::TRect TUiSplitter::ClientRect() const {
    const fw::TRect whole = TUiCustomControlEx::ClientRect();
    const int b = BorderWidth();
    return fw::Rect(0, 0, std::max(0, whole.Width() - 2 * b), std::max(0, whole.Height() - 2 * b));
}

void TUiSplitter::SetColorLeft(fw::TColor c) {
    colorLeft_ = c;
    if (TUiSection* s = Section(0)) s->SetColor(c);
}

void TUiSplitter::SetColorRight(fw::TColor c) {
    colorRight_ = c;
    if (TUiSection* s = Section(1)) s->SetColor(c);
}

void TUiSplitter::SetCtl3D(bool v) {
    if (v == ctl3D_) return;
    ctl3D_ = v;
    if (!IsLoading()) {
        LayoutSections();
        Invalidate();
    }
}

void TUiSplitter::CreateWnd() {
    TUiCustomControlEx::CreateWnd();
    LayoutSections();
}

void TUiSplitter::LayoutSections() {
    TUiSection* s0 = Section(0);
    if (IsLoading() || !WindowCreated() || !s0) return;
    TUiSection* s1 = Section(1);
    const int W = ClientWidth(), H = ClientHeight(), P = position_, S = splitterSize_;
    const bool vertical = orientation_ == TSplitterOrientation::soVertical;
    auto place = [&](TUiSection* s, int pane) {
        if (!s) return;
        const bool inset = ctl3D_ && !s->Nested();
        fw::TRect r;
        if (vertical) {
            r = pane == 0 ? (inset ? fw::Bounds(2, 2, P - 3, H - 3) : fw::Bounds(0, 0, P, H))
                          : (inset ? fw::Bounds(P + S + 2, 2, W - P - S - 3, H - 3) : fw::Bounds(P + S, 0, W - P - S, H));
        } else {
            r = pane == 0 ? (inset ? fw::Bounds(2, 2, W - 3, P - 3) : fw::Bounds(0, 0, W, P))
                          : (inset ? fw::Bounds(2, P + S + 2, W - 3, H - P - S - 3) : fw::Bounds(0, P + S, W, H - P - S));
        }
        // The sections are placed in the window: the client area starts inside the border.
        fw::OffsetRect(r, BorderWidth(), BorderWidth());
        if (s->BoundsRect() != r) s->SetBoundsRect(r);
    };
    place(s0, 0);
    place(s1, 1);
}

void TUiSplitter::DoOwnerDraw() {
    if (OnOwnerDraw) OnOwnerDraw(this);
}

void TUiSplitter::NotifyResize() {
    if (OnResize) OnResize(this);
}

void TUiSplitter::Paint() {
    HandleNeeded();
    LayoutSections();
    if (OnOwnerDraw) {
        DoOwnerDraw();
        return;
    }
    fw::TCanvas& c = Canvas();
    const int W = ClientWidth(), H = ClientHeight(), P = position_, S = splitterSize_;
    const bool vertical = orientation_ == TSplitterOrientation::soVertical;
    // The border frames the window; everything else is drawn in client coordinates.
    const int b = BorderWidth();
    const fw::TPoint origin = c.Origin();
    if (b > 0) {
        c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
        c.Brush().SetColor(fw::clWindowFrame);
        c.FrameRect(fw::Rect(0, 0, Width(), Height()));
        c.SetOrigin(origin.X + b, origin.Y + b);
    }
    struct RestoreOrigin {
        fw::TCanvas& c;
        fw::TPoint o;
        ~RestoreOrigin() { c.SetOrigin(o.X, o.Y); }
    } restore{c, origin};
    c.Pen().SetStyle(fw::TPenStyle::psSolid);
    c.Pen().SetWidth(1);
    c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    if (ctl3D_) {
        using fw::Point;
        for (int pane = 0; pane < 2; ++pane) {
            TUiSection* s = Section(pane);
            if (s && s->Nested()) continue;
            std::vector<fw::TPoint> hi, sh, bk;
            if (vertical && pane == 0) {
                hi = {Point(0, H - 1), Point(P - 1, H - 1), Point(P - 1, 0)};
                sh = {Point(0, H - 2), Point(0, 0), Point(P, 0)};
                bk = {Point(1, H - 2), Point(1, 1), Point(P - 1, 1)};
            } else if (vertical) {
                hi = {Point(P + S - 1, H - 1), Point(W - 1, H - 1), Point(W - 1, 0)};
                sh = {Point(P + S, H - 2), Point(P + S, 0), Point(W - 1, 0)};
                bk = {Point(P + S + 1, H - 2), Point(P + S + 1, 1), Point(W - 1, 1)};
            } else if (pane == 0) {
                hi = {Point(0, P - 1), Point(W - 1, P - 1), Point(W - 1, 0)};
                sh = {Point(0, P - 2), Point(0, 0), Point(W - 1, 0)};
                bk = {Point(1, P - 2), Point(1, 1), Point(W - 1, 1)};
            } else {
                hi = {Point(0, H - 1), Point(W - 1, H - 1), Point(W - 1, P + S - 1)};
                sh = {Point(0, H - 2), Point(0, P + S), Point(W - 1, P + S)};
                bk = {Point(1, H - 2), Point(1, P + S + 1), Point(W - 1, P + S + 1)};
            }
            c.Pen().SetColor(fw::clBtnHighlight);
            c.Polyline(hi);
            c.Pen().SetColor(fw::clBtnShadow);
            c.Polyline(sh);
            c.Pen().SetColor(fw::clBlack);
            c.Polyline(bk);
        }
        c.Pen().SetColor(Color());
        c.Brush().SetColor(Color());
    } else {
        c.Pen().SetColor(splitterColor_);
        c.Brush().SetColor(splitterColor_);
    }
    if (vertical) c.Rectangle(P, 0, P + S, H);
    else c.Rectangle(0, P, W, P + S);
    if (showHandle_) {
        const int extra = ctl3D_ ? 1 : 0;
        if (vertical) {
            const int t = H / 3, x = P + S / 2 + extra;
            c.Pen().SetColor(fw::clWhite);
            c.Polyline({fw::Point(x + 1, t), fw::Point(x - 1, t), fw::Point(x - 1, 2 * t)});
            c.Pen().SetColor(0x808080);
            c.Polyline({fw::Point(x - 1, 2 * t), fw::Point(x + 1, 2 * t), fw::Point(x + 1, t)});
        } else {
            const int t = W / 3, y = P + S / 2 + extra;
            c.Pen().SetColor(fw::clWhite);
            c.Polyline({fw::Point(t, y + 1), fw::Point(t, y - 1), fw::Point(2 * t, y - 1)});
            c.Pen().SetColor(0x808080);
            c.Polyline({fw::Point(2 * t, y - 1), fw::Point(2 * t, y + 1), fw::Point(t, y + 1)});
        }
    }
}

void TUiSplitter::UpdateSizing(int x, int y) {
    const bool vertical = orientation_ == TSplitterOrientation::soVertical;
    const int along = vertical ? x : y;
    const bool over = std::abs(position_ - along) <= splitterSize_;
    sizing_ = over && allowResize_;
    SetCursor(sizing_ ? (vertical ? fw::crHSplit : fw::crVSplit) : fw::crDefault);
}

void TUiSplitter::MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    TUiCustomControlEx::MouseDown(Button, Shift, X, Y);
    X -= BorderWidth();
    Y -= BorderWidth();
    if (Button != fw::mbLeft) return;
    if (!dragging_) UpdateSizing(X, Y);
    const int along = orientation_ == TSplitterOrientation::soVertical ? X : Y;
    if (sizing_ && std::abs(position_ - along) < splitterSize_) {
        SetMouseCapture(true);
        dragging_ = true;
        TrackDrag(X, Y);
    }
}

void TUiSplitter::MouseMove(fw::TShiftState Shift, int X, int Y) {
    TUiCustomControlEx::MouseMove(Shift, X, Y);
    X -= BorderWidth();
    Y -= BorderWidth();
    if (!dragging_) {
        UpdateSizing(X, Y);
        return;
    }
    const int along = orientation_ == TSplitterOrientation::soVertical ? X : Y;
    if (along >= 0 && along <= Extent() && along != position_ && sizing_) {
        TrackDrag(X, Y);
        if (autoUpdate_) LayoutSections();
    }
}

void TUiSplitter::MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    if (sizing_) {
        if (dragging_) SetMouseCapture(false);
        dragging_ = false;
        sizing_ = false;
        TrackDrag(-1, -1);
        LayoutSections();
        Invalidate();
        NotifyResize();
    }
    TUiCustomControlEx::MouseUp(Button, Shift, X, Y);
}

void TUiSplitter::InvalidateBar() { Invalidate(); }

void TUiSplitter::TrackDrag(int x, int y) {
    const bool vertical = orientation_ == TSplitterOrientation::soVertical;
    const int W = ClientWidth(), H = ClientHeight(), S = splitterSize_;
    if (autoUpdate_ && x >= 0 && y >= 0) {
        InvalidateBar();
        ClampPosition(vertical ? x : y);
        InvalidateBar();
        return;
    }
    fw::TCanvas& c = Canvas();
    const int b = BorderWidth();
    auto invert = [&](int at) {
        c.InvertRect(vertical ? fw::Bounds(at + b, b, S - 1, H) : fw::Bounds(b, at + b, W, S - 1));
    };
    if (lastBarX_ >= 0 || lastBarY_ >= 0) invert(vertical ? lastBarX_ : lastBarY_);
    lastBarX_ = x;
    lastBarY_ = y;
    if (sizing_ && x >= 0 && y >= 0) {
        ClampPosition(vertical ? x : y);
        if (vertical) lastBarX_ = position_;
        else lastBarY_ = position_;
        invert(position_);
    }
}

void TUiSplitter::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    const bool vertical = orientation_ == TSplitterOrientation::soVertical;
    if ((vertical ? ALeft + ATop + AWidth : ALeft + ATop + AHeight) == 0) return;
    bool restart = false;
    if (autoScale_ && !IsLoading()) {
        // Every call goes through the Position setter, also one that keeps the size.
        const int oldSize = vertical ? Width() : Height();
        const int newSize = vertical ? AWidth : AHeight;
        if (oldSize != 0 && newSize != 0)
            SetPosition(static_cast<int>(fw::Round(static_cast<double>(position_) / oldSize * newSize)));
        else
            restart = true;
    }
    TUiCustomControlEx::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Without a proportion to keep the bar starts again at the left or top edge; it is
    // clamped in the new size, so a splitter growing from nothing gets a bar it can show.
    if (restart) SetPosition(0);
    LayoutSections();
}

}  // namespace controls
