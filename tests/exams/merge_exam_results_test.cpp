// Merging handed-in exams into a class: matching by name or by login text (only created
// passwords), the identification fields a test asks to match, the assignment made for a new
// test, the overwrite question, the test filter and the collected texts; and the SENDEMAILS
// request the messaging form's records go out in.
#include <gtest/gtest.h>

#include "data/class_fixture.h"
#include "data/fake_http.h"
#include "data/graded_exams.h"
#include "data/maths_questions.h"
#include "data/program_paths.h"
#include "data/server_replies.h"
#include "data/server_requests.h"
#include "data/test_file.h"
#include "exams/edit_test.h"
#include "exams/merge_exam_results.h"
#include "exams/send_emails_request.h"
#include "framework/core/files.h"
#include "page_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace merge_exam_results_test {

namespace {

// One handed-in exam as the server sends it, with its identification fields.
std::string Download(int id, const std::string& test, const std::string& name, const std::string& login,
                     const std::vector<std::string>& fields, const std::vector<std::string>& matches) {
    std::string r = "-------------\r\n" + std::to_string(fields.size() + 5) + "\r\n" + test + "\r\n" + name + "\r\n" +
                    login + "\r\n" + std::to_string(fields.size()) + "\r\n";
    for (const std::string& f : fields) r += f + "\r\n";
    r += "skipped\r\n" + std::to_string(id) + "\r\n12-01-2026\r\n10:15:00\r\n";
    for (size_t k = 0; k < matches.size(); ++k) r += "QNAME_QN1_" + std::to_string(k + 1) + "\r\n " + matches[k] + "\r\n";
    return r;
}

// Three of four matching items right on a 10-point question.
const std::vector<std::string> kThreeOfFour = {"2", "1", "4", "1"};

// A program folder with "Quiz 1" registered and a class of Ann, Ann and Bo (whose password
// was never created), class number 12.
struct MergeHome {
    datatest::ClassFixture fx;
    testsupport::ScriptedDialogs dialogs;

    MergeHome() {
        examstest::ClearCurrentTest();
        data::LoadGlobalSettings();
        // "Quiz 1": one matching question of four items worth 10 points.
        data::CurrentTest.TestName = "Quiz 1";
        data::AppendSection(data::sectionfields{});
        data::questionfields m;
        m.QT = data::qtMatching;
        m.QC = 4;
        m.QP = 10;
        m.TA[1] = 2;
        m.TA[2] = 1;
        m.TA[3] = 4;
        m.TA[4] = 3;
        data::AppendQuestion(m, 1);
        data::CurrentTestFile = fx.home.File("TEST/QUIZ1.TST");
        EXPECT_TRUE(data::SaveTestFile());
        examstest::ClearCurrentTest();
        data::CurrentTestFile.clear();

        data::gradebooktype& c = *fx.cls;
        c.IDNOC = 12;
        // A new class has "ID Number" and "Student Email Address" among its fields.
        EXPECT_GE(data::StudentFieldIndex(c, "ID Number"), 1);
        EXPECT_GE(data::StudentFieldIndex(c, "Student Email Address"), 1);
        Student("Ann", "S12Iaaa", 2, "1001");
        Student("Ann", "S12Ibbb", 2, "1002");
        Student("Bo", "S12Iccc", 1, "1003");
    }
    ~MergeHome() {
        examstest::ClearCurrentTest();
        data::FreeTest(data::TestSnapshot);
        data::SnapshotHeld = false;
        data::ViewedExam = nullptr;
        data::CurrentTestFile.clear();
    }
    void Student(const std::string& name, const std::string& login, int state, const std::string& id) {
        data::studenttype& s = fx.Student(name, {});
        s.FieldValues.resize(fx.cls->StudentFieldNames.size());
        s.FieldValues[size_t(data::StudentFieldIndex(*fx.cls, "ID Number") - 1)] = id;
        s.FieldValues[size_t(data::StudentFieldIndex(*fx.cls, "Student Email Address") - 1)] = name + "@school.org";
        s.StudentPassword = login;
        s.StudentPasswordState = state;
    }
    void HandIn(const std::string& records) { testsupport::WriteFile(data::TempAnswersPath(), records); }
    std::string Score(int n) {
        const int j = data::FindAssignment(*fx.cls, "Quiz 1");
        if (j < 1) return "<no assignment>";
        return data::StudentAt(*fx.cls, n)->RawScores[size_t(j - 1)];
    }
};

TEST(Merge, StudentsAreMatchedByNameOrByACreatedLogin) {
    const struct {
        bool nameOnly;
        std::string name, login;
        std::vector<std::string> scores;  // Ann, Ann, Bo
    } cases[] = {
        {true, "ann", "", {"7.5", "", ""}},          // the first of that name
        {true, "BO", "", {"", "", "7.5"}},           // any letter case, the only one of that name
        {true, "Cy", "", {"", "", ""}},              // no student of that name
        {false, "Ann", "S12Ibbb", {"", "7.5", ""}},  // the login text decides
        {false, "Bo", "S12Iccc", {"", "", ""}},      // Bo's password was never created
        {false, "Ann", "S13Iaaa", {"", "", ""}},     // another class's number
        {true, "", "S12Iaaa", {"", "", ""}},         // no typed name
    };
    for (const auto& k : cases) {
        MergeHome fresh;
        fresh.HandIn(Download(1, "Quiz 1", k.name, k.login, {k.name}, kThreeOfFour));
        std::string results, mails;
        EXPECT_TRUE(exams::MergeExamResults(*fresh.fx.cls, k.nameOnly, false, results, mails, false, ""));
        const bool merged = k.scores != std::vector<std::string>{"", "", ""};
        if (!merged) {
            EXPECT_EQ(fresh.Score(1), "<no assignment>") << k.name << k.login;
        } else {
            for (int n = 1; n <= 3; ++n) EXPECT_EQ(fresh.Score(n), k.scores[size_t(n - 1)]) << k.name << k.login << n;
            // The new assignment is "Fixed" with the test's total as Max Points.
            const int j = data::FindAssignment(*fresh.fx.cls, "Quiz 1");
            EXPECT_EQ(data::GetAssignmentField(*fresh.fx.cls, j, "Test Style"), "Fixed");
            EXPECT_EQ(data::GetAssignmentField(*fresh.fx.cls, j, "Max Points"), "10");
        }
        EXPECT_TRUE(results.empty());
        EXPECT_TRUE(mails.empty());
    }
}

TEST(Merge, IdentificationFieldsMustAgreeWhenTheTestAsksForAll) {
    MergeHome h;
    auto& fx = h.fx;
    auto HandIn = [&](const std::string& r) { h.HandIn(r); };
    auto Score = [&](int n) { return h.Score(n); };
    // The test now asks for the ID number and all fields to match.
    data::CurrentTestFile = fx.home.File("TEST/QUIZ1.TST");
    ASSERT_TRUE(data::LoadTestFile(false));
    data::CurrentTest.MATA = true;
    data::CurrentTest.F = {"id number"};
    ASSERT_TRUE(data::SaveTestFile());
    examstest::ClearCurrentTest();
    HandIn(Download(1, "Quiz 1", "Ann", "S12Iaaa", {"1002"}, kThreeOfFour) +
           Download(2, "Quiz 1", "Ann B", "S12Ibbb", {"1002"}, {"2", "1", "4", "3"}));
    std::string results, mails;
    EXPECT_TRUE(exams::MergeExamResults(*fx.cls, false, false, results, mails, false, ""));
    EXPECT_EQ(Score(1), "");
    EXPECT_EQ(Score(2), "10");
}

TEST(Merge, AnExistingScoreIsOverwrittenOnlyAfterTheQuestion) {
    MergeHome h;
    auto& fx = h.fx;
    auto& dialogs = h.dialogs;
    auto HandIn = [&](const std::string& r) { h.HandIn(r); };
    auto Score = [&](int n) { return h.Score(n); };
    fx.Assignment("Quiz 1", "Default", 10);
    const struct {
        std::string before;
        bool post;
        int answer;  // 0: no question
        std::string after;
    } cases[] = {
        {"17", true, fw::IDNO, "17"}, {"17", true, fw::IDYES, "7.5"}, {"17", false, 0, "7.5"}, {"0.0", true, 0, "7.5"},
    };
    for (const auto& k : cases) {
        fx.cls->Students[0]->RawScores[0] = k.before;
        HandIn(Download(1, "Quiz 1", "Ann", "S12Iaaa", {"Ann"}, kThreeOfFour));
        if (k.answer) dialogs.Answer(k.answer);
        dialogs.ClearRecords();
        std::string results, mails;
        exams::MergeExamResults(*fx.cls, false, k.post, results, mails, false, "");
        EXPECT_EQ(Score(1), k.after) << k.before << k.post << k.answer;
        ASSERT_EQ(dialogs.Count(), k.answer ? 1u : 0u);
        if (k.answer) {
            EXPECT_EQ(dialogs.Last().Text, "Warning, Ann has already taken this exam according to the gradebook.  "
                                           "Do you want to over-write the new grade? ");
        }
        // The record is marked to be posted also when the teacher kept the old score.
        data::TestData store;
        ASSERT_TRUE(store.ReadResultsFile(data::ExamsFilePath()));
        ASSERT_EQ(store.ExamCount(), 1);
        EXPECT_EQ(store.ExamAt(1)->ResultsToPost, k.post);
        store.ExamAt(1)->ResultsToPost = false;
        store.WriteResultsFile(data::ExamsFilePath());
    }
}

TEST(Merge, TheTestFilterIgnoresCaseAndTheTextsAreCollected) {
    MergeHome h;
    auto& fx = h.fx;
    auto HandIn = [&](const std::string& r) { h.HandIn(r); };
    auto Score = [&](int n) { return h.Score(n); };
    HandIn(Download(1, "Quiz 1", "Ann", "S12Iaaa", {"Ann"}, kThreeOfFour) +
           Download(2, "Quiz 9", "Ann", "S12Ibbb", {"Ann"}, kThreeOfFour));
    std::string results, mails;
    EXPECT_FALSE(exams::MergeExamResults(*fx.cls, false, false, results, mails, true, "Quiz 2"));
    EXPECT_EQ(Score(1), "<no assignment>");
    EXPECT_TRUE(exams::MergeExamResults(*fx.cls, false, false, results, mails, true, "QUIZ 1"));
    EXPECT_EQ(Score(1), "7.5");
    EXPECT_EQ(Score(2), "");
    EXPECT_EQ(results.rfind("\x08---\rAnn\rS12Iaaa\r", 0), 0u) << results;
    EXPECT_NE(results.find("\rQuiz 1\r7.5\r"), std::string::npos) << results;
    EXPECT_FALSE(mails.empty());
    data::TestData store;
    ASSERT_TRUE(store.ReadResultsFile(data::ExamsFilePath()));
    ASSERT_EQ(store.ExamCount(), 2);
    EXPECT_TRUE(store.ExamAt(1)->EmailToSend);
    EXPECT_FALSE(store.ExamAt(2)->EmailToSend);
}

// The score posted is the one the grading view shows, without the binary error that points
// read back from the results file add up to; a score that has more decimals keeps them.
TEST(Merge, ThePostedScoreCarriesNoBinaryError) {
    const struct {
        std::vector<int> right;  // items right of three, in each of the three questions
        const char* score;       // graded at once, and graded again from the results file
    } cases[] = {
        {{1, 1, 1}, "10"},  // 3.33333333333333 three times, read back, adds up to 9.99999999999999
        {{3, 3, 3}, "30"},
        {{2, 2, 1}, "16.6666666667"},  // a score with more decimals keeps them
    };
    for (const auto& k : cases) {
        MergeHome h;
        // "Quiz 1" now holds three matching questions of three items, 10 points each.
        data::CurrentTestFile = h.fx.home.File("TEST/QUIZ1.TST");
        ASSERT_TRUE(data::LoadTestFile(false));
        data::questiontype* first = data::QuestionAt(1, 1);
        ASSERT_NE(first, nullptr);
        first->QC = 3;
        first->TA[1] = 1;
        first->TA[2] = 2;
        first->TA[3] = 3;
        const data::questionfields copy = *first;
        data::AppendQuestion(copy, 1);
        data::AppendQuestion(copy, 1);
        ASSERT_TRUE(data::SaveTestFile());
        examstest::ClearCurrentTest();
        std::string record = Download(1, "Quiz 1", "Ann", "S12Iaaa", {"Ann"}, {});
        for (int q = 1; q <= 3; ++q)
            for (int i = 1; i <= 3; ++i)
                record += "QNAME_QN" + std::to_string(q) + "_" + std::to_string(i) + "\r\n " +
                          (i <= k.right[size_t(q - 1)] ? std::to_string(i) : std::string("9")) + "\r\n";
        h.HandIn(record);
        std::string results, mails;
        ASSERT_TRUE(exams::MergeExamResults(*h.fx.cls, false, false, results, mails, false, ""));
        EXPECT_EQ(h.Score(1), k.score) << "graded at once";
        // Merged again with nothing downloaded: the record is graded already, so its points
        // come back from the results file.
        fw::DeleteFile(data::TempAnswersPath());
        ASSERT_FALSE(testsupport::FileExists(data::TempAnswersPath()));
        h.fx.cls->Students[0]->RawScores[0].clear();
        ASSERT_TRUE(exams::MergeExamResults(*h.fx.cls, false, false, results, mails, false, ""));
        EXPECT_EQ(h.Score(1), k.score) << "graded from the results file";
    }
}

TEST(SendEmailsRequest, RecordsAndPasswordsGoOutEscapedThroughATemporaryFile) {
    testsupport::TempProgramFolder home;
    data::OpenSetupFile();
    data::ResetTempPostNumbering();
    data::GlobalSetup.WN = "teach";
    data::GlobalSetup.WP = "pw";
    data::GlobalSetup.CLASSID = 5;
    datatest::FakeHttp http;
    testsupport::ScriptedDialogs dialogs;
    const std::string record = "\x08---\rann@x.org\rHi\rBody\r";
    EXPECT_EQ(exams::SendEmailsRequestBody(record, ""),
              "FORMMODE=SENDEMAILS&" + data::ServerAuthFields() + "&SENDEMAILS=%08%2D%2D%2D%0Dann%40x%2Eorg%0DHi%0DBody%0D");
    EXPECT_EQ(exams::SendEmailsRequestBody("a", "---\rS1\r"),
              "FORMMODE=SENDEMAILS&" + data::ServerAuthFields() + "&SENDEMAILS=a&SAVEPWU=%2D%2D%2D%0DS1%0D");
    {
        exams::TEditTest editor(nullptr, true);
        http.Reply("\tSUCCESS\r\n\t");
        dialogs.AnswerOk();
        bool posted = false;
        EXPECT_TRUE(editor.PostEmailMessages(record, "---\rS1\r", &posted));
        EXPECT_TRUE(posted);
        EXPECT_EQ(dialogs.Last().Text, "Action with the server was a success.");
        http.FailConnection();
        dialogs.AnswerOk();
        EXPECT_FALSE(editor.PostEmailMessages(record, "", &posted));
        EXPECT_FALSE(posted);
    }
    ASSERT_EQ(http.Posts.size(), 2u);
    EXPECT_TRUE(http.Posts[0].OutputFileMode);
    EXPECT_EQ(http.Posts[0].FileBytes, exams::SendEmailsRequestBody(record, "---\rS1\r") + "\r\n");
    data::SetupFile.reset();
    data::GlobalSetup = data::globalsetuptype{};
    data::UiPorts() = data::TUiPorts{};
}

}  // namespace
}  // namespace merge_exam_results_test
