// Cursor movement of the editing layer: by character, word, line, page and to the ends of the
// text, with the desired column kept by vertical moves, Shift-movements that extend the
// selection, spreadsheet movement between table cells and the chaining of edit boxes; the
// engine's positioning overrides; and the character-position walkers of the programming
// interface.
#include <algorithm>

#include "richtext/document/rt_editor_base.h"
#include "richtext/editor/engine/input_engine.h"
#include "richtext/editor/engine/input_engine_p.h"

namespace richtext {

namespace {
bool IsHidden(const TParagraph* p) { return p->Flags & parHidden; }
bool IsBlank(uint8_t c) { return c == ' ' || c == 9; }
int CharClass(uint8_t c) { return IsWordDelimiter(c) ? 1 : 0; }
}  // namespace

// Offers the movement to the next or previous box of an edit-box chain; true when another box
// took the cursor.
bool TRtRTFTextInput::LeaveBox(bool up, char key) {
    if (!Editor || !Editor->EditBoxModes.Contains(rtemCheckCursorMovement) || !Editor->OnEditBoxCursorLeaves) return false;
    fw::TComponent* next = nullptr;
    Editor->OnEditBoxCursorLeaves(Editor, up, next, key);
    auto* box = dynamic_cast<TRtCustomRtfEditClass*>(next);
    if (!box) return false;
    box->InputCharAt(up, 0, Editor, key);
    return true;
}

bool TRtRTFTextInput::BeginMove() {
    PositionFromTyping = false;
    if (PaintMode & rtpmNoCursor) return false;
    CheckCursorParagraphSpelling();
    return CurPar && CurLine;
}

void TRtRTFTextInput::StartSelection(bool extend, bool repaint) {
    if (!extend) {
        SelectionStarted = false;
        return;
    }
    if (!SelectionStarted) {
        SetCursor(CurPar, CurLine, CurPos, false, repaint);
        SelectionStarted = true;
    }
}

void TRtRTFTextInput::EndMove(bool extend, bool show) {
    if (extend) SetCursor(CurPar, CurLine, CurPos, true, true);
    CursorMoved();
    if (show) {
        ShowCursor();
    } else {
        CaretX = XOfOffset(CurPar, CurLine, CurPos);
        UpdateCaretMetrics();
        if (OnCaretMoved) OnCaretMoved();
    }
}

// The column vertical moves keep: where a horizontal move or a click left the caret.
void TRtRTFTextInput::KeepColumn() {
    if (CurPar && CurLine) DesiredX = XOfOffset(CurPar, CurLine, CurPos);
}

void TRtRTFTextInput::CursorUp(int count, bool extend, bool show, bool cellMove) {
    if (count <= 0 || !BeginMove()) return;
    StartSelection(extend, true);
    for (int step = 0; step < count; ++step) {
        const bool textStart = !CurLine->Prev && !CurPar->Prev;
        if (textStart && LeaveBox(true, 0)) return;
        if (EditOptions.Contains(rtSpreadsheetCursorMovement) && cellMove && IsCellPar(CurPar) &&
            CurLine == CurPar->FirstLine && MoveToCellAboveBelow(true))
            continue;
        if (CurLine->Prev) {
            CurLine = CurLine->Prev;
        } else if (!CurPar->Prev) {
            break;
        } else {
            TParagraph* p = CurPar->Prev;
            while (IsHidden(p) && p->Prev) p = p->Prev;
            CurPar = p;
            CurLine = LastChunk(p);
        }
    }
    CurPos = OffsetAtX(CurPar, CurLine, DesiredX);
    EndMove(extend, show);
    RequestUpdate(3);
}

void TRtRTFTextInput::CursorDown(int count, bool extend, bool show, bool cellMove) {
    if (count <= 0 || !BeginMove()) return;
    StartSelection(extend, true);
    const int64_t wh = ScreenToLayout(WindowHeight);
    SettleLayoutThrough(CurPar);
    const bool wasVisible = int64_t(CurLine->Top) + CurLine->Height >= ScrollY && CurLine->Top <= int64_t(ScrollY) + wh;
    bool cellMoved = false;
    for (int step = 0; step < count; ++step) {
        cellMoved = false;
        const bool textEnd = !CurLine->Next && !CurPar->Next;
        if (textEnd && LeaveBox(false, 0)) return;
        if (EditOptions.Contains(rtSpreadsheetCursorMovement) && cellMove && IsCellPar(CurPar) && !CurLine->Next &&
            MoveToCellAboveBelow(false)) {
            cellMoved = true;
            continue;
        }
        if (CurLine->Next) {
            CurLine = CurLine->Next;
        } else if (!CurPar->Next) {
            break;
        } else {
            TParagraph* p = CurPar->Next;
            while (IsHidden(p) && p->Next) p = p->Next;
            CurPar = p;
            CurLine = p->FirstLine;
        }
    }
    if (!cellMoved) CurPos = OffsetAtX(CurPar, CurLine, DesiredX);
    if (show && wasVisible) {
        SettleLayoutThrough(CurPar);
        const int64_t bottom = int64_t(CurLine->Top) + CurLine->Height + CurLine->GapBelow;
        if (bottom > int64_t(ScrollY) + wh) ScrollDown(LayoutToScreen(static_cast<int32_t>(bottom - ScrollY - wh)));
    }
    EndMove(extend, show);
    RequestUpdate(3);
}

// A step that lands the cursor before character i counts when that character has a width and
// is not the second byte of a double-byte character (the end of a line always counts); so
// zero-width (hidden) characters are passed over and the cursor rests before the next visible
// character in either direction, never inside a double-byte character.
bool TRtRTFTextInput::StepCounts(const TLine* line, int i) const {
    if (Typing || !line->Attrs || i < 0 || i >= line->Len) return true;
    const TAttr& a = line->Attrs[i];
    return a.Width != 0 && !a.Style.Contains(afsDBCSTwo);
}

void TRtRTFTextInput::CursorLeft(int count, bool extend, bool show) {
    if (count <= 0 || !BeginMove()) return;
    StartSelection(extend, true);
    int steps = 0;
    while (steps < count) {
        if (CurPos > CurLine->Len) CurPos = CurLine->Len;
        if (CurPos <= 0) {
            if (!CurLine->Prev && !CurPar->Prev) {
                if (LeaveBox(true, 0)) return;
                // at the very start: only past zero-width characters, and quietly
                if (CurLine->Attrs)
                    while (CurPos < CurLine->Len && CurLine->Attrs[CurPos].Width == 0) ++CurPos;
                return;
            }
            if (!IsCellPar(CurPar)) DesiredX = INT32_MAX;
            CursorUp(1, extend, show, false);
            if (CurLine->Attrs && CurPos > 0 && CurPos <= CurLine->Len &&
                CurLine->Attrs[CurPos - 1].Style.Contains(afsDBCSTwo))
                --CurPos;
            KeepColumn();
            return;
        }
        --CurPos;
        if (StepCounts(CurLine, CurPos)) ++steps;
    }
    KeepColumn();
    EndMove(extend, show);
    RequestUpdate(3);
}

void TRtRTFTextInput::CursorRight(int count, bool extend, bool show) {
    if (count <= 0 || !BeginMove()) return;
    StartSelection(extend, true);
    int steps = 0;
    while (steps < count) {
        const bool lastLine = !CurLine->Next && !CurPar->Next;
        if (lastLine && CurPos >= CurLine->Len) {
            if (LeaveBox(false, 0)) return;
            break;
        }
        const int limit = CurLine->Next ? CurLine->Len - 1 : CurLine->Len;
        if (CurPos < limit || lastLine) {
            CurPos = std::min<int>(CurPos + 1, CurLine->Len);
            if (StepCounts(CurLine, CurPos)) ++steps;
            continue;
        }
        // the end of a line with more text after it: the start of the next line
        const bool cellKeepsColumn = IsCellPar(CurPar) && (CurPar->Flags & parCellHasRight) && !CurLine->Next;
        if (!cellKeepsColumn) DesiredX = 0;
        CursorDown(1, extend, show, false);
        CurPos = 0;
        KeepColumn();
        EndMove(extend, true);
        return;
    }
    KeepColumn();
    EndMove(extend, true);
    RequestUpdate(3);
}

void TRtRTFTextInput::CursorWordLeft(int count, bool extend, bool show) {
    if (count <= 0 || !CurPar || !CurLine) return;
    if (CurPos <= 0 && !CurLine->Prev && !CurPar->Prev) return;
    if (!BeginMove()) return;
    StartSelection(extend, true);
    for (int step = 0; step < count; ++step) {
        CurPos = std::min<int>(CurPos, CurLine->Len);
        if (CurPos > 0 || (!CurLine->Prev && !CurPar->Prev)) {
            if (CurPos == 0) break;
            --CurPos;
            while (CurPos >= 1 && IsBlank(CurLine->Ch(CurPos))) --CurPos;
            const int cls = CharClass(CurLine->Ch(CurPos));
            while (CurPos > 0 && CharClass(CurLine->Ch(CurPos - 1)) == cls) --CurPos;
        } else {
            DesiredX = INT32_MAX;
            CursorUp(1, extend, show, false);
            // the previous line's end counts as the step; a word left of it is the next one
        }
    }
    KeepColumn();
    EndMove(extend, show);
    RequestUpdate(3);
}

void TRtRTFTextInput::CursorWordRight(int count, bool extend, bool show) {
    if (count <= 0 || !BeginMove()) return;
    StartSelection(extend, true);
    for (int step = 0; step < count; ++step) {
        const bool more = CurLine->Next || CurPar->Next;
        if (CurPos >= CurLine->Len && more) {
            DesiredX = 0;
            CursorDown(1, extend, show, false);
            CurPos = 0;
            KeepColumn();
            EndMove(extend, true);
            return;
        }
        const int len = CurLine->Len;
        int pos = std::min<int>(CurPos, len);
        while (pos < len && IsBlank(CurLine->Ch(pos))) ++pos;
        if (pos < len) {
            const int cls = CharClass(CurLine->Ch(pos));
            while (pos < len && CharClass(CurLine->Ch(pos)) == cls) ++pos;
        }
        while (pos < len && IsBlank(CurLine->Ch(pos))) ++pos;
        CurPos = pos;
        if (CurPos >= len && CurLine->Next) {
            // the end of a wrapped line is the start of the next display line
            CurLine = CurLine->Next;
            CurPos = 0;
        }
    }
    KeepColumn();
    EndMove(extend, true);
    RequestUpdate(3);
}

void TRtRTFTextInput::MoveCursor(int kind, bool extend) {
    PositionFromTyping = false;
    if (!extend) {
        SetCursor(nullptr, nullptr, 0, false, true);
        SelectionStarted = false;
    }
    switch (kind) {
    case mcLeft: CursorLeft(1, extend, true); return;
    case mcRight: CursorRight(1, extend, true); return;
    case mcUp: CursorUp(1, extend, true, true); return;
    case mcDown: CursorDown(1, extend, true, true); return;
    case mcWordLeft: CursorWordLeft(1, extend, true); return;
    case mcWordRight: CursorWordRight(1, extend, true); return;
    case mcPageUp: PageMove(true, extend); return;
    case mcPageDown: PageMove(false, extend); return;
    default: break;
    }
    if (!BeginMove()) return;
    StartSelection(extend, true);
    switch (kind) {
    case mcLineEnd:
        CurPos = CurLine->Len;
        DesiredX = kDesiredXLineEnd;
        break;
    case mcTextStart:
        CurPar = Paragraphs;
        CurLine = CurPar->FirstLine;
        [[fallthrough]];
    case mcLineStart:
        CurPos = 0;
        DesiredX = 0;
        break;
    case mcTextEnd:
        CurPar = LastParagraph();
        CurLine = LastChunk(CurPar);
        CurPos = CurLine->Len;
        DesiredX = kDesiredXLineEnd;
        break;
    case mcWindowTop:
    case mcWindowBottom: {
        const int64_t wh = ScreenToLayout(WindowHeight);
        TParagraph* bestPar = nullptr;
        TLine* bestLine = nullptr;
        SettleLayoutTo(Clamp32(int64_t(ScrollY) + wh));
        for (TParagraph* p = Paragraphs; p; p = p->Next) {
            if (IsHidden(p)) continue;
            for (TLine* l = p->FirstLine; l; l = l->Next) {
                if (kind == mcWindowTop) {
                    if (!bestLine && l->Top > int64_t(ScrollY) - 1) bestPar = p, bestLine = l;
                } else if (int64_t(l->Top) + l->Height <= int64_t(ScrollY) + wh) {
                    bestPar = p, bestLine = l;
                }
            }
        }
        if (bestLine) {
            CurPar = bestPar;
            CurLine = bestLine;
            CurPos = std::min<int>(CurPos, CurLine->Len);
        }
        break;
    }
    default:
        return;
    }
    CursorMoved();
    if (extend) SetCursor(CurPar, CurLine, CurPos, true, true);
    ShowCursor();
    UpdateCaret();
}

// Page Up and Page Down: with rtMoveCPOnPageUpDown the cursor moves by whole lines that fit
// into the window and the view follows it; otherwise only the view scrolls.
void TRtRTFTextInput::PageMove(bool up, bool extend) {
    if (!BeginMove()) return;
    const int64_t wh = ScreenToLayout(WindowHeight);
    if (!EditOptions.Contains(rtMoveCPOnPageUpDown)) {
        if (up) {
            ScrollUp(std::min<int32_t>(WindowHeight, LayoutToScreen(ScrollY)));
        } else if (int64_t(ScrollY) + wh < FormattedTextHeight) {
            ScrollDown(WindowHeight);
        }
        UpdateCaret();
        return;
    }
    StartSelection(extend, false);
    SettleLayoutTo(Clamp32(int64_t(ScrollY) + 2 * wh));
    SettleLayoutThrough(CurPar);
    const int32_t oldTop = CurLine->Top;
    int64_t passed = 0;
    for (;;) {
        TParagraph* p = CurPar;
        TLine* l = up ? CurLine->Prev : CurLine->Next;
        if (!l) {
            p = up ? CurPar->Prev : CurPar->Next;
            while (p && IsHidden(p)) p = up ? p->Prev : p->Next;
            if (p) l = up ? LastChunk(p) : p->FirstLine;
        }
        if (!l) {
            if (up) CurPos = 0;
            else CurPos = CurLine->Len;
            break;
        }
        if (passed + l->Height >= wh) break;
        passed += l->Height;
        CurPar = p;
        CurLine = l;
    }
    CurPos = std::min<int>(CurPos, CurLine->Len);
    if (extend) SetCursor(CurPar, CurLine, CurPos, true, false);
    SettleLayoutThrough(CurPar);
    int64_t scroll = int64_t(ScrollY) + (int64_t(CurLine->Top) - oldTop);
    if (!up) scroll = std::min<int64_t>(scroll, std::max<int64_t>(0, int64_t(FormattedTextHeight) - wh));
    ScrollY = static_cast<int32_t>(std::clamp<int64_t>(scroll, 0, INT32_MAX));
    Reformat(static_cast<TParagraph*>(nullptr));
    CursorMoved();
    Repaint();
    ShowCursor();
    UpdateCaret();
}

void TRtRTFTextInput::MoveCursorTo(int32_t absolute, int32_t chunkNumber, int32_t parNumber, int32_t parOffset) {
    PositionFromTyping = false;
    TRtRTFTextPaint::MoveCursorTo(absolute, chunkNumber, parNumber, parOffset);
    if (CurLine && CurPos >= CurLine->Len && CurLine->Next) {
        CurLine = CurLine->Next;
        CurPos = 0;
    }
    if (ProgrammaticInput || RepaintLock) return;
    CursorMoved();
    RequestUpdate(3);
}

void TRtRTFTextInput::MoveCursorToPoint(int32_t x, int32_t y, bool extend, bool show) {
    PositionFromTyping = false;
    if (PaintMode & rtpmNoCursor) return;
    CheckCursorParagraphSpelling();
    // window pixels to layout units of the text area
    const int32_t lx = ScreenToLayout(x - OriginX);
    const int32_t ly = ScreenToLayout(y - OriginY);
    TRtRTFTextPaint::MoveCursorToPoint(lx, ly, extend, show);
    KeepColumn();
    CursorMoved();
    if (show) {
        ShowCursor();
    } else {
        UpdateCaretMetrics();
        if (OnCaretMoved) OnCaretMoved();
    }
    RequestUpdate(3);
}

// ---- character positions ----

bool TRtRTFTextInput::NextCharPosition(TParagraph*& par, TLine*& line, int& offset) {
    if (!par || !line) return false;
    auto nextLine = [](TLine* l) {
        TLine* n = l->Next;
        while (n && n->Len == 0 && n->Next) n = n->Next;
        return n;
    };
    if (offset + 1 < line->Len) {
        ++offset;
        return true;
    }
    if (offset < line->Len) {
        // the last character of a line
        if (TLine* n = nextLine(line)) {
            line = n;
            offset = 0;
        } else {
            offset = line->Len;
        }
        return true;
    }
    if (TLine* n = nextLine(line)) {
        line = n;
        offset = 0;
        return true;
    }
    if (!par->Next || !par->Next->FirstLine) return false;
    par = par->Next;
    line = par->FirstLine;
    offset = 0;
    return true;
}

bool TRtRTFTextInput::PriorCharPosition(TParagraph*& par, TLine*& line, int& offset) {
    if (!par || !line) return false;
    offset = std::min<int>(offset, line->Len);
    if (offset > 0) {
        --offset;
        return true;
    }
    TLine* p = line->Prev;
    while (p && p->Len == 0 && p->Prev) p = p->Prev;
    if (p) {
        line = p;
        offset = std::max(0, p->Len - 1);
        return true;
    }
    if (!par->Prev) return false;
    par = par->Prev;
    line = LastChunk(par);
    offset = line ? line->Len : 0;
    return line != nullptr;
}

const char* TRtRTFTextInput::CharAtPosition(const TLine* line, int offset) {
    static const char carriageReturn = 13;
    if (!line || offset < 0 || offset >= line->Len) return &carriageReturn;
    return line->Chars + offset;
}

const TAttr* TRtRTFTextInput::AttrAtPosition(const TLine* line, int offset) {
    static TAttr shared;
    if (!line || !line->Attrs || offset < 0 || offset >= line->Len) return &shared;
    shared = line->Attrs[offset];
    return &line->Attrs[offset];
}

}  // namespace richtext
