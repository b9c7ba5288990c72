#pragma once
// Helpers of the graphics tests: white bitmaps to draw on and pixel queries.
#include <string>
#include <vector>

#include "framework/graphics/bitmap.h"

namespace gtest_graphics {

// A white 32-bit bitmap of w x h with a black 1-pixel pen and a solid white brush.
inline fw::TBitmap WhiteBitmap(int w, int h) {
    fw::TBitmap b(w, h, fw::TPixelFormat::pf32bit);
    b.Canvas().Brush().SetColor(fw::clWhite);
    b.Canvas().FillRect(fw::Rect(0, 0, w, h));
    b.Canvas().Pen().SetColor(fw::clBlack);
    return b;
}

// The pixels of row y (0x00BBGGRR) as text, for readable failure messages: "." for white,
// "#" for black, "?" for anything else.
inline std::string RowPicture(const fw::TBitmap& b, int y) {
    std::string s;
    for (int x = 0; x < b.Width(); ++x) {
        fw::TColor c = b.PixelColor(x, y);
        s += c == fw::clWhite ? '.' : c == fw::clBlack ? '#' : '?';
    }
    return s;
}

// Every pixel, row by row.
inline std::vector<fw::TColor> AllPixels(const fw::TBitmap& b) {
    std::vector<fw::TColor> v;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) v.push_back(b.PixelColor(x, y));
    return v;
}

// The smallest rectangle holding every pixel that is not white (empty when none).
inline fw::TRect InkBounds(const fw::TBitmap& b) {
    fw::TRect r{b.Width(), b.Height(), 0, 0};
    bool any = false;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.PixelColor(x, y) != fw::clWhite) {
                any = true;
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
    return any ? r : fw::TRect{};
}

}  // namespace gtest_graphics
