// The data grid's navigation keys: pages that keep the current row's place on screen, the row
// cursor of a grid that shows no cell highlight or has rows selected, the column scroll of Left
// and Right there, and keys that first bring a current cell scrolled away back into view.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/widgets/clipboard.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/messages.h"
#include "framework/widgets/window_api.h"
#include "grid/datagrid/data_grid.h"
#include "grid_on_form.h"

namespace data_grid_keys_test {

using namespace grid;

namespace {

class KeyGrid : public TgdGrid {
public:
    using TgdGrid::TgdGrid;
    using TgdGrid::KeyDown;
    // The row-cursor commands, as a descendant that takes them over sees them.
    std::vector<std::string> cursorSteps;
    void NextRowCursor() override {
        cursorSteps.push_back("next");
        TgdGrid::NextRowCursor();
    }
    void PrevRowCursor() override {
        cursorSteps.push_back("prev");
        TgdGrid::PrevRowCursor();
    }
};

// A shown grid of 8 columns and 40 rows, 300 x 200 pixels, with the focus.
struct Sheet {
    fw::TForm form{nullptr};
    testsupport::FormDriver driver{form};
    KeyGrid* grid;
    Sheet() {
        form.SetBounds(0, 0, 320, 220);
        grid = new KeyGrid(&form);
        grid->SetName("Sheet");
        grid->SetParent(&form);
        grid->SetBounds(0, 0, 300, 200);
        grid->SetCols(8);
        grid->SetRows(40);
        driver.Show();
        driver.Focus(*grid);
    }
    void Key(uint16_t vk, fw::TShiftState s = {}) { driver.PressKey(vk, s); }
    // The display rows selected, in order.
    std::vector<int32_t> Selected() const {
        std::vector<int32_t> rows;
        for (int32_t r = 1; r <= grid->Rows(); ++r)
            if (grid->RowSelected(r)) rows.push_back(r);
        return rows;
    }
    void ClickRowBar(int32_t row) {
        fw::TRect r = grid->CellBounds(0, row);
        driver.ClickAt(*grid, r.Left + 3, r.Top + 3);
    }
};

using Rows = std::vector<int32_t>;

}  // namespace

TEST(DataGridKeys, PageKeysKeepTheCurrentRowsPlaceOnScreen) {
    Sheet probe;
    const int32_t page = probe.grid->VisibleRowCount();
    ASSERT_GT(page, 4);
    struct Case {
        const char* what;
        int32_t row, top;
        uint16_t key;
        int32_t wantRow, wantTop;
        bool readOnly3to5 = false;
    } cases[] = {
        {"down from the top", 1, 1, fw::VK_NEXT, 1 + page, 1 + page},
        {"down from inside the page", 5, 1, fw::VK_NEXT, 5 + page, 1 + page},
        {"down past read-only rows counts rows, not stops", 1, 1, fw::VK_NEXT, 1 + page, 1 + page, true},
        {"down near the end shows the last page", 40 - page, 40 - page - 2, fw::VK_NEXT, 40, 40 - page + 1},
        {"up keeps the place", 5 + page, 1 + page, fw::VK_PRIOR, 5, 1},
        {"up near the start goes to the first row", 4, 2, fw::VK_PRIOR, 1, 1},
    };
    for (const Case& c : cases) {
        Sheet s;
        TgdGrid& g = *s.grid;
        if (c.readOnly3to5)
            for (int32_t r = 3; r <= 5; ++r) g.SetRowReadOnly(r, true);
        g.SetCurrentDataRow(c.row);
        g.SetTopRow(c.top);
        ASSERT_EQ(g.TopRow(), c.top) << c.what;
        s.Key(c.key);
        EXPECT_EQ(g.Row(), c.wantRow) << c.what;
        EXPECT_EQ(g.TopRow(), c.wantTop) << c.what;
    }
}

TEST(DataGridKeys, WithRowsSelectedTheKeysCarryTheSelectionToTheNewRow) {
    Sheet s;
    TgdGrid& g = *s.grid;
    const int32_t page = g.VisibleRowCount();
    s.ClickRowBar(2);
    ASSERT_EQ(s.Selected(), Rows{2});
    s.Key(fw::VK_DOWN);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(s.Selected(), Rows{3});
    s.Key(fw::VK_UP);
    s.Key(fw::VK_UP);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(s.Selected(), Rows{1});
    s.Key(fw::VK_NEXT);
    EXPECT_EQ(g.Row(), 1 + page);
    EXPECT_EQ(s.Selected(), Rows{1 + page});
    s.Key(fw::VK_END, fw::TShiftState{fw::ssCtrl});
    EXPECT_EQ(g.Col(), 8);
    EXPECT_EQ(g.Row(), 40);
    EXPECT_EQ(s.Selected(), Rows{40});
    s.Key(fw::VK_UP, fw::TShiftState{fw::ssCtrl});
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(s.Selected(), Rows{1});
    s.Key(fw::VK_HOME, fw::TShiftState{fw::ssCtrl});
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.LeftCol(), 1);
    EXPECT_EQ(s.Selected(), Rows{1});
    // Right and Left move no cell while rows are selected: they scroll one column.
    s.Key(fw::VK_RIGHT);
    EXPECT_EQ(g.LeftCol(), 2);
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(s.Selected(), Rows{1});
    s.Key(fw::VK_LEFT);
    EXPECT_EQ(g.LeftCol(), 1);
    EXPECT_EQ(g.Col(), 1);
}

TEST(DataGridKeys, BrowsingWithoutAHighlightScrollsColumnsAndMovesARowCursor) {
    Sheet s;
    KeyGrid& g = *s.grid;
    g.SetGridMode(TgdGridMode::gmBrowse);
    g.SetFocusBorder(TgdFocusBorder::fbNone);
    s.Key(fw::VK_RIGHT);
    EXPECT_EQ(g.LeftCol(), 2);
    EXPECT_EQ(g.Col(), 2);
    s.Key(fw::VK_RIGHT);
    EXPECT_EQ(g.LeftCol(), 3);
    EXPECT_EQ(g.Col(), 3);
    s.Key(fw::VK_LEFT);
    EXPECT_EQ(g.LeftCol(), 2);
    EXPECT_EQ(g.Col(), 2);
    s.Key(fw::VK_DOWN);
    EXPECT_EQ(g.Row(), 2);
    // Tab moves no cell here: it is left to the form.
    uint16_t tab = fw::VK_TAB;
    g.KeyDown(tab, {});
    EXPECT_EQ(tab, fw::VK_TAB);
    EXPECT_EQ(g.Col(), 2);
}

TEST(DataGridKeys, AKeyFirstBringsACurrentCellScrolledAwayBackIntoView) {
    Sheet s;
    TgdGrid& g = *s.grid;
    g.SetTopRow(20);
    s.Key(fw::VK_DOWN);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.TopRow(), 1);
    g.SetTopRow(20);
    s.driver.TypeKeys("7");
    EXPECT_EQ(g.TopRow(), 2) << "the current row comes back at the top";
    EXPECT_TRUE(g.TextControl().Visible());
    EXPECT_EQ(g.TextControl().Box().Text(), "7");
}

// F2 on a cell in edit state drops the editor's selection whether the editor had the keys or
// the key first brought the cell back into view: what is typed next goes into the text.
TEST(DataGridKeys, F2KeepsTheTextOfACellBroughtBackIntoView) {
    struct Case {
        const char* where;
        int scrolls;
    };
    const Case cases[] = {{"on screen", 0}, {"scrolled away by the scroll bar", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Sheet s;
        TgdGrid& g = *s.grid;
        g.SetStoreData(true);
        g.SetCellValue(2, 2, TgdVariant("hello"));
        g.SetCurrentDataCol(2);
        g.SetCurrentDataRow(2);
        s.driver.ProcessMessages();
        ASSERT_TRUE(g.Editing());
        for (int i = 0; i < c.scrolls; ++i) g.Perform(fw::WM_VSCROLL, fw::SB_PAGEDOWN, 0);
        g.Perform(fw::WM_VSCROLL, fw::SB_ENDSCROLL, 0);
        s.driver.ProcessMessages();
        ASSERT_EQ(g.TopRow() > 2, c.scrolls > 0);
        auto post = [&](fw::UINT msg, fw::WPARAM w) {
            fw::PostMessage(fw::GetFocus(), msg, w, 0);
            s.driver.ProcessMessages();
        };
        post(fw::WM_KEYDOWN, fw::VK_F2);
        EXPECT_LE(g.TopRow(), 2);
        EXPECT_EQ(g.TextControl().SelLength(), 0);
        post(fw::WM_CHAR, 'z');
        EXPECT_EQ(g.TextControl().Box().Text(), "zhello");
    }
}

// F2 reaching the grid starts an edit and is the grid's then. On a cell already in edit state
// it is the grid's only while the editor always stands there (it drops the editor's selection);
// otherwise the grid leaves it, and the editor's text as it was, to the editor.
TEST(DataGridKeys, F2IsTheGridsWhenItStartsAnEditOrTheEditorAlwaysStands) {
    struct Case {
        const char* what;
        bool alwaysShowEditor, editingBefore;
        bool consumed;
        int32_t selLengthAfter;
    };
    const Case cases[] = {
        {"starts the edit", false, false, true, 0},
        {"already editing", false, true, false, 5},
        {"editor always standing", true, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sheet s;
        KeyGrid& g = *s.grid;
        g.SetStoreData(true);
        g.SetCellValue(2, 2, TgdVariant("hello"));
        g.SetAlwaysShowEditor(c.alwaysShowEditor);
        g.SetCurrentDataCol(2);
        g.SetCurrentDataRow(2);
        s.driver.ProcessMessages();
        if (c.editingBefore && !c.alwaysShowEditor) s.Key(fw::VK_F2);
        ASSERT_EQ(g.Editing(), c.editingBefore);
        if (c.editingBefore) {
            ASSERT_TRUE(g.TextControl().Visible());
            g.TextControl().Box().SelectAll();
        }
        uint16_t f2 = fw::VK_F2;
        g.KeyDown(f2, {});
        EXPECT_EQ(f2 == 0, c.consumed);
        EXPECT_TRUE(g.Editing());
        EXPECT_EQ(g.TextControl().SelLength(), c.selLengthAfter);
    }
}

// The clipboard keys and messages work on the current text cell: copy takes its text, cut
// takes it and empties the cell, paste puts the clipboard's text in; a read-only cell takes no
// cut or paste.
TEST(DataGridKeys, ClipboardKeysAndMessagesCopyCutAndPasteTheCurrentText) {
    struct Case {
        const char* how;
        std::function<void(Sheet&)> act;
        bool readOnly;
        std::string clipboardAfter, cellAfter;
    };
    auto key = [](uint16_t vk, fw::TShiftState shift) { return [=](Sheet& s) { s.Key(vk, shift); }; };
    auto message = [](fw::UINT msg) { return [=](Sheet& s) { fw::SendMessage(s.grid->Handle(), msg, 0, 0); }; };
    const Case cases[] = {
        {"Ctrl+C", key('C', {fw::ssCtrl}), false, "old", "old"},
        {"Ctrl+Insert", key(fw::VK_INSERT, {fw::ssCtrl}), false, "old", "old"},
        {"WM_COPY", message(fw::WM_COPY), false, "old", "old"},
        {"Ctrl+X", key('X', {fw::ssCtrl}), false, "old", ""},
        {"Shift+Delete", key(fw::VK_DELETE, {fw::ssShift}), false, "old", ""},
        {"WM_CUT", message(fw::WM_CUT), false, "old", ""},
        {"Ctrl+V", key('V', {fw::ssCtrl}), false, "new", "new"},
        {"Shift+Insert", key(fw::VK_INSERT, {fw::ssShift}), false, "new", "new"},
        {"WM_PASTE", message(fw::WM_PASTE), false, "new", "new"},
        {"Ctrl+X on a read-only cell", key('X', {fw::ssCtrl}), true, "new", "old"},
        {"Ctrl+V on a read-only cell", key('V', {fw::ssCtrl}), true, "new", "old"},
        {"Ctrl+C on a read-only cell", key('C', {fw::ssCtrl}), true, "old", "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Sheet s;
        TgdGrid& g = *s.grid;
        g.SetStoreData(true);
        g.SetCellValue(2, 2, TgdVariant("old"));
        if (c.readOnly) {
            g.SetSkipReadOnly(false);
            g.SetCellReadOnly(2, 2, TgdReadOnly::roOn);
        }
        g.SetCurrentDataCol(2);
        g.SetCurrentDataRow(2);
        s.driver.ProcessMessages();
        fw::Clipboard().SetAsText("new");
        c.act(s);
        EXPECT_EQ(fw::Clipboard().AsText(), c.clipboardAfter);
        s.Key(fw::VK_DOWN);
        EXPECT_EQ(g.CurrentDataRow(), 3);
        EXPECT_EQ(fw::VarToStr(g.GetCellValue(2, 2).Value()), c.cellAfter);
    }
}

TEST(DataGridKeys, WrappingToTheNextRowShowsTheColumnsBeforeItsFirstEnterableCell) {
    Sheet s;
    TgdGrid& g = *s.grid;
    g.GetCol(1)->SetReadOnly(true);
    g.GetCol(2)->SetReadOnly(true);
    g.SetCurrentDataCol(8);
    ASSERT_GT(g.LeftCol(), 3);
    s.Key(fw::VK_TAB);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 3);
    EXPECT_EQ(g.LeftCol(), 1) << "the read-only columns before it come into view";
}

TEST(DataGridKeys, EscapeIsKeptOnlyWhenItUndidAnEdit) {
    Sheet s;
    KeyGrid& g = *s.grid;
    g.SetAlwaysShowEditor(false);
    s.Key(fw::VK_F2);
    ASSERT_TRUE(g.Editing());
    uint16_t esc = fw::VK_ESCAPE;
    g.KeyDown(esc, {});
    EXPECT_FALSE(g.Editing()) << "Esc ends the edit state";
    EXPECT_EQ(esc, fw::VK_ESCAPE) << "and goes on, as nothing was undone";
    s.driver.TypeKeys("5");
    ASSERT_TRUE(g.RowIsEdited());
    esc = fw::VK_ESCAPE;
    g.KeyDown(esc, {});
    EXPECT_EQ(esc, 0) << "an undone edit keeps the key";
}

TEST(DataGridKeys, CtrlArrowsWithAltAddedMoveNothing) {
    struct Case {
        const char* what;
        uint16_t key;
    };
    const Case cases[] = {
        {"Alt+Ctrl+Down", fw::VK_DOWN},
        {"Alt+Ctrl+Up", fw::VK_UP},
    };
    for (const Case& c : cases) {
        Sheet s;
        KeyGrid& g = *s.grid;
        g.SetCurrentDataRow(5);
        uint16_t key = c.key;
        g.KeyDown(key, fw::TShiftState{fw::ssAlt, fw::ssCtrl});
        EXPECT_EQ(g.CurrentDataRow(), 5) << c.what;
        EXPECT_EQ(key, c.key) << c.what << " goes on unhandled";
    }
}

TEST(DataGridKeys, RowStepsWithoutCellNavigationGoThroughTheRowCursorCommands) {
    Sheet s;
    KeyGrid& g = *s.grid;
    g.SetGridMode(TgdGridMode::gmListBox);
    ASSERT_FALSE(g.CellNavigation());
    s.Key(fw::VK_DOWN);
    s.Key(fw::VK_DOWN);
    s.Key(fw::VK_UP);
    EXPECT_EQ(g.cursorSteps, (std::vector<std::string>{"next", "next", "prev"}));
    EXPECT_EQ(g.CurrentDataRow(), 2);
    // With cell navigation the row step is the grid's own.
    g.cursorSteps.clear();
    g.SetGridMode(TgdGridMode::gmEdit);
    ASSERT_TRUE(g.CellNavigation());
    s.Key(fw::VK_DOWN);
    EXPECT_TRUE(g.cursorSteps.empty());
    EXPECT_EQ(g.CurrentDataRow(), 3);
}

}  // namespace data_grid_keys_test
