#pragma once
// The attendance page's rules without a window: which school days of the chosen term up to
// today get a column, what every cell of the sheet and of the code grid shows, and what an edit
// does to the class (a day's code, a holiday, the school weekdays, the codes themselves). The
// page asks this class for texts and hands it the edits; tests drive it as rows of data.
//
// Day number d (1, 2, ...) is the date of the attendance start + (d - 1) days. A day column's
// ordinal n counts the shown days from the attendance start (school days, and holidays only
// while holidays are shown), also those before the chosen term.
#include <string>
#include <vector>

#include "data/class_object.h"
#include "gradebook/attendance_notices.h"

namespace gradebook {

// Fixed rows of the sheet: the month, the day of the month and the holiday check boxes.
inline constexpr int kAttendanceFixedRows = 3;
inline constexpr int kHolidayRow = 3;
// Code grid columns.
enum class TCodeColumn { ccDescription = 1, ccVisible = 2, ccColor = 3, ccEmail = 4, ccPoints = 5 };

// A date described for the day columns.
struct TDayDescription {
    int Weekday = 0;           // 0 Sunday .. 6 Saturday
    std::string WeekdayShort;  // "Mon"
    int Day = 0, Month = 0, Year = 0;
    std::string MonthShort;    // "Sep"
};

// What deleting a code did.
enum class TCodeDeletion { cdDeleted, cdInUse, cdDefaultInUse, cdNoSuchCode };

class TAttendanceSheet {
public:
    void Attach(data::gradebooktype* c) { class_ = c; }
    data::gradebooktype* Class() const { return class_; }

    // The chosen entry of the term list (0-based); the term list itself.
    int AttendanceTerm = 0;
    bool TermListVisible() const;
    std::vector<std::string> TermItems() const;
    // "Term: " + the chosen item, with a hint to edit the terms while the list is hidden; empty
    // without terms.
    std::string TermLabelText() const;

    // Lays the sheet out for today's day number: the chosen term's range, the stored day lists
    // lengthened up to today, the day columns, and the totals of the chosen term.
    void Build(int32_t today);

    int LeadingColumnCount() const { return leading_; }
    int DayColumnCount() const { return static_cast<int>(dayColumns_.size()); }
    int ColCount() const { return leading_ + DayColumnCount(); }
    int RowCount() const;
    // Shown days before the chosen term: day column c shows ordinal c - leading + this.
    int FirstShownDay() const { return firstShownDay_; }
    int ShownDayCount() const { return shownDayCount_; }

    // ---- day routines ----
    TDayDescription DescribeDay(int d) const;
    bool IsSchoolDay(int weekday) const;
    // The day number of ordinal n (cached), -1 when there is none up to today.
    int DayOfColumn(int n);
    int OrdinalOfColumn(int col) const { return col - leading_ + firstShownDay_; }
    bool IsDayColumn(int col) const { return col > leading_ && col <= ColCount(); }
    bool IsHolidayColumn(int col);
    // Lengthens the holiday flags and every student's day list to the shown day count.
    void ExtendAttendanceDays();
    // Sets or clears the holiday of ordinal n; true when the sheet must be laid out again
    // (holidays are hidden, so the day leaves the sheet).
    bool SetHoliday(int n, bool on);
    // The name of the code stored for student s on ordinal n; empty past the list or the codes.
    std::string StudentDayCode(int s, int n);
    // The code number stored for student s on ordinal n, -1 when none.
    int StudentDayCodeNumber(int s, int n);
    // Stores the code named name (the last of that name; the first code when none is) for
    // student s on ordinal n. A changed code that e-mails parents queues a notice for the day
    // when the class has a "Parent Email Address" field. True when the stored code changed.
    bool SetStudentDayCode(int s, int n, const std::string& name, IAttendanceNotices& notices);

    // ---- the sheet's cells (row 1 "Month", 2 "Day", 3 "Is Holiday?", 4 the first student) ----
    std::string Heading(int col);
    std::string CellText(int col, int row);
    bool IsHolidayCheckCell(int col, int row) const { return row == kHolidayRow && IsDayColumn(col); }
    bool IsStudentDayCell(int col, int row) const { return row > kAttendanceFixedRows && IsDayColumn(col); }
    int StudentOfRow(int row) const;
    std::vector<std::string> CodeNames() const;

    // ---- the code grid ----
    int CodeGridColCount() const;
    std::string CodeHeading(int col) const;
    std::string CodeCellText(int col, int row) const;
    // Stores an edit of the code grid; true when the sheet must be drawn again.
    bool EditCode(int col, int row, const std::string& text);
    void SetCodeColor(int row, int32_t color);
    // Appends a code: no name, black, shown, no points, e-mails parents.
    void AddCode();
    // Deletes code k (1-based) and moves the later codes stored on every day down by one, so
    // no day changes code. A code still stored on some day is not deleted; neither is the
    // first code while days hold it as the code of a day never set.
    TCodeDeletion DeleteCode(int k, int& daysUsing);

    // Copies the school weekdays; true when any changed.
    bool SetSchoolWeekdays(const bool days[7]);

    // Everything the built sheet's layout and cells are made of (after Build), as bytes: the
    // class, the day columns, the codes, the holidays, and each student's name, day codes and
    // totals. Two equal keys show the same sheet, so the page need not be built again.
    std::string ContentKey() const;

private:
    struct TermRange {
        bool Has = false;
        int First = 0;   // days of the attendance start before the term
        int Length = 0;  // days of the term up to today
    };
    TermRange ChosenTermRange(int32_t start, int upToToday) const;
    // Whether day number d gets a column (a school day, a holiday only while holidays are
    // shown); start is the attendance start's day number.
    bool IsShownDay(int d, int32_t start) const;
    // The weekday of day number d (Sunday when there is no attendance start).
    int WeekdayOfDay(int d, int32_t start) const;
    void ForgetOrdinals() {
        dayOfOrdinal_.clear();
        walkedDays_ = 0;
    }
    // The attendance start's day number, read again only when the dates it comes from change
    // (every cell of the sheet describes its day from it).
    int32_t StartDay() const;
    int CodeCount() const;

    data::gradebooktype* class_ = nullptr;
    int leading_ = 1;
    int firstShownDay_ = 0;
    int shownDayCount_ = 0;
    int upToToday_ = 0;
    std::vector<int> dayColumns_;   // day number of each day column
    // cache: day number of ordinal n (index n - 1) for the shown days among days 1..walkedDays_
    std::vector<int> dayOfOrdinal_;
    int walkedDays_ = 0;
    mutable std::string startDates_;  // cache of StartDay: the dates it was read from
    mutable int32_t startDay_ = -1;
};

}  // namespace gradebook
