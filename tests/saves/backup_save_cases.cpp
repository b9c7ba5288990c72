// The saves of backup and restore: a restored document replacing the local copy, and a backup
// downloaded from the server replacing the archive in TRANSFER.
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "data/grade_scales.h"
#include "save_cases.h"
#include "shell/backup_engine.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace saves {
namespace {

using testsupport::WriteFile;

struct BackupRun : DataRun {
    explicit BackupRun(const std::string& home) : DataRun(home) { shell::EmptyTransferFolder(); }
    ~BackupRun() override { shell::RestoreLists = shell::TRestoreLists{}; }
};

// The backup's copy of an exam replaces the older one on disk.
struct RestoredDocumentRun : BackupRun {
    explicit RestoredDocumentRun(const std::string& home) : BackupRun(home) {
        WriteFile(File(), "[Main]\r\nTestName=Old Quiz\r\n");
        WriteFile(shell::TransferFolder() + "QUIZ.TST", "[Main]\r\nTestName=Quiz From Backup\r\nQ1=What is 7 x 8?\r\n");
        shell::RestoreLists.Of(1).push_back({"QUIZ.TST", "Quiz", "", 0, true});
    }
    std::string File() const override { return Home + "TEST/QUIZ.TST"; }
    std::string Folder() const override { return Home + "TEST/"; }
    bool Save() override {
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        return shell::RestoreDocuments(1, false) == 0;
    }
};

// A backup downloaded from the server replaces the one fetched before.
struct BackupDownloadRun : BackupRun {
    explicit BackupDownloadRun(const std::string& home) : BackupRun(home) {
        WriteFile(File(), "PK old archive");
    }
    std::string File() const override { return shell::TransferArchivePath(); }
    std::string Folder() const override { return shell::TransferFolder(); }
    bool Save() override {
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        std::string archive;
        for (int i = 0; i < 60; ++i) archive += "%" + std::string(i % 2 ? "4B" : "50");
        const std::string reply = "\t%5BBACKUP%5D%0D%0ACNAME%3DX\t\r\n\t" + archive + "\t\r\n\tSUCCESS\r\n\t";
        return !shell::ReadBackupReply(reply, shell::TransferManifestPath(), File());
    }
};

template <class Run>
SaveCase BackupCase(const std::string& name, std::vector<std::string> keptAfterFailure = {}) {
    return {name, [](const std::string& home) -> std::unique_ptr<SaveRun> { return std::make_unique<Run>(home); },
            std::move(keptAfterFailure)};
}

}  // namespace

std::vector<SaveCase> BackupSaveCases() {
    return {
        BackupCase<RestoredDocumentRun>("RestoredDocument"),
        // the manifest comes first; a download cut before its archive leaves the new manifest
        BackupCase<BackupDownloadRun>("BackupDownload", {"BSETUP.BSE"}),
    };
}

}  // namespace saves
