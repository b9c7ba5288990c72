// Selection by absolute character offsets (paragraph ends count one), attribute changes of the
// marked cells or the selection and always of the writing attribute, selecting an object's
// character, and the table operations on whole columns and rows: marking them and moving the
// border between two cells.
#include <algorithm>
#include <cmath>

#include "richtext/editor/engine/paint_engine.h"

namespace richtext {

namespace {
constexpr uint32_t kAttributeUndo = 4;  // "Attribute Modification"
// the paragraph's characters, attributes and fields (its paragraph-mark attribute may change)
constexpr int kUndoTextAndFields = 1;

TParagraph* RowFirst(TParagraph* p) {
    while (p && (p->Flags & parCellHasLeft) && p->Prev) p = p->Prev;
    return p;
}
bool OneEmptyLine(const TParagraph* p) { return p->FirstLine && !p->FirstLine->Next && p->FirstLine->Len == 0; }

// The position of an absolute offset: the line where offset <= running + length, a line end
// that has a next line meaning offset 0 of that next line. Past the text: the last line's end.
void PositionOfOffset(TParagraph* first, int32_t offset, TParagraph*& par, TLine*& line, int& pos) {
    int64_t run = 0;
    par = nullptr;
    line = nullptr;
    pos = 0;
    for (TParagraph* p = first; p; p = p->Next) {
        for (TLine* l = p->FirstLine; l; l = l->Next) {
            par = p;
            line = l;
            if (offset < run + l->Len || (offset == run + l->Len && !l->Next)) {
                pos = static_cast<int>(std::max<int64_t>(0, offset - run));
                return;
            }
            run += l->Len;
        }
        run += 1;
    }
    if (line) pos = line->Len;
}
}  // namespace

bool TRtRTFTextPaint::GetSelectionRange(int32_t& start, int32_t& length) {
    start = length = 0;
    if (!SelStartPar || !SelEndPar) return false;
    int32_t a = 0, b = 0, chunk = 0, par = 0, off = 0;
    PositionInfo(a, chunk, par, off, SelStartPar, SelStartLine, SelStartPos);
    PositionInfo(b, chunk, par, off, SelEndPar, SelEndLine, SelEndPos);
    start = std::min(a, b);
    length = std::max(a, b) - start;
    return true;
}

void TRtRTFTextPaint::SetSelStart(int32_t offset) {
    PendingSelStart = offset;
    HasPendingSelStart = true;
    TParagraph* p = nullptr;
    TLine* l = nullptr;
    int pos = 0;
    PositionOfOffset(Paragraphs, std::max(0, offset), p, l, pos);
    if (l && l->Attrs) WritingAttr = l->Attrs[std::min<int>(pos, l->Len)];
    if (HasPendingSelLength) {
        HasPendingSelStart = HasPendingSelLength = false;
        SelectOffsets(PendingSelStart, PendingSelLength);
    }
}

void TRtRTFTextPaint::SetSelLength(int32_t length) {
    PendingSelLength = length;
    HasPendingSelLength = true;
    if (HasPendingSelStart) {
        HasPendingSelStart = HasPendingSelLength = false;
        SelectOffsets(PendingSelStart, PendingSelLength);
    }
}

void TRtRTFTextPaint::SelectOffsets(int32_t start, int32_t length) {
    SelReversed = false;
    for (TParagraph* p = Paragraphs; p; p = p->Next)
        for (TLine* l = p->FirstLine; l; l = l->Next) l->Flags &= ~(linePartlySelected | lineWhollySelected);
    SelStartPar = SelEndPar = nullptr;
    SelStartLine = SelEndLine = nullptr;
    SelStartPos = SelEndPos = 0;
    if (length == 0 || !Paragraphs) {
        Repaint();
        return;
    }
    if (length < 0) {
        start += length;
        length = -length;
    }
    start = std::max(0, start);
    const int64_t end = int64_t(start) + length;
    int64_t run = 0;
    TParagraph* lastPar = nullptr;
    TLine* lastLine = nullptr;
    bool done = false;
    for (TParagraph* p = Paragraphs; p && !done; p = p->Next) {
        for (TLine* l = p->FirstLine; l && !done; l = l->Next) {
            lastPar = p;
            lastLine = l;
            if (!SelStartPar && (start < run + l->Len || (start == run + l->Len && !l->Next))) {
                SelStartPar = p;
                SelStartLine = l;
                SelStartPos = static_cast<int>(start - run);
            }
            if (SelStartPar) {
                l->Flags |= linePartlySelected;
                if (end <= run + l->Len) {
                    SelEndPar = p;
                    SelEndLine = l;
                    SelEndPos = static_cast<int>(end - run);
                    done = true;
                }
            }
            if (!done) run += l->Len;
        }
        if (!done) run += 1;
    }
    if (!SelStartPar) return;  // the start lies past the text: nothing to select
    if (!SelEndPar) {
        // the range runs past the text: it ends at the last line's end
        SelEndPar = lastPar;
        SelEndLine = lastLine;
        SelEndPos = lastLine->Len;
    }
    CurPar = SelEndPar;
    CurLine = SelEndLine;
    CurPos = SelEndPos;
    Repaint();
    NotifySelection();
}

void TRtRTFTextPaint::SetCharAttr(TLine* line, int index, const TAttr& attr, uint32_t mask) {
    if (!line) {
        ApplyAttrChange(nullptr, WritingAttr, nullptr, attr, mask);
        return;
    }
    if (!line->Attrs || index < 0 || index >= line->Len) return;
    const uint8_t c = line->Ch(index);
    ApplyAttrChange(line, line->Attrs[index], &c, attr, mask);
}

void TRtRTFTextPaint::SetAttr(const TAttr& attr, uint32_t mask) {
    // The paragraph mark of an empty paragraph: its own attribute and the one record its line keeps.
    auto markAttr = [&](TParagraph* p) {
        ApplyAttrChange(nullptr, p->ParAttr, nullptr, attr, mask);
        if (p->FirstLine && p->FirstLine->Attrs) ApplyAttrChange(nullptr, p->FirstLine->Attrs[0], nullptr, attr, mask);
    };
    if (MarkedCount > 0) {
        for (TParagraph* p = Paragraphs; p; p = p->Next) {
            if (!(p->Flags & parMarked)) continue;
            SaveUndo(p, kUndoTextAndFields, kAttributeUndo);
            if (OneEmptyLine(p)) {
                markAttr(p);
            } else {
                for (TLine* l = p->FirstLine; l; l = l->Next)
                    for (int i = 0; i < l->Len; ++i) SetCharAttr(l, i, attr, mask);
            }
            p->Flags |= parChanged;
        }
        Changed(1);
        ApplyAttrChange(nullptr, WritingAttr, nullptr, attr, mask);
        UpdateCaret();
        ShowCursor();
        return;
    }
    if (SelStartPar && SelEndPar && SelStartLine && SelEndLine && SelEndLine->Attrs) {
        TParagraph *sp = SelStartPar, *ep = SelEndPar;
        TLine *sl = SelStartLine, *el = SelEndLine;
        int so = SelStartPos, eo = SelEndPos;
        int32_t a = 0, b = 0, c = 0, d = 0, f = 0;
        PositionInfo(a, c, d, f, sp, sl, so);
        PositionInfo(b, c, d, f, ep, el, eo);
        if (b < a) {
            std::swap(sp, ep);
            std::swap(sl, el);
            std::swap(so, eo);
        }
        for (TParagraph* p = sp; p; p = p->Next) {
            p->Flags |= parChanged;
            SaveUndo(p, kUndoTextAndFields, kAttributeUndo);
            bool inRange = p != sp;
            bool reachedEnd = false;
            for (TLine* l = p->FirstLine; l; l = l->Next) {
                int from = 0, to = l->Len;
                if (l == sl) {
                    inRange = true;
                    from = so;
                }
                if (!inRange) continue;
                if (l == el) {
                    to = std::min<int>(eo, l->Len);
                    reachedEnd = true;
                }
                for (int i = from; i < to; ++i) SetCharAttr(l, i, attr, mask);
                if (reachedEnd) break;
            }
            if (p == ep) break;
            // The range passes this paragraph's end: its mark changes, once, in the paragraph
            // and in the record its last line keeps after the characters (for an empty
            // paragraph that is the line's only record). The characters were changed above.
            ApplyAttrChange(nullptr, p->ParAttr, nullptr, attr, mask);
            if (TLine* last = LastChunk(p); last && last->Attrs && last->Len < last->Capacity)
                ApplyAttrChange(nullptr, last->Attrs[last->Len], nullptr, attr, mask);
        }
        ApplyAttrChange(nullptr, WritingAttr, nullptr, attr, mask);
        Changed(1);
        UpdateCaret();
        ShowCursor();
    } else {
        ApplyAttrChange(nullptr, WritingAttr, nullptr, attr, mask);
    }
    if (CurPar && OneEmptyLine(CurPar)) {
        if (!SameAttr(CurPar->ParAttr, WritingAttr)) SaveUndo(CurPar, kUndoTextAndFields, kAttributeUndo);
        CurPar->ParAttr = WritingAttr;
        if (CurPar->FirstLine->Attrs) CurPar->FirstLine->Attrs[0] = WritingAttr;
    }
    CheckEditBox();
    if (!(PaintMode & rtpmSuspended)) {
        SkipZeroWidth();
        MeasureAttr(WritingAttr);
        const bool plain = MemoryFormat() == TRtMemoryFormat::fmPlainText;
        if (plain) ReformatAll();
        RequestUpdate(3);
        if (plain) Repaint();
    }
}

void TRtRTFTextPaint::ChangeStyle(WrtStyle bits, bool set) {
    if (ReadOnly) return;
    if (CurPar != StyleParagraph && OnParagraphChanged) {
        OnParagraphChanged(this, CurPar);
        StyleParagraph = CurPar;
    }
    ResetPendingAttr();
    TAttr a;
    a.Style = bits;
    SetAttr(a, bits.Empty() ? 0x80u : set ? 0x40u : 0x400u);
    Reformat(static_cast<TParagraph*>(nullptr));
    if (CurPar && CurLine) {
        CaretX = XOfOffset(CurPar, CurLine, CurPos);
        UpdateCaretMetrics();
    }
    Repaint();
    ShowCursor();
}

void TRtRTFTextPaint::SelectObjectChar(int id) {
    for (TParagraph* p = Paragraphs; p; p = p->Next)
        for (TLine* l = p->FirstLine; l; l = l->Next) {
            if (!l->Attrs) return;
            for (int i = 0; i < l->Len; ++i) {
                const TAttr& a = l->Attrs[i];
                if (l->Ch(i) == 1 && a.Style.Contains(afsIsObject) && a.ObjectId == id) {
                    SetCursor(p, l, i, false, true);
                    SetCursor(p, l, i + 1, true, true);
                }
            }
        }
}

int TRtRTFTextPaint::ShiftCellBorder(TParagraph* cell, int32_t newWidth) {
    if (!IsCellPar(cell) || !(cell->Flags & parCellHasRight) || !IsCellPar(cell->Next)) return 0;
    TParagraph* next = cell->Next;
    TParObjectTable* t = FindParObjectTable(cell);
    TParObjectTable* n = FindParObjectTable(next);
    if (!t || !n || t->CellWidth == 0) return 0;
    int32_t x = 0, width = 0;
    CellExtent(cell, x, width);
    const double perUnit = double(width) / double(t->CellWidth);
    if (perUnit <= 0) return 0;
    const int64_t diff = int64_t(newWidth) - width;
    int units = 0;
    if (diff < 0) {
        units = static_cast<int>(std::lround(double(-diff) / perUnit));
        if (units == 0 || units >= t->CellWidth) return 0;
        t->CellWidth = static_cast<uint8_t>(t->CellWidth - units);
        n->CellWidth = static_cast<uint8_t>(std::min(255, n->CellWidth + units));
        n->CellStart = static_cast<uint8_t>(n->CellStart - units);
        units = -units;
    } else if (diff > 0) {
        units = static_cast<int>(double(diff) / perUnit);
        if (units == 0 || units >= n->CellWidth) return 0;
        t->CellWidth = static_cast<uint8_t>(std::min(255, t->CellWidth + units));
        n->CellWidth = static_cast<uint8_t>(n->CellWidth - units);
        n->CellStart = static_cast<uint8_t>(n->CellStart + units);
    } else {
        return 0;
    }
    cell->Flags |= parChanged;
    next->Flags |= parChanged;
    if (cell->Prev) cell->Prev->Flags |= parChanged;
    return units;
}

int32_t TRtRTFTextPaint::ResizeTableColumn(TParagraph* cell, int32_t newWidth, bool columnMode) {
    if (!IsCellPar(cell)) return 0;
    struct Flag {
        bool& f;
        ~Flag() { f = false; }
    } flag{TableChanging};
    TableChanging = true;
    int32_t x = 0, oldWidth = 0;
    CellExtent(cell, x, oldWidth);
    bool moved = false;
    if (!columnMode) {
        moved = ShiftCellBorder(cell, newWidth) != 0;
    } else if ((cell->Flags & parCellHasRight) && IsCellPar(cell->Next)) {
        const TParObjectTable* t = FindParObjectTable(cell);
        const int index = CellIndexInRow(cell);
        const uint8_t start = t ? t->CellStart : 0, width = t ? t->CellWidth : 0;
        auto same = [&](TParagraph* c) {
            const TParObjectTable* ct = c ? FindParObjectTable(c) : nullptr;
            return ct && ct->CellStart == start && ct->CellWidth == width;
        };
        for (TParagraph* row = FirstCellOfPriorRow(cell); row;) {
            TParagraph* c = CellOfRow(row, index);
            if (!same(c)) break;
            ShiftCellBorder(c, newWidth);
            row = FirstCellOfPriorRow(c);
        }
        for (TParagraph* row = FirstCellOfNextRow(cell); row;) {
            TParagraph* c = CellOfRow(row, index);
            if (!same(c)) break;
            ShiftCellBorder(c, newWidth);
            row = FirstCellOfNextRow(c);
        }
        moved = ShiftCellBorder(cell, newWidth) != 0;
    }
    if (moved) ReformatChanged(true);
    int32_t newX = 0, width = 0;
    CellExtent(cell, newX, width);
    Repaint();
    return width - oldWidth;
}

void TRtRTFTextPaint::MarkTableColumn(TParagraph* par) {
    UnmarkParagraphs();
    if (!IsCellPar(par)) {
        Repaint();
        return;
    }
    const TParObjectTable* t = FindParObjectTable(par);
    const int index = CellIndexInRow(par);
    auto same = [&](TParagraph* c) {
        const TParObjectTable* ct = c ? FindParObjectTable(c) : nullptr;
        return ct && t && ct->CellStart == t->CellStart && ct->CellWidth == t->CellWidth;
    };
    auto mark = [&](TParagraph* c) {
        if (!(c->Flags & parMarked)) {
            c->Flags |= parMarked;
            ++MarkedCount;
        }
    };
    TParagraph* top = par;
    TParagraph* bottom = par;
    for (TParagraph* row = FirstCellOfPriorRow(par); row;) {
        TParagraph* c = CellOfRow(row, index);
        if (!same(c)) break;
        mark(c);
        top = c;
        row = FirstCellOfPriorRow(c);
    }
    for (TParagraph* row = FirstCellOfNextRow(par); row;) {
        TParagraph* c = CellOfRow(row, index);
        if (!same(c)) break;
        mark(c);
        bottom = c;
        row = FirstCellOfNextRow(c);
    }
    mark(par);
    SelStartPar = top;
    SelStartLine = top->FirstLine;
    SelStartPos = 0;
    SelEndPar = bottom;
    SelEndLine = bottom->FirstLine;
    SelEndPos = 0;
    SelReversed = false;
    Repaint();
}

void TRtRTFTextPaint::MarkTableRows(TParagraph* cell, int rows) {
    UnmarkParagraphs();
    bool first = true;
    TParagraph* p = cell;
    for (int r = 0; r < rows && IsCellPar(p); ++r) {
        TParagraph* c = RowFirst(p);
        for (;;) {
            if (!(c->Flags & parMarked)) {
                c->Flags |= parMarked;
                ++MarkedCount;
            }
            if (first) {
                SelStartPar = c;
                SelStartLine = c->FirstLine;
                SelStartPos = 0;
                first = false;
            }
            if (!(c->Flags & parCellHasRight) || !IsCellPar(c->Next)) break;
            c = c->Next;
        }
        SelEndPar = c;
        SelEndLine = LastChunk(c);
        SelEndPos = SelEndLine ? SelEndLine->Len : 0;
        p = c->Next;
    }
    SelReversed = false;
    Repaint();
}

}  // namespace richtext
