#pragma once
// Lays out and paints a whole document into a bitmap of a given width, wrapped at that width
// with the page gaps and their page numbers shown, so a layout can be looked at from outside
// (rtconv --to png) and compared with a kept picture.
#include <cstdint>

#include "framework/graphics/bitmap.h"
#include "richtext/editor/engine/paint_engine.h"

namespace richtext {

// The bitmap gets the width and the height of the laid-out text; the engine keeps the canvas
// of the bitmap until it is given another one. With marks the paragraph ends, tabs and blanks
// are shown as on the screen.
void RenderDocument(TRtRTFTextPaint& engine, int32_t width, fw::TBitmap& bitmap, bool marks = false);

// The layout RenderDocument paints: the whole text wrapped at width (clamped to 16..20000
// pixels) with the page gaps and their numbers, onto canvas through a window of height pixels.
// Returns the height of the laid-out text in pixels (at least 1, at most 30000).
int32_t LayOutForRender(TRtRTFTextPaint& engine, int32_t width, int32_t height, fw::TCanvas& canvas, bool marks);

}  // namespace richtext
