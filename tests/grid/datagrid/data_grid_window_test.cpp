// The data grid as a window: the delay between automatic scroll steps, the hover and spin
// timers on the fake clock, scaling and its one announcement per step, scroll-bar messages
// with the editor, dialog keys.
#include <gtest/gtest.h>

#include <vector>

#include "framework/core/clock.h"
#include "framework/core/exception.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/messages.h"
#include "framework/widgets/timers.h"
#include "framework/widgets/window_api.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"
#include "grid_on_form.h"
#include "support/ui/form_driver.h"

namespace data_grid_window_test {

using namespace grid;

namespace {

// Waiting for the scroll delay moves the fake clock instead of sleeping.
class ClockGrid : public TgdGrid {
public:
    using TgdGrid::TgdGrid;
    fw::TFakeClock* clock = nullptr;
    int idles = 0;

protected:
    void ScrollDelayIdle() override {
        ++idles;
        clock->Advance(10);
    }
};

struct Fixture {
    fw::TFakeClock clock{0.0, 1000};
    fw::TForm form{nullptr};
    testsupport::FormDriver driver{form};
    ClockGrid* grid;
    Fixture() {
        fw::SetClock(&clock);
        form.SetBounds(0, 0, 500, 320);
        grid = new ClockGrid(&form);
        grid->clock = &clock;
        grid->SetName("Grid1");
        grid->SetParent(&form);
        grid->SetBounds(20, 20, 400, 250);
        grid->SetCols(5);
        grid->SetRows(200);
    }
    ~Fixture() { fw::SetClock(nullptr); }
    // A screen point below the data area by dy pixels.
    fw::TPoint Below(int dy) {
        TGridLayout l = grid->ComputeLayout();
        int32_t bottom = std::min(grid->ClientRect().Height(), l.Vert.GridEnd);
        return grid->ClientToScreen({100, bottom + dy});
    }
    void Tick(uint64_t ms) {
        clock.Advance(ms);
        fw::CheckDueTimers();
        driver.ProcessMessages();
    }
};

}  // namespace

TEST(DataGridWindow, VariableScrollDelayNeverDividesByZero) {
    struct Case {
        int32_t distance, reference, expected;
    } cases[] = {
        {0, 30, 200},   // not outside
        {10, 30, 200},  // 10 * 200 / 30 = 66: slow
        {14, 30, 200},
        {15, 30, 0},  // 100: fast
        {20, 30, 0},
        {90, 30, 0},
        {5, 10, 0},   // near the screen's edge the reference shrinks
        {5, 0, 0},    // the fixed edge at the screen's edge: fast, no division
        {0, 0, 200},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VariableScrollDelay(c.distance, c.reference, 200, 0), c.expected)
            << c.distance << " of " << c.reference;
}

TEST(DataGridWindow, ScrollDelayWaitsByTheSpeedSetting) {
    Fixture f;
    f.driver.Show();
    struct Case {
        TgdScrollSpeed speed;
        int dy;
        uint64_t waited;
    } cases[] = {
        {TgdScrollSpeed::spVariable, 10, 200},
        {TgdScrollSpeed::spVariable, 20, 0},
        {TgdScrollSpeed::spLow, 20, 200},
        {TgdScrollSpeed::spHigh, 10, 0},
    };
    for (const Case& c : cases) {
        f.grid->SetScrollSpeed(c.speed);
        fw::TPoint p = f.Below(c.dy);
        uint64_t start = f.clock.Ticks;
        EXPECT_TRUE(f.grid->ScrollDelayElapsed(p.X, p.Y, 1));
        EXPECT_EQ(f.clock.Ticks - start, c.waited) << static_cast<int>(c.speed) << " at " << c.dy;
    }
}

TEST(DataGridWindow, ScalingWithAutoScaleDoublesWidthsAndHeights) {
    Fixture f;
    TgdGrid& g = *f.grid;
    g.GetCol(2)->SetWidth(100);
    g.SetRowHeightOf(3, 30);
    int32_t rowHeight = g.DefaultRowHeight(), colWidth = g.DefaultColWidth();
    g.ScaleGrid(2, 1);  // AutoScale is off: nothing
    EXPECT_EQ(g.DefaultRowHeight(), rowHeight);
    g.SetAutoScale(true);
    g.ScaleGrid(2, 1);
    EXPECT_EQ(g.DefaultRowHeight(), rowHeight * 2);
    EXPECT_EQ(g.DefaultColWidth(), colWidth * 2);
    EXPECT_EQ(g.GetCol(2)->Width(), 200);
    EXPECT_EQ(g.GetCol(1)->Width(), colWidth * 2);
    EXPECT_EQ(g.RowHeight(3), 60);
    EXPECT_EQ(g.RowHeight(4), rowHeight * 2);
    g.ScaleGrid(3, 3);
    EXPECT_EQ(g.GetCol(2)->Width(), 200);
}

// A scaling step sets the default size and then every line's own size; it announces the change
// once, at its end, when every size is final, also when the step raised.
TEST(DataGridWindow, AScalingStepAnnouncesItsSizeChangeOnce) {
    struct Case {
        const char* name;
        void (*step)(TgdGrid&);
        size_t colAnnouncements, rowAnnouncements;
        int32_t scale;  // the factor the sizes took
    };
    const Case cases[] = {
        {"columns", [](TgdGrid& g) { g.ScaleCols(2, 1); }, 1, 0, 2},
        {"rows", [](TgdGrid& g) { g.ScaleRows(2, 1); }, 0, 1, 2},
        {"grid with AutoScale",
         [](TgdGrid& g) {
             g.SetAutoScale(true);
             g.ScaleGrid(2, 1);
         },
         1, 1, 2},
        {"fonts only",
         [](TgdGrid& g) {
             g.ScaleCols(2, 1, false, true);
             g.ScaleRows(2, 1, false, true);
         },
         0, 0, 1},
        {"multiplier equal to the divisor",
         [](TgdGrid& g) {
             g.ScaleCols(3, 3);
             g.ScaleRows(3, 3);
         },
         0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        TgdGrid& g = *f.grid;
        g.SetCols(4);
        g.SetRows(6);
        for (int32_t r = 1; r <= 6; ++r) g.SetRowHeightOf(r, 20 + r);  // six row objects
        g.GetCol(2)->SetWidth(100);
        const int32_t colWidth = g.DefaultColWidth(), rowHeight = g.DefaultRowHeight();
        std::vector<int32_t> colSeen, rowSeen;  // the last line's size at each announcement
        g.OnColResized = [&](fw::TObject*, int32_t RowColnr) {
            EXPECT_EQ(RowColnr, -1);
            colSeen.push_back(g.GetCol(4)->Width());
        };
        g.OnRowResized = [&](fw::TObject*, int32_t RowColnr) {
            EXPECT_EQ(RowColnr, -1);
            rowSeen.push_back(g.RowHeight(6));
        };
        c.step(g);
        EXPECT_EQ(colSeen, std::vector<int32_t>(c.colAnnouncements, colWidth * c.scale));
        EXPECT_EQ(rowSeen, std::vector<int32_t>(c.rowAnnouncements, 26 * c.scale));
        EXPECT_EQ(g.DefaultColWidth(), colWidth * (c.colAnnouncements ? c.scale : 1));
        EXPECT_EQ(g.GetCol(2)->Width(), 100 * (c.colAnnouncements ? c.scale : 1));
        EXPECT_EQ(g.DefaultRowHeight(), rowHeight * (c.rowAnnouncements ? c.scale : 1));
        EXPECT_EQ(g.RowHeight(1), 21 * (c.rowAnnouncements ? c.scale : 1));
    }
    // A row's combo list whose own announcement raises: the grid's step still announces once,
    // and the exception passes on.
    Fixture f;
    TgdGrid& g = *f.grid;
    g.SetRows(6);
    g.RowCombo(3)->ListGrid()->OnRowResized = [](fw::TObject*, int32_t) { throw fw::Exception("list"); };
    int rowAnnouncements = 0;
    g.OnRowResized = [&](fw::TObject*, int32_t) { ++rowAnnouncements; };
    EXPECT_THROW(g.ScaleRows(2, 1), fw::Exception);
    EXPECT_EQ(rowAnnouncements, 1);
}

TEST(DataGridWindow, ScrollBarMessagesMoveTheEditorAside) {
    Fixture f;
    TgdGrid& g = *f.grid;
    f.driver.Show();
    f.driver.Focus(g);
    // A new grid is not in edit state: F2 puts the editor over the current cell.
    f.driver.PressKey(fw::VK_F2);
    ASSERT_TRUE(g.EditorShown());
    ASSERT_TRUE(g.TextControl().Visible());
    // Line up on the first row changes nothing, the editor stays.
    g.Perform(fw::WM_VSCROLL, fw::SB_LINEUP, 0);
    EXPECT_EQ(g.TopRow(), 1);
    EXPECT_TRUE(g.TextControl().Visible());
    // Scrolling the current row out of view takes the editor away.
    g.Perform(fw::WM_VSCROLL, fw::SB_PAGEDOWN, 0);
    EXPECT_EQ(g.TopRow(), 1 + g.RowsPerPageUp());
    EXPECT_GT(g.TopRow(), 2);
    EXPECT_FALSE(g.EditorShown());
    EXPECT_FALSE(g.TextControl().Visible());
    g.Perform(fw::WM_VSCROLL, fw::SB_TOP, 0);
    EXPECT_FALSE(g.EditorShown()) << "it comes back when the scroll ends";
    g.Perform(fw::WM_VSCROLL, fw::SB_ENDSCROLL, 0);
    EXPECT_TRUE(g.EditorShown());
    EXPECT_TRUE(g.TextControl().Visible());
    // Also a step that leaves the current row on screen moves the editor aside until then.
    g.Perform(fw::WM_VSCROLL, fw::SB_LINEDOWN, 0);
    ASSERT_EQ(g.TopRow(), 2);
    g.SetCurrentDataRow(3);
    g.Perform(fw::WM_VSCROLL, fw::SB_LINEUP, 0);
    ASSERT_EQ(g.TopRow(), 1);
    EXPECT_FALSE(g.EditorShown());
    EXPECT_FALSE(g.TextControl().Visible());
    g.Perform(fw::WM_VSCROLL, fw::SB_ENDSCROLL, 0);
    EXPECT_TRUE(g.EditorShown());
    EXPECT_TRUE(g.TextControl().Visible());
    // A step that leaves the current cell on screen puts the editor aside as well, until the
    // end-scroll that follows it: the editor then stands over the cell's new place.
    g.SetCurrentDataRow(3);
    ASSERT_TRUE(g.TextControl().Visible());
    for (int code : {fw::SB_LINEDOWN, fw::SB_LINEUP}) {
        SCOPED_TRACE(code);
        const int32_t top = g.TextControl().Box().Top();
        const int32_t shift = code == fw::SB_LINEDOWN ? -g.GetRowHeight(g.TopRow()) : g.GetRowHeight(g.TopRow() - 1);
        g.Perform(fw::WM_VSCROLL, static_cast<fw::WPARAM>(code), 0);
        EXPECT_FALSE(g.EditorShown());
        EXPECT_FALSE(g.TextControl().Visible());
        g.Perform(fw::WM_VSCROLL, fw::SB_ENDSCROLL, 0);
        EXPECT_TRUE(g.TextControl().Visible());
        EXPECT_EQ(g.TextControl().Box().Top(), top + shift);
    }
}

// OnResize fires once for each change of the grid's size (a scroll bar that goes with it
// changes the client size once more), after the top-left cell has followed the new size.
TEST(DataGridWindow, OnResizeFiresOncePerSizeChangeAfterTheTopRowFollowed) {
    gridtest::ShownGrid s("Grid1", 300, 100, 2, 20);
    TgdGrid& g = *s.grid;
    g.SetTopRow(20);
    ASSERT_GT(g.TopRow(), 10);
    std::vector<int32_t> seen;
    g.OnResize = [&](fw::TObject*) { seen.push_back(g.TopRow()); };
    g.SetBounds(0, 0, 300, 400);  // all rows fit: the vertical bar goes
    EXPECT_FALSE(fw::IsScrollBarShown(g.Handle(), fw::SB_VERT));
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 1}));
    seen.clear();
    g.SetBounds(0, 0, 300, 420);
    EXPECT_EQ(seen, (std::vector<int32_t>{1}));
}

TEST(DataGridWindow, TabIsWantedOnlyWithCellNavigation) {
    Fixture f;
    TgdGrid& g = *f.grid;
    EXPECT_TRUE(g.Perform(fw::WM_GETDLGCODE) & fw::DLGC_WANTTAB);
    g.SetGridMode(TgdGridMode::gmBrowse);
    EXPECT_TRUE(g.Perform(fw::WM_GETDLGCODE) & fw::DLGC_WANTTAB);  // the focus frame navigates
    g.SetFocusBorder(TgdFocusBorder::fbNone);
    EXPECT_FALSE(g.Perform(fw::WM_GETDLGCODE) & fw::DLGC_WANTTAB);
    EXPECT_TRUE(g.Perform(fw::WM_GETDLGCODE) & fw::DLGC_WANTCHARS);
}

TEST(DataGridWindow, DraggingARowSelectionBelowTheGridScrollsInTimedSteps) {
    Fixture f;
    TgdGrid& g = *f.grid;
    f.driver.Show();
    auto at = [](int x, int y) { return static_cast<fw::LPARAM>((y << 16) | (x & 0xFFFF)); };
    fw::TRect bar = g.CellBounds(0, 2);
    g.Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, at(5, bar.Top + 3));
    ASSERT_EQ(g.MouseStatus(), msRows);
    int32_t below = g.ClientRect().Height() + 10;
    uint64_t start = f.clock.Ticks;
    g.Perform(fw::WM_MOUSEMOVE, fw::MK_LBUTTON, at(5, below));
    EXPECT_GE(f.clock.Ticks - start, 200u);  // 10 pixels out: the slow pace
    EXPECT_GT(g.TopRow(), 1);
    TGridLayout l = g.ComputeLayout();
    int32_t lastShown = l.Vert.CellFromPoint(g.ClientRect().Height() - 1);
    EXPECT_EQ(g.RowSelection().First(), 2);
    EXPECT_EQ(g.RowSelection().Last(), lastShown);
    g.Perform(fw::WM_LBUTTONUP, 0, at(5, below));
    EXPECT_EQ(g.MouseStatus(), msNone);
}
}  // namespace data_grid_window_test
