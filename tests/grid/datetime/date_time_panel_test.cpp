// The calendar panel and the definition component: settings and their errors, the value,
// accepting a time, the spin buttons' auto-repeat on the injected clock, copying settings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/clock.h"
#include "framework/core/datetime.h"
#include "calendar_dates.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "grid/datetime/date_time_component.h"
#include "support/ui/form_driver.h"

namespace date_time_panel_test {

using namespace grid;
using gridtest::D;

namespace {

struct PanelFixture {
    fw::TFakeClock clock{D(2001, 3, 10) + 0.5, 1000};
    fw::TForm form{nullptr};
    TgdDateTimeDef* def;
    PanelFixture() {
        fw::SetClock(&clock);
        def = new TgdDateTimeDef(&form);
        def->SetName("gdDateTime");
        def->Panel()->SetParent(&form);
        def->Show();
    }
    ~PanelFixture() { fw::SetClock(nullptr); }
    TgdDateTime& P() { return *def->Panel(); }
};

}  // namespace

TEST(DateTimePanel, SettingsKeepTheirLimits) {
    PanelFixture f;
    f.P().SetCalendarRows(50);
    EXPECT_EQ(f.P().CalendarRows(), 30);
    f.P().SetMinDate(D(2000, 1, 1));
    try {
        f.P().SetMaxDate(D(1999, 1, 1));
        ADD_FAILURE() << "no error";
    } catch (const fw::Exception& e) {
        EXPECT_EQ(e.Message, "gdDateTime: MaxDate is smaller than MinDate");
    }
    EXPECT_EQ(f.P().MaxDate(), 73050.0) << "the old value stays";
    try {
        f.P().SetMinDate(D(2100, 1, 1));
        ADD_FAILURE() << "no error";
    } catch (const fw::Exception& e) {
        EXPECT_EQ(e.Message, "gdDateTime: MinDate is larger than MaxDate");
    }
    // The caption follows the display while it is one of the standard ones.
    f.P().SetDateTimeDisplay(TgdDateTimeDisplay::dtDateTime);
    EXPECT_EQ(f.P().DateCaption(), "Date/Time");
    f.P().SetDateCaption("Due");
    f.P().SetDateTimeDisplay(TgdDateTimeDisplay::dtTime);
    EXPECT_EQ(f.P().DateCaption(), "Due");
}

TEST(DateTimePanel, TheValueTakesOnlyDatesAndNumbers) {
    PanelFixture f;
    f.P().SetValue(TgdVariant(fw::Variant::FromDate(D(2001, 3, 4))));
    EXPECT_EQ(f.P().Calendar().ChosenDate, D(2001, 3, 4));
    f.P().SetValue(TgdVariant("5/6/2001"));
    EXPECT_EQ(f.P().Calendar().ChosenDate, D(2001, 3, 4)) << "text leaves the panel unchanged";
    EXPECT_EQ(f.P().GetValue().Value().VarType(), fw::TVarType::varDate);
    f.P().SetValue(TgdVariant());
    EXPECT_TRUE(f.P().GetValue().IsEmpty());
    EXPECT_EQ(f.P().Calendar().ChosenDate, D(2001, 3, 10)) << "empty: today";
}

// The day-name row heads each weekday column with that column's day, whichever day the week
// starts on: under "M" stand the Mondays.
TEST(DateTimePanel, TheDayNamesHeadTheirWeekdays) {
    struct Case {
        TgdFirstDayOfWeek first;
        TgdShowDayNames names;
        std::vector<std::string> texts;  // columns 2..8
        int32_t mondayColumn;
    };
    const Case cases[] = {
        {TgdFirstDayOfWeek::dowSunday, TgdShowDayNames::sdnFirstLetter, {"S", "M", "T", "W", "T", "F", "S"}, 3},
        {TgdFirstDayOfWeek::dowMonday, TgdShowDayNames::sdnFirstLetter, {"M", "T", "W", "T", "F", "S", "S"}, 2},
        {TgdFirstDayOfWeek::dowMonday, TgdShowDayNames::sdnShortDayNames, {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}, 2},
    };
    for (const Case& c : cases) {
        PanelFixture f;
        f.P().SetFirstDayOfWeek(c.first);
        f.P().SetShowDayNames(c.names);
        f.P().SetValue(TgdVariant(fw::Variant::FromDate(D(2001, 9, 12))));
        TgdGrid& days = *f.P().DayGrid();
        std::vector<std::string> texts;
        for (int32_t col = 2; col <= 8; ++col) texts.push_back(days.GetCellValue(col, 2).Value().AsString());
        EXPECT_EQ(texts, c.texts) << static_cast<int>(c.first);
        int32_t row = 0, col = 0;
        ASSERT_TRUE(f.P().Calendar().FindCell(D(2001, 9, 10), row, col));  // a Monday
        EXPECT_EQ(col, c.mondayColumn);
        EXPECT_EQ(days.GetCellValue(col, row).Value().AsString(), "10");
    }
}

// Which buttons show and where the focus goes first, by display and mode: a drop-down date
// picks by a click and has none; a drop-down time has OK alone; a popup has both.
TEST(DateTimePanel, TheButtonsAndTheFirstFocusFollowTheDisplayAndTheMode) {
    struct Case {
        TgdDateTimeDisplay display;
        bool popup, ok, cancel, hourFirst;
        fw::TColor fields;
    };
    const Case cases[] = {
        {TgdDateTimeDisplay::dtDate, false, false, false, false, fw::cl3DLight},
        {TgdDateTimeDisplay::dtTime, false, true, false, true, fw::cl3DLight},
        {TgdDateTimeDisplay::dtDateTime, false, true, false, false, fw::cl3DLight},
        {TgdDateTimeDisplay::dtDate, true, true, true, false, fw::clWindow},
        {TgdDateTimeDisplay::dtTime, true, true, true, true, fw::clWindow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.display) * 10 + (c.popup ? 1 : 0));
        PanelFixture f;
        testsupport::FormDriver driver(f.form);
        f.form.SetBounds(0, 0, 400, 400);
        f.P().SetDateTimeDisplay(c.display);
        f.P().SetPopup(c.popup);
        driver.Show();
        f.def->Show();
        driver.ProcessMessages();
        EXPECT_EQ(f.P().OkButton()->Visible(), c.ok);
        EXPECT_EQ(f.P().CancelButton()->Visible(), c.cancel);
        if (c.popup) {
            EXPECT_EQ(f.P().OkButton()->Height(), 27);
            EXPECT_GE(f.P().OkButton()->Width(), 75);
        }
        EXPECT_EQ(f.P().YearEdit()->Color(), c.fields);
        f.P().FocusFirst();
        EXPECT_EQ(f.P().HourEdit()->Focused(), c.hourFirst);
        EXPECT_EQ(f.P().DayGrid()->Focused(), !c.hourFirst);
        if (c.hourFirst) {
            EXPECT_EQ(f.P().HourEdit()->SelLength(), 2) << "its text selected";
        }
    }
}

TEST(DateTimePanel, AcceptingBuildsTheTimeFromTheFields) {
    PanelFixture f;
    int accepted = 0, cancelled = 0;
    f.P().OnAccept = [&](fw::TObject*) { ++accepted; };
    f.P().OnCancel = [&](fw::TObject*) { ++cancelled; };
    f.P().SetDateTimeDisplay(TgdDateTimeDisplay::dtDateTime);
    f.P().SetValue(TgdVariant(fw::Variant::FromDate(D(2001, 3, 4))));
    f.P().HourEdit()->SetText("02");
    f.P().MinuteEdit()->SetText("30");
    f.P().AmPmEdit()->SetText("PM");
    f.P().CloseUp(true);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(fw::FormatDateTime("yyyy-mm-dd hh:nn:ss", f.P().GetValue().Value().AsDouble()), "2001-03-04 14:30:00");
    f.P().HourEdit()->SetText("12");
    f.P().AmPmEdit()->SetText("AM");
    f.P().CloseUp(true);
    EXPECT_EQ(fw::FormatDateTime("yyyy-mm-dd hh:nn:ss", f.P().GetValue().Value().AsDouble()), "2001-03-04 00:30:00");
    f.P().HourEdit()->SetText("05");
    f.P().CloseUp(false);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(fw::FormatDateTime("hh:nn", f.P().GetValue().Value().AsDouble()), "00:30") << "cancel keeps the value";
}

TEST(DateTimePanel, SpinButtonsRepeatOnTheClock) {
    PanelFixture f;
    f.P().SetDateTimeDisplay(TgdDateTimeDisplay::dtTime);
    f.P().SetValue(TgdVariant(fw::Variant::FromDate(D(2001, 3, 4) + 11.0 / 24)));
    ASSERT_EQ(f.P().HourEdit()->Text(), "11");
    fw::TSpeedButton* hourUp = f.P().TimeUpButton(TgdTimeField::tfHour);
    f.P().SpinDown(hourUp);
    EXPECT_EQ(f.P().HourEdit()->Text(), "12") << "one step at once";
    EXPECT_TRUE(f.P().RepeatTimer()->Enabled());
    EXPECT_EQ(f.P().RepeatTimer()->Interval(), 500u);
    f.P().RepeatTick();
    EXPECT_EQ(f.P().HourEdit()->Text(), "01") << "12-hour: after 12 comes 1";
    EXPECT_EQ(f.P().RepeatTimer()->Interval(), 100u);
    f.P().SpinUp(hourUp);
    EXPECT_FALSE(f.P().RepeatTimer()->Enabled());

    fw::TSpeedButton* minuteDown = f.P().TimeDownButton(TgdTimeField::tfMinute);
    f.P().SpinDown(minuteDown);
    f.P().RepeatTick();
    EXPECT_EQ(f.P().MinuteEdit()->Text(), "58");
    EXPECT_EQ(f.P().RepeatTimer()->Interval(), 50u);
    f.P().SpinUp(minuteDown);

    f.P().SetDateTimeDisplay(TgdDateTimeDisplay::dtDate);
    int32_t year = f.P().Calendar().ViewYear;
    f.P().SpinDown(f.P().YearUpButton());
    f.P().RepeatTick();
    EXPECT_EQ(f.P().Calendar().ViewYear, year + 2);
    EXPECT_EQ(f.P().RepeatTimer()->Interval(), 60u);
    f.P().SpinUp(f.P().YearUpButton());
    EXPECT_EQ(TgdCalendarModel::YearOf(f.P().Calendar().ChosenDate), year + 2) << "the chosen day follows the view";
}

TEST(DateTimeDefinition, CopyingSettingsAndAssigning) {
    fw::TForm form{nullptr};
    auto* a = new TgdDateTimeDef(&form);
    auto* b = new TgdDateTimeDef(&form);
    EXPECT_EQ(a->Panel()->Parent(), nullptr);
    EXPECT_FALSE(a->Panel()->Visible());
    TgdDateTimeProps& pa = *a->GetDateTimeProps();
    pa.SetMinDate(D(2001, 1, 1));
    pa.SetMaxDate(D(2002, 1, 1));
    pa.SetCalendarRows(12);
    pa.SetDateTimeDisplay(TgdDateTimeDisplay::dtDateTime);
    pa.SetFirstDayOfWeek(TgdFirstDayOfWeek::dowMonday);
    pa.SetSelectSunday(false);
    pa.SetShowDayNames(TgdShowDayNames::sdnShortDayNames);
    pa.SetShowSeconds(true);
    pa.SetShowSingleMonth(false);
    pa.SetShowToday(false);
    pa.SetShowWeekNumbers(false);
    pa.SetWeekFontColor(fw::clRed);
    pa.SetOkCaption("&Take");
    pa.SetCaption("Due date");
    b->SetDateTimeProps(&pa);
    TgdDateTimeProps& pb = *b->GetDateTimeProps();
    EXPECT_EQ(pb.GetMinDate(), D(2001, 1, 1));
    EXPECT_EQ(pb.GetMaxDate(), D(2002, 1, 1));
    EXPECT_EQ(pb.GetCalendarRows(), 12);
    EXPECT_EQ(pb.GetDateTimeDisplay(), TgdDateTimeDisplay::dtDateTime);
    EXPECT_EQ(pb.GetFirstDayOfWeek(), TgdFirstDayOfWeek::dowMonday);
    EXPECT_FALSE(pb.GetSelectSunday());
    EXPECT_EQ(pb.GetShowDayNames(), TgdShowDayNames::sdnShortDayNames);
    EXPECT_TRUE(pb.GetShowSeconds());
    EXPECT_FALSE(pb.GetShowSingleMonth());
    EXPECT_FALSE(pb.GetShowToday());
    EXPECT_FALSE(pb.GetShowWeekNumbers());
    EXPECT_EQ(pb.GetWeekFontColor(), fw::clRed);
    EXPECT_EQ(pb.GetOkCaption(), "&Take");
    EXPECT_EQ(pb.GetCaption(), "Due date");
    EXPECT_EQ(b->Panel()->DayGrid()->Rows(), 12) << "the target panel is rebuilt";
    // Its own settings object changes nothing; a copy made through the class is a definition.
    b->SetDateTimeProps(&pb);
    EXPECT_EQ(pb.GetCalendarRows(), 12);
    std::unique_ptr<TgdDateTimeDefComponent> c(a->NewOfSameClass(nullptr));
    EXPECT_EQ(c->ClassName(), "TgdDateTimeDef");
    c->Assign(*a);
    EXPECT_EQ(c->GetDateTimeProps()->GetMinDate(), D(2001, 1, 1));
    fw::TForm other{nullptr};
    EXPECT_THROW(c->Assign(other), fw::Exception) << "not a definition: the component's own assignment";
}

TEST(DateTimePanel, TypingIntoTheTimeAndYearFields) {
    PanelFixture f;
    testsupport::FormDriver driver(f.form);
    f.form.SetBounds(0, 0, 400, 400);
    f.P().SetDateTimeDisplay(TgdDateTimeDisplay::dtDateTime);
    driver.Show();
    driver.ProcessMessages();
    // 12-hour mode: "1" then "3" is refused at the second digit; "2" makes 12 and moves on.
    driver.Focus(*f.P().HourEdit());
    f.P().HourEdit()->SelectAll();
    driver.TypeKeys("13");
    EXPECT_EQ(f.P().HourEdit()->Text(), "1");
    driver.TypeKeys("2");
    EXPECT_EQ(f.P().HourEdit()->Text(), "12");
    EXPECT_TRUE(f.P().MinuteEdit()->Focused()) << "two digits move to the next field";
    driver.TypeKeys("x");
    EXPECT_EQ(f.P().MinuteEdit()->Text(), "00") << "only digits";
    driver.PressKey(fw::VK_UP);
    EXPECT_EQ(f.P().MinuteEdit()->Text(), "01");
    // Deleting a field's text leaves nothing to accept until the field is filled again.
    f.P().MinuteEdit()->SelectAll();
    driver.PressKey(fw::VK_BACK);
    ASSERT_EQ(f.P().MinuteEdit()->Text(), "");
    EXPECT_FALSE(f.P().OkButton()->Enabled());
    EXPECT_FALSE(f.P().CancelButton()->Enabled());
    driver.Focus(*f.P().HourEdit());
    EXPECT_EQ(f.P().MinuteEdit()->Text(), "01") << "leaving it brings back its last number";
    EXPECT_TRUE(f.P().OkButton()->Enabled());
    EXPECT_TRUE(f.P().CancelButton()->Enabled());
    // A typed two-digit year lands within 50 years; Enter applies it.
    driver.Focus(*f.P().YearEdit());
    f.P().YearEdit()->SelectAll();
    driver.TypeKeys("60");
    driver.PressKey(fw::VK_RETURN);
    EXPECT_EQ(f.P().Calendar().ViewYear, 1960);
    EXPECT_EQ(f.P().YearEdit()->Text(), "1960");
    EXPECT_EQ(f.P().YearEdit()->SelLength(), 4) << "an applied year is selected whole";
    // A year outside the limits stays for correction on Enter and goes when the field is left.
    int accepted = 0, cancelled = 0;
    f.P().OnAccept = [&](fw::TObject*) { ++accepted; };
    f.P().OnCancel = [&](fw::TObject*) { ++cancelled; };
    driver.TypeKeys("3000");
    driver.PressKey(fw::VK_RETURN);
    EXPECT_EQ(f.P().YearEdit()->Text(), "3000");
    EXPECT_EQ(accepted, 0);
    driver.Focus(*f.P().DayGrid());
    EXPECT_EQ(f.P().YearEdit()->Text(), "1960");
    // Esc first takes a changed text back, then cancels; Enter on the shown year accepts.
    driver.Focus(*f.P().YearEdit());
    f.P().YearEdit()->SelectAll();
    driver.TypeKeys("1999");
    driver.PressKey(fw::VK_ESCAPE);
    EXPECT_EQ(f.P().YearEdit()->Text(), "1960");
    EXPECT_EQ(f.P().YearEdit()->SelStart(), 0);
    EXPECT_EQ(cancelled, 0);
    driver.PressKey(fw::VK_ESCAPE);
    EXPECT_EQ(cancelled, 1);
    driver.Focus(*f.P().YearEdit());
    driver.PressKey(fw::VK_UP);
    EXPECT_EQ(f.P().Calendar().ViewYear, 1961);
    driver.PressKey(fw::VK_RETURN);
    EXPECT_EQ(accepted, 1);
}
}  // namespace date_time_panel_test
