#include <gtest/gtest.h>

#include "class_fixture.h"
#include "data/date_routines.h"

namespace statistics_test {

using namespace data;
using datatest::ClassFixture;

namespace {

// Four students earning 90, 70, 70 and 50 points of 100 on one test.
void FourStudents(ClassFixture& f) {
    f.Assignment("Test", "Default", 100);
    for (const char* score : {"90", "70", "70", "50"}) f.Student(score, {score});
}

}  // namespace

TEST(Statistics, RanksPercentilesAndGroups) {
    ClassFixture f;
    FourStudents(f);
    f.cls->GROUPNUM = 2;
    ComputeClassGrades(*f.cls);
    const char* ranks[] = {"1", "2", "2", "4"};
    const char* percentiles[] = {"75", "50", "50", ""};
    const int groups[] = {1, 1, 1, 0};
    for (int n = 0; n < 4; ++n) {
        const studenttype& s = *StudentAt(*f.cls, n + 1);
        EXPECT_EQ(s.TermRank[1], ranks[n]);
        EXPECT_EQ(s.TermPercentile[1], percentiles[n]);
        EXPECT_EQ(s.TermGroup[1], groups[n]);
        EXPECT_EQ(s.AssignmentRank[0], ranks[n]);
        EXPECT_EQ(s.AssignmentPercentile[0], percentiles[n]);
        EXPECT_EQ(s.CategoryTermRank[0], ranks[n]);
        EXPECT_EQ(StudentTermStatistic(*f.cls, "Rank", n + 1, 0), ranks[n]);
    }
    EXPECT_EQ(ClassStatistic(*f.cls, "Mean", 1, -1, -1, 0), "70");
    EXPECT_EQ(ClassStatistic(*f.cls, "Median", 0, 1, -1, 0), "70");
    EXPECT_EQ(ClassStatistic(*f.cls, "High Grade", 0, 1, -1, 0), "90");
    EXPECT_EQ(ClassStatistic(*f.cls, "Low Grade", 0, 1, 0, 0), "50");  // group 0 holds only the last
    EXPECT_EQ(ClassStatistic(*f.cls, "Mean", 0, 1, 1, 0), "76.67");
    EXPECT_EQ(ClassStatistic(*f.cls, "Mean", 0, 1, -1, 1), "70");      // category 1 of term 1
    EXPECT_EQ(ClassStatistic(*f.cls, "Nonsense", 0, 1, -1, 0), "");
    EXPECT_EQ(ClassStatistic(*f.cls, "Mean", 1, -1, 1, 0), "76.67");  // the assignment's group 1
}

// A term ranks by the points earned in it, not by the percentage.
TEST(Statistics, TermsRankByEarnedPoints) {
    ClassFixture f;
    f.Assignment("Short", "Default", 50);
    f.Assignment("Long", "Default", 100);
    studenttype& a = f.Student("A", {"45", ""});  // 45 points, 90 %
    studenttype& b = f.Student("B", {"", "60"});  // 60 points, 60 %
    ComputeClassGrades(*f.cls);
    EXPECT_EQ(a.TermPercent[1], "90");
    EXPECT_EQ(a.TermRank[1], "2");
    EXPECT_EQ(b.TermRank[1], "1");
    EXPECT_EQ(StudentAssignmentStatistic(*f.cls, "Percent Correct", 2, 1), "0");  // a blank reads 0
}

TEST(Statistics, GroupsOfSix) {
    ClassFixture f;
    f.Assignment("Test", "Default", 100);
    for (const char* score : {"60", "50", "40", "30", "20", "10"}) f.Student(score, {score});
    f.cls->GROUPNUM = 3;
    ComputeClassGrades(*f.cls);
    const int groups[] = {2, 2, 1, 1, 0, 0};
    for (int n = 0; n < 6; ++n) EXPECT_EQ(StudentAt(*f.cls, n + 1)->AssignmentGroup[0], groups[n]);
}

TEST(Statistics, StandardDeviationAndSkippedScores) {
    ClassFixture f;
    f.Assignment("Test", "Default", 100);
    for (const char* score : {"2", "4", "4", "4", "5", "5", "7", "9", ""}) f.Student(score, {score});
    ComputeClassGrades(*f.cls);
    EXPECT_EQ(ClassStatistic(*f.cls, "Standard Deviation", 1, -1, -1, 0), "2.14");
    EXPECT_EQ(ClassStatistic(*f.cls, "Mean", 1, -1, -1, 0), "5");  // the blank is left out
    EXPECT_EQ(StudentAt(*f.cls, 9)->AssignmentRank[0], "9");        // but ranks as 0
    EXPECT_EQ(StudentAssignmentStatistic(*f.cls, "Grades", 9, 1), "N/A");
    EXPECT_EQ(StudentAssignmentStatistic(*f.cls, "Raw Score", 9, 1), "");

    ClassFixture one;
    one.Assignment("Test", "Default", 100);
    one.Student("Solo", {"80"});
    ComputeClassGrades(*one.cls);
    EXPECT_EQ(ClassStatistic(*one.cls, "Standard Deviation", 1, -1, -1, 0), "0");
    EXPECT_EQ(ClassStatistic(*one.cls, "Median", 1, -1, -1, 0), "80");

    ClassFixture none;
    none.Assignment("Test", "Default", 100);
    ComputeClassGrades(*none.cls);
    EXPECT_EQ(ClassStatistic(*none.cls, "Mean", 1, -1, -1, 0), "N/A");
    EXPECT_EQ(ClassStatistic(*none.cls, "Mean", 0, 1, -1, 0), "N/A");
}

TEST(Statistics, StudentStatisticTexts) {
    ClassFixture f;
    f.Assignment("Test", "Default", 50);
    f.Student("A", {"45"});
    f.Student("B", {"B"});
    ComputeClassGrades(*f.cls);
    EXPECT_EQ(StudentAssignmentStatistic(*f.cls, "Raw Score", 1, 1), "45");
    EXPECT_EQ(StudentAssignmentStatistic(*f.cls, "Raw Score", 2, 1), "42.5");
    EXPECT_EQ(StudentAssignmentStatistic(*f.cls, "Percent Correct", 1, 1), "90");
    EXPECT_EQ(StudentAssignmentStatistic(*f.cls, "Grades", 1, 1), "A");
    EXPECT_EQ(StudentAssignmentStatistic(*f.cls, "Group #", 1, 1), "0");
    EXPECT_EQ(StudentAssignmentStatistic(*f.cls, "Rank", 3, 1), "");
    EXPECT_EQ(StudentTermStatistic(*f.cls, "Grades", 1, 0), "A");
    EXPECT_EQ(StudentTermStatistic(*f.cls, "Percent Correct", 2, 1), "85");
    EXPECT_EQ(StudentTermStatistic(*f.cls, "Raw Score", 2, 1), "42.5");
    EXPECT_EQ(StudentTermStatistic(*f.cls, "Rank", 5, 1), "N/A");
    EXPECT_EQ(StudentCategoryStatistic(*f.cls, "Raw Score", 1, 0), "45");
    EXPECT_EQ(StudentCategoryStatistic(*f.cls, "Grades", 2, 0), "B");
    EXPECT_EQ(StudentCategoryStatistic(*f.cls, "Group #", 2, 0), "");
    EXPECT_EQ(StudentCategoryStatistic(*f.cls, "Raw Score", 9, 0), "N/A");
    StudentAt(*f.cls, 1)->RawScores[0] = "0";
    ComputeClassGrades(*f.cls);
    EXPECT_EQ(StudentCategoryStatistic(*f.cls, "Raw Score", 1, 0), "");
    // A final-grade scale that is gone grades nothing.
    f.cls->FGRADMETH = "Gone";
    EXPECT_EQ(StudentTermStatistic(*f.cls, "Grades", 2, 1), "N/A");
    EXPECT_EQ(StudentCategoryStatistic(*f.cls, "Grades", 2, 0), "N/A");
    InitStatisticNames();
    EXPECT_EQ(ClassStatisticNames.size(), 5u);
    EXPECT_EQ(StudentStatisticNames.back(), "Group #");
}

TEST(Statistics, AttendanceCountsAndGrades) {
    ClassFixture f;
    // Term 1: Mon 2026-09-07 .. Fri 2026-10-30; term 2 from Mon 2026-11-02 to Fri 2026-11-06.
    f.cls->TermStartDates = {"09-07-2026", "11-02-2026"};
    f.cls->TermEndDates = {"10-30-2026", "11-06-2026"};
    f.cls->TermNames = {"One", "Two"};
    f.cls->TI = 2;
    f.cls->ATTNDS = "09-07-2026";
    f.cls->Holidays.assign(70, 0);
    f.cls->Holidays[1] = 1;  // Tue 09-08 is a holiday
    const int j = f.Assignment("Attendance", "Default", 0, "Attendance", "09-07-2026");
    (void)j;
    studenttype& s = f.Student("S", {});
    s.DayCodes.assign(70, 0);
    for (int d : {0, 1, 2, 3}) s.DayCodes[size_t(d)] = 1;  // Absent, day 1 (holiday) never counts
    s.DayCodes[5] = 1;                                      // Saturday: not a school day
    for (int d : {56, 57}) s.DayCodes[size_t(d)] = 1;       // 11-02 and 11-03, term 2
    f.cls->AttendanceCodePoints = {2, 0, 0, 0};
    f.cls->AATOG = true;
    f.cls->AATOGM = 2;
    ComputeClassGrades(*f.cls);
    // Term 1 has 8 weeks of 5 school days minus the holiday.
    ASSERT_EQ(f.cls->TermSchoolDays.size(), 2u);
    EXPECT_EQ(f.cls->TermSchoolDays[0], 39);
    EXPECT_EQ(f.cls->TermSchoolDays[1], 5);
    const size_t C = f.cls->AttendanceCodeNames.size();
    EXPECT_EQ(s.AttendanceCounts[1 * C + 1], "3");
    EXPECT_EQ(s.AttendanceCounts[2 * C + 1], "2");
    EXPECT_EQ(s.AttendanceCounts[1], "5");  // whole year Absent
    EXPECT_EQ(s.AttendanceCounts[0], "39"); // whole year Present
    EXPECT_EQ(GetAssignmentField(*f.cls, 1, "Max Points"), "78");
    EXPECT_EQ(s.RawScores[0], "72");  // 36 days present x 2 points
    EXPECT_DOUBLE_EQ(s.TermAttendancePoints[0], 72 + 6);
    EXPECT_EQ(s.TermEarned[1], "72");
    // One more day absent, the maximum unchanged: one computation shows the new score in the
    // term's results, not the old one.
    s.DayCodes[7] = 1;
    ComputeClassGrades(*f.cls);
    EXPECT_EQ(s.RawScores[0], "70");
    EXPECT_EQ(s.TermEarned[1], "70");
    EXPECT_EQ(s.TermPercent[1], "90");  // 70 of 78
    ComputeAttendanceTotals(*f.cls, 2);
    EXPECT_EQ(s.TermAttendanceCounts[1], "2");
    EXPECT_FALSE(ApplyingAttendance);
}

TEST(Statistics, AttendanceTermsReachingPastTheCalendar) {
    // Two weeks of calendar from Mon 2026-09-07. Term 1 starts before and ends after it, term 2
    // ends before it starts, term 3 has no dates, term 4 overlaps term 1 in the second week.
    ClassFixture f;
    f.cls->TermStartDates = {"09-01-2026", "09-10-2026", "", "09-14-2026"};
    f.cls->TermEndDates = {"12-31-2027", "09-09-2026", "", "09-16-2026"};
    f.cls->TermNames = {"A", "B", "C", "D"};
    f.cls->TI = 4;
    f.cls->ATTNDS = "09-07-2026";
    f.cls->Holidays.assign(14, 0);
    studenttype& s = f.Student("S", {});
    s.DayCodes.assign(14, 0);
    for (int d : {0, 8, 9, 12}) s.DayCodes[size_t(d)] = 1;  // Mon, Tue and Wed of week 2; Sat of week 2
    ComputeClassGrades(*f.cls);
    EXPECT_EQ(f.cls->TermSchoolDays, (std::vector<int32_t>{10, 0, 0, 3}));
    const size_t C = f.cls->AttendanceCodeNames.size();
    const std::vector<std::pair<int, const char*>> absent = {{1, "3"}, {2, "0"}, {3, "0"}, {4, "2"}, {0, "5"}};
    for (const auto& [term, count] : absent) EXPECT_EQ(s.AttendanceCounts[size_t(term) * C + 1], count) << term;
    EXPECT_EQ(s.AttendanceCounts[1 * C + 0], "7");
}

// Each attendance assignment takes the school days and points of its own term; one whose term
// matches none takes term 1's. A day marked with a code the class does not have is not counted.
TEST(Statistics, AttendanceAssignmentsTakeTheirOwnTerm) {
    ClassFixture f;
    f.cls->TermStartDates = {"09-04-2000", "09-18-2000"};  // two weeks each, from a Monday
    f.cls->TermEndDates = {"09-15-2000", "09-29-2000"};
    f.cls->TermNames = {"1", "2"};
    f.cls->TI = 2;
    f.cls->ATTNDS = "09-04-2000";
    f.cls->AttendanceCodeNames = {"Present", "Absent"};
    f.cls->AttendanceCodePoints = {2, 0};
    f.cls->Holidays.assign(29, 0);
    f.cls->Holidays[3] = 1;  // Thu 09-07
    f.cls->AATOG = true;
    f.cls->AATOGM = 2;
    f.Assignment("Second", "Default", 0, "Attendance", "09-18-2000");
    f.Assignment("Stray", "Default", 0, "Attendance", "01-01-1999");
    studenttype& s = f.Student("S", {});
    s.DayCodes.assign(29, 0);
    // Absent: Mon-Wed of term 1, the holiday, a Saturday, Mon-Tue of term 2 and a day after it.
    for (int d : {1, 2, 3, 4, 6, 15, 16, 29}) s.DayCodes[size_t(d - 1)] = 1;
    s.DayCodes[7] = 9;  // Tue 09-12: no such code
    ComputeClassGrades(*f.cls);
    EXPECT_EQ(f.cls->TermSchoolDays, (std::vector<int32_t>{9, 10}));
    EXPECT_EQ(s.AttendanceCounts, (std::vector<std::string>{"13", "5", "5", "3", "8", "2"}));
    EXPECT_EQ(GetAssignmentField(*f.cls, 1, "Max Points"), "20");
    EXPECT_EQ(s.RawScores[0], "16");
    EXPECT_EQ(GetAssignmentField(*f.cls, 2, "Max Points"), "18");
    EXPECT_EQ(s.RawScores[1], "10");
    f.cls->AATOG = false;
    ComputeAttendanceTotals(*f.cls, 2);
    EXPECT_EQ(s.TermAttendancePoints, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(s.TermAttendanceCounts, (std::vector<std::string>{"8", "2"}));
}

TEST(Statistics, SchoolWeekdays) {
    ClassFixture f;
    EXPECT_FALSE(IsSchoolWeekday(*f.cls, 0));
    EXPECT_TRUE(IsSchoolWeekday(*f.cls, 1));
    EXPECT_FALSE(IsSchoolWeekday(*f.cls, 9));  // beyond Saturday reads Saturday
    f.cls->AATOG = false;
    EXPECT_FALSE(HasAttendanceAssignment(*f.cls));
    f.cls->AATOG = true;
    EXPECT_FALSE(HasAttendanceAssignment(*f.cls));
    f.Assignment("Att", "Default", 10, "Attendance");
    EXPECT_TRUE(HasAttendanceAssignment(*f.cls));
    f.cls->HeaderFieldNames[6] = "Kind";  // no "Test Style" field: any assignment may be one
    f.cls->HeaderValues[0][6] = "Normal";
    EXPECT_TRUE(HasAttendanceAssignment(*f.cls));
}
}  // namespace statistics_test
