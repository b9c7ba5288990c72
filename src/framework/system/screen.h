#pragma once
// The screen service: the size of the screen, its work area (without panels and task bars),
// its resolution and the frame the desktop draws around a window. The program asks the
// desktop; tests install a fixed screen so window placement is the same everywhere.
#include "framework/graphics/geometry.h"

namespace fw {

class IScreenService {
public:
    virtual ~IScreenService() = default;
    virtual TRect Bounds() = 0;
    virtual TRect WorkArea() = 0;
    virtual int PixelsPerInch() = 0;
    // The thickness of each side of the frame (title bar included) that the window manager
    // draws around a window with a border, outside the window's own bounds; none without a
    // window manager.
    virtual TRect WindowFrame() = 0;
};

// A screen of a given size: the work area is the whole screen unless set; windows have no
// frame unless one is set.
class TFixedScreen : public IScreenService {
public:
    TFixedScreen(int width, int height, int pixelsPerInch = 96)
        : bounds_(Rect(0, 0, width, height)), work_(bounds_), ppi_(pixelsPerInch) {}
    TRect Bounds() override { return bounds_; }
    TRect WorkArea() override { return work_; }
    int PixelsPerInch() override { return ppi_; }
    TRect WindowFrame() override { return frame_; }
    void SetWorkArea(const TRect& r) { work_ = r; }
    // Left, Top, Right and Bottom are the thicknesses of the frame's sides.
    void SetWindowFrame(const TRect& thickness) { frame_ = thickness; }

private:
    TRect bounds_;
    TRect work_;
    TRect frame_;
    int ppi_;
};

// The installed service; without one, the desktop's primary screen (1024 x 768 at 96 pixels
// per inch when there is no screen at all).
IScreenService& ScreenService();
// Installs a service (not owned; nullptr returns to the desktop) and returns the old one.
IScreenService* SetScreenService(IScreenService* service);

}  // namespace fw
