// Scrolling while the current cell moves: the keyboard's mode keeps the cell being left out of
// the pixel move and the mouse's row mode keeps its row out, so that they are painted afresh;
// the plain mode moves everything and paints only the exposed band.
#include <gtest/gtest.h>

#include <set>

#include "framework/widgets/keys.h"
#include "framework/widgets/window_api.h"
#include "grid/datagrid/data_grid.h"
#include "grid_on_form.h"

namespace data_grid_scroll_modes_test {

using namespace grid;

namespace {

struct Loads : gridtest::ShownGrid {
    std::map<int32_t, std::set<int32_t>> cells;  // data row -> data columns loaded
    Loads() : ShownGrid("Grid1", 380, 280, 4, 200) {
        grid->OnCellLoaded = [this](fw::TObject*, int32_t c, int32_t r, TgdVariant&) { cells[r].insert(c); };
        grid->PaintBuffer();
    }
    int32_t LastFullRow() const { return grid->ComputeLayout().Vert.LastFullCell; }
    std::set<int32_t> Rows() const {
        std::set<int32_t> out;
        for (const auto& [r, cols] : cells) out.insert(r);
        return out;
    }
};

}  // namespace

TEST(DataGridScrollModes, OneRowDownRepaintsWhatEachModeKeepsOut) {
    for (uint8_t mode : {0, 1, 2}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Loads f;
        TgdGrid& g = *f.grid;
        ASSERT_TRUE(g.MoveCurrentCell(2, 5));
        g.PaintBuffer();
        int32_t lastBefore = f.LastFullRow();
        ASSERT_GT(lastBefore, 8);
        f.cells.clear();
        g.SetTopLeftWithMode(g.LeftCol(), 2, mode);
        EXPECT_EQ(g.TopRow(), 2);
        EXPECT_EQ(g.ScrollMode(), 0);
        g.PaintBuffer();
        std::set<int32_t> rows = f.Rows();
        ASSERT_FALSE(rows.empty());
        // Rows above the old current row only moved. The plain mode moves every row; of them
        // only the current cell is painted again (the editor steps away from it and back).
        EXPECT_GE(*rows.begin(), 5);
        EXPECT_GE(*rows.rbegin(), lastBefore);
        if (mode == 0)
            for (int32_t r : rows)
                if (r < lastBefore) { EXPECT_EQ(f.cells[r], (std::set<int32_t>{2})) << r; }
        if (mode != 0) {
            // The old current row and everything below it is painted again, every column.
            for (int32_t r = 5; r <= f.LastFullRow(); ++r) EXPECT_EQ(rows.count(r), 1u) << r;
            EXPECT_EQ(f.cells[5], (std::set<int32_t>{1, 2, 3, 4}));
        }
    }
}

TEST(DataGridScrollModes, TheKeyboardScrollsWithTheOldCellKeptOut) {
    Loads f;
    TgdGrid& g = *f.grid;
    int32_t last = f.LastFullRow();
    ASSERT_TRUE(g.MoveCurrentCell(3, last));
    g.PaintBuffer();
    f.cells.clear();
    std::vector<int> modes;
    g.OnTopLeftChanged = [&](fw::TObject*, int32_t, int32_t, int32_t, int32_t, bool) { modes.push_back(g.ScrollMode()); };
    uint16_t key = fw::VK_DOWN;
    g.HandleKey(key, {});
    EXPECT_EQ(modes, std::vector<int>{1});
    EXPECT_EQ(g.ScrollMode(), 0);
    EXPECT_EQ(g.Row(), last + 1);
    EXPECT_EQ(g.TopRow(), 2);
    g.PaintBuffer();
    // The row the current cell left is painted again whole (its focus and editor went), not
    // only the cell, and nothing above it is.
    EXPECT_EQ(f.cells[last], (std::set<int32_t>{1, 2, 3, 4}));
    EXPECT_GE(*f.Rows().begin(), last);
}

TEST(DataGridScrollModes, OtherScrollsMoveEverything) {
    Loads f;
    TgdGrid& g = *f.grid;
    std::vector<int> modes;
    g.OnTopLeftChanged = [&](fw::TObject*, int32_t, int32_t, int32_t, int32_t, bool) { modes.push_back(g.ScrollMode()); };
    g.Perform(fw::WM_VSCROLL, fw::SB_LINEDOWN, 0);
    g.MoveCurrentCell(2, 150);
    EXPECT_EQ(modes, (std::vector<int>{0, 0}));
}

TEST(DataGridScrollModes, TheEditorFollowsAScrollByCode) {
    Loads f;
    TgdGrid& g = *f.grid;
    f.driver.Focus(g);
    ASSERT_TRUE(g.MoveCurrentCell(2, 6));
    ASSERT_TRUE(g.EditorShown());
    fw::TControl& editor = g.TextControl().Control();
    ASSERT_TRUE(editor.Visible());
    EXPECT_EQ(editor.Top(), g.CellBounds(2, 6).Top);
    // Scrolled by three rows, the editor stands over its cell again, already when the move
    // is reported.
    int32_t editorTopReported = -1;
    g.OnTopLeftChanged = [&](fw::TObject*, int32_t, int32_t, int32_t, int32_t, bool) { editorTopReported = editor.Top(); };
    g.SetTopRow(4);
    EXPECT_EQ(editorTopReported, g.CellBounds(2, 6).Top);
    EXPECT_TRUE(editor.Visible());
    EXPECT_EQ(editor.Top(), g.CellBounds(2, 6).Top);
    // Scrolled past it, the editor is out of sight.
    g.SetTopRow(20);
    EXPECT_TRUE(!editor.Visible() || editor.Top() + editor.Height() <= 0 || editor.Left() + editor.Width() <= 0);
    g.SetTopRow(1);
    EXPECT_TRUE(editor.Visible());
    EXPECT_EQ(editor.Top(), g.CellBounds(2, 6).Top);
}

// In every mode a move that keeps at least a fifth of the scrolling height on screen moves
// pixels and paints only what it exposes; one row further, the band below the heading is
// painted again whole.
TEST(DataGridScrollModes, AJumpPastFourFifthsRepaintsTheWholeBand) {
    for (uint8_t mode : {0, 1, 2}) {
        Loads probe;
        TGridLayout l = probe.grid->ComputeLayout();
        // Rows of one height: the pitch from the rows shown whole below the heading.
        const int32_t pitch = (l.Vert.FullCellsEnd - l.Vert.FixedEnd) / (l.Vert.LastFullCell - probe.grid->TopRow() + 1);
        const double band = probe.grid->ClientHeight() - l.Vert.FixedEnd;
        int32_t most = 1;  // the most rows a move may take and still move pixels
        while (band - (most + 1) * pitch >= band / 5) ++most;
        struct Row {
            int32_t rows;
            bool whole;
        } rows[] = {{most, false}, {most + 1, true}};
        for (const Row& r : rows) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << ", " << r.rows << " rows");
            Loads f;
            TgdGrid& g = *f.grid;
            f.cells.clear();
            g.SetTopLeftWithMode(g.LeftCol(), 1 + r.rows, mode);
            ASSERT_EQ(g.TopRow(), 1 + r.rows);
            g.PaintBuffer();
            std::set<int32_t> loaded = f.Rows();
            ASSERT_FALSE(loaded.empty());
            if (r.whole) {
                for (int32_t row = g.TopRow(); row <= f.LastFullRow(); ++row) EXPECT_EQ(loaded.count(row), 1u) << row;
            } else if (mode != 2) {  // the mouse's mode paints all below the row left, here the first
                EXPECT_GT(*loaded.begin(), g.TopRow() + 1);
            }
        }
    }
}

// Across, the same: a move by more than four fifths of the scrolling width paints every
// shown column again, a shorter one only those it exposes.
TEST(DataGridScrollModes, AJumpAcrossPastFourFifthsRepaintsTheWholeBand) {
    for (bool whole : {false, true}) {
        SCOPED_TRACE(whole);
        gridtest::ShownGrid f("Grid1", 380, 280, 60, 5);
        TgdGrid& g = *f.grid;
        g.SetDefaultColWidth(20);  // narrow columns, so that the part moved holds whole ones
        std::set<int32_t> loaded;
        g.OnCellLoaded = [&](fw::TObject*, int32_t c, int32_t, TgdVariant&) { loaded.insert(c); };
        g.PaintBuffer();
        TGridLayout l = g.ComputeLayout();
        const int32_t pitch = (l.Horz.FullCellsEnd - l.Horz.FixedEnd) / (l.Horz.LastFullCell - g.LeftCol() + 1);
        const double band = g.ClientWidth() - l.Horz.FixedEnd;
        int32_t most = 1;
        while (band - (most + 1) * pitch >= band / 5) ++most;
        loaded.clear();
        g.SetLeftCol(1 + most + (whole ? 1 : 0));
        g.PaintBuffer();
        ASSERT_FALSE(loaded.empty());
        if (whole) {
            for (int32_t c = g.LeftCol(); c <= g.ComputeLayout().Horz.LastFullCell; ++c) EXPECT_EQ(loaded.count(c), 1u) << c;
        } else {
            EXPECT_GT(*loaded.begin(), g.LeftCol());  // the first column only moved
        }
    }
}

}  // namespace data_grid_scroll_modes_test
