// The test editor's commands: adding, editing, deleting and moving sections and questions,
// "Undo Delete", the dialogs that may change the test (each followed by an auto-save), and
// print, post, OK and Cancel.
#include "data/test_model.h"
#include "exams/edit_test.h"
#include "exams/exam_printing.h"
#include "exams/test_page.h"
#include "framework/core/dialogs.h"
#include "framework/widgets/stdctrls.h"

namespace exams {

TEditTestDialogs& EditTestDialogs() {
    static TEditTestDialogs dialogs;
    return dialogs;
}

namespace {

void Open(const std::function<int()>& dialog) {
    if (dialog) dialog();
}

}  // namespace

void TEditTest::AddSectionClick(fw::TObject*) {
    Open(EditTestDialogs().NewSection ? EditTestDialogs().NewSection : EditTestDialogs().SectionEditor);
    UpdateAddButtons();
    AutoSaveTest();
}

void TEditTest::AddQuestionClick(fw::TObject*) {
    Open(EditTestDialogs().NewQuestion ? EditTestDialogs().NewQuestion : EditTestDialogs().QuestionEditor);
    InvalidatePage();
    AutoSaveTest();
}

void TEditTest::AddCWordClick(fw::TObject*) {
    const TEditTestDialogs& dialogs = EditTestDialogs();
    Open(dialogs.NewCrosswordQuestion ? dialogs.NewCrosswordQuestion : dialogs.QuestionEditor);
    InvalidatePage();
    UpdateAddButtons();
    AutoSaveTest();
}

void TEditTest::AddSectionAndQuestion() {
    AddSectionClick(AddSection);
    if (data::SectionCount() > 0) AddQuestionClick(AddQuestion);
}

void TEditTest::EditSelectedItem() {
    const data::TQuestionFind selected = data::FindSelected();
    if (selected.Question) Open(EditTestDialogs().QuestionEditor);
    else if (selected.Section) Open(EditTestDialogs().SectionEditor);
    InvalidatePage();
    AutoSaveTest();
}

void TEditTest::EditQuestionBClick(fw::TObject*) { EditSelectedItem(); }

void TEditTest::DeleteSelectedItem() {
    const data::TQuestionFind selected = data::FindSelected();
    if (selected.Question) {
        data::DeleteSelected(false);
    } else if (selected.Section) {
        if (fw::MessageBox("Are you sure you want to delete this section?  If you answer YES, all the questions in "
                           "the section will be DELETE as well.",
                           fw::ApplicationTitle(), fw::MB_YESNO | fw::MB_ICONQUESTION) != fw::IDYES)
            return;
        data::DeleteSelected(true);
    } else {
        return;
    }
    UndoDelete->SetVisible(data::UndoPosition != -1);
    UpdateEditButtons();
    InvalidatePage();
    AutoSaveTest();
}

void TEditTest::DeleteQuestionClick(fw::TObject*) { DeleteSelectedItem(); }

void TEditTest::UndoDeleteClick(fw::TObject*) {
    if (data::UndoPosition == -1) return;
    data::CopyTest(data::UndoTestCopy, data::CurrentTest, true);
    data::DiscardUndoCopy();
    UndoDelete->SetVisible(false);
    UpdateEditButtons();
    RedrawTest();
    InvalidatePage();
    AutoSaveTest();
}

void TEditTest::MoveUpClick(fw::TObject*) {
    data::DiscardUndoCopy();
    data::MoveSelectedUp();
    UndoDelete->SetVisible(false);
    InvalidatePage();
}

void TEditTest::MoveDownClick(fw::TObject*) {
    data::DiscardUndoCopy();
    data::MoveSelectedDown();
    UndoDelete->SetVisible(false);
    InvalidatePage();
}

void TEditTest::TestOptionsClick(fw::TObject*) {
    Open(EditTestDialogs().TestOptions);
    UpdateCaption();
    RedrawTest();
    AutoSaveTest();
}

void TEditTest::ShowRandomizeDialog() {
    Open(EditTestDialogs().Randomize);
    RedrawTest();
    InvalidatePage();
    AutoSaveTest();
}

void TEditTest::ImportFromDataBank() {
    const int sections = EditTestDialogs().DataBankImport ? EditTestDialogs().DataBankImport() : 0;
    if (sections <= 0) {
        fw::ShowMessage("Sorry, there are no questions in the databank.");
        return;
    }
    // The import may have appended sections to the test.
    RedrawTest();
    InvalidatePage();
    AutoSaveTest();
}

void TEditTest::PrintItOutClick(fw::TObject*) {
    if (PickerMode || GradingView) return;
    bool cancel = false;
    AskSaveChanges(cancel);
    if (cancel) return;
    if (EditTestDialogs().PrintTest) EditTestDialogs().PrintTest();
    else PrintCurrentTest(*this);
}

void TEditTest::PostToWWWClick(fw::TObject*) {
    if (PickerMode || GradingView) return;
    bool cancel = false;
    AskSaveChanges(cancel);
    if (cancel) return;
    AutoSaveTest();
    // The question just asked stands for the command's own.
    PostCurrentExam(true);
}

void TEditTest::ImportOKButtonClick(fw::TObject*) {
    if (PickerMode || GradingView) return;
    SaveWithoutAsking = true;
    Close();
}

void TEditTest::ImportCancelButtonClick(fw::TObject*) {
    if (PickerMode || GradingView) return;
    AbortChangesRequested = true;
    Close();
}

}  // namespace exams
