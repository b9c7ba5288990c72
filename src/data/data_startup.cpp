#include "data/data_startup.h"

#include <algorithm>
#include <cstdio>

#include "data/common_helpers.h"
#include "data/damaged_documents.h"
#include "data/date_routines.h"
#include "data/document_on_disk.h"
#include "data/date_texts.h"
#include "data/grade_computation.h"
#include "data/grade_scales.h"
#include "data/html_export.h"
#include "data/ports.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/random.h"
#include "framework/core/streams.h"

namespace data {

namespace {

// One value of a document's file, line breaks unescaped; empty when it cannot be read.
std::string StoredValueOf(const std::string& path, const std::string& section, const std::string& key) {
    try {
        TMemIniFile file(path);
        return ReadEscapedString(file, section, key, "");
    } catch (const fw::Exception&) {
        return {};
    }
}

}  // namespace

std::vector<std::string> LongDatePictures;
std::vector<std::string> DefaultCategories;
bool PrinterInstalled = true;
bool InstallFileMerged = false;

namespace {

// The compiler's "Mmm dd yyyy" as "mm-dd-yyyy".
std::string BuildDateText() {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::string d = __DATE__;
    int month = 1;
    for (int i = 0; i < 12; ++i)
        if (d.compare(0, 3, kMonths[i]) == 0) month = i + 1;
    int day = SafeStrToInt(d.substr(4, 2));
    std::string year = d.substr(7, 4);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-%02d-", month, day);
    return buf + year;
}

std::string RemoveMarker(const std::string& text) {
    std::string out = text;
    const std::string marker = kLineBreakMarker;
    for (size_t p; (p = out.find(marker)) != std::string::npos;) out.erase(p, marker.size());
    return out;
}

std::string TrimRight(std::string s) {
    TrimTrailingBlanks(s);
    return s;
}

// A newly installed test is marked as not yet posted to the Internet. The installer wrote it,
// so a last line without its line break is a whole line; a test that reads damaged all the
// same is said so and kept beside it before the mark is written (and one of which nothing
// could be read is left as it is).
void MarkInstalledTest(const std::string& path) {
    TDocumentFile doc;
    if (!ReadDocumentFile(TDocumentKind::dkTest, path, doc, TLastLine::llWhole)) return;
    doc.Store->WriteString("Main", "PTOI", "0");
    WriteDocumentFile(doc);
}

}  // namespace

std::string ReleaseDateText = BuildDateText();

void CheckVersionAge() {
    int32_t release = DateStringToDayNumber("mm-dd-yyyy", ReleaseDateText, 1900);
    int32_t today = TodayDayNumber();
    if (release < 0 || today < 0 || today - release <= 360) return;
    fw::ShowMessage("Did you know there is a new version of Tallibar available at " + ProductServerBase() +
                    "?  This version is out of date.");
    OpenInBrowser(ProductServerBase());
}

void MergeIndexSection(const std::string& section, const std::string& prefix, const std::string& folder,
                       bool markTests, TCustomIniFile& install) {
    TMemIniFile2& setup = *SetupFile;
    const int n = std::clamp(SafeStrToInt(install.ReadString(section, "NT", "0")), 0, 100000);
    int m = std::clamp(SafeStrToInt(setup.ReadString(section, "NT", "0")), 0, 100000);
    for (int k = 1; k <= n; ++k) {
        const std::string entry = prefix + std::to_string(k);
        std::string fn = RemoveMarker(install.ReadString(entry, "FN", ""));
        std::string name = TrimRight(RemoveMarker(install.ReadString(entry, "N", "")));
        std::string comment = RemoveMarker(install.ReadString(entry, "C", ""));
        std::string part = TrimRight(fw::ExtractFileName(fn));
        // Only a plain file name is taken; nothing from the file may point elsewhere.
        if (part.empty() || part == "." || part == "..") continue;
        bool listed = false;
        for (int j = 1; j <= m && !listed; ++j) {
            const std::string listedEntry = prefix + std::to_string(j);
            std::string ln = fw::UpperCase(TrimRight(UnescapeLineBreaks(setup.ReadString(listedEntry, "N", ""))));
            std::string lf = fw::UpperCase(TrimRight(fw::ExtractFileName(setup.ReadString(listedEntry, "FN", ""))));
            listed = ln == fw::UpperCase(name) || lf == fw::UpperCase(part);
        }
        if (listed) continue;
        ++m;
        const std::string path = ProgramFolder() + folder + "/" + part;
        setup.WriteString(section, "NT", std::to_string(m));
        const std::string target = prefix + std::to_string(m);
        setup.WriteString(target, "FN", path);
        setup.WriteString(target, "N", name);
        setup.WriteString(target, "C", comment);
        if (markTests && fw::FileExists(path)) {
            try {
                MarkInstalledTest(path);
            } catch (const fw::Exception&) {
            }
        }
    }
}

bool MergeInstallIndex() {
    const std::string path = ProgramFolder() + "TINSTALL.TST";
    if (!fw::FileExists(path)) return false;
    std::string bytes;
    std::string damage;
    try {
        if (!fw::ReadFileBytes(path, bytes)) throw fw::EFOpenError("Cannot open file \"" + path + "\"");
        // The installer wrote the list: its last line may end without a line break.
        TMemIniFile install("");
        install.LoadFromText(bytes, TLastLine::llWhole);
        damage = install.TextDamage();
        MergeIndexSection("Tests", "TEST", "TEST", true, install);
        MergeIndexSection("REPORTSs", "REPORTS", "REPORTS", false, install);
        MergeIndexSection("DRIVERSs", "DRIVERS", "DRIVERS", false, install);
        MergeIndexSection("GBOOKSs", "GBOOKS", "GBOOKS", false, install);
    } catch (const fw::Exception& e) {
        fw::ShowMessage(e.Message);
    }
    if (damage.empty()) {
        fw::DeleteFile(path);
        return true;
    }
    // A damaged list is not thrown away: what could be read was merged, and the file is kept
    // under the damaged copy's name (or, when no name is free or it cannot be moved, left
    // where it is) so whatever else it holds is not lost.
    bool keptAlready = false;
    const std::string copy = KeptCopyPath(path, kDamagedCopy, &bytes, &keptAlready);
    const bool kept = !copy.empty() && (keptAlready ? fw::DeleteFile(path) : fw::RenameFile(path, copy));
    fw::ShowMessage("The installation file " + path + " is damaged: " + damage +
                    ".  What could be read was added to your lists.  " +
                    (kept ? "The damaged file was kept as " + copy + "."
                          : "The damaged file was left where it is."));
    return true;
}

void EnsureGpaScale() {
    for (const std::string& name : GlobalScales.ScaleNames)
        if (name == "GPA GradeScale") return;
    AddGpaGradeScale(GlobalScales);
    FlushGlobalSettings();
}

void RecoverAutoSavedTest() {
    const std::string autoSave = AutoSaveTestPath();
    std::string name, category;
    try {
        TMemIniFile store(autoSave);
        name = UnescapeLineBreaks(store.ReadString("Main", "TestName", ""));
        category = UnescapeLineBreaks(store.ReadString("Main", "TestCategory", ""));
    } catch (const fw::Exception&) {
    }
    if (name.empty()) name = "[No Name]";
    if (AskYesNo("An auto-recover test file called " + name + " was found.  Would you like to recover this test?")) {
        CurrentTestFile = NewTestPath();
        ClearTest(CurrentTest);
        MakeUniqueFileName(TestIndex, CurrentTestFile, NewTestPath(), NewTestPath(), ".TST");
        // The auto-save is given up only once its copy is safely in place.
        if (!CopyFileChecked(autoSave, CurrentTestFile)) return;
        AddCurrentToIndex(TestIndex, "Restored: " + name, category);
    }
    fw::DeleteFile(autoSave);
}

void RecoverAutoSavedClass() {
    const std::string autoSave = ProgramFolder() + "ASAVEGBK.GBK";
    std::string name;
    try {
        TMemIniFile store(autoSave);
        name = UnescapeLineBreaks(store.ReadString("ClassH", "CLASSNAME", ""));
    } catch (const fw::Exception&) {
    }
    if (name.empty()) name = "[No Name]";
    if (AskYesNo("An auto-recover class file called " + name + " was found.  Would you like to recover this class?")) {
        CurrentClassFile = kUnnamedClass;
        MakeUniqueFileName(GbooksIndex, CurrentClassFile, "NAME", kUnnamedClass, ".CSF");
        // No free name: the auto-saved class stays where it is for the next start.
        if (CurrentClassFile == kUnnamedClass) return;
        if (!CopyFileChecked(autoSave, CurrentClassFile)) return;
        AddCurrentToIndex(GbooksIndex, "Restored: " + name, "");
    }
    fw::DeleteFile(autoSave);
}

std::vector<std::string> MakeDefaultCategoryList() {
    return {"Attendance", "Class Activities", "Class Participation", "Final Exam", "Homework",
            "Lab",        "Midterm Exam",     "Papers",              "Quiz",       "Test"};
}

int DefaultCategoryCount(const std::vector<std::string>& list) { return static_cast<int>(list.size()); }

std::string DefaultCategoryName(const std::vector<std::string>& list, int n) {
    return n >= 1 && n <= static_cast<int>(list.size()) ? list[static_cast<size_t>(n - 1)] : std::string();
}

void DataUnitStartup() {
    // The date routines take today's month and year as the defaults of every date read
    // before anything reads a date.
    InitDateSettings();
    // 1-2: the server address and the generator; the decimal separator is always '.'.
    ServerBase = ProductServerBase();
    ServerScriptPath = "/cgibin/zo2.cgi";
    ServerUrl = ServerBase + ServerScriptPath;
    fw::Randomize();
    // 3-4: the program folder and the fixed paths under it.
    EnsureProgramFolder();
    HtmlPictureFolder = ProgramFolder();
    HtmlPictureNumber = 1;
    // 5-7: the setup file, restored from its backups when a save was cut off.
    RecoverSetupFileFromBackups();
    CheckVersionAge();
    const bool setupExisted = fw::FileExists(ProgramFolder() + "TSETUP.TST");
    SetupFile = TMemIniFile2::Create("TSETUP.TST");
    if (!SetupFile) SetupFile = std::make_unique<TMemIniFile2>("");
    // A damaged setup file is said so and kept beside it before anything below writes it.
    const bool setupDamaged = CheckSetupFileAtStart(setupExisted);
    // 8: a one-time installation file.
    InstallFileMerged = MergeInstallIndex();
    // 9-12.
    LongDatePictures = {"wwwwwwwwww, nnnnnnnnnnn DD, yyyy", "nnnnnnnnnnn DD, yyyy",
                        "wwwwwwwwww, DD nnnnnnnnnnn, yyyy", "DD nnnnnnnnnnn, yyyy", "mm/dd/yy", "nnnnnnnnnnn DD"};
    InitLocaleDateFormats();
    CreateFileIndex(TestIndex, "TEST");
    InitStatisticNames();
    // 13: the test model starts empty.
    ClearTest(CurrentTest);
    ClearTest(SavedTestCopy);
    ClearTest(UndoTestCopy);
    DiscardUndoCopy();
    // 14-16: settings, scales and categories.
    GlobalSetup.StudentFields.clear();
    LoadGlobalSettings();
    // What was read of a damaged file is what the start writes back: the settings and grade
    // scales as read, their counts stating what was kept.
    if (setupDamaged) SaveGlobalSettings(*SetupFile);
    if (InstallFileMerged) EnsureGpaScale();
    DefaultCategories = MakeDefaultCategoryList();
    // 17-18: the document folders.
    fw::ForceDirectories(ProgramFolder() + "TRANSFER");
    CreateFileIndex(GbooksIndex, "GBOOKS");
    CreateFileIndex(ReportsIndex, "REPORTS");
    CreateFileIndex(DriversIndex, "DRIVERS");
    CreateFileIndex(LessonsIndex, "LESSONS");
    // A class or planner whose file was written but whose entry was not (or the other way
    // round) before the last run ended is found again.
    ReconcileIndexWithFolder(GbooksIndex, ".CSF", [](const std::string& path) { return StoredValueOf(path, "ClassH", "CLASSNAME"); });
    ReconcileIndexWithFolder(LessonsIndex, ".LSN", [](const std::string& path) { return StoredValueOf(path, "Lesson", "LNAME"); });
    // 19: printing goes to a PDF file when the system has no printer.
    PrinterInstalled = UiPorts().PrinterInstalled ? UiPorts().PrinterInstalled() : true;
    if (!PrinterInstalled) fw::ShowMessage("Warning: You do not have any printers installed.");
    // 20: auto-saved documents of a run that did not end cleanly.
    if (fw::FileExists(AutoSaveTestPath())) RecoverAutoSavedTest();
    if (fw::FileExists(ProgramFolder() + "ASAVEGBK.GBK")) RecoverAutoSavedClass();
    // 21.
    if (LessonPlanner()) LessonPlanner()->LoadLessonDatabase();
    // The setup file as it now stands (indexes and merged entries) goes to disk.
    try {
        UpdateSetupFile();
    } catch (const fw::Exception&) {
    }
}

}  // namespace data
