// Deleting columns and rows of the data grid: event order, the current cell, and every
// numbering (values, cell settings, row settings, heights, selection, changed marks) kept in
// step, checked against a plain list of what should remain.
#include <gtest/gtest.h>

#include <functional>

#include "framework/widgets/forms.h"
#include "grid/datagrid/data_grid.h"
#include "grid_on_form.h"

namespace data_grid_delete_test {

using namespace grid;

namespace {

using V = std::vector<std::string>;

struct Fixture : gridtest::GridOnForm {
    V log;
    Fixture(int cols, int rows) {
        grid->SetCols(cols);
        grid->SetRows(rows);
        TgdGrid& g = *grid;
        g.OnDeleteCol = [this](fw::TObject*, int32_t c, bool) { log.push_back("DeleteCol " + std::to_string(c)); };
        g.OnDeleteRow = [this](fw::TObject*, int32_t r, bool) { log.push_back("DeleteRow " + std::to_string(r)); };
        g.OnColCountChanged = [this](fw::TObject*, int32_t o, int32_t n) {
            log.push_back("ColCount " + std::to_string(o) + "," + std::to_string(n));
        };
        g.OnRowCountChanged = [this](fw::TObject*, int32_t o, int32_t n) {
            log.push_back("RowCount " + std::to_string(o) + "," + std::to_string(n));
        };
        g.OnColChanged = [this](fw::TObject*, int32_t o, int32_t n) {
            log.push_back("ColChanged " + std::to_string(o) + "," + std::to_string(n));
        };
        g.OnRowChanged = [this](fw::TObject*, int32_t o, int32_t n) {
            log.push_back("RowChanged " + std::to_string(o) + "," + std::to_string(n));
        };
    }
};

std::string Text(TgdGrid& g, int32_t col, int32_t row) { return fw::VarToStr(g.Store()->GetCell(col, row).Value()); }

}  // namespace

TEST(DataGridDelete, DeleteColsFiresItsEventsInOrder) {
    Fixture f(5, 3);
    TgdGrid& g = *f.grid;
    g.GetCol(4)->SetFieldName("Score");
    g.SetCellColor(4, 2, 0x123456);
    g.SetCurrentDataCol(5);
    f.log.clear();
    g.DeleteCols(2, 3);
    EXPECT_EQ(f.log, (V{"DeleteCol 3", "DeleteCol 2", "ColCount 5,3", "ColChanged 5,3"}));
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_EQ(g.CurrentDataCol(), 3);
    // What was column 4 is column 2 now, with its settings and its cell's colour.
    EXPECT_EQ(g.GetCol(2)->FieldName(), "Score");
    EXPECT_EQ(g.CellColor(2, 2), 0x123456u);
    EXPECT_EQ(g.CellColor(3, 2), fw::clNone);
    // Ranges are clipped; an empty one does nothing.
    f.log.clear();
    g.DeleteCols(5, 9);
    g.DeleteCols(0, 0);
    EXPECT_TRUE(f.log.empty());
}

TEST(DataGridDelete, CountsSetWhileLinesAreDeletedAreIgnored) {
    Fixture f(5, 8);
    TgdGrid& g = *f.grid;
    g.OnDeleteRow = [&](fw::TObject*, int32_t, bool) { g.SetRows(2); };
    g.OnDeleteCol = [&](fw::TObject*, int32_t, bool) { g.SetCols(1); };
    g.DeleteRows(5, 7);
    EXPECT_EQ(g.Rows(), 5);
    g.DeleteCols(2, 3);
    EXPECT_EQ(g.Cols(), 3);
    // Afterwards the counts take new values again.
    g.SetRows(2);
    g.SetCols(1);
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 1);
}

TEST(DataGridDelete, AListOfSingleRowsSelectsItsNewCurrentRow) {
    Fixture f(3, 8);
    TgdGrid& g = *f.grid;
    g.SetGridMode(TgdGridMode::gmListBox);
    g.SetRowSelectMode(TgdRowSelectMode::rsSingle);
    g.SetCurrentDataRow(3);
    ASSERT_TRUE(g.RowSelected(3));
    g.DeleteRows(3, 3);
    EXPECT_EQ(g.CurrentDataRow(), 3);
    EXPECT_TRUE(g.RowSelected(3));
    EXPECT_EQ(g.RowSelection().Count(), 1);
}

TEST(DataGridDelete, ScatteredRowsGoWithEverythingThatBelongsToThem) {
    const int rows = 40;
    Fixture f(3, rows);
    TgdGrid& g = *f.grid;
    g.SetStoreData(true);
    std::vector<int> expected;  // the original numbers of the rows that remain, in data order
    for (int r = 1; r <= rows; ++r) {
        g.Store()->SetCell(1, r, cstText, TgdVariant("row " + std::to_string(r)));
        if (r % 4 == 0) g.SetRowHeightOf(r, 20 + r);
        if (r % 5 == 0) g.SetCellColor(2, r, static_cast<fw::TColor>(r));
        if (r % 3 != 0) expected.push_back(r);
    }
    g.MoveRowTo(29, 2);  // the display order differs from the data order
    g.SelectRowRange(g.DataToDisplayRow(31), g.DataToDisplayRow(31), false, true);
    g.SetCurrentDataRow(7);
    std::vector<int32_t> gone;
    for (int r = 3; r <= rows; r += 3) gone.push_back(r);
    f.log.clear();
    g.DeleteRowSet(gone);
    ASSERT_EQ(g.Rows(), static_cast<int32_t>(expected.size()));
    // Events: each deleted row, highest first, then the count once.
    V want;
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) want.push_back("DeleteRow " + std::to_string(*it));
    want.push_back("RowCount 40,27");
    want.push_back("RowChanged 7,5");
    EXPECT_EQ(f.log, want);
    for (int32_t d = 1; d <= g.Rows(); ++d) {
        int original = expected[static_cast<size_t>(d - 1)];
        EXPECT_EQ(Text(g, 1, d), "row " + std::to_string(original));
        EXPECT_EQ(g.RowHeight(d), original % 4 == 0 ? 20 + original : g.DefaultRowHeight()) << original;
        EXPECT_EQ(g.CellColor(2, d), original % 5 == 0 ? static_cast<fw::TColor>(original) : fw::clNone) << original;
    }
    // The moved row keeps its display place, the selected row its selection.
    int32_t moved = static_cast<int32_t>(std::find(expected.begin(), expected.end(), 29) - expected.begin()) + 1;
    EXPECT_EQ(g.DataToDisplayRow(moved), 2);
    int32_t selected = static_cast<int32_t>(std::find(expected.begin(), expected.end(), 31) - expected.begin()) + 1;
    EXPECT_TRUE(g.RowSelection().IsSelected(g.DataToDisplayRow(selected)));
    EXPECT_EQ(g.RowSelection().Count(), 1);
    EXPECT_EQ(g.CurrentDataRow(), 5);  // row 7 is the fifth that remains
}

TEST(DataGridDelete, TheCurrentRowGoesToItsNeighbourOrStaysWhenTheEditCannotEnd) {
    Fixture f(3, 6);
    TgdGrid& g = *f.grid;
    g.SetCurrentDataRow(4);
    g.DeleteRows(4, 4);
    EXPECT_EQ(g.CurrentDataRow(), 4);  // the next row moved up into its place
    EXPECT_EQ(g.Rows(), 5);
    g.SetCurrentDataRow(5);
    g.DeleteRows(5, 5);
    EXPECT_EQ(g.CurrentDataRow(), 4);  // the last row went: the one above
    // A row edit that refuses to end keeps everything.
    g.BeginEdit();
    g.OnEndRowEdit = [](fw::TObject*, int32_t, bool& cancel) { cancel = true; };
    f.log.clear();
    g.DeleteRows(3, 4);
    EXPECT_TRUE(f.log.empty());
    EXPECT_EQ(g.Rows(), 4);
}

TEST(DataGridDelete, TheInsertRowStaysBelowTheDataRows) {
    Fixture f(2, 4);
    TgdGrid& g = *f.grid;
    g.SetGridMode(TgdGridMode::gmEditInsert);
    g.DeleteRows(4, 4);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_TRUE(g.IsInsertRow(4));
    // Only the insert row selected: nothing to delete.
    g.SelectRowRange(4, 4, false, true);
    f.log.clear();
    g.DeleteSelectedRows();
    EXPECT_TRUE(f.log.empty());
}

TEST(DataGridDelete, SelectedColumnsGo) {
    Fixture f(6, 2);
    TgdGrid& g = *f.grid;
    for (int c = 1; c <= 6; ++c) g.GetCol(c)->SetFieldName("F" + std::to_string(c));
    g.SelectColRange(2, 2, true);
    g.SelectColRange(5, 5, true);
    V reports;
    g.OnSelectChanged = [&](fw::TObject*, int32_t kind, bool) { reports.push_back("Select " + std::to_string(kind)); };
    g.OnGridStatusChanged = [&](fw::TObject*, int32_t o, int32_t n) {
        reports.push_back("Status " + std::to_string(o) + "," + std::to_string(n));
    };
    g.DeleteSelectedCols();
    ASSERT_EQ(g.Cols(), 4);
    std::vector<std::string> names;
    for (int c = 1; c <= 4; ++c) names.push_back(g.GetCol(c)->FieldName());
    EXPECT_EQ(names, (std::vector<std::string>{"F1", "F3", "F4", "F6"}));
    EXPECT_EQ(g.GridStatus(), 0);
    // The columns left the selection as they went: one report of each.
    EXPECT_EQ(reports, (V{"Select 1", "Status 1,0"}));
}

// A selected column or row that is hidden leaves the selection: deleting the selected lines
// takes only those that show.
TEST(DataGridDelete, HiddenLinesLeaveTheSelection) {
    Fixture f(5, 5);
    TgdGrid& g = *f.grid;
    for (int c = 1; c <= 5; ++c) g.GetCol(c)->SetFieldName("F" + std::to_string(c));
    g.SelectColRange(2, 3, true);
    g.GetCol(3)->SetVisible(false);
    EXPECT_FALSE(g.ColSelection().IsSelected(3));
    EXPECT_TRUE(g.ColSelection().IsSelected(2));
    g.DeleteSelectedCols();
    ASSERT_EQ(g.Cols(), 4);
    std::vector<std::string> names;
    for (int c = 1; c <= 4; ++c) names.push_back(g.GetCol(c)->FieldName());
    EXPECT_EQ(names, (std::vector<std::string>{"F1", "F3", "F4", "F5"}));
    int32_t seq4 = g.RowSequence(4);
    g.SetRowSelected(3, true);
    g.SetRowSelected(4, true);
    g.SetRowVisible(4, false);
    EXPECT_FALSE(g.RowSelected(4));
    g.DeleteSelectedRows();
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_NE(g.RowOfSequence(seq4), -1);
}

TEST(DataGridMove, SelectedColumnsGatherAtTheTarget) {
    struct Case {
        std::vector<int32_t> selected;
        int32_t origin, target;
        std::vector<std::string> order;
        int32_t first, count;
    } cases[] = {
        {{2, 7}, 7, 4, {"F1", "F3", "F2", "F7", "F4", "F5", "F6", "F8"}, 3, 2},
        {{2, 3}, 2, 7, {"F1", "F4", "F5", "F6", "F7", "F2", "F3", "F8"}, 6, 2},
        {{}, 2, 6, {"F1", "F3", "F4", "F5", "F6", "F2", "F7", "F8"}, 6, 1},
    };
    for (const Case& c : cases) {
        Fixture f(8, 3);
        TgdGrid& g = *f.grid;
        for (int i = 1; i <= 8; ++i) g.GetCol(i)->SetFieldName("F" + std::to_string(i));
        for (int32_t s : c.selected) g.SelectColRange(s, s, true);
        std::vector<int32_t> moved;
        g.OnColMoved = [&](fw::TObject*, int32_t to, int32_t count, bool byUser) {
            EXPECT_TRUE(byUser);
            moved = {to, count};
        };
        g.MoveSelectedCols(c.origin, c.target);
        std::vector<std::string> order;
        for (int d = 1; d <= 8; ++d) order.push_back(g.ColObject(g.DisplayToDataCol(d))->FieldName());
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(moved, (std::vector<int32_t>{c.first, c.count}));
        // The selection moved with the columns.
        std::vector<std::string> selected;
        for (int d = 1; d <= 8; ++d)
            if (g.ColSelection().IsSelected(d)) selected.push_back(order[static_cast<size_t>(d - 1)]);
        std::vector<std::string> want;
        for (int32_t s : c.selected) want.push_back("F" + std::to_string(s));
        EXPECT_EQ(selected, want);
    }
}

// A column or row moved alone by the program keeps its selection: the deletion of the
// selected lines takes the moved one, not the one now standing at its old place.
TEST(DataGridMove, ASingleMoveCarriesTheSelection) {
    for (bool rows : {false, true}) {
        SCOPED_TRACE(rows ? "row" : "column");
        Fixture f(5, 5);
        TgdGrid& g = *f.grid;
        for (int c = 1; c <= 5; ++c) g.GetCol(c)->SetFieldName("F" + std::to_string(c));
        std::vector<int32_t> seq;
        for (int r = 1; r <= 5; ++r) seq.push_back(g.RowSequence(r));
        if (rows) {
            g.SetRowSelected(2, true);
            g.SetRowDisplayRow(2, 4);
            EXPECT_TRUE(g.RowSelected(2));
            EXPECT_TRUE(g.RowSelection().IsSelected(4));
            EXPECT_FALSE(g.RowSelection().IsSelected(2));
            g.DeleteSelectedRows();
            ASSERT_EQ(g.Rows(), 4);
            EXPECT_EQ(g.RowOfSequence(seq[1]), -1);  // data row 2 went
            EXPECT_NE(g.RowOfSequence(seq[2]), -1);  // data row 3 stays
        } else {
            g.SelectColRange(2, 2, true);
            g.GetCol(2)->SetDisplayCol(4);
            EXPECT_TRUE(g.ColSelection().IsSelected(4));
            EXPECT_FALSE(g.ColSelection().IsSelected(2));
            g.DeleteSelectedCols();
            ASSERT_EQ(g.Cols(), 4);
            std::vector<std::string> names;
            for (int c = 1; c <= 4; ++c) names.push_back(g.GetCol(c)->FieldName());
            EXPECT_EQ(names, (std::vector<std::string>{"F1", "F3", "F4", "F5"}));
        }
    }
}

TEST(DataGridMove, TheCurrentColumnFollowsAMove) {
    Fixture f(8, 3);
    TgdGrid& g = *f.grid;
    g.SetCurrentDataCol(5);
    g.MoveSelectedCols(2, 6);
    EXPECT_EQ(g.Col(), 4);
    EXPECT_EQ(g.CurrentDataCol(), 5);
    g.MoveSelectedCols(4, 2);
    EXPECT_EQ(g.Col(), 2);
}

TEST(DataGridDelete, TheCellRangeShrinksWithTheRowsAndColumnsThatGo) {
    Fixture f(5, 6);
    TgdGrid& g = *f.grid;
    g.StartRange(2, 2);
    g.ExtendRange(4, 5);
    g.DeleteRows(3, 3);
    EXPECT_EQ(g.CellRange(), (TCellRange_gd{2, 2, 4, 4}));
    g.DeleteCols(1, 1);
    EXPECT_EQ(g.CellRange(), (TCellRange_gd{1, 2, 3, 4}));
    EXPECT_EQ(g.GridStatus(), 3);
    g.DeleteRows(2, 4);
    EXPECT_EQ(g.GridStatus(), 0);
}

TEST(DataGridMove, ResettingTheDisplayOrderBringsBackDataOrder) {
    Fixture f(5, 6);
    TgdGrid& g = *f.grid;
    for (int c = 1; c <= 5; ++c) g.GetCol(c)->SetFieldName("F" + std::to_string(c));
    g.GetCol(2)->SetWidth(90);
    g.MoveColTo(2, 5);
    g.MoveRowTo(1, 4);
    g.SetCurrentDataCol(2);
    g.SelectColRange(5, 5, true);  // the column shown at 5: data column 2
    g.ResetDisplayOrder(0, 3);
    for (int d = 1; d <= 5; ++d) EXPECT_EQ(g.DisplayToDataCol(d), d);
    EXPECT_EQ(g.GetColWidth(2), 90);
    EXPECT_TRUE(g.ColSelection().IsSelected(2));
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.DataToDisplayRow(1), 4);  // rows were not asked for
    g.ResetDisplayOrder(1, 2);
    EXPECT_EQ(g.DataToDisplayRow(1), 1);
    EXPECT_EQ(g.TopRow(), g.FixedRows());
}

// A deleted last row hands the current cell to the shown row above it (past a hidden one),
// not to the insert row.
TEST(DataGridDelete, ADeletedLastRowHandsTheCurrentCellToTheRowAboveNotTheInsertRow) {
    for (int hidden : {0, 3}) {
        SCOPED_TRACE(hidden ? "row 3 hidden" : "all rows shown");
        Fixture f(2, 4);
        TgdGrid& g = *f.grid;
        g.SetGridMode(TgdGridMode::gmEditInsert);
        if (hidden) g.SetRowVisible(hidden, false);
        g.SetCurrentDataRow(4);
        g.SelectRowRange(4, 4, false, true);
        g.DeleteSelectedRows();
        EXPECT_EQ(g.Rows(), 3);
        EXPECT_EQ(g.CurrentDataRow(), hidden ? 2 : 3);
        EXPECT_FALSE(g.IsInsertRow(g.Row()));
    }
}
// Deleted rows never leave the current cell on a hidden row, also in a grid without columns
// (whose current column is none) and where only read-only rows are shown around it.
TEST(DataGridDelete, DeletedRowsLeaveTheCurrentCellOnAShownRow) {
    const struct {
        const char* what;
        int cols;
        bool readOnly;              // rows 7 and 12 read-only, passed over by the keys
        int32_t current;            // the current row
        std::vector<int32_t> gone;  // the rows selected and deleted
        int32_t row;                // the current row after
    } cases[] = {
        {"columns, the current row kept", 2, false, 1, {2, 3, 4, 5, 6, 7, 8, 9, 10}, 1},
        {"no columns, the current row kept", 0, false, 1, {2, 3, 4, 5, 6, 7, 8, 9, 10}, 1},
        {"no columns, the current row deleted", 0, false, 5, {2, 3, 4, 5, 6, 7, 8, 9, 10}, 3},
        {"columns, only read-only rows shown", 2, true, 1, {1, 2, 3, 4, 5, 6, 8, 9, 10}, 3},
        {"no columns, only read-only rows shown", 0, true, 1, {1, 2, 3, 4, 5, 6, 8, 9, 10}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(c.cols, 12);
        TgdGrid& g = *f.grid;
        g.SetFixedRowCount(1);
        g.SetSelectFixed(true);
        g.SetRowVisible(11, false);
        g.SetCurrentDataRow(c.current);
        ASSERT_EQ(g.CurrentDataRow(), c.current);
        if (c.readOnly) {
            g.SetSkipReadOnly(true);
            g.SetRowReadOnly(7, true);
            g.SetRowReadOnly(12, true);
        }
        for (int32_t r : c.gone) g.SetRowSelected(r, true);
        g.DeleteSelectedRows();
        ASSERT_EQ(g.Rows(), 3);
        EXPECT_EQ(g.CurrentDataRow(), c.row);
        EXPECT_TRUE(g.RowVisible(g.CurrentDataRow()));
    }
}

// A smaller Cols or Rows takes the lines past it as a deletion does, without its events:
// they leave the selection and the cell range, which report the change once the count is
// cut, and the grid status follows what is still selected.
TEST(DataGridDelete, FewerLinesLeaveTheSelectionAndTheCellRange) {
    struct Case {
        const char* name;
        int cols, rows;
        std::function<void(TgdGrid&)> select;
        std::function<void(TgdGrid&)> cut;
        int status;
        int selectedCols, selectedRows;
        TCellRange_gd range;  // checked with status 3
        V events;
    };
    const Case cases[] = {
        {"selected columns all go", 6, 4, [](TgdGrid& g) { g.SelectColRange(3, 6, true); },
         [](TgdGrid& g) { g.SetCols(2); }, 0, 0, 0, {}, {"ColCount 6,2", "Select 1", "Status 1,0"}},
        {"one selected column stays", 4, 4,
         [](TgdGrid& g) {
             g.SelectColRange(1, 1, true);
             g.SelectColRange(4, 4, true);
         },
         [](TgdGrid& g) { g.SetCols(2); }, 1, 1, 0, {}, {"ColCount 4,2", "Select 1"}},
        {"selected rows all go", 3, 6, [](TgdGrid& g) { g.SelectRowRange(5, 6, false, true); },
         [](TgdGrid& g) { g.SetRows(4); }, 0, 0, 0, {}, {"RowCount 6,4", "Select 0", "Status 2,0"}},
        {"the range loses columns", 6, 6,
         [](TgdGrid& g) {
             g.StartRange(2, 2);
             g.ExtendRange(5, 5);
         },
         [](TgdGrid& g) { g.SetCols(4); }, 3, 0, 0, {2, 2, 4, 5}, {"ColCount 6,4", "Select 2"}},
        {"the range loses rows", 6, 6,
         [](TgdGrid& g) {
             g.StartRange(2, 2);
             g.ExtendRange(4, 5);
         },
         [](TgdGrid& g) { g.SetRows(3); }, 3, 0, 0, {2, 2, 4, 3}, {"RowCount 6,3", "Select 2"}},
        {"the range's columns all go", 4, 6,
         [](TgdGrid& g) {
             g.StartRange(2, 2);
             g.ExtendRange(4, 3);
         },
         [](TgdGrid& g) { g.SetCols(1); }, 0, 0, 0, {},
         {"ColCount 4,1", "ColChanged 2,1", "Select 2", "Status 3,0"}},
        {"lines outside the selection", 6, 6, [](TgdGrid& g) { g.SelectColRange(2, 3, true); },
         [](TgdGrid& g) { g.SetCols(4); }, 1, 2, 0, {}, {"ColCount 6,4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(c.cols, c.rows);
        TgdGrid& g = *f.grid;
        c.select(g);
        g.OnSelectChanged = [&](fw::TObject*, int32_t kind, bool byUser) {
            f.log.push_back("Select " + std::to_string(kind) + (byUser ? " by user" : ""));
        };
        g.OnGridStatusChanged = [&](fw::TObject*, int32_t o, int32_t n) {
            f.log.push_back("Status " + std::to_string(o) + "," + std::to_string(n));
        };
        f.log.clear();
        c.cut(g);
        EXPECT_EQ(f.log, c.events);
        EXPECT_EQ(g.GridStatus(), c.status);
        EXPECT_EQ(g.ColSelection().Count(), c.selectedCols);
        EXPECT_EQ(g.RowSelection().Count(), c.selectedRows);
        if (c.status == 3) {
            EXPECT_EQ(g.CellRange(), c.range);
        }
        // With nothing selected any more the cell can be edited again.
        if (c.status == 0) {
            EXPECT_TRUE(g.BeginEdit());
        }
    }
}

// Lines that a smaller count took and a larger one brings back come back blank: no cell
// setting, stored value or changed mark of the lines that went.
TEST(DataGridDelete, LinesBroughtBackByALargerCountStartBlank) {
    struct Case {
        const char* name;
        std::function<void(TgdGrid&)> set;
        std::function<void(TgdGrid&)> shrinkAndGrow;
        std::function<bool(TgdGrid&)> blank;
    };
    const Case cases[] = {
        {"a column's cell colour", [](TgdGrid& g) { g.SetCellColor(4, 1, fw::clRed); },
         [](TgdGrid& g) {
             g.SetCols(3);
             g.SetCols(4);
         },
         [](TgdGrid& g) { return g.CellColor(4, 1) == fw::clNone; }},
        {"a row's cell colour", [](TgdGrid& g) { g.SetCellColor(1, 4, fw::clRed); },
         [](TgdGrid& g) {
             g.SetRows(3);
             g.SetRows(4);
         },
         [](TgdGrid& g) { return g.CellColor(1, 4) == fw::clNone; }},
        {"a row's changed mark", [](TgdGrid& g) { g.SetRowChanged(4, true); },
         [](TgdGrid& g) {
             g.SetRows(3);
             g.SetRows(4);
         },
         [](TgdGrid& g) { return !g.RowChangedMark(4); }},
        {"a stored row below which the insert row stands",
         [](TgdGrid& g) {
             g.SetStoreData(true);
             g.SetGridMode(TgdGridMode::gmEditInsert);
             g.SetCellValue(1, 4, TgdVariant("kept?"));
         },
         [](TgdGrid& g) {
             g.SetRows(3);
             g.SetRows(4);
         },
         [](TgdGrid& g) { return g.Store()->GetCell(1, 4).IsEmpty() && g.GetCellValue(1, 4).IsEmpty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(4, 4);
        TgdGrid& g = *f.grid;
        c.set(g);
        ASSERT_FALSE(c.blank(g));
        c.shrinkAndGrow(g);
        EXPECT_TRUE(c.blank(g));
    }
}

// A smaller count keeps the current cell on its data line wherever that line is shown, with
// the widths and heights kept by display position; a current line that goes hands over to
// the nearest that may hold the current cell.
TEST(DataGridDelete, AFewerCountKeepsTheCurrentCellOnItsDataLine) {
    struct Case {
        const char* name;
        std::function<void(TgdGrid&)> arrange;
        std::function<void(TgdGrid&)> cut;
        int col, row;
        V events;
    };
    const Case cases[] = {
        {"a column shown first goes",
         [](TgdGrid& g) {
             g.GetCol(2)->SetWidth(40);
             g.MoveColTo(5, 1);
             g.SetCurrentDataCol(3);
         },
         [](TgdGrid& g) { g.SetCols(4); }, 3, 1, {"ColCount 5,4"}},
        {"a row shown first goes",
         [](TgdGrid& g) {
             g.SetRowHeightOf(2, 30);
             g.MoveRowTo(5, 1);
             g.SetCurrentDataRow(3);
         },
         [](TgdGrid& g) { g.SetRows(4); }, 1, 3, {"RowCount 5,4"}},
        {"the current column goes past a read-only one",
         [](TgdGrid& g) {
             g.GetCol(3)->SetReadOnly(true);
             g.SetCurrentDataCol(5);
         },
         [](TgdGrid& g) { g.SetCols(3); }, 2, 1, {"ColCount 5,3", "ColChanged 5,2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(5, 5);
        TgdGrid& g = *f.grid;
        c.arrange(g);
        f.log.clear();
        c.cut(g);
        EXPECT_EQ(g.CurrentDataCol(), c.col);
        EXPECT_EQ(g.CurrentDataRow(), c.row);
        EXPECT_EQ(f.log, c.events);
        EXPECT_EQ(g.GetColWidth(g.DataToDisplayCol(2)), g.GetCol(2)->Width());
        EXPECT_EQ(g.GetRowHeight(g.DataToDisplayRow(2)), g.RowHeight(2));
    }
}

// A count that would take the current cell while its edit cannot end changes nothing.
TEST(DataGridDelete, AFewerCountWaitsForTheCurrentEditToEnd) {
    struct Case {
        const char* name;
        bool cancelRowEdit;
        std::function<void(TgdGrid&)> cut;
        V events;
    };
    const Case cases[] = {
        {"columns, the cell edit refused", false, [](TgdGrid& g) { g.SetCols(2); }, {"EndCellEdit"}},
        {"rows, the row edit refused", true, [](TgdGrid& g) { g.SetRows(2); }, {"EndCellEdit", "EndRowEdit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(4, 4);
        TgdGrid& g = *f.grid;
        g.SetCurrentDataCol(4);
        g.SetCurrentDataRow(4);
        ASSERT_TRUE(g.BeginEdit());
        g.OnEndCellEdit = [&](fw::TObject*, int32_t, int32_t, bool& cancel) {
            f.log.push_back("EndCellEdit");
            cancel = !c.cancelRowEdit;
        };
        g.OnEndRowEdit = [&](fw::TObject*, int32_t, bool& cancel) {
            f.log.push_back("EndRowEdit");
            cancel = c.cancelRowEdit;
        };
        f.log.clear();
        c.cut(g);
        EXPECT_EQ(f.log, c.events);
        EXPECT_EQ(g.Cols(), 4);
        EXPECT_EQ(g.Rows(), 4);
        EXPECT_EQ(g.CurrentDataCol(), 4);
        EXPECT_EQ(g.CurrentDataRow(), 4);
    }
}
}  // namespace data_grid_delete_test
