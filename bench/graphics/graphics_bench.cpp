// Canvas and bitmap speed on a window-sized back buffer.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "framework/core/streams.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"

using namespace fw;

namespace {

TBitmap& BackBuffer() {
    static TBitmap b(1024, 768, TPixelFormat::pf32bit);
    return b;
}

void BM_FillRectWholeBuffer(benchmark::State& state) {
    TCanvas& c = BackBuffer().Canvas();
    c.Brush().SetColor(clBtnFace);
    for (auto _ : state) c.FillRect(Rect(0, 0, 1024, 768));
    state.SetItemsProcessed(state.iterations() * 1024 * 768);
}
BENCHMARK(BM_FillRectWholeBuffer);

void BM_GridLines(benchmark::State& state) {
    // the lines of a 40 x 30 cell grid
    TCanvas& c = BackBuffer().Canvas();
    c.Pen().SetColor(clSilver);
    for (auto _ : state) {
        for (int x = 0; x < 1024; x += 25) {
            c.MoveTo(x, 0);
            c.LineTo(x, 768);
        }
        for (int y = 0; y < 768; y += 25) {
            c.MoveTo(0, y);
            c.LineTo(1024, y);
        }
    }
}
BENCHMARK(BM_GridLines);

void BM_XorBand(benchmark::State& state) {
    // a dragged selection band: drawn, then drawn again to remove it
    TCanvas& c = BackBuffer().Canvas();
    c.Pen().SetMode(TPenMode::pmXor);
    c.Pen().SetColor(clWhite);
    c.Brush().SetStyle(TBrushStyle::bsClear);
    for (auto _ : state) {
        c.Rectangle(100, 100, 700, 500);
        c.Rectangle(100, 100, 700, 500);
    }
    c.Pen().SetMode(TPenMode::pmCopy);
    c.Brush().SetStyle(TBrushStyle::bsSolid);
}
BENCHMARK(BM_XorBand);

void BM_TextOutCell(benchmark::State& state) {
    TCanvas& c = BackBuffer().Canvas();
    c.Font().SetName("Arial");
    c.Font().SetSize(8);
    c.Brush().SetColor(clWindow);
    const std::string text = "Johnson, Margaret   94.5   A";
    for (auto _ : state) c.TextOut(10, 10, text);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TextOutCell);

void BM_TextWidth(benchmark::State& state) {
    TCanvas c;
    c.Font().SetName("Times New Roman");
    c.Font().SetSize(10);
    const std::string text = "The quick brown fox jumps over the lazy dog";
    for (auto _ : state) benchmark::DoNotOptimize(c.TextWidth(text));
}
BENCHMARK(BM_TextWidth);

void BM_CopyRectWindow(benchmark::State& state) {
    static TBitmap src(800, 600, TPixelFormat::pf32bit);
    TCanvas& c = BackBuffer().Canvas();
    for (auto _ : state) c.CopyRect(Rect(0, 0, 800, 600), src.Canvas(), Rect(0, 0, 800, 600));
    state.SetItemsProcessed(state.iterations() * 800 * 600);
}
BENCHMARK(BM_CopyRectWindow);

void BM_LoadBmp24(benchmark::State& state) {
    TBitmap b(1024, 768, TPixelFormat::pf24bit);
    TMemoryStream m;
    b.SaveToStream(m);
    for (auto _ : state) {
        m.SetPosition(0);
        TBitmap r;
        r.LoadFromStream(m);
        benchmark::DoNotOptimize(r.Width());
    }
    state.SetBytesProcessed(state.iterations() * m.Size());
}
BENCHMARK(BM_LoadBmp24);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
