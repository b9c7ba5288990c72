// Sparse cell settings: elements appear with the first setting and go with the last one.
#include "grid/model/cell_props.h"

#include <gtest/gtest.h>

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
}  // namespace cell_props_test
