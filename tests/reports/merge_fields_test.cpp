// The merge-field engine: tags evaluated against a small hand-made class, as rows of cases.
#include <gtest/gtest.h>

#include <functional>

#include "data/class_fixture.h"
#include "data/grade_computation.h"
#include "data/ports.h"
#include "data/server_requests.h"
#include "framework/core/clock.h"
#include "framework/core/datetime.h"
#include "reports/merge_fields.h"
#include "reports/report_document.h"
#include "reports/reports_state.h"

namespace merge_fields_test {

namespace {

using namespace reports;

struct MergeFields : ::testing::Test {
    datatest::ClassFixture fx{{{"Tests", "60"}, {"Quizzes", "40"}}};
    TMergeEngine engine;
    ReportType report;
    fw::TFakeClock clock{fw::EncodeDate(2026, 3, 5) + 0.5};

    void SetUp() override {
        fw::SetClock(&clock);
        data::gradebooktype& c = *fx.cls;
        c.CLASSNAME = "Algebra 1";
        c.CLASSIDNAME = "ALG1";
        c.TermNames = {"Fall", "Spring"};
        c.TermStartDates = {"09-01-2025", "01-12-2026"};
        c.TermEndDates = {"01-11-2026", "06-01-2026"};
        c.TI = 2;
        fx.Assignment("Quiz 1", "Quizzes", 10, "Normal", "09-01-2025");
        fx.Assignment("Midterm", "Tests", 50, "Normal", "09-01-2025");
        fx.Assignment("Quiz 2", "Quizzes", 10, "Normal", "01-12-2026");
        c.AssignmentWeights = {12.5, 50, 100};
        data::studenttype& ann = fx.Student("Ann", {"9", "40", "8"});
        ann.StudentPassword = "kx7";
        ann.StudentPasswordState = 2;
        data::studenttype& bob = fx.Student("Bob", {"7", "45", ""});
        bob.StudentPasswordState = 0;  // never generated
        fx.Student("Cy", {"", "", ""});
        c.TermPossiblePoints = {"70", "60", "10"};
        CreateReport(report);
        engine.Class = &c;
        engine.Report = &report;
    }
    void TearDown() override { fw::SetClock(nullptr); }
    std::string Expand(const std::string& text, int student = 1, int assignment = -1) {
        std::string out;
        engine.ExpandMergeFields(text, student, out, -1, assignment);
        return out;
    }
    std::string Tag(int kind, const std::string& tag, int term, int assignment, int student, int column = -1) {
        std::string out;
        engine.EvaluateMergeTag(kind, tag, out, column, "", term, -1, assignment, student);
        return out;
    }
};

TEST_F(MergeFields, ExpandsTextsAsTheTableSays) {
    struct Row {
        const char* text;
        int student;
        int assignment;
        const char* expected;
    } rows[] = {
        {"Hi <STUDF:Name>!", 1, -1, "Hi Ann!"},
        {"Hi <studf:Name>!", 1, -1, "Hi <studf:Name>!"},
        {"a < b and c", 1, -1, "a < b and c"},
        {"x <y", 1, -1, "x <y"},
        {"<DATE:6> <MISC:Class Id>", 1, -1, "<DATE:6> <MISC:Class Id>"},
        {"<DATE:1>", 1, -1, "March 5, 2026"},
        {"<DATE:4>", 1, -1, "03/05/26"},
        {"<STUDF:Student Password>/<STUDF:Student Password>", 2, -1, "Not Yet Created/Not Yet Created"},
        {"<STUDF:Student Password>", 1, -1, "kx7"},
        {"<STUDF:Student Password>", 9, -1, "<STUDF:Student Password>"},
        {"<STUDF:Name>", 0, -1, "Name"},
        {"<MISC:CLASS_NAME>, <MISC:ClassName> (<MISC:CLASS_ID>)", 1, -1, "Algebra 1, Algebra 1 (ALG1)"},
        {"<MISC:NumStudents> students", 1, -1, "3 students"},
        {"<MISC:Row#>", 2, -1, ""},
        {"<EXAMF:Name> weighs <EXAMF:Weight>", 1, 1, "Quiz 1 weighs 12.5 %"},
        {"<EXAMF:Name>|<EXAMF:Max Points>", 1, 7, "|"},
        {"<TT2:EXAMF:Name>", 1, -1, "Term 01-12-2026"},
        {"<TF:EXAMF:Name>", 1, -1, "Final Avg"},
        {"<MISC:Class Login Number>", 1, -1, "Class Not Created Yet (Register To Create One)"},
        {"<GSCALE:Name>", 1, 999, ""},
        {"x <not a tag> y", 1, -1, "x <not a tag> y"},
        {"<STUDF: Name>", 1, -1, "<STUDF: Name>"},
        // A term prefix needs its colon after the term's digits; digits that are no number read as 0.
        {"<TT:EXAMF:Name>", 1, -1, "<TT:EXAMF:Name>"},
        {"<TTX:EXAMF:Name>", 1, -1, "Final Avg"},
        {"<TT1:EXAMF:Name>", 1, -1, "Term 09-01-2025"},
        {"<TF:EXAMF:Date>|<TF:EXAMF:Weight>", 1, -1, "|"},
        {"<DATE:0>", 1, -1, "Thursday, March 5, 2026"},
        {"<DATE:2>", 1, -1, "Thursday, 5 March, 2026"},
        {"<DATE:5>", 1, -1, "March 5"},
    };
    for (const Row& r : rows) EXPECT_EQ(Expand(r.text, r.student, r.assignment), r.expected) << r.text;
}

TEST_F(MergeFields, RowNumbersCategoryColumnsAndTerms) {
    std::string out;
    // The third row of a Tests grid.
    engine.EvaluateGridCellTag(mcAssignments, "<MISC:Row#>", out, -1, -1, -1, 3, 1);
    EXPECT_EQ(out, "3.");
    engine.EvaluateGridCellTag(mcAssignments, "<EXAMF:Name>", out, -1, -1, -1, 2, 1);
    EXPECT_EQ(out, "Midterm");
    EXPECT_EQ(Tag(mcStudents, "<MISC:Row#>", -1, -1, 4), "4.");
    // Category column 3 with two categories is term 2, category 1.
    EXPECT_EQ(Tag(mcAssignments, "<EXAMF:Category>", -1, -1, 1, 3), "Tests");
    EXPECT_EQ(Tag(mcAssignments, "<EXAMF:Term>", -1, -1, 1, 3), "Spring");
    EXPECT_EQ(Tag(mcAssignments, "<EXAMF:Date>", -1, -1, 1, 3), "01-12-2026");
    EXPECT_EQ(Tag(mcAssignments, "<EXAMF:Name>", -1, -1, 1, 3), "Subtotal");
    EXPECT_EQ(Tag(mcAssignments, "<EXAMF:Category>", -1, -1, 1, 5), "");
    // Statistics of a category column outside the class are empty too.
    EXPECT_EQ(Tag(mcAssignments, "<STUDTF:Grades>", -1, -1, 1, 5), "");
    EXPECT_EQ(Tag(mcAssignments, "<EXAMSF:Mean>", -1, -1, 1, 5), "");
    // A term's possible points: the class's, or the student's own on a student report's rows.
    EXPECT_EQ(Tag(mcText, "<EXAMF:Max Points>", 1, -1, 1), "60");
    fx.cls->Students[0]->TermPossible = {"65", "55", "10"};
    EXPECT_EQ(Tag(mcAssignments, "<EXAMF:Max Points>", 1, -1, 1), "55");
    report.LoopMode = lmNone;
    EXPECT_EQ(Tag(mcAssignments, "<EXAMF:Max Points>", 1, -1, 1), "60");
    EXPECT_EQ(Tag(mcText, "<TT2:EXAMF:Date>", -1, -1, 1), "01-12-2026");
    // A Tests grid with the three assignments, category rows 4-5, term rows 6-7 and the final
    // row 8: each row kind names itself.
    const struct {
        int row;
        const char* tag;
        const char* expected;
    } gridRows[] = {
        {2, "<EXAMF:Name>", "Midterm"},      {5, "<EXAMF:Name>", "Subtotal"},
        {5, "<EXAMF:Category>", "Quizzes"},  {5, "<EXAMF:Term>", "Fall"},
        {7, "<EXAMF:Name>", "Term 01-12-2026"}, {8, "<EXAMF:Name>", "Final Avg"},
    };
    for (const auto& g : gridRows) {
        engine.EvaluateGridCellTag(mcAssignments, g.tag, out, 4, 8, 6, g.row, 1);
        EXPECT_EQ(out, g.expected) << g.row << " " << g.tag;
    }
    // With the report's second term the category rows are that term's.
    report.Term = 2;
    engine.EvaluateGridCellTag(mcAssignments, "<EXAMF:Term>", out, 4, 8, 6, 4, 1);
    EXPECT_EQ(out, "Spring");
    engine.EvaluateGridCellTag(mcAssignments, "<EXAMF:Name>", out, 4, 8, 6, 8, 1);
    EXPECT_EQ(out, "Term 01-12-2026");
}

// Attendance counts: the whole record, one term, and the report's term.
TEST_F(MergeFields, AttendanceCodeCounts) {
    data::gradebooktype& c = *fx.cls;
    c.ATTNDS = "09-01-2025";
    for (auto& d : c.SchoolWeekdays) d = 1;
    c.Holidays.assign(200, 0);
    for (auto& s : c.Students) s->DayCodes.assign(200, 0);
    // Ann is absent on the first two days (fall) and on one spring day.
    c.Students[0]->DayCodes[0] = c.Students[0]->DayCodes[1] = c.Students[0]->DayCodes[135] = 1;
    data::ComputeAttendanceTotals(c, 0);
    const struct {
        const char* tag;
        int term, student;
        const char* expected;
    } rows[] = {
        {"<ATND:Absent>", -1, 1, "3"}, {"<ATND:Absent>", 0, 1, "3"},   {"<ATND:Absent>", 1, 1, "2"},
        {"<ATND:Absent>", 2, 1, "1"},  {"<TT2:ATND:Absent>", -1, 1, "1"}, {"<ATND:Absent>", -1, 2, "0"},
        {"<ATND:Absent>", -1, 9, ""},  {"<ATND:absent>", -1, 1, "<ATND:absent>"},
    };
    for (const auto& r : rows) EXPECT_EQ(Tag(mcText, r.tag, r.term, -1, r.student), r.expected) << r.tag << " " << r.term;
    report.Term = 2;
    EXPECT_EQ(engine.ExpandObjectText("<TF:ATND:Absent>/<TF:ATND:Absent>", 1, -1, -1), "1/1");
    std::string out;
    engine.EvaluateGridCellTag(mcAssignments, "<ATND:Absent>", out, -1, -1, -1, 1, 1);
    EXPECT_EQ(out, "1");
}

TEST_F(MergeFields, MaxPointsOfACategorySubtotalRow) {
    // Quiz 1 (10) and the Midterm (50) are in term 1, Quiz 2 (10.6, rounded to 11) in term 2.
    data::SetAssignmentField(*fx.cls, 3, "Max Points", "10.6");
    data::ComputeStudentGrade(*fx.cls, nullptr);
    // Category columns run over the categories (Tests, Quizzes) term by term.
    const struct {
        int column;
        const char* category;
        const char* points;
    } rows[] = {{1, "Tests", "50"}, {2, "Quizzes", "10"}, {3, "Tests", "0"}, {4, "Quizzes", "11"}, {5, "", ""}};
    for (const auto& r : rows) {
        EXPECT_EQ(Tag(mcAssignments, "<EXAMF:Category>", -1, -1, 1, r.column), r.category) << r.column;
        EXPECT_EQ(Tag(mcAssignments, "<EXAMF:Max Points>", -1, -1, 1, r.column), r.points) << r.column;
    }
}

TEST_F(MergeFields, ReportTermTurnsWholeYearTagsIntoTermTags) {
    EXPECT_FALSE(engine.HasReportTerm());
    EXPECT_EQ(engine.ExpandObjectText("<TF:EXAMF:Name>", 1, -1, -1), "Final Avg");
    report.Term = 2;
    EXPECT_TRUE(engine.HasReportTerm());
    EXPECT_EQ(engine.ExpandObjectText("<TF:EXAMF:Name>", 1, -1, -1), "Term 01-12-2026");
    EXPECT_EQ(engine.FirstAssignmentOfTerm(1), 1);
    EXPECT_EQ(engine.LastAssignmentOfTerm(1), 2);
    EXPECT_EQ(engine.FirstAssignmentOfTerm(2), 3);
    EXPECT_EQ(engine.FirstAssignmentOfTerm(3), -1);
    // With the report's term a Tests grid's first row is that term's first assignment.
    std::string out;
    engine.EvaluateGridCellTag(mcAssignments, "<EXAMF:Name>", out, -1, -1, -1, 1, 1);
    EXPECT_EQ(out, "Quiz 2");
    report.Term = 3;  // the class has two terms
    EXPECT_FALSE(engine.HasReportTerm());
}

TEST_F(MergeFields, ImportsStoreValuesIntoTheClass) {
    std::string out;
    engine.EvaluateMergeTag(mcText, "<STUDF:Name>", out, -1, "Anne", -1, -1, -1, 1);
    EXPECT_EQ(data::GetStudentField(*fx.cls, 1, 1), "Anne");
    engine.EvaluateMergeTag(mcText, "<EXAMF:Name>", out, -1, "Quiz One", -1, -1, 1, 1);
    EXPECT_EQ(fx.cls->AssignmentNames[0], "Quiz One");
    engine.EvaluateMergeTag(mcText, "<STUDTF:Raw Score>", out, -1, "6", -1, -1, 1, 2);
    EXPECT_EQ(fx.cls->Students[1]->RawScores[0], "6");
    // A tag that cannot take a value ignores it.
    engine.EvaluateMergeTag(mcText, "<MISC:CLASS_NAME>", out, -1, "Other", -1, -1, -1, 1);
    EXPECT_EQ(fx.cls->CLASSNAME, "Algebra 1");
}

// A page's student statistics share one preparation of the student's working scores; a value
// written by an import, another student, or a new page (ForgetPreparedScores) prepares them
// again, so no statistic shows a score the class no longer holds.
TEST_F(MergeFields, StudentStatisticsFollowTheScoresTheyAreAskedFor) {
    data::gradebooktype& c = *fx.cls;
    struct Row {
        const char* step;
        std::function<void()> change;
        int student;
        const char* expected;  // "<STUDTF:Raw Score>" of assignment 1
    } rows[] = {
        {"first ask", [] {}, 1, "9"},
        {"another student", [] {}, 2, "7"},
        {"back to the first", [] {}, 1, "9"},
        {"imported value", [&] {
             std::string out;
             engine.EvaluateMergeTag(mcText, "<STUDTF:Raw Score>", out, -1, "4", -1, -1, 1, 1);
         }, 1, "4"},
        {"typed in the gradebook, then a new page", [&] {
             c.Students[0]->RawScores[0] = "3";
             engine.ForgetPreparedScores();
         }, 1, "3"},
    };
    for (const Row& r : rows) {
        r.change();
        EXPECT_EQ(Tag(mcText, "<STUDTF:Raw Score>", -1, 1, r.student), r.expected) << r.step;
        EXPECT_EQ(engine.AssignmentStatistic("Raw Score", r.student, 1),
                  data::StudentAssignmentStatistic(c, "Raw Score", r.student, 1))
            << r.step;
    }
    // The statistics of the whole page agree with the ones prepared one by one.
    for (const char* name : kStudentStatisticNames)
        for (int a = 1; a <= c.NE; ++a)
            EXPECT_EQ(engine.AssignmentStatistic(name, 2, a), data::StudentAssignmentStatistic(c, name, 2, a))
                << name << " " << a;
}

// Printing reads a class file again only after a tag wrote into the class: every write of a
// value counts, and evaluating tags as a report does (no value) counts nothing.
TEST_F(MergeFields, WritesIntoTheClassAreCounted) {
    Expand("<STUDF:Name> <EXAMF:Name> <STUDTF:Raw Score> <STUDTF:Grades> <EXAMSF:Mean>", 1, 2);
    for (int t : {-1, 0, 1}) Tag(mcAssignments, "<EXAMF:Max Points>", t, 2, 1);
    EXPECT_EQ(engine.ClassWrites, 0);
    struct Write {
        const char* tag;
        int assignment, student;
        int64_t after;
    };
    const Write writes[] = {
        {"<STUDF:Name>", -1, 1, 1},       {"<EXAMF:Name>", 1, 1, 2},    {"<EXAMF:Max Points>", 1, 1, 3},
        {"<STUDTF:Raw Score>", 1, 2, 4},  {"<MISC:CLASS_NAME>", -1, 1, 4},  // takes no value
        {"<STUDF:Name>", -1, 9, 4},       // no such student
        {"<EXAMF:Weight>", 1, 1, 4},      // shows the computed weight, so it takes no value
    };
    const std::string weight = data::GetAssignmentField(*fx.cls, 1, "Weight");
    for (const Write& w : writes) {
        std::string out;
        engine.EvaluateMergeTag(mcText, w.tag, out, -1, "7", -1, -1, w.assignment, w.student);
        EXPECT_EQ(engine.ClassWrites, w.after) << w.tag;
    }
    EXPECT_EQ(data::GetAssignmentField(*fx.cls, 1, "Max Points"), "7");
    EXPECT_EQ(data::GetAssignmentField(*fx.cls, 1, "Weight"), weight);
}

TEST_F(MergeFields, WithoutHeaderFieldsExamTagsStayAsWritten) {
    fx.cls->HeaderFieldNames.clear();
    EXPECT_EQ(Expand("<EXAMF:Name>", 1, 1), "<EXAMF:Name>");
    engine.Class = nullptr;
    EXPECT_EQ(Expand("<STUDF:Name> <DATE:3>"), "<STUDF:Name> 5 March, 2026");
}

TEST_F(MergeFields, TeamsAndInstantLinks) {
    data::AddStudentField(*fx.cls, "Teams A");
    fx.cls->TeamSetNames = {"Teams A"};
    const int f = data::StudentFieldIndex(*fx.cls, "Teams A");
    data::SetStudentField(*fx.cls, f, 1, "1");
    data::SetStudentField(*fx.cls, f, 2, "2");
    data::SetStudentField(*fx.cls, f, 3, "2");
    std::string out;
    engine.ExpandMergeFields("<MISC:TeamName>: <MISC:NumTeams> teams, <MISC:MaxNumStudentsTeam> at most", 1, out, 1, -1);
    EXPECT_EQ(out, "Teams A: 2 teams, 2 at most");
    engine.ExpandMergeFields("<MISC:TeamName>|<MISC:NumTeams>", 1, out, 4, -1);
    EXPECT_EQ(out, "|0");
    data::GlobalSetup.WR = true;
    data::GlobalSetup.CLASSID = 4711;
    fx.cls->Students[0]->LoginId = "S1";
    fx.cls->Students[0]->StudentPassword = "a b&c";
    engine.ExpandMergeFields("<MISC:InstantURL>|<MISC:Class Login Number>", 1, out, -1, -1);
    EXPECT_EQ(out, data::ServerUrl + "?FX=A&T=4711&C=S1&P=" + data::EscapeFormValue("a b&c") + " |4711");
}

}  // namespace

namespace {

// A tag is its prefix and name between "<", ":" and ">", exactly: a tag of another prefix or
// name, a longer or shorter one, or one with a bracket or the colon out of place is not it.
TEST(MergeTagIs, MatchesOnlyTheWholeTag) {
    const struct {
        const char* tag;
        const char* prefix;
        const char* name;
        bool is;
    } cases[] = {
        {"<STUDTF:Raw Score>", "STUDTF", "Raw Score", true},
        {"<STUDTF:Grades>", "STUDTF", "Grades", true},
        {"<MISC:Row#>", "MISC", "Row#", true},
        {"<EXAMF:>", "EXAMF", "", true},
        {"<STUDTF:Grades>", "STUDTF", "Grade", false},
        {"<STUDTF:Grade>", "STUDTF", "Grades", false},
        {"<STUDTF:Rank>", "STUDF", "TRank", false},
        {"<STUDF:TRank>", "STUDTF", "Rank", false},
        {"<EXAMSF:Mean>", "EXAMF", "SMean", false},
        {"<STUDTF:Grades ", "STUDTF", "Grades", false},
        {" STUDTF:Grades>", "STUDTF", "Grades", false},
        {"<STUDTF;Grades>", "STUDTF", "Grades", false},
        {"<STUDTF:Grades>>", "STUDTF", "Grades>", true},
        {"<STUDTF:grades>", "STUDTF", "Grades", false},
        {"<studtf:Grades>", "STUDTF", "Grades", false},
        {"", "STUDTF", "Grades", false},
        {"<:>", "", "", true},
    };
    for (const auto& c : cases) EXPECT_EQ(reports::MergeTagIs(c.tag, c.prefix, c.name), c.is) << c.tag << " " << c.name;
}

// The reports window's state: its report's term reaches the tags of the class handed to it.
TEST(ReportsState, EngineReadsTheHandedClassInTheReportsTerm) {
    datatest::ClassFixture fx;
    fx.cls->TermStartDates = {"09-01-2025", "01-12-2026"};
    fx.cls->TermNames = {"Fall", "Spring"};
    fx.cls->TI = 2;
    reports::TReportsState state;
    EXPECT_EQ(state.Merge.ExpandObjectText("<TF:EXAMF:Name>", 1, -1, -1), "<TF:EXAMF:Name>");
    state.SetClass(fx.cls.get());
    EXPECT_EQ(state.Merge.ExpandObjectText("<TF:EXAMF:Name>", 1, -1, -1), "Final Avg");
    state.Report.Term = 2;
    EXPECT_EQ(state.Merge.ExpandObjectText("<TF:EXAMF:Name>", 1, -1, -1), "Term 01-12-2026");
}

}  // namespace
}  // namespace merge_fields_test
