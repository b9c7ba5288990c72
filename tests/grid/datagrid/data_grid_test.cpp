// The data grid component: defaults of a new grid, columns and rows by data position with
// moves and hiding, sparse row and cell settings, precedence through DrawOverlap, and the
// exact error texts.
#include "grid/datagrid/data_grid.h"

#include <gtest/gtest.h>

#include <functional>

#include "framework/widgets/forms.h"
#include "framework/widgets/window_api.h"
#include "grid/datagrid/combo_grid.h"
#include "grid_on_form.h"
#include "support/ui/form_driver.h"

namespace data_grid_test {

using namespace grid;

namespace {

using Fixture = gridtest::GridOnForm;

std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const EInvalidGridOperation& e) {
        return e.Message;
    }
    return "(no error)";
}

}  // namespace

TEST(DataGrid, ANewGridHasTheDefaults) {
    Fixture f;
    TgdGrid& g = *f.grid;
    EXPECT_EQ(g.Cols(), 4);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.ColCount(), 5);
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ(g.DefaultColWidth(), 64);
    EXPECT_EQ(g.DefaultRowHeight(), 14);
    EXPECT_EQ(g.FixedColCount(), 0);
    EXPECT_EQ(g.FixedRowCount(), 0);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_TRUE(g.HeadingOn());
    EXPECT_EQ(g.HeadingHeight(), 15);
    EXPECT_EQ(g.GetRowHeight(0), 15);
    EXPECT_TRUE(g.RowBarOn());
    EXPECT_EQ(g.RowBarWidth(), 14);
    EXPECT_EQ(g.GetColWidth(0), 14);
    EXPECT_EQ(g.GridLineWidth(), 0);
    EXPECT_EQ(g.Options(), TGridOptions_gd());
    EXPECT_EQ(g.DrawOverlap(), TgdDrawOverlap::doDrawColOnTop);
    EXPECT_EQ(g.GridMode(), TgdGridMode::gmEdit);
    EXPECT_EQ(g.CellSelectMode(), TgdCellSelectMode::cmRange);
    EXPECT_EQ(g.ColSelectMode(), TgdColSelectMode::csMulti);
    EXPECT_EQ(g.RowSelectMode(), TgdRowSelectMode::rsMulti);
    EXPECT_EQ(g.ResizeCols(), TgdResizeCols::rcSingle);
    EXPECT_EQ(g.ResizeRows(), TgdResizeRows::rrAll);
    EXPECT_TRUE(g.AlwaysShowEditor());
    EXPECT_FALSE(g.AlwaysShowFocus());
    EXPECT_TRUE(g.SkipReadOnly());
    EXPECT_EQ(g.RowChangedIndicator(), TgdRowChangedIndicator::riOn);
    EXPECT_EQ(g.ScrollBars(), fw::TScrollStyle::ssBoth);
    EXPECT_EQ(g.AlwaysShowScrollBar(), fw::TScrollStyle::ssNone);
    EXPECT_EQ(g.ScrollSpeed(), TgdScrollSpeed::spVariable);
    EXPECT_FALSE(g.ThumbTracking());
    EXPECT_FALSE(g.StoreData());
    EXPECT_EQ(g.GridLines(), TgdGridLines::glBoth);
    EXPECT_EQ(g.LineColor(), 0xC0C0C0);
    EXPECT_EQ(g.FixedLineColor(), 0);
    EXPECT_EQ(static_cast<uint32_t>(g.HeadingColor()), 0x8000000Fu);
    EXPECT_TRUE(g.Heading3D());
    EXPECT_EQ(g.HeadingButton(), TgdHeadingButton::hbNone);
    EXPECT_EQ(static_cast<uint32_t>(g.SelectionColor()), 0x8000000Du);
    EXPECT_EQ(static_cast<uint32_t>(g.SelectionFontColor()), 0x8000000Eu);
    EXPECT_EQ(g.FocusBorder(), TgdFocusBorder::fbDot);
    EXPECT_EQ(g.FocusColor(), fw::clNone);
    EXPECT_EQ(g.ButtonEdgeWidth(), 2);
    EXPECT_EQ(g.DefaultButtonWidth(), 11);
    EXPECT_EQ(g.DefaultButtonHeight(), 9);
    EXPECT_EQ(g.SpinStartDelay(), 500);
    EXPECT_EQ(g.SpinRepeatDelay(), 80);
    EXPECT_TRUE(g.FlatButtons());
    EXPECT_TRUE(g.ReadOnlyButton());
    EXPECT_EQ(g.CheckBoxStyle(), TgdCheckBoxStyle::stCheck);
    EXPECT_EQ(g.CheckBoxValues(), "");
    EXPECT_TRUE(g.StretchPicture());
    EXPECT_TRUE(g.ShrinkPicture());
    EXPECT_TRUE(g.CenterPicture());
    EXPECT_FALSE(g.KeepAspectRatio());
    EXPECT_EQ(g.TransparentColor(), fw::clNone);
    EXPECT_EQ(g.Version(), "2.0");
    g.SetVersion("9");
    EXPECT_EQ(g.Version(), "2.0");
    EXPECT_EQ(g.Color(), fw::clWindow);
    // Every column and row at its data position; only the heading row has a row object.
    for (int32_t c = 0; c <= g.Cols(); ++c) EXPECT_EQ(g.DataToDisplayCol(c), c);
    EXPECT_NE(g.RowObject(0), nullptr);
    for (int32_t r = 1; r <= g.Rows(); ++r) EXPECT_EQ(g.RowObject(r), nullptr);
    EXPECT_FALSE(g.VisibleCols().Materialized());
    EXPECT_EQ(g.VisibleCols().Item(3), 3);
}

// Only data lines 1..Cols (1..Rows) move: a number outside them changes no width, height,
// selection or place and fires no move event.
TEST(DataGrid, ALineOutsideTheDataNeverMoves) {
    struct Case {
        bool row;
        int32_t line, to;
    } cases[] = {{true, 9, 2}, {true, 7, 1}, {true, 0, 2}, {true, -1, 3},
                 {false, 9, 2}, {false, 7, 1}, {false, 0, 2}, {false, -1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE((c.row ? "row " : "column ") + std::to_string(c.line) + " to " + std::to_string(c.to));
        Fixture f;
        TgdGrid& g = *f.grid;
        g.SetCols(6);
        g.SetRows(6);
        for (int32_t i = 1; i <= 6; ++i) {
            g.GetCol(i)->SetWidth(20 + i);
            g.SetRowHeightOf(i, 10 + i);
        }
        g.SelectRowRange(1, 1, false, true);
        std::vector<int32_t> widths, heights;
        for (int32_t i = 0; i <= 6; ++i) {
            widths.push_back(g.GetColWidth(i));
            heights.push_back(g.GetRowHeight(i));
        }
        int moves = 0;
        g.OnColMoved = [&](fw::TObject*, int32_t, int32_t, bool) { ++moves; };
        g.OnRowMoved = [&](fw::TObject*, int32_t, int32_t, bool) { ++moves; };
        if (c.row)
            g.SetRowDisplayRow(c.line, c.to);
        else
            g.MoveColTo(c.line, c.to);
        EXPECT_EQ(moves, 0);
        for (int32_t i = 0; i <= 6; ++i) {
            EXPECT_EQ(g.GetColWidth(i), widths[static_cast<size_t>(i)]) << "column " << i;
            EXPECT_EQ(g.GetRowHeight(i), heights[static_cast<size_t>(i)]) << "row " << i;
            EXPECT_EQ(g.DataToDisplayRow(i), i);
            EXPECT_EQ(g.DataToDisplayCol(i), i);
        }
        EXPECT_TRUE(g.RowSelection().IsSelected(1));
        EXPECT_EQ(g.RowSelection().Count(), 1);
    }
}

TEST(DataGrid, MovingAndHidingColumns) {
    Fixture f;
    TgdGrid& g = *f.grid;
    g.SetCols(6);
    for (int32_t c = 1; c <= 6; ++c) g.GetCol(c)->SetWidth(10 * c + 20);
    std::vector<std::tuple<int, int, bool>> moved;
    g.OnColMoved = [&](fw::TObject*, int32_t to, int32_t count, bool byUser) { moved.emplace_back(to, count, byUser); };
    g.GetCol(2)->SetDisplayCol(5);
    EXPECT_EQ(g.DisplayToDataCol(5), 2);
    EXPECT_EQ(g.DataToDisplayCol(2), 5);
    EXPECT_EQ(g.DisplayToDataCol(2), 3);
    EXPECT_EQ(g.GetColWidth(5), 40);  // the width travelled with the column
    EXPECT_EQ(g.GetColWidth(2), 50);
    EXPECT_EQ(moved, (std::vector<std::tuple<int, int, bool>>{{5, 1, false}}));
    g.GetCol(2)->SetDisplayCol(7);  // outside 1..Cols: ignored
    EXPECT_EQ(g.DataToDisplayCol(2), 5);

    // The current cell and a selected column stay with their columns when column 2 goes from
    // display 2 to 5: the columns between step towards 2.
    struct Current {
        int32_t before, after;
    } currents[] = {{2, 5}, {4, 3}, {5, 4}, {1, 1}, {6, 6}};
    for (const Current& c : currents) {
        Fixture m;
        TgdGrid& k = *m.grid;
        k.SetCols(6);
        k.SetCurrentDataCol(c.before);
        k.SelectColRange(3, 3, true);
        k.GetCol(2)->SetDisplayCol(5);
        EXPECT_EQ(k.Col(), c.after) << "current at " << c.before;
        EXPECT_EQ(k.CurrentDataCol(), c.before) << "current at " << c.before;
        EXPECT_TRUE(k.ColSelection().IsSelected(2)) << "current at " << c.before;
        EXPECT_EQ(k.ColSelection().Count(), 1) << "current at " << c.before;
    }

    Fixture f2;
    TgdGrid& h = *f2.grid;
    h.SetCols(5);
    h.GetCol(3)->SetVisible(false);
    std::vector<int32_t> visible;
    for (int32_t i = 1; i <= h.VisibleCols().VisibleCount(); ++i) visible.push_back(h.VisibleCols().Item(i));
    EXPECT_EQ(visible, (std::vector<int32_t>{1, 2, 4, 5}));
    EXPECT_EQ(h.GetColWidth(3), 0);
    EXPECT_EQ(h.GetCol(3)->Width(), 64);
    h.GetCol(3)->SetVisible(true);
    EXPECT_EQ(h.VisibleCols().VisibleCount(), 5);
    EXPECT_TRUE(h.VisibleCols().Materialized());
    EXPECT_EQ(h.GetColWidth(3), 64);
}

TEST(DataGrid, RowAndCellSettingsAreSparseAndResolveByOverlap) {
    Fixture f;
    TgdGrid& g = *f.grid;
    g.SetRowColor(2, 0x00FF00);
    EXPECT_NE(g.RowObject(2), nullptr);
    g.GetCol(3)->SetColor(0x0000FF);
    EXPECT_EQ(g.EffectiveCellColor(3, 2), 0x0000FF);  // column on top
    g.SetDrawOverlap(TgdDrawOverlap::doDrawRowOnTop);
    EXPECT_EQ(g.EffectiveCellColor(3, 2), 0x00FF00);
    g.SetCellColor(3, 2, 0xFF0000);
    EXPECT_EQ(g.EffectiveCellColor(3, 2), 0xFF0000);
    EXPECT_EQ(g.CellProps().Count(), 1);
    g.SetCellColor(3, 2, fw::clNone);
    EXPECT_EQ(g.CellProps().Count(), 0);
    g.SetRowColor(2, fw::clNone);
    EXPECT_EQ(g.RowObject(2), nullptr);  // back at its defaults: freed
    // Read-only: a cell's roOff wins over its read-only column.
    g.GetCol(1)->SetReadOnly(true);
    EXPECT_TRUE(g.IsCellReadOnly(1, 1));
    g.SetCellReadOnly(1, 1, TgdReadOnly::roOff);
    EXPECT_FALSE(g.IsCellReadOnly(1, 1));
    EXPECT_EQ(g.RowHeight(3), 14);
    g.SetRowHeightOf(3, 14);
    EXPECT_EQ(g.RowObject(3), nullptr);
    g.SetRowHeightOf(3, 30);
    EXPECT_EQ(g.GetRowHeight(3), 30);
}

TEST(DataGrid, LookupsAndTheirMessages) {
    Fixture f;
    TgdGrid& g = *f.grid;
    g.GetCol(2)->SetFieldName("Score");
    EXPECT_EQ(g.GetCol("score"), g.GetCol(2));
    EXPECT_EQ(g.GetCol(fw::Variant(2.5)), nullptr);
    EXPECT_EQ(ErrorOf([&] { g.GetCol(0); }), "Grid1: Column index 0 out of range");
    EXPECT_EQ(ErrorOf([&] { g.GetCol(5); }), "Grid1: Column index 5 out of range");
    EXPECT_EQ(ErrorOf([&] { g.GetCol("Name"); }), "Grid1: Unknown field name 'Name'");
    EXPECT_EQ(ErrorOf([&] { g.SetRowColor(9, 1); }), "Grid1: Row index 9 out of range");
    EXPECT_EQ(ErrorOf([&] { g.SetCellColor(0, 1, 1); }), "Grid1: Column index 0 out of range");
    const std::string bad =
        "Grid1: Invalid CheckBoxValues. CheckBoxValues have the format 'Checked|Unchecked|Grayed'. The Grayed value is optional";
    EXPECT_EQ(ErrorOf([&] { g.SetCheckBoxValues("Yes|No|Maybe|Other"); }), bad);
    EXPECT_EQ(ErrorOf([&] { g.GetCol(1)->SetCheckBoxValues("Yes"); }), bad);
    g.SetCheckBoxValues("|No");
    g.GetCol(1)->SetCheckBoxValues("Yes|No|");
    EXPECT_EQ(g.GetCol(1)->CheckBoxValues(), "Yes|No|");
    // A drop-down list grid speaks with its owning grid's name.
    TgdComboGrid& list = *g.Combo()->ListGrid();
    EXPECT_EQ(ErrorOf([&] { list.GetCol(2); }), "Grid1.Combo: Column index 2 out of range");
    EXPECT_EQ(ErrorOf([&] { list.SetCellColor(1, 1, 1); }), "Grid1.Combo: Row index 1 out of range");
    list.SetCols(2);
    EXPECT_EQ(ErrorOf([&] { list.GetCol(5); }), "Grid1.Combo: Column index 5 out of range");
    EXPECT_EQ(ErrorOf([&] { list.GetCol("Name"); }), "Grid1.Combo: Unknown field name 'Name'");
    EXPECT_EQ(ErrorOf([&] { list.GetCol(1)->SetCheckBoxValues("Yes"); }),
              "Grid1.Combo: Invalid CheckBoxValues. CheckBoxValues have the format 'Checked|Unchecked|Grayed'. The "
              "Grayed value is optional");
    // The row bar stays reachable inside the grid.
    EXPECT_NE(g.ColObject(0), nullptr);
    // Headings: accelerator markers stripped, field name as the fallback.
    g.GetCol(1)->SetHeading("&&Total");
    EXPECT_EQ(g.GetCol(1)->Heading(), "&Total");
    EXPECT_EQ(g.GetCol(1)->AcceleratorPos(), 0);
    g.GetCol(3)->SetHeading("Na&me");
    EXPECT_EQ(g.GetCol(3)->AcceleratorPos(), 3);
    EXPECT_EQ(g.GetCol(2)->Heading(), "Score");
}

TEST(DataGrid, CountsAndFixedLinesAtRunTime) {
    Fixture f;
    TgdGrid& g = *f.grid;
    g.SetFixedColCount(10);
    EXPECT_EQ(g.FixedColCount(), 10);
    EXPECT_EQ(g.FixedCols(), 4);  // ColCount - 1: data columns 1..3 fixed, the last one scrolls
    g.SetCols(8);
    EXPECT_EQ(g.FixedCols(), 8);  // the fixed part grows back with the columns
    g.SetFixedColCount(0);
    EXPECT_EQ(g.FixedCols(), 1);
    g.SetFixedColCount(-3);  // ignored
    EXPECT_EQ(g.FixedColCount(), 0);

    Fixture f2;
    TgdGrid& h = *f2.grid;
    h.SetCols(6);
    h.SetCurrentDataCol(5);
    std::vector<std::string> log;
    h.OnColCountChanged = [&](fw::TObject*, int32_t o, int32_t n) { log.push_back("ColCount " + std::to_string(o) + "," + std::to_string(n)); };
    h.OnColChanged = [&](fw::TObject*, int32_t o, int32_t n) { log.push_back("Col " + std::to_string(o) + "," + std::to_string(n)); };
    h.OnCellChanged = [&](fw::TObject*, int32_t, int32_t, int32_t, int32_t) { log.push_back("Cell"); };
    h.SetCols(3);
    EXPECT_EQ(h.CurrentDataCol(), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"ColCount 6,3", "Col 5,3", "Cell"}));
    h.SetRows(2);
    EXPECT_EQ(h.Rows(), 2);
    h.SetCurrentDataRow(2);
    h.SetFixedRowCount(1);
    EXPECT_EQ(h.FixedRows(), 2);
    EXPECT_EQ(h.CurrentDataRow(), 2);  // fixing rows keeps the current cell

    // The top-left cell moved by a change of the counts is reported as not by the user;
    // a scroll is.
    Fixture f3;
    TgdGrid& k = *f3.grid;
    k.SetRows(40);
    std::vector<std::string> moves;
    k.OnTopLeftChanged = [&](fw::TObject*, int32_t, int32_t oldRow, int32_t, int32_t newRow, bool byUser) {
        moves.push_back(std::to_string(oldRow) + ">" + std::to_string(newRow) + (byUser ? " user" : " program"));
    };
    k.Perform(fw::WM_VSCROLL, fw::SB_LINEDOWN, 0);
    k.SetFixedRowCount(3);
    k.SetRows(2);
    EXPECT_EQ(moves, (std::vector<std::string>{"1>2 user", "2>4 program", "4>2 program"}));
}
// A grid emptied of its columns or rows and filled again has a current cell once more: the
// first line that may hold it, with its editor over it and the moves reported.
TEST(DataGridGrowth, AGridThatGrowsFromNoLinesHasACurrentCellAgain) {
    struct Case {
        const char* refill;
        std::function<void(TgdGrid&)> steps;
        int col, row;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"columns", [](TgdGrid& g) { g.SetCols(0); g.SetCols(3); }, 1, 4, {"Col 3,0", "Col 0,1"}},
        {"rows", [](TgdGrid& g) { g.SetRows(0); g.SetRows(2); }, 3, 1, {"Row 4,0", "Row 0,1"}},
        {"columns and rows",
         [](TgdGrid& g) {
             g.SetCols(0);
             g.SetRows(0);
             g.SetRows(2);
             g.SetCols(3);
         },
         1, 1, {"Col 3,0", "Row 4,0", "Row 0,1", "Col 0,1"}},
        // The first column takes no current cell: the one after it does.
        {"rows, the first column read-only",
         [](TgdGrid& g) {
             g.SetRows(0);
             g.SetCurrentDataCol(1);
             g.GetCol(1)->SetReadOnly(true);
             g.SetRows(2);
         },
         2, 1, {"Row 4,0", "Col 3,1", "Col 1,2", "Row 0,1"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.refill);
        gridtest::ShownGrid s("Grid1", 400, 200, 4, 4);
        TgdGrid& g = *s.grid;
        s.driver.Focus(g);
        g.SetCurrentDataCol(3);
        g.SetCurrentDataRow(4);
        std::vector<std::string> log;
        g.OnColChanged = [&](fw::TObject*, int32_t o, int32_t n) { log.push_back("Col " + std::to_string(o) + "," + std::to_string(n)); };
        g.OnRowChanged = [&](fw::TObject*, int32_t o, int32_t n) { log.push_back("Row " + std::to_string(o) + "," + std::to_string(n)); };
        k.steps(g);
        EXPECT_EQ(g.CurrentDataCol(), k.col);
        EXPECT_EQ(g.CurrentDataRow(), k.row);
        EXPECT_EQ(log, k.events);
        EXPECT_TRUE(g.EditorShown());
        EXPECT_EQ(g.CurrentEditControl().Control().Top(), g.CellBounds(g.Col(), g.Row()).Top);
    }
}
}  // namespace data_grid_test
