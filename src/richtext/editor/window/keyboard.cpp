// Keys, shortcuts, typed-ahead characters and text input of the editor window, and the
// writing attribute that follows the cursor. KeyDown moves, selects, deletes and reaches the
// clipboard and undo; KeyPress types. Characters that arrive while further keys are already
// waiting are collected (at most ten) and typed in one go; they are also typed once the keys
// stop coming, before a click and before the focus leaves, so none lands at a later cursor
// position. Text from the platform's input methods arrives through the framework as cp1252
// characters (a character cp1252 cannot hold is refused there with a beep).
#include <algorithm>

#include "framework/core/flag_scope.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/window_api.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/window/rt_edit.h"
#include "richtext/editor/window/rt_edit_p.h"

namespace richtext {

namespace {

bool ShiftHeld() { return fw::GetKeyState(fw::VK_SHIFT) < 0; }

// The keys KeyDown acts on: before one of them the typed-ahead characters are typed, so the
// key works on the text as the teacher typed it.
bool ActingKey(uint16_t key, fw::TShiftState shift) {
    switch (key) {
    case fw::VK_BACK: case fw::VK_TAB: case fw::VK_RETURN: case fw::VK_PRIOR: case fw::VK_NEXT: case fw::VK_END:
    case fw::VK_HOME: case fw::VK_LEFT: case fw::VK_UP: case fw::VK_RIGHT: case fw::VK_DOWN: case fw::VK_INSERT:
    case fw::VK_DELETE: return true;
    default: return shift.Contains(fw::ssCtrl) || shift.Contains(fw::ssAlt);
    }
}

// The source character of the writing attribute stands for an object, a footnote or an insert
// point: the attribute must not point at that object.
bool ObjectLike(const TAttr& a) {
    return a.Style.Contains(afsIsObject) || a.Style.Contains(afsIsFootnote) || a.Style.Contains(afsIsInsertpoint);
}

}  // namespace

int TRtCustomRtfEdit::TypeAheadCount() const { return st_->TypeAheadCount; }
bool TRtCustomRtfEdit::KeyDeleting() const { return st_->KeyDeletion; }
bool TRtCustomRtfEdit::DeletePending() const { return st_->DeletePending; }
void TRtCustomRtfEdit::SetDeletePending(bool value) { st_->DeletePending = value; }

// ---- the writing attribute ----

namespace {

// The rule works on the engine alone, so the hook needs nothing of the control (it stays safe
// while the control is taken down).
void WritingAttrFollowsCursor(TRtEditorEngine& e) {
    if (e.PositionFromTyping) return;
    const bool rich = e.MemoryFormat() == TRtMemoryFormat::fmRichText;
    TParagraph* par = e.CurPar;
    TLine* line = e.CurLine;
    if (rich && par && line) {
        e.CurPos = std::clamp(e.CurPos, 0, static_cast<int>(line->Len));
        const int pos = e.CurPos;
        TAttr src = e.WritingAttr;
        bool found = false;
        if (line->Len > 0 && line->Attrs) {
            const int i = pos > 0 ? pos - 1 : 0;
            src = line->Attrs[i];
            found = true;
            const uint8_t before = line->Ch(i);
            // after a blank or tab the next word's look continues, unless the teacher is typing
            if (pos > 0 && (before == ' ' || before == '\t') && pos < line->Len && !e.Typing && !e.TypingInProgress)
                src = line->Attrs[pos];
        } else {
            for (TLine* l = line->Prev; l && !found; l = l->Prev)
                if (l->Len > 0 && l->Attrs) {
                    src = l->Attrs[l->Len - 1];
                    found = true;
                }
        }
        if (!found) {
            // an empty paragraph: its own mark, else the nearest earlier paragraph with text,
            // else the first character record of the text
            if (par->ParAttr.Size != 0) {
                src = par->ParAttr;
                found = true;
            }
            for (TParagraph* p = par->Prev; p && !found; p = p->Prev) {
                if (!p->FirstLine || p->FirstLine->Len == 0) continue;
                TLine* last = TRtRTFText::LastChunk(p);
                if (last && last->Len > 0 && last->Attrs) src = last->Attrs[last->Len - 1];
                else src = p->ParAttr;
                found = true;
            }
            if (!found && e.Paragraphs && e.Paragraphs->FirstLine && e.Paragraphs->FirstLine->Attrs &&
                e.Paragraphs->FirstLine->Capacity > 0) {
                src = e.Paragraphs->FirstLine->Attrs[0];
                found = true;
            }
        }
        if (found) {
            TAttr copy = src;
            e.SelectAttrFont(&copy, par);
            e.WritingAttr = src;
            e.RequestUpdate(1);  // the character tools show the new attribute
            e.MeasureAttr(e.WritingAttr);
            if (e.ProtectedProp.Contains(ppDontUseAttrOfProtected)) {
                WrtStyle& st = e.WritingAttr.Style;
                if (e.ProtectedProp.Contains(ppProtected)) st.Exclude(afsProtected);
                if (e.ProtectedProp.Contains(ppIsInsertpoint)) st.Exclude(afsIsInsertpoint);
                if (e.ProtectedProp.Contains(ppAutomatic)) st.Exclude(afsAutomatic);
                if (e.ProtectedProp.Contains(ppHidden)) st.Exclude(afsHidden);
            }
        }
        if (!e.ProgrammaticInput) {
            WrtStyle& st = e.WritingAttr.Style;
            st -= WrtStyle{afsAutomatic, afsIsInsertpoint, afsIsFootnote, afsIsObject};
            if (e.HiddenTextAttr.Hidden()) st.Exclude(afsHidden);
            if (e.ProtectedProp.Contains(ppProtected)) st.Exclude(afsProtected);
            if (found && ObjectLike(src)) e.WritingAttr.ObjectId = 0;
            if (!line->Next && pos >= line->Len) st.Exclude(afsBookmark);
        }
    }
    // typed text never inherits a spelling mark or a hyphenation point
    e.WritingAttr.Style -= WrtStyle{afsHyphen, afsWasChecked, afsMisSpelled};
}

}  // namespace

void TRtCustomRtfEdit::UpdateWritingAttr() { WritingAttrFollowsCursor(Engine()); }

void TRtCustomRtfEdit::BindKeyboardHooks() {
    Engine().OnCursorMovedHook = [](TRtRTFTextInput* engine) {
        if (engine) WritingAttrFollowsCursor(*engine);
    };
}

// ---- typed-ahead characters ----

void TRtCustomRtfEdit::FlushTypeAhead() {
    State& s = *st_;
    if (s.TypeAheadCount <= 0) return;
    const std::string text(s.TypeAhead, static_cast<size_t>(s.TypeAheadCount));
    s.TypeAheadCount = 0;
    TRtEditorEngine& e = Engine();
    e.WritingAttr.Style.Exclude(afsHidden);
    e.InputText(text, true);
    DoChange();
}

// ---- KeyDown ----

void TRtCustomRtfEdit::KeyDown(uint16_t& Key, fw::TShiftState Shift) {
    TRtCustomRtfEditPrint::KeyDown(Key, Shift);
    if (!Focused() || !Visible() || Key == 0) return;
    if (ActingKey(Key, Shift)) FlushTypeAhead();
    TRtEditorEngine& e = Engine();
    State& s = *st_;
    const bool shift = Shift.Contains(fw::ssShift), ctrl = Shift.Contains(fw::ssCtrl), alt = Shift.Contains(fw::ssAlt);
    const bool ctrlAlone = ctrl && !shift && !alt;
    const bool editable = !e.EditOptions.Contains(rtNoEditOutsideTable) || (e.CurPar && (e.CurPar->Flags & parIsCell));
    // Collapses the selection to the cursor and extends it one word, for deleting that word.
    auto deleteWord = [&](bool left) {
        fw::FlagScope word(s.WordDeleting, true);
        if (!e.CurPar || !e.CurLine) return;
        e.SetCursor(e.CurPar, e.CurLine, e.CurPos, false, true);
        e.SelectionStarted = true;
        if (left) e.CursorWordLeft(1, true, true);
        else e.CursorWordRight(1, true, true);
        e.DeleteSelectedText();
        e.ShowCursor();
    };
    auto undo = [&] {
        e.Undo();
        e.ReformatAll();
        e.Repaint();
        e.ShowCursor();
        e.CursorMoved();
        UpdateVertScrollBar();
    };
    auto move = [&](int kind, bool extend) {
        e.MoveCursor(kind, extend);
        e.NextUndoGroup();
    };
    switch (Key) {
    case fw::VK_BACK: {
        fw::FlagScope deleting(s.KeyDeletion, true);
        if (!editable || !CanEdit()) return;
        if (alt && e.EditOptions.Contains(rtActivateUndoHotkey)) undo();
        else if (ctrl && !shift) deleteWord(true);
        else e.TypeText(std::string(1, '\x08'));
        DoChange();
        return;
    }
    case fw::VK_TAB: {
        if (e.EditOptions.Contains(rtSpreadsheetCursorMovement) && e.CurPar && (e.CurPar->Flags & parIsCell)) {
            if (ctrlAlone) {
                if (CanEdit()) {
                    e.TypeText("\t");
                    DoChange();
                }
                return;
            }
            TParagraph* to = (shift && !ctrl && !alt) ? e.CurPar->Prev : e.CurPar->Next.get();
            if (to && to->FirstLine) {
                e.SetCursor(nullptr, nullptr, 0, false, true);
                e.PositionFromTyping = false;
                e.CurPar = to;
                e.CurLine = to->FirstLine.get();
                e.CurPos = 0;
                e.SetCursor(e.CurPar, e.CurLine, 0, false, true);
                e.CursorMoved();
                e.ShowCursor();
                e.NextUndoGroup();
            }
            return;
        }
        if (!editable) return;
        if (shift) {
            if (ShiftTabPressed) ShiftTabPressed(this);
            return;
        }
        if (ctrl && CtrlTabPressed) {
            CtrlTabPressed(this);
            return;
        }
        if (Shift.Empty() && CanEdit()) {
            e.TypeText("\t");
            DoChange();
        }
        return;
    }
    case fw::VK_RETURN:
        if (ctrl && editable && CanEdit()) {
            e.TypeText(std::string(1, '\x0C'));
            Key = 0;
            DoChange();
        }
        return;
    case fw::VK_PRIOR:
    case fw::VK_NEXT:
        if (ctrl) e.VScroll(Key == fw::VK_PRIOR ? fw::SB_PAGEUP : fw::SB_PAGEDOWN, 0);
        else move(Key == fw::VK_PRIOR ? mcPageUp : mcPageDown, shift);
        return;
    case fw::VK_END: move(ctrl ? mcTextEnd : mcLineEnd, shift); return;
    case fw::VK_HOME: move(ctrl ? mcTextStart : mcLineStart, shift); return;
    case fw::VK_LEFT:
    case fw::VK_RIGHT: {
        if (!shift) HideSelection();
        const bool left = Key == fw::VK_LEFT;
        move(ctrl ? (left ? mcWordLeft : mcWordRight) : (left ? mcLeft : mcRight), shift);
        return;
    }
    case fw::VK_UP:
        if (!shift) HideSelection();
        if (shift && e.CurPar && e.CurLine && !e.CurPar->Prev && !e.CurLine->Prev) move(mcTextStart, true);
        else move(mcUp, shift);
        return;
    case fw::VK_DOWN:
        if (!shift) HideSelection();
        if (shift && e.CurPar && e.CurLine && !e.CurPar->Next && !e.CurLine->Next) move(mcTextEnd, true);
        else move(mcDown, shift);
        return;
    case fw::VK_INSERT:
        if (ctrl) {
            CopyToClipboard();
        } else if (shift) {
            // the paste itself refuses a read-only text and places outside a table where only
            // tables may be edited, and reports its change
            PasteFromClipboard();
        } else {
            e.InsertMode = e.EditOptions.Contains(rtAlwaysInsert) ? true : !e.InsertMode;
            e.UpdateCaret();
        }
        return;
    case fw::VK_DELETE: {
        fw::FlagScope deleting(s.KeyDeletion, true);
        if (!editable) return;
        if (CanEdit()) {
            s.DeletePending = true;
            if (ctrl && !shift) {
                deleteWord(false);
                DoChange();
            } else if (shift) {
                CutToClipboard();
                DoChange();
            } else if (CanEdit()) {
                e.TypeText(std::string(1, '\x7F'));
                DoChange();
            }
        }
        if (e.CurPar && e.CurLine) e.SetCursor(e.CurPar, e.CurLine, e.CurPos, false, true);
        return;
    }
    default: break;
    }
    // Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z: handled here and swallowed, so they work whether or not
    // the platform sends a control character for them.
    if (ctrlAlone && (Key == 'C' || Key == 'V' || Key == 'X')) {
        char ch = static_cast<char>(Key - 'A' + 1);
        KeyPress(ch);
        Key = 0;
        return;
    }
    if (ctrlAlone && Key == 'Z') {
        if (editable && e.EditOptions.Contains(rtActivateUndoHotkey) && CanEdit()) {
            undo();
            DoChange();
        }
        Key = 0;
    }
}

// ---- KeyPress ----

void TRtCustomRtfEdit::KeyPress(char& Key) {
    TRtCustomRtfEditPrint::KeyPress(Key);
    TRtEditorEngine& e = Engine();
    State& s = *st_;
    const bool editable = !e.EditOptions.Contains(rtNoEditOutsideTable) || (e.CurPar && (e.CurPar->Flags & parIsCell));
    if (!editable || !Focused() || !Visible() || Key == 0) return;
    auto k = static_cast<uint8_t>(Key);
    if ((k == 3 || k == 22 || k == 24) && !ShiftHeld()) {
        FlushTypeAhead();
        if (k == 3) {
            CopyToClipboard();
        } else {
            // The permission is asked for its undo copy; the paste and the cut decide themselves
            // what a read-only text allows (a cut there only copies).
            CanEdit();
            if (k == 22) {
                PasteFromClipboard();
            } else {
                CutToClipboard();
                e.Repaint();
            }
            DoChange();
        }
        Key = 0;
        return;
    }
    if (k == 27 && e.HasSelection()) {
        FlushTypeAhead();
        e.SetCursor(e.CurPar, e.CurLine, e.CurPos, false, true);
        e.Repaint();
    }
    if ((k < 32 && k != 13) || k == 127) return;
    if (!CanEdit()) return;
    if (AfterCompleteWordEvent && IsWordDelimiter(k)) {
        AfterCompleteWordEvent(this, Key);
        k = static_cast<uint8_t>(Key);
        if (k == 0) return;
    }
    const bool bufferable = k > 32 || (s.TypeAheadCount > 0 && static_cast<uint8_t>(s.TypeAhead[s.TypeAheadCount - 1]) <= 32);
    if (s.TypeAheadCount < 10 && bufferable) {
        fw::TMsg waiting;
        if (fw::PeekMessage(waiting, Handle(), fw::WM_KEYDOWN, fw::WM_CHAR, fw::PM_NOREMOVE)) {
            s.TypeAhead[s.TypeAheadCount++] = static_cast<char>(k);
            // typed at the latest when the keys stop coming
            if (!s.TypeAheadPosted) s.TypeAheadPosted = fw::PostMessage(Handle(), WM_RT_TYPEAHEAD);
            return;
        }
    }
    if (k == 13 && ShiftHeld()) k = 10;
    if (k == 13) e.NextUndoGroup();
    e.WritingAttr.Style.Exclude(afsHidden);
    if (k >= 32) {
        std::string text(s.TypeAhead, static_cast<size_t>(s.TypeAheadCount));
        text.push_back(static_cast<char>(k));
        s.TypeAheadCount = 0;
        e.InputText(text, true);
    } else {
        if (s.TypeAheadCount > 0) {
            const std::string text(s.TypeAhead, static_cast<size_t>(s.TypeAheadCount));
            s.TypeAheadCount = 0;
            e.InputString(text);
        }
        e.InputText(std::string(1, static_cast<char>(k)), true);
    }
    s.TypeAheadCount = 0;
    DoChange();
}

}  // namespace richtext
