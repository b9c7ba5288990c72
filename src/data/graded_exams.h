#pragma once
// Graded exams: the exams students hand in on-line, kept in EXAMS.DFF and held in memory by a
// TestData object; the merge of a download into the file, the opening of a test for grading,
// the answer grading, the per-question answer statistics, and the two texts made from a
// graded exam (the results block posted back and the e-mail to the student).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/damaged_documents.h"
#include "data/test_model.h"

namespace data {

struct gradebooktype;

struct examresulttype {
    int32_t RecordId = -1;
    double MaxPoints = 0;
    double RawScore = 0;
    std::string ExamTestName;
    std::string HandInDate;
    std::string HandInTime;
    std::string EnteredName;
    std::string EnteredPassword;
    bool ResultsPosted = false;
    bool ResultsToPost = false;
    bool EmailSent = false;
    bool EmailToSend = false;
    int32_t EnteredFieldCount = 0;
    std::vector<std::string> EnteredFields;
    int32_t AnswerCount = 0;
    std::vector<int32_t> AnswerItems;
    std::vector<int32_t> AnswerSubItems;
    std::vector<std::string> AnswerTexts;
    uint8_t Graded = 0;
    std::vector<double> AnswerPoints;
    std::vector<std::string> AnswerComments;
    std::vector<uint8_t> AnswerReviewed;
    std::unique_ptr<examresulttype> Next;

    // Appends one answer to the six parallel lists.
    void AddAnswer(int32_t item, int32_t subItem, const std::string& text);
};

struct RExamStats {
    int32_t Item = 0;
    int32_t SubItem = 0;
    std::vector<int32_t> Counts;
};

// The results file and the download in the program folder.
std::string ExamsFilePath();  // ProgramFolder() + "EXAMS.DFF"
std::string ClassFilePath();  // ProgramFolder() + "CLASS.DFF"

// Points as a 23-character scientific real: " 2.50000000000000E+0000".
std::string ScientificPointsText(double value);

class TestData {
public:
    TestData() = default;
    ~TestData();
    TestData(const TestData&) = delete;
    TestData& operator=(const TestData&) = delete;

    std::string GradingTestName;
    std::unique_ptr<examresulttype> Exams;
    std::vector<RExamStats> Stats;

    void ClearExams();
    int ExamCount() const;
    examresulttype* ExamAt(int k) const;
    // Appends the records of a results file (duplicates dropped). False (after a message)
    // when the file exists but could not be read. A damaged file (its text, or records that
    // cannot be read, which are skipped) gives every record that could be read and says so
    // (once for the same bytes in a run); its original is held until WriteResultsFile keeps it
    // beside it as "EXAMS.DFF.DAMAGED".
    bool ReadResultsFile(const std::string& path);
    // False (after a message) when the file could not be written, or the damaged original read
    // could not be kept first.
    bool WriteResultsFile(const std::string& path);
    // Merges a download of handed-in exams into EXAMS.DFF. The results file is rewritten, LEL
    // advanced and the download deleted only when everything was read and written; a damaged
    // download or results file changes nothing, but a download that cannot be read is kept
    // aside ("<download>.DAMAGED", numbered from 2) and the teacher told where. True when
    // merged.
    bool MergeHandedInExams(const std::string& download);
    void RemoveTestExams(const std::string& name);
    void RemoveExam(const std::string& name, int k);
    std::vector<std::string> ListTestNames() const;
    bool OpenTestForGrading(const std::string& name);
    void CloseTestForGrading();
    void GradeTestExams(const std::string& name);
    void ComputeQuestionStats(const std::string& name);

    // Appends a record unless it duplicates a listed one; true when appended.
    bool AppendUnlessDuplicate(std::unique_ptr<examresulttype> record);

private:
    TDamagedOriginal damaged_;
};

// The question with posting item number n of CurrentTest, and its section number.
questiontype* QuestionForItem(int n, int* sectionNumber = nullptr);
// The posting item number of a question of CurrentTest, -1 when it is not there or is posted
// as no block (a random-number question with no versions).
int ItemOfQuestion(const questiontype* question);

int ExamAnswerIndex(const examresulttype& exam, const questionfields* question, int n);
void RawExamAnswer(const examresulttype& exam, const questionfields* question, int n, std::string& text, int k);
void ExamAnswerText(const examresulttype& exam, const questionfields* question, int n, std::string& text, int k);

// The correct answer of a question as the grading compares it (upper case): the fill-in
// answer, a crossword clue's word (clue subItem, 1-based in sorted order), the letter of the
// last correct choice (or of choice subItem when it is correct), "TRUE"/"FALSE", or a matching
// item's right-column number; empty for essays and word finds.
std::string AnswerKeyText(const questiontype& q, int subItem);
// The answer an essay with an answer expression is graded against: the expression's value for
// the first version; empty when the expression is blank.
std::string ExpressionKeyText(const questionfields& q);

// The exam record the test editor has on view, and its grading against CurrentTest.
extern examresulttype* ViewedExam;
void GradeExamAnswers(bool showScore);
// Set by GradeExamAnswers with showScore: "Score: " + the total + " points".
extern std::string GradedScoreLabel;

// A sink of text lines: a growing text (each line and CR), or an open file's lines (CR LF).
struct TExamTextSink {
    std::string* Text = nullptr;
    std::vector<std::string>* Lines = nullptr;
    void Add(const std::string& line);
};
void WriteExamResultText(const examresulttype& exam, bool byName, TExamTextSink sink, int student,
                         const gradebooktype& cls);
void GradedExamEmailText(const examresulttype& exam, TExamTextSink sink, const gradebooktype& cls, int student);

}  // namespace data
