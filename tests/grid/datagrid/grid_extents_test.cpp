// Column widths and row heights kept in step between the base grid and the column and row
// objects: default sizes, hidden lines, the row bar and heading row, and the resize events.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "grid_on_form.h"

namespace grid_extents_test {

using namespace grid;

namespace {

struct ResizeEvents {
    std::vector<int32_t> cols, rows;
    explicit ResizeEvents(TgdGrid& g) {
        g.OnColResized = [this](fw::TObject*, int32_t c) { cols.push_back(c); };
        g.OnRowResized = [this](fw::TObject*, int32_t r) { rows.push_back(r); };
    }
};

}  // namespace

TEST(GridExtents, DefaultColWidthZeroMakesEveryColumnOnePixelWide) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(5);
    g.GetCol(2)->SetWidth(90);
    ResizeEvents ev(g);
    g.SetDefaultColWidth(0);
    EXPECT_EQ(g.DefaultColWidth(), 1);
    for (int32_t c = 1; c <= 5; ++c) {
        EXPECT_EQ(g.GetCol(c)->Width(), 1) << c;
        EXPECT_EQ(g.GetColWidth(c), 1) << c;
    }
    EXPECT_EQ(g.GetColWidth(0), g.RowBarWidth());  // the row bar keeps its width
    EXPECT_EQ(ev.cols, std::vector<int32_t>{-1});
}

TEST(GridExtents, DefaultRowHeightReachesRowObjectsAndKeepsTheHeading) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetRows(4);
    g.SetRowHeightOf(2, 30);
    g.SetRowColor(3, fw::clRed);
    ResizeEvents ev(g);
    g.SetDefaultRowHeight(20);
    for (int32_t r = 1; r <= 4; ++r) {
        EXPECT_EQ(g.RowHeight(r), 20) << r;
        EXPECT_EQ(g.GetRowHeight(r), 20) << r;
    }
    EXPECT_EQ(g.RowObject(2), nullptr);  // back at the defaults: the object went
    ASSERT_NE(g.RowObject(3), nullptr);  // its colour keeps it
    EXPECT_EQ(g.GetRowHeight(0), g.HeadingHeight());
    EXPECT_EQ(ev.rows, std::vector<int32_t>{-1});
}

TEST(GridExtents, HiddenLinesShowWithZeroAndKeepTheirSize) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(4);
    g.SetRows(4);
    g.GetCol(3)->SetWidth(70);
    g.GetCol(3)->SetVisible(false);
    g.SetRowVisible(2, false);
    EXPECT_EQ(g.GetColWidth(3), 0);
    EXPECT_EQ(g.GetCol(3)->Width(), 70);
    // A new default reaches the hidden column's object; its base width stays 0.
    g.SetDefaultColWidth(50);
    EXPECT_EQ(g.GetColWidth(3), 0);
    EXPECT_EQ(g.GetCol(3)->Width(), 50);
    g.SetDefaultRowHeight(18);
    EXPECT_EQ(g.GetRowHeight(2), 0);
    g.GetCol(3)->SetVisible(true);
    g.SetRowVisible(2, true);
    EXPECT_EQ(g.GetColWidth(3), 50);
    EXPECT_EQ(g.GetRowHeight(2), 18);
}

TEST(GridExtents, RowBarAndHeadingKeepTheirSizesWhileSwitchedOff) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    ResizeEvents ev(g);
    g.SetRowBarOn(false);
    g.SetHeadingOn(false);
    EXPECT_EQ(g.GetColWidth(0), 0);
    EXPECT_EQ(g.GetRowHeight(0), 0);
    EXPECT_EQ(g.RowBarWidth(), 14);
    EXPECT_EQ(g.ColObject(0)->Width(), 14);
    EXPECT_EQ(g.RowObject(0)->Height(), 15);
    // Sizes set while switched off are kept for later.
    g.SetRowBarWidth(20);
    g.SetHeadingHeight(22);
    EXPECT_EQ(g.GetColWidth(0), 0);
    EXPECT_EQ(g.GetRowHeight(0), 0);
    g.SetRowBarOn(true);
    g.SetHeadingOn(true);
    EXPECT_EQ(g.GetColWidth(0), 20);
    EXPECT_EQ(g.GetRowHeight(0), 22);
    for (int32_t c : ev.cols) EXPECT_EQ(c, -1);
    for (int32_t r : ev.rows) EXPECT_EQ(r, -1);
    EXPECT_FALSE(ev.rows.empty());  // the heading height alone reports too
}

// The row bar is column 0 and the heading row 0: switching either off through the grid or
// through that column's or row's Visible gives the same state on both sides.
TEST(GridExtents, TheRowBarAndHeadingAreColumnAndRowZero) {
    struct Case {
        const char* name;
        std::function<void(TgdGrid&, bool)> show;
    };
    const Case cases[] = {
        {"through the grid", [](TgdGrid& g, bool on) { g.SetRowBarOn(on); g.SetHeadingOn(on); }},
        {"through column and row 0",
         [](TgdGrid& g, bool on) { g.ColObject(0)->SetVisible(on); g.RowObject(0)->SetVisible(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gridtest::GridOnForm f;
        TgdGrid& g = *f.grid;
        g.SetRowBarWidth(20);
        c.show(g, false);
        EXPECT_FALSE(g.RowBarOn());
        EXPECT_FALSE(g.HeadingOn());
        EXPECT_FALSE(g.ColObject(0)->Visible());
        EXPECT_FALSE(g.RowObject(0)->Visible());
        EXPECT_EQ(g.GetColWidth(0), 0);
        EXPECT_EQ(g.GetRowHeight(0), 0);
        EXPECT_EQ(g.FixedCols(), 1);
        EXPECT_EQ(g.FixedRows(), 1);
        // A size set while hidden waits for the line to show again.
        g.SetHeadingHeight(22);
        EXPECT_EQ(g.GetRowHeight(0), 0);
        c.show(g, true);
        EXPECT_TRUE(g.RowBarOn());
        EXPECT_TRUE(g.HeadingOn());
        EXPECT_TRUE(g.ColObject(0)->Visible());
        EXPECT_TRUE(g.RowObject(0)->Visible());
        EXPECT_EQ(g.GetColWidth(0), 20);
        EXPECT_EQ(g.GetRowHeight(0), 22);
    }
}

TEST(GridExtents, BaseWidthsAreTakenOverByTheColumnShownThere) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(4);
    g.GetCol(1)->SetDisplayCol(3);  // data column 1 now stands at display position 3
    ASSERT_EQ(g.DisplayToDataCol(3), 1);
    ResizeEvents ev(g);
    g.SetColWidth(3, 99);  // a base width, as the user's resizing sets it
    EXPECT_EQ(g.GetCol(1)->Width(), 99);
    EXPECT_EQ(g.GetCol(3)->Width(), 64);
    EXPECT_EQ(ev.cols, std::vector<int32_t>{-1});
}
}  // namespace grid_extents_test
