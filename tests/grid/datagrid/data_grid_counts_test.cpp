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

}  // namespace data_grid_counts_test
