#pragma once
// Inside the graphics library only: the recording of canvas operations for metafiles and the
// raster routines bitmaps and metafiles share with the canvas.
#include <QImage>

#include <functional>
#include <memory>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"

namespace fw {

// Maps recorded coordinates into a target rectangle: from (0, 0, srcW, srcH) to dest.
struct MetaMap {
    TRect dest;
    int32_t srcW = 0;
    int32_t srcH = 0;
    int32_t X(int32_t x) const;
    int32_t Y(int32_t y) const;
    TPoint P(const TPoint& p) const { return {X(p.X), Y(p.Y)}; }
    TRect R(const TRect& r) const { return {X(r.Left), Y(r.Top), X(r.Right), Y(r.Bottom)}; }
    // A length along x or y (pen widths, font heights), at least 1 in size when nonzero.
    int32_t LX(int32_t v) const;
    int32_t LY(int32_t v) const;
};

struct TCanvas::Recording {
    // The drawing state the operation ran with.
    TPen pen;
    TBrush brush;
    std::shared_ptr<TBitmap> brushBitmap;  // a copy of the brush's pattern bitmap
    TFont font;
    TCopyMode copyMode = cmSrcCopy;
    uint32_t textAlign = 0;
    int32_t charExtra = 0;
    TPoint penPos;
    // The pixels the operation may touch, for the size of a recording without one.
    TRect bounds;
    // Re-issues the operation on target through map. clipBase is the target's clip region
    // when playing started (empty optional = none), for recorded clip changes.
    std::function<void(TCanvas& target, const MetaMap& map, const TRegion* clipBase)> replay;
};

struct CanvasPrivate {
    // Puts rect of image onto canvas's dest rectangle (stretched, nearest pixel), combining by
    // rop; with transparent set, source pixels of transparentRGB are left out.
    static void BlitImage(TCanvas& c, const TRect& dest, const QImage& image, const TRect& srcRect,
                          TCopyMode rop, bool transparent, uint32_t transparentRGB);
    static void ApplyState(TCanvas& target, const TCanvas::Recording& rec, const MetaMap& map);
    static bool Record(TCanvas& c, const TRect& bounds,
                       std::function<void(TCanvas&, const MetaMap&, const TRegion*)> replay);
    static void SetRecorder(TCanvas& c, std::function<void(std::shared_ptr<const TCanvas::Recording>)> sink) {
        c.SetRecorder(std::move(sink));
    }
};

// The bitmap's 32-bit image for reading (brought up to date first).
const QImage& BitmapImageForDrawing(const TBitmap& bitmap);

}  // namespace fw
