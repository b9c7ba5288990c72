// Selecting with the mouse in the data grid: row-bar and heading presses with Shift and Ctrl,
// cell ranges by Shift, and the page sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/widgets/forms.h"
#include "framework/widgets/messages.h"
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

// Shift extends a cell range from its first cell; with no range yet a Shift press at a cell's
// edge starts one at the pressed cell, as a plain press there does, not at the current cell.
TEST(DataGridSelectPress, ShiftPressesExtendACellRangeFromItsFirstCell) {
    Fixture f;
    TgdGrid& g = *f.grid;
    f.Press(2, 2);
    f.PressEdge(4, 5, kShift);
    EXPECT_EQ(g.GridStatus(), 3);
    EXPECT_EQ(g.CellRange(), (TCellRange_gd{4, 5, 4, 5}));
    EXPECT_EQ(g.Col(), 4);
    EXPECT_EQ(g.Row(), 5);
    f.PressEdge(1, 1, kShift);
    EXPECT_EQ(g.CellRange(), (TCellRange_gd{1, 1, 4, 5}));
    f.PressEdge(6, 7, kShift);
    EXPECT_EQ(g.CellRange(), (TCellRange_gd{4, 5, 6, 7}));
    EXPECT_EQ(g.Col(), 4);  // the first cell stays current
    EXPECT_EQ(g.Row(), 5);
    // Shift inside a cell is a click on it: the range goes.
    f.Press(4, 4, kShift);
    EXPECT_EQ(g.GridStatus(), 0);
    EXPECT_EQ(g.Col(), 4);
    EXPECT_EQ(g.Row(), 4);
    // The operation itself, called with the keys of a Shift press and no range.
    g.RangePress({fw::ssShift, fw::ssLeft}, 2, 3);
    EXPECT_EQ(g.CellRange(), (TCellRange_gd{2, 3, 2, 3}));
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.Row(), 3);
    f.Press(3, 3);
    EXPECT_EQ(g.GridStatus(), 0);
}

// A press on a heading or row-bar cell moves lines instead of selecting them: a plain left
// press on a selected line, or any press while that kind of line cannot be selected; not while
// a fixed line is selected. The press operations do it themselves, as the mouse does.
TEST(DataGridSelectPress, PressesOnMovableLinesStartAMove) {
    const fw::TShiftState left{fw::ssLeft}, shiftLeft{fw::ssShift, fw::ssLeft}, ctrlLeft{fw::ssCtrl, fw::ssLeft};
    struct Case {
        const char* what;
        bool rows;
        bool selectLines;   // csMulti / rsMulti, else csNone / rsNone
        bool moving;        // ColMoving / RowMoving
        int32_t fixed;      // fixed data lines
        std::vector<int32_t> selected;
        fw::TShiftState keys;
        int32_t pressed;
        uint8_t status;     // the mouse status the press leaves
        int32_t current;    // the current column (row) afterwards
    } cases[] = {
        {"heading, no column selection", false, false, true, 0, {}, left, 3, msMoveCols, 1},
        {"heading, no column selection, Shift", false, false, true, 0, {}, shiftLeft, 3, msMoveCols, 1},
        {"heading, no column selection nor moving", false, false, false, 0, {}, left, 3, msNone, 3},
        {"selected heading", false, true, true, 0, {3}, left, 3, msMoveCols, 1},
        {"selected heading with Ctrl", false, true, true, 0, {3}, ctrlLeft, 3, msNone, 3},
        {"selected heading, a fixed column selected too", false, true, true, 1, {1, 3}, left, 3, msNone, 3},
        {"row bar, no row selection", true, false, true, 0, {}, left, 5, msMoveRows, 5},
        {"row bar, no row selection nor moving", true, false, false, 0, {}, left, 5, msNone, 5},
        {"selected row", true, true, true, 0, {4}, left, 4, msMoveRows, 1},
        {"selected row, a fixed row selected too", true, true, true, 1, {1, 4}, left, 4, msNone, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        TgdGrid& g = *f.grid;
        g.SetFixedColCount(c.fixed);
        g.SetFixedRowCount(c.fixed);
        g.SetCurrentDataCol(1);
        g.SetCurrentDataRow(1);
        if (c.rows) {
            g.SetRowSelectMode(c.selectLines ? TgdRowSelectMode::rsMulti : TgdRowSelectMode::rsNone);
            g.SetRowMoving(c.moving);
            for (int32_t r : c.selected) g.SelectRowRange(r, r, false, true);
            g.RowBarPress(c.keys, c.pressed);
        } else {
            g.SetColSelectMode(c.selectLines ? TgdColSelectMode::csMulti : TgdColSelectMode::csNone);
            g.SetColMoving(c.moving);
            for (int32_t col : c.selected) g.SelectColRange(col, col, true);
            g.HeadingPress(c.keys, c.pressed);
        }
        EXPECT_EQ(g.MouseStatus(), c.status);
        EXPECT_EQ(c.rows ? g.Row() : g.Col(), c.current);
        if (c.status != msNone) EXPECT_EQ((c.rows ? g.RowSelection() : g.ColSelection()).Count(), int32_t(c.selected.size()));
        g.Perform(fw::WM_LBUTTONUP, 0, fw::MakeLParam(1, 1));
        EXPECT_EQ(g.MouseStatus(), msNone);
    }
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

// The blank insert row is never selected: a plain press on its row-bar cell (or a Shift press
// with no rows selected) makes it current and ends every selection, and Shift and Ctrl presses
// leave the selection and the current row as they are; no row-selection drag starts there.
TEST(DataGridSelectPress, TheInsertRowIsNeverSelected) {
    const struct {
        const char* what;
        bool rowsSelected;  // rows 2..4 selected before the press, row 2 current either way
        fw::WPARAM keys;
        std::vector<int> selected;
        bool movesThere;
    } cases[] = {
        {"plain", false, 0, {}, true},
        {"Shift", false, fw::MK_SHIFT, {}, true},
        {"Ctrl", false, fw::MK_CONTROL, {}, false},
        {"plain, rows selected", true, 0, {}, true},
        {"Shift, rows selected", true, fw::MK_SHIFT, {2, 3, 4}, false},
        {"Ctrl, rows selected", true, fw::MK_CONTROL, {2, 3, 4}, false},
        {"Shift+Ctrl, rows selected", true, fw::MK_SHIFT | fw::MK_CONTROL, {2, 3, 4}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        TgdGrid& g = *f.grid;
        g.SetGridMode(TgdGridMode::gmEditInsert);
        const int32_t insertRow = g.RowCount() - 1;
        ASSERT_EQ(g.Rows(), 12);
        g.SetCurrentDataRow(2);
        if (c.rowsSelected) g.SelectRowRange(2, 4, false, true);
        const fw::TRect bar = g.CellBounds(0, insertRow);
        const fw::LPARAM at = fw::MakeLParam((bar.Left + bar.Right) / 2, (bar.Top + bar.Bottom) / 2);
        g.Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON | c.keys, at);
        EXPECT_EQ(g.MouseStatus(), msNone);
        g.Perform(fw::WM_LBUTTONUP, c.keys, at);
        EXPECT_EQ(Selected(g.RowSelection()), c.selected);
        EXPECT_EQ(g.GridStatus(), c.selected.empty() ? 0 : 2);
        EXPECT_EQ(g.Row(), c.movesThere ? insertRow : 2);
    }
}

// A selecting press on a row-bar cell or a heading moves the current cell first and reports
// the selection it made afterwards, so that OnSelectChanged sees the new current row (column).
TEST(DataGridSelectPress, APressReportsTheNewCurrentLineBeforeTheSelection) {
    const struct {
        const char* what;
        int32_t col, row;
        fw::TShiftState keys;
        std::vector<std::string> events;
    } cases[] = {
        {"row bar", 0, 7, {}, {"row 2>7", "select rows at row 7"}},
        {"row bar with Ctrl", 0, 5, kCtrl, {"row 2>5", "select rows at row 5"}},
        {"heading", 4, 0, {}, {"col 1>4", "select columns at col 4"}},
        {"heading with Ctrl", 3, 0, kCtrl, {"col 1>3", "select columns at col 3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        TgdGrid& g = *f.grid;
        g.SetColMoving(false);
        g.SetRowMoving(false);
        g.SetCurrentDataCol(1);
        g.SetCurrentDataRow(2);
        std::vector<std::string> events;
        g.OnRowChanged = [&](fw::TObject*, int32_t o, int32_t n) {
            events.push_back("row " + std::to_string(o) + ">" + std::to_string(n));
        };
        g.OnColChanged = [&](fw::TObject*, int32_t o, int32_t n) {
            events.push_back("col " + std::to_string(o) + ">" + std::to_string(n));
        };
        g.OnSelectChanged = [&](fw::TObject*, int32_t kind, bool) {
            events.push_back(kind == stRows ? "select rows at row " + std::to_string(g.Row())
                                            : "select columns at col " + std::to_string(g.Col()));
        };
        f.Press(c.col, c.row, c.keys);
        EXPECT_EQ(events, c.events);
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
