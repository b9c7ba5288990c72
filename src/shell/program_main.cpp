// The program entry and its start-up windows. The component libraries register their classes
// first, then the data start-up opens the setup file and the indexes; the 42 start-up windows
// follow in their fixed order, each kept in its process-wide variable, and the services the
// data layer and the other window libraries call are filled in; then the message loop runs
// until the main window closes.
#include "shell/program_main.h"

#include <vector>

#include "data/common_helpers.h"
#include "data/data_startup.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/setup_file.h"
#include "data/shell_ports.h"
#include "exams/edit_test.h"
#include "exams/edit_question.h"
#include "exams/edit_section.h"
#include "exams/exam_dialogs.h"
#include "exams/rich_text_services.h"
#include "exams/select_test.h"
#include "exams/test_config.h"
#include "exams/crossword_object.h"
#include "exams/exam_printing.h"
#include "exams/import_rtf.h"
#include "exams/import_sections.h"
#include "exams/schart_query.h"
#include "exams/grading_dialogs.h"
#include "exams/post_exams.h"
#include "exams/select_exam.h"
#include "gradebook/dupe_stud_form.h"
#include "gradebook/enroll_form.h"
#include "gradebook/gen_notes_form.h"
#include "gradebook/import_from_classes.h"
#include "gradebook/gradebook_ports.h"
#include "gradebook/memos.h"
#include "gradebook/schart_dialogs.h"
#include "gradebook/schart_form.h"
#include "gradebook/team_mgm.h"
#include "gradebook/student_editor.h"
#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "framework/widgets/application.h"
#include "framework/widgets/stdctrls.h"
#include "image/gif_picture.h"
#include "reports/driver_setup.h"
#include "reports/object_editors.h"
#include "reports/reports_form.h"
#include "reports/reports_ports.h"
#include "reports/send_email_form.h"
#include "reports/shipped_reports.h"
#include "lessons/event_editor.h"
#include "lessons/lesson_forms.h"
#include "lessons/lessons_import.h"
#include "lessons/lessons_ports.h"
#include "lessons/lessons_startup.h"
#include "lessons/lessons_window.h"
#include "lessons/report_planner.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/objects/rt_embedded_objects.h"
#include "shell/html_message.h"
#include "shell/lesson_exchange_ports.h"
#include "shell/main_window.h"
#include "shell/online_exam_services.h"
#include "shell/messaging_services.h"
#include "shell/online_options.h"
#include "shell/pass_form.h"
#include "shell/restore_form.h"
#include "shell/save_on_server.h"
#include "shell/send_file_form.h"
#include "shell/share_files_form.h"
#include "shell/proxy_dialog.h"
#include "shell/select_classes.h"
#include "shell/status_dialog.h"
#include "shell/word_edit.h"

namespace shell {

TSelectClasses* SelectClasses = nullptr;
TStatusDialog* StatusDialog = nullptr;
TWordEdit* WordEdit = nullptr;

namespace {

// The start-up windows in creation order, for freeing them last first.
std::vector<fw::TCustomForm*>& CreatedWindows() {
    static std::vector<fw::TCustomForm*> windows;
    return windows;
}

template <class T>
T* CreateWindow(T*& variable) {
    variable = fw::EnsureApplication()->CreateForm<T>();
    CreatedWindows().push_back(variable);
    return variable;
}

// The word editor's text services for the exam dialogs (a library below this one).
void BindExamTextServices() {
    exams::TRichTextServices& text = exams::RichTextServices();
    text.SetEditorText = [](richtext::TRtCustomRichText& e, const std::string& t) { TWordEdit::SetEditorText(e, t); };
    text.GetEditorText = [](richtext::TRtCustomRichText& e) { return TWordEdit::GetEditorText(e); };
    text.SetAllTextFont = [](richtext::TRtCustomRichText& e, const std::string& name, int32_t size) {
        TWordEdit::SetAllTextFont(e, name, size);
    };
    text.RememberDefaultFont = [](richtext::TRtCustomRichText& e) { TWordEdit::RememberDefaultFont(e); };
    text.HighlightAllText = [](richtext::TRtCustomRichText& e) { TWordEdit::HighlightAllText(e); };
    text.EditInWordEditor = [](richtext::TRtCustomRichText& e, fw::TCustomForm& dialog) {
        const std::string before = TWordEdit::GetEditorText(e);
        WordEdit->PrepareEditor(before);
        TWordEdit::SetEditorText(*WordEdit->RtRichText1, before);
        WordEdit->SetBounds(dialog.Left(), dialog.Top(), dialog.Width(), dialog.Height());
        WordEdit->ShowModal();
        TWordEdit::SetEditorText(e, WordEdit->GetRtfText());
    };
}

// The shared class selection in several-class mode with its label set for one call and put
// back afterwards: the ticked GBOOKS entries (from 1); false when cancelled or none ticked.
bool PickClasses(const std::string& label, std::vector<int>& entries) {
    TSelectClasses& dialog = *SelectClasses;
    const std::string previous = dialog.Label1->Caption();
    dialog.Label1->SetCaption(label);
    dialog.FillClassList();
    dialog.UseMultipleChoice();
    const bool ok = dialog.ShowModal() == fw::mrOk && dialog.HasSelection();
    dialog.Label1->SetCaption(previous);
    entries.clear();
    for (int i = 0; ok && i < dialog.ListLB->Items().Count(); ++i)
        if (dialog.ListLB->Checked(i)) entries.push_back(i + 1);
    return ok && !entries.empty();
}

// With nobody to answer (an end signal, the session manager's order to end): the class and
// the test open with changes go to their auto-save copies, which the next start offers to
// recover; the teacher's own files are left as they are. Planners and reports keep no such
// copy.
void KeepRecoveryCopies() {
    try {
        gradebook::StudentEditor->KeepRecoveryCopy();
    } catch (...) {
    }
    try {
        exams::EditTest->KeepRecoveryCopy();
    } catch (...) {
    }
}

// The services the data layer and the big windows call, now that the windows exist.
void FillWindowServices() {
    // Every window's F1: the on-line help page of the window's help context.
    fw::EnsureApplication()->OnHelp = data::AnswerHelpRequest;
    fw::EnsureApplication()->OnUnattendedSave = [](fw::TObject*) { KeepRecoveryCopies(); };
    // The shared dialogs serve every window and the data layer.
    OnlineOptions->BindUiPorts();
    StatusDialog->BindUiPorts();
    WordEdit->BindUiPorts();
    THTMLMessage::BindUiPorts();
    BindProxyPorts();

    data::TShellPorts& shellPorts = data::ShellPorts();
    shellPorts.UpdateLogonInfoPage = [](bool select) { TheMainForm->UpdateLogonInfoPage(select); };
    shellPorts.SetSaveOnlyToServer = [](bool checked) { TheMainForm->SetSaveOnlyToServerQuietly(checked); };
    shellPorts.ShowMainWindow = [] { TheMainForm->ShowMainWindowAgain(); };
    shellPorts.LogonAndRetrieveData = [] { return LogonAndRetrieveData(); };
    shellPorts.HideMainWindow = [] { TheMainForm->HideMainWindow(); };

    data::TUiPorts& ui = data::UiPorts();
    ui.MainWindowVisible = [] { return TheMainForm->Visible(); };
    ui.MainLabelsChanged = [] { TheMainForm->ApplyServerLabels(); };
    ui.TestEditorVisible = [] { return exams::EditTest->Visible(); };
    ui.GradebookEditorVisible = [] { return gradebook::StudentEditor->Visible(); };
    ui.RetrieveGradebook = [](const std::string& file, const std::string& name) {
        gradebook::StudentEditor->RetrieveGradebook(file, name);
    };
    ui.ReportsVisible = [] { return reports::ReportsForm->Visible(); };
    ui.StartBackup = [] { TheMainForm->StartBackupButtonClick(); };
    ui.RetrieveSharedFiles = [] { TheMainForm->RetrieveSharedFiles(); };
    ui.RetrieveAdminList = [] { TheMainForm->UiSpeedButton3Click(); };

    // The reports window: the shared class picker, the window it stands in for, and the
    // chooser the data layer's class picker uses.
    reports::TReportsPorts& rp = reports::ReportsPorts();
    rp.SelectClasses = [](std::vector<int>& entries) {
        TSelectClasses& dialog = *SelectClasses;
        dialog.UseMultipleChoice();
        dialog.FillClassList();
        if (dialog.ShowModal() != fw::mrOk || !dialog.HasSelection()) return false;
        for (int i = 0; i < dialog.ListLB->Items().Count(); ++i)
            if (dialog.ListLB->Checked(i)) entries.push_back(i + 1);
        return true;
    };
    rp.ShowOpener = [](reports::TReportsOpener opener) {
        if (opener == reports::TReportsOpener::Gradebook) gradebook::StudentEditor->Show();
        else if (opener == reports::TReportsOpener::Planner) lessons::Lessons->Show();
        else TheMainForm->ShowMainWindowAgain();
    };
    rp.GradebookVisible = [] { return gradebook::StudentEditor->Visible(); };
    data::SetSelectReportDialog(reports::SelectReport);

    gradebook::TGradebookPorts& gb = gradebook::GradebookPorts();
    gb.ShowMainWindow = [] { TheMainForm->ShowMainWindowAgain(); };
    gb.OpenReportWindow = [](const std::string& file, int index) { TheMainForm->OpenReportWindow(file, index); };
    // The lesson planner beside the gradebook.
    gb.ShowPlannerForClass = [](data::gradebooktype& cls) { lessons::Lessons->ShowForClass(cls); };
    gb.PlannerVisible = [] { return lessons::Lessons->Visible(); };
    gb.ClosePlanner = [] { lessons::Lessons->OkButtonClick(); };

    // The planner's field editors use the word editor's text service; its internet commands
    // check the on-line account.
    lessons::TLessonPorts& lp = lessons::LessonPorts();
    lp.SetEditorText = [](richtext::TRtCustomRichText& editor, const std::string& text) {
        TWordEdit::SetEditorText(editor, text);
    };
    lp.GetEditorText = [](richtext::TRtCustomRichText& editor) { return TWordEdit::GetEditorText(editor); };
    lp.EnsureRegistered = [] { return OnlineOptions->EnsureRegistered(); };
    BindLessonExchangePorts();
    // "Print Day" and "Print Month" open the "Lesson Plan" report on the planner's days.
    lp.PrintLessonPlan = [](const lessons::TPlannerPrintRequest& request) { TheMainForm->PrintLessonPlan(request); };
    // Lesson Plan objects read planners through a hidden planner window; notes and lesson
    // fields reach the renderer's editor through the word editor's text service.
    rp.CreatePlanner = []() -> std::unique_ptr<reports::IReportPlanner> {
        return std::make_unique<lessons::TReportPlanner>();
    };
    rp.SetEditorText = [](richtext::TRtCustomRichText& editor, const std::string& text) {
        TWordEdit::SetEditorText(editor, text);
    };
    // The seating chart takes the gradebook window's place and size while it is shown.
    gb.SeatingChart = [](data::gradebooktype& cls) {
        return gradebook::SChartForm->RunForClass(cls, gradebook::StudentEditor->BoundsRect());
    };
    gb.OpenTeamManagement = [](data::gradebooktype& cls) {
        gradebook::TeamMgm->OpenTeamManagement(cls);
        gradebook::TeamMgm->ShowModal();
    };
    gb.ShowCommentsForStudent = [](data::gradebooktype& cls, int n) {
        gradebook::GenNotesForm->ShowCommentsForStudent(cls, n);
        gradebook::GenNotesForm->ShowModal();
    };
    // Notes and comments move through the word editor's text service.
    gb.SetEditorText = [](richtext::TRtCustomRichText& editor, const std::string& text) {
        TWordEdit::SetEditorText(editor, text);
    };
    gb.GetEditorText = [](richtext::TRtCustomRichText& editor, const std::string& format) {
        const std::string before = editor.TextSaveFormat();
        editor.SetTextSaveFormat(format);
        std::string text = TWordEdit::GetEditorText(editor);
        editor.SetTextSaveFormat(before);
        return text;
    };
    gb.SendGradebookInfo = [](const std::string& file) { TheMainForm->SendGradebookInfo(file); };
    // Imports from other classes: a window for each run, asking for classes through the
    // shared class selection.
    gb.ImportFromClasses = [](data::gradebooktype& cls) {
        gradebook::TImportFromClasses window(nullptr);
        window.ShowImportForClass(cls);
    };
    gb.SelectClasses = PickClasses;
    // The server's enrolment command runs the main window's fetch.
    ui.CheckEnrolments = [] { TheMainForm->Button2Click(); };
    // Accepted enrollees of these classes get their passwords through the messaging form.
    gb.SendEnrolledPasswords = [](const std::vector<std::string>& classNames) {
        reports::SendEmailForm->ShowPasswordBroadcastForClasses(classNames, true);
    };
    BindMessagingServices();

    // The test editor's dialogs: the start-up forms until their windows are built.
    exams::TEditTestDialogs& dialogs = exams::EditTestDialogs();
    exams::BindExamDialogs();
    BindExamTextServices();
    exams::BindImportDialogs(dialogs);
    // Exam printing asks for classes through the shared class selection, its label set for
    // the call and put back afterwards.
    exams::ExamPrintServices().SelectClasses = PickClasses;
    BindOnlineExamServices();
}

void ClearWindowServices() {
    fw::EnsureApplication()->OnHelp = nullptr;
    fw::EnsureApplication()->OnUnattendedSave = nullptr;
    data::ShellPorts() = data::TShellPorts{};
    gradebook::GradebookPorts() = gradebook::TGradebookPorts{};
    reports::ReportsPorts() = reports::TReportsPorts{};
    data::SetSelectReportDialog(nullptr);
    lessons::LessonPorts() = lessons::TLessonPorts{};
    exams::EditTestDialogs() = exams::TEditTestDialogs{};
    exams::RichTextServices() = exams::TRichTextServices{};
    exams::ExamPrintServices() = exams::TExamPrintServices{};
    ClearOnlineExamServices();
    data::TUiPorts& ui = data::UiPorts();
    ui.MainWindowVisible = nullptr;
    ui.MainLabelsChanged = nullptr;
    ui.TestEditorVisible = nullptr;
    ui.GradebookEditorVisible = nullptr;
    ui.RetrieveGradebook = nullptr;
    ui.ReportsVisible = nullptr;
    ui.StartBackup = nullptr;
    ui.RetrieveSharedFiles = nullptr;
    ui.RetrieveAdminList = nullptr;
    ui.CheckEnrolments = nullptr;
    ui.ShowServerMessage = nullptr;
    ui.OfferProxySetup = nullptr;
}

}  // namespace

void CreateStartupWindows() {
    data::ResetStartupState();
    TTheMainForm* mainForm = nullptr;
    CreateWindow(mainForm);
    CreateWindow(exams::EditTest);
    CreateWindow(exams::SelectTest);
    CreateWindow(exams::EditQuestion);
    CreateWindow(exams::EditSection);
    CreateWindow(exams::TestConfig);
    CreateWindow(OnlineOptions);
    CreateWindow(exams::ImportSections);
    CreateWindow(exams::SelectExam);
    CreateWindow(exams::EditExam);
    CreateWindow(exams::RandomizeForm);
    CreateWindow(gradebook::StudentEditor);
    CreateWindow(exams::PostExams);
    CreateWindow(reports::ReportsForm);
    CreateWindow(reports::SelectReport);
    CreateWindow(reports::SendEmailForm);
    CreateWindow(reports::Confirm);
    CreateWindow(SelectClasses);
    CreateWindow(exams::PostExamsResults);
    CreateWindow(StatusDialog);
    CreateWindow(gradebook::Enroll);
    CreateWindow(lessons::Lessons);
    CreateWindow(lessons::LessonsObj);
    CreateWindow(lessons::LessonForms);
    CreateWindow(RestoreForm);
    CreateWindow(reports::DriverSetup);
    CreateWindow(PassForm);
    CreateWindow(exams::ImportRTF);
    CreateWindow(gradebook::TeamMgm);
    CreateWindow(exams::QuestionsNotGraded);
    CreateWindow(gradebook::EditMemos);
    CreateWindow(gradebook::GenNotesForm);
    CreateWindow(gradebook::DupeStudForm);
    CreateWindow(SendFileForm);
    CreateWindow(ShareFilesForm);
    CreateWindow(gradebook::SChartForm);
    CreateWindow(gradebook::SChartLayout);
    CreateWindow(gradebook::SChartReseat);
    CreateWindow(gradebook::SChartOptions);
    CreateWindow(exams::SChartQuery);
    // The word editor's creation raises the flag the start-up timer waits for.
    CreateWindow(WordEdit);
    CreateWindow(lessons::LessonsImport);
    FillWindowServices();
}

void DestroyStartupWindows() {
    ClearWindowServices();
    std::vector<fw::TCustomForm*>& windows = CreatedWindows();
    fw::TApplication* app = fw::EnsureApplication();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (app->MainForm() == *it) app->SetMainForm(nullptr);
        delete *it;
    }
    windows.clear();
}

int ProgramMain() {
    fw::TApplication* app = fw::EnsureApplication();
    // A copy of the program already running on this program folder has its documents open:
    // this one ends before it reads or writes anything there.
    if (!data::HoldProgramFolder()) return 2;
    // The component libraries register their classes and picture formats before any window:
    // pictures, shapes, form controls, OLE and GIF objects in texts.
    image::RegisterGifPicture();
    richtext::InitializeRichTextDocument();
    richtext::InitializeEmbeddedObjects();
    // A fresh program folder gets the shipped reports through the installation file the
    // data start-up merges.
    reports::InstallShippedReports();
    // The lesson database is read during the data start-up, through the planner's service.
    lessons::RegisterLessonPlanner();
    // The one crossword and word-find generator of the run, for the data layer's puzzle step.
    exams::InstallCrossWordObject();
    // The data layer's folders, settings, indexes and recovery offers come before any window.
    // Without a program folder nothing can be kept, so the teacher is told why and the run ends.
    try {
        data::DataUnitStartup();
    } catch (const fw::Exception& e) {
        fw::ShowMessage(e.Message);
        richtext::FinalizeRichTextDocument();
        data::ReleaseProgramFolder();
        return 1;
    }
    // Picture files of HTML exports go to the program's folder.
    richtext::HTMLPicturePrefix = data::ProgramFolder();
    richtext::HTMLPictureNumber = 1;

    app->SetTitle("Tallibar");
    CreateStartupWindows();
    // From here on a shutdown's or a service manager's TERM, a closed terminal's HUP or a
    // Ctrl+C there keeps the open documents' auto-save copies before the program ends.
    app->CatchEndSignals();
    app->Run();
    app->ReleaseEndSignals();
    app->ClearTerminated();
    DestroyStartupWindows();

    // Normally the main window's close has written the setup file; a run that ended another
    // way still keeps the settings.
    data::CloseSetupFile();
    richtext::FinalizeRichTextDocument();
    richtext::HTMLPicturePrefix.clear();
    data::ReleaseProgramFolder();
    return 0;
}

}  // namespace shell
