// Posting graded results when one class file cannot be written (the disk full under it): the
// teacher is told, the results merged into that class stay unposted in the results list and
// in EXAMS.DFF (also after the server took the results), and posting again reaches them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/fake_http.h"
#include "data/grade_scales.h"
#include "data/graded_exams.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "exams/post_exams.h"
#include "file_faults.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace results_posting_test {

namespace {

// A program folder with "Math" (Ann) and "Bio" (Bo) registered, the test "Quiz 9" (one matching
// item of 4 points) and both students' exams handed in, Ann's and Bo's item right.
struct PostingHome {
    testsupport::TempProgramFolder folder;
    PostingHome() {
        data::GlobalScales = data::ScaleSetType{};
        data::SetBuiltInGradeScales(data::GlobalScales);
        data::OpenSetupFile();
        data::CreateFileIndexes();
        data::LoadGlobalSettings();
        data::GlobalSetup.WR = true;
        data::GlobalSetup.WN = "JOHN";
        data::GlobalSetup.WP = "PW";
        AddClass("Math", 12, "Ann");
        AddClass("Bio", 7, "Bo");
        data::FreeTest(data::CurrentTest);
        data::CurrentTest.TestName = "Quiz 9";
        data::AppendSection(data::sectionfields{});
        data::questionfields q;
        q.QT = data::qtMatching;
        q.QC = 1;
        q.QP = 4;
        q.TA[1] = 1;
        data::AppendQuestion(q, 1);
        data::CurrentTestFile = folder.File("TEST/QUIZ9.TST");
        data::SaveTestFile();
        data::AddIndexEntry(data::TestIndex, data::CurrentTestFile, "Quiz 9", "");
        data::TestData handedIn;
        int id = 41;
        for (const char* name : {"Ann", "Bo"}) {
            auto e = std::make_unique<data::examresulttype>();
            e->ExamTestName = "Quiz 9";
            e->RecordId = id++;
            e->HandInDate = "12-02-2026";
            e->HandInTime = "14:00:00";
            e->EnteredName = name;
            e->EnteredFields = {name};
            e->EnteredFieldCount = 1;
            e->AddAnswer(1, 1, "1");
            handedIn.AppendUnlessDuplicate(std::move(e));
        }
        handedIn.WriteResultsFile(data::ExamsFilePath());
    }
    ~PostingHome() {
        saves::Disarm();
        saves::WatchFolder("");
        data::SetupFile.reset();
        data::GlobalSetup = data::globalsetuptype{};
        data::GlobalScales = data::ScaleSetType{};
        data::FreeTest(data::CurrentTest);
        data::FreeTest(data::SavedTestCopy);
        data::FreeTest(data::UndoTestCopy);
        data::CurrentTestFile.clear();
        data::ViewedExam = nullptr;
    }
    void AddClass(const std::string& name, int32_t id, const std::string& student) {
        auto cls = data::NewClassObject();
        data::InitNewClass(*cls);
        cls->CLASSNAME = name;
        cls->IDNOC = id;
        cls->Students.clear();
        data::AddStudent(*cls, true);
        data::SetStudentField(*cls, 1, 1, student);
        data::SetStudentField(*cls, data::StudentFieldIndex(*cls, "Student Email Address"), 1,
                              student + "@school.example");
        const std::string file = folder.File("GBOOKS/" + name + ".CSF");
        data::SaveClassFile(*cls, file);
        data::AddIndexEntry(data::GbooksIndex, file, name, "");
    }
    // The student's raw score of the test's assignment, "<none>" without the assignment.
    std::string Score(const std::string& name) const {
        data::TMemIniFile store(folder.File("GBOOKS/" + name + ".CSF"));
        auto cls = data::NewClassObject();
        data::LoadClassFile(*cls, store);
        const int j = data::FindAssignment(*cls, "Quiz 9");
        if (j < 1) return "<none>";
        const auto& raw = data::StudentAt(*cls, 1)->RawScores;
        return static_cast<size_t>(j) <= raw.size() ? raw[static_cast<size_t>(j) - 1] : "";
    }
    // "Ann", "Bo": each record's stored posted-to-gradebook flag, as "name:T" or "name:F".
    static std::string Posted() {
        data::TestData stored;
        stored.ReadResultsFile(data::ExamsFilePath());
        std::string out;
        for (const data::examresulttype* e = stored.Exams.get(); e; e = e->Next.get())
            out += (out.empty() ? "" : " ") + e->EnteredName + (e->ResultsPosted ? ":T" : ":F");
        return out;
    }
};

// Posts the grades of "Quiz 9" to the gradebooks and the students, matched by name; the
// server takes the results. Returns the results list's "Posted to GradeBook" column.
// overwrite: the answer to the question whether a score already there is replaced (0: none asked).
std::vector<bool> PostGrades(datatest::FakeHttp& http, testsupport::ScriptedDialogs& dialogs, int overwrite = 0) {
    http.Reply("\tSUCCESS\r\n\t");
    exams::TPostExams dialog;
    dialog.Prepare("Quiz 9");
    dialog.VerifyNameOnly->SetChecked(true);
    if (overwrite) dialogs.Answer(overwrite);
    dialog.OKButtonClick(nullptr);
    // What the results list shows after the post.
    exams::TPostExamsResults results;
    results.FillResults("Quiz 9");
    std::vector<bool> ticked;
    for (const auto& row : results.Rows) ticked.push_back(row.Gradebook);
    return ticked;
}

}  // namespace

TEST(ResultsPosting, AClassThatCouldNotBeWrittenKeepsItsResultsUnposted) {
    PostingHome home;
    datatest::FakeHttp http;
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    const std::string bio = home.folder.File("GBOOKS/Bio.CSF");

    // Bio's file cannot be written: the disk is full under its new copy.
    saves::WatchFolder(home.folder.File("GBOOKS/.Bio.CSF"));
    saves::Arm(saves::FaultPlan{saves::FaultKind::FailAtByte, 0});
    EXPECT_EQ(PostGrades(http, dialogs), (std::vector<bool>{true, false}));
    EXPECT_TRUE(saves::FaultStruck());
    saves::Disarm();
    saves::WatchFolder("");
    bool told = false;
    for (const auto& r : dialogs.Records()) told = told || r.Text.rfind("Could not save the class file " + bio, 0) == 0;
    EXPECT_TRUE(told);
    EXPECT_EQ(home.Score("Math"), "4");
    EXPECT_EQ(home.Score("Bio"), "<none>");
    // The server took the results: only Ann's count as posted to the gradebook.
    EXPECT_EQ(PostingHome::Posted(), "Ann:T Bo:F");

    // Posting again (Ann's score is there already: keep it) reaches Bo.
    EXPECT_EQ(PostGrades(http, dialogs, fw::IDNO), (std::vector<bool>{true, true}));
    EXPECT_EQ(home.Score("Math"), "4");
    EXPECT_EQ(home.Score("Bio"), "4");
    EXPECT_EQ(PostingHome::Posted(), "Ann:T Bo:T");
}

}  // namespace results_posting_test
