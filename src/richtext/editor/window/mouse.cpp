// The mouse in the editor window: clicks, selection, hyperlinks, embedded objects, table
// columns, drag and drop.
#include "richtext/editor/window/rt_edit.h"

#include "richtext/editor/window/rt_edit_p.h"

namespace richtext {

void TRtCustomRtfEdit::ObjectMouseMove(TRtObject*, fw::TShiftState, int, int) {}
void TRtCustomRtfEdit::ObjectMouseDown(TRtObject*, fw::TMouseButton, fw::TShiftState, int, int) {}
void TRtCustomRtfEdit::ObjectMouseUp(TRtObject*, fw::TMouseButton, fw::TShiftState, int, int) {}
void TRtCustomRtfEdit::ObjectClick(TRtObject*) {}

}  // namespace richtext
