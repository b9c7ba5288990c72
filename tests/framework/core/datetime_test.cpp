#include "framework/core/datetime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "framework/core/clock.h"
#include "framework/core/format_settings.h"

namespace datetime_test {

using namespace fw;

namespace {

// Installs a fake clock for one test and puts the settings back afterwards.
class DateTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFormatSettings();
        clock_.Current = EncodeDate(2026, 12, 12) + EncodeTime(13, 5, 9, 45);
        SetClock(&clock_);
    }
    void TearDown() override {
        SetClock(nullptr);
        ResetFormatSettings();
    }
    TFakeClock clock_;
};

std::string Two(unsigned v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Every day from 1600 to 3999 against the standard library's calendar, which shares no
// code with ours: the day number, the decoded date, the weekday, a formatted picture and
// parsing the short date back.
TEST_F(DateTimeTest, EveryDayFrom1600To3999MatchesAnIndependentCalendar) {
    using namespace std::chrono;
    const char* longDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const char* shortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const sys_days first = year_month_day{year{1600}, January, day{1}};
    const sys_days last = year_month_day{year{3999}, December, day{31}};
    const sys_days epoch = year_month_day{year{1899}, December, day{30}};
    int failures = 0;
    for (sys_days d = first; d <= last && failures < 10; d += days{1}) {
        const year_month_day ymd{d};
        const unsigned y = static_cast<unsigned>(static_cast<int>(ymd.year()));
        const unsigned m = static_cast<unsigned>(ymd.month());
        const unsigned dd = static_cast<unsigned>(ymd.day());
        const double expected = static_cast<double>((d - epoch).count());

        TDateTime dt;
        bool ok = TryEncodeDate(static_cast<uint16_t>(y), static_cast<uint16_t>(m), static_cast<uint16_t>(dd), dt);
        uint16_t ry = 0, rm = 0, rd = 0;
        DecodeDate(expected < 0 ? expected - 0.75 : expected + 0.75, ry, rm, rd);  // with a time of day
        const unsigned wd = weekday{d}.c_encoding();  // 0 = Sunday
        const std::string picture = FormatDateTime("yyyy-mm-dd dddd mmm", expected);
        const std::string wantPicture = std::to_string(y).insert(0, 4 - std::to_string(y).size(), '0') + "-" +
                                        Two(m) + "-" + Two(dd) + " " + longDays[wd] + " " + shortMonths[m - 1];
        const std::string shortText = std::to_string(m) + "/" + std::to_string(dd) + "/" + std::to_string(y);
        TDateTime parsed = -1;
        bool parsedOk = TryStrToDate(shortText, parsed);

        bool good = ok && dt == expected && ry == y && rm == m && rd == dd &&
                    DayOfWeek(expected) == static_cast<int>(wd) + 1 && picture == wantPicture &&
                    DateToStr(expected) == shortText && parsedOk && parsed == expected &&
                    IsLeapYear(static_cast<int>(y)) == ymd.year().is_leap() &&
                    DaysInAMonth(static_cast<int>(y), static_cast<int>(m)) ==
                        static_cast<int>(static_cast<unsigned>(year_month_day_last{ymd.year(), month_day_last{ymd.month()}}.day()));
        if (!good) {
            ++failures;
            ADD_FAILURE() << shortText << ": encode " << dt << " want " << expected << ", decode " << ry << "-" << rm
                          << "-" << rd << ", weekday " << DayOfWeek(expected) << " want " << wd + 1 << ", picture '"
                          << picture << "' want '" << wantPicture << "', DateToStr '" << DateToStr(expected)
                          << "', parsed " << parsed;
        }
    }
}

TEST_F(DateTimeTest, EncodeDateLimits) {
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
    EXPECT_EQ(EncodeDate(1, 1, 1), -693593);
    EXPECT_EQ(EncodeDate(9999, 12, 31), 2958465);
    EXPECT_EQ(EncodeDate(2024, 2, 29), EncodeDate(2024, 3, 1) - 1);
    struct Bad { uint16_t y, m, d; };
    const Bad bad[] = {{0, 1, 1}, {10000, 1, 1}, {2026, 0, 1}, {2026, 13, 1}, {2026, 2, 29}, {1900, 2, 29}, {2026, 4, 31}, {2026, 1, 0}};
    for (const Bad& b : bad) {
        TDateTime d = 123;
        EXPECT_FALSE(TryEncodeDate(b.y, b.m, b.d, d)) << b.y << "-" << b.m << "-" << b.d;
        EXPECT_EQ(d, 123);
        try {
            EncodeDate(b.y, b.m, b.d);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, "Invalid argument to date encode");
        }
    }
    uint16_t y, m, d;
    DecodeDate(3e6, y, m, d);  // past 9999
    EXPECT_EQ(y, 0);
}

TEST_F(DateTimeTest, TimesRoundTripEverySecondOfTheDay) {
    for (unsigned s = 0; s < 86400; ++s) {
        const uint16_t h = static_cast<uint16_t>(s / 3600), mi = static_cast<uint16_t>(s / 60 % 60),
                       se = static_cast<uint16_t>(s % 60), ms = static_cast<uint16_t>(s * 7 % 1000);
        TDateTime t = EncodeTime(h, mi, se, ms);
        uint16_t rh, rmi, rse, rms;
        DecodeTime(EncodeDate(2026, 12, 12) + t, rh, rmi, rse, rms);
        ASSERT_TRUE(rh == h && rmi == mi && rse == se && rms == ms) << h << ":" << mi << ":" << se << "." << ms;
    }
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
}

TEST_F(DateTimeTest, FractionsNearMidnightAndBefore1900) {
    uint16_t y, m, d, h, mi, s, ms;
    // A time that rounds to 24:00 belongs to the next day.
    DecodeDateTime(EncodeDate(2026, 12, 31) + 0.99999999999, y, m, d, h, mi, s, ms);
    EXPECT_EQ(y, 2027);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(h, 0);
    // Before 1899-12-30 the fraction still counts forward from midnight.
    DecodeDateTime(-1.25, y, m, d, h, mi, s, ms);
    EXPECT_EQ(d, 29);
    EXPECT_EQ(h, 6);
    EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", -1.25), "1899-12-29 06:00");
    EXPECT_EQ(DayOfWeek(-1.25), 6);  // a Friday
    EXPECT_EQ(DateOf(-1.25), -1);
    EXPECT_EQ(TimeOf(-1.25), 0.25);
}

TEST_F(DateTimeTest, FormatDateTimePictures) {
    const TDateTime dt = EncodeDate(2026, 12, 12) + EncodeTime(13, 5, 9, 45);  // a Saturday
    struct Case { const char* format; const char* expected; };
    const Case cases[] = {
        {"m/d/yyyy", "12/12/2026"},
        {"mm-dd-yyyy", "12-12-2026"},
        {"hh:mm:ss", "13:05:09"},
        {"hh:nn:ss", "13:05:09"},
        {"h:m", "13:5"},
        {"mm:hh", "12:13"},
        {"hh'h'mm", "13h05"},
        {"hh x mm", "13 x 12"},  // a letter in between ends the hour: this "mm" is the month
        {"h:mm AMPM", "1:05 PM"},
        {"h:nn am/pm", "1:05 pm"},
        {"H:NN AM/PM", "1:05 PM"},
        {"hh a/p", "01 p"},
        {"h A/P", "1 P"},
        {"ddd mmm d", "Sat Dec 12"},
        {"dddd, mmmm d, yyyy", "Saturday, December 12, 2026"},
        {"DDDD, MMMM DD, YYYY", "Saturday, December 12, 2026"},
        {"yy", "26"},
        {"y", "26"},
        {"c", "12/12/2026 1:05:09 PM"},
        {"", "12/12/2026 1:05:09 PM"},
        {"ddddd", "12/12/2026"},
        {"dddddd", "Saturday, December 12, 2026"},
        {"t", "1:05 PM"},
        {"tt", "1:05:09 PM"},
        {"z zzz", "45 045"},
        {"'m' m \"n\" n", "m 12 n 5"},
        {"d/m", "12/12"},
        {"\"unterminated", "unterminated"},
        {"Week of d", "Week of 12"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.format, dt), c.expected) << c.format;
}

TEST_F(DateTimeTest, TwelveHourClockAndSettings) {
    const TDateTime day = EncodeDate(2026, 1, 5);
    EXPECT_EQ(FormatDateTime("h:nn AMPM", day + EncodeTime(0, 30, 0, 0)), "12:30 AM");
    EXPECT_EQ(FormatDateTime("h:nn AMPM", day + EncodeTime(12, 0, 0, 0)), "12:00 PM");
    EXPECT_EQ(FormatDateTime("h:nn AMPM h:nn", day + EncodeTime(12, 0, 0, 0)), "12:00 PM 12:00");
    EXPECT_EQ(FormatDateTime("c", day), "1/5/2026");  // no time part, no time
    EXPECT_EQ(FormatDateTime("c", day + EncodeTime(0, 0, 0, 500)), "1/5/2026");  // milliseconds alone do not count
    EXPECT_EQ(FormatDateTime("c", day + EncodeTime(0, 0, 1, 0)), "1/5/2026 12:00:01 AM");
    EXPECT_EQ(FormatDateTime("yyyy yy", EncodeDate(1, 1, 5)), "0001 01");

    TFormatSettings fs;
    fs.DateSeparator = '.';
    fs.TimeSeparator = 'h';
    fs.TimeAMString = "vorm.";
    fs.TimePMString = "nachm.";
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", day, fs), "05.01.2026");
    EXPECT_EQ(FormatDateTime("h:nn ampm", day + 0.75, fs), "6h00 nachm.");

    FormatSettings().ShortDateFormat = "dd/mm/yyyy";
    FormatSettings().LongTimeFormat = "hh:nn:ss";
    EXPECT_EQ(DateToStr(day), "05/01/2026");
    EXPECT_EQ(TimeToStr(0.75), "18:00:00");
    EXPECT_EQ(DateTimeToStr(day + 0.75), "05/01/2026 18:00:00");
}

TEST_F(DateTimeTest, FormatSettingsDefaultsAreUnitedStates) {
    const TFormatSettings& fs = FormatSettings();
    EXPECT_EQ(fs.ShortDateFormat, "M/d/yyyy");
    EXPECT_EQ(fs.LongDateFormat, "dddd, MMMM dd, yyyy");
    EXPECT_EQ(fs.ShortTimeFormat, "h:mm AMPM");
    EXPECT_EQ(fs.LongTimeFormat, "h:mm:ss AMPM");
    EXPECT_EQ(fs.DateSeparator, '/');
    EXPECT_EQ(fs.TimeSeparator, ':');
    EXPECT_EQ(fs.ThousandSeparator, ',');
    EXPECT_EQ(TFormatSettings::DecimalSeparator, '.');
    EXPECT_EQ(fs.CurrencyString, "$");
    EXPECT_EQ(fs.LongMonthNames[8], "September");
    EXPECT_EQ(fs.ShortDayNames[0], "Sun");
    FormatSettings().DateSeparator = '-';
    ResetFormatSettings();
    EXPECT_EQ(FormatSettings().DateSeparator, '/');
    EXPECT_EQ(FormatDateTime("dddddd", EncodeDate(2026, 3, 1)), "Sunday, March 01, 2026");
}

TEST_F(DateTimeTest, StrToDateFollowsTheShortDateOrder) {
    struct Case { const char* text; uint16_t y, m, d; };
    const Case cases[] = {
        {"12/12/2026", 2026, 12, 12},
        {" 1/2/2026 ", 2026, 1, 2},
        {"1 / 2 / 2026", 2026, 1, 2},
        {"1/2", 2026, 1, 2},       // the clock's year
        {"1/2/26", 2026, 1, 2},
        {"1/2/80", 1980, 1, 2},    // within 50 years of 2026
        {"1/2/75", 2075, 1, 2},
        {"1/2/0026", 26, 1, 2},    // four digits typed: the year as written
        {"2/29/2024", 2024, 2, 29},
    };
    for (const Case& c : cases) {
        TDateTime d = -1;
        ASSERT_TRUE(TryStrToDate(c.text, d)) << c.text;
        EXPECT_EQ(d, EncodeDate(c.y, c.m, c.d)) << c.text;
    }
    const char* bad[] = {"13/1/2026", "2/30/2026", "2/29/2026", "1-2-2026", "1/2/2026x", "", "1/", "a/b/c", "1/2/3/4", "0/1/2026"};
    for (const char* text : bad) {
        TDateTime d = 77;
        EXPECT_FALSE(TryStrToDate(text, d)) << text;
        EXPECT_EQ(d, 77);
        EXPECT_EQ(StrToDateDef(text, 5), 5);
    }
    try {
        StrToDate("2/30/2026");
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'2/30/2026' is not a valid date");
    }

    TFormatSettings dmy;
    dmy.ShortDateFormat = "dd.mm.yyyy";
    dmy.DateSeparator = '.';
    EXPECT_EQ(StrToDate("13.1.2026", dmy), EncodeDate(2026, 1, 13));
    EXPECT_EQ(StrToDate("13.1", dmy), EncodeDate(2026, 1, 13));
    TFormatSettings ymd;
    ymd.ShortDateFormat = "yyyy-MM-dd";
    ymd.DateSeparator = '-';
    EXPECT_EQ(StrToDate("2026-12-1", ymd), EncodeDate(2026, 12, 1));
    EXPECT_EQ(StrToDate("12-1", ymd), EncodeDate(2026, 12, 1));
}

TEST_F(DateTimeTest, StrToTimeAndDateTime) {
    struct Case { const char* text; uint16_t h, m, s, ms; };
    const Case cases[] = {
        {"13:05", 13, 5, 0, 0},   {"1:05 PM", 13, 5, 0, 0}, {"1:05pm", 13, 5, 0, 0}, {"12:00 AM", 0, 0, 0, 0},
        {"12:30 pm", 12, 30, 0, 0}, {"1:05:09", 1, 5, 9, 0}, {"1:05:09.045", 1, 5, 9, 45}, {"10 PM", 22, 0, 0, 0},
        {" 0:00 ", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TDateTime t = -1;
        ASSERT_TRUE(TryStrToTime(c.text, t)) << c.text;
        EXPECT_EQ(t, EncodeTime(c.h, c.m, c.s, c.ms)) << c.text;
    }
    const char* bad[] = {"24:00", "1:60", "13:00 PM", "abc", "10", "0 AM", "1:", "1:05 XM", "1:05:61"};
    for (const char* text : bad) {
        TDateTime t = 9;
        EXPECT_FALSE(TryStrToTime(text, t)) << text;
        EXPECT_EQ(t, 9);
    }
    EXPECT_THROW(StrToTime("25:00"), EConvertError);

    EXPECT_EQ(StrToDateTime("12/12/2026 1:05 PM"), EncodeDate(2026, 12, 12) + EncodeTime(13, 5, 0, 0));
    EXPECT_EQ(StrToDateTime("12/12/2026"), EncodeDate(2026, 12, 12));
    EXPECT_EQ(StrToDateTime("13:05"), EncodeTime(13, 5, 0, 0));
    try {
        StrToDateTime("12/12/2026 noon");
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'12/12/2026 noon' is not a valid date and time");
    }
    // What DateTimeToStr writes reads back.
    const TDateTime dt = EncodeDate(2031, 7, 4) + EncodeTime(23, 59, 58, 0);
    EXPECT_EQ(StrToDateTime(DateTimeToStr(dt)), dt);
}

TEST_F(DateTimeTest, IncMonthClampsTheDay) {
    struct Case { uint16_t y, m, d; int by; uint16_t ey, em, ed; };
    const Case cases[] = {
        {2026, 1, 31, 1, 2026, 2, 28},  {2024, 1, 31, 1, 2024, 2, 29}, {2026, 12, 15, 1, 2027, 1, 15},
        {2026, 3, 31, -1, 2026, 2, 28}, {2026, 1, 15, -13, 2024, 12, 15}, {2026, 5, 5, 0, 2026, 5, 5},
        {2024, 2, 29, 12, 2025, 2, 28}, {2026, 8, 31, 1200, 2126, 8, 31},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IncMonth(EncodeDate(c.y, c.m, c.d), c.by), EncodeDate(c.ey, c.em, c.ed)) << c.y << "-" << c.m << "-" << c.d << " + " << c.by;
    EXPECT_EQ(IncMonth(EncodeDate(2026, 1, 31) + 0.25), EncodeDate(2026, 2, 28) + 0.25);
}

TEST_F(DateTimeTest, NowDateAndTimeReadTheInstalledClock) {
    EXPECT_EQ(Now(), clock_.Current);
    EXPECT_EQ(Date(), EncodeDate(2026, 12, 12));
    EXPECT_NEAR(Time(), EncodeTime(13, 5, 9, 45), 1e-9);
    clock_.Advance(11 * 3600 * 1000);  // past midnight
    EXPECT_EQ(Date(), EncodeDate(2026, 12, 13));
}

}  // namespace
}  // namespace datetime_test
