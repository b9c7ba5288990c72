// Typing at the cursor: the character loop of a typed string with printable characters,
// Backspace (8), Delete (127), Enter (13) and the page break (12), each recorded for undo first
// and laid out once per string (or before a carriage return), then the repaint of the changed
// lines, or of the whole window when the paragraph structure changed.
#include <algorithm>

#include "framework/core/flag_scope.h"
#include "richtext/document/rt_editor_base.h"
#include "richtext/editor/engine/input_engine.h"
#include "richtext/editor/engine/input_engine_p.h"

namespace richtext {

namespace {
bool Numbered(const TParagraph* p) { return p->NumberStyle != 0 || p->NumberLevel != 0; }
int32_t HeightSum(const TParagraph* p) {
    int32_t h = 0;
    for (const TLine* l = p->FirstLine; l; l = l->Next) h += l->Height;
    return h;
}

}  // namespace

void TRtRTFTextInput::TypeText(const std::string& text) {
    const size_t n = text.find('\0');
    InputText(n == std::string::npos ? text : text.substr(0, n), std::min(n, text.size()) < 2);
}

void TRtRTFTextInput::InputText(const std::string& text, bool repaint) {
    if (ReadOnly || DeletingSelection) return;
    struct Finally {
        TRtRTFTextInput* e;
        ~Finally() {
            e->Typing = false;
            if (e->OnAfterPaint) e->OnAfterPaint();
        }
    } finally{this};
    Typing = true;
    if (OnBeforePaint) OnBeforePaint();
    if (Paragraphs) {
        RenumberNeeded = false;
        const int kind = InputString(text);
        if (repaint && !ZoomBusy) {
            if (kind == 3 && !st_->Renumbered && RepaintBelowCursorParagraph()) {
                // the lines above the cursor paragraph did not change
            } else if (kind == 3 || st_->Renumbered) {
                Repaint();
            } else if (CurPar && ReadyToPaint && !(PaintMode & rtpmSuspended)) {
                for (TLine* l = CurPar->FirstLine; l; l = l->Next)
                    if (kind == 2 || (l->Flags & lineChanged)) PaintLine(CurPar, l);
                for (TLine* l = CurPar->FirstLine; l; l = l->Next) l->Flags &= ~lineChanged;
                PaintPositionedObjects();
            }
            ShowCursor();
        }
    }
    if (!ZoomBusy) CursorMoved();
}

bool TRtRTFTextInput::DeleteChars(int count) {
    bool result = false;
    for (int i = 0; i < count; ++i)
        if (DeleteChar(CurPar, CurLine, CurPos)) result = true;
    return result;
}

bool TRtRTFTextInput::HasTextSelection() const { return MarkedCount > 0 || (SelStartPar && SelEndPar); }

void TRtRTFTextInput::FireSaveForUndo(bool always) {
    if (!SaveForUNDO) return;
    if (always || HasTextSelection() || CurPar != st_->LastUndoPar) {
        SaveForUNDO(Editor);
        st_->LastUndoPar = CurPar;
    }
}

int TRtRTFTextInput::InputString(const std::string& text) {
    int kind = 0;
    st_->WholeWindow = false;
    st_->RepaintFrom = nullptr;
    st_->PageBreakTyped = false;
    st_->Renumbered = false;
    st_->Abort = false;
    st_->LayoutWaits = false;
    ForgetEdits();
    TypingInProgress = TypedSinceSpellCheck = ChangedSinceBoxCheck = true;
    ShowEmptyNumber = false;
    if (!ProgrammaticInput) WritingAttr.Style -= WrtStyle{afsIsInsertpoint, afsIsObject};
    if (!CurPar || !CurLine) {
        TypingInProgress = false;
        return 1;
    }
    for (size_t i = 0; i < text.size() && !st_->Abort; ++i) {
        const uint8_t c = static_cast<uint8_t>(text[i]);
        if (c == 0) break;
        const uint8_t next = i + 1 < text.size() ? static_cast<uint8_t>(text[i + 1]) : 0;
        int k = 0;
        switch (c) {
        case 8: k = TypeBackspace(); break;
        case 127: k = TypeDelete(); break;
        case 13: k = TypeEnter(false); break;
        case 12: k = TypePageBreak(next); break;
        default: k = TypeChar(c, next); break;
        }
        kind = std::max(kind, k);
        if (st_->WholeWindow) kind = 3;
        if (!CurPar || !CurLine) break;
    }
    if (RenumberNeeded) {
        RenumberParagraphs();
        st_->Renumbered = true;
    }
    if (st_->PageBreakTyped) {
        Reformat(static_cast<TParagraph*>(nullptr));
        ShowCursor();
        if (OnVertScrollBar) OnVertScrollBar();
        kind = 3;
    }
    kind = std::max(kind, 1);
    if (CurLine) CurLine->Flags |= lineChanged;
    TypingInProgress = false;
    PositionFromTyping = true;
    return kind;
}

void TRtRTFTextInput::NoteEdit(TParagraph* par, TLine* chunk, int from) {
    State& s = *st_;
    if (s.EditUnknown) return;
    if (!s.EditPar) {
        // a paragraph changed before the string came to it: where is not known
        if (!par || !chunk || (par->Flags & parChanged)) {
            s.EditUnknown = true;
            return;
        }
        s.EditPar = par;
        s.EditChunk = chunk;
        s.EditFrom = from;
    } else if (s.EditPar == par && s.EditChunk == chunk) {
        s.EditFrom = std::min(s.EditFrom, from);
    } else {
        s.EditUnknown = true;
    }
}

void TRtRTFTextInput::NoteUnknownEdit() { st_->EditUnknown = true; }

void TRtRTFTextInput::ForgetEdits() {
    st_->EditPar = nullptr;
    st_->EditChunk = nullptr;
    st_->EditFrom = 0;
    st_->EditUnknown = false;
}

// Lays out the cursor paragraph after a change: measured, rewrapped with comparison, the text
// reformatted when the paragraph's height changed. Answers the repaint kind.
int TRtRTFTextInput::LayoutCursorParagraph(bool forceReformat, bool withinParagraph) {
    if (!CurPar) return 3;
    st_->LayoutWaits = false;
    // Unless a selection went or paragraphs were split or joined in this string, only the
    // cursor paragraph changed since the last layout: the others keep their line heights.
    const bool onlyThis = (!forceReformat || withinParagraph) && !st_->WholeWindow &&
                          (!st_->RepaintFrom || st_->RepaintFrom == CurPar);
    struct Hint {
        TRtRTFTextInput& e;
        ~Hint() {
            e.OnlyParagraphChanged = nullptr;
            e.OnlyParagraphMeasured = false;
            e.WrapHint = TWrapHint();
            e.ForgetEdits();
        }
    } hint{*this};
    if (onlyThis) OnlyParagraphChanged = CurPar;
    // what this string changed, when it is one chunk of the cursor paragraph
    if (!st_->EditUnknown && st_->EditPar == CurPar) WrapHint = {CurPar, st_->EditChunk, st_->EditFrom};
    const int32_t before = HeightSum(CurPar);
    MeasureParagraph(CurPar);
    int kind = WrapParagraph(CurPar, true);
    if (CurLine) MeasureChunk(CurPar, CurLine);
    // the wrap measured every line of the paragraph (the ones it kept, when it last made them)
    OnlyParagraphMeasured = onlyThis;
    if (forceReformat || HeightSum(CurPar) != before) {
        Reformat(static_cast<TParagraph*>(nullptr));
        kind = 3;
        if (onlyThis) st_->RepaintFrom = CurPar;
        else st_->WholeWindow = true;
    }
    return kind;
}

// After a key changed the cursor paragraph's height and nothing else: everything from the
// paragraph's top down moved, the lines above it did not. False (nothing painted) where the
// whole window must be painted: another change, embedded objects (their places are kept by
// a whole-window pass), a table cell (its row is painted as a whole).
bool TRtRTFTextInput::RepaintBelowCursorParagraph() {
    TParagraph* par = st_->RepaintFrom;
    if (!par || par != CurPar || st_->WholeWindow || st_->PageBreakTyped || !par->FirstLine || IsCellPar(par) ||
        !TextObjects().empty() || !ReadyToPaint || ReformatPending || LayoutLock ||
        (PaintMode & (rtpmSuspended | rtpmOutput)))
        return false;
    SetLayoutMapMode(true);
    const int32_t windowH = ScreenToLayout(WindowHeight);
    const int32_t origY = IsRm1440() ? ScreenToLayout(OriginY) : OriginY;
    const int32_t y = std::max<int32_t>(0, origY + par->FirstLine->Top - par->FirstLine->GapAbove - ScrollY);
    if (y >= windowH) return true;
    PaintRectFrom(par, 0, y, windowH - y, ScreenToLayout(WindowWidth));
    return true;
}

int TRtRTFTextInput::TypeChar(uint8_t c, uint8_t next) {
    FireSaveForUndo(false);
    SaveUndo(CurPar, usText, ukInput);
    int kind = 0;
    if (HasTextSelection()) {
        NoteUnknownEdit();
        DeleteSelectedText();
        kind = 3;
        st_->WholeWindow = true;
        if (!CurPar || !CurLine) return kind;
    }
    CurPos = std::clamp(CurPos, 0, static_cast<int>(CurLine->Len));
    if (CurPos == 0 && CurLine->Len == 0 && Numbered(CurPar)) RenumberNeeded = true;
    // a full chunk passes the character on to a new chunk of its own
    if (CurLine->Len >= kMaxChunkChars - 1) NoteUnknownEdit();
    else NoteEdit(CurPar, CurLine, CurPos);
    CurPar->Flags |= parChanged;
    if (WritingAttr.Style.Contains(afsHidden) && !ProgrammaticInput && !ProgrammaticSelText) return kind;
    const bool last = next == 0 || next == 13;
    if (!InsertChar(CurPar, CurLine, c, CurPos)) {
        // Refused (protected text, a full table row): the cursor steps over the position all
        // the same, so the rest of the string lands after the protected character; it never
        // leaves its chunk. Characters of this string inserted before still wait for their
        // layout when the refused one ends the string.
        CurPos = std::min<int>(CurPos + 1, CurLine->Len);
        if (last && st_->LayoutWaits) kind = std::max(kind, LayoutCursorParagraph(false));
        return kind;
    }
    if (!last) {
        // more characters follow: layout waits for the end of the string
        ++CurPos;
        st_->LayoutWaits = true;
        return kind;
    }
    const int32_t scroll = HorzScroll;
    if (!(PaintMode & rtpmNoCursor)) CursorRight(1, false, true);
    else ++CurPos;
    kind = std::max(kind, LayoutCursorParagraph(c == 10, true));
    if (CurLine) CurLine->Flags |= lineChanged;
    CheckEditBox();
    kind = std::max(kind, 1);
    if (HorzScroll != scroll) {
        kind = 3;
        st_->WholeWindow = true;
    }
    return kind;
}

int TRtRTFTextInput::TypeBackspace() {
    FireSaveForUndo(false);
    if (HasTextSelection()) {
        NoteUnknownEdit();
        DeleteSelectedText();
        st_->WholeWindow = true;
        return 3;
    }
    if (CurPos > 0) {
        CurPos = std::min<int>(CurPos, CurLine->Len) - 1;
        return DeleteAtCursor();
    }
    ShowEmptyNumber = Numbered(CurPar);
    // edit-box chaining: the cursor leaves the box at its start
    if (!CurPar->Prev && !CurLine->Prev && Editor && Editor->EditBoxModes.Contains(rtemCheckCursorMovement) &&
        Editor->OnEditBoxCursorLeaves) {
        fw::TComponent* nextBox = nullptr;
        Editor->OnEditBoxCursorLeaves(Editor, true, nextBox, 8);
        if (auto* box = dynamic_cast<TRtCustomRtfEditClass*>(nextBox)) {
            box->InputCharAt(true, 0, Editor, 8);
            st_->Abort = true;
            return 0;
        }
    }
    const bool onlyChunkEmpty = !CurLine->Prev && !CurLine->Next && CurLine->Len == 0;
    if (onlyChunkEmpty && Numbered(CurPar) && (!CurPar->Prev || !CurPar->Prev->FirstLine || CurPar->Prev->FirstLine->Len != 0)) {
        // the first Backspace only ends the numbering; the paragraph stays
        NoteUnknownEdit();
        SaveUndo(CurPar, usAllAndText, ukDelete);
        CurPar->NumberStyle = 0;
        CurPar->NumberLevel = 0;
        CurPar->Flags |= parChanged;
        RenumberNeeded = true;
        LayoutCursorParagraph(true);
        return 3;
    }
    if (!CurLine->Prev && CurPar->Prev && !IsCellPar(CurPar)) {
        TParagraph* p = CurPar->Prev;
        bool skipped = false;
        while ((p->Flags & parHidden) && p->Prev) {
            p = p->Prev;
            skipped = true;
        }
        // (after a table the cursor goes to the end of its last cell: the deletion there joins
        // nothing, as a cell's end never takes the paragraph after the table)
        CurPar = p;
        CurLine = LastChunk(p);
        CurPos = CurLine->Len;
        if (skipped) CurPos = std::max(0, CurPos - 1);
        return DeleteAtCursor();
    }
    if (CurLine->Prev) {
        TLine* prev = CurLine->Prev;
        if (prev->Len > 0 && !IsProtectedAt(CurPar, prev, prev->Len - 1)) {
            SaveUndo(CurPar, usText, ukDelete);
            int at = prev->Len - 1;
            if (prev->Attrs && at > 0 && prev->Attrs[at].Style.Contains(afsDBCSTwo)) --at;
            TParagraph* par = CurPar;
            CurLine = prev;
            CurPos = at;
            NoteEdit(par, prev, at);
            DeleteChar(par, prev, at);
            CurPos = std::min<int>(at, CurLine->Len);
            LayoutCursorParagraph(true, true);
            return 3;
        }
        return 0;
    }
    // the start of the text or of a table cell: only a page break at the very start goes
    if (CurPar == Paragraphs && (CurPar->Flags & parPageBreak)) {
        SaveUndo(CurPar, usAllAndText, ukDelete);
        CurPar->Flags &= ~parPageBreak;
        if (CurPar->FirstLine && ReadyToPaint) PaintLine(CurPar, CurPar->FirstLine);
    }
    return 0;
}

int TRtRTFTextInput::TypeDelete() {
    DeletionChange = true;
    struct EndDeletion {
        bool& f;
        ~EndDeletion() { f = false; }
    } endDeletion{DeletionChange};
    if (SelectedObject && EditOptions.Contains(rtObjectDeletion)) {
        TTextObj* object = SelectedObject;
        const bool characterAnchored = object->Anchor == 0;
        DeleteTextObject(object->Id);
        SelectedObject = nullptr;
        if (!characterAnchored) {
            Repaint();
            st_->Abort = true;
            return 3;
        }
    }
    return DeleteAtCursor();
}

// What Delete does once no selected object took it (and what Backspace does once it has put
// the cursor before what it deletes): deletes the selection when there is one; else, at a
// paragraph's end, first steps over the hidden paragraphs that follow, then deletes the
// character or the paragraph end at the cursor.
int TRtRTFTextInput::DeleteAtCursor() {
    DeletionChange = true;
    FireSaveForUndo(false);
    if (HasTextSelection()) {
        NoteUnknownEdit();
        DeleteSelectedText();
        st_->WholeWindow = true;
        DeletionChange = false;
        return 3;
    }
    CurPos = std::clamp(CurPos, 0, static_cast<int>(CurLine->Len));
    const bool atParEnd = !CurLine->Next && CurPos >= CurLine->Len;
    if (atParEnd && CurPar->Next && (CurPar->Next->Flags & parHidden)) {
        TParagraph* p = CurPar->Next;
        while (p && (p->Flags & parHidden)) p = p->Next;
        if (p) {
            CurPar = p;
            CurLine = p->FirstLine;
            CurPos = 0;
        }
    }
    int kind = 0;
    const bool emptyChunk = CurLine->Len == 0 && CurPos == 0;
    if (!emptyChunk) {
        const bool atEnd = !CurLine->Next && CurPos >= CurLine->Len;
        TParagraph* next = CurPar->Next;
        if (atEnd && next && next->FirstLine && IsProtectedAt(next, next->FirstLine, 0)) {
            DeletionChange = false;
            return 0;
        }
        if (atEnd && IsCellPar(CurPar)) {
            // the end of a cell: nothing joins across the table's structure
            DeletionChange = false;
            return 0;
        }
        // joining the next paragraph may give this one the next one's formatting
        SaveUndo(CurPar, atEnd && next ? usAllAndText : usText, ukDelete);
        if (atEnd && next) SaveUndo(next, usDisappears, ukDelete);
        if (CurLine->Attrs && CurPos < CurLine->Len && CurPos > 0 && CurLine->Attrs[CurPos].Style.Contains(afsDBCSTwo))
            --CurPos;
        // within the paragraph the deletion changes this chunk (it takes the next chunk in
        // when the cursor stands at the chunk's end); at its end it joins the next paragraph
        if (atEnd && next) NoteUnknownEdit();
        else NoteEdit(CurPar, CurLine, CurPos);
        const uint16_t height = CurLine->Height;
        DeleteChars(1);
        if (CurLine && CurLine->Len == 0 && CurLine == CurPar->FirstLine) CurPar->ParAttr = WritingAttr;
        kind = LayoutCursorParagraph(atEnd && next);
        if (CurLine && CurLine->Height != height) kind = 3;
        CursorMoved();
        if (OnCaretMoved) OnCaretMoved();
    } else {
        NoteUnknownEdit();
        if (Numbered(CurPar)) RenumberNeeded = true;
        TParagraph* next = CurPar->Next;
        if (CurLine->Next || next) {
            const bool atEnd = !CurLine->Next;
            if (!(atEnd && next && next->FirstLine && IsProtectedAt(next, next->FirstLine, 0)) && !IsCellPar(CurPar)) {
                const bool vanishes = !CurLine->Prev && !CurLine->Next && CurPar->Prev && next;
                if (vanishes) {
                    // the empty paragraph itself goes; the next one takes the cursor
                    const int number = CountParagraphsUpTo(Paragraphs, CurPar);
                    SaveUndo(CurPar, usDisappears, ukDelete);
                    if (DeleteChars(1)) ShiftParAnchors(number + 1, false);
                } else {
                    if (atEnd && next) SaveUndo(next, usDisappears, ukDelete);
                    SaveUndo(CurPar, atEnd ? usAllAndText : usText, ukDelete);
                    const int number = CountParagraphsUpTo(Paragraphs, CurPar);
                    if (DeleteChars(1) && atEnd) ShiftParAnchors(number + 1, false);
                }
                if (CurPar) {
                    MeasureParagraph(CurPar);
                    WrapParagraph(CurPar, true);
                }
            }
        } else {
            // an empty last paragraph loses its numbering, borders, shading and flags; a table cell
            // keeps what makes it a cell, so a table that ends the text stays whole
            SaveUndo(CurPar, usAllAndText, ukDelete);
            const bool cell = IsCellPar(CurPar);
            if (!cell) {
                FreeParObjects(CurPar);
                CurPar->Border = 0;
                CurPar->Flags = 0;
            } else {
                CurPar->Flags &= parIsCell | parCellHasLeft | parCellHasRight;
            }
            CurPar->LayoutByte = 0;
            CurPar->ShadingColors = 0;
            CurPar->ParShading = 0;
            CurPar->NumberStyle = 0;
            CurPar->NumberLevel = 0;
            CurPar->Flags |= parChanged;
            MeasureParagraph(CurPar);
            WrapParagraph(CurPar, true);
        }
        kind = 3;
        st_->WholeWindow = true;
        Reformat(static_cast<TParagraph*>(nullptr));
        CursorMoved();
        RequestUpdate(3);
        if (OnCaretMoved) OnCaretMoved();
    }
    CheckEditBox();
    DeletionChange = false;
    return kind;
}

int TRtRTFTextInput::TypeEnter(bool pageBreak) {
    if (SaveForUNDO) {
        SaveForUNDO(Editor);
        st_->LastUndoPar = CurPar;
    }
    int kind = 0;
    if (HasTextSelection()) {
        NoteUnknownEdit();
        DeleteSelectedText();
        kind = 3;
        st_->WholeWindow = true;
        if (!CurPar || !CurLine) return kind;
    }
    ShowEmptyNumber = true;
    if (Numbered(CurPar)) RenumberNeeded = true;
    CurPos = std::clamp(CurPos, 0, static_cast<int>(CurLine->Len));
    const bool textStart = CurPar == Paragraphs && CurLine == CurPar->FirstLine && CurPos == 0;
    if (IsCellPar(CurPar) && !textStart) {
        // a cell holds one paragraph: Enter breaks the line inside it
        return std::max(kind, TypeChar(10, 0));
    }
    if (textStart && !IsEmpty()) {
        fw::FlagScope protection(ProtectionOff, ProtectionOff || ProtectedProp.Contains(ppInsertBetweenProtectedPar));
        TParagraph* old = Paragraphs;
        SaveUndo(old, usAllAndText, ukInput);
        old->ParAttr = WritingAttr;
        InsertParagraphText(0, std::string(), &WritingAttr, 0);
        TParagraph* np = Paragraphs;
        SaveUndo(np, usCreated, ukInput);
        ShiftParAnchors(0, true);
        np->ParAttr = WritingAttr;
        np->IndentLeft = old->IndentLeft;
        np->IndentRight = old->IndentRight;
        np->IndentFirst = old->IndentFirst;
        np->SpaceBefore = old->SpaceBefore;
        // a cell's space after belongs to the row; the paragraph above the table does not take it
        np->SpaceAfter = IsCellPar(old) ? 0 : old->SpaceAfter;
        np->SpaceBetween = old->SpaceBetween;
        np->Tabs = old->Tabs;
        if (IsBand(old)) {
            np->Alignment = 0;
            np->ShadingColors = 0;
            np->ParShading = 0;
            np->ParId = 0;
            np->Flags &= ~parProtected;
        } else {
            np->Alignment = old->Alignment;
            np->ParId = old->ParId;
        }
        if (pageBreak) old->Flags |= parPageBreak;
        np->Flags |= parChanged;
        MeasureParagraph(np);
        WrapParagraph(np, false);
        Reformat(static_cast<TParagraph*>(nullptr));
        CurPar = old;
        CurLine = old->FirstLine;
        CurPos = 0;
        if (OnNewParCreatedEvent) OnNewParCreatedEvent(this);
        kind = 3;
        st_->WholeWindow = true;
    } else {
        const bool band = IsBand(CurPar);
        fw::FlagScope protection(ProtectionOff, ProtectionOff || band);
        if (band && CurPar->Prev && IsCellPar(CurPar->Prev)) {
            CurPar = CurPar->Prev;
            CurLine = LastChunk(CurPar);
            CurPos = CurLine->Len;
        }
        SaveUndo(CurPar, usAllAndText, ukInput);
        if (CurPos == 0 && CurLine == CurPar->FirstLine) CurPar->ParAttr = WritingAttr;
        TParagraph* first = CurPar;
        const int number = CountParagraphsUpTo(Paragraphs, first);
        // The split shortens one chunk of a paragraph laid out before and moves the chunks
        // after it away: the wrap of what stays starts near the split.
        const bool firstLaidOut = !(first->Flags & parChanged);
        TLine* splitChunk = CurLine;
        const int splitAt = CurPos;
        if (SplitParagraph(first, CurLine, CurPos)) {
            TParagraph* np = first->Next;
            ShiftParAnchors(number + 1, true);
            SaveUndo(np, usCreated, ukInput);
            if (firstLaidOut) WrapHint = {first, splitChunk, splitAt};
            WrapParagraph(first, false);
            CurPar = np;
            CurLine = np->FirstLine;
            CurPos = 0;
            CaretX = 0;
            if (CurLine->Len == 0 && !CurLine->Next) np->ParAttr = WritingAttr;
            if (pageBreak) np->Flags |= parPageBreak;
            else np->Flags &= ~parPageBreak;
            // again with the cursor in the new paragraph; nothing changed since the last wrap
            if (firstLaidOut) {
                TLine* last = LastChunk(first);
                WrapHint = {first, last, last->Len};
            }
            WrapParagraph(first, false);
            if (!ReflowAroundObjects(first)) {
                MeasureParagraph(np);
                WrapParagraph(np, false);
                Reformat(static_cast<TParagraph*>(nullptr));
            }
            if (OnNewParCreatedEvent) OnNewParCreatedEvent(this);
            kind = 3;
            st_->WholeWindow = true;
            if (band) {
                np->Flags &= ~parProtected;
                np->Alignment = 0;
                np->ShadingColors = 0;
                np->ParShading = 0;
                np->ParId = 0;
                np->Border = 0;
            }
        }
    }
    if (CurLine && CurLine->Attrs && CurLine->Len == 0) CurLine->Attrs[0] = WritingAttr;
    // what follows in the string is told afresh (a paragraph left unlaid out says so itself)
    ForgetEdits();
    if (CheckEditBox()) st_->Abort = true;
    return kind;
}

int TRtRTFTextInput::TypePageBreak(uint8_t next) {
    st_->PageBreakTyped = true;
    int kind = 0;
    CurPos = std::clamp(CurPos, 0, static_cast<int>(CurLine->Len));
    if (CurPos == 0 && CurLine == CurPar->FirstLine && ((CurPar->Flags & parPageBreak) || CurPar == Paragraphs) &&
        !IsCellPar(CurPar)) {
        // a blank first, so that the break falls after it
        kind = TypeChar(' ', 0);
    }
    if (IsCellPar(CurPar)) {
        TParagraph* first = CurPar;
        while ((first->Flags & parCellHasLeft) && first->Prev) first = first->Prev;
        SaveUndo(first, usAllAndText, ukInput);
        first->Flags ^= parPageBreak;
        first->Flags |= parChanged;
        Repaint();
        return std::max(kind, 3);
    }
    (void)next;
    return std::max(kind, TypeEnter(true));
}

}  // namespace richtext
