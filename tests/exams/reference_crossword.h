#pragma once
// The puzzle generator as it was first written: every placement step scores every remaining
// word at every cell through the bounds-checked cell reader. Kept unchanged as the measure of
// the generator in use: for the same random draws both must lay out the same puzzle, and the
// benchmark times the two side by side.
#include <cstdint>
#include <string>
#include <vector>

#include "exams/crossword_object.h"

namespace examstest {

class ReferenceCrossWord {
public:
    using PlacementRecord = exams::CrossWordObject::PlacementRecord;
    using CandidateRecord = exams::CrossWordObject::CandidateRecord;

    explicit ReferenceCrossWord(exams::PuzzleRandom random) : random_(std::move(random)) {}
    void SetGridSize(int rows, int columns) {
        rows_ = rows;
        columns_ = columns;
    }
    void BuildPuzzle(bool wordFind, const std::vector<std::string>& words);
    bool Failed() const { return failed_; }
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    int Attempts() const { return attempts_; }
    const std::vector<PlacementRecord>& PlacementList() const { return placements_; }

private:
    int32_t Draw(int32_t n);
    void SetCell(int row, int column, uint8_t value);
    uint8_t Cell(int row, int column) const;
    bool HasLetter(int row, int column) const;
    bool ScoreCell(uint8_t cell, uint8_t letter, bool neighbour, int& crossings, int32_t& score) const;
    int32_t CentreBonus(int row, int column) const;
    int32_t ScoreAcross(const std::string& word, int row, int column);
    int32_t ScoreDown(const std::string& word, int row, int column);
    int32_t ScoreDiagonal(const std::string& word, int row, int column);
    void WriteAcross(const std::string& word, int row, int column);
    void WriteDown(const std::string& word, int row, int column);
    void WriteDiagonal(const std::string& word, int row, int column);
    void TrimToWords(bool onlyMeasure, const std::vector<std::string>& words, int& width, int& height);
    void RunAttempt();
    void PlaceNextWord();
    void FindBestPlacements();
    int ChooseNextWord();

    exams::PuzzleRandom random_;
    bool failed_ = false;
    int placedCount_ = 0;
    std::vector<PlacementRecord> placements_;
    std::vector<exams::CType> grid_;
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
    std::vector<std::string> words_;
};

// Word lists of puzzle words for timing and comparing the generators: n words of 3 to 9
// letters made from a fixed seed.
std::vector<std::string> PuzzleWordList(int n, uint32_t seed);

}  // namespace examstest
