// The graded exams file EXAMS.DFF damaged in each of the ways a file gets damaged: reading it
// writes nothing and says so (once for the same bytes); a record that cannot be read is passed
// over and every other one kept; the next write (a retrieve merged in) keeps the damaged
// original byte for byte beside it first and writes every exam read and the new one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/damaged_documents.h"
#include "data/grade_scales.h"
#include "data/graded_exams.h"
#include "data/setup_file.h"
#include "support/damage_forms.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace damaged_graded_exams_test {

using namespace data;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

struct ExamsScope {
    ExamsScope() {
        OpenSetupFile();
        CreateFileIndexes();
        LoadGlobalSettings();
    }
    ~ExamsScope() {
        SetupFile.reset();
        GlobalSetup = globalsetuptype{};
        GlobalScales = ScaleSetType{};
    }
    testsupport::TempProgramFolder home;
    std::string Download() const { return home.File("TempAns.ANS"); }
};

// One handed-in exam as the server sends it (two answers).
std::string HandedIn(const std::string& id, const std::string& name, const std::string& time) {
    return "-------------\r\n6\r\nQuiz 1\r\n" + name + "\r\npw\r\n1\r\n" + name + "\r\nskipped\r\n" + id +
           "\r\n12-01-2026\r\n" + time + "\r\nQNAME_QN1\r\n 2\r\nQNAME_QN2\r\n " + name + " wrote this\r\n";
}

struct Exam {
    std::string Name, Time;
    int Id;
};
const std::vector<Exam> kExams = {{"Ann Lee", "10:00:00", 17}, {"Ben Ortiz", "11:00:00", 18}, {"Cy Park", "12:00:00", 19}};

// Three exams handed in and merged, as the program writes them.
std::string SoundExams(ExamsScope& scope) {
    std::string download;
    for (const Exam& e : kExams) download += HandedIn(std::to_string(e.Id), e.Name, e.Time);
    WriteFile(scope.Download(), download);
    TestData exams;
    EXPECT_TRUE(exams.MergeHandedInExams(scope.Download()));
    return ReadFile(ExamsFilePath());
}

// Where each exam's record lies in the file: from its separator to the next one.
std::vector<std::pair<size_t, size_t>> RecordSpans(const std::string& sound) {
    std::vector<std::pair<size_t, size_t>> spans;
    for (size_t at = sound.find("-------------"); at != std::string::npos;) {
        const size_t next = sound.find("-------------", at + 1);
        spans.push_back({at, next == std::string::npos ? sound.size() : next});
        at = next;
    }
    return spans;
}

struct Damage {
    std::string Name;
    std::function<std::string(const std::string&)> Apply;
    // The exams the damage cannot have touched, which must be read whole.
    std::function<std::vector<bool>(const std::string& sound)> Untouched;
};

std::vector<bool> Outside(const std::string& sound, size_t byte) {
    std::vector<bool> untouched;
    for (const auto& [from, to] : RecordSpans(sound)) untouched.push_back(byte < from || byte >= to);
    return untouched;
}

std::vector<bool> Before(const std::string& sound, size_t cut) {
    std::vector<bool> untouched;
    // A record's last line must end before the cut, with its line break.
    for (const auto& [from, to] : RecordSpans(sound)) untouched.push_back(to <= cut);
    return untouched;
}

std::vector<Damage> Damages() {
    std::vector<Damage> all;
    for (testsupport::DamageForm form : testsupport::TextDamageForms()) {
        // The results file has no sections, and a control byte other than NUL is text an answer
        // may hold.
        if (form.Name == "StrayByteBeforeASection") continue;
        Damage d{form.Name, form.Apply, nullptr};
        if (form.Name == "OneNulInTheMiddle") d.Untouched = [](const std::string& s) { return Outside(s, s.size() / 2); };
        else if (form.Name == "CutLastLine") d.Untouched = [](const std::string& s) { return Before(s, s.size() - 4); };
        else if (form.Name == "CutInHalf") d.Untouched = [](const std::string& s) { return Before(s, s.size() / 2); };
        else if (form.Name == "Utf16") d.Untouched = [](const std::string&) { return std::vector<bool>(3, true); };
        else d.Untouched = [](const std::string&) { return std::vector<bool>(3, false); };
        all.push_back(d);
    }
    // The second exam's answer count changed by one byte: more answers than it holds, or fewer.
    for (const char* count : {"3", "1"}) {
        all.push_back({std::string("AnswerCountChangedTo") + count,
                       [count](const std::string& s) {
                           const size_t second = RecordSpans(s)[1].first;
                           const size_t at = s.find("\r\n2\r\n1\r\n", second);  // the count, then the first item
                           std::string b = s;
                           b[at + 2] = count[0];
                           return b;
                       },
                       [](const std::string&) { return std::vector<bool>{true, false, true}; }});
    }
    return all;
}

int SaidDamaged(const testsupport::ScriptedDialogs& dialogs) {
    int n = 0;
    for (const auto& r : dialogs.Records())
        if (r.Text.rfind("The graded exams file " + ExamsFilePath() + " is damaged: ", 0) == 0) ++n;
    return n;
}

const examresulttype* Find(const TestData& exams, const Exam& e) {
    for (int k = 1; k <= exams.ExamCount(); ++k)
        if (exams.ExamAt(k)->EnteredName == e.Name) return exams.ExamAt(k);
    return nullptr;
}

}  // namespace

TEST(DamagedGradedExams, ReadingSaysSoAndTheNextWriteKeepsTheOriginalAndEveryExam) {
    for (const Damage& damage : Damages()) {
        SCOPED_TRACE(damage.Name);
        ExamsScope scope;
        const std::string sound = SoundExams(scope);
        const std::string path = ExamsFilePath();
        const std::string damaged = damage.Apply(sound);
        ASSERT_NE(damaged, sound);
        WriteFile(path, damaged);
        EXPECT_TRUE(CheckGradedExamsText(damaged).Damaged());
        const std::vector<bool> untouched = damage.Untouched(sound);

        // The graded exams page shows (no retrieve waiting): read, nothing written.
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        TestData shown;
        ASSERT_TRUE(shown.MergeHandedInExams(scope.Download()));
        EXPECT_EQ(ReadFile(path), damaged) << "written by reading";
        EXPECT_EQ(SaidDamaged(dialogs), 1);
        for (size_t i = 0; i < kExams.size(); ++i) {
            if (!untouched[i]) continue;
            const examresulttype* e = Find(shown, kExams[i]);
            ASSERT_NE(e, nullptr) << kExams[i].Name;
            EXPECT_EQ(e->HandInTime, kExams[i].Time);
            EXPECT_EQ(e->RecordId, kExams[i].Id);
            ASSERT_EQ(e->AnswerTexts.size(), 2u);
            EXPECT_EQ(e->AnswerTexts[1], kExams[i].Name + " wrote this");
        }
        const int read = shown.ExamCount();
        // Shown again: the same damage is not told twice.
        TestData again;
        ASSERT_TRUE(again.ReadResultsFile(path));
        EXPECT_EQ(SaidDamaged(dialogs), 1);

        // A retrieve brings a fourth exam; merging it writes the file.
        WriteFile(scope.Download(), HandedIn("20", "Dee Ray", "13:00:00"));
        TestData merged;
        ASSERT_TRUE(merged.MergeHandedInExams(scope.Download()));
        EXPECT_EQ(ReadFile(path + ".DAMAGED"), damaged) << "the original was not kept whole";
        ASSERT_TRUE(merged.WriteResultsFile(path));
        EXPECT_FALSE(std::filesystem::exists(path + ".DAMAGED2")) << "kept twice";

        const std::string written = ReadFile(path);
        EXPECT_FALSE(CheckGradedExamsText(written).Damaged()) << CheckGradedExamsText(written).Why;
        TestData back;
        ASSERT_TRUE(back.ReadResultsFile(path));
        EXPECT_EQ(back.ExamCount(), read + 1);
        for (size_t i = 0; i < kExams.size(); ++i)
            if (untouched[i]) {
                EXPECT_NE(Find(back, kExams[i]), nullptr) << kExams[i].Name;
            }
        EXPECT_NE(Find(back, {"Dee Ray", "13:00:00", 20}), nullptr);
    }
}

// The check of the file's bytes: what was wrong first, and how many exams were read of how
// many the file began.
TEST(DamagedGradedExams, TheCheckSaysWhatWasWrongAndWhatWasRead) {
    ExamsScope scope;
    const std::string sound = SoundExams(scope);
    EXPECT_FALSE(CheckGradedExamsText(sound).Damaged());
    EXPECT_FALSE(CheckGradedExamsText("1.0\r\n").Damaged());
    struct {
        std::string bytes, why, read;
    } cases[] = {
        {sound.substr(0, sound.size() - 6), "it ends in the middle of a line", "3 of 3 exams"},
        {testsupport::ReplacedOnce(sound, "\r\n2\r\n1\r\n", "\r\nx\r\n1\r\n"), "it holds exams that could not be read",
         "2 of 3 exams"},
        {"<html>Service unavailable</html>\r\n", "it is not a graded exams file", "no exams"},
        {"", "", "no exams"},  // an empty file holds nothing to lose
        {testsupport::Utf16Text(sound), "it was saved as Unicode (UTF-16) text", "3 of 3 exams"},
        {sound + "stray line\r\n", "some of its lines could not be read", "3 of 3 exams"},
    };
    for (const auto& c : cases) {
        const TDocumentCheck check = CheckGradedExamsText(c.bytes);
        EXPECT_EQ(check.Why.substr(0, c.why.size()), c.why);
        EXPECT_EQ(check.Damaged(), !c.why.empty());
        EXPECT_EQ(check.WhatWasRead, c.read) << c.why;
    }
}

// A damaged file whose original cannot be kept (it is read-only) is not written: the merge
// fails, saying so, and the download stays for another try.
TEST(DamagedGradedExams, WhatCannotBeKeptIsNotWritten) {
    ExamsScope scope;
    const std::string damaged = SoundExams(scope).substr(0, 200);
    WriteFile(ExamsFilePath(), damaged);
    ::chmod(ExamsFilePath().c_str(), 0444);
    WriteFile(scope.Download(), HandedIn("20", "Dee Ray", "13:00:00"));
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    TestData merged;
    EXPECT_FALSE(merged.MergeHandedInExams(scope.Download()));
    ::chmod(ExamsFilePath().c_str(), 0644);
    EXPECT_EQ(ReadFile(ExamsFilePath()), damaged);
    EXPECT_FALSE(std::filesystem::exists(ExamsFilePath() + ".DAMAGED"));
    EXPECT_TRUE(std::filesystem::exists(scope.Download()));
    EXPECT_NE(dialogs.Last().Text.find("read-only"), std::string::npos) << dialogs.Last().Text;
}

}  // namespace damaged_graded_exams_test
