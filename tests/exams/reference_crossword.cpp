// The first generator, scoring every placement afresh at each step, and the word lists the comparisons use.
#include "reference_crossword.h"

#include <algorithm>
#include <cstdlib>

#include "framework/core/pascal.h"

namespace examstest {

using exams::CType;
using exams::kBlockMarker;
using exams::kEmptyCell;
using exams::pdAcross;
using exams::pdAcrossReversed;
using exams::pdDiagonal;
using exams::pdDiagonalReversed;
using exams::pdDown;
using exams::pdDownReversed;
using exams::ReverseText;
using fw::U;

namespace {

constexpr int32_t kNoScore = -1;
constexpr int32_t kFirstCrossing = 8500;
constexpr int32_t kFurtherCrossing = 1000;
constexpr int32_t kNeighbourBonus = 10;
constexpr int32_t kNoCrossingPenalty = 500;
constexpr int32_t kImbalancePenalty = 100;
constexpr int kMaxBudget = 200;

int32_t Adjusted(int32_t score) { return score < kFurtherCrossing ? score - kNoCrossingPenalty : score; }

}  // namespace

int32_t ReferenceCrossWord::Draw(int32_t n) {
    return n <= 0 ? 0 : std::clamp(random_(n), 0, n - 1);
}

void ReferenceCrossWord::SetCell(int row, int column, uint8_t value) {
    if (row >= 1 && row <= static_cast<int>(grid_.size()) && column >= 1 && column <= static_cast<int>(grid_[U(row - 1)].size()))
        grid_[U(row - 1)][U(column - 1)] = value;
}

uint8_t ReferenceCrossWord::Cell(int row, int column) const {
    if (row < 1 || row > static_cast<int>(grid_.size())) return kEmptyCell;
    const CType& line = grid_[U(row - 1)];
    if (column < 1 || column > static_cast<int>(line.size())) return kEmptyCell;
    return line[U(column - 1)];
}

bool ReferenceCrossWord::HasLetter(int row, int column) const {
    uint8_t v = Cell(row, column);
    return v != kEmptyCell && v != kBlockMarker;
}

bool ReferenceCrossWord::ScoreCell(uint8_t cell, uint8_t letter, bool neighbour, int& crossings, int32_t& score) const {
    if (cell == kEmptyCell) {
        if (neighbour) score += kNeighbourBonus;
        return true;
    }
    if (cell == letter) {
        score += crossings == 0 ? kFirstCrossing : kFurtherCrossing;
        ++crossings;
        return true;
    }
    return false;
}

// Favours cells near the middle for a word that touches nothing (the exact middle gets none).
int32_t ReferenceCrossWord::CentreBonus(int row, int column) const {
    int d = std::abs(rows_ / 2 - row) + std::abs(columns_ / 2 - column);
    return d > 0 && d < 49 ? 49 - d : 0;
}

int32_t ReferenceCrossWord::ScoreAcross(const std::string& word, int r, int p) {
    const int L = static_cast<int>(word.size());
    // An across word ends at column C - 1 at the latest; a word find keeps its last row free
    // of letters, as no down or diagonal word reaches it either.
    if (p + L > columns_) return kNoScore;
    if (wordFind_ && r >= rows_) return kNoScore;
    int32_t s = 0;
    int crossings = 0;
    for (int j = p; j < p + L; ++j) {
        bool neighbour = HasLetter(r - 1, j) || HasLetter(r + 1, j);
        if (!ScoreCell(Cell(r, j), static_cast<uint8_t>(word[U(j - p)]), neighbour, crossings, s)) return kNoScore;
    }
    if (HasLetter(r, p - 1) || HasLetter(r, p + L)) return kNoScore;
    if (s == 0) s = CentreBonus(r, p);
    // A word find's positive score becomes a draw over the grid's cells.
    if (wordFind_) return s > 0 ? Draw(rows_ * columns_) : s;
    if (s > 0) {
        // A word may not start right beside a down word's letter unless that word turns a
        // corner there too.
        if (HasLetter(r - 1, p) && !(r > 2 && HasLetter(r - 2, p))) {
            if (!(p > 1 && HasLetter(r - 1, p - 1))) return kNoScore;
        } else if (HasLetter(r + 1, p)) {
            if (!(p > 1 && HasLetter(r + 1, p - 1))) return kNoScore;
        }
    }
    return s;
}

int32_t ReferenceCrossWord::ScoreDown(const std::string& word, int r, int c) {
    const int L = static_cast<int>(word.size());
    // A down word ends at row R - 1 at the latest.
    if (r + L > rows_) return kNoScore;
    int32_t s = 0;
    int crossings = 0;
    for (int j = r; j < r + L; ++j) {
        bool neighbour = HasLetter(j, c - 1) || HasLetter(j, c + 1);
        if (!ScoreCell(Cell(j, c), static_cast<uint8_t>(word[U(j - r)]), neighbour, crossings, s)) return kNoScore;
    }
    if (HasLetter(r - 1, c) || HasLetter(r + L, c)) return kNoScore;
    if (wordFind_) return s > 0 ? Draw(rows_ * columns_) : s;
    if (s == 0) s = CentreBonus(r, c);
    if (s > 0) {
        if (HasLetter(r, c - 1) && !(c > 2 && HasLetter(r, c - 2))) {
            if (!(r > 1 && HasLetter(r - 1, c - 1))) return kNoScore;
        } else if (HasLetter(r, c + 1)) {
            if (!(r > 1 && HasLetter(r - 1, c + 1))) return kNoScore;
        }
    }
    return s;
}

int32_t ReferenceCrossWord::ScoreDiagonal(const std::string& word, int r, int c) {
    const int L = static_cast<int>(word.size());
    if (r + L > rows_) return kNoScore;
    int32_t s = 0;
    int crossings = 0;
    for (int k = 0; k < L; ++k) {
        if (c + k > columns_) return kNoScore;
        // The neighbours looked at are those of the start column, in each row.
        bool neighbour = HasLetter(r + k, c - 1) || HasLetter(r + k, c + 1);
        if (!ScoreCell(Cell(r + k, c + k), static_cast<uint8_t>(word[U(k)]), neighbour, crossings, s)) return kNoScore;
    }
    if (HasLetter(r - 1, c) || HasLetter(r + L, c) || HasLetter(r - 1, c - 1)) return kNoScore;
    return s > 0 ? Draw(rows_ * columns_) : s;
}

void ReferenceCrossWord::WriteAcross(const std::string& word, int r, int p) {
    if (ScoreAcross(word, r, p) < 0) return;
    const int L = static_cast<int>(word.size());
    for (int j = 0; j < L; ++j) SetCell(r, p + j, static_cast<uint8_t>(word[U(j)]));
    if (p > 1) SetCell(r, p - 1, kBlockMarker);
    if (p + L <= columns_) SetCell(r, p + L, kBlockMarker);
}

void ReferenceCrossWord::WriteDown(const std::string& word, int r, int c) {
    if (ScoreDown(word, r, c) < 0) return;
    const int L = static_cast<int>(word.size());
    for (int j = 0; j < L; ++j) SetCell(r + j, c, static_cast<uint8_t>(word[U(j)]));
    if (r > 1) SetCell(r - 1, c, kBlockMarker);
    if (r + L <= rows_) SetCell(r + L, c, kBlockMarker);
}

void ReferenceCrossWord::WriteDiagonal(const std::string& word, int r, int c) {
    if (ScoreDiagonal(word, r, c) < 0) return;
    const int L = static_cast<int>(word.size());
    for (int k = 0; k < L; ++k) SetCell(r + k, c + k, static_cast<uint8_t>(word[U(k)]));
    if (r > 1 && c > 1) SetCell(r - 1, c - 1, kBlockMarker);
    if (r + L <= rows_ && c + L <= columns_) SetCell(r + L, c + L, kBlockMarker);
}

void ReferenceCrossWord::FindBestPlacements() {
    candidates_.assign(U(remainingCount_), CandidateRecord{});
    for (int w = 0; w < remainingCount_; ++w) {
        const std::string& s = remainingWords_[U(w)];
        const std::string reversed = ReverseText(s);
        CandidateRecord& cand = candidates_[U(w)];
        int32_t best = -9999;
        auto offer = [&](int32_t score, int c, int r, uint8_t across, int32_t code) {
            score = Adjusted(score);
            if (score > best) {
                cand = CandidateRecord{c, r, code, score, across};
                best = score;
            }
        };
        for (int r = 1; r <= rows_; ++r) {
            for (int c = 1; c <= columns_; ++c) {
                int32_t a = ScoreAcross(s, r, c);
                int32_t d = ScoreDown(s, r, c);
                int32_t g = kNoScore, a2 = kNoScore, d2 = kNoScore, g2 = kNoScore;
                if (wordFind_) {
                    g = ScoreDiagonal(s, r, c);
                    a2 = ScoreAcross(reversed, r, c);
                    d2 = ScoreDown(reversed, r, c);
                    g2 = ScoreDiagonal(reversed, r, c);
                }
                // A word find takes the reversed word when it scores higher, or by a coin
                // toss when both score the same.
                auto pick = [&](int32_t forward, int32_t backward, int32_t code, int32_t reversedCode, int32_t& score) {
                    score = forward;
                    if (forward < backward || (forward == backward && Draw(2) == 1)) {
                        score = backward;
                        return reversedCode;
                    }
                    return code;
                };
                int32_t score = 0;
                if (wordFind_ && g >= 0 && g > best) {
                    int32_t code = pick(g, g2, pdDiagonal, pdDiagonalReversed, score);
                    offer(score, c, r, 1, code);
                }
                if (a >= 0 && a > best) {
                    int32_t code = pdAcross;
                    score = a;
                    if (wordFind_) code = pick(a, a2, pdAcross, pdAcrossReversed, score);
                    offer(score, c, r, 1, code);
                }
                if (d >= 0 && d > best) {
                    int32_t code = pdDown;
                    score = d;
                    if (wordFind_) code = pick(d, d2, pdDown, pdDownReversed, score);
                    offer(score, c, r, 0, code);
                }
            }
        }
    }
}

int ReferenceCrossWord::ChooseNextWord() {
    if (Draw(5) == 1) return Draw(remainingCount_);
    if (Draw(5) == 1) {
        int most = 0;
        for (int w = 1; w < remainingCount_; ++w)
            if (failureCounts_[U(remainingNumbers_[U(w)] - 1)] > failureCounts_[U(remainingNumbers_[U(most)] - 1)]) most = w;
        if (failureCounts_[U(remainingNumbers_[U(most)] - 1)] == 0) return Draw(remainingCount_);
        return most;
    }
    int best = 0;
    for (int w = 1; w < remainingCount_; ++w)
        if (candidates_[U(w)].Score > candidates_[U(best)].Score) best = w;
    return best;
}

void ReferenceCrossWord::PlaceNextWord() {
    placements_.push_back(PlacementRecord{});
    FindBestPlacements();
    const int p = ChooseNextWord();
    const int32_t m = remainingNumbers_[U(p)];
    const std::string text = remainingWords_[U(p)];
    const CandidateRecord cand = candidates_[U(p)];
    remainingWords_.erase(remainingWords_.begin() + p);
    remainingNumbers_.erase(remainingNumbers_.begin() + p);
    candidates_.erase(candidates_.begin() + p);
    --remainingCount_;

    if (cand.Row == -1) {
        ++failureCounts_[U(m - 1)];
        failed_ = true;
    } else {
        attemptScore_ += cand.Score;
        PlacementRecord& rec = placements_.back();
        rec.Column = cand.Column;
        rec.Row = cand.Row;
        rec.Direction = cand.Direction;
        rec.Across = cand.Across;
        rec.WordNumber = m;
        if (wordFind_ && (cand.Direction == pdDiagonal || cand.Direction == pdDiagonalReversed)) {
            WriteDiagonal(cand.Direction == pdDiagonalReversed ? ReverseText(text) : text, cand.Row, cand.Column);
            ++diagonalCount_;
        } else if (cand.Across) {
            WriteAcross(cand.Direction == pdAcrossReversed ? ReverseText(text) : text, cand.Row, cand.Column);
            ++acrossCount_;
        } else {
            WriteDown(cand.Direction == pdDownReversed ? ReverseText(text) : text, cand.Row, cand.Column);
            ++downCount_;
        }
    }
    ++placedCount_;
}

void ReferenceCrossWord::RunAttempt() {
    grid_.assign(U(std::max(rows_, 0)), CType(U(std::max(columns_, 0)), kEmptyCell));
    ++attempts_;
    placedCount_ = 0;
    placements_.clear();
    remainingWords_ = words_;
    remainingNumbers_.clear();
    for (size_t i = 0; i < words_.size(); ++i) remainingNumbers_.push_back(static_cast<int32_t>(i + 1));
    remainingCount_ = static_cast<int>(words_.size());
    failed_ = false;
    attemptScore_ = 0;
    diagonalCount_ = acrossCount_ = downCount_ = 0;
    for (size_t i = 0; i < words_.size() && !failed_; ++i) PlaceNextWord();
}

void ReferenceCrossWord::BuildPuzzle(bool wordFind, const std::vector<std::string>& words) {
    wordFind_ = wordFind;
    words_.clear();
    for (const std::string& w : words) words_.push_back(fw::AnsiUpperCase(w));
    failureCounts_.assign(words_.size(), 0);
    int32_t bestScore = -999999;
    int budget = 50;
    int growthLimit = 20;
    attempts_ = 0;
    bool kept = false;
    std::vector<PlacementRecord> keptLayout;
    int keptCount = 0;

    do {
        RunAttempt();
        if (failed_) {
            // Nothing fits yet: a crossword gets one more row now and then, and a few more
            // attempts to use it.
            if (attempts_ > growthLimit && !kept) {
                growthLimit = attempts_ + 5;
                if (!wordFind_) ++rows_;
                if (budget < kMaxBudget) budget += 2;
            }
            continue;
        }
        const int32_t k = Draw(4) + 1;
        if (wordFind_) {
            attemptScore_ -= rows_ * columns_ * k;
        } else {
            int farColumn = 0, farRow = 0;
            TrimToWords(true, words_, farColumn, farRow);
            attemptScore_ -= farRow * farColumn * k;
        }
        if (wordFind_) {
            const int t = (diagonalCount_ + acrossCount_ + downCount_) / 3;
            attemptScore_ -= kImbalancePenalty * std::abs(diagonalCount_ - t);
            attemptScore_ -= kImbalancePenalty * std::abs(acrossCount_ - t);
            attemptScore_ -= kImbalancePenalty * std::abs(downCount_ - t);
        }
        if (attemptScore_ > bestScore) {
            bestScore = attemptScore_;
            keptLayout = placements_;
            keptCount = placedCount_;
            kept = true;
            if (budget < kMaxBudget && budget - 25 < attempts_) budget += 5;
        }
        if (attempts_ == budget && !kept && budget < kMaxBudget) budget += 5;
    } while (attempts_ < budget);

    if (!kept) {
        failed_ = true;
    } else {
        failed_ = false;
        placements_ = std::move(keptLayout);
        placedCount_ = keptCount;
    }
}

void ReferenceCrossWord::TrimToWords(bool onlyMeasure, const std::vector<std::string>& words, int& width, int& height) {
    if (placements_.empty()) return;
    int minRow = 0, minColumn = 0, maxEndRow = 0, maxEndColumn = 0;
    bool first = true;
    for (const PlacementRecord& p : placements_) {
        if (p.WordNumber < 1 || p.WordNumber > static_cast<int32_t>(words.size())) return;
        const int length = static_cast<int>(words[U(p.WordNumber - 1)].size());
        // The end is one past the last letter in the word's direction.
        const int endRow = p.Across ? p.Row : p.Row + length;
        const int endColumn = p.Across ? p.Column + length : p.Column;
        if (first) {
            minRow = p.Row;
            minColumn = p.Column;
            maxEndRow = endRow;
            maxEndColumn = endColumn;
            first = false;
        }
        minRow = std::min(minRow, p.Row);
        minColumn = std::min(minColumn, p.Column);
        maxEndRow = std::max(maxEndRow, endRow);
        maxEndColumn = std::max(maxEndColumn, endColumn);
    }
    if (onlyMeasure) {
        width = maxEndColumn;
        height = maxEndRow;
        return;
    }
    for (PlacementRecord& p : placements_) {
        p.Row = p.Row - minRow + 1;
        p.Column = p.Column - minColumn + 1;
    }
    width = maxEndColumn - minColumn + 1;
    height = maxEndRow - minRow + 1;
}

std::vector<std::string> PuzzleWordList(int n, uint32_t seed) {
    static const char* const kWords[] = {
        "PLANET", "ORBIT", "COMET", "GALAXY", "NEBULA", "METEOR", "SATURN", "ECLIPSE", "STAR", "MOON",
        "ROCKET", "VENUS", "MARS", "SUN", "ASTEROID", "JUPITER", "URANUS", "NEPTUNE", "PLUTO", "COSMOS",
        "GRAVITY", "CRATER", "LUNAR", "SOLAR", "QUASAR", "PULSAR", "ZENITH", "APOGEE", "PERIGEE", "EQUINOX",
        "SOLSTICE", "AURORA", "COMPASS", "TELESCOPE", "SPACE", "ALIEN", "ORION", "VEGA", "SIRIUS", "POLARIS",
        "MERCURY", "EARTH", "CLOUD", "DUST", "ICE", "ROCK", "METAL", "IRON", "CARBON", "OXYGEN",
        "HYDROGEN", "HELIUM", "PHOTON", "LIGHT", "WAVE", "RADIO", "SIGNAL", "PROBE", "LANDER", "ROVER",
        "SHUTTLE", "CAPSULE", "HATCH", "ENGINE", "FUEL", "THRUST", "LAUNCH", "DOCK", "MODULE", "PANEL"};
    std::vector<std::string> words;
    uint32_t state = seed;
    const size_t count = sizeof(kWords) / sizeof(kWords[0]);
    std::vector<bool> used(count, false);
    while (static_cast<int>(words.size()) < n && words.size() < count) {
        state = state * 134775813u + 1u;
        const size_t k = (static_cast<uint64_t>(state) * count) >> 32;
        if (used[k]) continue;
        used[k] = true;
        words.push_back(kWords[k]);
    }
    return words;
}

}  // namespace examstest
