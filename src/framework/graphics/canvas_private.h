#pragma once
// Inside the graphics library only: the recording of canvas operations for metafiles and the
// raster routines bitmaps and metafiles share with the canvas.
#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// What a recorded operation drew, in the recording's surface pixels, for writing the recording
// as a metafile file. The replay function re-issues it on a canvas; this says it in the terms
// a file's records take.
struct MetaOp {
    enum Kind : uint8_t {
        None,          // nothing a file can hold (a focus rectangle)
        Polyline,      // points
        Polygon,       // points
        Rectangle,     // rect
        RoundRect,     // rect; from = the corner ellipse's width and height
        Ellipse,       // rect
        Arc,           // rect, from and to radial points
        Chord,         // rect, from, to
        Pie,           // rect, from, to
        PatBlt,        // rect filled by rop (in rop) from the brush (FillRect is PATCOPY)
        Pixel,         // rect.TopLeft; the colour in rop
        Text,          // at (top-left of the text), text, advances, options with clipRect
        ClipReset,     // back to no clip region
        ClipRegion,    // clip to the union of rects
        ClipIntersect, // rect
        ClipExclude,   // rect
        Image,         // rect (destination), image, src, rop
    };
    Kind kind = None;
    std::vector<TPoint> points;
    TRect rect;
    TPoint from, to;
    uint32_t rop = 0;
    TPoint at;
    std::string text;
    std::vector<int32_t> advances;
    uint32_t options = 0;
    TRect clipRect;
    std::vector<TRect> rects;
    QImage image;
    TRect src;

    static MetaOp Box(Kind k, const TRect& r, uint32_t rop = 0) {
        MetaOp o;
        o.kind = k;
        o.rect = r;
        o.rop = rop;
        return o;
    }
    static MetaOp Poly(Kind k, const std::vector<TPoint>& pts) {
        MetaOp o;
        o.kind = k;
        o.points = pts;
        return o;
    }
    MetaOp& With(TPoint f, TPoint t) {
        from = f;
        to = t;
        return *this;
    }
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
    MetaOp op;
};

struct CanvasPrivate {
    // Puts rect of image onto canvas's dest rectangle (stretched, nearest pixel), combining by
    // rop; with transparent set, source pixels of transparentRGB are left out.
    static void BlitImage(TCanvas& c, const TRect& dest, const QImage& image, const TRect& srcRect,
                          TCopyMode rop, bool transparent, uint32_t transparentRGB);
    static void ApplyState(TCanvas& target, const TCanvas::Recording& rec, const MetaMap& map);
    static bool Record(TCanvas& c, const TRect& bounds, MetaOp op,
                       std::function<void(TCanvas&, const MetaMap&, const TRegion*)> replay);
    static void SetRecorder(TCanvas& c, std::function<void(std::shared_ptr<const TCanvas::Recording>)> sink) {
        c.SetRecorder(std::move(sink));
    }
};

// The bitmap's 32-bit image for reading (brought up to date first).
const QImage& BitmapImageForDrawing(const TBitmap& bitmap);

}  // namespace fw
