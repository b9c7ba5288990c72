#include "data/setup_file.h"

#include <algorithm>
#include <filesystem>

#include "data/common_helpers.h"
#include "data/damaged_documents.h"
#include "data/grade_scales.h"
#include "data/ports.h"
#include "data/program_paths.h"
#include "data/text_utils.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/streams.h"

namespace data {

std::unique_ptr<TMemIniFile2> SetupFile;
globalsetuptype GlobalSetup;
FileIoObj TestIndex, GbooksIndex, ReportsIndex, DriversIndex, LessonsIndex;

namespace {

constexpr const char* kGlobal = "GLOBALSETUP";
// Bounds for counts read from a possibly damaged setup file.
constexpr int kMaxIndexEntries = 100000;
constexpr int kMaxStudentFields = 10000;

TMemIniFile2& Setup() {
    if (!SetupFile) SetupFile = TMemIniFile2::Create("TSETUP.TST");
    return *SetupFile;
}

std::string ReadText(const char* key, const std::string& def = "") {
    return ReadEscapedString(Setup(), kGlobal, key, def);
}

bool ReadFlag(const char* key) { return SafeStrToInt(ReadText(key, "0")) != 0; }

std::string CountSection(const FileIoObj& index) { return index.Prefix + "s"; }
std::string EntrySection(const FileIoObj& index, int n) { return index.Prefix + fw::IntToStr(n); }

void SetCount(const FileIoObj& index, int n) { Setup().WriteString(CountSection(index), "NT", fw::IntToStr(n)); }

// The damaged original of the setup file while it could not be kept beside it: until it is,
// nothing writes the file.
TDamagedOriginal& SetupOriginal() {
    static TDamagedOriginal original;
    return original;
}

std::string CurrentFileOf(const FileIoObj& index, bool& known) {
    known = true;
    if (index.Prefix == "DRIVERS") return CurrentDriverFile;
    if (index.Prefix == "REPORTS") return CurrentReportFile;
    if (index.Prefix == "GBOOKS") return CurrentClassFile;
    if (index.Prefix == "TEST") return CurrentTestFile;
    if (index.Prefix == "LESSONS") return LessonPlanner() ? LessonPlanner()->PlannerFile() : std::string();
    known = false;
    return {};
}

}  // namespace

// ---- the file itself ----

bool RecoverSetupFileFromBackups() {
    const std::string folder = ProgramFolder();
    const std::string setup = folder + "TSETUP.TST", bak1 = folder + "TSETUP1.BAK", bak2 = folder + "TSETUP2.BAK";
    if (fw::FileExists(bak1) && fw::FileExists(bak2)) {
        fw::ShowMessage("Detected a corrupted file, reverting to backup automatically....");
        std::string wanted, restored;
        bool ok = fw::ReadFileBytes(bak1, wanted) && CopyFileChecked(bak1, setup) &&
                  fw::ReadFileBytes(setup, restored) && restored == wanted;
        if (!ok) return false;
    }
    fw::DeleteFile(bak1);
    fw::DeleteFile(bak2);
    return true;
}

void OpenSetupFile() {
    RecoverSetupFileFromBackups();
    SetupOriginal().Forget();
    SetupFile = TMemIniFile2::Create("TSETUP.TST");
}

void CloseSetupFile() {
    if (!SetupFile) return;
    SaveGlobalSettings(*SetupFile);
    if (!SetupOriginal().KeepBeforeReplacing(SetupFile->FileName())) {
        SetupFile.reset();
        return;
    }
    TMemIniFile2::SaveAndFree(SetupFile);
}

void UpdateSetupFile() {
    if (!SetupFile || !SetupOriginal().KeepBeforeReplacing(SetupFile->FileName())) return;
    SetupFile->UpdateFile();
}

void RenumberSetupRecords(TMemIniFile& store) {
    RenumberRecords(store, "GSH", "NGS", "GSH", kMaxIndexEntries);
    for (const char* prefix : {"TEST", "GBOOKS", "REPORTS", "DRIVERS", "LESSONS"})
        RenumberRecords(store, std::string(prefix) + "s", "NT", prefix, kMaxIndexEntries);
}

bool CheckSetupFileAtStart(bool existed) {
    SetupOriginal().Forget();
    if (!existed || !SetupFile) return false;
    // The file as SetupFile read it is checked; its bytes are read again only when it is
    // damaged, as the original to keep.
    TDocumentFile doc;
    doc.Kind = TDocumentKind::dkSettings;
    doc.Path = SetupFile->FileName();
    doc.Check = CheckDocument(TDocumentKind::dkSettings, *SetupFile);
    // An empty file is what a start that ended before the settings were first written leaves
    // (the start creates the file empty): nothing in it could be lost.
    if (!doc.Check.Damaged() || !fw::ReadFileBytes(doc.Path, doc.Bytes) || doc.Bytes.empty()) return false;
    RenumberSetupRecords(*SetupFile);
    // The start writes the file before it ends, so the original is kept now, before anything
    // could write it; when it cannot be, the file is left as it is for the whole run.
    if (!KeepBeforeChanging(doc))
        SetupOriginal().HoldWhenDamaged(TDocumentKind::dkSettings, doc.Path, std::move(doc.Bytes), doc.Check);
    return true;
}

// ---- global settings ----

bool FontInstalled(const std::string& name) { return FontList() ? FontList()->Contains(name) : true; }

void LoadGlobalSettings() {
    globalsetuptype& g = GlobalSetup;
    g.SOTOS = ReadFlag("SOTOS");
    g.SOTOSL = ReadFlag("SOTOSL");
    g.SLOCF = false;
    g.PROXYIP = ReadText("PROXYIP");
    g.PROXYPORT = ReadText("PROXYPORT");
    g.CLASSID = SafeStrToInt(ReadText("CLASSID", "-1"));
    g.GBID = SafeStrToInt(ReadText("GBID", "0"));
    g.LPI = SafeStrToInt(ReadText("LPI", "0"));
    g.LCLL = ReadText("LCLL");
    g.LNRF = ReadText("LNRF");
    g.LEL = ReadText("LEL", "-1");
    g.WR = ReadFlag("WR");
    g.WRNI = ReadFlag("WRNI");
    if (g.CLASSID < 0) g.WR = false;
    g.WN = TrimRightBlanks(fw::UpperCase(ReadText("WN")));
    g.WP = TrimRightBlanks(fw::UpperCase(ReadText("WP")));
    // The date of the last backup is loaded too, so the age check at exit sees it.
    g.LBAKUD = ReadText("LBAKUD");
    g.FN = ReadText("FN");
    int32_t fs;
    // FS is read strictly; anything but 0 or 1, a damaged text included, means the product server.
    if (!TryParseInt32(fw::Trim(ReadText("FS", "1")), fs) || (fs != 0 && fs != 1)) fs = 1;
    g.FS = fs;
    g.EM = ReadText("EM");
    g.A1 = ReadText("A1");
    g.A2 = ReadText("A2");
    g.A3 = ReadText("A3");
    g.A4 = ReadText("A4");
    g.SCHN = ReadText("SCHN", "School Name");
    g.SCHL = ReadText("SCHL", "School Location");
    g.VERQ = ReadText("VERQ", "Where were you born?");
    g.VERA = ReadText("VERA");
    g.REPV = SafeStrToInt(ReadText("REPV", "0"));
    g.DFFN = ReadText("DFFN", "Times New Roman");
    g.DFSI = SafeStrToInt(ReadText("DFSI", "10"));
    if (!FontInstalled(g.DFFN)) {
        g.DFFN = "Times New Roman";
        g.DFSI = 10;
    }
    int tf = SafeStrToInt(ReadText("TFNUM", "0"));
    tf = tf < 1 ? 0 : std::min(tf, 100);
    g.ShareNames.clear();
    g.ShareServers.clear();
    for (int i = 1; i <= tf; ++i) {
        g.ShareNames.push_back(ReadText(("TINF_N" + fw::IntToStr(i)).c_str()));
        g.ShareServers.push_back(ReadText(("TINF_D" + fw::IntToStr(i)).c_str()));
    }
    g.StudentFields.clear();
    const int sf = SafeStrToInt(ReadText("SFNUM", "-1"));
    if (sf == -1) {
        for (int i = 1; i <= DefaultFieldCount(); ++i) g.StudentFields.push_back(DefaultFieldName(i));
        for (int i = 1; i <= OptionalFieldCount(); ++i) g.StudentFields.push_back(OptionalFieldName(i));
    } else if (sf > 0) {
        for (int i = 1; i <= std::min(sf, kMaxStudentFields); ++i)
            g.StudentFields.push_back(ReadText(("SF" + fw::IntToStr(i)).c_str()));
    }
    GlobalScales = NewGradeScaleSet();
    LoadGradeScales(GlobalScales, Setup());
    SortGradeDescriptions(GlobalScales);
}

void SaveGlobalSettings(TCustomIniFile& store) {
    const globalsetuptype& g = GlobalSetup;
    auto text = [&](const char* key, const std::string& v) { WriteEscapedString(store, kGlobal, key, v); };
    auto flag = [&](const char* key, bool v) { store.WriteString(kGlobal, key, v ? "1" : "0"); };
    auto number = [&](const char* key, int32_t v) { store.WriteString(kGlobal, key, fw::IntToStr(v)); };
    flag("WR", g.WR);
    flag("WRNI", g.WRNI);
    flag("SOTOS", g.SOTOS);
    flag("SOTOSL", g.SOTOSL);
    flag("SLOCF", g.SLOCF);
    text("PROXYIP", g.PROXYIP);
    text("PROXYPORT", g.PROXYPORT);
    number("CLASSID", g.CLASSID);
    number("GBID", g.GBID);
    number("LPI", g.LPI);
    text("LCLL", g.LCLL);
    text("LNRF", g.LNRF);
    text("LEL", g.LEL);
    text("WN", g.WN);
    text("WP", g.WP);
    text("LBAKUD", g.LBAKUD);
    text("FN", g.FN);
    number("FS", g.FS);
    text("EM", g.EM);
    text("A1", g.A1);
    text("A2", g.A2);
    text("A3", g.A3);
    text("A4", g.A4);
    text("SCHN", g.SCHN);
    text("SCHL", g.SCHL);
    number("REPV", g.REPV);
    text("VERQ", g.VERQ);
    text("VERA", g.VERA);
    text("DFFN", g.DFFN);
    number("DFSI", g.DFSI);
    const size_t n = std::min(g.ShareNames.size(), g.ShareServers.size());
    number("TFNUM", static_cast<int32_t>(n));
    for (size_t i = 0; i < n; ++i) {
        text(("TINF_N" + fw::IntToStr(static_cast<int64_t>(i) + 1)).c_str(), g.ShareNames[i]);
        text(("TINF_D" + fw::IntToStr(static_cast<int64_t>(i) + 1)).c_str(), g.ShareServers[i]);
    }
    SortGradeDescriptions(GlobalScales);
    SaveGradeScales(GlobalScales, store);
}

void FlushGlobalSettings() {
    SaveGlobalSettings(Setup());
    UpdateSetupFile();
}

// ---- document indexes ----

void CreateFileIndex(FileIoObj& index, const std::string& prefix) {
    index.Prefix = prefix;
    std::error_code ec;
    std::filesystem::create_directory(ProgramFolder() + prefix, ec);
}

void CreateFileIndexes() {
    CreateFileIndex(TestIndex, "TEST");
    CreateFileIndex(GbooksIndex, "GBOOKS");
    CreateFileIndex(ReportsIndex, "REPORTS");
    CreateFileIndex(DriversIndex, "DRIVERS");
    CreateFileIndex(LessonsIndex, "LESSONS");
}

int IndexEntryCount(const FileIoObj& index) {
    return std::clamp(SafeStrToInt(Setup().ReadString(CountSection(index), "NT", "0")), 0, kMaxIndexEntries);
}

void GetIndexEntry(const FileIoObj& index, int n, std::string& file, std::string& comment, std::string& name) {
    const std::string sec = EntrySection(index, n);
    file = ReadEscapedString(Setup(), sec, "FN", "");
    comment = ReadEscapedString(Setup(), sec, "C", "");
    name = ReadEscapedString(Setup(), sec, "N", "");
}

int FindIndexEntryByName(const FileIoObj& index, const std::string& name) {
    const std::string want = TrimRightBlanks(fw::UpperCase(name));
    const int count = IndexEntryCount(index);
    for (int i = 1; i <= count; ++i) {
        std::string n = ReadEscapedString(Setup(), EntrySection(index, i), "N", "");
        if (TrimRightBlanks(fw::UpperCase(n)) == want) return i;
    }
    return -1;
}

int FindIndexEntryByFile(const FileIoObj& index, const std::string& path) {
    const std::string want = fw::UpperCase(path);
    const int count = IndexEntryCount(index);
    for (int i = 1; i <= count; ++i) {
        if (fw::UpperCase(ReadEscapedString(Setup(), EntrySection(index, i), "FN", "")) == want) return i;
    }
    return -1;
}

void SetIndexEntry(FileIoObj& index, int n, const std::string& file, const std::string& comment,
                   const std::string& name) {
    const std::string sec = EntrySection(index, n);
    WriteEscapedString(Setup(), sec, "FN", file);
    WriteEscapedString(Setup(), sec, "N", name);
    WriteEscapedString(Setup(), sec, "C", comment);
}

void AddIndexEntry(FileIoObj& index, const std::string& file, const std::string& name, const std::string& comment) {
    const int n = IndexEntryCount(index) + 1;
    SetCount(index, n);
    SetIndexEntry(index, n, file, comment, name);
}

void SetIndexEntryFromCurrent(FileIoObj& index, int n, const std::string& name, const std::string& comment) {
    const std::string sec = EntrySection(index, n);
    bool known;
    std::string file = CurrentFileOf(index, known);
    if (known)
        WriteEscapedString(Setup(), sec, "FN", file);
    else
        fw::ShowMessage("FileIoObj, unknown [" + index.Prefix + "]");
    WriteEscapedString(Setup(), sec, "N", name);
    WriteEscapedString(Setup(), sec, "C", comment);
}

void AddCurrentToIndex(FileIoObj& index, const std::string& name, const std::string& comment) {
    const int n = IndexEntryCount(index) + 1;
    SetCount(index, n);
    SetIndexEntryFromCurrent(index, n, name, comment);
}

void DeleteIndexEntry(FileIoObj& index, int n) {
    const int count = IndexEntryCount(index);
    if (n < 1 || n > count) return;
    for (int i = n; i < count; ++i) {
        std::string file, comment, name;
        GetIndexEntry(index, i + 1, file, comment, name);
        SetIndexEntry(index, i, file, comment, name);
    }
    // The last entry's old section stays in the file past the count, where it is not read.
    SetCount(index, count - 1);
}

void ReconcileIndexWithFolder(FileIoObj& index, const std::string& extension,
                              const std::function<std::string(const std::string& path)>& nameOf) {
    // Entries whose file is gone.
    for (int i = IndexEntryCount(index); i >= 1; --i) {
        std::string file, comment, name;
        GetIndexEntry(index, i, file, comment, name);
        if (file.empty() || !fw::FileExists(fw::ResolvePathNoCase(file))) DeleteIndexEntry(index, i);
    }
    // Documents of the folder that no entry names.
    const std::string folder = ProgramFolder() + index.Prefix + "/";
    std::vector<std::string> named;
    for (int i = 1, n = IndexEntryCount(index); i <= n; ++i) {
        std::string file, comment, name;
        GetIndexEntry(index, i, file, comment, name);
        named.push_back(fw::UpperCase(fw::ExtractFileName(file)) + "|" + fw::UpperCase(fw::ExtractFilePath(fw::ResolvePathNoCase(file))));
    }
    for (const fw::TSearchRec& rec : fw::FindFiles(folder + "*", 0)) {
        const std::string& n = rec.Name;
        if (n.size() <= extension.size() || !fw::SameText(n.substr(n.size() - extension.size()), extension)) continue;
        const std::string path = folder + n;
        const std::string key = fw::UpperCase(n) + "|" + fw::UpperCase(folder);
        if (std::find(named.begin(), named.end(), key) != named.end()) continue;
        std::string name = nameOf(path);
        if (name.empty()) name = n.substr(0, n.size() - extension.size());
        AddIndexEntry(index, path, name, "");
        named.push_back(key);
    }
}

void MakeUniqueFileName(const FileIoObj& index, std::string& path, const std::string& displayName,
                        const std::string& placeholder, const std::string& extension) {
    if (path != placeholder) return;
    std::string folder = ProgramFolder() + index.Prefix;
    if (folder.empty() || folder.back() != '/') folder += '/';
    std::string base;
    const std::string head = fw::UpperCase(displayName.substr(0, 15));
    for (char c : head) {
        if (c >= 'A' && c <= 'Z') base += c;
        else if (c >= '1' && c <= '9' && base.size() >= 2) base += c;
    }
    if (base.empty()) base = extension.size() > 1 ? extension.substr(1) : std::string();
    // The count goes on past 400 (a teacher with that many classes of one name still gets a
    // file); only when every number is taken does the path stay the placeholder, which the
    // callers refuse to write to.
    for (int i = 0; i <= kMaxUniqueFileNumber; ++i) {
        std::string candidate = folder + base + (i == 0 ? std::string() : fw::IntToStr(i)) + extension;
        if (FindIndexEntryByFile(index, candidate) != -1) continue;
        if (fw::FileExists(fw::ResolvePathNoCase(candidate))) continue;
        path = candidate;
        return;
    }
}

void RefreshCurrentTestIndex(const FileIoObj& index) { CurrentTestIndex = FindIndexEntryByFile(index, CurrentTestFile); }

void FileIndexNotify(const FileIoObj&, bool) {}

}  // namespace data
