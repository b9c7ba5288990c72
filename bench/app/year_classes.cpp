// Class files and the report of the year benchmark, made through the data layer and the
// report document (never copied from elsewhere), so every size is the same kind of class.
#include "year_classes.h"

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/grade_scales.h"
#include "data/grade_computation.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "reports/report_document.h"

namespace appbench {

namespace {

// Calendar days from the first school day that hold the 60 school days (Monday to Friday)
// and the two holidays.
constexpr int kCalendarDays = 88;
// Day numbers (from 1) of the two holidays: Monday 7 September and Monday 12 October 2026.
constexpr int kHolidays[2] = {7, 42};
// A school year's attendance: from Monday 16 February to the benchmark's day, 15 December,
// 303 calendar days that hold 217 school days; its first term spans them.
constexpr int kYearCalendarDays = 303;
constexpr int kYearStartMonth = 2, kYearStartDay = 16;

// A date as class files store it, "mm-dd-yyyy".
std::string Stored(int year, int month, int day) {
    auto two = [](int v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
    return two(month) + "-" + two(day) + "-" + std::to_string(year);
}

}  // namespace

std::string MakeClassFile(const TClassSize& size, const std::string& file) {
    auto owned = data::NewClassObject();
    data::gradebooktype& c = *owned;
    data::InitNewClass(c);
    c.CLASSNAME = size.Name;
    c.RANDID = false;
    c.POPUPL = false;
    c.STEAM = false;
    c.Students.clear();
    c.CategoryNames = {"Tests", "Homework"};
    c.CategoryWeights = {"60", "40"};
    c.CategoryScales.assign(2, data::FirstGradeScaleName(data::GlobalScales));
    c.CategoryDrops = {0, 1};
    c.CN = 2;
    c.TermNames = {"Fall", "Winter"};
    c.TermStartDates = {Stored(kYear, 9, 1), Stored(kYear, 11, 1)};
    c.TermEndDates = {Stored(kYear, 10, 31), Stored(kYear + 1, 1, 31)};
    c.TI = 2;
    c.ATTNDS = Stored(kYear, kStartMonth, kStartDay);
    const int calendarDays = size.WholeYear ? kYearCalendarDays : kCalendarDays;
    if (size.WholeYear) {
        c.TermNames = {"Year", "Next"};
        c.TermStartDates = {Stored(kYear, kYearStartMonth, kYearStartDay), Stored(kYear + 1, 1, 1)};
        c.TermEndDates = {Stored(kYear, 12, 31), Stored(kYear + 1, 6, 30)};
        c.ATTNDS = Stored(kYear, kYearStartMonth, kYearStartDay);
    }
    c.Holidays.assign(size_t(calendarDays), 0);
    for (int d : kHolidays) c.Holidays[size_t(d - 1)] = 1;
    c.AttendanceCodeNames = {"Present", "Absent", "Excused", "Tardy"};
    c.AttendanceCodeColors = {65535, 255, 16711680, 32768};
    c.AttendanceCodeVisible = {false, true, true, true};
    c.AttendanceCodePoints = {0, 0, 0, 0};
    c.AttendanceCodeEmail = {false, true, true, true};

    c.AssignmentNames.clear();
    c.HeaderValues.clear();
    for (int j = 1; j <= size.Assignments; ++j) {
        c.AssignmentNames.push_back((j % 4 == 0 ? "Test " : "Homework ") + std::to_string(j));
        c.HeaderValues.emplace_back(c.HeaderFieldNames.size());
    }
    c.NE = size.Assignments;
    for (int j = 1; j <= size.Assignments; ++j) {
        const bool test = j % 4 == 0;
        data::SetAssignmentField(c, j, "Category", test ? "Tests" : "Homework");
        data::SetAssignmentField(c, j, "Term", c.TermStartDates[j * 2 <= size.Assignments ? 0 : 1]);
        data::SetAssignmentField(c, j, "Max Points", test ? "50" : "10");
        data::SetAssignmentField(c, j, "Test Style", "Normal");
    }
    const int email = data::StudentFieldIndex(c, "Student Email Address");
    const int parentEmail = data::StudentFieldIndex(c, "Parent Email Address");
    for (int n = 1; n <= size.Students; ++n) {
        data::AddStudent(c, true);
        data::studenttype& s = *c.Students.back();
        s.FieldValues[0] = "Student " + std::to_string(n) + " " + size.Name;
        if (email > 0 && static_cast<size_t>(email) <= s.FieldValues.size())
            s.FieldValues[size_t(email - 1)] = "student" + std::to_string(n) + "@example.org";
        if (parentEmail > 0 && static_cast<size_t>(parentEmail) <= s.FieldValues.size())
            s.FieldValues[size_t(parentEmail - 1)] = "parent" + std::to_string(n) + "@example.org";
        for (int j = 1; j <= size.Assignments; ++j) {
            const int v = (n * 31 + j * 17) % 41;
            const int max = j % 4 == 0 ? 50 : 10;
            s.RawScores[size_t(j - 1)] = v == 0 ? "" : v == 1 ? "B" : std::to_string(v % (max + 1));
        }
        s.DayCodes.assign(size_t(calendarDays), 0);
        for (int d = 1; d <= calendarDays; ++d)
            if ((n * 7 + d) % 23 == 0) s.DayCodes[size_t(d - 1)] = static_cast<uint8_t>(1 + (n + d) % 3);
    }
    // One seating chart: a seat per student in rows of eight.
    data::SChartType chart;
    chart.ChartName = "Room";
    chart.StudentsPerSeat = 1;
    for (int n = 1; n <= size.Students; ++n) {
        data::Seats seat;
        seat.SeatSlots = {n};
        seat.x = 20 + (n - 1) % 8 * 110;
        seat.y = 60 + (n - 1) / 8 * 70;
        seat.width = 100;
        seat.height = 60;
        chart.ChartSeats.push_back(seat);
    }
    c.SeatingCharts = {chart};
    c.NUMSCHA = 1;
    data::ComputeClassGrades(c);
    const std::string path = data::ProgramFolder() + "GBOOKS/" + file;
    data::SaveClassFile(c, path);
    data::AddIndexEntry(data::GbooksIndex, path, size.Name, "");
    return path;
}

std::string MakeYearReport(const std::string& file) {
    reports::ReportType report;
    reports::CreateReport(report);
    reports::AddTextObject(report, "Dear parent of <STUDF:Name>, this is the year's report of <MISC:ClassName>.");
    reports::SetGridObject(report, -1, reports::glmTests, false, true, false, false,
                           {"<EXAMF:Name>", "<STUDTF:Raw Score>", "<STUDTF:Grades>"}, {"Assignment", "Score", "Grade"});
    reports::AddChartObject(report);
    reports::ReportObject& chart = report.Objects.back();
    chart.HorizontalData = "Stud Exam";
    chart.VerticalData = "Raw Score";
    const std::string path = data::ProgramFolder() + "REPORTS/" + file;
    reports::SaveReportToFile(report, path);
    data::AddIndexEntry(data::ReportsIndex, path, "Year Report", "");
    return path;
}

std::string MakeLetterReport(const std::string& file) {
    reports::ReportType report;
    reports::CreateReport(report);
    reports::AddTextObject(report, "Dear parent of <STUDF:Name>, these are the scores of <MISC:ClassName> so far.");
    reports::SetGridObject(report, -1, reports::glmTests, false, true, false, false,
                           {"<EXAMF:Name>", "<STUDTF:Raw Score>", "<STUDTF:Grades>"}, {"Assignment", "Score", "Grade"});
    const std::string path = data::ProgramFolder() + "REPORTS/" + file;
    reports::SaveReportToFile(report, path);
    data::AddIndexEntry(data::ReportsIndex, path, "Class Letter", "");
    return path;
}

}  // namespace appbench
