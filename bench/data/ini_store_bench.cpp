// Loading and saving a 10 MB INI file through the store, with Python's configparser timed on
// the same file in the same run for comparison.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
// sections one by one, at growing sizes: the time grows with the size, not its square. The
// keys and names are spelled before the timed loop (reads spell them in other letter case, so
// the case-free path is measured), and Python's configparser does the same work on the same
// data in the same run.
namespace {

std::string BigSectionText(int keys) {
    std::string text = "[HEAD]\r\nA=1\r\n[BIG]\r\n";
    for (int k = 0; k < keys; ++k) text += "KEY" + std::to_string(k) + "=" + std::to_string(k * 7) + "\r\n";
    return text;
}

std::vector<std::string> Names(const char* prefix, int count) {
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) names.push_back(prefix + std::to_string(k));
    return names;
}

void BM_IniReadEveryKeyUnselected(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    const std::string text = BigSectionText(keys);
    const std::vector<std::string> names = Names("key", keys);
    const std::string section = "BIG";
    const std::string none;
    // The heap the store holds once loaded and searched by key, per key.
    const size_t heapBefore = mallinfo2().uordblks;
    data::TMemIniFile ini("");
    ini.LoadFromText(text);
    benchmark::DoNotOptimize(ini.ReadString(section, names[0], none));
    state.counters["heap_per_key"] = static_cast<double>(mallinfo2().uordblks - heapBefore) / keys;
    for (auto _ : state) {
        size_t total = 0;
        for (const std::string& key : names) total += ini.ReadString(section, key, none).size();
        if (total == 0) state.SkipWithError("no key found");
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_IniReadEveryKeyUnselected)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

void BM_IniWriteEveryKeyUnselected(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    const std::vector<std::string> names = Names("KEY", keys);
    const std::string section = "BIG";
    const std::string value = "value";
    for (auto _ : state) {
        auto ini = std::make_unique<data::TMemIniFile>("");
        for (const std::string& key : names) ini->WriteString(section, key, value);
        benchmark::DoNotOptimize(ini->SectionCount());
        state.PauseTiming();
        ini.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_IniWriteEveryKeyUnselected)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

void BM_IniEraseSections(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    std::string text;
    for (int s = 0; s < sections; ++s) text += "[S" + std::to_string(s) + "]\r\nK=" + std::to_string(s) + "\r\n";
    const std::vector<std::string> names = Names("S", sections);
    for (auto _ : state) {
        state.PauseTiming();
        auto ini = std::make_unique<data::TMemIniFile>("");
        ini->LoadFromText(text);
        state.ResumeTiming();
        for (const std::string& name : names) ini->EraseSection(name);
        if (ini->SectionCount() != 0) state.SkipWithError("sections left");
        state.PauseTiming();
        ini.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * sections);
}
BENCHMARK(BM_IniEraseSections)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

// The peer: configparser's get, set and remove_section on the same data; the script times
// only the operations and reports the median of its own five runs.
void RunPythonSized(benchmark::State& state, const char* mode) {
    const std::string cmd = std::string("python3 '") + TALLIBAR_BENCH_DATA_DIR + "/configparser_bench.py' " + mode +
                            " " + std::to_string(state.range(0));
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
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PythonConfigparserReadEveryKey(benchmark::State& state) { RunPythonSized(state, "read-keys"); }
BENCHMARK(BM_PythonConfigparserReadEveryKey)->Arg(2000)->Arg(8000)->Arg(32000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PythonConfigparserWriteEveryKey(benchmark::State& state) { RunPythonSized(state, "write-keys"); }
BENCHMARK(BM_PythonConfigparserWriteEveryKey)->Arg(2000)->Arg(8000)->Arg(32000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PythonConfigparserEraseSections(benchmark::State& state) { RunPythonSized(state, "erase-sections"); }
BENCHMARK(BM_PythonConfigparserEraseSections)->Arg(2000)->Arg(8000)->Arg(32000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
