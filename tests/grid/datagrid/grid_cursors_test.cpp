// The cursor the data grid shows at a point: range, column-select and row-select cursors,
// split cursors over resize zones, the I-beam over editable text, the grid's own elsewhere.
#include <gtest/gtest.h>

#include "framework/widgets/forms.h"
#include "grid_on_form.h"

namespace grid_cursors_test {

using namespace grid;

namespace {

// A point inside a display cell, dx pixels from its left edge and in its vertical middle.
fw::TPoint In(TgdGrid& g, int32_t col, int32_t row, int32_t dx) {
    fw::TRect r = g.CellBounds(col, row);
    return {r.Left + dx, (r.Top + r.Bottom) / 2};
}

fw::HCURSOR At(TgdGrid& g, int32_t col, int32_t row, int32_t dx) {
    fw::TPoint p = In(g, col, row, dx);
    return g.CursorAt(p.X, p.Y, row, col);
}

}  // namespace

TEST(GridCursors, TheCursorFollowsWhatAPressThereWouldDo) {
    gridtest::ShownGrid s("Grid1", 500, 250, 4, 5);
    TgdGrid& g = *s.grid;
    const fw::HCURSOR own = fw::Screen->Cursors(g.Cursor());
    const fw::HCURSOR ibeam = fw::Screen->Cursors(fw::crIBeam);
    ASSERT_NE(GridRangeCursor(), 0u);
    ASSERT_NE(GridRangeCursor(), GridRowSelectCursor());
    ASSERT_NE(GridRowSelectCursor(), GridColSelectCursor());
    // The three leftmost pixels of a data cell start a range; the fourth is editable text.
    EXPECT_EQ(At(g, 2, 2, 0), GridRangeCursor());
    EXPECT_EQ(At(g, 2, 2, 2), GridRangeCursor());
    EXPECT_EQ(At(g, 2, 2, 3), ibeam);
    EXPECT_EQ(At(g, 2, 0, 10), GridColSelectCursor());
    EXPECT_EQ(At(g, 0, 3, 5), GridRowSelectCursor());
    EXPECT_EQ(At(g, 0, 0, 5), own);
    // A selected column's heading would start a move.
    g.SelectColRange(2, 2, true);
    EXPECT_EQ(At(g, 2, 0, 10), own);
    EXPECT_EQ(At(g, 3, 0, 10), GridColSelectCursor());
    g.ClearSelection(7);
    // Read-only text and browsing show the grid's own cursor; check boxes too.
    g.GetCol(3)->SetReadOnly(true);
    EXPECT_EQ(At(g, 3, 2, 10), own);
    g.GetCol(4)->SetControlType(TgdControlType::ctCheck);
    EXPECT_EQ(At(g, 4, 2, 10), own);
    g.SetGridMode(TgdGridMode::gmBrowse);
    EXPECT_EQ(At(g, 2, 2, 10), own);
    EXPECT_EQ(At(g, 2, 2, 1), GridRangeCursor());
    g.SetGridMode(TgdGridMode::gmListBox);
    EXPECT_EQ(At(g, 2, 2, 1), own);
}

TEST(GridCursors, ResizeZonesShowSplitCursorsAndTheInsertRowNoRowCursor) {
    gridtest::ShownGrid s("Grid1", 500, 250, 4, 5);
    TgdGrid& g = *s.grid;
    fw::TRect heading = g.CellBounds(2, 0);
    EXPECT_EQ(g.CursorAt(heading.Right - 1, heading.Top + 5, 0, 2), fw::Screen->Cursors(fw::crHSplit));
    fw::TRect bar = g.CellBounds(0, 2);
    EXPECT_EQ(g.CursorAt(bar.Left + 5, bar.Bottom - 1, 2, 0), fw::Screen->Cursors(fw::crVSplit));
    g.SetGridMode(TgdGridMode::gmEditInsert);
    int32_t insertRow = g.RowCount() - 1;
    ASSERT_TRUE(g.IsInsertRow(insertRow));
    EXPECT_NE(At(g, 0, insertRow, 5), GridRowSelectCursor());
    // Its text cells take typing: the I-beam, as on a data row; a read-only column's do not.
    EXPECT_EQ(At(g, 2, insertRow, 10), fw::Screen->Cursors(fw::crIBeam));
    g.GetCol(3)->SetReadOnly(true);
    EXPECT_EQ(At(g, 3, insertRow, 10), fw::Screen->Cursors(g.Cursor()));
    // With SelectedAreaCursor set, selected cells of a browsed grid show it.
    g.SetGridMode(TgdGridMode::gmBrowse);
    g.SetSelectedAreaCursor(fw::crHandPoint);
    g.StartRange(2, 2);
    g.ExtendRange(3, 3);
    EXPECT_EQ(At(g, 3, 3, 10), fw::Screen->Cursors(fw::crHandPoint));
    EXPECT_EQ(At(g, 4, 4, 10), fw::Screen->Cursors(g.Cursor()));
}
}  // namespace grid_cursors_test
