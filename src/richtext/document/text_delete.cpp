// Deleting the selected range of the I/O layer: the selection's two end points (set through
// SetCursor), the protection test at its edges, undo records of every touched paragraph, and
// the removal of characters, chunks, whole paragraphs and table rows, or only the contents of
// table cells when the range lies inside a table.
#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "richtext/document/rt_object_base.h"
#include "richtext/document/text_io.h"

namespace richtext {

namespace {

// Whether a style word (an integer or a set) holds the object style.
template <class S>
bool HasObjectStyle(const S& style) {
    if constexpr (std::is_integral_v<S>) return (style & afsIsObject) != 0;
    else return style.Contains(afsIsObject);
}

// The object placeholder: character 1 carrying the object style.
bool IsObjectChar(const TLine* chunk, int i) {
    return chunk->Attrs && chunk->Ch(i) == 1 && HasObjectStyle(chunk->Attrs[i].Style);
}

void SetChunkLen(TLine* l, int len) {
    l->Len = static_cast<uint16_t>(len);
    if (l->Chars) l->Chars[len] = 0;
    l->Flags |= lineChanged;
}

// A position of the walk over the selected characters.
struct TextPos {
    TParagraph* Par;
    TLine* Line;
    int Pos;
};

// Steps to the next character position; false at the end of the text.
bool NextPos(TextPos& p) {
    if (p.Pos < p.Line->Len) {
        ++p.Pos;
        return true;
    }
    if (p.Line->Next) {
        p.Line = p.Line->Next;
        p.Pos = 0;
        return true;
    }
    if (p.Par->Next && p.Par->Next->FirstLine) {
        p.Par = p.Par->Next;
        p.Line = p.Par->FirstLine;
        p.Pos = 0;
        return true;
    }
    return false;
}
}  // namespace

void TRtRTFTextIo::SetCursor(TParagraph* par, TLine* chunk, int offset, bool extend, bool repaint) {
    (void)repaint;  // this layer paints nothing; the input layer repaints the marked chunks
    if (NoBlockMarking) return;
    if (chunk) offset = std::clamp(offset, 0, static_cast<int>(chunk->Len));
    if (extend && SelStartPar) {
        if (!par || !chunk) return;
        SelEndPar = par;
        SelEndLine = chunk;
        SelEndPos = offset;
        return;
    }
    if (!extend && MarkedCount > 0) UnmarkParagraphs();
    SelStartPar = SelEndPar = nullptr;
    SelStartLine = SelEndLine = nullptr;
    SelStartPos = SelEndPos = 0;
    if (par && chunk) {
        SelStartPar = par;
        SelStartLine = chunk;
        SelStartPos = offset;
    }
}

void TRtRTFTextIo::RemoveChunkChars(TLine* chunk, int from, int count) {
    count = std::min(count, chunk->Len - from);
    if (from < 0 || count <= 0) return;
    for (int i = from; i < from + count; ++i)
        if (IsObjectChar(chunk, i))
            if (TTextObj* o = FindTextObject(chunk->Attrs[i].ObjectId)) {
                o->Placed = false;
                if (o->Object) o->Object->HideControl();
            }
    std::memmove(chunk->Chars + from, chunk->Chars + from + count, static_cast<size_t>(chunk->Len - from - count));
    // the attribute array holds one record more than the characters: the one after the last
    if (chunk->Attrs) MoveAttrs(chunk->Attrs, from, chunk->Attrs, chunk->Len - from - count + 1, from + count);
    SetChunkLen(chunk, chunk->Len - count);
}

void TRtRTFTextIo::EmptyChunk(TLine* chunk) {
    RemoveChunkChars(chunk, 0, chunk->Len);
    chunk->Flags = static_cast<uint8_t>((chunk->Flags & linePageBreak) | lineChanged);
}

void TRtRTFTextIo::JoinChunkWithNext(TParagraph* par, TLine* chunk) {
    TLine* n = chunk->Next;
    if (!n) return;
    int total = chunk->Len + n->Len;
    if (total > kMaxChunkChars) return;  // too long for one chunk: the two stay side by side
    if (chunk->Capacity < total + 4) ResizeLine(chunk, total + 30);
    if (n->Len > 0) {
        std::memcpy(chunk->Chars + chunk->Len, n->Chars, static_cast<size_t>(n->Len));
        if (chunk->Attrs && n->Attrs) MoveAttrs(chunk->Attrs, chunk->Len, n->Attrs, n->Len + 1, 0);
    } else if (chunk->Attrs && n->Attrs && chunk->Len == 0) {
        chunk->Attrs[0] = n->Attrs[0];
    }
    SetChunkLen(chunk, total);
    DeleteLine(par, n);
}

bool TRtRTFTextIo::SelectionProtected(const TextRange& r) {
    auto prot = [&](TParagraph* p, TLine* l, int pos) { return IsProtectedAt(p, l, pos); };
    bool edge = prot(r.SPar, r.SLine, r.SPos) || prot(r.EPar, r.ELine, std::max(0, r.EPos - 1));
    bool scan = ProtectedProp.Contains(ppProtectSelectedTextToo);
    if (edge && !scan) scan = (r.SPos > 0 && prot(r.SPar, r.SLine, r.SPos - 1)) || prot(r.EPar, r.ELine, r.EPos);
    if (!scan) return false;
    TextPos p{r.SPar, r.SLine, r.SPos};
    for (;;) {
        if (p.Line == r.ELine && p.Pos >= r.EPos) return false;
        if (p.Pos < p.Line->Len && prot(p.Par, p.Line, p.Pos)) {
            CurPar = p.Par;
            CurLine = p.Line;
            CurPos = p.Pos;
            return true;
        }
        if (!NextPos(p)) return false;
    }
}

bool TRtRTFTextIo::DeleteSelectedText() {
    if (MarkedCount > 0) {
        if (OnClearMarked) OnClearMarked(this);
        else ClearMarkedText();
        Changed(1);
        return true;
    }
    if (!SelStartPar || !SelEndPar || !SelStartLine || !SelEndLine || DeletingSelection) return false;

    struct Restore {
        TRtRTFTextIo* t;
        bool internal, quiet;
        ~Restore() {
            t->DeletingSelection = false;
            t->InternalDeleting = internal;
            t->SuppressProtectNotify = quiet;
        }
    } restore{this, InternalDeleting, SuppressProtectNotify};
    DeletingSelection = true;

    TextRange r{SelStartPar, SelStartLine, std::clamp(SelStartPos, 0, int(SelStartLine->Len)),
                SelEndPar, SelEndLine, std::clamp(SelEndPos, 0, int(SelEndLine->Len))};
    int32_t sAbs = 0, eAbs = 0, sParNo = 0, eParNo = 0, chunkNo = 0, off = 0;
    PositionInfo(sAbs, chunkNo, sParNo, off, r.SPar, r.SLine, r.SPos);
    PositionInfo(eAbs, chunkNo, eParNo, off, r.EPar, r.ELine, r.EPos);
    if (eAbs < sAbs) {
        std::swap(r.SPar, r.EPar);
        std::swap(r.SLine, r.ELine);
        std::swap(r.SPos, r.EPos);
        std::swap(sParNo, eParNo);
        std::swap(sAbs, eAbs);
    }
    // Both ends must lie in the text, the end at or after the start; ends that do not (a stale
    // selection) delete nothing rather than run past the end of the text.
    {
        TParagraph* p = r.SPar;
        while (p && p != r.EPar) p = p->Next;
        bool linesFound = false, lineFound = false;
        for (TLine* l = r.SPar->FirstLine; l; l = l->Next) linesFound |= l == r.SLine;
        for (TLine* l = r.EPar->FirstLine; l; l = l->Next) lineFound |= l == r.ELine;
        if (!p || !linesFound || !lineFound) {
            SelStartPar = SelEndPar = nullptr;
            SelStartLine = SelEndLine = nullptr;
            return false;
        }
    }

    SuppressProtectNotify = true;
    if (SelectionProtected(r)) return false;
    SuppressProtectNotify = restore.quiet;

    CurPar = r.SPar;
    CurLine = r.SLine;
    CurPos = r.SPos;
    InternalDeleting = true;

    if (sAbs != eAbs) DeleteRangeOfSelection(r, sParNo, eParNo);

    SelStartPar = SelEndPar = nullptr;
    SelStartLine = SelEndLine = nullptr;
    SelStartPos = SelEndPos = 0;
    if (CurPar) CurPar->Flags |= parChanged;
    if (CurLine) CurPos = std::min<int>(CurPos, CurLine->Len);
    RenumberParagraphs();
    Changed(1);
    if (!LayoutLock) Reformat(static_cast<TParagraph*>(nullptr));
    return true;
}

void TRtRTFTextIo::DeleteRangeOfSelection(const TextRange& r, int32_t sParNo, int32_t eParNo) {
    TParagraph* sPar = r.SPar;
    TParagraph* ePar = r.EPar;
    TLine* sLine = r.SLine;
    TLine* eLine = r.ELine;
    const int sPos = r.SPos, ePos = r.EPos;
    const bool atParStart = sPos == 0 && sLine == sPar->FirstLine;

    if (sLine == eLine) {
        SaveUndo(sPar, 2, 10);
        RemoveChunkChars(sLine, sPos, ePos - sPos);
        sPar->Flags |= parChanged;
        return;
    }
    if (sPar == ePar) {
        SaveUndo(sPar, 2, 10);
        RemoveChunkChars(sLine, sPos, sLine->Len - sPos);
        while (sLine->Next && sLine->Next != eLine) DeleteChunkOf(sPar, sLine->Next);
        RemoveChunkChars(eLine, 0, ePos);
        JoinChunkWithNext(sPar, sLine);
        sPar->Flags |= parChanged;
        return;
    }

    // Whole rows go when the range covers them from their first cell's start to their last
    // cell's end; a range that only lies inside a table empties the cells it touches.
    // A range that enters a table from the text before it counts as reaching into cells too:
    // joining a cell's rest onto an ordinary paragraph would tear its row apart.
    bool cellInside = IsCellPar(ePar) && !IsCellPar(sPar);
    for (TParagraph* p = sPar; p && p != ePar; p = p->Next)
        if (IsCellPar(p)) cellInside = true;
    bool wholeRows = false;
    if (cellInside) {
        TLine* eLast = LastChunk(ePar);
        const bool endAtCellEnd = eLine == eLast && ePos >= eLast->Len - 1;
        const bool a = (!IsCellPar(sPar) || (atParStart && !IsCellPar(sPar->Prev))) &&
                       (!IsCellPar(ePar) || (endAtCellEnd && !IsCellPar(ePar->Next)));
        const bool b = atParStart && (sPar->Flags & parCellHasRight) && !(sPar->Flags & parCellHasLeft) &&
                       (ePar->Flags & parCellHasLeft) && !(ePar->Flags & parCellHasRight) && endAtCellEnd;
        wholeRows = a || b;
    }
    const bool cellContent = cellInside && !wholeRows;

    if (cellContent) {
        // nothing disappears: every touched cell keeps its record and gets its text back on undo
        for (TParagraph* p = sPar;; p = p->Next) {
            SaveUndo(p, 2, 10);
            if (p == ePar) break;
        }
        RemoveChunkChars(sLine, sPos, sLine->Len - sPos);
        for (TLine* l = sLine->Next; l; l = l->Next) EmptyChunk(l);
        sPar->Flags |= parChanged;
        for (TParagraph* p = sPar->Next; p && p != ePar; p = p->Next) {
            for (TLine* l = p->FirstLine; l; l = l->Next) EmptyChunk(l);
            p->Flags |= parChanged;
        }
        for (TLine* l = ePar->FirstLine; l && l != eLine; l = l->Next) EmptyChunk(l);
        RemoveChunkChars(eLine, 0, ePos);
        ePar->Flags |= parChanged;
        return;
    }

    // Paragraph-anchored objects of the paragraphs that disappear go with them; the anchors
    // of the paragraphs after them move up.
    for (int32_t n = eParNo; n > sParNo; --n) {
        DeleteParAnchoredObjects(n);
        ShiftParAnchors(n, false);
    }
    if (atParStart) DeleteParAnchoredObjects(sParNo);

    SaveUndo(sPar, 10, 10);
    SaveUndo(ePar, 9, 10);
    for (TParagraph* p = ePar->Prev; p && p != sPar; p = p->Prev) SaveUndo(p, 9, 10);
    SaveUndo(sPar, 1, 10);  // all fields: the cell flags may change below

    if (atParStart && ePos == 0 && eLine == ePar->FirstLine) {
        // from the start of one paragraph to the start of another: what remains is the second
        // paragraph, so it keeps that paragraph's formatting
        sPar->IndentFirst = ePar->IndentFirst;
        sPar->IndentLeft = ePar->IndentLeft;
        sPar->IndentRight = ePar->IndentRight;
        sPar->SpaceBefore = ePar->SpaceBefore;
        sPar->SpaceAfter = ePar->SpaceAfter;
        sPar->SpaceBetween = ePar->SpaceBetween;
        sPar->Border = ePar->Border;
        sPar->BorderWidth = ePar->BorderWidth;
        sPar->BorderColorLR = ePar->BorderColorLR;
        sPar->BorderColor = ePar->BorderColor;
        sPar->BorderSpace = ePar->BorderSpace;
        sPar->Alignment = ePar->Alignment;
        sPar->NumberStyle = ePar->NumberStyle;
        sPar->LayoutByte = ePar->LayoutByte;
        sPar->ShadingColors = ePar->ShadingColors;
        sPar->ParShading = ePar->ParShading;
        sPar->Tabs = ePar->Tabs;
    }

    RemoveChunkChars(sLine, sPos, sLine->Len - sPos);
    while (sLine->Next) DeleteChunkOf(sPar, sLine->Next);
    for (TParagraph* p = sPar->Next; p && p != ePar;) {
        TParagraph* n = p->Next;
        for (TLine* l = p->FirstLine; l; l = l->Next) ObjectLeftText(l);
        DeleteParagraph(p);
        p = n;
    }
    // the end paragraph's text from the end point on continues the start paragraph
    while (ePar->FirstLine != eLine) DeleteChunkOf(ePar, ePar->FirstLine);
    RemoveChunkChars(eLine, 0, ePos);
    std::unique_ptr<TParagraph> gone = UnlinkNode(sPar->Next);  // the end paragraph
    LinkChainAfter(sLine, CutChain(gone->FirstLine));
    FreeParagraph(std::move(gone));
    JoinChunkWithNext(sPar, sLine);
    if (wholeRows) {
        if (sPar->Border & brdBox) sPar->Border = 0;
        // the rows are gone: what remains of the start paragraph is an ordinary paragraph
        sPar->Flags &= ~(parIsCell | parCellHasLeft | parCellHasRight);
    }
    sPar->Flags |= parChanged;
}

void TRtRTFTextIo::DeleteChunkOf(TParagraph* par, TLine* chunk) {
    ObjectLeftText(chunk);
    if (chunk == par->FirstLine) {
        UnlinkNode(par->FirstLine);
        return;
    }
    DeleteLine(par, chunk);
}

}  // namespace richtext
