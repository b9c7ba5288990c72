// The duplicate-student question of the import from other classes.
#include "gradebook/dupe_stud_form.h"

#include "framework/widgets/stdctrls.h"
#include "gradebook/page_controls.h"

namespace gradebook {

TDupeStudForm* DupeStudForm = nullptr;

TDupeStudForm::TDupeStudForm(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("DupeStudForm");
    SetCaption("Add Student?");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(420);
    SetClientHeight(250);
    Label1 = Place<fw::TLabel>(this, this, "Label1", "The following student:", 16, 12, 380, 16);
    StudName = Place<fw::TLabel>(this, this, "StudName", "", 32, 34, 370, 18);
    StudName->Font()->SetStyle({fw::TFontStyle::fsBold});
    Label2 = Place<fw::TLabel>(this, this, "Label2",
                               "is already in your gradebook, but the same name was found to be imported.", 16, 58,
                               390, 32);
    Label2->SetWordWrap(true);
    Button1 = Place<fw::TButton>(this, this, "Button1", "Import student.  Overwrite the student record.", 40, 98, 340, 27);
    Button2 = Place<fw::TButton>(this, this, "Button2", "Do not import this student", 40, 132, 340, 27);
    Button3 = Place<fw::TButton>(this, this, "Button3", "Add As a New Student", 40, 166, 340, 27);
    DoNotReAsk = Place<fw::TCheckBox>(this, this, "DoNotReAsk", "Please use my same selection for any other duplicates.",
                                      16, 210, 390, 20);
    Button1->OnClick = [this](fw::TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](fw::TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](fw::TObject* s) { Button3Click(s); };
}

void TDupeStudForm::Button1Click(fw::TObject*) {
    Choice = kDupeOverwrite;
    SetModalResult(fw::mrOk);
}

void TDupeStudForm::Button2Click(fw::TObject*) {
    Choice = kDupeSkip;
    SetModalResult(fw::mrOk);
}

void TDupeStudForm::Button3Click(fw::TObject*) {
    Choice = kDupeAddNew;
    SetModalResult(fw::mrOk);
}

}  // namespace gradebook
