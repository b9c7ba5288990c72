// Editing in the data grid: the order of the edit and move events, undo by Escape, check
// boxes cycling through their states, and an end-of-edit handler that fails or shows a box.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/core/pascal.h"
#include "framework/core/variant.h"
#include "framework/widgets/application.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/messages.h"
#include "framework/widgets/stdctrls.h"
#include "grid/datagrid/data_grid.h"
#include "support/ui/form_driver.h"

namespace data_grid_edit_test {

using namespace grid;

namespace {

class EditGrid : public TgdGrid {
public:
    using TgdGrid::TgdGrid;
    using TgdGrid::KeyDown;
    using TgdGrid::KeyPress;
};

struct Sheet {
    fw::TForm form{nullptr};
    testsupport::FormDriver driver{form};
    EditGrid* grid;
    std::vector<std::string> log;
    std::map<std::pair<int, int>, std::string> data;
    Sheet() {
        form.SetBounds(0, 0, 500, 300);
        grid = new EditGrid(&form);
        grid->SetName("Marks");
        grid->SetParent(&form);
        grid->SetBounds(0, 0, 480, 280);
        auto& g = *grid;
        g.OnCellLoaded = [this](fw::TObject*, int32_t c, int32_t r, TgdVariant& v) {
            auto it = data.find({c, r});
            if (it != data.end()) v = TgdVariant(it->second);
        };
        g.OnStartCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool&) { Log("StartCellEdit", c, r); };
        g.OnStartRowEdit = [this](fw::TObject*, int32_t r, bool&) { Log("StartRowEdit", r); };
        g.OnCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool) {
            Log("CellEdit", c, r);
            data[{c, r}] = fw::VarToStr(grid->EditValue().Value());
        };
        g.OnEndCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool&) { Log("EndCellEdit", c, r); };
        g.OnEndRowEdit = [this](fw::TObject*, int32_t r, bool&) { Log("EndRowEdit", r); };
        g.OnColChanged = [this](fw::TObject*, int32_t o, int32_t n) { Log("ColChanged", o, n); };
        g.OnRowChanged = [this](fw::TObject*, int32_t o, int32_t n) { Log("RowChanged", o, n); };
        g.OnCellChanged = [this](fw::TObject*, int32_t, int32_t, int32_t, int32_t) { log.push_back("CellChanged"); };
        g.OnUndoCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool, bool&) { Log("UndoCellEdit", c, r); };
        g.OnUndoRowEdit = [this](fw::TObject*, int32_t r, bool, bool&) { Log("UndoRowEdit", r); };
        driver.Show();
        driver.Focus(*grid);
    }
    void Log(const std::string& e, int a, int b = -1) {
        log.push_back(e + " " + std::to_string(a) + (b >= 0 ? "," + std::to_string(b) : ""));
    }
    // Keys go where the teacher's keys go: to the focused window, the grid or its editor.
    void Type(const std::string& text) { driver.TypeKeys(text); }
    void Key(uint16_t vk, fw::TShiftState s = {}) { driver.PressKey(vk, s); }
};

using V = std::vector<std::string>;

}  // namespace

TEST(DataGridEdit, EventsOfTypingTabbingAndMovingDown) {
    Sheet s;
    s.Type("ab");
    EXPECT_EQ(s.log, (V{"StartCellEdit 1,1", "StartRowEdit 1", "CellEdit 1,1", "CellEdit 1,1"}));
    EXPECT_EQ(s.data[std::make_pair(1, 1)], "ab");
    // The keys went through the in-cell editor, which stands over the cell with the focus.
    TgdEditGridControl& editor = s.grid->TextControl();
    EXPECT_TRUE(editor.Visible());
    EXPECT_TRUE(editor.Focused());
    EXPECT_EQ(editor.Box().Text(), "ab");
    fw::TRect cell = s.grid->CellBounds(s.grid->Col(), s.grid->Row());
    EXPECT_EQ(editor.Control().Left(), cell.Left + 3);
    EXPECT_EQ(editor.Control().Top(), cell.Top);
    s.log.clear();
    s.Key(fw::VK_TAB);
    EXPECT_EQ(s.log, (V{"EndCellEdit 1,1", "ColChanged 1,2", "CellChanged"}));
    EXPECT_EQ(s.grid->CurrentDataCol(), 2);
    s.log.clear();
    s.Type("x");
    EXPECT_EQ(s.log, (V{"StartCellEdit 2,1", "CellEdit 2,1"}));  // the row edit is already open
    s.log.clear();
    s.Key(fw::VK_DOWN);
    EXPECT_EQ(s.log, (V{"EndCellEdit 2,1", "EndRowEdit 1", "RowChanged 1,2", "CellChanged"}));
    EXPECT_TRUE(s.grid->RowChangedMark(1));
    EXPECT_FALSE(s.grid->RowChangedMark(2));
    // Switching the indicator to resetting (or off) forgets the marks of the ended row edits.
    for (TgdRowChangedIndicator reset : {TgdRowChangedIndicator::riAutoReset, TgdRowChangedIndicator::riOff}) {
        s.Type("y");
        s.Key(fw::VK_UP);
        ASSERT_TRUE(s.grid->RowChangedMark(2));
        s.grid->SetRowChangedIndicator(reset);
        s.grid->SetRowChangedIndicator(TgdRowChangedIndicator::riOn);
        EXPECT_FALSE(s.grid->RowChangedMark(1));
        EXPECT_FALSE(s.grid->RowChangedMark(2));
        s.Key(fw::VK_DOWN);
    }
}

TEST(DataGridEdit, TheFirstKeyReplacesTheCellTextAndMaxLengthHolds) {
    Sheet s;
    s.data[std::make_pair(1, 1)] = "Adams";
    s.grid->GetCol(1)->SetMaxLength(3);
    s.Type("Lee");
    EXPECT_EQ(s.data[std::make_pair(1, 1)], "Lee");
    s.Type("s");  // a fourth character is refused
    EXPECT_EQ(s.grid->TextControl().Box().Text(), "Lee");
    s.Key(fw::VK_BACK);
    EXPECT_EQ(s.data[std::make_pair(1, 1)], "Le");
}

TEST(DataGridEdit, TheCurrentCellReportsTheEditorsSelection) {
    Sheet s;
    s.data[std::make_pair(1, 1)] = "Adams";
    s.Type("Lee");
    TgdCurrentCell& cell = s.grid->CurrentCell();
    EXPECT_EQ(cell.SelStart(), 3);
    EXPECT_EQ(cell.SelLength(), 0);
    TgdGridEditBox& box = s.grid->TextControl().Box();
    box.SetSelStartChars(1);
    box.SetSelLengthChars(2);
    EXPECT_EQ(cell.SelStart(), 1);
    EXPECT_EQ(cell.SelLength(), 2);
    s.Key(fw::VK_HOME, fw::TShiftState{fw::ssShift});
    EXPECT_EQ(cell.SelStart(), 0);
    EXPECT_EQ(cell.SelLength(), 1);
    EXPECT_FALSE(cell.AllTextSelected());
}

TEST(DataGridEdit, EscapeAfterThreeKeysRestoresTheText) {
    Sheet s;
    s.data[std::make_pair(1, 1)] = "Adams";
    s.Type("xyz");
    EXPECT_EQ(s.data[std::make_pair(1, 1)], "xyz");
    s.log.clear();
    s.Key(fw::VK_ESCAPE);
    // The undo events, then the value going back to the owner.
    EXPECT_EQ(s.log, (V{"UndoCellEdit 1,1", "UndoRowEdit 1", "CellEdit 1,1"}));
    EXPECT_EQ(s.data[std::make_pair(1, 1)], "Adams");
    EXPECT_EQ(s.grid->TextControl().Box().Text(), "Adams");
    EXPECT_FALSE(s.grid->CellIsEdited());
    EXPECT_FALSE(s.grid->RowIsEdited());
    // A second Escape finds nothing to undo.
    s.log.clear();
    s.Key(fw::VK_ESCAPE);
    EXPECT_TRUE(s.log.empty());
    // Escape in a cell whose row already finished a cell edit undoes that cell only.
    s.Type("p");
    s.Key(fw::VK_TAB);
    s.Type("q");
    s.log.clear();
    s.Key(fw::VK_ESCAPE);
    EXPECT_EQ(s.log, (V{"UndoCellEdit 2,1", "CellEdit 2,1"}));
    EXPECT_TRUE(s.grid->RowIsEdited());
}

// Whatever undoes a cell's edit (Esc or Ctrl+Z in the text editor, Esc on a check box, Esc
// after the program set the value), the owner that took each change through OnCellEdit is told
// of the value going back, so that it keeps what it kept before the edit; the cell, its current
// value and the editor show that value, also after the cell was left and entered again.
TEST(DataGridEdit, AnUndoneEditGivesTheOwnerBackTheCellsOldValue) {
    struct Case {
        const char* name;
        bool check;                          // the cell is a check box
        std::function<void(Sheet&)> edit;    // the teacher's (or the program's) change
        std::function<void(Sheet&)> undo;
    };
    const auto esc = [](Sheet& s) { s.Key(fw::VK_ESCAPE); };
    const Case cases[] = {
        {"three keys, Esc", false, [](Sheet& s) { s.Type("xyz"); }, esc},
        {"three keys, Ctrl+Z", false, [](Sheet& s) { s.Type("xyz"); },
         [](Sheet& s) { s.Key('Z', fw::TShiftState{fw::ssCtrl}); }},
        {"End, three keys added, Esc", false,
         [](Sheet& s) {
             s.Type("x");
             s.Key(fw::VK_ESCAPE);
             s.Key(fw::VK_END);
             s.Type("xyz");
         },
         esc},
        {"a value set by the program, Esc", false,
         [](Sheet& s) { s.grid->CurrentCell().SetValue(TgdVariant("xyz"), true, true, true); }, esc},
        {"a check box pressed, Esc", true, [](Sheet& s) { s.Key(fw::VK_SPACE); }, esc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet s;
        TgdGrid& g = *s.grid;
        const std::string old = c.check ? "1" : "Adams";
        s.data[std::make_pair(1, 1)] = old;
        if (c.check) {
            g.GetCol(1)->SetControlType(TgdControlType::ctCheck);
            g.OnCellLoaded = [&s](fw::TObject*, int32_t col, int32_t row, TgdVariant& v) {
                auto it = s.data.find({col, row});
                if (it != s.data.end()) v = TgdVariant(static_cast<int32_t>(fw::StrToInt(it->second)));
            };
            g.SetCurrentDataRow(2);
            g.SetCurrentDataRow(1);
        }
        c.edit(s);
        ASSERT_NE(s.data[std::make_pair(1, 1)], old) << "the change reached the owner";
        // A window reading the cell while the teacher types.
        ASSERT_NE(fw::VarToStr(g.CurrentCell().Value().Value()), old);
        s.log.clear();
        c.undo(s);
        EXPECT_EQ(s.data[std::make_pair(1, 1)], old);
        EXPECT_EQ(s.log.back(), "CellEdit 1,1");
        EXPECT_FALSE(g.CellIsEdited());
        EXPECT_EQ(fw::VarToStr(g.CurrentCell().Value().Value()), old);
        EXPECT_EQ(fw::VarToStr(g.GetCellValue(1, 1).Value()), old);
        if (c.check)
            EXPECT_EQ(g.CheckControl().Box().State(), csChecked);
        else
            EXPECT_EQ(g.TextControl().Box().Text(), old);
        // Left and entered again, the cell shows what the owner keeps.
        g.SetCurrentDataRow(2);
        g.SetCurrentDataRow(1);
        EXPECT_EQ(fw::VarToStr(g.GetCellValue(1, 1).Value()), old);
        EXPECT_EQ(s.data[std::make_pair(1, 1)], old);
    }
}

// Esc in a cell whose row already finished another cell's edit gives back that cell only: the
// finished cell keeps its new value with the owner, the undone one its old.
TEST(DataGridEdit, AnUndoneCellAfterAFinishedOneGivesBackThatCellOnly) {
    Sheet s;
    s.data[std::make_pair(1, 1)] = "Adams";
    s.data[std::make_pair(2, 1)] = "Baker";
    s.Type("p");
    s.Key(fw::VK_TAB);
    s.Type("q");
    s.Key(fw::VK_ESCAPE);
    EXPECT_EQ(s.data[std::make_pair(1, 1)], "p");
    EXPECT_EQ(s.data[std::make_pair(2, 1)], "Baker");
    EXPECT_EQ(s.grid->TextControl().Box().Text(), "Baker");
    // Typing the cell's own text again and undoing it tells the owner nothing more.
    s.Key(fw::VK_END);
    s.Type("x");
    s.Key(fw::VK_BACK);
    s.log.clear();
    s.Key(fw::VK_ESCAPE);
    EXPECT_EQ(s.log, (V{"UndoCellEdit 2,1"}));
    EXPECT_EQ(s.data[std::make_pair(2, 1)], "Baker");
}

// With the grid keeping its own values, undoing the row puts back every cell of it, also a
// cell whose edit had already ended; ending the row keeps them.
TEST(DataGridEdit, ARowUndoPutsBackTheStoredRow) {
    Sheet s;
    TgdGrid& g = *s.grid;
    g.OnCellLoaded = nullptr;
    g.SetStoreData(true);
    g.SetCellValue(1, 1, TgdVariant("Adams"));
    g.SetCellValue(2, 1, TgdVariant("Baker"));
    auto stored = [&](int c, int r) { return fw::VarToStr(g.Store()->GetCell(c, r).Value()); };
    s.Type("p");
    s.Key(fw::VK_TAB);
    s.Type("q");
    EXPECT_EQ(stored(1, 1), "p");
    EXPECT_EQ(stored(2, 1), "q");
    s.Key(fw::VK_ESCAPE);  // the cell only
    EXPECT_EQ(stored(1, 1), "p");
    EXPECT_EQ(stored(2, 1), "Baker");
    s.log.clear();
    s.Key(fw::VK_ESCAPE);  // now the row
    EXPECT_EQ(s.log, (V{"UndoRowEdit 1"}));
    EXPECT_EQ(stored(1, 1), "Adams");
    EXPECT_EQ(stored(2, 1), "Baker");
    // A row edit that ends keeps its values; the next row's undo leaves them alone.
    s.Type("r");
    s.Key(fw::VK_DOWN);
    s.Type("s");
    s.Key(fw::VK_ESCAPE);
    EXPECT_EQ(stored(2, 1), "r");
    EXPECT_EQ(stored(2, 2), "");
}

// Hiding the current column ends its edit first, for its own cell, and a refused end keeps
// it shown; hiding the current row moves the current cell off it.
TEST(DataGridEdit, HidingTheCurrentColumnOrRowEndsTheEditAndMovesTheCell) {
    Sheet s;
    TgdGrid& g = *s.grid;
    bool refuse = true;
    g.OnEndCellEdit = [&](fw::TObject*, int32_t c, int32_t r, bool& cancel) {
        s.Log("EndCellEdit", c, r);
        cancel = refuse;
    };
    s.Type("abc");
    s.log.clear();
    g.GetCol(1)->SetVisible(false);
    EXPECT_EQ(s.log, (V{"EndCellEdit 1,1"}));
    EXPECT_TRUE(g.GetCol(1)->Visible());  // the edit could not end: the column stays
    EXPECT_EQ(g.CurrentDataCol(), 1);
    EXPECT_TRUE(g.CellIsEdited());
    refuse = false;
    s.log.clear();
    g.GetCol(1)->SetVisible(false);
    EXPECT_EQ(s.log, (V{"EndCellEdit 1,1", "ColChanged 1,2", "CellChanged"}));
    EXPECT_FALSE(g.GetCol(1)->Visible());
    EXPECT_EQ(g.CurrentDataCol(), 2);
    EXPECT_FALSE(g.CellIsEdited());
    EXPECT_EQ(s.data[std::make_pair(1, 1)], "abc");
    EXPECT_EQ(s.data.count(std::make_pair(2, 1)), 0u);
    // The current row: its edit ends and the cell goes to the next shown row.
    s.Type("d");
    s.log.clear();
    g.SetRowVisible(1, false);
    EXPECT_EQ(s.log, (V{"EndCellEdit 2,1", "EndRowEdit 1", "RowChanged 1,2", "CellChanged"}));
    EXPECT_EQ(g.CurrentDataRow(), 2);
    s.log.clear();
    s.Type("e");
    EXPECT_EQ(s.log, (V{"StartCellEdit 2,2", "StartRowEdit 2", "CellEdit 2,2"}));
}

TEST(DataGridEdit, CheckBoxesCycleWithAndWithoutGrayed) {
    Sheet s;
    TgdGrid& g = *s.grid;
    g.GetCol(1)->SetControlType(TgdControlType::ctCheck);
    g.SetCurrentDataRow(2);  // the check box comes with the move
    std::vector<int> states;
    g.OnCellEdit = [&](fw::TObject*, int32_t, int32_t, bool) { states.push_back(g.EditValue().Value().AsInteger()); };
    s.Type("   ");
    EXPECT_EQ(states, (std::vector<int>{csUnchecked, csChecked, csUnchecked}));  // an empty value starts grayed
    EXPECT_TRUE(g.CheckControl().Visible());
    states.clear();
    g.GetCol(1)->SetAllowGrayed(true);
    g.SetCurrentDataRow(3);
    s.data[std::make_pair(1, 3)] = "";
    s.Type("   ");
    EXPECT_EQ(states, (std::vector<int>{csUnchecked, csChecked, csGrayed}));
    // With check-box values the value is the text of the state.
    g.GetCol(1)->SetCheckBoxValues("Yes|No");
    g.GetCol(1)->SetAllowGrayed(false);
    g.SetCurrentDataRow(4);
    std::vector<std::string> texts;
    g.OnCellEdit = [&](fw::TObject*, int32_t, int32_t, bool) { texts.push_back(fw::VarToStr(g.EditValue().Value())); };
    s.Type("  ");
    EXPECT_EQ(texts, (std::vector<std::string>{"No", "Yes"}));
}

// Escape on a check-box cell after another cell of the row was finished undoes that cell
// alone: the stored number comes back as a number, so the box shows checked, not grayed.
TEST(DataGridEdit, EscapeOnACheckCellPutsBackItsNumber) {
    Sheet s;
    TgdGrid& g = *s.grid;
    // The grid keeps the values itself.
    g.OnCellLoaded = nullptr;
    g.OnCellEdit = nullptr;
    g.SetStoreData(true);
    g.GetCol(2)->SetControlType(TgdControlType::ctCheck);
    g.SetCellValue(2, 1, TgdVariant(1));
    s.Type("a");
    s.Key(fw::VK_TAB);
    ASSERT_EQ(g.CurrentDataCol(), 2);
    s.Key(fw::VK_SPACE);
    ASSERT_EQ(g.Store()->GetCell(2, 1).Value().AsInteger(), csUnchecked);
    s.log.clear();
    s.Key(fw::VK_ESCAPE);
    EXPECT_EQ(s.log, (V{"UndoCellEdit 2,1"}));
    EXPECT_EQ(g.Store()->GetCellType(2, 1), cstInteger);
    EXPECT_EQ(g.CheckControl().Box().State(), csChecked);
    g.SetCurrentDataCol(3);
    const TgdVariant left = g.GetCellValue(2, 1);
    ASSERT_TRUE(left.IsInteger());
    EXPECT_EQ(left.Value().AsInteger(), csChecked);
    // Coming back, the box shows the stored number: checked.
    g.SetCurrentDataCol(2);
    EXPECT_EQ(g.CheckControl().Box().State(), csChecked);
    // The text typed in the finished cell stays.
    EXPECT_EQ(fw::VarToStr(g.GetCellValue(1, 1).Value()), "a");
}

// Editing needs an editing mode, nothing selected and a data cell: otherwise BeginEdit
// answers false and starts no edit.
TEST(DataGridEdit, BeginEditNeedsAnEditingModeNothingSelectedAndData) {
    struct Case {
        const char* name;
        std::function<void(TgdGrid&)> setup;
    };
    const Case cases[] = {
        {"rows selected", [](TgdGrid& g) { g.SelectRowRange(2, 3, false, true); }},
        {"columns selected", [](TgdGrid& g) { g.SelectColRange(2, 3, true); }},
        {"a cell range", [](TgdGrid& g) { g.StartRange(2, 2); g.ExtendRange(3, 3); }},
        {"browsing", [](TgdGrid& g) { g.SetGridMode(TgdGridMode::gmBrowse); }},
        {"a list box", [](TgdGrid& g) { g.SetGridMode(TgdGridMode::gmListBox); }},
        {"no rows", [](TgdGrid& g) { g.SetRows(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet s;
        TgdGrid& g = *s.grid;
        c.setup(g);
        s.log.clear();
        EXPECT_FALSE(g.BeginEdit());
        EXPECT_FALSE(g.CellIsEdited());
        EXPECT_FALSE(g.RowIsEdited());
        EXPECT_EQ(s.log, V{});
    }
    // With nothing selected the same grid starts the edit, once.
    Sheet s;
    EXPECT_TRUE(s.grid->BeginEdit());
    EXPECT_TRUE(s.grid->BeginEdit());
    EXPECT_EQ(s.log, (V{"StartCellEdit 1,1", "StartRowEdit 1"}));
}

// A list box reports a move to another column as a cell change only: it has no current
// column of its own to report.
TEST(DataGridEdit, AListBoxReportsAColumnMoveAsACellChangeOnly) {
    Sheet s;
    TgdGrid& g = *s.grid;
    g.SetGridMode(TgdGridMode::gmListBox);
    s.log.clear();
    g.SetCurrentDataCol(3);
    g.SetCurrentDataRow(2);
    EXPECT_EQ(s.log, (V{"CellChanged", "RowChanged 1,2", "CellChanged"}));
}

TEST(DataGridEdit, OneClickOnACheckBoxCellChangesIt) {
    Sheet s;
    TgdGrid& g = *s.grid;
    g.GetCol(2)->SetControlType(TgdControlType::ctCheck);
    s.data[{2, 3}] = "0";
    s.data[{2, 4}] = "1";
    // The boxes' values come as numbers.
    g.OnCellLoaded = [&](fw::TObject*, int32_t c, int32_t r, TgdVariant& v) {
        auto it = s.data.find({c, r});
        if (it == s.data.end()) return;
        v = c == 2 ? TgdVariant(static_cast<int32_t>(std::stoi(it->second))) : TgdVariant(it->second);
    };
    auto click = [&](int col, int row) {
        const fw::TRect r = g.CellBounds(g.DataToDisplayCol(col), g.DataToDisplayRow(row));
        s.driver.ClickAt(g, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        s.driver.ProcessMessages();
    };
    // The press makes the cell current and the same click ticks the box; the next clicks land
    // on the box itself.
    click(2, 3);
    EXPECT_EQ(g.CurrentDataRow(), 3);
    EXPECT_EQ(s.data[std::make_pair(2, 3)], "1");
    click(2, 3);
    EXPECT_EQ(s.data[std::make_pair(2, 3)], "0");
    click(2, 4);
    EXPECT_EQ(s.data[std::make_pair(2, 4)], "0");
    // A press on a text cell changes nothing of the kind, nor does one on a read-only box.
    click(1, 4);
    EXPECT_EQ(s.data[std::make_pair(2, 4)], "0");
    g.SetCellReadOnly(2, 3, TgdReadOnly::roOn);
    click(2, 3);
    EXPECT_EQ(s.data[std::make_pair(2, 3)], "0");
}

TEST(DataGridEdit, EnterOnTheLastCellEndsTheEditAndSelectsTheText) {
    Sheet s;
    TgdGrid& g = *s.grid;
    g.SetCols(2);
    g.SetRows(1);
    g.SetCurrentDataCol(2);
    s.Type("ok");
    s.log.clear();
    s.Key(fw::VK_RETURN);
    EXPECT_EQ(s.log, (V{"EndCellEdit 2,1", "EndRowEdit 1"}));
    EXPECT_EQ(g.CurrentDataCol(), 2);
    EXPECT_TRUE(g.TextControl().Box().WholeTextSelected());
    // Enter elsewhere moves on like Tab.
    g.SetCurrentDataCol(1);
    s.Key(fw::VK_RETURN);
    EXPECT_EQ(g.CurrentDataCol(), 2);
}

TEST(DataGridEdit, InsertRowTurnsIntoADataRowAndBack) {
    Sheet s;
    TgdGrid& g = *s.grid;
    g.SetRows(2);
    std::vector<std::string> ev;
    g.OnRowCountChanged = [&](fw::TObject*, int32_t o, int32_t n) { ev.push_back("Count " + std::to_string(o) + "," + std::to_string(n)); };
    g.OnInsertRow = [&](fw::TObject*, int32_t r, bool) { ev.push_back("Insert " + std::to_string(r)); };
    g.OnDeleteRow = [&](fw::TObject*, int32_t r, bool) { ev.push_back("Delete " + std::to_string(r)); };
    g.SetGridMode(TgdGridMode::gmEditInsert);
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.RowCount(), 4);
    EXPECT_TRUE(ev.empty());
    // The blank row is painted without asking the window for values.
    int32_t lastAsked = 0;
    g.OnCellLoaded = [&](fw::TObject*, int32_t, int32_t r, TgdVariant&) { lastAsked = std::max(lastAsked, r); };
    g.Invalidate();
    g.PaintBuffer();
    EXPECT_EQ(lastAsked, 2);
    g.SetCurrentDataRow(2);
    s.Key(fw::VK_DOWN);  // onto the blank row, and off it again untouched
    EXPECT_EQ(ev, (V{"Count 2,3", "Insert 3"}));
    s.Key(fw::VK_UP);
    EXPECT_EQ(ev, (V{"Count 2,3", "Insert 3", "Count 3,2", "Delete 3"}));
    EXPECT_EQ(g.Rows(), 2);
    // Typing in the new row keeps it and adds a fresh blank row below.
    ev.clear();
    s.Key(fw::VK_DOWN);
    s.Type("new");
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.RowCount(), 5);
    s.Key(fw::VK_UP);
    EXPECT_EQ(g.Rows(), 3);
    g.SetGridMode(TgdGridMode::gmEdit);
    EXPECT_EQ(g.RowCount(), 4);
}

// Rows set by the program while the current cell stands on the row that entering the insert
// row made: every row is the program's, and a fresh insert row follows them.
TEST(DataGridEdit, RowsSetOnTheFormerInsertRowKeepAnInsertRow) {
    for (int32_t rows : {5, 3}) {
        SCOPED_TRACE(rows);
        Sheet s;
        TgdGrid& g = *s.grid;
        g.SetRows(3);
        g.SetGridMode(TgdGridMode::gmEditInsert);
        g.SetCurrentDataRow(3);
        s.Key(fw::VK_DOWN);  // onto the blank row: it becomes data row 4
        ASSERT_EQ(g.Rows(), 4);
        ASSERT_EQ(g.InsertRowCount(), 0);
        std::vector<std::string> ev;
        g.OnRowCountChanged = [&](fw::TObject*, int32_t o, int32_t n) { ev.push_back("Count " + std::to_string(o) + "," + std::to_string(n)); };
        g.OnDeleteRow = [&](fw::TObject*, int32_t r, bool) { ev.push_back("Delete " + std::to_string(r)); };
        g.SetRows(rows);
        EXPECT_EQ(ev, (V{"Count 4," + std::to_string(rows)}));
        EXPECT_EQ(g.Rows(), rows);
        EXPECT_EQ(g.RowCount(), rows + 2);
        EXPECT_TRUE(g.IsInsertRow(rows + 1));
        // The program's last row is no untouched new row: stepping onto it and off keeps it.
        ev.clear();
        g.SetCurrentDataRow(rows);
        g.SetCurrentDataRow(1);
        EXPECT_TRUE(ev.empty());
        EXPECT_EQ(g.Rows(), rows);
    }
}

TEST(DataGridEdit, GoToInsertRowMovesOntoTheBlankRowOnlyWhenThereIsOne) {
    Sheet s;
    TgdGrid& g = *s.grid;
    g.SetRows(2);
    EXPECT_FALSE(g.GoToInsertRow(1));  // no insert row outside gmEditInsert
    g.SetGridMode(TgdGridMode::gmEditInsert);
    std::vector<std::string> ev;
    g.OnInsertRow = [&](fw::TObject*, int32_t r, bool) { ev.push_back("Insert " + std::to_string(r)); };
    g.SetErrorReporting(true);
    EXPECT_THROW(g.GoToInsertRow(g.Cols() + 1), fw::Exception);
    g.SetErrorReporting(false);
    EXPECT_FALSE(g.GoToInsertRow(0));
    EXPECT_EQ(g.CurrentDataRow(), 1);
    ASSERT_TRUE(g.GoToInsertRow(2));
    EXPECT_EQ(g.CurrentDataCol(), 2);
    EXPECT_EQ(g.CurrentDataRow(), 3);
    EXPECT_EQ(ev, (V{"Insert 3"}));
    EXPECT_FALSE(g.GoToInsertRow(1));  // already on it
}

TEST(DataGridEdit, AFailingOrReenteredEndOfEditKeepsTheCellAndRunsOnce) {
    Sheet s;
    TgdGrid& g = *s.grid;
    int calls = 0;
    std::vector<std::string> shown;
    fw::EnsureApplication()->OnException = [&](fw::TObject*, const std::exception& e) { shown.push_back(e.what()); };
    g.OnEndCellEdit = [&](fw::TObject*, int32_t, int32_t, bool&) {
        ++calls;
        // What a message box taking the focus would cause: a second end of edit.
        EXPECT_FALSE(g.EndCellEdit(true));
        if (calls == 1) throw fw::Exception("Marks must be between 0 and 100");
    };
    s.Type("150");
    s.Key(fw::VK_TAB);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(g.CurrentDataCol(), 1);  // kept in the cell
    EXPECT_TRUE(g.CellIsEdited());
    EXPECT_EQ(shown, (std::vector<std::string>{"Marks must be between 0 and 100"}));
    s.Key(fw::VK_TAB);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(g.CurrentDataCol(), 2);
    fw::EnsureApplication()->OnException = nullptr;
}

TEST(DataGridEdit, CurrentCellByDataPosition) {
    Sheet s;
    TgdGrid& g = *s.grid;
    g.SetCurrentDataRow(3);
    EXPECT_EQ(g.CurrentDataRow(), 3);
    EXPECT_EQ(s.log, (V{"RowChanged 1,3", "CellChanged"}));
    s.log.clear();
    g.SetCurrentDataRow(3);
    g.SetCurrentDataRow(99);
    EXPECT_TRUE(s.log.empty());
    g.GetCol(2)->SetReadOnly(true);
    s.Key(fw::VK_RIGHT);
    EXPECT_EQ(g.CurrentDataCol(), 3);  // the read-only column is skipped
}

TEST(DataGridEdit, EnterAndEscapeStayWithTheGridWhileItEdits) {
    Sheet s;
    int okClicks = 0, cancelClicks = 0;
    auto* ok = new fw::TButton(&s.form);
    ok->SetParent(&s.form);
    ok->SetBounds(500, 10, 60, 24);
    ok->SetDefault(true);
    ok->OnClick = [&](fw::TObject*) { ++okClicks; };
    auto* cancel = new fw::TButton(&s.form);
    cancel->SetParent(&s.form);
    cancel->SetBounds(500, 40, 60, 24);
    cancel->SetCancel(true);
    cancel->OnClick = [&](fw::TObject*) { ++cancelClicks; };
    s.driver.Focus(*s.grid);
    s.Key(fw::VK_RETURN);  // moves to the next cell
    EXPECT_EQ(s.grid->CurrentDataCol(), 2);
    s.Type("ab");
    s.Key(fw::VK_ESCAPE);  // undoes the typing
    EXPECT_EQ(s.grid->TextControl().Box().Text(), "");
    EXPECT_EQ(okClicks, 0);
    EXPECT_EQ(cancelClicks, 0);
    s.Key(fw::VK_ESCAPE);  // nothing left to undo: the form's cancel button
    EXPECT_EQ(cancelClicks, 1);
}

TEST(DataGridEdit, TabAndEnterAtARowsEndWrapToTheNextRowsFirstEnterableCell) {
    struct Case {
        uint16_t key;
        bool wrap;
        int32_t fixedData;  // fixed data columns before the enterable ones
        int32_t col, row;   // where the cell ends up, as data positions
    };
    const Case cases[] = {
        {fw::VK_TAB, true, 0, 1, 2},
        {fw::VK_RETURN, true, 0, 1, 2},
        {fw::VK_TAB, true, 1, 2, 2},
        {fw::VK_TAB, false, 0, 3, 1},
    };
    for (const Case& c : cases) {
        Sheet s;
        TgdGrid& g = *s.grid;
        g.SetCols(3);
        g.SetRows(3);
        g.SetFixedColCount(c.fixedData);
        g.SetTabRowWrap(c.wrap);
        g.SetCurrentDataCol(3);
        s.Type("7");
        uint16_t key = c.key;
        s.grid->KeyDown(key, {});
        EXPECT_EQ(g.CurrentDataCol(), c.col) << c.key << " wrap " << c.wrap << " fixed " << c.fixedData;
        EXPECT_EQ(g.CurrentDataRow(), c.row) << c.key << " wrap " << c.wrap << " fixed " << c.fixedData;
        // Tab belongs to the grid even where it cannot move: it is consumed, not passed on.
        if (c.key == fw::VK_TAB) {
            EXPECT_EQ(key, 0) << "wrap " << c.wrap;
        }
    }
}

TEST(DataGridEdit, EscapeInTheBlankInsertRowTakesAwayTheRowTypingAdded) {
    Sheet s;
    TgdGrid& g = *s.grid;
    g.SetRows(2);
    g.SetGridMode(TgdGridMode::gmEditInsert);
    g.SetCurrentDataRow(2);
    s.Key(fw::VK_DOWN);  // onto the blank row: it becomes data row 3
    ASSERT_EQ(g.Rows(), 3);
    ASSERT_EQ(g.RowCount(), 4);
    s.Type("new");       // typing there appends a fresh blank row below
    ASSERT_EQ(g.RowCount(), 5);
    s.Key(fw::VK_ESCAPE);
    EXPECT_EQ(g.RowCount(), 4);  // the row the typing added is gone again
    EXPECT_EQ(g.CurrentDataRow(), 3);
    EXPECT_FALSE(g.RowIsEdited());
    s.Key(fw::VK_UP);  // and the untouched new row goes when it is left
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.RowCount(), 4);
}

// Esc on the blank row at the end of gmEditInsert, however the teacher came there, goes back
// to the last data row in the same column, and the untouched row is the insert row again; the
// form's cancel button does not take that Esc.
TEST(DataGridEdit, EscapeOnTheBlankInsertRowGoesBackToTheLastDataRow) {
    struct Case {
        const char* how;
        std::function<void(Sheet&)> reach;
        int32_t back = 2;  // the data row Esc goes back to
    } cases[] = {
        {"Down from the last data row", [](Sheet& s) { s.grid->SetCurrentDataRow(2); s.Key(fw::VK_DOWN); }},
        {"Down from the last shown data row, a hidden one below it",
         [](Sheet& s) {
             s.grid->SetRowVisible(2, false);
             s.grid->SetCurrentDataRow(1);
             s.Key(fw::VK_DOWN);
         },
         1},
        {"Down, with the editor shown only while editing",
         [](Sheet& s) {
             s.grid->SetAlwaysShowEditor(false);
             s.grid->SetCurrentDataRow(2);
             s.Key(fw::VK_DOWN);
             ASSERT_FALSE(s.grid->TextControl().Focused());
         }},
        {"the program's GoToInsertRow", [](Sheet& s) { ASSERT_TRUE(s.grid->CurrentCell().GoToInsertRow(2)); }},
        {"Ctrl+End with every data row read-only",
         [](Sheet& s) {
             s.grid->SetRowReadOnly(1, true);
             s.grid->SetRowReadOnly(2, true);
             s.Key(fw::VK_END, fw::TShiftState{fw::ssCtrl});
         }},
        {"typing there, Esc undoing it, then Esc",
         [](Sheet& s) {
             s.grid->SetCurrentDataRow(2);
             s.Key(fw::VK_DOWN);
             s.Type("new");
             s.Key(fw::VK_ESCAPE);
             ASSERT_EQ(s.grid->CurrentDataRow(), 3) << "the first Esc only undoes";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Sheet s;
        TgdGrid& g = *s.grid;
        g.SetRows(2);
        g.SetGridMode(TgdGridMode::gmEditInsert);
        int cancelClicks = 0;
        auto* cancel = new fw::TButton(&s.form);
        cancel->SetParent(&s.form);
        cancel->SetBounds(500, 40, 60, 24);
        cancel->SetCancel(true);
        cancel->OnClick = [&](fw::TObject*) { ++cancelClicks; };
        g.SetCurrentDataCol(2);
        c.reach(s);
        ASSERT_EQ(g.CurrentDataRow(), 3);
        ASSERT_EQ(g.Rows(), 3);
        const int32_t col = g.CurrentDataCol();
        std::vector<std::string> ev;
        g.OnDeleteRow = [&](fw::TObject*, int32_t r, bool) { ev.push_back("Delete " + std::to_string(r)); };
        g.OnRowChanged = [&](fw::TObject*, int32_t o, int32_t n) {
            ev.push_back("RowChanged " + std::to_string(o) + "," + std::to_string(n));
        };
        s.Key(fw::VK_ESCAPE);
        EXPECT_EQ(g.CurrentDataRow(), c.back);
        EXPECT_EQ(g.CurrentDataCol(), col);
        EXPECT_EQ(g.Rows(), 2);
        EXPECT_EQ(g.RowCount(), 4) << "the blank row is the insert row again";
        EXPECT_EQ(ev, (V{"Delete 3", "RowChanged 3," + std::to_string(c.back)}));
        EXPECT_EQ(cancelClicks, 0);
    }
}

TEST(DataGridEdit, PageKeysMoveByThePageAndCtrlHomeEndGoToTheEnterableEnds) {
    Sheet s;
    TgdGrid& g = *s.grid;
    g.SetRows(40);
    g.SetCols(4);
    g.GetCol(1)->SetReadOnly(true);
    g.GetCol(4)->SetReadOnly(true);
    // A page is the rows shown in full.
    const int32_t page = g.VisibleRowCount();
    ASSERT_GT(page, 2);
    g.SetCurrentDataCol(2);
    s.Key(fw::VK_NEXT);
    EXPECT_EQ(g.CurrentDataRow(), 1 + page);
    EXPECT_EQ(g.CurrentDataCol(), 2);
    s.Key(fw::VK_NEXT);
    const int32_t row = g.CurrentDataRow();
    EXPECT_EQ(row, 1 + 2 * page);
    s.Key(fw::VK_PRIOR);
    EXPECT_EQ(g.CurrentDataRow(), row - page);
    s.Key(fw::VK_END, fw::TShiftState{fw::ssCtrl});
    EXPECT_EQ(g.CurrentDataCol(), 3);  // the read-only last column is passed over
    EXPECT_EQ(g.CurrentDataRow(), 40);
    s.Key(fw::VK_HOME, fw::TShiftState{fw::ssCtrl});
    EXPECT_EQ(g.CurrentDataCol(), 2);
    EXPECT_EQ(g.CurrentDataRow(), 1);
}

// Fixed data rows hold the current cell while editing or browsing, and in a list only with
// SelectFixed: the keys that go to the first row or a page up reach them as Up does.
TEST(DataGridEdit, KeysToTheFirstRowReachTheFixedDataRows) {
    const fw::TShiftState ctrl{fw::ssCtrl};
    struct Case {
        const char* what;
        TgdGridMode mode;
        bool selectFixed;
        uint16_t key;
        fw::TShiftState shift;
        int32_t from, want;
    } cases[] = {
        {"Up", TgdGridMode::gmEdit, false, fw::VK_UP, {}, 3, 2},
        {"Ctrl+Up", TgdGridMode::gmEdit, false, fw::VK_UP, ctrl, 5, 1},
        {"Ctrl+Home", TgdGridMode::gmEdit, false, fw::VK_HOME, ctrl, 5, 1},
        {"PgUp", TgdGridMode::gmEdit, false, fw::VK_PRIOR, {}, 5, 1},
        {"Ctrl+Home while browsing", TgdGridMode::gmBrowse, false, fw::VK_HOME, ctrl, 5, 1},
        {"PgUp in a list", TgdGridMode::gmListBox, false, fw::VK_PRIOR, {}, 5, 3},
        {"PgUp in a list with SelectFixed", TgdGridMode::gmListBox, true, fw::VK_PRIOR, {}, 5, 1},
        {"Ctrl+Home in a list", TgdGridMode::gmListBox, false, fw::VK_HOME, ctrl, 5, 3},
        {"Ctrl+Home in a list with SelectFixed", TgdGridMode::gmListBox, true, fw::VK_HOME, ctrl, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sheet s;
        TgdGrid& g = *s.grid;
        g.SetCols(3);
        g.SetRows(8);
        g.SetFixedRowCount(2);
        g.SetGridMode(c.mode);
        g.SetSelectFixed(c.selectFixed);
        g.SetCurrentDataCol(2);
        g.SetCurrentDataRow(c.from);
        ASSERT_EQ(g.CurrentDataRow(), c.from);
        s.Key(c.key, c.shift);
        EXPECT_EQ(g.CurrentDataRow(), c.want);
    }
}
}  // namespace data_grid_edit_test
