// The gradebook end to end: the teacher opens a class from the main window's Class/Gradebook
// page, types scores and a letter on the grade sheet, ticks a check box, and presses "Save
// Changes and Return to Main Menu"; the class file, read back by Python's configparser, holds
// the scores and the main window is shown again.
#include <gtest/gtest.h>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "app/server_road.h"
#include "app/year_gradebook_steps.h"
#include "data/class_file.h"
#include "data/date_texts.h"
#include "data/grade_scales.h"
#include "gradebook/attendance_page.h"
#include "gradebook/attendance_sheet.h"
#include "gradebook/category_term_edits.h"
#include "gradebook/grading_method_edits.h"
#include "grid/datagrid/combo_grid.h"
#include "controls/notebook.h"
#include "data/program_paths.h"
#include "framework/core/files.h"
#include "framework/widgets/clipboard.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/messages.h"
#include "framework/widgets/window_api.h"
#include "gradebook/student_editor.h"
#include "grid/datagrid/data_grid.h"
#include "lessons/lessons_window.h"
#include "shell/main_window.h"
#include "support/temp_folder.h"

namespace gradebook_road_test {

using approad::AppRoad;
using shell::TheMainForm;

namespace {

class GradebookRoad : public approad::ServerRoad {
protected:
    // "Get from Internet" for the class chosen on the Class/Gradebook page, its question answered
    // Yes: one GETGBOOK of class 41 was posted; the last message shown.
    std::string GetFromInternet(testsupport::FormDriver& main) {
        Dialogs.SetAutoOk(true);
        Dialogs.Answer(fw::IDYES);
        main.Click("Button3");
        Advance(0);
        const std::vector<testsupport::RecordedRequest> requests = RequestsOf("GETGBOOK");
        EXPECT_EQ(requests.size(), 1u);
        if (!requests.empty()) {
            EXPECT_EQ(requests[0].Field("GNUM"), "41");
        }
        const auto messages = Messages();
        return messages.empty() ? std::string() : messages.back();
    }
    // "Save Changes and Return to Main Menu", every message answered OK, and the program closed.
    void SaveAndQuit(gradebook::TStudentEditor& editor, testsupport::FormDriver& d) {
        Dialogs.SetAutoOk(true);
        d.Click("OkButton");
        Advance(0);
        EXPECT_FALSE(editor.Visible());
        CloseMainWindow();
    }
    // A click in the middle of a grade-sheet cell.
    void ClickCell(testsupport::FormDriver& d, grid::TgdGrid& g, int col, int row) {
        const fw::TRect r = g.CellBounds(g.DataToDisplayCol(col), g.DataToDisplayRow(row));
        d.ClickAt(g, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        Advance(0);
    }
    // Ann's name on the student page replaced by the pasted text (Ctrl+V) and the class saved,
    // opened again and saved again: the class file holds the name's line as stored, the class
    // reads sound and whole each time, and no damaged copy is kept.
    void PasteAnnsNameSaveAndReopen(const std::string& pasted, const std::string& stored, const std::string& shot) {
        const std::string classFile = SeedAlgebra();
        Run([&] {
            gradebook::TStudentEditor* opened = OpenClassWithoutPlanner();
            ASSERT_NE(opened, nullptr);
            testsupport::FormDriver d = Drive(*opened);
            ASSERT_TRUE(yearroad::ClickGradebookPage(d, *opened, gradebook::kPageStudent));
            ASSERT_EQ(opened->CurrentStudent(), 1);
            grid::TgdGrid& fields = *opened->FieldGrid;
            ASSERT_EQ(yearroad::CellValue(fields, 1, 1), "Name");
            ASSERT_EQ(yearroad::CellValue(fields, 2, 1), "Ann Lee");
            // The old name erased (End, then Backspace over it), the copied one pasted, and Enter.
            yearroad::ClickCell(d, fields, 2, 1);
            d.PressKey(fw::VK_END);
            for (size_t k = 0; k < std::string("Ann Lee").size(); ++k) d.PressKey(fw::VK_BACK);
            fw::Clipboard().SetAsText(pasted);
            d.PressKey('V', {fw::ssCtrl});
            d.PressKey(fw::VK_RETURN);
            Advance(0);
            ASSERT_EQ(data::GetStudentField(*opened->Class(), 1, 1), pasted);
            Screenshot(*opened, shot);
            Dialogs.SetAutoOk(true);
            d.Click("OkButton");
            Advance(0);
            ASSERT_FALSE(opened->Visible());
            const std::string saved = testsupport::ReadFile(classFile);
            EXPECT_NE(saved.find("\r\nNF1=" + stored + "\r\n"), std::string::npos);

            // Opened again: no word of damage, and Ann's name as she was saved.
            Dialogs.ClearRecords();
            testsupport::FormDriver main = Drive(*TheMainForm);
            gradebook::TStudentEditor* again = OpenFirstClass(main);
            ASSERT_NE(again, nullptr);
            CloseClassPlanner(*again);
            EXPECT_EQ(Messages(), std::vector<std::string>{});
            ASSERT_EQ(data::StudentCount(*again->Class()), 2);
            EXPECT_EQ(data::GetStudentField(*again->Class(), 1, 1), pasted);
            testsupport::FormDriver d2 = Drive(*again);
            ASSERT_TRUE(yearroad::ClickGradebookPage(d2, *again, gradebook::kPageStudent));
            EXPECT_EQ(yearroad::CellValue(*again->FieldGrid, 2, 1), pasted);
            Screenshot(*again, shot + "-reopened");

            // Saved again: nothing kept as damaged, the name still in the file.
            Dialogs.ClearRecords();
            SaveAndQuit(*again, d2);
            EXPECT_EQ(Messages(), std::vector<std::string>{});
        });
        EXPECT_FALSE(fw::FileExists(classFile + ".DAMAGED"));
        EXPECT_NE(testsupport::ReadFile(classFile).find("\r\nNF1=" + stored + "\r\n"), std::string::npos);
    }
};

}  // namespace

TEST_F(GradebookRoad, TeacherEntersScoresAndSavesFromTheClassPage) {
    const std::string classFile = SeedAlgebra();
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageGradebook);
        main.ChooseItem("SelectGBookLB", 0);
        main.Click("BitBtn8");
        Advance(0);
        ASSERT_TRUE(gradebook::StudentEditor->Visible());
        EXPECT_FALSE(TheMainForm->Visible());
        gradebook::TStudentEditor& editor = *gradebook::StudentEditor;
        EXPECT_EQ(editor.Caption(), "GradeBook - Algebra");
        // The class's lesson planner pops up in the lower right corner; the teacher closes it.
        ASSERT_TRUE(lessons::Lessons->Visible());
        Drive(*lessons::Lessons).Click("OkButton");
        Advance(0);
        EXPECT_FALSE(lessons::Lessons->Visible());
        // The display has no window manager to hand the keyboard back to the gradebook.
        editor.BringToFront();
        Advance(0);
        testsupport::FormDriver d = Drive(editor);
        grid::TgdGrid& g = *editor.AllGrid;
        Screenshot(editor, "gradebook-opened");

        // Bo's homework (column 7, row 10): 9 and Enter.
        ClickCell(d, g, 7, 10);
        d.TypeKeys("9");
        d.PressKey(fw::VK_RETURN);
        Advance(0);
        // Bo's test (column 6): his 40 erased, the letter B, then Tab on.
        ClickCell(d, g, 6, 10);
        d.PressKey(fw::VK_END);
        d.PressKey(fw::VK_BACK);
        d.PressKey(fw::VK_BACK);
        d.TypeKeys("B");
        d.PressKey(fw::VK_TAB);
        Advance(0);
        // Bo's quiz is a check box: one click ticks it.
        EXPECT_EQ(fw::VarToStr(g.GetCellValue(8, 10).Value()), "0");
        ClickCell(d, g, 8, 10);
        EXPECT_EQ(fw::VarToStr(g.GetCellValue(8, 10).Value()), "1");
        // The results follow: fall 0.6 x 85 + 0.4 x 90 = 87.
        EXPECT_EQ(fw::VarToStr(g.GetCellValue(4, 10).Value()), "87 (B)");
        EXPECT_TRUE(editor.Class()->Modified);
        Screenshot(editor, "gradebook-grade-sheet");

        d.Click("OkButton");
        Advance(0);
        EXPECT_FALSE(editor.Visible());
        EXPECT_TRUE(TheMainForm->Visible());
        EXPECT_EQ(TheMainForm->UiNotebook1->PageIndex(), shell::kPageGradebook);
        EXPECT_FALSE(fw::FileExists(Folder.File("ASAVEGBK.GBK")));
        EXPECT_EQ(IniValues(classFile, {"ClassH/CLASSNAME", "STUD2/ES1", "STUD2/ES2", "STUD2/ES3", "STUD1/ES1"}),
                  "Algebra,B,9,20,45");
        EXPECT_EQ(Dialogs.Count(), 0u);
        CloseMainWindow();
    });
}

TEST_F(GradebookRoad, HeaderListsTheLastScoreTypedTermDatesAndAttendanceBoxes) {
    Seed("gradebook");
    const std::string classFile = Folder.File("GBOOKS/ALGEBRA.CSF");
    fw::ForceDirectories(Folder.File("GBOOKS"));
    // The class on today's calendar; its spring quiz takes plain scores and Bo has none yet.
    std::string text = approad::AlgebraClassNearToday([this](int days) { return StoredDate(days); });
    text = approad::Replaced(text, "NEFV7_3=Check Mark", "NEFV7_3=Normal");
    text = approad::Replaced(text, "ES3=0", "ES3=");
    testsupport::WriteFile(classFile, text);
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        gradebook::TStudentEditor* opened = OpenFirstClass(main);
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        CloseClassPlanner(editor);
        testsupport::FormDriver d = Drive(editor);
        grid::TgdGrid& g = *editor.AllGrid;
        data::gradebooktype& c = *editor.Class();

        // The Category cell of Test 1 (column 6, row 2) only takes a category of the list: a
        // click anywhere on it opens the list, and Esc closes it again. The cell shows its
        // drop-down button; a click on the button opens the list too, and a click on
        // "Homework" takes it.
        ClickCell(d, g, 6, 2);
        ASSERT_TRUE(g.ComboDroppedDown());
        d.PressKey(fw::VK_ESCAPE);
        Advance(0);
        ASSERT_FALSE(g.ComboDroppedDown());
        const int32_t col = g.DataToDisplayCol(6), row = g.DataToDisplayRow(2);
        const fw::TRect cell = g.CellBounds(col, row);
        fw::TPoint button{-1, (cell.Top + cell.Bottom) / 2};
        for (int x = cell.Right - 2; x > cell.Left && button.X < 0; --x)
            if (g.ButtonPartAt(x, button.Y, col, row) != grid::TgdSpinButton::sbNone) button.X = x;
        ASSERT_GE(button.X, 0) << "no drop-down button in the Category cell";
        Screenshot(editor, "grade-sheet-category-button");
        const std::string weightBefore = yearroad::CellValue(g, 6, 4);
        d.ClickAt(g, button.X, button.Y);
        Advance(0);
        ASSERT_TRUE(g.ComboDroppedDown());
        grid::TgdComboGrid* list = g.CurrentComboList();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->Rows(), 2);
        Screenshot(editor, "grade-sheet-category-list");
        const fw::TRect second = list->CellBounds(1, 2);
        d.ClickAt(*list, second.Left + 3, second.Top + 3);
        Advance(0);
        EXPECT_FALSE(g.ComboDroppedDown());
        EXPECT_EQ(data::GetAssignmentField(c, 1, "Category"), "Homework");
        EXPECT_EQ(yearroad::CellValue(g, 6, 2), "Homework");
        EXPECT_NE(yearroad::CellValue(g, 6, 4), weightBefore) << "the weights follow the new category";
        // Test 2's list opened with a click on its cell: the arrow keys move the highlight, and
        // one Enter takes the highlighted "Tests" and closes the list, as a drop-down list does.
        ASSERT_EQ(data::GetAssignmentField(c, 2, "Category"), "Homework");
        ClickCell(d, g, 7, 2);
        ASSERT_TRUE(g.ComboDroppedDown());
        grid::TgdComboGrid* list2 = g.CurrentComboList();
        ASSERT_NE(list2, nullptr);
        d.PressKey(fw::VK_DOWN);
        EXPECT_EQ(list2->CurrentDataRow(), 2);
        d.PressKey(fw::VK_UP);
        EXPECT_EQ(list2->CurrentDataRow(), 1);
        EXPECT_EQ(fw::VarToStr(list2->GetCellValue(1, 1).Value()), "Tests");
        d.PressKey(fw::VK_RETURN);
        Advance(0);
        EXPECT_FALSE(g.ComboDroppedDown()) << "one Enter closes the list";
        EXPECT_EQ(data::GetAssignmentField(c, 2, "Category"), "Tests") << "one Enter takes the highlighted line";
        EXPECT_EQ(yearroad::CellValue(g, 7, 2), "Tests");
        EXPECT_EQ(g.CurrentDataCol(), 7);
        EXPECT_EQ(g.CurrentDataRow(), 2) << "the Enter that chose stays in the cell";
        Screenshot(editor, "grade-sheet-category-list-after-enter");

        // A letter typed in the list cell looks the category up instead of vanishing; one
        // Enter takes what it found.
        d.TypeKeys("H");
        Advance(0);
        ASSERT_TRUE(g.ComboDroppedDown());
        d.PressKey(fw::VK_RETURN);
        Advance(0);
        EXPECT_FALSE(g.ComboDroppedDown());
        EXPECT_EQ(data::GetAssignmentField(c, 2, "Category"), "Homework");
        g.EndCellAndRowEdit(true);

        // Bo's spring quiz is the last cell of the sheet: 19 and Enter store the score and
        // the spring and final grades follow at once.
        const std::string springBefore = yearroad::CellValue(g, 5, 10);
        ClickCell(d, g, 8, 10);
        d.TypeKeys("19");
        d.PressKey(fw::VK_RETURN);
        Advance(0);
        EXPECT_EQ(data::StudentAt(c, 2)->RawScores[2], "19");
        EXPECT_EQ(data::StudentAt(c, 2)->WorkingScores[2], "19");
        EXPECT_EQ(yearroad::CellValue(g, 8, 10), "19");
        EXPECT_NE(yearroad::CellValue(g, 5, 10), springBefore);
        EXPECT_FALSE(g.CellIsEdited());
        Screenshot(editor, "grade-sheet-last-score-entered");

        // Categories/Terms: the fall term's end date typed in the short date format is stored;
        // a text that is no date says so and leaves the term as it was.
        ASSERT_TRUE(yearroad::ClickGradebookPage(d, editor, gradebook::kPageCategories));
        grid::TgdGrid& terms = *editor.TermGrid;
        yearroad::TypeIntoCell(d, terms, gradebook::kTermEnd, 1, data::StoredDateToLocal(StoredDate(60)), true);
        EXPECT_EQ(c.TermEndDates[0], StoredDate(60));
        Dialogs.SetAutoOk(true);
        const size_t shown = Dialogs.Count();
        yearroad::TypeIntoCell(d, terms, gradebook::kTermEnd, 1, "13/45/20x6", true);
        EXPECT_EQ(c.TermEndDates[0], StoredDate(60));
        ASSERT_GT(Dialogs.Count(), shown);
        EXPECT_EQ(Dialogs.Last().Text, "'13/45/20x6' is not a valid date.");
        EXPECT_EQ(yearroad::CellValue(terms, gradebook::kTermEnd, 1), data::StoredDateToLocal(StoredDate(60)));
        // The calendar still picks a date.
        yearroad::PickDate(d, terms, gradebook::kTermEnd, 1, data::TodayDayNumber() + 63);
        EXPECT_EQ(c.TermEndDates[0], StoredDate(63));
        EXPECT_EQ(yearroad::CellValue(terms, gradebook::kTermEnd, 1), data::StoredDateToLocal(StoredDate(63)));
        // The start date typed moves the term and its assignments with it.
        yearroad::TypeIntoCell(d, terms, gradebook::kTermStart, 1, data::StoredDateToLocal(StoredDate(-8)), true);
        EXPECT_EQ(c.TermStartDates[0], StoredDate(-8));
        EXPECT_EQ(data::GetAssignmentField(c, 1, "Term"), StoredDate(-8));
        Screenshot(editor, "categories-terms-typed-dates");

        // Attendance, at the window's own size: the whole week of school days and the code
        // list show above the buttons, and one click ticks a holiday box.
        ASSERT_TRUE(yearroad::ClickGradebookPage(d, editor, gradebook::kPageAttendance));
        gradebook::TAttendancePage& page = editor.AttendancePage();
        // The label names the chosen item of the term list, which says "Term: " once.
        EXPECT_EQ(page.TermLabel->Caption(), "Term: Fall  " + StoredDate(-8));
        const int pageBottom = page.AttndGrid->Parent()->ClientHeight();
        for (fw::TControl* below : std::initializer_list<fw::TControl*>{page.DaysInSessionLB, page.AttndCodes,
                                                                        page.DeleteAttndCode})
            EXPECT_LE(below->Top() + below->Height(), pageBottom) << below->Name() << " is cut off";
        EXPECT_GE(page.DaysInSessionLB->ClientHeight(), 7 * page.DaysInSessionLB->ItemHeight()) << "Saturday hidden";
        EXPECT_GT(page.DaysInSessionLB->Top(), page.AttndGrid->Top() + page.AttndGrid->Height());
        Screenshot(editor, "attendance-own-size");
        gradebook::TAttendanceSheet& sheet = page.Sheet();
        const int day = sheet.LeadingColumnCount() + 2;
        ASSERT_FALSE(sheet.IsHolidayColumn(day));
        ClickCell(d, *page.AttndGrid, day, gradebook::kHolidayRow);
        EXPECT_TRUE(sheet.IsHolidayColumn(day));
        Screenshot(editor, "attendance-holiday-ticked");

        Dialogs.ClearRecords();
        d.Click("OkButton");
        Advance(0);
        EXPECT_FALSE(editor.Visible());
        CloseMainWindow();
    });
    EXPECT_EQ(IniValues(classFile, {"ClassH/NEFV1_1", "ClassH/NEFV1_2", "STUD2/ES3", "ClassH/TISD1"}),
              "Homework,Homework," "19," + StoredDate(-8));
}

// A grade given to a team and weights changed on the categories page: the teacher makes a
// team set through "Team Setup" (Ann and Bo in one team), makes Test 1 a team project, types
// the letter "B" for Ann, and both keep the letter with their results following at once; then
// the weights of "Tests" and "Homework" typed on the categories page show on the student
// page and in the statistics as soon as they are visited.
TEST_F(GradebookRoad, ATeamsLetterGradeAndNewWeightsShowOnEveryPageAtOnce) {
    const std::string classFile = SeedAlgebra();
    Run([&] {
        gradebook::TStudentEditor* opened = OpenClassWithoutPlanner();
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        testsupport::FormDriver d = Drive(editor);
        grid::TgdGrid& g = *editor.AllGrid;
        data::gradebooktype& c = *editor.Class();

        // "Team Setup", "Create New Teams", teams of at most two: Ann and Bo are team 1.
        Modals.Then([&](testsupport::FormDriver& teams) {
            teams.Click("Button1");
            teams.Click("OkButton");
        });
        Modals.Then([&](testsupport::FormDriver& newTeam) { newTeam.Click("OkButton"); });
        d.Click("TeamButton");
        Advance(0);
        ASSERT_EQ(c.TeamSetNames, std::vector<std::string>{"Team Project 1"});

        // Test 1's Test Style (column 6, row 8): "T" finds the team set in the list, Enter
        // takes it, and the question is answered Yes. Ann's 45 becomes the team's.
        ASSERT_EQ(yearroad::CellValue(g, 2, 8), "Team/Test Type");
        Dialogs.Answer(fw::IDYES);
        yearroad::ClickCell(d, g, 6, 8);
        d.TypeKeys("T");
        Advance(0);
        d.PressKey(fw::VK_RETURN);
        Advance(0);
        ASSERT_EQ(data::GetAssignmentField(c, 1, "Test Style"), "Team Project 1");
        EXPECT_EQ(yearroad::CellValue(g, 6, 10), "45");

        // A "B" for Ann is the team's "B": 85 % of Test 1 for both. Ann's fall is
        // 85 x 60 % + 80 x 40 %; Bo has no homework, so his fall is the test alone.
        yearroad::TypeIntoCell(d, g, 6, 9, "B", true);
        EXPECT_EQ(yearroad::CellValue(g, 6, 9), "B");
        EXPECT_EQ(yearroad::CellValue(g, 6, 10), "B");
        EXPECT_EQ(yearroad::CellValue(g, 4, 9), "83 (B)");
        EXPECT_EQ(yearroad::CellValue(g, 4, 10), "85 (B)");
        Screenshot(editor, "grade-sheet-team-letter");

        // The weights typed on the categories page: Tests 20, Homework 80.
        ASSERT_TRUE(yearroad::ClickGradebookPage(d, editor, gradebook::kPageCategories));
        yearroad::TypeIntoCell(d, *editor.CategoryGrid, gradebook::kCatWeight, 1, "20", true);
        yearroad::TypeIntoCell(d, *editor.CategoryGrid, gradebook::kCatWeight, 2, "80", true);
        ASSERT_EQ(c.CategoryWeights, (std::vector<std::string>{"20", "80"}));
        // The student page shows Ann's fall at the new weights: 85 x 20 % + 80 x 80 %.
        ASSERT_TRUE(yearroad::ClickGradebookPage(d, editor, gradebook::kPageStudent));
        ASSERT_EQ(editor.CurrentStudent(), 1);
        EXPECT_EQ(yearroad::CellValue(*editor.GradesGrid, 4, 2), "81 (B)");
        Screenshot(editor, "student-page-new-weights");
        // So do the statistics: "Percent Correct" ticked beside "Raw Score", two columns per
        // block: name, the year (2, 3), the fall (4, 5), ...; Ann's row is the last but one.
        ASSERT_TRUE(yearroad::ClickGradebookPage(d, editor, gradebook::kPageAnalyze));
        fw::TCheckListBox& chosen = *editor.StudentStatsLB;
        const fw::TRect percent = chosen.ItemRect(3);
        d.ClickAt(chosen, percent.Left + 7, (percent.Top + percent.Bottom) / 2);
        Advance(0);
        ASSERT_TRUE(chosen.Checked(3));
        ASSERT_EQ(c.StudentStatistics, (std::vector<std::string>{"Raw Score", "Percent Correct"}));
        grid::TgdGrid& stats = *editor.TestGrid;
        EXPECT_EQ(yearroad::CellValue(stats, 5, stats.Rows() - 1), "81");
        Screenshot(editor, "analyze-new-weights");

        SaveAndQuit(editor, d);
    });
    EXPECT_EQ(IniValues(classFile, {"STUD1/ES1", "STUD2/ES1", "ClassH/CNW1", "ClassH/CNW2"}), "B,B,20,80");
}

// Homework whose "Max Points" the teacher sets to 0 keeps its category's weight, which then
// reaches none of its assignments: Bo, whose homework is blank, keeps his fall at his test's
// 80 % instead of rising above it. A score typed for him then makes the homework extra credit
// for the whole class at once: every student's points of it raise his fall.
TEST_F(GradebookRoad, HomeworkWithoutMaximumPointsNeitherLiftsATermNorWaitsToBeExtraCredit) {
    const std::string classFile = SeedAlgebra();
    Run([&] {
        gradebook::TStudentEditor* opened = OpenClassWithoutPlanner();
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        testsupport::FormDriver d = Drive(editor);
        grid::TgdGrid& g = *editor.AllGrid;
        data::gradebooktype& c = *editor.Class();

        // The fall (column 4): Ann 90 x 60 % + 80 x 40 %; Bo has no homework, so the test alone.
        ASSERT_EQ(yearroad::CellValue(g, 2, 5), "Max Points");
        EXPECT_EQ(yearroad::CellValue(g, 4, 9), "86 (B)");
        EXPECT_EQ(yearroad::CellValue(g, 4, 10), "80 (B)");

        // HW 1's Max Points (column 7) typed as 0.
        yearroad::TypeIntoCell(d, g, 7, 5, "0", true);
        ASSERT_EQ(data::GetAssignmentField(c, 2, "Max Points"), "0");
        EXPECT_EQ(yearroad::CellValue(g, 4, 9), "90 (A)");
        EXPECT_EQ(yearroad::CellValue(g, 4, 10), "80 (B)");
        Screenshot(editor, "grade-sheet-homework-without-maximum");

        // Bo's 3 on it: the question, Yes, and HW 1 is extra credit for both students.
        Dialogs.Answer(fw::IDYES);
        yearroad::TypeIntoCell(d, g, 7, 10, "3");
        EXPECT_EQ(Dialogs.Last().Text,
                  "Warning: The grade you entered is more than the current maximum for this exam.  Do you want to change "
                  "this exam to only be for extra credit points?");
        ASSERT_EQ(data::GetAssignmentField(c, 2, "Test Style"), "Extra Credit");
        EXPECT_EQ(yearroad::CellValue(g, 7, 8), "Extra Credit");
        // Their extra points as a share of the fall's 50 possible points: Ann 90 + 8 x 100 / 50,
        // Bo 80 + 3 x 100 / 50.
        EXPECT_EQ(yearroad::CellValue(g, 4, 9), "106 (A)");
        EXPECT_EQ(yearroad::CellValue(g, 4, 10), "86 (B)");
        Screenshot(editor, "grade-sheet-extra-credit");

        SaveAndQuit(editor, d);
    });
    EXPECT_EQ(IniValues(classFile, {"ClassH/NEFV4_2", "ClassH/NEFV7_2", "STUD2/ES2"}), "0,Extra Credit,3");
}

// A check-mark quiz whose "Max Points" is 0: a tick on the grade sheet warns that the maximum
// must be set first, and the box then shows what is stored, no tick; a tick in the student
// page's grade row stores "0" without a word.
TEST_F(GradebookRoad, ACheckMarkWithoutMaximumPointsWarnsOnTheGradeSheetOnly) {
    Seed("gradebook");
    const std::string classFile = Folder.File("GBOOKS/ALGEBRA.CSF");
    fw::ForceDirectories(Folder.File("GBOOKS"));
    testsupport::WriteFile(classFile, approad::Replaced(testsupport::ReadFile(testsupport::FixturePath("gradebook/algebra.csf")),
                                                        "NEFV4_3=20", "NEFV4_3=0"));
    Run([&] {
        gradebook::TStudentEditor* opened = OpenClassWithoutPlanner();
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        testsupport::FormDriver d = Drive(editor);
        data::gradebooktype& c = *editor.Class();
        ASSERT_EQ(data::GetAssignmentField(c, 3, "Max Points"), "0");
        // The box in the current cell as the teacher sees it.
        const auto shownTicked = [](grid::TgdGrid& g) {
            return fw::VarToStr(g.CurrentEditControl().GetValue().Value()) == "1";
        };

        // The grade sheet: Bo's quiz ticked, the warning, and the box shows no tick.
        grid::TgdGrid& sheet = *editor.AllGrid;
        Dialogs.AnswerOk();
        ClickCell(d, sheet, 8, 10);
        ASSERT_EQ(Dialogs.Count(), 1u);
        EXPECT_EQ(Dialogs.Last().Text, "Warning: You may not check this assignment until you set the maximum number of points.");
        EXPECT_EQ(data::StudentAt(c, 2)->RawScores[2], "0");
        ASSERT_EQ(sheet.CurrentDataCol(), 8);
        ASSERT_EQ(sheet.CurrentDataRow(), 10);
        EXPECT_FALSE(shownTicked(sheet)) << "the cell shows a tick while 0 is stored";
        Screenshot(editor, "grade-sheet-check-without-maximum");

        // The student page: Bo's grade row (the next student after Ann), his quiz ticked.
        ASSERT_TRUE(yearroad::ClickGradebookPage(d, editor, gradebook::kPageStudent));
        ASSERT_EQ(editor.DropDownNames->ItemIndex(), 0);
        d.Click("NextStud");
        ASSERT_EQ(editor.DropDownNames->ItemIndex(), 1);
        grid::TgdGrid& grades = *editor.GradesGrid;
        ASSERT_TRUE(grades.Visible());
        ASSERT_EQ(fw::VarToStr(grades.GetCellValue(8, 2).Value()), "0");
        ClickCell(d, grades, 8, 2);
        EXPECT_EQ(Dialogs.Count(), 1u) << "a message box on the student page: " << Dialogs.Last().Text;
        EXPECT_EQ(data::StudentAt(c, 2)->RawScores[2], "0");
        EXPECT_EQ(data::StudentAt(c, 1)->RawScores[2], "20") << "Ann's quiz is not touched";
        EXPECT_FALSE(shownTicked(grades));
        Screenshot(editor, "student-page-check-without-maximum");

        Dialogs.Answer(fw::mrNo);
        editor.Close();
        Advance(0);
        CloseMainWindow();
    });
}

// "Add New Item" on the grading methods page: the scale gets an empty last step, and the
// cursor stands in its description, the first cell a teacher fills, so a grade typed at once
// goes there whole.
TEST_F(GradebookRoad, AddNewItemMakesTheDescriptionOfTheNewStepCurrent) {
    Seed("gradebook");
    fw::ForceDirectories(Folder.File("GBOOKS"));
    testsupport::WriteFile(Folder.File("GBOOKS/ALGEBRA.CSF"),
                           testsupport::ReadFile(testsupport::FixturePath("gradebook/algebra.csf")));
    Run([&] {
        gradebook::TStudentEditor* opened = OpenClassWithoutPlanner();
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        testsupport::FormDriver d = Drive(editor);
        ASSERT_TRUE(yearroad::ClickGradebookPage(d, editor, gradebook::kPageGradingMethod));
        grid::TgdGrid& g = *editor.GSystemGrid;
        const int steps = g.Rows();
        ASSERT_GE(steps, 1);
        // The cursor starts elsewhere: in the first step's description.
        ClickCell(d, g, gradebook::kStepSymbol, 1);
        d.Click("AddGradingDescription");
        Advance(0);
        ASSERT_EQ(g.Rows(), steps + 1);
        EXPECT_EQ(g.CurrentDataRow(), steps + 1);
        EXPECT_EQ(g.CurrentDataCol(), gradebook::kStepSymbol);
        EXPECT_EQ(fw::VarToStr(g.GetCellValue(gradebook::kStepSymbol, steps + 1).Value()), "");
        // The new row is in view.
        const fw::TRect cell = g.CellBounds(g.DataToDisplayCol(gradebook::kStepCount), g.DataToDisplayRow(steps + 1));
        EXPECT_LE(cell.Bottom, g.ClientHeight());
        EXPECT_GT(cell.Bottom, 0);
        // The teacher types the new grade at once: every letter reaches its description.
        d.TypeKeys("A+");
        Screenshot(editor, "grading-method-new-item");
        d.PressKey(fw::VK_RETURN);
        Advance(0);
        const int scale = editor.SelectedScaleIndex();
        ASSERT_GE(scale, 0);
        const auto& added = data::GlobalScales.Scales[size_t(scale)].Steps;
        ASSERT_EQ(added.size(), size_t(steps + 1));
        EXPECT_EQ(added.back().Symbol, "A+");

        Dialogs.Answer(fw::mrNo);
        editor.Close();
        Advance(0);
        CloseMainWindow();
    });
}
// A name copied from a word processor holds its manual line break (byte 0x0B) between the two
// words. Pasted into Ann's Name cell on the student page with Ctrl+V and saved, the class file
// holds it as pasted; the class opened again reads sound, with no message, Ann's name whole,
// and its next save keeps no damaged copy and the name still there.
TEST_F(GradebookRoad, ANamePastedWithAManualLineBreakComesBackWholeAndTheClassIsSound) {
    PasteAnnsNameSaveAndReopen(std::string("Ann") + '\x0B' + "Lee", std::string("Ann") + '\x0B' + "Lee",
                               "student-page-pasted-name");
}

// A name copied over two lines (CR LF between the words) pasted the same way: the class file
// holds it on its one line, the break marked, so nothing after the break is lost or read as a
// line of its own, and the class opened again shows the name whole.
TEST_F(GradebookRoad, ANamePastedOverTwoLinesComesBackWholeAndTheClassIsSound) {
    PasteAnnsNameSaveAndReopen("Ann\r\nLee", "Ann~!~@!a1~Lee", "student-page-pasted-two-lines");
}

// Where what the teacher types lands: a click on a cell with a value and the typed value
// replaces it; Enter and Down leave a new assignment's name; a score typed in the last row
// and left with Down counts at once; the arrows move the caret of a score while its list is
// open; and the look-out bar's items keep their own commands when dragged about.
TEST_F(GradebookRoad, TypedValuesLandWhereTheTeacherExpects) {
    const std::string classFile = SeedAlgebra();
    Run([&] {
        gradebook::TStudentEditor* opened = OpenClassWithoutPlanner();
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        testsupport::FormDriver d = Drive(editor);
        grid::TgdGrid& g = *editor.AllGrid;
        data::gradebooktype& c = *editor.Class();
        ASSERT_EQ(yearroad::CellValue(g, 2, 5), "Max Points");

        // Test 1's Max Points holds 50: a click on it and 100 make it 100.
        ASSERT_EQ(yearroad::CellValue(g, 6, 5), "50");
        ClickCell(d, g, 6, 5);
        d.TypeKeys("100");
        d.PressKey(fw::VK_RETURN);
        Advance(0);
        EXPECT_EQ(data::GetAssignmentField(c, 1, "Max Points"), "100");

        // Back in the sheet from a button of the page, the keys go into the open cell's text:
        // End and Left move the caret there rather than the current cell.
        ClickCell(d, g, 6, 5);
        d.Focus(*editor.AddStud);
        Advance(0);
        d.Focus(g);
        Advance(0);
        d.PressKey(fw::VK_END);
        d.PressKey(fw::VK_LEFT);
        d.TypeKeys("5");
        EXPECT_EQ(g.CurrentDataCol(), 6);
        EXPECT_EQ(g.CurrentDataRow(), 5);
        EXPECT_EQ(g.TextControl().Box().Text(), "1050");
        Screenshot(editor, "grade-sheet-keys-back-in-the-cell");
        d.PressKey(fw::VK_BACK);
        d.PressKey(fw::VK_RETURN);
        Advance(0);
        EXPECT_EQ(data::GetAssignmentField(c, 1, "Max Points"), "100");

        // Ann's Test 1: 9, the list of symbols opened, and Left moves the caret into the score.
        ClickCell(d, g, 6, 9);
        d.TypeKeys("9");
        d.PressKey(fw::VK_DOWN, {fw::ssAlt});
        Advance(0);
        ASSERT_TRUE(g.ComboDroppedDown());
        d.PressKey(fw::VK_LEFT);
        EXPECT_EQ(g.CurrentEditControl().SelStart(), 0);
        EXPECT_TRUE(g.ComboDroppedDown());
        Screenshot(editor, "grade-sheet-caret-in-an-open-score-list");
        d.TypeKeys("1");
        d.PressKey(fw::VK_ESCAPE);  // closes the list
        Advance(0);
        EXPECT_FALSE(g.ComboDroppedDown());
        d.PressKey(fw::VK_RETURN);
        Advance(0);
        EXPECT_EQ(data::StudentAt(c, 1)->RawScores[0], "19");

        // Enter went down to Bo's Test 1, in the last row: a score typed there and left with
        // Down counts at once, and so does his final grade.
        ASSERT_EQ(g.CurrentDataCol(), 6);
        ASSERT_EQ(g.CurrentDataRow(), 10);
        // His fall test's 40 of now 100 points and his spring quiz's 0 make the year's 20.
        EXPECT_EQ(yearroad::CellValue(g, 3, 10), "20 (F)");
        d.TypeKeys("90");
        d.PressKey(fw::VK_DOWN);
        Advance(0);
        EXPECT_EQ(data::StudentAt(c, 2)->RawScores[0], "90");
        EXPECT_EQ(yearroad::CellValue(g, 3, 10), "45 (F)") << "the final grade follows the typed score: 90% and 0%";
        EXPECT_EQ(g.CurrentDataRow(), 10);
        Screenshot(editor, "grade-sheet-last-row-score-left-with-down");

        // A new assignment's name: A1 and Enter take the name and go down to its Category (the
        // class's Enter goes down), and Down on to its Term.
        d.Click("AddTest");
        Advance(0);
        const int added = static_cast<int>(c.AssignmentNames.size());
        const int col = g.CurrentDataCol();
        ASSERT_EQ(g.CurrentDataRow(), 1);
        d.TypeKeys("A1");
        d.PressKey(fw::VK_RETURN);
        Advance(0);
        EXPECT_EQ(c.AssignmentNames[static_cast<size_t>(added - 1)], "A1");
        EXPECT_EQ(g.CurrentDataRow(), 2);
        d.PressKey(fw::VK_DOWN);
        Advance(0);
        EXPECT_EQ(c.AssignmentNames[static_cast<size_t>(added - 1)], "A1");
        EXPECT_EQ(g.CurrentDataCol(), col);
        EXPECT_EQ(g.CurrentDataRow(), 3);
        Screenshot(editor, "grade-sheet-new-assignment-named");

        // "Seating Chart" dragged to the top of the bar: each item keeps its own command.
        editor.LBar->SetActiveFolder(0);
        Advance(2000);
        controls::TUiLookOutBar& bar = *editor.LBar;
        int x = 0, y = 0;
        ASSERT_TRUE(approad::BarPoint(bar, false, 2, x, y));
        const int top = bar.GetFolder(0)->ButtonRect.Bottom + 3 + bar.BorderWidth();
        d.DragAt(bar, x, y, x, top);
        Advance(0);
        ASSERT_EQ(bar.GetFolder(0)->GetItem(0)->Caption(), "Seating Chart");
        Screenshot(editor, "grade-sheet-look-out-item-moved");
        ASSERT_TRUE(approad::BarPoint(bar, false, 2, x, y));  // "Student Info" now
        d.ClickAt(bar, x, y);
        Advance(0);
        EXPECT_TRUE(editor.Layout().IsStudentInfoView());
        ASSERT_TRUE(approad::BarPoint(bar, false, 1, x, y));  // "Exam Scores" now
        d.ClickAt(bar, x, y);
        Advance(0);
        EXPECT_FALSE(editor.Layout().IsStudentInfoView());
        EXPECT_EQ(yearroad::CellValue(g, 2, 5), "Max Points");

        SaveAndQuit(editor, d);
    });
    EXPECT_EQ(IniValues(classFile, {"ClassH/NEFV4_1", "STUD1/ES1", "STUD2/ES1"}), "100,19,90");
}

namespace {

// A class of 25 students whose only term is the whole school year ("Year") beside a spring
// term, with HW 1 (Homework, 10 points) before Test 1 (Tests, 100 points), so that the Tests
// view puts Test 1 where the whole-year view has HW 1. Ben Baker, the second student, has 8 and
// 72; Xia Xu, the 24th, 100 in Test 1; the last, Yul Zane, 7 and 88. Built from the algebra
// class of the fixtures.
std::string ClassOfTwentyFive() {
    std::string text = testsupport::ReadFile(testsupport::FixturePath("gradebook/algebra.csf"));
    const std::string header = text.substr(0, text.find("[ClassHeaderFields]"));
    std::string h = header.substr(header.find("[ClassH]"));
    const std::string N = "\r\n";
    h = approad::Replaced(h, "NE=3" + N + "NE1=Test 1" + N + "NE2=HW 1" + N + "NE3=Quiz" + N, "NE=2" + N + "NE1=HW 1" + N + "NE2=Test 1" + N);
    h = approad::Replaced(h, "NEFV1_1=Tests" + N + "NEFV1_2=Homework" + N + "NEFV1_3=Tests" + N, "NEFV1_1=Homework" + N + "NEFV1_2=Tests" + N);
    h = approad::Replaced(h, "NEFV2_1=09-01-2026" + N + "NEFV2_2=09-01-2026" + N + "NEFV2_3=01-05-2027" + N,
                          "NEFV2_1=09-01-2026" + N + "NEFV2_2=09-01-2026" + N);
    h = approad::Replaced(h, "NEFV4_1=50" + N + "NEFV4_2=10" + N + "NEFV4_3=20" + N, "NEFV4_1=10" + N + "NEFV4_2=100" + N);
    h = approad::Replaced(h, "NEFV6_3=01-20-2027" + N, "");
    h = approad::Replaced(h, "NEFV7_3=Check Mark" + N, "");
    h = approad::Replaced(h, "TIND1=Fall" + N + "TISD1=09-01-2026" + N + "TIED1=12-20-2026",
                          "TIND1=Year" + N + "TISD1=09-01-2026" + N + "TIED1=05-30-2027");
    EXPECT_NE(h.find("NEFV4_2=100"), std::string::npos);
    EXPECT_NE(h.find("TIND1=Year"), std::string::npos);
    const char* const names[] = {"Al Adams", "Ben Baker", "Cy Cole",  "Di Dunn",  "Ed Eads",   "Flo Fox",  "Gus Gray",
                                 "Hal Hunt", "Ida Ives",  "Jo Judd",  "Kit Kerr", "Lou Lane",  "Mae Moss", "Ned Nash",
                                 "Ona Oaks", "Pat Pope",  "Quin Quay", "Ray Reed", "Sue Sims", "Tom Tate", "Uma Ure",
                                 "Val Vane", "Wes Webb",  "Xia Xu",   "Yul Zane"};
    std::string out = "; Built by the gradebook road: 25 students, HW 1 before Test 1, a whole-year term." + N + h;
    out += "[ClassHeaderFields]" + N + "F1=Name" + N + "F2=Student Email Address" + N + "F3=ID Number" + N +
           "F4=Parent Email Address" + N + "F5=General Notes" + N + "NF=5" + N + "NUMST=25" + N + N;
    for (int n = 1; n <= 25; ++n) {
        const std::string hw = n == 2 ? "8" : n == 25 ? "7" : std::to_string(5 + n % 5);
        const std::string test = n == 2 ? "72" : n == 24 ? "100" : n == 25 ? "88" : std::to_string(60 + n);
        out += "[STUD" + std::to_string(n) + "]" + N + "NF=5" + N + "NF1=" + names[n - 1] + N + "NF3=" +
               std::to_string(2000 + n) + N + "ES1=" + hw + N + "ES2=" + test + N + N;
    }
    return out;
}

// The editor is either away or stands over the current cell, on screen, showing that cell's
// own text: never over a heading or another cell, never with another cell's value.
void ExpectEditorOnItsOwnCell(gradebook::TStudentEditor& editor, const std::string& where) {
    SCOPED_TRACE(where);
    grid::TgdGrid& g = *editor.AllGrid;
    const int col = g.CurrentDataCol(), row = g.CurrentDataRow();
    ASSERT_GT(col, 0);
    ASSERT_GT(row, 0);
    EXPECT_EQ(yearroad::CellValue(g, col, row), editor.Layout().CellText(col, row)) << col << "," << row;
    if (!g.TextControl().Visible()) return;
    const fw::TRect cell = g.CellBounds(g.Col(), g.Row());
    ASSERT_FALSE(cell.IsEmpty()) << "an editor over a cell out of view, at " << g.TextControl().Control().Top();
    EXPECT_EQ(g.TextControl().Control().Left(), cell.Left + 3);
    EXPECT_EQ(g.TextControl().Control().Top(), cell.Top);
    EXPECT_EQ(g.TextControl().Box().Text(), editor.Layout().CellText(col, row));
}

}  // namespace

// A score typed and left without Enter stays with its own cell: the Tests view, which puts
// Test 1 where the whole-year view had HW 1, shows Test 1's own score, and so does the class
// saved and opened again. Deleting the last student of a class that scrolls, and choosing
// "Year" while a heading's cell is open, leave no editor box over another cell or a heading.
TEST_F(GradebookRoad, ATypedScoreStaysWithItsOwnCellThroughViewsSavesAndDeletions) {
    Seed("gradebook");
    const std::string classFile = Folder.File("GBOOKS/ALGEBRA.CSF");
    fw::ForceDirectories(Folder.File("GBOOKS"));
    testsupport::WriteFile(classFile, ClassOfTwentyFive());
    Run([&] {
        gradebook::TStudentEditor* opened = OpenClassWithoutPlanner();
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        testsupport::FormDriver d = Drive(editor);
        grid::TgdGrid& g = *editor.AllGrid;
        controls::TUiLookOutBar& bar = *editor.LBar;
        int x = 0, y = 0;
        auto clickBar = [&](bool folder, int index) {
            ASSERT_TRUE(approad::BarPoint(bar, folder, index, x, y)) << folder << " " << index;
            d.ClickAt(bar, x, y);
            Advance(0);
        };
        // The whole-year view: the "Year" folder's All Categories, HW 1 in column 5, Test 1 in 6.
        clickBar(true, 1);
        Advance(2000);
        ASSERT_EQ(editor.Layout().SelectedTerm, 1);
        const int baker = editor.Layout().RowOfStudent(2);
        ASSERT_EQ(yearroad::CellValue(g, 5, 1), "HW 1");
        ASSERT_EQ(yearroad::CellValue(g, 6, 1), "Test 1");
        ClickCell(d, g, 5, baker);
        d.TypeKeys("9");
        Advance(0);
        Screenshot(editor, "typed-score-left-open-whole-year");

        // "Tests": Test 1 stands in column 5 now and shows Baker's 72.
        clickBar(false, 1);
        ASSERT_EQ(yearroad::CellValue(g, 5, 1), "Test 1");
        EXPECT_EQ(yearroad::CellValue(g, 5, baker), "72");
        ExpectEditorOnItsOwnCell(editor, "the Tests view");
        EXPECT_EQ(data::StudentAt(*editor.Class(), 2)->RawScores[0], "9");
        Screenshot(editor, "typed-score-tests-view");
        // Back in All Categories: HW 1 holds the 9, Test 1 the 72.
        clickBar(false, 0);
        EXPECT_EQ(yearroad::CellValue(g, 5, baker), "9");
        EXPECT_EQ(yearroad::CellValue(g, 6, baker), "72");
        ExpectEditorOnItsOwnCell(editor, "back in All Categories");
        Screenshot(editor, "typed-score-back-in-all-categories");

        // Saved, and the class opened again: every cell shows its own value.
        Dialogs.SetAutoOk(true);
        d.Click("OkButton");
        Advance(0);
        ASSERT_FALSE(editor.Visible());
        EXPECT_EQ(IniValues(classFile, {"STUD2/ES1", "STUD2/ES2"}), "9,72");
        testsupport::FormDriver main = Drive(*TheMainForm);
        ASSERT_NE(OpenFirstClass(main), nullptr);
        CloseClassPlanner(editor);
        ExpectEditorOnItsOwnCell(editor, "the class opened again");
        for (int col = 4; col <= g.Cols(); ++col)
            EXPECT_EQ(yearroad::CellValue(g, col, editor.Layout().RowOfStudent(2)), editor.Layout().CellText(col, editor.Layout().RowOfStudent(2)));
        Screenshot(editor, "typed-score-class-opened-again");

        // The last student, scrolled to in the whole-year view, deleted.
        clickBar(true, 1);
        Advance(2000);
        g.Perform(fw::WM_VSCROLL, fw::SB_BOTTOM, 0);
        Advance(0);
        const int last = editor.Layout().RowOfStudent(25);
        ASSERT_GT(g.TopRow(), g.FixedRows()) << "the class scrolls";
        ClickCell(d, g, 6, last);
        ASSERT_EQ(g.TextControl().Box().Text(), "88");
        Screenshot(editor, "delete-student-last-row-open");
        Dialogs.Answer(fw::IDYES);
        d.Click("Button4");
        Advance(0);
        EXPECT_EQ(data::StudentCount(*editor.Class()), 24);
        // The sheet stays where the teacher was: the new last student's cell is current and
        // in view.
        EXPECT_EQ(g.CurrentDataRow(), editor.Layout().RowOfStudent(24));
        EXPECT_FALSE(g.CellBounds(g.Col(), g.Row()).IsEmpty()) << "top row " << g.TopRow();
        ExpectEditorOnItsOwnCell(editor, "after Delete Student");
        Screenshot(editor, "delete-student-done");

        // "Year" chosen while the last student's Test 1 (100) is open in the Exam Scores view,
        // scrolled to the bottom.
        clickBar(true, 0);
        Advance(2000);
        ASSERT_EQ(editor.Layout().SelectedTerm, 0);
        int testCol = 0;
        for (int col = 1; col <= g.Cols(); ++col)
            if (yearroad::CellValue(g, col, 1) == "Test 1") testCol = col;
        ASSERT_GT(testCol, 0);
        g.Perform(fw::WM_VSCROLL, fw::SB_BOTTOM, 0);
        Advance(0);
        ClickCell(d, g, testCol, editor.Layout().RowOfStudent(24));
        ASSERT_EQ(g.TextControl().Box().Text(), "100");
        Screenshot(editor, "year-about-to-be-chosen-with-a-cell-open");
        clickBar(true, 1);
        Advance(2000);
        ASSERT_EQ(editor.Layout().SelectedTerm, 1);
        EXPECT_EQ(g.CurrentDataRow(), editor.Layout().RowOfStudent(24));
        EXPECT_FALSE(g.CellBounds(g.Col(), g.Row()).IsEmpty()) << "top row " << g.TopRow();
        ExpectEditorOnItsOwnCell(editor, "Year chosen while a cell was open");
        Screenshot(editor, "year-chosen-with-a-cell-open");

        SaveAndQuit(editor, d);
    });
    EXPECT_EQ(IniValues(classFile, {"STUD2/ES1", "STUD2/ES2", "ClassHeaderFields/NUMST", "ClassH/NEFV4_2"}), "9,72,24,100");
}

// The teacher drags the gradebook window's corner smaller and back, in the 4-pixel steps of a
// dragged edge, over sizes where the sheet's columns fit with less room to spare than a scroll
// bar takes and only one student row shows: the sheet's scroll bars settle at every size and
// the window keeps working, a score typed afterwards landing in its cell.
TEST_F(GradebookRoad, DraggingTheWindowsCornerOverNarrowSizesKeepsTheSheetWorking) {
    const std::string classFile = SeedAlgebra();
    Run([&] {
        gradebook::TStudentEditor* opened = OpenClassWithoutPlanner();
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        testsupport::FormDriver d = Drive(editor);
        grid::TgdGrid& g = *editor.AllGrid;

        // "Fall" in the look-out bar: its assignments of all categories.
        controls::TUiLookOutBar& bar = *editor.LBar;
        int x = 0, y = 0;
        ASSERT_TRUE(approad::BarPoint(bar, true, 1, x, y));
        d.ClickAt(bar, x, y);
        for (int i = 0; i < 20 && bar.ActiveFolder() != 1; ++i) Advance(100);  // the folder may animate
        ASSERT_EQ(bar.ActiveFolder(), 1);
        Advance(0);
        int hw = 0;
        for (int col = 1; col <= g.Cols(); ++col)
            if (yearroad::CellValue(g, col, 1) == "HW 1") hw = col;
        ASSERT_GT(hw, 0);
        const int bo = g.Rows();
        ASSERT_EQ(yearroad::CellValue(g, 2, bo), "Bo Chan");
        const int width = editor.Width(), height = editor.Height();
        const int barWidth = bar.Width();

        // The right edge dragged in to 618 and the bottom edge up to 300, then the corner
        // on across every 4 pixels down to 538 x 236, the right edge sweeping in and out at
        // each height. Where the columns fit only while no vertical bar shows and the rows
        // only while no horizontal bar shows, both bars stand.
        bool bothBarsSeen = false;
        auto dragTo = [&](int w, int h) {
            if (!d.ResizeWindow(w, h)) {
                ADD_FAILURE() << "the window did not take " << w << " x " << h;
                return false;
            }
            const bool both = fw::IsScrollBarShown(g.Handle(), fw::SB_HORZ) && fw::IsScrollBarShown(g.Handle(), fw::SB_VERT);
            if (both && !bothBarsSeen) Screenshot(editor, "gradebook-fall-both-bars-at-" + std::to_string(w) + "x" + std::to_string(h));
            bothBarsSeen = bothBarsSeen || both;
            if (w == 586 && h == 268) Screenshot(editor, "gradebook-fall-at-586x268");
            return true;
        };
        for (int w = width - 4; w >= 618; w -= 4)
            if (!dragTo(w, height)) return;
        for (int h = height - 4; h >= 300; h -= 4)
            if (!dragTo(618, h)) return;
        for (int h = 300; h >= 236; h -= 4) {
            const bool inward = (300 - h) % 8 == 0;
            for (int k = 0; k <= 20; ++k)
                if (!dragTo(inward ? 618 - 4 * k : 538 + 4 * k, h)) return;
        }
        EXPECT_TRUE(bothBarsSeen) << "the sizes reach where the sheet scrolls both ways";
        ASSERT_TRUE(d.ResizeWindow(width, height));
        Advance(0);
        EXPECT_EQ(bar.Width(), barWidth) << "back at its size, the look-out bar is as wide as it was";

        // Bo's HW 1, blank so far: 7 and Enter.
        yearroad::TypeIntoCell(d, g, hw, bo, "7");
        EXPECT_EQ(yearroad::CellValue(g, hw, bo), "7");
        EXPECT_EQ(data::StudentAt(*editor.Class(), 2)->RawScores[1], "7");
        Screenshot(editor, "gradebook-fall-after-the-corner-was-dragged");
        SaveAndQuit(editor, d);
    });
    EXPECT_EQ(IniValues(classFile, {"STUD2/ES2"}), "7");
}

TEST_F(GradebookRoad, AServerMessageInPlaceOfTheClassLeavesTheClassFileAsItWas) {
    Seed("gradebook");
    Registered();
    const std::string classFile = Folder.File("GBOOKS/ALGEBRA.CSF");
    fw::ForceDirectories(Folder.File("GBOOKS"));
    testsupport::WriteFile(classFile, testsupport::ReadFile(testsupport::FixturePath("gradebook/algebra.csf")));
    const std::string before = testsupport::ReadFile(classFile);
    Server.SetModeReply("GETGBOOK", "\tSorry, no gradebook with that number is stored on the server.\t");
    Run([&] {
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageGradebook);
        main.ChooseItem("SelectGBookLB", 0);
        EXPECT_EQ(GetFromInternet(main), "The server did not send a gradebook for Algebra.  Your gradebook on this "
                                         "computer was not changed.");
        for (const std::string& m : Messages()) EXPECT_EQ(m.find("has been retrieved"), std::string::npos) << m;
        Screenshot(*TheMainForm, "get-gradebook-refused");
        CloseMainWindow();
    });
    EXPECT_EQ(testsupport::ReadFile(classFile), before);
    EXPECT_FALSE(fw::FileExists(classFile + "BAK"));
}
// "Post to Internet" keeps the class on the server in the text form it is posted in; "Get from
// Internet" later hands it back in that form, and it replaces the class on this computer as one
// class: students, scores and seating chart, in the class file's own form.
TEST_F(GradebookRoad, AClassPostedAndFetchedBackReplacesTheClassWithItsStudentsScoresAndChart) {
    Seed("gradebook");
    Registered();
    const std::string classFile = Folder.File("GBOOKS/ALGEBRA.CSF");
    fw::ForceDirectories(Folder.File("GBOOKS"));
    testsupport::WriteFile(classFile, testsupport::ReadFile(testsupport::FixturePath("gradebook/algebra.csf")));
    // The class file changed as another save of it would change it.
    auto changeClassFile = [&](const std::function<void(data::gradebooktype&)>& change) {
        auto cls = data::NewClassObject();
        {
            data::TMemIniFile store(classFile);
            data::LoadClassFile(*cls, store);
        }
        change(*cls);
        data::SaveClassFile(*cls, classFile);
    };
    Run([&] {
        FinishStartup();
        // The class as posted: the fixture with a seating chart of two seats.
        changeClassFile([](data::gradebooktype& c) {
            data::SChartType chart;
            chart.ChartName = "Room 12";
            chart.StudentsPerSeat = 1;
            chart.ChartSeats.resize(2);
            chart.ChartSeats[0] = {{2}, 40, 40, 80, 50};
            chart.ChartSeats[1] = {{1}, 160, 40, 80, 50};
            c.SeatingCharts = {chart};
            c.NUMSCHA = 1;
        });
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageGradebook);
        main.ChooseItem("SelectGBookLB", 0);
        Dialogs.SetAutoOk(true);
        main.Click("Button1");
        Advance(0);
        ASSERT_EQ(RequestsOf("SENDGINFO").size(), 1u);
        // (The plain decoding gives the program's escaped "=" as the byte 5.)
        const std::string posted = RequestsOf("SENDGINFO")[0].Field("GBOOKDATA");
        // The text form: ClassH and ClassHeaderFields twice each, lines ended by CR alone.
        EXPECT_NE(posted.find("[ClassH]\r"), posted.rfind("[ClassH]\r"));
        EXPECT_NE(posted.find("[ClassHeaderFields]\r"), posted.rfind("[ClassHeaderFields]\r"));

        // On this computer the class changes afterwards: Ann's test, and the chart is gone.
        changeClassFile([](data::gradebooktype& c) {
            data::StudentAt(c, 1)->RawScores[0] = "12";
            c.SeatingCharts.clear();
            c.NUMSCHA = 0;
        });
        const std::string told = GetFromInternet(main);
        EXPECT_EQ(told.rfind("The new gradebook data for Algebra has been retrieved.", 0), 0u) << told;
        Screenshot(*TheMainForm, "get-gradebook-retrieved");

        // The class as posted, read by any INI reader (configparser refuses a section twice).
        EXPECT_EQ(IniValues(classFile, {"ClassHeaderFields/NUMST", "STUD1/NF1", "STUD1/ES1", "STUD2/NF1", "STUD2/ES1",
                                        "ClassH/NUMSCHA", "ClassH/SCHART0_N", "ClassH/SCHART0_2_x", "ClassH/SCHART0_2_sn0"}),
                  "2,Ann Lee,45,Bo Chan,40,1,Room 12,160,1");
        EXPECT_NE(testsupport::ReadFile(classFile + "BAK").find("ES1=12"), std::string::npos);

        // Opened in the gradebook: the class as posted, nothing said of damage.
        Dialogs.ClearRecords();
        gradebook::TStudentEditor* editor = OpenFirstClass(main);
        ASSERT_NE(editor, nullptr);
        CloseClassPlanner(*editor);
        for (const std::string& m : Messages()) EXPECT_EQ(m.find("damaged"), std::string::npos) << m;
        const data::gradebooktype& c = *editor->Class();
        EXPECT_EQ(data::StudentAt(c, 1)->RawScores[0], "45");
        ASSERT_EQ(c.SeatingCharts.size(), 1u);
        EXPECT_EQ(c.SeatingCharts[0].ChartSeats[0].SeatSlots, std::vector<int32_t>{2});
        Screenshot(*editor, "gradebook-fetched-from-server");
        editor->Close();
        Advance(0);
        CloseMainWindow();
    });
}

}  // namespace gradebook_road_test
