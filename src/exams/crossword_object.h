#pragma once
// The crossword and word-find generator: one process-wide CrossWordObject lays a word list out
// in a letter grid by many scored random attempts and keeps the best layout; the shared result
// grid (rows of CType) is what CopyGridOut and RebuildPuzzleGrid fill. The generator draws
// nothing and knows nothing of questions; the routines that work on a question's stored puzzle
// (rebuilding its grid, making a word find's filler letters) live in puzzle_grid.cpp.
//
// Grid coordinates run from 1: row r goes down the page, column c across. A cell holds 0
// (empty), 1 (block marker before or after a placed word) or a letter.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/maths_questions.h"
#include "data/test_model.h"

namespace exams {

// One grid row: one byte per column.
using CType = std::vector<uint8_t>;

// The shared result grid, for the whole run.
extern std::vector<CType> PuzzleResultGrid;

// Direction codes of a placement.
enum : int32_t {
    pdAcross = 0,
    pdDown = 1,
    pdDiagonal = 2,
    pdAcrossReversed = 3,
    pdDownReversed = 4,
    pdDiagonalReversed = 5,
};

constexpr uint8_t kEmptyCell = 0;
constexpr uint8_t kBlockMarker = 1;

// A draw of a uniform integer in 0..n-1 (0 for n <= 0).
using PuzzleRandom = std::function<int32_t(int32_t n)>;

class CrossWordObject : public data::ICrossWordGenerator {
public:
    struct PlacementRecord {
        int32_t Column = 0;
        int32_t Row = 0;
        int32_t Direction = pdAcross;
        int32_t WordNumber = 0;  // 1-based in the given list; 0 = no word
        uint8_t Across = 0;      // 1 for across and diagonal placements, 0 for down
    };
    struct CandidateRecord {
        int32_t Column = -1;
        int32_t Row = -1;
        int32_t Direction = pdAcross;
        int32_t Score = -1;
        uint8_t Across = 0;
    };

    // Draws from the program's Pascal generator unless a source is given (tests inject one).
    explicit CrossWordObject(PuzzleRandom random = {});

    // Back to the state after construction: configured size 25 x 25, working size 0 x 0, no
    // placements.
    void Construct();
    void SetRandomSource(PuzzleRandom random);

    void SetConfiguredSize(int rows, int columns);
    // Working size := configured size.
    void ResetGridSize() override;
    // Working size := the given size.
    void SetGridSize(int rows, int columns) override;

    // Lays the words out; afterwards Failed() tells whether a layout was found, and the
    // placement list holds the best layout (one record per word). A crossword's working size
    // may have grown. With showMessage the teacher is told when no layout was found.
    void BuildPuzzle(bool wordFind, const std::vector<std::string>& words, bool showMessage) override;
    bool Failed() const override { return failed_; }

    // Bounding box of the placed words of the given list: measuring gives the largest end
    // column and end row; otherwise the words move to row 1, column 1 and the box's size is
    // given. A placement without a word of the list leaves everything as it was.
    void TrimToWords(bool onlyMeasure, const std::vector<std::string>& words, int& width, int& height);
    // The same over the words of the last build.
    void TrimToWords(bool onlyMeasure, int& width, int& height) override;

    // The shared result grid becomes a copy of the working grid.
    void CopyGridOut() override;
    std::vector<Placement> Placements() const override;

    // ---- state, read-only ----
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    int ConfiguredRows() const { return configuredRows_; }
    int ConfiguredColumns() const { return configuredColumns_; }
    bool WordFind() const { return wordFind_; }
    int Attempts() const { return attempts_; }
    int PlacedCount() const { return placedCount_; }
    const std::vector<PlacementRecord>& PlacementList() const { return placements_; }
    const std::vector<CType>& Grid() const { return grid_; }
    const std::vector<int32_t>& FailureCounts() const { return failureCounts_; }
    int DiagonalCount() const { return diagonalCount_; }
    int AcrossCount() const { return acrossCount_; }
    int DownCount() const { return downCount_; }

    // ---- scoring on the working grid; -1 means the placement is not allowed ----
    int32_t ScoreAcross(const std::string& word, int row, int column);
    int32_t ScoreDown(const std::string& word, int row, int column);
    int32_t ScoreDiagonal(const std::string& word, int row, int column);
    // Writes a word when its placement scores 0 or more, with block markers on both ends.
    void WriteAcross(const std::string& word, int row, int column);
    void WriteDown(const std::string& word, int row, int column);
    void WriteDiagonal(const std::string& word, int row, int column);
    // Sets the working size and empties the grid (also how tests lay out a scene to score).
    void ClearGrid(int rows, int columns);
    void SetCell(int row, int column, uint8_t value);
    uint8_t Cell(int row, int column) const;

private:
    // The ways a word is scored at a cell, in the order a placement step scores them: a
    // crossword uses the first two, a word find all six.
    enum TOrientation : int { orAcross, orDown, orDiagonal, orAcrossReversed, orDownReversed, orDiagonalReversed };

    int32_t Draw(int32_t n);
    // The working grid with a border of two empty cells on every side, so the scoring reads
    // any neighbour without a bounds check.
    uint8_t At(int row, int column) const { return padded_[static_cast<size_t>((row + 2) * stride_ + column + 2)]; }
    bool HasLetter(int row, int column) const { return At(row, column) > kBlockMarker; }
    int32_t CentreBonus(int row, int column) const;
    // A word find's positive score becomes a draw over the grid's cells.
    int32_t Drawn(int32_t score);
    // The score of a placement before a word find's random draw: -1 when not allowed.
    int32_t RawAcross(const std::string& word, int row, int column) const;
    int32_t RawDown(const std::string& word, int row, int column) const;
    int32_t RawDiagonal(const std::string& word, int row, int column) const;
    int32_t RawScore(int orientation, int wordIndex, int row, int column) const;
    // The scores of every placement of every word of the list are kept between placement
    // steps; a written word changes only the placements whose cells or neighbours it touched.
    void ScoreEveryPlacement();
    void RescoreAround(int top, int left, int bottom, int right);
    int32_t& Kept(int wordIndex, int orientation, int row, int column) {
        return kept_[((static_cast<size_t>(wordIndex) * static_cast<size_t>(orientations_) + static_cast<size_t>(orientation)) *
                          static_cast<size_t>(rows_) +
                      static_cast<size_t>(row - 1)) *
                         static_cast<size_t>(columns_) +
                     static_cast<size_t>(column - 1)];
    }
    void ResetWorkingGrid(int rows, int columns);
    void SyncPadded();
    void RunAttempt();
    void PlaceNextWord();
    void FindBestPlacements();
    int ChooseNextWord();

    PuzzleRandom random_;
    bool failed_ = false;
    int placedCount_ = 0;
    std::vector<PlacementRecord> placements_;
    std::vector<CType> grid_;
    int configuredRows_ = 25, configuredColumns_ = 25;
    int rows_ = 0, columns_ = 0;
    bool wordFind_ = false;
    int remainingCount_ = 0;
    std::vector<std::string> remainingWords_;
    std::vector<int32_t> remainingNumbers_;
    std::vector<CandidateRecord> candidates_;
    std::vector<int32_t> failureCounts_;
    int diagonalCount_ = 0, acrossCount_ = 0, downCount_ = 0;
    int32_t attemptScore_ = 0;
    int attempts_ = 0;
    std::vector<std::string> words_;  // the last build's words, upper-cased
    std::vector<std::string> reversedWords_;
    std::vector<uint8_t> padded_;
    int stride_ = 4;
    int orientations_ = 2;
    std::vector<int32_t> kept_;
    // A crossword word's best placement so far, kept with the scores: its position in the order
    // the placements are offered (cell by cell, across before down, -1 none), its adjusted
    // score, and whether a lowered score means it must be looked for again.
    std::vector<int32_t> bestAt_, bestScore_;
    std::vector<uint8_t> bestLost_;
    void FindBestOf(int wordIndex);
    // The scores on an empty grid of the current size, the start of every attempt.
    std::vector<int32_t> emptyScores_;
    int emptyRows_ = -1, emptyColumns_ = -1;
};

// The one generator of the run, handed to the data layer's puzzle step by
// InstallCrossWordObject (called once at start-up).
CrossWordObject& TheCrossWordObject();
void InstallCrossWordObject();

// The text with its characters in reverse order.
std::string ReverseText(const std::string& text);

// The largest row or column count a stored puzzle may give; larger sizes read from a file
// are refused before anything is allocated.
constexpr int kMaxPuzzleSide = data::kMaxPuzzleSide;

// The shared result grid from a question's stored size and placements: CR_NR rows of CR_NC
// empty cells with every stored word's letters (as stored) written in; letters that would fall
// outside the grid are left out. False (and an empty grid) when the stored size is out of
// range.
bool RebuildPuzzleGrid(const data::questionfields& question);

// Fills a word find's filler letters (PuzzleBytes, one per cell row by row, PuzzleFlag set)
// when they have not been made yet: each letter A..Z weighs 1 plus its count in the placed
// words, and every cell draws one letter by weight.
void MakeFillerLetters(data::questionfields& question, const PuzzleRandom& random = {});

}  // namespace exams
