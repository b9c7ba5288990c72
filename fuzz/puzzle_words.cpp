// Puzzle words and placements from a test file (".TST" from other teachers, backups, the data
// bank): every crossword and word find of the test is rebuilt from its stored size and
// placements, gets its filler letters, and small word lists are laid out again by the
// generator, as drawing and printing the test do.
#include <cstdint>
#include <string>
#include <vector>

#include "data/maths_questions.h"
#include "data/test_model.h"
#include "exams/crossword_object.h"
#include "framework/core/exception.h"
#include "framework/core/random.h"
#include "test_file_support.h"

namespace {

// Layouts are laid out again only for lists small enough to keep each input fast.
constexpr int kMaxBuiltWords = 4;
constexpr size_t kMaxBuiltLength = 30;
constexpr int kMaxBuiltSide = 25;

void PlacePuzzle(data::questionfields& q) {
    const bool wordFind = q.QT == data::qtWordFind;
    (void)exams::RebuildPuzzleGrid(q);
    fw::SetRandSeed(7);
    exams::MakeFillerLetters(q);

    if (q.QC < 0 || q.QC > kMaxBuiltWords) return;
    std::vector<std::string> words;
    for (int k = 1; k <= q.QC; ++k) {
        const std::string& w = wordFind ? q.ANS[static_cast<size_t>(k)] : q.ANM[static_cast<size_t>(k)];
        if (w.size() > kMaxBuiltLength) return;
        words.push_back(w);
    }
    exams::CrossWordObject generator;
    fw::SetRandSeed(99);
    if (wordFind) {
        // The size is raised to fit the longest word first, as the program does.
        data::RaiseWordFindSize(q);
        if (q.MWAC > kMaxBuiltSide) return;
        generator.SetGridSize(q.MWAC, q.MWAC);
    } else {
        generator.SetConfiguredSize(15, 15);
        generator.ResetGridSize();
    }
    generator.BuildPuzzle(wordFind, words, false);
    if (generator.Failed()) return;
    int width = 0, height = 0;
    if (!wordFind) generator.TrimToWords(false, width, height);
    generator.CopyGridOut();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace data;
    try {
        if (fuzzsupport::LoadTestFileFrom(bytes, size)) {
            for (sectiontype* s : SectionList(CurrentTest))
                for (questiontype* q : QuestionList(*s))
                    if (q->QT == qtCrossword || q->QT == qtWordFind) PlacePuzzle(*q);
        }
    } catch (const fw::Exception&) {
    }
    fuzzsupport::ResetTestFileState();
    exams::PuzzleResultGrid.clear();
    return 0;
}
