// The grid fires its events through virtual dispatchers: a descendant that overrides them sees
// every event, with or without a handler, and may change what a handler would change.
#include <gtest/gtest.h>

#include "framework/widgets/forms.h"
#include "framework/widgets/window_api.h"
#include "grid/datagrid/data_grid.h"
#include "grid_on_form.h"
#include "support/ui/form_driver.h"

namespace data_grid_dispatch_test {

using namespace grid;

namespace {

class RecordingGrid : public TgdGrid {
public:
    using TgdGrid::TgdGrid;
    std::vector<std::string> log;
    fw::TColor cellColour = fw::clNone;

    void DoColChanged(int32_t oldCol, int32_t newCol) override {
        log.push_back("Col " + std::to_string(oldCol) + ">" + std::to_string(newCol));
        TgdGrid::DoColChanged(oldCol, newCol);
    }
    void DoRowChanged(int32_t oldRow, int32_t newRow) override {
        log.push_back("Row " + std::to_string(oldRow) + ">" + std::to_string(newRow));
        TgdGrid::DoRowChanged(oldRow, newRow);
    }
    void DoCellChanged(int32_t, int32_t, int32_t, int32_t) override { log.push_back("Cell"); }
    void DoTopLeftChanged(int32_t, int32_t oldRow, int32_t, int32_t newRow, bool) override {
        log.push_back("TopLeft " + std::to_string(oldRow) + ">" + std::to_string(newRow));
    }
    void DoRowCountChanged(int32_t oldCount, int32_t newCount) override {
        log.push_back("Rows " + std::to_string(oldCount) + ">" + std::to_string(newCount));
    }
    void RowDeleted(int32_t dataRow, bool) override { log.push_back("Deleted " + std::to_string(dataRow)); }
    bool HasGetDrawInfo() const override { return cellColour != fw::clNone; }
    void DoGetDrawInfo(int32_t, int32_t dataRow, TgdDrawInfo& info) override {
        if (dataRow == 2) info.Color = cellColour;
    }
};

}  // namespace

TEST(DataGridDispatch, OverriddenDispatchersSeeEveryEventWithoutHandlers) {
    fw::TForm form{nullptr};
    form.SetBounds(0, 0, 420, 320);
    auto* g = new RecordingGrid(&form);
    g->SetParent(&form);
    g->SetBounds(0, 0, 400, 300);
    g->SetCols(3);
    g->SetRows(100);
    testsupport::FormDriver driver{form};
    driver.Show();
    driver.ProcessMessages();
    g->log.clear();

    g->MoveCurrentCell(2, 3);
    EXPECT_EQ(g->log, (std::vector<std::string>{"Col 1>2", "Row 1>3", "Cell"}));
    g->log.clear();
    // A handler still runs through the base dispatcher.
    std::vector<int32_t> handled;
    g->OnRowChanged = [&](fw::TObject*, int32_t, int32_t newRow) { handled.push_back(newRow); };
    g->MoveCurrentCell(2, 4);
    EXPECT_EQ(g->log, (std::vector<std::string>{"Row 3>4", "Cell"}));
    EXPECT_EQ(handled, std::vector<int32_t>{4});
    g->log.clear();

    g->Perform(fw::WM_VSCROLL, fw::SB_LINEDOWN, 0);
    EXPECT_EQ(g->log, std::vector<std::string>{"TopLeft 1>2"});
    g->log.clear();

    g->DeleteRows(10, 11);
    EXPECT_EQ(g->log, (std::vector<std::string>{"Deleted 11", "Deleted 10", "Rows 100>98"}));

    // The appearance asked of a descendant reaches the painted cells.
    g->SetTopRow(1);
    g->cellColour = 0x00FF00;
    g->Invalidate();
    g->PaintBuffer();
    fw::TRect cell = g->CellBounds(3, 2);
    EXPECT_EQ(g->BackBuffer().Canvas().Pixels(cell.Left + 2, cell.Bottom - 3), 0x00FF00);
    cell = g->CellBounds(3, 3);
    EXPECT_NE(g->BackBuffer().Canvas().Pixels(cell.Left + 2, cell.Bottom - 3), 0x00FF00);
}

TEST(DataGridDispatch, DragsOverTheEditorReachTheGridInItsCoordinates) {
    gridtest::ShownGrid f("Grid1", 400, 300, 3, 5);
    fw::TForm& form = f.form;
    TgdGrid* g = f.grid;
    f.driver.Focus(*g);
    ASSERT_TRUE(g->MoveCurrentCell(2, 3));
    fw::TControl& editor = g->TextControl().Control();
    ASSERT_TRUE(editor.Visible());
    fw::TPoint origin{editor.Left(), editor.Top()};
    ASSERT_GT(origin.X, 0);
    // Without a handler of the grid's the editor refuses the drop.
    bool accept = true;
    editor.DragOver(&form, 2, 3, fw::TDragState::dsDragMove, accept);
    EXPECT_FALSE(accept);
    std::vector<fw::TPoint> over, dropped;
    g->OnDragOver = [&](fw::TObject*, fw::TObject*, int x, int y, fw::TDragState, bool& a) {
        over.push_back({x, y});
        a = x > 0;
    };
    g->OnDragDrop = [&](fw::TObject*, fw::TObject*, int x, int y) { dropped.push_back({x, y}); };
    editor.DragOver(&form, 2, 3, fw::TDragState::dsDragMove, accept);
    EXPECT_TRUE(accept);
    editor.DragDrop(&form, 4, 5);
    EXPECT_EQ(over, std::vector<fw::TPoint>{(fw::TPoint{origin.X + 2, origin.Y + 3})});
    EXPECT_EQ(dropped, std::vector<fw::TPoint>{(fw::TPoint{origin.X + 4, origin.Y + 5})});
}
}  // namespace data_grid_dispatch_test
