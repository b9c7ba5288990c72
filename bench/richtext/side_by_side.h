#pragma once
// Timing our side and the peer's in the same iteration of a benchmark on a machine that may be
// shared: each piece of work is timed by the wall clock and by the thread's CPU clock, and the
// medians of both sides become counters (*_ms, *_cpu_ms) with ratio = peer / ours (above 1:
// we are faster).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace benchside {

// Wall and thread-CPU time of a piece of work, in milliseconds.
struct Times {
    double Wall = 0, Cpu = 0;
};

inline double CpuNowMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

template <class F>
Times Time(F&& f) {
    const auto w0 = std::chrono::steady_clock::now();
    const double c0 = CpuNowMs();
    f();
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count(), CpuNowMs() - c0};
}

inline void Report(benchmark::State& state, const std::string& name, const std::vector<Times>& ours,
                   const std::vector<Times>& peer) {
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    std::vector<double> ow, oc, pw, pc;
    for (const Times& t : ours) ow.push_back(t.Wall), oc.push_back(t.Cpu);
    for (const Times& t : peer) pw.push_back(t.Wall), pc.push_back(t.Cpu);
    state.counters[name + "ours_ms"] = median(ow);
    state.counters[name + "ours_cpu_ms"] = median(oc);
    state.counters[name + "qt_ms"] = median(pw);
    state.counters[name + "qt_cpu_ms"] = median(pc);
    state.counters[name + "ratio"] = median(pw) / std::max(1e-9, median(ow));
    state.counters[name + "cpu_ratio"] = median(pc) / std::max(1e-9, median(oc));
}

}  // namespace benchside
