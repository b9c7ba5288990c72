// The grid's answers to the window system about the mouse cursor and accelerator keys: the
// cursor over the resize zones and while a resize runs, the shape passed on to the cell
// editors when the grid's Cursor changes, and heading accelerators (the underlined character
// of a column heading pressed with Alt clicks that heading).
#include "framework/core/pascal.h"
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

bool TgdBaseGrid::IsAccel(char ch) const { return AcceleratedCol(ch) > 0; }

bool TgdBaseGrid::DialogChar(char ch) { return Perform(CM_DIALOGCHAR, static_cast<unsigned char>(ch), 0) != 0; }

int32_t TgdBaseGrid::AcceleratedCol(char ch) const {
    for (int32_t d = 1; d < ColCount(); ++d) {
        const TgdCol* col = cols_.Col(DisplayToDataCol(d));
        if (!col) continue;
        int32_t pos = col->AcceleratorPos();
        std::string heading = col->Heading();
        if (pos >= 1 && pos <= static_cast<int32_t>(heading.size()) && UpCase(heading[static_cast<size_t>(pos - 1)]) == UpCase(ch))
            return DisplayToDataCol(d);
    }
    return 0;
}

}  // namespace grid
