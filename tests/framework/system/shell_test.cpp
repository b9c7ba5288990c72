// Shell services: which links reach the desktop and how they are encoded; the screen port.
#include <gtest/gtest.h>

#include "framework/system/screen.h"
#include "framework/system/shell.h"

namespace shell_test {

using namespace fw;

TEST(UrlOpener, OnlyWebAndMailLinksReachTheDesktop) {
    std::vector<std::string> launched;
    TDesktopUrlOpener opener([&](const std::string& u) {
        launched.push_back(u);
        return true;
    });
    struct Case {
        const char* url;
        const char* encoded;  // nullptr: refused
    } cases[] = {
        {"http://www.example.com/help?page=12", "http://www.example.com/help?page=12"},
        {"HTTPS://example.com/a b", "https://example.com/a%20b"},
        {"mailto:teacher@example.com", "mailto:teacher@example.com"},
        {"https://example.com/caf\xE9", "https://example.com/caf%C3%A9"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"C:\\TALLIBAR\\GBOOKS\\MATH.CSF", nullptr},
        {"ftp://example.com/", nullptr},
        {"http://example.com/\r\nX", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        launched.clear();
        bool opened = opener.OpenURL(c.url);
        if (c.encoded) {
            EXPECT_TRUE(opened) << c.url;
            ASSERT_EQ(launched.size(), 1u) << c.url;
            EXPECT_EQ(launched[0], c.encoded);
        } else {
            EXPECT_FALSE(opened) << c.url;
            EXPECT_TRUE(launched.empty()) << c.url;
        }
    }
}

TEST(UrlOpener, InstalledOpenerIsUsedThroughThePort) {
    std::string seen;
    TDesktopUrlOpener opener([&](const std::string& u) {
        seen = u;
        return true;
    });
    IUrlOpener* old = SetUrlOpener(&opener);
    EXPECT_TRUE(OpenURL("https://example.com/lesson?id=7"));
    EXPECT_EQ(seen, "https://example.com/lesson?id=7");
    EXPECT_FALSE(OpenURL("file:///tmp/x"));
    SetUrlOpener(old);
}

TEST(Screen, AFixedScreenReplacesTheDesktopUntilRemoved) {
    TRect desktop = ScreenService().Bounds();
    EXPECT_GT(desktop.Width(), 0);
    TFixedScreen fixed(800, 600, 120);
    fixed.SetWorkArea(Rect(0, 0, 800, 570));
    IScreenService* old = SetScreenService(&fixed);
    EXPECT_EQ(ScreenService().Bounds(), Rect(0, 0, 800, 600));
    EXPECT_EQ(ScreenService().WorkArea(), Rect(0, 0, 800, 570));
    EXPECT_EQ(ScreenService().PixelsPerInch(), 120);
    SetScreenService(old);
    EXPECT_EQ(ScreenService().Bounds(), desktop);
}
}  // namespace shell_test
