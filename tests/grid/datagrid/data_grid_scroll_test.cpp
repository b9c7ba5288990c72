// Scrolling the data grid: scroll bars counted in shown rows and scaled past 32767, the thumb
// at its end showing the last page, and a one-row scroll that loads only the exposed rows.
#include <gtest/gtest.h>

#include <functional>

#include "framework/widgets/forms.h"
#include "framework/widgets/window_api.h"
#include "grid/datagrid/data_grid.h"
#include "support/ui/form_driver.h"

namespace data_grid_scroll_test {

using namespace grid;

namespace {

struct Tall {
    fw::TForm form{nullptr};
    TgdGrid* grid;
    testsupport::FormDriver driver{form};
    explicit Tall(int rows) {
        form.SetBounds(0, 0, 400, 300);
        grid = new TgdGrid(&form);
        grid->SetParent(&form);
        grid->SetBounds(0, 0, 380, 280);
        grid->SetRows(rows);
        driver.Show();
        driver.ProcessMessages();
    }
};

}  // namespace

TEST(DataGridScroll, FortyThousandRowsScaleTheBar) {
    Tall t(40000);
    TgdGrid& g = *t.grid;
    fw::TScrollInfo si;
    si.fMask = fw::SIF_RANGE | fw::SIF_PAGE | fw::SIF_POS;
    ASSERT_TRUE(fw::GetScrollInfo(g.Handle(), fw::SB_VERT, si));
    EXPECT_TRUE(fw::IsScrollBarShown(g.Handle(), fw::SB_VERT));
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, 32767);
    EXPECT_EQ(si.nPage, 1u);
    EXPECT_EQ(si.nPos, 0);
    std::vector<std::pair<int, int>> moves;
    g.OnTopLeftChanged = [&](fw::TObject*, int32_t, int32_t oldRow, int32_t, int32_t newRow, bool) {
        moves.emplace_back(oldRow, newRow);
    };
    g.Perform(fw::WM_VSCROLL, fw::SB_THUMBPOSITION | (static_cast<fw::WPARAM>(32767) << 16), 0);
    EXPECT_EQ(g.TopRow(), g.MaxTopRow());
    EXPECT_EQ(g.ComputeLayout().Vert.LastFullCell, 40000);  // the last page
    EXPECT_EQ(fw::GetScrollPos(g.Handle(), fw::SB_VERT), 32767);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].first, 1);
    g.Perform(fw::WM_VSCROLL, fw::SB_TOP, 0);
    EXPECT_EQ(g.TopRow(), 1);
    g.Perform(fw::WM_VSCROLL, fw::SB_THUMBTRACK | (static_cast<fw::WPARAM>(100) << 16), 0);
    EXPECT_EQ(g.TopRow(), 1);  // no thumb tracking
    g.SetThumbTracking(true);
    g.Perform(fw::WM_VSCROLL, fw::SB_THUMBTRACK | (static_cast<fw::WPARAM>(100) << 16), 0);
    EXPECT_GT(g.TopRow(), 100);
}

// A grid scrolled to its last page keeps that page full when lines shrink, go or are hidden:
// the top-left cell moves back instead of leaving empty space after the last line.
TEST(DataGridScroll, TheLastPageStaysFullWhenLinesShrinkOrGo) {
    struct Case {
        const char* name;
        std::function<void(TgdGrid&)> change;
    };
    const Case cases[] = {
        {"lower rows", [](TgdGrid& g) { g.SetDefaultRowHeight(10); }},
        {"one row lower", [](TgdGrid& g) { g.SetRowHeightOf(40, 2); }},
        {"rows hidden", [](TgdGrid& g) { for (int r = 36; r <= 40; ++r) g.SetRowVisible(r, false); }},
        {"narrower columns", [](TgdGrid& g) { g.SetDefaultColWidth(20); }},
        {"one column narrower", [](TgdGrid& g) { g.GetCol(12)->SetWidth(5); }},
        {"fewer rows", [](TgdGrid& g) { g.SetRows(30); }},
        {"a taller window", [](TgdGrid& g) { g.SetBounds(0, 0, 380, 290); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tall t(40);
        TgdGrid& g = *t.grid;
        g.SetCols(12);
        g.SetDefaultRowHeight(30);
        g.SetDefaultColWidth(90);
        g.SetLeftCol(g.ColCount() - 1);
        g.SetTopRow(g.RowCount() - 1);
        ASSERT_EQ(g.TopRow(), g.MaxTopRow());
        ASSERT_EQ(g.LeftCol(), g.MaxLeftCol());
        c.change(g);
        t.driver.ProcessMessages();
        EXPECT_EQ(g.TopRow(), g.MaxTopRow());
        EXPECT_EQ(g.LeftCol(), g.MaxLeftCol());
    }
}

TEST(DataGridScroll, FewRowsCountOneByOne) {
    Tall t(30);
    TgdGrid& g = *t.grid;
    fw::TScrollInfo si;
    si.fMask = fw::SIF_RANGE | fw::SIF_PAGE | fw::SIF_POS;
    ASSERT_TRUE(fw::GetScrollInfo(g.Handle(), fw::SB_VERT, si));
    EXPECT_EQ(si.nMin, 1);
    EXPECT_EQ(si.nMax, 30);
    EXPECT_EQ(si.nPos, 1);
    EXPECT_GT(si.nPage, 1u);
    g.SetTopRow(500);  // past the last page: lands on it
    EXPECT_EQ(g.TopRow(), g.MaxTopRow());
}

// A bar told to show always shows at once, disabled while everything fits; a bar the grid
// does not have at all never shows.
TEST(DataGridScroll, AlwaysShowScrollBarShowsTheBarAtOnce) {
    Tall t(3);
    TgdGrid& g = *t.grid;
    g.SetScrollBars(fw::TScrollStyle::ssVertical);
    ASSERT_FALSE(fw::IsScrollBarShown(g.Handle(), fw::SB_VERT));
    g.SetAlwaysShowScrollBar(fw::TScrollStyle::ssBoth);
    EXPECT_TRUE(fw::IsScrollBarShown(g.Handle(), fw::SB_VERT));
    EXPECT_FALSE(fw::IsScrollBarShown(g.Handle(), fw::SB_HORZ));
    g.SetAlwaysShowScrollBar(fw::TScrollStyle::ssNone);
    EXPECT_FALSE(fw::IsScrollBarShown(g.Handle(), fw::SB_VERT));
}

TEST(DataGridScroll, OneRowScrollLoadsOnlyTheExposedBand) {
    Tall t(200);
    TgdGrid& g = *t.grid;
    std::vector<int> rows;
    g.OnRowLoaded = [&](fw::TObject*, int32_t r) { rows.push_back(r); };
    g.Invalidate();
    testsupport::Snapshot(g);
    int full = static_cast<int>(rows.size());
    EXPECT_GT(full, 10);
    rows.clear();
    g.Perform(fw::WM_VSCROLL, fw::SB_LINEDOWN, 0);
    EXPECT_EQ(g.TopRow(), 2);
    g.PaintBuffer();
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(rows.size(), 2u);  // the newly exposed row (and the one it cuts)
    EXPECT_GE(rows.front(), full);
}
}  // namespace data_grid_scroll_test
