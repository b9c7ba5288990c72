#pragma once
// Backup and restore without the windows: the TRANSFER folder, the manifest BSETUP.BSE with
// its member names, the archive BACKUP.CLB (optionally password-encrypted), the target name
// of a backup to disk, the readers of the server's backup list and backup download, the
// restore lists filled from a manifest, and the restore itself (documents and grade scales).
// The windows (main window's Server/Backup page, restore window, password dialog) call these;
// the tests drive them as rows of data.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace data {
class TCustomIniFile;
}

namespace shell {

// ---- the TRANSFER folder ----
std::string TransferFolder();  // ProgramFolder() + "TRANSFER/"
std::string TransferManifestPath();      // TRANSFER/BSETUP.BSE
std::string TransferArchivePath();       // TRANSFER/BACKUP.CLB
std::string TransferManifestCopyPath();  // TRANSFER/BACKUPS.CLB
// Creates the folder when missing and deletes every file in it.
void EmptyTransferFolder();

inline constexpr const char* kManifestMember = "BSETUP.BSE";

// ---- process-wide marks ----
// The last "Start Backup" (or automatic backup) was accepted by the server.
extern bool BackupSucceeded;
// The last backup download ended with SUCCESS.
extern bool BackupRetrieved;

// ---- manifest ----
// Today at 00:00 as a packed file date-time (date in the high 16 bits).
int32_t PackedToday();
// A member name read from a manifest may be used as a file name in TRANSFER and in a
// document folder: not empty, no folder separator, no drive, not "." or "..".
bool IsSafeMemberName(const std::string& name);
// The member name of a document file: its name without folder, upper-cased; when that name
// is used already, the first free "F" + n + name.
std::string UniqueMemberName(const std::string& file, const std::set<std::string>& used);

struct TBackupMember {
    std::string Path;    // the document file
    std::string Member;  // its name in the archive and the manifest
};
// Writes the manifest of every document index, the settings and the grade scales to path;
// returns the listed files that exist and are not empty, in archive order. Raises when the
// file cannot be written.
std::vector<TBackupMember> WriteBackupManifest(const std::string& path, const std::string& name);

// The question "Do you want to password encrypt this backup file?" with its two entries;
// "" for no password.
std::string ChooseBackupPassword();
// The encryption-password dialog: false when cancelled; the entry upper-cased without
// trailing blanks.
bool AskBackupPassword(const std::string& prompt, std::string& password);

// Empties TRANSFER, writes the manifest, asks for a password (unless askPassword is false)
// and creates TRANSFER/BACKUP.CLB with the manifest first and every listed file under its
// member name, then copies the manifest to BACKUPS.CLB. False (and no archive) on failure.
bool BuildBackupArchive(const std::string& name, bool askPassword = true);
// The documents the last archive built holds.
const std::vector<TBackupMember>& LastBackupMembers();
// The last archive built reopens with the password it was built with, holds the manifest and
// every member of LastBackupMembers, and every member passes its check.
bool VerifyBackupArchive();

// The file a backup to disk writes in folder: BACKUP.CLB, else the first free BACKUP<n>.CLB
// (n up to 9998). taken is set when even BACKUP9998.CLB exists (that name is returned).
std::string DiskBackupTarget(const std::string& folder, bool& taken);

// ---- server replies ----
struct TBackupDownload {
    std::string Manifest;
    std::string Archive;
    bool Retrieved = false;
};
// The regions of a backup download: 1 the manifest, 3 the archive (both %XX-encoded), 5 the
// status ("SUCCESS" in its first seven bytes).
TBackupDownload ParseBackupReply(const std::string& reply);
// Writes the manifest and archive of a download; sets BackupRetrieved. A download without
// SUCCESS writes nothing, deletes the manifest file and says "Did not retrieve file.".
bool ReadBackupReply(const std::string& reply, const std::string& manifestFile, const std::string& archiveFile);

struct TServerBackup {
    int32_t Number = 0;
    std::string Name;
};
// The records of a list reply: inside its TAB regions a line "-------------" starts a record;
// visit gets each further line with its number in the record (from 1). Lines before the
// first record are skipped.
void ScanReplyRecords(const std::string& reply, const std::function<void(int line, const std::string& text)>& visit);
// The backups listed in a GETRLIST reply.
std::vector<TServerBackup> ParseBackupList(const std::string& reply);

// ---- restore ----
inline constexpr int kRestoreCategories = 6;  // 1..5 documents, 6 grade scales
inline constexpr int kScaleCategory = 6;
// The captions of the categories in the category list.
const char* RestoreCategoryCaption(int category);

struct TRestoreItem {
    std::string Member;
    std::string Name;
    std::string Comment;
    int32_t Scale = 0;  // the manifest scale number (grade scales only)
    bool Checked = false;
};
struct TRestoreLists {
    std::vector<TRestoreItem> Items[kRestoreCategories];  // category c at c - 1
    std::vector<TRestoreItem>& Of(int category) { return Items[category - 1]; }
    bool AnyChecked(int category) const;
};
extern TRestoreLists RestoreLists;

// Fills RestoreLists from the manifest (TRANSFER/BSETUP.BSE, or the store given).
void LoadRestoreLists(bool autoMode);
void LoadRestoreListsFrom(data::TCustomIniFile& manifest, bool autoMode);

// Extracts the members matching mask from TRANSFER/BACKUP.CLB into TRANSFER, asking for the
// password as needed; false when the archive is missing, unreadable or empty (a backup always
// holds its manifest), or any member failed.
bool ExtractBackupMembers(const std::string& mask);
// True when TRANSFER/BACKUP.CLB opens as an archive with at least one member.
bool BackupArchiveReadable();
// Forgets the password of the last restore (a new archive comes).
void ForgetRestorePassword();

// Restores the checked items (every item when autoMode) from TRANSFER: extracts the archive,
// takes the account fields from the manifest in autoMode, copies the documents, replaces the
// grade scales and reports the count. False when nothing could be restored ("Restore
// Failed...").
bool RunRestore(bool autoMode);
// The steps of RunRestore after the extraction, on a manifest already open; return counts.
int RestoreDocuments(int category, bool autoMode);
int RestoreGradeScales(data::TCustomIniFile& manifest, bool autoMode);
// "Restore complete.  1 file has been restored and 2 gradescales."
std::string RestoreCompleteText(int files, int scales);

}  // namespace shell
