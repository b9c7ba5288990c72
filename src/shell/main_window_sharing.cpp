// The main window's side of file sharing: "E-Mail File" on the document pages (SHARTE) and the
// list of files other teachers sent (GETSLIST), shown in the shared-files window.
#include "data/common_helpers.h"
#include "data/server_ports.h"
#include "data/server_replies.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/widgets/stdctrls.h"
#include "shell/file_sharing.h"
#include "shell/main_window.h"
#include "shell/shell_commands.h"
#include "shell/send_file_form.h"
#include "shell/server_commands.h"
#include "shell/share_files_form.h"

namespace shell {

namespace {

int KindOfPage(int page) {
    switch (page) {
        case kPageExams: return kShareExam;
        case kPageGradebook: return kShareGradebook;
        case kPageReports: return kShareReport;
        case kPageLessons: return kShareLesson;
        default: return 0;
    }
}

}  // namespace

void TTheMainForm::SendFileToServer(int page) {
    const int kind = KindOfPage(page);
    TDocumentPage& d = DocumentPage(page);
    if (!kind) return;
    std::string path;
    if (SelectedEntryFile(page, path) < 0) return;
    SendFileToTeacher(path, d.List->Items()[d.List->ItemIndex()], kind);
    FlushSetupFile();
}

void TTheMainForm::SendFileToTeacher(const std::string& file, const std::string& displayName, int kind) {
    if (!AccountReady()) return;
    if (!fw::FileExists(file)) {
        fw::ShowMessage("The File " + file + " was not found on disk.");
        return;
    }
    TSendFileForm& form = *SendFileForm;
    form.CNum->SetText("");
    form.ServerGroup->SetItemIndex(data::GlobalSetup.FS == 1 ? 1 : 0);
    form.MsgMemo->Lines().Clear();
    form.FillRecipientList();
    form.SetActiveControl(form.CNum);
    if (form.ShowModal() != fw::mrOk) {
        fw::ShowMessage("Send Aborted!");
        return;
    }
    const int server = form.ServerGroup->ItemIndex() == 0 ? 0 : 1;
    const std::string body = "FORMMODE=SHARTE&" + data::ServerAuthFields() + "&CN=" +
                             data::EscapeFormValue(form.CNum->Text()) + "&MG=" +
                             data::EscapeFormValue(CutServerText(form.MsgMemo->Text())) + "&AN=" +
                             data::EscapeFormValue(displayName) + "&FD=" + data::EncodeFileForPost(file) +
                             "&FT=" + data::EscapeFormValue(fw::IntToStr(kind));
    const std::string reply = data::PostRequestTo(ShareServerScript(server), body, "Sending File...", true);
    data::ShowServerReply(reply);
}

void TTheMainForm::RetrieveSharedFiles() {
    if (!SharedFilesAsked &&
        !data::AskYesNo("You have files available from other teachers.  Would you like to view them now?"))
        return;
    SharedFilesAsked = false;
    if (!AccountReady()) return;
    ShareFilesForm->SetFiles({});
    const std::string reply =
        data::PostRequest("FORMMODE=GETSLIST&" + data::ServerAuthFields(), "Retrieving List Of Files", false);
    data::ShowServerReply(reply);
    ShareFilesForm->SetFiles(ParseSharedFileList(reply));
    if (!ShareFilesForm->Files.empty())
        ShareFilesForm->ShowModal();
    else
        fw::ShowMessage("Sorry, there are currently no files on the server.");
    FlushSetupFile();
    UiNotebook1PageChanged();
}

}  // namespace shell
