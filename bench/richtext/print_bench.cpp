// Printing the formatted document of the rich-text benchmarks (coloured headings, body text in
// several faces with bold, italic and coloured runs, monospaced lines and tables of grades) to
// a PDF file through the printer engine, beside LibreOffice converting the same RTF file to
// PDF in the same iteration. Both sides are timed by CPU: ours by this thread's CPU clock,
// LibreOffice by the CPU its processes used (user and system time of the children waited for).
// LibreOffice's start-up is converted on its own (an empty document) and its CPU taken off in
// lo_doc_cpu_ms. The counters give both files' sizes and their page counts, read back from
// each PDF's page tree.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "formatted_doc.h"
#include "framework/core/streams.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/printer.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/engine/input_engine.h"
#include "richtext/editor/print/print_engine.h"
#include "side_by_side.h"

namespace {

using namespace richtext;

// About 160 pages of the formatted document.
constexpr size_t kDocBytes = 900 * 1024;

const benchdoc::FormattedDoc& Doc() {
    static const benchdoc::FormattedDoc doc = benchdoc::MakeFormattedDoc(kDocBytes);
    return doc;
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

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pages of a PDF: its page objects ("/Type /Page", not the "/Pages" nodes of the tree).
int PdfPages(const std::string& path) {
    const std::string pdf = ReadAll(path);
    static const std::regex page(R"(/Type\s*/Page(?![A-Za-z]))");
    return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

// CPU time (user + system) of the children this process has waited for, in milliseconds.
double ChildrenCpuMs() {
    rusage ru{};
    getrusage(RUSAGE_CHILDREN, &ru);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(ru.ru_utime) + ms(ru.ru_stime);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

bool HaveSoffice() { return std::system("command -v soffice >/dev/null 2>&1") == 0; }

// One LibreOffice conversion of input into the folder; its CPU in milliseconds, or -1.
double SofficeCpu(const std::string& input) {
    const std::string profile = "file://" + (Folder() / "lo-profile").string();
    const std::string cmd = "soffice -env:UserInstallation=" + profile + " --headless --convert-to pdf --outdir '" +
                            Folder().string() + "' '" + input + "' >/dev/null 2>&1";
    const double c0 = ChildrenCpuMs();
    if (std::system(cmd.c_str()) != 0) return -1;
    return ChildrenCpuMs() - c0;
}

void BM_PrintFormattedDocToPdfBesideLibreOffice(benchmark::State& state) {
    InitializeRichTextDocument();
    fw::SetPrinterListProvider([] { return std::vector<std::string>(); });
    fw::Printer().SetPrinterIndex(-1);
    const std::string ours = (Folder() / "ours.pdf").string();
    fw::TBitmap screen(800, 600);
    TRtRTFTextInput e;
    e.WordWrap = true;
    e.WindowWidth = 800;
    e.WindowHeight = 600;
    e.ReadyToPaint = true;
    e.PaintMode = 0;
    e.SetCanvas(&screen.Canvas());
    e.LoadFromString(Doc().Rtf, "RTF");
    e.ReformatAll();
    TRtPrinterEngine printer;
    printer.Engine = &e;

    const bool peer = HaveSoffice();
    const std::string input = WriteInput("peer.rtf", Doc().Rtf);
    const std::string empty = WriteInput("empty.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 }");
    // The first conversion creates LibreOffice's profile; it is not timed.
    if (peer && SofficeCpu(empty) < 0) {
        state.SkipWithError("soffice failed");
        return;
    }
    std::vector<double> ourCpu, ourWall, loCpu, loStartCpu;
    for (auto _ : state) {
        fw::Printer().SetFileName(ours);
        const benchside::Times t = benchside::Time([&] { printer.PrintPages(1, 16777215); });
        ourCpu.push_back(t.Cpu);
        ourWall.push_back(t.Wall);
        if (peer) {
            loCpu.push_back(SofficeCpu(input));
            loStartCpu.push_back(SofficeCpu(empty));
        }
    }
    state.counters["ours_cpu_ms"] = Median(ourCpu);
    state.counters["ours_ms"] = Median(ourWall);
    state.counters["ours_pages"] = PdfPages(ours);
    state.counters["ours_kb"] = double(std::filesystem::file_size(ours)) / 1024;
    if (!peer) {
        state.SetLabel("LibreOffice is not installed: our side only");
        return;
    }
    const std::string theirs = (Folder() / "peer.pdf").string();
    state.counters["lo_cpu_ms"] = Median(loCpu);
    state.counters["lo_startup_cpu_ms"] = Median(loStartCpu);
    state.counters["lo_doc_cpu_ms"] = Median(loCpu) - Median(loStartCpu);
    state.counters["lo_pages"] = PdfPages(theirs);
    state.counters["lo_kb"] = double(std::filesystem::file_size(theirs)) / 1024;
    state.counters["size_ratio"] = double(std::filesystem::file_size(ours)) / double(std::filesystem::file_size(theirs));
    state.counters["cpu_ratio"] = (Median(loCpu) - Median(loStartCpu)) / std::max(1e-9, Median(ourCpu));
}
BENCHMARK(BM_PrintFormattedDocToPdfBesideLibreOffice)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
