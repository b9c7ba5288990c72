// The operations that change the text: insert, overwrite, delete, split and join with the
// protection rules, text runs, replacement, merging read paragraphs, and building paragraphs
// and table rows from TParProps descriptions.
#include <algorithm>
#include <cstring>

#include "richtext/document/rt_framework.h"
#include "richtext/document/rt_object_base.h"
#include "richtext/document/rtf_text.h"

namespace richtext {

namespace {
void SetLen(TLine* l, int len) {
    l->Len = static_cast<uint16_t>(len);
    l->Chars[len] = 0;
}

// Splits chunk l at pos: the tail goes to a new chunk after it. Returns the new chunk.
TLine* SplitChunk(TRtRTFText* t, TLine* l, int pos) {
    int tail = l->Len - pos;
    TLine* n = l;
    t->InsertLineAfter(n, std::max(tail, 0));
    if (tail > 0) {
        std::memcpy(n->Chars, l->Chars + pos, static_cast<size_t>(tail));
        if (n->Attrs && l->Attrs) TRtRTFText::MoveAttrs(n->Attrs, 0, l->Attrs, tail + 1, pos);
        SetLen(n, tail);
        SetLen(l, pos);
    } else if (n->Attrs && l->Attrs) {
        n->Attrs[0] = l->Attrs[l->Len];
    }
    n->Flags |= lineChanged;
    l->Flags |= lineChanged;
    return n;
}
}  // namespace

bool TRtRTFText::TestAttrProtected(TParagraph* par, TLine* chunk, int offset, bool allowNext) {
    if (!chunk->Attrs || InternalDeleting) return false;
    bool after = ProtectedProp.Contains(ppNoEditAfterProtection);
    const TAttr& a = (after && offset == chunk->Len && chunk->Len > 0) ? chunk->Attrs[chunk->Len - 1] : chunk->Attrs[offset];
    bool prot = (ProtectedProp.Contains(ppProtected) && (a.Style.Contains(afsProtected))) ||
                (ProtectedProp.Contains(ppIsInsertpoint) && (a.Style.Contains(afsIsInsertpoint)) && !InsertMode) ||
                (ProtectedProp.Contains(ppAutomatic) && (a.Style.Contains(afsAutomatic))) ||
                (ProtectedProp.Contains(ppHidden) && (a.Style.Contains(afsHidden))) ||
                (ProtectedProp.Contains(ppIsInvisible) && a.Width == 0);
    if (!prot) return false;
    if (!SuppressProtectNotify) NotifyProtected(par, chunk, false, offset);
    if (offset < chunk->Len || after || !allowNext) return true;
    if (chunk->Next) return TestAttrProtected(par, chunk->Next, 0, false);
    if (par->Next && par->Next->FirstLine) return TestAttrProtected(par->Next, par->Next->FirstLine, 0, false);
    return true;
}

bool TRtRTFText::IsProtectedAt(TParagraph* par, TLine* chunk, int offset) {
    if (ProtectionHook) return ProtectionHook(this, par, chunk, offset);
    if (!par || !chunk || ProtectionOff) return false;
    if (!par->Next && !chunk->Next && offset >= chunk->Len && !ProtectedProp.Contains(ppNoEditAfterProtection)) return false;
    offset = std::clamp(offset, 0, static_cast<int>(chunk->Len));
    if (ProtectedProp.Contains(ppInsertBetweenProtectedPar) && !chunk->Next && offset == chunk->Len) return false;
    if (((par->Flags & parProtected) && ProtectedProp.Contains(ppParProtected) && !InternalDeleting) ||
        ((par->Flags & parHidden) && !ShowHiddenParagraphs)) {
        NotifyProtected(par, chunk, true, offset);
        return true;
    }
    return TestAttrProtected(par, chunk, offset, true);
}

bool TRtRTFText::InsertChar(TParagraph* par, TLine* chunk, uint8_t ch, int position) {
    if (!par || !chunk) return false;
    if (IsProtectedAt(par, chunk, position)) return false;
    if (par->Flags & parIsCell) {
        TParObjectTable* t = FindParObjectTable(par);
        if (t && t->Span > 239) {
            if (OnBeep) OnBeep();
            return false;
        }
    }
    if (chunk->Len >= kMaxChunkChars) {
        // a full chunk: the new character starts a chunk of its own after it
        if (position < chunk->Len) SplitChunk(this, chunk, position);
        TLine* n = chunk;
        InsertLineAfter(n, 8);
        chunk = n;
        position = 0;
    }
    if (chunk->Capacity < chunk->Len + 4) ResizeLine(chunk, chunk->Len + 10);
    if (position < 0) position = 0;
    if (position < chunk->Len) {
        if (InsertMode) {
            std::memmove(chunk->Chars + position + 1, chunk->Chars + position, static_cast<size_t>(chunk->Len - position));
            if (chunk->Attrs) MoveAttrs(chunk->Attrs, position + 1, chunk->Attrs, chunk->Len - position + 1, position);
        }
        chunk->Chars[position] = static_cast<char>(ch);
        if (chunk->Attrs) chunk->Attrs[position] = WritingAttr;
        if (InsertMode) SetLen(chunk, chunk->Len + 1);
    } else {
        position = chunk->Len;
        chunk->Chars[position] = static_cast<char>(ch);
        if (chunk->Attrs) { chunk->Attrs[position] = WritingAttr; chunk->Attrs[position + 1] = WritingAttr; }
        SetLen(chunk, chunk->Len + 1);
    }
    chunk->Flags |= lineChanged;
    par->Flags |= parChanged;
    return true;
}

bool TRtRTFText::DeleteChar(TParagraph* par, TLine* chunk, int position) {
    if (!par || !chunk) return false;
    bool savedMode = InsertMode;
    InsertMode = false;
    bool prot = IsProtectedAt(par, chunk, position);
    InsertMode = savedMode;
    if (prot) return false;  // refused: the caller learns that nothing was deleted
    if (position == 0 && !chunk->Prev && !chunk->Next && chunk->Len == 0 && par->Prev && par->Next &&
        !(par->Flags & parIsCell)) {
        TParagraph* next = par->Next;
        next->Flags |= parChanged;
        if (CurPar == par) { CurPar = next; CurLine = next->FirstLine; CurPos = 0; }
        DeleteParagraph(par);
        return true;
    }
    if (position < chunk->Len) {
        if (chunk->Attrs && (chunk->Attrs[position].Style.Contains(afsDBCSOne)) && !InternalDeleting && position + 1 < chunk->Len)
            DeleteChar(par, chunk, position + 1);
        if (chunk->Attrs && (chunk->Attrs[position].Style.Contains(afsIsObject)) && chunk->Ch(position) == 1)
            if (TTextObj* o = FindTextObject(chunk->Attrs[position].ObjectId)) {
                o->Placed = false;
                if (o->Object) o->Object->HideControl();
            }
        std::memmove(chunk->Chars + position, chunk->Chars + position + 1, static_cast<size_t>(chunk->Len - position));
        if (chunk->Attrs) MoveAttrs(chunk->Attrs, position, chunk->Attrs, chunk->Len - position, position + 1);
        SetLen(chunk, chunk->Len - 1);
        chunk->Flags |= lineChanged;
        par->Flags |= parChanged;
        if (CurLine == chunk && CurPos > chunk->Len) CurPos = chunk->Len;
        return true;
    }
    if (chunk->Next) {
        TLine* n = chunk->Next;
        int drop = 0;
        if (n->Len > 0) {
            bool p = n->Attrs && IsProtectedAt(par, n, 0);
            drop = p ? 0 : 1;
        }
        int total = chunk->Len + n->Len - drop;
        if (total > kMaxChunkChars) return true;  // the chunk cannot grow: nothing changes
        if (chunk->Capacity < total + 4) ResizeLine(chunk, total + 30);
        std::memcpy(chunk->Chars + chunk->Len, n->Chars + drop, static_cast<size_t>(n->Len - drop));
        if (chunk->Attrs && n->Attrs) MoveAttrs(chunk->Attrs, chunk->Len, n->Attrs, n->Len - drop + 1, drop);
        SetLen(chunk, total);
        if (CurLine == n) { CurLine = chunk; CurPos = std::min<int>(chunk->Len, position + std::max(0, CurPos - drop)); }
        DeleteLine(par, n);
        chunk->Flags |= lineChanged;
        par->Flags |= parChanged;
        return true;
    }
    // end of the paragraph
    TParagraph* next = par->Next;
    if (!next || (par->Flags & parIsCell)) return true;
    bool wasEmpty = position == 0 && !par->FirstLine->Next && par->FirstLine->Len == 0;
    if ((next->Flags & parIsCell) || wasEmpty) {
        par->NumberStyle = next->NumberStyle;
        par->LayoutByte = next->LayoutByte;
        par->Alignment = next->Alignment;
        par->Flags = next->Flags;
        par->Border = next->Border;
        par->BorderWidth = next->BorderWidth;
        par->BorderColor = next->BorderColor;
        par->BorderColorLR = next->BorderColorLR;
        par->BorderSpace = next->BorderSpace;
        par->Tabs = next->Tabs;
        par->ShadingColors = next->ShadingColors;
        par->ParShading = next->ParShading;
        par->SpaceBefore = next->SpaceBefore;
        par->SpaceBetween = next->SpaceBetween;
        par->SpaceAfter = next->SpaceAfter;
        if (wasEmpty && !(next->Flags & parIsCell)) {
            par->IndentFirst = next->IndentFirst;
            par->IndentLeft = next->IndentLeft;
            par->IndentRight = next->IndentRight;
        }
    }
    std::unique_ptr<TParagraph> gone = UnlinkNode(par->Next);  // next leaves the chain
    if (std::unique_ptr<TLine> chunks = CutChain(gone->FirstLine)) LinkChainAfter(chunk, std::move(chunks));
    if (!par->ParObjects) par->ParObjects = gone->ParObjects.Take();
    if (CurPar == next) CurPar = par;
    FreeParagraph(std::move(gone));
    par->Flags |= parChanged;
    return true;
}

bool TRtRTFText::SplitParagraph(TParagraph* par, TLine* chunk, int position) {
    if (!par || !chunk) return false;
    if (IsProtectedAt(par, chunk, position)) return false;
    position = std::clamp(position, 0, static_cast<int>(chunk->Len));
    if (chunk->Attrs) {
        if (position > 0) chunk->Attrs[position - 1].Style.Exclude(afsWasChecked);
        chunk->Attrs[position].Style.Exclude(afsWasChecked);
    }
    int tail = chunk->Len - position;
    TParagraph* np = par;
    InsertParagraphAfter(np, tail + 30);
    par->Flags |= parChanged;
    np->Flags |= parChanged;
    TLine* nl = np->FirstLine;
    if (tail > 0) {
        std::memcpy(nl->Chars, chunk->Chars + position, static_cast<size_t>(tail));
        if (nl->Attrs && chunk->Attrs) MoveAttrs(nl->Attrs, 0, chunk->Attrs, tail + 1, position);
        SetLen(nl, tail);
    } else if (nl->Attrs && chunk->Attrs) {
        nl->Attrs[0] = chunk->Attrs[chunk->Len];
    }
    SetLen(chunk, position);
    chunk->Flags |= lineChanged;
    nl->Flags |= lineChanged;
    if (chunk->Next) LinkChainAfter(nl, CutChain(chunk->Next));
    if (CurLine == chunk && CurPos >= position) { CurPar = np; CurLine = nl; CurPos -= position; }
    else if (CurPar == par && CurLine && CurLine != chunk) {
        for (TLine* l = nl; l; l = l->Next)
            if (l == CurLine) CurPar = np;
    }
    return true;
}

void TRtRTFText::DeleteRange(TParagraph* sPar, TLine* sLine, int sPos, TParagraph* ePar, TLine* eLine, int ePos) {
    if (!sPar) { sPar = Paragraphs; sLine = sPar->FirstLine; sPos = 0; }
    if (!sLine) { sLine = sPar->FirstLine; sPos = 0; }
    if (!ePar) { ePar = LastParagraph(); eLine = LastChunk(ePar); ePos = eLine->Len; }
    if (!eLine) { eLine = LastChunk(ePar); ePos = eLine->Len; }
    int cursor = CursorPosition();
    // the cursor moves back by the deleted amount when it lies after the range
    int startAbs = 0, endAbs = 0;
    {
        int pos = 0;
        for (TParagraph* p = Paragraphs; p; p = p->Next) {
            int off = 0;
            for (TLine* l = p->FirstLine; l; l = l->Next) {
                if (l == sLine) startAbs = pos + off + sPos;
                if (l == eLine) endAbs = pos + off + ePos;
                off += l->Len;
            }
            pos += off + 1;
        }
    }
    if (CurPar) CurPar->Flags |= parChanged;
    struct Guard {
        TRtRTFText* t;
        bool saved;
        ~Guard() { t->InternalDeleting = saved; }
    } guard{this, InternalDeleting};
    InternalDeleting = true;
    if (sLine == eLine) {
        for (int i = sPos; i < ePos; ++i) DeleteChar(sPar, sLine, sPos);
    } else {
        if (sPar != ePar) {
            // the paragraphs between the two ends go (none when both ends lie in one paragraph)
            TParagraph* p = sPar->Next;
            while (p && p != ePar) {
                TParagraph* n = p->Next;
                DeleteParagraph(p);
                p = n;
            }
            // the end paragraph's chunks join the start paragraph, the end paragraph goes
            std::unique_ptr<TParagraph> gone = UnlinkNode(sPar->Next);
            LinkChainAfter(LastChunk(sPar), CutChain(gone->FirstLine));
            FreeParagraph(std::move(gone));
        }
        SetLen(sLine, sPos);
        sLine->Flags |= lineChanged;
        for (TLine* l = sLine->Next; l && l != eLine; l = l->Next) { SetLen(l, 0); l->Flags |= lineChanged; }
        for (int i = 0; i < ePos; ++i) DeleteChar(sPar, eLine, 0);
        // chunks the range emptied are dropped so that a fully deleted text is empty again
        for (TLine* l = sLine->Next; l;) {
            TLine* n = l->Next;
            if (l->Len == 0) DeleteLine(sPar, l);
            l = n;
        }
        if (sLine->Len == 0 && sLine->Next) {
            if (sLine->Prev) {
                DeleteLine(sPar, sLine);
            } else {
                if (CurLine == sLine) { CurLine = sLine->Next; CurPos = 0; }
                UnlinkNode(sPar->FirstLine);
            }
        }
        sPar->Flags |= parChanged;
    }
    if (cursor > endAbs) cursor -= endAbs - startAbs;
    else if (cursor > startAbs) cursor = startAbs;
    MoveCursorToOffset(cursor);
}

void TRtRTFText::InsertTextRun(const std::string& text, const TAttr& attr) {
    if (text.empty() || !CurPar || !CurLine) return;
    if (CurPos < CurLine->Len || CurLine->Next) SplitChunk(this, CurLine, CurPos);
    TLine* at = CurLine;
    for (size_t off = 0; off < text.size();) {
        int len = static_cast<int>(std::min<size_t>(text.size() - off, kMaxChunkChars));
        InsertLineAfter(at, len);
        std::memcpy(at->Chars, text.data() + off, static_cast<size_t>(len));
        if (at->Attrs)
            for (int i = 0; i <= len; ++i) at->Attrs[i] = attr;
        SetLen(at, len);
        at->Flags |= lineChanged;
        off += static_cast<size_t>(len);
    }
    CurLine = at;
    CurPos = at->Len;
    CurPar->Flags |= parChanged;
}

void TRtRTFText::InsertTextInParagraph(TParagraph* par, int offset, const TAttr* attr, const std::string& text) {
    if (text.empty() || !par) return;
    const TAttr& a = attr ? *attr : DefaultAttr;
    TLine* at = nullptr;  // the new chunks follow this one (nil: they come first)
    if (offset > 0) {
        TLine* l = par->FirstLine;
        while (l->Next && offset > l->Len) { offset -= l->Len; l = l->Next; }
        if (offset > l->Len) offset = l->Len;
        if (offset < l->Len) SplitChunk(this, l, offset);
        at = l;
    }
    for (size_t off = 0; off < text.size();) {
        int len = static_cast<int>(std::min<size_t>(text.size() - off, kMaxChunkChars));
        TLine* n = at;
        if (at) InsertLineAfter(n, len);
        else n = LinkChainFirst(par->FirstLine, NewLine(len));
        std::memcpy(n->Chars, text.data() + off, static_cast<size_t>(len));
        if (n->Attrs)
            for (int i = 0; i <= len; ++i) n->Attrs[i] = a;
        SetLen(n, len);
        n->Flags |= lineChanged;
        at = n;
        off += static_cast<size_t>(len);
    }
    par->Flags |= parChanged;
}

void TRtRTFText::DeleteCharsInParagraph(TParagraph* par, int offset, int count) {
    if (count < 1 || !par) return;
    auto splitAt = [&](int off) -> TLine* {
        // returns the chunk that starts at off (creating the split when needed)
        TLine* l = par->FirstLine;
        while (l && off > l->Len) { off -= l->Len; if (!l->Next) return nullptr; l = l->Next; }
        if (off == l->Len) return l->Next;
        if (off == 0) return l;
        return SplitChunk(this, l, off);
    };
    TLine* first = splitAt(offset);
    TLine* stop = splitAt(offset + count);
    for (TLine* l = first; l && l != stop; l = l->Next) { SetLen(l, 0); l->Flags |= lineChanged; }
    par->Flags |= parChanged;
    if (CurPar == par && CurLine && CurPos > CurLine->Len) CurPos = CurLine->Len;
}

int TRtRTFText::ReplaceChars(TParagraph* par, TLine* chunk, const TAttr* attr, int newCount, const char* text,
                             int oldCount, int index) {
    if (!chunk) return 0;
    index = std::clamp(index, 0, static_cast<int>(chunk->Len));
    if (oldCount > chunk->Len - index) oldCount = chunk->Len - index;
    if (oldCount < 0) oldCount = 0;
    TAttr a = attr ? *attr : (chunk->Attrs ? chunk->Attrs[index] : WritingAttr);
    if (newCount < 0) newCount = 0;
    if (chunk->Len - oldCount + newCount > kMaxChunkChars) newCount = kMaxChunkChars - (chunk->Len - oldCount);
    int diff = newCount - oldCount;
    if (diff > 0) {
        if (chunk->Capacity < chunk->Len + diff + 2) ResizeLine(chunk, chunk->Len + diff + 6);
        std::memmove(chunk->Chars + index + newCount, chunk->Chars + index + oldCount,
                     static_cast<size_t>(chunk->Len - index - oldCount));
        if (chunk->Attrs) MoveAttrs(chunk->Attrs, index + newCount, chunk->Attrs, chunk->Len - index - oldCount + 1, index + oldCount);
    } else if (diff < 0) {
        std::memmove(chunk->Chars + index + newCount, chunk->Chars + index + oldCount,
                     static_cast<size_t>(chunk->Len - index - oldCount));
        if (chunk->Attrs) MoveAttrs(chunk->Attrs, index + newCount, chunk->Attrs, chunk->Len - index - oldCount + 1, index + oldCount);
    }
    for (int i = 0; i < newCount; ++i) {
        chunk->Chars[index + i] = text ? text[i] : ' ';
        if (chunk->Attrs) chunk->Attrs[index + i] = a;
    }
    SetLen(chunk, chunk->Len + diff);
    chunk->Flags |= lineChanged;
    if (par) par->Flags |= parChanged;
    return diff;
}

void TRtRTFText::InsertString(TParagraph* par, TLine* chunk, const std::string& s, int countToReplace, int index) {
    ReplaceChars(par, chunk, nullptr, static_cast<int>(s.size()), s.data(), countToReplace, index);
}

bool TRtRTFText::InsertParagraphList(TParagraph*& par, TLine*& chunk, std::unique_ptr<TParagraph> list, int& offset) {
    if (!list) return false;
    if (IsEmpty()) {
        FreeParagraphList(Paragraphs.Link().Take());
        list->Prev = nullptr;
        TParagraph* first = list.get();
        Paragraphs.Link() = std::move(list);
        par = CurPar = first;
        chunk = CurLine = first->FirstLine;
        offset = CurPos = 0;
        return true;
    }
    if (!par || !chunk) return false;
    offset = std::clamp(offset, 0, static_cast<int>(chunk->Len));
    if (par->Flags & parIsCell) {
        bool emptyCell = offset == 0 && !par->FirstLine->Next && par->FirstLine->Len == 0;
        if (emptyCell) {
            par->IndentFirst = list->IndentFirst; par->IndentLeft = list->IndentLeft; par->IndentRight = list->IndentRight;
            par->SpaceBefore = list->SpaceBefore; par->SpaceAfter = list->SpaceAfter; par->SpaceBetween = list->SpaceBetween;
            par->Tabs = list->Tabs; par->ShadingColors = list->ShadingColors; par->ParShading = list->ParShading;
        }
        SplitChunk(this, chunk, offset);
        // the tail chain waits while the list's chunks follow the head part
        std::unique_ptr<TLine> tailChain = CutChain(chunk->Next);
        TLine* tail = tailChain.get();
        TLine* at = chunk;
        bool prevNonEmpty = false;
        TChainLink<TParagraph> pending(std::move(list));
        while (pending) {
            std::unique_ptr<TParagraph> p = UnlinkNode(pending);
            bool nonEmpty = ParLength(p.get()) > 0;
            if (prevNonEmpty && nonEmpty) {
                TLine* br = at;
                InsertLineAfter(br, 1);
                br->Chars[0] = 10;
                if (br->Attrs && at->Attrs) br->Attrs[0] = at->Attrs[at->Len > 0 ? at->Len - 1 : 0];
                SetLen(br, 1);
                at = br;
            }
            if (p->FirstLine) at = ChainLast(LinkChainAfter(at, CutChain(p->FirstLine)));
            prevNonEmpty = prevNonEmpty || nonEmpty;
            FreeParagraph(std::move(p));
        }
        LinkChainAfter(at, std::move(tailChain));
        par->Flags |= parChanged;
        chunk = tail;
        offset = 0;
        return true;
    }
    if ((list->Flags & parIsCell) && (par->Next || par->FirstLine->Len > 0) && (offset > 0 || chunk != par->FirstLine)) {
        SplitParagraph(par, chunk, offset);
        par = par->Next;
        chunk = par->FirstLine;
        offset = 0;
    }
    bool atStart = offset == 0 && chunk == par->FirstLine;
    TParagraph savedTarget = *par;
    SplitChunk(this, chunk, offset);
    std::unique_ptr<TLine> tailChain = CutChain(chunk->Next);
    TLine* tail = tailChain.get();
    // first inserted paragraph's chunks follow the head part
    if (list->FirstLine) LinkChainAfter(chunk, CutChain(list->FirstLine));
    if (atStart) {
        const int32_t parNumber = par->ParNumber;
        *par = *list;  // the fields only: par keeps its place, chunks and objects
        par->ParNumber = parNumber;
        if (!par->ParObjects && list->ParObjects) par->ParObjects = list->ParObjects.Take();
    }
    std::unique_ptr<TParagraph> rest = CutChain(list->Next);
    FreeParagraph(std::move(list));
    TParagraph* lastPar = par;
    if (rest) {
        for (TParagraph* p = rest.get(); p; p = p->Next) p->Flags |= parChanged;
        lastPar = ChainLast(LinkChainAfter(par, std::move(rest)));
    }
    if (lastPar != par && atStart) {
        lastPar->IndentFirst = savedTarget.IndentFirst; lastPar->IndentLeft = savedTarget.IndentLeft;
        lastPar->IndentRight = savedTarget.IndentRight; lastPar->SpaceBefore = savedTarget.SpaceBefore;
        lastPar->SpaceAfter = savedTarget.SpaceAfter; lastPar->SpaceBetween = savedTarget.SpaceBetween;
        lastPar->Tabs = savedTarget.Tabs; lastPar->ShadingColors = savedTarget.ShadingColors;
        lastPar->ParShading = savedTarget.ParShading;
    }
    TLine* l = LastChunk(lastPar);
    if (!l) lastPar->FirstLine = std::move(tailChain);
    else LinkChainAfter(l, std::move(tailChain));
    par->Flags |= parChanged;
    par = lastPar;
    chunk = tail;
    offset = 0;
    return true;
}

void TRtRTFText::ApplyProps(TParagraph* p, const TParProps& r, bool forCell) {
    if (!(r.Mask0 & 0x01)) {
        p->IndentFirst = static_cast<int16_t>(r.IndentFirst);
        p->IndentLeft = static_cast<int16_t>(r.IndentLeft);
        p->IndentRight = static_cast<int16_t>(r.IndentRight);
        p->SpaceBefore = static_cast<int16_t>(r.SpaceBefore);
        if (!forCell) p->SpaceAfter = static_cast<int16_t>(r.SpaceAfter);
        p->SpaceBetween = static_cast<int16_t>(r.SpaceBetween);
        p->Alignment = r.Alignment;
        p->Border = r.Border;
        p->BorderWidth = r.BorderWidth;
        p->BorderColorLR = r.BorderColorLR;
        p->BorderColor = r.BorderColor;
        p->BorderSpace = r.BorderSpace;
        if (!forCell) p->Tabs = r.TabSet;
        p->ShadingColors = r.Pattern;
        p->ParShading = r.ParShading;
        if (r.PageBreak && p->Prev) p->Flags |= parPageBreak;
        return;
    }
    if (r.Mask0 & 0x02) p->IndentFirst = static_cast<int16_t>(r.IndentFirst);
    if (r.Mask0 & 0x04) p->IndentLeft = static_cast<int16_t>(r.IndentLeft);
    if (r.Mask0 & 0x08) p->IndentRight = static_cast<int16_t>(r.IndentRight);
    if (r.Mask0 & 0x10) p->SpaceBefore = static_cast<int16_t>(r.SpaceBefore);
    if (r.Mask0 & 0x20) p->SpaceAfter = static_cast<int16_t>(r.SpaceAfter);
    if (r.Mask0 & 0x40) p->SpaceBetween = static_cast<int16_t>(r.SpaceBetween);
    if (r.Mask0 & 0x80) p->Flags |= parLineSpacingMultiple; else p->Flags &= ~parLineSpacingMultiple;
    if (r.Mask1 & 0x01) {
        p->Border = r.Border; p->BorderWidth = r.BorderWidth; p->BorderColorLR = r.BorderColorLR;
        p->BorderColor = r.BorderColor; p->BorderSpace = r.BorderSpace;
    }
    if (r.Mask1 & 0x02) p->Tabs = r.TabSet;
    if (r.Mask1 & 0x04) p->Flags |= parPageBreak; else p->Flags &= ~parPageBreak;
    if (r.Mask1 & 0x08) p->ShadingColors = r.Pattern;
    if (r.Mask1 & 0x10) p->ParShading = r.ParShading;
    if (r.Mask1 & 0x20) p->Alignment = r.Alignment;
    if (r.Mask1 & 0x80) {
        p->Tabs = 0;
        for (int i = 0; i < 6; ++i)
            if (r.TabPos[i] > 0) {
                int idx = Header->AddTabStop(r.TabPos[i], r.TabKind[i]);
                if (idx >= 0) IncludeTab(p->Tabs, idx);
            }
    }
    if (r.Mask2 & 0x01) {
        if (r.Protect) p->Flags |= parProtected; else p->Flags &= ~parProtected;
    }
}

void TRtRTFText::ApplyParProps(TParagraph* par, const TParProps& props) {
    if (!par) return;
    ApplyProps(par, props, false);
    par->Flags |= parChanged;
}

TParagraph* TRtRTFText::CellRowEnd(TParagraph* p) const {
    while (p && (p->Flags & parIsCell) && (p->Flags & parCellHasRight) && p->Next) p = p->Next;
    return p;
}

void TRtRTFText::AddParagraph(TParagraph*& par, const TParProps& props) {
    std::string text = props.TextPtr ? std::string(props.TextPtr) : props.Text;
    int len = static_cast<int>(std::min<size_t>(text.size(), 64000));
    bool loneEmpty = par && par == Paragraphs && !par->Next && !par->FirstLine->Next && par->FirstLine->Len == 0;
    if (!par) par = LastParagraph();
    if (!loneEmpty) {
        TParagraph* target = (par->Flags & parIsCell) ? CellRowEnd(par) : par;
        InsertParagraphAfter(target, len + 4);
        par = target;
    } else {
        ResizeLine(par->FirstLine, ChunkCapacityFor(len));
    }
    par->Flags |= parChanged;
    par->Flags &= ~(parCellHasLeft | parCellHasRight | parIsCell);
    ApplyProps(par, props, false);
    TLine* l = par->FirstLine;
    int n = std::min(len, l->Capacity - 1);
    std::memcpy(l->Chars, text.data(), static_cast<size_t>(n));
    if (l->Attrs)
        for (int i = 0; i <= l->Capacity; ++i) l->Attrs[i] = props.Attribute;
    par->ParAttr = props.Attribute;
    SetLen(l, n);
    l->Flags |= lineChanged;
}

bool TRtRTFText::AddTableRow(TParagraph*& par, int n, const TParProps* cells) {
    if (n < 1 || !cells) return false;
    struct Guard {
        TRtRTFText* t;
        bool saved;
        ~Guard() { t->BuildingTableRow = saved; }
    } guard{this, BuildingTableRow};
    BuildingTableRow = true;
    if (!par) par = LastParagraph();
    if (par->Flags & parIsCell) par = CellRowEnd(par);
    std::vector<int> widths(static_cast<size_t>(n)), starts(static_cast<size_t>(n));
    if (cells[0].CellWidth == 0) {
        for (int i = 0; i < n; ++i) widths[static_cast<size_t>(i)] = 255 / n + (i < 255 % n ? 1 : 0);
    } else {
        for (int i = 0; i < n; ++i) widths[static_cast<size_t>(i)] = cells[i].CellWidth;
    }
    int acc = 0;
    for (int i = 0; i < n; ++i) { starts[static_cast<size_t>(i)] = acc; acc += widths[static_cast<size_t>(i)]; }
    for (int i = 0; i < n; ++i) {
        const TParProps& c = cells[i];
        std::string text;
        if (c.Object) text.push_back('\x01');
        else if (c.TextPtr) text.assign(c.TextPtr);
        else text = c.Text;
        int len = static_cast<int>(std::min<size_t>(text.size(), 64000));
        bool loneEmpty = par == Paragraphs && !par->Next && !par->FirstLine->Next && par->FirstLine->Len == 0 &&
                         !(par->Flags & parIsCell);
        if (loneEmpty) {
            if (text.empty()) { text.assign(1, ' '); len = 1; }
            ResizeLine(par->FirstLine, ChunkCapacityFor(len));
            if (RowUndo) SaveUndo(par, 1, 2);
        } else {
            int32_t no = par->ParNumber;
            InsertParagraphAfter(par, len + 4);
            par->ParNumber = no + 1;
            if (RowUndo) SaveUndo(par, 8, 2);
        }
        par->Flags = parIsCell | parChanged;
        if (i < n - 1) par->Flags |= parCellHasRight;
        if (i > 0) par->Flags |= parCellHasLeft;
        par->Tabs = 0;
        TParObjectTable* t = GetParObjectTable(par);
        t->CellWidth = static_cast<uint8_t>(widths[static_cast<size_t>(i)]);
        t->CellStart = static_cast<uint8_t>(starts[static_cast<size_t>(i)]);
        t->CellName = c.CellName;
        t->CellCommand = c.CellCommand;
        t->CellFormat = c.CellFormat;
        t->TableId = TableDefs.LastNumber();
        if (i == n - 1 && !KeepCellWidths && t->CellStart + t->CellWidth < 255)
            t->CellWidth = static_cast<uint8_t>(255 - t->CellStart);
        if (c.Mask0 & 0x01) ApplyProps(par, c, false);
        else ApplyProps(par, c, true);
        par->Flags |= parIsCell | parChanged;
        TAttr a = c.Attributes ? c.Attributes[0] : c.Attribute;
        if (c.Object) {
            a.Style.Include(afsIsObject);
            a.ObjectId = static_cast<int16_t>(c.Object->Id);
        }
        par->ParAttr = a;
        TLine* l = par->FirstLine;
        int m = std::min(len, l->Capacity - 1);
        std::memcpy(l->Chars, text.data(), static_cast<size_t>(m));
        if (l->Attrs)
            for (int k = 0; k <= m; ++k) {
                l->Attrs[k] = (c.Attributes && !c.Object && k < m) ? c.Attributes[k] : a;
            }
        SetLen(l, m);
        l->Flags |= lineChanged;
    }
    return true;
}

void TRtRTFText::InsertParagraphText(int index, const std::string& text, const TAttr* attr, int length) {
    std::string t = text.substr(0, static_cast<size_t>(std::max(0, std::min<int>(length, static_cast<int>(text.size())))));
    TParagraph* p;
    if (index == 0) {
        if (IsEmpty()) {
            p = Paragraphs;
        } else {
            std::unique_ptr<TParagraph> made = AllocParagraph();
            made->FirstLine = NewLine(static_cast<int>(t.size()));
            p = LinkChainFirst(Paragraphs.Link(), std::move(made));
        }
    } else {
        TParagraph* after = ParagraphAt(index - 1);
        if (!after) after = LastParagraph();
        p = after;
        InsertParagraphAfter(p, static_cast<int>(t.size()));
    }
    TLine* l = p->FirstLine;
    if (l->Capacity < static_cast<int>(t.size()) + 2) ResizeLine(l, static_cast<int>(t.size()) + 4);
    std::memcpy(l->Chars, t.data(), t.size());
    if (l->Attrs)
        for (size_t i = 0; i <= t.size(); ++i) l->Attrs[i] = attr ? *attr : WritingAttr;
    SetLen(l, static_cast<int>(t.size()));
    p->Flags |= parChanged;
    Changed(1);
}

void TRtRTFText::ReplaceParagraphText(int index, const std::string& text, const TAttr* attr, int length) {
    TParagraph* p = ParagraphAt(index);
    if (!p) p = LastParagraph();
    if (!p) return;
    std::string t = text.substr(0, static_cast<size_t>(std::max(0, std::min<int>(length, static_cast<int>(text.size())))));
    FreeChunkChain(CutChain(p->FirstLine->Next), true);
    TLine* l = p->FirstLine;
    ObjectLeftText(l);
    if (l->Capacity < static_cast<int>(t.size()) + 2) ResizeLine(l, static_cast<int>(t.size()) + 4);
    std::memcpy(l->Chars, t.data(), t.size());
    if (l->Attrs)
        for (size_t i = 0; i <= t.size(); ++i) l->Attrs[i] = attr ? *attr : WritingAttr;
    SetLen(l, static_cast<int>(t.size()));
    l->Flags |= lineChanged;
    p->Flags |= parChanged;
    if (CurPar == p) { CurLine = l; CurPos = std::min<int>(CurPos, l->Len); }
    Changed(1);
}

void TRtRTFText::DeleteParagraphNumber(int index) {
    TParagraph* p = ParagraphAt(index);
    if (!p) return;
    if (p == Paragraphs && !p->Next) {
        ReplaceParagraphText(0, std::string(), nullptr, 0);
        return;
    }
    if (CurPar == p) {
        CurPar = p->Next ? p->Next : p->Prev;
        CurLine = CurPar->FirstLine;
        CurPos = 0;
    }
    DeleteParagraph(p);
    Changed(1);
}

}  // namespace richtext
