#pragma once
// TTestConfig: the modal "Test Options" dialog for the open test's name, type, header, the
// input requests that identify a student taking it on-line, page margins in inches, the
// on-line options and sharing. The test changes only when the options are applied.
#include <string>

#include "framework/widgets/forms.h"

namespace fw {
class TButton;
class TCheckBox;
class TCheckListBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TMemo;
}  // namespace fw
namespace spell {
class TSpellDlg;
}

namespace exams {

class TTestConfig : public fw::TForm {
public:
    explicit TTestConfig(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TTestConfig"; }

    void ClearForNewTest();
    void LoadFromTest();
    // The whole-test spell check of the name and header, stored silently; false when stopped.
    bool SpellCheck();
    // Stores the options into the open test; with checks (OK) the teacher's questions and the
    // name rule come first, and false means nothing was stored.
    bool ApplyOptions(bool withChecks);

    void OkButtonClick(fw::TObject* Sender);
    void CancelButtonClick(fw::TObject* Sender);
    void FormCloseQuery(fw::TObject* Sender, bool& CanClose);
    void SpellButtonClick(fw::TObject* Sender);

    fw::TEdit* TestName = nullptr;
    fw::TComboBox* TestCategory = nullptr;
    fw::TMemo* TestHeader = nullptr;
    fw::TLabel* TestCreatedOn = nullptr;
    fw::TCheckListBox* studentinput = nullptr;
    fw::TGroupBox* MarginsBox = nullptr;
    fw::TComboBox* TopMargin = nullptr;
    fw::TComboBox* BottomMargin = nullptr;
    fw::TComboBox* LeftMargin = nullptr;
    fw::TComboBox* RightMargin = nullptr;
    fw::TGroupBox* OnlineBox = nullptr;
    fw::TCheckBox* GiveAnswers = nullptr;
    fw::TCheckBox* MatchAll = nullptr;
    fw::TGroupBox* ShareBox = nullptr;
    fw::TCheckBox* ShareCB = nullptr;
    fw::TComboBox* GradeLevel = nullptr;
    fw::TComboBox* Subject = nullptr;
    fw::TButton* SpellButton = nullptr;
    spell::TSpellDlg* SpellDlg1 = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* CancelButton = nullptr;

private:
    void RefillLists();
    void RefillCategories();
    bool ValidateOptions();
    bool RunSpellCheck(bool showComplete);
    std::string rememberedName_;
    bool closingByButton_ = false;
};

extern TTestConfig* TestConfig;

}  // namespace exams
