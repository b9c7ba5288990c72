#pragma once
// Painting for the targets that read texts: the text is laid out with word wrap at a narrow
// width, page gaps with their numbers and the formatting marks, and a window is scrolled down
// the whole of it as the editor's is, so every line is painted into one small bitmap. A bitmap
// of the whole text (up to many pages tall) would be allocated, cleared and freed for every
// input and take most of the run.
#include <algorithm>
#include <cstdint>

#include "framework/graphics/bitmap.h"
#include "richtext/editor/engine/paint_engine.h"

namespace fuzzsupport {

inline void PaintDownTheText(richtext::TRtRTFTextPaint& d, int32_t width, fw::TBitmap& window) {
    constexpr int32_t kWindow = 400, kMaxHeight = 30000;
    window.SetSize(width, kWindow);
    d.SetCanvas(nullptr);
    d.WordWrap = true;
    d.XOffset = 4;
    d.LayoutFlags = richtext::rtlayPageGap;
    d.ViewOptions.Include(richtext::rtShowPageNRinGap);
    d.ViewOptions.Include(richtext::rtShowCR).Include(richtext::rtShowTAB).Include(richtext::rtShowSPC);
    d.WindowWidth = width;
    d.WindowHeight = kWindow;
    d.ReadyToPaint = true;
    d.PaintMode = 0;
    d.SetCanvas(&window.Canvas());
    d.ReformatAll();
    const int32_t height = std::clamp<int32_t>(d.LayoutToScreen(d.FormattedTextHeight), 1, kMaxHeight);
    for (int32_t top = 0; top < height; top += kWindow) {
        d.ScrollY = d.ScreenToLayout(top);
        d.Repaint();
    }
    d.ScrollY = 0;
}

}  // namespace fuzzsupport
