// Laying out 1 MB of text with real fonts: the editor engine (load as plain text, measure,
// wrap and stack into pages) beside Qt's QTextDocument (setPlainText, then documentSize) with
// the same font (Arial's metric twin at 10 points, 96 pixels per inch) and the same width, in
// the same run (Qt: documentLayout()->documentSize()). A second pair lays the loaded text out again after a width change.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "formatted_doc.h"
#include "side_by_side.h"

#include "framework/graphics/bitmap.h"
#include "richtext/editor/engine/paint_engine.h"

namespace {

using namespace richtext;

constexpr int kWidth = 600;

const std::string& Text() {
    static const std::string t = [] {
        std::string s;
        for (int i = 0; s.size() < (1u << 20); ++i) {
            s += "Paragraph " + std::to_string(i) + ": scores for the term, homework 95, quiz 88, exam 91";
            s += i % 5 == 0 ? " needs attention before the end of the term, says the teacher.\r\n" : " is doing fine.\r\n";
        }
        return s;
    }();
    return t;
}

struct Editor {
    Editor() : bitmap(kWidth, 400) {
        InitializeRichTextDocument();
        e.WordWrap = true;
        e.WindowWidth = kWidth;
        e.WindowHeight = 400;
        e.PaintMode = 0;
        e.SetCanvas(&bitmap.Canvas());
        e.Header->FontNames[0] = "Arial";
        e.WritingAttr.Size = 10;
    }
    fw::TBitmap bitmap;
    TRtRTFTextPaint e;
};

int32_t Lines(const TRtRTFTextPaint& e) {
    int32_t n = 0;
    for (TParagraph* p = e.Paragraphs; p; p = p->Next)
        for (TLine* l = p->FirstLine; l; l = l->Next) ++n;
    return n;
}

void BM_EditorLoadAndLayout(benchmark::State& state) {
    Editor ed;
    for (auto _ : state) {
        ed.e.LoadLaidOut(Text(), "ANSI");
        benchmark::DoNotOptimize(ed.e.FormattedTextHeight);
    }
    state.counters["lines"] = Lines(ed.e);
    state.counters["height"] = ed.e.FormattedTextHeight;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Text().size()));
}
BENCHMARK(BM_EditorLoadAndLayout)->Unit(benchmark::kMillisecond);

QFont SameFont() {
    QFont f("Liberation Sans");
    f.setPixelSize(13);  // 10 points at 96 pixels per inch
    return f;
}

void BM_QtSetPlainTextAndSize(benchmark::State& state) {
    const QString text = QString::fromLatin1(Text().data(), int(Text().size()));
    int lines = 0;
    double height = 0;
    for (auto _ : state) {
        QTextDocument doc;
        doc.setDefaultFont(SameFont());
        doc.setDocumentMargin(0);
        doc.setTextWidth(kWidth);
        doc.setPlainText(text);
        height = doc.documentLayout()->documentSize().height();
        benchmark::DoNotOptimize(height);
        lines = doc.lineCount();
    }
    state.counters["lines"] = lines;
    state.counters["height"] = height;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Text().size()));
}
BENCHMARK(BM_QtSetPlainTextAndSize)->Unit(benchmark::kMillisecond);

void BM_EditorRelayoutAfterWidthChange(benchmark::State& state) {
    Editor ed;
    ed.e.LoadFromString(Text(), "ANSI");
    ed.e.ReformatAll();
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        ed.e.WindowWidth = narrow ? kWidth - 100 : kWidth;
        ed.e.UpdatePageArea(0);  // a new width lays everything out again
        benchmark::DoNotOptimize(ed.e.FormattedTextHeight);
    }
    state.counters["lines"] = Lines(ed.e);
}
BENCHMARK(BM_EditorRelayoutAfterWidthChange)->Unit(benchmark::kMillisecond);

void BM_QtRelayoutAfterWidthChange(benchmark::State& state) {
    QTextDocument doc;
    doc.setDefaultFont(SameFont());
    doc.setDocumentMargin(0);
    doc.setTextWidth(kWidth);
    doc.setPlainText(QString::fromLatin1(Text().data(), int(Text().size())));
    benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        doc.setTextWidth(narrow ? kWidth - 100 : kWidth);
        benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
    }
    state.counters["lines"] = doc.lineCount();
}
BENCHMARK(BM_QtRelayoutAfterWidthChange)->Unit(benchmark::kMillisecond);

const benchdoc::FormattedDoc& FormattedDoc(size_t bytes) {
    static std::map<size_t, benchdoc::FormattedDoc> docs;
    auto it = docs.find(bytes);
    if (it == docs.end()) it = docs.emplace(bytes, benchdoc::MakeFormattedDoc(bytes)).first;
    return it->second;
}

// Loading and laying out at 1x, 4x and 16x of 1 MB; growth = time at the size over time at 1x
// (linear: 4 and 16).
void BM_LoadFormattedScaling(benchmark::State& state) {
    constexpr size_t kMB = 1u << 20;
    const size_t sizes[3] = {kMB, 4 * kMB, 16 * kMB};
    std::vector<benchside::Times> o[3], p[3];
    int32_t lines[3] = {}, peerHeight[3] = {};
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            const auto& d = FormattedDoc(sizes[i]);
            {
                Editor ed;
                o[i].push_back(benchside::Time([&] { ed.e.LoadLaidOut(d.Rtf, "RTF"); }));
                lines[i] = Lines(ed.e);
            }
            {
                QTextDocument doc;
                QFont f("Liberation Serif");
                f.setPixelSize(16);  // 12 points at 96 pixels per inch, the document's body size
                doc.setDefaultFont(f);
                doc.setDocumentMargin(0);
                doc.setTextWidth(kWidth);
                p[i].push_back(benchside::Time([&] {
                    doc.setHtml(QString::fromLatin1(d.Html.data(), int(d.Html.size())));
                    peerHeight[i] = int32_t(doc.documentLayout()->documentSize().height());
                }));
            }
        }
    }
    const char* names[3] = {"1x_", "4x_", "16x_"};
    for (int i = 0; i < 3; ++i) {
        benchside::Report(state, names[i], o[i], p[i]);
        state.counters[std::string(names[i]) + "lines"] = lines[i];
    }
    for (const char* side : {"ours", "qt"}) {
        const double base = state.counters[std::string("1x_") + side + "_cpu_ms"];
        state.counters[std::string("growth4x_") + side] = state.counters[std::string("4x_") + side + "_cpu_ms"] / base;
        state.counters[std::string("growth16x_") + side] = state.counters[std::string("16x_") + side + "_cpu_ms"] / base;
    }
}
BENCHMARK(BM_LoadFormattedScaling)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
