#include "framework/system/screen.h"

#include <QGuiApplication>
#include <QScreen>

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
