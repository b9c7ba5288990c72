// Display and data positions of columns and rows, and the lists of visible positions.
#include "grid/model/display_order.h"

#include <gtest/gtest.h>

namespace display_order_test {

using namespace grid;

namespace {

std::vector<int32_t> DisplayOrder(const TgdDisplayMap& m) {
    std::vector<int32_t> out;
    for (int32_t d = 0; d < m.Count(); ++d) out.push_back(m.DisplayToData(d));
    return out;
}

std::vector<int32_t> Items(const TgdVisibleItems& v) {
    std::vector<int32_t> out;
    for (int32_t i = 1; i <= v.VisibleCount(); ++i) out.push_back(v.Item(i));
    return out;
}

void ExpectInverse(const TgdDisplayMap& m) {
    for (int32_t d = 0; d < m.Count(); ++d) EXPECT_EQ(m.DataToDisplay(m.DisplayToData(d)), d);
}

}  // namespace

TEST(DisplayMap, MovingAColumnShiftsTheOnesBetween) {
    TgdDisplayMap m(7);  // position 0 and six columns
    EXPECT_TRUE(m.IsIdentity());
    m.Move(2, 5);
    EXPECT_EQ(m.DisplayToData(5), 2);
    EXPECT_EQ(m.DataToDisplay(2), 5);
    EXPECT_EQ(DisplayOrder(m), (std::vector<int32_t>{0, 1, 3, 4, 5, 2, 6}));
    ExpectInverse(m);
    m.Move(5, 1);
    EXPECT_EQ(DisplayOrder(m), (std::vector<int32_t>{0, 2, 1, 3, 4, 5, 6}));
    ExpectInverse(m);
    m.Move(0, 3);  // position 0 never moves
    m.Move(3, 7);  // outside: ignored
    EXPECT_EQ(DisplayOrder(m), (std::vector<int32_t>{0, 2, 1, 3, 4, 5, 6}));
    EXPECT_EQ(m.DisplayToData(7), -1);
    EXPECT_EQ(m.DisplayToData(-1), -1);
    EXPECT_EQ(m.DataToDisplay(7), 0);
}

TEST(DisplayMap, DeletingDataLinesKeepsTheOrder) {
    TgdDisplayMap m(5);
    m.Move(1, 4);  // display: 0 2 3 4 1
    m.DeleteData(2, 3);
    EXPECT_EQ(DisplayOrder(m), (std::vector<int32_t>{0, 2, 1}));  // old 4 is now 2
    ExpectInverse(m);
    m.SetCount(7);
    EXPECT_EQ(m.DisplayToData(6), 6);
    m.SetCount(3);
    EXPECT_EQ(m.Count(), 3);
    ExpectInverse(m);
}

TEST(DisplayMap, MovingDataLinesToTheEndReturnsTheirDisplayPositions) {
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> moves;
        std::vector<int32_t> gone;       // data positions
        std::vector<int32_t> displays;   // their display positions, ascending
        std::vector<int32_t> order;      // display to data afterwards
    };
    const Case cases[] = {
        {{}, {2, 4}, {2, 4}, {0, 1, 2, 3, 4, 5, 6}},                     // identity stays identity
        {{{1, 5}}, {1, 3}, {2, 5}, {0, 1, 2, 3, 4, 6, 5}},               // data 0 2 3 4 5 1 6 shown
        {{{6, 1}}, {2, 6}, {1, 3}, {0, 1, 2, 3, 4, 6, 5}},               // data 0 6 1 2 3 4 5 shown
        {{{2, 4}, {6, 1}}, {1, 2, 3}, {2, 3, 5}, {0, 3, 1, 2, 4, 6, 5}},
        {{{3, 1}}, {9}, {}, {0, 3, 1, 2, 4, 5, 6}},                      // outside: nothing goes
    };
    for (const Case& c : cases) {
        TgdDisplayMap m(7);
        for (auto [from, to] : c.moves) m.Move(from, to);
        // The kept lines close up in both numberings; the gone ones follow, shown in their
        // display order and numbered in their data order.
        EXPECT_EQ(m.MoveDataToEnd(c.gone), c.displays);
        EXPECT_EQ(DisplayOrder(m), c.order);
        ExpectInverse(m);
    }
}

TEST(VisibleItems, HidingShowingAndMoving) {
    TgdVisibleItems v;
    v.SetVisibleCount(5, 1);
    EXPECT_FALSE(v.Materialized());
    EXPECT_EQ(v.Item(3), 3);
    bool found;
    EXPECT_EQ(v.Find(4, found), 4);
    EXPECT_TRUE(found);
    EXPECT_EQ(v.Find(9, found), 6);
    EXPECT_FALSE(found);
    EXPECT_EQ(v.Find(0, found), 1);
    v.Add(9);  // not materialized: nothing
    EXPECT_EQ(v.VisibleCount(), 5);
    v.Remove(3);
    EXPECT_TRUE(v.Materialized());
    EXPECT_EQ(Items(v), (std::vector<int32_t>{1, 2, 4, 5}));
    // Moving hidden position 3 to 5: it stays hidden there.
    v.MovePosition(3, 5);
    EXPECT_EQ(Items(v), (std::vector<int32_t>{1, 2, 3, 4}));
    // Moving visible position 1 to 4.
    v.MovePosition(1, 4);
    EXPECT_EQ(Items(v), (std::vector<int32_t>{1, 2, 3, 4}));
    v.MovePosition(4, 5);
    EXPECT_EQ(Items(v), (std::vector<int32_t>{1, 2, 3, 5}));
    v.Add(4);
    EXPECT_EQ(Items(v), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(v.Materialized());
    v.SetVisibleCount(7, 6);
    EXPECT_EQ(Items(v), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
    TgdVisibleItems copy;
    copy.Assign(v);
    EXPECT_TRUE(copy.Materialized());
    EXPECT_EQ(Items(copy), Items(v));
}
}  // namespace display_order_test
