// Opening documents in the big windows. The test editor, the gradebook, the reports window
// and the lesson planner take the main window's place while they are open: the main window
// hides itself, and the big window's close (or the end of a modal one) shows it again with its
// page refreshed. This is the one file that knows the big windows' classes.
#include "data/program_paths.h"
#include "framework/core/files.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "exams/edit_test.h"
#include "exams/test_page.h"
#include "gradebook/student_editor.h"
#include "reports/reports_form.h"
#include "lessons/lessons_ports.h"
#include "lessons/lessons_window.h"
#include "shell/main_window.h"

namespace shell {

void TTheMainForm::HideMainWindow() { Hide(); }

void TTheMainForm::ShowMainWindowAgain() {
    if (Closing) return;
    // Showing runs FormShow, which applies the creation settings and refreshes the page.
    if (!Visible()) Show();
    else UiNotebook1PageChanged();
}

void TTheMainForm::OpenTestWindow(const std::string& file) {
    data::CurrentTestFile = file;
    if (!data::LoadTestFile(false)) return;
    exams::TEditTest& editor = *exams::EditTest;
    if (!editor.ConfirmChangePostedExam()) return;
    editor.UpdateAddButtons();
    editor.Page().SizingPassNeeded = true;
    editor.UpdateCaption();
    editor.Hide();
    editor.RedrawTest();
    editor.Show();
    HideMainWindow();
}

void TTheMainForm::StartNewTestEditing() {
    data::StartNewTest();
    data::CopyTest(data::CurrentTest, data::SavedTestCopy, true);
    exams::TEditTest& editor = *exams::EditTest;
    editor.UpdateAddButtons();
    editor.Page().SizingPassNeeded = true;
    editor.UpdateCaption();
    editor.RedrawTest();
    editor.Show();
    HideMainWindow();
    // The new test's options come first, then its first section and question.
    const exams::TEditTestDialogs& dialogs = exams::EditTestDialogs();
    if (dialogs.NewTestOptions) dialogs.NewTestOptions();
    else if (dialogs.TestOptions) dialogs.TestOptions();
    FlushSetupFile();
    editor.AddSectionAndQuestion();
    editor.InvalidatePage();
    HideMainWindow();
}

void TTheMainForm::OpenGradebookWindow(const std::string& file) {
    gradebook::StudentEditor->OpenClass(file);
    HideMainWindow();
}

void TTheMainForm::StartNewClass(bool askClassQuestions) {
    gradebook::StudentEditor->OpenNewClass();
    HideMainWindow();
    if (askClassQuestions) gradebook::StudentEditor->RunNewClassQuestions();
}

void TTheMainForm::StartNewReport() {
    reports::TReportsForm& form = *reports::ReportsForm;
    form.PrepareNewReport();
    if (form.CloseOnShow) {
        form.CloseOnShow = false;
        form.Renderer.Suppressed = false;
        return;
    }
    form.OpenedFrom = reports::TReportsOpener::Main;
    HideMainWindow();
    form.ShowModal();
    FlushSetupFile();
}

void TTheMainForm::OpenReportWindow(const std::string& file, int entry) {
    reports::TReportsForm& form = *reports::ReportsForm;
    form.PrepareNewReport();
    if (form.CloseOnShow) {
        form.CloseOnShow = false;
        form.Renderer.Suppressed = false;
        return;
    }
    // Printed from the gradebook, the report shows the class being edited (as its auto-save
    // holds it when it has changes).
    // The planner asks with its hand-over; a planner beside the gradebook leaves the print to
    // the gradebook.
    const bool fromPlanner =
        form.PlannerHandOver.Active || (lessons::Lessons->Visible() && !gradebook::StudentEditor->Visible());
    const bool fromGradebook = !fromPlanner && gradebook::StudentEditor->Visible();
    if (fromGradebook) {
        const std::string autoSave = data::ProgramFolder() + "ASAVEGBK.GBK";
        form.ViewClassFile(fw::FileExists(autoSave) ? autoSave : data::CurrentClassFile, data::CurrentClassFile);
    }
    if (!form.OpenReport(file, entry)) return;
    if (fromPlanner) {
        form.OpenedFrom = reports::TReportsOpener::Planner;
        form.Show();
        HideMainWindow();
        lessons::Lessons->Hide();
    } else if (fromGradebook) {
        form.OpenedFrom = reports::TReportsOpener::Gradebook;
        form.Show();
        HideMainWindow();
        gradebook::StudentEditor->Hide();
    } else {
        form.OpenedFrom = reports::TReportsOpener::Main;
        form.Show();
        HideMainWindow();
    }
}

void TTheMainForm::PrintLessonPlan(const lessons::TPlannerPrintRequest& request) {
    reports::TPlannerHandOver& handOver = reports::ReportsForm->PlannerHandOver;
    handOver.PlanText = request.HandOver;
    handOver.Active = true;
    handOver.StartDay = request.StartDay;
    handOver.StartMonth = request.StartMonth;
    handOver.StartYear = request.StartYear;
    handOver.EndGiven = true;
    handOver.EndDay = request.EndDay;
    handOver.EndMonth = request.EndMonth;
    handOver.EndYear = request.EndYear;
    OpenReportWindow(request.ReportFile, request.ReportEntry);
    handOver.Active = false;
    handOver.EndGiven = false;
}

void TTheMainForm::StartNewPlanner() {
    lessons::Lessons->NewPlanner();
    HideMainWindow();
    lessons::Lessons->ShowModal();
    ShowMainWindowAgain();
}

void TTheMainForm::OpenPlannerWindow(const std::string& file, int entry) {
    lessons::TLessons& planner = *lessons::Lessons;
    planner.NewPlanner();
    // A planner whose file is gone has been reported and is not shown.
    if (!planner.LoadPlanner(file, entry, true, false)) return;
    HideMainWindow();
    planner.ShowModal();
    ShowMainWindowAgain();
}

}  // namespace shell
