// The generator's attempts, scoring and writing. Every attempt places the remaining words one
// at a time, each time choosing among every remaining word at every cell and direction, so
// the order of random draws below is part of the behaviour: a seeded generator gives the same
// puzzle. The scores of all placements are kept through an attempt and only those a written
// word can change are made again; the grid is read through a copy with an empty border.
#include "exams/crossword_object.h"

#include <algorithm>
#include <cstdlib>

#include "framework/core/dialogs.h"
#include "framework/core/pascal.h"
#include "framework/core/random.h"

namespace exams {

std::vector<CType> PuzzleResultGrid;

namespace {

constexpr int32_t kNoScore = -1;
constexpr int32_t kFirstCrossing = 8500;
constexpr int32_t kFurtherCrossing = 1000;
constexpr int32_t kNeighbourBonus = 10;
constexpr int32_t kNoCrossingPenalty = 500;
constexpr int32_t kImbalancePenalty = 100;
constexpr int kMaxBudget = 200;

using fw::U;

// Lowers a placement that crosses no word, so crossings are preferred.
int32_t Adjusted(int32_t score) { return score < kFurtherCrossing ? score - kNoCrossingPenalty : score; }

}  // namespace

CrossWordObject::CrossWordObject(PuzzleRandom random) : random_(std::move(random)) {}

void CrossWordObject::Construct() {
    configuredRows_ = 25;
    configuredColumns_ = 25;
    rows_ = 0;
    columns_ = 0;
    placedCount_ = 0;
    placements_.clear();
    grid_.clear();
    failed_ = false;
}

void CrossWordObject::SetRandomSource(PuzzleRandom random) { random_ = std::move(random); }

int32_t CrossWordObject::Draw(int32_t n) {
    if (!random_) return fw::Random(n);
    return n <= 0 ? 0 : std::clamp(random_(n), 0, n - 1);
}

// Sizes may come from a stored question, so they are kept within what a page can show.
void CrossWordObject::SetConfiguredSize(int rows, int columns) {
    configuredRows_ = std::clamp(rows, 0, kMaxPuzzleSide);
    configuredColumns_ = std::clamp(columns, 0, kMaxPuzzleSide);
}

void CrossWordObject::ResetGridSize() {
    rows_ = configuredRows_;
    columns_ = configuredColumns_;
}

void CrossWordObject::SetGridSize(int rows, int columns) {
    rows_ = std::clamp(rows, 0, kMaxPuzzleSide);
    columns_ = std::clamp(columns, 0, kMaxPuzzleSide);
}

void CrossWordObject::ResetWorkingGrid(int rows, int columns) {
    grid_.assign(U(std::max(rows, 0)), CType(U(std::max(columns, 0)), kEmptyCell));
    stride_ = std::max(columns, 0) + 4;
    padded_.assign(U((std::max(rows, 0) + 4) * stride_), kEmptyCell);
}

void CrossWordObject::ClearGrid(int rows, int columns) {
    rows_ = std::clamp(rows, 0, kMaxPuzzleSide);
    columns_ = std::clamp(columns, 0, kMaxPuzzleSide);
    ResetWorkingGrid(rows_, columns_);
}

void CrossWordObject::SetCell(int row, int column, uint8_t value) {
    if (row >= 1 && row <= static_cast<int>(grid_.size()) && column >= 1 && column <= static_cast<int>(grid_[U(row - 1)].size())) {
        grid_[U(row - 1)][U(column - 1)] = value;
        padded_[U((row + 2) * stride_ + column + 2)] = value;
    }
}

uint8_t CrossWordObject::Cell(int row, int column) const {
    if (row < 1 || row > static_cast<int>(grid_.size())) return kEmptyCell;
    const CType& line = grid_[U(row - 1)];
    if (column < 1 || column > static_cast<int>(line.size())) return kEmptyCell;
    return line[U(column - 1)];
}

// Favours cells near the middle for a word that touches nothing (the exact middle gets none).
int32_t CrossWordObject::CentreBonus(int row, int column) const {
    int d = std::abs(rows_ / 2 - row) + std::abs(columns_ / 2 - column);
    return d > 0 && d < 49 ? 49 - d : 0;
}

// A cell the word would take: an empty one earns the neighbour bonus when a letter lies
// beside it, the same letter is a crossing; false when it holds anything else.
inline bool AddCell(uint8_t cell, uint8_t letter, bool neighbour, int& crossings, int32_t& score) {
    if (cell == kEmptyCell) {
        if (neighbour) score += kNeighbourBonus;
        return true;
    }
    if (cell != letter) return false;
    score += crossings == 0 ? kFirstCrossing : kFurtherCrossing;
    ++crossings;
    return true;
}

int32_t CrossWordObject::RawAcross(const std::string& word, int r, int p) const {
    const int L = static_cast<int>(word.size());
    // An across word ends at column C - 1 at the latest; a word find keeps its last row free
    // of letters, as no down or diagonal word reaches it either.
    if (p + L > columns_) return kNoScore;
    if (wordFind_ && r >= rows_) return kNoScore;
    int32_t s = 0;
    int crossings = 0;
    const uint8_t* letters = reinterpret_cast<const uint8_t*>(word.data());
    for (int j = p; j < p + L; ++j)
        if (!AddCell(At(r, j), letters[j - p], HasLetter(r - 1, j) || HasLetter(r + 1, j), crossings, s))
            return kNoScore;
    if (HasLetter(r, p - 1) || HasLetter(r, p + L)) return kNoScore;
    if (s == 0) s = CentreBonus(r, p);
    // A word find's positive score is replaced by a draw (the caller draws).
    if (wordFind_) return s;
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

int32_t CrossWordObject::RawDown(const std::string& word, int r, int c) const {
    const int L = static_cast<int>(word.size());
    // A down word ends at row R - 1 at the latest.
    if (r + L > rows_) return kNoScore;
    int32_t s = 0;
    int crossings = 0;
    const uint8_t* letters = reinterpret_cast<const uint8_t*>(word.data());
    for (int j = r; j < r + L; ++j)
        if (!AddCell(At(j, c), letters[j - r], HasLetter(j, c - 1) || HasLetter(j, c + 1), crossings, s))
            return kNoScore;
    if (HasLetter(r - 1, c) || HasLetter(r + L, c)) return kNoScore;
    // A down word of a word find gets no centre bonus: away from other words it scores 0.
    if (wordFind_) return s;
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

int32_t CrossWordObject::RawDiagonal(const std::string& word, int r, int c) const {
    const int L = static_cast<int>(word.size());
    if (r + L > rows_) return kNoScore;
    int32_t s = 0;
    int crossings = 0;
    const uint8_t* letters = reinterpret_cast<const uint8_t*>(word.data());
    for (int k = 0; k < L; ++k) {
        if (c + k > columns_) return kNoScore;
        // The neighbours looked at are those of the start column, in each row.
        if (!AddCell(At(r + k, c + k), letters[k], HasLetter(r + k, c - 1) || HasLetter(r + k, c + 1), crossings, s))
            return kNoScore;
    }
    if (HasLetter(r - 1, c) || HasLetter(r + L, c) || HasLetter(r - 1, c - 1)) return kNoScore;
    return s;
}

void CrossWordObject::SyncPadded() {
    // The working size may have been set without a new grid: the padded copy follows the
    // size, holding the grid's cells that lie inside it.
    if (stride_ == columns_ + 4 && padded_.size() == U((rows_ + 4) * stride_)) return;
    stride_ = columns_ + 4;
    padded_.assign(U((rows_ + 4) * stride_), kEmptyCell);
    for (int r = 1; r <= std::min(rows_, static_cast<int>(grid_.size())); ++r)
        for (int c = 1; c <= std::min(columns_, static_cast<int>(grid_[U(r - 1)].size())); ++c)
            padded_[U((r + 2) * stride_ + c + 2)] = grid_[U(r - 1)][U(c - 1)];
}

// A word find places its words at random: a positive score (a neighbour, a crossing, the
// centre bonus of an across word) becomes a draw over the grid's cells; a placement that
// touches nothing keeps 0.
int32_t CrossWordObject::Drawn(int32_t score) { return wordFind_ && score > 0 ? Draw(rows_ * columns_) : score; }

int32_t CrossWordObject::ScoreAcross(const std::string& word, int r, int p) {
    if (r < 1 || p < 1 || r > rows_ || p > columns_) return kNoScore;
    SyncPadded();
    return Drawn(RawAcross(word, r, p));
}

int32_t CrossWordObject::ScoreDown(const std::string& word, int r, int c) {
    if (r < 1 || c < 1 || r > rows_ || c > columns_) return kNoScore;
    SyncPadded();
    return Drawn(RawDown(word, r, c));
}

int32_t CrossWordObject::ScoreDiagonal(const std::string& word, int r, int c) {
    if (r < 1 || c < 1 || r > rows_ || c > columns_) return kNoScore;
    SyncPadded();
    return Drawn(RawDiagonal(word, r, c));
}

void CrossWordObject::WriteAcross(const std::string& word, int r, int p) {
    if (ScoreAcross(word, r, p) < 0) return;
    const int L = static_cast<int>(word.size());
    for (int j = 0; j < L; ++j) SetCell(r, p + j, static_cast<uint8_t>(word[U(j)]));
    if (p > 1) SetCell(r, p - 1, kBlockMarker);
    if (p + L <= columns_) SetCell(r, p + L, kBlockMarker);
}

void CrossWordObject::WriteDown(const std::string& word, int r, int c) {
    if (ScoreDown(word, r, c) < 0) return;
    const int L = static_cast<int>(word.size());
    for (int j = 0; j < L; ++j) SetCell(r + j, c, static_cast<uint8_t>(word[U(j)]));
    if (r > 1) SetCell(r - 1, c, kBlockMarker);
    if (r + L <= rows_) SetCell(r + L, c, kBlockMarker);
}

void CrossWordObject::WriteDiagonal(const std::string& word, int r, int c) {
    if (ScoreDiagonal(word, r, c) < 0) return;
    const int L = static_cast<int>(word.size());
    for (int k = 0; k < L; ++k) SetCell(r + k, c + k, static_cast<uint8_t>(word[U(k)]));
    if (r > 1 && c > 1) SetCell(r - 1, c - 1, kBlockMarker);
    if (r + L <= rows_ && c + L <= columns_) SetCell(r + L, c + L, kBlockMarker);
}

int32_t CrossWordObject::RawScore(int orientation, int w, int r, int c) const {
    switch (orientation) {
    case orAcross: return RawAcross(words_[U(w)], r, c);
    case orDown: return RawDown(words_[U(w)], r, c);
    case orDiagonal: return RawDiagonal(words_[U(w)], r, c);
    case orAcrossReversed: return RawAcross(reversedWords_[U(w)], r, c);
    case orDownReversed: return RawDown(reversedWords_[U(w)], r, c);
    default: return RawDiagonal(reversedWords_[U(w)], r, c);
    }
}

void CrossWordObject::ScoreEveryPlacement() {
    const size_t size = words_.size() * U(orientations_) * U(rows_) * U(columns_);
    // Every attempt starts on an empty grid of the same size, so its scores are made once.
    if (emptyRows_ != rows_ || emptyColumns_ != columns_ || emptyScores_.size() != size) {
        kept_.assign(size, kNoScore);
        for (int w = 0; w < static_cast<int>(words_.size()); ++w)
            for (int o = 0; o < orientations_; ++o)
                for (int r = 1; r <= rows_; ++r)
                    for (int c = 1; c <= columns_; ++c) Kept(w, o, r, c) = RawScore(o, w, r, c);
        emptyScores_ = kept_;
        emptyRows_ = rows_;
        emptyColumns_ = columns_;
    } else {
        kept_ = emptyScores_;
    }
    bestAt_.assign(words_.size(), -1);
    bestScore_.assign(words_.size(), 0);
    bestLost_.assign(words_.size(), 1);
}

void CrossWordObject::RescoreAround(int top, int left, int bottom, int right) {
    for (int i = 0; i < remainingCount_; ++i) {
        const int w = remainingNumbers_[U(i)] - 1;
        const int L = static_cast<int>(words_[U(w)].size());
        for (int o = 0; o < orientations_; ++o) {
            // The placements that read a changed cell: an across word reads two rows above
            // and one below its own and one column past each end; a down word the same turned;
            // a diagonal word its rows, one above and below, and the start column's neighbours.
            int r0, r1, c0, c1;
            if (o == orAcross || o == orAcrossReversed) {
                r0 = top - 1, r1 = bottom + 2, c0 = left - L, c1 = right + 1;
            } else if (o == orDown || o == orDownReversed) {
                r0 = top - L, r1 = bottom + 1, c0 = left - 1, c1 = right + 2;
            } else {
                r0 = top - L, r1 = bottom + 1, c0 = left - std::max(L - 1, 1), c1 = right + 1;
            }
            r0 = std::max(r0, 1), c0 = std::max(c0, 1);
            r1 = std::min(r1, rows_), c1 = std::min(c1, columns_);
            for (int r = r0; r <= r1; ++r) {
                for (int c = c0; c <= c1; ++c) {
                    const int32_t score = RawScore(o, w, r, c);
                    Kept(w, o, r, c) = score;
                    if (wordFind_ || bestLost_[U(w)]) continue;
                    // A crossword's best placement: the first of the highest adjusted scores.
                    const int32_t at = ((r - 1) * columns_ + (c - 1)) * 2 + o;
                    if (at == bestAt_[U(w)]) {
                        if (score < 0 || Adjusted(score) < bestScore_[U(w)]) bestLost_[U(w)] = 1;
                        else bestScore_[U(w)] = Adjusted(score);
                    } else if (score >= 0 && (Adjusted(score) > bestScore_[U(w)] ||
                                              (Adjusted(score) == bestScore_[U(w)] && at < bestAt_[U(w)]))) {
                        bestAt_[U(w)] = at;
                        bestScore_[U(w)] = Adjusted(score);
                    }
                }
            }
        }
    }
}

void CrossWordObject::FindBestOf(int w) {
    int32_t best = -9999;
    int32_t bestAt = -1;
    // A grid without cells keeps no scores: the word has no placement.
    if (rows_ < 1 || columns_ < 1) {
        bestAt_[U(w)] = bestAt;
        bestScore_[U(w)] = best;
        bestLost_[U(w)] = 0;
        return;
    }
    const int32_t* across = &Kept(w, orAcross, 1, 1);
    const int32_t* down = &Kept(w, orDown, 1, 1);
    const int cells = rows_ * columns_;
    for (int i = 0; i < cells; ++i) {
        if (across[i] >= 0 && Adjusted(across[i]) > best) {
            best = Adjusted(across[i]);
            bestAt = i * 2;
        }
        if (down[i] >= 0 && Adjusted(down[i]) > best) {
            best = Adjusted(down[i]);
            bestAt = i * 2 + 1;
        }
    }
    bestAt_[U(w)] = bestAt;
    bestScore_[U(w)] = best;
    bestLost_[U(w)] = 0;
}

void CrossWordObject::FindBestPlacements() {
    candidates_.assign(U(remainingCount_), CandidateRecord{});
    for (int i = 0; i < remainingCount_; ++i) {
        const int w = remainingNumbers_[U(i)] - 1;
        CandidateRecord& cand = candidates_[U(i)];
        int32_t best = -9999;
        auto offer = [&](int32_t score, int c, int r, uint8_t across, int32_t code) {
            score = Adjusted(score);
            if (score > best) {
                cand = CandidateRecord{c, r, code, score, across};
                best = score;
            }
        };
        if (!wordFind_) {
            // The first placement of the highest adjusted score, as a scan cell by cell (across
            // before down) finds it; a word without any keeps the empty candidate.
            if (bestLost_[U(w)]) FindBestOf(w);
            const int32_t at = bestAt_[U(w)];
            if (at >= 0) {
                const int cell = at / 2;
                const bool across = at % 2 == 0;
                cand = CandidateRecord{cell % columns_ + 1, cell / columns_ + 1, across ? pdAcross : pdDown,
                                       bestScore_[U(w)], static_cast<uint8_t>(across ? 1 : 0)};
            }
            continue;
        }
        if (rows_ * columns_ <= 0) continue;  // no cells, no kept scores: the word keeps the empty candidate
        // Every positive score is drawn, in the order a placement step has always scored
        // them: across, down, diagonal, then the same reversed.
        const int32_t* kept[6];
        for (int o = 0; o < 6; ++o) kept[o] = &Kept(w, o, 1, 1);
        size_t at = 0;
        auto drawn = [&](int o) { return Drawn(kept[o][at]); };
        for (int r = 1; r <= rows_; ++r) {
            for (int c = 1; c <= columns_; ++c, ++at) {
                const int32_t a = drawn(orAcross);
                const int32_t d = drawn(orDown);
                const int32_t g = drawn(orDiagonal);
                const int32_t a2 = drawn(orAcrossReversed);
                const int32_t d2 = drawn(orDownReversed);
                const int32_t g2 = drawn(orDiagonalReversed);
                // The reversed word is taken when it scores higher, or by a coin toss when
                // both score the same.
                auto pick = [&](int32_t forward, int32_t backward, int32_t code, int32_t reversedCode, int32_t& score) {
                    score = forward;
                    if (forward < backward || (forward == backward && Draw(2) == 1)) {
                        score = backward;
                        return reversedCode;
                    }
                    return code;
                };
                int32_t score = 0;
                if (g >= 0 && g > best) {
                    const int32_t code = pick(g, g2, pdDiagonal, pdDiagonalReversed, score);
                    offer(score, c, r, 1, code);
                }
                if (a >= 0 && a > best) {
                    const int32_t code = pick(a, a2, pdAcross, pdAcrossReversed, score);
                    offer(score, c, r, 1, code);
                }
                if (d >= 0 && d > best) {
                    const int32_t code = pick(d, d2, pdDown, pdDownReversed, score);
                    offer(score, c, r, 0, code);
                }
            }
        }
    }
}

int CrossWordObject::ChooseNextWord() {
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

void CrossWordObject::PlaceNextWord() {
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
        const int L = static_cast<int>(text.size());
        if (wordFind_ && (cand.Direction == pdDiagonal || cand.Direction == pdDiagonalReversed)) {
            WriteDiagonal(cand.Direction == pdDiagonalReversed ? ReverseText(text) : text, cand.Row, cand.Column);
            ++diagonalCount_;
            RescoreAround(cand.Row - 1, cand.Column - 1, cand.Row + L, cand.Column + L);
        } else if (cand.Across) {
            WriteAcross(cand.Direction == pdAcrossReversed ? ReverseText(text) : text, cand.Row, cand.Column);
            ++acrossCount_;
            RescoreAround(cand.Row, cand.Column - 1, cand.Row, cand.Column + L);
        } else {
            WriteDown(cand.Direction == pdDownReversed ? ReverseText(text) : text, cand.Row, cand.Column);
            ++downCount_;
            RescoreAround(cand.Row - 1, cand.Column, cand.Row + L, cand.Column);
        }
    }
    ++placedCount_;
}

void CrossWordObject::RunAttempt() {
    ResetWorkingGrid(rows_, columns_);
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
    ScoreEveryPlacement();
    for (size_t i = 0; i < words_.size() && !failed_; ++i) PlaceNextWord();
}

void CrossWordObject::BuildPuzzle(bool wordFind, const std::vector<std::string>& words, bool showMessage) {
    wordFind_ = wordFind;
    words_.clear();
    reversedWords_.clear();
    for (const std::string& w : words) {
        words_.push_back(fw::AnsiUpperCase(w));
        reversedWords_.push_back(ReverseText(words_.back()));
    }
    orientations_ = wordFind_ ? 6 : 2;
    emptyRows_ = emptyColumns_ = -1;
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
        if (showMessage) fw::ShowMessage("Could not create crossword puzzle, could not fit words.");
    } else {
        failed_ = false;
        placements_ = std::move(keptLayout);
        placedCount_ = keptCount;
    }
}

void CrossWordObject::TrimToWords(bool onlyMeasure, const std::vector<std::string>& words, int& width, int& height) {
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

void CrossWordObject::TrimToWords(bool onlyMeasure, int& width, int& height) { TrimToWords(onlyMeasure, words_, width, height); }

void CrossWordObject::CopyGridOut() { PuzzleResultGrid = grid_; }

std::vector<data::ICrossWordGenerator::Placement> CrossWordObject::Placements() const {
    std::vector<Placement> out;
    out.reserve(placements_.size());
    for (const PlacementRecord& p : placements_) {
        Placement q;
        q.Column = p.Column;
        q.Row = p.Row;
        q.Direction = p.Direction;
        q.Answer = p.WordNumber;
        q.Across = p.Across != 0;
        out.push_back(q);
    }
    return out;
}

CrossWordObject& TheCrossWordObject() {
    static CrossWordObject generator;
    return generator;
}

void InstallCrossWordObject() { data::SetCrossWordObject(&TheCrossWordObject()); }

}  // namespace exams
