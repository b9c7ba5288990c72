// Reading and writing a 2 MB HTML page, with w3m -dump and Python's html.parser reading the
// same file in the same run as yardsticks.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/core/streams.h"
#include "richtext/document/text_io.h"

namespace {

using namespace richtext;

// A page like the program's reports: headings, formatted runs, entities, lists and tables.
const std::string& BenchHtml() {
    static const std::string bytes = [] {
        std::string s = "<html><head><title>Term report</title></head><body>\n";
        for (int block = 0; s.size() < (2u << 20); ++block) {
            const std::string n = std::to_string(block);
            s += "<h2>Student " + n + " report</h2>\n<p>Scores for the term: <b>homework 95</b>, quiz 88, "
                 "<font color=red size=+1>exam 91</font> &amp; comments for caf&eacute; &lt;class&gt;.</p>\n"
                 "<ul><li>Reads well<li>Needs <i>practice</i> with fractions</ul>\n"
                 "<table border=1><tr><th>Homework<th>Quiz<th>Exam</tr>\n<tr><td>95<td>88<td>91</tr></table>\n";
        }
        return s + "</body></html>\n";
    }();
    return bytes;
}

const std::string& BenchFile() {
    static const std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() / "tallibar-html-bench.html").string();
        fw::WriteFileAtomic(p, BenchHtml());
        return p;
    }();
    return path;
}

void BM_HtmlRead(benchmark::State& state) {
    InitializeRichTextDocument();
    const std::string& html = BenchHtml();
    for (auto _ : state) {
        TRtRTFTextIo d;
        d.LoadFromString(html, "HTML");
        benchmark::DoNotOptimize(d.ParagraphCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(html.size()));
}
// The peers run in child processes: wall-clock time is the fair measure for all.
BENCHMARK(BM_HtmlRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HtmlWrite(benchmark::State& state) {
    InitializeRichTextDocument();
    TRtRTFTextIo d;
    d.LoadFromString(BenchHtml(), "HTML");
    for (auto _ : state) benchmark::DoNotOptimize(d.SaveToString("HTML").size());
}
BENCHMARK(BM_HtmlWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void RunPeer(benchmark::State& state, const std::string& program, const std::string& command) {
    if (std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) != 0) {
        state.SkipWithError((program + " is not installed").c_str());
        return;
    }
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError((program + " failed").c_str());
            return;
        }
}

void BM_W3mDump(benchmark::State& state) {
    RunPeer(state, "w3m", "w3m -dump -T text/html '" + BenchFile() + "' > /dev/null 2>&1");
}
BENCHMARK(BM_W3mDump)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PythonHtmlParser(benchmark::State& state) {
    RunPeer(state, "python3",
            "python3 -c 'import sys, html.parser; p = html.parser.HTMLParser(); "
            "p.feed(open(sys.argv[1], encoding=\"cp1252\").read()); p.close()' '" + BenchFile() + "'");
}
BENCHMARK(BM_PythonHtmlParser)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
