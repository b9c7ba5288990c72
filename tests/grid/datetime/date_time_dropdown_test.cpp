// The grid's date-time drop-down: choosing the definition, opening the calendar below the
// cell, picking a day into the cell as text, the events, and the value formatting.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../datagrid/grid_on_form.h"
#include "framework/core/clock.h"
#include "framework/core/datetime.h"
#include "calendar_dates.h"
#include "framework/core/format_settings.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/messages.h"
#include "framework/widgets/window_api.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datetime/date_time_component.h"

namespace date_time_dropdown_test {

using namespace grid;
using gridtest::D;

namespace {

// A shown grid that keeps its values, column 1 edited through a calendar, today 2001-03-10.
struct CalendarGrid {
    fw::TFakeClock clock{D(2001, 3, 10) + 0.5, 1000};
    std::unique_ptr<gridtest::ShownGrid> shown;
    TgdGrid* grid = nullptr;
    TgdDateTimeDef* def = nullptr;
    std::vector<std::string> events;

    explicit CalendarGrid(int formTop = 0) {
        fw::SetClock(&clock);
        shown = std::make_unique<gridtest::ShownGrid>("Grid1", 300, 120, 2, 3);
        shown->form.SetTop(formTop);
        grid = shown->grid;
        grid->SetStoreData(true);
        def = new TgdDateTimeDef(&shown->form);
        def->SetName("gdDateTime");
        grid->GetCol(1)->SetButtonType(TgdButtonType::btDateTimeDropDown);
        grid->GetCol(1)->SetDateTimeDef(def);
        grid->OnDateTimeInit = [this](fw::TObject*, TgdDateTimeDefComponent*, int32_t c, int32_t r) {
            events.push_back("init " + std::to_string(c) + "," + std::to_string(r));
        };
        grid->OnDateTimeDropDown = [this](fw::TObject*, TgdDateTimeDefComponent*, int32_t, int32_t) {
            events.push_back("dropdown");
        };
        grid->OnDateTimeRollUp = [this](fw::TObject*, TgdDateTimeDefComponent*, int32_t, int32_t) {
            events.push_back("rollup");
        };
        grid->OnCellEdit = [this](fw::TObject*, int32_t, int32_t, bool byUser) {
            events.push_back(std::string("edit ") + (byUser ? "user" : "program"));
        };
        shown->driver.Focus(*grid);
        shown->driver.ProcessMessages();
    }
    ~CalendarGrid() {
        shown.reset();
        fw::SetClock(nullptr);
    }
    TgdDateTime& Panel() { return *static_cast<TgdDateTimeDef*>(grid->DateTimeCopy())->Panel(); }
    // Clicks a day of the open calendar.
    void ClickDay(double date) {
        int32_t row = 0, col = 0;
        ASSERT_TRUE(Panel().Calendar().FindCell(date, row, col));
        fw::TRect r = Panel().DayGrid()->CellBounds(col, row);
        shown->driver.ClickAt(*Panel().DayGrid(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        shown->driver.ProcessMessages();
    }
};

}  // namespace

TEST(DateTimeDropDown, F4ThenAClickOnADayPutsTheDateIntoTheCell) {
    CalendarGrid g;
    g.shown->driver.PressKey(fw::VK_F4);
    ASSERT_TRUE(g.grid->DateTimeDropDownOpen());
    EXPECT_EQ(g.grid->DateTimeDropDownCol(), 1);
    EXPECT_EQ(g.Panel().Calendar().ChosenDate, D(2001, 3, 10)) << "an empty cell starts on today";
    g.ClickDay(D(2001, 3, 4));
    EXPECT_FALSE(g.grid->DateTimeDropDownOpen());
    EXPECT_EQ(g.grid->GetCellValue(1, 1).Value().AsString(), "3/4/2001");
    EXPECT_EQ(g.events, (std::vector<std::string>{"init 1,1", "dropdown", "edit user", "rollup"}));
    // Opening it again starts on the cell's date; a new drop initialises again.
    g.events.clear();
    g.shown->driver.PressKey(fw::VK_F4);
    ASSERT_TRUE(g.grid->DateTimeDropDownOpen());
    EXPECT_EQ(g.Panel().Calendar().ChosenDate, D(2001, 3, 4));
    g.shown->driver.PressKey(fw::VK_ESCAPE);
    EXPECT_FALSE(g.grid->DateTimeDropDownOpen());
    EXPECT_EQ(g.grid->GetCellValue(1, 1).Value().AsString(), "3/4/2001") << "Esc keeps the value";
    EXPECT_EQ(g.events.back(), "rollup");
}

TEST(DateTimeDropDown, KeysMoveTheDayAndEnterTakesIt) {
    CalendarGrid g;
    g.grid->SetCellValue(1, 1, TgdVariant("3/4/2001"));
    g.shown->driver.PressKey(fw::VK_F4);
    ASSERT_TRUE(g.grid->DateTimeDropDownOpen());
    g.shown->driver.PressKey(fw::VK_RIGHT);
    g.shown->driver.PressKey(fw::VK_DOWN);
    g.shown->driver.PressKey(fw::VK_RETURN);
    EXPECT_FALSE(g.grid->DateTimeDropDownOpen());
    EXPECT_EQ(g.grid->GetCellValue(1, 1).Value().AsString(), "3/12/2001");
}

// The calendar's window stands on the cell as painted, without the cell's own grid lines: its
// top row covers the cell's bottom line, and a window narrower than the column ends where the
// cell's content ends (at the client's edge when the column runs past it).
TEST(DateTimeDropDown, ItOpensOnTheCellsBottomLineOrAboveItNearTheScreenBottom) {
    const int screenH = fw::GetSystemMetrics(fw::SM_CYSCREEN);
    struct Case {
        int formTop, colWidth;
        bool below;
    } cases[] = {{0, 64, true}, {0, 250, true}, {0, 400, true}, {screenH - 140, 64, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "form top " << c.formTop << ", column " << c.colWidth);
        CalendarGrid g(c.formTop);
        g.grid->GetCol(1)->SetWidth(c.colWidth);
        g.shown->driver.ProcessMessages();
        ASSERT_TRUE(g.grid->DropDownCurrent());
        // CellBounds holds the cell with its grid lines; the last column and row are the lines.
        fw::TRect cell = g.grid->CellBounds(g.grid->Col(), g.grid->Row());
        fw::TPoint cellTop = g.grid->ClientToScreen(fw::TPoint{cell.Left, cell.Top});
        fw::TPoint bottomLine = g.grid->ClientToScreen(fw::TPoint{cell.Left, cell.Bottom - 1});
        const int contentEnd = std::min(cell.Left + c.colWidth - 1, g.grid->ClientWidth());
        TgdDropDownForm* form = g.grid->DateTimeForm();
        if (c.below)
            EXPECT_EQ(form->Top(), bottomLine.Y) << "on the cell's bottom line";
        else
            EXPECT_EQ(form->Top() + form->Height(), cellTop.Y) << "above the cell";
        if (form->Width() < c.colWidth)
            EXPECT_EQ(form->Left() + form->Width(), g.grid->ClientToScreen(fw::TPoint{contentEnd, 0}).X);
        EXPECT_LE(form->Top() + form->Height(), screenH);
    }
}

TEST(DateTimeDropDown, TheDefinitionOfACell) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(3);
    g.SetRows(3);
    TgdDateTimeDef gridDef(nullptr), colDef(nullptr), rowDef(nullptr), cellDef(nullptr);
    EXPECT_EQ(g.GetCellDateTimeDef(1, 1), nullptr);
    g.SetDateTimeDef(&gridDef);
    EXPECT_EQ(g.GetCellDateTimeDef(1, 1), &gridDef) << "no definition on cell, row or column";
    g.GetCol(2)->SetButtonType(TgdButtonType::btDateTimeDropDown);
    g.GetCol(2)->SetDateTimeDef(&colDef);
    g.EnsureRowObject(2).Settings().ButtonType = TgdButtonType::btDateTimePopup;
    g.SetRowDateTimeDef(2, &rowDef);
    EXPECT_EQ(g.GetCellDateTimeDef(2, 2), &colDef) << "column on top";
    g.SetDrawOverlap(TgdDrawOverlap::doDrawRowOnTop);
    EXPECT_EQ(g.GetCellDateTimeDef(2, 2), &rowDef) << "row on top";
    g.SetCellButtonType(2, 2, TgdButtonType::btDateTimeDropDown);
    g.SetCellDateTimeDef(2, 2, &cellDef);
    EXPECT_EQ(g.GetCellDateTimeDef(2, 2), &cellDef);
    g.SetCellButtonType(2, 2, TgdButtonType::btNone);
    EXPECT_EQ(g.GetCellDateTimeDef(2, 2), &rowDef) << "a cell without a calendar button defers";
    g.EnsureRowObject(2).Settings().ButtonType = TgdButtonType::btNone;
    g.GetCol(2)->SetButtonType(TgdButtonType::btNone);
    EXPECT_EQ(g.GetCellDateTimeDef(2, 2), &colDef) << "the lower level's definition, whatever its button";
    g.GetCol(2)->SetButtonType(TgdButtonType::btDateTimeDropDown);
    EXPECT_EQ(g.GetCellDateTimeDef(4, 1), nullptr);
    // Read-only cells, browsing and cells without a calendar button do not drop down.
    EXPECT_TRUE(g.CanDropDateTime(2, 1));
    EXPECT_FALSE(g.CanDropDateTime(1, 1));
    g.GetCol(2)->SetReadOnly(true);
    EXPECT_FALSE(g.CanDropDateTime(2, 1));
    g.GetCol(2)->SetReadOnly(false);
    g.SetGridMode(TgdGridMode::gmBrowse);
    EXPECT_FALSE(g.CanDropDateTime(2, 1));
}

TEST(DateTimeDropDown, ChosenValuesBecomeTextByTheDisplay) {
    CalendarGrid g;
    ASSERT_TRUE(g.grid->DropDownCurrent());
    TgdDateTimeDefComponent* copy = g.grid->DateTimeCopy();
    struct Case {
        TgdDateTimeDisplay display;
        double value;
        const char* text;
        const char* shortDate = nullptr;  // the locale's short date picture (separator "-")
    };
    // The date is written in the locale's order of day, month and year, always in numbers.
    const Case cases[] = {
        {TgdDateTimeDisplay::dtDate, D(2001, 3, 4), "3/4/2001"},
        {TgdDateTimeDisplay::dtDateTime, D(2001, 3, 4), "3/4/2001"},
        {TgdDateTimeDisplay::dtDateTime, D(2001, 3, 4) + 14.5 / 24, "3/4/2001 2:30:00 PM"},
        {TgdDateTimeDisplay::dtTime, 9.25 / 24, "9:15:00 AM"},
        {TgdDateTimeDisplay::dtDate, D(2001, 3, 5), "5-03-2001", "d-MMM-yy"},
        {TgdDateTimeDisplay::dtDateTime, D(2001, 3, 5) + 14.5 / 24, "05-03-2001 2:30:00 PM", "dd-MMMM-yyyy"},
        {TgdDateTimeDisplay::dtDate, D(2001, 3, 5), "2001-3-5", "yy-M-d"},
        {TgdDateTimeDisplay::dtDateTime, D(2001, 3, 4) + 5.0 / 86400, "3/4/2001 12:00:05 AM"},
        {TgdDateTimeDisplay::dtDateTime, D(2001, 3, 4) + 0.3 / 86400, "3/4/2001"},
        {TgdDateTimeDisplay::dtDateTime, D(2001, 3, 4) + 1.0 / 1440, "3/4/2001 12:01:00 AM"},
    };
    const fw::TFormatSettings saved = fw::FormatSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fw::FormatSettings() = saved;
        if (c.shortDate) {
            fw::FormatSettings().ShortDateFormat = c.shortDate;
            fw::FormatSettings().DateSeparator = '-';
        }
        copy->SetDateTimeDisplay(c.display);
        copy->SetValue(TgdVariant(fw::Variant::FromDate(c.value)));
        EXPECT_EQ(g.grid->GetDateTimeValue(1, 1).Value().AsString(), c.text);
    }
    fw::FormatSettings() = saved;
    g.grid->OnDateTimeGetValue = [](fw::TObject*, TgdDateTimeDefComponent*, int32_t, int32_t, TgdVariant& v) {
        v = TgdVariant("next Monday");
    };
    EXPECT_EQ(g.grid->GetDateTimeValue(1, 1).Value().AsString(), "next Monday") << "a handler's text stays as it is";
    copy->SetDateTimeDisplay(TgdDateTimeDisplay::dtDate);
    g.grid->OnDateTimeGetValue = [](fw::TObject*, TgdDateTimeDefComponent*, int32_t, int32_t, TgdVariant& v) {
        v = TgdVariant(fw::Variant(D(2001, 3, 4)));
    };
    EXPECT_EQ(g.grid->GetDateTimeValue(1, 1).Value().AsString(), "3/4/2001") << "a handler's number is a date";
    g.grid->OnDateTimeGetValue = [](fw::TObject*, TgdDateTimeDefComponent*, int32_t, int32_t, TgdVariant& v) {
        v = TgdVariant(int32_t(7));
    };
    EXPECT_EQ(g.grid->GetDateTimeValue(1, 1).Value().AsString(), "7") << "a handler's whole number stays as it is";
}

TEST(DateTimeDropDown, ACellsNewDefinitionOrCalendarButtonClosesTheOpenCalendar) {
    struct Case {
        const char* change;
        std::function<void(TgdGrid&, TgdDateTimeDef*)> apply;
        bool closes;
    };
    const Case cases[] = {
        {"another cell gets a calendar button",
         [](TgdGrid& g, TgdDateTimeDef*) { g.SetCellButtonType(2, 3, TgdButtonType::btDateTimePopup); }, true},
        {"another cell gets a drop-down calendar button",
         [](TgdGrid& g, TgdDateTimeDef*) { g.SetCellButtonType(2, 2, TgdButtonType::btDateTimeDropDown); }, true},
        {"another cell gets a definition", [](TgdGrid& g, TgdDateTimeDef* d) { g.SetCellDateTimeDef(2, 3, d); }, true},
        {"another cell gets a combo button",
         [](TgdGrid& g, TgdDateTimeDef*) { g.SetCellButtonType(2, 2, TgdButtonType::btCombo); }, false},
        {"another cell gets a colour", [](TgdGrid& g, TgdDateTimeDef*) { g.SetCellColor(2, 2, fw::clRed); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        CalendarGrid g;
        auto* other = new TgdDateTimeDef(&g.shown->form);
        ASSERT_TRUE(g.grid->DropDownCurrent());
        ASSERT_NE(g.grid->LastDateTimeDef(), nullptr);
        g.events.clear();
        c.apply(*g.grid, other);
        EXPECT_EQ(g.grid->DateTimeDropDownOpen(), !c.closes);
        EXPECT_EQ(g.events, c.closes ? std::vector<std::string>{"rollup"} : std::vector<std::string>{});
        // Any change of a cell's button or definition makes the next drop copy its definition afresh.
        const bool buttonOrDefinition = std::string(c.change).find("colour") == std::string::npos;
        EXPECT_EQ(g.grid->LastDateTimeDef() == nullptr, buttonOrDefinition);
    }
}

TEST(DateTimeDropDown, FreeingTheDefinitionClosesNothingAndLeavesTheGridUsable) {
    CalendarGrid g;
    delete g.def;
    g.def = nullptr;
    EXPECT_EQ(g.grid->GetCol(1)->DateTimeDef(), nullptr);
    g.shown->driver.PressKey(fw::VK_F4);
    EXPECT_FALSE(g.grid->DateTimeDropDownOpen()) << "no definition: no calendar";
    EXPECT_EQ(g.grid->LastDateTimeDef(), nullptr);
}

TEST(DateTimeDropDown, ThePopupIsAModalToolWindowCentredOnTheScreen) {
    CalendarGrid g;
    g.grid->GetCol(1)->SetButtonType(TgdButtonType::btDateTimePopup);
    g.def->DateTimeProps().SetCaption("Birthday");
    int left = -1, top = -1, width = 0, height = 0;
    std::string caption;
    // Once the modal window runs, Right and Enter reach its day grid.
    g.grid->OnDateTimeDropDown = [&](fw::TObject*, TgdDateTimeDefComponent* copy, int32_t, int32_t) {
        g.events.push_back("dropdown");
        fw::HWND days = static_cast<TgdDateTimeDef*>(copy)->Panel()->DayGrid()->Handle();
        fw::PostMessage(days, fw::WM_KEYDOWN, fw::VK_RIGHT, 0);
        fw::PostMessage(days, fw::WM_KEYDOWN, fw::VK_RETURN, 0);
    };
    g.grid->OnDateTimeRollUp = [&](fw::TObject*, TgdDateTimeDefComponent*, int32_t, int32_t) {
        TgdDropDownForm* form = g.grid->DateTimeForm();
        left = form->Left();
        top = form->Top();
        width = form->Width();
        height = form->Height();
        caption = form->Caption();
        g.events.push_back("rollup");
    };
    g.grid->SetCellValue(1, 1, TgdVariant("3/4/2001"));
    g.shown->driver.PressKey(fw::VK_F4);
    EXPECT_FALSE(g.grid->DateTimeDropDownOpen());
    EXPECT_EQ(g.grid->GetCellValue(1, 1).Value().AsString(), "3/5/2001");
    EXPECT_EQ(caption, "Birthday");
    EXPECT_EQ(left, (fw::GetSystemMetrics(fw::SM_CXSCREEN) - width) / 2);
    EXPECT_EQ(top, (fw::GetSystemMetrics(fw::SM_CYSCREEN) - height) / 2);
    EXPECT_EQ(g.events, (std::vector<std::string>{"init 1,1", "dropdown", "edit user", "rollup"}));
}

TEST(DateTimeDropDown, APopupButtonOpensItsCalendarBetweenClickAndUpWhereverReleased) {
    for (bool releaseOn : {true, false}) {
        CalendarGrid g;
        g.grid->GetCol(1)->SetButtonType(TgdButtonType::btDateTimePopup);
        auto cell = [](int32_t c, int32_t r) { return " " + std::to_string(c) + "," + std::to_string(r); };
        g.grid->OnButtonDown = [&](fw::TObject*, int32_t c, int32_t r) { g.events.push_back("down" + cell(c, r)); };
        g.grid->OnButtonClick = [&](fw::TObject*, int32_t c, int32_t r) { g.events.push_back("click" + cell(c, r)); };
        g.grid->OnButtonUp = [&](fw::TObject*, int32_t c, int32_t r) { g.events.push_back("up" + cell(c, r)); };
        // The modal calendar is left with Esc once it runs.
        g.grid->OnDateTimeDropDown = [&](fw::TObject*, TgdDateTimeDefComponent* copy, int32_t, int32_t) {
            g.events.push_back("dropdown");
            fw::HWND days = static_cast<TgdDateTimeDef*>(copy)->Panel()->DayGrid()->Handle();
            fw::PostMessage(days, fw::WM_KEYDOWN, fw::VK_ESCAPE, 0);
        };
        fw::TRect b = g.grid->CellButtonRect(1, 2);
        ASSERT_FALSE(b.IsEmpty());
        auto at = [](int x, int y) { return static_cast<fw::LPARAM>((y << 16) | (x & 0xFFFF)); };
        int x = (b.Left + b.Right) / 2, y = b.Top + 2;
        g.grid->Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, at(x, y));
        if (!releaseOn) x -= 40;
        g.grid->Perform(fw::WM_MOUSEMOVE, fw::MK_LBUTTON, at(x, y));
        g.grid->Perform(fw::WM_LBUTTONUP, 0, at(x, y));
        EXPECT_EQ(g.events, (std::vector<std::string>{"down 1,2", "click 1,2", "init 1,2", "dropdown", "rollup",
                                                      "up 1,2"}))
            << (releaseOn ? "released on the button" : "released beside it");
        EXPECT_FALSE(g.grid->DateTimeDropDownOpen());
        EXPECT_FALSE(g.grid->ButtonPressed());
    }
}

TEST(DateTimeDropDown, TheScrollBarAndTheMonthListMoveTheView) {
    CalendarGrid g;
    g.grid->SetCellValue(1, 1, TgdVariant("3/4/2001"));
    ASSERT_TRUE(g.grid->DropDownCurrent());
    TgdDateTime& p = g.Panel();
    int pos = 24;
    p.ScrollDays(fw::TScrollCode::scLineDown, pos);
    EXPECT_EQ(p.Calendar().ViewMonth, 4) << "one month a step with a single month";
    EXPECT_EQ(pos, 23) << "the bar returns to the middle";
    pos = 25;
    p.ScrollDays(fw::TScrollCode::scTrack, pos);
    EXPECT_EQ(p.Calendar().ViewMonth, 6) << "dragging moves by whole months";
    p.MonthChosen(11);
    EXPECT_EQ(p.Calendar().ViewMonth, 11);
    EXPECT_EQ(TgdCalendarModel::MonthOf(p.Calendar().ChosenDate), 11) << "the chosen day follows the view";
    EXPECT_EQ(p.MonthGrid()->GetCellValue(1, 1).Value().AsString(), "November");
}
}  // namespace date_time_dropdown_test
