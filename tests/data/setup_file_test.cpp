#include "data/setup_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>

#include "data/grade_scales.h"
#include "data/ports.h"
#include "data/program_paths.h"
#include "recording_dialogs.h"
#include "support/temp_folder.h"

namespace setup_file_test {

using namespace data;
using testsupport::TempProgramFolder;

namespace {

// A fresh program folder with the setup file opened from the given text.
class SetupScope {
public:
    explicit SetupScope(const std::string& text = "") {
        if (!text.empty()) testsupport::WriteFile(home.File("TSETUP.TST"), text);
        OpenSetupFile();
        CreateFileIndexes();
    }
    ~SetupScope() {
        SetupFile.reset();
        GlobalSetup = globalsetuptype{};
        GlobalScales = ScaleSetType{};
    }
    TempProgramFolder home;
};

struct FontsWithout : IFontList {
    explicit FontsWithout(std::string missing) : missing_(std::move(missing)) { SetFontList(this); }
    ~FontsWithout() override { SetFontList(nullptr); }
    bool Contains(const std::string& name) override { return name != missing_; }
    std::string missing_;
};

}  // namespace

TEST(DocumentIndex, EmptyIndex) {
    SetupScope s;
    EXPECT_EQ(IndexEntryCount(GbooksIndex), 0);
    EXPECT_EQ(FindIndexEntryByName(GbooksIndex, "x"), -1);
    EXPECT_EQ(FindIndexEntryByFile(GbooksIndex, "x"), -1);
    std::string f = "?", c = "?", n = "?";
    GetIndexEntry(GbooksIndex, 1, f, c, n);
    EXPECT_EQ(f + c + n, "");
    EXPECT_TRUE(std::filesystem::is_directory(s.home.File("GBOOKS")));
    EXPECT_TRUE(std::filesystem::is_directory(s.home.File("LESSONS")));
}

TEST(DocumentIndex, AddFindDelete) {
    SetupScope s;
    AddIndexEntry(TestIndex, "/p/TEST/A.TST", "Algebra  ", "first\r\nline");
    AddIndexEntry(TestIndex, "/p/TEST/B.TST", "Biology", "");
    AddIndexEntry(TestIndex, "/p/TEST/C.TST", "Chemistry", "c");
    EXPECT_EQ(IndexEntryCount(TestIndex), 3);
    EXPECT_EQ(FindIndexEntryByName(TestIndex, "ALGEBRA"), 1);
    EXPECT_EQ(FindIndexEntryByName(TestIndex, "algebra "), 1);
    EXPECT_EQ(FindIndexEntryByFile(TestIndex, "/P/test/b.tst"), 2);
    EXPECT_EQ(FindIndexEntryByFile(TestIndex, "/p/TEST/B.TST "), -1);
    std::string f, c, n;
    GetIndexEntry(TestIndex, 1, f, c, n);
    EXPECT_EQ(c, "first\r\nline");
    EXPECT_EQ(SetupFile->ReadString("TEST1", "C", ""), "first~!~@!a1~line");

    DeleteIndexEntry(TestIndex, 1);
    EXPECT_EQ(IndexEntryCount(TestIndex), 2);
    GetIndexEntry(TestIndex, 1, f, c, n);
    EXPECT_EQ(n, "Biology");
    GetIndexEntry(TestIndex, 2, f, c, n);
    EXPECT_EQ(n, "Chemistry");
    // Deleting entry 1 of three leaves the old third section in the file, past the count.
    EXPECT_EQ(SetupFile->ReadString("TEST3", "N", ""), "Chemistry");
    EXPECT_EQ(SetupFile->ReadString("TESTs", "NT", ""), "2");
    DeleteIndexEntry(TestIndex, 2);
    EXPECT_EQ(IndexEntryCount(TestIndex), 1);
    EXPECT_EQ(FindIndexEntryByName(TestIndex, "Chemistry"), -1);
}

TEST(DocumentIndex, CurrentDocuments) {
    SetupScope s;
    datatest::RecordingDialogs dialogs;
    CurrentClassFile = "/p/GBOOKS/X.CSF";
    AddCurrentToIndex(GbooksIndex, "X", "cmt");
    std::string f, c, n;
    GetIndexEntry(GbooksIndex, 1, f, c, n);
    EXPECT_EQ(f, "/p/GBOOKS/X.CSF");
    FileIoObj odd;
    odd.Prefix = "ODD";
    AddCurrentToIndex(odd, "name", "comment");
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"FileIoObj, unknown [ODD]"});
    GetIndexEntry(odd, 1, f, c, n);
    EXPECT_EQ(f, "");
    EXPECT_EQ(n, "name");
    CurrentTestFile = "/p/TEST/T.TST";
    AddIndexEntry(TestIndex, "/p/test/t.tst", "T", "");
    RefreshCurrentTestIndex(TestIndex);
    EXPECT_EQ(CurrentTestIndex, 1);
    CurrentClassFile = kUnnamedClass;
    CurrentTestFile.clear();
}

TEST(DocumentIndex, MakeUniqueFileName) {
    SetupScope s;
    const std::string folder = s.home.File("GBOOKS/");
    struct {
        const char* name;
        const char* base;
    } cases[] = {{"Period 2 Biology", "PERIOD2BIOLOG"}, {"12-34 !", "CSF"}, {"A1 B2", "AB2"},
                 {"Ab0c9", "ABC9"},                     {"caf\xE9 au lait", "CAFAULAIT"}};
    for (const auto& c : cases) {
        std::string path = kUnnamedClass;
        MakeUniqueFileName(GbooksIndex, path, c.name, kUnnamedClass, ".CSF");
        EXPECT_EQ(path, folder + c.base + ".CSF") << c.name;
    }
    std::string path = kUnnamedClass;
    MakeUniqueFileName(GbooksIndex, path, "Period 2 Biology", kUnnamedClass, ".CSF");
    testsupport::WriteFile(path, "");
    std::string next = kUnnamedClass;
    MakeUniqueFileName(GbooksIndex, next, "Period 2 Biology", kUnnamedClass, ".CSF");
    EXPECT_EQ(next, folder + "PERIOD2BIOLOG1.CSF");
    // Listed in the index though gone from disk: skipped too; names equal in their first 15
    // characters share a base.
    AddIndexEntry(GbooksIndex, folder + "PERIOD2BIOLOG1.CSF", "x", "");
    next = kUnnamedClass;
    MakeUniqueFileName(GbooksIndex, next, "Period 2 Biology II", kUnnamedClass, ".CSF");
    EXPECT_EQ(next, folder + "PERIOD2BIOLOG2.CSF");
    // A file on disk in other letter case counts as taken.
    testsupport::WriteFile(folder + "csf.csf", "");
    next = kUnnamedClass;
    MakeUniqueFileName(GbooksIndex, next, "123", kUnnamedClass, ".CSF");
    EXPECT_EQ(next, folder + "CSF1.CSF");
    // A document that already has a file keeps it.
    std::string own = "/somewhere/OWN.CSF";
    MakeUniqueFileName(GbooksIndex, own, "Period 2 Biology", kUnnamedClass, ".CSF");
    EXPECT_EQ(own, "/somewhere/OWN.CSF");
}

TEST(GlobalSettings, DefaultsWhenMissing) {
    SetupScope s;
    LoadGlobalSettings();
    const globalsetuptype& g = GlobalSetup;
    EXPECT_EQ(g.CLASSID, -1);
    EXPECT_EQ(g.LEL, "-1");
    EXPECT_EQ(g.FS, 1);
    EXPECT_EQ(g.DFFN, "Times New Roman");
    EXPECT_EQ(g.DFSI, 10);
    EXPECT_EQ(g.SCHN, "School Name");
    EXPECT_EQ(g.VERQ, "Where were you born?");
    ASSERT_EQ(g.StudentFields.size(), 15u);
    EXPECT_EQ(g.StudentFields[0], "Name");
    EXPECT_EQ(g.StudentFields[14], "Zip");
    EXPECT_TRUE(g.ShareNames.empty());
    EXPECT_EQ(GradeScaleCount(GlobalScales), 2);
}

TEST(GlobalSettings, LoadRules) {
    std::string text =
        "[GLOBALSETUP]\r\nSLOCF=1\r\nWR=1\r\nCLASSID=abc\r\nWN=teach er  \r\nWP=pw \r\nFS=5\r\nDFFN=Gone Font\r\n"
        "DFSI=14\r\nSFNUM=2\r\nSF1=Name\r\nSF2=Line~!~@!a1~two\r\nLBAKUD=12-01-2026\r\nTFNUM=101\r\n";
    for (int i = 1; i <= 101; ++i)
        text += "TINF_N" + std::to_string(i) + "=n" + std::to_string(i) + "\r\nTINF_D" + std::to_string(i) + "=d\r\n";
    SetupScope s(text);
    FontsWithout fonts("Gone Font");
    LoadGlobalSettings();
    const globalsetuptype& g = GlobalSetup;
    EXPECT_FALSE(g.SLOCF);
    EXPECT_EQ(g.CLASSID, 0);  // not a number reads as 0, so the account stays registered
    EXPECT_TRUE(g.WR);
    EXPECT_EQ(g.WN, "TEACH ER");
    EXPECT_EQ(g.WP, "PW");
    EXPECT_EQ(g.FS, 1);
    EXPECT_EQ(g.DFFN, "Times New Roman");
    EXPECT_EQ(g.DFSI, 10);
    EXPECT_EQ(g.StudentFields, (std::vector<std::string>{"Name", "Line\r\ntwo"}));
    EXPECT_EQ(g.LBAKUD, "12-01-2026");
    EXPECT_EQ(g.ShareNames.size(), 100u);
    EXPECT_EQ(g.ShareNames[99], "n100");
}

TEST(GlobalSettings, LoadRulesTable) {
    struct {
        const char* line;
        int32_t fs;
        bool wr;
        size_t fields;
    } cases[] = {{"FS=0\r\nCLASSID=5\r\nWR=1", 0, true, 15},  {"FS=1.5\r\nCLASSID=-2\r\nWR=1", 1, false, 15},
                 {"FS=x\r\nSFNUM=0", 1, false, 0},             {"FS= 0\r\nSFNUM=-3", 0, false, 0},
                 {"TFNUM=-4\r\nSFNUM=abc", 1, false, 0}};
    for (const auto& c : cases) {
        SetupScope s(std::string("[GLOBALSETUP]\r\n") + c.line + "\r\n");
        LoadGlobalSettings();
        EXPECT_EQ(GlobalSetup.FS, c.fs) << c.line;
        EXPECT_EQ(GlobalSetup.WR, c.wr) << c.line;
        EXPECT_EQ(GlobalSetup.StudentFields.size(), c.fields) << c.line;
        EXPECT_TRUE(GlobalSetup.ShareNames.empty());
    }
}

TEST(GlobalSettings, SaveOrderAndFlush) {
    SetupScope s("[GLOBALSETUP]\r\nVERA=kept first\r\n");
    LoadGlobalSettings();
    GlobalSetup.FN = "Pat Lee";
    GlobalSetup.A1 = "1 Main St\r\nApt 2";
    GlobalSetup.LBAKUD = "11-30-2026";
    GlobalSetup.ShareNames = {"BOB"};
    GlobalSetup.ShareServers = {"example.org"};
    FlushGlobalSettings();
    const std::string file = testsupport::ReadFile(s.home.File("TSETUP.TST"));
    EXPECT_EQ(file.find("[GLOBALSETUP]\r\nVERA=kept first\r\nWR=0\r\nWRNI=0\r\nSOTOS=0\r\nSOTOSL=0\r\nSLOCF=0\r\nPROXYIP=\r\n"), 0u)
        << file;
    EXPECT_NE(file.find("LBAKUD=11-30-2026\r\nFN=Pat Lee\r\nFS=1\r\nEM=\r\nA1=1 Main St~!~@!a1~Apt 2\r\n"),
              std::string::npos);
    EXPECT_NE(file.find("DFSI=10\r\nTFNUM=1\r\nTINF_N1=BOB\r\nTINF_D1=example.org\r\n\r\n[GSH]\r\nNGS=2\r\n"),
              std::string::npos);
    EXPECT_EQ(file.find("SFNUM"), std::string::npos);
    EXPECT_FALSE(testsupport::FileExists(s.home.File("TSETUP1.BAK")));
    // Everything saved loads back, the backup date included.
    GlobalSetup = globalsetuptype{};
    LoadGlobalSettings();
    EXPECT_EQ(GlobalSetup.A1, "1 Main St\r\nApt 2");
    EXPECT_EQ(GlobalSetup.LBAKUD, "11-30-2026");
    EXPECT_EQ(GlobalSetup.ShareServers, std::vector<std::string>{"example.org"});
}

TEST(SetupFileBackups, RecoveryCases) {
    struct {
        bool bak1, bak2;
        const char* expected;
        bool message;
    } cases[] = {
        {true, true, "[B]\r\n", true},     // cut while TSETUP.TST was written: restore TSETUP1.BAK
        {false, true, "[NEW]\r\n", false},  // cut between the two deletions: the file stays
        {true, false, "[NEW]\r\n", false},
        {false, false, "[NEW]\r\n", false},
    };
    for (const auto& c : cases) {
        TempProgramFolder home;
        datatest::RecordingDialogs dialogs;
        testsupport::WriteFile(home.File("TSETUP.TST"), "[NEW]\r\n");
        if (c.bak1) testsupport::WriteFile(home.File("TSETUP1.BAK"), "[B]\r\n");
        if (c.bak2) testsupport::WriteFile(home.File("TSETUP2.BAK"), "[B]\r\n");
        RecoverSetupFileFromBackups();
        EXPECT_EQ(testsupport::ReadFile(home.File("TSETUP.TST")), c.expected);
        EXPECT_FALSE(testsupport::FileExists(home.File("TSETUP1.BAK")));
        EXPECT_FALSE(testsupport::FileExists(home.File("TSETUP2.BAK")));
        EXPECT_EQ(dialogs.Count(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(dialogs.Last().Text, "Detected a corrupted file, reverting to backup automatically....");
        }
    }
}

TEST(SetupFileBackups, CloseWritesSettingsBetweenBackups) {
    SetupScope s("[GLOBALSETUP]\r\nFN=Old\r\n");
    LoadGlobalSettings();
    GlobalSetup.FN = "New";
    CloseSetupFile();
    EXPECT_EQ(SetupFile, nullptr);
    const std::string file = testsupport::ReadFile(s.home.File("TSETUP.TST"));
    EXPECT_NE(file.find("FN=New\r\n"), std::string::npos);
    EXPECT_FALSE(testsupport::FileExists(s.home.File("TSETUP1.BAK")));
}
}  // namespace setup_file_test
