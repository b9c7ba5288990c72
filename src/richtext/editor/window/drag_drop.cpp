// Drag and drop of text in the editor window: text dragged within the editor is moved (or with
// Ctrl copied) to the drop place as RTF, text of another editor is copied with its formatting,
// and any other control's text arrives as plain text. Kept apart from the mouse's clicks and
// selection (mouse.cpp), which start the drag.
#include <memory>

#include "richtext/document/rt_framework.h"
#include "richtext/document/text_io.h"
#include "richtext/editor/window/rt_edit.h"
#include "richtext/editor/window/rt_edit_p.h"

namespace richtext {

namespace {
using State = TRtCustomRtfEdit::State;
}  // namespace

void TRtCustomRtfEdit::DragOver(fw::TObject* source, int x, int y, fw::TDragState state, bool& accept) {
    TRtEditorEngine& e = Engine();
    const fw::TPoint pt = State::TextPoint(e, x, y);
    if (DragAndDropSupport) {
        accept = !GetReadOnly() && CanEdit();
        if (accept) e.MoveCursorToPoint(x, y, false, true);
    }
    if (OnDragOver) OnDragOver(this, source, pt.X, pt.Y, state, accept);
}

namespace {

// Reads a stream at the engine's cursor with a new reader of the registered class.
void ReadAtCursor(TRtEditorEngine& e, fw::TStream& stream, const std::string& readerClass) {
    if (!IsClassRegistered(readerClass)) throw fw::Exception(RtMessage(56536) + readerClass);
    std::unique_ptr<fw::TPersistent> made(CreateRegisteredClass(readerClass));
    auto* reader = dynamic_cast<TRtCustomTextReader*>(made.get());
    if (!reader) throw fw::Exception(RtMessage(56536) + readerClass);
    stream.SetPosition(0);
    // what arrives is recorded for undo as one drag-and-drop step
    const uint8_t savedMark = e.InsertMark;
    e.InsertMark = ukDragDrop;
    struct Restore {
        TRtEditorEngine& e;
        uint8_t mark;
        ~Restore() { e.InsertMark = mark; }
    } restore{e, savedMark};
    e.ReadFromStream(stream, reader);
}

void AppendZeros(fw::TMemoryStream& ms) {
    const char zeros[4] = {0, 0, 0, 0};
    ms.SetPosition(ms.Size());
    ms.Write(zeros, 4);
}

}  // namespace

void TRtCustomRtfEdit::DragDrop(fw::TObject* source, int x, int y) {
    TRtEditorEngine& e = Engine();
    const fw::TPoint pt = State::TextPoint(e, x, y);
    e.MoveCursorToPoint(x, y, false, true);
    if (e.SaveForUNDO) e.SaveForUNDO(this);
    // a drop, with the removal of text moved within the editor, is one step of undo
    e.NextUndoGroup();
    auto* otherEdit = dynamic_cast<TRtCustomRtfEdit*>(source);
    auto* control = dynamic_cast<fw::TControl*>(source);
    if (source == this && DragAndDropSupport) {
        int32_t start = 0, length = 0;
        const int32_t drop = e.CursorOffset();
        if (e.GetSelectionRange(start, length) && length > 0) {
            const std::string savedFormat = e.TextSaveFormat;
            const bool savedLock = e.RepaintLock;
            const bool oneCell = IsCellPar(e.SelStartPar) && e.SelStartPar == e.SelEndPar;
            struct Restore {
                TRtEditorEngine& e;
                std::string format;
                bool lock;
                ~Restore() {
                    e.TextSaveFormat = format;
                    e.RepaintLock = lock;
                }
            } restore{e, savedFormat, savedLock};
            e.TextSaveFormat = "RTF";
            e.RepaintLock = true;
            fw::TMemoryStream ms;
            e.SaveSelectionToStream(ms);
            AppendZeros(ms);
            if (St().LastShift.Contains(fw::ssCtrl)) {
                State::DropSelection(e);
            } else {
                e.DeleteSelectedText();
                if (drop > start + length) e.MoveCursorToOffset(drop - length);
                else if (drop < start) e.MoveCursorToOffset(drop);
                State::DropSelection(e);
            }
            // text dragged out of a table cell into body text goes without its table
            if (oneCell && !IsCellPar(e.CurPar)) {
                std::string rtf = State::CellPartWithoutTable(ms.DataString());
                ms.Clear();
                ms.Write(rtf.data(), static_cast<int64_t>(rtf.size()));
                AppendZeros(ms);
            }
            ReadAtCursor(e, ms, DefaultReaderWriter().RTFReader);
            State::DropSelection(e);
        }
        e.ReformatChanged(false);
        e.Repaint();
    } else if (otherEdit && DragAndDropSupport && CanEdit()) {
        TRtEditorEngine& src = otherEdit->Engine();
        const std::string savedFormat = src.TextSaveFormat;
        fw::TMemoryStream ms;
        src.TextSaveFormat = "RTF";
        try {
            src.SaveSelectionToStream(ms);
        } catch (...) {
            src.TextSaveFormat = savedFormat;
            throw;
        }
        src.TextSaveFormat = savedFormat;
        State::DropSelection(src);
        src.Repaint();
        AppendZeros(ms);
        State::DropSelection(e);
        ReadAtCursor(e, ms, DefaultReaderWriter().RTFReader);
        State::DropSelection(e);
        e.ReformatChanged(false);
        Invalidate();
        e.Repaint();
    } else if (control && DragAndDropSupport && CanEdit()) {
        std::string text = control->Text();
        fw::TMemoryStream ms;
        ms.Write(text.data(), static_cast<int64_t>(text.size()));
        State::DropSelection(e);
        ReadAtCursor(e, ms, DefaultReaderWriter().TextReader);
        State::DropSelection(e);
        e.ReformatChanged(false);
        e.Repaint();
    } else {
        if (OnDragDrop) OnDragDrop(this, source, pt.X, pt.Y);
    }
    e.ShowCursor();
}

}  // namespace richtext
