// Combo lists: the list grid's settings, the list opened below a combo cell in its own pop-up
// window with its events in order, a chosen list row becoming the cell's value, and closing
// when the mouse is pressed outside the grid, its editor and its list.
#include <gtest/gtest.h>

#include <functional>

#include "framework/graphics/colors.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"
#include "grid/datagrid/combo_grid.h"
#include "grid_on_form.h"

namespace combo_grid_test {

using namespace grid;

namespace {

struct ComboForm : gridtest::ShownGrid {
    fw::TEdit* other;
    std::vector<std::string> log;
    ComboForm() : ShownGrid("Marks", 400, 200, 2, 5) {
        form.SetBounds(0, 0, 500, 320);
        grid->SetStoreData(true);
        grid->GetCol(2)->SetButtonType(TgdButtonType::btCombo);
        other = new fw::TEdit(&form);
        other->SetName("Other");
        other->SetParent(&form);
        other->SetBounds(10, 250, 100, 24);
        grid->OnComboInit = [this](fw::TObject*, TgdComboGrid* list, int32_t c, int32_t r) {
            log.push_back("init " + std::to_string(c) + "," + std::to_string(r));
            list->GetGrid()->SetRows(3);
        };
        grid->OnComboDropDown = [this](fw::TObject*, TgdComboGrid*, int32_t c, int32_t r) {
            log.push_back("drop " + std::to_string(c) + "," + std::to_string(r));
        };
        grid->OnComboRollUp = [this](fw::TObject*, TgdComboGrid*, int32_t c, int32_t r) {
            log.push_back("rollup " + std::to_string(c) + "," + std::to_string(r));
        };
        grid->OnComboCellLoaded = [](fw::TObject*, TgdComboGrid*, int32_t, int32_t r, TgdVariant& v) {
            static const char* grades[] = {"", "A", "B", "C"};
            if (r >= 1 && r <= 3) v = TgdVariant(grades[r]);
        };
        driver.Focus(*grid);
    }
    TgdComboGrid* List() { return grid->ActiveCombo() ? grid->ActiveCombo()->ListGrid() : nullptr; }
};

}  // namespace

TEST(ComboGrid, SettingsOfTheListGrid) {
    ComboForm f;
    TgdCombo* combo = f.grid->Combo();
    TgdComboGrid* list = combo->ListGrid();
    EXPECT_EQ(list->GetGrid(), list);
    EXPECT_EQ(list->OwnerGrid(), f.grid);
    EXPECT_EQ(combo->DropDownRows(), 4);
    EXPECT_EQ(combo->DropDownCols(), 1);
    EXPECT_EQ(combo->ValueCol(), 1);
    EXPECT_EQ(combo->CompareType(), TgdComboCompareType::ctCaseInsensitive);
    EXPECT_EQ(list->Rows(), 0);
    EXPECT_EQ(list->Cols(), 1);
    EXPECT_FALSE(list->StoreData());
    // Filling in typed text needs a search.
    combo->SetAutoFill(true);
    EXPECT_EQ(combo->AutoSearch(), TgdComboAutoSearchType::asTop);
    list->SetAutoFill(false);
    list->SetAutoSearch(TgdComboAutoSearchType::asNone);
    list->SetLoading(true);
    list->SetAutoFill(true);
    EXPECT_EQ(list->AutoSearch(), TgdComboAutoSearchType::asNone);
    list->SetLoading(false);
    // A column's own combo starts from the column; ParentCombo back frees it.
    EXPECT_TRUE(f.grid->ColParentCombo(2));
    f.grid->GetCol(2)->SetDropDownStyle(TgdDropDownStyle::ddDropDownList);
    TgdCombo* own = f.grid->ColCombo(2);
    EXPECT_EQ(own->DropDownStyle(), TgdDropDownStyle::ddDropDownList);
    EXPECT_EQ(own->ListGrid()->DefaultColWidth(), f.grid->GetCol(2)->Width() + 10);
    f.grid->GetCol(2)->SetDropDownStyle(TgdDropDownStyle::ddDropDown);
    EXPECT_EQ(own->DropDownStyle(), TgdDropDownStyle::ddDropDown);
    // The lines of a list take no buttons.
    list->GetCol(1)->SetButtonType(TgdButtonType::btCombo);
    EXPECT_EQ(list->GetCol(1)->ButtonType(), TgdButtonType::btDefault);
    EXPECT_NE(own, combo);
    EXPECT_FALSE(f.grid->ColParentCombo(2));
    EXPECT_EQ(f.grid->LineComboOf(2, 3), own);
    own->SetDropDownRows(7);
    own->ListGrid()->SetHeadingOn(true);
    own->ListGrid()->SetHeadingHeight(21);
    own->ListGrid()->GetCol(1)->SetHeading("Name");
    combo->Assign(*own);
    EXPECT_EQ(combo->DropDownRows(), 7);
    EXPECT_TRUE(list->HeadingOn()) << "the list's heading row comes along";
    EXPECT_EQ(list->HeadingHeight(), 21);
    EXPECT_EQ(list->GetCol(1)->Heading(), "Name");
    f.grid->SetColParentCombo(2, true);
    EXPECT_EQ(f.grid->LineComboOf(2, 3), nullptr);
    // Resetting the column's combo settings frees its own ones too.
    f.grid->ColCombo(2);
    f.grid->GetCol(2)->ResetProperties(1u << pkParentCombo);
    EXPECT_TRUE(f.grid->ColParentCombo(2));
    EXPECT_EQ(f.grid->GetCol(2)->OwnCombo(), nullptr);
    // A row with a combo button of its own and its own settings, below a column that uses
    // the grid's: the row's settings hold.
    f.grid->EnsureRowObject(4).Settings().ButtonType = TgdButtonType::btCombo;
    f.grid->RowCombo(4);
    EXPECT_NE(f.grid->LineComboOf(2, 4), nullptr);
    // A cell's own combo comes before its row's.
    f.grid->SetCellButtonType(2, 4, TgdButtonType::btCombo);
    TgdCombo* cell = f.grid->CellCombo(2, 4);
    EXPECT_FALSE(f.grid->CellParentCombo(2, 4));
    EXPECT_EQ(f.grid->LineComboOf(2, 4), cell);
    f.grid->SetCellParentCombo(2, 4, true);
    EXPECT_NE(f.grid->LineComboOf(2, 4), nullptr);
    EXPECT_NE(f.grid->LineComboOf(2, 4), cell);
    f.grid->SetRowParentCombo(4, true);
    EXPECT_EQ(f.grid->RowObject(4)->OwnCombo(), nullptr);
    EXPECT_EQ(f.grid->LineComboOf(2, 4), nullptr);
    // Resetting the grid's settings gives its own combo its first settings again.
    combo->SetValueCol(2);
    f.grid->ResetAllProperties();
    EXPECT_EQ(f.grid->Combo(), combo);
    EXPECT_EQ(combo->DropDownRows(), 4);
    EXPECT_EQ(combo->ValueCol(), 1);
    EXPECT_FALSE(list->HeadingOn());
}

// A list grid has no AutoScale of its own: it reads its owner grid's and ignores writes, for
// the grid's list and a column's own list alike.
TEST(ComboGrid, AListGridTakesItsOwnersAutoScale) {
    ComboForm f;
    f.grid->GetCol(2)->SetDropDownStyle(TgdDropDownStyle::ddDropDownList);
    TgdComboGrid* lists[] = {f.grid->Combo()->ListGrid(), f.grid->ColCombo(2)->ListGrid()};
    struct Case {
        bool owner, writtenToList;
    } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (TgdComboGrid* list : lists) {
        for (const Case& c : cases) {
            f.grid->SetAutoScale(c.owner);
            list->SetAutoScale(c.writtenToList);
            EXPECT_EQ(list->AutoScale(), c.owner) << "owner " << c.owner << ", written " << c.writtenToList;
            EXPECT_EQ(f.grid->AutoScale(), c.owner) << "a write to the list leaves the owner alone";
        }
    }
}

// Resetting a combo takes back everything an earlier OnComboInit gave its list: the list's own
// look, its columns' settings and widths, its counts and the list behaviour.
TEST(ComboGrid, ResetTakesBackWhatAListWasGiven) {
    ComboForm f;
    TgdCombo* combo = f.grid->Combo();
    TgdComboGrid* list = combo->ListGrid();
    list->SetRows(5);
    list->SetCols(2);
    list->GetCol(1)->SetColor(fw::clRed);
    list->GetCol(1)->SetWidth(90);
    list->SetColor(fw::clAqua);
    combo->SetDropDownRows(9);
    combo->SetAutoFill(true);
    combo->Reset();
    EXPECT_EQ(list->Rows(), 0);
    EXPECT_EQ(list->Cols(), 1);
    EXPECT_EQ(combo->DropDownRows(), 4);
    EXPECT_FALSE(combo->AutoFill());
    EXPECT_EQ(combo->AutoSearch(), TgdComboAutoSearchType::asNone);
    EXPECT_EQ(list->GetCol(1)->Color(), fw::clNone);
    EXPECT_NE(list->GetCol(1)->Width(), 90);
    EXPECT_EQ(list->Color(), f.grid->Color());
    EXPECT_EQ(list->GridMode(), TgdGridMode::gmListBox);
}
TEST(ComboGrid, TheLevelOnTopDecidesWhoseComboACellUses) {
    ComboForm f;
    TgdGrid& g = *f.grid;
    TgdCombo* col = g.ColCombo(2);
    TgdCombo* row = g.RowCombo(3);
    // The row has settings of its own but no combo button: the column's combo holds.
    EXPECT_EQ(g.LineComboOf(2, 3), col);
    g.SetDrawOverlap(TgdDrawOverlap::doDrawRowOnTop);
    EXPECT_EQ(g.LineComboOf(2, 3), col);
    // With a combo button on both, the level drawn on top decides.
    g.EnsureRowObject(3).Settings().ButtonType = TgdButtonType::btCombo;
    EXPECT_EQ(g.LineComboOf(2, 3), row);
    g.SetDrawOverlap(TgdDrawOverlap::doDrawColOnTop);
    EXPECT_EQ(g.LineComboOf(2, 3), col);
    // A cell's own settings count only with a combo button of its own.
    TgdCombo* cell = g.CellCombo(2, 3);
    EXPECT_EQ(g.LineComboOf(2, 3), col);
    g.SetCellButtonType(2, 3, TgdButtonType::btCombo);
    EXPECT_EQ(g.LineComboOf(2, 3), cell);
}

TEST(ComboGrid, TheListOpensBelowTheCellAndAChosenRowBecomesTheValue) {
    ComboForm f;
    TgdGrid& g = *f.grid;
    g.DropDownCombo();  // column 1 has no combo
    EXPECT_FALSE(g.ComboDroppedDown());
    g.SetCurrentDataCol(2);
    g.SetCurrentDataRow(2);
    g.DropDownCombo();
    g.DropDownCombo();  // a second call on the same cell leaves the one list
    ASSERT_TRUE(g.ComboDroppedDown());
    EXPECT_EQ(f.log, (std::vector<std::string>{"init 2,2", "drop 2,2"}));
    TgdComboGrid* list = f.List();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(g.DropDownForm()->Visible());
    EXPECT_TRUE(DropDownHooksInstalled());
    // On the cell's bottom grid line; a list wider than the column starts at the column's
    // left edge.
    fw::TRect cell = g.CellBounds(g.Col(), g.Row());
    fw::TPoint below = g.ClientToScreen(fw::TPoint{cell.Left, cell.Bottom - 1});
    EXPECT_EQ(g.DropDownForm()->Top(), below.Y);
    EXPECT_EQ(g.DropDownForm()->Left(), below.X);
    EXPECT_GT(g.DropDownForm()->Width(), cell.Width());
    // Clicking the list's second row takes "B" and closes the list.
    f.log.clear();
    fw::TRect second = list->CellBounds(1, 2);
    f.driver.ClickAt(*list, second.Left + 3, second.Top + 3);
    EXPECT_FALSE(g.ComboDroppedDown());
    EXPECT_EQ(f.log, (std::vector<std::string>{"rollup 2,2"}));
    EXPECT_EQ(fw::VarToStr(g.Store()->GetCell(2, 2).Value()), "B");
    EXPECT_FALSE(DropDownHooksInstalled());
}

// DropDownCombo opens the list only for a combo cell that may change and that the user can
// see; a cell scrolled out of view stays closed and the view stays where it is.
TEST(ComboGrid, DropDownComboOpensOnlyAnEditableComboCellInView) {
    struct Case {
        const char* what;
        std::function<void(TgdGrid&)> setUp;
        bool opens;
    } cases[] = {
        {"a combo cell in view", [](TgdGrid&) {}, true},
        {"a combo cell partly in view", [](TgdGrid& g) { g.GetCol(1)->SetWidth(g.ClientWidth() - 30); }, true},
        {"no combo", [](TgdGrid& g) { g.SetCurrentDataCol(1); }, false},
        {"read-only column", [](TgdGrid& g) { g.GetCol(2)->SetReadOnly(true); }, false},
        {"browse mode", [](TgdGrid& g) { g.SetGridMode(TgdGridMode::gmBrowse); }, false},
        {"list-box mode", [](TgdGrid& g) { g.SetGridMode(TgdGridMode::gmListBox); }, false},
        {"scrolled out above",
         [](TgdGrid& g) {
             g.SetRows(60);
             g.SetTopRow(30);
         },
         false},
        {"scrolled out to the left",
         [](TgdGrid& g) {
             g.SetCols(30);
             g.SetLeftCol(20);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ComboForm f;
        TgdGrid& g = *f.grid;
        g.SetCurrentDataCol(2);
        g.SetCurrentDataRow(1);
        c.setUp(g);
        const int32_t left = g.LeftCol(), top = g.TopRow();
        f.log.clear();
        g.DropDownCombo();
        EXPECT_EQ(g.ComboDroppedDown(), c.opens);
        EXPECT_EQ(f.log.empty(), !c.opens);
        if (!c.opens) {
            EXPECT_EQ(g.LeftCol(), left);
            EXPECT_EQ(g.TopRow(), top);
        }
        g.CloseDropDown();
    }
}

TEST(ComboGrid, APressOutsideClosesTheListAndAPressOnTheGridKeepsIt) {
    ComboForm f;
    TgdGrid& g = *f.grid;
    g.SetCurrentDataCol(2);
    f.driver.Focus(g);
    g.DropDownCombo();
    ASSERT_TRUE(g.ComboDroppedDown());
    // The editor standing over the cell is the grid's too.
    fw::TWinControl& editor = g.CurrentEditControl().Control();
    ASSERT_TRUE(editor.Visible());
    f.driver.ClickAt(editor, 2, 2);
    EXPECT_TRUE(g.ComboDroppedDown());
    f.driver.ClickAt(g, 5, 5);  // the grid itself
    EXPECT_TRUE(g.ComboDroppedDown());
    f.log.clear();
    f.driver.Click(*f.other);
    EXPECT_FALSE(g.ComboDroppedDown());
    EXPECT_FALSE(g.DropDownForm()->Visible());
    EXPECT_EQ(f.log, (std::vector<std::string>{"rollup 2,1"}));
    EXPECT_FALSE(DropDownHooksInstalled());
    // Another window activated closes it too.
    g.DropDownCombo();
    ASSERT_TRUE(g.ComboDroppedDown());
    fw::TForm dialog(nullptr);
    dialog.SetBounds(50, 50, 200, 100);
    testsupport::FormDriver other(dialog);
    other.Show();
    other.ProcessMessages();
    EXPECT_FALSE(g.ComboDroppedDown());
}

TEST(ComboGrid, APressInTheOlderGridsListClosesOnlyTheNewerGridsList) {
    ComboForm f;
    TgdGrid& g = *f.grid;
    auto* second = new TgdGrid(&f.form);
    second->SetParent(&f.form);
    second->SetBounds(410, 0, 80, 200);
    second->SetCols(1);
    second->SetRows(2);
    second->GetCol(1)->SetButtonType(TgdButtonType::btCombo);
    second->OnComboInit = [](fw::TObject*, TgdComboGrid* list, int32_t, int32_t) { list->SetRows(2); };
    g.SetCurrentDataCol(2);
    g.DropDownCombo();
    second->DropDownCombo();
    ASSERT_TRUE(g.ComboDroppedDown());
    ASSERT_TRUE(second->ComboDroppedDown());
    f.driver.ClickAt(*f.List(), 2, 2, fw::mbRight);  // a right press chooses nothing
    EXPECT_FALSE(second->ComboDroppedDown());
    EXPECT_TRUE(g.ComboDroppedDown());
    EXPECT_TRUE(DropDownHooksInstalled());
    g.CloseDropDown();
    EXPECT_FALSE(DropDownHooksInstalled());
}

TEST(ComboGrid, DestroyingAGridWithAnOpenListRemovesTheHooks) {
    ComboForm f;
    TgdGrid* g = f.grid;
    g->SetCurrentDataCol(2);
    g->ColCombo(2)->ListGrid()->SetRows(0);
    g->DropDownCombo();
    ASSERT_TRUE(g->ComboDroppedDown());
    ASSERT_TRUE(DropDownHooksInstalled());
    delete g;
    EXPECT_FALSE(DropDownHooksInstalled());
    f.driver.Click(*f.other);  // a press after the grid is gone reaches no grid
    EXPECT_EQ(f.log, (std::vector<std::string>{"init 2,1", "drop 2,1", "rollup 2,1"}));
}

// A press on the grid outside its cells, or on a line's resize zone, closes the open list.
TEST(ComboGrid, APressOutsideTheCellsOrOnAResizeZoneClosesTheList) {
    for (bool resizeZone : {false, true}) {
        SCOPED_TRACE(resizeZone ? "resize zone" : "outside the cells");
        ComboForm f;
        TgdGrid& g = *f.grid;
        g.SetCurrentDataCol(2);
        g.SetCurrentDataRow(2);
        g.DropDownCombo();
        ASSERT_TRUE(g.ComboDroppedDown());
        fw::TRect last = g.CellBounds(2, 5), heading = g.CellBounds(1, 0);
        fw::TPoint p = resizeZone ? fw::TPoint{heading.Right - 1, 5} : fw::TPoint{last.Left + 5, last.Bottom + 20};
        f.driver.ClickAt(g, p.X, p.Y);
        EXPECT_FALSE(g.ComboDroppedDown());
        EXPECT_EQ(f.log.back(), "rollup 2,2");
    }
}

TEST(ComboGrid, PressingTheCombosButtonOpensAndClosesTheList) {
    ComboForm f;
    TgdGrid& g = *f.grid;
    g.SetCurrentDataCol(2);
    g.SetCurrentDataRow(2);
    fw::TRect cell = g.CellBounds(g.Col(), g.Row());
    f.driver.ClickAt(g, cell.Right - 6, cell.Top + 4);
    EXPECT_TRUE(g.ComboDroppedDown());
    f.driver.ClickAt(g, cell.Right - 6, cell.Top + 4);
    EXPECT_FALSE(g.ComboDroppedDown());
}
TEST(ComboGrid, AStyleGivenToAColumnsOwnListIsTheColumnsAndTheEditorFollowsIt) {
    ComboForm f;
    TgdGrid& g = *f.grid;
    g.SetCurrentDataCol(2);
    g.SetCurrentDataRow(1);
    ASSERT_TRUE(g.EditorShown());
    EXPECT_TRUE(g.TextControl().AllowEdit());
    g.ColCombo(2)->ListGrid()->SetDropDownStyle(TgdDropDownStyle::ddDropDownList);
    EXPECT_EQ(g.GetCol(2)->DropDownStyle(), TgdDropDownStyle::ddDropDownList);
    EXPECT_FALSE(g.TextControl().AllowEdit());  // a list value only: no typing
}
}  // namespace combo_grid_test
