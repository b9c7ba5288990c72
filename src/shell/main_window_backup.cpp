// The main window's Server/Backup page: backup to the server (PBACK) or to a folder on disk,
// the list of backups on the server (GETRLIST) and the download of one (GETRFILE), restore
// from a backup file on disk, and the restore window that follows both. The archive and the
// restore itself are the backup engine's.
#include "controls/url_label.h"
#include "controls/version_info.h"
#include "data/common_helpers.h"
#include "data/server_ports.h"
#include "data/server_replies.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "data/util_library.h"
#include "framework/core/datetime.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/widgets/stdctrls.h"
#include "shell/backup_engine.h"
#include "shell/main_window.h"
#include "shell/shell_commands.h"
#include "shell/restore_form.h"

namespace shell {

void TTheMainForm::BuildBackupPage() {
    fw::TWinControl* p = BackupName->Parent();
    RadioButton1 = PlaceControl<fw::TRadioButton>(this, p, "RadioButton1", "All Files", 360, 38, 100, 17);
    RadioButton1->SetChecked(true);
    StartBackupButton = PlaceControl<fw::TButton>(this, p, "StartBackupButton", "Start Backup", 12, 70, 160, 25);
    StartBackupButton->OnClick = [this](fw::TObject*) { StartBackupButtonClick(); };
    BackupToDisk = PlaceControl<fw::TButton>(this, p, "BackupToDisk", "Backup to Disk", 184, 70, 160, 25);
    BackupToDisk->OnClick = [this](fw::TObject*) { BackupToDiskClick(); };
    RestoreLB = PlaceControl<fw::TListBox>(this, p, "RestoreLB", "", 12, 110, 332, 180);
    RestoreLB->SetVisible(false);
    RestoreLB->OnDblClick = [this](fw::TObject*) { RestoreButtonClick(); };
    RestoreButton = PlaceControl<fw::TButton>(this, p, "RestoreButton", "Receive List Of Files On Server", 12, 300, 220, 25);
    RestoreButton->OnClick = [this](fw::TObject*) { RestoreButtonClick(); };
    RestoreFromDisk = PlaceControl<fw::TButton>(this, p, "RestoreFromDisk", "Restore from Disk", 244, 300, 140, 25);
    RestoreFromDisk->OnClick = [this](fw::TObject*) { RestoreFromDiskClick(); };
    UiURL2 = new controls::TUiURL(this);
    UiURL2->SetName("UiURL2");
    UiURL2->SetParent(p);
    UiURL2->SetLeft(30);
    UiURL2->SetTop(400);
    UiURL2->SetCaption("Click here for more information about this option");
    UiURL2->OnClick = [this](fw::TObject*) { UiURL2Click(); };
    SaveOnlyToServer->OnClick = [this](fw::TObject*) { SaveOnlyToServerClick(); };
}

std::string TTheMainForm::BackupNameText() const {
    std::string name = fw::Trim(BackupName->Text());
    if (name.empty()) name = "Backup " + fw::DateToStr(fw::Date());
    return name;
}

void TTheMainForm::StartBackupButtonClick() {
    BackupSucceeded = false;
    if (!AccountReady()) return;
    const std::string name = BackupNameText();
    ShowTransferStatus("Creating Backup File....");
    BuildBackupArchive(name);
    if (!fw::FileExists(TransferArchivePath())) {
        HideTransferStatus();
        fw::ShowMessage("Error trying to create backup file...");
        return;
    }
    const std::string body = "FORMMODE=PBACK&" + data::ServerAuthFields() + "&TDATA=" +
                             data::EncodeFileForPost(TransferArchivePath()) + "&SDATA=" +
                             data::EncodeFileForPost(TransferManifestCopyPath()) + "&FNAME=" +
                             data::EscapeFormValue(name);
    bool posted = false;
    const std::string reply = data::PostRequest(body, "Sending backup files to Server", true, &posted);
    HideTransferStatus();
    if (posted) {
        data::HandleActionReply(reply);
        BackupSucceeded = data::LastCallSucceeded;
    }
    // Only a backup the server took counts as made, so a failed one keeps the exit reminder;
    // the archive made for it goes.
    if (BackupSucceeded) {
        data::GlobalSetup.LBAKUD = data::TodayText();
        data::FlushGlobalSettings();
    } else {
        EmptyTransferFolder();
    }
    if (data::GlobalSetup.WR) {
        ShowTransferStatus("Loading Browser To Display Files On Server");
        data::OpenInBrowser(data::ServerPageUrl("TBAKMENU"));
        HideTransferStatus();
    }
}

void TTheMainForm::BackupToDiskClick() {
    UtBrowser1->SetCaption("Please select the location for the backup file.");
    if (!UtBrowser1->Execute()) {
        fw::ShowMessage("Backup Aborted!");
        return;
    }
    const std::string folder = UtBrowser1->SelectedFolder();
    const std::string name = BackupNameText();
    if (!BuildBackupArchive(name) || !fw::FileExists(TransferArchivePath())) {
        fw::ShowMessage("Error trying to create backup file.");
        return;
    }
    bool taken = false;
    const std::string target = DiskBackupTarget(folder, taken);
    if (taken) {
        fw::ShowMessage("Error... File " + target + " already exists...");
        return;
    }
    if (!data::AskYesNo("The following operation will create the following file on your computer: " + target +
                        ".  Are you sure you want this file?")) {
        fw::ShowMessage("Backup Aborted!");
        return;
    }
    const int rc = data::CopyFilePreservingDate(TransferArchivePath(), target);
    if (rc != 0) {
        fw::ShowMessage("Error copying file: " + fw::IntToStr(rc) +
                        ".  Please note that Tallibar does not currently split up files, so make sure there is "
                        "enough disk space.");
        return;
    }
    data::GlobalSetup.LBAKUD = data::TodayText();
    data::FlushGlobalSettings();
    fw::ShowMessage("Backup was a success!");
}

void TTheMainForm::RestoreButtonClick() {
    if (RestoreLB->Items().Count() == 0) {
        if (!AccountReady()) return;
        const std::string reply =
            data::PostRequest("FORMMODE=GETRLIST&" + data::ServerAuthFields(), "Retrieving List Of Files", false);
        data::ShowServerReply(reply);
        RestoreNumbers.clear();
        for (const TServerBackup& b : ParseBackupList(reply)) {
            RestoreLB->Items().Add(b.Name);
            RestoreNumbers.push_back(b.Number);
        }
        if (RestoreLB->Items().Count() > 0) {
            RestoreButton->SetCaption("Retrieve File");
            RestoreLB->SetVisible(true);
            RestoreLB->SetItemIndex(0);
            fw::ShowMessage("File names have been retrieved.  You may now select a file to retreive and view the "
                            "contents of.");
        } else {
            RestoreButton->SetCaption("Receive List Of Files On Server");
            RestoreLB->SetVisible(false);
            fw::ShowMessage("Sorry, there are currently no files on the server.");
        }
        return;
    }
    const int selected = RestoreLB->ItemIndex();
    if (selected < 0) {
        fw::ShowMessage("Please select a file to transfer first.");
        return;
    }
    if (selected >= static_cast<int>(RestoreNumbers.size())) {
        fw::ShowMessage("Error [a] getting file");
        return;
    }
    RetrieveServerBackup(RestoreNumbers[static_cast<size_t>(selected)]);
}

void TTheMainForm::RetrieveServerBackup(int32_t number) {
    BackupRetrieved = false;
    if (!AccountReady()) return;
    const std::string reply = data::PostRequest(
        "FORMMODE=GETRFILE&" + data::ServerAuthFields() + "&FNUM=" + fw::IntToStr(number), "Retrieving File", false);
    // Files of an earlier restore must not be taken for members of this one.
    EmptyTransferFolder();
    ForgetRestorePassword();
    if (ReadBackupReply(reply, TransferManifestPath(), TransferArchivePath())) {
        // A download whose archive part is empty or damaged has nothing to restore.
        if (!BackupArchiveReadable()) {
            BackupRetrieved = false;
            EmptyTransferFolder();
            fw::ShowMessage("Restore Failed...");
            return;
        }
        ShowRestoreWindow(false);
    } else {
        data::HandleActionReply(reply.substr(0, reply.find('\t')));
    }
}

void TTheMainForm::ShowRestoreWindow(bool fromDisk) {
    LoadRestoreLists(false);
    RestoreForm->FillFromLists();
    RestoreForm->ShowModal();
    // The copies taken out of a backup on disk (decrypted when it had a password) are not left
    // behind in TRANSFER once the window has closed.
    if (fromDisk) EmptyTransferFolder();
}

void TTheMainForm::RestoreFromDiskClick() {
    fw::TFileDialogRequest request;
    request.Filter = "Backup Files (*.CLB)|*.CLB";
    request.DefaultExt = "CLB";
    if (!fw::OpenFileDialog(request)) return;
    const std::string file = request.FileName;
    if (!fw::FileExists(file)) {
        fw::ShowMessage("Sorry, " + file + " could not be found.");
        return;
    }
    EmptyTransferFolder();
    ForgetRestorePassword();
    if (data::CopyFilePreservingDate(file, TransferArchivePath()) != 0) {
        fw::ShowMessage("Error trying to restore file.  Restore aborted.");
        return;
    }
    // The password that opens the manifest is kept for the restore of the same archive, so
    // the teacher types it once.
    if (!ExtractBackupMembers(kManifestMember) || !fw::FileExists(TransferManifestPath())) {
        EmptyTransferFolder();
        fw::ShowMessage("Restore Failed...");
        return;
    }
    ShowRestoreWindow(true);
}

}  // namespace shell
