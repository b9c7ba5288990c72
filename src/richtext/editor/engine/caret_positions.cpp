// The engine's view of the cursor: the line at a point, the x of a character offset and the
// offset at an x, the caret's size and place, bringing the cursor into view, placing the
// cursor at a point, and the update requests the editor refreshes its tools on.
//
// Points and x values here are layout units relative to the text area (the window point less
// the text-area origin); y counts from the top of the text.
#include <algorithm>

#include "framework/core/pascal.h"
#include "richtext/editor/engine/paint_engine.h"

namespace richtext {

namespace {
// Walks the advances of a line's characters the way the painter places them.
struct AdvanceWalk {
    TRtRTFTextPaint& e;
    TParagraph* par;
    TLine* line;
    int32_t start;
    bool justified;
    int extraLeft;
    // without attributes: how tabs advance (jump to the next stop, or a blank's width)
    bool tabsJump;

    AdvanceWalk(TRtRTFTextPaint& engine, TParagraph* p, TLine* l, int32_t s, bool jumpTabs)
        : e(engine), par(p), line(l), start(s), justified(l->JustWidth > 0), extraLeft(l->JustExtra),
          tabsJump(jumpTabs) {
        if (!line->Attrs) e.MeasureAttr(e.WritingAttr);
    }
    // The advance of character i, which starts at x (absolute within the text area).
    int32_t At(int i, int32_t x) {
        const uint8_t c = line->Ch(i);
        if (line->Attrs) {
            int32_t w = line->Attrs[i].Width;
            if (justified && i >= line->JustFirst && c == ' ') {
                w = line->JustWidth;
                if (extraLeft > 0) {
                    ++w;
                    --extraLeft;
                }
            }
            return w;
        }
        if (c == 9 && tabsJump) return std::max<int32_t>(0, e.NextTabStop(par, line, i, x - start) - (x - start));
        if (c == ' ' || c == 9) {
            if (justified && i >= line->JustFirst) {
                int32_t w = line->JustWidth;
                if (extraLeft > 0) {
                    ++w;
                    --extraLeft;
                }
                return w;
            }
            return e.Current().Widths[32];
        }
        return e.Current().Widths[c];
    }
};

bool TabsJump(const TParagraph* par) {
    const auto a = static_cast<TParAlign>(par->Alignment);
    return a == TParAlign::paralLeft || a == TParAlign::paralBlock;
}
}  // namespace

bool TRtRTFTextPaint::FindLineAt(TParagraph*& par, TLine*& line, int32_t x, int32_t y) {
    SettleLayout();
    TParagraph* lastPar = nullptr;
    TLine* lastLine = nullptr;
    for (TParagraph* p = Paragraphs; p; p = p->Next) {
        const bool hidden = (p->Flags & parHidden) && !ShowHiddenParagraphs;
        for (TLine* l = p->FirstLine; l; l = l->Next) {
            if (hidden) continue;
            lastPar = p;
            lastLine = l;
            const int64_t top = int64_t(l->Top) - l->GapAbove;
            const int64_t bottom = int64_t(l->Top) + l->Height + l->GapBelow;
            bool hit = top <= y && y <= bottom;
            if (!hit && x == 0 && int64_t(l->Top) + l->GapBelow > y) hit = true;
            if (hit && (p->Flags & parIsCell) && x != 0) {
                const int32_t left = ParagraphLeft(p, true) + ObjectIndent(p, l);
                const int32_t right = ParagraphRight(p, true);
                hit = left <= x && x < right;
            }
            if (hit) {
                par = p;
                line = l;
                return true;
            }
        }
    }
    if (!lastPar) {
        // only hidden paragraphs: the last line of the text
        lastPar = LastParagraph();
        lastLine = lastPar ? LastChunk(lastPar) : nullptr;
    }
    par = lastPar;
    line = lastLine;
    return true;
}

int32_t TRtRTFTextPaint::LineFreeSpace(TParagraph* par, TLine* line) {
    const int64_t free = int64_t(ParagraphRight(par, false)) - ParagraphLeft(par, false) - LineTextWidth(line) -
                         RightIndentPixels(par) - LeftIndentPixels(par, line) - NumberingIndent(par, line);
    return Clamp32(free);
}

// The x where a line's text starts: indents, number, wrapping objects and the alignment.
static int32_t LineStart(TRtRTFTextPaint& e, TParagraph* par, TLine* line) {
    int64_t start = int64_t(e.NumberingIndent(par, line)) + e.LeftIndentPixels(par, line) + e.ParagraphLeft(par, false) +
                    e.ObjectIndent(par, line);
    const auto align = static_cast<TParAlign>(par->Alignment);
    if (align == TParAlign::paralCenter || align == TParAlign::paralRight) {
        const int32_t free = e.LineFreeSpace(par, line);
        if (align == TParAlign::paralCenter && free > 1) start += free / 2;
        else if (align == TParAlign::paralRight && free > 0) start += free;
    }
    // the painter sets a cell's text one pixel in from its border
    if (par->Flags & parIsCell) start += std::max(1, e.ScreenToLayout(1));
    return Clamp32(start);
}

int32_t TRtRTFTextPaint::XOfOffset(TParagraph* par, TLine* line, int offset) {
    if (!par || !line || ((par->Flags & parHidden) && !ShowHiddenParagraphs)) return 0;
    int32_t start = LineStart(*this, par, line);
    const auto align = static_cast<TParAlign>(par->Alignment);
    if (align != TParAlign::paralCenter && align != TParAlign::paralRight) start = std::max(start, LayoutPixel());
    offset = std::clamp(offset, 0, static_cast<int>(line->Len));
    AdvanceWalk walk(*this, par, line, start, TabsJump(par));
    int64_t x = start;
    for (int i = 0; i < offset; ++i) x += walk.At(i, Clamp32(x));
    return Clamp32(x);
}

int32_t TRtRTFTextPaint::ScreenXOfOffset(TParagraph* par, TLine* line, int offset) {
    return LayoutToScreen(XOfOffset(par, line, offset));
}

int TRtRTFTextPaint::OffsetAtX(TParagraph* par, TLine* line, int32_t x) {
    if (!par || !line) return 0;
    const int32_t start = LineStart(*this, par, line);
    AdvanceWalk walk(*this, par, line, start, TabsJump(par));
    int64_t xb = start;
    int i = 0;
    while (i < line->Len) {
        const int32_t w = walk.At(i, Clamp32(xb));
        const bool lead = line->Attrs && line->Attrs[i].Style.Contains(afsDBCSOne);
        if (x >= xb + w || lead) {
            xb += w;
            ++i;
        } else {
            break;
        }
    }
    if (line->Attrs && !AllowZeroWidth)
        while (i < line->Len && (line->Attrs[i].Width == 0 || line->Attrs[i].Style.Contains(afsDBCSTwo))) ++i;
    if (i >= line->Len) {
        i = line->Len;
        if (line->Next) --i;
    }
    return std::max(i, 0);
}

int TRtRTFTextPaint::OffsetBeforeX(TParagraph* par, TLine* line, int32_t x) {
    if (!par || !line) return 0;
    const int32_t origin = IsRm1440() ? ScreenToLayout(OriginX) : OriginX;
    const int32_t start = LineStart(*this, par, line) + origin;
    AdvanceWalk walk(*this, par, line, start, TabsJump(par));
    const int32_t tolerance = 3 * LayoutPixel();
    int64_t xb = start;
    int i = 0;
    while (i < line->Len) {
        const int32_t w = walk.At(i, Clamp32(xb));
        const bool object = line->Attrs && line->Attrs[i].Style.Contains(afsIsObject) && line->Ch(i) == 1;
        const bool past = object ? xb + w < x : xb + w - tolerance < x;
        if (!past) break;
        xb += w;
        ++i;
    }
    return std::min<int>(i, line->Len);
}

void TRtRTFTextPaint::UpdateCaretMetrics() {
    if (SuppressCaret || !CurPar || !CurLine) return;
    SettleLayoutThrough(CurPar);
    TParagraph* par = CurPar;
    TLine* line = CurLine;
    const int32_t originX = IsRm1440() ? ScreenToLayout(OriginX) : OriginX;
    const int32_t originY = IsRm1440() ? ScreenToLayout(OriginY) : OriginY;
    if (IsBand(par)) {
        // a band paragraph: the caret covers the whole line
        CaretWidth = ScreenToLayout(WindowWidth);
        CaretX = originX + ScreenToLayout(XOffset);
        CaretY = originY + line->Top;
        CaretHeight = line->Height;
        return;
    }
    bool sized = false;
    if (line->Attrs && CurPos >= 0 && CurPos < line->Len) {
        const TAttr& a = line->Attrs[CurPos];
        if (a.Width != 0) {
            CaretHeight = a.Base;
            CaretWidth = FixedCaret ? 1 : a.Width;
            sized = true;
        } else {
            sized = CaretHeight > 0;  // a zero-width character only moves the caret
        }
    }
    if (!sized) {
        MeasureAttr(line->Attrs && line->Len > 0 && CurPos > 0 ? line->Attrs[std::min<int>(CurPos, line->Len) - 1]
                                                                : WritingAttr);
        int32_t h = Current().Base;
        if (line->Base != 0 && line->Base < h) h = line->Base;
        CaretHeight = h;
        CaretWidth = FixedCaret ? 1 : std::max<int32_t>(1, Current().Widths[32]);
    }
    const int32_t height = CaretHeight;
    CaretHeight = height + 2;
    CaretY = std::max(originY + line->Top, originY + line->Top + line->Base - height - 1);
}

void TRtRTFTextPaint::SkipZeroWidth() {
    if (!CurLine || !CurLine->Attrs || AllowZeroWidth) return;
    while (CurPos >= 0 && CurPos < CurLine->Len && CurLine->Attrs[CurPos].Width == 0) ++CurPos;
}

void TRtRTFTextPaint::ShowCursor() {
    if ((PaintMode & rtpmOutput) || SuppressCaret || !CurPar || !CurLine) return;
    SettleLayoutThrough(CurPar);
    TLine* l = CurLine;
    const int64_t wh = ScreenToLayout(WindowHeight);
    if (int64_t(l->Height) + l->GapAbove <= wh) {
        if (int64_t(l->Top) - l->GapAbove < ScrollY) {
            const int64_t c = int64_t(ScrollY) + l->GapAbove - l->Top;
            if (c >= wh) {
                ScrollY = Clamp32(std::max<int64_t>(0, ScrollY - c));
                Repaint();
            } else {
                ScrollUp(LayoutToScreen(Clamp32(c)));
            }
        } else if (int64_t(l->Top) + l->Height > int64_t(ScrollY) + wh) {
            const int64_t d = int64_t(ScreenToLayout(4)) + l->Top + 2 * int64_t(l->Height) - ScrollY - wh + 2;
            if (d >= wh) {
                ScrollY = Clamp32(int64_t(ScrollY) + d);
                Repaint();
            } else if (d > 0) {
                ScrollDown(LayoutToScreen(Clamp32(d)));
            }
        }
    } else if (ScrollY != l->Top) {
        ScrollY = l->Top;
        Repaint();
    }
    CaretX = XOfOffset(CurPar, CurLine, CurPos);
    UpdateCaretMetrics();
    const int64_t ww = ScreenToLayout(WindowWidth);
    const int64_t b = int64_t(CaretX) + HorzScroll;
    if (b < 0) ScrollLeft(LayoutToScreen(Clamp32(ww / 3 - b)));
    else if (b > ww - ScreenToLayout(4) && !WordWrap) ScrollRight(LayoutToScreen(Clamp32(b + ww / 3 - ww)));
    if (OnCaretMoved) OnCaretMoved();
    if (OnHorzScrollBar) OnHorzScrollBar();
    RequestUpdate(3);
    const int32_t sy = LayoutToScreen(CaretY), sx = LayoutToScreen(CaretX);
    if (sy != ReportedCaretY) {
        ReportedCaretY = sy;
        if (OnYPosChanged) OnYPosChanged(this);
    }
    if (sx != ReportedCaretX) {
        ReportedCaretX = sx;
        if (OnXPosChanged) OnXPosChanged(this);
    }
}

void TRtRTFTextPaint::UpdateCaret() {
    if (LayoutLock || SuppressCaret || (PaintMode & (rtpmOutput | rtpmSuspended)) || !CurPar || !CurLine) return;
    SettleLayoutThrough(CurPar);
    CaretX = XOfOffset(CurPar, CurLine, CurPos);
    UpdateCaretMetrics();
    const int64_t wh = ScreenToLayout(WindowHeight), ww = ScreenToLayout(WindowWidth);
    const int64_t top = CurLine->Top, bottom = int64_t(CurLine->Top) + CurLine->Height;
    const bool vertical = bottom >= ScrollY && int64_t(ScrollY) + wh >= top;
    const bool horizontal = CaretX >= -int64_t(HorzScroll) && CaretX <= ww + 4 - int64_t(HorzScroll);
    if (vertical && horizontal) {
        if (OnCaretMoved) OnCaretMoved();
        if (OnAfterPaint) OnAfterPaint();
    } else if (OnBeforePaint) {
        OnBeforePaint();
    }
}

void TRtRTFTextPaint::MoveCursorToPoint(int32_t x, int32_t y, bool extend, bool scrollIntoView) {
    PointerMoved = false;
    if (extend) SelectTextObject(nullptr);
    if (PaintMode & (rtpmOutput | rtpmNoCursor)) return;
    const int64_t wh = ScreenToLayout(WindowHeight);
    SettleLayout();
    const bool wasVisible = CurLine && int64_t(CurLine->Top) + CurLine->Height >= ScrollY &&
                            CurLine->Top <= int64_t(ScrollY) + wh;
    const int32_t lx = Clamp32(int64_t(x) - HorzScroll);
    const int32_t ly = Clamp32(int64_t(y) + ScrollY);
    TParagraph* p = nullptr;
    TLine* l = nullptr;
    FindLineAt(p, l, lx, ly);
    if (!p || !l) return;
    const int64_t probe = int64_t(ly) - 1;
    const bool inside = probe >= int64_t(l->Top) - l->GapAbove && probe <= int64_t(l->Top) + l->Height + l->GapBelow;
    // a point below the text lands on its last line
    const bool below = !l->Next && !p->Next && probe > int64_t(l->Top) + l->Height;
    if (inside || below) {
        const int offset = OffsetAtX(p, l, lx);
        const bool changed = p != CurPar || l != CurLine || offset != CurPos;
        const bool backward = SelStartPar && (p == SelStartPar ? (l == SelStartLine ? offset < SelStartPos
                                                                                     : l->Top < SelStartLine->Top)
                                                               : l->Top < SelStartLine->Top);
        CurPar = p;
        CurLine = l;
        CurPos = offset;
        if (extend && changed) {
            SetCursor(p, l, offset, true, true);
            Dragging = true;
        } else if (!extend) {
            Dragging = false;
        }
        // never between the two bytes of a double-byte character
        if (l->Attrs && CurPos > 0 && CurPos < l->Len && l->Attrs[CurPos].Style.Contains(afsDBCSTwo)) {
            if (Dragging && backward) --CurPos;
            else ++CurPos;
        }
    }
    if (scrollIntoView && wasVisible && CurLine) {
        const int64_t bottom = int64_t(CurLine->Top) + CurLine->Height;
        if (bottom > int64_t(ScrollY) + wh) ScrollDown(LayoutToScreen(Clamp32(bottom - ScrollY - wh)));
    }
    ShowCursor();
}

void TRtRTFTextPaint::RequestUpdate(uint32_t bits) {
    if (PaintMode & rtpmOutput) return;
    const bool wasPending = PendingUpdateBits != 0;
    PendingUpdateBits |= bits;
    if (wasPending && !UpdateWithoutWindow) return;
    const bool posted = OnPostUpdate && OnPostUpdate(this);
    UpdateWithoutWindow = !posted;
}

uint32_t TRtRTFTextPaint::TakeUpdateBits() {
    const uint32_t bits = PendingUpdateBits;
    PendingUpdateBits = 0;
    return bits;
}

}  // namespace richtext
