#include "data/data_startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/date_routines.h"
#include "data/grade_scales.h"
#include "data/ports.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "framework/core/clock.h"
#include "framework/core/datetime.h"
#include "framework/core/file_lock.h"
#include "framework/core/url_opener.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace data_startup_test {

using namespace data;
using testsupport::ReadFile;
using testsupport::TempProgramFolder;
using testsupport::WriteFile;
namespace fs = std::filesystem;

namespace {

class StartupScope {
public:
    ~StartupScope() {
        SetupFile.reset();
        GlobalSetup = globalsetuptype{};
        GlobalScales = ScaleSetType{};
        FreeTest(CurrentTest);
        FreeTest(SavedTestCopy);
        CurrentTestFile.clear();
        CurrentClassFile = kUnnamedClass;
        UiPorts() = TUiPorts{};
        SetLessonPlanner(nullptr);
    }
    TempProgramFolder home;
};

struct RecordingOpener : fw::IUrlOpener {
    RecordingOpener() { previous = fw::SetUrlOpener(this); }
    ~RecordingOpener() override { fw::SetUrlOpener(previous); }
    bool OpenURL(const std::string& url) override {
        Opened.push_back(url);
        return true;
    }
    std::vector<std::string> Opened;
    fw::IUrlOpener* previous = nullptr;
};

int Entry(FileIoObj& index, const std::string& name) { return FindIndexEntryByName(index, name); }

}  // namespace

TEST(DataStartup, EmptyProgramFolderGetsItsFoldersAndSetupFile) {
    StartupScope scope;
    struct Planner : ILessonPlanner {
        int loads = 0;
        std::string PlannerFile() override { return {}; }
        void LoadLessonDatabase() override { ++loads; }
    } planner;
    SetLessonPlanner(&planner);
    testsupport::ScriptedDialogs dialogs;  // nothing to ask on a fresh start
    DataUnitStartup();
    for (const char* folder : {"TEST", "GBOOKS", "REPORTS", "DRIVERS", "LESSONS", "TRANSFER"})
        EXPECT_TRUE(fs::is_directory(scope.home.File(folder))) << folder;
    EXPECT_TRUE(fs::is_regular_file(scope.home.File("TSETUP.TST")));
    EXPECT_EQ(dialogs.Count(), 0u);
    EXPECT_EQ(planner.loads, 1);
    EXPECT_EQ(DefaultCategories.size(), 10u);
    EXPECT_EQ(DefaultCategoryName(DefaultCategories, 4), "Final Exam");
    EXPECT_EQ(DefaultCategoryName(DefaultCategories, 11), "");
    EXPECT_EQ(LongDatePictures.size(), 6u);
    EXPECT_FALSE(CurrentTest.TestDate.empty());
    EXPECT_EQ(ServerUrl.substr(ServerUrl.size() - 15), "/cgibin/zo2.cgi");
}

// Start-up recovers the setup file from its backups before it loads the settings (the cases
// of the recovery itself are in the setup file's tests): the settings read are those of the
// file kept, and no backup is left.
TEST(DataStartup, SetupFileIsRecoveredBeforeTheSettingsLoad) {
    struct {
        const char* name;
        bool bak1, bak2;
        const char* school;
        bool message;
    } cases[] = {
        {"both backups restore the first", true, true, "Lincoln High", true},
        {"one backup keeps the setup file", false, true, "Current", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartupScope scope;
        WriteFile(scope.home.File("TSETUP.TST"), "[GLOBALSETUP]\r\nSCHN=Current\r\n");
        if (c.bak1) WriteFile(scope.home.File("TSETUP1.BAK"), "[GLOBALSETUP]\r\nSCHN=Lincoln High\r\n\r\n");
        if (c.bak2) WriteFile(scope.home.File("TSETUP2.BAK"), "[GLOBALSETUP]\r\nSCHN=Older\r\n\r\n");
        testsupport::ScriptedDialogs dialogs;
        if (c.message) dialogs.AnswerOk();
        DataUnitStartup();
        EXPECT_EQ(GlobalSetup.SCHN, c.school);
        EXPECT_FALSE(fs::exists(scope.home.File("TSETUP1.BAK")));
        EXPECT_FALSE(fs::exists(scope.home.File("TSETUP2.BAK")));
        if (c.message) {
            EXPECT_EQ(dialogs.Last().Text, "Detected a corrupted file, reverting to backup automatically....");
        } else {
            EXPECT_EQ(dialogs.Count(), 0u);
        }
    }
}

TEST(DataStartup, BackupsStayUntilTheRestoreIsVerified) {
    StartupScope scope;
    // The setup file cannot be replaced: a folder with something in it stands in its place.
    fs::create_directories(scope.home.File("TSETUP.TST/inside"));
    WriteFile(scope.home.File("TSETUP1.BAK"), "[GLOBALSETUP]\r\nSCHN=Good\r\n");
    WriteFile(scope.home.File("TSETUP2.BAK"), "[GLOBALSETUP]\r\nSCHN=Older\r\n");
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    EXPECT_FALSE(RecoverSetupFileFromBackups());
    EXPECT_TRUE(fs::exists(scope.home.File("TSETUP1.BAK")));
    EXPECT_TRUE(fs::exists(scope.home.File("TSETUP2.BAK")));
}

TEST(DataStartup, DatesReadWithoutAMonthTakeTodaysMonth) {
    StartupScope scope;
    const DateSettings savedSettings = DateSettingsRef();
    const std::string keep = ReleaseDateText;
    ReleaseDateText = "03-10-2031";
    fw::TFakeClock clock(fw::EncodeDate(2031, 3, 15) + 0.5);
    fw::SetClock(&clock);
    testsupport::ScriptedDialogs dialogs;
    DataUnitStartup();
    fw::SetClock(nullptr);
    // A stored date of the wrong length reads as the first of the current month.
    EXPECT_EQ(DateStringToDayNumber(kStoredDatePicture, "3-5-2004", 0), DMYToDayNumber(1, 3, 2031, 0));
    EXPECT_EQ(dialogs.Count(), 0u);
    ReleaseDateText = keep;
    DateSettingsRef() = savedSettings;
}

// The notice counts whole days from the release date to today: 360 days are not yet too old,
// 361 are, whatever the time of day. The release date is the build's own, so a build started
// on the day it was made is current.
TEST(DataStartup, OutOfDateNoticeCountsFromTheRelease) {
    StartupScope scope;
    const std::string keep = ReleaseDateText;
    // The clock and the release date go back also when a check below ends the test.
    struct Restore {
        std::string release;
        ~Restore() {
            fw::SetClock(nullptr);
            ReleaseDateText = release;
        }
    } restore{keep};
    RecordingOpener opener;
    struct {
        const char* release;
        int year, month, day;
        double timeOfDay;
        bool notice;
    } cases[] = {
        {"10-09-2000", 2001, 10, 4, 0.99, false},  // 360 days
        {"10-09-2000", 2001, 10, 5, 0.01, true},   // 361 days
        {"10-09-2000", 2026, 12, 1, 0.5, true},
        {nullptr, 0, 0, 0, 0.5, false},  // the build's own date, on that day
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release ? c.release : "build date");
        ReleaseDateText = c.release ? c.release : keep;
        double today = c.release ? fw::EncodeDate(c.year, c.month, c.day)
                                 : DateStringToDayNumber("mm-dd-yyyy", keep, 1900) - DMYToDayNumber(30, 12, 1899, 0);
        fw::TFakeClock clock(today + c.timeOfDay);
        fw::SetClock(&clock);
        opener.Opened.clear();
        testsupport::ScriptedDialogs dialogs;
        if (c.notice) dialogs.AnswerOk();
        CheckVersionAge();
        if (c.notice) {
            ASSERT_EQ(dialogs.Count(), 1u);
            EXPECT_EQ(dialogs.Last().Text, "Did you know there is a new version of Tallibar available at " +
                                               ProductServerBase() + "?  This version is out of date.");
            EXPECT_EQ(opener.Opened, std::vector<std::string>{ProductServerBase()});
        } else {
            EXPECT_EQ(dialogs.Count(), 0u);
            EXPECT_TRUE(opener.Opened.empty());
        }
        fw::SetClock(nullptr);
    }
}

TEST(DataStartup, InstallationFileMergesNewEntriesOnce) {
    StartupScope scope;
    WriteFile(scope.home.File("TSETUP.TST"),
              "[TESTs]\r\nNT=2\r\n\r\n[TEST1]\r\nFN=/old/TEST/ALGEBRA.TST\r\nN=Algebra\r\nC=\r\n\r\n"
              "[TEST2]\r\nFN=/old/TEST/BIO.TST\r\nN=Biology\r\nC=\r\n\r\n");
    fs::create_directories(scope.home.File("TEST"));
    WriteFile(scope.home.File("TEST/NEW.TST"), "[Main]\r\nTestName=Chemistry\r\nPTOI=1\r\n\r\n");
    // Its file is there, so only the name already listed keeps the entry out.
    WriteFile(scope.home.File("TEST/CHEM2.TST"), "[Main]\r\nTestName=Chemistry\r\n\r\n");
    // The installed class is there: an entry whose file is missing would be dropped at start.
    fs::create_directories(scope.home.File("GBOOKS"));
    WriteFile(scope.home.File("GBOOKS/MATH.CSF"), "[ClassH]\r\nCLASSNAME=Math\r\n");
    WriteFile(scope.home.File("TINSTALL.TST"),
              "[Tests]\r\nNT=5\r\n\r\n"
              "[TEST1]\r\nFN=C:\\setup\\BIO.TST\r\nN=Biology\r\nC=listed under another number\r\n\r\n"
              "[TEST2]\r\nFN=C:\\setup\\algebra.tst\r\nN=Algebra II\r\nC=same file in other letters\r\n\r\n"
              "[TEST3]\r\nFN=C:\\setup\\NEW.TST\r\nN=Chem~!~@!a1~istry\r\nC=new\r\n\r\n"
              "[TEST4]\r\nFN=..\r\nN=Bad\r\nC=\r\n\r\n"
              "[TEST5]\r\nFN=C:\\setup\\CHEM2.TST\r\nN=chemistry  \r\nC=same name, other file\r\n\r\n"
              "[GBOOKSs]\r\nNT=1\r\n\r\n[GBOOKS1]\r\nFN=X:\\GB\\MATH.CSF\r\nN=Math\r\nC=\r\n\r\n");
    testsupport::ScriptedDialogs dialogs;
    DataUnitStartup();
    EXPECT_FALSE(fs::exists(scope.home.File("TINSTALL.TST")));
    EXPECT_EQ(IndexEntryCount(TestIndex), 3);
    int chem = Entry(TestIndex, "Chemistry");
    ASSERT_EQ(chem, 3);
    std::string file, comment, name;
    GetIndexEntry(TestIndex, chem, file, comment, name);
    EXPECT_EQ(file, scope.home.File("TEST/NEW.TST"));
    EXPECT_EQ(comment, "new");
    EXPECT_NE(ReadFile(scope.home.File("TEST/NEW.TST")).find("PTOI=0"), std::string::npos);
    EXPECT_EQ(IndexEntryCount(GbooksIndex), 1);
    GetIndexEntry(GbooksIndex, 1, file, comment, name);
    EXPECT_EQ(file, scope.home.File("GBOOKS/MATH.CSF"));
    bool gpa = false;
    for (const std::string& n : GlobalScales.ScaleNames) gpa = gpa || n == "GPA GradeScale";
    EXPECT_TRUE(gpa);
}

// The installer's list and the tests it installs come from another program: a last line
// without its line break is a whole line in both. A file that reads damaged all the same is
// said so, and its original is kept beside it before anything replaces or removes it.
TEST(DataStartup, InstalledFilesEndingWithoutALineBreakAreReadWhole) {
    const std::string sound = "[Main]\r\nTestName=Chemistry\r\n";
    const std::string withNul = sound + "TestHeader=Sh" + '\0' + "w\r\n";
    const struct {
        const char* name;
        std::string install;   // after "[Tests]\r\nNT=1\r\n\r\n[TEST1]\r\nFN=C:\\setup\\CHEM.TST\r\n"
        std::string test;      // TEST/CHEM.TST
        std::string listedAs;  // the name the TEST index gives it
        std::string written;   // what TEST/CHEM.TST holds after the start
        std::vector<std::string> told;
        std::string installKept;  // TINSTALL.TST.DAMAGED ("" for none)
        std::string testKept;     // TEST/CHEM.TST.DAMAGED ("" for none)
    } rows[] = {
        {"both end with a line break", "C=new\r\nN=Geometry\r\n", sound, "Geometry",
         sound + "PTOI=0\r\n\r\n", {}, "", ""},
        {"the list ends without one", "C=new\r\nN=Geometry", sound, "Geometry", sound + "PTOI=0\r\n\r\n", {}, "", ""},
        {"the test ends without one", "N=Geometry\r\nC=new\r\n", "[Main]\r\nTestName=Chemistry", "Geometry",
         sound + "PTOI=0\r\n\r\n", {}, "", ""},
        {"the test holds a NUL", "N=Geometry\r\nC=new", withNul, "Geometry",
         sound + "TestHeader=\r\nPTOI=0\r\n\r\n",
         {"The test file %HOME%/TEST/CHEM.TST is damaged: it holds bytes that are not text.  What could be read "
          "was kept: 0 of 0 questions.  The damaged file was kept as "
          "%HOME%/TEST/CHEM.TST.DAMAGED before it was changed."},
         "", withNul},
        {"the list holds a NUL", "N=Geometry\r\nC=new\r\nX=" + std::string(1, '\0'), sound, "Geometry",
         sound + "PTOI=0\r\n\r\n",
         {"The installation file %HOME%/TINSTALL.TST is damaged: it holds bytes that are not text.  What could be "
          "read was added to your lists.  The damaged file was kept as %HOME%/TINSTALL.TST.DAMAGED."},
         "*", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        StartupScope scope;
        const auto withHome = [&](std::string text) {
            for (size_t p; (p = text.find("%HOME%/")) != std::string::npos;) text.replace(p, 7, scope.home.File(""));
            return text;
        };
        fs::create_directories(scope.home.File("TEST"));
        WriteFile(scope.home.File("TEST/CHEM.TST"), row.test);
        const std::string install = "[Tests]\r\nNT=1\r\n\r\n[TEST1]\r\nFN=C:\\setup\\CHEM.TST\r\n" + row.install;
        WriteFile(scope.home.File("TINSTALL.TST"), install);
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        DataUnitStartup();

        ASSERT_EQ(IndexEntryCount(TestIndex), 1);
        std::string file, comment, name;
        GetIndexEntry(TestIndex, 1, file, comment, name);
        EXPECT_EQ(name, row.listedAs);
        EXPECT_EQ(comment, "new");
        EXPECT_EQ(file, scope.home.File("TEST/CHEM.TST"));
        EXPECT_EQ(ReadFile(scope.home.File("TEST/CHEM.TST")), row.written);
        std::vector<std::string> told;
        for (const auto& r : dialogs.Records()) told.push_back(r.Text);
        std::vector<std::string> expected;
        for (const std::string& t : row.told) expected.push_back(withHome(t));
        EXPECT_EQ(told, expected);
        EXPECT_FALSE(fs::exists(scope.home.File("TINSTALL.TST")));
        if (row.installKept.empty()) {
            EXPECT_FALSE(fs::exists(scope.home.File("TINSTALL.TST.DAMAGED")));
        } else {
            EXPECT_TRUE(ReadFile(scope.home.File("TINSTALL.TST.DAMAGED")) == install);
        }
        if (row.testKept.empty()) {
            EXPECT_FALSE(fs::exists(scope.home.File("TEST/CHEM.TST.DAMAGED")));
        } else {
            EXPECT_TRUE(ReadFile(scope.home.File("TEST/CHEM.TST.DAMAGED")) == row.testKept);
        }
    }
}

// A run that ended between writing a class or planner file and its index entry: the next
// start finds every document whose file is there and keeps no entry whose file is gone.
TEST(DataStartup, IndexesAgreeWithTheirFoldersAfterAnInterruptedSave) {
    StartupScope scope;
    fs::create_directories(scope.home.File("GBOOKS"));
    fs::create_directories(scope.home.File("LESSONS"));
    WriteFile(scope.home.File("TSETUP.TST"),
              "[GBOOKSs]\r\nNT=2\r\n\r\n[GBOOKS1]\r\nFN=" + scope.home.File("GBOOKS/GONE.CSF") +
                  "\r\nN=Gone\r\nC=\r\n\r\n[GBOOKS2]\r\nFN=" + scope.home.File("GBOOKS/HIST.CSF") +
                  "\r\nN=History\r\nC=\r\n\r\n[LESSONSs]\r\nNT=1\r\n\r\n[LESSONS1]\r\nFN=" +
                  scope.home.File("LESSONS/OLD.LSN") + "\r\nN=Old plans\r\nC=\r\n\r\n");
    WriteFile(scope.home.File("GBOOKS/HIST.CSF"), "[ClassH]\r\nCLASSNAME=History\r\n");
    WriteFile(scope.home.File("GBOOKS/ALGEBRA.CSF"), "[ClassH]\r\nCLASSNAME=Algebra 2\r\n");
    WriteFile(scope.home.File("GBOOKS/ALGEBRA.CSF.DAMAGED"), "[ClassH]\r\nCLASSNAME=Alg");
    WriteFile(scope.home.File("LESSONS/SPRING.LSN"), "[Lesson]\r\nNumL=0\r\nLNAME=Spring plans\r\n");
    testsupport::ScriptedDialogs dialogs;
    DataUnitStartup();
    const auto entries = [](FileIoObj& index) {
        std::vector<std::string> out;
        for (int i = 1; i <= IndexEntryCount(index); ++i) {
            std::string file, comment, name;
            GetIndexEntry(index, i, file, comment, name);
            out.push_back(name + "=" + fs::path(file).filename().string());
        }
        return out;
    };
    EXPECT_EQ(entries(GbooksIndex), (std::vector<std::string>{"History=HIST.CSF", "Algebra 2=ALGEBRA.CSF"}));
    EXPECT_EQ(entries(LessonsIndex), (std::vector<std::string>{"Spring plans=SPRING.LSN"}));
    // The start writes the agreeing indexes.
    EXPECT_NE(ReadFile(scope.home.File("TSETUP.TST")).find("ALGEBRA.CSF"), std::string::npos);
}

TEST(DataStartup, AutoSavedTestRecovery) {
    StartupScope scope;
    const std::string autoSave = "[Main]\r\nAUTOSAVEOF=x\r\nTestName=Unit 4\r\nTestCategory=Quiz\r\n\r\n";
    {
        WriteFile(scope.home.File("ASAVETST.TST"), autoSave);
        testsupport::ScriptedDialogs dialogs;
        dialogs.Answer(fw::IDNO);
        DataUnitStartup();
        EXPECT_EQ(dialogs.Last().Text,
                  "An auto-recover test file called Unit 4 was found.  Would you like to recover this test?");
        EXPECT_FALSE(fs::exists(scope.home.File("ASAVETST.TST")));
        EXPECT_EQ(IndexEntryCount(TestIndex), 0);
    }
    {
        WriteFile(scope.home.File("ASAVETST.TST"), autoSave);
        testsupport::ScriptedDialogs dialogs;
        dialogs.Answer(fw::IDYES);
        DataUnitStartup();
        EXPECT_FALSE(fs::exists(scope.home.File("ASAVETST.TST")));
        int n = Entry(TestIndex, "Restored: Unit 4");
        ASSERT_NE(n, -1);
        std::string file, comment, name;
        GetIndexEntry(TestIndex, n, file, comment, name);
        EXPECT_EQ(comment, "Quiz");
        EXPECT_EQ(file.rfind(scope.home.File("TEST/"), 0), 0u);
        EXPECT_EQ(ReadFile(file), autoSave);
    }
}

TEST(DataStartup, AutoSavedClassRecovery) {
    StartupScope scope;
    WriteFile(scope.home.File("ASAVEGBK.GBK"), "[ClassH]\r\nCLASSNAME=\r\n\r\n");
    testsupport::ScriptedDialogs dialogs;
    dialogs.Answer(fw::IDYES);
    DataUnitStartup();
    EXPECT_EQ(dialogs.Last().Text,
              "An auto-recover class file called [No Name] was found.  Would you like to recover this class?");
    int n = Entry(GbooksIndex, "Restored: [No Name]");
    ASSERT_NE(n, -1);
    std::string file, comment, name;
    GetIndexEntry(GbooksIndex, n, file, comment, name);
    // Named as a new class at its first save: from the display name "NAME".
    EXPECT_EQ(file, scope.home.File("GBOOKS/NAME.CSF"));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(scope.home.File("ASAVEGBK.GBK")));
}

TEST(DataStartup, FailedRecoveryCopyKeepsTheAutoSave) {
    StartupScope scope;
    OpenSetupFile();
    CreateFileIndexes();
    // A plain file where the TEST folder belongs: the recovered test cannot be written.
    fs::remove_all(scope.home.File("TEST"));
    WriteFile(scope.home.File("TEST"), "not a folder");
    const std::string autoSave = "[Main]\r\nTestName=Unit 5\r\nTestCategory=Quiz\r\n\r\n";
    WriteFile(scope.home.File("ASAVETST.TST"), autoSave);
    testsupport::ScriptedDialogs dialogs;
    dialogs.Answer(fw::IDYES);
    dialogs.SetAutoOk(true);
    RecoverAutoSavedTest();
    EXPECT_EQ(dialogs.Last().Text, "Copy Failed From [" + scope.home.File("ASAVETST.TST") + "]");
    EXPECT_EQ(ReadFile(scope.home.File("ASAVETST.TST")), autoSave);
    EXPECT_EQ(IndexEntryCount(TestIndex), 0);
}

TEST(DataStartup, NoPrinterWarns) {
    StartupScope scope;
    UiPorts().PrinterInstalled = [] { return false; };
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    DataUnitStartup();
    EXPECT_EQ(dialogs.Last().Text, "Warning: You do not have any printers installed.");
    EXPECT_FALSE(PrinterInstalled);
}

// A copy of the program already running on the folder holds it: the next copy is told and may
// not use the folder, and writes nothing there; once the first lets go, the next one holds it.
TEST(DataStartup, ASecondCopyOnAHeldProgramFolderIsToldAndMayNotUseIt) {
    TempProgramFolder home;
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    fw::TFileLock running;
    ASSERT_EQ(running.Take(home.File(kProgramFolderLock)), fw::TFileLock::TResult::Held);
    EXPECT_FALSE(HoldProgramFolder());
    ASSERT_EQ(dialogs.Count(), 1u);
    EXPECT_EQ(dialogs.Last().Text, "Tallibar is already running with its data in " + home.Path() +
                                       ".  Only one copy at a time may use that folder (also from another computer "
                                       "that shares it), so this copy ends now without changing anything.  Please "
                                       "use the copy that is running.");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(home.Path())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{kProgramFolderLock});
    running.Release();
    EXPECT_TRUE(HoldProgramFolder());
    // While this run holds the folder, another copy is refused in turn.
    EXPECT_EQ(running.Take(home.File(kProgramFolderLock)), fw::TFileLock::TResult::HeldElsewhere);
    ReleaseProgramFolder();
    EXPECT_EQ(running.Take(home.File(kProgramFolderLock)), fw::TFileLock::TResult::Held);
    EXPECT_EQ(dialogs.Count(), 1u);
}

}  // namespace data_startup_test
