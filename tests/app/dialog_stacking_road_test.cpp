// The account form the first start shows stays above the main window on the X display: the
// window system is told the form is the main window's dialog (its transient parent, which a
// window manager keeps it above), and a click on the main window behind it, disabled while the
// form is up, neither takes the click nor hides the form. The roads' display has no window
// manager to raise a clicked window, so the screen's picture is kept for a person to look at.
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

#include "app/app_road.h"
#include "controls/lookout_bar.h"
#include "shell/main_window.h"

namespace dialog_stacking_road_test {

using approad::AppRoad;
using shell::TheMainForm;

namespace {

// The window the X server names as the window's WM_TRANSIENT_FOR (what a window manager reads);
// 0 when it has none.
uint32_t TransientFor(QWindow& window) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return 0;
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, static_cast<xcb_window_t>(window.winId()),
                                                              XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply) return 0;
    uint32_t parent = 0;
    if (reply->type == XCB_ATOM_WINDOW && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        parent = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return parent;
}

}  // namespace

TEST_F(AppRoad, TheFirstStartsRegistrationStaysAboveTheMainWindow) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the X display (Xvfb)";
    Run([&] {
        bool asked = false;
        Modals.Then([&](testsupport::FormDriver& form) {
            asked = true;
            EXPECT_EQ(form.Form().Caption(), "Registration");
            QWindow* dialog = form.Form().Widget()->windowHandle();
            QWindow* main = TheMainForm->Widget()->windowHandle();
            ASSERT_NE(dialog, nullptr);
            ASSERT_NE(main, nullptr);
            EXPECT_EQ(dialog->transientParent(), main);
            EXPECT_EQ(TransientFor(*dialog), static_cast<uint32_t>(main->winId()));
            // The teacher clicks the look-out bar of the main window behind the form.
            const int folder = TheMainForm->UiLookOutBar1->ActiveFolder();
            testsupport::FormDriver(*TheMainForm).Click(*TheMainForm->UiLookOutBar1);
            form.ProcessMessages();
            EXPECT_TRUE(form.Form().Visible());
            EXPECT_TRUE(form.Form().Modal());
            EXPECT_EQ(TheMainForm->UiLookOutBar1->ActiveFolder(), folder);
            // The whole screen: the form over the main window.
            const std::string dir = testsupport::SnapshotFolder() + "app/";
            QDir().mkpath(QString::fromStdString(dir));
            const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
            EXPECT_TRUE(screen.save(QString::fromStdString(dir + "DialogStacking-registration-over-main.png")));
            form.Click("CancelButton");
        });
        FinishStartup();
        EXPECT_TRUE(asked);
        CloseMainWindow();
    });
}

}  // namespace dialog_stacking_road_test
