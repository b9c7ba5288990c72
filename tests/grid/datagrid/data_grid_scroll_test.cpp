// Scrolling the data grid: scroll bars counted in shown rows and scaled past 32767, the thumb
// at its end showing the last page, a one-row scroll that loads only the exposed rows, and
// the two bars coming to rest at every size and waiting while the grid may not paint.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "framework/widgets/forms.h"
#include "framework/widgets/window_api.h"
#include "framework/widgets/messages.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"
#include "grid_on_form.h"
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

// Each scroll-bar code sent to a grid of 20 rows with room for 6 below its heading (a page
// of 6, the last page starting at row 15) moves the top row by shown rows: a page is the rows
// that fit whole, and a thumb is followed while dragged only with ThumbTracking.
TEST(DataGridScroll, EachScrollCodeMovesTheTopRowByShownRows) {
    struct Case {
        const char* name;
        int32_t from;
        int code, pos;
        bool tracking;
        int32_t to;
    };
    const Case cases[] = {
        {"line down", 1, fw::SB_LINEDOWN, 0, false, 2},
        {"line up", 2, fw::SB_LINEUP, 0, false, 1},
        {"page down", 1, fw::SB_PAGEDOWN, 0, false, 7},
        {"page down to the last page", 13, fw::SB_PAGEDOWN, 0, false, 15},
        {"page up", 15, fw::SB_PAGEUP, 0, false, 9},
        {"top", 9, fw::SB_TOP, 0, false, 1},
        {"bottom", 1, fw::SB_BOTTOM, 0, false, 15},
        {"thumb position", 1, fw::SB_THUMBPOSITION, 5, false, 5},
        {"thumb track, not followed", 1, fw::SB_THUMBTRACK, 5, false, 1},
        {"thumb track, followed", 1, fw::SB_THUMBTRACK, 5, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gridtest::ShownGrid s("Pages", 300, 100, 2, 20);
        TgdGrid& g = *s.grid;
        g.SetClientHeight(100);
        ASSERT_EQ(g.ClientRect().Height(), 100);
        fw::TScrollInfo si;
        si.fMask = fw::SIF_RANGE | fw::SIF_PAGE;
        ASSERT_TRUE(fw::GetScrollInfo(g.Handle(), fw::SB_VERT, si));
        EXPECT_EQ(si.nMin, 1);
        EXPECT_EQ(si.nMax, 20);
        EXPECT_EQ(si.nPage, 6u);
        g.SetThumbTracking(c.tracking);
        g.SetTopRow(c.from);
        ASSERT_EQ(g.TopRow(), c.from);
        fw::SendMessage(g.Handle(), fw::WM_VSCROLL, static_cast<fw::WPARAM>(c.code) | (static_cast<fw::WPARAM>(c.pos) << 16));
        EXPECT_EQ(g.TopRow(), c.to);
        EXPECT_EQ(fw::GetScrollPos(g.Handle(), fw::SB_VERT), c.to);
    }
}

// The top-left cell asked for lands on a shown line, in the direction of travel, and never
// past the last full page. 10 columns of 64 with room for 2 beside the row bar; 20 rows of 14
// with room for 6 below the heading.
TEST(DataGridScroll, TheTopLeftCellLandsOnAShownLineWithinTheLastPage) {
    struct Case {
        const char* name;
        std::function<void(TgdGrid&)> prepare;
        int32_t fromCol, fromRow, col, row;  // asked for, from the top-left cell given first
        int32_t leftCol, topRow;
    };
    auto hideCol = [](int32_t c) { return [c](TgdGrid& g) { g.GetCol(c)->SetVisible(false); }; };
    const Case cases[] = {
        {"past the last page", [](TgdGrid&) {}, 1, 1, 10, 18, 9, 15},
        {"hidden column, going right", hideCol(4), 1, 1, 4, 1, 5, 1},
        {"hidden column, going left", hideCol(4), 6, 1, 4, 1, 3, 1},
        {"hidden first column: the next one", hideCol(1), 3, 1, 1, 1, 2, 1},
        {"a hidden column where the last page would start", hideCol(8), 1, 1, 10, 1, 9, 1},
        {"a hidden column on the last page", hideCol(9), 1, 1, 10, 1, 8, 1},
        {"hidden row, going down", [](TgdGrid& g) { g.SetRowVisible(4, false); }, 1, 1, 1, 4, 1, 5},
        {"hidden last row", [](TgdGrid& g) { g.SetRowVisible(20, false); }, 1, 1, 1, 20, 1, 14},
        {"two fixed rows", [](TgdGrid& g) { g.SetFixedRowCount(2); }, 1, 3, 1, 20, 1, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gridtest::ShownGrid s("Lands", 200, 100, 10, 20);
        TgdGrid& g = *s.grid;
        g.SetScrollBars(fw::TScrollStyle::ssNone);
        g.SetClientWidth(200);
        g.SetClientHeight(100);
        c.prepare(g);
        g.SetLeftCol(c.fromCol);
        g.SetTopRow(c.fromRow);
        ASSERT_EQ(g.LeftCol(), c.fromCol);
        ASSERT_EQ(g.TopRow(), c.fromRow);
        g.SetLeftCol(c.col);
        g.SetTopRow(c.row);
        EXPECT_EQ(g.LeftCol(), c.leftCol);
        EXPECT_EQ(g.TopRow(), c.topRow);
    }
}

// More fixed lines than shown scrolling ones: the top-left cell stays on the first scrolling
// line, never on a fixed one, also when every line after the fixed ones is hidden.
TEST(DataGridScroll, FixedLinesOverHiddenOnesKeepTheTopLeftCellPastThem) {
    struct Case {
        const char* name;
        bool rows;
        int lines;
        std::vector<int> hidden;
        int fixedCount;
    };
    const Case cases[] = {
        {"rows: the last one hidden, more fixed than there are", true, 2, {2}, 3},
        {"rows: all after the fixed one hidden", true, 5, {2, 3, 4, 5}, 1},
        {"columns: the last one hidden, more fixed than there are", false, 2, {2}, 3},
        {"columns: all after the fixed one hidden", false, 5, {2, 3, 4, 5}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gridtest::ShownGrid s("Fixed", 200, 100, c.rows ? 3 : c.lines, c.rows ? c.lines : 3);
        TgdGrid& g = *s.grid;
        for (int line : c.hidden) c.rows ? g.SetRowVisible(line, false) : g.GetCol(line)->SetVisible(false);
        c.rows ? g.SetFixedRowCount(c.fixedCount) : g.SetFixedColCount(c.fixedCount);
        if (c.rows)
            EXPECT_EQ(g.TopRow(), g.FixedRows());
        else
            EXPECT_EQ(g.LeftCol(), g.FixedCols());
        EXPECT_GT(c.rows ? g.FixedRows() : g.FixedCols(), 1);
    }
}

// The top-left line needs only to be shown: a read-only column next to a hidden one takes
// it as any shown column does, so the view does not run past its last page.
TEST(DataGridScroll, AReadOnlyColumnStandsAtTheLeftAsAnyShownOne) {
    gridtest::ShownGrid s("ReadOnly", 300, 100, 5, 20);
    TgdGrid& g = *s.grid;
    g.GetCol(3)->SetVisible(false);
    g.GetCol(4)->SetReadOnly(true);
    g.SetFixedColCount(1);
    g.SetFixedColCount(2);
    EXPECT_EQ(g.FixedCols(), 3);
    EXPECT_EQ(g.LeftCol(), 4);
    EXPECT_LE(g.LeftCol(), g.MaxLeftCol());
}

// Rows cut below a grid scrolled down, the only scrolling row left hidden: the top row comes
// back within the rows there are.
TEST(DataGridScroll, FewerRowsBelowTheTopRowBringItBackWithinThem) {
    gridtest::ShownGrid s("Cut", 200, 60, 3, 12);
    TgdGrid& g = *s.grid;
    g.SetFixedRowCount(1);
    g.SetSelectFixed(false);
    g.SetGridMode(TgdGridMode::gmListBox);
    g.SetTopRow(6);
    ASSERT_EQ(g.TopRow(), 6);
    g.SetRowVisible(2, false);
    g.SetRows(2);
    EXPECT_EQ(g.FixedRows(), 2);
    EXPECT_EQ(g.TopRow(), 2);
}

// A change that brings the current cell into view never scrolls past the last page, also
// when the current cell stands on a hidden line or there is no room for any line.
TEST(DataGridScroll, BringingTheCurrentCellIntoViewStaysWithinTheLastPage) {
    struct Case {
        const char* name;
        int width, height;
        std::function<void(TgdGrid&)> prepare, change;
    };
    auto hideAll = [](TgdGrid& g) {
        for (int32_t r = 1; r <= g.Rows(); ++r) g.SetRowVisible(r, false);
        for (int32_t c = 1; c <= g.Cols(); ++c) g.GetCol(c)->SetVisible(false);
    };
    const Case cases[] = {
        {"a column added while every row is hidden", 30, 8,
         [&](TgdGrid& g) {
             g.SetCols(1);
             g.SetRows(5);
             g.SetCurrentDataRow(5);
             hideAll(g);
         },
         [](TgdGrid& g) { g.SetCols(2); }},
        {"rows added while every column is hidden, no room beside the bar", 20, 120,
         [&](TgdGrid& g) {
             g.SetCols(3);
             g.SetRows(2);
             g.SetFixedRowCount(1);
             hideAll(g);
         },
         [](TgdGrid& g) { g.SetRows(10); }},
        {"a heading press while every row is hidden", 120, 26,
         [&](TgdGrid& g) {
             g.SetCols(4);
             g.SetRows(2);
             g.SetColSelectMode(TgdColSelectMode::csMulti);
             g.SetColMoving(false);
             g.SetCurrentDataRow(2);
             hideAll(g);
             g.GetCol(1)->SetVisible(true);
             g.GetCol(2)->SetVisible(true);
         },
         [](TgdGrid& g) {
             const fw::TRect h = g.CellBounds(2, 0);
             const fw::LPARAM at = static_cast<fw::LPARAM>((((h.Top + h.Bottom) / 2) << 16) | ((h.Left + h.Right) / 2));
             g.Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, at);
             g.Perform(fw::WM_LBUTTONUP, 0, at);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gridtest::ShownGrid s("Into", c.width, c.height, 5, 12);
        TgdGrid& g = *s.grid;
        g.SetGridMode(TgdGridMode::gmBrowse);
        c.prepare(g);
        s.driver.ProcessMessages();
        c.change(g);
        s.driver.ProcessMessages();
        EXPECT_LE(g.TopRow(), std::max(g.FixedRows(), g.MaxTopRow()));
        EXPECT_LE(g.LeftCol(), std::max(g.FixedCols(), g.MaxLeftCol()));
    }
}

// A bar shows when the lines do not all fit, and for columns only when more than one shown
// column is at stake: a single column wider than the window gets none.
TEST(DataGridScroll, ABarShowsWhereTheShownLinesDoNotFit) {
    struct Case {
        const char* name;
        int cols, rows;
        std::vector<int> widths;
        int bar;
        bool shown;
    };
    const Case cases[] = {
        {"six rows fit exactly", 2, 6, {}, fw::SB_VERT, false},
        {"seven rows do not", 2, 7, {}, fw::SB_VERT, true},
        {"one column wider than the window", 1, 2, {500}, fw::SB_HORZ, false},
        {"two columns, the second wider", 2, 2, {64, 500}, fw::SB_HORZ, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gridtest::ShownGrid s("Bars", 200, 100, c.cols, c.rows);
        TgdGrid& g = *s.grid;
        g.SetClientHeight(100);
        for (size_t i = 0; i < c.widths.size(); ++i) g.GetCol(static_cast<int32_t>(i + 1))->SetWidth(c.widths[i]);
        s.driver.ProcessMessages();
        EXPECT_EQ(fw::IsScrollBarShown(g.Handle(), c.bar), c.shown);
    }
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

namespace {

// What happens at one size: an empty answer when all is well, else what is wrong.
using SizeStep = std::function<std::string(int width, int height)>;

// The size a sweep is at, for the signal handlers of a sweep that dies.
char gSweepAt[64] = "its start";

void SayWhereAndDie(int sig) {
    const char head[] = "died at ";
    [[maybe_unused]] ssize_t n = ::write(2, head, sizeof head - 1);
    n = ::write(2, gSweepAt, std::strlen(gSweepAt));
    n = ::write(2, "\n", 1);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// Runs in a child process of its own (a death test re-running this program, since a forked
// copy of a program with painting threads may wait for threads it does not have). Builds what
// prepare makes and runs its step at every size of the box, widths inner, as an edge dragged
// across and then one pixel down, and ends the child: with 0 when every size passed. A child
// that dies (a stack overflowed by bars that never settle) or runs past a generous limit says
// the size it was at on the way out.
[[noreturn]] void SweepThenExit(int w0, int w1, int h0, int h1, const std::function<SizeStep()>& prepare) {
    static char altStack[64 * 1024];
    stack_t ss{};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof altStack;
    ::sigaltstack(&ss, nullptr);
    struct sigaction sa {};
    sa.sa_handler = SayWhereAndDie;
    sa.sa_flags = SA_ONSTACK;
    for (int sig : {SIGSEGV, SIGBUS, SIGABRT, SIGALRM}) ::sigaction(sig, &sa, nullptr);
    ::alarm(120);
    std::snprintf(gSweepAt, sizeof gSweepAt, "the preparation");
    try {
        SizeStep step = prepare();
        for (int h = h0; h <= h1; ++h)
            for (int w = w0; w <= w1; ++w) {
                std::snprintf(gSweepAt, sizeof gSweepAt, "%d x %d", w, h);
                std::string wrong = step(w, h);
                if (!wrong.empty()) {
                    std::fprintf(stderr, "at %s: %s\n", gSweepAt, wrong.c_str());
                    std::fflush(stderr);
                    ::_exit(1);
                }
            }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "at %s: %s\n", gSweepAt, e.what());
        std::fflush(stderr);
        ::_exit(1);
    }
    std::fflush(nullptr);
    ::_exit(0);
}

bool HorzShown(const fw::TControl& c) { return fw::IsScrollBarShown(c.Handle(), fw::SB_HORZ); }
bool VertShown(const fw::TControl& c) { return fw::IsScrollBarShown(c.Handle(), fw::SB_VERT); }

// A grid at rest: hearing of its size again changes neither bar.
std::string BarsAtRest(fw::TControl& g) {
    const bool h = HorzShown(g), v = VertShown(g);
    g.Perform(fw::WM_SIZE, 0, fw::MakeLParam(g.ClientWidth(), g.ClientHeight()));
    if (HorzShown(g) != h || VertShown(g) != v) return "the bars changed when the grid heard of its size again";
    return "";
}

// A shown grid of the default look (row bar, heading, default widths and heights).
struct SmallGrid {
    std::unique_ptr<gridtest::ShownGrid> shown;
    SmallGrid(int cols, int rows) : shown(std::make_unique<gridtest::ShownGrid>("Small", 300, 200, cols, rows)) {
        shown->form.SetBounds(0, 0, 700, 300);
    }
    std::string Step(int w, int h) {
        shown->grid->SetBounds(0, 0, w, h);
        return BarsAtRest(*shown->grid);
    }
};

// The base grid alone, with its own scroll bars counted in columns and rows.
struct SmallBaseGrid {
    fw::TForm form{nullptr};
    grid::TCustomGrid_gd* grid;
    testsupport::FormDriver driver{form};
    SmallBaseGrid(int cols, int rows) {
        form.SetBounds(0, 0, 700, 300);
        grid = new grid::TCustomGrid_gd(&form);
        grid->SetParent(&form);
        grid->SetColCount(cols);
        grid->SetRowCount(rows);
        driver.Show();
        driver.ProcessMessages();
    }
    std::string Step(int w, int h) {
        grid->SetBounds(0, 0, w, h);
        return BarsAtRest(*grid);
    }
};

// A grid whose columns 1 and 2 drop the grid's shared list; column 1 makes it a list of two
// columns and three rows. Dropping on column 2 then starts the list afresh: every setting is
// put back under the paint lock, at the size column 1 left it.
struct SharedList {
    std::unique_ptr<gridtest::ShownGrid> shown;
    grid::TgdGrid* grid;
    SharedList() : shown(std::make_unique<gridtest::ShownGrid>("Lists", 300, 120, 2, 3)), grid(shown->grid) {
        grid->GetCol(1)->SetButtonType(grid::TgdButtonType::btCombo);
        grid->GetCol(2)->SetButtonType(grid::TgdButtonType::btCombo);
        grid->OnComboInit = [](fw::TObject*, grid::TgdComboGrid* list, int32_t col, int32_t) {
            if (col == 1) ShapeAsColumnOne(*list);
        };
        shown->driver.Focus(*grid);
    }
    static void ShapeAsColumnOne(grid::TgdComboGrid& list) {
        list.SetCols(2);
        list.SetRows(3);
        list.SetDropDownRows(8);
        list.SetDropDownCols(2);
    }
    grid::TgdComboGrid* Drop(int32_t col) {
        grid->SetCurrentDataCol(col);
        grid->SetCurrentDataRow(1);
        grid->DropDownCombo();
        grid::TgdComboGrid* list = grid->ComboDroppedDown() ? grid->Combo()->ListGrid() : nullptr;
        grid->CloseDropDown();
        return list;
    }
    // The list as column 1 left it, at the step's size, started afresh as column 2's drop
    // starts it.
    std::string Step(int w, int h) {
        grid::TgdComboGrid& list = *grid->Combo()->ListGrid();
        ShapeAsColumnOne(list);
        list.SetBounds(0, 0, w, h);
        if (std::string wrong = BarsAtRest(list); !wrong.empty()) return "the two-column list: " + wrong;
        grid->Combo()->Reset();
        if (std::string wrong = BarsAtRest(list); !wrong.empty()) return "the list afresh: " + wrong;
        return "";
    }
};

}  // namespace

// At some sizes each bar is needed only while the other one is shown (or hidden): showing one
// hides the other and back again. The bars come to rest at every size of the window, with
// the room a shown bar takes or leaves.
TEST(DataGridScroll, TheBarsComeToRestAtEverySize) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        int cols, rows, w0, w1, h0, h1;
    };
    const Case cases[] = {
        {3, 5, 40, 240, 10, 110},
        {8, 25, 480, 560, 10, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows));
        EXPECT_EXIT(SweepThenExit(c.w0, c.w1, c.h0, c.h1,
                                  [&]() -> SizeStep {
                                      auto grid = std::make_shared<SmallGrid>(c.cols, c.rows);
                                      return [grid](int w, int h) { return grid->Step(w, h); };
                                  }),
                    ::testing::ExitedWithCode(0), "");
    }
    // The base grid keeps its own bars the same way.
    EXPECT_EXIT(SweepThenExit(40, 300, 10, 160,
                              []() -> SizeStep {
                                  auto grid = std::make_shared<SmallBaseGrid>(4, 6);
                                  return [grid](int w, int h) { return grid->Step(w, h); };
                              }),
                ::testing::ExitedWithCode(0), "");
    // The list a combo drops, started afresh from what column 1's list left: first at the
    // size the drop gave it, then at every size of a box.
    EXPECT_EXIT(SweepThenExit(136, 182, 24, 50,
                              []() -> SizeStep {
                                  auto lists = std::make_shared<SharedList>();
                                  if (lists->Drop(1) == nullptr || lists->Drop(2) == nullptr)
                                      throw std::runtime_error("no list dropped");
                                  return [lists](int w, int h) { return lists->Step(w, h); };
                              }),
                ::testing::ExitedWithCode(0), "");
}

// Where each bar's need flips with the other bar (the columns fit only while no vertical bar
// shows and the rows only while a horizontal bar does not, or the other way round), both bars
// stand: the answer needs no second look, so a resize changes nothing more. Each size is
// taken in a child of its own, as above, from a grid shown at another size.
TEST(DataGridScroll, WhereEachBarFlipsTheOtherBothBarsStand) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        int cols, rows, width, height;
    };
    const Case cases[] = {{3, 5, 78, 85}, {3, 5, 206, 29}, {8, 25, 526, 29}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows) + " at " + std::to_string(c.width) + " x " +
                     std::to_string(c.height));
        EXPECT_EXIT(SweepThenExit(c.width, c.width, c.height, c.height,
                                  [&]() -> SizeStep {
                                      auto grid = std::make_shared<SmallGrid>(c.cols, c.rows);
                                      return [grid](int w, int h) {
                                          std::string wrong = grid->Step(w, h);
                                          if (!wrong.empty()) return wrong;
                                          TgdGrid& g = *grid->shown->grid;
                                          if (!HorzShown(g) || !VertShown(g))
                                              return std::string("the bars shown: ") + (HorzShown(g) ? "horizontal" : "") +
                                                     (VertShown(g) ? "vertical" : "");
                                          return std::string();
                                      };
                                  }),
                    ::testing::ExitedWithCode(0), "");
    }
}

// A grid that may not paint (its layout lock held, or the paint lock, which holds it) leaves
// its bars as they are; they follow the lines once the lock goes, thumb included.
TEST(DataGridScroll, TheBarsWaitForTheLocksToGo) {
    struct Case {
        const char* name;
        void (*lock)(TgdGrid&, bool);
    };
    const Case cases[] = {
        {"layout lock", [](TgdGrid& g, bool on) { g.SetLayoutLock(on); }},
        {"paint lock", [](TgdGrid& g, bool on) { g.SetPaintLock(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tall t(3);
        TgdGrid& g = *t.grid;
        ASSERT_FALSE(VertShown(g));
        ASSERT_FALSE(HorzShown(g));
        c.lock(g, true);
        g.SetRows(100);
        g.SetCols(20);
        c.lock(g, true);  // nested
        c.lock(g, false);
        EXPECT_FALSE(VertShown(g));
        EXPECT_FALSE(HorzShown(g));
        c.lock(g, false);
        EXPECT_TRUE(VertShown(g));
        EXPECT_TRUE(HorzShown(g));
        fw::TScrollInfo si;
        si.fMask = fw::SIF_RANGE | fw::SIF_POS;
        ASSERT_TRUE(fw::GetScrollInfo(g.Handle(), fw::SB_VERT, si));
        EXPECT_EQ(si.nMax, 100);
        EXPECT_EQ(si.nPos, 1);
        // A move made under the lock moves the thumb when the lock goes.
        c.lock(g, true);
        g.SetTopRow(50);
        const int before = fw::GetScrollPos(g.Handle(), fw::SB_VERT);
        c.lock(g, false);
        EXPECT_EQ(before, 1);
        EXPECT_EQ(fw::GetScrollPos(g.Handle(), fw::SB_VERT), g.ThumbPos(true));
        EXPECT_GT(g.ThumbPos(true), 1);
    }
}

}  // namespace data_grid_scroll_test
