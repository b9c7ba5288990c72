// The grid's cursor over resize zones, while resizing and while moving lines, and the window's
// cursor question answered at the point of the last hit test.
#include <gtest/gtest.h>

#include "framework/core/pascal.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/window_api.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"
#include "grid_on_form.h"

namespace data_grid_cursor_test {

using namespace grid;

namespace {

// The last pixel of a display column (row) of an unscrolled grid.
int32_t ColEdge(TgdGrid& g, int32_t col) {
    int32_t x = 0;
    for (int32_t c = 0; c <= col; ++c) x += g.GetColWidth(c);
    return x - 1;
}
int32_t RowEdge(TgdGrid& g, int32_t row) {
    int32_t y = 0;
    for (int32_t r = 0; r <= row; ++r) y += g.GetRowHeight(r);
    return y - 1;
}

}  // namespace

TEST(DataGridCursor, SplitCursorsOverResizeZonesAndWhileResizing) {
    gridtest::ShownGrid f("Grid1", 380, 200, 4, 6);
    TgdGrid& g = *f.grid;
    const int32_t colEdge = ColEdge(g, 2), rowEdge = RowEdge(g, 3);
    const int32_t headingY = 5, rowBarX = 5;
    const fw::HCURSOR hsplit = fw::Screen->Cursors(fw::crHSplit), vsplit = fw::Screen->Cursors(fw::crVSplit);
    // 0 in the table: any cursor but a split cursor (what the cell itself would show).
    struct Case {
        const char* where;
        int32_t x, y;
        fw::HCURSOR cursor;
    };
    const Case cases[] = {
        {"column edge in the heading", colEdge, headingY, hsplit},
        {"two left of it", colEdge - 2, headingY, hsplit},
        {"three left of it", colEdge - 3, headingY, 0},
        {"one right of it", colEdge + 1, headingY, hsplit},
        {"row edge in the row bar", rowBarX, rowEdge, vsplit},
        {"two below it", rowBarX, rowEdge + 2, vsplit},
        {"a data cell", colEdge - 10, rowEdge - 5, 0},
        {"column edge inside the data", colEdge, rowEdge - 5, 0},
        {"right of the client area", g.ClientWidth(), headingY, fw::Screen->Cursors(fw::crDefault)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        fw::TPoint cell{g.CellAtPoint(c.x, c.y).Col, g.CellAtPoint(c.x, c.y).Row};
        fw::HCURSOR got = g.CursorAt(c.x, c.y, cell.Y, cell.X);
        if (c.cursor != 0) {
            EXPECT_EQ(got, c.cursor);
        } else {
            EXPECT_NE(got, hsplit);
            EXPECT_NE(got, vsplit);
        }
    }
    // Resizing in the data area is allowed here: the column edge counts there too.
    g.SetResizeColsInGrid(true);
    EXPECT_EQ(g.CursorAt(colEdge, rowEdge - 5, 1, 2), hsplit);
    g.SetResizeColsInGrid(false);

    // The window's cursor question is answered at the point of the last hit test.
    fw::TPoint screen = g.ClientToScreen({colEdge, headingY});
    g.Perform(fw::WM_NCHITTEST, 0, fw::MakeLParam(screen.X, screen.Y));
    EXPECT_EQ(g.Perform(fw::WM_SETCURSOR, g.Handle(), fw::MakeLParam(fw::HTCLIENT, fw::WM_MOUSEMOVE)), 1);
    EXPECT_EQ(fw::SetCursor(0), fw::Screen->Cursors(fw::crHSplit));
    screen = g.ClientToScreen({colEdge - 10, rowEdge - 5});
    g.Perform(fw::WM_NCHITTEST, 0, fw::MakeLParam(screen.X, screen.Y));
    fw::SetCursor(fw::Screen->Cursors(fw::crHSplit));
    g.Perform(fw::WM_SETCURSOR, g.Handle(), fw::MakeLParam(fw::HTCLIENT, fw::WM_MOUSEMOVE));
    EXPECT_NE(fw::SetCursor(0), fw::Screen->Cursors(fw::crHSplit));

    // While a column is resized its cursor stays, wherever the pointer goes.
    g.Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, fw::MakeLParam(colEdge, headingY));
    ASSERT_EQ(g.MouseStatus(), msResizeCol);
    EXPECT_EQ(g.CursorAt(colEdge - 40, rowEdge, 3, 1), hsplit);
    g.Perform(fw::WM_LBUTTONUP, 0, fw::MakeLParam(colEdge + 5, headingY));
    EXPECT_EQ(g.MouseStatus(), msNone);
    EXPECT_NE(g.CursorAt(colEdge - 40, rowEdge - 5, 3, 1), hsplit);

    // Moving selected columns shows the drag cursor, also over a resize zone.
    g.SelectColRange(3, 3, true);
    fw::TRect heading3 = g.CellBounds(3, 0);
    fw::LPARAM middle = fw::MakeLParam((heading3.Left + heading3.Right) / 2, headingY);
    g.Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, middle);
    ASSERT_EQ(g.MouseStatus(), msMoveCols);
    EXPECT_EQ(g.CursorAt(colEdge, headingY, 0, 2), fw::Screen->Cursors(g.DragCursor()));
    g.Perform(fw::WM_LBUTTONUP, 0, middle);
}
}  // namespace data_grid_cursor_test
