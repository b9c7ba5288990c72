// The start of the program and the memory of an open class, in a child process of their own
// (see year_process.h). The child is the benchmark program started again with kChildFlag; it
// answers on its standard output with one line of figures.
#include "year_process.h"

#include <sys/resource.h>

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/screen_font_list.h"
#include "data/ports.h"
#include "framework/core/clock.h"
#include "framework/widgets/application.h"
#include "gradebook/student_editor.h"
#include "grid/datagrid/data_grid.h"
#include "shell/main_window.h"
#include "shell/program_main.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace appbench {

namespace {

constexpr const char* kChildFlag = "--program-child";
// The parent's monotonic clock (ns) when it started the child, for the child's wall time.
constexpr const char* kStartedEnv = "TALLIBAR_BENCH_STARTED_NS";

double MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// The value (kB) of a line of /proc/self/status such as "VmHWM:".
double StatusKb(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, key.size(), key) == 0) return std::atof(line.c_str() + key.size());
    return 0;
}

std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

int ProgramChildMain(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) != kChildFlag) return -1;
    const std::string classFile = argc > 2 ? argv[2] : "";
    const char* started = std::getenv(kStartedEnv);
    const double startedNs = started ? std::atof(started) : MonotonicNs();

    QApplication qapp(argc, argv);
    // Today's date on a clock whose ticks stand still: the start-up timers (the server check a
    // second after the start) never come due while the figures are taken.
    fw::TFakeClock clock(fw::TSystemClock().Now(), 1000000);
    fw::SetClock(&clock);
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    fw::EnsureApplication();
    app::ScreenFontList fonts;
    data::SetFontList(&fonts);

    std::string figures = "failed the main window never showed";
    std::function<void()> measure;
    measure = [&] {
        if (!shell::TheMainForm || !shell::TheMainForm->Visible()) {
            QTimer::singleShot(0, measure);
            return;
        }
        fw::EnsureApplication()->ProcessMessages();
        if (!classFile.empty()) {
            gradebook::StudentEditor->OpenClass(classFile);
            fw::EnsureApplication()->ProcessMessages();
            gradebook::StudentEditor->AllGrid->PaintBuffer();
        }
        rusage use{};
        getrusage(RUSAGE_SELF, &use);
        const double cpu = (static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 +
                            static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3);
        const bool opened = classFile.empty() || gradebook::StudentEditor->Class() != nullptr;
        const std::string shown = dialogs.Count() ? dialogs.Records().back().Text : "";
        figures = !opened ? "failed the class did not open"
                  : !shown.empty() ? "failed unexpected box " + shown
                                   : "figures " + std::to_string(cpu) + " " + std::to_string((MonotonicNs() - startedNs) / 1e6) +
                                         " " + std::to_string(StatusKb("VmHWM:")) + " " + std::to_string(StatusKb("VmRSS:"));
        fw::EnsureApplication()->Terminate();
    };
    QTimer::singleShot(0, measure);
    shell::ProgramMain();
    data::SetFontList(nullptr);
    fw::SetClock(nullptr);
    std::printf("%s\n", figures.c_str());
    std::fflush(stdout);
    return 0;
}

TProcessFigures RunProgramChild(const std::string& self, const std::string& classFile) {
    TProcessFigures f;
    const std::string home = testsupport::NewTempFolder("tallibar-bench-start");
    if (home.empty()) {
        f.Error = "no temporary folder";
        return f;
    }
    const double started = MonotonicNs();
    // A child that hangs (a window waiting for an answer) is stopped after two minutes.
    const std::string command = "TALLIBAR_HOME=" + Quoted(home) + " QT_QPA_PLATFORM=offscreen " + kStartedEnv + "=" +
                                std::to_string(static_cast<long long>(started)) + " timeout 120 " + Quoted(self) + " " + kChildFlag +
                                (classFile.empty() ? "" : " " + Quoted(classFile)) + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    const size_t at = out.rfind("figures ");
    if (at == std::string::npos) {
        const size_t failed = out.rfind("failed ");
        f.Error = failed == std::string::npos ? "the child printed nothing" : out.substr(failed);
        while (!f.Error.empty() && (f.Error.back() == '\n' || f.Error.back() == '\r')) f.Error.pop_back();
        return f;
    }
    double cpu = 0, wall = 0, peak = 0, rss = 0;
    if (std::sscanf(out.c_str() + at, "figures %lf %lf %lf %lf", &cpu, &wall, &peak, &rss) != 4) {
        f.Error = "the child's figures did not read";
        return f;
    }
    f.Ok = true;
    f.CpuMs = cpu;
    f.WallMs = wall;
    f.PeakMB = peak / 1024.0;
    f.ResidentMB = rss / 1024.0;
    return f;
}

}  // namespace appbench
