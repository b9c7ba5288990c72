// The test chooser: the list of the TEST index by category, and opening, creating, browsing
// for and deleting tests.
#include "exams/select_test.h"

#include "data/common_helpers.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "exams/dialog_parts.h"
#include "exams/edit_test.h"
#include "exams/test_chooser.h"
#include "exams/test_config.h"
#include "exams/test_page.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/widgets/common_dialogs.h"
#include "framework/widgets/stdctrls.h"

namespace exams {

TSelectTest* SelectTest = nullptr;

namespace {

void ShowEditor() {
    if (!EditTest) return;
    EditTest->UpdateAddButtons();
    EditTest->Page().SizingPassNeeded = true;
    EditTest->UpdateCaption();
    EditTest->RedrawTest();
    EditTest->Show();
}

}  // namespace

TSelectTest::TSelectTest(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("SelectTest");
    SetCaption("Open Test");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(420);
    SetClientHeight(330);

    auto* label = Place<fw::TLabel>(this, this, "CategoryLabel", 10, 14, 80, 16);
    label->SetCaption("Test Type:");
    TestCategory = Place<fw::TComboBox>(this, this, "TestCategory", 80, 10, 200, 22);
    TestCategory->OnChange = [this](fw::TObject* s) { TestCategoryClick(s); };
    TestCategory->OnClick = [this](fw::TObject* s) { TestCategoryClick(s); };
    TestLB = Place<fw::TListBox>(this, this, "TestLB", 10, 40, 290, 280);
    TestLB->OnClick = [this](fw::TObject* s) { TestLBClick(s); };
    TestLB->OnDblClick = [this](fw::TObject* s) { TestLBDblClick(s); };

    OkButton = AddButton(this, this, "OkButton", "&OK", 310, 40, 100, 25, nullptr);
    OkButton->SetDefault(true);
    OkButton->OnClick = [this](fw::TObject* s) { OkButtonClick(s); };
    CancelButton = AddButton(this, this, "CancelButton", "&Cancel", 310, 72, 100, 25, nullptr);
    CancelButton->SetCancel(true);
    CancelButton->OnClick = [this](fw::TObject* s) { CancelButtonClick(s); };
    NewTestButton = AddButton(this, this, "NewTestButton", "Create a New Test", 310, 120, 100, 25, nullptr);
    NewTestButton->OnClick = [this](fw::TObject* s) { NewTestButtonClick(s); };
    BrowseButton = AddButton(this, this, "BrowseButton", "Browse ", 310, 152, 100, 25, nullptr);
    BrowseButton->OnClick = [this](fw::TObject* s) { BrowseButtonClick(s); };
    DeleteTest = AddButton(this, this, "DeleteTest", "Delete Test", 310, 295, 100, 25, nullptr);
    DeleteTest->SetVisible(false);
    DeleteTest->OnClick = [this](fw::TObject* s) { DeleteTestClick(s); };

    FillCategories(*TestCategory);
    FillTestList();
}

void TSelectTest::FillCategories(fw::TComboBox& combo) {
    combo.Items().Clear();
    for (const std::string& item : IndexCategories()) combo.Items().Add(item);
    combo.SetItemIndex(0);
}

void TSelectTest::FillTestList() {
    TestLB->Items().Clear();
    entries_.clear();
    for (const TListedTest& test : ListTests(TestCategory->Text())) {
        TestLB->Items().Add(test.Name);
        entries_.push_back(test.Entry);
    }
    DeleteTest->SetVisible(TestLB->ItemIndex() >= 0);
}

int TSelectTest::EntryAt(int position) const {
    return position >= 0 && position < static_cast<int>(entries_.size()) ? entries_[static_cast<size_t>(position)] : 0;
}

void TSelectTest::TestCategoryClick(fw::TObject*) { FillTestList(); }

void TSelectTest::TestLBClick(fw::TObject*) { DeleteTest->SetVisible(TestLB->ItemIndex() >= 0); }

bool TSelectTest::OpenTestFile(const std::string& file) {
    bool cancel = false;
    if (EditTest) EditTest->AskSaveChanges(cancel);
    else data::AskSaveTestChanges(cancel);
    if (cancel) return false;
    const std::string previous = data::CurrentTestFile;
    data::CurrentTestFile = file;
    if (!data::LoadTestFile(false)) {
        data::CurrentTestFile = previous;
        return false;
    }
    if (EditTest && !EditTest->ConfirmChangePostedExam()) {
        data::CurrentTestFile = previous;
        data::LoadTestFile(false);
    }
    ShowEditor();
    return true;
}

void TSelectTest::TestLBDblClick(fw::TObject*) {
    const int entry = EntryAt(TestLB->ItemIndex());
    if (entry <= 0) return;
    std::string file, comment, name;
    data::GetIndexEntry(data::TestIndex, entry, file, comment, name);
    if (!fw::FileExists(file)) {
        fw::ShowMessage("This file cannot be found.");
        return;
    }
    if (OpenTestFile(file)) SetModalResult(fw::mrOk);
}

void TSelectTest::OkButtonClick(fw::TObject* sender) {
    if (TestLB->ItemIndex() < 0) {
        fw::ShowMessage("No test is selected, please select one first.");
        return;
    }
    TestLBDblClick(sender);
}

void TSelectTest::CancelButtonClick(fw::TObject*) { SetModalResult(fw::mrCancel); }

void TSelectTest::NewTestButtonClick(fw::TObject*) {
    bool cancel = false;
    if (EditTest) EditTest->AskSaveChanges(cancel);
    else data::AskSaveTestChanges(cancel);
    if (cancel) return;
    data::StartNewTest();
    data::CopyTest(data::CurrentTest, data::SavedTestCopy, true);
    ShowEditor();
    Hide();
    if (TestConfig) {
        TestConfig->ClearForNewTest();
        TestConfig->ShowModal();
    }
    if (EditTest) {
        EditTest->UpdateCaption();
        EditTest->RedrawTest();
    }
    SetModalResult(fw::mrOk);
}

void TSelectTest::BrowseButtonClick(fw::TObject*) {
    fw::TOpenDialog dialog;
    dialog.Filter = "Tests (*.tst)|*.tst|All Files (*.*)|*.*";
    dialog.DefaultExt = "TST";
    dialog.Options = fw::ofHideReadOnly;
    dialog.FileName = data::CurrentTestFile;
    if (!dialog.Execute()) return;
    const std::string file = dialog.FileName;
    bool cancel = false;
    if (EditTest) EditTest->AskSaveChanges(cancel);
    else data::AskSaveTestChanges(cancel);
    if (cancel) return;
    if (!fw::FileExists(file)) {
        fw::ShowMessage("Sorry, " + file + " could not be found.");
        return;
    }
    data::CurrentTestFile = file;
    if (!data::LoadTestFile(false)) return;
    ShowEditor();
    SetModalResult(fw::mrOk);
}

void TSelectTest::DeleteTestClick(fw::TObject*) {
    const int entry = EntryAt(TestLB->ItemIndex());
    if (entry <= 0) return;
    std::string file, comment, name;
    data::GetIndexEntry(data::TestIndex, entry, file, comment, name);
    // A file is deleted only when the teacher says so.
    if (!data::AskYesNo("Are you sure you want to delete the test " + name + "?  Its file will be deleted.")) return;
    // The test open in the editor is closed first, so that no window keeps working on a test
    // whose file is gone (a later save would bring it back under its old name).
    if (fw::UpperCase(file) == fw::UpperCase(data::CurrentTestFile)) {
        data::StartNewTest();
        data::CopyTest(data::CurrentTest, data::SavedTestCopy, true);
        if (EditTest) {
            EditTest->DeleteAutoSave();
            EditTest->UpdateAddButtons();
            EditTest->Page().SizingPassNeeded = true;
            EditTest->UpdateCaption();
            EditTest->RedrawTest();
        }
    }
    fw::DeleteFile(file);
    data::DeleteIndexEntry(data::TestIndex, entry);
    FillTestList();
}

}  // namespace exams
