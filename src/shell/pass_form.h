#pragma once
// TPassForm: the encryption-password dialog of backups and restores. The prompt goes in
// PasswordCaption; the masked entry gets the focus when the dialog shows.
#include <string>

#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"

namespace shell {

class TPassForm : public fw::TForm {
public:
    explicit TPassForm(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TPassForm"; }

    fw::TLabel* PasswordCaption = nullptr;
    fw::TEdit* PasswordEdit = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* CancelButton = nullptr;
};

extern TPassForm* PassForm;

}  // namespace shell
