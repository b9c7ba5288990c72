// The attendance sheet's rules as rows of data: which days get columns for a term and today,
// what the cells show, holidays, codes and their deletion, the school weekdays, and the
// parent notices a code that e-mails queues.
#include <gtest/gtest.h>

#include <functional>

#include "data/class_file.h"
#include "data/date_routines.h"
#include "framework/core/clock.h"
#include "framework/core/datetime.h"
#include "gradebook/attendance_notices.h"
#include "gradebook/attendance_sheet.h"
#include "gradebook_fixture.h"

namespace attendance_sheet_test {

using namespace gradebook;

namespace {

int32_t Day(const std::string& stored) { return data::DateStringToDayNumber(data::kStoredDatePicture, stored, 0); }

// Records every queued notice instead of keeping it in the class.
struct RecordedNotices : IAttendanceNotices {
    std::vector<std::string> Lines;
    void QueueAttendanceMessage(data::gradebooktype&, const std::string& name, const std::string& address,
                                const std::string& date) override {
        Lines.push_back(name + "|" + address + "|" + date);
    }
};

// A class whose attendance starts on start, with one term and three students (the second
// without a name); Monday to Friday are school days.
struct AttendanceClass {
    gradebooktest::GradebookHome home;
    fw::TFakeClock clock{fw::EncodeDate(2024, 9, 10) + 0.5};
    std::unique_ptr<data::gradebooktype> c = data::NewClassObject();
    TAttendanceSheet sheet;

    AttendanceClass(const std::string& start, const std::string& termStart, const std::string& termEnd) {
        fw::SetClock(&clock);
        data::InitNewClass(*c);
        c->ATTNDS = start;
        c->Holidays = {0};
        c->TermNames = {"Fall"};
        c->TermStartDates = {termStart};
        c->TermEndDates = {termEnd};
        c->TI = 1;
        while (data::StudentCount(*c) > 0) data::DeleteStudent(*c, 1);
        for (const char* name : {"Ann", "", "Cy"}) {
            data::AddStudent(*c, true);
            data::SetStudentField(*c, 1, data::StudentCount(*c), name);
        }
        sheet.Attach(c.get());
    }
    ~AttendanceClass() { fw::SetClock(nullptr); }
    // Codes of these names, black, shown, worth no points and mailing nobody.
    void Codes(const std::vector<std::string>& names) {
        c->AttendanceCodeNames = names;
        c->AttendanceCodeColors.assign(names.size(), 0);
        c->AttendanceCodeVisible.assign(names.size(), true);
        c->AttendanceCodePoints.assign(names.size(), 0);
        c->AttendanceCodeEmail.assign(names.size(), false);
    }
    void Build(const std::string& today = "09-10-2024") { sheet.Build(Day(today)); }
    // The dates of the day columns, as "mm-dd".
    std::vector<std::string> Columns() {
        std::vector<std::string> out;
        for (int col = sheet.LeadingColumnCount() + 1; col <= sheet.ColCount(); ++col) {
            const TDayDescription d = sheet.DescribeDay(sheet.DayOfColumn(sheet.OrdinalOfColumn(col)));
            out.push_back((d.Month < 10 ? "0" : "") + std::to_string(d.Month) + "-" + (d.Day < 10 ? "0" : "") +
                          std::to_string(d.Day));
        }
        return out;
    }
    int ColumnOf(const std::string& mmdd) {
        const std::vector<std::string> cols = Columns();
        for (size_t i = 0; i < cols.size(); ++i)
            if (cols[i] == mmdd) return sheet.LeadingColumnCount() + 1 + static_cast<int>(i);
        return -1;
    }
};

using Dates = std::vector<std::string>;

}  // namespace

TEST(AttendanceSheet, DayColumnsOfTheTermUpToToday) {
    struct Row {
        const char* start;
        const char* termStart;
        const char* termEnd;
        const char* today;
        bool saturday;
        Dates expected;
    };
    const Dates week = {"09-02", "09-03", "09-04", "09-05", "09-06", "09-09", "09-10"};
    const Row rows[] = {
        // Monday 09-02 to today Tuesday 09-10, Monday to Friday: seven days.
        {"09-02-2024", "09-02-2024", "12-20-2024", "09-10-2024", false, week},
        // Ticking Saturday adds 09-07.
        {"09-02-2024", "09-02-2024", "12-20-2024", "09-10-2024", true,
         {"09-02", "09-03", "09-04", "09-05", "09-06", "09-07", "09-09", "09-10"}},
        // The attendance starts tomorrow: no columns.
        {"09-11-2024", "09-11-2024", "12-20-2024", "09-10-2024", false, {}},
        // A term that starts after today: no columns.
        {"09-02-2024", "09-16-2024", "12-20-2024", "09-10-2024", false, {}},
        // A term that ended: its days alone.
        {"09-02-2024", "09-02-2024", "09-04-2024", "09-10-2024", false, {"09-02", "09-03", "09-04"}},
        // A later term: the days before it are not shown.
        {"09-02-2024", "09-05-2024", "12-20-2024", "09-10-2024", false, {"09-05", "09-06", "09-09", "09-10"}},
        // A term starting before the attendance start shows from the attendance start (not two
        // days after it, the mirrored distance).
        {"09-04-2024", "09-02-2024", "12-20-2024", "09-10-2024", false, {"09-04", "09-05", "09-06", "09-09", "09-10"}},
        // A term without an end date stands on the attendance start alone.
        {"09-02-2024", "09-02-2024", "", "09-10-2024", false, {"09-02"}},
    };
    for (const Row& r : rows) {
        AttendanceClass a(r.start, r.termStart, r.termEnd);
        a.c->SchoolWeekdays[6] = r.saturday ? 1 : 0;
        a.Build(r.today);
        EXPECT_EQ(a.Columns(), r.expected) << r.start << " " << r.termStart << " " << r.termEnd;
        EXPECT_EQ(a.sheet.ColCount(), a.sheet.LeadingColumnCount() + static_cast<int>(r.expected.size()));
    }
}

TEST(AttendanceSheet, DaysListsReachTodayWithTheFirstCode) {
    AttendanceClass a("09-02-2024", "09-02-2024", "12-20-2024");
    a.Build();
    EXPECT_EQ(a.c->Holidays.size(), 9u);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(data::StudentAt(*a.c, n)->DayCodes, std::vector<uint8_t>(9, 0));
}

TEST(AttendanceSheet, CellTextsOfTheSheet) {
    AttendanceClass a("09-02-2024", "09-02-2024", "12-20-2024");
    a.c->AATOG = true;
    a.c->AttendanceCodePoints = {2, 0, 0.5, 0};
    a.Build();
    RecordedNotices notices;
    const int monday = a.ColumnOf("09-09");
    const int n = a.sheet.OrdinalOfColumn(monday);
    a.sheet.SetStudentDayCode(1, n, "Absent", notices);
    a.sheet.SetStudentDayCode(1, a.sheet.OrdinalOfColumn(a.ColumnOf("09-10")), "Excused", notices);
    a.Build();
    // Leading columns: "Day", "Points", then one per code.
    EXPECT_EQ(a.sheet.LeadingColumnCount(), 6);
    const std::vector<std::string> headings = {"Day", "Points", "Present", "Absent", "Excused", "Tardy", "Mon"};
    for (int col = 1; col <= 7; ++col) EXPECT_EQ(a.sheet.Heading(col), headings[size_t(col - 1)]) << col;
    struct Cell {
        int col, row;
        std::string text;
    };
    const Cell cells[] = {
        {1, 1, "Month"}, {1, 2, "Day"}, {1, 3, "Is Holiday?"}, {1, 4, "Ann"}, {1, 5, "?"}, {1, 6, "Cy"},
        // Points of the term: Ann's five Present days at 2 and one Excused at 0.5; seven
        // Present days for the second student.
        {2, 4, "10.5"}, {2, 5, "14"},
        // Counts per code: Ann has 5 Present, 1 Absent, 1 Excused; "Present" is hidden on the
        // sheet but counted.
        {3, 4, "5"}, {4, 4, "1"}, {5, 4, "1"}, {6, 4, "0"}, {3, 5, "7"},
        {monday, 1, "Sep"}, {monday, 2, "9"}, {monday, 3, "0"},
        {monday, 4, "A"}, {monday + 1, 4, "E"}, {monday, 5, ""},
    };
    for (const Cell& cell : cells) EXPECT_EQ(a.sheet.CellText(cell.col, cell.row), cell.text) << cell.col << "," << cell.row;
    EXPECT_EQ(a.sheet.StudentDayCode(1, n), "Absent");
    EXPECT_EQ(a.sheet.StudentDayCode(2, n), "Present");
}

TEST(AttendanceSheet, HolidaysHiddenLeaveTheSheetShownStayBlank) {
    for (bool shown : {false, true}) {
        AttendanceClass a("09-02-2024", "09-02-2024", "12-20-2024");
        a.c->ATTNDSVD = shown;
        a.Build();
        RecordedNotices notices;
        const int col = a.ColumnOf("09-04");
        a.sheet.SetStudentDayCode(1, a.sheet.OrdinalOfColumn(col), "Tardy", notices);
        EXPECT_EQ(a.sheet.SetHoliday(a.sheet.OrdinalOfColumn(col), true), !shown);
        a.Build();
        if (!shown) {
            EXPECT_EQ(a.Columns(), (Dates{"09-02", "09-03", "09-05", "09-06", "09-09", "09-10"}));
            // The columns after the holiday still show their own days.
            EXPECT_EQ(a.sheet.CellText(a.ColumnOf("09-05"), 2), "5");
        } else {
            EXPECT_EQ(a.ColumnOf("09-04"), col);
            EXPECT_TRUE(a.sheet.IsHolidayColumn(col));
            EXPECT_EQ(a.sheet.CellText(col, kHolidayRow), "1");
            EXPECT_EQ(a.sheet.CellText(col, 4), "");
        }
        // The code stays stored; a holiday is not counted.
        EXPECT_EQ(data::StudentAt(*a.c, 1)->DayCodes[2], 3);
        EXPECT_EQ(data::StudentAt(*a.c, 1)->TermAttendanceCounts[3], "0");
    }
}

TEST(AttendanceSheet, HiddenCodeShowsBlankButStaysStored) {
    AttendanceClass a("09-02-2024", "09-02-2024", "12-20-2024");
    a.Build();
    RecordedNotices notices;
    const int col = a.ColumnOf("09-03");
    a.sheet.SetStudentDayCode(3, a.sheet.OrdinalOfColumn(col), "Tardy", notices);
    EXPECT_EQ(a.sheet.CellText(col, 6), "T");
    EXPECT_TRUE(a.sheet.EditCode(static_cast<int>(TCodeColumn::ccVisible), 4, "False"));
    EXPECT_EQ(a.sheet.CellText(col, 6), "");
    EXPECT_EQ(a.sheet.StudentDayCode(3, a.sheet.OrdinalOfColumn(col)), "Tardy");
}

TEST(AttendanceSheet, TwoCodesOfOneNameStoreTheLastAndAStrayNumberShowsNothing) {
    AttendanceClass a("09-02-2024", "09-02-2024", "12-20-2024");
    a.Codes({"Present", "Out", "Out"});
    a.Build();
    RecordedNotices notices;
    const int col = a.ColumnOf("09-02");
    const int mon = a.sheet.OrdinalOfColumn(col);
    a.sheet.SetStudentDayCode(1, mon, "Out", notices);
    EXPECT_EQ(a.sheet.StudentDayCodeNumber(1, mon), 2);
    // A stored number past the last code (a damaged file) shows nothing.
    data::StudentAt(*a.c, 1)->DayCodes[0] = 7;
    EXPECT_EQ(a.sheet.StudentDayCode(1, mon), "");
    EXPECT_EQ(a.sheet.CellText(col, 4), "");
}

TEST(AttendanceSheet, CodeThatEmailsQueuesOneNoticePerDate) {
    AttendanceClass a("09-02-2024", "09-02-2024", "12-20-2024");
    const int parent = data::StudentFieldIndex(*a.c, "Parent Email Address");
    ASSERT_GT(parent, 0);
    data::SetStudentField(*a.c, parent, 1, "mum@example.org");
    a.Build();
    RecordedNotices notices;
    const int tue = a.sheet.OrdinalOfColumn(a.ColumnOf("09-03"));
    const int wed = a.sheet.OrdinalOfColumn(a.ColumnOf("09-04"));
    EXPECT_TRUE(a.sheet.SetStudentDayCode(1, tue, "Absent", notices));
    // The same code again changes nothing and queues nothing.
    EXPECT_FALSE(a.sheet.SetStudentDayCode(1, tue, "Absent", notices));
    // "Present" does not e-mail.
    a.sheet.SetStudentDayCode(1, wed, "Present", notices);
    a.sheet.SetStudentDayCode(1, wed, "Tardy", notices);
    EXPECT_EQ(notices.Lines, (std::vector<std::string>{"Ann|mum@example.org|09-03-2024", "Ann|mum@example.org|09-04-2024"}));
    // An unknown name stores the first code.
    EXPECT_TRUE(a.sheet.SetStudentDayCode(1, wed, "Nonsense", notices));
    EXPECT_EQ(a.sheet.StudentDayCode(1, wed), "Present");
    // Without the parent field nothing is queued, the code is stored.
    a.c->StudentFieldNames[size_t(parent - 1)] = "Guardian";
    a.sheet.SetStudentDayCode(1, wed, "Absent", notices);
    EXPECT_EQ(notices.Lines.size(), 2u);
    EXPECT_EQ(a.sheet.StudentDayCode(1, wed), "Absent");
}

TEST(AttendanceSheet, ClassQueueKeepsOneEntryPerDateAndFourDatesPerParent) {
    auto c = data::NewClassObject();
    TClassNoticeQueue queue;
    queue.QueueAttendanceMessage(*c, "Ann", "mum@x.org", "09-03-2024");
    queue.QueueAttendanceMessage(*c, "Ann", "mum@x.org", "09-03-2024");
    queue.QueueAttendanceMessage(*c, "Ann", "", "09-03-2024");
    EXPECT_EQ(c->AAEMPN, 1);
    for (const char* d : {"09-04-2024", "09-05-2024", "09-06-2024", "09-09-2024"})
        queue.QueueAttendanceMessage(*c, "Ann", "mum@x.org", d);
    queue.QueueAttendanceMessage(*c, "Cy", "dad@x.org", "09-09-2024");
    EXPECT_EQ(c->AAEMPN, 5);
    EXPECT_EQ(c->PendingNoticeDates,
              (std::vector<std::string>{"09-03-2024", "09-04-2024", "09-05-2024", "09-09-2024", "09-09-2024"}));
    EXPECT_EQ(c->PendingNoticeNames[4], "Cy");
    EXPECT_EQ(c->PendingNoticeParentEmails[4], "dad@x.org");
}

TEST(AttendanceSheet, DeletingACodeKeepsEveryDaysCode) {
    AttendanceClass a("09-02-2024", "09-02-2024", "12-20-2024");
    a.Codes({"Present", "Absent", "Late"});
    a.Build();
    RecordedNotices notices;
    const int mon = a.sheet.OrdinalOfColumn(a.ColumnOf("09-02"));
    const int tue = a.sheet.OrdinalOfColumn(a.ColumnOf("09-03"));
    a.sheet.SetStudentDayCode(1, mon, "Late", notices);
    a.sheet.SetStudentDayCode(2, tue, "Absent", notices);
    // Two days kept before a first term that starts later: "Late" and "Absent" for the first
    // student, "Absent" for the second. Out of sight, they do not count as days set.
    a.c->HolidaysBeforeStart = {0, 0};
    data::StudentAt(*a.c, 1)->DayCodesBeforeStart = {2, 1};
    data::StudentAt(*a.c, 2)->DayCodesBeforeStart = {0, 1};
    int days = 0;
    // "Absent" is set on one day: it stays.
    EXPECT_EQ(a.sheet.DeleteCode(2, days), TCodeDeletion::cdInUse);
    EXPECT_EQ(days, 1);
    EXPECT_EQ(a.c->AttendanceCodeNames.size(), 3u);
    // Once that day is changed, the code goes and "Late" keeps its days.
    a.sheet.SetStudentDayCode(2, tue, "Present", notices);
    EXPECT_EQ(a.sheet.DeleteCode(2, days), TCodeDeletion::cdDeleted);
    EXPECT_EQ(a.c->AttendanceCodeNames, (std::vector<std::string>{"Present", "Late"}));
    EXPECT_EQ(a.c->AttendanceCodeEmail.size(), 2u);
    EXPECT_EQ(a.sheet.StudentDayCode(1, mon), "Late");
    EXPECT_EQ(a.sheet.CellText(a.ColumnOf("09-02"), 4), "L");
    // The kept days follow: "Late" keeps its days, those of the deleted code take the first.
    EXPECT_EQ(data::StudentAt(*a.c, 1)->DayCodesBeforeStart, (std::vector<uint8_t>{1, 0}));
    EXPECT_EQ(data::StudentAt(*a.c, 2)->DayCodesBeforeStart, (std::vector<uint8_t>{0, 0}));
    // The first code is every unset day's code.
    EXPECT_EQ(a.sheet.DeleteCode(1, days), TCodeDeletion::cdDefaultInUse);
    EXPECT_EQ(a.sheet.DeleteCode(5, days), TCodeDeletion::cdNoSuchCode);
}

TEST(AttendanceSheet, CodeGridRowsAndEdits) {
    AttendanceClass a("09-02-2024", "09-02-2024", "12-20-2024");
    a.Build();
    EXPECT_EQ(a.sheet.CodeGridColCount(), 4);
    a.c->AATOG = true;
    EXPECT_EQ(a.sheet.CodeGridColCount(), 5);
    a.sheet.AddCode();
    const int row = static_cast<int>(a.c->AttendanceCodeNames.size());
    struct Edit {
        TCodeColumn col;
        std::string typed, shown;
        bool redraw;
    };
    const Edit edits[] = {
        {TCodeColumn::ccDescription, "Field Trip", "Field Trip", false},
        {TCodeColumn::ccVisible, "False", "False", true},
        {TCodeColumn::ccEmail, "No", "No", true},
        {TCodeColumn::ccPoints, "1.255", "1.26", false},
        {TCodeColumn::ccPoints, "abc", "0", false},
    };
    // A new code: no name, black, shown, no points, e-mails parents.
    EXPECT_EQ(a.sheet.CodeCellText(2, row), "True");
    EXPECT_EQ(a.sheet.CodeCellText(4, row), "Yes");
    EXPECT_EQ(a.c->AttendanceCodeColors.back(), 0);
    for (const Edit& e : edits) {
        EXPECT_EQ(a.sheet.EditCode(static_cast<int>(e.col), row, e.typed), e.redraw) << e.typed;
        EXPECT_EQ(a.sheet.CodeCellText(static_cast<int>(e.col), row), e.shown) << e.typed;
    }
    a.sheet.SetCodeColor(row, 0x00FF00);
    EXPECT_EQ(a.c->AttendanceCodeColors.back(), 0x00FF00);
}

TEST(AttendanceSheet, TermListAndLabel) {
    AttendanceClass a("09-02-2024", "09-02-2024", "12-20-2024");
    EXPECT_FALSE(a.sheet.TermListVisible());
    EXPECT_EQ(a.sheet.TermLabelText(), "Term: Fall  09-02-2024 (Edit Terms To Change Dates)");
    a.c->TermNames.push_back("Spring");
    a.c->TermStartDates.push_back("01-06-2025");
    a.c->TermEndDates.push_back("05-30-2025");
    a.c->TI = 2;
    EXPECT_TRUE(a.sheet.TermListVisible());
    EXPECT_EQ(a.sheet.TermItems(), (std::vector<std::string>{"Term: Fall  09-02-2024", "Term: Spring  01-06-2025"}));
    a.sheet.AttendanceTerm = 1;
    EXPECT_EQ(a.sheet.TermLabelText(), "Term: Spring  01-06-2025");
    // The spring term has not begun on 09-10-2024.
    a.Build();
    EXPECT_EQ(a.sheet.DayColumnCount(), 0);
}

TEST(AttendanceSheet, SchoolWeekdaysReportAChange) {
    AttendanceClass a("09-02-2024", "09-02-2024", "12-20-2024");
    bool days[7] = {false, true, true, true, true, true, false};
    EXPECT_FALSE(a.sheet.SetSchoolWeekdays(days));
    days[6] = true;
    EXPECT_TRUE(a.sheet.SetSchoolWeekdays(days));
    EXPECT_EQ(a.c->SchoolWeekdays[6], 1);
}
// A day column's day is found by walking the shown days once; asked in any order, past the last
// day, and after a holiday or the school weekdays changed, each ordinal still gives its own day.
// Attendance from Monday 09-02 (day 1) to Friday 09-13 (day 12), Monday to Friday, holidays
// hidden.
TEST(AttendanceSheet, OrdinalsGiveTheirDaysInAnyOrder) {
    AttendanceClass a("09-02-2024", "09-02-2024", "12-20-2024");
    a.c->ATTNDSVD = false;
    a.Build("09-13-2024");
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::pair<int, int>> ordinalDay;  // ordinal, day number (-1: none)
    };
    const Step steps[] = {
        {"built", [] {}, {{10, 12}, {3, 3}, {6, 8}, {11, -1}, {0, -1}, {1, 1}, {5, 5}, {10, 12}}},
        // Day 3 (Wednesday) a hidden holiday: the later ordinals move back a day.
        {"holiday", [&a] { EXPECT_TRUE(a.sheet.SetHoliday(3, true)); }, {{9, 12}, {3, 4}, {10, -1}, {5, 8}}},
        // Saturday a school day: day 6 (09-07) comes between Friday and Monday.
        {"saturday",
         [&a] {
             const bool days[7] = {false, true, true, true, true, true, true};
             EXPECT_TRUE(a.sheet.SetSchoolWeekdays(days));
         },
         {{5, 6}, {10, 12}, {4, 5}, {6, 8}, {11, -1}}},
        // Built again with holidays shown: day 3 is back.
        {"holidays shown",
         [&a] {
             a.c->ATTNDSVD = true;
             a.Build("09-13-2024");
         },
         {{11, 12}, {3, 3}, {6, 6}, {12, -1}}},
    };
    for (const Step& step : steps) {
        step.change();
        for (const auto& [ordinal, day] : step.ordinalDay)
            EXPECT_EQ(a.sheet.DayOfColumn(ordinal), day) << step.what << ": ordinal " << ordinal;
    }
}

// The content key tells the page whether its sheet must be built again: the same content gives
// the same key, and each thing a cell, a column or a colour comes from changes it.
TEST(AttendanceSheet, ContentKeyChangesWithWhatTheSheetShows) {
    AttendanceClass a("09-02-2024", "09-02-2024", "12-20-2024");
    // The first build lengthens the day lists to today; the totals count those days from the
    // next build on.
    a.Build();
    a.Build();
    const std::string key = a.sheet.ContentKey();
    a.Build();
    EXPECT_EQ(a.sheet.ContentKey(), key);
    const std::vector<std::pair<const char*, std::function<void(data::gradebooktype&)>>> changes = {
        {"a day's code", [](data::gradebooktype& c) { c.Students[0]->DayCodes[3] = 1; }},
        {"a student's name", [](data::gradebooktype& c) { data::SetStudentField(c, 1, 3, "Cyd"); }},
        {"a student added", [](data::gradebooktype& c) { data::AddStudent(c, true); }},
        {"a holiday", [](data::gradebooktype& c) { c.Holidays[2] = 1; }},
        {"holidays hidden", [](data::gradebooktype& c) { c.ATTNDSVD = !c.ATTNDSVD; }},
        {"a code's colour", [](data::gradebooktype& c) { c.AttendanceCodeColors[1] = 0x123456; }},
        {"a code's name", [](data::gradebooktype& c) { c.AttendanceCodeNames[1] = "Away"; }},
        {"a code shown", [](data::gradebooktype& c) { c.AttendanceCodeVisible[1] = !c.AttendanceCodeVisible[1]; }},
        {"a code's points", [](data::gradebooktype& c) { c.AttendanceCodePoints[1] = 2; }},
        {"a school weekday", [](data::gradebooktype& c) { c.SchoolWeekdays[6] = 1; }},
        {"the attendance start", [](data::gradebooktype& c) { c.ATTNDS = "09-03-2024"; }},
        {"daily points", [](data::gradebooktype& c) { c.AATOG = !c.AATOG; }},
    };
    for (const auto& [what, change] : changes) {
        AttendanceClass b("09-02-2024", "09-02-2024", "12-20-2024");
        b.Build();
        b.Build();
        const std::string before = b.sheet.ContentKey();
        change(*b.c);
        b.Build();
        EXPECT_NE(b.sheet.ContentKey(), before) << what;
    }
    // Another day is today: another column.
    a.Build("09-11-2024");
    EXPECT_NE(a.sheet.ContentKey(), key);
}

// The days' dates follow the attendance start when it moves, though the sheet keeps it between
// calls.
TEST(AttendanceSheet, DaysFollowAMovedAttendanceStart) {
    AttendanceClass a("09-02-2024", "09-02-2024", "12-20-2024");
    a.Build();
    EXPECT_EQ(a.sheet.DescribeDay(1).Day, 2);
    a.c->ATTNDS = "09-03-2024";
    EXPECT_EQ(a.sheet.DescribeDay(1).Day, 3);
    EXPECT_EQ(a.sheet.DescribeDay(1).WeekdayShort, "Tue");
}

}  // namespace attendance_sheet_test
