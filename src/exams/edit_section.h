#pragma once
// TEditSection: the modal "Edit Section Information" dialog for one section of the open test:
// its name, the directions for the student as rich text, the section total of points and the
// data-bank flag. Nothing in the test changes before OK.
#include <string>

#include "data/test_model.h"
#include "framework/widgets/forms.h"

namespace fw {
class TButton;
class TCheckBox;
class TEdit;
class TLabel;
class TMenuItem;
class TPopupMenu;
class TScrollBar;
}  // namespace fw
namespace richtext {
class TRtRichText;
class TRtToolBar;
}  // namespace richtext
namespace spell {
class TSpellDlg;
class TWPSpellDlg;
}  // namespace spell

namespace exams {

class TEditSection : public fw::TForm {
public:
    explicit TEditSection(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TEditSection"; }

    void PrepareNewSection();
    // index: 1-based.
    void LoadSection(const data::sectionfields& section, int index);
    void GatherSection(data::sectionfields& section);
    // The whole-test spell check of the loaded section; false when the teacher stopped it.
    bool SpellCheckForTest();
    bool Editing() const { return editingIndex_ > 0; }

    void OkButtonClick(fw::TObject* Sender);
    void CancelButtonClick(fw::TObject* Sender);
    void FormCloseQuery(fw::TObject* Sender, bool& CanClose);
    void FormShow(fw::TObject* Sender);
    void ApplyPointsClick(fw::TObject* Sender);
    void PointsSBChange(fw::TObject* Sender);
    void SpellButtonClick(fw::TObject* Sender);
    void EditTextButtonClick(fw::TObject* Sender);

    fw::TEdit* SectionName = nullptr;
    richtext::TRtToolBar* RtToolBar1 = nullptr;
    richtext::TRtRichText* SectionGUI = nullptr;
    fw::TPopupMenu* PopupMenu1 = nullptr;
    fw::TMenuItem* Cut1 = nullptr;
    fw::TMenuItem* Copy1 = nullptr;
    fw::TMenuItem* Paste1 = nullptr;
    fw::TButton* EditTextButton = nullptr;
    fw::TCheckBox* ApplyPoints = nullptr;
    fw::TLabel* Label1 = nullptr;  // "Total Section Points:"
    fw::TEdit* Points = nullptr;
    fw::TScrollBar* PointsSB = nullptr;
    fw::TCheckBox* DataBank = nullptr;
    fw::TButton* SpellButton = nullptr;
    spell::TSpellDlg* SpellDlg1 = nullptr;
    spell::TWPSpellDlg* WPSpellDlg1 = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* CancelButton = nullptr;

private:
    bool RunSpellCheck(bool showComplete);
    int editingIndex_ = 0;
    bool closingByButton_ = false;
};

extern TEditSection* EditSection;

}  // namespace exams
