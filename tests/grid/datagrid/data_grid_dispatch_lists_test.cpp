// A descendant grid sees the list, calendar and resize events through the grid's virtual
// dispatchers, and the editor window's reports through the grid's virtual callbacks: with no
// handler assigned, and able to change what the handler would get.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/clock.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datetime/date_time_component.h"
#include "support/ui/form_driver.h"

namespace data_grid_dispatch_lists_test {

using namespace grid;

namespace {

class ListeningGrid : public TgdGrid {
public:
    using TgdGrid::TgdGrid;
    std::vector<std::string> log;
    std::string offered;  // a value DoComboGetValue hands on instead of the list's
    int32_t refusedCol = -1;

    void DoComboInit(TgdComboGrid* c, int32_t col, int32_t row) override {
        log.push_back("combo init " + std::to_string(col) + "," + std::to_string(row));
        TgdGrid::DoComboInit(c, col, row);
    }
    void DoComboDropDown(TgdComboGrid*, int32_t, int32_t) override { log.push_back("combo drop"); }
    void DoComboRollUp(TgdComboGrid*, int32_t col, int32_t) override { log.push_back("combo rollup " + std::to_string(col)); }
    void DoComboGetValue(TgdComboGrid* c, int32_t col, int32_t row, int32_t listRow, TgdVariant& value) override {
        log.push_back("combo value " + std::to_string(listRow));
        TgdGrid::DoComboGetValue(c, col, row, listRow, value);
        if (!offered.empty()) value = TgdVariant(offered);
    }
    void DoDateTimeInit(TgdDateTimeDefComponent*, int32_t col, int32_t row) override {
        log.push_back("date init " + std::to_string(col) + "," + std::to_string(row));
    }
    void DoDateTimeDropDown(TgdDateTimeDefComponent*, int32_t, int32_t) override { log.push_back("date drop"); }
    void DoDateTimeRollUp(TgdDateTimeDefComponent*, int32_t, int32_t) override { log.push_back("date rollup"); }
    void DoColResized(int32_t n) override { log.push_back("col resized " + std::to_string(n)); }
    void DoRowResized(int32_t n) override { log.push_back("row resized " + std::to_string(n)); }
    // Editor reports.
    std::vector<std::string> reports;
    void CtlMouseDown(fw::TObject* sender, fw::TMouseButton b, fw::TShiftState s, int x, int y) override {
        reports.push_back("down " + std::to_string(x) + "," + std::to_string(y));
        TgdGrid::CtlMouseDown(sender, b, s, x, y);
    }
    bool AllowCellAction(int32_t dataCol, int32_t) override { return dataCol != refusedCol; }
};

// A shown grid of 3 columns and 4 rows: column 1 picks from a list of three names, column 2
// is edited through a calendar.
struct Fixture {
    fw::TFakeClock clock{36965.5, 1000};
    fw::TForm form{nullptr};
    ListeningGrid* grid;
    TgdDateTimeDef* def;
    std::unique_ptr<testsupport::FormDriver> driver;
    Fixture() {
        fw::SetClock(&clock);
        form.SetBounds(0, 0, 420, 220);
        grid = new ListeningGrid(&form);
        grid->SetName("Grid1");
        grid->SetParent(&form);
        grid->SetBounds(0, 0, 400, 200);
        grid->SetCols(3);
        grid->SetRows(4);
        grid->SetStoreData(true);
        grid->GetCol(1)->SetButtonType(TgdButtonType::btCombo);
        TgdComboGrid* list = grid->ColCombo(1)->ListGrid();
        list->SetStoreData(true);
        list->SetRows(3);
        const char* names[] = {"Adams", "Baker", "Clark"};
        for (int r = 1; r <= 3; ++r) list->SetCellValue(1, r, TgdVariant(names[r - 1]));
        def = new TgdDateTimeDef(&form);
        def->SetName("Dates");
        grid->GetCol(2)->SetButtonType(TgdButtonType::btDateTimeDropDown);
        grid->GetCol(2)->SetDateTimeDef(def);
        driver = std::make_unique<testsupport::FormDriver>(form);
        driver->Show();
        driver->Focus(*grid);
        driver->ProcessMessages();
        grid->log.clear();
    }
    ~Fixture() {
        driver.reset();
        fw::SetClock(nullptr);
    }
    std::string Cell(int32_t col, int32_t row) { return fw::VarToStr(grid->Store()->GetCell(col, row).Value()); }
};

}  // namespace

TEST(DataGridDispatchLists, TheComboEventsGoThroughTheirDispatchersWithoutHandlers) {
    Fixture f;
    ListeningGrid& g = *f.grid;
    g.MoveCurrentCell(1, 2);
    g.DropDownCombo();
    ASSERT_TRUE(g.ComboDroppedDown());
    g.ActiveCombo()->ListGrid()->MoveCurrentCell(1, 3);
    g.offered = "Carter";  // the descendant changes the value taken over
    g.TakeComboValue();
    EXPECT_EQ(g.log, (std::vector<std::string>{"combo init 1,2", "combo drop", "combo value 3", "combo rollup 1"}));
    EXPECT_EQ(f.Cell(1, 2), "Carter");
    // A handler still hears the events the dispatcher passes on, and none of the overridden one.
    std::vector<std::string> heard;
    g.OnComboInit = [&](fw::TObject*, TgdComboGrid*, int32_t, int32_t) { heard.push_back("init"); };
    g.OnComboDropDown = [&](fw::TObject*, TgdComboGrid*, int32_t, int32_t) { heard.push_back("drop"); };
    g.DropDownCombo();
    g.CloseDropDown();
    EXPECT_EQ(heard, (std::vector<std::string>{"init"}));
}

TEST(DataGridDispatchLists, TheCalendarEventsGoThroughTheirDispatchers) {
    Fixture f;
    ListeningGrid& g = *f.grid;
    g.MoveCurrentCell(2, 3);
    f.driver->PressKey(fw::VK_F4);
    ASSERT_TRUE(g.DateTimeDropDownOpen());
    f.driver->PressKey(fw::VK_ESCAPE);
    EXPECT_FALSE(g.DateTimeDropDownOpen());
    EXPECT_EQ(g.log, (std::vector<std::string>{"date init 2,3", "date drop", "date rollup"}));
}

TEST(DataGridDispatchLists, SizeChangesReachTheResizeDispatchersWithMinusOne) {
    Fixture f;
    ListeningGrid& g = *f.grid;
    g.SetDefaultColWidth(40);
    g.SetDefaultRowHeight(20);
    EXPECT_EQ(g.log, (std::vector<std::string>{"col resized -1", "row resized -1"}));
}

TEST(DataGridDispatchLists, TheEditorsMousePressReachesTheGridInItsOwnCoordinates) {
    Fixture f;
    ListeningGrid& g = *f.grid;
    g.MoveCurrentCell(3, 2);
    g.ShowEditor();
    f.driver->ProcessMessages();
    TgdGridControl& editor = g.TextControl().Control();
    ASSERT_TRUE(editor.Visible());
    std::vector<fw::TPoint> handled;
    g.OnMouseDown = [&](fw::TObject* sender, fw::TMouseButton, fw::TShiftState, int x, int y) {
        EXPECT_EQ(sender, &g);
        handled.push_back({x, y});
    };
    f.driver->ClickAt(editor, 2, 3);
    ASSERT_EQ(g.reports, (std::vector<std::string>{"down 2,3"}));
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0].X, editor.Left() + 2);
    EXPECT_EQ(handled[0].Y, editor.Top() + 3);
}

TEST(DataGridDispatchLists, DragOverTheEditorWithoutAHandlerIsRefused) {
    Fixture f;
    ListeningGrid& g = *f.grid;
    TgdGridControl& editor = g.TextControl().Control();
    fw::TObject source;
    bool accept = true;
    g.CtlDragOver(&editor, &source, 4, 5, fw::TDragState::dsDragMove, accept);
    EXPECT_FALSE(accept);
    fw::TPoint seen{-1, -1};
    g.OnDragOver = [&](fw::TObject*, fw::TObject*, int x, int y, fw::TDragState, bool& a) {
        seen = {x, y};
        a = true;
    };
    g.CtlDragOver(&editor, &source, 4, 5, fw::TDragState::dsDragMove, accept);
    EXPECT_TRUE(accept);
    EXPECT_EQ(seen.X, editor.Left() + 4);
    EXPECT_EQ(seen.Y, editor.Top() + 5);
}

TEST(DataGridDispatchLists, EscapeIsWantedOnlyWhenThereIsSomethingToCancel) {
    Fixture f;
    ListeningGrid& g = *f.grid;
    TgdGridControl& editor = g.TextControl().Control();
    bool wanted = true;
    g.CtlWantsKey(&editor, fw::VK_ESCAPE, wanted);
    EXPECT_FALSE(wanted) << "nothing edited, nothing open";
    g.CtlWantsKey(&editor, fw::VK_RETURN, wanted);
    EXPECT_TRUE(wanted);
    g.MoveCurrentCell(1, 1);
    g.DropDownCombo();
    g.CtlWantsKey(&editor, fw::VK_ESCAPE, wanted);
    EXPECT_TRUE(wanted) << "an open list";
    // Esc in the editor first closes the list; the edit is left for the next one.
    bool handled = false;
    g.CtlUndo(&editor, true, handled);
    EXPECT_TRUE(handled);
    EXPECT_FALSE(g.ComboDroppedDown());
    g.CtlWantsKey(&editor, fw::VK_ESCAPE, wanted);
    EXPECT_FALSE(wanted);
}

TEST(DataGridDispatchLists, ARefusedCellActionMakesTheEditorReadOnly) {
    Fixture f;
    ListeningGrid& g = *f.grid;
    TgdGridControl& editor = g.TextControl().Control();
    g.refusedCol = 3;
    struct Case {
        int32_t col;
        bool flag, refused;
    };
    const Case cases[] = {{3, true, true}, {3, false, false}, {2, true, false}};
    for (const Case& c : cases) {
        g.MoveCurrentCell(c.col, 1);
        bool refuse = !c.refused;
        g.CtlQueryRefuse(&editor, c.flag, refuse);
        EXPECT_EQ(refuse, c.refused) << c.col << c.flag;
    }
    g.MoveCurrentCell(3, 1);
    bool readOnly = false;
    g.CtlReadOnly(&editor, readOnly);
    EXPECT_TRUE(readOnly);
    g.MoveCurrentCell(2, 1);
    g.CtlReadOnly(&editor, readOnly);
    EXPECT_FALSE(readOnly);
}
}  // namespace data_grid_dispatch_lists_test
