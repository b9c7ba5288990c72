// Laying out a 1 MB document with fixed metrics, and finding and replacing a word across it,
// beside Qt's QTextDocument (layout, QTextDocument::find, replacing through a cursor) on the
// same text in the same run.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdlib>
#include <string>

#include "richtext/document/text_finder.h"
#include "richtext/document/text_io.h"

namespace {

using namespace richtext;

// About 1 MB of text in paragraphs of about 110 characters; every fifth holds "attention".
const std::string& Text() {
    static const std::string t = [] {
        std::string s;
        for (int i = 0; s.size() < (1u << 20); ++i) {
            s += "Paragraph " + std::to_string(i) + ": scores for the term, homework 95, quiz 88, exam 91";
            s += i % 5 == 0 ? " needs attention.\r\n" : " is doing fine.\r\n";
        }
        return s;
    }();
    return t;
}

void Fill(TRtRTFTextIo& d) {
    d.LoadFromString(Text(), "ANSI");
    d.Header->HorzRes = d.Header->VertRes = 1440;
}

void BM_LayoutFixedMetrics(benchmark::State& state) {
    InitializeRichTextDocument();
    TRtRTFTextIo d;
    Fill(d);
    TRtFixedMetrics metrics(100, 276, 220);
    d.LayoutMetrics = &metrics;
    for (auto _ : state) {
        for (TParagraph* p = d.Paragraphs; p; p = p->Next) p->Flags |= parChanged;
        benchmark::DoNotOptimize(d.Reformat(nullptr));
    }
    state.counters["pages"] = d.LayoutPageCount();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Text().size()));
}
BENCHMARK(BM_LayoutFixedMetrics)->Unit(benchmark::kMillisecond);

void BM_QtLayout(benchmark::State& state) {
    QTextDocument doc;
    doc.setPlainText(QString::fromLatin1(Text().data(), int(Text().size())));
    doc.setPageSize(QSizeF(816, 1056));
    for (auto _ : state) {
        doc.markContentsDirty(0, doc.characterCount());
        benchmark::DoNotOptimize(doc.pageCount());
    }
    state.counters["pages"] = doc.pageCount();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Text().size()));
}
BENCHMARK(BM_QtLayout)->Unit(benchmark::kMillisecond);

void BM_FindAll(benchmark::State& state) {
    InitializeRichTextDocument();
    TRtRTFTextIo d;
    Fill(d);
    TRtTextFinder f;
    int n = 0;
    for (auto _ : state) {
        f.Document = &d;
        f.DocHeader = d.Header.get();
        f.Init();
        n = 0;
        while (f.FindNext("attention")) ++n;
    }
    state.counters["hits"] = n;
}
BENCHMARK(BM_FindAll)->Unit(benchmark::kMillisecond);

void BM_QtFindAll(benchmark::State& state) {
    QTextDocument doc;
    doc.setPlainText(QString::fromLatin1(Text().data(), int(Text().size())));
    int n = 0;
    for (auto _ : state) {
        n = 0;
        for (QTextCursor c = doc.find("attention"); !c.isNull(); c = doc.find("attention", c)) ++n;
    }
    state.counters["hits"] = n;
}
BENCHMARK(BM_QtFindAll)->Unit(benchmark::kMillisecond);

void BM_ReplaceAll(benchmark::State& state) {
    InitializeRichTextDocument();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TRtRTFTextIo d;
        Fill(d);
        TRtTextFinder f;
        f.Document = &d;
        f.DocHeader = d.Header.get();
        f.Init();
        state.ResumeTiming();
        f.ReplaceAll("attention", "care");
        n = f.Replacements;
    }
    state.counters["replaced"] = n;
}
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond);

void BM_QtReplaceAll(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTextDocument doc;
        doc.setPlainText(QString::fromLatin1(Text().data(), int(Text().size())));
        state.ResumeTiming();
        n = 0;
        QTextCursor c = doc.find("attention");
        while (!c.isNull()) {
            c.insertText("care");
            ++n;
            c = doc.find("attention", c);
        }
    }
    state.counters["replaced"] = n;
}
BENCHMARK(BM_QtReplaceAll)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
