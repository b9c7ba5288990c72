// The grade sheet's edit rules on the hand-made two-term class: scores above the maximum,
// letters that are no grade, check boxes, styles that refuse scores, header values and the
// switch to check marks. Every message is answered and recorded by the scripted dialogs.
#include <gtest/gtest.h>

#include "data/common_helpers.h"
#include "gradebook/grade_sheet_edits.h"
#include "gradebook_fixture.h"
#include "support/scripted_dialogs.h"

namespace grade_sheet_edits_test {

using namespace gradebook;

namespace {

// Algebra's whole-year sheet: assignment columns 6 (Test 1, max 50), 7 (HW 1, max 10) and
// 8 (Quiz, check marks, max 20); Ann on row 9, Bo on row 10.
struct Sheet {
    gradebooktest::GradebookHome home;
    std::unique_ptr<data::gradebooktype> cls = home.LoadFixture("algebra.csf");
    TGradeSheetLayout layout;
    TGradeSheetEditState state;
    TGradeSheetEdits edits{*cls, layout, state};
    Sheet() {
        layout.Attach(cls.get());
        layout.Rebuild();
    }
    std::string Raw(int student, int j) const { return data::StudentAt(*cls, student)->RawScores[size_t(j - 1)]; }
    std::string Field(int j, const char* name) const { return data::GetAssignmentField(*cls, j, name); }
    // Types a score and ends the edit, as the grid does.
    void Type(int col, int row, const std::string& text) {
        edits.EditScore(col, row, text);
        edits.EndScoreEdit(col, row);
    }
};

}  // namespace

TEST(GradeSheetEdits, ScoreAboveTheMaximumWarnsAndIsKept) {
    Sheet s;
    data::SetAssignmentField(*s.cls, 2, "Max Points", "10");
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    s.Type(7, 9, "12");
    EXPECT_EQ(s.Raw(1, 2), "12");
    ASSERT_EQ(dialogs.Count(), 1u);
    EXPECT_EQ(dialogs.Last().Text, "Warning: The grade you entered 12 is more than the maximum points for this exam 10.");
    // The student's grades follow the kept score: fall homework 120 %.
    EXPECT_EQ(s.layout.CellText(4, 9), "102 (A)");
    EXPECT_EQ(s.state.EditedStudent, -1);
}

TEST(GradeSheetEdits, MaximumZeroOffersExtraCreditAndExtraCreditNeverWarns) {
    Sheet s;
    data::SetAssignmentField(*s.cls, 2, "Max Points", "0");
    data::StudentAt(*s.cls, 2)->RawScores[1] = "3";
    data::ComputeClassGrades(*s.cls);
    EXPECT_EQ(s.layout.CellText(4, 10), "80 (B)");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.Answer(fw::IDYES);
        s.Type(7, 9, "5");
        EXPECT_EQ(dialogs.Last().Text,
                  "Warning: The grade you entered is more than the current maximum for this exam.  Do you want to change "
                  "this exam to only be for extra credit points?");
        EXPECT_EQ(s.Field(2, "Test Style"), "Extra Credit");
    }
    // The homework is extra credit for every student now: Bo's 3 points raise his fall term by
    // 3 x 100 / 50.
    EXPECT_EQ(s.layout.CellText(4, 10), "86 (B)");
    EXPECT_EQ(s.layout.CellText(4, 9), "100 (A)");
    testsupport::ScriptedDialogs quiet;
    s.Type(7, 10, "7");
    EXPECT_EQ(quiet.Count(), 0u);
    EXPECT_EQ(s.Raw(2, 2), "7");
}

TEST(GradeSheetEdits, LettersAreCheckedAgainstTheScale) {
    Sheet s;
    const struct {
        const char* text;
        bool warns;
    } cases[] = {{"XYZ", true}, {"B", false}, {"b", false}, {"exempt", false}, {"Q", true}};
    for (const auto& c : cases) {
        testsupport::ScriptedDialogs dialogs;
        if (c.warns) dialogs.AnswerOk();
        s.Type(6, 9, c.text);
        EXPECT_EQ(s.Raw(1, 1), c.text);
        if (c.warns) {
            ASSERT_EQ(dialogs.Count(), 1u) << c.text;
            EXPECT_EQ(dialogs.Last().Text, std::string("Warning: The grade symbol ") + c.text + " is not a valid grade.");
        } else {
            EXPECT_EQ(dialogs.Count(), 0u) << c.text;
        }
    }
}

TEST(GradeSheetEdits, CheckBoxesStoreTheMaximumOrZero) {
    Sheet s;
    data::SetAssignmentField(*s.cls, 3, "Max Points", "20");
    testsupport::ScriptedDialogs dialogs;
    s.edits.EditCheck(8, 10, true);
    EXPECT_EQ(s.Raw(2, 3), "20");
    EXPECT_TRUE(s.layout.IsChecked(8, 10));
    EXPECT_EQ(s.state.LastChangedRow, 10);
    // Bo's spring result follows at once.
    EXPECT_EQ(s.layout.CellText(5, 10), "100 (A)");
    s.edits.EditCheck(8, 10, false);
    EXPECT_EQ(s.Raw(2, 3), "0");
    EXPECT_EQ(dialogs.Count(), 0u);
    // Without maximum points a tick stores "0": with a warning on the grade sheet, silently in
    // the student page's grade row (Bo's tick from before the maximum went is cleared too).
    s.edits.EditCheck(8, 10, true);
    ASSERT_EQ(s.Raw(2, 3), "20");
    data::SetAssignmentField(*s.cls, 3, "Max Points", "0");
    dialogs.AnswerOk();
    s.edits.EditCheck(8, 9, true);
    ASSERT_EQ(dialogs.Count(), 1u);
    EXPECT_EQ(dialogs.Last().Text, "Warning: You may not check this assignment until you set the maximum number of points.");
    EXPECT_EQ(s.Raw(1, 3), "0");
    s.edits.EditCheck(8, 10, true, TCheckPage::cpStudentPage);
    EXPECT_EQ(dialogs.Count(), 1u) << "a box on the student page";
    EXPECT_EQ(s.Raw(2, 3), "0");
    EXPECT_FALSE(s.layout.IsChecked(8, 10));
}

TEST(GradeSheetEdits, FixedAndAttendanceStylesRefuseScores) {
    for (const char* style : {"Fixed", "Attendance"}) {
        Sheet s;
        data::SetAssignmentField(*s.cls, 1, "Test Style", style);
        testsupport::ScriptedDialogs dialogs;
        dialogs.AnswerOk();
        EXPECT_EQ(s.edits.EditScore(6, 9, "30"), TEditOutcome::eoRefused);
        EXPECT_EQ(s.Raw(1, 1), "45");
        EXPECT_EQ(dialogs.Last().Text, std::string("This exam style is of type ") + style +
                                           " and the grade may not be changed without changing the test style to Normal.");
    }
}

TEST(GradeSheetEdits, TeamAssignmentScoresTheWholeTeam) {
    Sheet s;
    data::AddStudentField(*s.cls, "Team Project 1");
    s.cls->TeamSetNames = {"Team Project 1"};
    s.cls->TEM = 1;
    const int f = data::StudentFieldIndex(*s.cls, "Team Project 1");
    data::SetStudentField(*s.cls, f, 1, "3");
    data::SetStudentField(*s.cls, f, 2, "3");
    data::SetAssignmentField(*s.cls, 1, "Test Style", "Team Project 1");
    s.layout.Rebuild();
    testsupport::ScriptedDialogs dialogs;
    s.Type(6, 9, "48");
    EXPECT_EQ(s.Raw(1, 1), "48");
    EXPECT_EQ(s.Raw(2, 1), "48");
    // The teammate's results follow the score the edit gave him: fall 48 of 50 on tests (his
    // homework is blank), 96 %; spring 0 of 20; the year (96 + 0) / 2.
    EXPECT_EQ(s.layout.CellText(4, 10), "96 (A)");
    EXPECT_EQ(s.layout.CellText(3, 10), "48 (F)");
    // A letter goes to the team as typed: a "B" is 85 % for both.
    s.Type(6, 10, "B");
    EXPECT_EQ(s.Raw(1, 1), "B");
    EXPECT_EQ(s.Raw(2, 1), "B");
    EXPECT_EQ(s.layout.CellText(4, 10), "85 (B)");
}

TEST(GradeSheetEdits, HeaderValues) {
    Sheet s;
    testsupport::ScriptedDialogs dialogs;
    // Term: the description chosen stores the term's start date.
    EXPECT_EQ(s.edits.EditHeader(6, 3, "Spring"), TEditOutcome::eoRedraw);
    EXPECT_EQ(s.Field(1, "Term"), "01-05-2027");
    EXPECT_EQ(s.layout.CellText(6, 3), "Spring");
    // Date: typed in the locale's form, stored as mm-dd-yyyy.
    s.edits.EditHeader(6, 7, "10/2/2026");
    EXPECT_EQ(s.Field(1, "Date"), "10-02-2026");
    // Max Points, then an Extra Credit style which sets it to 0 and says so.
    s.edits.EditHeader(6, 5, "60");
    EXPECT_EQ(s.Field(1, "Max Points"), "60");
    dialogs.AnswerOk();
    EXPECT_EQ(s.edits.EditHeader(6, 8, "Extra Credit"), TEditOutcome::eoRelayout);
    EXPECT_EQ(s.Field(1, "Max Points"), "0");
    EXPECT_EQ(dialogs.Last().Text,
              "The maximum number of points will be changed to 0.  To give extra credit, enter any value more than 0.");
    // An extra credit exam keeps its 0.
    dialogs.AnswerOk();
    s.edits.EditHeader(6, 5, "25");
    EXPECT_EQ(s.Field(1, "Max Points"), "0");
    EXPECT_EQ(dialogs.Last().Text,
              "This exam is currently set to be an extra credit exam.  The max points for an extra credit exam must always "
              "be 0.");
    // A style switched to "Fixed" refuses scores from then on.
    s.edits.EditHeader(6, 8, "Fixed");
    EXPECT_EQ(s.Field(1, "Test Style"), "Fixed");
}

TEST(GradeSheetEdits, SwitchingToCheckMarksAsksWhenScoresDoNotFit) {
    Sheet s;  // Test 1: Ann 45, Bo 40, max 50
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.Answer(fw::IDNO);
        s.edits.EditHeader(6, 8, "Check Mark");
        EXPECT_EQ(dialogs.Last().Text,
                  "Are you sure you want to switch to checkmark grades?  Any raw grade which is not of value 50 will be "
                  "reset to 0 or no check.");
        EXPECT_EQ(s.Field(1, "Test Style"), "Normal");
        EXPECT_EQ(s.Raw(1, 1), "45");
    }
    testsupport::ScriptedDialogs dialogs;
    dialogs.Answer(fw::IDYES);
    s.edits.EditHeader(6, 8, "Check Mark");
    EXPECT_EQ(s.Field(1, "Test Style"), "Check Mark");
    EXPECT_EQ(s.Raw(1, 1), "0");
    EXPECT_EQ(s.Raw(2, 1), "0");
}

TEST(GradeSheetEdits, AssignmentNameAndStudentInfo) {
    Sheet s;
    testsupport::ScriptedDialogs dialogs;
    EXPECT_EQ(s.edits.EditName(6, "Unit Test"), TEditOutcome::eoRedraw);
    EXPECT_EQ(s.cls->AssignmentNames[0], "Unit Test");
    s.layout.SelectedCategory = 1;
    s.layout.Rebuild();
    s.edits.EditStudentInfo(2, 3, "bo@example.org");
    EXPECT_EQ(data::GetStudentField(*s.cls, 2, 2), "bo@example.org");
}
}  // namespace grade_sheet_edits_test
