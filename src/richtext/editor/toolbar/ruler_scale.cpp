// The rulers' units, scale and painting, the tab stops shown on the horizontal ruler with the
// click that sets or removes one, the tab-kind square, and the vertical ruler.
#include <algorithm>
#include <cmath>

#include "framework/core/pascal.h"
#include "framework/graphics/font.h"
#include "richtext/document/text_header.h"
#include "richtext/editor/engine/input_engine.h"
#include "richtext/editor/toolbar/rt_ruler.h"

namespace richtext {

int32_t RulerUnitPixels(int32_t pixelsPerInch, TRtRulerUnit units) {
    if (units == TRtRulerUnit::wrInch) return pixelsPerInch;
    return static_cast<int32_t>(std::lround(pixelsPerInch / 2.54));
}

int32_t RulerSnapInterval(int32_t pixelsPerInch, TRtRulerUnit units) {
    if (units == TRtRulerUnit::wrInch) return static_cast<int32_t>(std::lround(pixelsPerInch / 4.0));
    return static_cast<int32_t>(std::lround(pixelsPerInch / 2.54 / 4.0));
}

// ---------------------------------------------------------------------------------------
// TRtCustomRuler

TRtCustomRuler::TRtCustomRuler(fw::TComponent* owner) : TRtBasicRulerType(owner) {
    SetBounds(0, 0, 100, 100);
    SetTabStop(false);
    fw::TFont f;
    f.Assign(*Font());
    f.SetName("Arial");
    SetFont(f);
    SetParentFont(false);
    SetBevelInner(fw::TPanelBevel::bvNone);
    SetBevelWidth(1);
    SetColor(fw::clBtnFace);
    SetCaption("");
}

void TRtCustomRuler::SetRtfEdit(fw::TComponent* editor) {
    if (RtfEdit) RtfEdit->RemoveFreeNotification(this);
    if (auto* e = dynamic_cast<TRtCustomRtfEditClass*>(editor)) {
        RtfEdit = e;
        e->FreeNotification(this);
    } else {
        RtfEdit = nullptr;
        engine_ = nullptr;
        Engine = nullptr;
        Header = nullptr;
    }
    Invalidate();
}

void TRtCustomRuler::SetEngine(TRtRTFTextPaint* engine) {
    engine_ = engine;
    Engine = engine;
    Header = engine ? engine->Header.get() : nullptr;
    Invalidate();
}

void TRtCustomRuler::Notification(fw::TComponent* component, fw::TOperation operation) {
    TRtBasicRulerType::Notification(component, operation);
    if (operation == fw::TOperation::opRemove && component == RtfEdit && !Destroying()) SetRtfEdit(nullptr);
}

void TRtCustomRuler::SetPixelsPerInch(int32_t value) {
    if (value == ppi_) return;
    ppi_ = value;
    Recalculate();
    Invalidate();
}

void TRtCustomRuler::SetUnits(TRtRulerUnit u) {
    if (u == units_) return;
    units_ = u;
    Recalculate();
    Invalidate();
}

void TRtCustomRuler::SetVisibleRange(int32_t top, int32_t bottom) {
    if (top == visibleTop_ && bottom == visibleBottom_) return;
    visibleTop_ = top;
    visibleBottom_ = bottom;
    Invalidate();
}

void TRtCustomRuler::SetInnerBorder(int32_t v) {
    v = std::max(3, v);
    if (v == innerBorder_) return;
    innerBorder_ = v;
    Resize();
    Invalidate();
}

void TRtCustomRuler::SetDrawOptions(TRtAllRulerDrawOptions o) {
    if (o == drawOptions_) return;
    drawOptions_ = o;
    Invalidate();
}

void TRtCustomRuler::SetColorRuler(fw::TColor c) {
    if (c != colorRuler_) colorRuler_ = c, Invalidate();
}
void TRtCustomRuler::SetColorTextArea(fw::TColor c) {
    if (c == colorTextArea_) return;
    colorTextArea_ = c;
    if (c == fw::clBlack) colorLabel_ = fw::clWhite;  // numbers stay readable on black
    Invalidate();
}
void TRtCustomRuler::SetColorLabel(fw::TColor c) {
    if (c != colorLabel_) colorLabel_ = c, Invalidate();
}
void TRtCustomRuler::SetColorTableMarker(fw::TColor c) {
    if (c != colorTableMarker_) colorTableMarker_ = c, Invalidate();
}

void TRtCustomRuler::PaintScale(fw::TCanvas& c, bool horizontal, int32_t origin, int32_t lo, int32_t hi,
                                int32_t across) {
    const int32_t unit = RulerUnitPixels(ppi_, units_);
    if (unit <= 0) return;
    const int32_t half = unit / 2, quarter = half / 2;
    const bool numbers = drawOptions_.Contains(TRtAllRulerDrawOption::wrShowNumbers);
    auto mark = [&](int32_t at, int32_t reach) {
        if (at <= lo || at >= hi) return;
        if (horizontal)
            c.MoveTo(at, across - reach), c.LineTo(at, across + reach + 1);
        else
            c.MoveTo(across - reach, at), c.LineTo(across + reach + 1, at);
    };
    if (drawOptions_.Contains(TRtAllRulerDrawOption::wrShowLines)) {
        c.Pen().SetColor(colorLabel_);
        c.Pen().SetWidth(1);
        for (int dir : {1, -1}) {
            for (int32_t k = 0;; ++k) {
                int32_t base = origin + dir * k * unit;
                if ((dir > 0 && base >= hi) || (dir < 0 && base <= lo)) break;
                mark(base + dir * quarter, 1);
                mark(base + dir * half, 2);
                mark(base + dir * (half + quarter), 1);
                if (!numbers) mark(base, 3);
            }
        }
    }
    if (!numbers) return;
    c.Brush().SetStyle(fw::TBrushStyle::bsClear);
    c.Font().SetColor(colorLabel_);
    if (horizontal) {
        c.SetFont(*Font());
        c.Font().SetColor(colorLabel_);
        int32_t th = c.TextHeight("0");
        for (int dir : {1, -1}) {
            for (int32_t k = dir > 0 ? 0 : 1;; ++k) {
                int32_t at = origin + dir * k * unit;
                if ((dir > 0 && at >= hi) || (dir < 0 && at <= lo)) break;
                std::string s = fw::IntToStr(k);
                int32_t w = c.TextWidth(s);
                int32_t x = at - w / 2;
                if (x > 1 && x + w < Width()) c.TextOut(x, across - th / 2, s);
            }
        }
    } else {
        fw::TFont f;
        f.Assign(*Font());
        if (fw::CompareText(f.Name(), "MS Sans Serif") == 0) f.SetName("Arial");
        f.SetHeight(Width() / 2);
        f.SetColor(colorLabel_);
        for (int dir : {1, -1}) {
            for (int32_t k = dir > 0 ? 0 : 1;; ++k) {
                int32_t at = origin + dir * k * unit;
                if ((dir > 0 && at >= hi) || (dir < 0 && at <= lo)) break;
                std::string s = fw::IntToStr(k);
                // Measured upright; the canvas turns text about the start of its baseline, so
                // the number's cell starts at x 4 and its middle stands on the mark.
                f.SetOrientation(0);
                c.SetFont(f);
                int32_t w = c.TextWidth(s);
                int32_t ascent = c.TextMetrics().tmAscent;
                f.SetOrientation(900);
                c.SetFont(f);
                c.TextOut(4 + ascent, at + w / 2 - ascent, s);
            }
        }
    }
    c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
}

// ---------------------------------------------------------------------------------------
// TRtRuler: construction, scale, painting, tab clicks

TRtRuler::TRtRuler(fw::TComponent* owner) : TRtCustomRuler(owner) {
    SetBounds(0, 0, 200, 22);
    TabKindSquare = new TNewTabkind(this);
    TabKindSquare->SetBounds(0, 1, 17, 17);
    TabKindSquare->SetVisible(false);
    RightBorderMarker = new TBorderMarker(this, 3);
    LeftBorderMarker = new TBorderMarker(this, 4);
    for (TBorderMarker* m : {RightBorderMarker, LeftBorderMarker}) {
        m->SetBounds(0, 2, 8, 17);
        m->SetVisible(false);
    }
    FirstMarker = new TIndentMarker(this, 0);
    LeftMarker = new TIndentMarker(this, 1);
    RightMarker = new TIndentMarker(this, 2);
    for (fw::TControl* ch : std::initializer_list<fw::TControl*>{TabKindSquare, RightBorderMarker, LeftBorderMarker,
                                                                 FirstMarker, LeftMarker, RightMarker}) {
        ch->SetParentColor(false);
        ch->SetParent(this);
    }
    fw::TFont f;
    f.Assign(*Font());
    f.SetName("Arial");
    f.SetSize(8);
    SetFont(f);
    SetMarkerWidth(9);
    SetColorMarker(fw::clBtnFace);
    Recalculate();
    Resize();
}

void TRtRuler::SetOptions(TRtAllRulerOptions o) {
    if (o == options_) return;
    options_ = o;
    TabKindSquare->SetVisible(o.Contains(TRtAllRulerOption::wrShowTabSelector));
    bool markers = !o.Contains(TRtAllRulerOption::wrHideIndentMarker);
    for (TIndentMarker* m : {FirstMarker, LeftMarker, RightMarker}) m->SetVisible(markers);
    RepositionMarkers();
    Invalidate();
}

int32_t TRtRuler::MarkerWidth() const { return LeftMarker->Width(); }
void TRtRuler::SetMarkerWidth(int32_t w) {
    for (TIndentMarker* m : {FirstMarker, LeftMarker, RightMarker}) m->SetWidth(w);
    RepositionMarkers();
}
fw::TColor TRtRuler::ColorMarker() const { return LeftMarker->Color(); }
void TRtRuler::SetColorMarker(fw::TColor c) {
    for (TIndentMarker* m : {FirstMarker, LeftMarker, RightMarker}) m->SetColor(c), m->Invalidate();
}
void TRtRuler::SetColorTabStop(fw::TColor c) {
    if (c != colorTabStop_) colorTabStop_ = c, Invalidate();
}
void TRtRuler::SetTabKind(int k) {
    tabKind_ = ((k % 4) + 4) % 4;
    TabKindSquare->Invalidate();
}

int32_t TRtRuler::BandStart() const {
    return TabKindSquare->Visible() ? TabKindSquare->Left() + TabKindSquare->Width() + 1 : 1;
}

int32_t TRtRuler::MarkerPixels(int32_t twips) const { return fw::MulDiv(twips, ppi_, 1444); }

void TRtRuler::RepositionMarkers() {
    for (TIndentMarker* m : {FirstMarker, LeftMarker, RightMarker, static_cast<TIndentMarker*>(RightBorderMarker),
                             static_cast<TIndentMarker*>(LeftBorderMarker)})
        if (m) m->Reposition();
}

void TRtRuler::Recalculate() {
    snap_ = RulerSnapInterval(ppi_, units_);
    RepositionMarkers();
}

void TRtRuler::SetXOffset(int32_t x) {
    if (x == xOffset_) return;
    xOffset_ = std::clamp(x, -30000, 30000);
    RepositionMarkers();
    Invalidate();
}

void TRtRuler::Resize() {
    TRtCustomRuler::Resize();
    if (PageWidth == 0) {
        // No page yet: an eight-inch page from 4 pixels, the text area over all of it.
        PageLeft = 4;
        PageWidth = 8 * ppi_;
        TextLeft = 0;
        TextWidth = PageWidth;
    }
    lowerEdge_ = Height() - innerBorder_;
    if (TabKindSquare) TabKindSquare->SetBounds(TabKindSquare->Left(), TabKindSquare->Top(), lowerEdge_ + 1, lowerEdge_ + 1);
    RepositionMarkers();
}

void TRtRuler::SetIndents(int32_t first, int32_t left, int32_t right, int32_t cellRef) {
    // The first-line marker stands relative to the left indent: both values first, then placing.
    LeftMarker->SetValue(left);
    FirstMarker->SetValue(first);
    RightMarker->SetValue(right);
    std::string name;
    int32_t def[3] = {0, 0, 0};
    if (cellRef != 0 && engine_ && engine_->TableDefs.GetItem(name, def, cellRef)) {
        LeftBorderMarker->SetValue(def[0]);
        RightBorderMarker->SetValue(def[1]);
        LeftBorderMarker->Show();
        RightBorderMarker->Show();
    } else {
        LeftBorderMarker->Hide();
        RightBorderMarker->Hide();
    }
}

void TRtRuler::Paint() {
    TRtCustomRuler::Paint();
    fw::TCanvas& c = Canvas();
    const int32_t band = BandStart();
    if (drawOptions_.Contains(TRtAllRulerDrawOption::wrShow3DLines)) {
        const fw::TColor cols[3] = {fw::clWhite, fw::clBtnShadow, fw::clBlack};
        for (int i = 0; i < 3; ++i) {
            c.Pen().SetColor(cols[i]);
            c.MoveTo(band, 1 + i), c.LineTo(Width() - 1, 1 + i);
            c.MoveTo(band, lowerEdge_ + i), c.LineTo(Width() - 1, lowerEdge_ + i);
        }
    }
    c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    c.Brush().SetColor(colorRuler_);
    c.FillRect(fw::Rect(band, 4, Width() - 1, lowerEdge_));
    if (colorTextArea_ != colorRuler_) {
        int32_t left = std::max(TextLeft + xOffset_, band);
        c.Brush().SetColor(colorTextArea_);
        c.FillRect(fw::Rect(left, 4, std::min(left + TextWidth, Width() - 1), lowerEdge_));
    }
    PaintScale(c, true, PageLeft + xOffset_, band, Width() - 1, (Height() - 2) / 2);
    // The tab stops of the cursor paragraph.
    if (options_.Contains(TRtAllRulerOption::wrShowTabStops) && engine_ && Header && engine_->CurPar &&
        engine_->ReadyToPaint) {
        TTabSet parTabs = engine_->CurPar->Tabs;
        c.Pen().SetWidth(2);
        for (int i = 0; i < 64; ++i) {
            if (Header->TabPos[i] <= 0 || !TabInSet(parTabs, i)) continue;
            int32_t x = fw::MulDiv(Header->TabPos[i], ppi_, 1440) + xOffset_ + TextLeft;
            c.Pen().SetColor(TabInSet(Header->CurrentTabSet, i) ? colorTabStop_ : fw::clBtnShadow);
            int32_t y = lowerEdge_;
            c.MoveTo(x, y - 4), c.LineTo(x, y);
            switch (Header->TabKind[i]) {
            case 0: c.MoveTo(x, y), c.LineTo(x + 4, y); break;
            case 1: c.MoveTo(x - 4, y), c.LineTo(x, y); break;
            default:
                c.MoveTo(x - 4, y), c.LineTo(x + 4, y);
                if (Header->TabKind[i] == 3) c.MoveTo(x + 3, y - 4), c.LineTo(x + 4, y - 4);
                break;
            }
        }
        c.Pen().SetWidth(1);
    }
    // In a table cell the text area's edges are drawn as 3D edges.
    if (CellWidth > 0) {
        int32_t l = TextLeft + xOffset_, r = l + TextWidth;
        const fw::TColor left[4] = {fw::clBlack, fw::clBtnFace, fw::clBtnFace, fw::clWhite};
        const fw::TColor right[4] = {fw::clBtnShadow, fw::clBtnFace, fw::clBtnFace, fw::clBlack};
        for (int i = 0; i < 4; ++i) {
            c.Pen().SetColor(left[i]);
            c.MoveTo(l - 3 + i, 4), c.LineTo(l - 3 + i, lowerEdge_);
            c.Pen().SetColor(right[i]);
            c.MoveTo(r + i, 4), c.LineTo(r + i, lowerEdge_);
        }
    }
}

void TRtRuler::MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    TRtCustomRuler::MouseDown(Button, Shift, X, Y);
    if (!Header || !engine_ || ppi_ <= 0) return;
    int32_t twips = static_cast<int32_t>(int64_t(X - xOffset_ - TextLeft) * 1440 / ppi_);
    TTabSet set = 0;
    bool remove = false;
    if (twips > 0) {
        TTabSet current = Header->CurrentTabSet;
        int found = Header->FindTabStopInSet(twips, 4, current);
        if (found >= 0) {
            IncludeTab(set, found);
        } else {
            int added = Header->AddTabStop(twips, tabKind_);
            // Adding to the table does not change which tabs the selection has.
            Header->CurrentTabSet = current;
            if (added >= 0) IncludeTab(set, added);
        }
        remove = set != 0 && (set & Header->CurrentTabSet) == set;
    }
    if (ApplyTabs)
        ApplyTabs(this, remove, set);
    else if (auto* input = dynamic_cast<TRtRTFTextInput*>(engine_); input && set != 0)
        input->SetTabStops(set, remove);  // the editing engine's tabs of the selected paragraphs
    Invalidate();
}

// ---------------------------------------------------------------------------------------
// The tab-kind square

TNewTabkind::TNewTabkind(TRtRuler* ruler) : fw::TGraphicControl(ruler), ruler_(ruler) {}

void TNewTabkind::DoClick() {
    ruler_->SetTabKind(ruler_->TabKind() + 1);
    Repaint();
    fw::TGraphicControl::DoClick();
}

void TNewTabkind::Paint() {
    fw::TCanvas& c = Canvas();
    int w = Width(), h = Height();
    c.Brush().SetColor(fw::clBtnFace);
    c.Pen().SetColor(fw::clBtnShadow);
    c.Rectangle(0, 0, w, h);
    c.Pen().SetColor(fw::clWhite);
    c.MoveTo(1, h - 2), c.LineTo(1, 1), c.LineTo(w - 1, 1);
    c.Pen().SetColor(fw::clBtnShadow);
    c.MoveTo(w - 2, 1), c.LineTo(w - 2, h - 2), c.LineTo(0, h - 2);
    c.Pen().SetColor(fw::clBlack);
    c.Pen().SetWidth(2);
    int l = 3, t = 3, r = w - 4, b = h - 4, m = w / 2;
    switch (ruler_->TabKind()) {
    case 0: c.MoveTo(l + 2, t), c.LineTo(l + 2, b), c.LineTo(r, b); break;
    case 1: c.MoveTo(r - 2, t), c.LineTo(r - 2, b), c.LineTo(l, b); break;
    default:
        c.MoveTo(m, t + 2), c.LineTo(m, b);
        c.MoveTo(l, b), c.LineTo(r, b);
        if (ruler_->TabKind() == 3) c.MoveTo(r - 1, t + 2), c.LineTo(r, t + 2);
        break;
    }
    c.Pen().SetWidth(1);
}

// ---------------------------------------------------------------------------------------
// TRtVertRuler

TRtVertRuler::TRtVertRuler(fw::TComponent* owner) : TRtCustomRuler(owner) {
    SetBounds(0, 0, 20, 100);
    ppi_ = 96;
    Resize();
}

void TRtVertRuler::Resize() {
    TRtCustomRuler::Resize();
    TextTop = 1;
    TextBottom = Height() - 2;
    BandRight = Width() - innerBorder_ + 1;
}

void TRtVertRuler::Paint() {
    TRtCustomRuler::Paint();
    fw::TCanvas& c = Canvas();
    if (drawOptions_.Contains(TRtAllRulerDrawOption::wrShow3DLines)) {
        const fw::TColor cols[3] = {fw::clWhite, fw::clBtnFace, fw::clBtnShadow};
        for (int i = 0; i < 3; ++i) {
            c.Pen().SetColor(cols[i]);
            c.MoveTo(1 + i, 0), c.LineTo(1 + i, Height());
            c.MoveTo(BandRight + i, 0), c.LineTo(BandRight + i, Height());
        }
    }
    c.Brush().SetColor(colorRuler_);
    c.FillRect(fw::Rect(4, 0, BandRight, Height()));
    int32_t top = visibleTop_, bottom = visibleBottom_;
    if (colorTextArea_ != colorRuler_ && bottom > top) {
        c.Brush().SetColor(colorTextArea_);
        c.FillRect(fw::Rect(4, top, BandRight, bottom + 4));
    }
    PaintScale(c, false, top + TextTop, 1, Height() - 1, (Width() - 2) / 2);
}

}  // namespace richtext
