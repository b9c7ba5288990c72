// The planner's calendar rules as rows of data: the month grid, the lines of a day cell with
// "More...", the day view's rows and time headings, grey days of a class and the date texts.
#include <gtest/gtest.h>

#include "data/class_file.h"
#include "data/class_object.h"
#include "lessons/calendar_layout.h"

namespace calendar_layout_test {

using lessons::DayCellLines;
using lessons::EventData;
using lessons::kMoreLine;
using lessons::kOverlayLine;
using lessons::TCellLine;
using lessons::TDayRow;
using lessons::TDayRowKind;

namespace {

EventData Lesson(int month, int day, int year, const std::string& title) {
    EventData e;
    e.month = month;
    e.day = day;
    e.year = year;
    e.description = title;
    return e;
}

EventData Timed(int month, int day, int year, const std::string& title, int hour, int minute, int duration = -1) {
    EventData e = Lesson(month, day, year, title);
    e.hasTime = true;
    e.hour = hour;
    e.minute = minute;
    if (duration >= 0) {
        e.hasDuration = true;
        e.duration = duration;
    }
    return e;
}

}  // namespace

TEST(MonthGrid, CellsFollowTheWeekdayOfTheFirstAndHitTheirDay) {
    // December 2026 begins on a Tuesday (column 3) and has 31 days.
    const lessons::TMonthGrid g = lessons::MakeMonthGrid(700, 600, 30, 24, 12, 2026);
    EXPECT_EQ(g.GridTop, 30 + 29 + 24);
    EXPECT_EQ(g.CellWidth, 100);
    EXPECT_EQ(g.CellHeight, (600 - 83) / 6);
    EXPECT_EQ(g.FirstColumn, 3);
    EXPECT_EQ(g.Days, 31);
    struct Row {
        int day, column, row;
    } rows[] = {{1, 3, 1}, {5, 7, 1}, {6, 1, 2}, {31, 5, 5}};
    for (const Row& r : rows) {
        EXPECT_EQ(g.ColumnRow(r.day), std::make_pair(r.column, r.row)) << r.day;
        const fw::TRect cell = g.DayCell(r.day);
        EXPECT_EQ(cell.Left, (r.column - 1) * 100) << r.day;
        EXPECT_EQ(cell.Top, g.GridTop + (r.row - 1) * g.CellHeight) << r.day;
        EXPECT_EQ(cell.Width(), 99) << r.day;
        EXPECT_EQ(g.DayAtPoint(cell.Left + 5, cell.Top + 5), r.day);
    }
    // The header, the cells before day 1 and the space after the last day hold no day.
    EXPECT_EQ(g.DayAtPoint(250, 10), 0);
    EXPECT_EQ(g.DayAtPoint(50, g.GridTop + 5), 0);
    EXPECT_EQ(g.DayAtPoint(650, g.GridTop + 4 * g.CellHeight + 5), 0);
}

TEST(DayCell, LinesFillUpToTheLastWhichShowsMoreOrTheLastEntry) {
    using Lessons = std::vector<std::pair<int32_t, std::string>>;
    struct Row {
        int available;
        std::vector<std::string> overlay;
        Lessons lessons;
        std::vector<TCellLine> expected;
    } rows[] = {
        {3, {}, {}, {}},
        {3, {}, {{0, "A"}, {4, "B"}}, {{1, 0, "A"}, {2, 4, "B"}}},
        // Exactly as many entries as lines: the last entry takes the last line.
        {3, {}, {{0, "A"}, {1, "B"}, {2, "C"}}, {{1, 0, "A"}, {2, 1, "B"}, {3, 2, "C"}}},
        // One more: "More..." on the last line.
        {3, {}, {{0, "A"}, {1, "B"}, {2, "C"}, {3, "D"}}, {{1, 0, "A"}, {2, 1, "B"}, {3, kMoreLine, "More..."}}},
        // Assignments come first and are never clickable, also on the last line.
        {2, {"Quiz", "Test"}, {}, {{1, kOverlayLine, "Quiz"}, {2, kOverlayLine, "Test"}}},
        {2, {"Quiz"}, {{7, "Lab"}, {8, "Talk"}}, {{1, kOverlayLine, "Quiz"}, {2, kMoreLine, "More..."}}},
        // A cell too small for one line shows nothing; a one-line cell shows "More..." at once.
        {0, {}, {{0, "A"}}, {}},
        {1, {}, {{0, "A"}, {1, "B"}}, {{1, kMoreLine, "More..."}}},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(DayCellLines(rows[i].available, rows[i].overlay, rows[i].lessons), rows[i].expected) << "row " << i;
}

TEST(DayView, LessonsSitUnderTheirTimeHeadings) {
    lessons::TPlannerData p;
    p.Events = {Lesson(3, 2, 2027, "Warm-up"),       Lesson(3, 2, 2027, "Reading"),
                Timed(3, 2, 2027, "Lab", 23, 30, 60), Timed(3, 2, 2027, "Lab write-up", 23, 30, 60),
                Timed(3, 2, 2027, "Quiz", 9, 5),     Lesson(3, 3, 2027, "Other day")};
    std::vector<EventData> overlay = {Lesson(3, 2, 2027, "Chapter 4 Test"), Lesson(3, 9, 2027, "Later")};
    const std::vector<TDayRow> expected = {
        {0, TDayRowKind::Label, kOverlayLine, "Assignments/Exams:"},
        {1, TDayRowKind::Overlay, kOverlayLine, "Chapter 4 Test"},
        // An empty line under the assignments, and one above every heading.
        {5, TDayRowKind::Heading, kOverlayLine, "No Time"},
        {6, TDayRowKind::Lesson, 0, "Warm-up"},
        {7, TDayRowKind::Lesson, 1, "Reading"},
        {9, TDayRowKind::Heading, kOverlayLine, "11:30 pm to 12:30 am"},
        {10, TDayRowKind::Lesson, 2, "Lab"},
        {11, TDayRowKind::Lesson, 3, "Lab write-up"},
        {13, TDayRowKind::Heading, kOverlayLine, "9:05 am"},
        {14, TDayRowKind::Lesson, 4, "Quiz"},
    };
    const auto rows = lessons::DayViewRows(p, overlay, 2, 3, 2027);
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(lessons::DayViewLineCount(rows), 15);
}

TEST(DayView, DurationWithoutTimeTakesTwoMoreLinesAndAnEmptyDaySaysNoEvents) {
    lessons::TPlannerData p;
    EventData walk = Lesson(3, 2, 2027, "Walk");
    walk.hasDuration = true;
    walk.duration = 45;
    p.Events = {walk};
    const std::vector<TDayRow> expected = {
        {4, TDayRowKind::Heading, kOverlayLine, "Duration: 45 mins"},
        {5, TDayRowKind::Lesson, 0, "Walk"},
    };
    EXPECT_EQ(lessons::DayViewRows(p, {}, 2, 3, 2027), expected);
    const std::vector<TDayRow> none = {{0, TDayRowKind::Label, kOverlayLine, "No Events"}};
    EXPECT_EQ(lessons::DayViewRows(p, {}, 3, 3, 2027), none);
}

TEST(GreyDays, WeekendsAndDaysOutsideTheTermsOfTheClass) {
    EXPECT_FALSE(lessons::IsNonSchoolDay(nullptr, 2027, 3, 6));
    auto cls = data::NewClassObject();
    for (int d = 1; d <= 5; ++d) cls->SchoolWeekdays[d] = 1;  // Monday to Friday
    cls->TermStartDates = {"03-01-2027", "04-12-2027"};
    cls->TermEndDates = {"03-26-2027", "06-11-2027"};
    struct Row {
        int month, day;
        bool grey;
    } rows[] = {
        {3, 1, false},   // Monday, first day of the first term
        {3, 6, true},    // Saturday
        {3, 7, true},    // Sunday
        {3, 26, false},  // Friday, last day of the first term
        {3, 29, true},   // Monday between the terms
        {4, 12, false},  // Monday, first day of the second term
        {6, 14, true},   // Monday after the last term
    };
    for (const Row& r : rows) EXPECT_EQ(lessons::IsNonSchoolDay(cls.get(), 2027, r.month, r.day), r.grey) << r.month << "/" << r.day;
}

TEST(DateTexts, DaySuffixesAndTheEditorsDateLine) {
    struct Row {
        int day;
        const char* text;
    } rows[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {11, "11th"}, {12, "12th"},
                {13, "13th"}, {21, "21st"}, {22, "22nd"}, {23, "23rd"}, {30, "30th"}, {31, "31st"}};
    for (const Row& r : rows) EXPECT_EQ(lessons::DayWithSuffix(r.day), r.text);
    EXPECT_EQ(lessons::EventDateText(22, 3, 2027), "Monday, March 22nd");
    EXPECT_EQ(lessons::EventDateText(1, 12, 2026), "Tuesday, December 1st");
}

TEST(AssignmentOverlay, AssignmentsWithADateFieldBecomeLessonsOnTheirDates) {
    auto cls = data::NewClassObject();
    data::AddAssignment(*cls, "Quiz 1", 10, 0, "");
    data::AddAssignment(*cls, "Essay", 10, 0, "");
    // Without a "Date" header field nothing shows.
    const int position = data::HeaderFieldPosition(*cls, "Date");
    if (position < 0) {
        EXPECT_TRUE(lessons::AssignmentEvents(*cls).empty());
        data::AddHeaderFieldName(*cls, "Date");
    }
    data::SetAssignmentField(*cls, 1, "Date", "03-04-2027");
    data::SetAssignmentField(*cls, 2, "Date", "not a date");
    const auto events = lessons::AssignmentEvents(*cls);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].description, "Quiz 1");
    EXPECT_EQ(std::make_tuple(events[0].month, events[0].day, events[0].year), std::make_tuple(3, 4, 2027));
    EXPECT_FALSE(events[0].hasTime);
    EXPECT_EQ(events[1].day, 0);
}
}  // namespace calendar_layout_test
