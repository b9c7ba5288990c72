#pragma once
// Randomising a test: random values and computed answers of maths questions, shuffled answers,
// sections and questions, regenerated puzzle layouts (through the crossword and word-find
// generator), and the snapshot that lets a window borrow CurrentTest and give it back.
#include <string>
#include <vector>

#include "data/test_model.h"

namespace data {

// The process-wide crossword and word-find generator (built with the exam windows).
class ICrossWordGenerator {
public:
    struct Placement {
        int32_t Column = 0, Row = 0, Direction = 0, Answer = 0;
        bool Across = false;
    };
    virtual ~ICrossWordGenerator() = default;
    virtual void SetGridSize(int rows, int columns) = 0;
    virtual void ResetGridSize() = 0;
    virtual void BuildPuzzle(bool wordFind, const std::vector<std::string>& words, bool showMessage) = 0;
    virtual bool Failed() const = 0;
    // Width and height of the placed words; moves them to the first row and column unless only
    // measuring.
    virtual void TrimToWords(bool onlyMeasure, int& width, int& height) = 0;
    virtual void CopyGridOut() = 0;
    virtual std::vector<Placement> Placements() const = 0;
};
void SetCrossWordObject(ICrossWordGenerator* generator);
ICrossWordGenerator* CrossWordObject();  // nullptr until the exam windows install theirs

// The largest row or column count a puzzle grid may have.
constexpr int32_t kMaxPuzzleSide = 255;

// A word find is built at its stored size (MWAC). A size read from a file may be 0, and a grid
// without cells leaves the generator nothing to lay out on: a size below the longest of the
// words ANS[1..QC] is raised to that word's length (at most kMaxPuzzleSide). Whether the words
// fit stays the build's answer (a word needs one cell more than its letters, so at a raised
// size the build tells the teacher the words could not be fitted, as at any size too small).
void RaiseWordFindSize(questionfields& question);

extern bool SnapshotHeld;
extern std::string SnapshotTestFile;
extern testtype TestSnapshot;
extern testtype SavedTestSnapshot;

double RandomValue(bool wholeOnly, const std::string& format, double minimum, double maximum);
void ComputeVersionAnswer(questionfields& question, int v);
void GenerateMathValues(questionfields& question);
// The answer a fill-in question expects in the given version, as its key shows it and as
// grading compares it: the fill-in answer the teacher wrote; for a random-number question
// whose fill-in answer is blank, the value of its answer expression, as "<ANSWER>" gives it.
// A random-number question's tags are filled in with the version's values.
std::string FillInAnswerText(const questionfields& question, int version);
void RandomizeAnswers(questionfields& question, bool shuffleChoices);
void CreateWordPuzzle(questionfields& question);
void RandomizeMathQuestions(bool shuffleChoices);
void ShuffleSections();
void ShuffleQuestions();
void SwapSections(int a, int b);
void SwapQuestions(int s, int a, int b);
bool IsQuestionRandomized(const questionfields& question);
void SnapshotTest();
void RestoreTestSnapshot();

}  // namespace data
