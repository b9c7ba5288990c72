// Extent tables and the pixel layout of a grid, checked with plain numbers: five 64-pixel
// columns with 1-pixel lines, one fixed, in a 200-pixel wide client area, unless a row says
// otherwise.
#include "grid/base/grid_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace grid_layout_test {

using namespace grid;

namespace {

TAxisLayout Axis(int32_t first, int32_t client, std::vector<int32_t> widths = {64, 64, 64, 64, 64}, int32_t fixed = 1,
                 int32_t line = 1) {
    TAxisLayout a;
    a.Compute(line, fixed, first, static_cast<int32_t>(widths.size()), client,
              [widths](int32_t i) { return widths[static_cast<size_t>(i)]; });
    return a;
}

}  // namespace

TEST(ExtentTable, GrowsShrinksAndMoves) {
    TExtentTable t;
    EXPECT_FALSE(t.Exists());
    EXPECT_EQ(t.Get(3, 64), 64);
    t.Resize(0, 5, 64);
    t.Set(2, 10);
    t.Resize(5, 3, 64);  // growing keeps the old items
    EXPECT_EQ(t.Items(), (std::vector<int32_t>{64, 64, 10, 64, 64, 64, 64, 64}));
    t.Set(7, 7);
    t.Move(7, 0);
    EXPECT_EQ(t.Get(0, 0), 7);
    EXPECT_EQ(t.Get(3, 0), 10);
    t.Resize(2, -6, 64);
    EXPECT_EQ(t.Count(), 2);
    EXPECT_THROW(t.Resize(3, 1, 64), EInvalidGridOperation);
    EXPECT_THROW(t.Resize(0, -3, 64), EInvalidGridOperation);
    EXPECT_THROW(t.Resize(0, TExtentTable::MaxItems, 64), EInvalidGridOperation);
    try {
        t.Resize(0, -3, 64);
    } catch (const EInvalidGridOperation& e) {
        EXPECT_EQ(e.Message, "Too many rows or columns deleted");
    }
    t.Resize(0, -2, 64);
    EXPECT_FALSE(t.Exists());
}

TEST(ExtentTable, ReordersInPlaceOnlyByAWholeOrder) {
    // Place i takes item order[i]; an order that does not name every place once changes nothing.
    struct Case {
        std::vector<int32_t> order;
        bool whole;
    };
    const Case cases[] = {
        {{0, 1, 2, 3, 4, 5}, true},
        {{0, 2, 4, 5, 1, 3}, true},   // kept first, gone last
        {{5, 4, 3, 2, 1, 0}, true},   // cycles of two
        {{1, 2, 3, 4, 5, 0}, true},   // one cycle through all
        {{0, 1, 2, 3, 4}, false},     // too short
        {{0, 1, 1, 3, 4, 5}, false},  // a place named twice
        {{0, 1, 2, 3, 4, 6}, false},  // past the end
        {{-1, 1, 2, 3, 4, 5}, false},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> before = {"a", "b", "c", "d", "e", "f"};
        std::vector<std::string> items = before;
        EXPECT_EQ(ReorderInPlace(items, c.order), c.whole);
        if (!c.whole) {
            EXPECT_EQ(items, before);
            continue;
        }
        for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i], before[static_cast<size_t>(c.order[i])]);
        TExtentTable t;
        t.Resize(0, 6, 0);
        for (int32_t i = 0; i < 6; ++i) t.Set(i, 10 + i);
        t.Permute(c.order);
        for (size_t i = 0; i < 6; ++i) EXPECT_EQ(t.Get(static_cast<int32_t>(i), -1), 10 + c.order[i]);
    }
    // A shorter order reorders its places and leaves the rest.
    TExtentTable t;
    t.Resize(0, 4, 0);
    for (int32_t i = 0; i < 4; ++i) t.Set(i, 10 + i);
    t.Permute({2, 0});
    EXPECT_EQ(t.Items(), (std::vector<int32_t>{12, 10, 12, 13}));
}

TEST(ExtentTable, MovingPositionsToTheEndKeepsBothGroupsInOrder) {
    // The items at the positions go behind the others: the same as reordering by the kept
    // positions first and the gone ones last, in both groups' order.
    const std::vector<std::vector<int32_t>> cases = {
        {}, {0}, {5}, {1, 3}, {0, 1, 2, 3, 4, 5}, {2, 3, 4}, {1, 4, 9}, {7, 8},
    };
    for (const auto& gone : cases) {
        const std::vector<std::string> before = {"a", "b", "c", "d", "e", "f"};
        std::vector<int32_t> order;
        for (int32_t i = 0; i < 6; ++i)
            if (!std::binary_search(gone.begin(), gone.end(), i)) order.push_back(i);
        for (int32_t g : gone)
            if (g < 6) order.push_back(g);
        std::vector<std::string> items = before;
        MoveItemsToEnd(items, gone);
        for (size_t i = 0; i < 6; ++i) EXPECT_EQ(items[i], before[static_cast<size_t>(order[i])]) << i;
        std::vector<bool> bits = {true, false, false, true, true, false};
        const std::vector<bool> bitsBefore = bits;
        MoveItemsToEnd(bits, gone);
        for (size_t i = 0; i < 6; ++i) EXPECT_EQ(bits[i], bitsBefore[static_cast<size_t>(order[i])]) << i;
        TExtentTable t, p;
        t.Resize(0, 6, 0);
        p.Resize(0, 6, 0);
        for (int32_t i = 0; i < 6; ++i) t.Set(i, 10 + i), p.Set(i, 10 + i);
        t.MoveToEnd(gone);
        p.Permute(order);
        EXPECT_EQ(t, p);
    }
    TExtentTable absent;
    absent.MoveToEnd({1, 2});
    EXPECT_FALSE(absent.Exists());
}

TEST(AxisLayout, FixedAndScrollingCells) {
    struct Row {
        int32_t first, client;
        int32_t fixedEnd, gridEnd, lastFull, fullEnd;
    } rows[] = {
        {1, 200, 65, 200, 2, 195},
        {3, 200, 65, 195, 4, 195},
        {1, 1000, 65, 325, 4, 325},
        {1, 100, 65, 100, 1, 65},  // a cut-off first scrolling cell still counts as the last full one
    };
    for (const Row& r : rows) {
        TAxisLayout a = Axis(r.first, r.client);
        EXPECT_EQ(a.FixedEnd, r.fixedEnd);
        EXPECT_EQ(a.GridEnd, r.gridEnd) << r.first << "/" << r.client;
        EXPECT_EQ(a.LastFullCell, r.lastFull) << r.first << "/" << r.client;
        EXPECT_EQ(a.FullCellsEnd, r.fullEnd) << r.first << "/" << r.client;
    }
}

TEST(AxisLayout, PixelsToCellsAndBack) {
    TAxisLayout a = Axis(2, 200);  // column 1 scrolled out of view
    struct Row {
        int32_t pixel, cell;
    } rows[] = {{0, 0}, {64, 0}, {65, 2}, {129, 2}, {130, 3}, {199, 4}, {400, -1}};
    for (const Row& r : rows) EXPECT_EQ(a.CellFromPoint(r.pixel), r.cell) << r.pixel;
    EXPECT_EQ(a.StartPixel(0), 0);
    EXPECT_EQ(a.StartPixel(1), 0);  // hidden
    EXPECT_EQ(a.StartPixel(2), 65);
    EXPECT_EQ(a.StartPixel(4), 195);
    EXPECT_EQ(a.LastTopLeftFor(4), 3);
    EXPECT_EQ(a.LastTopLeftFor(0), 0);
    EXPECT_EQ(Axis(1, 1000).LastTopLeftFor(4), 1);
}

TEST(AxisLayout, RangeRectangles) {
    TGridLayout l;
    l.Horz = Axis(2, 200);
    l.Vert = Axis(1, 100, {20, 20, 20, 20, 20, 20, 20, 20});
    // Inside the view.
    EXPECT_EQ(RangeRectOf(l, 2, 1, 2, 1, false), (fw::TRect{65, 21, 129, 41}));
    EXPECT_EQ(RangeRectOf(l, 2, 1, 2, 1, true), (fw::TRect{65, 21, 130, 42}));
    // Entirely scrolled out of view (between the fixed column and the first scrolling one).
    EXPECT_EQ(RangeRectOf(l, 1, 1, 1, 1, false), fw::TRect());
    // Reaching past the last shown cell: clipped at the window edge.
    EXPECT_EQ(RangeRectOf(l, 3, 2, 4, 7, false), (fw::TRect{130, 42, 200, 100}));
    // The fixed corner.
    EXPECT_EQ(RangeRectOf(l, 0, 0, 0, 0, false), (fw::TRect{0, 0, 64, 20}));
    EXPECT_EQ(RangeRectOf(l, 2, 1, 1, 1, false), fw::TRect());
    // A hidden first cell (no width, as a hidden row bar): the range that starts with it still
    // spans the shown cells up to its end, the first of them starting at pixel 0.
    for (int32_t fixed : {1, 2}) {
        SCOPED_TRACE(fixed);
        TGridLayout h;
        h.Horz = Axis(fixed, 200, {0, 64, 64, 64, 64}, fixed, 0);
        h.Vert = Axis(1, 100, {20, 20, 20, 20}, 1, 0);
        EXPECT_EQ(RangeRectOf(h, 0, 1, 1, 1, false), (fw::TRect{0, 20, 64, 40}));
        EXPECT_EQ(RangeRectOf(h, 0, 1, 2, 1, false), (fw::TRect{0, 20, 128, 40}));
    }
}

TEST(ScrollThumb, PositionsAndNoDivisionByZero) {
    EXPECT_EQ(ThumbPosition(2, 1, 3), 64);
    EXPECT_EQ(ThumbPosition(3, 1, 3), 127);
    EXPECT_EQ(ThumbPosition(1, 1, 1), 0);
    EXPECT_EQ(FirstFromThumb(127, 1, 3), 3);
    EXPECT_EQ(FirstFromThumb(0, 1, 3), 1);
    EXPECT_EQ(FirstFromThumb(50, 1, 1), 1);
}
}  // namespace grid_layout_test
