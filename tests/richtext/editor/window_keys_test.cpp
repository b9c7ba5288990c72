// The editor window's keyboard as a teacher types into it: keys and shortcuts through the
// window system's key events, text from an input method, the typed-ahead characters and the
// writing attribute that follows the cursor.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <string>
#include <vector>

#include "framework/widgets/common_dialogs.h"
#include "framework/widgets/messages.h"
#include "window_keys_fixture.h"

using namespace richtext;
using rtwindowtest::EditorForm;

namespace {

const std::string kHead = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
std::string Doc(const std::string& body) { return kHead + body + "}"; }

}  // namespace

TEST(WindowKeys, TypedTextThenShiftHomeAndDeleteLeavesTheFirstLineAndUndoBringsItBack) {
    EditorForm f;
    f.driver->TypeKeys("Hello");
    f.driver->PressKey(fw::VK_RETURN);
    f.driver->TypeKeys("second line");
    EXPECT_EQ(f.Text(), "Hello\r\nsecond line");
    const std::string typed = f.Rtf();
    f.driver->PressKey(fw::VK_HOME, {fw::ssShift});
    f.driver->PressKey(fw::VK_DELETE);
    EXPECT_EQ(f.Text(), "Hello\r\n");
    EXPECT_NE(f.Body().find("Hello\\par"), std::string::npos) << f.Body();
    EXPECT_EQ(f.Body().find("second"), std::string::npos) << f.Body();
    f.driver->PressKey('Z', {fw::ssCtrl});
    EXPECT_EQ(f.Rtf(), typed);
}

