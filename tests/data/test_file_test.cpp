#include "data/test_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/ini_store.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/setup_file.h"
#include "data/test_model.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace test_file_test {

using namespace data;
using testsupport::ReadFile;
using testsupport::TempProgramFolder;
using testsupport::WriteFile;

namespace {

// A fresh program folder with its setup file and indexes, and an empty test model.
class TestFileScope {
public:
    TestFileScope() {
        OpenSetupFile();
        CreateFileIndexes();
        ResetModel();
    }
    ~TestFileScope() {
        ResetModel();
        SetupFile.reset();
        GlobalSetup = globalsetuptype{};
        CurrentTestFile.clear();
        CurrentTestIndex = -1;
        UiPorts() = TUiPorts{};
        PendingSaveRequest = false;
    }
    static void ResetModel() {
        FreeTest(CurrentTest);
        FreeTest(SavedTestCopy);
        FreeTest(UndoTestCopy);
        UndoPosition = -1;
        ForceTestModified = 0;
    }
    // Loads a test file from the given bytes; fails the test when it does not load.
    void LoadFrom(const std::string& name, const std::string& bytes) {
        CurrentTestFile = home.File("TEST/" + name);
        WriteFile(CurrentTestFile, bytes);
        ASSERT_TRUE(LoadTestFile(false));
    }
    TempProgramFolder home;
};

std::string Fixture() { return ReadFile(testsupport::FixturePath("data/all_kinds.tst")); }

// A test file of one section holding one question with the given keys.
std::string OneQuestion(const std::string& keys) {
    return "[Main]\r\nNumberSections=1\r\n\r\n[Section1]\r\nNQ=1\r\n\r\n[1Quest1]\r\n" + keys + "\r\n";
}

}  // namespace

TEST(TestFile, AllSevenKindsLoadAndSaveByteForByte) {
    TestFileScope scope;
    const std::string fixture = Fixture();
    scope.LoadFrom("ALLKINDS.TST", fixture);
    EXPECT_FALSE(IsTestModified());

    EXPECT_EQ(CurrentTest.TestName, "Unit 3 Review");
    EXPECT_EQ(CurrentTest.TestHeader, "Name: ________\r\nPeriod: __");
    EXPECT_EQ(CurrentTest.F, (std::vector<std::string>{"Name", "ID Number"}));
    EXPECT_DOUBLE_EQ(CurrentTest.RM, 0.5);
    ASSERT_EQ(SectionCount(), 2);
    ASSERT_EQ(TotalQuestionCount(), 8);
    std::vector<int> kinds;
    for (int n = 1; n <= 8; ++n) kinds.push_back(FindQuestionByNumber(n).Question->QT);
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 0, 3, 4, 5, 6}));

    questiontype* matching = QuestionAt(1, 3);
    EXPECT_EQ(matching->ANM[1], "Makes energy");
    EXPECT_EQ(matching->TA[1], 2);
    questiontype* random = QuestionAt(1, 4);
    ASSERT_EQ(random->Versions.size(), 2u);
    EXPECT_EQ(random->Versions[1].ANS[1], "9");
    EXPECT_EQ(random->MRO4E_, (std::vector<double>{3, 4}));
    EXPECT_EQ(random->QRANS_, (std::vector<std::string>{"6", "8"}));
    EXPECT_EQ(random->MRO4C_[0], 10);
    EXPECT_EQ(QuestionAt(2, 3)->FILLINA, "MITOCHONDRIA");

    // Saved under another name: exactly the fixture's bytes.
    CurrentTestFile = scope.home.File("TEST/COPY.TST");
    ASSERT_TRUE(SaveTestFile());
    EXPECT_EQ(ReadFile(CurrentTestFile), fixture);
    // And reloaded from there: nothing changed.
    ASSERT_TRUE(LoadTestFile(false));
    EXPECT_FALSE(IsTestModified());
    ASSERT_TRUE(SaveTestFile());
    EXPECT_EQ(ReadFile(CurrentTestFile), fixture);
}

TEST(TestFile, WordFindKeepsDiagonalAndReversedWords) {
    TestFileScope scope;
    scope.LoadFrom("ALLKINDS.TST", Fixture());
    questiontype* wf = QuestionAt(2, 2);
    ASSERT_TRUE(wf->CR_CCW);
    ASSERT_EQ(wf->Placements.size(), 2u);
    EXPECT_EQ(wf->MWAC, 12);
    EXPECT_EQ(wf->Placements[0].Direction, 5);
    EXPECT_EQ(wf->Placements[1].Direction, 6);

    // A newly placed word's direction survives a save and a reload.
    wf->Placements[1] = {7, 1, 3, 0, 2, false};
    EXPECT_TRUE(IsTestModified());
    ASSERT_TRUE(SaveTestFile());
    ASSERT_TRUE(LoadTestFile(false));
    wf = QuestionAt(2, 2);
    ASSERT_EQ(wf->Placements.size(), 2u);
    EXPECT_EQ(wf->Placements[1], (TWordPlacement{7, 1, 3, 0, 2, false}));
}

TEST(TestFile, FilesWithoutDirectionsReadAsBefore) {
    TestFileScope scope;
    scope.LoadFrom("OLD.TST", OneQuestion("QT=5\r\nQC=1\r\nCR_CCW=1\r\nCR_CL=1\r\nCR_NR=5\r\nCR_NC=5\r\n"
                                          "CR_1WS1=2\r\nCR_1WS2=3\r\nCR_1WS4=1\r\nCR_1WS5=1\r\nQC1ANS=CAT"));
    questiontype* q = QuestionAt(1, 1);
    ASSERT_TRUE(q->CR_CCW);
    EXPECT_EQ(q->Placements[0], (TWordPlacement{2, 3, 0, 0, 1, true}));
}

TEST(TestFile, MissingKeysTakeTheirDefaults) {
    TestFileScope scope;
    scope.LoadFrom("DEFAULTS.TST", OneQuestion("QC=2\r\nQC2ANS=given"));
    questiontype* q = QuestionAt(1, 1);
    EXPECT_EQ(q->QS, "0");
    EXPECT_EQ(q->ANS[1], "0");
    EXPECT_EQ(q->ANS[2], "given");
    EXPECT_EQ(q->ENR, 6);
    EXPECT_TRUE(q->EPL);
    EXPECT_TRUE(q->PVIEW2);
    EXPECT_EQ(q->PVIEW1, 1);
    EXPECT_EQ(q->MWAC, 25);
    EXPECT_EQ(q->TAFN, "Times New Roman");
    EXPECT_EQ(q->TAFS, 10);
    EXPECT_EQ(SectionAt(1)->SSFN, "Times New Roman");
    EXPECT_DOUBLE_EQ(CurrentTest.TM, 0.75);
    EXPECT_FALSE(CurrentTest.TestDate.empty());
}

TEST(TestFile, ReadingRules) {
    struct Case {
        const char* keys;
        int pview1;
        bool layout;
        int qc;
    };
    const Case cases[] = {
        {"PVIEW1=0", 1, false, 0},
        {"PVIEW1=16", 1, false, 0},
        {"PVIEW1=-1", -1, false, 0},
        {"PVIEW1=15", 15, false, 0},
        {"QT=4\r\nQC=1\r\nCR_CCW=1\r\nCR_CL=1\r\nCR_NR=0\r\nCR_NC=4\r\nCR_1WS4=1", 1, false, 1},
        {"QT=4\r\nQC=1\r\nCR_CCW=1\r\nCR_CL=1\r\nCR_NR=3\r\nCR_NC=4\r\nCR_1WS4=2", 1, false, 1},
        {"QT=4\r\nQC=1\r\nCR_CCW=1\r\nCR_CL=1\r\nCR_NR=3\r\nCR_NC=4\r\nCR_1WS4=1", 1, true, 1},
        {"QT=3\r\nCR_CCW=1\r\nCR_CL=1\r\nCR_NR=3\r\nCR_NC=4", 1, false, 0},
        {"QC=150", 1, false, 100},
        {"QC=-3", 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        TestFileScope scope;
        scope.LoadFrom("RULES.TST", OneQuestion(c.keys));
        questiontype* q = QuestionAt(1, 1);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->PVIEW1, c.pview1);
        EXPECT_EQ(q->CR_CCW, c.layout);
        EXPECT_EQ(q->QC, c.qc);
    }
}

TEST(TestFile, DamagedCountsReadTheItemsPresent) {
    // A few bytes stating huge counts: reading them as stated would build millions of questions
    // and versions; the reader takes the sections and questions the file holds, and keeps a
    // few empty versions past what a question holds.
    TestFileScope scope;
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    std::string bytes = "[Main]\r\nNumberSections=2000000000\r\n\r\n";
    for (int s = 1; s <= 3; ++s) bytes += "[Section" + std::to_string(s) + "]\r\nNQ=2000000000\r\n\r\n";
    bytes += "[2Quest5]\r\nQS=kept\r\nMRO1=1\r\nMRO3=2000000000\r\nMRO4=900\r\nQRANS_2=7\r\nMRO4A_1=1\r\n";
    scope.LoadFrom("DAMAGED.TST", bytes);
    EXPECT_EQ(SectionList(CurrentTest).size(), 3u);
    EXPECT_EQ(SectionQuestionCount(1), 0);
    EXPECT_EQ(SectionQuestionCount(2), 1);
    questiontype* q = QuestionAt(2, 1);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->QS, "kept");
    EXPECT_EQ(q->MRO3, 4);
    EXPECT_EQ(q->Versions.size(), 4u);
    EXPECT_EQ(q->QRANS_[1], "7");
    EXPECT_EQ(q->VariableCount(), 4);
    // Splitting the random versions now makes four questions of it, not two billion.
    SplitRandomQuestions();
    EXPECT_EQ(SectionQuestionCount(2), 4);
    ASSERT_EQ(dialogs.Count(), 1u);
    EXPECT_NE(dialogs.Last().Text.find("is damaged: it holds fewer sections than it says"), std::string::npos)
        << dialogs.Last().Text;

    // Counts the file does hold are read as stated, empty items included.
    TestFileScope exact;
    exact.LoadFrom("EXACT.TST", "[Main]\r\nNumberSections=1\r\n\r\n[Section1]\r\nNQ=1\r\n\r\n[1Quest1]\r\nQS=last\r\n"
                                "MRO1=1\r\nMRO3=6\r\nQRANS_6=x\r\nMRO4=2\r\nMRO4A_2=1\r\n");
    EXPECT_EQ(SectionList(CurrentTest).size(), 1u);
    EXPECT_EQ(SectionQuestionCount(1), 1);
    EXPECT_EQ(QuestionAt(1, 1)->MRO3, 6);
    EXPECT_EQ(QuestionAt(1, 1)->VariableCount(), 2);
    EXPECT_EQ(dialogs.Count(), 1u);
}

TEST(TestFile, MissingFileIsReportedAndNothingIsCreated) {
    TestFileScope scope;
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    scope.LoadFrom("KEEP.TST", Fixture());
    CurrentTestFile = scope.home.File("TEST/GONE.TST");
    EXPECT_FALSE(LoadTestFile(false));
    ASSERT_EQ(dialogs.Count(), 1u);
    EXPECT_NE(dialogs.Last().Text.find("GONE.TST"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(CurrentTestFile));
    EXPECT_EQ(CurrentTest.TestName, "Unit 3 Review");  // the open test stays
}

TEST(TestFile, FewerSectionsLeaveTheOldOnesInTheFileUnread) {
    // The file is updated in place: a deleted section stays past NumberSections, which alone
    // bounds what is read, and is neither read nor taken for damage.
    TestFileScope scope;
    testsupport::ScriptedDialogs dialogs;
    scope.LoadFrom("SHRINK.TST", Fixture());
    SectionAt(2)->Selected = 1;
    DeleteSelected(true);
    ASSERT_TRUE(SaveTestFile());
    std::string text = ReadFile(CurrentTestFile);
    EXPECT_NE(text.find("NumberSections=1\r\n"), std::string::npos);
    EXPECT_NE(text.find("[Section2]"), std::string::npos);
    EXPECT_NE(text.find("[2Quest3]"), std::string::npos);
    ASSERT_TRUE(LoadTestFile(false));
    EXPECT_EQ(SectionCount(), 1);
    EXPECT_EQ(dialogs.Count(), 0u);  // not taken for damage
}

// A question whose random numbers were turned off keeps its stored versions: the save writes
// them only while random numbers are on, and erases nothing.
TEST(TestFile, RandomNumbersTurnedOffKeepTheirVersionsInTheFile) {
    TestFileScope scope;
    scope.LoadFrom("RANDOM.TST", Fixture());
    questiontype* random = QuestionAt(1, 4);
    ASSERT_EQ(random->MRO1, 1);
    const std::string before = ReadFile(CurrentTestFile);
    for (const char* key : {"MRA1_QC1ANS=", "MRA2_QC1ANS=9", "QRANS_1=6", "QRANS_2=8"})
        ASSERT_NE(before.find(key), std::string::npos) << key;
    random->MRO1 = 0;
    ASSERT_TRUE(SaveTestFile());
    const std::string after = ReadFile(CurrentTestFile);
    EXPECT_NE(after.find("MRO1=0\r\n"), std::string::npos);
    for (const char* key : {"MRA1_QC1ANS=", "MRA2_QC1ANS=9", "QRANS_1=6", "QRANS_2=8"})
        EXPECT_NE(after.find(key), std::string::npos) << "erased: " << key;
    // Turned on again after a reload, the question has its versions back.
    ASSERT_TRUE(LoadTestFile(false));
    QuestionAt(1, 4)->MRO1 = 1;
    EXPECT_EQ(QuestionAt(1, 4)->QRANS_, (std::vector<std::string>{"6", "8"}));
}

TEST(TestFile, SavingListsTheTestInTheIndex) {
    TestFileScope scope;
    StartNewTest();
    EXPECT_EQ(CurrentTestFile.rfind(scope.home.File("TEST/"), 0), 0u) << CurrentTestFile;
    EXPECT_EQ(CurrentTestFile.substr(CurrentTestFile.size() - 4), ".TST");
    CurrentTest.TestName = "Chapter 1";
    CurrentTest.TestCategory = "Exam";
    EXPECT_TRUE(IsTestModified());
    ASSERT_TRUE(SaveTestFile());
    EXPECT_FALSE(IsTestModified());
    int n = FindIndexEntryByFile(TestIndex, CurrentTestFile);
    ASSERT_NE(n, -1);
    std::string file, comment, name;
    GetIndexEntry(TestIndex, n, file, comment, name);
    EXPECT_EQ(name, "Chapter 1");
    EXPECT_EQ(comment, "Exam");
    // A second save updates the same entry.
    CurrentTest.TestName = "Chapter 1 (revised)";
    ASSERT_TRUE(SaveTestFile());
    EXPECT_EQ(IndexEntryCount(TestIndex), 1);
    GetIndexEntry(TestIndex, n, file, comment, name);
    EXPECT_EQ(name, "Chapter 1 (revised)");
}

TEST(TestFile, AutoSaveLeavesIndexAndChangeCheckAlone) {
    TestFileScope scope;
    scope.LoadFrom("ORIG.TST", Fixture());
    const std::string original = CurrentTestFile;
    CurrentTest.TestName = "Edited";
    ASSERT_TRUE(AutoSaveTest());
    EXPECT_EQ(CurrentTestFile, original);
    EXPECT_TRUE(IsTestModified());
    EXPECT_EQ(IndexEntryCount(TestIndex), 0);
    TMemIniFile saved(AutoSaveTestPath());
    EXPECT_EQ(saved.ReadString("Main", "AUTOSAVEOF", ""), original);
    EXPECT_EQ(saved.ReadString("Main", "TestName", ""), "Edited");
}

TEST(TestFile, ChangeCheck) {
    struct Case {
        const char* what;
        void (*change)();
        bool modified;
    };
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"date", [] { CurrentTest.TestDate = "01-01-1999"; }, false},
        {"posted flag", [] { CurrentTest.PTOI = !CurrentTest.PTOI; }, false},
        {"forced", [] { ForceTestModified = 1; }, true},
        {"field request", [] { CurrentTest.F.push_back("Class"); }, true},
        {"margin", [] { CurrentTest.LM = 2; }, true},
        {"section name", [] { SectionAt(2)->N = "Other"; }, true},
        {"question text", [] { QuestionAt(1, 2)->QS = "Other"; }, true},
        {"answer beyond QC", [] { QuestionAt(1, 1)->ANS[50] = "x"; }, false},
        {"answer", [] { QuestionAt(1, 1)->ANS[3] = "Neon"; }, true},
        {"automatic points", [] { QuestionAt(1, 1)->QP = 9; }, false},
        {"fixed points", [] { QuestionAt(1, 3)->QP = 9; }, true},
        {"random value", [] { QuestionAt(1, 4)->MRO4E_[1] = 5; }, true},
        {"placement", [] { QuestionAt(2, 2)->Placements[0].WS1 = 4; }, true},
        // Settings of the question editor that the file keeps, set alone there or by Randomize:
        // a change to one alone is saved or asked about on closing, not dropped.
        {"keep order", [] { QuestionAt(1, 1)->NORA = !QuestionAt(1, 1)->NORA; }, true},
        {"shuffled matches", [] { QuestionAt(1, 3)->RANDQ = !QuestionAt(1, 3)->RANDQ; }, true},
        {"points shown", [] { QuestionAt(1, 2)->PVIEW2 = !QuestionAt(1, 2)->PVIEW2; }, true},
        {"columns of a random-number question", [] { QuestionAt(1, 4)->PVIEW1 = 7; }, true},
        {"alignment of a random-number question", [] { QuestionAt(1, 4)->PVIEW3 = QuestionAt(1, 4)->PVIEW3 == 2 ? 1 : 2; },
         true},
        {"answer columns of another question", [] { QuestionAt(1, 1)->PVIEW1 = 3; }, true},
        {"answer alignment of another question", [] { QuestionAt(1, 1)->PVIEW3 = 2; }, true},
        {"word-find grid size", [] { QuestionAt(2, 2)->MWAC = 15; }, true},
        {"every question of a section",
         [] {
             for (int i = 0; i < 3; ++i) {
                 QuestionAt(2, 1)->Selected = 1;
                 DeleteSelected(false);
             }
         },
         true},
        {"section added", [] { AppendSection(sectionfields{}); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFileScope scope;
        scope.LoadFrom("CHANGE.TST", Fixture());
        c.change();
        EXPECT_EQ(IsTestModified(), c.modified);
    }
}

TEST(TestFile, SaveQuestionCancelAndPostedWarning) {
    TestFileScope scope;
    scope.LoadFrom("ASK.TST", Fixture());
    CurrentTest.TestName = "Changed";
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.Answer(fw::IDCANCEL);
        bool cancel = false;
        AskSaveTestChanges(cancel);
        EXPECT_TRUE(cancel);
        EXPECT_EQ(dialogs.Last().Text, "Do you want to save the changes you made to Changed?");
    }
    {
        // Cancel on loading keeps the open test.
        testsupport::ScriptedDialogs dialogs;
        dialogs.Answer(fw::IDCANCEL);
        EXPECT_FALSE(LoadTestFile(true));
        EXPECT_EQ(CurrentTest.TestName, "Changed");
    }
    CurrentTest.PTOI = true;
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.Answer(fw::IDYES).Answer(fw::IDNO);
        bool cancel = false;
        AskSaveTestChanges(cancel);
        EXPECT_TRUE(cancel);
        EXPECT_NE(dialogs.Last().Text.find("already been posted"), std::string::npos);
        EXPECT_TRUE(IsTestModified());
    }
    {
        WriteFile(AutoSaveTestPath(), "[Main]\r\n");
        testsupport::ScriptedDialogs dialogs;
        dialogs.Answer(fw::IDYES).Answer(fw::IDYES);
        bool cancel = false;
        AskSaveTestChanges(cancel);
        EXPECT_FALSE(cancel);
        EXPECT_FALSE(IsTestModified());
        EXPECT_FALSE(std::filesystem::exists(AutoSaveTestPath()));
        TMemIniFile saved(CurrentTestFile);
        EXPECT_EQ(saved.ReadString("Main", "TestName", ""), "Changed");
    }
    {
        // Nothing changed: no question at all.
        testsupport::ScriptedDialogs dialogs;
        bool cancel = false;
        AskSaveTestChanges(cancel);
        EXPECT_FALSE(cancel);
        EXPECT_EQ(dialogs.Count(), 0u);
    }
}
}  // namespace test_file_test
