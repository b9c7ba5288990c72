// The test options dialog: the form, filling it for a new or the open test, and storing the
// options back with the name rule.
#include "exams/test_config.h"

#include <algorithm>

#include "data/common_helpers.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "data/test_model.h"
#include "exams/dialog_parts.h"
#include "exams/test_chooser.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/stdctrls.h"
#include "spell/spell_check.h"

namespace exams {

TTestConfig* TestConfig = nullptr;

namespace {

constexpr int kConfigHelpContext = 23;
constexpr int kMemoReadLimit = 49000;
constexpr double kNewTestMargin = 0.75;
constexpr const char* kGradeLevels[] = {"Select Grade Level", "Pre-K to K", "1st to 3rd Grade", "4th to 6th Grade",
                                        "7th to 12th Grade", "Higher Education"};
constexpr const char* kSubjects[] = {"Select Basic Subject", "Art/Music", "Business and Management", "Computers",
                                     "Education", "Engineering", "Hobbies", "Languages", "Literature", "Mathematics",
                                     "Physical Education", "Social Sciences", "Science", "Vocational", "Other"};

// A list item's text, or empty for the first ("Select ...") item or none.
std::string ChosenUnlessFirst(fw::TComboBox& combo) {
    return combo.ItemIndex() > 0 ? combo.Items().Strings(combo.ItemIndex()) : std::string();
}

void ChooseItem(fw::TComboBox& combo, const std::string& text) {
    const int at = text.empty() ? -1 : combo.Items().IndexOf(text);
    combo.SetItemIndex(at >= 0 ? at : 0);
}

}  // namespace

TTestConfig::TTestConfig(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("TestConfig");
    SetCaption("Test Options");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(600);
    SetClientHeight(452);

    AddLabel(this, this, "NameLabel", "Name of Test:", 10, 12);
    TestName = Place<fw::TEdit>(this, this, "TestName", 110, 8, 300, 22);
    AddLabel(this, this, "TypeLabel", "Test Type:", 10, 40);
    TestCategory = Place<fw::TComboBox>(this, this, "TestCategory", 110, 36, 200, 22);
    TestCreatedOn = AddLabel(this, this, "TestCreatedOn", "Test Created On ", 420, 12);
    AddLabel(this, this, "HeaderLabel", "Test Header (to be printed at the start of the test):", 10, 66);
    TestHeader = Place<fw::TMemo>(this, this, "TestHeader", 10, 84, 400, 110);
    TestHeader->SetScrollBars(fw::TScrollStyle::ssVertical);
    AddLabel(this, this, "InputLabel", "Select Input Requests:", 420, 66);
    studentinput = Place<fw::TCheckListBox>(this, this, "studentinput", 420, 84, 170, 110);

    MarginsBox = Place<fw::TGroupBox>(this, this, "MarginsBox", 10, 202, 280, 90);
    MarginsBox->SetCaption(" Page Margins for Hard Print ");
    struct MarginPlace {
        fw::TComboBox** combo;
        const char* name;
        const char* caption;
        int left, top;
    };
    for (const MarginPlace& m : {MarginPlace{&TopMargin, "TopMargin", "Top:", 10, 22},
                                 MarginPlace{&BottomMargin, "BottomMargin", "Bottom:", 140, 22},
                                 MarginPlace{&LeftMargin, "LeftMargin", "Left:", 10, 54},
                                 MarginPlace{&RightMargin, "RightMargin", "Right:", 140, 54}}) {
        AddLabel(this, MarginsBox, std::string(m.name) + "Label", m.caption, m.left, m.top + 4);
        *m.combo = Place<fw::TComboBox>(this, MarginsBox, m.name, m.left + 50, m.top, 70, 22);
    }

    OnlineBox = Place<fw::TGroupBox>(this, this, "OnlineBox", 300, 202, 290, 90);
    OnlineBox->SetCaption(" Online WWW Test Taking Options ");
    AddLabel(this, OnlineBox, "HandedInLabel", "After Exam is Handed-in.", 10, 20);
    GiveAnswers = Place<fw::TCheckBox>(this, OnlineBox, "GiveAnswers", 10, 40, 270, 20);
    GiveAnswers->SetCaption("Give Answers and Grade Automatically");
    MatchAll = Place<fw::TCheckBox>(this, OnlineBox, "MatchAll", 10, 62, 270, 20);
    MatchAll->SetCaption("Match All Inputs with Student's Record");

    ShareBox = Place<fw::TGroupBox>(this, this, "ShareBox", 10, 300, 580, 100);
    ShareBox->SetCaption(" Share your exam with other teachers:");
    ShareCB = Place<fw::TCheckBox>(this, ShareBox, "ShareCB", 10, 22, 420, 20);
    ShareCB->SetCaption("Yes, allow this exam to be available publicly for others.");
    GradeLevel = Place<fw::TComboBox>(this, ShareBox, "GradeLevel", 10, 52, 200, 22);
    GradeLevel->SetStyle(fw::TComboBoxStyle::csDropDownList);
    for (const char* item : kGradeLevels) GradeLevel->Items().Add(item);
    Subject = Place<fw::TComboBox>(this, ShareBox, "Subject", 220, 52, 200, 22);
    Subject->SetStyle(fw::TComboBoxStyle::csDropDownList);
    for (const char* item : kSubjects) Subject->Items().Add(item);

    SpellButton = AddButton(this, this, "SpellButton", "Spell Check", 10, 416, 90, 25,
                            [this](fw::TObject* s) { SpellButtonClick(s); });
    OkButton = Place<fw::TButton>(this, this, "OkButton", 420, 416, 80, 25);
    OkButton->SetCaption("&OK");
    OkButton->SetDefault(true);
    OkButton->OnClick = [this](fw::TObject* s) { OkButtonClick(s); };
    CancelButton = Place<fw::TButton>(this, this, "CancelButton", 510, 416, 80, 25);
    CancelButton->SetCaption("&Cancel");
    CancelButton->SetCancel(true);
    CancelButton->OnClick = [this](fw::TObject* s) { CancelButtonClick(s); };

    SpellDlg1 = AddSpellDialog<spell::TSpellDlg>(this, "SpellDlg1");

    OnCloseQuery = [this](fw::TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    OnShow = [this](fw::TObject*) { closingByButton_ = false; };
    SetHelpContext(kConfigHelpContext);
}

void TTestConfig::RefillCategories() {
    TestCategory->Items().Clear();
    for (const std::string& item : TestTypeItems()) TestCategory->Items().Add(item);
}

void TTestConfig::RefillLists() {
    studentinput->Items().Clear();
    for (const std::string& field : data::GlobalSetup.StudentFields) studentinput->Items().Add(field);
    const std::vector<std::string> margins = MarginItems();
    for (fw::TComboBox* combo : {TopMargin, BottomMargin, LeftMargin, RightMargin}) {
        combo->Items().Clear();
        for (const std::string& m : margins) combo->Items().Add(m);
    }
}

void TTestConfig::ClearForNewTest() {
    closingByButton_ = false;
    rememberedName_.clear();
    ShareCB->SetChecked(true);
    GradeLevel->SetItemIndex(0);
    Subject->SetItemIndex(0);
    RefillCategories();
    TestCategory->SetText("");
    TestName->SetText("");
    TestHeader->SetText("");
    RefillLists();
    if (studentinput->Count() > 0) studentinput->SetChecked(0, true);
    TestCreatedOn->SetCaption("Test Created On " + data::CurrentTest.TestDate);
    for (fw::TComboBox* combo : {TopMargin, BottomMargin, LeftMargin, RightMargin})
        combo->SetText(MarginText(kNewTestMargin));
    // A new test is named first: the name edit takes the keys as the dialog comes up, wherever
    // they were when it closed last.
    SetActiveControl(TestName);
}

void TTestConfig::LoadFromTest() {
    closingByButton_ = false;
    const data::testtype& test = data::CurrentTest;
    rememberedName_ = test.TestName;
    RefillCategories();
    TestCategory->SetText(test.TestCategory);
    TestName->SetText(test.TestName);
    data::SetMemoText(*TestHeader, test.TestHeader);
    RefillLists();
    for (int i = 0; i < studentinput->Count(); ++i) {
        const std::string item = studentinput->Items().Strings(i);
        studentinput->SetChecked(i, std::find(test.F.begin(), test.F.end(), item) != test.F.end());
    }
    TestCreatedOn->SetCaption("Test Created On " + test.TestDate);
    LeftMargin->SetText(MarginText(test.LM));
    RightMargin->SetText(MarginText(test.RM));
    TopMargin->SetText(MarginText(test.TM));
    BottomMargin->SetText(MarginText(test.BM));
    GiveAnswers->SetChecked(test.GIVA);
    MatchAll->SetChecked(test.MATA);
    ShareCB->SetChecked(test.SHARE);
    ChooseItem(*GradeLevel, test.SHARE_GL);
    ChooseItem(*Subject, test.SHARE_SU);
    // The open test's options come up with the keys in its name too, not where they were left
    // when the dialog closed last.
    SetActiveControl(TestName);
}

bool TTestConfig::ValidateOptions() {
    if (studentinput->Count() > 0) {
        bool ticked = false;
        for (int i = 0; i < studentinput->Count(); ++i) ticked = ticked || studentinput->Checked(i);
        if (!ticked &&
            !data::AskYesNo("You did not select any input requests, which is used to identify a student taking an "
                            "exam.  Do you want to continue? (No=Go back to editing)"))
            return false;
    }
    std::string name = TestName->Text();
    data::TrimTrailingBlanks(name);
    if (name.empty() &&
        !data::AskYesNo("Warning the test name is blank.  This value is used to identify this test including grading "
                        "exams, importing, and more. .  Do you want to continue? (No=Go back to editing)"))
        return false;
    return true;
}

bool TTestConfig::ApplyOptions(bool withChecks) {
    if (withChecks) {
        if (!ValidateOptions()) return false;
        const std::string name = TestName->Text();
        if (name != rememberedName_ && data::FindIndexEntryByName(data::TestIndex, name) >= 1) {
            fw::ShowMessage("The Exam Name: " + name + " is already in use by another test. " +
                            "Please select a new Exam Name.");
            TestName->SetText(FreeTestName(name));
            if (TestName->CanFocus()) TestName->SetFocus();
            return false;
        }
    }
    data::testtype& test = data::CurrentTest;
    test.SHARE = ShareCB->Checked();
    test.SHARE_GL = ChosenUnlessFirst(*GradeLevel);
    test.SHARE_SU = ChosenUnlessFirst(*Subject);
    test.TestName = TestName->Text();
    test.TestCategory = TestCategory->Text();
    test.TestHeader = TestHeader->Text().substr(0, kMemoReadLimit);
    test.LM = MarginInches(LeftMargin->Text());
    test.TM = MarginInches(TopMargin->Text());
    test.RM = MarginInches(RightMargin->Text());
    test.BM = MarginInches(BottomMargin->Text());
    test.GIVA = GiveAnswers->Checked();
    test.MATA = MatchAll->Checked();
    test.F.clear();
    for (int i = 0; i < studentinput->Count(); ++i)
        if (studentinput->Checked(i)) test.F.push_back(studentinput->Items().Strings(i));

    closingByButton_ = true;
    data::DiscardUndoCopy();
    if (fw::UpperCase(fw::ExtractFileName(data::CurrentTestFile)) == "NEWTEST.TST")
        data::MakeUniqueFileName(data::TestIndex, data::CurrentTestFile, test.TestName, data::CurrentTestFile, ".TST");
    return true;
}

void TTestConfig::OkButtonClick(fw::TObject*) {
    if (ApplyOptions(true)) SetModalResult(fw::mrOk);
}

void TTestConfig::CancelButtonClick(fw::TObject*) {
    closingByButton_ = true;
    SetModalResult(fw::mrCancel);
}

void TTestConfig::FormCloseQuery(fw::TObject*, bool& canClose) { AskBeforeClosing(closingByButton_, canClose); }

bool TTestConfig::RunSpellCheck(bool showComplete) {
    SpellDlg1->ShowCompletedDialog = false;
    bool stopped = SpellDlg1->SpellCheck(TestName) == spell::srStopped;
    if (!stopped) stopped = SpellDlg1->SpellCheck(TestHeader) == spell::srStopped;
    if (!stopped && showComplete) fw::ShowMessage("Spell Check Complete");
    return !stopped;
}

void TTestConfig::SpellButtonClick(fw::TObject*) { RunSpellCheck(true); }

bool TTestConfig::SpellCheck() {
    Show();
    const bool finished = RunSpellCheck(false);
    Hide();
    ApplyOptions(false);
    closingByButton_ = false;
    return finished;
}

}  // namespace exams
