#pragma once
// The test model: one test header with a chain of sections, each with a chain of questions,
// the process-wide test open for editing (CurrentTest) with its saved copy for change checks
// and its one-step undo copy, and the free routines that count, find, copy, append, move,
// delete, flag and score sections and questions.
//
// Sections and questions are numbered from 1 in chain order; a question's test-wide number
// counts the questions of all earlier sections first. A header owns its sections, a section
// its questions. The "record" views handed out by GetSectionRecord and CopyQuestionOut are
// plain copies of the fields and never own what they point to.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace data {

// Question kinds (QT).
enum : int32_t {
    qtMultipleChoice = 0,
    qtTrueFalse = 1,
    qtMatching = 2,
    qtEssay = 3,
    qtCrossword = 4,
    qtWordFind = 5,
    qtFillIn = 6,
};

constexpr int kMaxAnswers = 100;
// Texts indexed 1..100 (entry 0 unused).
using answerarray = std::array<std::string, kMaxAnswers + 1>;
using answernumbers = std::array<int32_t, kMaxAnswers + 1>;

// One placed word of a crossword or word find.
struct TWordPlacement {
    int32_t WS1 = 0;          // column, from 1
    int32_t WS2 = 0;          // row, from 1
    int32_t Direction = 0;    // the generator's orientation code (diagonal, reversed...)
    int32_t WS3 = 0;          // kept as stored
    int32_t WS4 = 0;          // answer number 1..QC
    bool WS5 = false;         // across (false: down)
    bool operator==(const TWordPlacement&) const = default;
};

// One stored random version of a question's answers.
struct DupeQuestionType {
    answernumbers TA{};
    answerarray ANS;
    answerarray ANM;
};

// Every field of a question but its link to the next one.
struct questionfields {
    int32_t UOEEE = 0;
    int32_t QT = 0;
    std::string QS;
    int32_t QC = 0;
    int32_t QSP = 0;
    double QP = 0;
    std::string QAM;
    answernumbers TA{};
    answerarray ANS;
    answerarray ANM;
    bool RANDQ = false;
    bool NORA = false;
    std::string TAFN;
    int32_t TAFS = 0;
    bool EOL = false;
    bool EPL = false;
    bool EOL2 = false;
    int32_t ESW = 0;
    int32_t EMW = 0;
    int32_t ENR = 0;
    std::array<int32_t, 4> Layout{};  // the page layout's sixteen bytes
    uint8_t Checked = 0;
    uint8_t Selected = 0;
    std::string FILLINA;
    int32_t CR_COLOR = 0;
    bool CR_CER = false;
    bool CR_CCW = false;
    int32_t CR_CL = 0;
    int32_t CR_NR = 0;
    int32_t CR_NC = 0;
    std::vector<TWordPlacement> Placements;
    uint8_t PuzzleFlag = 0;
    std::vector<uint8_t> PuzzleBytes;
    std::vector<TWordPlacement> SortedPlacements;
    int32_t MWAC = 0;
    int32_t MRO1 = 0;
    std::string MRO2;
    std::string MRO2a;
    int32_t MRO3 = 0;
    std::vector<DupeQuestionType> Versions;
    // Random variables: parallel lists of equal length (MRO4).
    std::vector<int32_t> MRO4A_;
    std::vector<double> MRO4B_;
    std::vector<double> MRO4C_;
    std::vector<uint8_t> MRO4D_;
    std::vector<std::string> MRO6F_;
    std::vector<std::string> MRO6G_;
    std::vector<uint8_t> MRO5D_;
    std::vector<double> MRO4E_;      // generated values, version-major
    std::vector<std::string> QRANS_; // computed answer of each version
    int32_t PVIEW1 = 0;
    bool PVIEW2 = false;
    int32_t PVIEW3 = 0;

    // Resizes the six variable lists together (new entries zero).
    void SetVariableCount(int n);
    int VariableCount() const { return static_cast<int>(MRO4A_.size()); }
};

struct questiontype : questionfields {
    std::unique_ptr<questiontype> Next;
};

// The section's own fields (no links).
struct sectionfields {
    std::string SSFN;
    int32_t SSFS = 0;
    std::string N;
    std::string D;
    bool UP = false;
    double P = 0;
    double AutoShare = 0;
    bool DB = false;
    std::array<int32_t, 4> Layout{};
    uint8_t Checked = 0;
    uint8_t Selected = 0;
};

struct sectiontype : sectionfields {
    std::unique_ptr<questiontype> Questions;
    std::unique_ptr<sectiontype> Next;
};

// A copy of a section's fields with a non-owning link to its first question.
struct sectionview : sectionfields {
    questiontype* Questions = nullptr;
};

struct testtype {
    std::string TestName;
    std::string TestCategory;
    std::string TestHeader;
    std::string TestDate;
    uint8_t Checked = 0;
    uint8_t Selected = 0;
    std::vector<std::string> F;
    bool SHARE = false;
    std::string SHARE_GL;
    std::string SHARE_SU;
    double TM = 0, BM = 0, LM = 0, RM = 0;
    bool GIVA = false;
    bool MATA = false;
    bool PTOI = false;
    std::unique_ptr<sectiontype> Sections;

    testtype() = default;
    ~testtype();
    testtype(const testtype&) = delete;
    testtype& operator=(const testtype&) = delete;
};

// Process-wide test state.
extern testtype CurrentTest;
extern testtype SavedTestCopy;
extern testtype UndoTestCopy;
extern int32_t UndoPosition;
extern uint8_t ForceTestModified;

// Walking helpers (any test).
std::vector<sectiontype*> SectionList(const testtype& test);
std::vector<questiontype*> QuestionList(const sectiontype& section);

// Counting and finding (CurrentTest).
int32_t SectionCount();
int32_t SectionQuestionCount(int s);
int32_t TotalQuestionCount();
sectiontype* SectionAt(int s);
questiontype* QuestionAt(int s, int q);
void GetSectionRecord(int s, sectionview& out);
void CopyQuestionOut(int s, int q, questionfields& out);

struct TQuestionFind {
    questiontype* Question = nullptr;
    sectiontype* Section = nullptr;
    int32_t Number = -1;         // test-wide question number
    int32_t SectionNumber = -1;
};
TQuestionFind FindQuestionByNumber(int n);
// The first selected item: for a section, Question is none and Number is the count of
// questions before it.
TQuestionFind FindSelected();

// Editing (CurrentTest).
void AppendSection(const sectionfields& section);
void AppendQuestion(const questionfields& question, int s);
void SetSectionFields(const sectionfields& section, int s);
void CopySectionFields(const sectionfields& from, sectionfields& to);
void CopySectionFields(const sectiontype& from, sectionview& to, bool withQuestions);
void StoreEditedQuestion(const questionfields& question, int s);
void AppendSectionToTest(testtype& test, const sectiontype& section, bool onlyChecked);
void MoveSelectedUp();
void MoveSelectedDown();
void DeleteSelected(bool allowSection);
void DiscardUndoCopy();
void ResetSelectionFlags(bool keepAsChecks, bool keepChecks);

// Whole tests.
void ClearTest(testtype& test);
void FreeTest(testtype& test);
void CopyTest(const testtype& from, testtype& to, bool freeFirst);
void SetAnswerVersionCount(questionfields& question, int n);
// Copies TA, ANS, ANM 1..QC between the working set (0) and stored versions (1..).
void CopyAnswerVersion(questionfields& question, int from, int to);
void SplitRandomQuestions();
void SortPuzzleWords(questionfields& question);

// Points (CurrentTest).
void RecomputeTestPoints();
void RecomputeSectionPoints(int s);
double SectionPoints(int s);
double QuestionPoints(int s, const questionfields& question);
struct TPointsExceeded {
    bool Exceeded = false;
    double Total = 0;
    double FixedSum = 0;
};
TPointsExceeded SectionPointsExceeded(int s);
struct TPointsVary {
    bool Varies = false;
    double Common = 0;
};
TPointsVary SectionPointsVary(int s);
double TestTotalPoints();
void PreviewSectionPoints(int s, bool withRemoved, bool withAdded, const questionfields& added,
                          const questionfields& removed);

}  // namespace data
