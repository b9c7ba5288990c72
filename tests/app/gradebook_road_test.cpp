// The gradebook end to end: the teacher opens a class from the main window's Class/Gradebook
// page, types scores and a letter on the grade sheet, ticks a check box, and presses "Save
// Changes and Return to Main Menu"; the class file, read back by Python's configparser, holds
// the scores and the main window is shown again.
#include <gtest/gtest.h>

#include "app/app_road.h"
#include "controls/notebook.h"
#include "data/program_paths.h"
#include "framework/core/files.h"
#include "framework/widgets/keys.h"
#include "gradebook/student_editor.h"
#include "grid/datagrid/data_grid.h"
#include "lessons/lessons_window.h"
#include "shell/main_window.h"
#include "support/temp_folder.h"

namespace gradebook_road_test {

using approad::AppRoad;
using shell::TheMainForm;

namespace {

class GradebookRoad : public AppRoad {
protected:
    // A click in the middle of a grade-sheet cell.
    void ClickCell(testsupport::FormDriver& d, grid::TgdGrid& g, int col, int row) {
        const fw::TRect r = g.CellBounds(g.DataToDisplayCol(col), g.DataToDisplayRow(row));
        d.ClickAt(g, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        Advance(0);
    }
};

}  // namespace

TEST_F(GradebookRoad, TeacherEntersScoresAndSavesFromTheClassPage) {
    Seed("gradebook");
    const std::string classFile = Folder.File("GBOOKS/ALGEBRA.CSF");
    fw::ForceDirectories(Folder.File("GBOOKS"));
    testsupport::WriteFile(classFile, testsupport::ReadFile(testsupport::FixturePath("gradebook/algebra.csf")));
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
        // Bo's quiz is a check box: the first click puts the cursor on it, the next ticks it.
        ClickCell(d, g, 8, 10);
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
}  // namespace gradebook_road_test
