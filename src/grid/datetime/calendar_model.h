#pragma once
// The month calendar without its window: the settings that decide which days can be chosen,
// the view (the calendar row shown at the top), the chosen day, the table of rows the day grid
// shows, the keys that move the chosen day, the year typed into the year field, and the rules
// of the time fields. The panel (date_time_panel.h) draws and feeds this model; tests check it
// as rows of data.
#include <cstdint>
#include <string>
#include <vector>

#include "grid/base/grid_variant.h"
#include "grid/datetime/date_time_def.h"

namespace grid {

// One row of the day grid. Days hold the day of the month per weekday column (negative when
// that day cannot be chosen, 0 for an empty cell).
struct TgdCalendarRow {
    enum : uint8_t { rkTitle = 0, rkDayNames = 1, rkWeek = 2 };
    int32_t WeekNumber = 0;
    int32_t RowInMonth = 0;
    int32_t YearMonth = 0;  // year * 100 + month
    int32_t Days[7] = {0, 0, 0, 0, 0, 0, 0};
    uint8_t Kind = rkWeek;
};

class TgdCalendarModel {
public:
    // ---- settings ----
    double MinDate = 2.0;       // 1900-01-01
    double MaxDate = 73050.0;   // 2099-12-31
    bool SelectSaturday = true;
    bool SelectSunday = true;
    bool ShowSingleMonth = true;
    TgdFirstDayOfWeek FirstDayOfWeek = TgdFirstDayOfWeek::dowSunday;
    TgdShowDayNames ShowDayNames = TgdShowDayNames::sdnFirstLetter;
    int32_t CalendarRows = 8;  // rows of the multi-month calendar, at most 30

    // ---- state ----
    int32_t ViewRow = 1, ViewMonth = 1, ViewYear = 2000;
    double ChosenDate = 0;
    int32_t ChosenCode = 0;
    bool DatePicked = false;
    int32_t MaxYear = 2099, MinYear = 1900;
    int32_t MaxTopCode = 0, TodayCode = 0;
    std::vector<TgdCalendarRow> RowTable;

    bool DayNamesShown() const { return ShowDayNames != TgdShowDayNames::sdnNone; }
    // Weekday column 1..7 of a date by FirstDayOfWeek.
    int32_t WeekdayIndex(double date) const;
    // Calendar rows: the row of a date within its month, a month's rows, the row code
    // (year * 1000 + month * 10 + row in month).
    int32_t RowInMonthOf(double date) const;
    int32_t RowsOfMonth(int32_t year, int32_t month) const;
    int32_t RowCodeOf(double date) const { return CodeOf(YearOf(date), MonthOf(date), RowInMonthOf(date)); }
    static int32_t CodeOf(int32_t year, int32_t month, int32_t row) { return year * 1000 + month * 10 + row; }
    // The week number of a date (up to 53; the last days of a year never count as week 1).
    int32_t WeekNumber(double date) const;
    // Rows of the day grid.
    int32_t GridRows() const;
    // Whether a day may be chosen: within the limits and not a forbidden weekend day.
    bool CanChoose(double date) const;
    bool ForbiddenSaturday(double date) const;
    bool ForbiddenSunday(double date) const;

    // The day a value stands for, kept within the limits and off forbidden weekend days.
    double ValidDate(const TgdVariant& value, double today) const;
    // Chooses the valid day of a value.
    void SetDate(const TgdVariant& value, double today);
    // Recomputes the limits' years and codes; with fresh the value's day is chosen and the
    // view moves to its month; then the row table is refilled.
    void Load(const TgdVariant& value, bool fresh, double today);
    // Keeps the view within the limits and fills the row table.
    void Refill();
    void FillRowTable();
    void SetView(int32_t year, int32_t month, int32_t row);

    // The view one calendar row (one month with a single month) up or down, or a month.
    void StepView(bool down);
    void MonthStep(bool down);
    // Moves the chosen day by a calendar key (VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_PRIOR,
    // VK_NEXT); false for other keys.
    bool CalendarKey(uint16_t key);
    // Whether the day shows in the row table; its grid row (1-based) and column (2..8).
    bool FindCell(double date, int32_t& gridRow, int32_t& gridCol) const;
    // The first day that can be chosen in the rows shown becomes the chosen day when the
    // chosen day lies in another month.
    void FollowView();
    // The day in a grid cell (0 for none), and whether it can be chosen.
    double DateAt(int32_t gridRow, int32_t gridCol, bool* choosable = nullptr) const;

    // The year a typed text stands for in the current year (two digits land within 50 years).
    static int32_t YearOfText(const std::string& text, int32_t currentYear);
    // Typed year: valid when within MinYear..MaxYear; applying moves the view to it.
    bool YearTextValid(const std::string& text, int32_t currentYear) const;
    // The view moves to the year, the chosen day follows. Returns the applied year.
    int32_t ApplyYear(const std::string& text, int32_t currentYear);

    static int32_t YearOf(double date);
    static int32_t MonthOf(double date);
    static int32_t DayOf(double date);

private:
    int32_t MonthKey(double date) const { return YearOf(date) * 12 + MonthOf(date) - 1; }
};

// The time fields of the panel.
enum class TgdTimeField : uint8_t { tfHour, tfMinute, tfSecond, tfAmPm };

// One spin step of a time field's text (numbers written with two digits; an empty field
// stays empty; the AM/PM field switches between the two texts).
std::string SpinTimeField(TgdTimeField field, const std::string& text, bool up, bool is24Hour,
                          const std::string& am, const std::string& pm);
// A digit typed into a number field over the selection [selStart, selStart + selLength):
// the new text when it is taken (at most two characters, below the field's limit).
bool TypeTimeDigit(TgdTimeField field, const std::string& text, int32_t selStart, int32_t selLength, char digit,
                   bool is24Hour, std::string& result);
// The time the fields stand for, built from their numbers: in 12-hour mode 12 AM is hour 0
// and a PM hour below 12 gains 12.
double TimeFromFields(const std::string& hour, const std::string& minute, const std::string& second,
                      const std::string& ampm, bool is24Hour, const std::string& pm);

}  // namespace grid
