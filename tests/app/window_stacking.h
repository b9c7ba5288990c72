#pragma once
// Where a window stands among the program's windows on the X display: the window the X server
// names as its WM_TRANSIENT_FOR (what a window manager reads to keep a dialog above the window
// it belongs to), a modal form checked against the window the teacher opened it from, and the
// whole screen kept as a picture. The roads' display has no window manager to raise a clicked
// window, so the property itself is what the roads check.
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/widgets/forms.h"
#include "support/ui/form_driver.h"

namespace approad {

// Whether the roads run on the X display (Xvfb) rather than offscreen.
inline bool OnXDisplay() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// The window the X server names as the window's WM_TRANSIENT_FOR; 0 when it has none.
inline uint32_t TransientFor(QWindow& window) {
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

// The modal form shows as a dialog of the window `from`: Qt's transient parent and the X
// server's WM_TRANSIENT_FOR both name that window, so a window manager keeps the form above it.
inline void ExpectDialogOf(fw::TCustomForm& modal, fw::TCustomForm& from) {
    QWindow* dialog = modal.Widget()->windowHandle();
    QWindow* parent = from.Widget()->windowHandle();
    ASSERT_NE(dialog, nullptr) << modal.ClassName();
    ASSERT_NE(parent, nullptr) << from.ClassName();
    EXPECT_TRUE(from.Visible()) << from.ClassName() << " does not show";
    EXPECT_EQ(dialog->type(), Qt::Dialog) << modal.ClassName() << " is no dialog";
    EXPECT_EQ(dialog->transientParent(), parent)
        << modal.ClassName() << " belongs to "
        << (dialog->transientParent() ? dialog->transientParent()->title().toStdString() : std::string("no window"))
        << ", not to " << from.ClassName();
    if (OnXDisplay()) {
        EXPECT_EQ(TransientFor(*dialog), static_cast<uint32_t>(parent->winId()))
            << modal.ClassName() << ": WM_TRANSIENT_FOR names another window than " << from.ClassName();
    }
}

// A modal form opened while windows of the program show stays above one of them: its transient
// parent is a window of the program that shows, never none (which would leave the form above
// only the program's hidden leader window, and a click on the window behind would bury it).
inline void ExpectAboveAShownWindow(fw::TCustomForm& modal) {
    QWindow* dialog = modal.Widget()->windowHandle();
    ASSERT_NE(dialog, nullptr) << modal.ClassName();
    bool anyShown = false;
    for (int i = 0; i < fw::Screen->FormCount(); ++i) {
        fw::TCustomForm* f = fw::Screen->Forms(i);
        if (f == &modal || !f->Visible() || f->DropDown()) continue;
        anyShown = true;
        if (f->Widget()->windowHandle() && f->Widget()->windowHandle() == dialog->transientParent()) return;
    }
    if (!anyShown) return;
    ADD_FAILURE() << modal.ClassName() << " (" << modal.Caption() << ") belongs to "
                  << (dialog->transientParent() ? dialog->transientParent()->title().toStdString()
                                                : std::string("no window"))
                  << ", not to a window of the program that shows";
}

// The whole screen as the display shows it now, kept as snapshots/app/<name>.png; with a form
// in front, once the display has drawn that form (the X server maps a new window some rounds
// after it shows).
inline void ScreenSnapshot(const std::string& name, fw::TCustomForm* front = nullptr) {
    if (QWindow* w = front ? front->Widget()->windowHandle() : nullptr) {
        constexpr int kExposeWait = 10000;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w, kExposeWait)) << name;
        QTest::qWait(50);
    }
    const std::string dir = testsupport::SnapshotFolder() + "app/";
    QDir().mkpath(QString::fromStdString(dir));
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(screen.save(QString::fromStdString(dir + name + ".png"))) << name;
}

}  // namespace approad
