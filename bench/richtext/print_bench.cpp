// Printing a 100-page document to a PDF file through the printer engine, beside LibreOffice
// converting the same RTF file to PDF in the same run. LibreOffice's start-up is measured on
// its own (converting an empty document) so that it can be subtracted from its figure.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/core/streams.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/printer.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/engine/input_engine.h"
#include "richtext/editor/print/print_engine.h"

namespace {

using namespace richtext;

// 100 pages of a test paper: numbered questions in two fonts with bold and italic runs.
const std::string& BenchRtf() {
    static const std::string rtf = [] {
        std::string s = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}\\f0\\fs24 ";
        for (int q = 1; q <= 100 * 38; ++q) {
            s += "{\\f1\\b Question " + std::to_string(q) + ".} Read the passage and answer in "
                 "{\\i complete sentences}; show your work for the numbers 3, 17 and 42.\\par ";
        }
        return s + "}";
    }();
    return rtf;
}

std::filesystem::path Folder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / "tallibar-print-bench";
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

std::string WriteInput(const std::string& name, const std::string& bytes) {
    const std::string path = (Folder() / name).string();
    fw::WriteFileAtomic(path, bytes);
    return path;
}

void BM_PrintToPdf100Pages(benchmark::State& state) {
    InitializeRichTextDocument();
    fw::SetPrinterListProvider([] { return std::vector<std::string>(); });
    fw::Printer().SetPrinterIndex(-1);
    fw::Printer().SetFileName((Folder() / "ours.pdf").string());
    fw::TBitmap screen(800, 600);
    TRtRTFTextInput e;
    e.WordWrap = true;
    e.WindowWidth = 800;
    e.WindowHeight = 600;
    e.ReadyToPaint = true;
    e.PaintMode = 0;
    e.SetCanvas(&screen.Canvas());
    e.LoadFromString(BenchRtf(), "RTF");
    e.ReformatAll();
    TRtPrinterEngine printer;
    printer.Engine = &e;
    int pages = 0;
    for (auto _ : state) {
        printer.PrintPages(1, 16777215);
        pages = e.PageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PrintToPdf100Pages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void Soffice(benchmark::State& state, const std::string& input) {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) {
        state.SkipWithError("LibreOffice is not installed");
        return;
    }
    const std::string profile = "file://" + (Folder() / "lo-profile").string();
    const std::string cmd = "soffice -env:UserInstallation=" + profile + " --headless --convert-to pdf --outdir '" +
                            Folder().string() + "' '" + input + "' >/dev/null 2>&1";
    // The first run creates LibreOffice's profile; it is not timed.
    if (std::system(cmd.c_str()) != 0) {
        state.SkipWithError("soffice failed");
        return;
    }
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("soffice failed");
}

void BM_LibreOfficeRtfToPdf100Pages(benchmark::State& state) { Soffice(state, WriteInput("peer.rtf", BenchRtf())); }
BENCHMARK(BM_LibreOfficeRtfToPdf100Pages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// LibreOffice's start-up and shut-down: subtract from the figure above.
void BM_LibreOfficeEmptyRtfToPdf(benchmark::State& state) {
    Soffice(state, WriteInput("empty.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 }"));
}
BENCHMARK(BM_LibreOfficeEmptyRtfToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
