// The main window's server commands: the support message, posting a gradebook for the
// students' on-line access, fetching it back, the E-Gift e-card and the school's
// administrative student list. The request bodies are built in server_commands.cpp.
#include <memory>

#include "controls/notebook.h"
#include "controls/speed_button.h"
#include "data/class_file.h"
#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/server_ports.h"
#include "data/server_replies.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/widgets/stdctrls.h"
#include "shell/main_window.h"
#include "shell/shell_commands.h"
#include "shell/server_commands.h"

namespace shell {

void TTheMainForm::BindServerCommands() {
    UiSpeedButton1->OnClick = [this](fw::TObject*) { UiSpeedButton1Click(); };
    Button1->OnClick = [this](fw::TObject*) { Button1Click(); };
    Button2->OnClick = [this](fw::TObject*) { Button2Click(); };
    Button3->OnClick = [this](fw::TObject*) { Button3Click(); };
    UiSpeedButton2->OnClick = [this](fw::TObject*) { UiSpeedButton2Click(); };
    UiSpeedButton3->OnClick = [this](fw::TObject*) { UiSpeedButton3Click(); };
    UiSpeedButton8->OnClick = [this](fw::TObject*) {
        SharedFilesAsked = true;
        RetrieveSharedFiles();
    };
    UiSpeedButton4->OnClick = [this](fw::TObject*) { SendFileToServer(kPageExams); };
    UiSpeedButton5->OnClick = [this](fw::TObject*) { SendFileToServer(kPageGradebook); };
    UiSpeedButton6->OnClick = [this](fw::TObject*) { SendFileToServer(kPageReports); };
    UiSpeedButton7->OnClick = [this](fw::TObject*) { SendFileToServer(kPageLessons); };
}

void TTheMainForm::UiSpeedButton1Click() {
    if (!AccountReady()) return;
    const std::string reply =
        data::PostRequest(SupportRequestBody(SubjectEdit->Text(), TextMemo->Text()), "Sending to Server", true);
    data::HandleActionReply(reply);
    UiNotebook1->SetPageIndex(kPageExams);
}

bool TTheMainForm::SelectedGradebookFile(std::string& path, std::string& name) {
    const int k = EntryOfListPosition(SelectGBookLB->ItemIndex());
    if (k < 0) {
        fw::ShowMessage("Please select a gradebook first.");
        return false;
    }
    std::string file, comment;
    data::GetIndexEntry(data::GbooksIndex, k, file, comment, name);
    path = fw::ResolvePathNoCase(file);
    if (!fw::FileExists(path)) {
        fw::ShowMessage("This file [" + file + "] cannot be found.");
        return false;
    }
    return true;
}

void TTheMainForm::Button1Click() {
    std::string path, name;
    if (!SelectedGradebookFile(path, name) || !AccountReady()) return;
    SendGradebookInfo(path);
}

void TTheMainForm::SendGradebookInfo(const std::string& classFile) {
    if (!AccountReady()) return;
    std::unique_ptr<data::gradebooktype> cls = data::NewClassObject();
    try {
        data::TMemIniFile store(fw::ResolvePathNoCase(classFile));
        data::LoadClassFile(*cls, store);
    } catch (const fw::Exception&) {
        fw::ShowMessage("This file [" + classFile + "] cannot be found.");
        return;
    }
    const std::string body = GradebookInfoBody(*cls, PlannerTextsForClass(*cls));
    data::HandleActionReply(data::PostRequest(body, "Sending to Server", true));
}

void TTheMainForm::Button3Click() {
    if (!data::AskYesNo("This function retrieves the gradebook information posted on-line for this class. The data you "
                        "have on-disk will be erased.  If you do not want to over-write your data on disk with the "
                        "data from the web, then do not continue.  Do you want to continue?"))
        return;
    std::string path, name;
    if (!SelectedGradebookFile(path, name) || !AccountReady()) return;
    if (data::UiPorts().RetrieveGradebook) data::UiPorts().RetrieveGradebook(path, name);
}

void TTheMainForm::UiSpeedButton2Click() {
    const std::string address = EMailAddr->Text();
    if (!ECardAddressValid(address)) {
        fw::ShowMessage("Please enter a valid e-mail address.");
        return;
    }
    const std::string message = EMailMsg->Text();
    if (!AccountReady()) return;
    const std::string reply = data::PostRequestTo(ECardScriptUrl(), ECardBody(address, message), "Sending to Server", true);
    if (reply.find("The following e-card e-gift has been sent!") != std::string::npos)
        fw::ShowMessage("E-Card E-Gift Has Been Sent.  You were sent a receipt!");
    else
        data::HandleActionReply(reply);
}

void TTheMainForm::UiSpeedButton3Click() {
    fw::ShowMessage("This option will retrieve from your school a gradebook with the list of all students, terms, etc, "
                    "that you can use for importing when creating a new gradebook.");
    if (!AccountReady()) return;
    const std::string reply =
        data::PostRequest("FORMMODE=GETADMFILE&" + data::ServerAuthFields(), "Requesting Administrative File", true);
    data::SaveAdminDataReply(reply);
    FlushSetupFile();
    UiNotebook1->SetPageIndex(kPageGradebook);
}

}  // namespace shell
