// Copy, cut and paste of the editor window.
#include "richtext/editor/window/rt_edit.h"

#include "richtext/editor/window/rt_edit_p.h"

namespace richtext {

void TRtCustomRtfEdit::CopyToClipboard() {}
void TRtCustomRtfEdit::CutToClipboard() {}
void TRtCustomRtfEdit::PasteFromClipboard() {}

}  // namespace richtext
