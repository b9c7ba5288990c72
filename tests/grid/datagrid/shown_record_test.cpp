// An owner that shows one record at a time in a grid (one student's fields, one grade scale's
// steps) and changes the record under the current cell through ChangeShownRecord: an edit left
// open ends first with the record it was typed for, the grid then shows the new record's value
// in the cell and in its editor, keys typed afterwards edit the new record and Esc gives back
// the new record's value; an edit that refuses to end keeps the owner on its record; a record
// gone without its edits ending leaves them behind without events.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/stdctrls.h"
#include "grid/datagrid/data_grid.h"
#include "grid/datagrid/edited_cell.h"
#include "support/ui/form_driver.h"

namespace shown_record_test {

using namespace grid;

namespace {

using V = std::vector<std::string>;

// Two records of one text cell each, shown at (2, 2); the events say which record they reached.
struct Records {
    fw::TForm form{nullptr};
    testsupport::FormDriver driver{form};
    TgdGrid* grid;
    fw::TEdit* other;
    std::vector<std::string> values = {"8", "72"};
    int shown = 0;
    bool refuse = false;
    V log;
    Records() {
        form.SetBounds(0, 0, 400, 220);
        grid = new TgdGrid(&form);
        grid->SetName("Grid1");
        grid->SetParent(&form);
        grid->SetBounds(0, 0, 380, 180);
        grid->SetCols(3);
        grid->SetRows(3);
        other = new fw::TEdit(&form);
        other->SetParent(&form);
        other->SetBounds(0, 186, 100, 20);
        TgdGrid& g = *grid;
        g.OnCellLoaded = [this](fw::TObject*, int32_t c, int32_t r, TgdVariant& v) {
            if (c == 2 && r == 2) v = TgdVariant(values[size_t(shown)]);
        };
        g.OnCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool) {
            if (c == 2 && r == 2) values[size_t(shown)] = EditedCellText(*grid);
        };
        g.OnEndCellEdit = [this](fw::TObject*, int32_t, int32_t, bool& cancel) {
            log.push_back("EndCellEdit " + std::to_string(shown));
            cancel = refuse;
        };
        g.OnEndRowEdit = [this](fw::TObject*, int32_t, bool&) { log.push_back("EndRowEdit " + std::to_string(shown)); };
        driver.Show();
        driver.Focus(g);
        g.SetCurrentDataCol(2);
        g.SetCurrentDataRow(2);
        driver.ProcessMessages();
    }
    // "50" typed over the first record's value, the focus left in the grid or given to another control.
    void TypeIntoFirst(bool focusLeft) {
        driver.TypeKeys("50");
        if (focusLeft) driver.Focus(*other);
        log.clear();
    }
};

}  // namespace

// After the change: the typed value stayed with the first record, the second record's value is
// shown with no edit open, "9" on its end goes to the second record and Esc gives back its
// own value, never the first record's.
TEST(ShownRecord, AnotherRecordEndsTheOpenEditAndShowsItsOwnValue) {
    struct Case {
        const char* state;
        bool focusLeft;
        V events;  // the end events the change brings, with the record each reached
    };
    for (const Case& k : {Case{"the edit open", false, {"EndCellEdit 0", "EndRowEdit 0"}},
                          Case{"the focus left for another control", true, {"EndRowEdit 0"}}}) {
        SCOPED_TRACE(k.state);
        Records s;
        TgdGrid& g = *s.grid;
        s.TypeIntoFirst(k.focusLeft);
        ASSERT_EQ(s.values[0], "50");
        EXPECT_TRUE(ChangeShownRecord({&g}, [&] { s.shown = 1; }));
        s.driver.ProcessMessages();
        EXPECT_EQ(s.log, k.events);
        EXPECT_EQ(s.values, (V{"50", "72"}));
        EXPECT_FALSE(g.CellIsEdited());
        EXPECT_FALSE(g.RowIsEdited());
        EXPECT_EQ(fw::VarToStr(g.GetCellValue(2, 2).Value()), "72");
        EXPECT_EQ(g.TextControl().Box().Text(), "72");

        s.driver.Focus(g);
        s.driver.PressKey(fw::VK_END);
        s.driver.TypeKeys("9");
        EXPECT_EQ(s.values, (V{"50", "729"}));
        s.driver.PressKey(fw::VK_ESCAPE);
        EXPECT_EQ(s.values, (V{"50", "72"}));
        EXPECT_EQ(g.TextControl().Box().Text(), "72");
        // Esc once more, with nothing left to undo.
        s.driver.PressKey(fw::VK_ESCAPE);
        EXPECT_EQ(s.values, (V{"50", "72"}));
        EXPECT_EQ(fw::VarToStr(g.GetCellValue(2, 2).Value()), "72");
    }
}

// An edit that refuses to end keeps the owner on its record: the change does not run, the edit
// stays open with what was typed, and the change goes through once the edit may end.
TEST(ShownRecord, AnEditRefusingToEndKeepsTheRecord) {
    Records s;
    TgdGrid& g = *s.grid;
    s.TypeIntoFirst(false);
    s.refuse = true;
    bool changed = false;
    EXPECT_FALSE(ChangeShownRecord({&g}, [&] { changed = true; }));
    EXPECT_FALSE(changed);
    EXPECT_EQ(s.shown, 0);
    EXPECT_TRUE(g.CellIsEdited());
    EXPECT_EQ(g.TextControl().Box().Text(), "50");
    s.refuse = false;
    EXPECT_TRUE(ChangeShownRecord({&g}, [&] { s.shown = 1; }));
    EXPECT_EQ(g.TextControl().Box().Text(), "72");
    EXPECT_EQ(s.values, (V{"50", "72"}));
}

// Each grid of an owner ends its own edit before the record changes, and each shows the new
// record afterwards.
TEST(ShownRecord, EveryGridOfTheOwnerLetsGoOfTheOldRecord) {
    Records s;
    TgdGrid& first = *s.grid;
    auto* second = new TgdGrid(&s.form);
    second->SetParent(&s.form);
    second->SetBounds(110, 186, 200, 30);
    second->SetCols(1);
    second->SetRows(1);
    std::vector<std::string> notes = {"a", "b"};
    second->OnCellLoaded = [&](fw::TObject*, int32_t, int32_t, TgdVariant& v) { v = TgdVariant(notes[size_t(s.shown)]); };
    second->OnCellEdit = [&](fw::TObject*, int32_t, int32_t, bool) { notes[size_t(s.shown)] = EditedCellText(*second); };
    s.driver.TypeKeys("50");
    s.driver.Focus(*second);
    second->SetCurrentDataCol(1);
    second->SetCurrentDataRow(1);
    s.driver.TypeKeys("c");
    ASSERT_EQ(notes, (V{"c", "b"}));
    EXPECT_TRUE(ChangeShownRecord({&first, second}, [&] { s.shown = 1; }));
    EXPECT_EQ(first.TextControl().Box().Text(), "72");
    EXPECT_EQ(second->TextControl().Box().Text(), "b");
    EXPECT_FALSE(first.RowIsEdited());
    EXPECT_FALSE(second->RowIsEdited());
    EXPECT_EQ(s.values, (V{"50", "72"}));
    EXPECT_EQ(notes, (V{"c", "b"}));
}

// A record that went without its edits ending (its window closed over it): the grid drops them
// without end events, into neither record, and shows the record that took its place.
TEST(ShownRecord, ARecordGoneWithItsEditOpenLeavesItBehindWithoutEvents) {
    Records s;
    TgdGrid& g = *s.grid;
    s.TypeIntoFirst(false);
    s.shown = 1;
    g.RecordChanged();
    EXPECT_TRUE(s.log.empty());
    EXPECT_FALSE(g.CellIsEdited());
    EXPECT_FALSE(g.RowIsEdited());
    EXPECT_EQ(g.TextControl().Box().Text(), "72");
    EXPECT_EQ(s.values, (V{"50", "72"}));
    s.driver.PressKey(fw::VK_ESCAPE);
    EXPECT_EQ(s.values, (V{"50", "72"}));
    EXPECT_EQ(g.TextControl().Box().Text(), "72");
}

}  // namespace shown_record_test
