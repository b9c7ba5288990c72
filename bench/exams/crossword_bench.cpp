// Building a crossword (25 x 25, the screen's limits) and a word find (25 x 25) of 30 and 60
// words: the generator in use and the first generator, each run on the same word list with the
// same random draws, so both lay out the same puzzle and only the time differs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "exams/crossword_object.h"
#include "reference_crossword.h"

namespace {

constexpr uint32_t kSeed = 20261214;

// The program's Pascal generator, on a state of its own.
exams::PuzzleRandom Draws(uint32_t seed) {
    return [state = seed](int32_t n) mutable {
        state = state * 134775813u + 1u;
        return static_cast<int32_t>((static_cast<uint64_t>(state) * static_cast<uint32_t>(n)) >> 32);
    };
}

void Current(benchmark::State& state, bool wordFind) {
    const std::vector<std::string> words = examstest::PuzzleWordList(static_cast<int>(state.range(0)), kSeed);
    for (auto _ : state) {
        exams::CrossWordObject gen(Draws(kSeed));
        gen.SetGridSize(25, 25);
        gen.BuildPuzzle(wordFind, words, false);
        benchmark::DoNotOptimize(gen.PlacementList().data());
        state.counters["attempts"] = gen.Attempts();
        state.counters["failed"] = gen.Failed();
    }
}

void First(benchmark::State& state, bool wordFind) {
    const std::vector<std::string> words = examstest::PuzzleWordList(static_cast<int>(state.range(0)), kSeed);
    for (auto _ : state) {
        examstest::ReferenceCrossWord gen(Draws(kSeed));
        gen.SetGridSize(25, 25);
        gen.BuildPuzzle(wordFind, words);
        benchmark::DoNotOptimize(gen.PlacementList().data());
        state.counters["attempts"] = gen.Attempts();
        state.counters["failed"] = gen.Failed();
    }
}

void BM_Crossword(benchmark::State& s) { Current(s, false); }
void BM_CrosswordFirstGenerator(benchmark::State& s) { First(s, false); }
void BM_WordFind(benchmark::State& s) { Current(s, true); }
void BM_WordFindFirstGenerator(benchmark::State& s) { First(s, true); }

BENCHMARK(BM_Crossword)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_CrosswordFirstGenerator)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(1);
BENCHMARK(BM_WordFind)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_WordFindFirstGenerator)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(1);

}  // namespace
