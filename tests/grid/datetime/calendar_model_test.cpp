// The month calendar's rules as rows of data: valid days, weeks, rows, keys, typed years and
// the time fields.
#include <gtest/gtest.h>

#include "framework/core/datetime.h"
#include "calendar_dates.h"
#include "framework/widgets/keys.h"
#include "grid/datetime/calendar_model.h"

namespace calendar_model_test {

using namespace grid;
using gridtest::D;

namespace {

TgdVariant DateValue(double d) { return TgdVariant(fw::Variant::FromDate(d)); }

}  // namespace

TEST(CalendarModel, ValidDaysKeepToTheLimitsAndTheAllowedWeekdays) {
    struct Case {
        const char* what;
        double minDate, maxDate;
        bool saturday, sunday;
        TgdVariant value;
        double today, expected;
    };
    const Case cases[] = {
        {"empty value before MinDate", D(2000, 1, 10), D(2099, 12, 31), true, true, {}, D(2000, 1, 5), D(2000, 1, 10)},
        {"empty value is today", 2.0, 73050.0, true, true, {}, D(2001, 3, 4), D(2001, 3, 4)},
        {"a value in range", 2.0, 73050.0, true, true, DateValue(D(2001, 3, 4) + 0.25), D(2010, 1, 1), D(2001, 3, 4)},
        {"out of range, today in range", D(2001, 1, 1), D(2001, 12, 31), true, true, DateValue(D(2005, 5, 5)),
         D(2001, 6, 6), D(2001, 6, 6)},
        {"a Saturday becomes the next Monday", 2.0, 73050.0, false, false, DateValue(D(2001, 3, 3)), D(2001, 1, 1),
         D(2001, 3, 5)},
        {"beyond a Sunday MaxDate, today beyond too: the Friday before", 2.0, D(2001, 3, 4), false, false,
         DateValue(D(2001, 5, 1)), D(2001, 6, 1), D(2001, 3, 2)},
        {"text is no date: today", 2.0, 73050.0, true, true, TgdVariant("3/4/2001"), D(2002, 2, 2), D(2002, 2, 2)},
    };
    for (const Case& c : cases) {
        TgdCalendarModel m;
        m.MinDate = c.minDate;
        m.MaxDate = c.maxDate;
        m.SelectSaturday = c.saturday;
        m.SelectSunday = c.sunday;
        m.Load(c.value, true, c.today);
        EXPECT_EQ(m.ChosenDate, c.expected) << c.what;
        EXPECT_TRUE(m.DatePicked) << c.what;
        int32_t row, col;
        EXPECT_TRUE(m.FindCell(m.ChosenDate, row, col)) << c.what << ": the chosen day is in view";
    }
}

TEST(CalendarModel, WeekNumbersAndRowsOfMonths) {
    struct Case {
        TgdFirstDayOfWeek first;
        double date;
        int32_t week;
    };
    const Case weeks[] = {
        {TgdFirstDayOfWeek::dowMonday, D(2005, 1, 1), 53},  // a Saturday: the last week of 2004
        {TgdFirstDayOfWeek::dowMonday, D(2005, 1, 3), 1},
        {TgdFirstDayOfWeek::dowMonday, D(2004, 1, 1), 1},   // a Thursday
        {TgdFirstDayOfWeek::dowMonday, D(2004, 12, 31), 53},
        {TgdFirstDayOfWeek::dowSunday, D(2001, 3, 4), 10},
    };
    for (const Case& c : weeks) {
        TgdCalendarModel m;
        m.FirstDayOfWeek = c.first;
        EXPECT_EQ(m.WeekNumber(c.date), c.week) << fw::DateToStr(c.date);
    }
    TgdCalendarModel m;  // Sunday first, day names
    EXPECT_EQ(m.RowsOfMonth(2000, 1), 8) << "1st on a Saturday, 31 days: title, names, six weeks";
    EXPECT_EQ(m.RowsOfMonth(2009, 2), 6) << "28 days from a Sunday: four weeks";
    m.ShowDayNames = TgdShowDayNames::sdnNone;
    EXPECT_EQ(m.RowsOfMonth(2000, 1), 7);
}

TEST(CalendarModel, TheRowTableOfOneMonth) {
    TgdCalendarModel m;
    m.SelectSunday = false;
    m.MinDate = D(2000, 1, 3);
    m.Load(DateValue(D(2000, 1, 15)), true, D(2000, 1, 1));
    ASSERT_EQ(m.RowTable.size(), 8u);
    EXPECT_EQ(m.RowTable[0].Kind, TgdCalendarRow::rkTitle);
    EXPECT_EQ(m.RowTable[1].Kind, TgdCalendarRow::rkDayNames);
    const int32_t firstWeek[7] = {0, 0, 0, 0, 0, 0, -1};  // before MinDate
    const int32_t secondWeek[7] = {-2, 3, 4, 5, 6, 7, 8};  // a forbidden Sunday
    const int32_t lastWeek[7] = {-30, 31, 0, 0, 0, 0, 0};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(m.RowTable[2].Days[c], firstWeek[c]);
        EXPECT_EQ(m.RowTable[3].Days[c], secondWeek[c]);
        EXPECT_EQ(m.RowTable[7].Days[c], lastWeek[c]);
    }
    EXPECT_EQ(m.RowTable[3].WeekNumber, 1);
    EXPECT_EQ(m.RowTable[7].YearMonth, 200001);
}

TEST(CalendarModel, SeveralMonthsFollowEachOtherAndStopAtMaxDate) {
    TgdCalendarModel m;
    m.ShowSingleMonth = false;
    m.CalendarRows = 12;
    m.MaxDate = D(2000, 2, 29);
    m.Load(DateValue(D(2000, 2, 20)), true, D(2000, 1, 1));
    // The view cannot stand below the row that shows February ending in the last row.
    ASSERT_EQ(m.RowTable.size(), 12u);
    EXPECT_EQ(m.RowTable.back().YearMonth, 200002);
    EXPECT_EQ(m.RowTable.back().Days[2], 29);
    EXPECT_EQ(m.RowTable[0].YearMonth, 200001);
}

TEST(CalendarModel, CalendarKeysMoveTheChosenDay) {
    struct Case {
        const char* what;
        bool weekends;
        double from;
        uint16_t key;
        double to;
    };
    const Case cases[] = {
        {"Right on a Friday, weekends forbidden", false, D(2001, 3, 2), fw::VK_RIGHT, D(2001, 3, 5)},
        {"Left on a Monday, weekends forbidden", false, D(2001, 3, 5), fw::VK_LEFT, D(2001, 3, 2)},
        {"Right with weekends", true, D(2001, 3, 2), fw::VK_RIGHT, D(2001, 3, 3)},
        {"Down a week into the next month", true, D(2001, 3, 28), fw::VK_DOWN, D(2001, 4, 4)},
        {"Up a week", true, D(2001, 3, 4), fw::VK_UP, D(2001, 2, 25)},
        {"Page Down keeps the row", true, D(2001, 3, 4), fw::VK_NEXT, D(2001, 4, 8)},
        {"Page Up keeps the row", true, D(2001, 3, 14), fw::VK_PRIOR, D(2001, 2, 14)},
    };
    for (const Case& c : cases) {
        TgdCalendarModel m;
        m.SelectSaturday = m.SelectSunday = c.weekends;
        m.Load(DateValue(c.from), true, D(2001, 1, 1));
        EXPECT_TRUE(m.CalendarKey(c.key)) << c.what;
        EXPECT_EQ(m.ChosenDate, c.to) << c.what << ": " << fw::DateToStr(m.ChosenDate);
        int32_t row, col;
        EXPECT_TRUE(m.FindCell(m.ChosenDate, row, col)) << c.what << ": in view";
    }
    TgdCalendarModel m;
    m.MinDate = D(2001, 3, 1);
    m.Load(DateValue(D(2001, 3, 1)), true, D(2001, 1, 1));
    m.CalendarKey(fw::VK_LEFT);
    EXPECT_EQ(m.ChosenDate, D(2001, 3, 1)) << "a target before MinDate is not taken";
    EXPECT_FALSE(m.CalendarKey(fw::VK_HOME));
}

TEST(CalendarModel, TypedYears) {
    struct Case {
        const char* text;
        int32_t year;
    };
    const Case cases[] = {{"27", 2027}, {"60", 1960}, {"0027", 27}, {"51", 2051}, {"52", 1952}, {"100", 100}, {"1999", 1999}};
    for (const Case& c : cases) EXPECT_EQ(TgdCalendarModel::YearOfText(c.text, 2001), c.year) << c.text;
    TgdCalendarModel m;
    m.Load(DateValue(D(2001, 3, 4)), true, D(2001, 1, 1));
    EXPECT_FALSE(m.YearTextValid("1800", 2001));
    EXPECT_TRUE(m.YearTextValid("60", 2001));
    EXPECT_EQ(m.ApplyYear("60", 2001), 1960);
    EXPECT_EQ(TgdCalendarModel::YearOf(m.ChosenDate), 1960) << "the chosen day follows the view";
    EXPECT_EQ(TgdCalendarModel::MonthOf(m.ChosenDate), 3);
}

TEST(CalendarModel, TimeFieldsSpinAndTakeTypedDigits) {
    struct Spin {
        TgdTimeField field;
        const char* text;
        bool up, is24;
        const char* result;
    };
    const Spin spins[] = {
        {TgdTimeField::tfHour, "23", true, true, "00"},  {TgdTimeField::tfHour, "00", false, true, "23"},
        {TgdTimeField::tfHour, "12", true, false, "01"}, {TgdTimeField::tfHour, "01", false, false, "12"},
        {TgdTimeField::tfMinute, "59", true, true, "00"}, {TgdTimeField::tfSecond, "00", false, true, "59"},
        {TgdTimeField::tfMinute, "", true, true, ""},     {TgdTimeField::tfAmPm, "AM", true, false, "PM"},
        {TgdTimeField::tfAmPm, "PM", false, false, "AM"},
    };
    for (const Spin& s : spins)
        EXPECT_EQ(SpinTimeField(s.field, s.text, s.up, s.is24, "AM", "PM"), s.result) << s.text;

    std::string out;
    // 12-hour: "1" then "3" is refused at the second digit; 24-hour takes "13".
    ASSERT_TRUE(TypeTimeDigit(TgdTimeField::tfHour, "", 0, 0, '1', false, out));
    EXPECT_EQ(out, "1");
    EXPECT_FALSE(TypeTimeDigit(TgdTimeField::tfHour, "1", 1, 0, '3', false, out));
    EXPECT_TRUE(TypeTimeDigit(TgdTimeField::tfHour, "1", 1, 0, '3', true, out));
    EXPECT_FALSE(TypeTimeDigit(TgdTimeField::tfHour, "2", 1, 0, '4', true, out));
    EXPECT_TRUE(TypeTimeDigit(TgdTimeField::tfMinute, "07", 0, 2, '5', true, out));
    EXPECT_EQ(out, "5") << "a digit replaces the selection";
    EXPECT_FALSE(TypeTimeDigit(TgdTimeField::tfMinute, "07", 2, 0, '5', true, out)) << "three characters";
    EXPECT_FALSE(TypeTimeDigit(TgdTimeField::tfMinute, "", 0, 0, 'x', true, out));
}

TEST(CalendarModel, TheTimeIsBuiltFromTheNumbers) {
    struct Case {
        const char *h, *m, *s, *ampm;
        bool is24;
        int hour;
    };
    const Case cases[] = {
        {"02", "30", "00", "PM", false, 14}, {"12", "00", "00", "AM", false, 0}, {"12", "15", "00", "PM", false, 12},
        {"11", "59", "59", "AM", false, 11}, {"17", "05", "09", "", true, 17},
    };
    for (const Case& c : cases) {
        double t = TimeFromFields(c.h, c.m, c.s, c.ampm, c.is24, "PM");
        uint16_t h, mi, s, ms;
        fw::DecodeTime(t, h, mi, s, ms);
        EXPECT_EQ(h, c.hour) << c.h << " " << c.ampm;
        EXPECT_EQ(mi, std::atoi(c.m));
        EXPECT_EQ(s, std::atoi(c.s));
    }
    // 2001-03-04 with 02:30:00 PM.
    double v = D(2001, 3, 4) + TimeFromFields("02", "30", "00", "PM", false, "PM");
    EXPECT_EQ(fw::FormatDateTime("yyyy-mm-dd hh:nn:ss", v), "2001-03-04 14:30:00");
}
}  // namespace calendar_model_test
