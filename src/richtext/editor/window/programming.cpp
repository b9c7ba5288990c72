// The editor's programming interface: loading and saving, the selection as offsets, text at
// the cursor, typing and inserting runs, undo, reformatting, the update lock, the word
// iterator, pages and text layers.
#include "richtext/editor/window/rt_edit.h"

#include "richtext/editor/window/rt_edit_p.h"

namespace richtext {

void TRtCustomRtfEdit::DeleteSelection() { Engine().DeleteSelectedText(); }
void TRtCustomRtfEdit::HideSelection() {}
void TRtCustomRtfEdit::ClearMarked() {}
void TRtCustomRtfEdit::LoadFromStream(fw::TStream& stream) { Engine().LoadFromStream(stream); }
void TRtCustomRtfEdit::SaveToStream(fw::TStream& stream) { Engine().SaveToStream(stream); }
void TRtCustomRtfEdit::InputCharAt(bool, int32_t, TRtCustomRtfEditClass*, char) {}
void TRtCustomRtfEdit::SaveToStreamThenClear(bool clearAfter, fw::TStream& stream) {
    SaveToStream(stream);
    if (clearAfter) Engine().Clear();
}

}  // namespace richtext
