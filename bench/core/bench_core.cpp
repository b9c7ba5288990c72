// Throughput of the number and date texts that grade sheets, reports and stored files
// produce by the thousand.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <vector>

#include "framework/core/datetime.h"
#include "framework/core/pascal.h"

namespace {

std::vector<double> Scores() {
    std::vector<double> v;
    for (int i = 0; i < 1024; ++i) v.push_back(i * 0.37 + (i % 7) / 3.0 - 50);
    return v;
}

void BM_FloatToStr(benchmark::State& state) {
    const auto values = Scores();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fw::FloatToStr(values[i++ & 1023]));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_FloatToStr);

// Yardstick: the shortest round-trip text of the standard library, no Pascal rules.
void BM_ToCharsShortest(benchmark::State& state) {
    const auto values = Scores();
    size_t i = 0;
    char buf[32];
    for (auto _ : state) {
        auto r = std::to_chars(buf, buf + sizeof buf, values[i++ & 1023]);
        benchmark::DoNotOptimize(r.ptr);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ToCharsShortest);

void BM_FormatFloat(benchmark::State& state) {
    static const char* const pictures[] = {"0.##", "#,##0.00", "0.0", "0.00E+00"};
    const std::string picture = pictures[state.range(0)];
    const auto values = Scores();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fw::FormatFloat(picture, values[i++ & 1023]));
    }
    state.SetLabel(picture);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_FormatFloat)->DenseRange(0, 3);

void BM_Format(benchmark::State& state) {
    const auto values = Scores();
    size_t i = 0;
    const std::string name = "Student name";
    for (auto _ : state) {
        double v = values[i & 1023];
        benchmark::DoNotOptimize(
            fw::Format("%s: %d points, %.2f%% (%3.3d)", {name, static_cast<int>(i), v, static_cast<int>(i & 511)}));
        ++i;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_Format);

// Yardstick: snprintf with a comparable directive list.
void BM_Snprintf(benchmark::State& state) {
    const auto values = Scores();
    size_t i = 0;
    char buf[128];
    for (auto _ : state) {
        std::snprintf(buf, sizeof buf, "%s: %d points, %.2f%% (%3.3d)", "Student name", static_cast<int>(i),
                      values[i & 1023], static_cast<int>(i & 511));
        benchmark::DoNotOptimize(buf);
        ++i;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_Snprintf);

void BM_FormatDateTime(benchmark::State& state) {
    static const char* const pictures[] = {"mm-dd-yyyy", "hh:nn:ss", "dddd, mmmm d, yyyy h:nn AMPM", "c"};
    const std::string picture = pictures[state.range(0)];
    const double start = fw::EncodeDate(2026, 9, 1) + 0.3;
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fw::FormatDateTime(picture, start + (i++ & 1023) * 0.77));
    }
    state.SetLabel(picture);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_FormatDateTime)->DenseRange(0, 3);

void BM_StrToDate(benchmark::State& state) {
    std::vector<std::string> texts;
    for (int i = 0; i < 1024; ++i) texts.push_back(fw::DateToStr(fw::EncodeDate(2026, 1, 1) + i));
    size_t i = 0;
    for (auto _ : state) {
        fw::TDateTime d;
        benchmark::DoNotOptimize(fw::TryStrToDate(texts[i++ & 1023], d));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_StrToDate);

}  // namespace
