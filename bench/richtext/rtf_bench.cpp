// Reading and writing a 10 MB RTF document, and converting it to plain text, with
// unrtf --text on the same file in the same run as a yardstick.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/core/streams.h"
#include "richtext/document/text_io.h"

namespace {

using namespace richtext;

// A report-like document: headings, formatted runs, tab-aligned lines and small tables.
const std::string& BenchRtf() {
    static const std::string bytes = [] {
        InitializeRichTextDocument();
        TRtRTFTextIo d;
        d.Header->AddFontName("Times New Roman");
        int arial = d.Header->AddFontName("Arial");
        TAttr plain = d.WritingAttr;
        TAttr bold = plain;
        bold.Style = {afsBold};
        bold.Size = 14;
        bold.Font = uint8_t(arial);
        TAttr red = plain;
        red.Color = 1;
        red.Style = {afsItalic};
        TParagraph* p = d.Paragraphs;
        std::string rtf;
        for (int block = 0;; ++block) {
            TParProps head;
            head.Text = "Student " + std::to_string(block) + " report";
            head.Attribute = bold;
            head.Alignment = 1;
            d.AddParagraph(p, head);
            TParProps body;
            body.Text = "Scores for the term: homework 95, quiz 88, exam 91. Comments follow {with braces} "
                        "and a backslash \\ and caf\xe9 accents.";
            body.Attribute = plain;
            body.IndentLeft = 360;
            d.AddParagraph(p, body);
            d.CurPar = p;
            d.CurLine = TRtRTFText::LastChunk(p);
            d.CurPos = d.CurLine->Len;
            d.InsertTextRun(" Needs attention.", red);
            TParProps cells[3];
            cells[0].Text = "Homework";
            cells[1].Text = "Quiz";
            cells[2].Text = "Exam";
            d.AddTableRow(p, 3, cells);
            if (block % 200 == 199) {
                rtf = d.SaveToString("RTF");
                if (rtf.size() >= (10u << 20)) break;
            }
        }
        return rtf;
    }();
    return bytes;
}

const std::string& BenchFile() {
    static const std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() / "tallibar-rtf-bench.rtf").string();
        fw::WriteFileAtomic(p, BenchRtf());
        return p;
    }();
    return path;
}

void BM_RtfRead(benchmark::State& state) {
    const std::string& rtf = BenchRtf();
    for (auto _ : state) {
        TRtRTFTextIo d;
        d.LoadFromString(rtf, "RTF");
        benchmark::DoNotOptimize(d.ParagraphCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(rtf.size()));
}
BENCHMARK(BM_RtfRead)->Unit(benchmark::kMillisecond);

void BM_RtfWrite(benchmark::State& state) {
    const std::string& rtf = BenchRtf();
    TRtRTFTextIo d;
    d.LoadFromString(rtf, "RTF");
    size_t n = 0;
    for (auto _ : state) {
        std::string out = d.SaveToString("RTF");
        n = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}
BENCHMARK(BM_RtfWrite)->Unit(benchmark::kMillisecond);

// RTF file to text file, as rtconv IN OUT --to ANSI does.
void BM_RtfToText(benchmark::State& state) {
    const std::string& file = BenchFile();
    const std::string out = file + ".txt";
    for (auto _ : state) {
        std::string bytes;
        fw::ReadFileBytes(file, bytes);
        TRtRTFTextIo d;
        d.LoadFromString(bytes, "RTF");
        d.SavingToFile = true;
        fw::WriteFileAtomic(out, d.SaveToString("ANSI"));
    }
    std::filesystem::remove(out);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(file)));
}
BENCHMARK(BM_RtfToText)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnrtfText(benchmark::State& state) {
    const std::string& file = BenchFile();
    if (std::system("command -v unrtf >/dev/null 2>&1") != 0) {
        state.SkipWithError("unrtf is not installed");
        return;
    }
    const std::string cmd = "unrtf --text '" + file + "' > '" + file + ".unrtf.txt' 2>/dev/null";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("unrtf failed");
            break;
        }
    std::filesystem::remove(file + ".unrtf.txt");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(file)));
}
// unrtf runs in a child process: wall-clock time is the fair measure for both.
BENCHMARK(BM_UnrtfText)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
