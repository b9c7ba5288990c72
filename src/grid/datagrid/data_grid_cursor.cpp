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

std::optional<TCursor> TgdBaseGrid::CursorAt(int32_t x, int32_t y, int32_t, int32_t) const {
    // A running resize keeps its cursor wherever the pointer goes; a held spin button leaves
    // the shape alone.
    switch (mouseStatus_) {
        case msResizeRow:
        case msResizeHeading: return crVSplit;
        case msResizeCol:
        case msResizeRowBar: return crHSplit;
        case msCellPressed: return std::nullopt;
        // Moving lines shows the drag cursor all the way.
        case msMoveRows:
        case msMoveCols: return DragCursor();
        default: break;
    }
    if (x >= ClientWidth() || y >= ClientHeight()) return crDefault;
    int32_t line = 0, offset = 0;
    switch (ResizeZoneAt(x, y, line, offset)) {
        case msResizeRow:
        case msResizeHeading: return crVSplit;
        case msResizeCol:
        case msResizeRowBar: return crHSplit;
        default: break;
    }
    return std::nullopt;
}

bool TgdBaseGrid::SetCursorMessage(TMessage& Message) {
    if (static_cast<HWND>(Message.WParam) != Handle() || LoWord(Message.LParam) != HTCLIENT) return false;
    // The window system skips the hit test while the grid holds the mouse.
    TPoint p;
    if (haveHitPoint_ && GetCapture() != Handle())
        p = ScreenToClient(lastHitPoint_);
    else if (GetCursorPos(p))
        p = ScreenToClient(p);
    TCellCoord_gd cell = CellAtPoint(p.X, p.Y);
    std::optional<TCursor> cursor = CursorAt(p.X, p.Y, cell.Row, cell.Col);
    if (!cursor) return false;
    // The default answer is the grid's own Cursor, as the window's default handling shows it.
    TCursor shown = *cursor == crDefault ? Cursor() : *cursor;
    fw::SetCursor(shown == crDefault ? 0 : Screen->Cursors(shown));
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
