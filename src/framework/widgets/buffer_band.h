#pragma once
// Which part of a graphic control its back buffer holds. A control of ordinary size keeps all
// of itself; one larger than that on an axis (the page of a test of a thousand questions in a
// scroll box is hundreds of thousands of pixels tall, and a bitmap may not be taller than
// 32,768) keeps the part in view with a margin on both sides, which follows the view as the
// control is scrolled: Paint draws the control again into the moved band. Kept apart from the
// controls so the placement is tested as rows of data.
#include <cstdint>

#include "framework/graphics/geometry.h"

namespace fw {

// A control up to this many pixels on an axis keeps that axis whole in its buffer.
inline constexpr int32_t kWholeBufferExtent = 4096;
// The least margin a band keeps beyond the view on each side (a view's own extent when larger).
inline constexpr int32_t kBufferBandMargin = 512;
// The most a band holds on an axis, whatever the view.
inline constexpr int32_t kMaxBufferBand = 16384;

// The buffer's part of a control of the given width and height (in the control's coordinates).
// current is the part held now, view the part in view (empty when none shows). The current
// part is kept while it still fits the control and holds the view; otherwise an axis longer
// than kWholeBufferExtent gets the view with its margins, within the control.
TRect BufferBand(int32_t width, int32_t height, const TRect& current, const TRect& view);

}  // namespace fw
