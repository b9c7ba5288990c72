// The horizontal ruler's markers: where each stands for its value, how it is drawn, and
// dragging it (with snapping, the limits of each kind and the live or final change).
#include <algorithm>

#include "framework/core/pascal.h"
#include "richtext/editor/engine/input_engine.h"
#include "richtext/editor/toolbar/rt_ruler.h"

namespace richtext {

namespace {
constexpr int32_t kUnchanged = -1000;

int32_t FloorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

TIndentMarker::TIndentMarker(TRtRuler* ruler, int kind) : fw::TGraphicControl(ruler), ruler_(ruler), kind_(kind) {}

void TIndentMarker::SetValue(int32_t twips) {
    value_ = twips;
    Reposition();
    if (kind_ == 1 && ruler_->FirstMarker) ruler_->FirstMarker->Reposition();
}

void TIndentMarker::Reposition() {
    if (!ruler_ || !ruler_->LeftMarker) return;
    const int32_t w = ruler_->MarkerWidth();
    const int32_t origin = ruler_->TextLeft + ruler_->XOffset();
    int32_t x = 0, top = Top(), height = Height();
    switch (kind_) {
    case 0:
        x = origin + ruler_->MarkerPixels(ruler_->LeftMarker->Value() + value_) - w / 2;
        top = 0, height = w + 1;
        break;
    case 1:
        x = origin + ruler_->MarkerPixels(value_) - w / 2;
        top = ruler_->LowerEdge() - (w + w / 2) + 6, height = w + w / 2;
        break;
    case 2:
        x = origin + ruler_->TextWidth - ruler_->MarkerPixels(value_) - w / 2;
        top = ruler_->LowerEdge() - (w + w / 2) + 6, height = w;
        break;
    case 3:
        x = ruler_->PageLeft + ruler_->PageWidth + ruler_->XOffset() - ruler_->MarkerPixels(value_);
        top = 1;
        break;
    default:
        x = ruler_->PageLeft + ruler_->XOffset() + ruler_->MarkerPixels(value_) - w;
        top = 1;
        break;
    }
    bool wasClamped = clamped_;
    clamped_ = false;
    if (ruler_->Options().Contains(TRtAllRulerOption::rtKeepMarksVisible)) {
        if (x < 0) x = 0, clamped_ = true;
        if (x > ruler_->Width() - w) x = ruler_->Width() - w, clamped_ = true;
    }
    SetBounds(x, top, Width(), height);
    if (wasClamped != clamped_) Invalidate();
}

void TIndentMarker::MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    fw::TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != fw::mbLeft) return;
    pressed_ = true;
    const int32_t w = ruler_->MarkerWidth();
    moveBoth_ = kind_ == 1 && (Y >= Height() - w / 2 || Shift.Contains(fw::ssShift));
    if (moveBoth_) ruler_->FirstMarker->SetPressedLook(true);
    Repaint();
    lastX_ = Left() + X;
    SetMouseCapture(true);
    if (ruler_->Options().Contains(TRtAllRulerOption::rtDrawIndentLine) && ruler_->IndentLine)
        ruler_->IndentLine(Left() + Width() / 2, true);
}

void TIndentMarker::MouseMove(fw::TShiftState Shift, int X, int Y) {
    fw::TGraphicControl::MouseMove(Shift, X, Y);
    if (!pressed_) return;
    const int32_t x = Left() + X;
    if (x == lastX_) return;
    const int32_t oldCentre = Left() + Width() / 2;
    int32_t centre = oldCentre + (x - lastX_);
    const int32_t snap = ruler_->SnapInterval();
    if (ruler_->Options().Contains(TRtAllRulerOption::rtUseIntervalls) && snap > 0) {
        const int32_t origin = ruler_->TextLeft + ruler_->XOffset();
        centre = origin + FloorDiv(centre - origin, snap) * snap;
    }
    if (centre == oldCentre) return;
    const int32_t ppi = std::max(1, ruler_->PixelsPerInch());
    const int32_t d = static_cast<int32_t>(int64_t(oldCentre - centre) * 1440 / ppi);  // twips, positive leftwards
    TIndentMarker* first = ruler_->FirstMarker;
    switch (kind_) {
    case 2:
    case 3: value_ = std::max(0, value_ + d); break;
    case 4: value_ -= d; break;
    case 0: value_ = std::max(value_ - d, -ruler_->LeftMarker->Value()); break;
    default:
        if (moveBoth_) {
            int32_t e = d;
            if (e > 0) e = std::min({e, value_, value_ + first->value_});
            value_ -= e;
        } else {
            int32_t left = std::max(0, value_ - d);
            first->value_ += value_ - left;
            value_ = left;
        }
        break;
    }
    Reposition();
    if (kind_ == 1) first->Reposition();
    if (ruler_->Options().Contains(TRtAllRulerOption::rtUpdateAtOnce)) {
        if (ruler_->Options().Contains(TRtAllRulerOption::rtDrawIndentLine) && ruler_->IndentLine)
            ruler_->IndentLine(Left() + Width() / 2, true);
        Apply(1);
    } else if (ruler_->IndentLine) {
        ruler_->IndentLine(Left() + Width() / 2, true);
    }
    ruler_->Repaint();
    lastX_ += centre - oldCentre;
}

void TIndentMarker::MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    fw::TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!pressed_) return;
    pressed_ = false;
    for (TIndentMarker* m : {ruler_->FirstMarker, ruler_->LeftMarker, ruler_->RightMarker}) m->SetPressedLook(false);
    SetMouseCapture(false);
    if (ruler_->IndentLine) ruler_->IndentLine(Left() + Width() / 2, false);
    Apply(0);
    moveBoth_ = false;
}

void TIndentMarker::Apply(int live) {
    if (ruler_->CanEdit && !ruler_->CanEdit()) return;
    const int32_t first = ruler_->FirstMarker->Value(), left = ruler_->LeftMarker->Value(),
                  right = ruler_->RightMarker->Value();
    // Without operations of its own the ruler uses its editing engine's.
    auto* input = dynamic_cast<TRtRTFTextInput*>(ruler_->TextEngine());
    auto indents = [&](int32_t f, int32_t l, int32_t r) {
        if (ruler_->SetParIndents)
            ruler_->SetParIndents(f, l, r, live);
        else if (input)
            input->SetIndents(live != 0, f, l, r);
    };
    auto borders = [&](int32_t l, int32_t r) {
        if (ruler_->SetCellBorders)
            ruler_->SetCellBorders(l, r, live);
        else if (input)
            input->SetTableIndents(live != 0, l, r);
    };
    if (kind_ == 0)
        indents(first, kUnchanged, kUnchanged);
    else if (kind_ == 1)
        indents(moveBoth_ ? kUnchanged : first, left, kUnchanged);
    else if (kind_ == 2)
        indents(kUnchanged, kUnchanged, right);
    else if (kind_ == 3)
        borders(kUnchanged, value_);
    else
        borders(value_, kUnchanged);
    if (live == 0) {
        if (ruler_->DoChange) ruler_->DoChange();
        if (auto* e = dynamic_cast<TRtCustomRtfEditClass*>(ruler_->RtfEdit)) e->Modified = true;
    }
}

void TIndentMarker::Paint() {
    fw::TCanvas& c = Canvas();
    const int32_t w = Width(), h = Height();
    c.Brush().SetColor(Color());
    c.Pen().SetColor(clamped_ ? fw::clBtnShadow : fw::clBlack);
    const int32_t mid = (w - 1) / 2, r = w - 1;
    if (kind_ == 0) {
        // Pointing down, one pixel inside at top and bottom.
        c.Polygon({{0, 1}, {r, 1}, {r, h - 1 - mid - 1}, {mid, h - 2}, {0, h - 1 - mid - 1}});
    } else {
        // Pointing up: a square with a triangular top.
        c.Polygon({{mid, 0}, {r, mid}, {r, h - 1}, {0, h - 1}, {0, mid}});
        if (kind_ == 1) {
            int32_t y = h - 1 - w / 2;
            c.Pen().SetColor(clamped_ ? fw::clBtnShadow : fw::clWhite);
            if (clamped_) --y;
            c.MoveTo(1, y), c.LineTo(r, y);
        }
    }
    if (pressed_) {
        c.Pen().SetColor(fw::clBtnShadow);
        c.MoveTo(1, h / 2), c.LineTo(r, h / 2);
    }
}

void TBorderMarker::Paint() {
    fw::TCanvas& c = Canvas();
    const int32_t w = Width(), h = Height();
    c.Brush().SetColor(ruler_->ColorTableMarker());
    c.Pen().SetColor(fw::clBtnShadow);
    c.Rectangle(0, 0, w, h);
    c.Pen().SetColor(fw::clWhite);
    c.MoveTo(1, h - 2), c.LineTo(1, 1), c.LineTo(w - 1, 1);
    c.Pen().SetColor(fw::clBtnShadow);
    c.MoveTo(w - 2, 1), c.LineTo(w - 2, h - 2), c.LineTo(0, h - 2);
}

}  // namespace richtext
