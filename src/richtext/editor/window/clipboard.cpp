// Copy, cut and paste of the editor window.
//
// A copy offers the text once in two formats together: RTF ("Rich Text Format", text/rtf to
// other programs) and plain text. Paste prefers RTF, then plain text, then a picture, which
// becomes an embedded picture object. Only the written text goes to the clipboard: the zero
// bytes the text readers want at the end of a block are added when pasting, never offered to
// other programs. The text is kept in cp1252: a paste that would hold a letter cp1252 lacks
// as "?" is refused whole with a beep.
#include <algorithm>
#include <memory>

#include "framework/core/exception.h"
#include "framework/graphics/bitmap.h"
#include "framework/widgets/clipboard.h"
#include "framework/widgets/common_dialogs.h"
#include "richtext/document/rt_framework.h"
#include "richtext/document/text_io.h"
#include "richtext/editor/edit/object_env.h"
#include "richtext/editor/window/rt_edit.h"
#include "richtext/editor/window/rt_edit_p.h"

namespace richtext {

namespace {

// The bytes of a written block up to its first zero byte (a text never holds one).
std::string UpToZero(std::string s) {
    const size_t nul = s.find('\0');
    if (nul != std::string::npos) s.resize(nul);
    return s;
}
std::string BlockText(const fw::TMemoryStream& ms) { return UpToZero(ms.DataString()); }

// After a change of the text the selection starts afresh at the cursor (an old anchor may
// point into text that moved).
void AnchorAtCursor(TRtEditorEngine& e) {
    if (e.CurPar && e.CurLine) e.SetCursor(e.CurPar, e.CurLine, std::min<int>(e.CurPos, e.CurLine->Len), false, false);
}

bool CursorInCell(const TRtEditorEngine& e) { return e.CurPar && (e.CurPar->Flags & parIsCell); }

std::unique_ptr<TRtCustomTextReader> NewReader(const std::string& readerClass) {
    if (!IsClassRegistered(readerClass)) throw fw::Exception(RtMessage(56536) + readerClass);
    std::unique_ptr<fw::TPersistent> made(CreateRegisteredClass(readerClass));
    auto* reader = dynamic_cast<TRtCustomTextReader*>(made.get());
    if (!reader) throw fw::Exception(RtMessage(56536) + readerClass);
    (void)made.release();  // owned from here on as the reader
    return std::unique_ptr<TRtCustomTextReader>(reader);
}

// Whether pasting the RTF would lose letters: a character cp1252 has no byte for that its
// writer gave as "?" or as nothing (a letter with a fallback of its own, or in a font of its
// own script, is kept as the writer chose). Only RTF holding a "\u" character is read aside
// to tell.
bool RtfLosesLetters(const std::string& rtf, const std::string& readerClass) {
    bool unicode = false;
    for (size_t i = rtf.find("\\u"); i != std::string::npos && !unicode; i = rtf.find("\\u", i + 2)) {
        const char next = i + 2 < rtf.size() ? rtf[i + 2] : '\0';
        unicode = next == '-' || (next >= '0' && next <= '9');
    }
    if (!unicode) return false;
    std::unique_ptr<TRtCustomTextReader> reader = NewReader(readerClass);
    TRtRTFTextIo aside;
    fw::TMemoryStream ms;
    ms.Write(rtf.data(), static_cast<int64_t>(rtf.size()));
    ms.Write("", 1);
    ms.SetPosition(0);
    try {
        aside.ReadFromStream(ms, reader.get());
    } catch (...) {
        return false;  // damaged: the paste itself reads it and fails as any damaged RTF does
    }
    return reader->LettersLost > 0;
}

}  // namespace

std::string TRtCustomRtfEdit::State::CellPartWithoutTable(const std::string& rtf, std::string* text) {
    TRtRTFTextIo cellText;
    cellText.LoadFromString(rtf, "RTF");
    for (TParagraph* p = cellText.Paragraphs; p; p = p->Next)
        p->Flags &= ~(parIsCell | parCellHasLeft | parCellHasRight);
    // the reader's closing empty paragraph would add a line break the selection has not
    const int count = cellText.ParagraphCount();
    if (count > 1 && cellText.ParagraphLength(count - 1) == 0) cellText.DeleteParagraphNumber(count - 1);
    if (text) *text = UpToZero(cellText.SaveToString("ANSI"));
    return UpToZero(cellText.SaveToString("RTF"));
}

void TRtCustomRtfEdit::CopyToClipboard() { CopyText(false); }

void TRtCustomRtfEdit::CopyText(bool all) {
    State& st = St();
    st.CopyAllowed = true;
    if (OnBeforeCopyEvent) {
        OnBeforeCopyEvent(this, st.CopyAllowed);
        if (!st.CopyAllowed) return;
    }
    TRtEditorEngine& e = Engine();
    const std::string savedFormat = e.TextSaveFormat;
    struct Restore {
        TRtEditorEngine& e;
        std::string format;
        ~Restore() {
            e.TextSaveFormat = format;
            e.Copying = false;
            e.DontCopyProtectedAttribute = false;
            e.SelectionInOneCell = false;
        }
    } restore{e, savedFormat};
    if (!e.HasSelection() && !all) return;

    auto write = [&](const std::string& format) {
        fw::TMemoryStream ms;
        e.TextSaveFormat = format;
        e.Copying = true;
        e.DontCopyProtectedAttribute = e.ProtectedProp.Contains(ppDontCopyProtectedAttribute);
        e.SelectionInOneCell = !all && CursorInCell(e) && e.SelStartPar && e.SelStartPar == e.SelEndPar;
        if (all) e.SaveToStream(ms);
        else e.SaveSelectionToStream(ms);
        e.Copying = false;
        e.DontCopyProtectedAttribute = false;
        e.SelectionInOneCell = false;
        return BlockText(ms);
    };
    std::string rtf = write("RTF");
    std::string text = write("ANSI");
    // a part of one cell goes as plain paragraphs, without the table around it
    if (!all && CursorInCell(e) && e.SelStartPar && e.SelStartPar == e.SelEndPar)
        rtf = State::CellPartWithoutTable(rtf, &text);

    fw::TClipboard& cb = fw::Clipboard();
    cb.Open();
    struct Close {
        fw::TClipboard& cb;
        ~Close() { cb.Close(); }
    } close{cb};
    cb.Clear();
    const uint32_t rtfFormat = fw::RegisterClipboardFormat("Rich Text Format");
    if (!rtf.empty()) cb.SetFormatData(rtfFormat, rtf);
    cb.SetAsText(text);
}

void TRtCustomRtfEdit::CutToClipboard() {
    TRtEditorEngine& e = Engine();
    if (!e.SelStartPar || !e.SelEndPar) return;
    CopyToClipboard();
    if (!St().CopyAllowed) return;
    const bool editableHere = !e.EditOptions.Contains(rtNoEditOutsideTable) || CursorInCell(e);
    if (editableHere && !GetReadOnly() && CanEdit() && e.DeleteSelectedText()) AnchorAtCursor(e);
    e.ShowCursor();
    Invalidate();
    DoChange();
}

void TRtCustomRtfEdit::PasteFromClipboard() {
    TRtEditorEngine& e = Engine();
    if (GetReadOnly()) return;
    if (e.EditOptions.Contains(rtNoEditOutsideTable) && !CursorInCell(e)) return;

    // The text stays cp1252: a paste that would keep a letter as "?" (or not at all) is refused
    // whole with a beep, before anything changes, as a field refuses it.
    fw::TClipboard& cb = fw::Clipboard();
    std::string data, readerClass;
    const uint32_t rtfFormat = fw::RegisterClipboardFormat("Rich Text Format");
    const bool rtf = cb.HasFormat(rtfFormat);
    if (rtf) {
        data = cb.GetFormatData(rtfFormat);
        readerClass = DefaultReaderWriter().RTFReader;
    } else if (cb.HasFormat(fw::CF_TEXT)) {
        if (!cb.TextToPaste(data)) return;
        readerClass = DefaultReaderWriter().TextReader;
    }
    data = UpToZero(std::move(data));
    if (rtf && RtfLosesLetters(data, readerClass)) {
        fw::MessageBeep(0);
        return;
    }

    // a refused edit permission (a full edit box, an editor that may not change) pastes nothing
    if (!CanEdit()) return;

    auto gauge = std::move(e.OnSetGaugeValue);
    e.OnSetGaugeValue = nullptr;
    const bool savedLock = e.RepaintLock;
    e.RepaintLock = true;
    struct Finish {
        TRtCustomRtfEdit& edit;
        TRtEditorEngine& e;
        std::function<void(TRtRTFText*, int)> gauge;
        bool lock;
        ~Finish() {
            e.OnSetGaugeValue = std::move(gauge);
            e.RepaintLock = lock;
            e.Copying = false;
            e.ClipboardInsert = false;
            e.BeforePasteHandler = nullptr;
            try {
                e.ReformatChanged(false);
                e.Repaint();
                e.ShowCursor();
                edit.DoChange();
            } catch (...) {
            }
        }
    } finish{*this, e, std::move(gauge), savedLock};

    bool pasted = false;
    if (!readerClass.empty()) {
        std::unique_ptr<TRtCustomTextReader> reader = NewReader(readerClass);
        if (!data.empty()) {
            fw::TMemoryStream ms;
            data += '\0';
            ms.Write(data.data(), static_cast<int64_t>(data.size()));
            ms.SetPosition(0);
            if (e.SaveForUNDO) e.SaveForUNDO(this);
            // one undo step: the deletion of the selection, the paragraph pasted into and the
            // paragraphs the paste adds
            e.NextUndoGroup();
            e.DeleteSelectedText();
            TParagraph* first = e.CurPar;
            TParagraph* after = first ? static_cast<TParagraph*>(first->Next) : nullptr;
            if (first) e.SaveUndo(first, usAllAndText, ukPaste);
            e.Copying = true;
            e.ClipboardInsert = true;
            if (OnBeforePasteEvent)
                e.BeforePasteHandler = [this](TRtRTFTextIo*, bool& accept, TParagraph* par) {
                    OnBeforePasteEvent(this, accept, par);
                };
            e.ReadFromStream(ms, reader.get());
            AnchorAtCursor(e);
            if (first && !e.IsEmpty())
                for (TParagraph* p = first->Next; p && p != after; p = p->Next) e.SaveUndo(p, usCreated, ukPaste);
            pasted = true;
        }
    }
    if (!pasted && (cb.HasFormat(fw::CF_BITMAP) || cb.HasFormat(fw::CF_DIB))) {
        try {
            fw::TBitmap picture;
            if (cb.GetBitmap(picture) && !picture.Empty()) ObjectEnv().InsertObject(&picture);
        } catch (...) {
        }
    }
}

}  // namespace richtext
