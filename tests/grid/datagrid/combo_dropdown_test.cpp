// The combo list's placement on the screen, the events of a choice, leaving the grid, and
// the type-ahead search and auto-fill of combo cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/clock.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/messages.h"
#include "framework/widgets/stdctrls.h"
#include "framework/widgets/window_api.h"
#include "grid/datagrid/combo_grid.h"
#include "grid_on_form.h"

namespace combo_dropdown_test {

using namespace grid;

namespace {

// A shown grid whose column 1 is a combo over a sorted list of four names.
struct NamesGrid {
    fw::TFakeClock clock{0.0, 10000};
    std::unique_ptr<gridtest::ShownGrid> shown;
    TgdGrid* grid = nullptr;
    TgdComboGrid* list = nullptr;
    std::vector<std::string> log;

    NamesGrid(TgdDropDownStyle style, int formLeft = 0, int formTop = 0, int width = 300) {
        fw::SetClock(&clock);
        shown = std::make_unique<gridtest::ShownGrid>("Names", width, 120, 2, 3);
        shown->form.SetBounds(formLeft, formTop, width + 20, 160);
        grid = shown->grid;
        grid->SetStoreData(true);
        grid->GetCol(1)->SetButtonType(TgdButtonType::btCombo);
        grid->GetCol(1)->SetDropDownStyle(style);
        list = grid->ColCombo(1)->ListGrid();
        list->SetStoreData(true);
        list->SetRows(4);
        const char* names[] = {"Adams", "Baker", "Bell", "Brown"};
        for (int r = 1; r <= 4; ++r) list->SetCellValue(1, r, TgdVariant(names[r - 1]));
        list->SetValueColSorted(true);
        list->SetAutoSearch(TgdComboAutoSearchType::asTop);
        grid->OnComboInit = [this](fw::TObject*, TgdComboGrid*, int32_t, int32_t) { log.push_back("init"); };
        grid->OnComboDropDown = [this](fw::TObject*, TgdComboGrid*, int32_t, int32_t) { log.push_back("drop"); };
        grid->OnComboRollUp = [this](fw::TObject*, TgdComboGrid*, int32_t, int32_t) { log.push_back("rollup"); };
        grid->OnCellEdit = [this](fw::TObject*, int32_t, int32_t, bool) { log.push_back("edit"); };
        shown->driver.Focus(*grid);
        shown->driver.ProcessMessages();
    }
    ~NamesGrid() {
        shown.reset();
        fw::SetClock(nullptr);
    }
    std::string Cell() { return fw::VarToStr(grid->Store()->GetCell(1, 1).Value()); }
    // A point of cell (1, 1)'s drop-down button, found from the right edge inwards.
    fw::TPoint ButtonPoint() {
        const int32_t col = grid->DataToDisplayCol(1), row = grid->DataToDisplayRow(1);
        const fw::TRect cell = grid->CellBounds(col, row);
        fw::TPoint p{-1, (cell.Top + cell.Bottom) / 2};
        for (int x = cell.Right - 2; x > cell.Left && p.X < 0; --x)
            if (grid->ButtonPartAt(x, p.Y, col, row) != TgdSpinButton::sbNone) p.X = x;
        return p;
    }
    void Type(const std::string& keys) {
        shown->driver.TypeKeys(keys);
        shown->driver.ProcessMessages();
    }
};

}  // namespace

// The list stands on the cell as painted, without the cell's own grid lines, as the calendar
// does: its top row covers the cell's bottom line, a list narrower than its column ends where
// the cell's content ends (at the client's edge when the column runs past it), and near the
// bottom of the screen it stands above the cell.
TEST(ComboDropDown, TheListStaysOnTheScreen) {
    const int screenW = fw::GetSystemMetrics(fw::SM_CXSCREEN), screenH = fw::GetSystemMetrics(fw::SM_CYSCREEN);
    struct Case {
        const char* where;
        int left, top, width, colWidth;
        bool below;
    };
    const Case cases[] = {{"top left", 0, 0, 300, 64, true},
                          {"near the bottom", 0, screenH - 70, 300, 64, false},
                          {"near the right edge", screenW - 60, 0, 40, 64, true},
                          {"a column narrower than the list", 0, 0, 300, 200, true},
                          {"a column past the client's edge", 0, 0, 300, 400, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        NamesGrid g(TgdDropDownStyle::ddDropDown, c.left, c.top, c.width);
        g.grid->GetCol(1)->SetWidth(c.colWidth);
        g.list->SetDefaultColWidth(c.colWidth > 100 ? 60 : 120);
        g.grid->DropDownCombo();
        ASSERT_TRUE(g.grid->ComboDroppedDown());
        TgdDropDownForm* form = g.grid->DropDownForm();
        // CellBounds holds the cell with its grid lines; the last column and row are the lines.
        fw::TRect cell = g.grid->CellBounds(g.grid->Col(), g.grid->Row());
        fw::TPoint top = g.grid->ClientToScreen(fw::TPoint{cell.Left, cell.Top});
        fw::TPoint bottomLine = g.grid->ClientToScreen(fw::TPoint{cell.Left, cell.Bottom - 1});
        if (c.below)
            EXPECT_EQ(form->Top(), bottomLine.Y) << "on the cell's bottom line";
        else
            EXPECT_EQ(form->Top() + form->Height(), top.Y) << "above the cell";
        EXPECT_GE(form->Left(), 0);
        EXPECT_LE(form->Left() + form->Width(), screenW);
        const int contentEnd = std::min(cell.Left + c.colWidth - 1, g.grid->ClientWidth());
        if (c.left == 0 && form->Width() < c.colWidth) {
            EXPECT_EQ(form->Left() + form->Width(), g.grid->ClientToScreen(fw::TPoint{contentEnd, 0}).X);
        }
    }
}

// The list belongs to the cell it opened for: when the current cell goes elsewhere it rolls
// up without a choice, so nothing chosen later lands in the new current cell.
TEST(ComboDropDown, TheListClosesWhenTheCurrentCellGoesElsewhere) {
    const struct {
        const char* move;
        std::function<void(TgdGrid&)> run;
    } cases[] = {
        {"a press on the next row's row-bar cell",
         [](TgdGrid& g) {
             const fw::TRect bar = g.CellBounds(0, 2);
             g.Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, fw::MakeLParam(bar.Left + 3, bar.Top + 3));
             g.Perform(fw::WM_LBUTTONUP, 0, fw::MakeLParam(bar.Left + 3, bar.Top + 3));
         }},
        {"the program's move to the next row", [](TgdGrid& g) { g.SetCurrentDataRow(2); }},
        {"the program's move to the next column", [](TgdGrid& g) { g.SetCurrentDataCol(2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.move);
        NamesGrid g(TgdDropDownStyle::ddDropDown);
        g.grid->DropDownCombo();
        ASSERT_TRUE(g.grid->ComboDroppedDown());
        c.run(*g.grid);
        ASSERT_FALSE(g.grid->CurrentDataCol() == 1 && g.grid->CurrentDataRow() == 1);
        EXPECT_FALSE(g.grid->ComboDroppedDown());
        EXPECT_FALSE(g.grid->DropDownForm()->Visible());
        EXPECT_EQ(g.log, (std::vector<std::string>{"init", "drop", "rollup"}));
        // Enter now is the grid's own key again.
        g.shown->driver.PressKey(fw::VK_RETURN);
        EXPECT_EQ(fw::VarToStr(g.grid->Store()->GetCell(g.grid->CurrentDataCol(), g.grid->CurrentDataRow()).Value()), "");
    }
}

TEST(ComboDropDown, AChosenRowAsksForItsValueThenEditsTheCell) {
    NamesGrid g(TgdDropDownStyle::ddDropDownList);
    g.grid->OnComboGetValue = [&](fw::TObject*, TgdComboGrid*, int32_t, int32_t, int32_t listRow, TgdVariant& v) {
        g.log.push_back("getvalue " + std::to_string(listRow));
        if (listRow == 3) v = TgdVariant("Bell, J.");
    };
    g.shown->driver.PressKey(fw::VK_F4);
    ASSERT_TRUE(g.grid->ComboDroppedDown());
    fw::TRect third = g.list->CellBounds(1, 3);
    g.shown->driver.ClickAt(*g.list, third.Left + 3, third.Top + 3);
    EXPECT_FALSE(g.grid->ComboDroppedDown());
    // The cell's edit comes first; the list rolls up after it.
    EXPECT_EQ(g.log, (std::vector<std::string>{"init", "drop", "getvalue 3", "edit", "rollup"}));
    EXPECT_EQ(g.Cell(), "Bell, J.") << "the handler's value overrides the list text";
}

TEST(ComboDropDown, APressAnywhereOnAPickOnlyCellDropsItsList) {
    const struct {
        TgdDropDownStyle style;
        bool drops;
    } cases[] = {{TgdDropDownStyle::ddDropDownList, true}, {TgdDropDownStyle::ddDropDown, false}};
    for (const auto& c : cases) {
        NamesGrid g(c.style);
        TgdGrid& grid = *g.grid;
        const fw::TRect cell = grid.CellBounds(grid.Col(), grid.Row());
        grid.Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, (cell.Top + 4) << 16 | (cell.Left + 6));
        EXPECT_EQ(grid.ComboDroppedDown(), c.drops) << static_cast<int>(c.style);
        grid.Perform(fw::WM_LBUTTONUP, 0, (cell.Top + 4) << 16 | (cell.Left + 6));
    }
    // The same when the cell's editor stands over it and takes the click.
    for (const auto& c : cases) {
        NamesGrid g(c.style);
        TgdGrid& grid = *g.grid;
        g.shown->driver.PressKey(fw::VK_F2);
        fw::TControl& editor = grid.TextControl().Control();
        ASSERT_TRUE(editor.Visible());
        g.log.clear();
        g.shown->driver.ClickAt(editor, 3, 3);
        EXPECT_EQ(grid.ComboDroppedDown(), c.drops) << static_cast<int>(c.style) << " through the editor";
        const std::vector<std::string> dropped{"init", "drop"};
        EXPECT_EQ(g.log, c.drops ? dropped : std::vector<std::string>());
    }
}

TEST(ComboDropDown, AScrollBarMessageClosesTheList) {
    for (fw::UINT msg : {fw::WM_VSCROLL, fw::WM_HSCROLL}) {
        NamesGrid g(TgdDropDownStyle::ddDropDownList);
        g.grid->DropDownCombo();
        ASSERT_TRUE(g.grid->ComboDroppedDown());
        // Even a line up on the first row, which scrolls nothing, closes the list.
        g.grid->Perform(msg, fw::SB_LINEUP, 0);
        EXPECT_FALSE(g.grid->ComboDroppedDown()) << msg;
        EXPECT_EQ(g.log, (std::vector<std::string>{"init", "drop", "rollup"})) << msg;
    }
}

TEST(ComboDropDown, TheButtonLooksHotWhenThePointerRestsOnItAsTheListCloses) {
    NamesGrid g(TgdDropDownStyle::ddDropDownList);
    TgdGrid& grid = *g.grid;
    const int32_t col = grid.DataToDisplayCol(1), row = grid.DataToDisplayRow(1);
    const fw::TRect cell = grid.CellBounds(col, row);
    const fw::TPoint onButton = g.ButtonPoint();
    ASSERT_GE(onButton.X, 0);
    const struct {
        const char* where;
        fw::TPoint point;
        bool hot;
    } cases[] = {{"on the button", onButton, true}, {"on the cell's text", {cell.Left + 4, onButton.Y}, false}};
    for (const auto& c : cases) {
        grid.DropDownCombo();
        ASSERT_TRUE(grid.ComboDroppedDown()) << c.where;
        // The pointer moves while the list holds the mouse; the grid sees no move.
        const fw::TPoint screen = grid.ClientToScreen(c.point);
        fw::SetCursorPos(screen.X, screen.Y);
        grid.CloseDropDown();
        EXPECT_EQ(grid.HotButton().Col == col && grid.HotButton().Row == row, c.hot) << c.where;
    }
}

TEST(ComboDropDown, TheListOpensOnTheRowOfTheCellsValue) {
    NamesGrid g(TgdDropDownStyle::ddDropDown);
    g.grid->SetCellValue(1, 1, TgdVariant("Bell"));
    g.grid->DropDownCombo();
    ASSERT_TRUE(g.grid->ComboDroppedDown());
    EXPECT_EQ(g.list->CurrentDataRow(), 3);
}

TEST(ComboDropDown, APressBegunOnTheListsHeadingChoosesNothing) {
    NamesGrid g(TgdDropDownStyle::ddDropDownList);
    g.list->SetHeadingOn(true);
    g.shown->driver.PressKey(fw::VK_F4);
    ASSERT_TRUE(g.grid->ComboDroppedDown());
    const fw::TRect heading = g.list->CellBounds(1, 0), third = g.list->CellBounds(1, g.list->DataToDisplayRow(3));
    g.list->Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, fw::MakeLParam(heading.Left + 3, heading.Top + 3));
    g.list->Perform(fw::WM_LBUTTONUP, 0, fw::MakeLParam(third.Left + 3, third.Top + 3));
    EXPECT_TRUE(g.grid->ComboDroppedDown());
    EXPECT_EQ(g.Cell(), "");
    g.list->Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, fw::MakeLParam(third.Left + 3, third.Top + 3));
    g.list->Perform(fw::WM_LBUTTONUP, 0, fw::MakeLParam(third.Left + 3, third.Top + 3));
    EXPECT_FALSE(g.grid->ComboDroppedDown());
    EXPECT_EQ(g.Cell(), "Bell");
}

// The open list follows a change of its shown rows or of its scroll bars in place: it stays
// open on its row, without rolling up and dropping down again.
TEST(ComboDropDown, TheOpenListResizesToItsNewSettings) {
    NamesGrid g(TgdDropDownStyle::ddDropDown);
    g.grid->DropDownCombo();
    ASSERT_TRUE(g.grid->ComboDroppedDown());
    g.shown->driver.PressKey(fw::VK_DOWN);
    ASSERT_EQ(g.list->CurrentDataRow(), 2);
    TgdDropDownForm& form = *g.grid->DropDownForm();
    const int width = form.Width(), height = form.Height(), bar = fw::GetSystemMetrics(fw::SM_CXVSCROLL);
    g.log.clear();
    g.list->SetDropDownRows(2);
    EXPECT_TRUE(g.grid->ComboDroppedDown());
    EXPECT_EQ(form.Height(), height - 2 * g.list->DefaultRowHeight());
    EXPECT_EQ(form.Width(), width + bar) << "two rows of four need the scroll bar";
    g.list->SetDropDownRows(4);
    EXPECT_EQ(form.Width(), width);
    g.list->SetAlwaysShowScrollBar(fw::TScrollStyle::ssVertical);
    EXPECT_EQ(form.Width(), width + bar) << "a bar shown always takes its room";
    EXPECT_EQ(form.Height(), height);
    EXPECT_TRUE(g.grid->ComboDroppedDown());
    EXPECT_EQ(g.list->CurrentDataRow(), 2);
    EXPECT_TRUE(g.log.empty());
}

// The list's window takes room for exactly the scroll bars the list shows: a horizontal bar
// when it may scroll across and has more columns than it shows, a vertical one when it may
// scroll down and has more rows; the rows and columns it shows stay whole beside them.
TEST(ComboDropDown, TheListMakesRoomForTheScrollBarsItShows) {
    using S = fw::TScrollStyle;
    struct Case {
        const char* what;
        S bars;
        int32_t rows, cols;
        bool horz, vert;
    } cases[] = {
        {"few rows, few columns", S::ssBoth, 2, 2, false, false},
        {"more columns than shown", S::ssBoth, 2, 3, true, false},
        {"more rows and columns than shown", S::ssBoth, 6, 3, true, true},
        {"more rows than shown", S::ssVertical, 6, 2, false, true},
        {"more columns, no bar across", S::ssVertical, 2, 3, false, false},
        {"more rows, no bars", S::ssNone, 6, 2, false, false},
        {"more rows, only a bar across", S::ssHorizontal, 6, 2, false, false},
    };
    const int hbar = fw::GetSystemMetrics(fw::SM_CYHSCROLL), vbar = fw::GetSystemMetrics(fw::SM_CXVSCROLL);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NamesGrid g(TgdDropDownStyle::ddDropDown);
        g.list->SetScrollBars(c.bars);
        g.list->SetRows(c.rows);
        g.list->SetCols(c.cols);
        g.list->SetDefaultColWidth(40);
        g.list->SetDefaultRowHeight(15);
        g.list->SetDropDownCols(2);
        g.list->SetDropDownRows(4);
        g.grid->DropDownCombo();
        g.shown->driver.ProcessMessages();
        ASSERT_TRUE(g.grid->ComboDroppedDown());
        const TgdDropDownForm& form = *g.grid->DropDownForm();
        const int border = g.list->BorderStyle() == fw::TBorderStyle::bsSingle ? 2 : 0;
        const int shownRows = std::min(c.rows, 4);
        EXPECT_EQ(form.Width(), border + 80 + (c.vert ? vbar : 0));
        EXPECT_EQ(form.Height(), border + 15 * shownRows + (c.horz ? hbar : 0));
        EXPECT_EQ(fw::IsScrollBarShown(g.list->Handle(), fw::SB_HORZ), c.horz);
        EXPECT_EQ(fw::IsScrollBarShown(g.list->Handle(), fw::SB_VERT), c.vert);
        EXPECT_GE(g.list->ClientHeight(), 15 * shownRows) << "every shown row whole";
        EXPECT_GE(g.list->ClientWidth(), 80) << "every shown column whole";
    }
}

// The list may change its rows while it is open; the next size change of the grid sizes the
// open list to them.
TEST(ComboDropDown, ASizeChangeOfTheGridResizesTheOpenList) {
    NamesGrid g(TgdDropDownStyle::ddDropDown);
    g.list->SetDefaultRowHeight(15);
    g.list->SetDropDownRows(4);
    g.grid->DropDownCombo();
    ASSERT_TRUE(g.grid->ComboDroppedDown());
    const TgdDropDownForm& form = *g.grid->DropDownForm();
    const int border = g.list->BorderStyle() == fw::TBorderStyle::bsSingle ? 2 : 0;
    ASSERT_EQ(form.Height(), border + 4 * 15);
    g.list->SetRows(2);
    g.grid->SetBounds(0, 0, 280, 110);
    EXPECT_TRUE(g.grid->ComboDroppedDown());
    EXPECT_EQ(form.Height(), border + 2 * 15);
    EXPECT_EQ(g.log, (std::vector<std::string>{"init", "drop"})) << "the list stays open";
}

// Cells without combo settings of their own share the grid's list: each drop starts it from
// its first settings, whatever the previous cell's OnComboInit made of it, and the list takes
// the style of the level that gives the cell its button.
TEST(ComboDropDown, ACellWithoutSettingsGetsTheGridsListAfresh) {
    gridtest::ShownGrid s("Grid1", 300, 120, 2, 3);
    TgdGrid& g = *s.grid;
    g.GetCol(1)->SetButtonType(TgdButtonType::btCombo);
    g.GetCol(2)->SetButtonType(TgdButtonType::btCombo);
    g.SetCellButtonType(2, 2, TgdButtonType::btCombo);
    g.SetCellDropDownStyle(2, 2, TgdDropDownStyle::ddDropDownList);
    struct Seen {
        int32_t rows, cols, valueCol, dropDownRows;
        TgdComboAutoSearchType search;
        bool sorted;
        TgdDropDownStyle style;
    };
    std::vector<Seen> seen;
    g.OnComboInit = [&](fw::TObject*, TgdComboGrid* list, int32_t c, int32_t) {
        seen.push_back({list->Rows(), list->Cols(), list->ValueCol(), list->DropDownRows(), list->AutoSearch(),
                        list->ValueColSorted(), list->DropDownStyle()});
        if (c == 1) {
            list->SetCols(2);
            list->SetRows(5);
            list->SetValueCol(2);
            list->SetDropDownRows(3);
            list->SetAutoSearch(TgdComboAutoSearchType::asCenter);
            list->SetValueColSorted(true);
        }
    };
    s.driver.Focus(g);
    g.DropDownCombo();
    ASSERT_TRUE(g.ComboDroppedDown());
    g.CloseDropDown();
    g.SetCurrentDataCol(2);
    g.SetCurrentDataRow(2);
    g.DropDownCombo();
    ASSERT_TRUE(g.ComboDroppedDown());
    g.CloseDropDown();
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& v : seen) {
        EXPECT_EQ(v.rows, 0);
        EXPECT_EQ(v.cols, 1);
        EXPECT_EQ(v.valueCol, 1);
        EXPECT_EQ(v.dropDownRows, 4);
        EXPECT_EQ(v.search, TgdComboAutoSearchType::asNone);
        EXPECT_FALSE(v.sorted);
    }
    EXPECT_EQ(seen[0].style, TgdDropDownStyle::ddDropDown);
    EXPECT_EQ(seen[1].style, TgdDropDownStyle::ddDropDownList) << "the cell gives the button and its style";
}

TEST(ComboDropDown, PressingTheButtonAndReleasingOnAListRowChoosesIt) {
    NamesGrid g(TgdDropDownStyle::ddDropDownList);
    TgdGrid& grid = *g.grid;
    std::vector<std::string> buttons;
    grid.OnButtonClick = [&](fw::TObject*, int32_t, int32_t) { buttons.push_back("click"); };
    grid.OnButtonUp = [&](fw::TObject*, int32_t, int32_t) { buttons.push_back("up"); };
    auto at = [](fw::TPoint p) { return static_cast<fw::LPARAM>((p.Y << 16) | (p.X & 0xFFFF)); };
    const fw::TPoint onButton = g.ButtonPoint();
    ASSERT_GE(onButton.X, 0);
    grid.Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, at(onButton));
    ASSERT_TRUE(grid.ComboDroppedDown());
    // The pointer, still held, moves down into the list onto its third row.
    const fw::TRect third = g.list->CellBounds(1, 3);
    const fw::TPoint screen = g.list->ClientToScreen(fw::TPoint{third.Left + 3, third.Top + 3});
    grid.Perform(fw::WM_MOUSEMOVE, fw::MK_LBUTTON, at(grid.ScreenToClient(screen)));
    EXPECT_FALSE(grid.ButtonPressed()) << "the press ends where the list begins";
    // The release goes to the window that holds the mouse.
    fw::TControl* holder = fw::GetCaptureControl();
    ASSERT_NE(holder, nullptr);
    holder->Perform(fw::WM_LBUTTONUP, 0, at(holder->ScreenToClient(screen)));
    EXPECT_FALSE(grid.ComboDroppedDown());
    EXPECT_EQ(g.Cell(), "Bell");
    EXPECT_TRUE(buttons.empty()) << "the list took the release";
    EXPECT_EQ(fw::GetCaptureControl(), nullptr);
}

// A click on a list row chooses it, unless the list's own OnClickCell takes the click: then
// the handler decides and the list stays open with the cell as it was.
TEST(ComboDropDown, AListWhoseClickIsHandledChoosesNothingItself) {
    for (bool handled : {false, true}) {
        SCOPED_TRACE(handled ? "handled" : "not handled");
        NamesGrid g(TgdDropDownStyle::ddDropDownList);
        std::vector<std::string> clicks;
        if (handled)
            g.list->OnClickCell = [&](fw::TObject*, int32_t, int32_t, int32_t c, int32_t r, int32_t, int32_t) {
                clicks.push_back(std::to_string(c) + "," + std::to_string(r));
            };
        g.grid->DropDownCombo();
        g.shown->driver.ProcessMessages();
        ASSERT_TRUE(g.grid->ComboDroppedDown());
        const fw::TRect third = g.list->CellBounds(1, g.list->DataToDisplayRow(3));
        g.shown->driver.ClickAt(*g.list, third.Left + 5, third.Top + 3);
        g.shown->driver.ProcessMessages();
        EXPECT_EQ(g.Cell(), handled ? "" : "Bell");
        EXPECT_EQ(g.grid->ComboDroppedDown(), handled);
        EXPECT_EQ(clicks, handled ? std::vector<std::string>{"1,3"} : std::vector<std::string>{});
    }
}

TEST(ComboDropDown, LeavingTheGridWhileTheEditIsRefusedKeepsTheFocus) {
    NamesGrid g(TgdDropDownStyle::ddDropDown);
    auto* other = new fw::TEdit(&g.shown->form);
    other->SetParent(&g.shown->form);
    other->SetBounds(10, 130, 80, 20);
    bool refuse = true;
    g.grid->OnEndCellEdit = [&](fw::TObject*, int32_t, int32_t, bool& cancel) { cancel = refuse; };
    g.Type("x");
    ASSERT_TRUE(g.grid->CellIsEdited());
    g.shown->driver.Focus(*other);
    g.shown->driver.ProcessMessages();
    EXPECT_FALSE(other->Focused());
    EXPECT_TRUE(g.grid->CellIsEdited());
    refuse = false;
    g.shown->driver.Focus(*other);
    g.shown->driver.ProcessMessages();
    EXPECT_TRUE(other->Focused());
    EXPECT_FALSE(g.grid->CellIsEdited());
}

// OnEnter and OnExit mark the focus coming into the grid and leaving it, whichever of the
// grid's windows (the grid, its cell editor, its list) has it; moves between them are neither.
// Leaving closes the open list before OnExit; a refused cell edit keeps the focus, unreported.
TEST(ComboDropDown, OnEnterAndOnExitMarkTheFocusComingIntoTheGridAndLeavingIt) {
    NamesGrid g(TgdDropDownStyle::ddDropDown);
    auto* other = new fw::TEdit(&g.shown->form);
    other->SetParent(&g.shown->form);
    other->SetBounds(10, 130, 80, 20);
    g.grid->OnEnter = [&](fw::TObject*) { g.log.push_back("enter"); };
    g.grid->OnExit = [&](fw::TObject*) { g.log.push_back("exit"); };
    testsupport::FormDriver& d = g.shown->driver;
    bool refuse = false;
    g.grid->OnEndCellEdit = [&](fw::TObject*, int32_t, int32_t, bool& cancel) { cancel = refuse; };
    TgdGridControl& editor = g.grid->TextControl().Control();
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> events;
    } steps[] = {
        {"from the editor to another control", [&] { d.Focus(*other); }, {"exit"}},
        {"back to the grid, which hands on to its editor", [&] { d.Focus(*g.grid); }, {"enter"}},
        {"a row chosen in the list", [&] {
             d.PressKey(fw::VK_F4);
             const fw::TRect second = g.list->CellBounds(1, 2);
             d.ClickAt(*g.list, second.Left + 3, second.Top + 3);
         }, {"init", "drop", "edit", "rollup"}},
        {"from the grid to its editor and back", [&] {
             d.Focus(*g.grid);
             d.Focus(editor);
             d.Focus(*g.grid);
         }, {}},
        {"away while the list is open", [&] {
             d.PressKey(fw::VK_F4);
             d.Focus(*other);
         }, {"init", "drop", "rollup", "exit"}},
        {"straight into the editor", [&] { d.Focus(editor); }, {"enter"}},
        {"away while the edit is refused", [&] {
             g.Type("z");
             refuse = true;
             d.Focus(*other);
         }, {"edit"}},
        {"away once the edit is taken", [&] {
             refuse = false;
             d.Focus(*other);
         }, {"exit"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        g.log.clear();
        s.act();
        d.ProcessMessages();
        EXPECT_EQ(g.log, s.events);
    }
    EXPECT_EQ(g.shown->form.ActiveControl(), other);
}

TEST(ComboTypeAhead, LettersInAPickOnlyCellSearchTheSortedList) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;  // letters typed, "pause" waits 2 s
        const char* value;
    };
    const Case cases[] = {
        {"B then e finds Bell", {"B", "e"}, "Bell"},
        {"B alone finds Baker", {"B"}, "Baker"},
        {"the same letter again cycles", {"B", "B"}, "Bell"},
        {"and again", {"B", "B", "B"}, "Brown"},
        {"a pause starts a new search", {"B", "pause", "a"}, "Adams"},
        {"no match keeps the value", {"B", "z"}, "Baker"},
        {"a letter just inside the pause still adds to the search", {"B", "1999 ms", "e"}, "Bell"},
        {"every letter restarts the pause, found or not", {"B", "1500 ms", "z", "1500 ms", "e"}, "Bell"},
        {"after the last row the same letter wraps to the first with it", {"B", "B", "B", "B"}, "Baker"},
        {"the same letter again, then another, extends the search", {"B", "B", "r"}, "Brown"},
    };
    for (const Case& c : cases) {
        NamesGrid g(TgdDropDownStyle::ddDropDownList);
        for (const std::string& s : c.steps) {
            if (s == "pause")
                g.clock.Advance(2000);
            else if (s.size() > 3 && s.substr(s.size() - 3) == " ms")
                g.clock.Advance(std::stoi(s));
            else
                g.Type(s);
        }
        EXPECT_EQ(g.Cell(), c.value) << c.what;
    }
    // Esc with a pending search clears only the search.
    NamesGrid g(TgdDropDownStyle::ddDropDownList);
    g.Type("B");
    EXPECT_EQ(g.grid->TypeAheadText(), "B");
    g.shown->driver.PressKey(fw::VK_ESCAPE);
    EXPECT_EQ(g.grid->TypeAheadText(), "");
    EXPECT_EQ(g.Cell(), "Baker");
}

TEST(ComboTypeAhead, NoSearchWithoutAutoSearchAndAHandlersValueWins) {
    NamesGrid g(TgdDropDownStyle::ddDropDownList);
    g.list->SetAutoSearch(TgdComboAutoSearchType::asNone);
    g.Type("B");
    EXPECT_EQ(g.Cell(), "");
    g.list->SetAutoSearch(TgdComboAutoSearchType::asTop);
    g.grid->OnComboGetValue = [](fw::TObject*, TgdComboGrid*, int32_t, int32_t, int32_t row, TgdVariant& v) {
        v = TgdVariant("row " + std::to_string(row));
    };
    g.Type("B");
    EXPECT_EQ(g.Cell(), "row 2");
    // An unsorted list is scanned.
    NamesGrid u(TgdDropDownStyle::ddDropDownList);
    u.list->SetValueColSorted(false);
    u.Type("b");
    EXPECT_EQ(u.Cell(), "Baker");
    u.Type("b");
    EXPECT_EQ(u.Cell(), "Bell") << "the same first letter moves to the next row with it";
}

TEST(ComboTypeAhead, OnKeyPressSeesTheLetterFirstAndMayTakeIt) {
    NamesGrid g(TgdDropDownStyle::ddDropDownList);
    std::string seen;
    bool take = true;
    g.grid->OnKeyPress = [&](fw::TObject*, char& key) {
        seen += key;
        if (take) key = 0;
    };
    g.Type("B");
    EXPECT_EQ(seen, "B");
    EXPECT_EQ(g.Cell(), "") << "a letter the handler took searches nothing";
    EXPECT_EQ(g.grid->TypeAheadText(), "");
    take = false;
    g.Type("B");
    EXPECT_EQ(seen, "BB");
    EXPECT_EQ(g.Cell(), "Baker");
}

TEST(ComboTypeAhead, AutoFillCompletesTypedText) {
    NamesGrid g(TgdDropDownStyle::ddDropDown);
    g.list->SetAutoFill(true);
    g.Type("ba");
    EXPECT_EQ(g.Cell(), "Baker");
    TgdCustomGridControl& editor = g.grid->CurrentEditControl();
    EXPECT_EQ(editor.SelStart(), 2);
    EXPECT_EQ(editor.SelLength(), 3) << "the completion is selected";
    g.Type("l");
    EXPECT_EQ(g.Cell(), "Bal") << "typing on replaces the completion; nothing matches then";

    NamesGrid e(TgdDropDownStyle::ddDropDown);
    e.list->SetAutoFill(true);
    e.list->SetAutoFillConvertCase(TgdConvertCase::afcOnExit);
    e.Type("ba");
    EXPECT_EQ(e.Cell(), "baker") << "the typed letters keep their case while typing";
    e.shown->driver.PressKey(fw::VK_DOWN);
    EXPECT_EQ(fw::VarToStr(e.grid->Store()->GetCell(1, 1).Value()), "Baker") << "the list's case at the end";
}

TEST(ComboDropDown, ANewListTakesTheGridsLookAndListBehaviour) {
    gridtest::GridOnForm f;
    f.grid->SetSelectionColor(fw::clRed);
    f.grid->SetColor(fw::clYellow);
    f.grid->SetCols(1);
    f.grid->SetRows(1);
    TgdComboGrid* list = f.grid->ColCombo(1)->ListGrid();
    EXPECT_EQ(list->SelectionColor(), fw::clRed);
    EXPECT_EQ(list->Color(), fw::clYellow);
    EXPECT_EQ(list->DefaultRowHeight(), 14);
    EXPECT_EQ(list->ScrollBars(), fw::TScrollStyle::ssVertical);
    EXPECT_EQ(list->RowSelectMode(), TgdRowSelectMode::rsSingle);
    EXPECT_EQ(list->GridMode(), TgdGridMode::gmListBox);
    EXPECT_EQ(list->ResizeCols(), TgdResizeCols::rcNone);
    EXPECT_FALSE(list->HeadingOn());
}

// The lists' window is made hidden and disabled, in the grid's font and at its left; it is
// enabled as a list opens in it.
TEST(ComboDropDown, TheListsWindowStartsDisabledInTheGridsFont) {
    gridtest::GridOnForm f;
    f.grid->SetLeft(7);
    f.grid->Font()->SetSize(13);
    TgdDropDownForm* window = f.grid->DropDownForm();
    EXPECT_FALSE(window->Visible());
    EXPECT_FALSE(window->Enabled());
    EXPECT_EQ(window->Font()->Size(), 13);
    EXPECT_EQ(window->Font()->Name(), f.grid->Font()->Name());
    EXPECT_EQ(window->Left(), 7);
    NamesGrid g(TgdDropDownStyle::ddDropDownList);
    g.shown->driver.PressKey(fw::VK_F4);
    ASSERT_TRUE(g.grid->ComboDroppedDown());
    EXPECT_TRUE(g.grid->DropDownForm()->Visible());
    EXPECT_TRUE(g.grid->DropDownForm()->Enabled());
}

TEST(ComboDropDown, KeysChooseInTheOpenList) {
    NamesGrid g(TgdDropDownStyle::ddDropDownList);
    g.shown->driver.PressKey(fw::VK_F4);
    ASSERT_TRUE(g.grid->ComboDroppedDown());
    EXPECT_EQ(g.list->CurrentDataRow(), 1);
    g.shown->driver.PressKey(fw::VK_DOWN);
    g.shown->driver.PressKey(fw::VK_DOWN);
    g.shown->driver.PressKey(fw::VK_UP);
    EXPECT_EQ(g.list->CurrentDataRow(), 2);
    EXPECT_EQ(g.grid->CurrentDataRow(), 1) << "the grid's current cell stays";
    // Left and Right reach the list as themselves: a one-column list has no column to
    // scroll to, and its row stays.
    g.shown->driver.PressKey(fw::VK_RIGHT);
    g.shown->driver.PressKey(fw::VK_RIGHT);
    EXPECT_EQ(g.list->CurrentDataRow(), 2);
    EXPECT_TRUE(g.grid->ComboDroppedDown());
    EXPECT_EQ(g.grid->CurrentDataCol(), 1) << "the keys stay with the list";
    g.shown->driver.PressKey(fw::VK_RETURN);
    EXPECT_FALSE(g.grid->ComboDroppedDown());
    EXPECT_EQ(g.Cell(), "Baker");
    EXPECT_EQ(fw::VarToStr(g.grid->CurrentEditControl().GetValue().Value()), "Baker") << "the editor shows the choice";
    // Esc closes without a choice; Tab closes and moves on.
    g.shown->driver.PressKey(fw::VK_F4);
    g.shown->driver.PressKey(fw::VK_DOWN);
    g.shown->driver.PressKey(fw::VK_ESCAPE);
    EXPECT_FALSE(g.grid->ComboDroppedDown());
    EXPECT_EQ(g.Cell(), "Baker");
    g.shown->driver.PressKey(fw::VK_F4);
    g.shown->driver.PressKey(fw::VK_TAB);
    EXPECT_FALSE(g.grid->ComboDroppedDown());
    EXPECT_EQ(g.grid->CurrentDataCol(), 2);
}

// Backspace is a key of the cell's editor, open list or not: on a cell that is not being
// edited yet it starts the edit and deletes the selected text, and the list stays open.
TEST(ComboDropDown, BackspaceReachesTheCellsEditorWhileTheListIsOpen) {
    const struct {
        const char* opened;
        std::function<void(NamesGrid&)> open;
    } cases[] = {
        {"no list", [](NamesGrid&) {}},
        {"F4", [](NamesGrid& g) { g.shown->driver.PressKey(fw::VK_F4); }},
        {"DropDownCombo", [](NamesGrid& g) { g.grid->DropDownCombo(); }},
        {"the button", [](NamesGrid& g) {
             const fw::TPoint p = g.ButtonPoint();
             g.shown->driver.ClickAt(*g.grid, p.X, p.Y);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opened);
        NamesGrid g(TgdDropDownStyle::ddDropDown);
        g.list->SetAutoSearch(TgdComboAutoSearchType::asNone);
        g.grid->SetCellValue(1, 1, TgdVariant("Bell"));
        c.open(g);
        const bool open = g.grid->ComboDroppedDown();
        EXPECT_EQ(open, std::string(c.opened) != "no list");
        g.shown->driver.PressKey(fw::VK_BACK);
        TgdCustomGridControl& editor = g.grid->CurrentEditControl();
        EXPECT_EQ(fw::VarToStr(editor.GetValue().Value()), "");
        EXPECT_TRUE(g.grid->CellIsEdited());
        EXPECT_EQ(g.grid->ComboDroppedDown(), open);
        g.Type("Ba");
        g.shown->driver.PressKey(fw::VK_BACK);
        EXPECT_EQ(fw::VarToStr(editor.GetValue().Value()), "B");
        EXPECT_EQ(g.grid->ComboDroppedDown(), open);
    }
}

TEST(ComboDropDown, ATypingCellsEditorMovesItsCaretWhileTheListIsOpen) {
    NamesGrid g(TgdDropDownStyle::ddDropDown);
    g.list->SetAutoSearch(TgdComboAutoSearchType::asNone);
    g.Type("12");
    g.shown->driver.PressKey(fw::VK_DOWN, fw::TShiftState{fw::ssAlt});
    ASSERT_TRUE(g.grid->ComboDroppedDown());
    const int32_t listRow = g.list->CurrentDataRow();
    TgdCustomGridControl& editor = g.grid->CurrentEditControl();
    ASSERT_EQ(editor.SelStart(), 2);
    struct Step {
        uint16_t key;
        fw::TShiftState shift;
        int32_t caret;
    };
    const Step steps[] = {
        {fw::VK_LEFT, {}, 1},
        {fw::VK_RIGHT, {}, 2},
        {fw::VK_LEFT, {}, 1},
        {fw::VK_LEFT, {}, 0},
        {fw::VK_RIGHT, fw::TShiftState{fw::ssCtrl}, 2},
        {fw::VK_LEFT, fw::TShiftState{fw::ssCtrl}, 0},
    };
    for (const Step& s : steps) {
        g.shown->driver.PressKey(s.key, s.shift);
        EXPECT_EQ(editor.SelStart(), s.caret) << "key " << s.key;
        EXPECT_TRUE(g.grid->ComboDroppedDown());
        EXPECT_EQ(g.list->CurrentDataRow(), listRow) << "the list keeps its row";
        EXPECT_EQ(g.grid->CurrentDataCol(), 1);
    }
    // A key the editor leaves over still goes to the list: Down in a one-line editor.
    g.shown->driver.PressKey(fw::VK_DOWN);
    EXPECT_EQ(g.list->CurrentDataRow(), listRow + 1);
    EXPECT_TRUE(g.grid->ComboDroppedDown());
    EXPECT_EQ(g.grid->CurrentDataRow(), 1);
}

// The list's comparison over the first len characters: byte codes without sign, folding only
// a..z when case is ignored; len 0 orders an empty text first. With ctOwn the two handlers
// answer, the one with the length last.
TEST(ComboTypeAhead, TheListComparesTextsByItsCompareType) {
    NamesGrid g(TgdDropDownStyle::ddDropDownList);
    TgdGrid& d = *g.grid;
    struct Case {
        TgdComboCompareType type;
        const char *a, *b;
        int32_t len, sign;
    } cases[] = {
        {TgdComboCompareType::ctCaseSensitive, "Bell", "Be", 2, 0},
        {TgdComboCompareType::ctCaseSensitive, "Bell", "Bf", 2, -1},
        {TgdComboCompareType::ctCaseSensitive, "b", "B", 1, 1},
        {TgdComboCompareType::ctCaseSensitive, "\xE9", "a", 1, 1},
        {TgdComboCompareType::ctCaseSensitive, "", "", 0, 0},
        {TgdComboCompareType::ctCaseSensitive, "A", "", 0, 1},
        {TgdComboCompareType::ctCaseSensitive, "", "A", 0, -1},
        {TgdComboCompareType::ctCaseSensitive, "A", "B", 0, 1},
        {TgdComboCompareType::ctCaseInsensitive, "bell", "BE", 2, 0},
        {TgdComboCompareType::ctCaseInsensitive, "\xE9", "\xC9", 1, 1},
        {TgdComboCompareType::ctCaseInsensitive, "", "a", 0, -1},
    };
    for (const Case& c : cases) {
        g.list->SetCompareType(c.type);
        const int32_t r = d.CompareComboText(c.a, c.b, c.len);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b << " / " << c.len;
    }
    g.list->SetCompareType(TgdComboCompareType::ctCaseSensitive);
    EXPECT_FALSE(d.SameLengthMatch("ABC", "abc"));
    EXPECT_FALSE(d.SameLengthMatch("AB", "ABC"));
    g.list->SetCompareType(TgdComboCompareType::ctCaseInsensitive);
    EXPECT_TRUE(d.SameLengthMatch("ABC", "abc"));
    g.list->SetCompareType(TgdComboCompareType::ctOwn);
    EXPECT_EQ(d.CompareComboText("x", "y", 1), 0) << "no handlers: equal";
    std::vector<std::string> calls;
    d.OnComboCompareValue = [&](fw::TObject*, const std::string& a, const std::string& b, int32_t& r) {
        calls.push_back("whole " + a + b + " " + std::to_string(r));
        r = 5;
    };
    d.OnComboLCompareValue = [&](fw::TObject*, const std::string& a, const std::string& b, int32_t len, int32_t& r) {
        calls.push_back("len " + a + b + " " + std::to_string(len) + " " + std::to_string(r));
        r = -3;
    };
    EXPECT_EQ(d.CompareComboText("x", "y", 1), -3);
    EXPECT_EQ(calls, (std::vector<std::string>{"whole xy 0", "len xy 1 5"}));
}

// A sorted list is searched by halving: the row found, or where the text would stand.
TEST(ComboTypeAhead, TheSortedSearchLandsOnTheBestRow) {
    NamesGrid g(TgdDropDownStyle::ddDropDownList);
    struct Case {
        const char* text;
        bool prefix;
        int32_t row;
        bool found;
    } cases[] = {
        {"B", true, 2, true},      {"Be", true, 3, true},    {"BELL", true, 3, true},
        {"Br", true, 4, true},     {"Ad", true, 1, true},    {"Bz", true, 4, false},
        {"Zz", true, 4, false},    {"Aa", true, 1, false},   {"C", true, 4, false},
        {"Bellx", true, 3, false}, {"Bellx", false, 3, true}, {"", true, 1, false},
    };
    for (const Case& c : cases) {
        bool found = !c.found;
        EXPECT_EQ(g.grid->FindComboRow(c.text, c.prefix, found), c.row) << c.text << " " << c.prefix;
        EXPECT_EQ(found, c.found) << c.text << " " << c.prefix;
    }
}

// An unsorted list is scanned: the first row matching all of the text; the same first letter
// again walks through the rows with it and wraps round.
TEST(ComboTypeAhead, AnUnsortedListIsScannedAndTheSameLetterCycles) {
    NamesGrid g(TgdDropDownStyle::ddDropDownList);
    const char* names[] = {"Brown", "Adams", "Bell", "Baker"};
    for (int r = 1; r <= 4; ++r) g.list->SetCellValue(1, r, TgdVariant(names[r - 1]));
    g.list->SetValueColSorted(false);
    bool found = false;
    EXPECT_EQ(g.grid->FindComboRow("Be", true, found), 3);
    EXPECT_TRUE(found);
    g.grid->PositionDropDown(2);
    EXPECT_EQ(g.grid->FindComboRow("Z", true, found), 2) << "without a match the list stays where it is";
    EXPECT_FALSE(found);
    g.grid->PositionDropDown(1);
    for (const char* expected : {"Brown", "Bell", "Baker", "Brown", "Bell"}) {
        g.Type("B");
        EXPECT_EQ(g.Cell(), expected);
    }
    EXPECT_EQ(g.grid->TypeAheadText(), "") << "an unsorted list keeps no typed letters";
    g.Type("Z");
    EXPECT_EQ(g.Cell(), "Bell");
    g.Type("A");
    EXPECT_EQ(g.Cell(), "Adams");
}

// The found row is put at the top, the bottom or the middle of the open list.
TEST(ComboTypeAhead, TheFoundRowIsScrolledByAutoSearch) {
    NamesGrid g(TgdDropDownStyle::ddDropDownList);
    g.list->SetRows(20);
    for (int r = 1; r <= 20; ++r) g.list->SetCellValue(1, r, TgdVariant(std::string("N") + char('a' + r - 1)));
    g.list->SetDropDownRows(5);
    g.grid->DropDownCombo();
    g.shown->driver.ProcessMessages();
    struct Case {
        TgdComboAutoSearchType type;
        int32_t row, top;
    } cases[] = {
        {TgdComboAutoSearchType::asTop, 12, 12},
        {TgdComboAutoSearchType::asBottom, 9, 5},
        {TgdComboAutoSearchType::asCenter, 11, 9},
    };
    for (const Case& c : cases) {
        g.list->SetAutoSearch(c.type);
        g.grid->PositionDropDown(c.row);
        EXPECT_EQ(g.list->CurrentDataRow(), c.row);
        EXPECT_EQ(g.list->TopRow(), c.top) << int(c.type);
    }
}

// Auto-fill completes only with AutoSearch on and a matching value; afcNone keeps the typed
// case for good, and a case-only difference is taken with the caret left where it was.
TEST(ComboTypeAhead, AutoFillTakesOnlyWhatMatchesTheTypedText) {
    struct Case {
        const char* what;
        TgdConvertCase convert;
        TgdComboAutoSearchType search;
        bool handler;
        const char *shown, *ended;
    } cases[] = {
        {"afcNone keeps the typed letters", TgdConvertCase::afcNone, TgdComboAutoSearchType::asTop, false, "baker", "baker"},
        {"no auto-fill without AutoSearch", TgdConvertCase::afcOnEdit, TgdComboAutoSearchType::asNone, false, "ba", "ba"},
        {"a handler's value that does not match is not taken", TgdConvertCase::afcOnEdit,
         TgdComboAutoSearchType::asTop, true, "ba", "ba"},
    };
    for (const Case& c : cases) {
        NamesGrid g(TgdDropDownStyle::ddDropDown);
        g.list->SetAutoFill(true);
        g.list->SetAutoFillConvertCase(c.convert);
        g.list->SetAutoSearch(c.search);
        if (c.handler)
            g.grid->OnComboGetValue = [](fw::TObject*, TgdComboGrid*, int32_t, int32_t, int32_t, TgdVariant& v) {
                v = TgdVariant("Zed");
            };
        g.Type("ba");
        EXPECT_EQ(g.Cell(), c.shown) << c.what;
        g.shown->driver.PressKey(fw::VK_DOWN);
        EXPECT_EQ(fw::VarToStr(g.grid->Store()->GetCell(1, 1).Value()), c.ended) << c.what;
    }
    // Switched on after typing, only afcOnExit completes at the end, and only a text of the
    // same length: a longer list text is not forced on the cell.
    for (TgdConvertCase convert : {TgdConvertCase::afcOnExit, TgdConvertCase::afcOnEdit}) {
        NamesGrid g(TgdDropDownStyle::ddDropDown);
        g.Type("bell");
        g.list->SetAutoFill(true);
        g.list->SetAutoFillConvertCase(convert);
        g.shown->driver.PressKey(fw::VK_DOWN);
        EXPECT_EQ(fw::VarToStr(g.grid->Store()->GetCell(1, 1).Value()),
                  convert == TgdConvertCase::afcOnExit ? "Bell" : "bell");
    }
    NamesGrid e(TgdDropDownStyle::ddDropDown);
    e.Type("ba");
    e.list->SetAutoFill(true);
    e.list->SetAutoFillConvertCase(TgdConvertCase::afcOnExit);
    e.shown->driver.PressKey(fw::VK_DOWN);
    EXPECT_EQ(fw::VarToStr(e.grid->Store()->GetCell(1, 1).Value()), "ba");
    NamesGrid k(TgdDropDownStyle::ddDropDown);
    k.Type("bxell");
    k.list->SetAutoFill(true);
    std::vector<bool> byUser;
    k.grid->OnCellEdit = [&](fw::TObject*, int32_t, int32_t, bool u) { byUser.push_back(u); };
    k.shown->driver.PressKey(fw::VK_HOME);
    k.shown->driver.PressKey(fw::VK_RIGHT);
    k.shown->driver.PressKey(fw::VK_DELETE);
    k.shown->driver.ProcessMessages();
    EXPECT_EQ(k.Cell(), "Bell");
    EXPECT_EQ(k.grid->CurrentEditControl().SelStart(), 1);
    EXPECT_EQ(k.grid->CurrentEditControl().SelLength(), 0);
    ASSERT_FALSE(byUser.empty());
    for (bool u : byUser) EXPECT_TRUE(u) << "the completion is the user's edit";
}
}  // namespace combo_dropdown_test
