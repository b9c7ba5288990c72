// The teacher's own texts on the gradebook window's pages keep an "&" as typed: an
// assignment heading its block on the statistics page, an attendance code heading its
// column, and an assignment named on the grading-method page's button. None of them makes
// the letter after the "&" an accelerator.
#include <gtest/gtest.h>

#include <string>

#include "controls/notebook.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/attendance_page.h"
#include "gradebook/student_editor.h"
#include "gradebook_fixture.h"
#include "grid/datagrid/data_grid.h"
#include "support/ui/form_driver.h"

namespace teacher_text_captions_test {

using namespace gradebook;

namespace {

struct Window : gradebooktest::EditorWindow {
    Window() : EditorWindow(46279.5, 900, 600) {}  // 09-14-2026, noon
    void Page(int page) {
        editor->NBControl->SetPageIndex(page);
        driver->ProcessMessages();
    }
    data::gradebooktype& Class() { return *editor->Class(); }
};

// The headings of a grid, as it shows them, with the accelerator position of each.
std::string Headings(grid::TgdGrid& g) {
    std::string out;
    for (int col = 1; col <= g.Cols(); ++col)
        out += "|" + g.GetCol(col)->Heading() + "#" + std::to_string(g.GetCol(col)->AcceleratorPos());
    return out;
}

}  // namespace

TEST(TeacherTextCaptions, GridHeadingsShowTheAmpersandAsTyped) {
    struct Row {
        const char* typed;
    } rows[] = {{"Q&A"}, {"Late & Excused"}, {"R&&D"}, {"A&"}};
    for (const Row& r : rows) {
        Window w;
        w.Open();
        ASSERT_GE(w.Class().AssignmentNames.size(), 1u);
        ASSERT_GE(w.Class().AttendanceCodeNames.size(), 1u);
        w.Class().AssignmentNames[0] = r.typed;
        w.Class().AttendanceCodeNames[0] = r.typed;
        const std::string shown = "|" + std::string(r.typed) + "#0|";

        w.Page(kPageAnalyze);
        EXPECT_NE((Headings(*w.editor->TestGrid) + "|").find(shown), std::string::npos)
            << "statistics: " << Headings(*w.editor->TestGrid);

        w.Page(kPageAttendance);
        grid::TgdGrid& attendance = *w.editor->AttendancePage().AttndGrid;
        EXPECT_EQ(attendance.GetCol(2)->Heading(), r.typed);
        EXPECT_EQ(attendance.GetCol(2)->AcceleratorPos(), 0) << r.typed;
        // The stored class keeps the text as typed.
        EXPECT_EQ(w.Class().AssignmentNames[0], r.typed);
        EXPECT_EQ(w.Class().AttendanceCodeNames[0], r.typed);
    }
}

TEST(TeacherTextCaptions, TheGradingMethodButtonNamesTheAssignmentAsTyped) {
    Window w;
    w.Open();
    w.Class().AssignmentNames[0] = "Q&A";
    w.Page(kPageGradingMethod);
    w.driver->ChooseItem("NumStudentsCounters", 1);
    fw::TButton& button = *w.editor->CustomButton;
    EXPECT_EQ(w.editor->NumStudentsCounters->Items()[1], "Q&A");
    EXPECT_FALSE(button.IsAccel('A')) << button.Caption();
    EXPECT_EQ(button.Caption(), "Customize Grades for Q&&A");
}

}  // namespace teacher_text_captions_test
