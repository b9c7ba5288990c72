#pragma once
// The rules of the planner's two calendar views that need no window, kept apart so they can
// be tested as rows of data: the month grid (cell of every day, the day under a point), the
// lines of a day cell with its "More..." line, the rows of the day view with their time
// headings, the grey days of a class, and the date texts of the event editor.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/graphics/geometry.h"
#include "lessons/planner_data.h"

namespace data {
struct gradebooktype;
}

namespace lessons {

// One line laid out on a calendar paint box, remembered for hit-testing.
struct DisplayedEvents {
    int32_t index = -1;  // the lesson's index in the planner; kMoreLine for "More..."
    fw::TRect rect;
    std::string text;
};
inline constexpr int32_t kMoreLine = -1;
// A line of an assignment of the attached class: drawn, never clicked.
inline constexpr int32_t kOverlayLine = -2;
inline constexpr const char* kMoreText = "More...";

// The day cells of one month on a paint box.
struct TMonthGrid {
    int GridTop = 0;
    int CellWidth = 0;
    int CellHeight = 0;
    int FirstColumn = 1;  // the column of day 1: 1 Sunday .. 7 Saturday
    int Days = 0;

    // Column (1..7) and row (from 1) of a day.
    std::pair<int, int> ColumnRow(int day) const;
    // The cell of a day, one pixel short of the next cell on the right and below.
    fw::TRect DayCell(int day) const;
    // The day whose cell holds the point; 0 when none.
    int DayAtPoint(int x, int y) const;
};

// Grid top = title height + 29 + header height; seven columns, six rows under it.
TMonthGrid MakeMonthGrid(int boxWidth, int boxHeight, int titleHeight, int headerHeight, int month, int year);

// One line of a day cell: its line number (from 1), what it shows and which lesson it is.
struct TCellLine {
    int line = 0;
    int32_t index = kOverlayLine;
    std::string text;
    friend bool operator==(const TCellLine&, const TCellLine&) = default;
};

// The lines of a day cell with room for availableLines lines: the overlay entries first, then
// the lessons (index, description). Entry c goes on line c while c is below the last line;
// the last line shows "More..." when more entries are left, or the last entry when it is
// exactly the last.
std::vector<TCellLine> DayCellLines(int availableLines, const std::vector<std::string>& overlay,
                                    const std::vector<std::pair<int32_t, std::string>>& lessons);

// One row of the day view: a label, a time heading, an overlay entry or a lesson.
enum class TDayRowKind : uint8_t { Label, Heading, Overlay, Lesson };
struct TDayRow {
    int line = 0;  // from 0, below the day's header
    TDayRowKind kind = TDayRowKind::Label;
    int32_t index = kOverlayLine;
    std::string text;
    friend bool operator==(const TDayRow&, const TDayRow&) = default;
};

// The rows of the day view of a date: "Assignments/Exams:" with the overlay entries and an
// empty line; then the lessons of the date in stored order, each under its time heading
// (a heading shows where it changes; lessons without time or duration come under "No Time");
// "No Events" when the date holds nothing.
std::vector<TDayRow> DayViewRows(const TPlannerData& planner, const std::vector<EventData>& overlay, int day,
                                 int month, int year);
// The number of lines the rows take.
int DayViewLineCount(const std::vector<TDayRow>& rows);

// A day is grey for a class when its weekday is not a school day or no term holds it; no
// class, no grey day.
bool IsNonSchoolDay(const data::gradebooktype* cls, int year, int month, int day);

// 1st, 2nd, 3rd, 4th .. 11th, 12th, 13th .. 21st, 22nd, 23rd .. 31st.
std::string DayWithSuffix(int day);
// "Monday, March 2nd".
std::string EventDateText(int day, int month, int year);

// The assignments of a class with a "Date" header field, as read-only lessons on their dates.
std::vector<EventData> AssignmentEvents(const data::gradebooktype& cls);

}  // namespace lessons
