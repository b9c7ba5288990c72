// Selecting with the mouse in the data grid: row-bar and heading presses with Shift and Ctrl,
// cell ranges by Shift, and the page sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/widgets/forms.h"
#include "grid/datagrid/data_grid.h"
#include "grid_on_form.h"
#include "support/ui/form_driver.h"

namespace data_grid_select_press_test {

using namespace grid;

namespace {

struct Fixture : gridtest::GridOnForm {
    testsupport::FormDriver driver{form};
    Fixture() {
        grid->SetCols(6);
        grid->SetRows(12);
        driver.Show();
    }
    void Press(int32_t col, int32_t row, fw::TShiftState shift = {}) {
        fw::TRect r = grid->CellBounds(col, row);
        driver.ClickAt(*grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, fw::mbLeft, shift);
    }
    // A press on the cell's left edge, where cell ranges are started and extended.
    void PressEdge(int32_t col, int32_t row, fw::TShiftState shift = {}) {
        fw::TRect r = grid->CellBounds(col, row);
        driver.ClickAt(*grid, r.Left + 1, (r.Top + r.Bottom) / 2, fw::mbLeft, shift);
    }
};

std::vector<int> Selected(const TgdSelection& s) {
    std::vector<int> out;
    for (int i = 1; i < s.Size(); ++i)
        if (s.IsSelected(i)) out.push_back(i);
    return out;
}

const fw::TShiftState kShift{fw::ssShift}, kCtrl{fw::ssCtrl}, kBoth{fw::ssShift, fw::ssCtrl};

}  // namespace

TEST(DataGridSelectPress, RowBarPressesWithShiftAndCtrl) {
    Fixture f;
    TgdGrid& g = *f.grid;
    std::vector<int> kinds;
    g.OnSelectChanged = [&](fw::TObject*, int32_t kind, bool byUser) {
        EXPECT_TRUE(byUser);
        kinds.push_back(kind);
    };
    f.Press(0, 3);
    EXPECT_EQ(Selected(g.RowSelection()), (std::vector<int>{3}));
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.GridStatus(), 2);
    EXPECT_FALSE(g.TextControl().Visible());  // no editor while rows are selected
    f.Press(0, 7, kShift);
    EXPECT_EQ(Selected(g.RowSelection()), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(g.Row(), 3);  // the anchor stays current
    f.Press(0, 5, kCtrl);
    EXPECT_EQ(Selected(g.RowSelection()), (std::vector<int>{3, 4, 6, 7}));
    EXPECT_EQ(g.Row(), 5);
    // Shift+Ctrl from the unselected current row deselects up to the pressed row.
    f.Press(0, 7, kBoth);
    EXPECT_EQ(Selected(g.RowSelection()), (std::vector<int>{3, 4}));
    EXPECT_EQ(g.Row(), 7);
    // A plain press keeps only the pressed row.
    f.Press(0, 9);
    EXPECT_EQ(Selected(g.RowSelection()), (std::vector<int>{9}));
    EXPECT_FALSE(kinds.empty());
    // A press on a data cell ends the row selection and brings the editor back.
    f.Press(2, 2);
    EXPECT_EQ(g.GridStatus(), 0);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 2);
}

TEST(DataGridSelectPress, SingleRowModeKeepsOneRow) {
    Fixture f;
    TgdGrid& g = *f.grid;
    g.SetRowSelectMode(TgdRowSelectMode::rsSingle);
    f.Press(0, 2);
    f.Press(0, 4, kShift);
    EXPECT_EQ(Selected(g.RowSelection()), (std::vector<int>{4}));
    EXPECT_EQ(g.Row(), 4);
    // Without row selection the row bar only moves the current row.
    g.ClearSelection(1 | 2 | 4);
    g.SetRowSelectMode(TgdRowSelectMode::rsNone);
    f.Press(0, 6);
    EXPECT_EQ(g.GridStatus(), 0);
    EXPECT_EQ(g.Row(), 6);
}

TEST(DataGridSelectPress, HeadingPressesSelectColumns) {
    Fixture f;
    TgdGrid& g = *f.grid;
    f.Press(2, 0);
    EXPECT_EQ(Selected(g.ColSelection()), (std::vector<int>{2}));
    EXPECT_EQ(g.Col(), 2);
    f.Press(5, 0, kShift);
    EXPECT_EQ(Selected(g.ColSelection()), (std::vector<int>{2, 3, 4, 5}));
    f.Press(3, 0, kCtrl);
    EXPECT_EQ(Selected(g.ColSelection()), (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(g.Col(), 3);
    // Without column selection or column moving the heading moves the current cell to that
    // column; with column moving it starts a move of that column instead (the mouse test).
    g.ClearSelection(1 | 2 | 4);
    g.SetColSelectMode(TgdColSelectMode::csNone);
    g.SetColMoving(false);
    f.Press(4, 0);
    EXPECT_EQ(g.GridStatus(), 0);
    EXPECT_EQ(g.Col(), 4);
}

TEST(DataGridSelectPress, ShiftPressesSpanACellRangeFromTheCurrentCell) {
    Fixture f;
    TgdGrid& g = *f.grid;
    f.Press(2, 2);
    f.PressEdge(4, 5, kShift);
    EXPECT_EQ(g.GridStatus(), 3);
    EXPECT_EQ(g.CellRange(), (TCellRange_gd{2, 2, 4, 5}));
    f.PressEdge(1, 1, kShift);
    EXPECT_EQ(g.CellRange(), (TCellRange_gd{1, 1, 2, 2}));
    // Shift inside a cell is a click on it: the range goes.
    f.Press(4, 4, kShift);
    EXPECT_EQ(g.GridStatus(), 0);
    EXPECT_EQ(g.Col(), 4);
    EXPECT_EQ(g.Row(), 4);
    f.PressEdge(2, 2, kShift);
    EXPECT_EQ(g.CellRange(), (TCellRange_gd{2, 2, 4, 4}));
    f.Press(3, 3);
    EXPECT_EQ(g.GridStatus(), 0);
}

// A fixed column's heading and a fixed row's row-bar cell select their line as any other
// does, unless SelectFixed is off.
TEST(DataGridSelectPress, FixedLinesAreSelectedByAPressWithSelectFixed) {
    const struct {
        bool rows, selectFixed;
    } cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rows ? "row" : "column") + (c.selectFixed ? ", SelectFixed" : ""));
        Fixture f;
        TgdGrid& g = *f.grid;
        g.SetFixedColCount(1);
        g.SetFixedRowCount(1);
        g.SetSelectFixed(c.selectFixed);
        if (c.rows)
            f.Press(0, 1);
        else
            f.Press(1, 0);
        EXPECT_EQ((c.rows ? g.RowSelection() : g.ColSelection()).IsSelected(1), c.selectFixed);
        EXPECT_EQ(g.GridStatus(), c.selectFixed ? (c.rows ? 2 : 1) : 0);
    }
}

TEST(DataGridSelectPress, PageSizesCountWholeShownRows) {
    Fixture f;
    TgdGrid& g = *f.grid;
    g.SetRows(100);
    // The room below the 15-pixel heading, whose last pixel row is its line, filled with rows
    // of 14 pixels, each holding its own line in its last pixel row.
    const int32_t room = g.ClientRect().Height() - 15 + 1;
    const int32_t expected = room / 14;
    EXPECT_EQ(g.RowsPerPageDown(), expected);
    EXPECT_EQ(g.RowsPerPageUp(), 0);  // nothing above the first row
    g.SetTopRow(30);
    EXPECT_EQ(g.RowsPerPageUp(), expected);
    // A hidden row takes no room; a taller row takes more: rows 30 and 32 (29 pixels), then
    // rows of 14 in what is left.
    g.SetRowVisible(31, false);
    g.SetRowHeightOf(32, 29);
    EXPECT_EQ(g.RowsPerPageDown(), 2 + (room - 14 - 29) / 14);
}
}  // namespace data_grid_select_press_test
