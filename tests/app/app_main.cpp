// The main of the end-to-end roads: the windows run on a real X display, an Xvfb server this
// program starts for itself (one per test process) and stops at the end. Listing the tests
// needs no display. Without Xvfb the roads run on the offscreen platform and say so.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/xvfb_display.h"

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
        result = RUN_ALL_TESTS();
    }
    return result;
}
