// The base grid window on an offscreen form: defaults, sizes and counts, painting of lines,
// the current cell moved by keys and the mouse, scroll bars, and resizing and moving lines.
#include "grid/base/custom_grid.h"

#include <gtest/gtest.h>

#include "framework/graphics/colors.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/window_api.h"
#include "support/ui/form_driver.h"

namespace custom_grid_test {

using namespace grid;

namespace {

// A grid that paints nothing in its cells and records what it was asked.
class TestGrid : public TCustomGrid_gd {
public:
    using TCustomGrid_gd::TCustomGrid_gd;
    using TCustomGrid_gd::KeyDown;
    using TCustomGrid_gd::MouseDown;
    using TCustomGrid_gd::MouseMove;
    using TCustomGrid_gd::MouseUp;
    int Moves = 0;

protected:
    void AfterColumnMove(int32_t, int32_t) override { ++Moves; }
};

struct Fixture {
    fw::TForm form{nullptr};
    TestGrid* grid;
    testsupport::FormDriver driver{form};
    Fixture() {
        form.SetBounds(0, 0, 400, 300);
        grid = new TestGrid(&form);
        grid->SetParent(&form);
        driver.Show();
        driver.ProcessMessages();
    }
    void Key(uint16_t vk, fw::TShiftState s = {}) { grid->KeyDown(vk, s); }
};

}  // namespace

TEST(CustomGrid, DefaultsAndLines) {
    Fixture f;
    TestGrid& g = *f.grid;
    EXPECT_EQ(g.Width(), 320);
    EXPECT_EQ(g.Height(), 120);
    EXPECT_EQ(g.ColCount(), 5);
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.GetColWidth(3), 64);
    EXPECT_EQ(g.GetRowHeight(3), 24);
    EXPECT_FALSE(g.ColWidths().Exists());
    EXPECT_EQ(g.Current(), (TCellCoord_gd{1, 1}));
    auto snap = testsupport::Snapshot(g);
    ASSERT_TRUE(snap);
    // The line right of fixed column 0 is black in the fixed row, the line between two
    // scrolling cells silver.
    EXPECT_EQ(fw::ColorToRGB(snap->PixelColor(64, 10)), 0x000000);
    EXPECT_EQ(fw::ColorToRGB(snap->PixelColor(129, 40)), 0xC0C0C0);
    EXPECT_EQ(fw::ColorToRGB(snap->PixelColor(100, 40)), fw::ColorToRGB(fw::clWindow));
    EXPECT_EQ(fw::ColorToRGB(snap->PixelColor(30, 40)), fw::ColorToRGB(fw::clBtnFace));
}

TEST(CustomGrid, WidthsCountsAndFixedLines) {
    Fixture f;
    TestGrid& g = *f.grid;
    g.SetColWidth(2, 30);
    EXPECT_TRUE(g.ColWidths().Exists());
    EXPECT_EQ(g.GetColWidth(1), 64);
    g.SetColCount(8);
    EXPECT_EQ(g.GetColWidth(2), 30);
    EXPECT_EQ(g.GetColWidth(7), 64);
    EXPECT_THROW(g.SetColWidth(8, 10), EInvalidGridOperation);
    g.SetDefaultColWidth(50);
    EXPECT_EQ(g.GetColWidth(2), 50);
    g.SetColCount(0);
    EXPECT_EQ(g.ColCount(), 1);
    EXPECT_EQ(g.FixedCols(), 0);  // lowered first
    g.SetColCount(5);
    try {
        g.SetFixedCols(5);
        FAIL();
    } catch (const EInvalidGridOperation& e) {
        EXPECT_EQ(e.Message, "Fixed column count must be less than column count");
    }
    EXPECT_THROW(g.SetFixedRows(-1), EInvalidGridOperation);
    EXPECT_THROW(g.SetCurrentCell(9, 1, true, true), EInvalidGridOperation);
}

TEST(CustomGrid, KeysMoveTheCurrentCellAndTabWraps) {
    Fixture f;
    TestGrid& g = *f.grid;
    g.SetOptions(g.Options() + TGridOptions_gd{TGridOption_gd::boTabs});
    f.Key(fw::VK_RIGHT);
    f.Key(fw::VK_DOWN);
    EXPECT_EQ(g.Current(), (TCellCoord_gd{2, 2}));
    f.Key(fw::VK_END, {fw::ssCtrl});
    EXPECT_EQ(g.Current(), (TCellCoord_gd{4, 4}));
    f.Key(fw::VK_TAB);
    EXPECT_EQ(g.Current(), (TCellCoord_gd{1, 1}));  // past the last cell to the first scrolling one
    f.Key(fw::VK_TAB, {fw::ssShift});
    EXPECT_EQ(g.Current(), (TCellCoord_gd{4, 4}));
    f.Key(fw::VK_HOME);
    EXPECT_EQ(g.Current(), (TCellCoord_gd{1, 4}));
    f.Key(fw::VK_UP, {fw::ssShift});  // a range from the anchor
    EXPECT_EQ(g.GetSelection(), (TCellRange_gd{1, 3, 1, 4}));
    TCellCoord_gd under = g.CellAtPoint(200, 80);
    EXPECT_EQ(under.Col, 3);
    f.driver.ClickAt(g, 200, 80);  // a click through the window system picks the cell under it
    EXPECT_EQ(g.Current(), under);
    EXPECT_EQ(g.GetSelection(), (TCellRange_gd{3, under.Row, 3, under.Row}));
}

TEST(CustomGrid, RowSelectPinsTheColumn) {
    Fixture f;
    TestGrid& g = *f.grid;
    g.SetOptions(g.Options() + TGridOptions_gd{TGridOption_gd::boRowSelect});
    g.SetCurrentCell(3, 2, true, true);
    EXPECT_EQ(g.Current(), (TCellCoord_gd{1, 2}));
    EXPECT_EQ(g.Anchor().Col, 4);
    f.Key(fw::VK_RIGHT);
    EXPECT_EQ(g.Current(), (TCellCoord_gd{1, 3}));
}

TEST(CustomGrid, ScrollingFollowsTheCurrentCellAndTheScrollBar) {
    Fixture f;
    TestGrid& g = *f.grid;
    g.SetRowCount(100);
    EXPECT_TRUE(fw::IsScrollBarShown(g.Handle(), fw::SB_VERT));
    g.SetCurrentCell(1, 50, true, true);
    EXPECT_GT(g.TopRow(), 1);
    TGridLayout l = g.ComputeLayout();
    EXPECT_LE(50, l.Vert.LastFullCell);
    g.Perform(fw::WM_VSCROLL, fw::SB_BOTTOM, 0);
    EXPECT_EQ(g.TopRow(), g.MaxTopLeft().Row);
    EXPECT_EQ(fw::GetScrollPos(g.Handle(), fw::SB_VERT), 127);
    g.Perform(fw::WM_VSCROLL, fw::SB_TOP, 0);
    EXPECT_EQ(g.TopRow(), 1);
    g.Perform(fw::WM_VSCROLL, fw::SB_LINEDOWN, 0);
    EXPECT_EQ(g.TopRow(), 2);
}

TEST(CustomGrid, DraggingALineResizesAndMovesColumns) {
    Fixture f;
    TestGrid& g = *f.grid;
    g.SetOptions(g.Options() + TGridOptions_gd{TGridOption_gd::boColSizing, TGridOption_gd::boColMoving});
    // The line right of column 1 lies at x = 65 + 64 = 129; grab it 2 pixels off.
    f.driver.ClickAt(g, 127, 10);  // press and release at once: size unchanged
    EXPECT_EQ(g.GetColWidth(1), 64);
    g.MouseDown(fw::mbLeft, {}, 127, 10);
    EXPECT_EQ(g.TrackState(), TGridTrackState_gd::gtColSizing);
    EXPECT_TRUE(g.SizingLineShown());
    g.MouseMove({}, 147, 10);
    g.MouseUp(fw::mbLeft, {}, 147, 10);
    EXPECT_EQ(g.GetColWidth(1), 84);
    EXPECT_EQ(g.TrackState(), TGridTrackState_gd::gtNormal);
    EXPECT_FALSE(g.SizingLineShown());
    // Move column 1 onto column 3 by its heading.
    g.SetColWidth(1, 64);
    g.MouseDown(fw::mbLeft, {}, 90, 10);
    EXPECT_EQ(g.TrackState(), TGridTrackState_gd::gtColMoving);
    g.MouseMove({}, 230, 10);
    EXPECT_EQ(g.MoveTo(), 3);
    g.MouseUp(fw::mbLeft, {}, 230, 10);
    EXPECT_EQ(g.Moves, 1);
    EXPECT_EQ(g.Current().Col, 3);  // the current column moved with its column
}
}  // namespace custom_grid_test
