// The restore side of the engine: the restore lists read from a manifest, the extraction of
// the archive with its password questions, and the restore of documents and grade scales.
#include <algorithm>
#include <functional>
#include <memory>

#include "data/common_helpers.h"
#include "data/damaged_documents.h"
#include "data/grade_scales.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/setup_file.h"
#include "data/text_utils.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "shell/backup_engine.h"
#include "shell/main_window.h"
#include "zip/components.h"

namespace shell {

TRestoreLists RestoreLists;

namespace {

struct TCategory {
    const char* Caption;
    const char* Section;  // the manifest's index section and the document folder
    data::FileIoObj* Index;
    const char* Plural;   // what its entries are, in a message
    const char* Kind;     // what one is
};
// Categories 1..5 in the order of the restore window's pages.
const TCategory kCategories[] = {
    {"Exams", "TEST", &data::TestIndex, "exams", "test"},
    {"Gradebooks", "GBOOKS", &data::GbooksIndex, "classes", "class"},
    {"Reports", "REPORTS", &data::ReportsIndex, "reports", "report"},
    {"Lessons", "LESSONS", &data::LessonsIndex, "lesson planners", "lesson planner"},
    {"Import/Export Drivers", "DRIVERS", &data::DriversIndex, "import/export drivers", "driver"},
};

// The password state of one restore: requests counted, given up, failed; and the password
// that opened the archive, kept for the next extraction of the same archive.
struct TPasswordState {
    int Requests = 0;
    bool Answered = false;  // asked once: the next request gives up
    bool GivenUp = false;
    bool Failed = false;
    std::string Password;
} Pw;

// The numbers of the records prefix<k> a manifest lists under the count section/key. A count
// bounds its records: records 1 to the count are read (the count bounded by what the manifest
// can hold, so a huge one costs nothing). A count that is missing or no number while records
// are there is damage: the records present are read, and check says so.
std::vector<int64_t> ManifestRecords(data::TCustomIniFile& manifest, const std::string& section, const std::string& key,
                                     const std::string& prefix, const std::string& plural, data::TDocumentCheck& check) {
    const std::string text = fw::Trim(manifest.ReadString(section, key, ""));
    int32_t stated = 0;
    std::vector<int64_t> records;
    if (data::TryParseInt32(text, stated)) {
        std::vector<std::string> sections;
        manifest.ReadSections(sections);
        const int count = std::clamp<int32_t>(stated, 0, static_cast<int32_t>(sections.size()));
        for (int k = 1; k <= count; ++k) records.push_back(k);
        return records;
    }
    records = data::SectionNumbers(manifest, prefix, 1);
    if (records.empty()) return records;
    if (!text.empty()) check.Found("its count of " + plural + " cannot be read");
    check.Counted(plural, false, 0, static_cast<int64_t>(records.size()), records.back());
    return records;
}

// Whether a local entry of the index has a file named member whose time is at least stamp.
bool LocalCopyIsCurrent(const data::FileIoObj& index, const std::string& member, int32_t stamp) {
    const int count = data::IndexEntryCount(index);
    for (int k = 1; k <= count; ++k) {
        std::string file, comment, name;
        data::GetIndexEntry(index, k, file, comment, name);
        if (file.empty() || !fw::SameText(fw::ExtractFileName(file), member)) continue;
        const std::string disk = fw::ResolvePathNoCase(file);
        if (fw::FileExists(disk) && fw::FileAge(disk) >= stamp) return true;
    }
    return false;
}

void ReadManifestIndex(data::TCustomIniFile& manifest, int category, data::TDocumentCheck& check) {
    std::vector<TRestoreItem>& items = RestoreLists.Of(category);
    const TCategory& c = kCategories[category - 1];
    for (const int64_t k : ManifestRecords(manifest, c.Section, "NT", c.Section, c.Plural, check)) {
        const std::string entry = c.Section + fw::IntToStr(k);
        TRestoreItem item;
        item.Member = manifest.ReadString(entry, "FN", "");
        // A name that would lead out of the document folder is never offered.
        if (!IsSafeMemberName(item.Member)) continue;
        item.Name = data::ReadEscapedString(manifest, entry, "N", "Name N/A");
        item.Comment = data::ReadEscapedString(manifest, entry, "C", "");
        const int32_t stamp = data::SafeStrToInt(manifest.ReadString(entry, "D", "0"));
        item.Checked = !LocalCopyIsCurrent(*c.Index, item.Member, stamp);
        items.push_back(std::move(item));
    }
}

void ReadManifestGradeScales(data::TCustomIniFile& manifest, bool autoMode, data::TDocumentCheck& check) {
    std::vector<TRestoreItem>& items = RestoreLists.Of(kScaleCategory);
    for (const int64_t i : ManifestRecords(manifest, "GSH", "NGS", "GSH", "grade scales", check)) {
        const std::string sec = "GSH" + fw::IntToStr(i);
        TRestoreItem item;
        item.Name = manifest.ReadString(sec, "NAM", "Name N/A");
        const int32_t stamp = data::SafeStrToInt(manifest.ReadString(sec, "CTIME", fw::IntToStr(data::DosDateTimeNow())));
        // Class-owned scales ("~" names) are not the teacher's to pick; they come back only
        // with a full restore.
        if (!item.Name.empty() && item.Name[0] == '~' && !autoMode) continue;
        item.Scale = static_cast<int32_t>(i);
        item.Checked = true;
        const data::ScaleSetType& set = data::GlobalScales;
        for (size_t s = 0; s < set.ScaleNames.size(); ++s)
            if (fw::SameText(set.ScaleNames[s], item.Name) && set.Scales[s].ChangeStamp >= stamp) item.Checked = false;
        items.push_back(std::move(item));
    }
}

// A copy that replaces target in one step and keeps the source's time; the teacher is told
// when it fails.
bool RestoreCopy(const std::string& source, const std::string& target) {
    if (fw::CopyFile(source, target, false, true)) return true;
    fw::ShowMessage("Error trying to create [" + target + "]");
    fw::ShowMessage("Copy Failed From [" + source + "]");
    return false;
}

void RegisterRestored(data::FileIoObj& index, const std::string& target, const TRestoreItem& item) {
    if (data::FindIndexEntryByFile(index, target) == -1) data::AddIndexEntry(index, target, item.Name, item.Comment);
}

}  // namespace

const char* RestoreCategoryCaption(int category) {
    if (category == kScaleCategory) return "Grade Scales";
    if (category < 1 || category > kScaleCategory) return "";
    return kCategories[category - 1].Caption;
}

bool TRestoreLists::AnyChecked(int category) const {
    const std::vector<TRestoreItem>& items = Items[category - 1];
    return std::any_of(items.begin(), items.end(), [](const TRestoreItem& i) { return i.Checked; });
}

void LoadRestoreListsFrom(data::TCustomIniFile& manifest, bool autoMode) {
    RestoreLists = TRestoreLists{};
    data::TDocumentCheck check;
    for (int c = 1; c < kScaleCategory; ++c) ReadManifestIndex(manifest, c, check);
    ReadManifestGradeScales(manifest, autoMode, check);
    if (!check.Damaged()) return;
    const std::string file = manifest.FileName().empty() ? std::string(kManifestMember) : manifest.FileName();
    fw::ShowMessage("The list of files of this backup (" + file + ") is damaged: " + check.Why +
                    ".  What could be read is offered: " + check.WhatWasRead + ".");
}

void LoadRestoreLists(bool autoMode) {
    try {
        data::TMemIniFile manifest(TransferManifestPath());
        LoadRestoreListsFrom(manifest, autoMode);
    } catch (const fw::Exception&) {
        RestoreLists = TRestoreLists{};
    }
}

void ForgetRestorePassword() { Pw = TPasswordState{}; }

namespace {

// Opens TRANSFER/BACKUP.CLB in the unzipper and runs work on it when it holds at least one
// member (a backup always holds its manifest), then closes it; false when the archive is
// missing, unreadable or empty, or when work fails or raises.
bool WithBackupArchive(zip::TArUnZipper& unzipper, const std::function<bool()>& work) {
    const std::string archive = TransferArchivePath();
    if (!fw::FileExists(archive)) return false;
    bool ok = false;
    try {
        unzipper.SetFileName(archive);
        ok = unzipper.Archive() && unzipper.Count() > 0 && work();
    } catch (const std::exception&) {
        ok = false;
    }
    try {
        unzipper.CloseArchive();
    } catch (const std::exception&) {
    }
    return ok;
}

// A password request of this restore: the teacher is asked once; the request after an answer
// (or the fourth) gives up with the empty password, so a wrong password is not asked again.
void AnswerPasswordRequest(std::string& password) {
    if (Pw.Answered) Pw.GivenUp = true;
    if (Pw.GivenUp) {
        password.clear();
        Pw.Failed = true;
        return;
    }
    if (++Pw.Requests >= 4) {
        Pw.GivenUp = true;
        Pw.Failed = true;
        password.clear();
        return;
    }
    Pw.Failed = false;
    const bool ok = AskBackupPassword("Enter the password for this file:", password);
    if (!ok) password.clear();
    // One answer per restore: a wrong password is not asked again.
    Pw.Answered = true;
}

bool HasEncryptedMember(const zip::TArArchive& archive, const std::string& mask) {
    for (int i = 0; i < archive.Count(); ++i)
        if (archive.Items(i)->IsEncrypted() && archive.Items(i)->MatchesMask(mask)) return true;
    return false;
}

}  // namespace

bool ExtractBackupMembers(const std::string& mask) {
    Pw.Requests = 0;
    Pw.Answered = false;
    Pw.GivenUp = false;
    Pw.Failed = false;
    zip::TArUnZipper unzipper;
    unzipper.OnNeedPassword = [](void*, std::string& password) { AnswerPasswordRequest(password); };
    unzipper.OnProcessItemFailure = [](void*, zip::TArArchiveItem* item, zip::TArProcessType, zip::TArErrorClass,
                                       int32_t code) {
        // The password check is one byte: about one wrong password in 256 passes it and the
        // member's data then fail to inflate or to match their CRC. With the answer given in
        // this restore that is the wrong password, and it ends the restore as one does.
        const bool dataError = code == zip::arMsgInflateBlock || code == zip::arMsgBadCRC;
        if (Pw.Answered && dataError && item && item->IsEncrypted()) Pw.GivenUp = true;
        if (!Pw.GivenUp) fw::ShowMessage(zip::ArStrings().GetString(code));
        Pw.Failed = true;
    };
    return WithBackupArchive(unzipper, [&] {
        // A backup is never encrypted with the empty password, yet its one-byte check lets
        // the empty one pass for about one member in 256, whose data then fail their CRC with
        // nobody asked. So a restore that holds no password asks for it before it extracts an
        // encrypted member, as the member itself would have asked.
        std::string password = Pw.Password;
        if (password.empty() && HasEncryptedMember(*unzipper.Archive(), mask)) AnswerPasswordRequest(password);
        unzipper.SetPassword(password);
        unzipper.SetBaseDirectory(TransferFolder());
        unzipper.ExtractFiles(mask);
        const bool ok = unzipper.FailureCount() == 0 && !Pw.Failed;
        if (ok) Pw.Password = unzipper.Password();
        return ok;
    });
}

bool BackupArchiveReadable() {
    zip::TArUnZipper unzipper;
    return WithBackupArchive(unzipper, [] { return true; });
}

int RestoreDocuments(int category, bool autoMode) {
    const TCategory& c = kCategories[category - 1];
    const std::string folder = data::ProgramFolder() + c.Section + "/";
    fw::ForceDirectories(folder);
    int restored = 0;
    for (const TRestoreItem& item : RestoreLists.Of(category)) {
        if (!autoMode && !item.Checked) continue;
        if (!IsSafeMemberName(item.Member)) continue;
        const std::string source = TransferFolder() + item.Member;
        // Member names are upper-cased in the archive; the document already on disk under the
        // same name in another letter case is the one restored, so its index entry keeps
        // pointing at the restored file and the newer-file question sees it.
        const std::string target = fw::FindFileNoCase(folder, item.Member);
        if (!fw::FileExists(source)) continue;
        // The window's next save would write its own copy over the restored file.
        const std::string window = data::WindowHoldingDocument(target);
        if (!window.empty()) {
            fw::ShowMessage(data::OpenInWindowText("restore it", c.Kind, item.Name, window, "restore it again"));
            continue;
        }
        if (autoMode && fw::FileExists(target) && fw::FileTimeUnix(source) < fw::FileTimeUnix(target)) {
            if (!data::AskYesNo("The file " + target + " on disk is newer than the file retrieved. " +
                                "Are you sure you want to over-write this file?")) {
                RegisterRestored(*c.Index, target, item);
                continue;
            }
        }
        if (!RestoreCopy(source, target)) continue;
        ++restored;
        RegisterRestored(*c.Index, target, item);
    }
    return restored;
}

int RestoreGradeScales(data::TCustomIniFile& manifest, bool autoMode) {
    data::ScaleSetType& set = data::GlobalScales;
    int restored = 0;
    for (const TRestoreItem& item : RestoreLists.Of(kScaleCategory)) {
        if (item.Scale < 1 || (!autoMode && !item.Checked)) continue;
        ++restored;
        const std::string sec = "GSH" + fw::IntToStr(item.Scale);
        const std::string name = manifest.ReadString(sec, "NAM", "");
        for (int s = static_cast<int>(set.ScaleNames.size()); s >= 1; --s)
            if (fw::SameText(set.ScaleNames[static_cast<size_t>(s - 1)], name)) {
                data::DeleteGradeScale(set, s);
                break;
            }
        data::AddGradeScale(set, name);
        const int n = static_cast<int>(set.Scales.size());
        // No more steps than the section has lines for.
        std::vector<std::string> keys;
        manifest.ReadSection(sec, keys);
        const int steps = std::clamp(data::SafeStrToInt(manifest.ReadString(sec, "NS", "0")), 0,
                                     static_cast<int>(keys.size()));
        for (int j = 1; j <= steps; ++j) {
            const std::string k = "NS" + fw::IntToStr(j);
            data::AddGradeDescription(set, n, manifest.ReadString(sec, k + "GD", ""),
                                      data::SafeStrToFloat(manifest.ReadString(sec, k + "GM", "0")),
                                      data::SafeStrToFloat(manifest.ReadString(sec, k + "GC", "0")),
                                      data::SafeStrToInt(manifest.ReadString(sec, k + "SPS", "")),
                                      manifest.ReadString(sec, k + "MUL", ""),
                                      data::SafeStrToFloat(manifest.ReadString(sec, k + "GTA", "0")),
                                      data::SafeStrToInt(manifest.ReadString(sec, k + "GCL", "0")));
        }
        // The scale keeps its owner, kind and stamp, so a class's own scale still belongs to
        // its class after the restore.
        set.ScaleOwners.back() = data::SafeStrToInt(manifest.ReadString(sec, "CUSTS", "-1"));
        set.Scales.back().GPAScale = manifest.ReadBool(sec, "GPA4S", false);
        set.Scales.back().ChangeStamp =
            data::SafeStrToInt(manifest.ReadString(sec, "CTIME", fw::IntToStr(data::DosDateTimeNow())));
    }
    data::FlushGlobalSettings();
    return restored;
}

std::string RestoreCompleteText(int files, int scales) {
    return "Restore complete.  " + fw::IntToStr(files) + " file" + (files == 1 ? " has " : "s have ") +
           "been restored and " + fw::IntToStr(scales) + " gradescale" + (scales == 1 ? "" : "s") + ".";
}

bool RunRestore(bool autoMode) {
    if (!ExtractBackupMembers("*.*")) {
        fw::ShowMessage("Restore Failed...");
        return false;
    }
    std::unique_ptr<data::TMemIniFile> manifest;
    try {
        manifest = std::make_unique<data::TMemIniFile>(TransferManifestPath());
    } catch (const fw::Exception&) {
        fw::ShowMessage("Restore Failed...");
        return false;
    }
    if (autoMode) {
        data::globalsetuptype& g = data::GlobalSetup;
        auto text = [&](const char* key, const char* def) {
            return data::ReadEscapedString(*manifest, "GLOBALSETUP", key, def);
        };
        g.WN = data::TrimRightBlanks(fw::UpperCase(text("WN", "")));
        g.WP = data::TrimRightBlanks(fw::UpperCase(text("WP", "")));
        g.FN = text("FN", "");
        g.EM = text("EM", "");
        g.A1 = text("A1", "");
        g.A2 = text("A2", "");
        g.A3 = text("A3", "");
        g.A4 = text("A4", "");
        g.SCHN = text("SCHN", "School Name");
        g.SCHL = text("SCHL", "School Location");
        g.VERQ = text("VERQ", "Where were you born?");
        g.VERA = text("VERA", "");
    }
    int files = 0;
    for (int c = 1; c < kScaleCategory; ++c) files += RestoreDocuments(c, autoMode);
    const int scales = RestoreGradeScales(*manifest, autoMode);
    fw::ShowMessage(RestoreCompleteText(files, scales));
    data::FlushGlobalSettings();
    if (TheMainForm) TheMainForm->UiNotebook1PageChanged();
    return true;
}

}  // namespace shell
