// Esc during a selection drag gives back what the drag selected, and a form may take a press
// on selected lines over for a drag of its own before the grid starts moving them.
#include <gtest/gtest.h>

#include "framework/widgets/keys.h"
#include "framework/widgets/messages.h"
#include "grid/datagrid/data_grid.h"
#include "grid_on_form.h"

namespace data_grid_drag_cancel_test {

using namespace grid;

namespace {

struct Drag : gridtest::ShownGrid {
    Drag() : ShownGrid("Grid1", 380, 200, 5, 6) { driver.Focus(*grid); }
    fw::TPoint Centre(int32_t col, int32_t row) const {
        fw::TRect r = grid->CellBounds(col, row);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    void Down(fw::TPoint p, fw::WPARAM flags = fw::MK_LBUTTON) {
        grid->Perform(fw::WM_LBUTTONDOWN, flags, fw::MakeLParam(p.X, p.Y));
    }
    void Move(fw::TPoint p) { grid->Perform(fw::WM_MOUSEMOVE, fw::MK_LBUTTON, fw::MakeLParam(p.X, p.Y)); }
    void Up(fw::TPoint p) { grid->Perform(fw::WM_LBUTTONUP, 0, fw::MakeLParam(p.X, p.Y)); }
    std::vector<int32_t> Selected(const TgdSelection& s) const {
        std::vector<int32_t> out;
        for (int32_t p = 1; p < s.Size(); ++p)
            if (s.IsSelected(p)) out.push_back(p);
        return out;
    }
};

}  // namespace

TEST(DataGridDragCancel, EscapeGivesBackWhatTheDragSelected) {
    using V = std::vector<int32_t>;
    struct Case {
        const char* name;
        bool rows;
        TgdGridMode mode;
        TgdRowSelectMode rowMode;
        V before, afterEsc;
    };
    const Case cases[] = {
        // A plain press dropped row 6 and the drag took 2..4: both are undone.
        {"rows", true, TgdGridMode::gmEdit, TgdRowSelectMode::rsMulti, {6}, {6}},
        {"columns", false, TgdGridMode::gmEdit, TgdRowSelectMode::rsMulti, {5}, {5}},
        {"nothing before", true, TgdGridMode::gmEdit, TgdRowSelectMode::rsMulti, {}, {}},
        // A single-row list keeps the row the drag moved to.
        {"single-row list", true, TgdGridMode::gmListBox, TgdRowSelectMode::rsSingle, {}, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drag f;
        TgdGrid& g = *f.grid;
        g.SetGridMode(c.mode);
        g.SetRowSelectMode(c.rowMode);
        if (c.rows && !c.before.empty()) g.SelectRowRange(c.before.front(), c.before.back(), false, true);
        if (!c.rows && !c.before.empty()) g.SelectColRange(c.before.front(), c.before.back(), true);
        std::vector<int32_t> changes;
        g.OnSelectChanged = [&](fw::TObject*, int32_t type, bool) { changes.push_back(type); };
        if (c.rows) {
            f.Down({3, f.Centre(1, 2).Y});
            f.Move({3, f.Centre(1, 4).Y});
            ASSERT_EQ(g.MouseStatus(), msRows);
            if (c.rowMode == TgdRowSelectMode::rsMulti) { EXPECT_EQ(f.Selected(g.RowSelection()), (V{2, 3, 4})); }
        } else {
            f.Down({f.Centre(2, 0).X, 3});
            f.Move({f.Centre(4, 0).X, 3});
            ASSERT_EQ(g.MouseStatus(), msCols);
            EXPECT_EQ(f.Selected(g.ColSelection()), (V{2, 3, 4}));
        }
        changes.clear();
        f.driver.PressKey(fw::VK_ESCAPE);
        EXPECT_EQ(g.MouseStatus(), msNone);
        EXPECT_EQ(f.Selected(c.rows ? g.RowSelection() : g.ColSelection()), c.afterEsc);
        EXPECT_EQ(g.GridStatus(), c.afterEsc.empty() ? 0 : (c.rows ? 2 : 1));
        if (c.mode != TgdGridMode::gmListBox) { EXPECT_EQ(changes, (std::vector<int32_t>{c.rows ? 0 : 1})); }
        f.Up({3, 3});
    }
}

TEST(DataGridDragCancel, AFormsOwnDragTakesThePressOnSelectedColumnsOver) {
    Drag f;
    TgdGrid& g = *f.grid;
    g.SelectColRange(2, 3, true);
    int asked = 0;
    bool startDrag = true;
    g.OnCanStartDrag = [&](fw::TObject*) {
        ++asked;
        if (startDrag) g.BeginDrag(true);
    };
    f.Down({f.Centre(2, 0).X, 3});
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(g.Dragging());
    EXPECT_EQ(g.MouseStatus(), msNone);
    g.EndDrag(false);
    f.Up({f.Centre(2, 0).X, 3});
    // A drag that waits for the mouse to move a few pixels is a drag of the form's too.
    g.OnCanStartDrag = [&](fw::TObject*) {
        ++asked;
        g.BeginDrag(false, 8);
    };
    f.Down({f.Centre(2, 0).X, 3});
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(g.Dragging());
    EXPECT_FALSE(g.DragStarted());
    EXPECT_EQ(g.MouseStatus(), msNone);
    g.EndDrag(false);
    EXPECT_FALSE(g.Dragging());
    f.Up({f.Centre(2, 0).X, 3});
    asked = 1;
    g.OnCanStartDrag = [&](fw::TObject*) {
        ++asked;
        if (startDrag) g.BeginDrag(true);
    };
    // Without a drag of the form's the grid moves the columns itself.
    startDrag = false;
    f.Down({f.Centre(2, 0).X, 3});
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(g.MouseStatus(), msMoveCols);
    f.driver.PressKey(fw::VK_ESCAPE);
    f.Up({f.Centre(2, 0).X, 3});
    EXPECT_EQ(g.MouseStatus(), msNone);
}
}  // namespace data_grid_drag_cancel_test
