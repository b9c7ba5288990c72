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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "support/ui/form_driver.h"
#include "support/xvfb_display.h"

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
    testsupport::XvfbDisplay xvfb;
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
