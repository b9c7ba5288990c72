// The grid's answer to the window system's cursor question: the cursor CursorAt chooses for the
// cell under the point of the last hit test (or under the mouse while the grid holds it).
#include "framework/widgets/forms.h"
#include "framework/widgets/window_api.h"
#include "grid/datagrid/data_grid.h"

namespace grid {

using namespace fw;

bool TgdBaseGrid::SetCursorMessage(TMessage& Message) {
    if (static_cast<HWND>(Message.WParam) != Handle() || LoWord(Message.LParam) != HTCLIENT) return false;
    // The window system skips the hit test while the grid holds the mouse.
    TPoint p;
    if (haveHitPoint_ && GetCapture() != Handle())
        p = ScreenToClient(lastHitPoint_);
    else if (GetCursorPos(p))
        p = ScreenToClient(p);
    TCellCoord_gd cell = CellAtPoint(p.X, p.Y);
    HCURSOR cursor = CursorAt(p.X, p.Y, cell.Row, cell.Col);
    if (cursor == 0) return false;
    fw::SetCursor(cursor);
    Message.Result = 1;
    return true;
}

}  // namespace grid
