// The editor's programming interface: loading and saving, the selection as offsets, text at
// the cursor, typing and inserting runs, undo, reformatting, the update lock, the word
// iterator, pages, text layers and printing. The program's windows, the spell checker and the
// rich-text component change the text only through these operations, so each one leaves the
// engine laid out, the cursor shown and the window repainted (or, under the update lock,
// deliberately not).
#include "richtext/editor/window/rt_edit.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "richtext/editor/window/rt_edit_p.h"

namespace richtext {

namespace {

// Runs a clean-up step when the scope ends, also when an error passes through it.
template <class F>
struct Finally {
    F f;
    ~Finally() { f(); }
};
template <class F>
Finally(F) -> Finally<F>;

// Offsets past the end of any text: SetCursorOffset and PrintAll use it for "the end".
constexpr int32_t kEndOffset = 16777215;

// The chunk and offset of the character the cursor stands before: at the end of a chunk that
// the paragraph continues after, the first character of the next non-empty chunk. Null when
// the cursor stands at its paragraph's end.
TLine* CharChunkAtCursor(TLine* line, int& pos) {
    if (!line) return nullptr;
    if (pos < 0) pos = 0;
    if (pos < line->Len) return line;
    for (TLine* l = line->Next; l; l = l->Next)
        if (l->Len > 0) {
            pos = 0;
            return l;
        }
    return nullptr;
}

// A new text starts the word iterator at its first word again.
void ForgetWordPosition(TRtTextFinder& finder, bool& continueFromCursor) {
    finder.CurPar = nullptr;
    finder.Found = false;
    continueFromCursor = false;
}

// Reads a stream into the engine; the keep-cursor request ends with this load, also when the
// engine did not take it (an insertion) or the reading failed.
void ReadStream(TRtEditorEngine& e, fw::TStream& stream) {
    Finally reset{[&e] { e.KeepCursorAfterLoad = false; }};
    e.LoadFromStream(stream);
}

// Spelling marks belong to the word they were found on, not to the text typed in its place.
void DropSpellingMarks(TAttr& attr) {
    for (auto bit : {afsHyphen, afsWasChecked, afsMisSpelled}) attr.Style.Exclude(bit);
}

}  // namespace

// ---------------------------------------------------------------- formats, loading, saving

std::string TRtCustomRtfEdit::TextSaveFormat() const { return Engine().TextSaveFormat; }
void TRtCustomRtfEdit::SetTextSaveFormat(const std::string& format) { Engine().TextSaveFormat = format; }
std::string TRtCustomRtfEdit::TextLoadFormat() const { return Engine().TextLoadFormat; }
void TRtCustomRtfEdit::SetTextLoadFormat(const std::string& format) { Engine().TextLoadFormat = format; }
uint8_t TRtCustomRtfEdit::LoadResult() const { return Engine().LastIOResult; }
void TRtCustomRtfEdit::SetLoadResult(uint8_t value) { Engine().LastIOResult = value; }

void TRtCustomRtfEdit::LoadFromBuffer(const char* buffer, int32_t length) {
    TRtEditorEngine& e = Engine();
    if (!e.InsertOnLoad) Clear();
    Finally invalidate{[this] { Invalidate(); }};
    if (!buffer || buffer[0] == 0) return;
    // The readers stop at a NUL byte: the buffer goes to them with one after it.
    fw::TMemoryStream stream;
    stream.Write(buffer, std::max(0, length));
    const char nul = 0;
    stream.Write(&nul, 1);
    stream.SetPosition(0);
    // A loaded document opens at its start.
    e.KeepCursorAfterLoad = e.IsEmpty();
    e.ReadWithoutLayout([&] { ReadStream(e, stream); });
    // The loaded paragraphs are not laid out yet; the teacher sees them at once.
    Reformat();
}

void TRtCustomRtfEdit::LoadTextDetectingFormat(const std::string& text) {
    // The text goes to the reader with room to spare behind it, zero-filled.
    std::string buffer = text;
    buffer.resize(text.size() + 10, '\0');
    TRtEditorEngine& e = Engine();
    const std::string loadFormat = e.TextLoadFormat;
    Finally restore{[&e, &loadFormat] { e.TextLoadFormat = loadFormat; }};
    e.TextLoadFormat = "AUTO";
    LoadFromBuffer(buffer.data(), static_cast<int32_t>(text.size()));
}

void TRtCustomRtfEdit::LoadFromStream(fw::TStream& stream) {
    TRtEditorEngine& e = Engine();
    Finally invalidate{[this] { Invalidate(); }};
    // A whole document read into an empty text opens at its start; a stream read into a text
    // goes in at the cursor and leaves the cursor after it.
    e.KeepCursorAfterLoad = e.IsEmpty() && !e.InsertOnLoad;
    e.ReadWithoutLayout([&] { ReadStream(e, stream); });
    ForgetWordPosition(TextFinder(), st_->ContinueFromCursor);
    if (!e.CurPar || !e.CurLine) e.MoveCursorToOffset(0);
    // Laid out once, then the cursor is placed on the laid-out lines.
    e.ReformatAll();
    e.CursorMoved();
}

void TRtCustomRtfEdit::SaveToStream(fw::TStream& stream) { Engine().SaveToStream(stream); }

void TRtCustomRtfEdit::SaveToStreamThenClear(bool clearAfter, fw::TStream& stream) {
    TRtEditorEngine& e = Engine();
    const bool saved = e.RepaintLock;
    e.RepaintLock = true;
    Finally restore{[&e, saved] { e.RepaintLock = saved; }};
    SaveToStream(stream);
    if (clearAfter) Clear();
}

void TRtCustomRtfEdit::Clear() {
    TRtEditorEngine& e = Engine();
    const bool saved = e.RepaintLock;
    e.RepaintLock = true;
    {
        Finally restore{[&e, saved] { e.RepaintLock = saved; }};
        // the object clicked last goes with the text
        st_->PendingDeactivation = nullptr;
        e.Clear();
        ForgetWordPosition(TextFinder(), st_->ContinueFromCursor);
        UpdateBackground();
        e.ScrollY = 0;
        e.HorzScroll = 0;
    }
    if (!saved) e.Repaint();
}

void TRtCustomRtfEdit::SetTextString(const std::string& text) {
    if (text.empty()) {
        Clear();
        return;
    }
    TRtEditorEngine& e = Engine();
    const std::string oldFormat = e.TextLoadFormat;
    e.TextLoadFormat = "AUTO";
    Finally restore{[this, &e, &oldFormat] {
        e.TextLoadFormat = oldFormat;
        DoChange();
        Invalidate();
    }};
    Clear();
    fw::TMemoryStream stream(text);
    e.KeepCursorAfterLoad = true;
    ReadStream(e, stream);
    Reformat();
}

// ---------------------------------------------------------------- selection and cursor

TRtObjectEnv& TRtCustomRtfEdit::GetObjectEnv() {
    TRtObjectEnv& env = ObjectEnv();
    if (!env.CanEdit) env.CanEdit = [this] { return CanEdit(); };
    return env;
}

TRtFont& TRtCustomRtfEdit::GetWritingFont() { return *Engine().WritingFont; }

void TRtCustomRtfEdit::SelectRange(int32_t start, int32_t length) {
    // The engine puts the cursor at the end of the new selection.
    Engine().SelectOffsets(start, length);
    Engine().Repaint();
}

int32_t TRtCustomRtfEdit::GetCursorOffset() const { return Engine().CursorOffset(); }

void TRtCustomRtfEdit::SetCursorOffset(int32_t offset) {
    TRtEditorEngine& e = Engine();
    e.MoveCursorToOffset(std::max(0, offset));
    e.ShowCursor();
}

int32_t TRtCustomRtfEdit::GetSelStart() {
    int32_t start = 0, length = 0;
    Engine().GetSelectionRange(start, length);
    return start;
}

int32_t TRtCustomRtfEdit::GetSelLength() {
    int32_t start = 0, length = 0;
    Engine().GetSelectionRange(start, length);
    return length;
}

void TRtCustomRtfEdit::SetSelStart(int32_t start) { Engine().SetSelStart(start); }

void TRtCustomRtfEdit::SetSelLength(int32_t length) {
    if (length > 0)
        Engine().SetSelLength(length);
    else
        HideSelection();
}

void TRtCustomRtfEdit::HideSelection() {
    TRtEditorEngine& e = Engine();
    if (!e.HasSelection() && e.MarkedCount == 0) return;
    e.SetCursor(nullptr, nullptr, 0, false, true);
    // The engine keeps the two end points until a new anchor is set: drop them here.
    e.SelectOffsets(0, 0);
}

void TRtCustomRtfEdit::SetSelText(const char* text) {
    if (!text) {
        if (CanEdit()) DeleteSelection();
        return;
    }
    SetSelText(std::string(text));
}

void TRtCustomRtfEdit::SetSelText(const std::string& text) {
    if (!CanEdit()) return;
    TRtEditorEngine& e = Engine();
    const std::string typed = text.substr(0, 255);
    const int32_t start = GetSelStart();
    e.MoveCursorToOffset(start);
    TAttr attr = *CursorAttrPtr();
    DropSpellingMarks(attr);
    if (!e.DeleteSelectedText()) return;
    SetWritingAttr(attr);
    {
        const bool savedSelText = e.ProgrammaticSelText, savedProtection = e.ProtectionOff;
        e.ProgrammaticSelText = true;
        e.ProtectionOff = true;
        Finally restore{[&e, savedSelText, savedProtection] {
            e.ProgrammaticSelText = savedSelText;
            e.ProtectionOff = savedProtection;
        }};
        e.TypeText(typed);
    }
    e.SelectOffsets(start, static_cast<int32_t>(typed.size()));
    e.Repaint();
}

void TRtCustomRtfEdit::DeleteSelection() {
    TRtEditorEngine& e = Engine();
    // A read-only text loses nothing through the Delete command either.
    if (GetReadOnly()) return;
    if (e.EditOptions.Contains(rtNoEditOutsideTable) && !(e.CurPar && (e.CurPar->Flags & parIsCell))) return;
    e.DeleteSelectedText();
    e.ShowCursor();
}

void TRtCustomRtfEdit::ClearMarked() {
    TRtEditorEngine& e = Engine();
    if (GetReadOnly()) return;
    e.ClearMarkedText();
    e.UnmarkParagraphs();
    e.SelectOffsets(0, 0);
    e.Repaint();
}

// ---------------------------------------------------------------- the writing attribute

void TRtCustomRtfEdit::GetWritingAttr(TAttr& attr) const { attr = Engine().WritingAttr; }

void TRtCustomRtfEdit::SetWritingAttr(const TAttr& attr) {
    TRtEditorEngine& e = Engine();
    if (st_->UpdateLockCount > 0) {
        e.WritingAttr = attr;
        return;
    }
    if (!CanEdit()) return;
    e.WritingAttr = attr;
    // font, size, colours, styles and the style group, as the attribute controller applies them
    e.SetAttr(attr, 0x1DF3);
    DoChange();
}

int32_t TRtCustomRtfEdit::AddFontName(const std::string& name) { return Engine().Header->AddFontName(name); }

// ---------------------------------------------------------------- text at the cursor

const char* TRtCustomRtfEdit::CursorCharPtr() {
    TRtEditorEngine& e = Engine();
    if (e.CurPos < 0) e.CurPos = 0;
    if (e.CurPar) e.CurPar->Flags |= parChanged;
    int pos = e.CurPos;
    TLine* line = CharChunkAtCursor(e.CurLine, pos);
    if (!line) return &st_->CursorCR;
    return line->Chars + pos;
}

const TAttr* TRtCustomRtfEdit::CursorAttrPtr() {
    TRtEditorEngine& e = Engine();
    if (e.CurPar) e.CurPar->Flags |= parChanged;
    int pos = e.CurPos;
    TLine* line = CharChunkAtCursor(e.CurLine, pos);
    if (!line || !line->Attrs) return &e.WritingAttr;
    return line->Attrs + pos;
}

namespace {

// Moves the cursor one character with step (NextCharPosition or PriorCharPosition); the cursor
// paragraph is marked changed first, as the character routines read it afresh.
bool StepCursor(TRtEditorEngine& e, bool (*step)(TParagraph*&, TLine*&, int&)) {
    if (!e.CurPar || !e.CurLine) return false;
    e.CurPar->Flags |= parChanged;
    TParagraph* par = e.CurPar;
    TLine* line = e.CurLine;
    int pos = e.CurPos;
    if (!step(par, line, pos)) return false;
    e.CurPar = par;
    e.CurLine = line;
    e.CurPos = pos;
    return true;
}

}  // namespace

bool TRtCustomRtfEdit::CursorNextChar() { return StepCursor(Engine(), &TRtRTFTextInput::NextCharPosition); }
bool TRtCustomRtfEdit::CursorPrevChar() { return StepCursor(Engine(), &TRtRTFTextInput::PriorCharPosition); }

void TRtCustomRtfEdit::InsertTextRun(const char* text, const TAttr* attr) {
    if (!text) return;
    TRtEditorEngine& e = Engine();
    e.InsertTextRun(std::string(text), attr ? *attr : e.WritingAttr);
}

// ---------------------------------------------------------------- typing

void TRtCustomRtfEdit::TypeText(const char* text) {
    if (!text) return;
    const std::string s(text);
    if (st_->UpdateLockCount > 0) {
        TRtEditorEngine& e = Engine();
        if (s.find_first_of("\r\f\x7f") != std::string::npos)
            e.TypeText(s);
        else
            e.InsertTextRun(s, e.WritingAttr);
        return;
    }
    TypeString(s);
}

void TRtCustomRtfEdit::TypeString(const std::string& text) {
    TRtEditorEngine& e = Engine();
    if (st_->UpdateLockCount > 0) {
        if (text.find_first_of("\r\f") != std::string::npos) {
            e.TypeText(text);
        } else {
            e.DeleteSelectedText();
            e.InsertTextRun(text, e.WritingAttr);
        }
        if (e.CurPar) e.CurPar->Flags |= parChanged;
        return;
    }
    if (!CanEdit()) return;
    e.ProgrammaticInput = e.ProgrammaticSelText = true;
    Finally cleanUp{[&e] {
        e.ProgrammaticInput = e.ProgrammaticSelText = false;
        e.Repaint();
        e.ShowCursor();
    }};
    e.TypeText(text);
    DoChange();
}

void TRtCustomRtfEdit::InputCharAt(bool atEnd, int32_t offset, TRtCustomRtfEditClass* source, char key) {
    (void)source;
    if (CanFocus()) SetFocus();
    SetCursorOffset(atEnd ? kEndOffset : offset);
    if (key == 8 && Engine().IsEmpty()) return;
    if (key != 0) TypeString(std::string(1, key));
}

void TRtCustomRtfEdit::Undo() {
    TRtEditorEngine& e = Engine();
    e.Undo();
    e.SelectionStarted = false;
    e.ShowCursor();
    if (CanFocus()) SetFocus();
}

// ---------------------------------------------------------------- layout and the update lock

void TRtCustomRtfEdit::Reformat() {
    if (st_->UpdateLockCount > 0) return;
    TRtEditorEngine& e = Engine();
    e.CheckTextObjectProperties();
    e.RenumberParagraphs();
    for (TParagraph* p = e.Paragraphs; p; p = p->Next) p->Flags |= parChanged;
    if (e.PaintMode & rtpmTransparent) {
        const bool saved = e.RepaintLock;
        e.RepaintLock = true;
        {
            Finally restore{[&e, saved] { e.RepaintLock = saved; }};
            e.ReformatChanged(true);
        }
        e.ShowCursor();
        e.UpdateCaret();
        Invalidate();
        return;
    }
    e.ReformatChanged(true);
    e.Repaint();
    e.ShowCursor();
    e.UpdateCaret();
    e.Reformat(nullptr);
}

int32_t TRtCustomRtfEdit::BeginUpdate() {
    TRtEditorEngine& e = Engine();
    if (st_->UpdateLockCount == 0) st_->SavedRepaintLock = e.RepaintLock;
    ++st_->UpdateLockCount;
    e.PaintMode |= rtpmSuspended;
    e.RepaintLock = true;
    return st_->UpdateLockCount;
}

int32_t TRtCustomRtfEdit::EndUpdate() {
    // An EndUpdate without its BeginUpdate leaves the count at 0, so that the next
    // BeginUpdate locks again.
    if (st_->UpdateLockCount == 0) return 0;
    if (--st_->UpdateLockCount > 0) return st_->UpdateLockCount;
    TRtEditorEngine& e = Engine();
    e.PaintMode &= ~rtpmSuspended;
    e.RepaintLock = st_->SavedRepaintLock;
    Reformat();
    return st_->UpdateLockCount;
}

int32_t TRtCustomRtfEdit::UpdateLockCount() const { return st_->UpdateLockCount; }

// ---------------------------------------------------------------- the word iterator

void TRtCustomRtfEdit::ResetWordIterator() {
    TRtTextFinder& f = TextFinder();
    f.Document = &Engine();
    f.DocHeader = Engine().Header.get();
    f.Reset();
    st_->ContinueFromCursor = false;
}

void TRtCustomRtfEdit::NextWord(std::string& word) {
    word.clear();
    TRtEditorEngine& e = Engine();
    TRtTextFinder& f = TextFinder();
    f.Document = &e;
    f.DocHeader = e.Header.get();
    // Another text layer may be shown since the last word: a finder on another chain starts again.
    if (f.FirstParagraph != e.Paragraphs) f.CurPar = nullptr;
    if (!f.CurPar) f.Reset();
    f.WildcardChar = '*';
    f.StopChar = ' ';
    f.StopAtWordEnd = true;
    f.SkipHiddenInWords = true;
    if (st_->ContinueFromCursor) {
        // The word may have been replaced since: walk to the cursor from the top.
        f.Reset();
        f.MoveTo(e.CursorOffset());
    }
    st_->ContinueFromCursor = false;
    while (word.empty() && f.FindNext("*")) word = f.FoundText();
    if (word.empty()) f.Found = false;
}

void TRtCustomRtfEdit::SelectFoundWord() {
    TRtTextFinder& f = TextFinder();
    if (f.FoundLength() <= 0) return;
    const int32_t pos = f.FoundPosition(), len = f.FoundLength();
    TRtEditorEngine& e = Engine();
    e.SelectOffsets(pos, len);
    e.MoveCursorToOffset(pos);
    e.MoveCursorToOffset(pos + len);
    e.ShowCursor();
    st_->ContinueFromCursor = true;
}

// ---------------------------------------------------------------- pages, layers, tables

int32_t TRtCustomRtfEdit::CursorPage() const { return Engine().CursorPage(); }

void TRtCustomRtfEdit::GoToPage(int32_t page) {
    TRtEditorEngine& e = Engine();
    TParagraph* par = nullptr;
    TLine* line = nullptr;
    e.FindPageStart(page, par, line);
    if (!par || !line) return;
    e.CurPar = par;
    e.CurLine = line;
    e.CurPos = 0;
    e.ShowCursor();
}

void TRtCustomRtfEdit::GetPageStartInView(bool anyPage, int32_t& top, int32_t& pageHeight) {
    TRtEditorEngine& e = Engine();
    const int64_t visibleBottom = int64_t(e.ScrollY) + e.ScreenToLayout(e.WindowHeight);
    e.SettleLayout();
    TParagraph* par = e.CurPar ? e.CurPar : static_cast<TParagraph*>(e.Paragraphs);
    TLine* line = e.CurPar ? e.CurLine : (par ? par->FirstLine.get() : nullptr);
    TLine* found = nullptr;
    while (par && line) {
        const bool startsPage = (line->Flags & linePageBreak) || (line == par->FirstLine && (par->Flags & parPageBreak));
        if (startsPage && (anyPage || int64_t(line->Top) + line->Height < visibleBottom)) {
            found = line;
            break;
        }
        if (line->Prev) {
            line = line->Prev;
        } else {
            par = par->Prev;
            line = par ? TRtRTFText::LastChunk(par) : nullptr;
        }
    }
    if (!found) found = e.Paragraphs ? e.Paragraphs->FirstLine.get() : nullptr;
    top = found ? found->Top - found->GapAbove - e.ScrollY + e.PageOffset : 0;
    pageHeight = MulDiv(e.Header->PageHeight(), e.Header->VertRes, 1440);
}

void TRtCustomRtfEdit::SelectTextLayer(uint8_t layer) {
    TRtEditorEngine& e = Engine();
    if (e.CurrentLayer() == layer) return;
    e.SelectTextLayer(layer);
    // A layer the document has no text for is refused by the engine: nothing changed.
    if (e.CurrentLayer() != layer) return;
    if (layer == 0) Reformat();
    e.MoveCursorToOffset(0);
    e.Repaint();
    e.ShowCursor();
    if (OnWorkOnTextChanged) OnWorkOnTextChanged(this);
}

uint8_t TRtCustomRtfEdit::CurrentTextLayer() const { return static_cast<uint8_t>(Engine().CurrentLayer()); }

void TRtCustomRtfEdit::AddTableDefinition(int32_t key, int32_t a, int32_t b, int32_t c) {
    const int32_t record[3] = {b, c, a};
    Engine().TableDefs.AddWithNumber(key, std::string(), record);
}

void TRtCustomRtfEdit::AppendParagraphs(int32_t cells, const TParProps* props) {
    if (!props) return;
    TRtEditorEngine& e = Engine();
    TParagraph* par = e.CurPar;
    if (cells > 1) {
        // Every cell of the new row is described by the one record.
        const std::vector<TParProps> row(static_cast<size_t>(std::min(cells, 64)), *props);
        e.AddTableRow(par, static_cast<int>(row.size()), row.data());
    } else {
        e.AddParagraph(par, *props);
    }
}

void TRtCustomRtfEdit::CursorCommand(int32_t command, int32_t selecting) {
    TRtEditorEngine& e = Engine();
    if (command < mcLineStart || command > mcWordRight) return;
    e.MoveCursor(command, selecting != 0);
    e.PositionFromTyping = false;
    e.PointerMoved = false;
}

// ---------------------------------------------------------------- printing

void TRtCustomRtfEdit::PrintAll() { PrintPages(0, kEndOffset); }

void TRtCustomRtfEdit::PrintPages(int32_t fromPage, int32_t toPage) {
    TRtPrinterEngine& p = PrintParameter();
    p.Engine = &Engine();
    p.Editor = this;
    if (p.PrintTitle.empty()) p.PrintTitle = Name();
    if (fromPage == 0) fromPage = 1;
    if (Engine().IsRm1440())
        p.PrintPages1440(fromPage, toPage);
    else
        p.PrintPages(fromPage, toPage);
}

}  // namespace richtext
