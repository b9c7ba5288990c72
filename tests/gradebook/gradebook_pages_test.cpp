// The gradebook window's student, categories and terms, statistics, grading-method and
// options pages driven as a teacher would, offscreen: the questions after a new class, the
// options grid with its hint line and the planner list, stepping through students and
// editing their fields and grades, categories and terms through their buttons, the
// statistics choices, a curve. Pictures of the pages are kept for a person to look at.
#include <gtest/gtest.h>

#include "controls/notebook.h"
#include "data/server_ports.h"
#include "framework/core/clock.h"
#include "framework/core/files.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/gradebook_ports.h"
#include "gradebook/student_editor.h"
#include "gradebook_fixture.h"
#include "grid/datagrid/data_grid.h"
#include "support/scripted_dialogs.h"
#include "support/ui/form_driver.h"

namespace gradebook_pages_test {

using namespace gradebook;

namespace {

struct Pages : gradebooktest::EditorWindow {
    Pages() : EditorWindow(46279.5, 900, 600) {}  // 09-14-2026, noon
    void Page(int page) {
        editor->NBControl->SetPageIndex(page);
        driver->ProcessMessages();
    }
    data::gradebooktype& Class() { return *editor->Class(); }
    void Type(grid::TgdGrid& g, int col, int row, const std::string& text) {
        driver->Focus(g);
        g.SetCurrentDataCol(col);
        g.SetCurrentDataRow(row);
        driver->TypeKeys(text);
        g.EndCellEdit(true);
        driver->ProcessMessages();
    }
    static std::string Cell(grid::TgdGrid& g, int col, int row) { return fw::VarToStr(g.GetCellValue(col, row).Value()); }
    void Snapshot(const std::string& name) {
        EXPECT_TRUE(testsupport::SaveSnapshot(*editor, testsupport::SnapshotFolder() + name));
    }
};

}  // namespace

TEST(GradebookPages, VisitingEveryPageLeavesALoadedClassUnchanged) {
    Pages p;
    p.Open();
    ASSERT_FALSE(p.Class().Modified);
    const char* const shots[] = {"", "gradebook_student_page.png", "", "gradebook_categories_page.png",
                                 "gradebook_analyze_page.png", "gradebook_grading_method_page.png",
                                 "gradebook_options_page.png"};
    for (int page : {kPageStudent, kPageCategories, kPageAnalyze, kPageGradingMethod, kPageOptions, kPageGradeSheet}) {
        p.Page(page);
        if (*shots[page]) p.Snapshot(shots[page]);
    }
    EXPECT_FALSE(p.Class().Modified);
    EXPECT_FALSE(fw::FileExists(p.home.home.File("ASAVEGBK.GBK")));
}

TEST(GradebookPages, TheFirstClassEverIsAskedNothing) {
    Pages p;
    data::DeleteIndexEntry(data::GbooksIndex, 1);
    ASSERT_EQ(data::IndexEntryCount(data::GbooksIndex), 0);
    p.editor->OpenNewClass();
    p.driver->ProcessMessages();
    testsupport::ScriptedDialogs dialogs;
    p.editor->RunNewClassQuestions();
    EXPECT_EQ(dialogs.Count(), 0u);
    EXPECT_EQ(p.editor->NBControl->PageIndex(), kPageGradeSheet);
}

TEST(GradebookPages, NewClassQuestionsEndInTheClassNameCell) {
    Pages p;
    int imports = 0;
    GradebookPorts().ImportFromClasses = [&](data::gradebooktype&) { ++imports; };
    p.editor->OpenNewClass();
    p.driver->ProcessMessages();
    testsupport::ScriptedDialogs dialogs;
    dialogs.Answer(fw::IDYES).Answer(fw::IDNO).AnswerOk();
    p.editor->RunNewClassQuestions();
    ASSERT_EQ(dialogs.Count(), 3u);
    EXPECT_EQ(dialogs.At(0).Text, "Would you like to import data from your other gradebooks?");
    EXPECT_EQ(dialogs.At(1).Text,
              "Would you like to use attendance, class participation, or other daily activity to be part of a "
              "student's grades?");
    EXPECT_EQ(dialogs.At(2).Text, "Please set the name of this new class.");
    EXPECT_EQ(imports, 1);
    EXPECT_FALSE(p.editor->NewClassMark);
    EXPECT_EQ(p.editor->NBControl->PageIndex(), kPageOptions);
    grid::TgdGrid& o = *p.editor->OAllGrid;
    EXPECT_EQ(o.CurrentDataCol(), 2);
    EXPECT_EQ(Pages::Cell(o, 1, o.CurrentDataRow()), "Class Name");

    // The name typed with trailing blanks is stored without them and the caption follows.
    p.driver->TypeKeys("Biology   ");
    o.EndCellEdit(true);
    p.driver->ProcessMessages();
    EXPECT_EQ(p.Class().CLASSNAME, "Biology");
    EXPECT_EQ(p.editor->Caption(), "GradeBook - Biology");
}

TEST(GradebookPages, OptionsGridHintsAndValues) {
    Pages p;
    p.Open();
    p.Page(kPageOptions);
    grid::TgdGrid& o = *p.editor->OAllGrid;
    // The fixture has two terms, no attendance points: ten rows less the maximum.
    ASSERT_EQ(o.Rows(), 9);
    EXPECT_EQ(Pages::Cell(o, 1, 9), "View Terms");
    EXPECT_EQ(Pages::Cell(o, 2, 9), "True");
    EXPECT_EQ(o.ShownButtonType(o.DataToDisplayCol(2), o.DataToDisplayRow(5)), grid::TgdButtonType::btCombo);
    EXPECT_EQ(o.ShownButtonType(o.DataToDisplayCol(2), o.DataToDisplayRow(2)), grid::TgdButtonType::btNone);
    EXPECT_FALSE(p.editor->Label23->Visible());
    p.driver->Focus(o);
    o.SetCurrentDataCol(2);
    o.SetCurrentDataRow(5);
    p.driver->ProcessMessages();
    EXPECT_TRUE(p.editor->Label23->Visible());
    EXPECT_EQ(p.editor->Label23->Caption(), "Set to TRUE to send your gradebook data to the Internet upon updates");
    o.SetCurrentDataRow(9);  // View Terms: no hint
    p.driver->ProcessMessages();
    EXPECT_FALSE(p.editor->Label23->Visible());
    p.Snapshot("gradebook_options_hint.png");

    // "Attend Max Pts A Day" shows once attendance points are on; "abc" stores 0.
    p.Class().AATOG = true;
    p.Class().AATOGM = 3;
    p.editor->RefreshPages();
    ASSERT_EQ(Pages::Cell(o, 1, 9), "Attend Max Pts A Day");
    p.Type(o, 2, 9, "abc");
    EXPECT_EQ(p.Class().AATOGM, 0);
    EXPECT_TRUE(p.Class().Modified);
}

TEST(GradebookPages, ThePlannerToCombine) {
    Pages p;
    const std::string planner = p.home.home.File("LESSONS/WEEK.LSN");
    testsupport::WriteFile(planner, "[Lesson]\r\nCNAME=Other\r\n");
    data::AddIndexEntry(data::LessonsIndex, planner, "Weekly plans", "");
    p.Open();
    fw::TComboBox& list = *p.editor->LessonFilesList;
    ASSERT_EQ(list.Items().Count(), 2);
    EXPECT_EQ(list.Items()[0], "Do not combine with another planner.");
    EXPECT_EQ(list.ItemIndex(), 0);
    EXPECT_FALSE(p.Class().Modified);
    p.Page(kPageOptions);
    p.driver->ChooseItem("LessonFilesList", 1);
    EXPECT_EQ(p.Class().LFILEN, planner);
    EXPECT_TRUE(p.Class().Modified);
    p.driver->ChooseItem("LessonFilesList", 0);
    EXPECT_EQ(p.Class().LFILEN, "");
}

TEST(GradebookPages, RenamingTheClassRenamesItsPlannerAtTheSave) {
    Pages p;
    const std::string planner = p.home.home.File("LESSONS/ALG.LSN");
    testsupport::WriteFile(planner, "[Lesson]\r\nCNAME=Algebra\r\nLNAME=Planner for Algebra\r\n");
    data::AddIndexEntry(data::LessonsIndex, planner, "Algebra plans", "");
    int closed = 0;
    GradebookPorts().PlannerVisible = [] { return true; };
    GradebookPorts().ClosePlanner = [&] { ++closed; };
    p.Open();
    p.Page(kPageOptions);
    p.Type(*p.editor->OAllGrid, 2, 2, std::string(7, '\b') + "Geometry");
    ASSERT_EQ(p.Class().CLASSNAME, "Geometry");
    ASSERT_TRUE(p.editor->SaveClass(false));
    data::TMemIniFile store(planner);
    EXPECT_EQ(store.ReadString("Lesson", "CNAME", ""), "Geometry");
    EXPECT_EQ(store.ReadString("Lesson", "LNAME", ""), "Planner for Geometry");
    EXPECT_EQ(closed, 1);
}

TEST(GradebookPages, StudentPageStepsThroughStudents) {
    Pages p;
    p.Open();
    p.Page(kPageStudent);
    TStudentEditor& e = *p.editor;
    ASSERT_EQ(e.DropDownNames->Items().Count(), 2);
    EXPECT_EQ(e.CurrentStudent(), 1);
    EXPECT_EQ(e.StudentNumLabel->Caption(), "Student # 1 of 2 students");
    EXPECT_EQ(e.DropDownNames->Text(), "Ann Lee");
    EXPECT_FALSE(e.PrevStud->Enabled());
    EXPECT_TRUE(e.NextStud->Enabled());
    EXPECT_EQ(Pages::Cell(*e.FieldGrid, 2, 1), "Ann Lee");
    EXPECT_EQ(Pages::Cell(*e.FieldGrid, 2, 6), "Not Yet Created/Emailed");
    EXPECT_EQ(e.FieldGrid->CellColor(1, 5), 0xFFFF);  // General Notes
    p.driver->Click("NextStud");
    EXPECT_EQ(e.CurrentStudent(), 2);
    EXPECT_EQ(e.DropDownNames->ItemIndex(), 1);
    EXPECT_FALSE(e.NextStud->Enabled());
    EXPECT_EQ(Pages::Cell(*e.FieldGrid, 2, 3), "1002");
    // Repainted for the next student, the current field answers for that student.
    p.driver->ProcessMessages();
    ASSERT_EQ(e.FieldGrid->CurrentDataCol(), 2);
    ASSERT_EQ(e.FieldGrid->CurrentDataRow(), 1);
    EXPECT_EQ(Pages::Cell(*e.FieldGrid, 2, 1), "Bo Chan");
    // The grade row: the grade sheet's names row and Bo's row.
    grid::TgdGrid& grades = *e.GradesGrid;
    EXPECT_TRUE(grades.Visible());
    EXPECT_EQ(grades.Cols(), e.AllGrid->Cols());
    EXPECT_EQ(Pages::Cell(grades, 6, 1), Pages::Cell(*e.AllGrid, 6, 1));
    EXPECT_EQ(Pages::Cell(grades, 6, 2), "40");
    EXPECT_EQ(grades.CellControlType(8, 2), grid::TgdControlType::ctCheck);
    EXPECT_EQ(grades.CellReadOnly(6, 2), grid::TgdReadOnly::roOff);
    EXPECT_EQ(grades.CellReadOnly(6, 1), grid::TgdReadOnly::roOn);
    // A score typed in the grade row goes to Bo and his results follow.
    testsupport::ScriptedDialogs dialogs;
    p.Type(grades, 7, 2, "9");
    EXPECT_EQ(data::StudentAt(p.Class(), 2)->RawScores[1], "9");
    EXPECT_EQ(Pages::Cell(*e.AllGrid, 4, 10), "84 (B)");
    p.driver->Click("PrevStud");
    EXPECT_EQ(e.CurrentStudent(), 1);
    // Editing the name refills the list.
    p.Type(*e.FieldGrid, 2, 1, std::string(7, '\b') + "Ann Moss");
    EXPECT_EQ(data::GetStudentField(p.Class(), 1, 1), "Ann Moss");
    EXPECT_EQ(e.DropDownNames->Items()[0], "Ann Moss");
    p.Snapshot("gradebook_student_page_edited.png");
    // A "Fixed" assignment's score is not typed in the grade row.
    data::SetAssignmentField(p.Class(), 1, "Test Style", "Fixed");
    p.editor->RefreshPages();
    EXPECT_EQ(grades.CellReadOnly(6, 2), grid::TgdReadOnly::roOn);
}

// The list changed while a name is still being typed (no key or click left the field): the
// name ends with its student, whose new name the list then holds, and the page shows the
// student chosen, the list standing on that student.
TEST(GradebookPages, AStudentChosenWhileANameIsTypedShowsThatStudent) {
    Pages p;
    p.Open();
    p.Page(kPageStudent);
    TStudentEditor& e = *p.editor;
    grid::TgdGrid& fields = *e.FieldGrid;
    p.driver->Focus(fields);
    fields.SetCurrentDataCol(2);
    fields.SetCurrentDataRow(1);
    p.driver->TypeKeys("Amy");
    ASSERT_TRUE(fields.CellIsEdited());
    ASSERT_EQ(data::GetStudentField(p.Class(), 1, 1), "Amy");
    p.driver->ChooseItem("DropDownNames", 1);
    EXPECT_EQ(data::GetStudentField(p.Class(), 1, 1), "Amy");
    EXPECT_EQ(data::GetStudentField(p.Class(), 1, 2), "Bo Chan");
    EXPECT_EQ(e.CurrentStudent(), 2);
    EXPECT_EQ(e.DropDownNames->ItemIndex(), 1);
    EXPECT_EQ(e.DropDownNames->Items()[0], "Amy");
    EXPECT_EQ(e.StudentNumLabel->Caption(), "Student # 2 of 2 students");
    EXPECT_EQ(Pages::Cell(fields, 2, 1), "Bo Chan");
    EXPECT_EQ(fields.TextControl().Box().Text(), "Bo Chan");
    EXPECT_FALSE(fields.CellIsEdited());
    EXPECT_FALSE(fields.RowIsEdited());
}

TEST(GradebookPages, AddingAndDeletingStudentsAndFields) {
    Pages p;
    p.Open();
    p.Page(kPageStudent);
    TStudentEditor& e = *p.editor;
    testsupport::ScriptedDialogs dialogs;
    p.driver->Click("Button6");
    ASSERT_EQ(data::StudentCount(p.Class()), 3);
    EXPECT_EQ(e.CurrentStudent(), 3);
    EXPECT_EQ(e.DropDownNames->ItemIndex(), 2);
    EXPECT_EQ(e.FieldGrid->CurrentDataCol(), 2);
    EXPECT_EQ(e.FieldGrid->CurrentDataRow(), 1);

    // A field: asked for, confirmed, listed in the grid and the sort choices.
    dialogs.AnswerText("Locker").Answer(fw::IDYES);
    p.driver->Click("AddStudDataField");
    EXPECT_EQ(dialogs.At(0).Caption, "New Student Field");
    EXPECT_EQ(dialogs.At(0).Text, "Type the name of the new student field to add:");
    EXPECT_EQ(dialogs.At(1).Text, "Are you sure you want to add the student field Locker?");
    EXPECT_EQ(p.Class().StudentFieldNames.back(), "Locker");
    EXPECT_EQ(e.FieldGrid->Rows(), 6 + 2);
    EXPECT_EQ(e.SortMethod->Items()[e.SortMethod->Items().Count() - 1], "Locker");
    // A required field stays.
    dialogs.ClearRecords();
    e.FieldGrid->SetCurrentDataRow(1);
    dialogs.Answer(fw::IDYES).AnswerOk();
    p.driver->Click("DeleteStudDataField");
    EXPECT_EQ(dialogs.At(0).Text,
              "Are you sure you want to delete Name?  All student information will be lost for this field. ");
    EXPECT_EQ(dialogs.At(1).Text, "Sorry, this is a required field and may not be deleted.");
    EXPECT_EQ(p.Class().StudentFieldNames.front(), "Name");
    // The password rows are no fields.
    e.FieldGrid->SetCurrentDataRow(e.FieldGrid->Rows());
    dialogs.AnswerOk();
    p.driver->Click("DeleteStudDataField");
    EXPECT_EQ(dialogs.Last().Text, "Please select a student data row first.");
    EXPECT_EQ(p.Class().StudentFieldNames.size(), 6u);

    // Deleting every student: the last one hides the button.
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(e.DeleteStud->Visible());
        dialogs.Answer(fw::IDYES);
        p.driver->Click("DeleteStud");
    }
    EXPECT_EQ(data::StudentCount(p.Class()), 0);
    EXPECT_FALSE(e.DeleteStud->Visible());
}

TEST(GradebookPages, RandomizeIds) {
    Pages p;
    p.Open();
    p.Page(kPageStudent);
    testsupport::ScriptedDialogs dialogs;
    dialogs.Answer(fw::IDNO);
    p.driver->Click("Button1");
    EXPECT_EQ(dialogs.Last().Text, "Are you sure you want to create random ID numbers for your students?");
    EXPECT_EQ(data::GetStudentField(p.Class(), 3, 1), "1001");
    EXPECT_FALSE(p.Class().Modified);
    dialogs.Answer(fw::IDYES);
    p.driver->Click("Button1");
    const std::string a = data::GetStudentField(p.Class(), 3, 1), b = data::GetStudentField(p.Class(), 3, 2);
    EXPECT_EQ(a.size(), 6u);
    EXPECT_NE(a, "1001");
    EXPECT_NE(a, b);
    EXPECT_TRUE(p.Class().Modified);
}

TEST(GradebookPages, CategoriesAndTermsThroughTheirButtons) {
    Pages p;
    p.Open();
    p.Page(kPageCategories);
    TStudentEditor& e = *p.editor;
    grid::TgdGrid& cats = *e.CategoryGrid;
    ASSERT_EQ(cats.Rows(), 2);
    EXPECT_EQ(cats.GetCol(2)->Heading(), "% of Grade");
    EXPECT_EQ(Pages::Cell(cats, 1, 2), "Homework");
    testsupport::ScriptedDialogs dialogs;
    p.driver->Click("AddCategory");
    ASSERT_EQ(cats.Rows(), 3);
    EXPECT_EQ(cats.CurrentDataRow(), 3);
    EXPECT_EQ(cats.CurrentDataCol(), 1);
    p.Type(cats, 1, 3, "Labs");
    EXPECT_EQ(p.Class().CategoryNames[2], "Labs");
    dialogs.AnswerOk();
    p.Type(cats, 2, 3, "10 %");  // 60 + 40 + 10
    EXPECT_EQ(dialogs.Last().Text, "Warning: The sum of your categories is greater than 100%.");
    EXPECT_EQ(p.Class().CategoryWeights[2], "10 %");
    // The look-out bar lists the new category in every term.
    EXPECT_EQ(p.Class().CategoryNames.size(), 3u);

    grid::TgdGrid& terms = *e.TermGrid;
    ASSERT_EQ(terms.Rows(), 2);
    EXPECT_EQ(Pages::Cell(terms, 3, 2), "Spring");
    p.driver->Click("AddNewTerm");
    ASSERT_EQ(terms.Rows(), 3);
    EXPECT_EQ(p.Class().TermStartDates[2], "09-14-2026");
    p.Type(terms, 3, 3, std::string(10, '\b') + "Summer");
    EXPECT_EQ(p.Class().TermNames[2], "Summer");
    terms.SetCurrentDataRow(3);
    dialogs.Answer(fw::IDYES).Answer(fw::IDNO);
    p.driver->Click("DeleteTerm");
    EXPECT_EQ(dialogs.At(dialogs.Count() - 2).Text,
              "Are you sure you want to delete this Term?  This may effect the grades of your current grade sheet.");
    EXPECT_EQ(terms.Rows(), 2);
    p.Snapshot("gradebook_categories_edited.png");
}

// Weights changed on the categories page reach every page that shows results at once. Ann's
// fall term is Test 1 45 of 50 (90 %) and HW 1 8 of 10 (80 %); Cy's 50 of 50 and 5 of 10;
// both have the spring quiz ticked (100 %).
TEST(GradebookPages, PagesShowTheWeightsJustSet) {
    Pages p;
    p.Open();
    TStudentEditor& e = *p.editor;
    data::AddStudent(p.Class(), true);
    data::studenttype& cy = *p.Class().Students.back();
    cy.FieldValues[0] = "Cy";
    cy.RawScores = {"50", "5", "20"};
    data::ComputeClassGrades(p.Class());
    p.Page(kPageAnalyze);
    for (int i = 0; i < e.StudentStatsLB->Count(); ++i) e.StudentStatsLB->SetChecked(i, i == 3);  // "Percent Correct"
    e.StudentStatsLB->OnClickCheck(e.StudentStatsLB);
    // Name, then the final grade and the two terms: the fall term's column.
    const int annRow = e.TestGrid->Rows() - 2, fall = 3;
    EXPECT_EQ(Pages::Cell(*e.TestGrid, fall, annRow), "86");  // 90 x 60 % + 80 x 40 %
    p.Page(kPageCategories);
    p.Type(*e.CategoryGrid, 2, 1, std::string(4, '\b') + "20");
    p.Type(*e.CategoryGrid, 2, 2, std::string(4, '\b') + "80");
    EXPECT_EQ(p.Class().CategoryWeights, (std::vector<std::string>{"20", "80"}));
    p.Page(kPageAnalyze);
    EXPECT_EQ(Pages::Cell(*e.TestGrid, fall, annRow), "82");  // 90 x 20 % + 80 x 80 %

    p.Page(kPageCategories);
    p.Type(*e.CategoryGrid, 2, 1, std::string(4, '\b') + "60");
    p.Type(*e.CategoryGrid, 2, 2, std::string(4, '\b') + "40");
    p.Page(kPageStudent);
    EXPECT_EQ(Pages::Cell(*e.GradesGrid, 4, 2), "86 (B)");  // Ann, the first student shown

    // The final grades counted by letter: at 60/40 Cy's fall is 80 and his year 90 (an "A"),
    // at 20/80 his fall is 60 and his year 80 (a "B").
    p.Page(kPageGradingMethod);
    ASSERT_EQ(e.GSystemLB->Text(), "Default GradeScale");
    EXPECT_EQ(Pages::Cell(*e.GSystemGrid, 1, 1), "2");  // "A": Ann and Cy
    p.Page(kPageCategories);
    p.Type(*e.CategoryGrid, 2, 1, std::string(4, '\b') + "20");
    p.Type(*e.CategoryGrid, 2, 2, std::string(4, '\b') + "80");
    p.Page(kPageGradingMethod);
    EXPECT_EQ(Pages::Cell(*e.GSystemGrid, 1, 1), "1");
    EXPECT_EQ(Pages::Cell(*e.GSystemGrid, 1, 2), "1");  // "B": Cy
}

TEST(GradebookPages, StatisticsChoices) {
    Pages p;
    p.Open();
    p.Page(kPageAnalyze);
    TStudentEditor& e = *p.editor;
    ASSERT_EQ(e.ExamStatsLB->Count(), 5);
    ASSERT_EQ(e.StudentStatsLB->Count(), 6);
    EXPECT_EQ(e.GroupCB->ItemIndex(), 0);
    const int before = e.TestGrid->Cols();
    e.StudentStatsLB->SetChecked(0, !e.StudentStatsLB->Checked(0));
    e.StudentStatsLB->OnClickCheck(e.StudentStatsLB);
    EXPECT_TRUE(p.Class().Modified);
    EXPECT_NE(e.TestGrid->Cols(), before);
    e.StudentStatsLB->SetChecked(0, true);
    e.StudentStatsLB->SetChecked(1, true);
    e.StudentStatsLB->OnClickCheck(e.StudentStatsLB);
    EXPECT_EQ(p.Class().StudentStatistics, (std::vector<std::string>{"Raw Score", "Grades"}));
    // Name, then final and two terms, then three assignments, two columns each.
    EXPECT_EQ(e.TestGrid->Cols(), 1 + 6 * 2);
    e.ExamStatsLB->SetChecked(0, true);
    e.ExamStatsLB->SetChecked(2, true);
    e.ExamStatsLB->OnClickCheck(e.ExamStatsLB);
    EXPECT_EQ(p.Class().ClassStatistics.front(), "Mean");
    p.driver->ChooseItem("GroupCB", 2);  // "3"
    EXPECT_EQ(p.Class().GROUPNUM, 3);
    const int stats = static_cast<int>(p.Class().ClassStatistics.size());
    EXPECT_EQ(e.TestGrid->Rows(), stats * 4 + 2 + 2);
    EXPECT_EQ(Pages::Cell(*e.TestGrid, 1, stats + 1), "Mean  (0)");
    p.Snapshot("gradebook_analyze_groups.png");
}

TEST(GradebookPages, GradingMethodsAndACurve) {
    Pages p;
    p.Open();
    p.Page(kPageGradingMethod);
    TStudentEditor& e = *p.editor;
    ASSERT_GE(e.GSystemLB->Items().Count(), 2);
    EXPECT_EQ(e.GSystemLB->ItemIndex(), 0);
    EXPECT_EQ(e.SelectedScaleIndex(), 0);
    EXPECT_EQ(e.GSystemGrid->Cols(), 7);
    EXPECT_EQ(e.GSystemGrid->Rows(), static_cast<int>(data::GlobalScales.Scales[0].Steps.size()));
    EXPECT_EQ(e.CustomButton->Caption(), "Customize Grades for Final Grade");
    EXPECT_FALSE(p.Class().Modified);
    testsupport::ScriptedDialogs dialogs;
    p.driver->ChooseItem("NumStudentsCounters", 3);  // Quiz
    EXPECT_EQ(e.CustomButton->Caption(), "Customize Grades for Quiz");
    p.driver->Click("CustomButton");
    EXPECT_EQ(e.GSystemLB->Text(), "~Curve:Quiz");
    EXPECT_EQ(e.NumStudentsCounters->ItemIndex(), 3);
    EXPECT_EQ(data::GetAssignmentField(p.Class(), 3, "Grade Method"), "~Curve:Quiz");
    EXPECT_TRUE(p.Class().Modified);
    // A grade step's minimum typed as text stores 0.
    p.Type(*e.GSystemGrid, 3, 1, std::string(5, '\b') + "abc");
    EXPECT_EQ(data::GlobalScales.Scales[size_t(e.SelectedScaleIndex())].Steps[0].MinPercent, 0);
    p.Snapshot("gradebook_grading_method_curve.png");
}
}  // namespace gradebook_pages_test
