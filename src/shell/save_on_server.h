#pragma once
// Keeping all data on the server: the log-on dialog and the full restore at start-up, the
// automatic backup AUTOBACK, and the exit upload that clears the local copies once the
// server has them. The main window's check box that turns the mode on and off is
// TTheMainForm::SaveOnlyToServerClick (save_on_server.cpp).
#include <string>

#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"

namespace shell {

// TLogonForm: "Tallibar Logon", made for each use.
class TLogonForm : public fw::TForm {
public:
    explicit TLogonForm(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TLogonForm"; }

    fw::TEdit* Name = nullptr;
    fw::TEdit* Password = nullptr;
    fw::TButton* Button1 = nullptr;
    fw::TButton* Button2 = nullptr;
    // Raised by "&Logon"; closing any other way asks first.
    bool LogonPressed = false;
};

// The start-up retrieval worked: the exit upload may replace the server's copy.
extern bool AutoMode;

// The start-up log-on and full restore; true when the data was retrieved.
bool LogonAndRetrieveData();
// The automatic upload; true when the server took it.
bool AutoBackupToServer();
// Deletes the document files that the last backup archive holds (only those inside the
// document folders) with their index entries, and drops the entries that name no file;
// entries of other files stay.
void ClearBackedUpDocuments();

}  // namespace shell
