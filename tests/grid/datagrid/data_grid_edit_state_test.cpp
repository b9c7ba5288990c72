// The edit state of the current cell: a new grid is not editing, the first key or F2 starts
// the edit through OnShowEditor (whose Cancel keeps the editor away), F2 adds to the text,
// AlwaysShowEditor switches the editor on and off; Left and Right walk cells as Tab does;
// the cell buttons' descriptors, and buttons that take no press while browsing.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/messages.h"
#include "framework/widgets/window_api.h"
#include "framework/widgets/stdctrls.h"
#include "grid/datagrid/data_grid.h"
#include "grid/datagrid/grid_pictures.h"
#include "support/ui/form_driver.h"

namespace data_grid_edit_state_test {

using namespace grid;

namespace {

struct Sheet {
    fw::TForm form{nullptr};
    testsupport::FormDriver driver{form};
    TgdGrid* grid;
    std::vector<std::string> log;
    std::map<std::pair<int, int>, std::string> data;
    bool cancelEditor = false;
    Sheet() {
        form.SetBounds(0, 0, 400, 200);
        grid = new TgdGrid(&form);
        grid->SetName("Grid1");
        grid->SetParent(&form);
        grid->SetBounds(0, 0, 380, 180);
        grid->SetCols(3);
        grid->SetRows(3);
        TgdGrid& g = *grid;
        g.OnCellLoaded = [this](fw::TObject*, int32_t c, int32_t r, TgdVariant& v) {
            auto it = data.find({c, r});
            if (it != data.end()) v = TgdVariant(it->second);
        };
        g.OnShowEditor = [this](fw::TObject*, int32_t c, int32_t r, bool& cancel) {
            log.push_back("OnShowEditor " + std::to_string(c) + "," + std::to_string(r));
            cancel = cancelEditor;
        };
        g.OnStartCellEdit = [this](fw::TObject*, int32_t, int32_t, bool&) { log.push_back("StartCellEdit"); };
        g.OnStartRowEdit = [this](fw::TObject*, int32_t, bool&) { log.push_back("StartRowEdit"); };
        g.OnCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool) {
            log.push_back("CellEdit");
            data[{c, r}] = fw::VarToStr(grid->EditValue().Value());
        };
        driver.Show();
        driver.Focus(g);
    }
};

using V = std::vector<std::string>;

}  // namespace

TEST(DataGridEditState, TypingStartsTheEditThroughOnShowEditor) {
    Sheet s;
    s.data[{1, 1}] = "old";
    EXPECT_FALSE(s.grid->Editing()) << "a new grid is not in edit state";
    s.driver.TypeKeys("a");
    EXPECT_EQ(s.log, (V{"OnShowEditor 1,1", "StartCellEdit", "StartRowEdit", "CellEdit"}));
    EXPECT_EQ(s.data[std::make_pair(1, 1)], "a");
    EXPECT_TRUE(s.grid->Editing());
    EXPECT_TRUE(s.grid->TextControl().Visible());
}

TEST(DataGridEditState, ACancelledOnShowEditorKeepsTheCellAsItWas) {
    Sheet s;
    s.data[{1, 1}] = "old";
    s.cancelEditor = true;
    std::string pressed;
    s.grid->OnKeyPress = [&](fw::TObject*, char& key) { pressed += key; };
    s.driver.TypeKeys("a");
    EXPECT_EQ(s.log, (V{"OnShowEditor 1,1"}));
    EXPECT_EQ(s.data[std::make_pair(1, 1)], "old");
    EXPECT_FALSE(s.grid->Editing());
    EXPECT_FALSE(s.grid->CellIsEdited());
    EXPECT_FALSE(s.grid->RowIsEdited());
    EXPECT_FALSE(s.grid->TextControl().Visible());
    EXPECT_EQ(pressed, "a");
    // F2 asks the same question.
    s.log.clear();
    s.driver.PressKey(fw::VK_F2);
    EXPECT_EQ(s.log, (V{"OnShowEditor 1,1"}));
    EXPECT_FALSE(s.grid->Editing());
}

// The editor asks the start-of-edit events before a change; the cell and its row count as
// edited only once a change follows. A check box pressed and released beside itself changes
// nothing: the row keeps no changed mark and leaving it ends no edit.
TEST(DataGridEditState, AnEditorThatAsksButChangesNothingLeavesTheRowUnedited) {
    Sheet s;
    TgdGrid& g = *s.grid;
    g.GetCol(2)->SetControlType(TgdControlType::ctCheck);
    g.OnEndCellEdit = [&](fw::TObject*, int32_t, int32_t, bool&) { s.log.push_back("EndCellEdit"); };
    g.OnEndRowEdit = [&](fw::TObject*, int32_t, bool&) { s.log.push_back("EndRowEdit"); };
    ASSERT_TRUE(g.MoveCurrentCell(2, 1));
    s.driver.ProcessMessages();
    fw::TWinControl& box = dynamic_cast<fw::TWinControl&>(g.CheckControl().Control());
    ASSERT_TRUE(box.Visible());
    auto at = [](int x, int y) { return static_cast<fw::LPARAM>((y << 16) | (x & 0xFFFF)); };
    const int beside = box.Width() + 20, y = box.Height() / 2;
    s.log.clear();
    fw::SendMessage(box.Handle(), fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, at(4, y));
    fw::SendMessage(box.Handle(), fw::WM_MOUSEMOVE, fw::MK_LBUTTON, at(beside, y));
    fw::SendMessage(box.Handle(), fw::WM_LBUTTONUP, 0, at(beside, y));
    s.driver.ProcessMessages();
    EXPECT_EQ(s.log, (V{"StartCellEdit", "StartRowEdit"})) << "asked, nothing changed";
    EXPECT_FALSE(g.CellIsEdited());
    EXPECT_FALSE(g.RowIsEdited());
    EXPECT_FALSE(g.RowChangedMark(1));
    s.driver.PressKey(fw::VK_DOWN);
    EXPECT_EQ(g.CurrentDataRow(), 2);
    EXPECT_EQ(s.log, (V{"StartCellEdit", "StartRowEdit"})) << "no edit to end";
    // A release on the box changes it: now the cell and the row are edited.
    s.log.clear();
    fw::SendMessage(box.Handle(), fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, at(4, y));
    fw::SendMessage(box.Handle(), fw::WM_LBUTTONUP, 0, at(4, y));
    s.driver.ProcessMessages();
    EXPECT_EQ(s.log, (V{"StartCellEdit", "StartRowEdit", "CellEdit"}));
    EXPECT_TRUE(g.CellIsEdited());
    EXPECT_TRUE(g.RowIsEdited());
    EXPECT_TRUE(g.RowChangedMark(2));
}

TEST(DataGridEditState, F2PutsTheCaretAfterTheText) {
    Sheet s;
    s.data[{1, 1}] = "old";
    s.driver.PressKey(fw::VK_F2);
    EXPECT_EQ(s.log, (V{"OnShowEditor 1,1"}));
    EXPECT_EQ(s.grid->TextControl().SelLength(), 0);
    s.driver.TypeKeys("x");
    EXPECT_EQ(s.data[std::make_pair(1, 1)], "oldx");
}

// While the editor holds the keyboard focus the form counts the grid as its focused control:
// the focus going between the grid and its editor is no exit and no entry of the grid; it
// leaves and enters once when the focus goes to another control and comes back.
TEST(DataGridEditState, TheFormCountsTheGridFocusedWhileItsEditorHasTheKeys) {
    Sheet s;
    TgdGrid& g = *s.grid;
    auto* other = new fw::TEdit(&s.form);
    other->SetParent(&s.form);
    other->SetBounds(0, 182, 80, 16);
    int enters = 0, exits = 0;
    g.OnEnter = [&](fw::TObject*) { ++enters; };
    g.OnExit = [&](fw::TObject*) { ++exits; };
    s.driver.TypeKeys("a");
    ASSERT_TRUE(g.TextControl().Focused());
    EXPECT_EQ(s.form.ActiveControl(), static_cast<fw::TWinControl*>(&g));
    s.driver.PressKey(fw::VK_TAB);
    s.driver.TypeKeys("b");
    s.driver.PressKey(fw::VK_DOWN);
    s.driver.TypeKeys("c");
    ASSERT_TRUE(g.TextControl().Focused());
    EXPECT_EQ(enters, 0);
    EXPECT_EQ(exits, 0);
    s.driver.Focus(*other);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(g.CellIsEdited());
    EXPECT_EQ(s.form.ActiveControl(), static_cast<fw::TWinControl*>(other));
    s.driver.Focus(g);
    s.driver.TypeKeys("d");
    ASSERT_TRUE(g.TextControl().Focused());
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(s.form.ActiveControl(), static_cast<fw::TWinControl*>(&g));
}

// The editor standing over the current cell takes the keys as soon as the grid gets the
// focus, however the focus comes: End and Left then move its caret, not the current cell.
TEST(DataGridEditState, TheEditorOverTheCellTakesTheKeysWhenTheGridGetsTheFocus) {
    struct Case {
        const char* how;
        std::function<void(Sheet&, fw::TEdit&)> focus;
    };
    const Case cases[] = {
        {"the program sets the focus", [](Sheet& s, fw::TEdit&) { s.grid->SetFocus(); }},
        {"Tab from the control before it", [](Sheet& s, fw::TEdit&) { s.driver.PressKey(fw::VK_TAB); }},
        {"Shift+Tab from the control after it", [](Sheet& s, fw::TEdit& before) {
             before.SetTabOrder(1);
             s.driver.PressKey(fw::VK_TAB, {fw::ssShift});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Sheet s;
        TgdGrid& g = *s.grid;
        auto* other = new fw::TEdit(&s.form);
        other->SetParent(&s.form);
        other->SetBounds(0, 182, 80, 16);
        other->SetTabOrder(0);
        s.data[{2, 2}] = "abc";
        g.SetCurrentDataCol(2);
        g.SetCurrentDataRow(2);
        s.driver.ProcessMessages();
        ASSERT_TRUE(g.TextControl().Visible());
        s.driver.Focus(*other);
        ASSERT_EQ(fw::GetFocus(), other->Handle());
        ASSERT_TRUE(g.TextControl().Visible()) << "the editor stays over the cell";
        c.focus(s, *other);
        s.driver.ProcessMessages();
        ASSERT_EQ(s.form.ActiveControl(), static_cast<fw::TWinControl*>(&g));
        EXPECT_EQ(fw::GetFocus(), g.TextControl().Control().Handle());
        fw::PostMessage(fw::GetFocus(), fw::WM_KEYDOWN, fw::VK_END, 0);
        fw::PostMessage(fw::GetFocus(), fw::WM_KEYDOWN, fw::VK_LEFT, 0);
        s.driver.ProcessMessages();
        EXPECT_EQ(g.CurrentDataCol(), 2);
        EXPECT_EQ(g.TextControl().SelStart(), 2);
    }
}

// The editor put aside while it has the keys hands them to the grid, not to the next control
// of the form's tab order: no exit, and the edit goes on.
TEST(DataGridEditState, TheEditorPutAsideWithTheKeysLeavesThemWithTheGrid) {
    fw::TForm form{nullptr};
    form.SetBounds(0, 0, 400, 240);
    auto* before = new fw::TButton(&form);
    before->SetParent(&form);
    before->SetBounds(100, 190, 80, 24);
    auto* g = new TgdGrid(&form);
    g->SetParent(&form);
    g->SetBounds(0, 0, 380, 180);
    g->SetCols(3);
    g->SetRows(3);
    auto* after = new fw::TButton(&form);
    after->SetParent(&form);
    after->SetBounds(0, 190, 80, 24);
    before->SetTabOrder(0);
    g->SetTabOrder(1);
    after->SetTabOrder(2);
    testsupport::FormDriver driver{form};
    driver.Show();
    driver.Focus(*g);
    int exits = 0;
    g->OnExit = [&](fw::TObject*) { ++exits; };
    driver.TypeKeys("a");
    ASSERT_TRUE(g->TextControl().Focused());
    g->RefreshEditor(true);
    driver.ProcessMessages();
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(g->CellIsEdited());
    EXPECT_NE(fw::GetFocus(), after->Handle());
    EXPECT_EQ(form.ActiveControl(), static_cast<fw::TWinControl*>(g));
}

TEST(DataGridEditState, AlwaysShowEditorSwitchesTheEditorOnAndOff) {
    Sheet s;
    s.data[{2, 2}] = "kept";
    s.grid->SetCurrentDataCol(2);
    s.grid->SetCurrentDataRow(2);
    ASSERT_TRUE(s.grid->TextControl().Visible());
    s.grid->SetAlwaysShowEditor(false);
    EXPECT_FALSE(s.grid->AlwaysShowEditor());
    EXPECT_FALSE(s.grid->Editing());
    EXPECT_FALSE(s.grid->TextControl().Visible());
    s.grid->SetAlwaysShowEditor(true);
    EXPECT_TRUE(s.grid->Editing());
    EXPECT_TRUE(s.grid->TextControl().Visible());
    EXPECT_EQ(s.grid->TextControl().Box().Text(), "kept");
    // While a cell is being edited the setting is only stored.
    s.driver.TypeKeys("z");
    ASSERT_TRUE(s.grid->CellIsEdited());
    s.grid->SetAlwaysShowEditor(false);
    EXPECT_TRUE(s.grid->TextControl().Visible());
    EXPECT_EQ(s.grid->TextControl().Box().Text(), "z");
}

TEST(DataGridEditState, SettingsTheEditorShowsReachItAtOnce) {
    Sheet s;
    s.grid->SetCurrentDataCol(2);
    TgdGridControl& editor = s.grid->TextControl().Control();
    ASSERT_TRUE(editor.Visible());
    s.grid->SetEditColor(fw::clYellow);
    EXPECT_EQ(editor.Color(), fw::clYellow);
    const int32_t width = editor.Width();
    s.grid->SetGridLines(TgdGridLines::glNone);  // the grid line's pixel goes to the editor
    EXPECT_EQ(editor.Width(), width + 1);
    s.grid->SetIs3D(true);
    EXPECT_TRUE(editor.Ctl3D());
    s.grid->SetWordWrap(TgdWordWrap::wwOn);
    EXPECT_EQ(editor.WordWrap(), TgdWordWrap::wwOn);
}

TEST(DataGridEditState, AlwaysShowFocusReachesTheEditorAtOnce) {
    Sheet s;
    s.grid->GetCol(2)->SetControlType(TgdControlType::ctCheck);
    s.grid->SetCurrentDataCol(2);
    TgdGridControl& box = s.grid->CheckControl().Control();
    ASSERT_TRUE(box.Visible());
    for (bool on : {true, false}) {
        s.grid->SetAlwaysShowFocus(on);
        EXPECT_EQ(box.AlwaysShowFocus(), on);
    }
}

// Rows made fixed move the current cell on the screen; the editor standing over it follows,
// so a click where it stood before reaches the cell now shown there.
TEST(DataGridEditState, TheEditorFollowsTheCurrentCellWhenRowsBecomeFixed) {
    Sheet s;
    TgdGrid& g = *s.grid;
    g.SetRows(20);
    s.data[{2, 1}] = "top";
    g.SetCurrentDataCol(2);
    g.SetCurrentDataRow(1);
    ASSERT_TRUE(g.TextControl().Visible());
    // A sheet laid out again: its header rows fixed anew, as a gradebook does on every showing.
    g.SetFixedRowCount(0);
    g.SetFixedRowCount(8);
    const fw::TRect cell = g.CellBounds(g.Col(), g.Row());
    EXPECT_TRUE(g.TextControl().Visible());
    EXPECT_EQ(g.CurrentEditControl().Control().Top(), cell.Top) << g.CurrentDataRow();
    EXPECT_EQ(g.TextControl().Box().Text(), fw::VarToStr(g.GetCellValue(g.CurrentDataCol(), g.CurrentDataRow()).Value()));
}

// A sheet laid out again under the paint lock may put another of the owner's values where the
// current cell stands (another assignment in the same column): the editor and the cell show
// that value, whichever step of the layout told the grid, and whether the teacher left the
// typed score for another control or left it open. What was typed went to its own cell first.
TEST(DataGridEditState, ALayoutUnderThePaintLockShowsTheCellsOwnValue) {
    struct Case {
        const char* layout;
        std::function<void(TgdGrid&)> steps;
        bool focusLeft;
    };
    const Case cases[] = {
        {"settings reset", [](TgdGrid& g) { g.ResetCellProperties(AllPropertyKinds); }, true},
        {"settings reset", [](TgdGrid& g) { g.ResetCellProperties(AllPropertyKinds); }, false},
        {"columns set again", [](TgdGrid& g) { g.SetCols(g.Cols()); }, true},
        {"rows set again", [](TgdGrid& g) { g.SetRows(g.Rows()); }, true},
        {"rows set again", [](TgdGrid& g) { g.SetRows(g.Rows()); }, false},
        {"a column more", [](TgdGrid& g) { g.SetCols(g.Cols() + 1); }, true},
        {"the owner's new value", [](TgdGrid& g) { g.CellValueChanged(2, 2); }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.layout) + (k.focusLeft ? ", focus left" : ", edit open"));
        Sheet s;
        TgdGrid& g = *s.grid;
        auto* other = new fw::TEdit(&s.form);
        other->SetParent(&s.form);
        other->SetBounds(0, 182, 100, 16);
        s.data[{2, 2}] = "8";
        g.SetCurrentDataCol(2);
        g.SetCurrentDataRow(2);
        s.driver.TypeKeys("50");
        ASSERT_EQ(s.data[std::make_pair(2, 2)], "50");
        if (k.focusLeft) s.driver.Focus(*other);
        // The owner's layout puts another value at the current cell's place.
        s.data[{2, 2}] = "72";
        g.SetPaintLock(true);
        k.steps(g);
        g.SetPaintLock(false);
        s.driver.ProcessMessages();
        EXPECT_EQ(g.TextControl().Box().Text(), "72");
        EXPECT_EQ(fw::VarToStr(g.GetCellValue(2, 2).Value()), "72");
        // What is typed now belongs to the cell shown.
        s.driver.Focus(g);
        s.driver.TypeKeys("9");
        EXPECT_EQ(s.data[std::make_pair(2, 2)], "9");
    }
}

// A sheet scrolled to its last row, laid out again under the paint lock with one row fewer
// (its fixed rows set anew on the way, as a gradebook does after deleting a student), keeps
// its place: the current cell, now on the new last row, stays in view with its editor over
// it. A current cell the teacher scrolled away from has no editor on screen, before the
// layout or after it: no editor stands over a cell out of view, nor over the headings.
TEST(DataGridEditState, TheEditorIsOverItsCellOnScreenOrAway) {
    struct Case {
        const char* steps;
        bool scrolledAway, laidOut;
    };
    for (const Case& k : {Case{"laid out again with one row fewer", false, true},
                          Case{"scrolled to the top with the bar", true, false},
                          Case{"scrolled to the top, then laid out again with one row fewer", true, true}}) {
        SCOPED_TRACE(k.steps);
        Sheet s;
        TgdGrid& g = *s.grid;
        g.SetRows(20);
        g.SetFixedRowCount(3);
        for (int r = 1; r <= 20; ++r) s.data[{2, r}] = "r" + std::to_string(r);
        g.SetCurrentDataCol(2);
        g.Perform(fw::WM_VSCROLL, fw::SB_BOTTOM, 0);
        g.SetCurrentDataRow(20);
        ASSERT_GT(g.TopRow(), g.FixedRows());
        ASSERT_FALSE(g.CellBounds(g.Col(), g.Row()).IsEmpty());
        ASSERT_TRUE(g.TextControl().Visible());
        if (k.scrolledAway) g.Perform(fw::WM_VSCROLL, fw::SB_TOP, 0);
        int current = 20;
        if (k.laidOut) {
            // The owner drops its last row and lays the sheet out again.
            s.data.erase({2, 20});
            g.SetPaintLock(true);
            g.ResetCellProperties(AllPropertyKinds);
            g.SetFixedRowCount(0);
            g.SetRows(19);
            g.SetFixedRowCount(3);
            g.SetPaintLock(false);
            current = 19;
        }
        s.driver.ProcessMessages();
        ASSERT_EQ(g.CurrentDataRow(), current);
        const fw::TRect cell = g.CellBounds(g.Col(), g.Row());
        EXPECT_EQ(cell.IsEmpty(), k.scrolledAway) << "top row " << g.TopRow();
        if (!k.scrolledAway) {
            EXPECT_EQ(g.TopRow(), g.MaxTopRow()) << "the last page stays full";
            EXPECT_TRUE(g.TextControl().Visible());
            EXPECT_EQ(g.TextControl().Control().Top(), cell.Top);
            EXPECT_EQ(g.TextControl().Box().Text(), "r19");
        } else {
            EXPECT_FALSE(g.TextControl().Visible()) << "at " << g.TextControl().Control().Left() << ","
                                                    << g.TextControl().Control().Top();
        }
    }
}

// A value the owner writes into the current cell while the teacher has scrolled the cell out
// of view reaches the editor kept aside at once: brought back, the editor holds the new text,
// not the old one.
TEST(DataGridEditState, AValueWrittenWhileTheCellIsOutOfViewReachesTheEditorKeptAside) {
    struct Case {
        const char* then;
        std::function<void(Sheet&)> act;
        const char* text;
    };
    const Case cases[] = {
        {"nothing yet", [](Sheet&) {}, "World"},
        {"F2", [](Sheet& s) { s.driver.PressKey(fw::VK_F2); }, "World"},
        {"the row brought back into view under the paint lock",
         [](Sheet& s) {
             s.grid->SetPaintLock(true);
             s.grid->SetTopRow(1);
             s.grid->SetPaintLock(false);
             s.driver.ProcessMessages();
         },
         "World"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.then);
        Sheet s;
        TgdGrid& g = *s.grid;
        g.SetRows(40);
        s.data[{2, 3}] = "Hello";
        g.SetCurrentDataCol(2);
        g.SetCurrentDataRow(3);
        s.driver.ProcessMessages();
        ASSERT_EQ(g.TextControl().Box().Text(), "Hello");
        g.Perform(fw::WM_VSCROLL, fw::SB_BOTTOM, 0);
        s.driver.ProcessMessages();
        ASSERT_FALSE(g.TextControl().Visible());
        s.data[{2, 3}] = "World";
        g.SetCellValue(2, 3, TgdVariant("World"));
        k.act(s);
        EXPECT_EQ(g.TextControl().Box().Text(), k.text);
    }
}

TEST(DataGridEditState, LeftAndRightWrapIntoTheNextRowWithTabRowWrap) {
    struct Case {
        bool wrap;
        uint16_t key;
        int32_t fromCol, fromRow, toCol, toRow;
    } cases[] = {
        {true, fw::VK_RIGHT, 3, 1, 1, 2},
        {true, fw::VK_LEFT, 1, 2, 3, 1},
        {true, fw::VK_RIGHT, 1, 1, 2, 1},
        {false, fw::VK_RIGHT, 3, 1, 3, 1},
        {false, fw::VK_LEFT, 1, 2, 1, 2},
        {true, fw::VK_RIGHT, 3, 3, 3, 3},  // the last cell of the grid stays
    };
    for (const Case& c : cases) {
        Sheet s;
        s.grid->SetTabRowWrap(c.wrap);
        s.grid->SetCurrentDataCol(c.fromCol);
        s.grid->SetCurrentDataRow(c.fromRow);
        s.driver.PressKey(c.key);
        EXPECT_EQ(s.grid->CurrentDataCol(), c.toCol) << c.wrap << " " << c.key << " from " << c.fromCol << "," << c.fromRow;
        EXPECT_EQ(s.grid->CurrentDataRow(), c.toRow) << c.wrap << " " << c.key << " from " << c.fromCol << "," << c.fromRow;
    }
}

TEST(DataGridEditState, CtrlArrowsAtTheTextsEdgeMoveInTheRow) {
    Sheet s;
    s.grid->SetCurrentDataCol(2);
    s.driver.TypeKeys("ab");
    ASSERT_TRUE(s.grid->TextControl().Focused());
    // Inside the text Ctrl+Left is a word step of the editor.
    s.driver.PressKey(fw::VK_LEFT, {fw::ssCtrl});
    EXPECT_EQ(s.grid->CurrentDataCol(), 2);
    EXPECT_EQ(s.grid->TextControl().Box().SelStart(), 0);
    // At the start it reaches the grid: the first column of the row.
    s.driver.PressKey(fw::VK_LEFT, {fw::ssCtrl});
    EXPECT_EQ(s.grid->CurrentDataCol(), 1);
    EXPECT_EQ(s.data[std::make_pair(2, 1)], "ab");
    s.driver.PressKey(fw::VK_F2);
    s.driver.PressKey(fw::VK_RIGHT, {fw::ssCtrl});
    EXPECT_EQ(s.grid->CurrentDataCol(), 3);
}

TEST(DataGridEditState, TheEditorShowsWhatOnGetDrawInfoGaveItsCell) {
    Sheet s;
    TgdGrid& g = *s.grid;
    s.data[{1, 1}] = "12";
    g.OnGetDrawInfo = [](fw::TObject*, int32_t c, int32_t r, TgdDrawInfo& info) {
        if (c != 1 || r != 1) return;
        info.Color = fw::clYellow;
        info.HorzAlignment = TgdHorzAlignment::htaRight;
        info.Font->SetColor(fw::clRed);
    };
    s.driver.TypeKeys("3");
    ASSERT_TRUE(g.TextControl().Visible());
    g.PaintBuffer();
    EXPECT_EQ(g.TextControl().GetColor(), fw::clYellow);
    EXPECT_EQ(g.TextControl().GetFont().Color(), fw::clRed);
    EXPECT_EQ(g.TextControl().Control().HorzAlignment(), TgdHorzAlignment::htaRight);
}

TEST(DataGridEditState, ButtonKindsHaveTheirOwnSizesAndGlyphs) {
    Sheet s;
    TgdGrid& g = *s.grid;
    struct Case {
        TgdButtonType type;
        int32_t width, height;
        bool arrow;
    } cases[] = {
        {TgdButtonType::btCombo, 15, 13, true},
        {TgdButtonType::btNormal, 15, 13, false},
        {TgdButtonType::btVertSpin, 15, 19, false},
        {TgdButtonType::btHorzSpin, 23, 13, false},
        {TgdButtonType::btDateTimeDropDown, 15, 13, true},
        {TgdButtonType::btDateTimePopup, 15, 13, false},
    };
    const fw::TBitmap* arrow = &GridPicture(TgdPictureId::ArrowCombo);
    const fw::TBitmap* ellipsis = &GridPicture(TgdPictureId::ButDetail);
    for (const Case& c : cases) {
        TgdCustomButton* b = g.ButtonObject(c.type);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->TotalWidth(), c.width) << static_cast<int>(c.type);
        EXPECT_EQ(b->TotalHeight(), c.height) << static_cast<int>(c.type);
        EXPECT_TRUE(b->UsesDefaultGlyph());
        EXPECT_EQ(b->Color(), fw::clNone);
        bool spin = c.type == TgdButtonType::btVertSpin || c.type == TgdButtonType::btHorzSpin;
        EXPECT_EQ(b->Glyph(), spin ? nullptr : (c.arrow ? arrow : ellipsis)) << static_cast<int>(c.type);
    }
    EXPECT_EQ(g.ButtonObject(TgdButtonType::btNone), nullptr);
    // Wider buttons: the descriptors follow.
    g.SetDefaultButtonWidth(15);
    g.SetSpinButtonHeight(5);
    EXPECT_EQ(g.ButtonObject(TgdButtonType::btNormal)->TotalWidth(), 19);
    EXPECT_EQ(g.ButtonObject(TgdButtonType::btVertSpin)->TotalHeight(), 11);
    // A combo button with a picture of its own keeps it and its size.
    fw::TBitmap calendar(12, 10);
    g.SetComboButtonBitmap(&calendar, 10, 12);
    TgdCustomButton* combo = g.ButtonObject(TgdButtonType::btCombo);
    EXPECT_FALSE(combo->UsesDefaultGlyph());
    EXPECT_NE(combo->Glyph(), &calendar) << "the button keeps a copy";
    EXPECT_EQ(combo->Glyph()->Width(), 12);
    EXPECT_EQ(combo->TotalWidth(), 16);
    g.SetDefaultButtonWidth(11);
    EXPECT_EQ(g.ButtonObject(TgdButtonType::btCombo)->TotalWidth(), 16);
    g.GetCol(1)->SetButtonType(TgdButtonType::btCombo);
    EXPECT_EQ(g.CellButtonRect(1, 1).Width(), 16 - 1) << "the painted button leaves the parting column to the cell";
}

TEST(DataGridEditState, WhereACellButtonTakesAPress) {
    // Where a button takes a press: not in a browsing grid, and on a read-only cell only while
    // the grid shows read-only cells' buttons; the press counts from the button's first column.
    struct Case {
        TgdGridMode mode;
        bool readOnly, readOnlyButton;
        bool leftColumn;
        bool takes;
    } cases[] = {
        {TgdGridMode::gmEdit, false, false, false, true},
        {TgdGridMode::gmBrowse, false, false, false, false},
        {TgdGridMode::gmEdit, true, true, false, true},
        {TgdGridMode::gmEdit, true, false, false, false},
        {TgdGridMode::gmEdit, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.mode) << " read-only " << c.readOnly << " shown "
                                          << c.readOnlyButton << " left column " << c.leftColumn);
        Sheet s;
        TgdGrid& g = *s.grid;
        std::vector<std::string> events;
        g.OnButtonDown = [&](fw::TObject*, int32_t, int32_t) { events.push_back("Down"); };
        g.OnButtonClick = [&](fw::TObject*, int32_t, int32_t) { events.push_back("Click"); };
        g.OnButtonUp = [&](fw::TObject*, int32_t, int32_t) { events.push_back("Up"); };
        g.GetCol(2)->SetButtonType(TgdButtonType::btNormal);
        g.GetCol(2)->SetReadOnly(c.readOnly);
        g.SetReadOnlyButton(c.readOnlyButton);
        g.SetGridMode(c.mode);
        // The button as a read-only cell shows it with read-only buttons shown.
        g.SetReadOnlyButton(true);
        fw::TRect r = g.CellButtonRect(2, 1);
        g.SetReadOnlyButton(c.readOnlyButton);
        ASSERT_FALSE(r.IsEmpty());
        int x = c.leftColumn ? r.Left : (r.Left + r.Right) / 2, y = r.Top + 2;
        fw::LPARAM at = static_cast<fw::LPARAM>((y << 16) | x);
        g.Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, at);
        g.Perform(fw::WM_LBUTTONUP, 0, at);
        if (c.takes) {
            EXPECT_EQ(g.ButtonPartAt(x, y, 2, 1), TgdSpinButton::sbButton);
            EXPECT_EQ(events, (V{"Down", "Click", "Up"}));
        } else {
            EXPECT_EQ(g.ButtonPartAt(x, y, 2, 1), TgdSpinButton::sbNone);
            EXPECT_EQ(events, (V{}));
        }
    }
}
}  // namespace data_grid_edit_state_test
