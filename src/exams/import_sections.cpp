// The data-bank import dialog with its question picker, and the randomise dialog.
#include "exams/import_sections.h"

#include "data/maths_questions.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "exams/dialog_parts.h"
#include "exams/edit_test.h"
#include "exams/select_test.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/widgets/stdctrls.h"

namespace exams {

TImportSections* ImportSections = nullptr;
TRandomizeForm* RandomizeForm = nullptr;

namespace {

// Lines are added while fewer than this many are listed; a test whose sections would take the
// list past kListStop stops the scan.
constexpr int kListLimit = 999;
constexpr int kListStop = 995;
constexpr const char* kSectionIndent = "     ";
constexpr const char* kPickerTestName = "Select Questions To Import";
constexpr const char* kPickerHeader =
    "Check the questions that you would like to be imported into your current test.";

bool HasDataBankSection(const data::testtype& test) {
    for (const data::sectiontype* s : data::SectionList(test))
        if (s->DB) return true;
    return false;
}

// Loads a test file as the current test; false when the file is missing.
bool LoadAsCurrent(const std::string& file) {
    if (!fw::FileExists(file)) return false;
    data::CurrentTestFile = file;
    return data::LoadTestFile(false);
}

}  // namespace

TImportSections::TImportSections(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("ImportSections");
    if (!ImportSections) ImportSections = this;
    SetCaption("Import Sections");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(430);
    SetClientHeight(400);
    Label1 = AddLabel(this, this, "Label1", "Check the sections whose questions you would like to import:", 10, 10);
    TestCategory = AddList(this, this, "TestCategory", 10, 32, 200);
    TestCategory->OnChange = [this](fw::TObject*) { TestCategoryChange(); };
    SectionLB = Place<fw::TCheckListBox>(this, this, "SectionLB", 10, 62, 410, 290);
    SectionLB->OnClickCheck = [this](fw::TObject*) {
        // The line whose mark changed is the one that differs from the marks known before.
        for (int i = 0; i < SectionLB->Items().Count() && i < static_cast<int>(marks_.size()); ++i)
            if (SectionLB->Checked(i) != marks_[static_cast<size_t>(i)]) {
                SectionLBClickCheck(i);
                break;
            }
    };
    OkButton = AddButton(this, this, "OkButton", "&OK", 240, 362, 85, 27, [this](fw::TObject*) { OkButtonClick(); });
    OkButton->SetDefault(true);
    CancelButton = AddButton(this, this, "CancelButton", "&Cancel", 335, 362, 85, 27,
                             [this](fw::TObject*) { CancelButtonClick(); });
    OnClose = [this](fw::TObject*, fw::TCloseAction&) {
        if (!closingByButton_) RestoreCurrentTest();
        closingByButton_ = false;
    };
}

TImportSections::~TImportSections() {
    if (ImportSections == this) ImportSections = nullptr;
}

void TImportSections::PrepareImport() {
    savedFile_ = data::CurrentTestFile;
    data::CopyTest(data::CurrentTest, savedTest_, true);
    data::CopyTest(data::SavedTestCopy, savedCompare_, true);
    saved_ = true;
    closingByButton_ = false;
    TSelectTest::FillCategories(*TestCategory);
    TestCategory->SetItemIndex(0);
    FillSectionList();
}

void TImportSections::FillSectionList() {
    SectionLB->Items().Clear();
    numbers_.clear();
    const std::string filter = fw::UpperCase(TestCategory->Text());
    const int count = data::IndexEntryCount(data::TestIndex);
    for (int n = 1; n <= count; ++n) {
        std::string file, comment, name;
        data::GetIndexEntry(data::TestIndex, n, file, comment, name);
        if (!(filter.empty() || filter == "ALL" || filter == fw::UpperCase(comment))) continue;
        if (static_cast<int>(numbers_.size()) >= kListLimit) continue;
        name = fw::TrimLeft(name);
        if (name.empty() || !LoadAsCurrent(file)) continue;
        const std::vector<data::sectiontype*> sections = data::SectionList(data::CurrentTest);
        if (static_cast<int>(numbers_.size() + sections.size()) > kListStop) break;
        if (!HasDataBankSection(data::CurrentTest)) continue;
        if (numbers_.empty()) {
            SectionLB->Items().Add(kSelectAllTestsLine);
            numbers_.push_back(n);
        }
        SectionLB->Items().Add(name);
        numbers_.push_back(n);
        for (size_t s = 0; s < sections.size(); ++s) {
            if (!sections[s]->DB) continue;
            SectionLB->Items().Add(kSectionIndent + sections[s]->N);
            numbers_.push_back(static_cast<int>(s + 1));
        }
    }
    marks_.assign(numbers_.size(), false);
}

int TImportSections::LineNumber(int line) const {
    return line >= 0 && line < static_cast<int>(numbers_.size()) ? numbers_[static_cast<size_t>(line)] : 0;
}

bool TImportSections::IsSectionLine(int line) const {
    const std::string text = SectionLB->Items().Strings(line);
    return !text.empty() && text[0] == ' ';
}

void TImportSections::SectionLBClickCheck(int line) {
    const int count = SectionLB->Items().Count();
    if (line < 0 || line >= count) return;
    const bool state = SectionLB->Checked(line);
    if (line == 0) {
        for (int i = 1; i < count; ++i) SectionLB->SetChecked(i, state);
    } else if (!IsSectionLine(line)) {
        for (int i = line + 1; i < count && IsSectionLine(i); ++i) SectionLB->SetChecked(i, state);
    }
    marks_.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) marks_[static_cast<size_t>(i)] = SectionLB->Checked(i);
}

void TImportSections::TestCategoryChange() { FillSectionList(); }

void TImportSections::BuildPickerTest() {
    data::testtype picker;
    picker.TestName = kPickerTestName;
    picker.TestHeader = kPickerHeader;
    std::string loaded;
    bool loadedOk = false;
    std::string file, comment, name;
    for (int i = 1; i < SectionLB->Items().Count(); ++i) {
        if (!IsSectionLine(i)) {
            data::GetIndexEntry(data::TestIndex, LineNumber(i), file, comment, name);
            continue;
        }
        if (!SectionLB->Checked(i)) continue;
        if (file != loaded) {
            loaded = file;
            loadedOk = LoadAsCurrent(file);
        }
        if (!loadedOk) continue;
        if (const data::sectiontype* s = data::SectionAt(LineNumber(i))) data::AppendSectionToTest(picker, *s, false);
    }
    data::CopyTest(picker, data::CurrentTest, true);
    data::CopyTest(picker, data::SavedTestCopy, true);
    data::FreeTest(picker);
    // Marked once the picker's test is the current one: a copy of a test carries no marks.
    for (data::sectiontype* s : data::SectionList(data::CurrentTest)) {
        s->Checked = 1;
        for (data::questiontype* q : data::QuestionList(*s)) q->Checked = 1;
    }
}

void TImportSections::ImportChecked() {
    for (const data::sectiontype* s : data::SectionList(data::CurrentTest)) {
        bool any = false;
        for (const data::questiontype* q : data::QuestionList(*s)) any = any || q->Checked;
        if (any) data::AppendSectionToTest(savedTest_, *s, true);
    }
}

void TImportSections::RestoreCurrentTest() {
    if (!saved_) return;
    data::CurrentTestFile = savedFile_;
    data::CopyTest(savedTest_, data::CurrentTest, true);
    data::CopyTest(savedCompare_, data::SavedTestCopy, true);
    data::FreeTest(savedTest_);
    data::FreeTest(savedCompare_);
    saved_ = false;
}

int TImportSections::RunImport() {
    PrepareImport();
    const int lines = SectionLB->Items().Count();
    if (lines == 0) RestoreCurrentTest();
    else ShowModal();
    return lines;
}

void TImportSections::OkButtonClick() {
    data::DiscardUndoCopy();
    bool any = false;
    for (int i = 0; i < SectionLB->Items().Count(); ++i) any = any || (IsSectionLine(i) && SectionLB->Checked(i));
    if (!any) {
        fw::ShowMessage("No section has been selected.");
        return;
    }
    {
        TEditTest picker(nullptr, true);
        picker.EnterPickerMode();
        BuildPickerTest();
        if (EditTest) EditTest->Hide();
        picker.UpdateCaption();
        picker.RedrawTest();
        if (picker.ShowModal() == fw::mrOk) ImportChecked();
    }
    RestoreCurrentTest();
    if (EditTest) EditTest->Show();
    closingByButton_ = true;
    SetModalResult(fw::mrOk);
}

void TImportSections::CancelButtonClick() {
    RestoreCurrentTest();
    closingByButton_ = true;
    SetModalResult(fw::mrCancel);
}

TRandomizeForm::TRandomizeForm(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("RandomizeForm");
    if (!RandomizeForm) RandomizeForm = this;
    SetCaption("Randomize Questions");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(360);
    SetClientHeight(150);
    Label1 = AddLabel(this, this, "Label1",
                      "All of your matching questions will be randomized.  In addition, you may select whether you "
                      "would like other questions to be randomized:",
                      12, 10, 336);
    RandomizeMultipleChoice = Place<fw::TCheckBox>(this, this, "RandomizeMultipleChoice", 12, 66, 336, 20);
    RandomizeMultipleChoice->SetCaption("Randomize all multiple-choice questions");
    OkButton = AddButton(this, this, "OkButton", "&OK", 170, 110, 85, 27, [this](fw::TObject*) { OkButtonClick(); });
    OkButton->SetDefault(true);
    CancelButton = AddButton(this, this, "CancelButton", "&Cancel", 263, 110, 85, 27,
                             [this](fw::TObject*) { SetModalResult(fw::mrCancel); });
    CancelButton->SetCancel(true);
}

void TRandomizeForm::OkButtonClick() {
    data::RandomizeMathQuestions(RandomizeMultipleChoice->Checked());
    SetModalResult(fw::mrOk);
}

void BindImportDialogs(TEditTestDialogs& dialogs) {
    dialogs.Randomize = [] { return RandomizeForm ? RandomizeForm->ShowModal() : fw::mrCancel; };
    dialogs.DataBankImport = [] { return ImportSections ? ImportSections->RunImport() : 0; };
}

}  // namespace exams
