// The settings file TSETUP.TST damaged in each of the ways a file gets damaged, met by the
// program's start: the teacher is told, the original is kept byte for byte beside it before
// the start writes the file, and every grade scale, document list entry and account setting
// that could be read is kept, in memory and in the file the start writes, whatever the counts
// said; that file reads sound at the next start.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/damaged_documents.h"
#include "data/data_startup.h"
#include "data/grade_scales.h"
#include "data/ports.h"
#include "data/program_paths.h"
#include "data/server_ports.h"

#include "data/setup_file.h"
#include "data/test_model.h"
#include "support/damage_forms.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace damaged_settings_test {

using namespace data;
using testsupport::ReadFile;
using testsupport::TempProgramFolder;
using testsupport::WriteFile;

namespace {

class StartScope {
public:
    ~StartScope() { Reset(); }
    static void Reset() {
        SetupFile.reset();
        GlobalSetup = globalsetuptype{};
        GlobalScales = ScaleSetType{};
        FreeTest(CurrentTest);
        FreeTest(SavedTestCopy);
        CurrentTestFile.clear();
        UiPorts() = TUiPorts{};
        SetLessonPlanner(nullptr);
    }
    TempProgramFolder home;
};

// A teacher's settings as the program writes them: an account, four grade scales (one of
// them the teacher's own), three tests and two reports on their lists.
std::string SoundSettings(StartScope& scope) {
    OpenSetupFile();
    CreateFileIndexes();
    LoadGlobalSettings();
    GlobalSetup.WR = true;
    GlobalSetup.WN = "JOHN DOE";
    GlobalSetup.WP = "SECRET";
    GlobalSetup.CLASSID = 17;
    GlobalSetup.EM = "john@school.test";
    GlobalSetup.SCHN = "Lincoln High";
    GlobalSetup.A1 = "12 Elm Street";
    AddGpaGradeScale(GlobalScales);
    AddGradeScale(GlobalScales, "Honors Scale");
    AddGradeDescription(GlobalScales, 4, "H", 95, 0, 0, "", 100, 0);
    AddGradeDescription(GlobalScales, 4, "P", 60, 0, 0, "", 70, 0);
    for (const char* name : {"Algebra Quiz", "Cells", "Geometry"})
        AddIndexEntry(TestIndex, scope.home.File(std::string("TEST/") + name + ".TST"), name, "Math");
    for (const char* name : {"Gradebook", "Progress Report"})
        AddIndexEntry(ReportsIndex, scope.home.File(std::string("REPORTS/") + name + ".RPT"), name, "");
    CloseSetupFile();
    StartScope::Reset();
    return ReadFile(scope.home.File("TSETUP.TST"));
}

std::string Replaced(const std::string& text, const std::string& from, const std::string& to) {
    EXPECT_NE(text.find(from), std::string::npos) << from;
    return testsupport::ReplacedOnce(text, from, to);
}

struct Damage {
    std::string Name;
    std::function<std::string(const std::string&)> Apply;
    // Spoils no record: everything must be read.
    bool Everything = false;
};

// The text damages (an empty file is none: see below) and the damages of the counts.
std::vector<Damage> Damages() {
    std::vector<Damage> all;
    for (const testsupport::DamageForm& form : testsupport::TextDamageForms())
        if (form.Name != "Empty")
            all.push_back({form.Name, form.Apply, form.Name == "Utf16" || form.Name == "StrayByteBeforeASection"});
    const std::vector<Damage> counts = {
        {"NulInTheTestCount",
         [](const std::string& b) { return Replaced(b, "[TESTs]\r\nNT=3", std::string("[TESTs]\r\nNT=\0", 13)); }, true},
        {"CountKeyByteChanged", [](const std::string& b) { return Replaced(b, "[GSH]\r\nNGS=4", "[GSH]\r\nNGX=4"); }, true},
        {"NegativeCounts",
         [](const std::string& b) {
             return Replaced(Replaced(b, "[TESTs]\r\nNT=3", "[TESTs]\r\nNT=-3"), "[GSH]\r\nNGS=4", "[GSH]\r\nNGS=-4");
         },
         true},
        {"RecordsMissingBelowTheCounts",
         [](const std::string& b) {
             // The second test's entry is lost: the count still says three.
             const size_t from = b.find("[TEST2]"), to = b.find("[TEST3]");
             return b.substr(0, from) + b.substr(to);
         }},
    };
    all.insert(all.end(), counts.begin(), counts.end());
    return all;
}

// What a store read from the damaged bytes holds: the values a start must not lose.
struct Readable {
    std::vector<std::string> Tests, Reports, Scales;
    std::map<std::string, std::string> Account;
};

Readable ReadableIn(const std::string& bytes) {
    TMemIniFile store("");
    store.LoadFromText(bytes);
    Readable r;
    for (const int64_t n : SectionNumbers(store, "TEST", 1)) r.Tests.push_back(store.ReadString("TEST" + std::to_string(n), "N", ""));
    for (const int64_t n : SectionNumbers(store, "REPORTS", 1))
        r.Reports.push_back(store.ReadString("REPORTS" + std::to_string(n), "N", ""));
    for (const int64_t n : SectionNumbers(store, "GSH", 1)) r.Scales.push_back(store.ReadString("GSH" + std::to_string(n), "NAM", ""));
    for (const char* key : {"WN", "WP", "CLASSID", "EM", "SCHN", "A1"}) {
        const std::string v = store.ReadString("GLOBALSETUP", key, "");
        if (!v.empty()) r.Account[key] = v;
    }
    return r;
}

std::vector<std::string> Names(FileIoObj& index) {
    std::vector<std::string> names;
    for (int i = 1; i <= IndexEntryCount(index); ++i) {
        std::string file, comment, name;
        GetIndexEntry(index, i, file, comment, name);
        names.push_back(name);
    }
    return names;
}

std::map<std::string, std::string> Account() {
    const globalsetuptype& g = GlobalSetup;
    return {{"WN", g.WN}, {"WP", g.WP}, {"CLASSID", std::to_string(g.CLASSID)}, {"EM", g.EM}, {"SCHN", g.SCHN}, {"A1", g.A1}};
}

bool Contains(const std::vector<std::string>& all, const std::vector<std::string>& part) {
    return std::all_of(part.begin(), part.end(), [&](const std::string& p) {
        return p.empty() || std::find(all.begin(), all.end(), p) != all.end();
    });
}

int SaidDamaged(const testsupport::ScriptedDialogs& dialogs, const std::string& path) {
    int n = 0;
    for (const auto& r : dialogs.Records())
        if (r.Text.rfind("The settings file " + path + " is damaged: ", 0) == 0) ++n;
    return n;
}

}  // namespace

TEST(DamagedSettings, TheStartSaysSoKeepsTheOriginalAndEverythingReadable) {
    for (const Damage& damage : Damages()) {
        SCOPED_TRACE(damage.Name);
        StartScope scope;
        const std::string sound = SoundSettings(scope);
        const std::string path = scope.home.File("TSETUP.TST");
        const std::string damaged = damage.Apply(sound);
        ASSERT_NE(damaged, sound);
        WriteFile(path, damaged);
        const Readable readable = ReadableIn(damaged);

        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        DataUnitStartup();
        EXPECT_EQ(SaidDamaged(dialogs, path), 1);
        EXPECT_EQ(ReadFile(path + ".DAMAGED"), damaged) << "the original was not kept whole";

        // Every entry, scale and account value the damaged file still held is there, in the
        // order the file held them; a damage that spoils no record loses nothing at all.
        const std::vector<std::string> tests = Names(TestIndex), reports = Names(ReportsIndex);
        EXPECT_TRUE(Contains(tests, readable.Tests)) << ::testing::PrintToString(tests);
        EXPECT_TRUE(Contains(reports, readable.Reports)) << ::testing::PrintToString(reports);
        EXPECT_TRUE(Contains(GlobalScales.ScaleNames, readable.Scales)) << ::testing::PrintToString(GlobalScales.ScaleNames);
        for (const auto& [key, value] : readable.Account) EXPECT_EQ(Account()[key], value) << key;
        if (damage.Everything) {
            EXPECT_EQ(tests, (std::vector<std::string>{"Algebra Quiz", "Cells", "Geometry"}));
            EXPECT_EQ(reports, (std::vector<std::string>{"Gradebook", "Progress Report"}));
            EXPECT_EQ(GlobalScales.ScaleNames, (std::vector<std::string>{"Default GradeScale", "Pass/Fail GradeScale",
                                                                         "GPA GradeScale", "Honors Scale"}));
            EXPECT_EQ(GlobalScales.Scales[3].Steps.size(), 2u);
            EXPECT_EQ(GlobalSetup.WN, "JOHN DOE");
            EXPECT_EQ(GlobalSetup.WP, "SECRET");
            EXPECT_EQ(GlobalSetup.CLASSID, 17);
            EXPECT_EQ(GlobalSetup.SCHN, "Lincoln High");
        }

        // The file the start wrote holds what was kept, with counts that agree: the next
        // start reads it sound, says nothing and keeps no second copy.
        const std::string written = ReadFile(path);
        TMemIniFile store("");
        store.LoadFromText(written);
        const TDocumentCheck check = CheckDocument(TDocumentKind::dkSettings, store);
        EXPECT_FALSE(check.Damaged()) << check.Why;
        StartScope::Reset();
        testsupport::ScriptedDialogs again;
        again.SetAutoOk(true);
        DataUnitStartup();
        EXPECT_EQ(SaidDamaged(again, path), 0);
        EXPECT_FALSE(std::filesystem::exists(path + ".DAMAGED2"));
        EXPECT_EQ(Names(TestIndex), tests);
        EXPECT_EQ(Names(ReportsIndex), reports);
    }
}

// The message names what was wrong and what was read, and where the original is.
TEST(DamagedSettings, TheMessageSaysWhatWasWrongAndWhatWasRead) {
    StartScope scope;
    const std::string sound = SoundSettings(scope);
    const std::string path = scope.home.File("TSETUP.TST");
    WriteFile(path, Replaced(sound, "[TESTs]\r\nNT=3", "[TESTs]\r\nNT=-3"));
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    DataUnitStartup();
    ASSERT_EQ(SaidDamaged(dialogs, path), 1);
    EXPECT_EQ(dialogs.Records()[0].Text,
              "The settings file " + path +
                  " is damaged: it states a negative number of entries in the list of tests.  What could be read was "
                  "kept: 4 of 4 grade scales, 3 entries in the list of tests (the file says -3).  The damaged file was "
                  "kept as " + path + ".DAMAGED before it was changed.");
}

// A start that finds no file creates it empty, and a run that ended before the settings were
// first written leaves it so: neither is damage. A sound file is not told either.
TEST(DamagedSettings, EmptyAndSoundFilesAreNotDamage) {
    StartScope scope;
    const std::string path = scope.home.File("TSETUP.TST");
    for (int start = 0; start < 2; ++start) {
        testsupport::ScriptedDialogs dialogs;
        DataUnitStartup();
        EXPECT_EQ(dialogs.Count(), 0u);
        StartScope::Reset();
    }
    SoundSettings(scope);
    testsupport::ScriptedDialogs dialogs;
    DataUnitStartup();
    EXPECT_EQ(dialogs.Count(), 0u);
    EXPECT_FALSE(std::filesystem::exists(path + ".DAMAGED"));
}

// A damaged settings file that cannot be kept (it is read-only) is not written at all: the
// teacher is told, and the file stays as it was.
TEST(DamagedSettings, WhatCannotBeKeptIsNotWritten) {
    StartScope scope;
    const std::string path = scope.home.File("TSETUP.TST");
    const std::string damaged = SoundSettings(scope).substr(0, 700);
    WriteFile(path, damaged);
    ::chmod(path.c_str(), 0444);
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    DataUnitStartup();
    FlushGlobalSettings();
    CloseSetupFile();
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(SaidDamaged(dialogs, path), 1);
    EXPECT_EQ(ReadFile(path), damaged);
    EXPECT_FALSE(std::filesystem::exists(path + ".DAMAGED"));
}

// An index renumbered in memory: entries a damaged count or a lost section left out of 1..NT
// are numbered in the order they stand and the count states them, so adding and deleting
// entries afterwards works on all of them.
TEST(DamagedSettings, RenumberedEntriesStayInReachOfTheIndexCode) {
    StartScope scope;
    TMemIniFile store("");
    store.LoadFromText(
        // A section with no key left holds nothing to keep; a name the file holds twice is
        // read once and both copies go.
        "[TESTs]\r\nNT=\r\n[TEST2]\r\nFN=/t/B.TST\r\nN=B\r\n[TEST5]\r\nFN=/t/E.TST\r\nN=E\r\nC=e\r\n"
        "[TEST7]\r\nno key here\r\n[TEST9]\r\nN=I\r\n[TEST5]\r\nN=E again\r\n"
        "[GSH]\r\nNGS=7\r\n[GSH3]\r\nNAM=Third\r\n[REPORTSs]\r\nNT=2\r\n[REPORTS1]\r\nN=R\r\n[REPORTS2]\r\nN=S\r\n");
    RenumberSetupRecords(store);
    EXPECT_EQ(store.ReadString("TESTs", "NT", ""), "3");
    EXPECT_EQ(SectionNumbers(store, "TEST", 1), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(store.ReadString("TEST2", "N", ""), "E");
    EXPECT_EQ(store.ReadString("TEST2", "C", ""), "e");
    EXPECT_EQ(store.ReadString("TEST3", "N", ""), "I");
    EXPECT_EQ(store.ReadString("GSH", "NGS", ""), "1");
    EXPECT_EQ(store.ReadString("GSH1", "NAM", ""), "Third");
    // A list that agrees with its count is left as it stands.
    EXPECT_EQ(store.ReadString("REPORTSs", "NT", ""), "2");
    EXPECT_EQ(store.ReadString("REPORTS2", "N", ""), "S");

    // Entries past a count that bounds them are ones a deletion left: they stay where they are.
    TMemIniFile bounded("");
    bounded.LoadFromText("[TESTs]\r\nNT=2\r\n[TEST1]\r\nN=A\r\n[TEST3]\r\nN=C\r\n[TEST4]\r\nN=Deleted\r\n");
    RenumberSetupRecords(bounded);
    EXPECT_EQ(bounded.ReadString("TESTs", "NT", ""), "1");
    EXPECT_EQ(SectionNumbers(bounded, "TEST", 1), (std::vector<int64_t>{1, 3, 4}));

    // The index code over a renumbered setup file: the next entry added comes after all of
    // them, and a deletion leaves the old last entry past the count, where it is not read.
    StartScope::Reset();
    WriteFile(scope.home.File("TSETUP.TST"),
              "[GLOBALSETUP]\r\nFS=1\r\n[TESTs]\r\nNT=-1\r\n[TEST1]\r\nN=A\r\n[TEST2]\r\nN=B\r\n[TEST3]\r\nN=C\r\n");
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    DataUnitStartup();
    AddIndexEntry(TestIndex, "/t/D.TST", "D", "");
    EXPECT_EQ(Names(TestIndex), (std::vector<std::string>{"A", "B", "C", "D"}));
    DeleteIndexEntry(TestIndex, 1);
    EXPECT_EQ(Names(TestIndex), (std::vector<std::string>{"B", "C", "D"}));
    EXPECT_EQ(SectionNumbers(*SetupFile, "TEST", 1), (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(SetupFile->ReadString("TEST4", "N", ""), "D");
}

}  // namespace damaged_settings_test
