// The rules of the gradebook's pages without a window, as rows of data: the option rows
// with their hints and edits, categories and terms, the statistics grid, the grading
// methods, the student page's field grid and the planner list and renaming.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "data/common_helpers.h"
#include "data/date_routines.h"
#include "data/date_texts.h"
#include "data/grade_computation.h"
#include "framework/core/clock.h"
#include "framework/core/files.h"
#include "gradebook/category_term_edits.h"
#include "gradebook/grading_method_edits.h"
#include "gradebook/option_rows.h"
#include "gradebook/planner_link.h"
#include "gradebook/statistics_layout.h"
#include "gradebook/student_fields.h"
#include "gradebook_fixture.h"
#include "support/scripted_dialogs.h"

namespace page_rules_test {

using namespace gradebook;
using testsupport::ReadFile;

namespace {

constexpr double kToday = 46279.0;  // 09-14-2026

struct Rules : ::testing::Test {
    gradebooktest::GradebookHome home;
    fw::TFakeClock clock{kToday + 0.5};
    std::unique_ptr<data::gradebooktype> c;
    Rules() {
        fw::SetClock(&clock);
        c = home.LoadFixture("algebra.csf");
    }
    ~Rules() override { fw::SetClock(nullptr); }
    std::string Field(int j, const char* name) { return data::GetAssignmentField(*c, j, name); }
    // The class written to a class file and read back, as the next session sees it.
    std::unique_ptr<data::gradebooktype> Reloaded() {
        const std::string file = home.Gbooks("RELOAD.CSF");
        {
            data::TMemIniFile store(file);
            data::SaveClassToIni(*c, store);
            store.UpdateFile();
        }
        auto again = data::NewClassObject();
        data::TMemIniFile store(file);
        data::LoadClassFile(*again, store);
        return again;
    }
};

}  // namespace

// ---- options ----

TEST_F(Rules, OptionRowsFollowTheClass) {
    const struct {
        bool points;
        int terms;
        std::vector<std::string> tail;
    } cases[] = {
        {false, 1, {"Create Random IDs"}},
        {true, 1, {"Create Random IDs", "Attend Max Pts A Day"}},
        {false, 2, {"Create Random IDs", "View Terms"}},
        {true, 3, {"Create Random IDs", "Attend Max Pts A Day", "View Terms"}},
    };
    for (const auto& k : cases) {
        c->AATOG = k.points;
        c->TI = k.terms;
        std::vector<std::string> rows = OptionRowLabels(*c);
        ASSERT_GE(rows.size(), 8u);
        EXPECT_EQ(rows[0], "Final Grade Method");
        EXPECT_EQ(rows[5], "Popup Lesson At Start");
        EXPECT_EQ(std::vector<std::string>(rows.begin() + 7, rows.end()), k.tail);
    }
    // With one term and points on, the maximum is the last row.
    c->AATOG = true;
    c->TI = 1;
    EXPECT_EQ(OptionRowOf(OptionRowLabels(*c), "Attend Max Pts A Day"), 9);
    EXPECT_EQ(OptionRowOf(OptionRowLabels(*c), "View Terms"), -1);
}

TEST_F(Rules, OptionEditsHintsAndLists) {
    const struct {
        const char* label;
        const char* text;
        TOptionEffect effect;
        const char* shown;
    } cases[] = {
        {"Class Name", "Algebra II   ", TOptionEffect::oeCaption, "Algebra II"},
        {"Course ID", " M-101 ", TOptionEffect::oeNone, " M-101 "},
        {"Attend Max Pts A Day", "abc", TOptionEffect::oeNone, "0"},
        {"Attend Max Pts A Day", "4", TOptionEffect::oeNone, "4"},
        {"Auto Post to Server", "False", TOptionEffect::oeNone, "False"},  // already False
        {"Auto Post to Server", "True", TOptionEffect::oeRefresh, "True"},
        {"View Terms", "True", TOptionEffect::oeNone, "True"},  // the fixture shows terms
        {"View Terms", "False", TOptionEffect::oeRefresh, "False"},
        {"Create Random IDs", "True", TOptionEffect::oeRefresh, "True"},
        {"Arrow on Grades", "Right", TOptionEffect::oeNone, "Right"},
        {"Final Grade Method", "Pass/Fail GradeScale", TOptionEffect::oeRefresh, "Pass/Fail GradeScale"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(ApplyOptionEdit(*c, k.label, k.text), k.effect) << k.label << " " << k.text;
        EXPECT_EQ(OptionRowValue(*c, k.label), k.shown) << k.label;
    }
    EXPECT_EQ(c->CLASSNAME, "Algebra II");
    EXPECT_EQ(c->AATOGM, 4);

    EXPECT_EQ(OptionHint("Auto Post to Server"), "Set to TRUE to send your gradebook data to the Internet upon updates");
    EXPECT_EQ(OptionHint("Course ID"), "<Optional> Course ID");
    EXPECT_EQ(OptionHint("View Terms"), "");
    EXPECT_EQ(OptionDropDown("Arrow on Grades").Items, (std::vector<std::string>{"Down", "Right"}));
    EXPECT_EQ(OptionDropDown("View Terms").Items, (std::vector<std::string>{"True", "False"}));
    EXPECT_EQ(OptionDropDown("Final Grade Method").VisibleRows, 5);
    EXPECT_EQ(OptionDropDown("Final Grade Method").Items, data::GlobalScales.ScaleNames);
    EXPECT_TRUE(OptionDropDown("Class Name").Items.empty());
}

// ---- categories and terms ----

TEST_F(Rules, CategoryWeightsWarnAboveOneHundredAndKeepWhatWasTyped) {
    testsupport::ScriptedDialogs dialogs;
    TCategoryTermEdits edits(*c);
    edits.EditCategory(kCatWeight, 1, "60 %");
    EXPECT_FALSE(edits.EndCategoryEdit(kCatWeight));  // 60 + 40
    dialogs.AnswerOk();
    edits.EditCategory(kCatWeight, 2, "60 %");
    EXPECT_TRUE(edits.EndCategoryEdit(kCatWeight));
    EXPECT_EQ(dialogs.Last().Text, "Warning: The sum of your categories is greater than 100%.");
    EXPECT_EQ(c->CategoryWeights, (std::vector<std::string>{"60 %", "60 %"}));
    // The list offers "75 %"; the computation reads it as 75.
    const TPageList weights = edits.CategoryList(kCatWeight);
    ASSERT_EQ(weights.Items.size(), 100u);
    EXPECT_EQ(weights.Items[74], "75 %");
    EXPECT_EQ(weights.VisibleRows, 8);
    edits.EditCategory(kCatWeight, 2, weights.Items[74]);
    EXPECT_EQ(edits.CategoryCell(kCatWeight, 2), "75 %");
    EXPECT_EQ(data::CategoryWeightSum(*c), 135);
    // Other columns: drops read leniently, the scale stored by name.
    edits.EditCategory(kCatDrops, 1, "x");
    EXPECT_EQ(edits.CategoryCell(kCatDrops, 1), "0");
    edits.EditCategory(kCatDrops, 1, "2");
    EXPECT_EQ(c->CategoryDrops[0], 2);
    EXPECT_EQ(edits.CategoryList(kCatDrops).Items.back(), "9");
    edits.EditCategory(kCatScale, 2, "Pass/Fail GradeScale");
    EXPECT_EQ(c->CategoryScales[1], "Pass/Fail GradeScale");
}

TEST_F(Rules, RenamingACategoryRenamesItInEveryAssignment) {
    TCategoryTermEdits(*c).EditCategory(kCatName, 1, "Exams");
    EXPECT_EQ(c->CategoryNames[0], "Exams");
    EXPECT_EQ(Field(1, "Category"), "Exams");
    EXPECT_EQ(Field(3, "Category"), "Exams");
    EXPECT_EQ(Field(2, "Category"), "Homework");
}

TEST_F(Rules, AddingAndDeletingCategories) {
    testsupport::ScriptedDialogs dialogs;
    TCategoryTermEdits edits(*c);
    std::vector<std::string> asked;
    edits.ConfirmDelete = [&](const std::string& what) {
        asked.push_back(what);
        return asked.size() > 1;
    };
    edits.AddCategory();
    ASSERT_EQ(c->CN, 3);
    EXPECT_EQ(edits.CategoryCell(kCatName, 3), "");
    EXPECT_EQ(edits.CategoryCell(kCatScale, 3), "Default GradeScale");
    EXPECT_EQ(edits.CategoryCell(kCatDrops, 3), "0");
    // Each category drops a different number of grades, so a row left behind shows.
    for (int row = 1; row <= 3; ++row) edits.EditCategory(kCatDrops, row, std::to_string(row + 1));
    ASSERT_EQ(c->CategoryDrops, (std::vector<int32_t>{2, 3, 4}));
    const std::vector<std::string> weights = c->CategoryWeights;
    const std::vector<std::string> scales = c->CategoryScales;

    dialogs.AnswerOk();
    EXPECT_FALSE(edits.DeleteCategory(0));
    EXPECT_EQ(dialogs.Last().Text, "No category is selected.");
    EXPECT_FALSE(edits.DeleteCategory(1));  // answered No
    EXPECT_EQ(c->CN, 3);
    // Deleting "Tests": its assignments go to the category their grade already used (the
    // first one left) at once, so the next load shows the same.
    EXPECT_TRUE(edits.DeleteCategory(1));
    EXPECT_EQ(asked, (std::vector<std::string>{"Category", "Category"}));
    EXPECT_EQ(c->CategoryNames, (std::vector<std::string>{"Homework", ""}));
    // The deleted category's weight, scale and "# of Grades to Drop" go with it.
    EXPECT_EQ(c->CategoryWeights, (std::vector<std::string>{weights[1], weights[2]}));
    EXPECT_EQ(c->CategoryScales, (std::vector<std::string>{scales[1], scales[2]}));
    EXPECT_EQ(c->CategoryDrops, (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(edits.CategoryCell(kCatDrops, 1), "3");
    EXPECT_EQ(edits.CategoryCell(kCatDrops, 2), "4");
    EXPECT_EQ(Field(1, "Category"), "Homework");
    EXPECT_EQ(Field(3, "Category"), "Homework");
    auto again = Reloaded();
    EXPECT_EQ(again->CategoryNames, c->CategoryNames);
    EXPECT_EQ(again->CategoryDrops, c->CategoryDrops);
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(data::GetAssignmentField(*again, j, "Category"), Field(j, "Category"));
}

TEST_F(Rules, TermCellsEditsAndANewTerm) {
    testsupport::ScriptedDialogs dialogs;
    TCategoryTermEdits edits(*c);
    EXPECT_EQ(edits.TermCell(kTermStart, 1), data::StoredDateToLocal("09-01-2026"));
    EXPECT_EQ(edits.TermCell(kTermName, 2), "Spring");
    // A new start moves the term's assignments; a date another term starts on is refused.
    EXPECT_TRUE(edits.EditTerm(kTermStart, 1, data::StoredDateToLocal("08-31-2026")));
    EXPECT_EQ(c->TermStartDates[0], "08-31-2026");
    EXPECT_EQ(Field(1, "Term"), "08-31-2026");
    dialogs.AnswerOk();
    EXPECT_FALSE(edits.EditTerm(kTermStart, 1, data::StoredDateToLocal("01-05-2027")));
    EXPECT_EQ(dialogs.Last().Text, "You already have a term starting on this date.");
    EXPECT_EQ(c->TermStartDates[0], "08-31-2026");
    edits.EditTerm(kTermEnd, 1, data::StoredDateToLocal("12-18-2026"));
    EXPECT_EQ(c->TermEndDates[0], "12-18-2026");
    edits.EditTerm(kTermName, 1, "Autumn");
    EXPECT_EQ(c->TermNames[0], "Autumn");

    // Today 09-14-2026: a new term starts today; with one starting today, tomorrow.
    edits.AddTerm();
    ASSERT_EQ(c->TI, 3);
    EXPECT_EQ(c->TermStartDates[2], "09-14-2026");
    EXPECT_EQ(c->TermEndDates[2], "09-14-2026");
    EXPECT_EQ(c->TermNames[2], "09-14-2026");
    edits.AddTerm();
    EXPECT_EQ(c->TermStartDates[3], "09-15-2026");
}

TEST_F(Rules, DeletingTerms) {
    testsupport::ScriptedDialogs dialogs;
    TCategoryTermEdits edits(*c);
    edits.ConfirmDelete = [](const std::string&) { return true; };
    dialogs.AnswerOk();
    edits.DeleteTerm(0);
    EXPECT_EQ(dialogs.Last().Text, "No Term Selected");
    // Deleting the fall term, keeping its assignments: they go to the term their date
    // falls in, which the spring term's new dates now hold.
    c->TermStartDates[1] = "09-10-2026";
    c->TermEndDates[1] = "12-31-2026";
    data::SetAssignmentField(*c, 3, "Term", "09-10-2026");
    dialogs.Answer(fw::IDNO);
    EXPECT_TRUE(edits.DeleteTerm(1));
    EXPECT_EQ(dialogs.Last().Text, "Would you like to delete all the exams and grades from this deleted term?");
    EXPECT_EQ(c->TI, 1);
    EXPECT_EQ(c->TermNames, (std::vector<std::string>{"Spring"}));
    EXPECT_EQ(c->NE, 3);
    EXPECT_EQ(Field(1, "Term"), "09-10-2026");
    EXPECT_EQ(Field(2, "Term"), "09-10-2026");
    auto again = Reloaded();
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(data::GetAssignmentField(*again, j, "Term"), Field(j, "Term"));
    // The last term stays.
    dialogs.AnswerOk();
    EXPECT_FALSE(edits.DeleteTerm(1));
    EXPECT_EQ(dialogs.Last().Text, "You cannot delete the current term, at least one term is required.");
}

TEST_F(Rules, DeletingATermWithItsAssignments) {
    testsupport::ScriptedDialogs dialogs;
    TCategoryTermEdits edits(*c);
    edits.ConfirmDelete = [](const std::string&) { return true; };
    dialogs.Answer(fw::IDYES);
    EXPECT_TRUE(edits.DeleteTerm(2));
    EXPECT_EQ(c->AssignmentNames, (std::vector<std::string>{"Test 1", "HW 1"}));
    EXPECT_EQ(c->TermStartDates, (std::vector<std::string>{"09-01-2026"}));
}

TEST_F(Rules, AnAssignmentOfAMissingTermIsRepairedIntoTheTermOfItsDate) {
    // A file whose assignment names a term that is gone: the load puts it into the term its
    // date falls in, else into the first term.
    const struct {
        const char* date;
        const char* term;
    } cases[] = {{"02-10-2027", "01-05-2027"}, {"10-01-2026", "09-01-2026"}, {"07-04-2030", "09-01-2026"},
                 {"", "09-01-2026"}};
    for (const auto& k : cases) {
        data::SetAssignmentField(*c, 1, "Term", "03-03-2003");
        data::SetAssignmentField(*c, 1, "Date", k.date);
        data::ValidateClassData(*c);
        EXPECT_EQ(Field(1, "Term"), k.term) << k.date;
    }
}

// ---- statistics ----

TEST_F(Rules, StatisticsGridBlocksAndGroups) {
    c->ClassStatistics = {"Mean", "High Grade"};
    c->StudentStatistics = {"Raw Score", "Rank"};
    c->GROUPNUM = 3;
    data::ComputeStudentGrade(*c, nullptr);
    data::ComputeRanksAndAttendance(*c, true);
    TStatisticsLayout layout(*c);
    // Name, then final + 2 terms, then 3 assignments: 6 blocks of 2.
    EXPECT_EQ(layout.ResultBlocks(), 3);
    EXPECT_EQ(layout.ColCount(), 1 + 6 * 2);
    // 2 statistics x (whole class + 3 groups), blank, "Students", 2 students.
    EXPECT_EQ(layout.RowCount(), 8 + 2 + 2);
    EXPECT_EQ(layout.CellText(1, 1), "Mean");
    EXPECT_EQ(layout.CellText(1, 2), "High Grade");
    EXPECT_EQ(layout.CellText(1, 3), "Mean  (0)");
    EXPECT_EQ(layout.CellText(1, 8), "High Grade  (2)");
    EXPECT_EQ(layout.CellText(1, 9), "");
    EXPECT_EQ(layout.CellText(1, 10), "Students");
    EXPECT_EQ(layout.CellText(2, 10), "Raw Score");
    EXPECT_EQ(layout.CellText(3, 10), "Rank");
    EXPECT_EQ(layout.CellText(12, 10), "Raw Score");
    EXPECT_EQ(layout.CellText(1, 11), "Ann Lee");
    const struct {
        int col;
        const char* heading;
    } headings[] = {{1, "Name"}, {2, "Final Grade"}, {3, ""}, {4, "Term Avg"}, {6, "Term Avg"},
                    {8, "Test 1"}, {10, "HW 1"}, {12, "Quiz"}, {13, ""}};
    for (const auto& h : headings) EXPECT_EQ(layout.Heading(h.col), h.heading) << h.col;
    // Only a block's first column carries the class statistics.
    EXPECT_EQ(layout.CellText(2, 1), data::ClassStatistic(*c, "Mean", 0, 0, -1, 0));
    EXPECT_EQ(layout.CellText(3, 1), "");
    EXPECT_EQ(layout.CellText(12, 2), data::ClassStatistic(*c, "High Grade", 3, -1, -1, 0));
    // Ann's test 1: raw 45; her HW 1 rank.
    EXPECT_EQ(layout.CellText(8, 11), "45");
    EXPECT_EQ(layout.CellText(11, 11), data::StudentAssignmentStatistic(*c, "Rank", 1, 2));
    EXPECT_EQ(layout.CellText(4, 12), data::StudentTermStatistic(*c, "Raw Score", 2, 1));

    const struct {
        int col, assignment, position;
    } columns[] = {{8, 1, 0}, {9, 1, 1}, {10, 2, 0}, {13, 3, 1}, {3, 1, 0}, {1, 1, 0}};
    for (const auto& k : columns) {
        int j = 0, p = 0;
        layout.StatisticsColumnAssignment(k.col, j, p);
        EXPECT_EQ(j, k.assignment) << k.col;
        EXPECT_EQ(p, k.position) << k.col;
    }
    // Without a student statistic only the names show.
    c->StudentStatistics.clear();
    EXPECT_EQ(TStatisticsLayout(*c).ColCount(), 1);
    EXPECT_EQ(TStatisticsLayout(*c).CellText(1, 10), "Students");
}

// ---- grading methods ----

TEST_F(Rules, CurvesTakeTheAssignmentsName) {
    TGradingMethodEdits edits(*c);
    const int scale = 0;  // Default GradeScale
    const int first = edits.Curve(scale, 3);
    ASSERT_GE(first, 0);
    EXPECT_EQ(data::GlobalScales.ScaleNames[size_t(first)], "~Curve:Quiz");
    EXPECT_EQ(data::GlobalScales.ScaleOwners[size_t(first)], c->IDNOC);
    EXPECT_EQ(data::GlobalScales.Scales[size_t(first)].Steps.size(), data::GlobalScales.Scales[0].Steps.size());
    EXPECT_EQ(Field(3, "Grade Method"), "~Curve:Quiz");
    c->AssignmentNames[2] = "Quiz 1";
    EXPECT_EQ(data::GlobalScales.ScaleNames[size_t(edits.Curve(scale, 3))], "~Curve:Quiz 1");
    EXPECT_EQ(data::GlobalScales.ScaleNames[size_t(edits.Curve(scale, 3))], "~Curve:Quiz 11");
    EXPECT_EQ(TGradingMethodEdits::CurveName("Quiz 1"), "~Curve:Quiz 12");
    // Listed: the shared scales and this class's curves, not another class's.
    data::CopyGradeScale(data::GlobalScales, "~Curve:Elsewhere", 0, c->IDNOC + 1);
    const std::vector<std::string> listed = edits.ListedNames();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "~Curve:Elsewhere"), 0);
    EXPECT_EQ(listed.back(), "~Curve:Quiz 11");
    // The final grade is not curved.
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    EXPECT_EQ(edits.Curve(scale, 0), -1);
    EXPECT_EQ(dialogs.Last().Text,
              "Sorry, you can only use the curve option to curve an exam.  Curving the final grade will be available soon.");
}

TEST_F(Rules, NewScaleNames) {
    const struct {
        const char* typed;
        const char* message;
        bool added;
    } cases[] = {
        {"Default GradeScale", "A grade scale already exists with the name Default GradeScale", false},
        {"Default GradeScale   ", "A grade scale already exists with the name Default GradeScale", false},
        {"~Mine", "Please do not start a grade scale name with ~", false},
        {"", nullptr, false},
        {"Honors  ", nullptr, true},
    };
    for (const auto& k : cases) {
        testsupport::ScriptedDialogs dialogs;
        dialogs.AnswerText(k.typed);
        if (k.message) dialogs.AnswerOk();
        const size_t before = data::GlobalScales.ScaleNames.size();
        EXPECT_EQ(TGradingMethodEdits(*c).NewScale(), k.added) << k.typed;
        EXPECT_EQ(dialogs.At(0).Caption, "New Grading Method");
        EXPECT_EQ(dialogs.At(0).Text, "Please enter the name of the new grading method:");
        if (k.message) {
            EXPECT_EQ(dialogs.Last().Text, k.message);
        }
        EXPECT_EQ(data::GlobalScales.ScaleNames.size(), before + (k.added ? 1 : 0));
    }
    EXPECT_EQ(data::GlobalScales.ScaleNames.back(), "Honors");
    EXPECT_TRUE(data::GlobalScales.Scales.back().Steps.empty());
    EXPECT_EQ(data::GlobalScales.ScaleOwners.back(), -1);
}

TEST_F(Rules, TheLastListedScaleStays) {
    TGradingMethodEdits edits(*c);
    edits.ConfirmDelete = [](const std::string& what) { return what == "Grading System"; };
    // Another class's curve does not count as listed.
    data::CopyGradeScale(data::GlobalScales, "~Curve:Elsewhere", 0, c->IDNOC + 1);
    while (edits.ListedScales().size() > 1) ASSERT_TRUE(edits.DeleteScale(edits.ListedScales().front()));
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    EXPECT_FALSE(edits.DeleteScale(edits.ListedScales().front()));
    EXPECT_EQ(dialogs.Last().Text, "You may not delete this last grading system, as you need to have at least one.");
    EXPECT_EQ(edits.ListedScales().size(), 1u);
}

TEST_F(Rules, GradeStepCellsAndEdits) {
    TGradingMethodEdits edits(*c);
    const int scale = 0;
    const data::GradeType a = data::GlobalScales.Scales[0].Steps[0];
    EXPECT_EQ(edits.Cell(scale, 0, kStepSymbol, 1), a.Symbol);
    EXPECT_EQ(edits.Cell(scale, 0, kStepMin, 1), data::FormatUpTo2Decimals(a.MinPercent));
    EXPECT_EQ(edits.Cell(scale, 0, kStepCount, 1), data::CountStudentsWithGrade(*c, 0, 0, 0));
    const struct {
        int col;
        const char* typed;
        const char* shown;
    } cases[] = {
        {kStepMin, "abc", "0"},          {kStepMin, "89.555", "89.56"},
        {kStepPoints, "95", "95"},       {kStepSymbol, "A+", "A+"},
        {kStepSpecial, "No", "No"},      {kStepSpecial, "Yes, use Multiplier", "Yes, use Multiplier"},
        {kStepSpecial, "whatever", "Yes, Ignore Grade (Exempt)"},
        {kStepMultiplier, "1.5", "1.5"},
    };
    for (const auto& k : cases) {
        data::GlobalScales.Scales[0].ChangeStamp = 0;
        edits.Edit(scale, k.col, 1, k.typed);
        EXPECT_EQ(edits.Cell(scale, 0, k.col, 1), k.shown) << k.typed;
        EXPECT_NE(data::GlobalScales.Scales[0].ChangeStamp, 0) << k.typed;
    }
    EXPECT_EQ(data::GlobalScales.Scales[0].Steps[0].MinPercent, 89.555);
    // New and deleted steps.
    const size_t steps = data::GlobalScales.Scales[0].Steps.size();
    edits.AddStep(scale);
    ASSERT_EQ(data::GlobalScales.Scales[0].Steps.size(), steps + 1);
    EXPECT_EQ(edits.Cell(scale, 0, kStepSymbol, int(steps) + 1), "");
    EXPECT_EQ(edits.Cell(scale, 0, kStepSpecial, int(steps) + 1), "No");
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    EXPECT_FALSE(edits.DeleteStep(scale, 0));
    EXPECT_EQ(dialogs.Last().Text, "Please select one row to delete first.");
    edits.ConfirmDelete = [](const std::string& what) { return what == "Grade Item"; };
    EXPECT_TRUE(edits.DeleteStep(scale, int(steps) + 1));
    EXPECT_EQ(data::GlobalScales.Scales[0].Steps.size(), steps);
    // The GPA switch warns only when it is switched on.
    dialogs.AnswerOk();
    edits.SetGpa(scale, true);
    EXPECT_EQ(dialogs.Last().Text,
              "Tallibar will now automatically create grade descriptions as needed.  Make sure your grade descriptions "
              "are numeric (such as 1.0 or 4.0).");
    const size_t shown = dialogs.Count();
    edits.SetGpa(scale, true);
    edits.SetGpa(scale, false);
    EXPECT_EQ(dialogs.Count(), shown);
    EXPECT_FALSE(data::GlobalScales.Scales[0].GPAScale);
}

// ---- student page ----

TEST_F(Rules, FieldGridRowsAndPasswords) {
    data::studenttype& ann = *data::StudentAt(*c, 1);
    ann.StudentPassword = "kiwi42";
    ann.ParentPassword = "pear17";
    EXPECT_EQ(FieldGridRowCount(*c), 5 + 2);
    const struct {
        int studentState, parentState;
        const char* student;
        const char* parent;
    } cases[] = {{0, 0, "Not Yet Created/Emailed", "Not Yet Created/Emailed"},
                 {1, 2, "Not Yet Created/Emailed", "pear17"},
                 {2, 3, "kiwi42", "Not Yet Created/Emailed"}};
    for (const auto& k : cases) {
        ann.StudentPasswordState = k.studentState;
        ann.ParentPasswordState = k.parentState;
        EXPECT_EQ(FieldGridCell(*c, 1, 2, 6), k.student);
        EXPECT_EQ(FieldGridCell(*c, 1, 2, 7), k.parent);
    }
    EXPECT_EQ(FieldGridCell(*c, 1, 1, 6), "Student Password");
    EXPECT_EQ(FieldGridCell(*c, 1, 1, 7), "Parent Password");
    EXPECT_EQ(FieldGridCell(*c, 1, 1, 1), "Name");
    EXPECT_EQ(FieldGridCell(*c, 2, 2, 1), "Bo Chan");
    EXPECT_EQ(FieldGridCell(*c, 2, 2, 3), "1002");
    EXPECT_EQ(FieldGridCell(*c, 0, 2, 1), "");
    EXPECT_EQ(FieldRowKind(*c, 5), TFieldRowKind::frNotes);
    EXPECT_EQ(FieldRowKind(*c, 1), TFieldRowKind::frField);
    EXPECT_EQ(FieldRowKind(*c, 7), TFieldRowKind::frParentPassword);
    EXPECT_EQ(StudentNumText(2, 3), "Student # 2 of 3 students");
}

TEST_F(Rules, StudentListSkipsStudentsWithoutFields) {
    data::AddStudent(*c, true);
    data::AddStudent(*c, true);
    data::StudentAt(*c, 4)->FieldValues.clear();
    EXPECT_EQ(StudentListItems(*c), (std::vector<std::string>{"Ann Lee", "Bo Chan", ""}));
}

// ---- planners ----

TEST_F(Rules, PlannerListAndRenaming) {
    const std::string a = home.home.File("LESSONS/A.LSN"), b = home.home.File("LESSONS/B.LSN"),
                      d = home.home.File("LESSONS/D.LSN");
    testsupport::WriteFile(a, "[Lesson]\r\nCNAME=Biology\r\nLNAME=Planner for Biology\r\n");
    testsupport::WriteFile(b, "[Lesson]\r\nCNAME=algebra\r\nLNAME=Planner for algebra\r\n");
    testsupport::WriteFile(d, "[Lesson]\r\nCNAME=Algebra\r\nLNAME=Second\r\n");
    data::AddIndexEntry(data::LessonsIndex, home.home.File("LESSONS/GONE.LSN"), "Gone", "");
    data::AddIndexEntry(data::LessonsIndex, a, "Biology plans", "");
    data::AddIndexEntry(data::LessonsIndex, b, "Algebra plans", "");
    data::AddIndexEntry(data::LessonsIndex, d, "More algebra", "");
    EXPECT_EQ(PlannerCombineItems(), (std::vector<std::string>{"Do not combine with another planner.", "Gone",
                                                               "Biology plans", "Algebra plans", "More algebra"}));
    EXPECT_EQ(PlannerCombineItemOf(b), 3);
    EXPECT_EQ(PlannerCombineItemOf("elsewhere"), 0);
    EXPECT_EQ(PlannerCombineItemOf(""), 0);
    EXPECT_EQ(PlannerCombineFile(0), "");
    EXPECT_EQ(PlannerCombineFile(2), a);
    EXPECT_EQ(PlannerCombineFile(9), "");

    // The first existing planner of the old name is renamed; a later one is left alone.
    const std::string second = ReadFile(d);
    EXPECT_EQ(RenamePlannerFile("ALGEBRA", "Algebra II"), b);
    data::TMemIniFile renamed(b);
    EXPECT_EQ(renamed.ReadString("Lesson", "CNAME", ""), "Algebra II");
    EXPECT_EQ(renamed.ReadString("Lesson", "LNAME", ""), "Planner for Algebra II");
    EXPECT_EQ(ReadFile(d), second);
    // A class without a planner writes nothing.
    const std::string biology = ReadFile(a);
    EXPECT_EQ(RenamePlannerFile("Chemistry", "Chem"), "");
    EXPECT_EQ(ReadFile(a), biology);
}

// A class renamed whose planner holds a NUL inside its second of four lessons: the planner is
// kept byte for byte beside it, then written with the new name and every lesson it holds (the
// spoiled value aside); a read-only planner is left as it is, and said so.
TEST_F(Rules, DamagedOrReadOnlyPlannerRenamedWithItsClass) {
    std::string planner = "[Lesson]\r\nNumL=4\r\nCNAME=Algebra\r\nLNAME=Planner for Algebra\r\n";
    for (int i = 1; i <= 4; ++i)
        planner += "[Lesson" + std::to_string(i) + "]\r\nDate=04-0" + std::to_string(i) + "-2027\r\nDesc=Lesson " +
                   std::to_string(i) + "\r\nFRECN=0\r\n";
    const size_t nul = planner.find("Date=04-02-2027") + 7;
    planner[nul] = '\0';
    const std::string path = home.home.File("LESSONS/ALG.LSN");
    data::AddIndexEntry(data::LessonsIndex, path, "Algebra plans", "");
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        fw::DeleteFile(path + ".DAMAGED");
        testsupport::WriteFile(path, planner);
        if (readOnly) {
            ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        }
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        EXPECT_EQ(RenamePlannerFile("Algebra", "Algebra II"), readOnly ? "" : path);
        ASSERT_EQ(dialogs.Count(), 1u);
        if (readOnly) {
            EXPECT_TRUE(ReadFile(path) == planner);
            struct stat st {};
            ::stat(path.c_str(), &st);
            EXPECT_EQ(st.st_mode & 0777, 0444u);
            EXPECT_FALSE(fw::FileExists(path + ".DAMAGED"));
            EXPECT_EQ(dialogs.Last().Text,
                      "The file " + path + " is read-only, so it was left as it is and nothing was saved to it.");
            ::chmod(path.c_str(), 0644);
            continue;
        }
        EXPECT_TRUE(ReadFile(path + ".DAMAGED") == planner);
        EXPECT_EQ(dialogs.Last().Text.find("The lesson planner file " + path +
                                           " is damaged: it holds bytes that are not text.  What could be read was "
                                           "kept: 4 of 4 lessons."),
                  0u)
            << dialogs.Last().Text;
        data::TMemIniFile renamed("");
        renamed.LoadFromText(ReadFile(path));
        EXPECT_EQ(renamed.TextDamage(), "");
        EXPECT_EQ(renamed.ReadString("Lesson", "CNAME", ""), "Algebra II");
        EXPECT_EQ(renamed.ReadString("Lesson", "NumL", ""), "4");
        for (int i = 1; i <= 4; ++i) {
            const std::string lesson = "Lesson" + std::to_string(i);
            EXPECT_EQ(renamed.ReadString(lesson, "Desc", ""), "Lesson " + std::to_string(i));
            EXPECT_EQ(renamed.ReadString(lesson, "Date", ""), i == 2 ? "" : "04-0" + std::to_string(i) + "-2027");
        }
    }
}
}  // namespace page_rules_test
