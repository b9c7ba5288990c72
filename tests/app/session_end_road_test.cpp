// The desktop session ends (a logout, a shutdown) while the teacher has a changed class in the
// gradebook, a new lesson in the class's planner beside it and a new text in the gradebook's
// report printed from it. The session's end closes the windows as the teacher would: the
// report first, which asks; Cancel keeps everything open and unwritten (the logout is
// cancelled). Asked again, the report is saved, its close gives the gradebook back, which asks
// and is saved, its close takes the planner with it, saved, and the main window's close ends
// the program.
#include <gtest/gtest.h>

#include "app/app_road.h"
#include "app/year_gradebook_steps.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "framework/core/files.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/application.h"
#include "gradebook/student_editor.h"
#include "lessons/lessons_window.h"
#include "reports/report_document.h"
#include "reports/reports_form.h"
#include "shell/main_window.h"

namespace session_end_road_test {

using approad::AppRoad;
using shell::TheMainForm;

TEST_F(AppRoad, TheSessionsEndAsksTheOpenWindowsAsTheirClosesAskAndCancelKeepsThemOpen) {
    const std::string classFile = SeedAlgebra();
    // The "Gradebook" report the gradebook prints through: a grid of the students.
    fw::ForceDirectories(Folder.File("REPORTS"));
    reports::ReportType gradebookReport;
    reports::CreateReport(gradebookReport);
    reports::SetGridObject(gradebookReport, -1, reports::glmStudents, true, false, true, false, {"", "", "", ""},
                           {"", "", "", ""});
    ASSERT_TRUE(reports::SaveReportToFile(gradebookReport, Folder.File("REPORTS/GRADEBK.RPT")));
    testsupport::WriteFile(Folder.File("TSETUP.TST"),
                           testsupport::ReadFile(Folder.File("TSETUP.TST")) + "\r\n[REPORTSs]\r\nNT=1\r\n\r\n[REPORTS1]\r\nFN=" +
                               Folder.File("REPORTS/GRADEBK.RPT") + "\r\nN=Gradebook\r\nC=\r\n");
    Setting("LCLL", classFile);
    const std::string classBefore = testsupport::ReadFile(classFile);
    std::string reportFile, plannerFile, reportBefore;
    bool firstEnded = true, secondEnded = false;
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        gradebook::TStudentEditor* opened = OpenFirstClass(main);
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        lessons::TLessons& planner = *lessons::Lessons;
        ASSERT_TRUE(planner.Visible()) << "the class's planner shows beside the gradebook";

        // A new lesson in the planner beside the gradebook.
        Modals.Then([&](testsupport::FormDriver& e) {
            e.Focus("Descr");
            e.TypeKeys("Fractions review");
            e.Click("OkButton");
        });
        Drive(planner).Click("AddEvent");
        Advance(0);
        ASSERT_EQ(planner.Planner().Events.size(), 1u);

        // Bo's homework: 9.
        editor.BringToFront();
        Advance(0);
        testsupport::FormDriver book = Drive(editor);
        yearroad::ClickCell(book, *editor.AllGrid, 7, 10);
        book.TypeKeys("9");
        book.PressKey(fw::VK_RETURN);
        Advance(0);
        ASSERT_TRUE(editor.Class()->Modified);

        // Printed, the grade sheet opens in the reports window in the gradebook's place; a text
        // goes on it.
        book.Click("PrintHardCopy");
        Advance(0);
        reports::TReportsForm& form = *reports::ReportsForm;
        ASSERT_TRUE(form.Visible());
        EXPECT_FALSE(editor.Visible());
        reportFile = data::CurrentReportFile;
        reportBefore = testsupport::ReadFile(reportFile);
        Modals.Then([&](testsupport::FormDriver& t) {
            t.Focus("EditText");
            t.TypeKeys("Well done this term");
            t.Click("OkButton");
        });
        testsupport::FormDriver report = Drive(form);
        report.ChooseItem("ObjectsCB", 0);
        report.Click("AddObject");
        Advance(0);
        Screenshot(form, "report-with-a-new-text");
        Screenshot(planner, "planner-with-a-new-lesson");

        // The session ends; the teacher cancels at the report's question.
        Dialogs.Answer(fw::mrCancel);
        firstEnded = fw::EnsureApplication()->EndSession(true);
        Advance(0);
        ASSERT_EQ(Dialogs.Count(), 1u);
        EXPECT_EQ(Dialogs.Last().Text, "Do you want to save the changes you made to Gradebook?");
        EXPECT_TRUE(form.Visible());
        EXPECT_TRUE(planner.Visible());
        EXPECT_FALSE(editor.Visible());
        EXPECT_FALSE(TheMainForm->Visible());
        EXPECT_EQ(testsupport::ReadFile(reportFile), reportBefore);
        EXPECT_EQ(testsupport::ReadFile(classFile), classBefore);
        Screenshot(form, "report-after-the-cancelled-end");

        // It ends again; this time the teacher saves.
        Dialogs.ClearRecords();
        Dialogs.Answer(fw::mrYes).Answer(fw::mrYes);
        secondEnded = fw::EnsureApplication()->EndSession(true);
        ASSERT_EQ(Dialogs.Count(), 2u);
        EXPECT_EQ(Dialogs.At(0).Text, "Do you want to save the changes you made to Gradebook?");
        EXPECT_EQ(Dialogs.At(1).Text, "Do you want to save the changes you made to Algebra?");
        plannerFile = planner.Planner().FilePath;
        EXPECT_FALSE(form.Visible());
        EXPECT_FALSE(editor.Visible());
        EXPECT_FALSE(planner.Visible());
        EXPECT_TRUE(fw::EnsureApplication()->Terminated());
    });
    EXPECT_FALSE(firstEnded) << "a cancel cancels the logout";
    EXPECT_TRUE(secondEnded);
    EXPECT_NE(testsupport::ReadFile(reportFile).find("Well done this term"), std::string::npos);
    EXPECT_EQ(IniValues(classFile, {"ClassH/CLASSNAME", "STUD2/ES2", "STUD1/ES1"}), "Algebra,9,45");
    ASSERT_FALSE(plannerFile.empty());
    EXPECT_NE(testsupport::ReadFile(plannerFile).find("Fractions review"), std::string::npos);
    EXPECT_FALSE(fw::FileExists(Folder.File("ASAVEGBK.GBK"))) << "a clean end leaves no auto-save copy";
    // The main window's close ran: the settings were written at the end.
    EXPECT_TRUE(fw::FileExists(Folder.File("TSETUP.TST")));
}

}  // namespace session_end_road_test
