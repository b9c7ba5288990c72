#include "data/date_routines.h"

#include <gtest/gtest.h>

#include <chrono>

#include "framework/core/format_settings.h"

namespace date_routines_test {

using namespace data;

TEST(DateRoutines, DayNumbersAgreeWithAnIndependentCalendar) {
    using namespace std::chrono;
    const sys_days base = year_month_day{year{1600}, month{1}, day{1}};
    for (sys_days d = base; d <= sys_days{year_month_day{year{3999}, month{12}, day{31}}}; d += days{1}) {
        year_month_day ymd{d};
        int dd = static_cast<int>(unsigned(ymd.day())), mm = static_cast<int>(unsigned(ymd.month()));
        int yy = static_cast<int>(ymd.year());
        int32_t expected = static_cast<int32_t>((d - base).count());
        ASSERT_EQ(DMYToDayNumber(dd, mm, yy, 0), expected) << yy << "-" << mm << "-" << dd;
        int d2, m2, y2;
        DayNumberToDMY(expected, d2, m2, y2);
        ASSERT_EQ(d2 * 10000 + m2 * 100 + (y2 - 1600), dd * 10000 + mm * 100 + (yy - 1600)) << expected;
        ASSERT_EQ(DayOfWeekOfDayNumber(expected), static_cast<int>(weekday{d}.c_encoding()));
    }
}

TEST(DateRoutines, CalendarEdges) {
    EXPECT_EQ(DMYToDayNumber(1, 1, 1600, 0), 0);
    EXPECT_EQ(DMYToDayNumber(29, 2, 1600, 0), 59);
    EXPECT_EQ(DMYToDayNumber(1, 3, 1600, 0), 60);
    EXPECT_EQ(DMYToDayNumber(1, 1, 2000, 0), 146097);
    EXPECT_EQ(DMYToDayNumber(31, 12, 3999, 0), 876581);
    EXPECT_EQ(DMYToDayNumber(29, 2, 1900, 0), -1);
    EXPECT_EQ(DMYToDayNumber(0, 1, 2000, 0), -1);
    EXPECT_EQ(DMYToDayNumber(1, 1, 4000, 0), -1);
    EXPECT_EQ(DMYToDayNumber(1, 1, 4, 0), -1);      // a two-digit year without a window
    EXPECT_EQ(DMYToDayNumber(1, 1, 4, 1950), DMYToDayNumber(1, 1, 2004, 0));
    EXPECT_EQ(DMYToDayNumber(1, 1, 60, 1950), DMYToDayNumber(1, 1, 1960, 0));
    EXPECT_EQ(DayOfWeekOfDayNumber(0), 6);
    EXPECT_EQ(DayOfWeekOfDayNumber(-1), 7);
    int d, m, y;
    DayNumberToDMY(-1, d, m, y);
    EXPECT_EQ(d + m + y, 0);
    EXPECT_EQ(DaysInMonthOf(2, 2000, 0), 29);
    EXPECT_EQ(DaysInMonthOf(2, 2100, 0), 28);
    EXPECT_EQ(DaysInMonthOf(13, 2000, 0), 0);
}

TEST(DateRoutines, Arithmetic) {
    EXPECT_EQ(AddToDayNumber(DMYToDayNumber(15, 3, 2001, 0), 0, -3, 0), DMYToDayNumber(15, 12, 2000, 0));
    EXPECT_EQ(AddToDayNumber(DMYToDayNumber(31, 1, 2001, 0), 0, 1, 0), DMYToDayNumber(3, 3, 2001, 0));
    EXPECT_EQ(AddToDayNumber(DMYToDayNumber(31, 1, 2000, 0), 0, 1, 0), DMYToDayNumber(2, 3, 2000, 0));
    EXPECT_EQ(AddToDayNumber(DMYToDayNumber(10, 6, 2010, 0), 5, 14, 1), DMYToDayNumber(15, 8, 2012, 0));
    EXPECT_EQ(AddToDayNumber(DMYToDayNumber(1, 1, 3999, 0), 0, 0, 1), -1);
    // Months beyond a year split toward zero; a day past the 28th is carried as extra days.
    EXPECT_EQ(AddToDayNumber(DMYToDayNumber(15, 3, 2001, 0), 0, -13, 0), DMYToDayNumber(15, 2, 2000, 0));
    EXPECT_EQ(AddToDayNumber(DMYToDayNumber(29, 2, 2000, 0), 0, 0, 1), DMYToDayNumber(1, 3, 2001, 0));
    int32_t days, secs;
    DateTimeSpan(10, 80000, 12, 100, days, secs);
    EXPECT_EQ(days, 1);
    EXPECT_EQ(secs, 6500);
    DateTimeSpan(12, 100, 10, 80000, days, secs);
    EXPECT_EQ(days, 1);
    EXPECT_EQ(secs, 6500);
    EXPECT_EQ(HMSToDaySeconds(25, 0, 0), 3600);
    EXPECT_EQ(AddToDaySeconds(86000, 0, 10, 0), 200);
    EXPECT_DOUBLE_EQ(DayNumberToJulianDate(DMYToDayNumber(1, 1, 2000, 0)), 2451544.5);
}

TEST(DateRoutines, FormattingPictures) {
    const int32_t march5 = DMYToDayNumber(5, 3, 2004, 0);
    EXPECT_EQ(DayNumberToDateString("nnnnnnnnnnn DD, yyyy", march5, true), "March 5, 2004");
    EXPECT_EQ(DayNumberToDateString("nnnnnnnnnnn DD, yyyy", march5, false), "March" + std::string(8, ' ') + "5, 2004");
    EXPECT_EQ(DayNumberToDateString("wwwwwwwwww, nnnnnnnnnnn DD, yyyy", march5, true), "Friday, March 5, 2004");
    EXPECT_EQ(DayNumberToDateString("mm-dd-yyyy", march5, false), "03-05-2004");
    EXPECT_EQ(DayNumberToDateString("MM/DD/yy", march5, false), " 3/ 5/04");
    EXPECT_EQ(DayNumberToDateString("NNN ddd", march5, false), "MAR 005");
    EXPECT_EQ(DayNumberToDateString("mm-dd-yyyy", -1, false), "  -  -    ");
    // A field takes the first run of its lower-case letter, else of the upper-case one; later
    // runs of the letter stay letters.
    EXPECT_EQ(DayNumberToDateString("mm mm", march5, false), "03 mm");
    EXPECT_EQ(DayNumberToDateString("MM mm", march5, false), "MM 03");
    DateSettings saved = DateSettingsRef();
    DateSettingsRef().DateSeparator = '.';
    EXPECT_EQ(DayNumberToDateString("mm/dd/yy", march5, true), "03.05.04");
    DateSettingsRef().Literal[0] = "de";
    // The literal's run keeps its trailing blank: only field letters are packed.
    EXPECT_EQ(DayNumberToDateString("dd fff nnnnnnnnnnn", march5, true), "05 de  March");
    DateSettingsRef() = saved;
}

// The separators, the morning and afternoon texts and the long date format's quoted parts are
// the locale's, taken once at start-up; the month and day names are the locale's when used.
TEST(DateRoutines, SettingsComeFromTheLocale) {
    const DateSettings saved = DateSettingsRef();
    fw::TFormatSettings& fs = fw::FormatSettings();
    fs.DateSeparator = '.';
    fs.TimeSeparator = '.';
    fs.TimeAMString = "morning-long";
    fs.TimePMString = "";
    fs.LongDateFormat = "dddd d 'de' MMMM 'de la fecha' yyyy 'x'";
    fs.LongMonthNames[2] = "marzo";
    fs.LongDayNames[5] = "viernes";
    InitDateSettings();
    const int32_t march5 = DMYToDayNumber(5, 3, 2004, 0);
    struct Row {
        const char* picture;
        const char* text;
    } rows[] = {
        {"mm/dd/yy", "03.05.04"},
        {"fff ggggggg hh", "de  de la   x "},
        {"wwwwwww, DD nnnnn", "viernes,  5 marzo"},
        {"NNN", "MAR"},
    };
    for (const Row& r : rows) EXPECT_EQ(DayNumberToDateString(r.picture, march5, false), r.text) << r.picture;
    EXPECT_EQ(DateStringToDayNumber("nnn dd yyyy", "mar 05 2004", 0), march5);
    // Upper-case name letters follow the code page's letters, not only a to z.
    fs.LongMonthNames[1] = "f\xE9vrier";
    EXPECT_EQ(DayNumberToDateString("NNNN", DMYToDayNumber(5, 2, 2004, 0), false), "F\xC9VR");
    EXPECT_EQ(DateStringToDayNumber("nnnn dd yyyy", "F\xC9VR 05 2004", 0), DMYToDayNumber(5, 2, 2004, 0));
    // Kept to seven characters; with no afternoon text the hours are not on a 12-hour clock.
    EXPECT_EQ(DaySecondsToTimeString("hh:mm ttttttttt", 13 * 3600 + 5 * 60, false), "13.05 " + std::string(9, 't'));
    EXPECT_EQ(DaySecondsToTimeString("hh:mm ttttttttt", 9 * 3600, false), "09.00 morning" + std::string(2, 't'));
    fw::ResetFormatSettings();
    DateSettingsRef() = saved;
}

TEST(DateRoutines, ParsingPictures) {
    DateSettings saved = DateSettingsRef();
    DateSettingsRef().DefaultYear = 2010;
    DateSettingsRef().DefaultMonth = 7;
    EXPECT_EQ(DateStringToDayNumber("mm-dd-yyyy", "03-05-2004", 0), DMYToDayNumber(5, 3, 2004, 0));
    EXPECT_EQ(DateStringToDayNumber("mm-dd-yyyy", "3-5-2004", 0), DMYToDayNumber(1, 7, 2010, 0));
    EXPECT_EQ(DateStringToDayNumber("mm-dd-yyyy", "  -  -    ", 0), -1);
    EXPECT_EQ(DateStringToDayNumber("mm-dd-yyyy", "13-01-2004", 0), -1);
    EXPECT_EQ(DateStringToDayNumber("mm-dd-yyyy", "02-30-2004", 0), -1);
    EXPECT_EQ(DateStringToDayNumber("nnn dd yyyy", "MA  05 2004", 0), DMYToDayNumber(5, 3, 2004, 0));
    EXPECT_EQ(DateStringToDayNumber("nnn dd yyyy", "XYZ 05 2004", 0), -1);
    EXPECT_EQ(DateStringToDayNumber("nn dd yyyy", "MA 05 2004", 0), DMYToDayNumber(5, 3, 2004, 0));
    EXPECT_EQ(DateStringToDayNumber("nn dd yyyy", "JU 05 2004", 0), DMYToDayNumber(5, 6, 2004, 0));
    EXPECT_EQ(DateStringToDayNumber("dd/mm/yy", "05/03/04", 1950), DMYToDayNumber(5, 3, 2004, 0));
    // Reading takes the run at the letter's first occurrence in either case.
    EXPECT_EQ(DateStringToDayNumber("MM mm-dd-yyyy", "07 03-05-2004", 0), DMYToDayNumber(5, 7, 2004, 0));
    EXPECT_DOUBLE_EQ(DateStringToJulianDate("mm-dd-yyyy", "02-01-2000", 0, 0, 0, 0), 2451575.5);
    EXPECT_DOUBLE_EQ(DateStringToJulianDate("mm-dd-yyyy", "01-01-2000", 0, 0, 0, 0),
                     DayNumberToJulianDate(DMYToDayNumber(1, 1, 2000, 0)));
    EXPECT_DOUBLE_EQ(DateStringToJulianDate("mm-dd-yyyy", "01-01-2000", 12, 0, 0, 0), 2451545.0);
    DateSettingsRef() = saved;
}

TEST(DateRoutines, TimePictures) {
    EXPECT_EQ(TimeStringToDaySeconds("hh:mm:ss", ""), 0);
    EXPECT_EQ(TimeStringToDaySeconds("hh:mm:ss", "24:00:00"), -1);
    EXPECT_EQ(TimeStringToDaySeconds("hh:mm:ss", "13:05:09"), 13 * 3600 + 5 * 60 + 9);
    EXPECT_EQ(TimeStringToDaySeconds("hh:mm:ss", "1x:05:09"), -1);
    EXPECT_EQ(DaySecondsToTimeString("hh:mm tt", 13 * 3600 + 5 * 60, false), "01:05 PM");
    EXPECT_EQ(DaySecondsToTimeString("hh:mm tt", 30 * 60, false), "12:30 AM");
    EXPECT_EQ(DaySecondsToTimeString("hh:mm:ss", 0, false), "00:00:00");
    EXPECT_EQ(DaySecondsToTimeString("hh:mm:ss", -1, false), "  :  :  ");
    EXPECT_EQ(DaySecondsToTimeString("HH:mm tt", 9 * 3600, true), "9:00 AM");
    struct {
        const char* text;
        int32_t seconds;
    } ampm[] = {{"01:05 PM", 13 * 3600 + 300}, {"12:00 pm", 12 * 3600}, {"12:30 AM", 1800},
                {"11:59 am", 11 * 3600 + 59 * 60}, {"00:30 AM", -1}, {"13:00 PM", -1}, {"01:00 XM", -1}};
    for (const auto& c : ampm) EXPECT_EQ(TimeStringToDaySeconds("hh:mm tt", c.text), c.seconds) << c.text;
    // Only a lower-case 't' is the morning or afternoon field.
    EXPECT_EQ(TimeStringToDaySeconds("hh:mm TT", "01:05 PM"), 3900);
    EXPECT_EQ(DaySecondsToTimeString("hh:mm TT", 13 * 3600 + 5 * 60, false), "13:05 TT");
}

TEST(DateRoutines, MorningAndAfternoonTextsFillTheirRun) {
    const DateSettings saved = DateSettingsRef();
    const int32_t afternoon = 13 * 3600 + 5 * 60;
    struct Row {
        const char* morning;
        const char* afternoon;
        int32_t seconds;
        const char* text;
    } rows[] = {
        {"AM", "p.m.", afternoon, "01:05 p."},  // a text longer than the run is cut to it
        {"", "", afternoon, "13:05  t"},        // no texts: a 24-hour clock and the run blanked
        {"", "", -1, "  :    t"},
        {"", "PM", 9 * 3600, "09:00 tt"},       // one text missing: 24-hour, the empty text writes nothing
    };
    for (const Row& r : rows) {
        DateSettingsRef().MorningText = r.morning;
        DateSettingsRef().AfternoonText = r.afternoon;
        EXPECT_EQ(DaySecondsToTimeString("hh:mm tt", r.seconds, false), r.text) << r.morning << "/" << r.afternoon;
    }
    DateSettingsRef().MorningText = "";
    DateSettingsRef().AfternoonText = "";
    EXPECT_EQ(TimeStringToDaySeconds("hh:mm tt", "01:05 PM"), 3900);
    DateSettingsRef() = saved;
}
}  // namespace date_routines_test
