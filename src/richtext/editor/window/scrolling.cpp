// Scroll bars, the mouse wheel, the caret, focus changes and zoom of the editor window.
#include "richtext/editor/window/rt_edit.h"

#include "richtext/editor/window/rt_edit_p.h"

namespace richtext {

void TRtCustomRtfEdit::SetZooming(int32_t value) { Engine().SetZooming(value); }
void TRtCustomRtfEdit::SetResizing(int32_t value) { Engine().SetResizing(value); }
void TRtCustomRtfEdit::UpdateHorzScrollBar() {}
bool TRtCustomRtfEdit::UpdateVertScrollBar() { return false; }
void TRtCustomRtfEdit::UpdateClientSize() {}
void TRtCustomRtfEdit::SetWordWrap(bool value) { Engine().SetWordWrap(value); }

bool TRtCustomRtfEdit::HasWindow() const { return true; }
bool TRtCustomRtfEdit::Focused() const { return TRtCustomRtfEditPrint::Focused(); }
void TRtCustomRtfEdit::CreateCaret(int32_t, int32_t) {}
void TRtCustomRtfEdit::DestroyCaret() {}
void TRtCustomRtfEdit::ShowCaret() {}
void TRtCustomRtfEdit::HideCaret() {}
void TRtCustomRtfEdit::SetCaretPos(int32_t, int32_t) {}

}  // namespace richtext
