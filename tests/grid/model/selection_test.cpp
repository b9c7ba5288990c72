// The selection of whole columns or rows as rows of data: walking the selected positions,
// counting within a range, shrinking and copying.
#include <gtest/gtest.h>

#include "grid/model/selection.h"

namespace selection_test {

using namespace grid;

namespace {

TgdSelection Rows(int size, std::initializer_list<int> selected) {
    TgdSelection s;
    s.SetSize(size);
    for (int p : selected) s.Select(p, p);
    return s;
}

}  // namespace

TEST(Selection, WalkingAndCountingSelectedPositions) {
    TgdSelection s = Rows(10, {2, 5});
    struct Case {
        const char* what;
        int got, want;
    } cases[] = {
        {"next after 2", s.NextSelected(2), 5},     {"next after 5", s.NextSelected(5), -1},
        {"next after 0", s.NextSelected(0), 2},     {"prev before 5", s.PrevSelected(5), 2},
        {"prev before 2", s.PrevSelected(2), -1},   {"prev before 9", s.PrevSelected(9), 5},
        {"count 1..4", s.CountSelected(1, 4), 1},   {"count 0..9", s.CountSelected(0, 9), 2},
        {"count 9..3", s.CountSelected(9, 3), 1},   {"count 6..8", s.CountSelected(6, 8), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    TgdSelection none = Rows(10, {});
    EXPECT_EQ(none.NextSelected(0), -1);
    EXPECT_EQ(none.PrevSelected(9), -1);
}

TEST(Selection, ShrinkingDropsThePositionsThatDisappear) {
    TgdSelection s = Rows(10, {2, 5, 7});
    s.SetSize(6);
    EXPECT_EQ(s.Count(), 2);
    EXPECT_EQ(s.First(), 2);
    EXPECT_EQ(s.Last(), 5);
    s.SetSize(2);
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.First(), -1);
    EXPECT_EQ(s.Last(), -1);
}

TEST(Selection, AssignCopiesAndTellsWhetherAnyBitChanged) {
    TgdSelection a = Rows(8, {1, 3});
    TgdSelection b = Rows(8, {});
    EXPECT_TRUE(b.Assign(a));
    EXPECT_TRUE(b.IsSelected(3));
    EXPECT_EQ(b.Count(), 2);
    EXPECT_FALSE(b.Assign(a));
    TgdSelection empty1 = Rows(8, {}), empty2 = Rows(8, {});
    EXPECT_FALSE(empty1.Assign(empty2));
    TgdSelection longer = Rows(12, {11});
    EXPECT_TRUE(a.Assign(longer));
    EXPECT_EQ(a.Size(), 12);
    EXPECT_EQ(a.First(), 11);
    EXPECT_FALSE(a.IsSelected(1));
}
}  // namespace selection_test
