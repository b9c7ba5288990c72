// Column and row counts that change under hidden lines: the shown lines that stay are the
// ones counted, and the grid goes on working with what is left.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grid_on_form.h"

namespace data_grid_counts_test {

using namespace grid;

// Lines hidden past the new count leave the shown count with the lines that go; a count
// below the number of hidden lines (down to none) keeps exactly the shown lines below it.
TEST(DataGridCounts, FewerLinesUnderHiddenOnesKeepTheShownLinesBelowTheNewCount) {
    struct Case {
        const char* what;
        bool rows;
        std::vector<int> hidden;
        int newCount;
        std::vector<int> shown;  // display positions shown afterwards
    };
    const Case cases[] = {
        {"rows, the hidden ones go", true, {5, 6, 7, 8, 9, 10, 11, 12}, 2, {1, 2}},
        {"rows down to none", true, {3}, 0, {}},
        {"rows, a hidden one stays", true, {2, 9, 10}, 4, {1, 3, 4}},
        {"columns, the hidden ones go", false, {3, 4, 5, 6}, 1, {1}},
        {"columns down to none", false, {2}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gridtest::ShownGrid s("Grid1", 300, 160, 6, 12);
        TgdGrid& g = *s.grid;
        for (int line : c.hidden) c.rows ? g.SetRowVisible(line, false) : g.GetCol(line)->SetVisible(false);
        c.rows ? g.SetRows(c.newCount) : g.SetCols(c.newCount);
        const TgdVisibleItems& v = c.rows ? g.VisibleRows() : g.VisibleCols();
        std::vector<int> shown;
        for (int i = 1; i <= v.VisibleCount(); ++i) shown.push_back(v.Item(i));
        EXPECT_EQ(shown, c.shown);
        // The grid grows again with its new lines shown.
        c.rows ? g.SetRows(c.newCount + 2) : g.SetCols(c.newCount + 2);
        EXPECT_EQ(v.VisibleCount(), static_cast<int>(c.shown.size()) + 2);
        EXPECT_TRUE(v.IsVisible(c.newCount + 2));
    }
}


// The current cell leaves a line that goes out of sight for a shown one: a fixed one when no
// other is shown, a read-only one when every shown line is read-only, one of the new lines
// when the grid grows past its only, hidden, line.
TEST(DataGridCounts, TheCurrentCellStaysOnAShownLine) {
    struct Case {
        const char* what;
        int cols, rows;
        std::function<void(TgdGrid&)> steps;
        int col, row;  // the current data cell afterwards
    };
    const Case cases[] = {
        {"the current column hidden, a fixed one left", 3, 3,
         [](TgdGrid& g) {
             g.SetFixedColCount(1);
             g.SetCurrentDataCol(2);
             g.GetCol(3)->SetVisible(false);
             g.GetCol(2)->SetVisible(false);
         },
         1, 1},
        {"the same in gmBrowse", 3, 3,
         [](TgdGrid& g) {
             g.SetGridMode(TgdGridMode::gmBrowse);
             g.SetFixedColCount(1);
             g.SetCurrentDataCol(3);
             g.GetCol(2)->SetVisible(false);
             g.GetCol(3)->SetVisible(false);
         },
         1, 1},
        {"the only shown row turns read-only", 3, 2,
         [](TgdGrid& g) {
             g.SetFixedRowCount(1);
             g.SetRowVisible(2, false);
             g.SetRowReadOnly(1, true);
         },
         1, 1},
        {"the only shown column turns read-only", 2, 3,
         [](TgdGrid& g) {
             g.SetFixedColCount(1);
             g.GetCol(2)->SetVisible(false);
             g.GetCol(1)->SetReadOnly(true);
         },
         1, 1},
        {"a list box leaves a hidden column for the fixed one it kept it from", 3, 3,
         [](TgdGrid& g) {
             g.SetSelectFixed(false);
             g.SetGridMode(TgdGridMode::gmListBox);
             g.SetFixedColCount(2);
             g.SetCurrentDataCol(3);
             g.GetCol(1)->SetVisible(false);
             g.GetCol(3)->SetVisible(false);
             g.SetGridMode(TgdGridMode::gmBrowse);
         },
         2, 1},
        {"a list box frees the fixed columns it kept the cell from", 3, 3,
         [](TgdGrid& g) {
             g.SetSelectFixed(false);
             g.SetGridMode(TgdGridMode::gmListBox);
             g.SetFixedColCount(2);
             g.SetCurrentDataCol(3);
             g.GetCol(3)->SetVisible(false);
             g.SetFixedColCount(0);
         },
         2, 1},
        {"rows cut under the current one, the first rows hidden, an insert row below", 3, 12,
         [](TgdGrid& g) {
             g.SetGridMode(TgdGridMode::gmEditInsert);
             g.SetRowVisible(1, false);
             g.SetRowVisible(6, false);
             g.SetCurrentDataRow(8);
             g.SetRows(5);
         },
         1, 5},
        {"columns added to a hidden one", 1, 3,
         [](TgdGrid& g) {
             g.GetCol(1)->SetVisible(false);
             g.SetCols(3);
         },
         2, 1},
        {"rows added to a hidden one", 3, 1,
         [](TgdGrid& g) {
             g.SetRowVisible(1, false);
             g.SetRows(3);
         },
         1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gridtest::ShownGrid s("Grid1", 300, 160, c.cols, c.rows);
        TgdGrid& g = *s.grid;
        s.driver.Focus(g);
        c.steps(g);
        EXPECT_EQ(g.CurrentDataCol(), c.col);
        EXPECT_EQ(g.CurrentDataRow(), c.row);
    }
}

// Deleting the last column keeps the current row, deleting the last row the current column,
// and the grid stays scrolled as it was along them: the lines of the other kind are all still
// there.
TEST(DataGridCounts, DeletingTheLastLineKeepsTheCurrentLineOfTheOtherKind) {
    for (bool cols : {true, false}) {
        SCOPED_TRACE(cols ? "the last column" : "the last row");
        gridtest::ShownGrid s("Grid1", 300, 160, cols ? 1 : 20, cols ? 30 : 1);
        TgdGrid& g = *s.grid;
        cols ? g.SetCurrentDataRow(12) : g.SetCurrentDataCol(12);
        cols ? g.SetTopRow(10) : g.SetLeftCol(10);
        ASSERT_EQ(cols ? g.TopRow() : g.LeftCol(), 10);
        cols ? g.DeleteCols(1, 1) : g.DeleteRows(1, 1);
        EXPECT_EQ(cols ? g.Cols() : g.Rows(), 0);
        EXPECT_EQ(cols ? g.CurrentDataRow() : g.CurrentDataCol(), 12);
        EXPECT_EQ(cols ? g.TopRow() : g.LeftCol(), 10);
    }
}

// A window that adds a row as the last one is typed into (a list that keeps a blank row to
// type the next entry in) keeps every key typed into the cell.
TEST(DataGridCounts, ARowAddedWhileTheLastOneIsTypedIntoKeepsWhatIsTyped) {
    gridtest::ShownGrid s("Grid1", 300, 160, 2, 2);
    TgdGrid& g = *s.grid;
    g.OnCellEdit = [&](fw::TObject*, int32_t, int32_t row, bool) {
        if (row == g.Rows()) g.SetRows(g.Rows() + 1);
    };
    s.driver.Focus(g);
    g.SetCurrentDataRow(2);
    s.driver.TypeKeys("Materials");
    EXPECT_EQ(fw::VarToStr(g.CurrentEditControl().GetValue().Value()), "Materials");
    EXPECT_EQ(g.Rows(), 3);
}

// A current cell that a smaller window put out of view keeps its editor out of the window
// while lines change size: it does not come to stand over the headings.
TEST(DataGridCounts, ALineResizedWithTheCellOutOfViewKeepsTheEditorAway) {
    const struct {
        const char* what;
        std::function<void(TgdGrid&)> step;
    } cases[] = {
        {"the window only", [](TgdGrid&) {}},
        {"its column narrower", [](TgdGrid& g) { g.GetCol(1)->SetWidth(3); }},
        {"its column wider", [](TgdGrid& g) { g.GetCol(1)->SetWidth(90); }},
        {"a row above taller", [](TgdGrid& g) { g.SetRowHeightOf(1, 20); }},
        {"the heading off", [](TgdGrid& g) { g.SetHeadingOn(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gridtest::ShownGrid s("Grid1", 200, 100, 1, 12);
        TgdGrid& g = *s.grid;
        g.SetAlwaysShowEditor(true);
        s.driver.Focus(g);
        g.SetCurrentDataRow(4);
        s.driver.ProcessMessages();
        ASSERT_FALSE(g.CellBounds(g.Col(), g.Row()).IsEmpty());
        g.SetBounds(0, 0, 420, 40);
        c.step(g);
        s.driver.ProcessMessages();
        ASSERT_TRUE(g.CellBounds(g.Col(), g.Row()).IsEmpty());
        fw::TControl& editor = g.TextControl().Control();
        const bool inWindow = editor.Visible() && editor.Left() < g.ClientWidth() && editor.Left() + editor.Width() > 0 &&
                              editor.Top() < g.ClientHeight() && editor.Top() + editor.Height() > 0;
        EXPECT_FALSE(inWindow) << "at " << editor.Left() << "," << editor.Top();
    }
}

// A grid that loses its last shown column or row takes its editor away from where the cell
// was; lines that come back bring it back over the current cell.
TEST(DataGridCounts, TheEditorLeavesWithTheLastColumnOrRow) {
    const struct {
        const char* what;
        int cols, rows;
        std::function<void(TgdGrid&)> remove, restore;
    } cases[] = {
        {"no columns", 3, 4, [](TgdGrid& g) { g.SetCols(0); }, [](TgdGrid& g) { g.SetCols(2); }},
        {"no rows", 3, 4, [](TgdGrid& g) { g.SetRows(0); }, [](TgdGrid& g) { g.SetRows(2); }},
        {"the only column hidden", 1, 4, [](TgdGrid& g) { g.GetCol(1)->SetVisible(false); },
         [](TgdGrid& g) { g.GetCol(1)->SetVisible(true); }},
        {"the only row hidden", 3, 3,
         [](TgdGrid& g) {
             g.SetRowVisible(1, false);
             g.SetRowVisible(2, false);
             g.SetRowVisible(3, false);
         },
         [](TgdGrid& g) { g.SetRowVisible(3, true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gridtest::ShownGrid s("Grid1", 300, 160, c.cols, c.rows);
        TgdGrid& g = *s.grid;
        s.driver.Focus(g);
        g.SetCurrentDataRow(3);
        fw::TControl& editor = g.TextControl().Control();
        ASSERT_TRUE(editor.Visible());
        ASSERT_GT(editor.Left(), 0);
        c.remove(g);
        s.driver.ProcessMessages();
        const bool inSight = editor.Visible() && editor.Left() + editor.Width() > 0 && editor.Top() + editor.Height() > 0;
        EXPECT_FALSE(inSight) << "at " << editor.Left() << "," << editor.Top();
        c.restore(g);
        s.driver.ProcessMessages();
        const fw::TRect cell = g.CellBounds(g.Col(), g.Row());
        EXPECT_EQ(editor.Top(), cell.Top);
        EXPECT_EQ(editor.Left(), cell.Left + 3);
    }
}

// The same with a check box over the current cell and fixed rows above it: with the rows
// gone the box stands over no heading cell.
TEST(DataGridCounts, TheCheckBoxLeavesWithTheLastRowUnderFixedRows) {
    const struct {
        const char* what;
        int32_t fixedRows;
        int32_t hidden;
    } cases[] = {
        {"no fixed rows", 0, 0},
        {"two fixed rows", 2, 0},
        {"two fixed rows, the first hidden", 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gridtest::ShownGrid s("Grid1", 300, 160, 5, 3);
        TgdGrid& g = *s.grid;
        g.GetCol(3)->SetControlType(TgdControlType::ctCheck);
        s.driver.Focus(g);
        if (c.fixedRows) g.SetFixedRowCount(c.fixedRows);
        if (c.hidden) g.SetRowVisible(c.hidden, false);
        g.SetCurrentDataCol(3);
        g.SetCurrentDataRow(3);
        s.driver.ProcessMessages();
        fw::TControl& box = g.CheckControl().Control();
        ASSERT_TRUE(box.Visible());
        g.SetRows(0);
        s.driver.ProcessMessages();
        const bool inSight = box.Visible() && box.Left() + box.Width() > 0 && box.Top() + box.Height() > 0 &&
                             box.Left() < g.ClientWidth() && box.Top() < g.ClientHeight();
        EXPECT_FALSE(inSight) << "at " << box.Left() << "," << box.Top();
    }
}

// Fewer lines than the fixed ones put the view back to the first scrolling line: a cell being
// typed into that leaves the window takes its editor out of sight, with what was typed.
TEST(DataGridCounts, ATypedCellScrolledAwayByACountTakesItsEditorAlong) {
    const struct {
        const char* what;
        bool rows;
    } cases[] = {
        {"columns", false},
        {"rows", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gridtest::ShownGrid s("Grid1", 200, 60, 7, 16);
        TgdGrid& g = *s.grid;
        s.driver.Focus(g);
        // The current cell lies on a fixed line of the other kind and in view past a scroll.
        if (c.rows) {
            g.SetFixedRowCount(3);
            g.SetCurrentDataRow(2);
            g.SetCurrentDataCol(7);
            g.SetLeftCol(7);
        } else {
            g.SetFixedColCount(3);
            g.SetCurrentDataCol(1);
            g.SetCurrentDataRow(13);
            g.SetTopRow(13);
        }
        s.driver.ProcessMessages();
        ASSERT_FALSE(g.CellBounds(g.Col(), g.Row()).IsEmpty());
        s.driver.TypeKeys("12");
        ASSERT_TRUE(g.CellIsEdited());
        if (c.rows)
            g.SetRows(2);
        else
            g.SetCols(1);
        s.driver.ProcessMessages();
        fw::TControl& editor = g.TextControl().Control();
        const fw::TRect cell = g.CellBounds(g.Col(), g.Row());
        const bool inWindow = editor.Visible() && editor.Left() < g.ClientWidth() && editor.Left() + editor.Width() > 0 &&
                              editor.Top() < g.ClientHeight() && editor.Top() + editor.Height() > 0;
        if (cell.IsEmpty())
            EXPECT_FALSE(inWindow) << "at " << editor.Left() << "," << editor.Top();
        else
            EXPECT_EQ(editor.Top(), cell.Top);
        EXPECT_TRUE(g.CellIsEdited());
    }
}

// Fewer rows than the fixed ones ask for make fewer rows fixed; the current cell stays on its
// row when that row is kept, with or without columns.
TEST(DataGridCounts, FewerRowsThanTheFixedOnesKeepTheCurrentRow) {
    for (int cols : {0, 3}) {
        SCOPED_TRACE(std::to_string(cols) + " columns");
        gridtest::ShownGrid s("Grid1", 300, 160, cols, 22);
        TgdGrid& g = *s.grid;
        g.SetGridMode(TgdGridMode::gmBrowse);
        g.SetFixedRowCount(3);
        g.SetRowVisible(3, false);
        g.SetCurrentDataRow(2);
        ASSERT_EQ(g.CurrentDataRow(), 2);
        g.SetRows(3);
        EXPECT_EQ(g.FixedRows(), 3);
        EXPECT_EQ(g.CurrentDataRow(), 2);
    }
}

}  // namespace data_grid_counts_test
