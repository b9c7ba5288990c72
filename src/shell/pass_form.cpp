#include "shell/pass_form.h"

#include <memory>

#include "data/text_utils.h"
#include "framework/core/pascal.h"
#include "shell/backup_engine.h"

namespace shell {

TPassForm* PassForm = nullptr;

TPassForm::TPassForm(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("PassForm");
    SetCaption("Encryption Password");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(300);
    SetClientHeight(112);

    PasswordCaption = new fw::TLabel(this);
    PasswordCaption->SetName("PasswordCaption");
    PasswordCaption->SetParent(this);
    PasswordCaption->SetBounds(12, 12, 276, 16);

    PasswordEdit = new fw::TEdit(this);
    PasswordEdit->SetName("PasswordEdit");
    PasswordEdit->SetParent(this);
    PasswordEdit->SetBounds(12, 36, 276, 21);
    PasswordEdit->SetPasswordChar('*');

    OkButton = new fw::TButton(this);
    OkButton->SetName("OkButton");
    OkButton->SetParent(this);
    OkButton->SetCaption("&OK");
    OkButton->SetModalResult(fw::mrOk);
    OkButton->SetDefault(true);
    OkButton->SetBounds(60, 72, 80, 27);

    CancelButton = new fw::TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetParent(this);
    CancelButton->SetCaption("&Cancel");
    CancelButton->SetModalResult(fw::mrCancel);
    CancelButton->SetCancel(true);
    CancelButton->SetBounds(160, 72, 80, 27);

    OnShow = [this](fw::TObject*) { PasswordEdit->SetFocus(); };
}

bool AskBackupPassword(const std::string& prompt, std::string& password) {
    // The start-up window serves every question; without it (a tool or a test of the engine
    // alone) one is made for the question.
    std::unique_ptr<TPassForm> own;
    TPassForm* form = PassForm;
    if (!form) {
        own = std::make_unique<TPassForm>();
        form = own.get();
    }
    form->PasswordCaption->SetCaption(prompt);
    form->PasswordEdit->SetText("");
    const bool ok = form->ShowModal() == fw::mrOk;
    password = data::TrimRightBlanks(fw::UpperCase(form->PasswordEdit->Text()));
    form->PasswordEdit->SetText("");
    if (!ok) password.clear();
    return ok;
}

}  // namespace shell
