// Merging the graded-exam store into one class: matching each handed-in exam to a student,
// grading it against its test and writing the score into the assignment named like the test.
#include "exams/merge_exam_results.h"

#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/graded_exams.h"
#include "data/server_ports.h"
#include "data/server_replies.h"
#include "data/test_model.h"
#include "framework/core/pascal.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace exams {

namespace {

// The assignment kind a merged test gets when the class has no assignment of its name.
constexpr int kFixedAssignment = 1;

std::string FieldValue(const data::studenttype& s, size_t i) { return i < s.FieldValues.size() ? s.FieldValues[i] : ""; }

// Whether the student's fields agree with the identification fields the record carries, for
// a test that asks all of them to match.
bool IdentificationFieldsMatch(const data::gradebooktype& cls, const data::studenttype& s,
                               const data::examresulttype& exam) {
    if (s.FieldValues.empty()) return false;
    const std::vector<std::string>& asked = data::CurrentTest.F;
    for (size_t k = 0; k < asked.size(); ++k) {
        if (s.FieldValues.size() < k + 1) continue;
        if (k >= exam.EnteredFields.size()) continue;
        const std::string wanted = fw::UpperCase(asked[k]);
        for (size_t f = 0; f < cls.StudentFieldNames.size(); ++f) {
            if (fw::UpperCase(cls.StudentFieldNames[f]) != wanted) continue;
            if (fw::UpperCase(FieldValue(s, f)) != fw::UpperCase(exam.EnteredFields[k])) return false;
        }
    }
    return true;
}

// The first student of each name (upper-cased), for matching records by name alone: one
// pass over the class instead of one per record.
std::unordered_map<std::string, int> FirstStudentOfName(const data::gradebooktype& cls, int nameField) {
    std::unordered_map<std::string, int> first;
    if (nameField < 1) return first;
    for (int n = 1; n <= data::StudentCount(cls); ++n)
        first.emplace(fw::UpperCase(FieldValue(*data::StudentAt(cls, n), static_cast<size_t>(nameField - 1))), n);
    return first;
}

// The first student of the class the record belongs to (numbered from 1), 0 when none.
int MatchingStudent(const data::gradebooktype& cls, const data::examresulttype& exam, bool nameOnly,
                    const std::unordered_map<std::string, int>& byName) {
    if (nameOnly) {
        if (exam.EnteredName.empty()) return 0;
        const auto it = byName.find(fw::UpperCase(exam.EnteredName));
        return it == byName.end() ? 0 : it->second;
    }
    if (!data::PasswordOfThisClass(cls, exam.EnteredPassword)) return 0;
    for (int n = 1; n <= data::StudentCount(cls); ++n) {
        const data::studenttype& s = *data::StudentAt(cls, n);
        bool match = !exam.EnteredPassword.empty() && s.StudentPasswordState == 2 &&
                     data::ClassTextsEqual(cls, exam.EnteredPassword, s.StudentPassword);
        if (match && data::CurrentTest.MATA) match = IdentificationFieldsMatch(cls, s, exam);
        if (match) return n;
    }
    return 0;
}

// Grades the record as the test editor's grading view does (its score is set).
void GradeRecord(data::examresulttype& exam) {
    data::ViewedExam = &exam;
    if (data::UiPorts().GradeExamAnswers) data::UiPorts().GradeExamAnswers(&exam, false);
    else data::GradeExamAnswers(false);
}

// The score as the gradebook stores it: the points are summed as read back from the results
// file, which keeps 15 digits of each, so the sum may be off in its last digits (99.9999999999999
// for three thirds of 100). Twelve significant digits drop that error and keep every decimal a
// real score has.
std::string PostedScoreText(double score) {
    constexpr int kScoreDigits = 12;
    return fw::FloatToStrF(score, fw::TFloatFormat::ffGeneral, kScoreDigits, 0);
}

}  // namespace

bool MergeExamResults(data::gradebooktype& cls, bool nameOnly, bool postToGradebook, std::string& resultsText,
                      std::string& emailText, bool email, const std::string& testFilter,
                      const std::function<bool()>& writeClass) {
    const int nameField = data::StudentFieldIndex(cls, "Name");
    // Names and scores change only for students matched already, so the index stays right.
    const std::unordered_map<std::string, int> byName =
        nameOnly ? FirstStudentOfName(cls, nameField) : std::unordered_map<std::string, int>{};
    data::TestData store;
    if (!store.MergeHandedInExams(data::TempAnswersPath())) {
        if (writeClass) writeClass();
        return false;
    }
    data::examresulttype* const viewedBefore = data::ViewedExam;
    bool touched = false;
    std::vector<data::examresulttype*> toGradebook;
    for (data::examresulttype* exam = store.Exams.get(); exam; exam = exam->Next.get()) {
        if (!testFilter.empty() && fw::UpperCase(exam->ExamTestName) != fw::UpperCase(testFilter)) continue;
        if (!store.OpenTestForGrading(exam->ExamTestName)) continue;
        touched = true;
        const int n = MatchingStudent(cls, *exam, nameOnly, byName);
        if (n == 0) continue;
        int j = data::FindAssignment(cls, exam->ExamTestName);
        if (j < 1) {
            j = data::AddAssignment(cls, exam->ExamTestName, data::TestTotalPoints(), kFixedAssignment, "");
        }
        GradeRecord(*exam);
        data::studenttype& s = *data::StudentAt(cls, n);
        if (s.RawScores.size() < static_cast<size_t>(j)) s.RawScores.resize(static_cast<size_t>(j));
        std::string& raw = s.RawScores[static_cast<size_t>(j) - 1];
        const std::string score = PostedScoreText(exam->RawScore);
        if (!raw.empty() && raw != "0.0") {
            const bool overwrite =
                !postToGradebook ||
                data::AskYesNo("Warning, " + FieldValue(s, 0) +
                               " has already taken this exam according to the gradebook.  Do you want to over-write "
                               "the new grade? ");
            if (overwrite) raw = score;
        } else {
            raw = score;
        }
        data::MarkClassModified(cls);
        if (postToGradebook) {
            exam->ResultsToPost = true;
            toGradebook.push_back(exam);
        }
        if (email) {
            exam->EmailToSend = true;
            data::GradedExamEmailText(*exam, data::TExamTextSink{&emailText, nullptr}, cls, n);
            data::WriteExamResultText(*exam, nameOnly, data::TExamTextSink{&resultsText, nullptr}, n, cls);
        }
    }
    data::ViewedExam = viewedBefore;
    if (touched) {
        store.WriteResultsFile(data::ExamsFilePath());
        store.CloseTestForGrading();
    }
    // A class that could not be written holds none of these results: they stay unmarked.
    if (writeClass && !writeClass() && !toGradebook.empty()) {
        for (data::examresulttype* exam : toGradebook) exam->ResultsToPost = false;
        store.WriteResultsFile(data::ExamsFilePath());
    }
    return touched;
}

}  // namespace exams
