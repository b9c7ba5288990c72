// The main of the end-to-end roads: the windows run on a real X display, an Xvfb server this
// program starts for itself (one per test process) and stops at the end. Listing the tests
// needs no display. Without Xvfb the roads run on the offscreen platform and say so. A road
// that fails leaves its failures and a picture of every window on the screen at its first
// failure under the build folder's snapshots/app/failed/.
#include <QApplication>
#include <QDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/ui/form_driver.h"

namespace {

// Keeps what a failing road saw, so that a road failing once in many runs leaves more behind
// than the lines of a console that may be gone: at its first failure a picture of every window
// then on the screen, and at its end every failure with the seconds since the road started.
class KeepFailedRoads : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& info) override {
        failures_.clear();
        started_ = std::chrono::steady_clock::now();
        // Named now: the test's information is not to be asked for while a result is reported.
        std::string name = std::string(info.test_suite_name()) + "." + info.name();
        for (char& c : name)
            if (c == '/') c = '_';
        const std::string dir = testsupport::SnapshotFolder() + "app/failed/";
        base_ = dir + name;
        dir_ = dir;
    }
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (!result.failed()) return;
        const bool first = failures_.empty();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        failures_ += std::to_string(seconds) + " s: " + (result.file_name() ? result.file_name() : "?") + ":" +
                     std::to_string(result.line_number()) + "\n" + result.message() + "\n\n";
        if (!first || !qApp) return;
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->grab().save(QString::fromStdString(Base() + "-window" + std::to_string(++n) + ".png"), "PNG");
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (failures_.empty()) return;
        std::ofstream(Base() + ".txt", std::ios::binary) << failures_;
        std::fprintf(stderr, "The failures and the windows on the screen are kept as %s*\n", Base().c_str());
    }

private:
    // The folder's path and the road's name, the start of every file kept for it.
    std::string Base() const {
        QDir().mkpath(QString::fromStdString(dir_));
        return base_;
    }
    std::string dir_, base_;
    std::string failures_;
    std::chrono::steady_clock::time_point started_;
};

class XvfbDisplay {
public:
    // Starts Xvfb and waits until it reports its display number; false when it cannot run.
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            // The server goes when this process goes, also when a crash or a sanitizer's halt
            // skips the destructor that stops it.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) _exit(127);
            close(fds[0]);
            int devnull = open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                dup2(devnull, 0);
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            Stop();
            return false;
        }
        display_ = ":" + number;
        return true;
    }
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    ~XvfbDisplay() { Stop(); }
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer the roads load the reports of outside libraries to pass over
// (scripts/asan.supp); ASAN_OPTIONS from the environment still holds for everything else.
extern "C" const char* __asan_default_options() {
    return "suppressions=" TALLIBAR_SOURCE_DIR "/scripts/asan.supp";
}
#endif

int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i) listing = listing || std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    XvfbDisplay xvfb;
    if (listing) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (xvfb.Start()) {
        qputenv("DISPLAY", xvfb.Display().c_str());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        std::fprintf(stderr, "Xvfb could not be started (scripts/install-deps test installs it); the roads run "
                             "offscreen.\n");
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        ::testing::UnitTest::GetInstance()->listeners().Append(new KeepFailedRoads);
        result = RUN_ALL_TESTS();
    }
    return result;
}
