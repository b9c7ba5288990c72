// Typing 1,000 characters one keystroke at a time into the middle of a 200-page document: the
// editing engine (each keystroke inserts, rewraps its paragraph and repaints the changed line on
// a bitmap) beside Qt's QTextCursor::insertText on a QTextDocument of the same text, font and
// width (each keystroke inserts and asks the layout for the document size, so the changed block
// is laid out). Both report the 50th and 99th percentile of one keystroke in microseconds.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/graphics/bitmap.h"
#include "richtext/editor/engine/input_engine.h"

namespace {

using namespace richtext;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 600;
constexpr int kKeystrokes = 1000;
const std::string kTyped = "The quiz average rose by four points. ";

// About 200 pages: 2,000 paragraphs of five lines each at 10 points.
const std::string& Text() {
    static const std::string t = [] {
        std::string s;
        for (int i = 0; i < 2000; ++i) {
            s += "Paragraph " + std::to_string(i) + ": ";
            for (int k = 0; k < 6; ++k) s += "homework 95, quiz 88, exam 91 and a project that is due next week. ";
            s += "\r\n";
        }
        return s;
    }();
    return t;
}

void Percentiles(benchmark::State& state, std::vector<double>& us) {
    std::sort(us.begin(), us.end());
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
    state.counters["max_us"] = us.back();
}

void BM_EngineTypeInMiddle(benchmark::State& state) {
    InitializeRichTextDocument();
    fw::TBitmap bitmap(kWidth, 400);
    TRtRTFTextInput e;
    e.WordWrap = true;
    e.WindowWidth = kWidth;
    e.WindowHeight = 400;
    e.ReadyToPaint = true;
    e.PaintMode = 0;
    e.SetCanvas(&bitmap.Canvas());
    std::vector<double> us;
    for (auto _ : state) {
        state.PauseTiming();
        e.LoadFromString(Text(), "ANSI");
        e.SetMemoryFormat(TRtMemoryFormat::fmRichText);
        e.Header->FontNames[0] = "Arial";
        e.WritingAttr = TAttr();
        e.WritingAttr.Size = 10;
        e.ReformatAll();
        e.MoveCursorToOffset(static_cast<int>(Text().size() / 2));
        e.ShowCursor();
        state.ResumeTiming();
        for (int i = 0; i < kKeystrokes; ++i) {
            const auto t0 = Clock::now();
            e.InputText(std::string(1, kTyped[static_cast<size_t>(i) % kTyped.size()]), true);
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
    }
    state.counters["pages"] = e.LayoutPageCount();
    state.counters["paragraphs"] = e.ParagraphCount();
    Percentiles(state, us);
}
BENCHMARK(BM_EngineTypeInMiddle)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QtInsertTextInMiddle(benchmark::State& state) {
    QFont font("Liberation Sans");
    font.setPixelSize(13);  // 10 points at 96 pixels per inch
    const QString text = QString::fromLatin1(Text().data(), int(Text().size()));
    std::vector<double> us;
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTextDocument doc;
        doc.setDefaultFont(font);
        doc.setDocumentMargin(0);
        doc.setTextWidth(kWidth);
        doc.setPlainText(text);
        benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
        QTextCursor cursor(&doc);
        cursor.setPosition(text.size() / 2);
        state.ResumeTiming();
        for (int i = 0; i < kKeystrokes; ++i) {
            const auto t0 = Clock::now();
            cursor.insertText(QString(QChar::fromLatin1(kTyped[static_cast<size_t>(i) % kTyped.size()])));
            benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        pages = static_cast<int>(doc.documentLayout()->documentSize().height() / (11 * 96 - 2 * 96));
    }
    state.counters["pages"] = pages;
    Percentiles(state, us);
}
BENCHMARK(BM_QtInsertTextInMiddle)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
