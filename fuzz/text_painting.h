#pragma once
// Painting for the targets that read texts: the text is laid out as RenderDocument lays it out
// (word wrap at a narrow width, page gaps with their numbers, the formatting marks), and a
// window is scrolled down the whole of it as the editor's is, so every line is painted into
// one small bitmap. A bitmap of the whole text (up to many pages tall) would be allocated,
// cleared and freed for every input and take most of the run.
#include <cstdint>

#include "framework/graphics/bitmap.h"
#include "richtext/editor/engine/render_document.h"

namespace fuzzsupport {

inline void PaintDownTheText(richtext::TRtRTFTextPaint& d, int32_t width, fw::TBitmap& window) {
    constexpr int32_t kWindow = 400;
    window.SetSize(width, kWindow);
    const int32_t height = richtext::LayOutForRender(d, width, kWindow, window.Canvas(), true);
    for (int32_t top = 0; top < height; top += kWindow) {
        d.ScrollY = d.ScreenToLayout(top);
        d.Repaint();
    }
    d.ScrollY = 0;
}

}  // namespace fuzzsupport
