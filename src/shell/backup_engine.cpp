// The backup side of the engine: the TRANSFER folder, the manifest and its member names, the
// archive, the disk target, and the readers of the server's backup list and download. The
// restore side is in backup_restore.cpp.
#include "shell/backup_engine.h"

#include <algorithm>
#include <memory>

#include "data/common_helpers.h"
#include "data/date_routines.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "data/server_replies.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/streams.h"
#include "zip/components.h"

namespace shell {

bool BackupSucceeded = false;
bool BackupRetrieved = false;

namespace {

// The document indexes in manifest and archive order.
data::FileIoObj* const kManifestIndexes[] = {&data::TestIndex, &data::GbooksIndex, &data::ReportsIndex,
                                             &data::DriversIndex, &data::LessonsIndex};
const char* const kManifestSections[] = {"TEST", "GBOOKS", "REPORTS", "DRIVERS", "LESSONS"};

std::vector<TBackupMember> lastMembers;
// The password the last archive was built with, so it can be read back for its check.
std::string lastPassword;

}  // namespace

std::string TransferFolder() { return data::ProgramFolder() + "TRANSFER/"; }
std::string TransferManifestPath() { return TransferFolder() + kManifestMember; }
std::string TransferArchivePath() { return TransferFolder() + "BACKUP.CLB"; }
std::string TransferManifestCopyPath() { return TransferFolder() + "BACKUPS.CLB"; }

void EmptyTransferFolder() {
    const std::string folder = TransferFolder();
    fw::ForceDirectories(folder);
    for (const fw::TSearchRec& f : fw::FindFiles(folder + "*", 0)) fw::DeleteFile(folder + f.Name);
}

int32_t PackedToday() {
    int d = 0, m = 0, y = 0;
    data::TodayDMY(d, m, y);
    if (y < 1980 || y > 2107) return 0;
    const uint32_t date = (static_cast<uint32_t>(y - 1980) << 9) | (static_cast<uint32_t>(m) << 5) | static_cast<uint32_t>(d);
    return static_cast<int32_t>(date << 16);
}

bool IsSafeMemberName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find_first_of("/\\:") != std::string::npos) return false;
    if (name.find('\0') != std::string::npos) return false;
    return fw::IsSafeRelativePath(name);
}

std::string UniqueMemberName(const std::string& file, const std::set<std::string>& used) {
    const std::string base = fw::UpperCase(fw::ExtractFileName(file));
    if (!used.count(base)) return base;
    for (int n = 1;; ++n) {
        const std::string candidate = "F" + fw::IntToStr(n) + base;
        if (!used.count(candidate)) return candidate;
    }
}

std::vector<TBackupMember> WriteBackupManifest(const std::string& path, const std::string& name) {
    fw::DeleteFile(path);
    data::TMemIniFile manifest(path);
    manifest.WriteString("BACKUP", "CNAME", name);
    manifest.WriteString("BACKUP", "CTIME", fw::IntToStr(PackedToday()));
    data::SaveGlobalSettings(manifest);

    std::vector<TBackupMember> members;
    // The manifest itself is the archive's first member, so no document may take its name.
    std::set<std::string> used{kManifestMember};
    for (size_t i = 0; i < std::size(kManifestIndexes); ++i) {
        const data::FileIoObj& index = *kManifestIndexes[i];
        const std::string section = kManifestSections[i];
        const int count = data::IndexEntryCount(index);
        manifest.WriteString(section, "NT", fw::IntToStr(count));
        for (int k = 1; k <= count; ++k) {
            std::string file, comment, display;
            data::GetIndexEntry(index, k, file, comment, display);
            const std::string disk = file.empty() ? std::string() : fw::ResolvePathNoCase(file);
            const std::string member = UniqueMemberName(file, used);
            used.insert(member);
            const bool exists = !disk.empty() && fw::FileExists(disk);
            const std::string entry = section + fw::IntToStr(k);
            manifest.WriteString(entry, "FN", member);
            data::WriteEscapedString(manifest, entry, "N", display);
            data::WriteEscapedString(manifest, entry, "C", comment);
            manifest.WriteString(entry, "D", fw::IntToStr(exists ? fw::FileAge(disk) : -1));
            if (exists && fw::FileSize(disk) > 0) members.push_back({disk, member});
        }
    }
    manifest.UpdateFile();
    return members;
}

std::string ChooseBackupPassword() {
    if (!data::AskYesNo("Do you want to password encrypt this backup file?")) return {};
    for (;;) {
        std::string first, second;
        if (!AskBackupPassword("Enter the password to use:", first) || first.empty()) return {};
        if (!AskBackupPassword("Enter the password again to verify:", second)) return {};
        if (first == second) return first;
        fw::ShowMessage("You did not type the same password.  Please try again.");
    }
}

const std::vector<TBackupMember>& LastBackupMembers() { return lastMembers; }

bool VerifyBackupArchive() {
    zip::TArUnZipper unzipper;
    // A password question here means the archive is not what was built; it fails.
    unzipper.OnNeedPassword = [](void*, std::string& password) { password.clear(); };
    try {
        unzipper.SetFileName(TransferArchivePath());
        unzipper.SetPassword(lastPassword);
        zip::TArZipArchive* archive = unzipper.Archive();
        if (!archive || archive->Count() != static_cast<int>(lastMembers.size()) + 1) return false;
        if (archive->ItemList.IndexOfName(kManifestMember) < 0) return false;
        for (const TBackupMember& m : lastMembers)
            if (archive->ItemList.IndexOfName(m.Member) < 0) return false;
        const bool ok = unzipper.TestFiles("*") == 0;
        unzipper.CloseArchive();
        return ok;
    } catch (const std::exception&) {
        return false;
    }
}

bool BuildBackupArchive(const std::string& name, bool askPassword) {
    lastMembers.clear();
    lastPassword.clear();
    const std::string archivePath = TransferArchivePath();
    fw::DeleteFile(archivePath);
    fw::DeleteFile(TransferManifestCopyPath());
    EmptyTransferFolder();
    std::vector<TBackupMember> members;
    try {
        members = WriteBackupManifest(TransferManifestPath(), name);
    } catch (const fw::Exception&) {
        return false;
    }
    const std::string password = askPassword ? ChooseBackupPassword() : std::string();

    bool ok = true;
    {
        zip::TArZipper zipper;
        try {
            zipper.SetStoreOptions(zip::soStripDrive | zip::soStripPath | zip::soRemoveDots);
            zipper.SetFileName(archivePath);
            zipper.SetPassword(password);
            zip::TArZipArchive& archive = *zipper.Archive();
            archive.AutoSave = false;
            auto manifest = archive.NewItem(TransferManifestPath());
            manifest->SetFileName(kManifestMember);
            archive.AddItem(std::move(manifest));
            // Each document goes in under its manifest name, so a repeated file name does not
            // take the place of the first and the restore finds every member.
            for (const TBackupMember& m : members) {
                auto item = archive.NewItem(m.Path);
                item->SetFileName(m.Member);
                archive.AddItem(std::move(item));
            }
            zipper.Save();
            ok = zipper.FailureCount() == 0 && zipper.Count() == static_cast<int>(members.size()) + 1;
        } catch (const std::exception&) {
            ok = false;
        }
        try {
            zipper.CloseArchive();
        } catch (const std::exception&) {
            ok = false;
        }
        zipper.SetPassword("");
    }
    if (!ok) {
        fw::DeleteFile(archivePath);
        return false;
    }
    if (!data::CopyFileChecked(TransferManifestPath(), TransferManifestCopyPath())) {
        fw::DeleteFile(archivePath);
        return false;
    }
    lastMembers = std::move(members);
    lastPassword = password;
    return true;
}

std::string DiskBackupTarget(const std::string& folder, bool& taken) {
    const std::string base = fw::IncludeTrailingPathDelimiter(folder);
    taken = false;
    std::string target = base + "BACKUP.CLB";
    for (int n = 1; fw::FileExists(target) && n <= 9998; ++n) target = base + "BACKUP" + fw::IntToStr(n) + ".CLB";
    taken = fw::FileExists(target);
    return target;
}

TBackupDownload ParseBackupReply(const std::string& reply) {
    TBackupDownload out;
    // Each region is decoded whole, so an escape is never cut in two.
    int region = 0;
    size_t start = 0;
    for (size_t i = 0; i <= reply.size(); ++i) {
        if (i < reply.size() && reply[i] != '\t') continue;
        const char* p = reply.data() + start;
        const size_t n = i - start;
        if (region == 1) out.Manifest = data::DecodePercentText(p, n);
        else if (region == 3) out.Archive = data::DecodePercentText(p, n);
        else if (region == 5 && n >= 7 && std::string(p, 7) == "SUCCESS") out.Retrieved = true;
        ++region;
        start = i + 1;
        if (region > 5) break;
    }
    return out;
}

bool ReadBackupReply(const std::string& reply, const std::string& manifestFile, const std::string& archiveFile) {
    BackupRetrieved = false;
    const TBackupDownload d = ParseBackupReply(reply);
    if (!d.Retrieved) {
        fw::DeleteFile(manifestFile);
        fw::ShowMessage("Did not retrieve file.");
        return false;
    }
    if (!fw::WriteFileAtomic(manifestFile, d.Manifest) || !fw::WriteFileAtomic(archiveFile, d.Archive)) {
        fw::DeleteFile(manifestFile);
        fw::ShowMessage("Error trying to save data.");
        return false;
    }
    BackupRetrieved = true;
    return true;
}

void ScanReplyRecords(const std::string& reply, const std::function<void(int line, const std::string& text)>& visit) {
    int line = -1;  // the line within the current record; -1 before the first record
    auto each = [&](const std::string& text, int) {
        if (text == "-------------") {
            line = 0;
        } else if (line >= 0) {
            visit(++line, text);
        }
        return true;
    };
    const data::TReplyScan scan = data::ScanReplyData(reply, each);
    // A last line that no line break ended still counts.
    if (!scan.Rest.empty()) each(scan.Rest, 0);
}

std::vector<TServerBackup> ParseBackupList(const std::string& reply) {
    std::vector<TServerBackup> out;
    int32_t number = 0;
    ScanReplyRecords(reply, [&](int line, const std::string& text) {
        if (line == 1) number = data::SafeStrToInt(text);
        else if (line == 2) out.push_back({number, text});
    });
    return out;
}

}  // namespace shell
