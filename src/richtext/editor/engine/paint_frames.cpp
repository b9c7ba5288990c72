// Everything the line painter draws around the text of a line: margins and the desk, page
// frames with their shadow, the gap between pages with its line and page number, header and
// footer texts in the gap, paragraph and table-cell borders with grid lines and tab bars, and
// the embedded objects (in the text and anchored to a paragraph or the page) with the cache of
// where they were painted.
#include <algorithm>

#include "framework/graphics/canvas.h"
#include "richtext/document/rt_object.h"
#include "richtext/editor/engine/paint_engine.h"

namespace richtext {

namespace {
constexpr size_t kObjectRects = 30;
bool Overlaps(const TRtRect& a, const TRtRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}
}  // namespace

int32_t TRtRTFTextPaint::HalfGap() const {
    return (LayoutFlags & (rtlfPages | rtlfShadedDesk)) ? Conv(Header->PageGap, false) / 2 : 0;
}

bool TRtRTFTextPaint::PictureShows() const {
    return Background && !Background->Empty() && !(PaintMode & (rtpmTransparent | rtpmNoBackgroundImage));
}

std::string TRtRTFTextPaint::PageGapText(int page) {
    std::string text = " " + std::to_string(page + 1);
    if (OnGetPageGapText) OnGetPageGapText(this, page + 1, text);
    return text;
}

void TRtRTFTextPaint::PaintFrames(TParagraph* par, TLine* line, TLinePaintRec& rec) {
    fw::TCanvas& c = *canvas_;
    const bool output = PaintMode & rtpmOutput;
    const int32_t px = LayoutPixel();
    const bool laterCell = (par->Flags & parIsCell) && (par->Flags & parCellHasLeft);
    if (output) return;
    const bool picture = PictureShows();
    auto fill = [&](const TRtRect& r) {
        if (IsEmptyRect(r)) return;
        if (picture) {
            PaintBackground(canvas_, r, 0, 0);
            return;
        }
        c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
        c.Brush().SetColor(static_cast<fw::TColor>(BackgroundColor()));
        c.FillRect(ToRect(r));
    };
    const bool band = par->Flags & (parBandStart | parBandEnd);
    if ((rec.Valid & lprLeftMargin) && !band) fill(rec.LeftMargin);
    if (rec.Valid & lprRightMargin) fill(rec.RightMargin);
    if (rec.Valid & lprSpaceAbove) fill(rec.SpaceAbove);
    if ((rec.Valid & lprSpaceBelow) && !laterCell) fill(rec.SpaceBelow);
    // Header and footer texts go into the gap after it is filled.
    if (!rec.GreyText && !WordWrap && CurrentLayer() == 0 && !laterCell) {
        if (line->GapAbove && (LayoutFlags & rtlfHeader)) PaintHeaderFooterInGap(1, rec, line, par);
        if (line->GapBelow && (LayoutFlags & rtlfFooter)) PaintHeaderFooterInGap(0, rec, line, par);
    }
    // the line between pages and the page number
    if (rec.GapLineStyle && (rec.Valid & lprSpaceBelow) && !laterCell) {
        const TRtRect& s = rec.SpaceBelow;
        const int32_t mid = (s.Top + s.Bottom) / 2;
        int32_t lineEnd = s.Right;
        if (ViewOptions.Contains(rtShowPageNRinGap)) {
            const std::string text = PageGapText(line->PageNumber);
            c.Font().SetName("Arial");
            c.Font().SetCharset(fw::DEFAULT_CHARSET);
            c.Font().SetStyle(fw::TFontStyles{});
            c.Font().SetColor(fw::clBlack);
            c.Font().SetHeight(-std::max(1, MulDiv(s.Bottom - s.Top, 2, 3)));
            const uint32_t align = c.TextAlign();
            c.SetTextAlign(fw::TA_TOP);
            c.Brush().SetStyle(fw::TBrushStyle::bsClear);
            const fw::TSize size = c.TextExtent(text);
            lineEnd = s.Right - size.cx;
            c.TextOut(lineEnd, mid - size.cy / 2, text);
            c.SetTextAlign(align);
        }
        c.Pen().SetColor(fw::clBlack);
        c.Pen().SetWidth(px);
        c.Pen().SetMode(fw::TPenMode::pmCopy);
        c.Pen().SetStyle(rec.GapLineStyle == 1 ? fw::TPenStyle::psDot
                         : rec.GapLineStyle == 2 ? fw::TPenStyle::psDash
                                                 : fw::TPenStyle::psSolid);
        c.Brush().SetStyle(fw::TBrushStyle::bsClear);
        c.MoveTo(s.Left, mid);
        c.LineTo(lineEnd, mid);
        c.Pen().SetStyle(fw::TPenStyle::psSolid);
    }
    // page frames and the desk
    const bool frames = LayoutFlags & rtlfPageFrame;
    if (frames || (rec.Valid & (lprGapTop | lprGapBottom))) {
        c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
        c.Brush().SetColor(static_cast<fw::TColor>(DeskColor));
        c.Pen().SetColor(fw::clBlack);
        c.Pen().SetWidth(px);
        c.Pen().SetStyle(fw::TPenStyle::psSolid);
        if (rec.Valid & lprLeftFrame) {
            const TRtRect& f = rec.LeftFrame;
            c.FillRect(ToRect(f));
            // lines run downwards so that each line's frame covers exactly its own rows
            c.MoveTo(f.Right - px, f.Top);
            c.LineTo(f.Right - px, f.Bottom);
        }
        if (rec.Valid & lprRightFrame) {
            const TRtRect& f = rec.RightFrame;
            c.FillRect(ToRect(f));
            c.MoveTo(f.Left, f.Top);
            c.LineTo(f.Left, f.Bottom);
            c.MoveTo(f.Left + px, f.Top);
            c.LineTo(f.Left + px, f.Bottom);
        }
        const int32_t pageLeft = (rec.Valid & lprLeftFrame) ? rec.LeftFrame.Right : 0;
        const int32_t pageRight = (rec.Valid & lprRightFrame) ? rec.RightFrame.Left : 32000;
        if (rec.Valid & lprGapTop) {
            const TRtRect& g = rec.GapTop;
            c.FillRect(ToRect(g));
            c.MoveTo(pageLeft, g.Bottom - px);
            c.LineTo(pageRight, g.Bottom - px);
        }
        if ((rec.Valid & lprGapBottom) && !rec.GapLineStyle && !laterCell) {
            const TRtRect& g = rec.GapBottom;
            c.FillRect(ToRect(g));
            c.MoveTo(pageLeft, g.Top);
            c.LineTo(pageRight, g.Top);
            c.MoveTo(pageLeft + px, g.Top + px);
            c.LineTo(pageRight + px, g.Top + px);
        }
    }
}

void TRtRTFTextPaint::PaintBorders(TParagraph* par, TLine* line, TLinePaintRec& rec) {
    const bool output = PaintMode & rtpmOutput;
    const bool cell = par->Flags & parIsCell;
    const bool grid = ViewOptions.Contains(rtShowGridlines) && cell && !rec.GreyText && !output;
    if (!(par->Border & brdOn) && !grid) return;
    if (output && (PrintOptions & rtIgnoreBorders)) return;
    fw::TCanvas& c = *canvas_;
    const int32_t xo = rec.LeftIndent.Left - ParagraphLeft(par, true);
    int32_t L, Rr;
    if (cell) {
        L = xo + ParagraphLeft(par, true);
        Rr = xo + ParagraphRight(par, true);
    } else {
        L = rec.Text.Left;
        Rr = rec.Text.Right;
    }
    L += PrintXOffset;
    Rr += PrintXOffset;
    const int32_t T = rec.Text.Top, B = rec.Text.Bottom;
    const uint16_t bw = par->Border;
    const bool box = bw & brdBox;
    const bool grey = ViewOptions.Contains(rtGrayTables) && !output;
    auto tableColor = [&](int nibble) { return Header->Colors[nibble & 15]; };
    uint32_t top = tableColor(par->BorderColor), bottom = tableColor(par->BorderColor >> 4),
             left = tableColor(par->BorderColorLR), right = tableColor(par->BorderColorLR >> 4);
    Header->ColorUsed[par->BorderColor & 15] = true;
    if (grid && !(bw & brdOn)) top = bottom = left = right = 0x80000010u;
    const bool dotted = (bw & brdDotted) || (grid && !(bw & brdOn));
    int32_t W;
    if (bw & brdHairline) W = 1;
    else if (par->BorderWidth == 0 || (grid && !(bw & brdOn))) W = Conv(DefaultBorderWidth, false);
    else W = Conv(par->BorderWidth, false) / 2;
    if (W < 1) W = std::max(1, Conv(DefaultBorderWidth, false));
    if (IsRm1440() && W < LayoutPixel()) W = LayoutPixel() + 1;
    const bool firstLine = line == par->FirstLine || (line->Flags & linePageBreak);
    const bool nextStartsPage = line->Next ? (line->Next->Flags & linePageBreak) != 0
                                           : (par->Next && par->Next->FirstLine && (par->Next->FirstLine->Flags & linePageBreak));
    const bool lastLine = !line->Next || nextStartsPage;
    auto side = [&](int which, bool inner, uint32_t colour, int32_t topShift, int32_t bottomShift) {
        if (rec.GreyText && !output) colour = 0x808080;
        int32_t in = inner ? 2 * W : 0;
        fw::TRect r;
        switch (which) {
            case 0: r = {L + in, T + topShift, L + in + W, B - bottomShift}; break;
            case 1: r = {L + in, T + in, Rr - in, T + in + W}; break;
            case 2: r = {Rr - W - in, T + topShift, Rr - in, B - bottomShift}; break;
            default: r = {L + in, B - W - in, Rr - in, B - in}; break;
        }
        if (r.Right <= r.Left || r.Bottom <= r.Top) return;
        if (dotted) {
            c.Pen().SetStyle(fw::TPenStyle::psDot);
            c.Pen().SetWidth(W);
            c.Pen().SetColor(static_cast<fw::TColor>(colour));
            c.Brush().SetStyle(fw::TBrushStyle::bsClear);
            if (which == 0 || which == 2) {
                c.MoveTo(r.Left, r.Top);
                c.LineTo(r.Left, r.Bottom);
            } else {
                c.MoveTo(r.Left, r.Top);
                c.LineTo(r.Right, r.Top);
            }
            c.Pen().SetStyle(fw::TPenStyle::psSolid);
        } else {
            c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
            c.Brush().SetColor(static_cast<fw::TColor>(colour));
            c.FillRect(r);
        }
    };
    const bool dbl = bw & brdDouble;
    const TParagraph* next = par->Next;
    const TParagraph* prev = par->Prev;
    int32_t drawnTop = 0, drawnBottom = 0;
    // bottom
    if (lastLine && (box || grid || (bw & brdBottom))) {
        const bool draw = !next || box || !(next->Border & brdOn) || nextStartsPage || (next->Flags & parPageBreak) ||
                          (bw & brdBlockEnd) || cell;
        if (draw) {
            side(3, false, grey ? 0xFFFFFFu : bottom, 0, 0);
            drawnBottom = W;
            if (dbl && !(cell && !rec.LastRowOnPage)) side(3, true, grey ? 0xFFFFFFu : bottom, 0, 0), drawnBottom = 3 * W;
        }
    }
    // top
    if (firstLine && (box || grid || (bw & brdTop))) {
        const bool continued = prev && (prev->Border & brdOn) && !(prev->Border & brdBlockEnd) && !box &&
                               !(par->Flags & parPageBreak) && !cell && !(line->Flags & linePageBreak);
        if (!continued) {
            side(1, false, grey ? 0x80000010u : top, 0, 0);
            drawnTop = W;
            if (dbl && !(cell && !rec.FirstRowOnPage)) side(1, true, grey ? 0x80000010u : top, 0, 0), drawnTop = 3 * W;
        }
    }
    // left
    if (box || grid || (bw & brdLeft)) {
        bool draw = true;
        if (cell && (par->Flags & parCellHasLeft) && prev) {
            const bool prevRight = (prev->Border & (brdBox | brdRight)) && prev->BorderWidth >= par->BorderWidth;
            draw = !prevRight || dbl;
        }
        if (draw) {
            side(0, false, grey ? 0x80000010u : left, 0, 0);
            if (dbl && !(cell && (par->Flags & parCellHasLeft)))
                side(0, true, grey ? 0x80000010u : left, line == par->FirstLine ? W + drawnTop : 0,
                     !line->Next ? W + drawnBottom : 0);
        }
    }
    // right
    if (box || grid || (bw & brdRight)) {
        side(2, false, grey ? 0xFFFFFFu : right, 0, 0);
        if (dbl && !(cell && (par->Flags & parCellHasRight)))
            side(2, true, grey ? 0xFFFFFFu : right, line == par->FirstLine ? W + drawnTop : 0,
                 !line->Next ? W + drawnBottom : 0);
    }
    // bars at the tab stops
    if (bw & brdTableLines) {
        const int32_t p = std::max(1, Header->HorzRes / 25);
        c.Pen().SetColor(fw::clBlack);
        c.Pen().SetWidth(1);
        c.Pen().SetStyle(fw::TPenStyle::psSolid);
        if (!drawnBottom) {
            c.MoveTo(L + p, B - 1);
            c.LineTo(Rr - p, B - 1);
        }
        const int32_t base = rec.LeftIndent.Left - ParagraphLeft(par, true) + ParagraphLeft(par, false);
        for (int i = 0; i < 64; ++i) {
            if (!TabInSet(par->Tabs, i)) continue;
            const int32_t x = base + Conv(Header->TabPos[i], true) - p;
            if (x <= L || x >= Rr) continue;
            c.MoveTo(x, T + drawnTop);
            c.LineTo(x, B - drawnBottom);
        }
    }
}

void TRtRTFTextPaint::PaintHeaderFooterInGap(int kind, TLinePaintRec& rec, TLine* line, TParagraph*) {
    TRtSpecialTextProperty* text = FindHeaderFooter(line->PageNumber, kind);
    if (!text || text->IsEmpty() || !text->Paragraphs) return;
    const TLinePaintRec saved = rec;
    const int32_t height = text->Height;
    int32_t top;
    if (kind == 1) {
        top = rec.Text.Top - height;
        if (rec.Valid & lprSpaceAbove) rec.SpaceAbove.Bottom = top;
    } else {
        top = rec.Text.Bottom + line->GapBelow - Conv(Header->MarginFooter(), false) - height;
    }
    struct Restore {
        TLinePaintRec& r;
        const TLinePaintRec& s;
        ~Restore() { r = s; }
    } restore{rec, saved};
    const int32_t xOffset = rec.LeftIndent.Left - ParagraphLeft(Paragraphs, true);
    for (TParagraph* p = text->Paragraphs; p; p = p->Next) {
        MeasureFields(p, nullptr);
        for (TLine* l = p->FirstLine; l; l = l->Next) {
            TLinePaintRec hr;
            hr.GreyText = true;
            hr.Valid = lprSpecialText;
            const uint16_t page = l->PageNumber;
            l->PageNumber = line->PageNumber;
            SetLineRects(hr, xOffset, l, p, top + l->Top);
            hr.Valid |= lprSpecialText;
            hr.GreyText = true;
            hr.BaseLineY = top + l->Top + l->Base;
            const int32_t free = hr.Text.Right - hr.Text.Left - LineTextWidth(l);
            const auto align = static_cast<TParAlign>(p->Alignment);
            hr.AlignOffset = align == TParAlign::paralCenter ? free / 2 : align == TParAlign::paralRight ? free : 0;
            if (hr.AlignOffset < 0) hr.AlignOffset = 0;
            PaintLineContents(p, l, hr);
            l->PageNumber = page;
        }
    }
}

void TRtRTFTextPaint::PaintPositionedObjects() {
    paintedCellObjects_.clear();
    for (const auto& r : TextObjects()) {
        if (!(r->Anchor == 1 || r->Anchor == 2) || !r->Placed || r->Layer != CurrentLayer()) continue;
        int32_t baseY = 0;
        if (r->Anchor == 1) {
            for (TParagraph* p = Paragraphs; p; p = p->Next)
                if (p->ParNumber == r->Paragraph) {
                    baseY = p->FirstLine ? p->FirstLine->Top : 0;
                    break;
                }
        }
        r->X = ScreenToLayout(LeftOffset) + Conv(r->RelX, true);
        r->Y = baseY + Conv(r->RelY, false);
        r->PixelWidth = Conv(r->Width, true);
        r->PixelHeight = Conv(r->Height, false);
        const int32_t left = ScreenToLayout(OriginX) + r->X + HorzScroll;
        const int32_t top = ScreenToLayout(OriginY) + r->Y - ScrollY;
        const TRtRect rect{left, top, left + r->PixelWidth, top + r->PixelHeight};
        const bool visible = rect.Bottom >= 0 && rect.Top <= ScreenToLayout(WindowHeight);
        const bool printed = PrintFirstPar >= 0 && r->Paragraph >= PrintFirstPar && r->Paragraph <= PrintLastPar;
        if (visible || printed || (PaintMode & rtpmNoCull)) PaintObject(rect, r->PixelWidth, r.get(), r->PixelHeight);
    }
}

void TRtRTFTextPaint::PlaceholderFrame(const TRtRect& r, const TTextObj* obj) {
    fw::TCanvas& c = *canvas_;
    c.Pen().SetColor(fw::clBlack);
    c.Pen().SetWidth(1);
    c.Pen().SetStyle(fw::TPenStyle::psSolid);
    c.Pen().SetMode(fw::TPenMode::pmCopy);
    c.Brush().SetStyle(fw::TBrushStyle::bsClear);
    c.Rectangle(ToRect(r));
    const std::string name = obj ? obj->GetText() : std::string();
    if (!name.empty()) {
        const uint32_t align = c.TextAlign();
        c.SetTextAlign(fw::TA_TOP);
        c.Font().SetColor(fw::clBlack);
        const fw::TRect clip = ToRect(r);
        c.TextRect(clip, r.Left + 2, (r.Top + r.Bottom) / 2 - c.TextHeight(name) / 2, name);
        c.SetTextAlign(align);
    } else {
        c.MoveTo(r.Left, r.Top);
        c.LineTo(r.Right - 1, r.Bottom - 1);
        c.MoveTo(r.Left, r.Bottom - 1);
        c.LineTo(r.Right - 1, r.Top);
    }
}

void TRtRTFTextPaint::PaintObject(const TRtRect& rectIn, int32_t width, TTextObj* obj, int32_t height) {
    if (!obj || !canvas_) return;
    if ((PaintMode & rtpmOutput) && (PrintOptions & rtIgnoreGraphics)) return;
    if (OnBeforePaint) OnBeforePaint();
    TRtRect rect = rectIn;
    rect.Right = std::min(rect.Right, rect.Left + width);
    rect.Bottom = std::min(rect.Bottom, rect.Top + height);
    // where it was painted, for hit tests and the controls
    TRtObjectRectEntry entry{obj, rect.Top + ScrollY, rect.Left - HorzScroll, rect.Right - rect.Left, rect.Bottom - rect.Top};
    auto found = std::find_if(objectRects_.begin(), objectRects_.end(), [&](const auto& e) { return e.TextObj == obj; });
    if (found != objectRects_.end()) *found = entry;
    else if (objectRects_.size() < kObjectRects) objectRects_.push_back(entry);
    else overflowRect_ = entry;
    ++ObjectsPaintedInPass;
    auto* o = dynamic_cast<TRtObject*>(obj->Object);
    if (!o || failedObjects_.count(obj->Object)) {
        PlaceholderFrame(rect, obj);
        return;
    }
    TTextObj* savedText = o->TextObj;
    const uint32_t savedAlign = canvas_->TextAlign();
    obj->Placed = true;
    obj->Y = rect.Top + ScrollY - ScreenToLayout(OriginY);
    obj->X = rect.Left - HorzScroll - ScreenToLayout(OriginX);
    o->TextObj = obj;
    o->Canvas = canvas_;
    o->Engine = this;
    canvas_->SetTextAlign(fw::TA_TOP);
    try {
        o->UpdateDisplay();
    } catch (...) {
        // The object keeps its place and its data; it shows as a placeholder from now on.
        failedObjects_.insert(o);
        o->TextObj = savedText ? savedText : obj;
        canvas_->SetTextAlign(savedAlign);
        SetLayoutMapMode(false);
        PlaceholderFrame(rect, obj);
        if (OnAfterPaint) OnAfterPaint();
        return;
    }
    o->TextObj = savedText ? savedText : obj;
    SetLayoutMapMode(false);
    canvas_->SetTextAlign(savedAlign);
}

bool TRtRTFTextPaint::GetObjectScreenRect(TRtObjectBase* object) {
    if (!canvas_ || !dynamic_cast<TRtObject*>(object) || !object->TextObj) return false;
    const TTextObj* r = object->TextObj;
    const int32_t left = LayoutToScreen(r->X + HorzScroll) + OriginX;
    const int32_t top = LayoutToScreen(r->Y - ScrollY) + OriginY;
    const int32_t w = IsRm1440() ? LayoutToScreen(r->PixelWidth) : r->PixelWidth;
    const int32_t h = IsRm1440() ? LayoutToScreen(r->PixelHeight) : r->PixelHeight;
    object->ScreenRect = {left, top, left + w, top + h};
    object->Canvas = canvas_;
    const TRtRect window{0, 0, std::max(WindowWidth, left + w), std::max(WindowHeight, 1)};
    return Overlaps(object->ScreenRect, window) || (PaintMode & (rtpmNoCull | rtpmOutput));
}

bool TRtRTFTextPaint::GetObjectLayoutRect(TRtObjectBase* object) {
    if (!canvas_ || !dynamic_cast<TRtObject*>(object) || !object->TextObj) return false;
    SetLayoutMapMode(false);
    object->Canvas = canvas_;
    const TTextObj* r = object->TextObj;
    const int32_t left = ScreenToLayout(OriginX) + r->X + HorzScroll;
    const int32_t top = ScreenToLayout(OriginY) + r->Y - ScrollY;
    object->ObjectRect = {left, top, left + r->PixelWidth, top + r->PixelHeight};
    return true;
}

void TRtRTFTextPaint::UpdateObjectDisplay(TRtObjectBase* object) {
    if (!canvas_) return;
    for (const auto& r : TextObjects()) {
        auto* o = dynamic_cast<TRtObject*>(r->Object);
        if (!o || !r->Placed || (object && object != o) || failedObjects_.count(o)) continue;
        r->PixelWidth = Conv(r->Width, true);
        r->PixelHeight = Conv(r->Height, false);
        TTextObj* saved = o->TextObj;
        o->TextObj = r.get();
        o->Canvas = canvas_;
        try {
            o->UpdateDisplay();
        } catch (...) {
            failedObjects_.insert(o);
        }
        o->TextObj = saved ? saved : r.get();
    }
}

}  // namespace richtext
