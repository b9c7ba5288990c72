#include "framework/widgets/buffer_band.h"

#include <algorithm>

namespace fw {

namespace {

struct TSpan {
    int32_t Low = 0, High = 0;
    int32_t Size() const { return High - Low; }
};

// One axis: the whole extent when it is short; else the view with its margins.
TSpan BandSpan(int32_t extent, TSpan current, TSpan view) {
    extent = std::max(extent, 0);
    if (extent <= kWholeBufferExtent) return {0, extent};
    view.Low = std::clamp(view.Low, 0, extent);
    view.High = std::clamp(view.High, view.Low, extent);
    const bool currentFits = current.Low >= 0 && current.High <= extent && current.Size() > 0 &&
                             current.Size() <= kMaxBufferBand;
    if (view.Size() == 0) {
        // Nothing shows: the band stays where it is, or starts at the beginning.
        if (currentFits) return current;
        view = {0, 0};
    } else if (currentFits && current.Low <= view.Low && view.High <= current.High) {
        return current;
    }
    if (view.Size() >= kMaxBufferBand) return {view.Low, view.Low + kMaxBufferBand};
    const int32_t margin = std::min(std::max(view.Size(), kBufferBandMargin), (kMaxBufferBand - view.Size()) / 2);
    TSpan band{view.Low - margin, view.High + margin};
    // At an end of the control the band keeps its length, reaching further the other way.
    if (band.Low < 0) band = {0, std::min(extent, band.High - band.Low)};
    if (band.High > extent) band = {std::max(0, extent - band.Size()), extent};
    return band;
}

}  // namespace

TRect BufferBand(int32_t width, int32_t height, const TRect& current, const TRect& view) {
    const TSpan across = BandSpan(width, {current.Left, current.Right}, {view.Left, view.Right});
    const TSpan down = BandSpan(height, {current.Top, current.Bottom}, {view.Top, view.Bottom});
    return {across.Low, down.Low, across.High, down.High};
}

}  // namespace fw
