// The section dialog: the form, preparing and loading a section, gathering it back and
// storing it into the open test on OK.
#include "exams/edit_section.h"

#include "data/common_helpers.h"
#include "exams/dialog_parts.h"
#include "exams/rich_text_services.h"
#include "framework/core/dialogs.h"
#include "framework/core/pascal.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/menus.h"
#include "framework/widgets/stdctrls.h"
#include "richtext/editor/component/form_values.h"
#include "richtext/editor/component/rich_text.h"
#include "richtext/editor/toolbar/rt_toolbar.h"
#include "spell/spell_check.h"
#include "spell/wp_spell_check.h"

namespace exams {

TEditSection* EditSection = nullptr;

TEditSection::TEditSection(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("EditSection");
    SetCaption("Edit Section Information");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(560);
    SetClientHeight(376);

    AddLabel(this, this, "NameLabel", "Section Name:", 10, 12);
    SectionName = Place<fw::TEdit>(this, this, "SectionName", 100, 8, 450, 22);
    AddLabel(this, this, "DirectionsLabel", "Section Directions for Student:", 10, 40);
    RtToolBar1 = PlaceEditorToolBar(this, this, 10, 58, 540);
    SectionGUI = Place<richtext::TRtRichText>(this, this, "SectionGUI", 10, 88, 540, 150);
    SectionGUI->SetRtToolBar(RtToolBar1);
    richtext::ApplyFormValues(*SectionGUI, {.ScrollBars = fw::TScrollStyle::ssVertical});
    PopupMenu1 = new fw::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    Cut1 = AddMenuItem(this, PopupMenu1->Items(), "Cut1", "Cut", [this](fw::TObject*) { SectionGUI->CutToClipboard(); });
    Copy1 = AddMenuItem(this, PopupMenu1->Items(), "Copy1", "Copy", [this](fw::TObject*) { SectionGUI->CopyToClipboard(); });
    Paste1 = AddMenuItem(this, PopupMenu1->Items(), "Paste1", "Paste", [this](fw::TObject*) { SectionGUI->PasteFromClipboard(); });
    SectionGUI->SetPopupMenu(PopupMenu1);
    EditTextButton = AddButton(this, this, "EditTextButton", "Section Editor", 450, 242, 100, 24,
                               [this](fw::TObject* s) { EditTextButtonClick(s); });

    ApplyPoints = Place<fw::TCheckBox>(this, this, "ApplyPoints", 10, 274, 300, 20);
    ApplyPoints->SetCaption("Apply the following points to this section:");
    ApplyPoints->OnClick = [this](fw::TObject* s) { ApplyPointsClick(s); };
    Label1 = AddLabel(this, this, "Label1", "Total Section Points:", 30, 302);
    Points = Place<fw::TEdit>(this, this, "Points", 150, 298, 70, 22);
    PointsSB = Place<fw::TScrollBar>(this, this, "PointsSB", 220, 298, 16, 22);
    // A change of kind turns the bar; the bounds are set again for the vertical one.
    PointsSB->SetKind(fw::TScrollBarKind::sbVertical);
    PointsSB->SetBounds(220, 298, 16, 22);
    PointsSB->SetParams(kPointsRest, 0, 1000);
    PointsSB->OnChange = [this](fw::TObject* s) { PointsSBChange(s); };
    DataBank = Place<fw::TCheckBox>(this, this, "DataBank", 320, 274, 200, 20);
    DataBank->SetCaption("Add to Data Bank");

    SpellButton = AddButton(this, this, "SpellButton", "Spell Check", 10, 340, 90, 24,
                            [this](fw::TObject* s) { SpellButtonClick(s); });
    OkButton = Place<fw::TButton>(this, this, "OkButton", 380, 340, 80, 24);
    OkButton->SetCaption("&OK");
    OkButton->SetDefault(true);
    OkButton->OnClick = [this](fw::TObject* s) { OkButtonClick(s); };
    CancelButton = Place<fw::TButton>(this, this, "CancelButton", 470, 340, 80, 24);
    CancelButton->SetCaption("&Cancel");
    CancelButton->SetCancel(true);
    CancelButton->OnClick = [this](fw::TObject* s) { CancelButtonClick(s); };

    SpellDlg1 = AddSpellDialog<spell::TSpellDlg>(this, "SpellDlg1");
    WPSpellDlg1 = AddSpellDialog<spell::TWPSpellDlg>(this, "WPSpellDlg1");

    OnCloseQuery = [this](fw::TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    OnShow = [this](fw::TObject* s) { FormShow(s); };
    PrepareNewSection();
}

void TEditSection::PrepareNewSection() {
    closingByButton_ = false;
    editingIndex_ = 0;
    SectionName->SetText("");
    LoadEditorText(*SectionGUI, "");
    ApplyPoints->SetChecked(true);
    Points->SetText("100.0");
    DataBank->SetChecked(false);
    ApplyPointsClick(ApplyPoints);
}

void TEditSection::LoadSection(const data::sectionfields& section, int index) {
    closingByButton_ = false;
    editingIndex_ = index;
    SectionName->SetText(section.N);
    LoadEditorText(*SectionGUI, section.D);
    ApplyPoints->SetChecked(section.UP);
    DataBank->SetChecked(section.DB);
    Points->SetText(fw::FloatToStr(section.P));
    ApplyPointsClick(ApplyPoints);
}

void TEditSection::GatherSection(data::sectionfields& section) {
    section.N = SectionName->Text();
    section.D = EditorText(*SectionGUI);
    section.UP = ApplyPoints->Checked();
    section.DB = DataBank->Checked();
    section.P = section.UP ? data::SafeStrToFloat(Points->Text()) : 0;
}

void TEditSection::OkButtonClick(fw::TObject*) {
    data::sectionfields section;
    if (editingIndex_ > 0) {
        if (const data::sectiontype* stored = data::SectionAt(editingIndex_)) data::CopySectionFields(*stored, section);
    }
    GatherSection(section);
    if (editingIndex_ > 0) data::SetSectionFields(section, editingIndex_);
    else data::AppendSection(section);
    data::RecomputeTestPoints();
    data::DiscardUndoCopy();
    closingByButton_ = true;
    SetModalResult(fw::mrOk);
}

void TEditSection::CancelButtonClick(fw::TObject*) {
    closingByButton_ = true;
    SetModalResult(fw::mrCancel);
}

void TEditSection::FormCloseQuery(fw::TObject*, bool& canClose) { AskBeforeClosing(closingByButton_, canClose); }

void TEditSection::FormShow(fw::TObject*) {
    closingByButton_ = false;
    // The form is not on screen yet while it shows, so nothing in it can take the keys now:
    // the name edit is made the form's active control and gets them as the form comes up.
    SetActiveControl(SectionName);
}

void TEditSection::ApplyPointsClick(fw::TObject*) {
    const bool on = ApplyPoints->Checked();
    Label1->SetEnabled(on);
    Points->SetEnabled(on);
    PointsSB->SetEnabled(on);
    if (on && Visible() && Points->CanFocus()) Points->SetFocus();
}

void TEditSection::PointsSBChange(fw::TObject*) {
    if (PointsSB->Position() == kPointsRest) return;
    const double points = data::SafeStrToFloat(Points->Text()) + (kPointsRest - PointsSB->Position());
    PointsSB->SetPosition(kPointsRest);
    Points->SetText(fw::FloatToStr(points));
    if (Points->CanFocus()) Points->SetFocus();
}

void TEditSection::EditTextButtonClick(fw::TObject*) {
    if (RichTextServices().EditInWordEditor) RichTextServices().EditInWordEditor(*SectionGUI, *this);
}

bool TEditSection::RunSpellCheck(bool showComplete) {
    SpellDlg1->ShowCompletedDialog = false;
    WPSpellDlg1->ShowCompletedDialog = false;
    bool stopped = SpellDlg1->SpellCheck(SectionName) == spell::srStopped;
    if (!stopped) stopped = WPSpellDlg1->SpellCheck(SectionGUI) == spell::srStopped;
    if (!stopped && showComplete) fw::ShowMessage("Spell Check Complete");
    return !stopped;
}

void TEditSection::SpellButtonClick(fw::TObject*) { RunSpellCheck(true); }

bool TEditSection::SpellCheckForTest() {
    Show();
    const bool finished = RunSpellCheck(false);
    Hide();
    return finished;
}

}  // namespace exams
