#include "data/graded_exams.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "class_fixture.h"
#include "data/class_object.h"
#include "data/grade_scales.h"
#include "data/maths_questions.h"
#include "data/program_paths.h"
#include "data/server_replies.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "data/test_export.h"
#include "data/test_file.h"
#include "framework/core/random.h"
#include "support/damage_forms.h"
#include "support/pasted_breaks.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace graded_exams_test {

using namespace data;
using testsupport::ReadFile;
using testsupport::TempProgramFolder;
using testsupport::WriteFile;

namespace {

class ExamScope {
public:
    ExamScope() {
        OpenSetupFile();
        CreateFileIndexes();
        LoadGlobalSettings();
        Reset();
    }
    ~ExamScope() {
        Reset();
        SetupFile.reset();
        GlobalSetup = globalsetuptype{};
        GlobalScales = ScaleSetType{};
        CurrentTestFile.clear();
    }
    static void Reset() {
        FreeTest(CurrentTest);
        FreeTest(SavedTestCopy);
        FreeTest(TestSnapshot);
        FreeTest(SavedTestSnapshot);
        SnapshotHeld = false;
        ViewedExam = nullptr;
    }
    TempProgramFolder home;
};

// One handed-in exam as the server sends it: N = fields + 3 + the lines up to the id.
std::string DownloadRecord(const std::string& id, const std::string& name, const std::string& time,
                           const std::vector<std::pair<std::string, std::string>>& answers) {
    std::string r = "-------------\r\n6\r\nQuiz 1\r\n" + name + "\r\npw\r\n1\r\n" + name + "\r\nskipped\r\n" + id +
                    "\r\n12-01-2026\r\n" + time + "\r\n";
    for (const auto& a : answers) r += a.first + "\r\n" + a.second + "\r\n";
    return r;
}

const std::string kRecordA = DownloadRecord("17", "Jane Doe", "10:15:00",
                                            {{"QNAME_QN1", " 2"}, {"QNAME_QN2_1", " 3"}, {"QNAME_QN2_2", " 1"},
                                             {"IGNORED", " x"}, {"QNAME_QN4", " 2"}});

// A test with a multiple-choice question (item 1), a matching question (item 2) and, in a
// second section, a true/false question (item 4).
void BuildQuizTest() {
    AppendSection(sectionfields{});
    questionfields mc;
    mc.QT = qtMultipleChoice;
    mc.QC = 3;
    mc.QP = 2;
    mc.TA[2] = 1;
    AppendQuestion(mc, 1);
    questionfields m;
    m.QT = qtMatching;
    m.QC = 2;
    m.QP = 4;
    m.TA[1] = 2;
    m.TA[2] = 1;
    AppendQuestion(m, 1);
    AppendSection(sectionfields{});
    questionfields tf;
    tf.QT = qtTrueFalse;
    tf.QC = 2;
    tf.QP = 1;
    tf.TA[1] = 1;
    AppendQuestion(tf, 2);
}

}  // namespace

TEST(GradedExams, ScientificPoints) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{0, " 0.00000000000000E+0000"},  {2.5, " 2.50000000000000E+0000"},
                          {-2.5, "-2.50000000000000E+0000"}, {1234.5, " 1.23450000000000E+0003"},
                          {0.01, " 1.00000000000000E-0002"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ScientificPointsText(c.value), c.text);
        EXPECT_EQ(ScientificPointsText(c.value).size(), 23u);
    }
}

TEST(GradedExams, MergeWritesTheResultsFileOnce) {
    ExamScope scope;
    const std::string download = scope.home.File("TempAns.ANS");
    WriteFile(download, "server preface\r\n" + kRecordA);
    TestData data;
    ASSERT_TRUE(data.MergeHandedInExams(download));
    EXPECT_FALSE(std::filesystem::exists(download));
    EXPECT_EQ(GlobalSetup.LEL, "17");
    EXPECT_EQ(SetupFile->ReadString("GLOBALSETUP", "LEL", ""), "17");
    const std::string expected =
        "1.0\r\n-------------\r\nv5\r\nJane Doe\r\npw\r\nF\r\nF\r\nF\r\nF\r\n0\r\nQuiz 1\r\n12-01-2026\r\n10:15:00\r\n"
        "F\r\n1\r\nJane Doe\r\n4\r\n"
        "1\r\n0\r\n2\r\n 0.00000000000000E+0000\r\n\r\nF\r\n"
        "2\r\n1\r\n3\r\n 0.00000000000000E+0000\r\n\r\nF\r\n"
        "2\r\n2\r\n1\r\n 0.00000000000000E+0000\r\n\r\nF\r\n"
        "4\r\n0\r\n2\r\n 0.00000000000000E+0000\r\n\r\nF\r\n17\r\n";
    EXPECT_EQ(ReadFile(ExamsFilePath()), expected);

    // The same record again: nothing added, the download still removed.
    WriteFile(download, kRecordA);
    TestData again;
    ASSERT_TRUE(again.MergeHandedInExams(download));
    EXPECT_EQ(again.ExamCount(), 1);
    EXPECT_EQ(ReadFile(ExamsFilePath()), expected);
    EXPECT_FALSE(std::filesystem::exists(download));

    // A new record is appended after the earlier ones.
    WriteFile(download, DownloadRecord("18", "Sam Roe", "11:00:00", {{"QNAME_QN1", " 3"}}));
    TestData third;
    ASSERT_TRUE(third.MergeHandedInExams(download));
    ASSERT_EQ(third.ExamCount(), 2);
    EXPECT_EQ(third.ExamAt(1)->EnteredName, "Jane Doe");
    EXPECT_EQ(third.ExamAt(2)->EnteredName, "Sam Roe");
    EXPECT_EQ(GlobalSetup.LEL, "18");
}

TEST(GradedExams, ResultsFileRoundTrip) {
    ExamScope scope;
    WriteFile(scope.home.File("TempAns.ANS"), kRecordA);
    TestData data;
    ASSERT_TRUE(data.MergeHandedInExams(scope.home.File("TempAns.ANS")));
    examresulttype* e = data.ExamAt(1);
    e->AnswerPoints[0] = 2.5;
    e->AnswerComments[0] = "Good\r\nwork";
    e->AnswerReviewed[0] = 1;
    e->Graded = 1;
    e->MaxPoints = 7;
    e->EmailSent = true;
    ASSERT_TRUE(data.WriteResultsFile(ExamsFilePath()));
    TestData back;
    ASSERT_TRUE(back.ReadResultsFile(ExamsFilePath()));
    ASSERT_EQ(back.ExamCount(), 1);
    examresulttype* r = back.ExamAt(1);
    EXPECT_EQ(r->RecordId, 17);
    EXPECT_EQ(r->AnswerPoints[0], 2.5);
    EXPECT_EQ(r->RawScore, 2.5);
    EXPECT_EQ(r->AnswerComments[0], "Good\r\nwork");
    EXPECT_EQ(r->AnswerReviewed[0], 1);
    EXPECT_EQ(r->AnswerSubItems[2], 2);
    EXPECT_EQ(r->Graded, 1);
    EXPECT_EQ(r->MaxPoints, 7);
    EXPECT_TRUE(r->EmailSent);
    EXPECT_EQ(r->EnteredFields, (std::vector<std::string>{"Jane Doe"}));
    ASSERT_TRUE(back.WriteResultsFile(scope.home.File("again.dff")));
    EXPECT_EQ(ReadFile(scope.home.File("again.dff")), ReadFile(ExamsFilePath()));
}

TEST(GradedExams, UnwritableResultsFileKeepsTheDownload) {
    ExamScope scope;
    // A folder with something in it where EXAMS.DFF belongs: the merged list cannot be written.
    std::filesystem::create_directories(ExamsFilePath() + "/inside");
    const std::string download = scope.home.File("TempAns.ANS");
    WriteFile(download, kRecordA);
    const std::string lastId = GlobalSetup.LEL;
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    TestData data;
    EXPECT_FALSE(data.MergeHandedInExams(download));
    EXPECT_EQ(dialogs.Last().Text, "Error trying to write to [" + ExamsFilePath() + "]");
    EXPECT_EQ(ReadFile(download), kRecordA);  // kept for another try
    EXPECT_EQ(GlobalSetup.LEL, lastId);
    EXPECT_NE(lastId, "17");
}

TEST(GradedExams, OlderRecordsAndDuplicates) {
    ExamScope scope;
    // A record without version tag (name first), a version 3 record, and a duplicate of it by
    // date and time (both without ids).
    const std::string file =
        "1.0\r\n"
        "-------------\r\nOld Test\r\n01-02-2003\r\n08:00:00\r\nF\r\n0\r\n0\r\n"
        "-------------\r\nv3\r\nAl\r\npw\r\nT\r\nF\r\nT\r\nF\r\nQuiz\r\n05-05-2005\r\n09:00:00\r\nT\r\n0\r\n0\r\n"
        "-------------\r\nv3\r\nBo\r\npw\r\nF\r\nF\r\nF\r\nF\r\nQuiz\r\n05-05-2005\r\n09:00:00\r\nF\r\n0\r\n0\r\n";
    WriteFile(ExamsFilePath(), file);
    TestData data;
    ASSERT_TRUE(data.ReadResultsFile(ExamsFilePath()));
    ASSERT_EQ(data.ExamCount(), 2);
    EXPECT_EQ(data.ExamAt(1)->ExamTestName, "Old Test");
    EXPECT_EQ(data.ExamAt(1)->RecordId, -1);
    EXPECT_EQ(data.ExamAt(2)->EnteredName, "Al");
    EXPECT_TRUE(data.ExamAt(2)->ResultsPosted);
    EXPECT_TRUE(data.ExamAt(2)->ResultsToPost);

    auto record = [](int id, const char* date, const char* time) {
        auto r = std::make_unique<examresulttype>();
        r->RecordId = id;
        r->HandInDate = date;
        r->HandInTime = time;
        return r;
    };
    TestData ids;
    EXPECT_TRUE(ids.AppendUnlessDuplicate(record(17, "01-01-2026", "10:00:00")));
    EXPECT_FALSE(ids.AppendUnlessDuplicate(record(17, "02-02-2026", "11:00:00")));
    EXPECT_TRUE(ids.AppendUnlessDuplicate(record(-1, "03-03-2026", "12:00:00")));
    EXPECT_FALSE(ids.AppendUnlessDuplicate(record(40, "03-03-2026", "12:00:00")));
    EXPECT_TRUE(ids.AppendUnlessDuplicate(record(41, "03-03-2026", "12:00:01")));
    EXPECT_EQ(ids.ExamCount(), 3);
}

TEST(GradedExams, DamagedInputChangesNothing) {
    ExamScope scope;
    const std::string download = scope.home.File("TempAns.ANS");
    WriteFile(download, kRecordA);
    TestData first;
    ASSERT_TRUE(first.MergeHandedInExams(download));
    const std::string before = ReadFile(ExamsFilePath());

    // Each unreadable download is kept aside byte for byte under a name of its own, so that
    // the next retrieval starts from an empty download.
    struct Case {
        const char* what;
        std::string bytes;
        const char* keptAs;
    };
    const Case cases[] = {
        {"id is no number", DownloadRecord("x19", "Ann", "12:00:00", {}), ".DAMAGED"},
        {"field count far too large", "-------------\r\n6\r\nQuiz\r\nAnn\r\npw\r\n99999999\r\n", ".DAMAGED2"},
        {"cut short", "-------------\r\n6\r\nQuiz\r\nAnn\r\n", ".DAMAGED3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = kRecordA + DownloadRecord("20", "Ben", "13:00:00", {}) + c.bytes;
        WriteFile(download, bytes);
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        TestData data;
        EXPECT_FALSE(data.MergeHandedInExams(download));
        EXPECT_EQ(ReadFile(ExamsFilePath()), before);
        EXPECT_FALSE(std::filesystem::exists(download));
        EXPECT_EQ(ReadFile(download + c.keptAs), bytes);
        EXPECT_EQ(GlobalSetup.LEL, "17");
        ASSERT_EQ(dialogs.Count(), 1u);
        EXPECT_EQ(dialogs.Last().Text, "The handed-in exams in " + download +
                                           " could not be read; nothing was merged. They were kept as " + download +
                                           c.keptAs + ". Please retrieve them again.");
    }

    // A results file with a record that cannot be read: the merge keeps every exam that
    // could be read, says so, and keeps the damaged original before it writes.
    WriteFile(ExamsFilePath(), before + "-------------\r\nv5\r\nCut\r\n");
    const std::string damaged = ReadFile(ExamsFilePath());
    WriteFile(download, DownloadRecord("21", "Cy", "14:00:00", {}));
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    TestData data;
    EXPECT_TRUE(data.MergeHandedInExams(download));
    EXPECT_EQ(dialogs.Last().Text, "The graded exams file " + ExamsFilePath() +
                                       " is damaged: it holds exams that could not be read.  What could be read was "
                                       "opened: 1 of 2 exams.  When you save, the damaged file is first kept as " +
                                       ExamsFilePath() + ".DAMAGED.");
    EXPECT_EQ(ReadFile(ExamsFilePath() + ".DAMAGED"), damaged);
    TestData back;
    ASSERT_TRUE(back.ReadResultsFile(ExamsFilePath()));
    ASSERT_EQ(back.ExamCount(), 2);
    EXPECT_EQ(back.ExamAt(1)->EnteredName, "Jane Doe");
    EXPECT_EQ(back.ExamAt(2)->EnteredName, "Cy");
    EXPECT_FALSE(std::filesystem::exists(download));
}

// The same unreadable download again (the server sent the same reply) is not kept twice; a
// download that cannot be set aside stays where it is and the teacher is told to move it away;
// and the next readable download merges at once, moving the last retrieved mark.
TEST(GradedExams, AnUnreadableDownloadIsKeptOnceAndTheNextMergesAtOnce) {
    ExamScope scope;
    const std::string download = scope.home.File("TempAns.ANS");
    const std::string unreadable = kRecordA + DownloadRecord("x19", "Ann", "12:00:00", {});
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    for (int time = 0; time < 2; ++time) {
        WriteFile(download, unreadable);
        TestData data;
        EXPECT_FALSE(data.MergeHandedInExams(download));
        EXPECT_FALSE(std::filesystem::exists(download));
        EXPECT_EQ(ReadFile(download + ".DAMAGED"), unreadable);
        EXPECT_FALSE(std::filesystem::exists(download + ".DAMAGED2"));
        EXPECT_EQ(dialogs.Last().Text, "The handed-in exams in " + download +
                                           " could not be read; nothing was merged. They were kept as " + download +
                                           ".DAMAGED. Please retrieve them again.");
    }
    EXPECT_FALSE(std::filesystem::exists(ExamsFilePath()));
    EXPECT_EQ(GlobalSetup.LEL, "-1");

    // Every name taken: the download stays where it is, and the message says so.
    std::filesystem::remove(download + ".DAMAGED");
    WriteFile(download + ".DAMAGED", "another");
    for (int n = 2; n <= 999; ++n) WriteFile(download + ".DAMAGED" + std::to_string(n), "another");
    WriteFile(download, unreadable);
    {
        TestData data;
        EXPECT_FALSE(data.MergeHandedInExams(download));
    }
    EXPECT_EQ(ReadFile(download), unreadable);
    EXPECT_EQ(dialogs.Last().Text, "The handed-in exams in " + download +
                                       " could not be read; nothing was merged. They could not be kept under another "
                                       "name (every name from " + download + ".DAMAGED to " + download +
                                       ".DAMAGED999 is taken), so they stay in " + download +
                                       "; move that file away before you retrieve them again.");
    for (int n = 1; n <= 999; ++n)
        std::filesystem::remove(download + ".DAMAGED" + (n == 1 ? std::string() : std::to_string(n)));
    std::filesystem::remove(download);

    // The server's next reply, saved as a retrieval saves it, merges at once.
    SaveHandedInExamsReply("\t" + kRecordA + DownloadRecord("18", "Sam Roe", "11:00:00", {}) + "\t");
    TestData next;
    ASSERT_TRUE(next.MergeHandedInExams(download));
    ASSERT_EQ(next.ExamCount(), 2);
    EXPECT_EQ(next.ExamAt(2)->EnteredName, "Sam Roe");
    EXPECT_FALSE(std::filesystem::exists(download));
    EXPECT_EQ(GlobalSetup.LEL, "18");
}

TEST(GradedExams, AnswerTextsAndStatistics) {
    ExamScope scope;
    BuildQuizTest();
    WriteFile(scope.home.File("TempAns.ANS"),
              kRecordA + DownloadRecord("30", "Kim", "12:00:00",
                                        {{"QNAME_QN1", " 2"}, {"QNAME_QN2_1", " 51"}, {"QNAME_QN4", " 1"}}));
    TestData data;
    ASSERT_TRUE(data.MergeHandedInExams(scope.home.File("TempAns.ANS")));
    const examresulttype& jane = *data.ExamAt(1);
    questiontype* mc = QuestionForItem(1);
    questiontype* matching = QuestionForItem(2);
    questiontype* tf = QuestionForItem(4);
    ASSERT_TRUE(mc && matching && tf);
    EXPECT_EQ(QuestionForItem(3), nullptr);  // the second section's block
    std::string text;
    ExamAnswerText(jane, mc, 1, text, -1);
    EXPECT_EQ(text, "B");
    ExamAnswerText(jane, tf, 4, text, -1);
    EXPECT_EQ(text, "False");
    ExamAnswerText(jane, tf, 9, text, -1);
    EXPECT_EQ(text, "?");
    RawExamAnswer(jane, matching, 2, text, 2);
    EXPECT_EQ(text, "1");
    EXPECT_EQ(ExamAnswerIndex(jane, matching, 2), 1);

    // A matching question of 60 items: an answer of 51 is still not counted.
    matching->QC = 60;
    data.ComputeQuestionStats("Quiz 1");
    ASSERT_EQ(data.Stats.size(), 4u);
    EXPECT_EQ(data.Stats[0].Item, 1);
    EXPECT_EQ(data.Stats[0].Counts, (std::vector<int32_t>{0, 0, 2, 0}));
    EXPECT_EQ(data.Stats[1].SubItem, 1);
    std::vector<int32_t> counts(61, 0);
    counts[3] = 1;
    EXPECT_EQ(data.Stats[1].Counts, counts);
    EXPECT_EQ(data.Stats[3].Counts, (std::vector<int32_t>{0, 1, 1}));
}

TEST(GradedExams, GradingScoresEachKind) {
    ExamScope scope;
    BuildQuizTest();
    WriteFile(scope.home.File("TempAns.ANS"), kRecordA);
    TestData data;
    ASSERT_TRUE(data.MergeHandedInExams(scope.home.File("TempAns.ANS")));
    examresulttype* jane = data.ExamAt(1);
    ViewedExam = jane;
    GradeExamAnswers(true);
    // Multiple choice "2" is B, the key: 2 points. Matching: item 2 right, item 1 wrong: half
    // of 4 points, stored with the question's first answer. True/false "2" is False, the key
    // is True: 0.
    EXPECT_EQ(jane->AnswerPoints, (std::vector<double>{2, 2, 0, 0}));
    EXPECT_EQ(jane->RawScore, 4);
    EXPECT_EQ(jane->Graded, 1);
    EXPECT_EQ(GradedScoreLabel, "Score: 4 points");
    // Points given by hand stay when grading again.
    jane->AnswerPoints[3] = 0.5;
    GradeExamAnswers(false);
    EXPECT_EQ(jane->RawScore, 4.5);
}

// A random-number question whose versions were randomized apart: each version is posted
// with the key of its own page, and grading numbers and marks the items as they were posted
// (a random-number question with no versions is posted as no block and takes no number).
TEST(GradedExams, RandomVersionsArePostedAndGradedWithTheirOwnKeys) {
    ExamScope scope;
    CurrentTest.TestName = "Quiz 1";
    AppendSection(sectionfields{});
    questionfields unposted;
    unposted.QT = qtMultipleChoice;
    unposted.QC = 2;
    unposted.QP = 1;
    unposted.TA[1] = 1;
    unposted.MRO1 = 1;
    unposted.MRO3 = 0;
    AppendQuestion(unposted, 1);
    questionfields mc;
    mc.QT = qtMultipleChoice;
    mc.QS = "What is <RNUM 1> + 1?";
    mc.QC = 4;
    mc.QP = 6;
    mc.ANS[1] = "right";
    mc.ANS[2] = "wrong one";
    mc.ANS[3] = "wrong two";
    mc.ANS[4] = "wrong three";
    mc.TA[1] = 1;
    mc.MRO1 = 1;
    mc.MRO3 = 3;
    mc.SetVariableCount(1);
    mc.MRO4A_ = {1};
    mc.MRO4B_ = {1};
    mc.MRO4C_ = {9};
    mc.MRO4D_ = {1};
    mc.MRO5D_ = {0};
    SetAnswerVersionCount(mc, 3);
    for (int v = 1; v <= 3; ++v) CopyAnswerVersion(mc, 0, v);
    AppendQuestion(mc, 1);
    questionfields tf;
    tf.QT = qtTrueFalse;
    tf.QC = 2;
    tf.QP = 1;
    tf.TA[1] = 1;
    AppendQuestion(tf, 1);
    fw::SetRandSeed(7);
    RandomizeMathQuestions(true);

    // Where the right choice stands on each version's page (its stored answers), and in the
    // working answers that randomizing shuffled apart from them.
    const questiontype& q = *QuestionAt(1, 2);
    auto rightAt = [](const answerarray& ans) {
        for (int k = 1; k <= 4; ++k)
            if (ans[static_cast<size_t>(k)] == "right") return k;
        return 0;
    };
    std::vector<int> pageKey;
    bool apart = false;
    for (int v = 1; v <= 3; ++v) {
        pageKey.push_back(rightAt(q.Versions[static_cast<size_t>(v - 1)].ANS));
        apart = apart || pageKey.back() != rightAt(q.ANS);
    }
    ASSERT_TRUE(apart) << "the seed leaves every version's key where the working answers have it";

    std::string posted;
    ExportTestForPosting(posted);
    std::vector<std::vector<std::string>> blocks(1);
    std::string line;
    for (char c : posted) {
        if (c != '\r') {
            line += c;
            continue;
        }
        blocks.back().push_back(line);
        if (line == "EOD") blocks.emplace_back();
        line.clear();
    }
    // The section block, the three versions (items 1 to 3), the true/false question (item 4).
    ASSERT_EQ(blocks.size(), 6u);
    for (int v = 1; v <= 3; ++v) {
        const std::vector<std::string>& block = blocks[static_cast<size_t>(v)];
        ASSERT_GT(block.size(), 11u);
        EXPECT_EQ(block[7], std::to_string(pageKey[static_cast<size_t>(v - 1)])) << "version " << v;
        EXPECT_NE(block[7 + static_cast<size_t>(pageKey[static_cast<size_t>(v - 1)])].find(">right<"),
                  std::string::npos)
            << "version " << v;
    }
    EXPECT_EQ(blocks[4][5], "1");  // the true/false question's kind
    EXPECT_EQ(ItemOfQuestion(QuestionAt(1, 1)), -1);
    EXPECT_EQ(QuestionForItem(1), QuestionAt(1, 2));
    EXPECT_EQ(QuestionForItem(2), QuestionAt(1, 3));

    // Each version answered with the right choice of its page, the true/false question True.
    std::vector<std::pair<std::string, std::string>> answers;
    for (int v = 1; v <= 3; ++v) answers.push_back({"QNAME_QN" + std::to_string(v), " " + std::to_string(pageKey[static_cast<size_t>(v - 1)])});
    answers.push_back({"QNAME_QN4", " 1"});
    WriteFile(scope.home.File("TempAns.ANS"), DownloadRecord("40", "Ann Lee", "09:00:00", answers));
    TestData data;
    ASSERT_TRUE(data.MergeHandedInExams(scope.home.File("TempAns.ANS")));
    examresulttype* ann = data.ExamAt(1);
    ViewedExam = ann;
    GradeExamAnswers(false);
    EXPECT_EQ(ann->AnswerPoints, (std::vector<double>{2, 2, 2, 1}));
    EXPECT_EQ(ann->RawScore, 7);
}

TEST(GradedExams, OpeningForGradingBorrowsTheTest) {
    ExamScope scope;
    // Two listed tests.
    for (const char* name : {"Quiz 1", "Quiz 2"}) {
        FreeTest(CurrentTest);
        CurrentTest.TestName = name;
        CurrentTestFile = scope.home.File(std::string("TEST/") + (name[5] == '1' ? "Q1.TST" : "Q2.TST"));
        ASSERT_TRUE(SaveTestFile());
    }
    FreeTest(CurrentTest);
    CurrentTest.TestName = "Open in the editor";
    CurrentTestFile = scope.home.File("TEST/EDIT.TST");
    TestData data;
    EXPECT_FALSE(data.OpenTestForGrading("No such test"));
    EXPECT_FALSE(data.OpenTestForGrading(""));
    ASSERT_TRUE(data.OpenTestForGrading("Quiz 1"));
    EXPECT_EQ(CurrentTest.TestName, "Quiz 1");
    EXPECT_TRUE(data.OpenTestForGrading("Quiz 1"));
    ASSERT_TRUE(data.OpenTestForGrading("Quiz 2"));
    EXPECT_EQ(CurrentTest.TestName, "Quiz 2");
    data.CloseTestForGrading();
    EXPECT_EQ(CurrentTest.TestName, "Open in the editor");
    EXPECT_EQ(CurrentTestFile, scope.home.File("TEST/EDIT.TST"));
    EXPECT_EQ(data.GradingTestName, "");
}

TEST(GradedExams, ResultTextAndEmail) {
    ExamScope scope;
    BuildQuizTest();
    WriteFile(scope.home.File("TempAns.ANS"), kRecordA);
    TestData data;
    ASSERT_TRUE(data.MergeHandedInExams(scope.home.File("TempAns.ANS")));
    examresulttype* jane = data.ExamAt(1);
    jane->AnswerPoints = {2, 1, 0, 0};
    jane->AnswerComments = {"", "", "", "Read it again"};
    jane->RawScore = 3;
    jane->MaxPoints = 7;

    gradebooktype cls;
    cls.CLASSNAME = "Biology";
    cls.StudentFieldNames = {"Name", "Student Email Address"};
    auto student = std::make_unique<studenttype>();
    student->FieldValues = {"Jane Doe", "jane@school.test"};
    student->StudentPassword = "s+cret";
    student->StudentPasswordState = 2;
    student->ParentPassword = "parent";
    student->ParentPasswordState = 1;
    student->LoginId = "JD17";
    cls.Students.push_back(std::move(student));

    std::string text;
    WriteExamResultText(*jane, false, TExamTextSink{&text, nullptr}, 1, cls);
    const std::string grade = GradeForScore(GlobalScales, 1, 3, 7);
    const std::string expected = std::string("\x08---\rJane Doe\rs+cret\r\rQuiz 1\r3\r") + grade +
                                 "\r\x07---\r"
                                 "QNAME_QN1\r 2\r Scored: 2 out of 2 points.\r"
                                 "QNAME_QN2_1\r 3\r Scored: 1 out of 4 points.\rQNAME_QN2_2\r 1\r"
                                 "QNAME_QN4\r 2\r Scored: 0 out of 1 points.\r#6:\rRead it again\r#6:\r";
    EXPECT_EQ(text, expected);

    std::vector<std::string> lines;
    GlobalSetup.FN = "Ms. Smith";
    GlobalSetup.CLASSID = 42;
    GradedExamEmailText(*jane, TExamTextSink{nullptr, &lines}, cls, 1);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[1], "jane@school.test");
    EXPECT_EQ(lines[2], "The following exam has been graded by your teacher Ms. Smith.");
    EXPECT_EQ(lines[6], "Grade: " + grade);
    EXPECT_EQ(lines[8], "You can login automatically and view your exam on-line at " + ServerUrl +
                            "?FX=A&T=42&C=JD17&P=s%03cret ");

    // No e-mail address: no text, and a warning naming the student.
    cls.Students[0]->FieldValues[1].clear();
    text.clear();
    WriteExamResultText(*jane, true, TExamTextSink{&text, nullptr}, 1, cls);
    EXPECT_EQ(text, "");
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    lines.clear();
    GradedExamEmailText(*jane, TExamTextSink{nullptr, &lines}, cls, 1);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(dialogs.Last().Text, "Warning: The email address for student Jane Doe in class Biology is invalid.");
}
}  // namespace graded_exams_test

namespace graded_exams_test {

// An address pasted with a line break, or the teacher's name typed with one, keeps its line of
// the graded exam's e-mail: each break (a CR LF pair, a lone CR, a lone LF) goes out as one
// blank, so the subject and the message stay in their places.
TEST(GradedExams, ALineBreakInTheAddressOrSubjectGoesOutAsOneBlank) {
    ExamScope scope;
    WriteFile(scope.home.File("TempAns.ANS"), kRecordA);
    TestData data;
    ASSERT_TRUE(data.MergeHandedInExams(scope.home.File("TempAns.ANS")));
    gradebooktype cls;
    cls.StudentFieldNames = {"Name", "Student Email Address"};
    cls.Students.push_back(std::make_unique<studenttype>());
    for (const testsupport::PastedBreak& k : testsupport::PastedBreaks()) {
        SCOPED_TRACE(testing::PrintToString(k.Break));
        cls.Students[0]->FieldValues = {"Jane Doe", std::string("jane@school.test") + k.Break};
        GlobalSetup.FN = std::string("Ms.") + k.Break + "Smith";
        std::string text;
        GradedExamEmailText(*data.ExamAt(1), TExamTextSink{&text, nullptr}, cls, 1);
        EXPECT_EQ(text.substr(0, text.find("\rExam: ")),
                  "\x08---\rjane@school.test" + k.Blank +
                      "\rThe following exam has been graded by your teacher Ms." + k.Blank + "Smith.\r");
    }
}

}  // namespace graded_exams_test

namespace graded_exams_test {

// A control byte other than NUL in a handed-in answer (a word processor's manual line break
// pasted into it, a bell, an escape) is part of the answer: a merge writes it into the results
// file, and the file reads back whole without a word of damage and without a kept copy, and is
// written back byte for byte.
TEST(GradedExams, AControlByteInAnAnswerIsKeptAndReadBack) {
    for (const char byte : {'\x0b', '\x07', '\x0c', '\x1a', '\x1b', '\x01'}) {
        SCOPED_TRACE(static_cast<int>(byte));
        const std::string answer = std::string("Jane") + byte + "wrote";
        auto download = [](const std::string& a) {
            return DownloadRecord("17", "Jane Doe", "10:15:00", {{"QNAME_QN1", " " + a}, {"QNAME_QN2", " 2"}});
        };
        {
            ExamScope scope;
            WriteFile(scope.home.File("TempAns.ANS"), download(answer));
            TestData merged;
            ASSERT_TRUE(merged.MergeHandedInExams(scope.home.File("TempAns.ANS")));
            EXPECT_NE(ReadFile(ExamsFilePath()).find("\r\n" + answer + "\r\n"), std::string::npos);
        }
        ExamScope scope;
        WriteFile(scope.home.File("TempAns.ANS"), download("Jane_wrote"));
        ASSERT_TRUE(TestData().MergeHandedInExams(scope.home.File("TempAns.ANS")));
        const std::string file = testsupport::ReplacedOnce(ReadFile(ExamsFilePath()), "Jane_wrote", answer);
        WriteFile(ExamsFilePath(), file);
        testsupport::ScriptedDialogs dialogs;
        EXPECT_FALSE(CheckGradedExamsText(file).Damaged()) << CheckGradedExamsText(file).Why;
        TestData read;
        ASSERT_TRUE(read.ReadResultsFile(ExamsFilePath()));
        ASSERT_EQ(read.ExamCount(), 1);
        EXPECT_EQ(read.ExamAt(1)->AnswerTexts, (std::vector<std::string>{answer, "2"}));
        EXPECT_EQ(read.ExamAt(1)->RecordId, 17);
        ASSERT_TRUE(read.WriteResultsFile(ExamsFilePath()));
        EXPECT_EQ(ReadFile(ExamsFilePath()), file);
        EXPECT_FALSE(std::filesystem::exists(ExamsFilePath() + ".DAMAGED"));
        EXPECT_TRUE(dialogs.Records().empty()) << dialogs.Records().front().Text;
    }
}

}  // namespace graded_exams_test


namespace graded_exams_test {

// The grade a student reads in the posted results and in the e-mail is the one the gradebook
// gives the score: through the grading method of the assignment the exam is merged into, else
// through the class's own final grade scale. 7.5 of 10 is 75 percent: "C" on the default scale,
// "PASS" on the pass/fail one (the gradebook upper-cases a scale's symbols whenever it computes
// grades, so a scale a class uses holds them so).
TEST(GradedExams, TheGradeComesFromTheClasssOwnScale) {
    struct Row {
        const char* classScale;
        const char* categoryScale;  // nullptr: a class without categories
        bool merged;                // the exam has its assignment in the class
        const char* grade;
    } rows[] = {
        {"Pass/Fail GradeScale", "Pass/Fail GradeScale", true, "PASS"},
        {"Pass/Fail GradeScale", "Pass/Fail GradeScale", false, "PASS"},
        {"Pass/Fail GradeScale", nullptr, true, "PASS"},
        {"Default GradeScale", "Default GradeScale", true, "C"},
        {"Default GradeScale", "Default GradeScale", false, "C"},
        {"Default GradeScale", nullptr, true, "C"},
        // The assignment's scale goes before the class's.
        {"Pass/Fail GradeScale", "Default GradeScale", true, "C"},
        {"Default GradeScale", "Pass/Fail GradeScale", true, "PASS"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.classScale) + " / " + (r.categoryScale ? r.categoryScale : "no categories") +
                     (r.merged ? " / merged" : " / not merged"));
        datatest::ClassFixture f(r.categoryScale ? datatest::Cats{{"Exams", "100"}} : datatest::Cats{});
        gradebooktype& cls = *f.cls;
        cls.FGRADMETH = r.classScale;
        if (r.categoryScale) cls.CategoryScales[0] = r.categoryScale;
        cls.StudentFieldNames = {"Name", "Student Email Address"};
        if (r.merged) f.Assignment("Unit Quiz", r.categoryScale ? "Exams" : "", 10);
        NormalizeGradeSymbols(GlobalScales);
        auto student = std::make_unique<studenttype>();
        student->FieldValues = {"Jane Doe", "jane@school.test"};
        cls.Students.push_back(std::move(student));

        examresulttype exam;
        exam.ExamTestName = "Unit Quiz";
        exam.RawScore = 7.5;
        exam.MaxPoints = 10;
        std::vector<std::string> block, email;
        WriteExamResultText(exam, false, TExamTextSink{nullptr, &block}, 1, cls);
        GradedExamEmailText(exam, TExamTextSink{nullptr, &email}, cls, 1);
        ASSERT_GE(block.size(), 7u);
        EXPECT_EQ(block[5], "7.5");
        EXPECT_EQ(block[6], r.grade);
        ASSERT_GE(email.size(), 7u);
        EXPECT_EQ(email[6], std::string("Grade: ") + r.grade);
    }
}

}  // namespace graded_exams_test
