// The save-on-server mode: start-up log-on and restore, the automatic upload, the exit upload
// and the main window's check box.
#include "shell/save_on_server.h"

#include "data/common_helpers.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/server_replies.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "data/text_utils.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/widgets/stdctrls.h"
#include "shell/backup_engine.h"
#include "shell/main_window.h"
#include "shell/shell_commands.h"

namespace shell {

bool AutoMode = false;

TLogonForm::TLogonForm(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("LogonForm");
    SetCaption("Tallibar Logon");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(340);
    SetClientHeight(150);
    auto* group = PlaceControl<fw::TGroupBox>(this, this, "GroupBox1",
                                       " Please enter your logon information to retrieve your data files: ", 8, 8,
                                       324, 92);
    PlaceControl<fw::TLabel>(this, group, "", "Name:", 12, 26, 70, 16);
    Name = PlaceControl<fw::TEdit>(this, group, "Name", "", 90, 22, 220, 21);
    PlaceControl<fw::TLabel>(this, group, "", "Password:", 12, 58, 70, 16);
    Password = PlaceControl<fw::TEdit>(this, group, "Password", "", 90, 54, 220, 21);
    Password->SetPasswordChar('*');
    Button1 = PlaceControl<fw::TButton>(this, this, "Button1", "&Logon", 80, 112, 80, 27);
    Button1->SetDefault(true);
    Button1->OnClick = [this](fw::TObject*) {
        LogonPressed = true;
        SetModalResult(fw::mrOk);
    };
    Button2 = PlaceControl<fw::TButton>(this, this, "Button2", "&Cancel", 180, 112, 80, 27);
    Button2->SetModalResult(fw::mrCancel);
    OnShow = [this](fw::TObject*) {
        if (!Name->Text().empty()) Password->SetFocus();
    };
    OnCloseQuery = [this](fw::TObject*, bool& canClose) {
        if (!LogonPressed) canClose = data::AskYesNo("Are you sure you want to cancel?  Your data files will not be loaded.");
    };
}

bool LogonAndRetrieveData() {
    BackupRetrieved = false;
    TLogonForm form;
    form.Name->SetText(data::GlobalSetup.WN);
    form.Password->SetText("");
    form.ShowModal();
    if (!form.LogonPressed) return false;
    data::globalsetuptype& g = data::GlobalSetup;
    g.WN = data::TrimRightBlanks(fw::UpperCase(form.Name->Text()));
    g.WP = data::TrimRightBlanks(fw::UpperCase(form.Password->Text()));
    data::FlushGlobalSettings();

    const std::string reply = data::PostRequest("FORMMODE=GETRFILE&" + data::ServerAuthFields() + "&FNUM=AUTO",
                                                "Retrieving Data Files From Server", true);
    EmptyTransferFolder();
    ForgetRestorePassword();
    ReadBackupReply(reply, TransferManifestPath(), TransferArchivePath());
    AutoMode = BackupRetrieved;
    const std::string head = reply.substr(0, reply.find('\t'));
    if (BackupRetrieved) {
        data::ShowServerReply(head);
        LoadRestoreLists(true);
        // An empty or unreadable archive restores nothing, so the exit must not replace the
        // server's backup with what is on this computer: the automatic mode goes off. The
        // server did answer the log-on, so it still counts as retrieved and the account stays.
        if (!RunRestore(true)) AutoMode = false;
    } else {
        data::HandleActionReply(head);
        if (reply.find("SMSG") == std::string::npos) fw::ShowMessage("Could not retrieve data file from server!");
    }
    return BackupRetrieved;
}

bool AutoBackupToServer() {
    if (!AccountReady()) return false;
    if (!AutoMode) {
        fw::ShowMessage("Since auto-backup files were not retrieved at log-on, current files will not be sent to server.");
        return false;
    }
    ShowTransferStatus("Creating Automatic Backup File To Send To Server....");
    BuildBackupArchive("AUTOBACK");
    if (!fw::FileExists(TransferArchivePath())) {
        HideTransferStatus();
        fw::ShowMessage("Could not create file.  Error trying to save to server...");
        return false;
    }
    const std::string body = "FORMMODE=PBACK&" + data::ServerAuthFields() + "&TDATA=" +
                             data::EncodeFileForPost(TransferArchivePath()) + "&SDATA=" +
                             data::EncodeFileForPost(TransferManifestCopyPath()) + "&FNAME=AUTOBACK&FNUM=AUTO";
    bool posted = false;
    const std::string reply = data::PostRequest(body, "Sending backup files to Server", true, &posted);
    HideTransferStatus();
    if (!posted) return false;
    data::HandleActionReply(reply);
    return data::LastCallSucceeded;
}

void ClearBackedUpDocuments() {
    const std::vector<TBackupMember>& members = LastBackupMembers();
    auto archived = [&](const std::string& disk) {
        for (const TBackupMember& m : members)
            if (m.Path == disk) return true;
        return false;
    };
    data::FileIoObj* indexes[] = {&data::TestIndex, &data::GbooksIndex, &data::ReportsIndex, &data::DriversIndex,
                                  &data::LessonsIndex};
    for (data::FileIoObj* index : indexes) {
        const std::string folder = data::ProgramFolder() + index->Prefix + "/";
        for (int k = data::IndexEntryCount(*index); k >= 1; --k) {
            std::string file, comment, name;
            data::GetIndexEntry(*index, k, file, comment, name);
            // An entry that names no file holds nothing to lose and goes too.
            const std::string disk = file.empty() ? std::string() : fw::ResolvePathNoCase(file);
            if (!disk.empty() && (!fw::SameText(fw::ExtractFilePath(disk), folder) || !archived(disk))) continue;
            data::SetIndexEntry(*index, k, "", "", "");
            if (!disk.empty()) fw::DeleteFile(disk);
            data::DeleteIndexEntry(*index, k);
        }
    }
}

bool TTheMainForm::UploadOnClose() {
    data::globalsetuptype& g = data::GlobalSetup;
    if (g.SOTOS && g.SLOCF) {
        g.SLOCF = false;
        data::FlushGlobalSettings();
    }
    if (!g.WR || !g.SOTOS) return true;
    // The local copies go only when the server took the upload and the archive reads back
    // whole.
    if (AutoBackupToServer() && VerifyBackupArchive()) {
        g.WP.clear();
        g.FN.clear();
        g.EM.clear();
        g.A1.clear();
        g.A2.clear();
        g.A3.clear();
        g.A4.clear();
        g.SCHN.clear();
        g.SCHL.clear();
        g.VERQ.clear();
        g.VERA.clear();
        data::FlushGlobalSettings();
        ClearBackedUpDocuments();
        data::FlushGlobalSettings();
        return true;
    }
    if (data::AskYesNo("There was an error trying to save the file to the server.  Would you like to return to the "
                       "main menu?  Click No to keep your files on the local disk, and turn off the auto-server file "
                       "mode."))
        return false;
    g.SOTOS = false;
    SetSaveOnlyToServerQuietly(false);
    data::FlushGlobalSettings();
    return true;
}

void TTheMainForm::SetSaveOnlyToServerQuietly(bool checked) {
    SuppressSaveOnlyClick = true;
    try {
        SaveOnlyToServer->SetChecked(checked);
    } catch (...) {
        SuppressSaveOnlyClick = false;
        throw;
    }
    SuppressSaveOnlyClick = false;
}

void TTheMainForm::UiURL2Click() {
    ShowTransferStatus("Loading Browser To Display Information");
    data::OpenInBrowser(data::ServerPageUrl("SERVER1"));
    HideTransferStatus();
}

void TTheMainForm::SaveOnlyToServerClick() {
    if (SuppressSaveOnlyClick) return;
    data::globalsetuptype& g = data::GlobalSetup;
    if (!AccountReady()) {
        // Without an account nothing changes, and the box shows the mode as it still is.
        SetSaveOnlyToServerQuietly(g.SOTOS);
        return;
    }
    if (SaveOnlyToServer->Checked()) {
        if (g.SLOCF) {
            fw::ShowMessage("You cannot use this option while you have the password protect local files option on.");
            SetSaveOnlyToServerQuietly(false);
            return;
        }
        if (!g.SOTOS) {
            UiURL2Click();
            if (!data::AskYesNo("Are you sure you want this option?  Your data will only be saved on the server, it "
                                "will not be saved on this computer.")) {
                SetSaveOnlyToServerQuietly(false);
            } else {
                fw::ShowMessage("Before turning this option on, Tallibar will first try to save a backup file.");
                StartBackupButtonClick();
                bool on = false;
                if (BackupSucceeded) {
                    fw::ShowMessage("Tallibar will now try the auto-save option to save a backup.");
                    AutoMode = true;
                    on = AutoBackupToServer();
                }
                if (on) {
                    data::FlushGlobalSettings();
                } else {
                    SetSaveOnlyToServerQuietly(false);
                    AutoMode = false;
                    fw::ShowMessage("The save only to server option has been turned off, since saving a backup file "
                                    "failed.");
                }
            }
        }
    } else if (g.SOTOS) {
        if (!data::AskYesNo("Are you sure you want to turn this option off?  Your data will be saved to this local "
                            "computer."))
            SetSaveOnlyToServerQuietly(true);
    }
    g.SOTOS = SaveOnlyToServer->Checked();
    data::FlushGlobalSettings();
}

}  // namespace shell
