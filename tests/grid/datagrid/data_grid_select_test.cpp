// Selecting columns, rows and a cell range in the data grid: one kind at a time, the grid
// status and its notification, and how selected cells paint.
#include <gtest/gtest.h>

#include "framework/widgets/forms.h"
#include "grid/datagrid/data_grid.h"
#include "grid_on_form.h"
#include "support/ui/form_driver.h"

namespace data_grid_select_test {

using namespace grid;

namespace {

struct Fixture : gridtest::GridOnForm {
    Fixture() {
        grid->SetCols(6);
        grid->SetRows(8);
    }
};

std::vector<int> Selected(const TgdSelection& s) {
    std::vector<int> out;
    for (int i = 1; i < s.Size(); ++i)
        if (s.IsSelected(i)) out.push_back(i);
    return out;
}

}  // namespace

TEST(DataGridSelect, ColumnsRowsAndRangesAreExclusive) {
    Fixture f;
    TgdGrid& g = *f.grid;
    std::vector<std::pair<int, int>> statuses;
    std::vector<int> kinds;
    g.OnGridStatusChanged = [&](fw::TObject*, int32_t o, int32_t n) { statuses.emplace_back(o, n); };
    g.OnSelectChanged = [&](fw::TObject*, int32_t kind, bool) { kinds.push_back(kind); };
    g.SelectColRange(5, 2, true);
    EXPECT_EQ(Selected(g.ColSelection()), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(g.GridStatus(), 1);
    EXPECT_TRUE(g.IsCellSelected(3, 7));
    EXPECT_TRUE(g.IsCellSelected(3, 0));  // its heading
    EXPECT_FALSE(g.IsCellSelected(1, 7));
    g.SelectColRange(3, 4, false);
    EXPECT_EQ(Selected(g.ColSelection()), (std::vector<int>{2, 5}));
    g.SelectRowRange(2, 3, true, true);  // rows replace the columns
    EXPECT_EQ(g.ColSelection().Count(), 0);
    EXPECT_EQ(Selected(g.RowSelection()), (std::vector<int>{2, 3}));
    EXPECT_EQ(g.GridStatus(), 2);
    EXPECT_TRUE(g.IsCellSelected(0, 3));  // its row-bar cell
    g.StartRange(3, 3);
    g.ExtendRange(5, 6);
    EXPECT_EQ(g.GridStatus(), 3);
    EXPECT_EQ(g.CellRange(), (TCellRange_gd{3, 3, 5, 6}));
    g.ExtendRange(2, 2);
    EXPECT_EQ(g.CellRange(), (TCellRange_gd{2, 2, 3, 3}));
    EXPECT_EQ(g.RowSelection().Count(), 0);
    g.ClearSelection(4);
    EXPECT_EQ(g.GridStatus(), 0);
    // A range of one cell is a range: the cell shows selected and is current.
    g.StartRange(4, 5);
    EXPECT_EQ(g.GridStatus(), 3);
    EXPECT_EQ(g.CellRange(), (TCellRange_gd{4, 5, 4, 5}));
    EXPECT_TRUE(g.IsCellSelected(4, 5));
    EXPECT_EQ(g.Col(), 4);
    EXPECT_EQ(g.Row(), 5);
    g.ExtendRange(5, 6);
    g.ExtendRange(4, 5);
    EXPECT_EQ(g.GridStatus(), 3);
    EXPECT_EQ(g.CellRange(), (TCellRange_gd{4, 5, 4, 5}));
    EXPECT_TRUE(g.IsCellSelected(4, 5));
    g.ClearSelection(4);
    EXPECT_EQ(statuses, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 3}, {3, 0}}));
    EXPECT_FALSE(kinds.empty());
    // Modes that forbid a kind.
    g.SetColSelectMode(TgdColSelectMode::csNone);
    g.SelectColRange(1, 2, true);
    EXPECT_EQ(g.GridStatus(), 0);
    g.SetRowSelectMode(TgdRowSelectMode::rsSingle);
    g.SelectRowRange(1, 3, false, true);
    EXPECT_EQ(g.GridStatus(), 0);
    g.SelectRowRange(4, 4, false, true);
    EXPECT_EQ(Selected(g.RowSelection()), (std::vector<int>{4}));
}

// ClearSelection drops the selection only when its kind is among the kinds named (bit 0 rows,
// bit 1 columns, bit 2 the range); naming no kind drops any kind.
TEST(DataGridSelect, ClearSelectionDropsTheNamedKindsOrAnyWhenNoneIsNamed) {
    const struct {
        int32_t status;  // the kind selected first
        uint8_t kinds;
        int32_t after;
    } cases[] = {
        {1, 1, 1}, {1, 4, 1}, {1, 2, 0}, {1, 0, 0},
        {2, 2, 2}, {2, 1, 0}, {2, 0, 0},
        {3, 3, 3}, {3, 4, 0}, {3, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("status " + std::to_string(c.status) + ", kinds " + std::to_string(c.kinds));
        Fixture f;
        TgdGrid& g = *f.grid;
        if (c.status == 1) g.SelectColRange(2, 3, true);
        if (c.status == 2) g.SelectRowRange(2, 3, false, true);
        if (c.status == 3) {
            g.StartRange(2, 2);
            g.ExtendRange(3, 4);
        }
        ASSERT_EQ(g.GridStatus(), c.status);
        g.ClearSelection(c.kinds);
        EXPECT_EQ(g.GridStatus(), c.after);
        EXPECT_EQ(g.IsCellSelected(2, 2), c.after != 0);
    }
}

TEST(DataGridSelect, ResettingTheSelectedKindOfCellSettingsDropsTheCellRange) {
    Fixture f;
    TgdGrid& g = *f.grid;
    std::vector<int> kinds;
    g.OnSelectChanged = [&](fw::TObject*, int32_t kind, bool) { kinds.push_back(kind); };
    g.StartRange(2, 2);
    g.ExtendRange(4, 5);
    kinds.clear();
    g.ResetCellProperties(1u << pkColor);
    EXPECT_EQ(g.GridStatus(), 3);
    g.ResetCellProperties(AllPropertyKinds);
    EXPECT_EQ(g.GridStatus(), 0);
    EXPECT_EQ(kinds, std::vector<int>{stRange});
}

TEST(DataGridSelect, SingleRowSelectionMakesTheSelectedRowCurrent) {
    Fixture f;
    TgdGrid& g = *f.grid;
    g.SetRowSelectMode(TgdRowSelectMode::rsSingle);
    g.SetCurrentDataCol(3);
    g.SetCurrentDataRow(2);
    std::vector<std::pair<int, int>> rowChanges;
    g.OnRowChanged = [&](fw::TObject*, int32_t o, int32_t n) { rowChanges.emplace_back(o, n); };
    g.SelectRowRange(6, 6, true, true);
    EXPECT_EQ(Selected(g.RowSelection()), (std::vector<int>{6}));
    EXPECT_EQ(g.CurrentDataRow(), 6);
    EXPECT_EQ(g.CurrentDataCol(), 3);
    EXPECT_EQ(rowChanges, (std::vector<std::pair<int, int>>{{2, 6}}));
    // Another single row moves the current row again and leaves one row selected.
    g.SelectRowRange(4, 4, true, true);
    EXPECT_EQ(Selected(g.RowSelection()), (std::vector<int>{4}));
    EXPECT_EQ(g.CurrentDataRow(), 4);
    // Deselecting leaves the current row where it is; several rows may not be selected at once.
    g.SelectRowRange(4, 4, true, false);
    EXPECT_EQ(g.RowSelection().Count(), 0);
    EXPECT_EQ(g.CurrentDataRow(), 4);
    g.SelectRowRange(2, 3, true, true);
    EXPECT_EQ(g.CurrentDataRow(), 4);
    // With several rows allowed the current row stays put.
    g.SetRowSelectMode(TgdRowSelectMode::rsMulti);
    g.SelectRowRange(7, 8, true, true);
    EXPECT_EQ(g.CurrentDataRow(), 4);
}

// A hidden row cannot be selected, so with single rows it takes neither the selection nor the
// current cell from the row that has them.
TEST(DataGridSelect, SelectingAHiddenSingleRowChangesNothing) {
    for (bool rowSelected : {true, false}) {
        SCOPED_TRACE(rowSelected ? "the current row selected" : "nothing selected");
        Fixture f;
        TgdGrid& g = *f.grid;
        g.SetRowSelectMode(TgdRowSelectMode::rsSingle);
        g.SetCurrentDataRow(2);
        if (rowSelected) g.SelectRowRange(2, 2, true, true);
        g.SetRowVisible(5, false);
        g.SelectRowRange(5, 5, true, true);
        EXPECT_EQ(g.CurrentDataRow(), 2);
        EXPECT_EQ(Selected(g.RowSelection()), rowSelected ? std::vector<int>{2} : std::vector<int>{});
        EXPECT_EQ(g.GridStatus(), rowSelected ? 2 : 0);
    }
}

TEST(DataGridSelect, SelectedCellsPaintInColourOrInverted) {
    Fixture f;
    TgdGrid& g = *f.grid;
    testsupport::FormDriver d(f.form);
    d.Show();
    d.ProcessMessages();
    g.SelectRowRange(2, 2, false, true);
    g.SetSelectionType(TgdSelectionType::sltColor);
    g.SetSelectionColor(0x00FFFF);
    auto snap = testsupport::Snapshot(g);
    fw::TRect cell = g.CellBounds(3, 2);
    EXPECT_EQ(snap->PixelColor(cell.Left + 3, cell.Top + 2) & 0xFFFFFF, 0x00FFFF);
    g.SetSelectionType(TgdSelectionType::sltInvert);
    snap = testsupport::Snapshot(g);
    // The window colour (white) inverted is black.
    EXPECT_EQ(snap->PixelColor(cell.Left + 3, cell.Top + 2) & 0xFFFFFF, 0x000000);
    fw::TRect other = g.CellBounds(3, 4);
    EXPECT_EQ(snap->PixelColor(other.Left + 3, other.Top + 2) & 0xFFFFFF, 0xFFFFFF);
}
}  // namespace data_grid_select_test
