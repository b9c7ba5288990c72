// Loading and saving a 10 MB INI file through the store, with Python's configparser timed on
// the same file in the same run for comparison.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/ini_store.h"
#include "framework/core/streams.h"

namespace {

const std::string& BenchFile() {
    static const std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() / "tallibar-ini-bench.ini").string();
        std::string text;
        text.reserve(11 << 20);
        // Sections shaped like class files: many numbered keys with short values.
        for (int s = 0; text.size() < (10u << 20); ++s) {
            text += "[STUDENT" + std::to_string(s) + "]\r\n";
            for (int k = 0; k < 100; ++k)
                text += "SCORE" + std::to_string(k) + "=" + std::to_string((s * 7 + k * 13) % 1000) + ".5\r\n";
            text += "NOTE=Line one~!~@!a1~line two of the note\r\n\r\n";
        }
        fw::WriteFileAtomic(p, text);
        return p;
    }();
    return path;
}

void BM_IniLoad(benchmark::State& state) {
    const std::string& file = BenchFile();
    for (auto _ : state) {
        data::TMemIniFile ini(file);
        benchmark::DoNotOptimize(ini.SectionCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(file)));
}
BENCHMARK(BM_IniLoad)->Unit(benchmark::kMillisecond);

void BM_IniUpdateFile(benchmark::State& state) {
    const std::string& file = BenchFile();
    const std::string out = file + ".out";
    std::filesystem::copy_file(file, out, std::filesystem::copy_options::overwrite_existing);
    data::TMemIniFile ini(out);
    for (auto _ : state) ini.UpdateFile();
    std::filesystem::remove(out);
}
BENCHMARK(BM_IniUpdateFile)->Unit(benchmark::kMillisecond);

void RunPython(benchmark::State& state, const char* mode) {
    const std::string cmd = std::string("python3 '") + TALLIBAR_BENCH_DATA_DIR + "/configparser_bench.py' " + mode +
                            " '" + BenchFile() + "'";
    for (auto _ : state) {
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) {
            state.SkipWithError("python3 not available");
            return;
        }
        char buf[64] = {0};
        size_t n = fread(buf, 1, sizeof buf - 1, p);
        if (pclose(p) != 0 || n == 0) {
            state.SkipWithError("configparser run failed");
            return;
        }
        state.SetIterationTime(std::strtod(buf, nullptr));
    }
    std::filesystem::remove(BenchFile() + ".py.out");
}

void BM_PythonConfigparserLoad(benchmark::State& state) { RunPython(state, "load"); }
BENCHMARK(BM_PythonConfigparserLoad)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PythonConfigparserSave(benchmark::State& state) { RunPython(state, "save"); }
BENCHMARK(BM_PythonConfigparserSave)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

// Reading and writing every key of one section with no section selected, and erasing many
// sections one by one, at growing sizes: the time grows with the size, not its square.
namespace {

std::string BigSectionText(int keys) {
    std::string text = "[HEAD]\r\nA=1\r\n[BIG]\r\n";
    for (int k = 0; k < keys; ++k) text += "KEY" + std::to_string(k) + "=" + std::to_string(k * 7) + "\r\n";
    return text;
}

void BM_IniReadEveryKeyUnselected(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    data::TMemIniFile ini("");
    ini.LoadFromText(BigSectionText(keys));
    for (auto _ : state) {
        size_t total = 0;
        for (int k = 0; k < keys; ++k) total += ini.ReadString("BIG", "key" + std::to_string(k), "").size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_IniReadEveryKeyUnselected)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

void BM_IniWriteEveryKeyUnselected(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    for (auto _ : state) {
        data::TMemIniFile ini("");
        for (int k = 0; k < keys; ++k) ini.WriteString("BIG", "KEY" + std::to_string(k), "value");
        benchmark::DoNotOptimize(ini.SectionCount());
    }
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_IniWriteEveryKeyUnselected)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

void BM_IniEraseSections(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    std::string text;
    for (int s = 0; s < sections; ++s) text += "[S" + std::to_string(s) + "]\r\nK=" + std::to_string(s) + "\r\n";
    for (auto _ : state) {
        state.PauseTiming();
        data::TMemIniFile ini("");
        ini.LoadFromText(text);
        state.ResumeTiming();
        for (int s = 0; s < sections; ++s) ini.EraseSection("S" + std::to_string(s));
        benchmark::DoNotOptimize(ini.SectionCount());
    }
    state.SetItemsProcessed(state.iterations() * sections);
}
BENCHMARK(BM_IniEraseSections)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

}  // namespace
