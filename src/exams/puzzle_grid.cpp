// A question's stored puzzle: its grid rebuilt from the stored size and placements, and a word
// find's filler letters. Sizes and placements come from the test file, so every cell written
// is checked against the grid on both axes.
#include <algorithm>
#include <array>

#include "exams/crossword_object.h"
#include "framework/core/pascal.h"
#include "framework/core/random.h"

namespace exams {

namespace {
using fw::U;

bool StoredSizeFits(const data::questionfields& q) {
    return q.CR_NR >= 0 && q.CR_NR <= kMaxPuzzleSide && q.CR_NC >= 0 && q.CR_NC <= kMaxPuzzleSide;
}
}  // namespace

std::string ReverseText(const std::string& text) { return std::string(text.rbegin(), text.rend()); }

bool RebuildPuzzleGrid(const data::questionfields& q) {
    PuzzleResultGrid.clear();
    if (!StoredSizeFits(q)) return false;
    const int rows = q.CR_NR, columns = q.CR_NC;
    PuzzleResultGrid.assign(U(rows), CType(U(columns), kEmptyCell));
    auto put = [&](int64_t row, int64_t column, char letter) {
        if (row >= 1 && row <= rows && column >= 1 && column <= columns)
            PuzzleResultGrid[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)] = static_cast<uint8_t>(letter);
    };
    const bool wordFind = q.QT == data::qtWordFind;
    for (const data::TWordPlacement& p : q.Placements) {
        const int n = p.WS4;
        if (n < 1 || n > data::kMaxAnswers) continue;
        const std::string& stored = wordFind ? q.ANS[U(n)] : q.ANM[U(n)];
        int64_t dr = 0, dc = 0;
        bool reversed = false;
        if (wordFind && (p.Direction == pdDiagonal || p.Direction == pdDiagonalReversed)) {
            dr = dc = 1;
            reversed = p.Direction == pdDiagonalReversed;
        } else if (p.WS5) {
            dc = 1;
            reversed = p.Direction == pdAcrossReversed;
        } else {
            dr = 1;
            reversed = p.Direction == pdDownReversed;
        }
        const std::string word = reversed ? ReverseText(stored) : stored;
        for (size_t k = 0; k < word.size(); ++k) {
            const int64_t step = static_cast<int64_t>(k);
            put(int64_t{p.WS2} + dr * step, int64_t{p.WS1} + dc * step, word[k]);
        }
    }
    return true;
}

void MakeFillerLetters(data::questionfields& q, const PuzzleRandom& random) {
    if (q.PuzzleFlag) return;
    q.PuzzleFlag = 1;
    q.PuzzleBytes.clear();
    std::array<int32_t, 26> weight;
    weight.fill(1);
    int32_t total = 26;
    for (const data::TWordPlacement& p : q.Placements) {
        if (p.WS4 < 1 || p.WS4 > data::kMaxAnswers) continue;
        for (char ch : fw::UpperCase(q.ANS[U(p.WS4)])) {
            if (ch < 'A' || ch > 'Z') continue;
            ++weight[U(ch - 'A')];
            ++total;
        }
    }
    // start[k]: the weights of the letters before letter k.
    std::array<int32_t, 26> start{};
    for (size_t k = 1; k < start.size(); ++k) start[k] = start[k - 1] + weight[k - 1];
    if (!StoredSizeFits(q)) return;
    const int cells = q.CR_NR * q.CR_NC;
    q.PuzzleBytes.reserve(U(cells));
    for (int i = 0; i < cells; ++i) {
        const int32_t x = random ? std::clamp(random(total), 0, total - 1) : fw::Random(total);
        // The last letter whose start is at most x, so every letter, Z too, gets exactly its
        // weight's share of the draws.
        size_t k = 0;
        while (k + 1 < start.size() && start[k + 1] <= x) ++k;
        q.PuzzleBytes.push_back(static_cast<uint8_t>('A' + k));
    }
}

}  // namespace exams
