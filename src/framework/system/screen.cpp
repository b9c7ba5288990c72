#include "framework/system/screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace fw {

namespace {

class DesktopScreen : public IScreenService {
public:
    TRect Bounds() override {
        QScreen* s = Primary();
        if (!s) return Rect(0, 0, 1024, 768);
        QRect g = s->geometry();
        return Rect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
    }
    TRect WorkArea() override {
        QScreen* s = Primary();
        if (!s) return Bounds();
        QRect g = s->availableGeometry();
        return Rect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
    }
    // The program lays out its windows in pixels at 96 per inch, as the system was drawn.
    int PixelsPerInch() override { return 96; }
    // The window manager tells a window its frame once it has framed it: the widest frame of
    // the bordered windows showing stands for the frame a window about to show will get.
    TRect WindowFrame() override {
        TRect frame;
        if (!QGuiApplication::instance()) return frame;
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            if (!w->isVisible() || (w->flags() & Qt::FramelessWindowHint)) continue;
            if (w->type() != Qt::Window && w->type() != Qt::Dialog) continue;
            const QMargins m = w->frameMargins();
            frame = Rect(std::max(frame.Left, m.left()), std::max(frame.Top, m.top()), std::max(frame.Right, m.right()),
                         std::max(frame.Bottom, m.bottom()));
        }
        return frame;
    }

private:
    static QScreen* Primary() { return QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr; }
};

DesktopScreen gDesktop;
IScreenService* gService = nullptr;

}  // namespace

IScreenService& ScreenService() { return gService ? *gService : gDesktop; }

IScreenService* SetScreenService(IScreenService* service) {
    IScreenService* old = gService;
    gService = service;
    return old;
}

}  // namespace fw
