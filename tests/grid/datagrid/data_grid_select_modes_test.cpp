// Select modes and the rules that keep a selection sound: changing RowSelectMode and
// SelectFixed, the list box whose current row is its one selected row, resetting, a cell
// range that stays out of the row bar and heading and shrinks when an edge line is hidden.
#include <gtest/gtest.h>

#include "framework/widgets/keys.h"
#include "grid/datagrid/data_grid.h"
#include "grid_on_form.h"

namespace data_grid_select_modes_test {

using namespace grid;

namespace {

std::vector<int32_t> SelectedDataRows(const TgdGrid& g) {
    std::vector<int32_t> rows;
    for (int32_t r = 1; r <= g.Rows(); ++r)
        if (g.RowIsSelected(r)) rows.push_back(r);
    return rows;
}

using Rows = std::vector<int32_t>;

}  // namespace

TEST(DataGridSelectModes, ChangingRowSelectModeTrimsTheRowSelection) {
    struct Case {
        TgdRowSelectMode mode;
        int32_t current;
        Rows left;
        int32_t status;
    } cases[] = {
        {TgdRowSelectMode::rsSingle, 5, {5}, 2},  // the current row alone stays selected
        {TgdRowSelectMode::rsSingle, 4, {}, 0},   // an unselected current row: none stays
        {TgdRowSelectMode::rsNone, 5, {}, 0},
        {TgdRowSelectMode::rsMulti, 5, {3, 5, 7}, 2},
    };
    for (const Case& c : cases) {
        gridtest::ShownGrid s("Grid1", 500, 300, 3, 9);
        TgdGrid& g = *s.grid;
        g.SetCurrentDataRow(c.current);
        for (int32_t r : {3, 5, 7}) g.SetRowSelected(r, true);
        ASSERT_EQ(SelectedDataRows(g), (Rows{3, 5, 7}));
        int32_t changes = 0;
        g.OnSelectChanged = [&](fw::TObject*, int32_t type, bool byUser) {
            EXPECT_EQ(type, 0);
            EXPECT_FALSE(byUser);
            ++changes;
        };
        g.SetRowSelectMode(c.mode);
        EXPECT_EQ(SelectedDataRows(g), c.left) << static_cast<int>(c.mode) << " current " << c.current;
        EXPECT_EQ(g.GridStatus(), c.status);
        EXPECT_EQ(changes, c.left.size() == 3 ? 0 : 1);
        EXPECT_EQ(g.CurrentDataRow(), c.current);
    }
}

TEST(DataGridSelectModes, SelectFixedOffDeselectsTheFixedRows) {
    struct Case {
        int32_t fixedRowCount;
        Rows selected, left;
    } cases[] = {
        {2, {1, 2, 4}, {4}},
        // Fixed rows as many as there are rows or more: the last row still scrolls and stays.
        {8, {1, 7, 8}, {8}},
        {20, {2, 8}, {8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixedRowCount);
        gridtest::ShownGrid s("Grid1", 500, 300, 3, 8);
        TgdGrid& g = *s.grid;
        g.SetFixedRowCount(c.fixedRowCount);
        for (int32_t r : c.selected) g.SetRowSelected(r, true);
        ASSERT_EQ(SelectedDataRows(g), c.selected);
        g.SetSelectFixed(false);
        EXPECT_EQ(SelectedDataRows(g), c.left);
        EXPECT_EQ(g.GridStatus(), 2);
    }
}

TEST(DataGridSelectModes, AListBoxOfSingleRowsKeepsItsCurrentRowSelected) {
    gridtest::ShownGrid s("Grid1", 500, 300, 2, 6);
    TgdGrid& g = *s.grid;
    g.SetCurrentDataRow(3);
    // Switching the mode selects the current row.
    g.SetGridMode(TgdGridMode::gmListBox);
    g.SetRowSelectMode(TgdRowSelectMode::rsSingle);
    EXPECT_TRUE(g.IsListBoxSingle());
    EXPECT_EQ(SelectedDataRows(g), (Rows{3}));
    EXPECT_TRUE(g.IsCurrentRowSelected());
    // A key move takes the selection along.
    s.driver.Focus(g);
    s.driver.PressKey(fw::VK_DOWN);
    EXPECT_EQ(g.CurrentDataRow(), 4);
    EXPECT_EQ(SelectedDataRows(g), (Rows{4}));
    // A deselection is refused: the list box always has its row.
    g.SetRowSelected(4, false);
    EXPECT_EQ(SelectedDataRows(g), (Rows{4}));
    // A count change that drops the current row leaves the new current row selected.
    g.SetRows(2);
    EXPECT_EQ(g.CurrentDataRow(), 2);
    EXPECT_EQ(SelectedDataRows(g), (Rows{2}));
    // ResetSelection keeps the list box's row; in an editing grid it clears all.
    g.ResetSelection();
    EXPECT_EQ(SelectedDataRows(g), (Rows{2}));
    g.SetGridMode(TgdGridMode::gmEdit);
    g.ResetSelection();
    EXPECT_EQ(SelectedDataRows(g), (Rows{}));
    EXPECT_EQ(g.GridStatus(), 0);
}

TEST(DataGridSelectModes, SelectCurrentRowSelectsTheCurrentDataRowAfterMoves) {
    gridtest::ShownGrid s("Grid1", 500, 300, 2, 6);
    TgdGrid& g = *s.grid;
    g.SetRowDisplayRow(5, 1);  // data row 5 now shows first
    g.SetCurrentDataRow(5);
    EXPECT_FALSE(g.IsCurrentRowSelected());
    g.SelectCurrentRow();
    EXPECT_TRUE(g.IsCurrentRowSelected());
    EXPECT_EQ(SelectedDataRows(g), (Rows{5}));
}

TEST(DataGridSelectModes, ARangeStaysOutOfTheRowBarAndHeading) {
    gridtest::ShownGrid s("Grid1", 500, 300, 5, 5);
    TgdGrid& g = *s.grid;
    g.StartRange(3, 3);
    g.ExtendRange(0, 0);
    EXPECT_EQ(g.GridStatus(), 3);
    EXPECT_EQ(g.CellRange(), (TCellRange_gd{1, 1, 3, 3}));
    // A hidden first column: the range starts at the first shown one.
    g.GetCol(1)->SetVisible(false);
    g.StartRange(3, 3);
    g.ExtendRange(0, 4);
    EXPECT_EQ(g.CellRange(), (TCellRange_gd{2, 3, 3, 4}));
}

TEST(DataGridSelectModes, ARangeOntoTheInsertRowStopsAboveIt) {
    gridtest::ShownGrid s("Grid1", 500, 300, 3, 3);
    TgdGrid& g = *s.grid;
    g.SetGridMode(TgdGridMode::gmEditInsert);
    ASSERT_TRUE(g.IsInsertRow(4));
    g.StartRange(1, 1);
    g.ExtendRange(2, 4);
    EXPECT_EQ(g.CellRange(), (TCellRange_gd{1, 1, 2, 3}));
}

TEST(DataGridSelectModes, HidingALineAtTheRangesEdgeShrinksIt) {
    struct Case {
        const char* what;
        bool row;
        int32_t line;
        TCellRange_gd left;
        int32_t status;
    } cases[] = {
        {"right edge column", false, 4, {2, 2, 3, 3}, 3},
        {"left edge column", false, 2, {3, 2, 4, 3}, 3},
        {"inner column", false, 3, {2, 2, 4, 3}, 3},
        {"bottom edge row", true, 3, {2, 2, 4, 2}, 3},
        {"column outside", false, 5, {2, 2, 4, 3}, 3},
    };
    for (const Case& c : cases) {
        gridtest::ShownGrid s("Grid1", 500, 300, 5, 5);
        TgdGrid& g = *s.grid;
        g.StartRange(2, 2);
        g.ExtendRange(4, 3);
        ASSERT_EQ(g.CellRange(), (TCellRange_gd{2, 2, 4, 3}));
        if (c.row)
            g.SetRowVisible(c.line, false);
        else
            g.GetCol(c.line)->SetVisible(false);
        EXPECT_EQ(g.CellRange(), c.left) << c.what;
        EXPECT_EQ(g.GridStatus(), c.status) << c.what;
    }
}

TEST(DataGridSelectModes, HidingTheOnlyRowOfARangeClearsIt) {
    gridtest::ShownGrid s("Grid1", 500, 300, 5, 5);
    TgdGrid& g = *s.grid;
    std::vector<std::pair<int32_t, int32_t>> statuses;
    g.OnGridStatusChanged = [&](fw::TObject*, int32_t o, int32_t n) { statuses.emplace_back(o, n); };
    g.StartRange(2, 3);
    g.ExtendRange(4, 3);
    ASSERT_EQ(g.GridStatus(), 3);
    g.SetRowVisible(3, false);
    EXPECT_EQ(g.GridStatus(), 0);
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), std::make_pair(3, 0));
}
}  // namespace data_grid_select_modes_test
