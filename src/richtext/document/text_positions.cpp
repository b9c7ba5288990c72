// Positions and table cells of the I/O layer: cursor positions to absolute offsets and back,
// navigation between the cells of table rows, the rectangular block of marked cells and the
// cell commands built on it (split, combine, borders, clear).
#include <algorithm>

#include "richtext/document/text_io.h"

namespace richtext {

namespace {
int CellStart(const TParagraph* p) {
    const TParObjectTable* t = TRtRTFText::FindParObjectTable(p);
    return t ? t->CellStart : 0;
}
int CellEnd(const TParagraph* p) {
    const TParObjectTable* t = TRtRTFText::FindParObjectTable(p);
    return t ? t->CellStart + t->CellWidth : 255;
}
bool IsCell(const TParagraph* p) { return p && (p->Flags & parIsCell); }
TParagraph* RowFirst(TParagraph* p) {
    while (p && (p->Flags & parCellHasLeft) && p->Prev) p = p->Prev;
    return p;
}
TParagraph* RowLast(TParagraph* p) {
    while (p && (p->Flags & parCellHasRight) && p->Next) p = p->Next;
    return p;
}
}  // namespace

// ---- positions ----

int32_t TRtRTFTextIo::CursorOffset() const {
    int32_t abs = 0, chunk = 0, par = 0, off = 0;
    PositionInfo(abs, chunk, par, off, CurPar, CurLine, CurPos);
    return abs;
}

void TRtRTFTextIo::PositionInfo(int32_t& absolute, int32_t& chunkNumber, int32_t& parNumber, int32_t& parOffset,
                                const TParagraph* par, const TLine* chunk, int offset) const {
    absolute = chunkNumber = parNumber = parOffset = 0;
    for (const TParagraph* p = Paragraphs; p; p = p->Next) {
        if (p == par) {
            for (const TLine* l = p->FirstLine; l && l != chunk; l = l->Next) {
                parOffset += l->Len;
                ++chunkNumber;
            }
            parOffset += offset;
            absolute += parOffset;
            return;
        }
        absolute += ParLength(p) + 1;
        for (const TLine* l = p->FirstLine; l; l = l->Next) ++chunkNumber;
        ++parNumber;
    }
}

void TRtRTFTextIo::CursorInfo(int32_t& absolute, int32_t& chunkNumber, int32_t& parNumber, int32_t& parOffset) {
    PositionInfo(absolute, chunkNumber, parNumber, parOffset, CurPar, CurLine, CurPos);
}

void TRtRTFTextIo::MoveCursorTo(int32_t absolute, int32_t chunkNumber, int32_t parNumber, int32_t parOffset) {
    if (absolute != 0) {
        MoveCursorToOffset(absolute);
        return;
    }
    if (chunkNumber != 0) {
        int32_t n = 0;
        for (TParagraph* p = Paragraphs; p; p = p->Next)
            for (TLine* l = p->FirstLine; l; l = l->Next, ++n)
                if (n == chunkNumber) {
                    CurPar = p;
                    CurLine = l;
                    CurPos = 0;
                    return;
                }
        CurPar = LastParagraph();
        CurLine = LastChunk(CurPar);
        CurPos = CurLine ? CurLine->Len : 0;
        return;
    }
    TParagraph* p = ParagraphAt(std::max(0, parNumber));
    if (!p) p = LastParagraph();
    if (!p) return;
    int32_t off = std::clamp(parOffset, 0, ParLength(p));
    TLine* l = p->FirstLine;
    while (l->Next && off > l->Len) {
        off -= l->Len;
        l = l->Next;
    }
    CurPar = p;
    CurLine = l;
    CurPos = std::min<int>(off, l->Len);
}

bool TRtRTFTextIo::HasSelection() const { return (SelStartPar && SelEndPar) || SelectedObject; }

// ---- table cells ----

TParagraph* TRtRTFTextIo::FirstCellOfPriorRow(TParagraph* cell) const {
    if (!IsCell(cell)) return nullptr;
    TParagraph* before = RowFirst(cell)->Prev;
    if (!IsCell(before)) return nullptr;
    TParagraph* first = RowFirst(before);
    return (first->Flags & parCellHasRight) ? first : nullptr;
}

TParagraph* TRtRTFTextIo::FirstCellOfNextRow(TParagraph* cell) const {
    if (!IsCell(cell)) return nullptr;
    TParagraph* after = RowLast(cell)->Next;
    if (!IsCell(after)) return nullptr;
    return (after->Flags & parCellHasRight) ? after : nullptr;
}

TParagraph* TRtRTFTextIo::CellOfRow(TParagraph* cell, int index) const {
    if (!IsCell(cell) || index < 0) return nullptr;
    TParagraph* p = RowFirst(cell);
    for (int i = 0; i < index; ++i) {
        if (!(p->Flags & parCellHasRight) || !p->Next) return nullptr;
        p = p->Next;
    }
    return p;
}

int TRtRTFTextIo::CellIndexInRow(const TParagraph* cell) const {
    if (!IsCell(cell)) return -1;
    int i = 0;
    for (const TParagraph* p = cell; (p->Flags & parCellHasLeft) && p->Prev; p = p->Prev) ++i;
    return i;
}

bool TRtRTFTextIo::MoveToCellAboveBelow(bool up) {
    TParagraph* cur = CurPar;
    if (!cur) return false;
    TParagraph* target = nullptr;
    if (!IsCell(cur)) {
        if (!up) return false;
        TParagraph* above = cur->Prev;
        if (!above) return false;
        target = IsCell(above) ? RowFirst(above) : above;
    } else {
        int start = CellStart(cur);
        TParagraph* neighbour = up ? RowFirst(cur)->Prev : RowLast(cur)->Next;
        if (!neighbour) return false;
        if (!IsCell(neighbour)) {
            target = neighbour;
        } else {
            for (TParagraph* p = RowFirst(neighbour); p; p = p->Next) {
                if (start >= CellStart(p) && start < std::max(CellEnd(p), CellStart(p) + 1)) { target = p; break; }
                if (!(p->Flags & parCellHasRight)) break;
            }
        }
    }
    if (!target) return false;
    int keep = CurPos;
    CurPar = target;
    CurLine = up ? LastChunk(target) : target->FirstLine;
    CurPos = std::min<int>(keep, CurLine->Len);
    return true;
}

// ---- marked cells ----

void TRtRTFTextIo::UnmarkParagraphs() {
    for (TParagraph* p = Paragraphs; p; p = p->Next) p->Flags &= ~parMarked;
    MarkedCount = 0;
}

bool TRtRTFTextIo::MarkCellBlock(TParagraph* a, TParagraph* b) {
    UnmarkParagraphs();
    if (!IsCell(a) || !IsCell(b)) return false;
    // both in one run of consecutive cells; E comes first
    TParagraph *e = nullptr, *l = nullptr;
    for (TParagraph* p = a; IsCell(p); p = p->Next)
        if (p == b) { e = a; l = b; break; }
    if (!e)
        for (TParagraph* p = b; IsCell(p); p = p->Next)
            if (p == a) { e = b; l = a; break; }
    if (!e) return false;
    int from = std::min(CellStart(e), CellStart(l));
    int to = std::max(CellEnd(e), CellEnd(l));
    TParagraph* stop = RowLast(l);
    for (TParagraph* p = RowFirst(e); p; p = p->Next) {
        if (CellStart(p) >= from && CellEnd(p) <= to) {
            p->Flags |= parMarked;
            ++MarkedCount;
        }
        if (p == stop) break;
    }
    return true;
}

bool TRtRTFTextIo::DeleteMarkedSelection() {
    if (MarkedCount <= 0) return false;
    UnmarkParagraphs();
    DeleteSelectedText();
    return true;
}

void TRtRTFTextIo::ClearMarkedText() {
    for (TParagraph* p = Paragraphs; p; p = p->Next) {
        if (!(p->Flags & parMarked)) continue;
        SaveUndo(p, 2, 10);  // the cell's text, as "Deletion"
        for (TLine* l = p->FirstLine; l; l = l->Next) {
            l->Len = 0;
            if (l->Chars) l->Chars[0] = 0;
            l->Flags |= lineChanged;
        }
        p->Flags |= parChanged;
    }
    MarkedCount = 0;
}

void TRtRTFTextIo::SplitCell(TParagraph* p) {
    if (!p) return;
    if (!IsCell(p)) {
        // an ordinary paragraph becomes a one-cell row first
        p->Flags |= parIsCell;
        p->Flags &= ~(parCellHasLeft | parCellHasRight);
        p->Border = brdOn | brdBox;
        TParObjectTable* t = GetParObjectTable(p);
        t->CellWidth = 255;
        t->CellStart = 0;
        t->TableId = AddTableDef("", 0, 0, 0);
    }
    TParObjectTable* t = GetParObjectTable(p);
    int w = t->CellWidth, s = t->CellStart;
    if (t->Span) --t->Span;
    t->CellWidth = static_cast<uint8_t>(w / 2);
    TParagraph* n = p;
    InsertParagraphAfter(n, 40);
    n->Flags = (n->Flags & ~(parMarked | parPageBreak)) | parIsCell | parCellHasLeft | parChanged;
    if (p->Flags & parCellHasRight) n->Flags |= parCellHasRight;
    else n->Flags &= ~parCellHasRight;
    p->Flags |= parCellHasRight | parChanged;
    TParObjectTable* nt = GetParObjectTable(n);
    nt->CellWidth = static_cast<uint8_t>(w - w / 2);
    nt->CellStart = static_cast<uint8_t>(std::min(255, s + w / 2));
    nt->TableId = t->TableId;
    n->Border = p->Border;
    n->BorderWidth = p->BorderWidth;
    n->BorderColor = p->BorderColor;
    n->BorderColorLR = p->BorderColorLR;
}

void TRtRTFTextIo::SplitSelectedCells() {
    if (MarkedCount > 0) {
        std::vector<TParagraph*> marked;
        for (TParagraph* p = Paragraphs; p; p = p->Next)
            if (p->Flags & parMarked) marked.push_back(p);
        for (TParagraph* p : marked) {
            p->Flags &= ~parMarked;
            SplitCell(p);
        }
        MarkedCount = 0;
    } else {
        SplitCell(CurPar);
    }
    Changed(1);
    Reformat();
}

void TRtRTFTextIo::CombineCell(TParagraph* p) {
    if (!p) return;
    if (!(p->Flags & parCellHasRight)) {
        if ((p->Flags & parCellHasLeft) && p->Prev) {
            TParagraph* left = p->Prev;
            auto move = [&](TParagraph*& par, TLine*& line, int& pos) {
                if (par == p) { par = left; line = left->FirstLine; pos = 0; }
            };
            move(CurPar, CurLine, CurPos);
            move(SelStartPar, SelStartLine, SelStartPos);
            move(SelEndPar, SelEndLine, SelEndPos);
            CombineCell(left);
        } else {
            p->Border &= ~brdOn;
        }
        return;
    }
    TParagraph* n = p->Next;
    if (!n) return;
    auto move = [&](TParagraph*& par, TLine*& line, int& pos) {
        if (par == n) { par = p; line = p->FirstLine; pos = 0; }
    };
    move(CurPar, CurLine, CurPos);
    move(SelStartPar, SelStartLine, SelStartPos);
    move(SelEndPar, SelEndLine, SelEndPos);
    // the neighbour's chunks follow the cell's own
    TLine* last = LastChunk(p);
    if (n->FirstLine && (n->FirstLine->Len > 0 || n->FirstLine->Next)) {
        last->Next = n->FirstLine;
        n->FirstLine->Prev = last;
        n->FirstLine = nullptr;
    }
    if (n->Border & brdRight) p->Border |= brdRight;
    if (!(n->Flags & parCellHasRight)) p->Flags &= ~parCellHasRight;
    TParObjectTable* t = GetParObjectTable(p);
    int width = t->CellWidth + (FindParObjectTable(n) ? FindParObjectTable(n)->CellWidth : 0);
    t->CellWidth = static_cast<uint8_t>(std::min(255, width));
    t->Span = static_cast<uint8_t>((t->Span & 0xF0) | std::min(15, (t->Span & 15) + 1));
    p->Flags |= parChanged;
    if (n->Flags & parMarked) --MarkedCount;
    DeleteParagraph(n);
}

void TRtRTFTextIo::CombineSelectedCells() {
    if (MarkedCount > 0) {
        for (TParagraph* p = Paragraphs; p; p = p->Next)
            while ((p->Flags & parMarked) && (p->Flags & parCellHasRight) && p->Next && (p->Next->Flags & parMarked))
                CombineCell(p);
    } else if (IsCell(CurPar)) {
        CombineCell(CurPar);
    }
    Changed(1);
    Reformat();
}

void TRtRTFTextIo::SetCellBorders(int left, int top, int right, int bottom, int inner) {
    auto apply = [](uint16_t& b, uint16_t bit, int v) {
        if (v == 1) b |= bit;
        else if (v == 2) b &= ~bit;
    };
    if (MarkedCount > 0) {
        bool any = left == 1 || top == 1 || right == 1 || bottom == 1 || inner == 1;
        std::vector<std::vector<TParagraph*>> rows;
        for (TParagraph* p = Paragraphs; p; p = p->Next) {
            if (!(p->Flags & parMarked)) continue;
            if (any) p->Border |= brdOn;
            if (p->Border & brdBox) {
                p->Border = static_cast<uint16_t>((p->Border & ~brdBox) | brdTop | brdBottom | brdLeft | brdRight);
            }
            p->Flags |= parChanged;
            if (rows.empty() || RowFirst(p) != RowFirst(rows.back().front())) rows.emplace_back();
            rows.back().push_back(p);
        }
        for (size_t r = 0; r < rows.size(); ++r) {
            auto& row = rows[r];
            for (size_t c = 0; c < row.size(); ++c) {
                TParagraph* p = row[c];
                apply(p->Border, brdTop, r == 0 ? top : inner);
                if (r + 1 == rows.size()) apply(p->Border, brdBottom, bottom);
                else p->Border &= ~brdBottom;
                if (c == 0) {
                    apply(p->Border, brdLeft, left);
                    if ((p->Flags & parCellHasLeft) && p->Prev && !(p->Prev->Flags & parMarked)) p->Prev->Border &= ~brdRight;
                } else {
                    apply(p->Border, brdLeft, inner);
                }
                if (c + 1 == row.size()) {
                    if ((p->Flags & parCellHasRight) && p->Next && !(p->Next->Flags & parMarked)) {
                        apply(p->Next->Border, brdLeft, right);
                        p->Border &= ~brdRight;
                    } else {
                        apply(p->Border, brdRight, right);
                    }
                } else {
                    p->Border &= ~brdRight;
                }
                if ((p->Border & ~brdBlockEnd) == brdOn) p->Border = 0;
            }
        }
    } else {
        auto one = [&](TParagraph* p) {
            p->Border &= ~brdBox;
            apply(p->Border, brdLeft, left);
            apply(p->Border, brdTop, top);
            apply(p->Border, brdBottom, bottom);
            apply(p->Border, brdRight, right);
            p->Border |= brdOn;
            if ((p->Border & ~brdBlockEnd) == brdOn) p->Border = 0;
            p->Flags |= parChanged;
        };
        if (SelStartPar && SelEndPar) {
            TParagraph* a = SelStartPar;
            TParagraph* b = SelEndPar;
            if (CountParagraphsUpTo(Paragraphs, a) > CountParagraphsUpTo(Paragraphs, b)) std::swap(a, b);
            for (TParagraph* p = a; p; p = p->Next) {
                one(p);
                p->Border &= ~brdBlockEnd;
                if (p == b) {
                    if (p->Border) p->Border |= brdBlockEnd;
                    break;
                }
            }
        } else if (CurPar) {
            one(CurPar);
            if (CurPar->Border) CurPar->Border |= brdBlockEnd;
        }
    }
    Changed(1);
}

}  // namespace richtext
