#pragma once
// TOnlineOptions: the on-line account form ("Registration"). It registers the teacher's
// account with the product server (REGUSER), changes its password (NEWPWORD), resends changed
// details and switches servers; EnsureRegistered is the check every internet command makes
// first. The proxy dialog it opens lives in proxy_dialog.h.
#include <string>

#include "framework/widgets/extctrls.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"

namespace shell {

class TOnlineOptions : public fw::TForm {
public:
    explicit TOnlineOptions(fw::TComponent* owner = nullptr);
    ~TOnlineOptions() override;
    std::string ClassName() const override { return "TOnlineOptions"; }

    // True when the teacher has a registered account; otherwise says why the form comes,
    // shows it and answers whether the teacher is registered afterwards.
    bool EnsureRegistered();
    // Fills the form from the settings and clears the closing-allowed mark.
    void LoadAccountFields();
    // The REGUSER post with the account's details; the reply decides WR.
    void SendRegistration();
    // Registers when the teacher has a name and password but no registration.
    void OfferRegistration();

    void OkButtonClick(fw::TObject* sender);
    void CancelButtonClick(fw::TObject* sender);
    // Opens the proxy dialog.
    void Button1Click(fw::TObject* sender);

    // Makes this form the one the start-up and the internet commands show.
    void BindUiPorts();

    fw::TPanel* Panel1 = nullptr;
    fw::TLabel* RegCaption = nullptr;
    fw::TEdit* WWWName = nullptr;
    fw::TEdit* WWWPassword = nullptr;
    fw::TEdit* WWWPassword2 = nullptr;
    fw::TEdit* FullName = nullptr;
    fw::TEdit* EmailAddr = nullptr;
    fw::TEdit* Addr1 = nullptr;
    fw::TEdit* Addr2 = nullptr;
    fw::TEdit* Addr3 = nullptr;
    fw::TEdit* Addr4 = nullptr;
    fw::TEdit* SchoolName = nullptr;
    fw::TEdit* SchoolLocation = nullptr;
    fw::TEdit* QuestionEdit = nullptr;
    fw::TEdit* AnswerEdit = nullptr;
    fw::TRadioGroup* ServerGroup = nullptr;
    fw::TButton* Button1 = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* CancelButton = nullptr;

private:
    // The OK steps after the name and passwords passed; false when the form stays open.
    bool StoreAndSend(const std::string& name, const std::string& password);
    // The NEWPWORD post; the new password is adopted only when the server accepts it.
    void SendNewPassword(const std::string& password);
    bool closeAllowed_ = false;
    bool boundPorts_ = false;
};

// The start-up instance.
extern TOnlineOptions* OnlineOptions;

// Asks about blanks at the end, at the start and doubled inside the log-on name and takes
// out those the teacher agrees to.
void CleanLogonName(std::string& name);

}  // namespace shell
