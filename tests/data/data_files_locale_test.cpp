// The data files written by the test, exam and server routines must not depend on the
// process locale: the same run under a comma-decimal locale writes the same bytes.
#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <string>

#include "class_fixture.h"
#include "data/data_startup.h"
#include "data/grade_computation.h"
#include "data/grade_scales.h"
#include "data/graded_exams.h"
#include "data/html_export.h"
#include "data/program_paths.h"
#include "data/server_replies.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "data/test_export.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "framework/core/clock.h"
#include "framework/core/datetime.h"

namespace data_files_locale_test {

using namespace data;

namespace {

// Both runs of a comparison see the same moment: files that record when they were written
// (a test's CTIME, a class's dates) then differ only if the locale leaks in.
class SameMoment {
public:
    SameMoment() : clock_(fw::EncodeDateTime(2026, 12, 1, 10, 30, 0, 0), 5000) {
        fw::SetClock(&clock_);
        ReleaseDateText = "11-20-2026";
    }
    ~SameMoment() {
        fw::SetClock(nullptr);
        ReleaseDateText = saved_;
    }
    // Puts the clock back to the moment before the next run.
    void Rewind() {
        clock_.Current = fw::EncodeDateTime(2026, 12, 1, 10, 30, 0, 0);
        clock_.Ticks = 5000;
    }

private:
    std::string saved_ = ReleaseDateText;
    fw::TFakeClock clock_;
};

// Runs the writers in a fresh program folder and returns every file and text they produced.
std::map<std::string, std::string> WriteEverything() {
    std::map<std::string, std::string> out;
    testsupport::TempProgramFolder home;
    OpenSetupFile();
    CreateFileIndexes();
    FreeTest(CurrentTest);
    FreeTest(SavedTestCopy);
    CurrentTestFile = home.File("TEST/ALL.TST");
    testsupport::WriteFile(CurrentTestFile, testsupport::ReadFile(testsupport::FixturePath("data/all_kinds.tst")));
    LoadTestFile(false);
    CurrentTest.TM = 0.125;
    CurrentTest.BM = 1234567.5;
    QuestionAt(1, 3)->QP = 2.75;
    QuestionAt(1, 4)->MRO4E_ = {0.5, -3.25};
    SaveTestFile();
    out["test file"] = testsupport::ReadFile(CurrentTestFile);
    ExportTestForPosting(out["export"]);
    out["pictures"] = FormatByPicture("1234.5", "$#,##0.00") + EvaluateExpression("1.5 * 3.25 + sqrt(2)");

    testsupport::WriteFile(home.File("TempAns.ANS"),
                           "-------------\r\n4\r\nQuiz\r\nAnn\r\npw\r\n0\r\n31\r\n12-01-2026\r\n10:00:00\r\n"
                           "QNAME_QN1\r\n 2\r\n");
    TestData exams;
    if (!exams.MergeHandedInExams(home.File("TempAns.ANS")) || !exams.ExamAt(1)) {
        ADD_FAILURE() << "the download did not merge";
        return out;
    }
    exams.ExamAt(1)->AnswerPoints[0] = 2.5;
    exams.ExamAt(1)->MaxPoints = 0.75;
    exams.WriteResultsFile(ExamsFilePath());
    out["exams"] = testsupport::ReadFile(ExamsFilePath());

    SaveReplyPayload("\tline 1\r\n1.5\r\n\t", home.File("ADMIN.DAT"));
    out["payload"] = testsupport::ReadFile(home.File("ADMIN.DAT"));
    GlobalSetup.PROXYPORT = "8080";
    FlushGlobalSettings();
    out["setup"] = testsupport::ReadFile(home.File("TSETUP.TST"));

    // Each run has its own folder; the paths written into the files are compared without it.
    for (auto& entry : out) {
        std::string& bytes = entry.second;
        for (size_t p; (p = bytes.find(home.Path())) != std::string::npos;) bytes.replace(p, home.Path().size(), "<HOME>/");
    }
    FreeTest(CurrentTest);
    FreeTest(SavedTestCopy);
    SetupFile.reset();
    GlobalSetup = globalsetuptype{};
    CurrentTestFile.clear();
    return out;
}

void ReplaceHome(std::string& bytes, const std::string& home) {
    for (size_t p; (p = bytes.find(home)) != std::string::npos;) bytes.replace(p, home.size(), "<HOME>/");
}

// A class with fractional weights, maxima and scores computed and saved; then a start-up that
// merges an installation file (adding the grade-point scale with its fractional points) and
// writes the setup file back at exit.
std::map<std::string, std::string> StartAndSaveClass() {
    std::map<std::string, std::string> out;
    {
        datatest::ClassFixture f({{"Homework", "37.5"}, {"Tests", "62.5"}});
        f.Assignment("HW 1", "Homework", 12.5);
        f.Assignment("Unit test", "Tests", 40);
        // Web passwords come from the secure source; fixed ones keep the two runs comparable.
        for (auto [name, scores] : {std::pair<std::string, std::vector<std::string>>{"Ann", {"11.75", "33.5"}},
                                    {"Bob", {"9.25", "27"}}}) {
            studenttype& s = f.Student(name, scores);
            s.StudentPassword = "S1" + name;
            s.ParentPassword = "P1" + name;
        }
        ComputeClassGrades(*f.cls);
        const std::string path = f.home.File("GBOOKS/MATH.CSF");
        SaveClassFile(*f.cls, path);
        out["class"] = testsupport::ReadFile(path);
        ReplaceHome(out["class"], f.home.Path());
    }
    {
        testsupport::TempProgramFolder home;
        testsupport::WriteFile(home.File("TINSTALL.TST"),
                               "[Tests]\r\nNT=1\r\n\r\n[TEST1]\r\nFN=C:\\setup\\ALG.TST\r\nN=Algebra\r\nC=\r\n\r\n");
        testsupport::ScriptedDialogs dialogs;
        DataUnitStartup();
        CloseSetupFile();
        out["started setup"] = testsupport::ReadFile(home.File("TSETUP.TST"));
        ReplaceHome(out["started setup"], home.Path());
        GlobalSetup = globalsetuptype{};
        GlobalScales = ScaleSetType{};
        FreeTest(CurrentTest);
        FreeTest(SavedTestCopy);
        CurrentTestFile.clear();
    }
    return out;
}

}  // namespace

TEST(DataFilesLocale, ClassAndStartedSetupFilesUnderAGermanLocale) {
    SameMoment moment;
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    std::map<std::string, std::string> plain = StartAndSaveClass();
    moment.Rewind();
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        std::setlocale(LC_ALL, previous.c_str());
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (scripts/install-deps generates it)";
    }
    std::map<std::string, std::string> german = StartAndSaveClass();
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_EQ(plain.size(), german.size());
    for (const auto& [name, bytes] : plain) {
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(german[name], bytes) << name;
    }
    // Fractional values are there to be written, with a point.
    EXPECT_NE(plain["class"].find("37.5"), std::string::npos);
    EXPECT_NE(plain["class"].find("11.75"), std::string::npos);
    EXPECT_NE(plain["started setup"].find("GPA GradeScale"), std::string::npos);
    EXPECT_NE(plain["started setup"].find("0.01"), std::string::npos);
}

TEST(DataFilesLocale, SameBytesUnderAGermanLocale) {
    SameMoment moment;
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    std::map<std::string, std::string> plain = WriteEverything();
    moment.Rewind();
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        std::setlocale(LC_ALL, previous.c_str());
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (scripts/install-deps generates it)";
    }
    std::map<std::string, std::string> german = WriteEverything();
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_EQ(plain.size(), german.size());
    for (const auto& [name, bytes] : plain) {
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(german[name], bytes) << name;
    }
    EXPECT_NE(plain["test file"].find("TM=0.125\r\n"), std::string::npos);
    EXPECT_NE(plain["exams"].find(" 2.50000000000000E+0000\r\n"), std::string::npos);
    EXPECT_NE(plain["exams"].find("\r\n0.75\r\n"), std::string::npos);
}
}  // namespace data_files_locale_test
