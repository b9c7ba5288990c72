// Painting of the laid-out text: the paint entry points (whole window, a rectangle, one line),
// the rectangles around a line, the selection of a line, and the text runs with their
// highlighting, raised and lowered text, underlines, spelling marks and the screen-only marks
// for tabs, blanks and paragraph ends. Everything around the text (margins, gaps, frames,
// borders, objects) is in paint_frames.cpp.
#include <algorithm>
#include <climits>
#include <vector>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/text_batch.h"
#include "richtext/document/rt_object.h"
#include "richtext/editor/engine/paint_engine.h"

namespace richtext {

namespace {
constexpr int kMaxRun = 200;

}  // namespace

int32_t TRtRTFTextPaint::RunBaseLine(int32_t baseLineY, int32_t runBase, int32_t lineBase, bool super, bool sub) {
    if (super && runBase < lineBase) return baseLineY - runBase / 3;
    if (sub && runBase < lineBase) return baseLineY + runBase / 5;
    return baseLineY;
}

void TRtRTFTextPaint::Repaint() {
    objectRects_.clear();
    paintedCellObjects_.clear();
    PaintAll();
}

void TRtRTFTextPaint::PaintAll() {
    if (layoutRunning_ || SuppressCaret || ReformatPending || LayoutLock || (PaintMode & rtpmSuspended) || !canvas_)
        return;
    SetLayoutMapMode(true);
    ObjectsPaintedInPass = 0;
    if (!(PaintMode & rtpmOutput) && ReadyToPaint) PaintArea(0, 0, WindowHeight, WindowWidth);
    if (IndentLineShown && !(PaintMode & rtpmOutput)) {
        fw::TCanvas& c = *canvas_;
        if (IsRm1440()) SetTextMapMode(c);
        c.Pen().SetColor(fw::clBlack);
        c.Pen().SetWidth(1);
        c.Pen().SetMode(fw::TPenMode::pmCopy);
        c.Pen().SetStyle(fw::TPenStyle::psDot);
        c.MoveTo(IndentLineX, 0);
        c.LineTo(IndentLineX, WindowHeight);
        c.Pen().SetStyle(fw::TPenStyle::psSolid);
        if (IsRm1440()) SetLayoutMapMode(true);
    }
}

void TRtRTFTextPaint::ShowIndentLine(int32_t clientX, bool show) {
    IndentLineX = clientX;
    IndentLineShown = show;
    Repaint();
}

void TRtRTFTextPaint::PaintArea(int32_t x, int32_t y, int32_t height, int32_t width) {
    if (IsRm1440()) {
        x = ScreenToLayout(x);
        y = ScreenToLayout(y);
        height = ScreenToLayout(height);
        width = ScreenToLayout(width);
    }
    PaintRect(x, y, height, width);
}

void TRtRTFTextPaint::PrepareSelection() {
    selA_ = selB_ = -1;
    if (!SelStartPar || !SelEndPar || (PaintMode & (rtpmNoSelection | rtpmOutput)) || HideSelection) return;
    int32_t a, b, c, d;
    PositionInfo(a, b, c, d, SelStartPar, SelStartLine, SelStartPos);
    int32_t e;
    PositionInfo(e, b, c, d, SelEndPar, SelEndLine, SelEndPos);
    selA_ = std::min(a, e);
    selB_ = std::max(a, e);
    if (selA_ == selB_) selA_ = selB_ = -1;
}

void TRtRTFTextPaint::PaintRect(int32_t x, int32_t y, int32_t height, int32_t width) {
    PaintRectFrom(nullptr, x, y, height, width);
}

void TRtRTFTextPaint::PaintRectFrom(TParagraph* start, int32_t x, int32_t y, int32_t height, int32_t width) {
    if (SuppressCaret || height < 1 || width < 1 || layoutRunning_ || !canvas_) return;
    // The lines the pass may reach are stacked first: down to a window below the rectangle's
    // bottom on the screen (the last paragraph painted starts below the window), all of them
    // for output.
    if (PaintMode & rtpmOutput) {
        SettleLayout();
    } else {
        const int32_t windowH = ScreenToLayout(WindowHeight);
        SettleLayoutTo(Clamp32(int64_t(ScrollY) + std::max<int64_t>(int64_t(y) + height, windowH) + windowH));
    }
    fw::TTextBatch batch(*canvas_);  // the runs of the pass share one painter
    if (OnBeforePaint) OnBeforePaint();
    SetLayoutMapMode(false);
    const int32_t windowH = ScreenToLayout(WindowHeight);
    if (!(PaintMode & (rtpmOutput | rtpmSuspended))) {
        if (x <= 0 && y <= 0 && height >= windowH && width >= ScreenToLayout(WindowWidth)) NotifyObjectsBeforePaint();
        PrepareSelection();
        const int32_t top = y + ScrollY;
        const int32_t halfGap = HalfGap();
        const int32_t pageGap = Conv(Header->PageGap, false);
        LastPaintedBottom = 0;
        // Paragraphs whose every line ends above the rectangle are passed over at once; the
        // absolute offset of the first painted one is needed only to place a selection.
        TParagraph* first = start ? start : FirstParagraphReaching(top - pageGap - halfGap - 1);
        int32_t abs = 0;
        if (selA_ >= 0)
            for (TParagraph* p = Paragraphs; p && p != first; p = p->Next, ++abs)
                for (TLine* l = p->FirstLine; l; l = l->Next) abs += l->Len;
        for (TParagraph* p = first; p; p = p->Next) {
            for (TLine* l = p->FirstLine; l; l = l->Next) {
                const bool crosses = l->Top + 2 * l->Height + l->GapBelow + pageGap + halfGap + 1 >= top &&
                                     top + height + l->Height + 1 >= l->Top - l->GapAbove - halfGap;
                if (crosses) {
                    lineAbs_ = abs;
                    PaintLine(p, l);
                    lineAbs_ = -1;
                }
                abs += l->Len;
            }
            abs += 1;
            if (p->FirstLine && p->FirstLine->Top > int64_t(ScrollY) + windowH) break;
        }
        // Below the text.
        if (!(PaintMode & (rtpmNoFillRest | rtpmTransparent))) {
            // The rectangle is in the text area's coordinates; the window's start at the border.
            const int32_t originX = IsRm1440() ? ScreenToLayout(OriginX) : OriginX;
            const int32_t originY = IsRm1440() ? ScreenToLayout(OriginY) : OriginY;
            TRtRect rest{x + originX, std::max(LastPaintedBottom, y + originY), x + width + originX, y + height + originY};
            if (HasClip) {
                rest.Top = std::max(rest.Top, ClipRectangle.Top);
                rest.Bottom = std::min(rest.Bottom, ClipRectangle.Bottom);
            }
            if (!IsEmptyRect(rest)) {
                const bool shaded = LayoutFlags & rtlfShadedDesk;
                if (!shaded && Background && !Background->Empty()) {
                    PaintBackground(canvas_, rest, 0, 0);
                } else {
                    canvas_->Brush().SetStyle(fw::TBrushStyle::bsSolid);
                    canvas_->Brush().SetColor(static_cast<fw::TColor>(shaded ? DeskColor : BackgroundColor()));
                    canvas_->FillRect(ToRect(rest));
                }
            }
        }
        PaintPositionedObjects();
    } else if (PaintMode & rtpmOutput) {
        // Printing paints every line the rectangle crosses, with no screen-only parts.
        PrepareSelection();
        const int32_t top = y + ScrollY;
        // Paragraphs start in reading order one below the other (the cells of a row at the same
        // height), so once a paragraph starts below the rectangle every later one does too.
        for (TParagraph* p = FirstParagraphReaching(top); p; p = p->Next) {
            if (p->FirstLine && p->FirstLine->Top > top + height) break;
            for (TLine* l = p->FirstLine; l; l = l->Next)
                if (l->Top + l->Height >= top && l->Top <= top + height) PaintLine(p, l);
        }
        PaintPositionedObjects();
    }
    if (OnAfterPaint) OnAfterPaint();
}

// How far a paragraph's lines reach down for painting: a line is painted while the rectangle
// starts less than a line's height below it.
static int32_t ReachOf(const TParagraph* p) {
    int32_t reach = INT32_MIN;
    for (const TLine* l = p->FirstLine; l; l = l->Next) reach = std::max<int32_t>(reach, l->Top + 2 * l->Height + l->GapBelow);
    return reach;
}

// The first paragraph reaching y, looked for around the cursor paragraph when y lies within a
// few windows of it: after a key moved the text, a paint near the cursor (the window scrolled
// to follow it) costs as much as the window's paragraphs, not the text's. Paragraphs more than
// a window and a screenful above y are taken to end above it, as every line but an embedded
// object's does; nil where the index must answer (objects in the text, y far away).
TParagraph* TRtRTFTextPaint::ParagraphReachingNearCursor(int32_t y) {
    TParagraph* p = CurPar;
    if (!p || !p->FirstLine || !TextObjects().empty()) return nullptr;
    SettleLayoutThrough(p);
    const int64_t windowH = ScreenToLayout(std::max(1, WindowHeight));
    if (std::abs(int64_t(p->FirstLine->Top) - y) > 4 * windowH) return nullptr;
    const int64_t margin = windowH + ScreenToLayout(1000);
    // back to a paragraph whose predecessor ends well above y, at the start of a table row
    while (p->Prev && (!p->Prev->FirstLine || int64_t(p->Prev->FirstLine->Top) >= y - margin ||
                       ReachOf(p->Prev) >= y || (p->Flags & parCellHasLeft)))
        p = p->Prev;
    // forward as the index's search does, over how far the paragraphs so far reach
    int32_t reach = INT32_MIN;
    for (; p; p = p->Next) {
        reach = std::max(reach, ReachOf(p));
        if (reach >= y) return p;
    }
    return nullptr;
}

TParagraph* TRtRTFTextPaint::FirstParagraphReaching(int32_t y) {
    TParagraph* head = Paragraphs;
    if (reachStamp_ != layoutStamp_ || reachRecords_ != ParagraphRecordChanges() || reachFirst_ != head) {
        if (TParagraph* p = ParagraphReachingNearCursor(y)) return p;
        SettleLayout();  // the index is filled from every paragraph's place
        reachIndex_.clear();
        int32_t reach = INT32_MIN;
        for (TParagraph* p = head; p; p = p->Next) {
            for (TLine* l = p->FirstLine; l; l = l->Next)
                reach = std::max<int32_t>(reach, l->Top + 2 * l->Height + l->GapBelow);
            reachIndex_.push_back({p, reach});
        }
        reachStamp_ = layoutStamp_;
        reachRecords_ = ParagraphRecordChanges();
        reachFirst_ = head;
    }
    auto it = std::lower_bound(reachIndex_.begin(), reachIndex_.end(), y,
                               [](const ParReach& r, int32_t v) { return r.Reach < v; });
    return it == reachIndex_.end() ? nullptr : it->Par;
}

void TRtRTFTextPaint::NotifyObjectsBeforePaint() {
    for (const auto& r : TextObjects()) {
        TRtObjectBase* o = r->Object;
        if (!o || failedObjects_.count(o)) continue;
        try {
            o->BeforePaint();
        } catch (...) {
            // The object keeps its place and its data; it shows as a placeholder from now on.
            failedObjects_.insert(o);
        }
    }
}

void TRtRTFTextPaint::PaintLine(TParagraph* par, TLine* line) {
    if ((PaintMode & rtpmSuspended) || (par->Flags & parHidden) || !canvas_) return;
    const int32_t origY = IsRm1440() ? ScreenToLayout(OriginY) : OriginY;
    const int32_t topY = origY + line->Top - ScrollY;
    if (HasClip && (topY + line->Height + line->GapBelow < ClipRectangle.Top ||
                    topY - line->GapAbove > ClipRectangle.Bottom))
        return;
    if (!(PaintMode & (rtpmNoCull | rtpmOutput)) &&
        (topY + line->Height + line->GapBelow < 0 || topY - line->GapAbove > ScreenToLayout(WindowHeight)))
        return;
    TLinePaintRec rec;
    if (par->Flags & parIsCell) {
        TParagraph* first = par;
        while ((first->Flags & parCellHasLeft) && first->Prev) first = first->Prev;
        TParagraph* last = par;
        while ((last->Flags & parCellHasRight) && last->Next) last = last->Next;
        rec.FirstRowOnPage = !first->Prev || !(first->Prev->Flags & parIsCell) || (first->FirstLine->Flags & linePageBreak);
        rec.LastRowOnPage = !last->Next || !(last->Next->Flags & parIsCell) ||
                            (last->Next->FirstLine && (last->Next->FirstLine->Flags & linePageBreak));
    }
    const int32_t xOffset = ((PaintMode & rtpmNoHorzOffset) ? 0 : HorzScroll) + (IsRm1440() ? ScreenToLayout(OriginX) : OriginX);
    SetLineRects(rec, xOffset, line, par, topY);
    LastPaintedBottom = std::max(LastPaintedBottom, rec.Text.Bottom + line->GapBelow);
    // alignment
    const int32_t numbering = line == par->FirstLine ? NumberingIndent(par, line) : 0;
    const int32_t free = rec.Text.Right - rec.Text.Left - numbering - LineTextWidth(line);
    const auto align = static_cast<TParAlign>(par->Alignment);
    if (align == TParAlign::paralCenter) rec.AlignOffset = free / 2;
    else if (align == TParAlign::paralRight) rec.AlignOffset = free;
    if (rec.AlignOffset < 0) rec.AlignOffset = 0;
    if (par->Flags & parIsCell) rec.AlignOffset += LayoutPixel();
    rec.BaseLineY = topY + line->Base;
    // shading
    if (par->Flags & (parBandStart | parBandEnd)) {
        rec.ShadingColor = 0x8000000F;
        rec.Valid |= lprShading;
    } else if ((par->ShadingColors || par->ParShading) && !((PaintMode & rtpmOutput) && (PrintOptions & rtIgnoreShading))) {
        const int idx = par->ParColor() ? par->ParColor() : (par->ShadingColors & 15);
        rec.ShadingColor = ShadedColor(idx, par->ParShading ? par->ParShading : 100);
        rec.Valid |= lprShading;
    }
    ComputeSelection(par, line, rec);
    // a line without attributes gets a temporary array for painting
    TAttr* savedAttrs = line->Attrs;
    std::vector<TAttr> temp;
    if (!line->Attrs) {
        MeasureAttr(WritingAttr);
        temp.assign(static_cast<size_t>(line->Len) + 1, WritingAttr);
        int32_t x = 0;
        for (int i = 0; i < line->Len; ++i) {
            TAttr& a = temp[static_cast<size_t>(i)];
            const uint8_t c = line->Ch(i);
            a.Width = static_cast<uint16_t>(c == 9 ? std::max<int32_t>(0, NextTabStop(par, line, i, x) - x) : Current().Widths[c]);
            a.Height = static_cast<uint16_t>(Current().Height);
            a.Base = static_cast<int16_t>(Current().Base);
            x += a.Width;
        }
        line->Attrs = temp.data();
        rec.TempAttrs = true;
    }
    try {
        PaintLineContents(par, line, rec);
    } catch (...) {
        line->Attrs = savedAttrs;
        throw;
    }
    line->Attrs = savedAttrs;
}

void TRtRTFTextPaint::ComputeSelection(TParagraph* par, TLine* line, TLinePaintRec& rec) {
    if (PaintMode & (rtpmNoSelection | rtpmOutput)) return;
    if (HideSelection) return;
    if (MarkedCount > 0 && (par->Flags & parMarked)) {
        rec.WholeLine = rec.SelInLine = rec.SelPastEnd = true;
        rec.SelStart = 0;
        rec.SelEnd = line->Len;
        line->Flags |= lineWhollySelected;
        return;
    }
    line->Flags &= ~(lineWhollySelected | linePartlySelected);
    if (selA_ < 0) return;
    int32_t start = lineAbs_;
    if (start < 0) {
        int32_t b, c, d;
        PositionInfo(start, b, c, d, par, line, 0);
    }
    const int32_t s = selA_ - start, e = selB_ - start;
    if (e <= 0 || s > line->Len) return;
    if (s == line->Len && e <= line->Len) return;
    rec.SelInLine = true;
    rec.SelStart = std::max(0, s);
    rec.SelEnd = std::min<int32_t>(line->Len, e);
    rec.SelPastEnd = e > line->Len;
    // A selection ending at the end of a cell's text takes the whole cell (the cell has no
    // paragraph end a selection could run past).
    const bool cellEnd = e == line->Len && !line->Next && (par->Flags & parIsCell);
    rec.WholeLine = s <= 0 && (rec.SelPastEnd || cellEnd);
    line->Flags |= rec.WholeLine ? lineWhollySelected : linePartlySelected;
}

void TRtRTFTextPaint::SetLineRects(TLinePaintRec& rec, int32_t xOffset, TLine* line, TParagraph* par, int32_t topY) {
    rec.Text.Top = topY;
    rec.Text.Bottom = topY + line->Height;
    const int32_t outerLeft = xOffset + ParagraphLeft(par, true);
    const int32_t outerRight = xOffset + ParagraphRight(par, true);
    rec.LeftIndent = {outerLeft, rec.Text.Top, xOffset + ParagraphLeft(par, false) + ObjectIndent(par, line) +
                                                   LeftIndentPixels(par, line),
                      rec.Text.Bottom};
    rec.RightIndent = {xOffset + ParagraphRight(par, false) - RightIndentPixels(par), rec.Text.Top, outerRight,
                       rec.Text.Bottom};
    if (rec.RightIndent.Left < rec.LeftIndent.Right) rec.RightIndent.Left = rec.LeftIndent.Right;
    rec.Text.Left = rec.LeftIndent.Right;
    rec.Text.Right = rec.RightIndent.Left;
    rec.Valid |= 0x7;
    if (PaintMode & rtpmOutput) return;
    const bool laterCell = (par->Flags & parIsCell) && (par->Flags & parCellHasLeft);
    const int32_t halfGap = HalfGap();
    const int32_t top = rec.Text.Top, bottom = rec.Text.Bottom;
    const int32_t winW = ScreenToLayout(WindowWidth > 0 ? WindowWidth : TextWidthScreen + LeftOffset + RightOffset);
    // The window's text area starts at the origin (inside a border the window draws round it):
    // the margins and gaps are filled up to its edges, never over the border.
    const int32_t windowLeft = IsRm1440() ? ScreenToLayout(OriginX) : OriginX, windowRight = windowLeft + winW;
    // The page starts XOffset into the window; left of it is the desk (a page frame).
    const int32_t pageLeft = xOffset + ScreenToLayout(XOffset);
    const int32_t pageRight = WordWrap ? xOffset + ScreenToLayout(LeftOffset + RightOffset) + TextWidthLayout
                                       : pageLeft + Conv(Header->PageWidth(), true);
    if (!laterCell) {
        rec.LeftMargin = {windowLeft, top - line->GapAbove, outerLeft, bottom + line->GapBelow};
        rec.Valid |= lprLeftMargin;
        if (LayoutFlags & rtlfPageFrame) {
            rec.LeftFrame = {xOffset, rec.LeftMargin.Top, pageLeft, rec.LeftMargin.Bottom};
            rec.LeftMargin.Left = pageLeft;
            rec.Valid |= lprLeftFrame;
        }
    }
    const int32_t extentRight = (par->Flags & parIsCell) ? xOffset + ScreenToLayout(LeftOffset) + TextWidthLayout : outerRight;
    if (line->GapAbove) {
        rec.SpaceAbove = {outerLeft, top - line->GapAbove + halfGap, extentRight, top};
        rec.Valid |= lprSpaceAbove;
        if (halfGap) {
            rec.GapTop = {windowLeft, top - line->GapAbove, windowRight, top - line->GapAbove + halfGap};
            rec.Valid |= lprGapTop;
        }
        if (rec.Valid & lprLeftMargin) rec.LeftMargin.Top = rec.SpaceAbove.Top;
    }
    if (line->GapBelow) {
        rec.SpaceBelow = {outerLeft, bottom, extentRight, bottom + line->GapBelow - halfGap};
        rec.Valid |= lprSpaceBelow;
        if (halfGap) {
            rec.GapBottom = {windowLeft, rec.SpaceBelow.Bottom, windowRight, rec.SpaceBelow.Bottom + halfGap};
            rec.Valid |= lprGapBottom;
        }
        if (rec.Valid & lprLeftMargin) rec.LeftMargin.Bottom = rec.SpaceBelow.Bottom;
        if (LayoutFlags & rtlfPageGap) {
            TParagraph* next = par->Next;
            if ((line->Next && (line->Next->Flags & linePageBreak)) ||
                (!line->Next && next && next->FirstLine && (next->FirstLine->Flags & linePageBreak)))
                rec.GapLineStyle = 1;
            else if (!line->Next && next && (next->Flags & parPageBreak))
                rec.GapLineStyle = 2;
            else
                rec.GapLineStyle = 3;
        }
    }
    // right margin
    const bool lastOfRow = !(par->Flags & parCellHasRight);
    rec.RightMargin.Top = (rec.Valid & lprGapTop) ? rec.GapTop.Bottom : top - line->GapAbove;
    rec.RightMargin.Bottom = (rec.Valid & lprGapBottom) ? rec.GapBottom.Top : bottom + line->GapBelow;
    if (lastOfRow) {
        rec.RightMargin.Left = outerRight + ((par->Flags & parIsCell) ? LayoutPixel() : 0);
        rec.RightMargin.Right = windowRight;
        if (LayoutFlags & rtlfPageFrame) {
            rec.RightFrame = {pageRight, rec.RightMargin.Top, std::max(pageRight, windowRight), rec.RightMargin.Bottom};
            rec.RightMargin.Right = pageRight;
            rec.Valid |= lprRightFrame;
        }
        rec.Valid |= lprRightMargin;
    }
}

bool TRtRTFTextPaint::SelectRunBrush(const TAttr* attr, bool noShading, const TLinePaintRec& rec, int index, int lineLen,
                                     uint32_t& options) {
    fw::TCanvas& c = *canvas_;
    options = fw::ETO_OPAQUE | fw::ETO_CLIPPED;
    if (!rec.GreyText && !(PaintMode & rtpmOutput)) {
        const bool selected = rec.WholeLine ||
                              (rec.SelInLine && index != INT_MIN && ((index >= rec.SelStart && index < rec.SelEnd) ||
                                                 (index <= 0 && rec.SelStart == 0 && rec.SelEnd > 0) ||
                                                 (index >= lineLen && rec.SelPastEnd)));
        if (selected) {
            c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
            c.Brush().SetColor(static_cast<fw::TColor>(HighlightColor));
            c.Font().SetColor(static_cast<fw::TColor>(HighlightTextColor));
            c.Pen().SetColor(static_cast<fw::TColor>(HighlightTextColor));
            return true;
        }
    }
    const bool ownBackground = attr && ((attr->Color >> 4) != 0 || RunBackgroundFromDisplay);
    if (!ownBackground) {
        const bool picture = PictureShows();
        if ((rec.Valid & lprShading) && !noShading) {
            c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
            c.Brush().SetColor(static_cast<fw::TColor>(rec.ShadingColor));
        } else if ((PaintMode & (rtpmTransparent | rtpmOutput | rtpmNoFillRest)) || picture) {
            c.Brush().SetStyle(fw::TBrushStyle::bsClear);
            options = fw::ETO_CLIPPED;
        } else {
            c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
            c.Brush().SetColor(static_cast<fw::TColor>((PaintMode & rtpmWhiteBackground) ? 0xFFFFFFu : BackgroundColor()));
        }
    } else {
        c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    }
    return false;
}

void TRtRTFTextPaint::FillRunRect(const TRtRect& r, bool noShading, const TLinePaintRec& rec, int index, int lineLen) {
    if (IsEmptyRect(r)) return;
    uint32_t options;
    SelectRunBrush(nullptr, noShading, rec, index, lineLen, options);
    fw::TCanvas& c = *canvas_;
    if (c.Brush().Style() == fw::TBrushStyle::bsClear) {
        if (PictureShows())
            PaintBackground(canvas_, r, 0, 0);
        return;
    }
    c.FillRect(ToRect(r));
}

void TRtRTFTextPaint::TextInRect(const TRtRect& r, const std::string& text, const TLinePaintRec& rec) {
    fw::TCanvas& c = *canvas_;
    if (c.Brush().Style() == fw::TBrushStyle::bsClear && PictureShows()) PaintBackground(canvas_, r, 0, 0);
    const uint32_t align = c.TextAlign();
    c.SetTextAlign(fw::TA_BASELINE);
    c.TextRect(ToRect(r), r.Left, rec.BaseLineY, text);
    c.SetTextAlign(align);
}

void TRtRTFTextPaint::PaintLineContents(TParagraph* par, TLine* line, TLinePaintRec& rec) {
    fw::TCanvas& c = *canvas_;
    const bool output = PaintMode & rtpmOutput;
    const int32_t px = LayoutPixel();
    if (!(rec.Valid & lprSpecialText)) PaintFrames(par, line, rec);
    const bool band = par->Flags & (parBandStart | parBandEnd);
    if (band && !rec.GreyText && !output) {
        if (const TParBandObject* object = GetParBandObject(par)) {
            // The band's strip across the page in screen pixels, labelled by the band object.
            if (IsRm1440()) SetTextMapMode(c);
            auto screen = [&](int32_t v) { return IsRm1440() ? LayoutToScreen(v) : v; };
            const int32_t left = (rec.Valid & lprLeftMargin) ? rec.LeftMargin.Left : rec.LeftIndent.Left;
            const int32_t right = (rec.Valid & lprRightMargin) ? rec.RightMargin.Right : rec.RightIndent.Right;
            const TRtRect strip{screen(left), screen(rec.Text.Top), screen(right), screen(rec.Text.Bottom)};
            c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
            c.Brush().SetColor(static_cast<fw::TColor>(BackgroundColor()));
            c.FillRect(ToRect(strip));
            c.Font().SetColor(fw::clBlack);
            c.Font().SetStyle(fw::TFontStyles{});
            c.Font().SetHeight(-MulDiv(MulDiv(BandFontSize, c.PixelsPerInch(), 72), Resizing, 100));
            c.SetTextAlign(fw::TA_TOP);
            object->PaintStrip(&c, strip, par);
            if (IsRm1440()) SetLayoutMapMode(true);
            return;
        }
    }
    c.Brush().SetStyle(fw::TBrushStyle::bsClear);
    c.Pen().SetWidth(px);
    c.Pen().SetColor(fw::clBlack);
    c.Pen().SetStyle(fw::TPenStyle::psSolid);
    // left and right indent areas
    const bool borderedPlain = (par->Border & brdOn) && !(par->Flags & parIsCell);
    FillRunRect(rec.LeftIndent, borderedPlain, rec);
    FillRunRect(rec.RightIndent, borderedPlain, rec);
    // numbering text
    int32_t numberingWidth = 0;
    if (line == par->FirstLine && line->Len > 0 && (par->NumberStyle || par->NumberLevel)) {
        rec.NumberingText = GetNumberingText(par).substr(0, 40);
        if (CurrentNumberStyle && CurrentNumberStyle->Style == TRtNumberStyle::rt_bullet &&
            CurrentNumberStyle->BulletFont < 100 && !Header->FontNames[CurrentNumberStyle->BulletFont].empty())
            rec.BulletFont = CurrentNumberStyle->BulletFont;
        numberingWidth = NumberingIndent(par, line);
    }
    const uint32_t savedAlign = c.TextAlign();
    c.SetTextAlign(fw::TA_BASELINE);
    const int32_t textStart = rec.Text.Left + numberingWidth;
    if (line->Len == 0 || (line->Len == 1 && line->Ch(0) == 10)) {
        FillRunRect(rec.Text, false, rec, 0, line->Len);
    } else {
        FillRunRect(TRtRect{rec.Text.Left, rec.Text.Top, textStart + rec.AlignOffset, rec.Text.Bottom}, false, rec, 0,
                    line->Len);
        if (!rec.NumberingText.empty()) {
            TAttr a = line->Attrs[0];
            if (rec.BulletFont >= 0) a.Font = static_cast<uint8_t>(rec.BulletFont);
            SelectAttrFont(&a, par);
            uint32_t options;
            SelectRunBrush(&a, false, rec, 0, line->Len, options);
            c.SetTextCharacterExtra(0);
            const int32_t w = std::max(c.TextWidth(rec.NumberingText), numberingWidth);
            TextInRect(TRtRect{rec.Text.Left, rec.Text.Top, rec.Text.Left + w, rec.Text.Bottom}, rec.NumberingText, rec);
        }
        // runs
        const bool justified = line->JustWidth > 0;
        int32_t x = textStart + rec.AlignOffset;
        int extraLeft = line->JustExtra;
        auto advance = [&](int i) -> int32_t {
            int32_t w = line->Attrs[i].Width;
            if (justified && i >= line->JustFirst && line->Ch(i) == ' ') {
                w = line->JustWidth;
                if (extraLeft > 0) {
                    ++w;
                    --extraLeft;
                }
            }
            return w;
        };
        const WrtStyle dbcs{afsDBCSOne, afsDBCSTwo};
        std::string text;  // the run's characters and advances, their room kept from run to run
        std::vector<int32_t> dx;
        int i = 0;
        while (i < line->Len) {
            if (line->Attrs[i].Width == 0 && !(justified && i >= line->JustFirst && line->Ch(i) == ' ')) {
                ++i;
                continue;
            }
            const TAttr first = line->Attrs[i];
            const bool objectChar = first.Style.Contains(afsIsObject) && line->Ch(i) == 1;
            int j = i;
            text.clear();
            dx.clear();
            while (j < line->Len && j - i < kMaxRun) {
                const TAttr& a = line->Attrs[j];
                const uint8_t ch = line->Ch(j);
                if (j > i) {
                    if (a.Font != first.Font || a.ObjectId != first.ObjectId || a.Size != first.Size || a.Color != first.Color ||
                        (a.Style - dbcs) != (first.Style - dbcs))
                        break;
                    if (ch <= 32 && !a.Style.Contains(afsDBCSTwo)) break;
                    if (objectChar) break;
                    if (ViewOptions.Contains(rtShowTAB) && !output && (ch == 9 || line->Ch(j - 1) == 9)) break;
                    if (rec.SelInLine && !rec.WholeLine && (j == rec.SelStart || j == rec.SelEnd)) break;
                    if (a.Width == 0 && ch != ' ') break;
                }
                text.push_back(ch < 32 ? ' ' : static_cast<char>(ch));
                dx.push_back(advance(j));
                ++j;
            }
            int32_t runWidth = 0;
            for (int32_t w : dx) runWidth += w;
            TAttr runAttr = first;
            SelectAttrFont(&runAttr, par);
            MeasureAttr(runAttr);
            const int32_t runBase = Current().Base;
            uint32_t options;
            SelectRunBrush(&runAttr, false, rec, i, line->Len, options);
            if (rec.GreyText && !output) c.Font().SetColor(0x808080);
            c.SetTextCharacterExtra(0);
            const int32_t baseY = RunBaseLine(rec.BaseLineY, runBase, line->Base, RunSuper, RunSub);
            TRtRect runRect{x, rec.Text.Top, std::min(x + runWidth, std::max(rec.Text.Right, x + runWidth)), rec.Text.Bottom};
            if (objectChar) {
                TTextObj* r = FindTextObject(first.ObjectId);
                auto* field = r ? dynamic_cast<TRtObjectField*>(r->Object) : nullptr;
                if (field) {
                    const int32_t savedPage = CurrentPage;
                    CurrentPage = line->PageNumber + 1;
                    field->Engine = this;
                    const std::string t = field->GetFieldText(false);
                    CurrentPage = savedPage;
                    TLinePaintRec fieldRec = rec;
                    fieldRec.BaseLineY = baseY;
                    TextInRect(runRect, t, fieldRec);
                } else {
                    const int32_t h = first.Height;
                    TRtRect objRect{x, rec.Text.Top, x + first.Width, rec.Text.Top + h};
                    if (line->Base >= h) {
                        objRect.Top = rec.BaseLineY - h;
                        objRect.Bottom = rec.BaseLineY;
                    }
                    FillRunRect(runRect, false, rec, i, line->Len);
                    PaintObject(objRect, first.Width, r ? r : nullptr, h);
                    if (!r) PlaceholderFrame(objRect, nullptr);
                }
            } else if (!(output && (PrintOptions & rtIgnoreText))) {
                if (MinTextHeight > 0 && RunFontPixels < MinTextHeight) {
                    if (text[0] != ' ') {
                        c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
                        c.Brush().SetColor(fw::clBtnShadow);
                        c.FillRect(ToRect(runRect));
                    }
                } else {
                    // Coloured text painted into a metafile for printing stands on white: the
                    // metafile is played over whatever the caller's page shows there.
                    if (output && DeviceTechnology == DT_METAFILE && c.Brush().Style() == fw::TBrushStyle::bsClear &&
                        fw::ColorToRGB(c.Font().Color()) != 0) {
                        c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
                        c.Brush().SetColor(fw::clWhite);
                    }
                    const bool opaque = c.Brush().Style() != fw::TBrushStyle::bsClear;
                    const bool picture = PictureShows();
                    const fw::TRect clip = ToRect(runRect);
                    if (!opaque && picture && ViewOptions.Contains(rtUseDoubleBuffer) && !output && !IsRm1440() &&
                        !IsEmptyRect(runRect)) {
                        // The run is composed off screen (picture, then text) and copied in one
                        // step, so the picture never shows without its text.
                        fw::TBitmap& buffer = RunBuffer();
                        const int32_t w = runRect.Right - runRect.Left, h = runRect.Bottom - runRect.Top;
                        if (buffer.Width() < w) buffer.SetWidth(w);
                        if (buffer.Height() < h) buffer.SetHeight(h);
                        fw::TCanvas& bc = buffer.Canvas();
                        PaintBackground(&bc, TRtRect{0, 0, w, h}, runRect.Top, runRect.Left);
                        bc.SetTextAlign(fw::TA_BASELINE);
                        bc.SetFont(c.Font());
                        bc.Brush().SetStyle(fw::TBrushStyle::bsClear);
                        const fw::TRect inBuffer{0, 0, w, h};
                        bc.ExtTextOut(x - runRect.Left, baseY - runRect.Top, fw::ETO_CLIPPED, &inBuffer, text, dx.data());
                        c.CopyRect(clip, bc, inBuffer);
                    } else {
                        if (!opaque && picture) PaintBackground(canvas_, runRect, 0, 0);
                        // over a picture the printed text is not clipped to its run
                        const uint32_t options = opaque ? (fw::ETO_OPAQUE | fw::ETO_CLIPPED)
                                                 : (output && picture) ? 0u
                                                                       : uint32_t(fw::ETO_CLIPPED);
                        c.ExtTextOut(x, baseY, options, &clip, text, dx.data());
                    }
                }
                // screen marks
                if (!output && !rec.GreyText) {
                    if (ViewOptions.Contains(rtShowTAB) && line->Ch(i) == 9) {
                        c.Pen().SetColor(c.Font().Color());
                        c.Pen().SetWidth(1);
                        c.Pen().SetMode(fw::TPenMode::pmCopy);
                        c.Pen().SetStyle(fw::TPenStyle::psSolid);
                        const int32_t mid = (runRect.Top + runRect.Bottom) / 2;
                        const int32_t from = (runRect.Left + runRect.Right - runWidth / 2) / 2;
                        const int32_t tip = from + runWidth / 2;
                        c.MoveTo(from, mid);
                        c.LineTo(tip, mid);
                        // the head: a triangle from the tip back and down, up, and back to the tip
                        c.LineTo(tip - 2 * px, mid + 2 * px);
                        c.LineTo(tip - 2 * px, mid - 2 * px);
                        c.LineTo(tip, mid);
                    }
                    if (ViewOptions.Contains(rtShowSPC)) {
                        c.Pen().SetColor(c.Font().Color());
                        c.Pen().SetWidth(px);
                        int32_t bx = x;
                        for (size_t k = 0; k < text.size(); ++k) {
                            if (line->Ch(i + static_cast<int>(k)) == ' ') {
                                const int32_t adv = dx[k];
                                const int32_t half = adv > line->Attrs[i + static_cast<int>(k)].Width
                                                         ? Current().Widths[32] / 2
                                                         : adv / 2;
                                const int32_t dotY = baseY - Current().Base / 2;
                                c.MoveTo(bx + half, dotY);
                                c.LineTo(bx + half + px, dotY);
                            }
                            bx += dx[k];
                        }
                    }
                }
                // decorations
                if (RunMisspelled && !rec.GreyText && !output) {
                    c.Pen().SetColor(0x0000FF);
                    c.Pen().SetWidth(px);
                    c.Pen().SetMode(fw::TPenMode::pmCopy);
                    c.Pen().SetStyle(fw::TPenStyle::psSolid);
                    for (int32_t sx = runRect.Left; sx < runRect.Left + runWidth; sx += 3 * px) {
                        c.MoveTo(sx + 2 * px, baseY);
                        c.LineTo(sx - px, baseY + 2 * px);
                    }
                }
                if (RunUnderline) {
                    int32_t pen, offset;
                    if (output && !IsRm1440()) {
                        pen = std::max(1, MulDiv(15, Header->VertRes, 1440));
                        offset = 2 * pen;
                    } else {
                        offset = 2 * px;
                        if (ViewOptions.Contains(rtDrawFineUnderlines)) pen = px;
                        else pen = std::abs(c.Font().Height()) / (RunDoubleUnderline ? 20 : 10);
                        pen = std::max(pen, px);
                    }
                    int32_t uy = baseY + offset;
                    if (uy + pen > runRect.Bottom) uy = runRect.Bottom - pen;
                    if (!line->Next && (par->Border & (brdBottom | brdBox)) && par->SpaceAfter == 0) uy -= pen;
                    const bool dotted = first.Style.Contains(afsHyperLink) && first.Style.Contains(afsUnderline);
                    const fw::TColor color = rec.GreyText && !output ? fw::TColor(0x808080) : c.Pen().Color();
                    auto line1 = [&](int32_t yy) {
                        if (dotted) {
                            c.Pen().SetStyle(fw::TPenStyle::psDot);
                            c.Pen().SetWidth(pen);
                            c.Pen().SetColor(color);
                            c.MoveTo(x, yy + pen / 2);
                            c.LineTo(x + runWidth, yy + pen / 2);
                            c.Pen().SetStyle(fw::TPenStyle::psSolid);
                        } else {
                            c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
                            c.Brush().SetColor(color);
                            c.FillRect(fw::TRect{x, yy, x + runWidth, yy + pen});
                        }
                    };
                    if (RunDoubleUnderline) {
                        int32_t y2 = std::min(uy + 2 * px + pen, runRect.Bottom - pen);
                        line1(y2);
                        line1(y2 - 2 * pen);
                    } else {
                        line1(uy);
                    }
                }
            }
            x += runWidth;
            i = j;
        }
        // paragraph mark
        if (!rec.GreyText && !line->Next && ViewOptions.Contains(rtShowCR) && !output &&
            !(par->Flags & (parIsCell | parBandStart | parBandEnd))) {
            TAttr a = line->Len ? line->Attrs[line->Len - 1] : par->ParAttr;
            SelectAttrFont(&a, par);
            c.Font().SetName("Arial");
            c.Font().SetCharset(fw::DEFAULT_CHARSET);
            uint32_t options;
            SelectRunBrush(&a, false, rec, line->Len, line->Len, options);
            const std::string mark = "\xB6";
            const int32_t w = c.TextWidth(mark);
            TextInRect(TRtRect{x, rec.Text.Top, x + w, rec.Text.Bottom}, mark, rec);
            x += w;
        }
        FillRunRect(TRtRect{x, rec.Text.Top, rec.Text.Right, rec.Text.Bottom}, false, rec, line->Len, line->Len);
    }
    c.SetTextAlign(savedAlign);
    if (!band) PaintBorders(par, line, rec);
}

fw::TBitmap& TRtRTFTextPaint::RunBuffer() {
    // One for the program, used only inside the painting of one run.
    static fw::TBitmap buffer(1, 1);
    return buffer;
}

bool TRtRTFTextPaint::PaintBackground(fw::TCanvas* canvas, const TRtRect& rectIn, int y0, int x0) {
    if (PaintMode & (rtpmTransparent | rtpmNoBackgroundImage)) return true;
    if (!canvas || !Background || Background->Empty()) return false;
    TRtRect rect = rectIn;
    if (IsRm1440()) {
        SetTextMapMode(*canvas);
        rect = {LayoutToScreen(rect.Left), LayoutToScreen(rect.Top), LayoutToScreen(rect.Right), LayoutToScreen(rect.Bottom)};
    }
    const int32_t tw = Background->Width(), th = Background->Height();
    if (tw <= 0 || th <= 0) return false;
    const int32_t phaseY = y0 + (BackgroundScrolling ? LayoutToScreen(ScrollY) : 0);
    const int32_t phaseX = x0 - (BackgroundScrolling ? LayoutToScreen(HorzScroll) : 0);
    // The document tiles the picture; the engine adds the map mode and the scroll phase.
    TRtRTFTextIo::PaintBackground(canvas, rect, phaseY, phaseX);
    if (IsRm1440()) SetLayoutMapMode(true);
    return true;
}

void TRtRTFTextPaint::PaintControlObjects() {
    for (const auto& r : TextObjects()) {
        auto* o = dynamic_cast<TRtObject*>(r->Object);
        if (!o) continue;
        TTextObj* saved = o->TextObj;
        o->TextObj = r.get();
        o->Canvas = canvas_;
        try {
            o->UpdateControl();
        } catch (...) {
        }
        o->TextObj = saved;
    }
}

}  // namespace richtext
