// The crossword and word-find generator: scoring rows on hand-made scenes, whole builds from
// the seeded Pascal generator checked for sound layouts, grid growth, trimming, and a stored
// puzzle's grid and filler letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "data/maths_questions.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "exams/crossword_object.h"
#include "reference_crossword.h"
#include "framework/core/random.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace crossword_object_test {

namespace {

using exams::CrossWordObject;

// Every cell a placement's letters take, in order.
std::vector<std::pair<int, int>> Cells(const CrossWordObject::PlacementRecord& p, size_t length, bool wordFind) {
    int dr = 0, dc = 0;
    if (wordFind && (p.Direction == exams::pdDiagonal || p.Direction == exams::pdDiagonalReversed))
        dr = dc = 1;
    else if (p.Across)
        dc = 1;
    else
        dr = 1;
    std::vector<std::pair<int, int>> out;
    for (size_t k = 0; k < length; ++k) out.emplace_back(p.Row + dr * static_cast<int>(k), p.Column + dc * static_cast<int>(k));
    return out;
}

bool Reversed(int direction) {
    return direction == exams::pdAcrossReversed || direction == exams::pdDownReversed ||
           direction == exams::pdDiagonalReversed;
}

// Lays the placements out in a map of cells, failing on any cell outside rows x columns or
// any two words that disagree on a cell. Returns the number of crossing cells.
int CheckLayout(const std::vector<CrossWordObject::PlacementRecord>& placements, const std::vector<std::string>& words,
                bool wordFind, int rows, int columns) {
    std::map<std::pair<int, int>, char> letters;
    int crossings = 0;
    std::set<int> numbers;
    for (const auto& p : placements) {
        EXPECT_GE(p.WordNumber, 1);
        EXPECT_LE(p.WordNumber, static_cast<int>(words.size()));
        if (p.WordNumber < 1 || p.WordNumber > static_cast<int>(words.size())) continue;
        EXPECT_TRUE(numbers.insert(p.WordNumber).second) << "word placed twice: " << p.WordNumber;
        std::string word = words[static_cast<size_t>(p.WordNumber - 1)];
        if (Reversed(p.Direction)) word = exams::ReverseText(word);
        auto cells = Cells(p, word.size(), wordFind);
        for (size_t k = 0; k < cells.size(); ++k) {
            auto [r, c] = cells[k];
            EXPECT_TRUE(r >= 1 && r <= rows && c >= 1 && c <= columns) << word << " leaves the grid at " << r << "," << c;
            auto it = letters.find(cells[k]);
            if (it == letters.end()) {
                letters[cells[k]] = word[k];
            } else {
                EXPECT_EQ(it->second, word[k]) << "words disagree at " << r << "," << c;
                ++crossings;
            }
        }
    }
    EXPECT_EQ(numbers.size(), words.size());
    // No across or down word runs on into another: the cells just before its first letter and
    // just after its last hold no letter.
    for (const auto& p : placements) {
        if (p.WordNumber < 1 || p.WordNumber > static_cast<int>(words.size())) continue;
        if (wordFind && (p.Direction == exams::pdDiagonal || p.Direction == exams::pdDiagonalReversed)) continue;
        const int length = static_cast<int>(words[static_cast<size_t>(p.WordNumber - 1)].size());
        const int dr = p.Across ? 0 : 1, dc = p.Across ? 1 : 0;
        EXPECT_EQ(letters.count({p.Row - dr, p.Column - dc}), 0u)
            << words[static_cast<size_t>(p.WordNumber - 1)] << " starts right after a letter";
        EXPECT_EQ(letters.count({p.Row + dr * length, p.Column + dc * length}), 0u)
            << words[static_cast<size_t>(p.WordNumber - 1)] << " ends right before a letter";
    }
    return crossings;
}

std::vector<std::string> Upper(std::vector<std::string> words) {
    for (auto& w : words)
        for (auto& ch : w) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return words;
}

// ---- scoring rows on hand-made crossword scenes ----

enum Way { across, down, diagonal };

struct ScoreRow {
    const char* name;
    Way way;
    const char* word;
    int row, column;
    int32_t expected;
};

int32_t Score(CrossWordObject& gen, const ScoreRow& row) {
    switch (row.way) {
    case across: return gen.ScoreAcross(row.word, row.row, row.column);
    case down: return gen.ScoreDown(row.word, row.row, row.column);
    default: return gen.ScoreDiagonal(row.word, row.row, row.column);
    }
}

TEST(CrossWordScoring, CrosswordRowsOnAScene) {
    // Scene: "CAT" across at row 5, columns 3..5, with its block markers at 2 and 6, and "SUN"
    // down at column 12, rows 2..4, with its markers at rows 1 and 5.
    const ScoreRow rows[] = {
        {"near the middle, no neighbours", across, "DOG", 12, 11, 48},
        {"the exact middle gets no bonus", across, "DOG", 12, 12, 0},
        {"far corner still in reach", across, "DOG", 1, 22, 28},
        {"across may not use the last column", across, "DOG", 1, 23, -1},
        {"down may not use the last row", down, "DOG", 23, 1, -1},
        {"down through the T crosses", down, "TEA", 5, 5, 8500},
        {"down through the A crosses", down, "RAT", 4, 4, 8500},
        {"a different letter blocks", down, "DOG", 5, 5, -1},
        {"a block marker blocks", down, "DOG", 5, 6, -1},
        {"a word may not run on from a letter", down, "DOG", 6, 3, -1},
        {"parallel right below is refused", across, "DOG", 6, 3, -1},
        {"parallel right above is refused", across, "DOG", 4, 3, -1},
        {"crossing twice counts 1000 more", across, "CAT", 5, 3, 10500},
        // "SUN" down at column 12, rows 2..4, beside the scene.
        {"across may not start right after a letter", across, "DOG", 3, 13, -1},
        {"across may not end right before a letter", across, "DOG", 3, 9, -1},
        {"across one cell further off is allowed", across, "DOG", 3, 14, 38},
    };
    for (const ScoreRow& row : rows) {
        CrossWordObject gen([](int32_t) { return 0; });
        gen.ClearGrid(25, 25);
        gen.WriteAcross("CAT", 5, 3);
        gen.WriteDown("SUN", 2, 12);
        ASSERT_EQ(gen.Cell(3, 12), 'U');
        ASSERT_EQ(gen.Cell(5, 3), 'C');
        ASSERT_EQ(gen.Cell(5, 2), exams::kBlockMarker);
        ASSERT_EQ(gen.Cell(5, 6), exams::kBlockMarker);
        EXPECT_EQ(Score(gen, row), row.expected) << row.name;
    }
}

TEST(CrossWordScoring, WordFindRowsOnAScene) {
    // A word find draws a positive score at random (here always the last of the draw's values,
    // 624 on 25 x 25); only an across word gets the centre bonus, so a down or diagonal word
    // that touches nothing scores 0 and is not drawn.
    const ScoreRow rows[] = {
        {"across near the middle takes the centre bonus", across, "DOG", 12, 11, 624},
        {"across at the exact middle scores 0", across, "DOG", 12, 12, 0},
        {"down touching nothing scores 0", down, "DOG", 12, 11, 0},
        {"diagonal touching nothing scores 0", diagonal, "DOG", 12, 11, 0},
        {"down crossing the A is drawn", down, "BAD", 4, 4, 624},
        {"diagonal beside the T is drawn", diagonal, "NO", 4, 6, 624},
        {"down through a different letter is refused", down, "DOG", 5, 5, -1},
    };
    for (const ScoreRow& row : rows) {
        CrossWordObject gen([](int32_t n) { return n - 1; });
        gen.SetGridSize(25, 25);
        gen.BuildPuzzle(true, {}, false);
        gen.ClearGrid(25, 25);
        gen.WriteAcross("CAT", 5, 3);
        ASSERT_EQ(gen.Cell(5, 5), 'T');
        EXPECT_EQ(Score(gen, row), row.expected) << row.name;
    }
}

TEST(CrossWordScoring, WritingRefusesABlockedPlacement) {
    CrossWordObject gen([](int32_t) { return 0; });
    gen.ClearGrid(10, 10);
    gen.WriteDown("SUN", 2, 4);
    gen.WriteAcross("MOON", 3, 2);  // would put O on the U
    EXPECT_EQ(gen.Cell(3, 2), exams::kEmptyCell);
    EXPECT_EQ(gen.Cell(3, 4), 'U');
    gen.WriteAcross("BUS", 3, 3);  // crosses the U
    EXPECT_EQ(gen.Cell(3, 3), 'B');
    EXPECT_EQ(gen.Cell(3, 5), 'S');
    EXPECT_EQ(gen.Cell(3, 2), exams::kBlockMarker);
    EXPECT_EQ(gen.Cell(3, 6), exams::kBlockMarker);
    EXPECT_EQ(gen.Cell(1, 4), exams::kBlockMarker);  // before SUN
    EXPECT_EQ(gen.Cell(5, 4), exams::kBlockMarker);  // after SUN
}

// ---- whole builds ----

TEST(CrossWordBuild, SingleWordTrimsToItsLengthPlusOne) {
    struct Row {
        const char* word;
        int width, height;
    };
    // CAT fits across near the middle; 25 letters fit neither way in 25 x 25 until the grid has
    // grown a row, and then only down.
    const Row rows[] = {{"CAT", 4, 1}, {"cat", 4, 1}, {"ABCDEFGHIJKLMNOPQRSTUVWXY", 1, 26}};
    for (const Row& row : rows) {
        fw::SetRandSeed(1234);
        CrossWordObject gen;
        gen.Construct();
        EXPECT_EQ(gen.Rows(), 0);
        EXPECT_EQ(gen.ConfiguredRows(), 25);
        gen.ResetGridSize();
        gen.BuildPuzzle(false, {row.word}, false);
        ASSERT_FALSE(gen.Failed()) << row.word;
        ASSERT_EQ(gen.PlacementList().size(), 1u);
        int width = 0, height = 0;
        gen.TrimToWords(false, width, height);
        EXPECT_EQ(width, row.width) << row.word;
        EXPECT_EQ(height, row.height) << row.word;
        EXPECT_EQ(gen.PlacementList()[0].Row, 1);
        EXPECT_EQ(gen.PlacementList()[0].Column, 1);
        EXPECT_EQ(gen.PlacementList()[0].WordNumber, 1);
    }
}

// Both sizes are given rows first; the working size is set apart from the configured one.
TEST(CrossWordBuild, SizesAreGivenRowsThenColumns) {
    CrossWordObject gen([](int32_t) { return 0; });
    gen.SetConfiguredSize(12, 17);
    gen.ResetGridSize();
    EXPECT_EQ(gen.Rows(), 12);
    EXPECT_EQ(gen.Columns(), 17);
    gen.SetGridSize(10, 11);
    EXPECT_EQ(gen.Rows(), 10);
    EXPECT_EQ(gen.Columns(), 11);
    EXPECT_EQ(gen.ConfiguredRows(), 12);
    EXPECT_EQ(gen.ConfiguredColumns(), 17);
}

TEST(CrossWordBuild, ImpossibleListGrowsTheGridAtAttempts21_27_33) {
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    fw::SetRandSeed(77);
    CrossWordObject* self = nullptr;
    std::map<int, int> rowsDuringAttempt;
    CrossWordObject gen([&](int32_t n) {
        rowsDuringAttempt[self->Attempts()] = self->Rows();
        return fw::Random(n);
    });
    self = &gen;
    gen.ResetGridSize();
    const std::string tooLong(40, 'Q');
    gen.BuildPuzzle(false, {"ok", tooLong}, true);

    EXPECT_TRUE(gen.Failed());
    ASSERT_EQ(dialogs.Count(), 1u);
    EXPECT_EQ(dialogs.Last().Text, "Could not create crossword puzzle, could not fit words.");
    for (int attempt = 1; attempt <= gen.Attempts(); ++attempt) {
        ASSERT_TRUE(rowsDuringAttempt.count(attempt)) << attempt;
        int grown = attempt <= 21 ? 0 : (attempt - 22) / 6 + 1;
        EXPECT_EQ(rowsDuringAttempt[attempt], 25 + grown) << "attempt " << attempt;
    }
    // The budget of 50 grows by 2 with every growth until the attempts catch up with it.
    EXPECT_EQ(gen.Attempts(), 66);
    EXPECT_EQ(gen.Rows(), 33);
    EXPECT_EQ(gen.Columns(), 25);
    // Only the long word ever failed: "ok" always fits.
    EXPECT_EQ(gen.FailureCounts(), (std::vector<int32_t>{0, 66}));
}

TEST(CrossWordBuild, WordFindKeepsItsSizeWhenNothingFits) {
    fw::SetRandSeed(5);
    CrossWordObject gen;
    gen.SetGridSize(10, 10);
    gen.BuildPuzzle(true, {"ABCDEFGHIJ"}, false);  // 10 letters never fit in 10 x 10
    EXPECT_TRUE(gen.Failed());
    EXPECT_EQ(gen.Rows(), 10);
    EXPECT_EQ(gen.Columns(), 10);
}

// A grid without cells keeps no scores: a word find there fits nothing (an empty word neither),
// and a crossword grows rows until its words fit, as from any grid too small.
TEST(CrossWordBuild, AGridWithoutCellsFitsNoWordFind) {
    for (const std::vector<std::string>& words : {std::vector<std::string>{"SUN"}, std::vector<std::string>{""}}) {
        fw::SetRandSeed(5);
        CrossWordObject gen;
        gen.SetGridSize(0, 0);
        gen.BuildPuzzle(true, words, false);
        EXPECT_TRUE(gen.Failed()) << words[0];
        EXPECT_EQ(gen.Rows(), 0);
    }
    fw::SetRandSeed(5);
    CrossWordObject gen;
    gen.SetGridSize(0, 12);
    gen.BuildPuzzle(false, {"ONE"}, false);
    EXPECT_FALSE(gen.Failed());
    EXPECT_GE(gen.Rows(), 1);
    ASSERT_EQ(gen.PlacementList().size(), 1u);
    EXPECT_EQ(gen.PlacementList()[0].WordNumber, 1);
}

TEST(CrossWordBuild, EmptyListGivesAnEmptyLayout) {
    for (bool wordFind : {false, true}) {
        testsupport::ScriptedDialogs dialogs;  // nothing may be shown
        fw::SetRandSeed(9);
        CrossWordObject gen;
        gen.SetGridSize(12, 12);
        gen.BuildPuzzle(wordFind, {}, true);
        EXPECT_FALSE(gen.Failed());
        EXPECT_TRUE(gen.PlacementList().empty());
        EXPECT_TRUE(gen.Placements().empty());
        int width = 7, height = 9;
        gen.TrimToWords(false, width, height);
        EXPECT_EQ(width, 7);
        EXPECT_EQ(height, 9);
        EXPECT_EQ(dialogs.Count(), 0u);
    }
}

TEST(CrossWordBuild, CrosswordLayoutsAreSoundAndTrimmed) {
    const std::vector<std::string> words = {"photosynthesis", "chlorophyll", "oxygen", "carbon", "glucose",
                                            "stomata", "light", "water", "leaf", "energy"};
    const std::vector<std::string> upper = Upper(words);
    for (uint32_t seed : {1u, 42u, 31337u}) {
        fw::SetRandSeed(seed);
        CrossWordObject gen;
        gen.SetConfiguredSize(25, 20);
        gen.ResetGridSize();
        gen.BuildPuzzle(false, words, false);
        ASSERT_FALSE(gen.Failed()) << seed;
        ASSERT_EQ(gen.PlacementList().size(), words.size());
        // Across words keep off the last column, down words off the last row.
        for (const auto& p : gen.PlacementList()) {
            size_t length = upper[static_cast<size_t>(p.WordNumber - 1)].size();
            if (p.Across)
                EXPECT_LE(p.Column + static_cast<int>(length), gen.Columns());
            else
                EXPECT_LE(p.Row + static_cast<int>(length), gen.Rows());
            EXPECT_TRUE(p.Direction == exams::pdAcross || p.Direction == exams::pdDown);
        }
        int width = 0, height = 0;
        gen.TrimToWords(false, width, height);
        int minRow = 99, minColumn = 99;
        for (const auto& p : gen.PlacementList()) {
            minRow = std::min(minRow, p.Row);
            minColumn = std::min(minColumn, p.Column);
        }
        EXPECT_EQ(minRow, 1);
        EXPECT_EQ(minColumn, 1);
        int crossings = CheckLayout(gen.PlacementList(), upper, false, height, width);
        EXPECT_GE(crossings, static_cast<int>(words.size()) - 1) << "the words should interlock, seed " << seed;
    }
}

TEST(CrossWordBuild, SameSeedSamePuzzle) {
    auto build = [](uint32_t seed) {
        fw::SetRandSeed(seed);
        CrossWordObject gen;
        gen.SetGridSize(12, 12);
        gen.BuildPuzzle(true, {"north", "south", "east", "west"}, false);
        std::vector<std::tuple<int, int, int, int>> out;
        for (const auto& p : gen.PlacementList()) out.emplace_back(p.Row, p.Column, p.Direction, p.WordNumber);
        return out;
    };
    EXPECT_EQ(build(2024), build(2024));
    EXPECT_NE(build(2024), build(2025));
}

TEST(CrossWordBuild, WordFindLeavesItsLastRowEmpty) {
    const std::vector<std::string> words = {"apple", "grape", "lemon", "mango", "peach", "melon"};
    const std::vector<std::string> upper = Upper(words);
    for (uint32_t seed : {3u, 11u, 500u, 90210u}) {
        fw::SetRandSeed(seed);
        CrossWordObject gen;
        gen.SetGridSize(10, 10);
        gen.BuildPuzzle(true, words, false);
        ASSERT_FALSE(gen.Failed()) << seed;
        CheckLayout(gen.PlacementList(), upper, true, 10, 10);

        data::questionfields q;
        q.QT = data::qtWordFind;
        q.QC = static_cast<int>(upper.size());
        for (size_t i = 0; i < upper.size(); ++i) q.ANS[i + 1] = upper[i];
        q.CR_NR = q.CR_NC = 10;
        for (const auto& p : gen.PlacementList())
            q.Placements.push_back({p.Column, p.Row, p.Direction, 0, p.WordNumber, p.Across != 0});
        ASSERT_TRUE(exams::RebuildPuzzleGrid(q));
        ASSERT_EQ(exams::PuzzleResultGrid.size(), 10u);
        EXPECT_EQ(exams::PuzzleResultGrid[9], exams::CType(10, 0)) << "last row, seed " << seed;
        for (const auto& p : gen.PlacementList()) {
            if (p.Direction == exams::pdAcross || p.Direction == exams::pdAcrossReversed) {
                EXPECT_LT(p.Column + 4, 10) << "across words keep off the last column";
            }
        }
    }
}

TEST(CrossWordBuild, DataLayerPuzzleStepUsesTheInstalledGenerator) {
    exams::InstallCrossWordObject();
    ASSERT_EQ(data::CrossWordObject(), &exams::TheCrossWordObject());
    exams::TheCrossWordObject().Construct();
    fw::SetRandSeed(8);
    data::questionfields q;
    q.QT = data::qtCrossword;
    q.QC = 3;
    q.ANM[1] = "river";
    q.ANM[2] = "delta";
    q.ANM[3] = "rain";
    q.CR_CCW = true;
    q.PuzzleFlag = 1;
    data::CreateWordPuzzle(q);
    data::SetCrossWordObject(nullptr);
    ASSERT_EQ(q.Placements.size(), 3u);
    EXPECT_EQ(q.PuzzleFlag, 0);
    std::vector<CrossWordObject::PlacementRecord> placed;
    for (const auto& p : q.Placements) placed.push_back({p.WS1, p.WS2, p.Direction, p.WS4, static_cast<uint8_t>(p.WS5)});
    CheckLayout(placed, {"RIVER", "DELTA", "RAIN"}, false, q.CR_NR, q.CR_NC);
    ASSERT_TRUE(exams::RebuildPuzzleGrid(q));
    // The stored words are written as stored (lower case here).
    int letters = 0;
    for (const auto& row : exams::PuzzleResultGrid)
        for (uint8_t v : row) letters += v >= 'a' && v <= 'z';
    EXPECT_GT(letters, 0);
}

// ---- a stored puzzle ----

TEST(PuzzleGrid, RebuildKeepsEveryLetterInsideTheGrid) {
    struct Row {
        const char* name;
        data::TWordPlacement placement;
        std::vector<std::string> expected;  // the 4 x 5 grid, '.' for empty
    };
    using P = data::TWordPlacement;
    const Row rows[] = {
        {"across", P{2, 1, exams::pdAcross, 0, 1, true}, {".ABC.", ".....", ".....", "....."}},
        {"across reversed", P{1, 2, exams::pdAcrossReversed, 0, 1, true}, {".....", "CBA..", ".....", "....."}},
        {"down reversed", P{5, 2, exams::pdDownReversed, 0, 1, false}, {".....", "....C", "....B", "....A"}},
        {"diagonal", P{3, 1, exams::pdDiagonal, 0, 1, true}, {"..A..", "...B.", "....C", "....."}},
        {"across past the right edge", P{4, 3, exams::pdAcross, 0, 1, true}, {".....", ".....", "...AB", "....."}},
        {"down past the bottom", P{1, 3, exams::pdDown, 0, 1, false}, {".....", ".....", "A....", "B...."}},
        {"diagonal past both edges", P{4, 3, exams::pdDiagonal, 0, 1, true}, {".....", ".....", "...A.", "....B"}},
        {"starting left of the grid", P{-1, 4, exams::pdAcross, 0, 1, true}, {".....", ".....", ".....", "C...."}},
        {"starting above the grid", P{2, -1, exams::pdDown, 0, 1, false}, {".C...", ".....", ".....", "....."}},
        {"far outside", P{2147483647, 2147483647, exams::pdDiagonal, 0, 1, true}, {".....", ".....", ".....", "....."}},
        {"no word number", P{1, 1, exams::pdAcross, 0, 0, true}, {".....", ".....", ".....", "....."}},
        {"word number beyond the list", P{1, 1, exams::pdAcross, 0, 101, true}, {".....", ".....", ".....", "....."}},
    };
    for (const Row& row : rows) {
        data::questionfields q;
        q.QT = data::qtWordFind;
        q.ANS[1] = "ABC";
        q.CR_NR = 4;
        q.CR_NC = 5;
        q.Placements = {row.placement};
        ASSERT_TRUE(exams::RebuildPuzzleGrid(q)) << row.name;
        std::vector<std::string> got;
        for (const auto& line : exams::PuzzleResultGrid) {
            std::string text;
            for (uint8_t v : line) text += v ? static_cast<char>(v) : '.';
            got.push_back(text);
        }
        EXPECT_EQ(got, row.expected) << row.name;
    }
}

TEST(PuzzleGrid, CrosswordUsesTheMatchTextsAndNoDiagonals) {
    data::questionfields q;
    q.QT = data::qtCrossword;
    q.ANS[1] = "clue";
    q.ANM[1] = "Sky";
    q.CR_NR = 3;
    q.CR_NC = 3;
    q.Placements = {data::TWordPlacement{1, 1, exams::pdDiagonal, 0, 1, false}};  // a crossword reads it as down
    ASSERT_TRUE(exams::RebuildPuzzleGrid(q));
    EXPECT_EQ(exams::PuzzleResultGrid[0][0], 'S');
    EXPECT_EQ(exams::PuzzleResultGrid[1][0], 'k');
    EXPECT_EQ(exams::PuzzleResultGrid[2][0], 'y');
}

TEST(PuzzleGrid, StoredSizesOutOfRangeGiveNoGrid) {
    for (auto [rows, columns] : {std::pair{-1, 5}, std::pair{5, -3}, std::pair{100000, 5}, std::pair{5, 2147483647}}) {
        data::questionfields q;
        q.QT = data::qtWordFind;
        q.CR_NR = rows;
        q.CR_NC = columns;
        exams::PuzzleResultGrid.assign(2, exams::CType(2, 'X'));
        EXPECT_FALSE(exams::RebuildPuzzleGrid(q)) << rows << " x " << columns;
        EXPECT_TRUE(exams::PuzzleResultGrid.empty());
        exams::MakeFillerLetters(q);
        EXPECT_TRUE(q.PuzzleBytes.empty());
    }
}

TEST(PuzzleGrid, FillerLettersFollowTheWeights) {
    struct Row {
        const char* placedWord;  // empty: no placed word
        int32_t draw;
        char letter;
    };
    // Without words every letter weighs 1 (total 26); "zz" makes Z weigh 3 (total 28).
    const Row rows[] = {
        {"", 0, 'A'}, {"", 1, 'B'}, {"", 24, 'Y'}, {"", 25, 'Z'},
        {"zz", 24, 'Y'}, {"zz", 25, 'Z'}, {"zz", 27, 'Z'},
        {"ab", 0, 'A'}, {"ab", 1, 'A'}, {"ab", 2, 'B'}, {"ab", 3, 'B'}, {"ab", 4, 'C'},
    };
    for (const Row& row : rows) {
        data::questionfields q;
        q.QT = data::qtWordFind;
        q.CR_NR = 2;
        q.CR_NC = 3;
        if (*row.placedWord) {
            q.ANS[1] = row.placedWord;
            q.Placements = {data::TWordPlacement{1, 1, exams::pdAcross, 0, 1, true}};
        }
        int32_t seenTotal = 0;
        exams::MakeFillerLetters(q, [&](int32_t n) {
            seenTotal = n;
            return row.draw;
        });
        EXPECT_EQ(seenTotal, 26 + static_cast<int32_t>(std::string(row.placedWord).size()));
        ASSERT_EQ(q.PuzzleBytes.size(), 6u);
        EXPECT_EQ(q.PuzzleBytes[0], row.letter) << row.placedWord << " draw " << row.draw;
        EXPECT_EQ(q.PuzzleFlag, 1);
    }
}

TEST(PuzzleGrid, FillerLettersAreMadeOnceAndCoverTheAlphabet) {
    data::questionfields q;
    q.QT = data::qtWordFind;
    q.CR_NR = 2;
    q.CR_NC = 13;
    int32_t next = 0;
    exams::MakeFillerLetters(q, [&](int32_t n) { return next++ % n; });
    std::string letters(q.PuzzleBytes.begin(), q.PuzzleBytes.end());
    EXPECT_EQ(letters, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Kept between repaints: a second call leaves them alone.
    exams::MakeFillerLetters(q, [](int32_t) { return 0; });
    EXPECT_EQ(std::string(q.PuzzleBytes.begin(), q.PuzzleBytes.end()), letters);
}

TEST(PuzzleGrid, ReverseText) {
    EXPECT_EQ(exams::ReverseText("ABC"), "CBA");
    EXPECT_EQ(exams::ReverseText(""), "");
    EXPECT_EQ(exams::ReverseText("\xE9t\xE9s"), "s\xE9t\xE9");
}

}  // namespace

// ---- a puzzle read from a test file ----

namespace {

TEST(PuzzleFromFile, StoredPlacementsAreRebuiltInsideTheGrid) {
    testsupport::TempProgramFolder home;
    data::OpenSetupFile();
    data::CreateFileIndexes();
    const std::string text =
        "[Main]\r\nNumberSections=1\r\n\r\n[Section1]\r\nNQ=1\r\n\r\n[1Quest1]\r\nQT=5\r\nQS=Find them\r\nQC=3\r\n"
        "CR_CCW=1\r\nMWAC=10\r\nCR_CL=20\r\nCR_NR=4\r\nCR_NC=5\r\n"
        "CR_1WS1=1\r\nCR_1WS2=1\r\nCR_1WS4=1\r\nCR_1WS5=1\r\nCR_1WSD=0\r\n"            // inside
        "CR_2WS1=4\r\nCR_2WS2=3\r\nCR_2WS4=2\r\nCR_2WS5=1\r\nCR_2WSD=3\r\n"            // off the right edge
        "CR_3WS1=2147483647\r\nCR_3WS2=-7\r\nCR_3WS4=3\r\nCR_3WS5=0\r\nCR_3WSD=2\r\n"  // far outside
        "QC1ANS=SUN\r\nQC2ANS=MOON\r\nQC3ANS=STAR\r\n";
    data::CurrentTestFile = home.File("TEST/PUZZLE.TST");
    testsupport::WriteFile(data::CurrentTestFile, text);
    ASSERT_TRUE(data::LoadTestFile(false));
    std::vector<data::questiontype*> questions = data::QuestionList(*data::SectionList(data::CurrentTest)[0]);
    ASSERT_EQ(questions.size(), 1u);
    data::questionfields& q = *questions[0];
    ASSERT_EQ(q.Placements.size(), 3u);

    ASSERT_TRUE(exams::RebuildPuzzleGrid(q));
    std::vector<std::string> got;
    for (const auto& line : exams::PuzzleResultGrid) {
        std::string row;
        for (uint8_t v : line) row += v ? static_cast<char>(v) : '.';
        got.push_back(row);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"SUN..", ".....", "...NO", "....."}));
    exams::MakeFillerLetters(q, [](int32_t n) { return n - 1; });
    EXPECT_EQ(std::string(q.PuzzleBytes.begin(), q.PuzzleBytes.end()), std::string(20, 'Z'));

    data::FreeTest(data::CurrentTest);
    data::FreeTest(data::SavedTestCopy);
    data::FreeTest(data::UndoTestCopy);
    data::SetupFile.reset();
    data::GlobalSetup = data::globalsetuptype{};
    data::CurrentTestFile.clear();
    data::CurrentTestIndex = -1;
}

}  // namespace
}  // namespace crossword_object_test

namespace crossword_object_test_reference {

// The generator in use and the first generator lay out the same puzzle from the same random
// draws: the kept scores between placement steps change only how fast a layout is found.
TEST(CrossWordBuild, SameLayoutAsTheFirstGenerator) {
    auto draws = [](uint32_t seed) {
        return [state = seed](int32_t n) mutable {
            state = state * 134775813u + 1u;
            return static_cast<int32_t>((static_cast<uint64_t>(state) * static_cast<uint32_t>(n)) >> 32);
        };
    };
    struct Case {
        bool wordFind;
        int words, side;
    };
    // Crosswords with room and without (the grid grows), word finds of both sizes.
    const Case cases[] = {{false, 16, 18}, {false, 10, 8}, {true, 8, 12}, {true, 12, 14}};
    for (const Case& c : cases) {
        for (uint32_t seed : {1u, 4096u}) {
            const std::vector<std::string> words = examstest::PuzzleWordList(c.words, seed);
            exams::CrossWordObject gen(draws(seed));
            gen.SetGridSize(c.side, c.side);
            gen.BuildPuzzle(c.wordFind, words, false);
            examstest::ReferenceCrossWord first(draws(seed));
            first.SetGridSize(c.side, c.side);
            first.BuildPuzzle(c.wordFind, words);
            const std::string what = (c.wordFind ? "word find " : "crossword ") + std::to_string(c.words) +
                                     " words, seed " + std::to_string(seed);
            ASSERT_EQ(gen.Failed(), first.Failed()) << what;
            EXPECT_EQ(gen.Attempts(), first.Attempts()) << what;
            EXPECT_EQ(gen.Rows(), first.Rows()) << what;
            ASSERT_EQ(gen.PlacementList().size(), first.PlacementList().size()) << what;
            for (size_t i = 0; i < gen.PlacementList().size(); ++i) {
                const auto& a = gen.PlacementList()[i];
                const auto& b = first.PlacementList()[i];
                EXPECT_EQ(std::make_tuple(a.Row, a.Column, a.Direction, a.WordNumber, a.Across),
                          std::make_tuple(b.Row, b.Column, b.Direction, b.WordNumber, b.Across))
                    << what << ", placement " << i;
            }
        }
    }
}

}  // namespace crossword_object_test_reference
