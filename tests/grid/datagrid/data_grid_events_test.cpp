// Event arguments as the forms receive them: the resize events report -1, and OnRowLoaded
// fires whenever the loaded data row differs from the previous load.
#include <gtest/gtest.h>

#include "grid_on_form.h"

namespace data_grid_events_test {

using namespace grid;

TEST(DataGridEvents, ResizeEventsAlwaysReportMinusOne) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(3);
    g.SetRows(3);
    std::vector<int32_t> reported;
    g.OnColResized = [&](fw::TObject*, int32_t n) { reported.push_back(n); };
    g.OnRowResized = [&](fw::TObject*, int32_t n) { reported.push_back(n); };
    g.GetCol(2)->SetWidth(80);
    g.SetRowHeightOf(3, 30);
    EXPECT_EQ(reported, (std::vector<int32_t>{-1, -1}));
}

TEST(DataGridEvents, RowLoadedFiresWhenTheLoadedRowChanges) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(2);
    g.SetRows(5);
    std::vector<int32_t> rows;
    g.OnRowLoaded = [&](fw::TObject*, int32_t r) { rows.push_back(r); };
    for (auto [c, r] : std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {1, 4}, {1, 3}})
        g.LoadCellValue(c, r, TgdControlType::ctText);
    EXPECT_EQ(rows, (std::vector<int32_t>{3, 4, 3}));
}
}  // namespace data_grid_events_test
