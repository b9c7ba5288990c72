// Saving and closing the test editor: the save question, Save As with its reserved names,
// the auto-save copy ASAVETST.TST after every change, the posted-exam warning and the close
// questions.
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "data/shell_ports.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "exams/edit_test.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"

namespace exams {

bool SaveWithoutAsking = false;
bool AbortChangesRequested = false;

namespace {

bool Editing(const TEditTest& form) { return !form.PickerMode && !form.GradingView; }

bool SameFolder(const std::string& a, const std::string& b) {
    std::string x = a, y = b;
    for (std::string* s : {&x, &y})
        while (s->size() > 1 && s->back() == '/') s->pop_back();
    return x == y;
}

}  // namespace

bool TEditTest::ConfirmChangePostedExam() {
    if (!data::CurrentTest.PTOI) return true;
    return fw::MessageBox("This exam has already been posted to the Internet.  If you change the exam, you may not be "
                          "able to grade handed in assignments.  Are you sure you want to continue?",
                          fw::ApplicationTitle(), fw::MB_YESNO | fw::MB_ICONWARNING) == fw::IDYES;
}

void TEditTest::AskSaveChanges(bool& cancel) {
    // The data layer asks, warns about a posted exam, saves (through SaveTestAs while the test
    // still has the placeholder name) and drops the auto-save copy once the test is safe; a
    // failed save cancels, so the window and the auto-save copy stay.
    const bool withoutAsking = SaveWithoutAsking;
    SaveWithoutAsking = false;
    if (withoutAsking) data::PendingSaveRequest = true;
    data::AskSaveTestChanges(cancel);
    if (withoutAsking) data::PendingSaveRequest = false;
}

bool TEditTest::SaveTestAs() {
    std::string proposed = fw::ExtractFileName(data::CurrentTestFile);
    if (fw::SameText(proposed, kNewTestName)) proposed.clear();
    for (;;) {
        fw::TFileDialogRequest request;
        request.Filter = "Tests (*.tst)|*.tst|All Files (*.*)|*.*";
        request.DefaultExt = "TST";
        request.Options = fw::ofHideReadOnly;
        request.FileName = proposed;
        request.InitialDir = data::ProgramFolder() + "TEST/";
        if (!fw::SaveFileDialog(request)) return false;
        const std::string name = fw::TrimRight(request.FileName);
        const std::string part = fw::ExtractFileName(name);
        // The auto-save file in the program folder is deleted after every save and on closing,
        // so a test saved under its name would be lost like one saved as the placeholder.
        const char* reserved = nullptr;
        if (fw::SameText(part, kNewTestName)) reserved = kNewTestName;
        else if (fw::SameText(part, kAutoSaveTestName) && SameFolder(fw::ExtractFilePath(name), data::ProgramFolder()))
            reserved = kAutoSaveTestName;
        if (reserved) {
            fw::ShowMessage(std::string("Please name your test other than ") + reserved +
                            ".  This name is reserved for temporary storage.");
            proposed = part;
            continue;
        }
        if (fw::FileExists(name) &&
            fw::MessageBox("Are you sure you want to overwrite an existing file " + name + "?", fw::ApplicationTitle(),
                           fw::MB_YESNO | fw::MB_ICONQUESTION) != fw::IDYES) {
            proposed = part;
            continue;
        }
        const std::string previous = data::CurrentTestFile;
        data::CurrentTestFile = name;
        if (!data::SaveTestFile()) {
            data::CurrentTestFile = previous;
            return false;
        }
        DeleteAutoSave();
        return true;
    }
}

void TEditTest::AutoSaveTest() {
    if (!Editing(*this) || !data::IsTestModified()) return;
    // Writes ASAVETST.TST with AUTOSAVEOF naming the test and puts the real name back, also
    // when the write fails.
    data::AutoSaveTest();
}

void TEditTest::KeepRecoveryCopy() {
    if (Visible()) AutoSaveTest();
}

void TEditTest::DeleteAutoSave() { fw::DeleteFile(data::AutoSaveTestPath()); }

void TEditTest::FormCloseQuery(fw::TObject*, bool& CanClose) {
    try {
        if (Editing(*this) && AbortChangesRequested) {
            AbortChangesRequested = false;
            if (fw::MessageBox("Are you sure you want to abort your changes?", fw::ApplicationTitle(),
                               fw::MB_YESNOCANCEL | fw::MB_ICONQUESTION) != fw::IDYES) {
                CanClose = false;
            } else {
                data::FlushGlobalSettings();
            }
        } else {
            AbortChangesRequested = false;
            data::FlushGlobalSettings();
            if (Editing(*this)) {
                bool cancel = false;
                AskSaveChanges(cancel);
                if (cancel) CanClose = false;
            }
        }
    } catch (...) {
        // The window can always close.
    }
    SaveWithoutAsking = false;
}

void TEditTest::FormClose(fw::TObject*, fw::TCloseAction&) {
    if (GradingView) {
        // The grading view leaves the editor's auto-save alone and keeps the grades.
        SaveGradedExams();
        data::FlushGlobalSettings();
        return;
    }
    if (PickerMode) {
        // The picker lends the window for a moment: the editor's unsaved test keeps its
        // auto-save copy, which only the editor's own close removes.
        if (EditTest && EditTest != this) EditTest->Show();
        return;
    }
    if (data::ShellPorts().ShowMainWindow) data::ShellPorts().ShowMainWindow();
    DeleteAutoSave();
}

}  // namespace exams
