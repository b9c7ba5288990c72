// The grid's cell editors hold what the teacher typed: a letter typed, composed or pasted
// into a text, combo or spin cell is taken when cp1252 has it, and refused with a beep, the
// cell keeping its value, when it has not. A paste holding any such letter is refused whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <string>
#include <vector>

#include "framework/widgets/keys.h"
#include "framework/widgets/messages.h"
#include "grid/datagrid/data_grid.h"
#include "grid_on_form.h"
#include "support/ui/foreign_letters.h"

namespace cell_text_code_page_test {

using namespace grid;
using testsupport::BeepCount;
using testsupport::LetterCase;
using testsupport::LetterCases;
using testsupport::LetterWay;

namespace {

// The cell kinds: column 1 plain text, 2 a combo (its list's button), 3 a spin cell.
enum class Cell { Text = 1, Combo = 2, Spin = 3 };
const char* CellName(Cell c) { return c == Cell::Text ? "text cell" : c == Cell::Combo ? "combo cell" : "spin cell"; }

enum class Way { Typed, Composed, CtrlV, ShiftInsert, PasteMessage };
const char* WayName(Way w) {
    switch (w) {
    case Way::Typed: return "typed";
    case Way::Composed: return "composed";
    case Way::CtrlV: return "Ctrl+V";
    case Way::ShiftInsert: return "Shift+Insert";
    case Way::PasteMessage: return "WM_PASTE";
    }
    return "";
}
bool IsPaste(Way w) { return w == Way::CtrlV || w == Way::ShiftInsert || w == Way::PasteMessage; }

struct Row {
    Cell cell;
    Way way;
    const char* utf8;
    std::string expected;  // the cell's value after the row is left ("Ann Lee" when refused)
    int beeps;
};

std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (Cell c : {Cell::Text, Cell::Combo, Cell::Spin})
        for (Way w : {Way::Typed, Way::Composed, Way::CtrlV, Way::ShiftInsert, Way::PasteMessage}) {
            const LetterWay letters = w == Way::Typed ? LetterWay::Typed : w == Way::Composed ? LetterWay::Composed : LetterWay::Pasted;
            for (const LetterCase& l : LetterCases(letters)) rows.push_back({c, w, l.utf8, l.kept, l.beeps});
        }
    return rows;
}

}  // namespace

TEST(CellTextCodePage, EveryCellEditorTakesCp1252LettersAndRefusesOthersWithABeep) {
    for (const Row& r : Rows()) {
        SCOPED_TRACE(std::string(CellName(r.cell)) + ", " + WayName(r.way) + ": " + r.utf8);
        gridtest::ShownGrid s("Sheet", 400, 200, 4, 4);
        TgdGrid& g = *s.grid;
        g.SetStoreData(true);
        g.GetCol(2)->SetButtonType(TgdButtonType::btCombo);
        g.GetCol(3)->SetButtonType(TgdButtonType::btVertSpin);
        const int32_t col = static_cast<int32_t>(r.cell);
        g.GetCol(col)->SetWidth(160);
        g.SetCellValue(col, 2, TgdVariant("Ann Lee"));
        g.SetCurrentDataCol(col);
        g.SetCurrentDataRow(2);
        s.driver.Focus(g);
        if (IsPaste(r.way)) QApplication::clipboard()->setText(QString::fromUtf8(r.utf8));
        s.driver.ProcessMessages();
        BeepCount count;
        switch (r.way) {
        case Way::Typed: s.driver.TypeText(r.utf8); break;
        case Way::Composed: s.driver.SendInputMethodCommit(r.utf8); break;
        case Way::CtrlV: s.driver.PressKey('V', {fw::ssCtrl}); break;
        case Way::ShiftInsert: s.driver.PressKey(fw::VK_INSERT, {fw::ssShift}); break;
        case Way::PasteMessage:
            fw::SendMessage(g.Handle(), fw::WM_PASTE, 0, 0);
            s.driver.ProcessMessages();
            break;
        }
        EXPECT_EQ(count.Beeps(), r.beeps);
        // Down leaves the row, and the cell keeps what the editor held.
        s.driver.PressKey(fw::VK_DOWN);
        EXPECT_EQ(g.CurrentDataRow(), 3);
        EXPECT_EQ(fw::VarToStr(g.GetCellValue(col, 2).Value()), r.expected);
    }
}

}  // namespace cell_text_code_page_test
