// The main window's on-line exam commands: retrieving handed-in exams, posting the exam chosen
// on the Exams page, and opening the grading view from the Graded Exams page.
#include "data/maths_questions.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/test_file.h"
#include "exams/edit_test.h"
#include "framework/core/dialogs.h"
#include "shell/main_window.h"
#include "shell/online_options.h"

namespace shell {

void TTheMainForm::BitBtn1Click() {
    if (exams::EditTest) exams::EditTest->RetrieveHandedInExams();
    ReloadGradedExams();
    UiNotebook1PageChanged();
}

void TTheMainForm::OpenGradedExams() {
    const int k = SelectGradedExamLB->ItemIndex();
    if (k < 0) return;
    const std::string name = SelectGradedExamLB->Items()[k];
    exams::TEditTest::ShowGradedExams(k, name);
    ReloadGradedExams();
}

void TTheMainForm::PostExamClick() {
    if (SelectExamLB->ItemIndex() < 0) {
        fw::ShowMessage("Please select an exam first and then click post to internet.");
        return;
    }
    std::string path;
    if (SelectedEntryFile(kPageExams, path) < 0) return;
    // Posting marks the test's file as posted: the test editor's next save of the same test
    // would write its own copy over the mark.
    const std::string window = data::WindowHoldingDocument(path);
    if (!window.empty()) {
        fw::ShowMessage(data::OpenInWindowText("post the test", "test", SelectExamLB->Items()[SelectExamLB->ItemIndex()],
                                               window, "post it again"));
        return;
    }
    if (!OnlineOptions->EnsureRegistered()) return;
    data::SnapshotTest();
    try {
        data::CurrentTestFile = path;
        // A file that cannot be read has been reported; the test still loaded must neither be
        // posted under its name nor saved over it.
        if (!data::LoadTestFile(false)) {
            data::RestoreTestSnapshot();
            return;
        }
        if (exams::EditTest) exams::EditTest->PostExamToServer();
        if (fw::MessageBox("Would you like to send your exam to another teacher?", fw::ApplicationTitle(),
                           fw::MB_YESNO | fw::MB_ICONQUESTION) == fw::IDYES)
            SendFileToServer(kPageExams);
    } catch (...) {
        data::RestoreTestSnapshot();
        throw;
    }
    data::RestoreTestSnapshot();
}

}  // namespace shell
