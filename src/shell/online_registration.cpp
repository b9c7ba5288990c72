// The account form's OK button and its two posts: REGUSER registers the account with its
// details, NEWPWORD changes the password of a registered account. Both go to the chosen
// server behind the transfer-status box; a post that fails has been reported by the client's
// handlers and changes nothing of the account.
#include "data/common_helpers.h"
#include "data/server_replies.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "data/shell_ports.h"
#include "framework/core/dialogs.h"
#include "framework/core/pascal.h"
#include "shell/online_options.h"

namespace shell {

namespace {

constexpr const char* kSendingText = "Sending to Server";

// The account's details as every account request carries them, values escaped.
std::string DetailFields() {
    const data::globalsetuptype& g = data::GlobalSetup;
    auto field = [](const char* name, const std::string& value) {
        return std::string("&") + name + "=" + data::EscapeFormValue(value);
    };
    return field("FULLNAME", g.FN) + field("EMAILADDR", g.EM) + field("ADDR1", g.A1) + field("ADDR2", g.A2) +
           field("ADDR3", g.A3) + field("ADDR4", g.A4) + field("SCHN", g.SCHN) + field("SCHL", g.SCHL) +
           field("VERQ", g.VERQ) + field("VERA", g.VERA);
}

std::string WithoutTrailingBlanks(std::string text) {
    data::TrimTrailingBlanks(text);
    return text;
}

}  // namespace

void CleanLogonName(std::string& name) {
    if (!name.empty() && name.back() == ' ' &&
        data::AskYesNo("You have a blank space after your name.  Is it okay if this is removed?")) {
        while (!name.empty() && name.back() == ' ') name.pop_back();
    }
    if (!name.empty() && name.front() == ' ' &&
        data::AskYesNo("You have a blank space at the start of your name.  Is it okay if this is removed?")) {
        name.erase(0, name.find_first_not_of(' '));
    }
    if (name.find("  ") != std::string::npos &&
        data::AskYesNo("You have a double space in your name.  Is it okay if this is removed?")) {
        // Runs of blanks between words become one; blanks at the ends are left as the
        // teacher decided above.
        const size_t first = name.find_first_not_of(' ');
        const size_t last = name.find_last_not_of(' ');
        if (first != std::string::npos) {
            std::string inner;
            for (size_t i = first; i <= last; ++i)
                if (name[i] != ' ' || inner.back() != ' ') inner += name[i];
            name = name.substr(0, first) + inner + name.substr(last + 1);
        }
    }
}

void TOnlineOptions::SendRegistration() {
    data::RegistrationState = data::TRegistrationState::rsPosting;
    data::RegistrationQuiet = true;
    const std::string body = "FORMMODE=REGUSER&" + data::ServerAuthFields() + DetailFields();
    try {
        bool posted = false;
        const std::string reply = data::PostRequest(body, kSendingText, false, &posted);
        if (posted) data::HandleRegisterReply(reply);
    } catch (...) {
        // The teacher has been told by the client's handlers.
    }
}

void TOnlineOptions::OfferRegistration() {
    const data::globalsetuptype& g = data::GlobalSetup;
    // The teacher asked for it with "OK, Register Now".
    if (!g.WR && !g.WN.empty() && !g.WP.empty()) SendRegistration();
}

void TOnlineOptions::SendNewPassword(const std::string& password) {
    data::globalsetuptype& g = data::GlobalSetup;
    // The common part still carries the old password, with which the server checks the change.
    const std::string body = "FORMMODE=NEWPWORD&" + data::ServerAuthFields() +
                             "&NEWPWORD=" + data::EscapeFormValue(password) + DetailFields();
    try {
        bool posted = false;
        const std::string reply = data::PostRequest(body, kSendingText, false, &posted);
        // Only the server's SUCCESS makes the new password the account's: after a refusal or
        // a failed connection the old one still opens the account.
        if (posted && data::HandleRegisterReply(reply)) {
            g.WP = password;
            data::FlushGlobalSettings();
        }
    } catch (...) {
    }
}

void TOnlineOptions::OkButtonClick(fw::TObject*) {
    data::RegistrationState = data::TRegistrationState::rsNone;
    data::RegistrationQuiet = true;
    std::string typed = WWWName->Text();
    CleanLogonName(typed);
    WWWName->SetText(typed);
    const std::string name = fw::UpperCase(WithoutTrailingBlanks(typed));
    const std::string password = fw::UpperCase(WithoutTrailingBlanks(WWWPassword->Text()));
    const std::string repeat = fw::UpperCase(WithoutTrailingBlanks(WWWPassword2->Text()));
    if (password != repeat) {
        fw::ShowMessage(
            "Your two password entries do not match.  Please make sure you enter your password twice before saving.");
        return;
    }
    if (name.empty()) {
        fw::ShowMessage("Please fill in your name.");
        SetActiveControl(WWWName);
        return;
    }
    if (password.empty()) {
        fw::ShowMessage("Please fill in your password.");
        SetActiveControl(WWWPassword);
        return;
    }
    if (!StoreAndSend(name, password)) return;
    if (data::ShellPorts().UpdateLogonInfoPage) data::ShellPorts().UpdateLogonInfoPage(true);
    if (Modal()) SetModalResult(fw::mrOk);
    else Close();
}

bool TOnlineOptions::StoreAndSend(const std::string& name, const std::string& password) {
    data::globalsetuptype& g = data::GlobalSetup;
    const data::globalsetuptype before = g;
    auto undo = [&] {
        g = before;
        data::SelectServer();
    };

    if (ServerGroup->ItemIndex() < 0) ServerGroup->SetItemIndex(0);
    const int server = ServerGroup->ItemIndex();
    const bool detailsChanged = FullName->Text() != g.FN || EmailAddr->Text() != g.EM || Addr1->Text() != g.A1 ||
                                Addr2->Text() != g.A2 || Addr3->Text() != g.A3 || Addr4->Text() != g.A4 ||
                                QuestionEdit->Text() != g.VERQ || AnswerEdit->Text() != g.VERA ||
                                SchoolName->Text() != g.SCHN || SchoolLocation->Text() != g.SCHL;
    if (detailsChanged || server != g.FS) {
        g.WRNI = true;
        // An account lives on one server: the other one has to register it anew.
        if (server != g.FS) g.WR = false;
    }
    g.FS = server;
    data::SelectServer();
    g.FN = FullName->Text();
    g.EM = EmailAddr->Text();
    g.A1 = Addr1->Text();
    g.A2 = Addr2->Text();
    g.A3 = Addr3->Text();
    g.A4 = Addr4->Text();
    g.SCHN = SchoolName->Text();
    g.SCHL = SchoolLocation->Text();
    g.VERQ = QuestionEdit->Text();
    g.VERA = AnswerEdit->Text();

    bool passwordSent = false;
    if (g.WR && name == g.WN && password != g.WP) {
        if (!data::AskYesNo("Are you sure you want to change your password?")) {
            undo();
            return false;
        }
        data::FlushGlobalSettings();
        g.WN = name;
        SendNewPassword(password);
        passwordSent = true;
    } else if (g.WR && name != g.WN) {
        if (!data::AskYesNo("Are you sure you want to change your logon-name?  By doing so will create a new account.")) {
            undo();
            return false;
        }
        g.WR = false;
    }

    g.WN = name;
    // A password sent for a change is the account's only once the server took it.
    if (!passwordSent) g.WP = password;
    data::WarnIfNotEmail(g.EM);
    data::FlushGlobalSettings();
    closeAllowed_ = true;

    OfferRegistration();

    if (g.WRNI && g.WR &&
        data::AskYesNo("Your registration information is newer than the information on the server.  Would you like "
                       "to send the updated information?")) {
        data::FlushGlobalSettings();
        const bool wasRegistered = g.WR;
        g.WR = false;
        SendRegistration();
        if (g.WR) {
            g.WRNI = false;
            data::FlushGlobalSettings();
        }
        g.WR = g.WR || wasRegistered;
    }

    if (data::RegistrationState == data::TRegistrationState::rsConnectionFailed && !g.WR && !g.PROXYIP.empty() &&
        !g.PROXYPORT.empty()) {
        const int other = g.FS == 0 ? 1 : 0;
        if (data::AskYesNo("Since you could not connect to the server, would you like to try to register with " +
                           ServerGroup->Items().Strings(other) + "?")) {
            g.FS = other;
            data::FlushGlobalSettings();
            // The registration goes to the server just chosen.
            data::SelectServer();
            SendRegistration();
        }
    }
    return true;
}

}  // namespace shell
