// Scrolling while the current cell moves: the keyboard's mode keeps the cell being left out of
// the pixel move and the mouse's row mode keeps its row out, so that they are painted afresh;
// the plain mode moves everything and paints only the exposed band.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "framework/widgets/keys.h"
#include "framework/widgets/window_api.h"
#include "grid/base/grid_layout.h"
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

// The editor stands over its cell after whatever moves the cells or the window under it: a
// current cell only partly shown brought fully into view (typed into or not), a window grown
// from a size too small for the cell, and it stays out of sight over a cell it may not edit.
TEST(DataGridScrollModes, TheEditorStaysOverItsCellWhenTheCellsMoveUnderIt) {
    struct Case {
        const char* what;
        int32_t col, row;  // data cell made current
        int cut;           // 1: the window narrowed to cut the cell's column off, 2: its row
        const char* typed;
        std::function<void(gridtest::ShownGrid&)> change;
        bool shown;  // the editor is over the cell afterwards (else out of sight)
    };
    auto moveTo = [](gridtest::ShownGrid& s) { s.grid->CurrentCell().MoveTo(); };
    const Case cases[] = {
        {"a partly shown column brought into view", 3, 2, 1, "", moveTo, true},
        {"a typed cell of a partly shown column brought into view", 3, 2, 1, "x", moveTo, true},
        {"a partly shown row brought into view", 1, 6, 2, "", moveTo, true},
        {"a typed cell of a partly shown row brought into view", 1, 6, 2, "x", moveTo, true},
        {"a read-only row when a width changes", 1, 1, 0, "",
         [](gridtest::ShownGrid& s) {
             s.grid->SetRowReadOnly(1, true);
             s.grid->GetCol(2)->SetWidth(30);
         },
         false},
        {"a read-only row when the window grows from a tiny size", 1, 1, 0, "",
         [](gridtest::ShownGrid& s) {
             s.grid->SetFixedColCount(1);
             s.grid->SetBounds(0, 0, 8, 8);
             s.grid->SetRowReadOnly(1, true);
             s.grid->GetCol(2)->SetWidth(30);
             s.grid->SetBounds(0, 0, 300, 240);
         },
         false},
        {"the blank insert row's cell when the window grows from a tiny size", 2, 1, 0, "",
         [](gridtest::ShownGrid& s) {
             TgdGrid& g = *s.grid;
             g.SetFixedColCount(2);
             g.SetGridMode(TgdGridMode::gmEditInsert);
             g.SetRows(0);
             g.SetCurrentDataCol(2);
             g.SetBounds(0, 0, 8, 8);
             g.GetCol(1)->SetWidth(3);
             g.SetBounds(0, 0, 200, 40);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gridtest::ShownGrid s("Grid1", 380, 280, 4, 12);
        TgdGrid& g = *s.grid;
        g.SetGridMode(TgdGridMode::gmEdit);
        g.SetAlwaysShowEditor(true);
        s.driver.Focus(g);
        g.SetCurrentDataCol(c.col);
        g.SetCurrentDataRow(c.row);
        ASSERT_TRUE(g.EditorShown());
        fw::TControl& editor = g.TextControl().Control();
        // The window shrinks to cut the cell off at its right (bottom) edge.
        const fw::TRect full = g.CellBounds(g.Col(), g.Row());
        if (c.cut == 1) g.SetBounds(0, 0, g.Width() - g.ClientWidth() + full.Left + 20, g.Height());
        if (c.cut == 2) g.SetBounds(0, 0, g.Width(), g.Height() - g.ClientHeight() + full.Top + 6);
        s.driver.ProcessMessages();
        const TCellCoord_gd topLeft{g.LeftCol(), g.TopRow()};
        if (*c.typed) {
            s.driver.TypeKeys(c.typed);
            ASSERT_TRUE(g.CellIsEdited());
        }
        c.change(s);
        s.driver.ProcessMessages();
        if (c.cut) ASSERT_FALSE(topLeft == (TCellCoord_gd{g.LeftCol(), g.TopRow()})) << "the cells moved";
        const fw::TRect cell = g.CellBounds(g.Col(), g.Row());
        const bool inClient = editor.Visible() && editor.Left() + editor.Width() > 0 && editor.Top() + editor.Height() > 0 &&
                              editor.Left() < g.ClientWidth() && editor.Top() < g.ClientHeight();
        EXPECT_EQ(inClient, c.shown);
        if (c.shown) {
            EXPECT_EQ(editor.Left(), cell.Left + 3);
            EXPECT_EQ(editor.Top(), cell.Top);
        }
        if (*c.typed) EXPECT_EQ(fw::VarToStr(g.TextControl().GetValue().Value()), c.typed);
    }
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
