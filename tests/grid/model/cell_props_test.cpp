// Sparse cell settings: elements appear with the first setting and go with the last one.
#include "grid/model/cell_props.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace cell_props_test {

using namespace grid;

TEST(CellProps, AnElementLivesWhileASettingDiffers) {
    TgdCellPropSet set;
    int changes = 0;
    set.OnChanged = [&](int32_t, int32_t) { ++changes; };
    EXPECT_TRUE(set.Change(2, 3, [](TgdSettings& s) { s.Color = 0x0000FF; }));
    EXPECT_EQ(set.Count(), 1);
    EXPECT_FALSE(set.Change(2, 3, [](TgdSettings& s) { s.Color = 0x0000FF; }));  // same value: nothing
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(set.SettingsOf(2, 3).Color, 0x0000FF);
    EXPECT_EQ(set.SettingsOf(3, 2).Color, fw::clNone);
    EXPECT_TRUE(set.HasCellsInCol(2));
    EXPECT_FALSE(set.HasCellsInCol(3));
    set.Change(2, 3, [](TgdSettings& s) { s.Color = fw::clNone; });
    EXPECT_EQ(set.Count(), 0);
    EXPECT_EQ(set.Find(2, 3), nullptr);
    EXPECT_FALSE(set.HasCellsInRow(3));
}

TEST(CellProps, ResettingTwoSettingsChangesOnceAndVisitsRowMajor) {
    TgdCellPropSet set;
    set.Change(5, 1, [](TgdSettings& s) { s.Is3D = true; });
    set.Change(1, 2, [](TgdSettings& s) {
        s.Color = 0x00FF00;
        s.WordWrap = TgdWordWrap::wwOn;
    });
    set.Change(3, 1, [](TgdSettings& s) { s.MaskName = "phone"; });
    std::vector<std::pair<int, int>> order;
    for (TgdCellElement* e : set.Elements()) order.emplace_back(e->DataRow, e->DataCol);
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{1, 3}, {1, 5}, {2, 1}}));
    int changes = 0;
    set.OnChanged = [&](int32_t, int32_t) { ++changes; };
    set.ResetElement(1, 2, (1u << pkColor) | (1u << pkWordWrap));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(set.Find(1, 2), nullptr);
    set.ResetAll(AllPropertyKinds);
    EXPECT_EQ(set.Count(), 0);
}
// Resetting every cell tells of each cell once, whether every element goes at once or some keep
// a setting of a kind not reset; lookups by line follow, also for lines far out.
TEST(CellProps, ResetAllTellsEachCellAndKeepsWhatStays) {
    for (const bool everything : {true, false}) {
        TgdCellPropSet set;
        const std::vector<std::pair<int, int>> cells = {{1, 1}, {4, 1}, {2, 7}, {3, 2000000}, {-1, 5}};
        for (auto [col, row] : cells) set.Change(col, row, [](TgdSettings& s) { s.Color = 0x0000FF; });
        set.Change(4, 1, [](TgdSettings& s) { s.Is3D = true; });
        EXPECT_TRUE(set.HasCellsInRow(2000000));
        EXPECT_TRUE(set.HasCellsInCol(-1));
        std::vector<std::pair<int, int>> told;
        set.OnChanged = [&](int32_t c, int32_t r) { told.emplace_back(c, r); };
        set.ResetAll(everything ? AllPropertyKinds : TgdPropertyKinds(1u << pkColor));
        std::sort(told.begin(), told.end());
        std::vector<std::pair<int, int>> expected = cells;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(told, expected) << everything;
        EXPECT_EQ(set.Count(), everything ? 0 : 1);
        EXPECT_EQ(set.Find(4, 1) != nullptr, !everything);
        EXPECT_EQ(set.HasCellsInRow(1), !everything);
        EXPECT_FALSE(set.HasCellsInRow(2000000));
        EXPECT_FALSE(set.HasCellsInCol(-1));
        EXPECT_FALSE(set.HasCellsInRow(7));
    }
}

// A new cell is changed in place among its row's cells: a change that leaves it at the defaults
// or throws leaves no element behind, tells nothing, and its neighbours keep their settings and
// are still found; a change that reads the cell meanwhile sees the defaults.
TEST(CellProps, ANewCellLeftAtTheDefaultsLeavesNoElement) {
    struct Case {
        const char* what;
        int col;  // among cells 2, 4 and 6 of row 3
        std::function<void(TgdSettings&)> change;
        bool throws;
    };
    const Case cases[] = {
        {"nothing changed, in the middle", 3, [](TgdSettings&) {}, false},
        {"nothing changed, at the end", 7, [](TgdSettings&) {}, false},
        {"changed and changed back", 1,
         [](TgdSettings& s) {
             s.Color = 0x00FF00;
             s.Color = fw::clNone;
         },
         false},
        {"throws", 5,
         [](TgdSettings& s) {
             s.Color = 0x00FF00;
             throw std::runtime_error("no");
         },
         true},
    };
    for (const Case& c : cases) {
        TgdCellPropSet set;
        for (int col : {2, 4, 6}) set.Change(col, 3, [col](TgdSettings& s) { s.Color = col; });
        int told = 0;
        set.OnChanged = [&](int32_t, int32_t) { ++told; };
        if (c.throws) {
            EXPECT_THROW(set.Change(c.col, 3, c.change), std::runtime_error) << c.what;
        } else {
            EXPECT_FALSE(set.Change(c.col, 3, c.change)) << c.what;
        }
        EXPECT_EQ(told, 0) << c.what;
        EXPECT_EQ(set.Count(), 3) << c.what;
        EXPECT_EQ(set.Find(c.col, 3), nullptr) << c.what;
        EXPECT_FALSE(set.HasCellsInCol(c.col)) << c.what;
        for (int col : {2, 4, 6}) EXPECT_EQ(set.SettingsOf(col, 3).Color, col) << c.what << " " << col;
        std::vector<int> cols;
        for (const TgdCellElement* e : set.Elements()) cols.push_back(e->DataCol);
        EXPECT_EQ(cols, (std::vector<int>{2, 4, 6})) << c.what;
    }
    // The change reads the cell it changes: still the defaults.
    TgdCellPropSet set;
    set.Change(4, 3, [](TgdSettings& s) { s.Color = 4; });
    fw::TColor seen = 0;
    EXPECT_TRUE(set.Change(2, 3, [&](TgdSettings& s) {
        seen = set.SettingsOf(2, 3).Color;
        s.Color = 2;
    }));
    EXPECT_EQ(seen, fw::clNone);
    EXPECT_EQ(set.SettingsOf(2, 3).Color, 2);
    EXPECT_EQ(set.SettingsOf(4, 3).Color, 4);
}

TEST(CellProps, RenumberingClosesUpAndDropsTheCellsThatGo) {
    // Rows 2 and 4 go; the rows after them close up. Lookups by row and column follow.
    TgdCellPropSet set;
    for (auto [col, row] : std::vector<std::pair<int, int>>{{1, 1}, {3, 2}, {2, 3}, {1, 4}, {4, 4}, {2, 5}, {1, 9}})
        set.Change(col, row, [row](TgdSettings& s) { s.Color = row; });
    auto closeUp = [](int32_t r) { return r == 2 || r == 4 ? -1 : r - (r > 4 ? 2 : r > 2 ? 1 : 0); };
    set.Renumber({}, closeUp);
    std::vector<std::tuple<int, int, int>> cells;  // row, col, colour (the old row)
    for (TgdCellElement* e : set.Elements()) cells.emplace_back(e->DataRow, e->DataCol, e->Settings.Color);
    EXPECT_EQ(cells, (std::vector<std::tuple<int, int, int>>{{1, 1, 1}, {2, 2, 3}, {3, 2, 5}, {7, 1, 9}}));
    EXPECT_EQ(set.SettingsOf(2, 3).Color, 5);
    EXPECT_EQ(set.Find(3, 2), nullptr);  // old row 2's cell went
    EXPECT_TRUE(set.HasCellsInRow(7));
    EXPECT_FALSE(set.HasCellsInRow(9));
    EXPECT_FALSE(set.HasCellsInCol(3));
    EXPECT_FALSE(set.HasCellsInCol(4));
    // Columns alike: column 1 goes, the others move left.
    set.Renumber([](int32_t c) { return c == 1 ? -1 : c - 1; }, {});
    cells.clear();
    for (TgdCellElement* e : set.Elements()) cells.emplace_back(e->DataRow, e->DataCol, e->Settings.Color);
    EXPECT_EQ(cells, (std::vector<std::tuple<int, int, int>>{{2, 1, 3}, {3, 1, 5}}));
    EXPECT_EQ(set.Count(), 2);
    EXPECT_TRUE(set.HasCellsInCol(1));
    EXPECT_FALSE(set.HasCellsInCol(2));
}

// Cells set, changed and cleared in any order, near and far out, read back as a plain map of
// the same changes says: each cell's settings, the row-major order and the line lookups.
TEST(CellProps, AnyOrderOfChangesReadsBackAsAMapOfThem) {
    TgdCellPropSet set;
    std::map<std::pair<int, int>, int> model;  // (row, col) -> colour
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 134775813u + 1u;
        return static_cast<int>((uint64_t(seed) * n) >> 32);
    };
    const int farRows[] = {-3, 70000, 2000000};
    for (int step = 0; step < 4000; ++step) {
        const int row = next(10) == 0 ? farRows[next(3)] : next(40), col = next(30) - 1;
        const int colour = next(4) == 0 ? fw::clNone : next(5);
        set.Change(col, row, [colour](TgdSettings& s) { s.Color = colour; });
        if (colour == fw::clNone)
            model.erase({row, col});
        else
            model[{row, col}] = colour;
        if (step % 500 == 0) {
            ASSERT_EQ(set.SettingsOf(col, row).Color, colour) << step;
        }
    }
    std::vector<std::tuple<int, int, int>> got, want;
    for (const TgdCellElement* e : set.Elements()) got.emplace_back(e->DataRow, e->DataCol, e->Settings.Color);
    for (const auto& [cell, colour] : model) want.emplace_back(cell.first, cell.second, colour);
    EXPECT_EQ(got, want);
    EXPECT_EQ(set.Count(), static_cast<int32_t>(model.size()));
    for (int row : {-3, 0, 5, 39, 70000, 2000000}) {
        bool any = false;
        for (const auto& [cell, colour] : model) any = any || cell.first == row;
        EXPECT_EQ(set.HasCellsInRow(row), any) << row;
        for (int col = -1; col < 29; ++col) {
            auto it = model.find({row, col});
            EXPECT_EQ(set.SettingsOf(col, row).Color, it == model.end() ? fw::clNone : it->second) << row << "," << col;
        }
    }
}

}  // namespace cell_props_test
