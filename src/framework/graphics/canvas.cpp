// TCanvas: drawing with the device rules (see canvas.h) onto a raster image, a vector device
// (printer page) or a recording.
//
// Raster drawing builds a coverage mask of each shape (which pixels the pen draws, which the
// pen's gaps, which the brush) and then combines the colours with the pixels through the pen
// mode's raster operation, clip rectangle by clip rectangle. Lines are stepped with
// Bresenham's rule so that the last point stays out; areas are sampled at pixel centres so
// that right and bottom edges stay out.
#include "framework/graphics/canvas.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <QPainter>
#include <QPainterPath>
#include <QStaticText>
#include <QGlyphRun>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "framework/core/line_breaks.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas_private.h"
#include "framework/graphics/face_cache.h"
#include "framework/graphics/qt_graphics.h"
#include "framework/graphics/text_batch.h"

namespace fw {

namespace {

int32_t MulDivRound(int64_t a, int64_t b, int64_t c) {
    if (c == 0) return -1;
    int64_t p = a * b;
    int64_t q = (std::llabs(p) + std::llabs(c) / 2) / std::llabs(c);
    return static_cast<int32_t>(((p < 0) != (c < 0)) ? -q : q);
}

// The turn of text drawn in a font with an orientation in tenths of a degree (counter-clockwise
// on screen). Whole turns are taken off first, so any stored value, the smallest integer too,
// is turned without overflow.
double TextRotation(int32_t tenths) { return -(tenths % 3600) / 10.0; }

// 0x00BBGGRR to the 0xAARRGGBB of a 32-bit image pixel.
inline uint32_t ToPixel(uint32_t bgr) {
    return kOpaque | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}
inline TColor FromPixel(uint32_t px) {
    return static_cast<TColor>(((px >> 16) & 0xFF) | (px & 0xFF00) | ((px & 0xFF) << 16));
}

// Binary raster operation (R2 code 1..16) on two pixels.
inline uint32_t Rop2(int code, uint32_t p, uint32_t d) {
    uint32_t r = 0;
    unsigned c = static_cast<unsigned>(code - 1);
    if (c & 1) r |= ~p & ~d;
    if (c & 2) r |= ~p & d;
    if (c & 4) r |= p & ~d;
    if (c & 8) r |= p & d;
    return (r & 0x00FFFFFFu) | kOpaque;
}

// Ternary raster operation (the operation byte of a copy mode).
inline uint32_t Rop3(unsigned op, uint32_t p, uint32_t s, uint32_t d) {
    uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(op & (1u << i))) continue;
        uint32_t t = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        r |= t;
    }
    return (r & 0x00FFFFFFu) | kOpaque;
}

int PenModeToRop2(TPenMode m) {
    switch (m) {
        case TPenMode::pmBlack: return 1;
        case TPenMode::pmWhite: return 16;
        case TPenMode::pmNop: return 11;
        case TPenMode::pmNot: return 6;
        case TPenMode::pmCopy: return 13;
        case TPenMode::pmNotCopy: return 4;
        case TPenMode::pmMergePenNot: return 14;
        case TPenMode::pmMaskPenNot: return 5;
        case TPenMode::pmMergeNotPen: return 12;
        case TPenMode::pmMaskNotPen: return 3;
        case TPenMode::pmMerge: return 15;
        case TPenMode::pmNotMerge: return 2;
        case TPenMode::pmMask: return 9;
        case TPenMode::pmNotMask: return 8;
        case TPenMode::pmXor: return 7;
        case TPenMode::pmNotXor: return 10;
    }
    return 13;
}

TRect Normalized(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// Row access without the per-call checks of QImage::scanLine: the image is made private
// once (bits()), then rows are plain offsets.
struct Rows {
    uchar* base;
    qsizetype stride;
    explicit Rows(QImage& img) : base(img.bits()), stride(img.bytesPerLine()) {}
    uint32_t* operator[](int32_t y) const { return reinterpret_cast<uint32_t*>(base + stride * y); }
};

// Where a brush paints and with what.
struct BrushSource {
    enum Kind { None, Solid, Hatch, Pattern } kind = None;
    uint32_t rgb = 0;  // 0x00BBGGRR
    TBrushStyle hatch = TBrushStyle::bsSolid;
    QImage pattern;

    explicit BrushSource(const TBrush& b) {
        if (b.Bitmap() && !b.Bitmap()->Empty()) {
            kind = Pattern;
            pattern = BitmapImageForDrawing(*b.Bitmap());
            return;
        }
        rgb = ColorToDeviceRGB(b.Color());
        switch (b.Style()) {
            case TBrushStyle::bsClear: kind = None; break;
            case TBrushStyle::bsSolid: kind = Solid; break;
            default: kind = Hatch; hatch = b.Style(); break;
        }
    }
    // The pixel (0xAARRGGBB) at device position x, y, or false where the brush leaves it.
    bool At(int32_t x, int32_t y, uint32_t& px) const {
        switch (kind) {
            case None: return false;
            case Solid: px = ToPixel(rgb); return true;
            case Pattern: {
                int w = pattern.width(), h = pattern.height();
                int sx = ((x % w) + w) % w, sy = ((y % h) + h) % h;
                px = reinterpret_cast<const uint32_t*>(pattern.constScanLine(sy))[sx] | kOpaque;
                return true;
            }
            case Hatch: {
                int hx = x & 7, hy = y & 7;
                bool on = false;
                bool horiz = hy == 7, vert = hx == 7, fd = hx == hy, bd = ((hx + hy) & 7) == 7;
                switch (hatch) {
                    case TBrushStyle::bsHorizontal: on = horiz; break;
                    case TBrushStyle::bsVertical: on = vert; break;
                    case TBrushStyle::bsFDiagonal: on = fd; break;
                    case TBrushStyle::bsBDiagonal: on = bd; break;
                    case TBrushStyle::bsCross: on = horiz || vert; break;
                    case TBrushStyle::bsDiagCross: on = fd || bd; break;
                    default: break;
                }
                if (!on) return false;
                px = ToPixel(rgb);
                return true;
            }
        }
        return false;
    }
    // As a pattern for raster operations: a brush that leaves pixels counts as black there.
    uint32_t PatternAt(int32_t x, int32_t y) const {
        uint32_t px = kOpaque;
        if (kind == Hatch) {
            if (!At(x, y, px)) px = ToPixel(~rgb & 0xFFFFFF);  // background of a hatch
            return px;
        }
        if (!At(x, y, px)) return kOpaque;
        return px;
    }
};

// Which pixels of a box an operation paints: 1 the pen, 2 a gap of a styled pen, 3 the brush.
struct Coverage {
    TRect box;
    int32_t bw = 0;
    std::vector<uint8_t> m;

    explicit Coverage(const TRect& b) : box(b.IsEmpty() ? TRect{} : b), bw(box.Width()) {
        if (!box.IsEmpty()) m.assign(static_cast<size_t>(box.Width()) * static_cast<size_t>(box.Height()), 0);
    }
    bool Empty() const { return m.empty(); }
    uint8_t& At(int32_t x, int32_t y) {
        return m[static_cast<size_t>(y - box.Top) * static_cast<size_t>(bw) + static_cast<size_t>(x - box.Left)];
    }
    void Pen(int32_t x, int32_t y) {
        if (box.Contains(x, y)) At(x, y) = 1;
    }
    void Gap(int32_t x, int32_t y) {
        if (box.Contains(x, y) && At(x, y) == 0) At(x, y) = 2;
    }
    void Brush(int32_t x, int32_t y) {
        if (box.Contains(x, y) && At(x, y) == 0) At(x, y) = 3;
    }
};

// The dash pattern of a cosmetic pen: lengths of on and off runs, starting with on.
const std::vector<int>* DashPattern(TPenStyle s) {
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3};
    switch (s) {
        case TPenStyle::psDash: return &dash;
        case TPenStyle::psDot: return &dot;
        case TPenStyle::psDashDot: return &dashDot;
        case TPenStyle::psDashDotDot: return &dashDotDot;
        default: return nullptr;
    }
}

struct LineStyle {
    const std::vector<int>* dashes = nullptr;
    int width = 1;
    int index = 0;  // position in the dash pattern, carried from segment to segment
    int period = 0;
    LineStyle(const TPen& pen, int deviceWidth) : width(deviceWidth) {
        if (width == 1) dashes = DashPattern(pen.Style());
        if (dashes)
            for (int v : *dashes) period += v;
    }
    bool On() {
        if (!dashes) return true;
        int pos = index;
        index = (index + 1) % period;
        for (size_t i = 0; i < dashes->size(); ++i) {
            if (pos < (*dashes)[i]) return (i % 2) == 0;
            pos -= (*dashes)[i];
        }
        return true;
    }
    // Moves along the dash pattern as n steps of On would.
    void Skip(int64_t n) {
        if (dashes && n > 0) index = static_cast<int>((index + n % period) % period);
    }
};

// The pixels of step k of a Bresenham walk over major steps with minor rise: step k is k
// pixels along the major axis and floor((2 k minor + major) / (2 major)) along the minor one.
int64_t MinorAt(int64_t k, int64_t major, int64_t minor) {
    if (major == 0) return 0;
    return static_cast<int64_t>((__int128(2) * k * minor + major) / (__int128(2) * major));
}

// A wide pen stamps a width x width square centred on every step of the walk. Consecutive
// squares move by at most one pixel, so on each row of the box the squares that cover it
// join into one run, from the leftmost to the rightmost of them. The steps covering a row
// form one range of k (the row coordinate of a step only grows, or only shrinks, along the
// walk), found by binary search, and the run's ends come from the first and last of them. A
// segment thus costs the rows of the box, however wide the pen or long the segment.
void WideSegment(Coverage& cov, int32_t width, int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool includeLast) {
    const int64_t dx = std::llabs(int64_t(x2) - x1), dy = std::llabs(int64_t(y2) - y1);
    const bool xMajor = dx >= dy;
    const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    const int64_t steps = major + (includeLast ? 1 : 0);  // steps 0 .. steps - 1 paint
    if (steps <= 0 || cov.Empty()) return;
    const int64_t sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    const int64_t w = width, o = (width - 1) / 2;
    // How far step k has moved along y (never decreasing in k), and its x.
    auto yMoved = [&](int64_t k) { return xMajor ? MinorAt(k, major, minor) : k; };
    auto xAt = [&](int64_t k) { return x1 + sx * (xMajor ? k : MinorAt(k, major, minor)); };
    // First step in [0, steps] whose y movement is at least m.
    auto firstReaching = [&](int64_t m) {
        int64_t lo = 0, hi = steps;
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo) / 2;
            if (yMoved(mid) >= m) hi = mid;
            else lo = mid + 1;
        }
        return lo;
    };
    const TRect& b = cov.box;
    for (int32_t row = b.Top; row < b.Bottom; ++row) {
        // A square centred at y covers this row when row + o - w + 1 <= y <= row + o.
        const int64_t a = int64_t(row) + o - w + 1, z = int64_t(row) + o;
        const int64_t mLo = sy > 0 ? a - y1 : y1 - z, mHi = sy > 0 ? z - y1 : y1 - a;
        if (mHi < 0) continue;
        const int64_t ka = firstReaching(std::max<int64_t>(mLo, 0));
        const int64_t kb = firstReaching(mHi + 1) - 1;
        if (ka > kb || ka >= steps) continue;
        const int64_t xa = xAt(ka), xb = xAt(kb);
        const int64_t left = std::max<int64_t>(std::min(xa, xb) - o, b.Left);
        const int64_t right = std::min<int64_t>(std::max(xa, xb) - o + w - 1, int64_t(b.Right) - 1);
        for (int64_t x = left; x <= right; ++x) cov.At(static_cast<int32_t>(x), row) = 1;
    }
}

// Steps from (x1, y1) towards (x2, y2), leaving out (x2, y2) unless includeLast.
void StepLine(Coverage& cov, LineStyle& style, int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool includeLast) {
    // A line far longer than the area drawn is first cut to (a margin around) that area, so
    // that stepping costs no more than the pixels that can show. Lines of ordinary length
    // are stepped whole and keep their exact pixels.
    const int64_t span = std::max(std::llabs(int64_t(x2) - x1), std::llabs(int64_t(y2) - y1));
    if (span > 65536 && !style.dashes) {
        const double m = style.width + 2.0;
        const double bx0 = cov.box.Left - m, by0 = cov.box.Top - m, bx1 = cov.box.Right + m, by1 = cov.box.Bottom + m;
        double t0 = 0, t1 = 1;
        const double dxf = double(x2) - x1, dyf = double(y2) - y1;
        auto clipEdge = [&](double p, double q) {
            if (p == 0) return q >= 0;
            double r = q / p;
            if (p < 0) {
                if (r > t1) return false;
                t0 = std::max(t0, r);
            } else {
                if (r < t0) return false;
                t1 = std::min(t1, r);
            }
            return true;
        };
        if (!clipEdge(-dxf, x1 - bx0) || !clipEdge(dxf, bx1 - x1) || !clipEdge(-dyf, y1 - by0) || !clipEdge(dyf, by1 - y1))
            return;
        auto nx1 = static_cast<int32_t>(std::lround(x1 + t0 * dxf)), ny1 = static_cast<int32_t>(std::lround(y1 + t0 * dyf));
        auto nx2 = static_cast<int32_t>(std::lround(x1 + t1 * dxf)), ny2 = static_cast<int32_t>(std::lround(y1 + t1 * dyf));
        if (t1 < 1) includeLast = true;
        x1 = nx1;
        y1 = ny1;
        x2 = nx2;
        y2 = ny2;
    }
    if (style.width > 1) {  // a wide pen has no dash pattern to carry on
        WideSegment(cov, style.width, x1, y1, x2, y2, includeLast);
        return;
    }
    const int64_t dx = std::llabs(static_cast<int64_t>(x2) - x1), dy = -std::llabs(static_cast<int64_t>(y2) - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    // The steps are Bresenham's: every step moves one pixel along the major axis, so step k
    // is at major coordinate start + k, and the minor axis has moved
    // floor((2 k minor + major) / (2 major)) pixels by then. Only the steps whose major
    // coordinate lies within the box can paint; the walk starts at the
    // first of them with the error term it would have had there and stops after the last, so
    // a polyline of long segments through a small box costs the pixels that can show. The
    // pixels painted, and the dash position carried to the next segment, are those of the
    // whole walk.
    const bool xMajor = dx >= -dy;
    const int64_t major = xMajor ? dx : -dy, minor = xMajor ? -dy : dx;
    const int64_t steps = major + (includeLast ? 1 : 0);  // steps 0 .. steps - 1 paint
    const int64_t lo = xMajor ? cov.box.Left : cov.box.Top;
    const int64_t hi = xMajor ? cov.box.Right : cov.box.Bottom;  // exclusive
    const int64_t start = xMajor ? x1 : y1;
    const int s = xMajor ? sx : sy;
    int64_t first = s > 0 ? lo - start : start - (hi - 1);
    int64_t final = s > 0 ? hi - 1 - start : start - lo;
    first = std::max<int64_t>(first, 0);
    final = std::min<int64_t>(final, steps - 1);
    if (first > final) {
        style.Skip(steps);
        return;
    }
    const int64_t moved = MinorAt(first, major, minor);
    int64_t x = x1 + int64_t(sx) * (xMajor ? first : moved);
    int64_t y = y1 + int64_t(sy) * (xMajor ? moved : first);
    int64_t err = xMajor ? static_cast<int64_t>(__int128(dx) + dy + __int128(first) * dy + __int128(moved) * dx)
                         : static_cast<int64_t>(__int128(dx) + dy + __int128(first) * dx + __int128(moved) * dy);
    style.Skip(first);
    for (int64_t k = first; k <= final; ++k) {
        const auto px = static_cast<int32_t>(x), py = static_cast<int32_t>(y);
        if (style.On()) cov.Pen(px, py);
        else cov.Gap(px, py);
        const int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    style.Skip(steps - 1 - final);
}

}  // namespace

// ---- MetaMap ----

int32_t MetaMap::X(int32_t x) const {
    if (srcW <= 0) return dest.Left + x;
    return dest.Left + MulDivRound(x, dest.Width(), srcW);
}
int32_t MetaMap::Y(int32_t y) const {
    if (srcH <= 0) return dest.Top + y;
    return dest.Top + MulDivRound(y, dest.Height(), srcH);
}
int32_t MetaMap::LX(int32_t v) const {
    if (srcW <= 0 || v == 0) return v;
    int32_t r = MulDivRound(v, std::abs(dest.Width()), srcW);
    return r == 0 ? (v < 0 ? -1 : 1) : r;
}
int32_t MetaMap::LY(int32_t v) const {
    if (srcH <= 0 || v == 0) return v;
    int32_t r = MulDivRound(v, std::abs(dest.Height()), srcH);
    return r == 0 ? (v < 0 ? -1 : 1) : r;
}

// ---- the private drawing machinery ----

// What a font measures and draws like: everything but its colour. Realising a face (the Qt
// font, 256 advances, the text metrics, the prepared glyphs) costs far more than drawing a run,
// and text that switches between a few faces and colours run by run would otherwise realise
// them again at every switch; so faces are kept per thread (canvases of the GIF painter
// threads never share one) and a canvas holds the face of its current font.
struct FaceMetrics {
    QFont qfont;
    double ascent = 0;                               // exact, for placing kept layouts
    mutable std::array<QStaticText, 256> glyphs;     // one laid-out character each
    mutable std::array<bool, 256> prepared{};        // glyphs[i] is laid out
    // The face's own glyph of each code (0: none, drawn through its laid-out character, which
    // may come from another font), so that a run of them is drawn in one call.
    mutable bool glyphIndexesReady = false;
    mutable QRawFont raw;
    mutable std::array<quint32, 256> glyphIndex{};
    // Where each such glyph's ink may reach from its origin on the baseline, in whole pixels
    // with a pixel to spare for smoothing (y down): a run whose ink stays inside its clip
    // rectangle is drawn without setting the clip.
    struct Ink {
        int16_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    };
    mutable std::array<Ink, 256> ink{};
    std::array<int32_t, 256> advances{};
    TTextMetric tm;
    mutable bool abcReady = false;
    mutable std::array<TABC, 256> abc{};
};

namespace {
// The identity of a face: the font's name, its height on the device, style, charset, pitch,
// orientation and resolution (the colour is left out on purpose).
struct FaceKey {
    std::string name;
    int32_t deviceHeight = 0, ppi = 0, orientation = 0;
    uint8_t style = 0, charset = 0, pitch = 0;
    bool operator==(const FaceKey&) const = default;
};
struct FaceKeyHash {
    size_t operator()(const FaceKey& k) const {
        size_t h = std::hash<std::string>()(k.name);
        for (int64_t v : {int64_t(k.deviceHeight), int64_t(k.ppi), int64_t(k.orientation), int64_t(k.style),
                          int64_t(k.charset), int64_t(k.pitch)})
            h = h * 1000003u ^ std::hash<int64_t>()(v);
        return h;
    }
};
// The faces realised on this thread. A canvas keeps its current face alive by itself, so the
// table can be emptied when it grows past its bound without pulling a face from under anyone.
constexpr size_t kMaxKeptFaces = 256;
std::unordered_map<FaceKey, std::shared_ptr<FaceMetrics>, FaceKeyHash>& KeptFaces() {
    thread_local std::unordered_map<FaceKey, std::shared_ptr<FaceMetrics>, FaceKeyHash> faces;
    return faces;
}
uint64_t& FacesMeasured() {
    thread_local uint64_t count = 0;
    return count;
}
}  // namespace

uint64_t CanvasFacesMeasured() { return FacesMeasured(); }

struct TCanvas::MetricsCache {
    uint64_t revision = ~0ull;
    const TFont* font = nullptr;
    int32_t deviceHeight = 0;
    FaceKey key;
    std::shared_ptr<FaceMetrics> face;
};

namespace {

// The clip rectangles that apply to a raster image of size w x h.
std::vector<TRect> EffectiveClips(const TCanvas& c, int32_t w, int32_t h) {
    TRect full{0, 0, w, h};
    std::vector<TRect> out;
    if (!c.HasClipRegion()) {
        if (!full.IsEmpty()) out.push_back(full);
        return out;
    }
    TRect t;
    for (const auto& r : c.ClipRegion().Rects())
        if (IntersectRect(t, r, full)) out.push_back(t);
    return out;
}

TRect ClipBounds(const std::vector<TRect>& clips) {
    TRect b;
    for (const auto& r : clips) UnionRect(b, b, r);
    return b;
}

// Combines a coverage with the image through a binary raster operation.
void ApplyCoverage(QImage& img, const std::vector<TRect>& clips, const Coverage& cov, uint32_t penPx,
                   bool opaqueGaps, uint32_t gapPx, const BrushSource* brush, int rop2) {
    if (cov.Empty() || rop2 == 11) return;
    Rows rows(img);
    for (const auto& clip : clips) {
        TRect r;
        if (!IntersectRect(r, clip, cov.box)) continue;
        for (int32_t y = r.Top; y < r.Bottom; ++y) {
            uint32_t* row = rows[y];
            const uint8_t* mrow = &cov.m[static_cast<size_t>(y - cov.box.Top) * static_cast<size_t>(cov.bw)];
            for (int32_t x = r.Left; x < r.Right; ++x) {
                uint8_t v = mrow[x - cov.box.Left];
                if (v == 0) continue;
                uint32_t src;
                if (v == 1) src = penPx;
                else if (v == 2) {
                    if (!opaqueGaps) continue;
                    src = gapPx;
                } else {
                    if (!brush || !brush->At(x, y, src)) continue;
                }
                row[x] = rop2 == 13 ? (src | kOpaque) : Rop2(rop2, src, row[x]);
            }
        }
    }
}

// Sets the pixels of r that lie in the clips to px (the copy mode of a solid brush).
void FillSolid(QImage& img, const std::vector<TRect>& clips, const TRect& r, uint32_t px) {
    if (r.IsEmpty()) return;
    Rows rows(img);
    for (const auto& clip : clips) {
        TRect part;
        if (!IntersectRect(part, clip, r)) continue;
        for (int32_t y = part.Top; y < part.Bottom; ++y) std::fill_n(rows[y] + part.Left, part.Width(), px);
    }
}

// Pixels inside a filled path, sampled at pixel centres, over box (in device coordinates).
// Pixels of the path outside box are not computed.
Coverage AreaMask(const QPainterPath& path, const TRect& box) {
    Coverage cov(box);
    if (cov.Empty()) return cov;
    QImage mask(box.Width(), box.Height(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.translate(-box.Left, -box.Top);
        p.fillPath(path, QColor(255, 255, 255));
    }
    for (int32_t y = 0; y < box.Height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(mask.constScanLine(y));
        for (int32_t x = 0; x < box.Width(); ++x)
            if (row[x] >> 24) cov.m[static_cast<size_t>(y) * static_cast<size_t>(cov.bw) + static_cast<size_t>(x)] = 3;
    }
    return cov;
}

// Turns the outer `width` rings of a filled area into pen pixels. Pixels beyond the mask's
// box count as inside where the shape's box goes on, so a clipped shape keeps its true edge.
// Ring by ring, a pixel of the area becomes pen in ring d when its nearest step (through the
// area, four neighbours) to a pixel that is not inside takes d steps. Those step counts come
// from one breadth-first walk, so the cost is the mask's pixels whatever the pen's width.
void OutlineArea(Coverage& cov, const TRect& shape, int width) {
    const int32_t w = cov.bw, h = cov.box.Height();
    if (width <= 0 || w <= 0 || h <= 0) return;
    auto inShape = [&](int32_t x, int32_t y) { return shape.Contains(x + cov.box.Left, y + cov.box.Top); };
    auto state = [&](int32_t x, int32_t y) -> uint8_t {
        if (!inShape(x, y)) return 0;
        if (x < 0 || y < 0 || x >= w || y >= h) return 3;
        return cov.m[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    };
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    std::vector<int32_t> ring(n, 0);  // 0: not (yet) pen; else the ring that turns it
    std::vector<size_t> queue;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
            if (cov.m[i] != 3) continue;
            if (state(x - 1, y) != 3 || state(x + 1, y) != 3 || state(x, y - 1) != 3 || state(x, y + 1) != 3) {
                ring[i] = 1;
                queue.push_back(i);
            }
        }
    // A pixel of the area outside the shape counts as outside for its neighbours from the
    // start, so only pixels inside the shape pass their ring on.
    for (size_t head = 0; head < queue.size(); ++head) {
        const size_t i = queue[head];
        const int32_t d = ring[i];
        const auto x = static_cast<int32_t>(i % static_cast<size_t>(w)), y = static_cast<int32_t>(i / static_cast<size_t>(w));
        if (d >= width || !inShape(x, y)) continue;
        const int32_t nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
        for (int k = 0; k < 4; ++k) {
            if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
            const size_t j = static_cast<size_t>(ny[k]) * static_cast<size_t>(w) + static_cast<size_t>(nx[k]);
            if (cov.m[j] != 3 || ring[j] != 0) continue;
            ring[j] = d + 1;
            queue.push_back(j);
        }
    }
    for (size_t i = 0; i < n; ++i)
        if (ring[i] != 0 && ring[i] <= width) cov.m[i] = 1;
}

// The area of a round shape over the visible box vis, with the pixels of its outline rings
// (w wide) marked as pen. Rings are counted on a box around vis that reaches far enough to
// see the shape's edge. A pen at least half as wide as the shape turns all of it into pen
// (no pixel lies more rings in), so no rings need counting; and the box reaches at most
// kRingReach pixels beyond vis, so a huge shape drawn with a huge pen costs what shows
// rather than a mask of the whole shape. Only pens wider than kRingReach around shapes
// more than twice as wide lose the part of their rings that lies further than that.
constexpr int32_t kRingReach = 1024;
Coverage OutlinedArea(const QPainterPath& path, const TRect& shape, const TRect& vis, int w) {
    const int64_t half = std::min<int64_t>(shape.Width(), shape.Height()) / 2 + 2;
    if (w >= half) {
        Coverage cov = AreaMask(path, vis);
        for (auto& v : cov.m)
            if (v == 3) v = 1;
        return cov;
    }
    const int32_t reach = static_cast<int32_t>(std::min<int64_t>(int64_t(w) + 1, kRingReach));
    TRect box = vis;
    InflateRect(box, reach, reach);
    IntersectRect(box, box, shape);
    Coverage cov = AreaMask(path, box);
    OutlineArea(cov, shape, w);
    return cov;
}

QPen ToQPen(const TPen& pen) {
    if (pen.Style() == TPenStyle::psClear) return QPen(Qt::NoPen);
    QPen p(ToQColor(pen.Color()));
    p.setWidth(pen.Width());
    p.setJoinStyle(Qt::MiterJoin);
    p.setCapStyle(Qt::SquareCap);
    switch (pen.Style()) {
        case TPenStyle::psDash: p.setStyle(Qt::DashLine); break;
        case TPenStyle::psDot: p.setStyle(Qt::DotLine); break;
        case TPenStyle::psDashDot: p.setStyle(Qt::DashDotLine); break;
        case TPenStyle::psDashDotDot: p.setStyle(Qt::DashDotDotLine); break;
        default: break;
    }
    return p;
}

QBrush ToQBrush(const TBrush& b) {
    if (b.Bitmap() && !b.Bitmap()->Empty()) return QBrush(BitmapImageForDrawing(*b.Bitmap()));
    QColor c = ToQColor(b.Color());
    switch (b.Style()) {
        case TBrushStyle::bsClear: return QBrush(Qt::NoBrush);
        case TBrushStyle::bsSolid: return QBrush(c);
        case TBrushStyle::bsHorizontal: return QBrush(c, Qt::HorPattern);
        case TBrushStyle::bsVertical: return QBrush(c, Qt::VerPattern);
        case TBrushStyle::bsFDiagonal: return QBrush(c, Qt::FDiagPattern);
        case TBrushStyle::bsBDiagonal: return QBrush(c, Qt::BDiagPattern);
        case TBrushStyle::bsCross: return QBrush(c, Qt::CrossPattern);
        case TBrushStyle::bsDiagCross: return QBrush(c, Qt::DiagCrossPattern);
    }
    return QBrush(c);
}

void SetVectorClip(QPainter& p, const TCanvas& c) {
    if (!c.HasClipRegion()) {
        p.setClipping(false);
        return;
    }
    QRegion q;
    for (const auto& r : c.ClipRegion().Rects()) q += ToQRect(r);
    p.setClipRegion(q);
}

}  // namespace

namespace {
// The average character width by the classic weighted rule: the widths of the lower-case
// letters and the space, weighted by their frequency in English text, in design units
// (rounded as the font's OS/2 table keeps it) and scaled to the em.
int32_t ClassicAverageCharWidth(const QFont& qfont, const TFont& font, const QFontMetricsF& fm) {
    static const int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6,  35, 20, 56,
                                     56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
    if (FontEncodingOf(font) == TFontEncoding::feAnsi) {
        QRawFont raw = QRawFont::fromFont(qfont);
        if (raw.isValid() && raw.unitsPerEm() > 0) {
            const qreal upm = raw.unitsPerEm();
            const qreal em = qfont.pixelSize() > 0 ? qfont.pixelSize() : raw.pixelSize();
            raw.setPixelSize(upm);
            QVector<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("abcdefghijklmnopqrstuvwxyz "));
            if (glyphs.size() == 27 && std::none_of(glyphs.begin(), glyphs.end(), [](quint32 g) { return g == 0; })) {
                QVector<QPointF> adv = raw.advancesForGlyphIndexes(glyphs);
                double sum = 0;
                for (int i = 0; i < 27; ++i) sum += adv[i].x() * kWeights[i];
                double avg = std::round(sum / 1000.0);
                return static_cast<int32_t>(std::lround(avg * em / upm));
            }
        }
    }
    return static_cast<int32_t>(std::lround(fm.averageCharWidth()));
}
}  // namespace

// Entry points the drawing operations share.
struct CanvasOps {
    explicit CanvasOps(TCanvas& canvas) : c(canvas) {}
    TCanvas& c;

    const FaceMetrics& Metrics() const {
        auto& mc = c.metrics_;
        if (!mc) mc = std::make_unique<TCanvas::MetricsCache>();
        const int32_t deviceHeight = c.DeviceFontHeight();
        if (mc->revision != c.font_.Revision() || mc->font != &c.font_ || mc->deviceHeight != deviceHeight || !mc->face) {
            mc->revision = c.font_.Revision();
            mc->font = &c.font_;
            mc->deviceHeight = deviceHeight;
            const TFont& f = c.font_;
            FaceKey key{f.Name(), deviceHeight, f.PixelsPerInch(), f.Orientation(), static_cast<uint8_t>(f.Style().Bits()),
                        f.Charset(), static_cast<uint8_t>(f.Pitch())};
            // the same face again (a colour change, or the same font set once more): nothing to do
            if (mc->face && key == mc->key) return *mc->face;
            auto& faces = KeptFaces();
            auto it = faces.find(key);
            if (it != faces.end()) {
                mc->face = it->second;
            } else {
                if (faces.size() >= kMaxKeptFaces) faces.clear();
                mc->face = RealiseFace(deviceHeight);
                faces.emplace(key, mc->face);
            }
            mc->key = std::move(key);
        }
        return *mc->face;
    }

    // Measures the canvas's font at deviceHeight: the face every later use of it shares.
    std::shared_ptr<FaceMetrics> RealiseFace(int32_t deviceHeight) const {
        EnsureGuiApplication();
        ++FacesMeasured();
        auto face = std::make_shared<FaceMetrics>();
        FaceMetrics* mc = face.get();
        TFont deviceFont(c.font_);
        deviceFont.SetHeight(deviceHeight);
        mc->qfont = ToQFont(deviceFont);
        QFontMetricsF fm(mc->qfont);
        mc->ascent = fm.ascent();
        for (int i = 0; i < 256; ++i) {
            char ch = static_cast<char>(i);
            QString s = FontTextToQString(c.font_, std::string(1, ch));
            mc->advances[static_cast<size_t>(i)] = static_cast<int32_t>(std::lround(fm.horizontalAdvance(s.at(0))));
        }
        TTextMetric& tm = mc->tm;
        tm = TTextMetric{};
        tm.tmAscent = static_cast<int32_t>(std::ceil(fm.ascent() - 0.01));
        tm.tmDescent = static_cast<int32_t>(std::ceil(fm.descent() - 0.01));
        tm.tmHeight = tm.tmAscent + tm.tmDescent;
        int em = mc->qfont.pixelSize();
        tm.tmInternalLeading = std::max(0, tm.tmHeight - em);
        tm.tmExternalLeading = std::max(0, static_cast<int32_t>(std::lround(fm.leading())));
        tm.tmAveCharWidth = ClassicAverageCharWidth(mc->qfont, c.font_, fm);
        tm.tmMaxCharWidth = static_cast<int32_t>(std::lround(fm.maxWidth()));
        tm.tmWeight = mc->qfont.bold() ? 700 : 400;
        tm.tmItalic = mc->qfont.italic() ? 1 : 0;
        tm.tmUnderlined = mc->qfont.underline() ? 1 : 0;
        tm.tmStruckOut = mc->qfont.strikeOut() ? 1 : 0;
        tm.tmCharSet = c.font_.Charset() == DEFAULT_CHARSET ? ANSI_CHARSET : c.font_.Charset();
        tm.tmPitchAndFamily = c.font_.Pitch() == TFontPitch::fpFixed ? 0 : 1;
        if (mc->qfont.italic()) {
            // An italic face leans past its advances: the most any character's ink reaches
            // beyond its advance is the run's overhang.
            const auto& abc = ABCWidthsOf(*mc);
            int32_t over = 0;
            for (int i = 0x21; i < 256; ++i) over = std::max(over, -abc[static_cast<size_t>(i)].abcC);
            tm.tmOverhang = over;
        }
        return face;
    }

    // Per-character A (space before the ink), B (the ink) and C (space after; negative when
    // the ink reaches past the advance) in surface pixels; A + B + C is the advance.
    const std::array<TABC, 256>& ABCWidths() const { return ABCWidthsOf(Metrics()); }
    const std::array<TABC, 256>& ABCWidthsOf(const FaceMetrics& mc) const {
        if (mc.abcReady) return mc.abc;
        QFontMetricsF fm(mc.qfont);
        for (int i = 0; i < 256; ++i) {
            QChar q = FontTextToQString(c.font_, std::string(1, static_cast<char>(i))).at(0);
            int32_t adv = mc.advances[static_cast<size_t>(i)];
            int32_t a = static_cast<int32_t>(std::lround(fm.leftBearing(q)));
            int32_t cc = static_cast<int32_t>(std::lround(fm.rightBearing(q)));
            TABC& r = mc.abc[static_cast<size_t>(i)];
            r.abcA = a;
            r.abcC = cc;
            r.abcB = adv - a - cc;
            if (r.abcB < 0) {
                // No ink worth a pixel (a space): all of the advance is space after it.
                r.abcA = 0;
                r.abcB = 0;
                r.abcC = adv;
            }
        }
        mc.abcReady = true;
        return mc.abc;
    }

    // Advance of a character in surface pixels, with the character spacing.
    int32_t DevAdvance(uint8_t ch) const { return Metrics().advances[ch] + c.DevLenX(c.charExtra_); }
    // The same in logical units.
    int32_t Advance(uint8_t ch) const { return c.LogLenX(DevAdvance(ch)); }
    // Advance of a double-byte character (lead and trail byte) in surface pixels.
    int32_t DevPairAdvance(uint8_t lead, uint8_t trail) const {
        const char16_t u = DBCSPairToUnicode(c.font_.Charset(), lead, trail);
        if (!u) return DevAdvance(lead) + DevAdvance(trail);
        QFontMetricsF fm(Metrics().qfont);
        return static_cast<int32_t>(std::lround(fm.horizontalAdvance(QChar(u)))) + c.DevLenX(c.charExtra_);
    }
    // Device advances of a text, a double-byte character counted once (at its lead byte, its
    // trail byte 0).
    void DevAdvances(const std::string& text, std::vector<int32_t>& out) const {
        const TFontCharset cs = c.font_.Charset();
        const bool dbcs = IsDBCSCharset(cs);
        // the face and the spacing once for the whole text, not per character
        const auto& advances = Metrics().advances;
        const int32_t extra = c.DevLenX(c.charExtra_);
        for (size_t i = 0; i < text.size(); ++i) {
            const auto ch = static_cast<uint8_t>(text[i]);
            if (dbcs && i + 1 < text.size() && IsDBCSLeadByteOf(cs, ch)) {
                out.push_back(DevPairAdvance(ch, static_cast<uint8_t>(text[i + 1])));
                out.push_back(0);
                ++i;
                continue;
            }
            out.push_back(advances[ch] + extra);
        }
    }
    // The sum of DevAdvances.
    int32_t DevWidth(const std::string& text) const {
        if (IsDBCSCharset(c.font_.Charset())) {
            std::vector<int32_t> advances;
            DevAdvances(text, advances);
            int32_t w = 0;
            for (int32_t a : advances) w += a;
            return w;
        }
        const auto& advances = Metrics().advances;
        int32_t w = static_cast<int32_t>(text.size()) * c.DevLenX(c.charExtra_);
        for (char ch : text) w += advances[static_cast<uint8_t>(ch)];
        return w;
    }
    // Metrics in logical units.
    TTextMetric LogicalMetrics() const {
        TTextMetric tm = Metrics().tm;
        if (c.mapMode_ == MM_TEXT) return tm;
        tm.tmHeight = c.LogLenY(tm.tmHeight);
        tm.tmAscent = c.LogLenY(tm.tmAscent);
        tm.tmDescent = c.LogLenY(tm.tmDescent);
        tm.tmInternalLeading = c.LogLenY(tm.tmInternalLeading);
        tm.tmExternalLeading = c.LogLenY(tm.tmExternalLeading);
        tm.tmAveCharWidth = c.LogLenX(tm.tmAveCharWidth);
        tm.tmMaxCharWidth = c.LogLenX(tm.tmMaxCharWidth);
        return tm;
    }

    // Draws a coverage in the pen and brush of the canvas.
    void Apply(QImage& img, const std::vector<TRect>& clips, const Coverage& cov) {
        BrushSource brush(c.brush_);
        bool opaque = c.brush_.Style() == TBrushStyle::bsSolid && !c.brush_.Bitmap();
        ApplyCoverage(img, clips, cov, ToPixel(ColorToDeviceRGB(c.pen_.Color())), opaque,
                      ToPixel(ColorToDeviceRGB(c.brush_.Color())), &brush, PenModeToRop2(c.pen_.Mode()));
    }

    // The box an operation may touch on a raster image: shape bounds within the clips.
    static TRect VisibleBox(const TRect& shape, const std::vector<TRect>& clips) {
        TRect r;
        IntersectRect(r, shape, ClipBounds(clips));
        return r;
    }

    // Text of one run at (x, top), each byte at its advance. Draws on a painter already
    // set up with clip and font.
    // With glyphRuns the characters the face has a glyph for are drawn as one glyph run, each
    // at its place. A raster surface draws underlined and struck-out text a character at a
    // time, as its pictures always were; a printer page (lineRuns) puts those in the run too,
    // spaces and lines with them, so a page's text goes out in runs, not as a text item per
    // character.
    void PaintText(QPainter& p, int32_t x, int32_t top, const std::string& text, const int32_t* dx, bool glyphRuns,
                   bool lineRuns = false) {
        const auto& m = Metrics();
        // A glyph run needs only the pen's colour; the font is set for the characters drawn as
        // laid-out text. Runs of one colour after another leave the pen as it is.
        const QColor color = ToQColor(c.font_.Color());
        const QPen& pen = p.pen();
        if (pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern || pen.color() != color)
            p.setPen(color);
        bool fontSet = false;
        auto useFont = [&] {
            if (!fontSet) p.setFont(m.qfont);
            fontSet = true;
        };
        // Each character is laid out once per font and kept; drawing places the kept layouts.
        const double layoutTop = top + m.tm.tmAscent - m.ascent;
        const bool lined = m.qfont.underline() || m.qfont.strikeOut();
        const double baseline = layoutTop + m.ascent;
        int32_t cx = x;
        const TFontCharset cs = c.font_.Charset();
        const bool dbcs = IsDBCSCharset(cs);
        for (size_t i = 0; i < text.size(); ++i) {
            const auto ch = static_cast<uint8_t>(text[i]);
            if (dbcs && i + 1 < text.size() && IsDBCSLeadByteOf(cs, ch)) {
                // a double-byte character: drawn at its lead byte, the trail byte draws nothing
                FlushGlyphRun(p, m);
                const char16_t u = DBCSPairToUnicode(cs, ch, static_cast<uint8_t>(text[i + 1]));
                if (u) useFont();
                if (u) p.drawText(QPointF(cx, top + m.tm.tmAscent), QString(QChar(u)));
                cx += dx ? dx[i] + dx[i + 1] : DevPairAdvance(ch, static_cast<uint8_t>(text[i + 1]));
                ++i;
                continue;
            }
            if (glyphRuns && (lineRuns ? (lined || ch != ' ') : (!lined && ch != ' ')) && GlyphIndexes(m)[ch]) {
                // the face's own glyph: collected into one run drawn below
                runGlyphs_.push_back(m.glyphIndex[ch]);
                runPositions_.push_back(QPointF(cx, baseline));
            } else {
                FlushGlyphRun(p, m);
                QStaticText& glyph = m.glyphs[ch];
                if (!m.prepared[ch] && ch != 0) {
                    glyph.setTextFormat(Qt::PlainText);
                    glyph.setPerformanceHint(QStaticText::AggressiveCaching);
                    glyph.setText(FontTextToQString(c.font_, std::string(1, static_cast<char>(ch))));
                    glyph.prepare(QTransform(), m.qfont);
                    m.prepared[ch] = true;
                }
                if (ch != ' ' || lined) {  // spaces carry only lines
                    useFont();
                    p.drawStaticText(QPointF(cx, layoutTop), glyph);
                }
            }
            cx += dx ? dx[i] : DevAdvance(ch);
        }
        FlushGlyphRun(p, m);
    }

    // Whether everything PaintText draws of a run at (x, top) on a raster surface stays inside
    // clip: only glyphs of the face itself, no lines, no double-byte characters. The glyphs'
    // boxes keep a margin of 2 pixels for a raster's smoothing; a page of vector output, which
    // has none, takes slack 2 and so the glyphs' own boxes.
    bool InkInside(int32_t x, int32_t top, const std::string& text, const int32_t* dx, const TRect& clip,
                   int32_t slack = 0) const {
        const auto& m = Metrics();
        if (m.qfont.underline() || m.qfont.strikeOut() || IsDBCSCharset(c.font_.Charset())) return false;
        const auto& glyphs = GlyphIndexes(m);
        const int32_t baseline = top + m.tm.tmAscent;
        int32_t cx = x;
        for (size_t i = 0; i < text.size(); ++i) {
            const auto ch = static_cast<uint8_t>(text[i]);
            if (ch != ' ') {
                if (!glyphs[ch]) return false;
                const FaceMetrics::Ink& k = m.ink[ch];
                if (cx + k.Left + slack < clip.Left || cx + k.Right - slack > clip.Right ||
                    baseline + k.Top + slack < clip.Top || baseline + k.Bottom - slack > clip.Bottom)
                    return false;
            }
            cx += dx[i];
        }
        return true;
    }

    // Whether a run of text can go out as one glyph run of the face: no lines, no double-byte
    // characters, and a glyph of the face itself for every character but the space.
    bool RunsAsGlyphs(const std::string& text) const {
        const auto& m = Metrics();
        if (m.qfont.underline() || m.qfont.strikeOut() || IsDBCSCharset(c.font_.Charset())) return false;
        const auto& glyphs = GlyphIndexes(m);
        if (!m.raw.isValid()) return false;
        for (char ch : text)
            if (ch != ' ' && !glyphs[static_cast<uint8_t>(ch)]) return false;
        return true;
    }

    // The glyph of each code in the face itself (0 where the face has none).
    const std::array<quint32, 256>& GlyphIndexes(const FaceMetrics& m) const {
        if (m.glyphIndexesReady) return m.glyphIndex;
        m.glyphIndexesReady = true;
        m.raw = QRawFont::fromFont(m.qfont);
        if (!m.raw.isValid()) return m.glyphIndex;
        for (int i = 1; i < 256; ++i) {
            const QString s = FontTextToQString(c.font_, std::string(1, static_cast<char>(i)));
            const QVector<quint32> g = m.raw.glyphIndexesForString(s);
            if (g.size() == 1 && s.size() == 1) {
                m.glyphIndex[static_cast<size_t>(i)] = g[0];
                const QRectF b = m.raw.boundingRect(g[0]);
                auto clamp16 = [](double v) { return static_cast<int16_t>(std::clamp(v, -30000.0, 30000.0)); };
                m.ink[static_cast<size_t>(i)] = {clamp16(std::floor(b.left()) - 2), clamp16(std::floor(b.top()) - 2),
                                                 clamp16(std::ceil(b.right()) + 2), clamp16(std::ceil(b.bottom()) + 2)};
            }
        }
        return m.glyphIndex;
    }

    void FlushGlyphRun(QPainter& p, const FaceMetrics& m) {
        if (runGlyphs_.empty()) return;
        {
            QGlyphRun run;
            run.setRawFont(m.raw);
            run.setGlyphIndexes(runGlyphs_);
            run.setPositions(runPositions_);
            run.setUnderline(m.qfont.underline());
            run.setStrikeOut(m.qfont.strikeOut());
            p.drawGlyphRun(QPointF(0, 0), run);
        }
        // the run no longer shares them, so they keep their room for the next one
        runGlyphs_.clear();
        runPositions_.clear();
    }
    // The glyphs and places of the run being collected, kept by the thread from text to text.
    QVector<quint32>& runGlyphs_ = RunGlyphs();
    QVector<QPointF>& runPositions_ = RunPositions();
    static QVector<quint32>& RunGlyphs() {
        thread_local QVector<quint32> glyphs;
        return glyphs;
    }
    static QVector<QPointF>& RunPositions() {
        thread_local QVector<QPointF> positions;
        return positions;
    }
};

// ---- TCanvas ----

TCanvas::TCanvas() = default;

namespace {

// A painter on the rows [Top, Bottom) of a raster surface, the first of them at y = 0. The
// painter clips each text to its rectangle, and clipping costs in proportion to the rows of
// the device painted on: a view of the few rows a line of text may touch keeps that small
// where the whole surface would cost its full height for every run.
struct TextPainter {
    TextPainter(QImage& surface, int32_t top, int32_t bottom)
        : Bits(surface.constBits()), Surface(&surface), Top(top), Bottom(bottom),
          View(surface.scanLine(top), surface.width(), bottom - top, surface.bytesPerLine(), surface.format()),
          Painter(&View) {}
    bool Covers(const QImage& surface, int32_t top, int32_t bottom) const {
        return Surface == &surface && Bits == surface.constBits() && Top == top && Bottom == bottom;
    }
    const void* Bits;
    const QImage* Surface;
    int32_t Top, Bottom;
    QImage View;  // declared before the painter, which ends first
    QPainter Painter;
};

// The open batches of this thread's canvases: their depth and the painter they share.
struct TextBatchState {
    int Depth = 0;
    std::unique_ptr<TextPainter> Shared;
};
std::unordered_map<const TCanvas*, TextBatchState>& TextBatches() {
    thread_local std::unordered_map<const TCanvas*, TextBatchState> batches;
    return batches;
}

}  // namespace

void BeginTextBatch(TCanvas& canvas) { ++TextBatches()[&canvas].Depth; }

void EndTextBatch(TCanvas& canvas) {
    auto& batches = TextBatches();
    auto it = batches.find(&canvas);
    if (it != batches.end() && --it->second.Depth <= 0) batches.erase(it);
}

void ReleaseTextPainter(const TCanvas& canvas) {
    auto& batches = TextBatches();
    if (batches.empty()) return;
    auto it = batches.find(&canvas);
    if (it != batches.end()) it->second.Shared.reset();
}

// Text waiting to go out as one glyph run with the text that follows it, and the boxes its
// ink covers (one a text); and the fills of text backgrounds waiting to go out before it, all of one colour.
// A fill clear of the held ink may go out before that text without changing the page, so the
// backgrounds of a table's cells go out together, then their text.
struct TCanvas::HeldText {
    QRawFont Font;
    QColor Color;
    QVector<quint32> Glyphs;
    QVector<QPointF> Positions;
    std::vector<TRect> Inks;
    // Whether a rectangle meets the ink of any held text.
    bool MeetsInk(const TRect& r) const {
        TRect over;
        return std::any_of(Inks.begin(), Inks.end(), [&](const TRect& ink) { return IntersectRect(over, r, ink); });
    }
    QColor FillColor;
    QVector<QRect> Fills;
};

namespace {
// Draws the held fills as one path with no pen (the painter keeps that pen and the brush, so
// fills that follow need no state of their own).
void DrawHeldFills(QPainter& p, QVector<QRect>& fills, const QColor& color) {
    if (fills.isEmpty()) return;
    if (p.hasClipping()) p.setClipping(false);
    if (p.pen().style() != Qt::NoPen) p.setPen(Qt::NoPen);
    if (p.brush().style() != Qt::SolidPattern || p.brush().color() != color) p.setBrush(color);
    p.drawRects(fills.constData(), static_cast<int>(fills.size()));
    fills.clear();
}
}  // namespace

void TCanvas::FlushHeldText() {
    if (!heldText_) return;
    HeldText& held = *heldText_;
    if (QPainter* p = VectorPainter()) DrawHeldFills(*p, held.Fills, held.FillColor);
    held.Fills.clear();
    if (held.Glyphs.isEmpty()) return;
    if (QPainter* p = VectorPainter()) {
        if (p->hasClipping()) p->setClipping(false);
        const QPen& pen = p->pen();
        if (pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern || pen.color() != held.Color)
            p->setPen(held.Color);
        QGlyphRun run;
        run.setRawFont(held.Font);
        run.setGlyphIndexes(held.Glyphs);
        run.setPositions(held.Positions);
        p->drawGlyphRun(QPointF(0, 0), run);
    }
    held.Glyphs.clear();
    held.Positions.clear();
    held.Inks.clear();
}

QPainter* TCanvas::VectorOutput() {
    QPainter* p = VectorPainter();
    if (p) FlushHeldText();
    return p;
}

TCanvas::~TCanvas() {
    // a batch still open on a canvas that goes ends with it
    if (!TextBatches().empty()) TextBatches().erase(this);
}

void TCanvas::SetRecorder(std::function<void(std::shared_ptr<const Recording>)> sink) { recorder_ = std::move(sink); }

void TCanvas::Changing() {
    if (OnChanging) OnChanging(this);
}
void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

bool CanvasPrivate::Record(TCanvas& c, const TRect& bounds, MetaOp op,
                           std::function<void(TCanvas&, const MetaMap&, const TRegion*)> replay) {
    if (!c.recorder_) return false;
    auto rec = std::make_shared<TCanvas::Recording>();
    rec->pen = c.pen_;
    rec->brush = c.brush_;
    if (c.brush_.Bitmap()) {
        rec->brushBitmap = std::make_shared<TBitmap>(*c.brush_.Bitmap());
        rec->brush.SetBitmap(nullptr);
    }
    rec->pen.SetWidth(c.DevicePenWidth());
    rec->font = c.font_;
    rec->font.SetHeight(c.DeviceFontHeight());
    rec->copyMode = c.copyMode_;
    rec->textAlign = c.textAlign_;
    rec->charExtra = c.DevLenX(c.charExtra_);
    rec->penPos = c.LogicalToDevice(c.penPos_);
    rec->bounds = bounds;
    rec->replay = std::move(replay);
    rec->op = std::move(op);
    c.recorder_(std::move(rec));
    return true;
}

void CanvasPrivate::ApplyState(TCanvas& t, const TCanvas::Recording& rec, const MetaMap& map) {
    t.pen_.Assign(rec.pen);
    if (rec.pen.Width() > 1) t.pen_.SetWidth(map.LX(rec.pen.Width()));
    t.brush_.Assign(rec.brush);
    t.brush_.SetBitmap(rec.brushBitmap.get());
    TFont f(rec.font);
    f.SetHeight(map.LY(rec.font.Height()));
    f.SetPixelsPerInch(t.font_.PixelsPerInch());
    t.font_.Assign(f);
    t.copyMode_ = rec.copyMode;
    t.textAlign_ = rec.textAlign;
    t.charExtra_ = map.LX(rec.charExtra);
    t.penPos_ = map.P(rec.penPos);
}

TRect TCanvas::ClipRect() const {
    TRect full{0, 0, DeviceWidth(), DeviceHeight()};
    TRect r = DeviceToLogical(hasClip_ ? clip_.Bounds() : full);
    return Normalized(r.Left, r.Top, r.Right, r.Bottom);
}

void TCanvas::SelectClipRegion(const TRegion* region) {
    MetaOp clipOp;
    clipOp.kind = region ? MetaOp::ClipRegion : MetaOp::ClipReset;
    if (region) clipOp.rects = region->Rects();
    if (recorder_ && CanvasPrivate::Record(*this, {}, std::move(clipOp), [reg = region ? std::optional<TRegion>(*region) : std::nullopt](
                                              TCanvas& t, const MetaMap& m, const TRegion* base) {
            if (!reg) {
                t.SelectClipRegion(base);
                return;
            }
            TRegion mapped;
            for (const auto& r : reg->Rects()) mapped = mapped.United(TRegion(m.R(r)));
            if (base) mapped = mapped.Intersected(*base);
            t.SelectClipRegion(&mapped);
        }))
        return;
    if (!region) {
        hasClip_ = false;
        clip_ = TRegion();
        return;
    }
    hasClip_ = true;
    clip_ = *region;
}

void TCanvas::SetClipRect(const TRect& r) {
    TRect d = LogicalToDevice(r);
    TRegion reg(Normalized(d.Left, d.Top, d.Right, d.Bottom));
    SelectClipRegion(&reg);
}

void TCanvas::IntersectClipRect(const TRect& r) {
    TRect d = LogicalToDevice(r);
    d = Normalized(d.Left, d.Top, d.Right, d.Bottom);
    if (recorder_ && CanvasPrivate::Record(*this, {}, MetaOp::Box(MetaOp::ClipIntersect, d),
                                           [d](TCanvas& t, const MetaMap& m, const TRegion*) {
            TRect md = m.R(d);
            OffsetRect(md, -t.origin_.X, -t.origin_.Y);
            t.IntersectClipRect(md);
        }))
        return;
    TRegion base = hasClip_ ? clip_ : TRegion(TRect{0, 0, std::max(DeviceWidth(), d.Right), std::max(DeviceHeight(), d.Bottom)});
    clip_ = base.Intersected(TRegion(d));
    hasClip_ = true;
}

void TCanvas::ExcludeClipRect(const TRect& r) {
    TRect d = LogicalToDevice(r);
    d = Normalized(d.Left, d.Top, d.Right, d.Bottom);
    if (recorder_ && CanvasPrivate::Record(*this, {}, MetaOp::Box(MetaOp::ClipExclude, d),
                                           [d](TCanvas& t, const MetaMap& m, const TRegion*) {
            TRect md = m.R(d);
            OffsetRect(md, -t.origin_.X, -t.origin_.Y);
            t.ExcludeClipRect(md);
        }))
        return;
    TRegion base = hasClip_ ? clip_ : TRegion(TRect{0, 0, DeviceWidth(), DeviceHeight()});
    if (!hasClip_ && DeviceWidth() == 0) base = TRegion(TRect{-(1 << 28), -(1 << 28), 1 << 28, 1 << 28});
    clip_ = base.Subtracted(TRegion(d));
    hasClip_ = true;
}

void TCanvas::SetOrigin(int32_t dx, int32_t dy) { origin_ = {dx, dy}; }

// ---- mapping ----

void TCanvas::SetMapMode(int32_t mode) { mapMode_ = (mode >= MM_TEXT && mode <= MM_ANISOTROPIC) ? mode : MM_TEXT; }

namespace {
// Logical units per inch of a fixed-unit map mode; 0 for the others.
int64_t FixedUnitsPerInch(int32_t mode) {
    switch (mode) {
        case MM_LOMETRIC: return 254;
        case MM_HIMETRIC: return 2540;
        case MM_LOENGLISH: return 100;
        case MM_HIENGLISH: return 1000;
        case MM_TWIPS: return 1440;
        default: return 0;
    }
}
}  // namespace

void TCanvas::SetWindowExt(int32_t cx, int32_t cy) {
    if (cx != 0 && cy != 0) windowExt_ = {cx, cy};
}

void TCanvas::SetViewportExt(int32_t cx, int32_t cy) {
    if (cx != 0 && cy != 0) viewportExt_ = {cx, cy};
}

void TCanvas::MapScale(int64_t& nx, int64_t& dx, int64_t& ny, int64_t& dy) const {
    if (mapMode_ == MM_TEXT) {
        nx = dx = ny = dy = 1;
        return;
    }
    if (int64_t units = FixedUnitsPerInch(mapMode_)) {
        // the device's pixels per inch over the unit's, y upwards
        nx = PixelsPerInch();
        ny = -nx;
        dx = dy = units;
        return;
    }
    nx = viewportExt_.cx;
    dx = windowExt_.cx;
    ny = viewportExt_.cy;
    dy = windowExt_.cy;
    if (mapMode_ == MM_ISOTROPIC) {
        // both axes take the smaller of the two scales, each keeping its direction
        long double sx = std::fabs(static_cast<long double>(nx) / dx), sy = std::fabs(static_cast<long double>(ny) / dy);
        int64_t signX = ((nx < 0) != (dx < 0)) ? -1 : 1, signY = ((ny < 0) != (dy < 0)) ? -1 : 1;
        if (sx < sy) {
            ny = signY * std::llabs(nx);
            dy = std::llabs(dx);
        } else if (sy < sx) {
            nx = signX * std::llabs(ny);
            dx = std::llabs(dy);
        }
    }
}

TPoint TCanvas::LogicalToDevice(const TPoint& p) const {
    if (mapMode_ == MM_TEXT) return {p.X - windowOrg_.X + origin_.X, p.Y - windowOrg_.Y + origin_.Y};
    int64_t nx, dx, ny, dy;
    MapScale(nx, dx, ny, dy);
    return {MulDivRound(int64_t(p.X) - windowOrg_.X, nx, dx) + origin_.X, MulDivRound(int64_t(p.Y) - windowOrg_.Y, ny, dy) + origin_.Y};
}

TPoint TCanvas::DeviceToLogical(const TPoint& p) const {
    if (mapMode_ == MM_TEXT) return {p.X - origin_.X + windowOrg_.X, p.Y - origin_.Y + windowOrg_.Y};
    int64_t nx, dx, ny, dy;
    MapScale(nx, dx, ny, dy);
    return {MulDivRound(int64_t(p.X) - origin_.X, dx, nx) + windowOrg_.X, MulDivRound(int64_t(p.Y) - origin_.Y, dy, ny) + windowOrg_.Y};
}

TRect TCanvas::LogicalToDevice(const TRect& r) const {
    TPoint a = LogicalToDevice(TPoint{r.Left, r.Top}), b = LogicalToDevice(TPoint{r.Right, r.Bottom});
    return {a.X, a.Y, b.X, b.Y};
}

TRect TCanvas::DeviceToLogical(const TRect& r) const {
    TPoint a = DeviceToLogical(TPoint{r.Left, r.Top}), b = DeviceToLogical(TPoint{r.Right, r.Bottom});
    return {a.X, a.Y, b.X, b.Y};
}

int32_t TCanvas::DevLenX(int32_t v) const {
    if (mapMode_ == MM_TEXT) return v;
    int64_t nx, dx, ny, dy;
    MapScale(nx, dx, ny, dy);
    int32_t r = std::abs(MulDivRound(v, nx, dx));
    return v < 0 ? -r : r;
}

int32_t TCanvas::DevLenY(int32_t v) const {
    if (mapMode_ == MM_TEXT) return v;
    int64_t nx, dx, ny, dy;
    MapScale(nx, dx, ny, dy);
    int32_t r = std::abs(MulDivRound(v, ny, dy));
    return v < 0 ? -r : r;
}

int32_t TCanvas::LogLenX(int32_t v) const {
    if (mapMode_ == MM_TEXT) return v;
    int64_t nx, dx, ny, dy;
    MapScale(nx, dx, ny, dy);
    int32_t r = std::abs(MulDivRound(v, dx, nx));
    return v < 0 ? -r : r;
}

int32_t TCanvas::LogLenY(int32_t v) const {
    if (mapMode_ == MM_TEXT) return v;
    int64_t nx, dx, ny, dy;
    MapScale(nx, dx, ny, dy);
    int32_t r = std::abs(MulDivRound(v, dy, ny));
    return v < 0 ? -r : r;
}

int32_t TCanvas::DevicePenWidth() const {
    int32_t w = pen_.Width();
    if (w <= 1) return 1;
    return std::max(1, std::abs(DevLenX(w)));
}

int32_t TCanvas::DeviceFontHeight() const {
    int32_t h = font_.Height();
    if (mapMode_ == MM_TEXT || h == 0) return h;
    int32_t r = std::abs(DevLenY(h));
    if (r == 0) r = 1;
    return h < 0 ? -r : r;
}

// ---- lines ----

void TCanvas::MoveTo(int32_t x, int32_t y) { penPos_ = {x, y}; }

void TCanvas::LineTo(int32_t x, int32_t y) {
    TPoint pts[2] = {penPos_, {x, y}};
    Polyline(pts, 2);
    penPos_ = {x, y};
}

void TCanvas::Polyline(const std::vector<TPoint>& points) { Polyline(points.data(), static_cast<int>(points.size())); }

void TCanvas::Polyline(const TPoint* points, int count) {
    if (count < 2) return;
    std::vector<TPoint> pts(points, points + count);
    for (auto& p : pts) p = LogicalToDevice(p);
    TRect bounds{pts[0].X, pts[0].Y, pts[0].X + 1, pts[0].Y + 1};
    for (const auto& p : pts) UnionRect(bounds, bounds, TRect{p.X, p.Y, p.X + 1, p.Y + 1});
    InflateRect(bounds, DevicePenWidth(), DevicePenWidth());
    if (recorder_ && CanvasPrivate::Record(*this, bounds, MetaOp::Poly(MetaOp::Polyline, pts),
                                           [pts](TCanvas& t, const MetaMap& m, const TRegion*) {
            std::vector<TPoint> mp;
            for (const auto& p : pts) mp.push_back({m.X(p.X) - t.origin_.X, m.Y(p.Y) - t.origin_.Y});
            t.Polyline(mp);
        }))
        return;
    if (pen_.Style() == TPenStyle::psClear) return;
    Changing();
    CanvasOps ops{*this};
    if (QImage* img = Surface()) {
        auto clips = EffectiveClips(*this, img->width(), img->height());
        Coverage cov(CanvasOps::VisibleBox(bounds, clips));
        if (!cov.Empty()) {
            LineStyle style(pen_, DevicePenWidth());
            for (size_t i = 0; i + 1 < pts.size(); ++i)
                StepLine(cov, style, pts[i].X, pts[i].Y, pts[i + 1].X, pts[i + 1].Y, false);
            ops.Apply(*img, clips, cov);
        }
        SurfaceChanged();
    } else if (QPainter* p = VectorOutput()) {
        p->save();
        SetVectorClip(*p, *this);
        p->setPen(ToQPen(pen_));
        QPolygonF poly;
        for (const auto& pt : pts) poly << QPointF(pt.X + 0.5, pt.Y + 0.5);
        p->drawPolyline(poly);
        p->restore();
    }
    Changed();
}

// ---- shapes ----

void TCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    TRect r = LogicalToDevice(Normalized(x1, y1, x2, y2));
    r = Normalized(r.Left, r.Top, r.Right, r.Bottom);
    if (recorder_ && CanvasPrivate::Record(*this, r, MetaOp::Box(MetaOp::Rectangle, r),
                                           [r](TCanvas& t, const MetaMap& m, const TRegion*) {
            TRect d = m.R(r);
            t.Rectangle(d.Left - t.origin_.X, d.Top - t.origin_.Y, d.Right - t.origin_.X, d.Bottom - t.origin_.Y);
        }))
        return;
    if (r.IsEmpty()) return;
    Changing();
    if (QImage* img = Surface()) {
        auto clips = EffectiveClips(*this, img->width(), img->height());
        const BrushSource brush(brush_);
        const bool thinPen = pen_.Style() != TPenStyle::psClear && DevicePenWidth() == 1 && r.Width() > 1 && r.Height() > 1;
        // A solid brush in the copy mode under a pen without gaps (or no pen) paints each pixel
        // once, in one of two colours: the inside is filled row by row and the edges are drawn
        // as for an outline, instead of masking and walking the whole box (a page-sized preview
        // background costs a mask of its size otherwise).
        const bool solidFill = brush.kind == BrushSource::Solid && PenModeToRop2(pen_.Mode()) == 13 &&
                               (pen_.Style() == TPenStyle::psClear || (thinPen && !LineStyle(pen_, 1).dashes));
        const bool outlineOnly = thinPen && brush.kind == BrushSource::None;
        if (solidFill) {
            const TRect inner = pen_.Style() == TPenStyle::psClear ? TRect{r.Left, r.Top, r.Right - 1, r.Bottom - 1}
                                                                   : TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
            FillSolid(*img, clips, inner, ToPixel(brush.rgb) | kOpaque);
        }
        if (outlineOnly || (solidFill && thinPen)) {
            // Four thin edges instead of the whole box: XOR bands over large areas stay cheap.
            LineStyle style(pen_, DevicePenWidth());
            TPoint c[5] = {{r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}, {r.Left, r.Top}};
            for (int i = 0; i < 4; ++i) {
                TRect edge = Normalized(c[i].X, c[i].Y, c[i + 1].X, c[i + 1].Y);
                ++edge.Right;
                ++edge.Bottom;
                Coverage cov(CanvasOps::VisibleBox(edge, clips));
                StepLine(cov, style, c[i].X, c[i].Y, c[i + 1].X, c[i + 1].Y, false);
                CanvasOps{*this}.Apply(*img, clips, cov);
            }
        }
        if (solidFill || outlineOnly) {
            SurfaceChanged();
            Changed();
            return;
        }
        Coverage cov(CanvasOps::VisibleBox(r, clips));
        if (!cov.Empty()) {
            const int w = DevicePenWidth();
            TRect inner;
            if (pen_.Style() == TPenStyle::psClear) {
                inner = {r.Left, r.Top, r.Right - 1, r.Bottom - 1};
            } else if (w == 1) {
                LineStyle style(pen_, DevicePenWidth());
                TPoint c[5] = {{r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}, {r.Left, r.Top}};
                for (int i = 0; i < 4; ++i) StepLine(cov, style, c[i].X, c[i].Y, c[i + 1].X, c[i + 1].Y, false);
                // a rectangle one pixel wide or high has no inside and its lines retrace
                if (r.Width() == 1 || r.Height() == 1)
                    for (int32_t y = cov.box.Top; y < cov.box.Bottom; ++y)
                        for (int32_t x = cov.box.Left; x < cov.box.Right; ++x) cov.Pen(x, y);
                inner = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
            } else {
                // Only the visible part of the frame is walked (the box lies inside r).
                for (int32_t y = cov.box.Top; y < cov.box.Bottom; ++y)
                    for (int32_t x = cov.box.Left; x < cov.box.Right; ++x)
                        if (x < r.Left + w || x >= r.Right - w || y < r.Top + w || y >= r.Bottom - w) cov.Pen(x, y);
                inner = {r.Left + w, r.Top + w, r.Right - w, r.Bottom - w};
            }
            TRect vis;
            if (IntersectRect(vis, inner, cov.box))
                for (int32_t y = vis.Top; y < vis.Bottom; ++y)
                    for (int32_t x = vis.Left; x < vis.Right; ++x) cov.Brush(x, y);
            CanvasOps{*this}.Apply(*img, clips, cov);
        }
        SurfaceChanged();
    } else if (QPainter* p = VectorOutput()) {
        p->save();
        SetVectorClip(*p, *this);
        p->setPen(Qt::NoPen);
        p->setBrush(ToQBrush(brush_));
        p->drawRect(ToQRect(r));
        if (pen_.Style() != TPenStyle::psClear) {
            QPen qp = ToQPen(pen_);
            double hw = DevicePenWidth() / 2.0;
            p->setPen(qp);
            p->setBrush(Qt::NoBrush);
            p->drawRect(QRectF(r.Left + hw, r.Top + hw, r.Width() - 2 * hw, r.Height() - 2 * hw));
        }
        p->restore();
    }
    Changed();
}

namespace {

void DrawRoundShape(TCanvas& c, CanvasOps ops, QImage* img, QPainter* vp, const TRect& r, const QPainterPath& path,
                    const TCanvas& state, int penWidth) {
    if (img) {
        auto clips = EffectiveClips(c, img->width(), img->height());
        TRect vis = CanvasOps::VisibleBox(r, clips);
        if (vis.IsEmpty()) return;
        Coverage cov = state.Pen().Style() != TPenStyle::psClear ? OutlinedArea(path, r, vis, penWidth) : AreaMask(path, vis);
        ops.Apply(*img, clips, cov);
    } else if (vp) {
        vp->save();
        SetVectorClip(*vp, c);
        vp->setPen(Qt::NoPen);
        vp->setBrush(ToQBrush(state.Brush()));
        vp->drawPath(path);
        if (state.Pen().Style() != TPenStyle::psClear) {
            QPen qp = ToQPen(state.Pen());
            qp.setWidth(penWidth);
            vp->setPen(qp);
            vp->setBrush(Qt::NoBrush);
            double hw = penWidth / 2.0;
            QRectF inner(r.Left + hw, r.Top + hw, r.Width() - 2 * hw, r.Height() - 2 * hw);
            QTransform t;
            t.translate(inner.center().x(), inner.center().y());
            t.scale(r.Width() > 0 ? inner.width() / r.Width() : 1, r.Height() > 0 ? inner.height() / r.Height() : 1);
            t.translate(-(r.Left + r.Width() / 2.0), -(r.Top + r.Height() / 2.0));
            vp->drawPath(t.map(path));
        }
        vp->restore();
    }
}

}  // namespace

void TCanvas::RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
    TRect r = LogicalToDevice(Normalized(x1, y1, x2, y2));
    r = Normalized(r.Left, r.Top, r.Right, r.Bottom);
    if (recorder_ && CanvasPrivate::Record(*this, r,
                                           MetaOp::Box(MetaOp::RoundRect, r).With({std::abs(DevLenX(x3)), std::abs(DevLenY(y3))}, {}),
                                           [r, x3, y3](TCanvas& t, const MetaMap& m, const TRegion*) {
            TRect d = m.R(r);
            t.RoundRect(d.Left - t.origin_.X, d.Top - t.origin_.Y, d.Right - t.origin_.X, d.Bottom - t.origin_.Y,
                        m.LX(x3), m.LY(y3));
        }))
        return;
    if (r.IsEmpty()) return;
    Changing();
    QPainterPath path;
    double rx = std::min(std::abs(DevLenX(x3)), r.Width()) / 2.0, ry = std::min(std::abs(DevLenY(y3)), r.Height()) / 2.0;
    path.addRoundedRect(QRectF(r.Left, r.Top, r.Width(), r.Height()), rx, ry);
    QImage* img = Surface();
    DrawRoundShape(*this, CanvasOps{*this}, img, img ? nullptr : VectorOutput(), r, path, *this, DevicePenWidth());
    if (img) SurfaceChanged();
    Changed();
}

void TCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    TRect r = LogicalToDevice(Normalized(x1, y1, x2, y2));
    r = Normalized(r.Left, r.Top, r.Right, r.Bottom);
    if (recorder_ && CanvasPrivate::Record(*this, r, MetaOp::Box(MetaOp::Ellipse, r),
                                           [r](TCanvas& t, const MetaMap& m, const TRegion*) {
            TRect d = m.R(r);
            t.Ellipse(d.Left - t.origin_.X, d.Top - t.origin_.Y, d.Right - t.origin_.X, d.Bottom - t.origin_.Y);
        }))
        return;
    if (r.IsEmpty()) return;
    Changing();
    QPainterPath path;
    path.addEllipse(QRectF(r.Left, r.Top, r.Width(), r.Height()));
    QImage* img = Surface();
    DrawRoundShape(*this, CanvasOps{*this}, img, img ? nullptr : VectorOutput(), r, path, *this, DevicePenWidth());
    if (img) SurfaceChanged();
    Changed();
}

void TCanvas::Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4) {
    ArcShape(0, x1, y1, x2, y2, x3, y3, x4, y4);
}
void TCanvas::Chord(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4) {
    ArcShape(1, x1, y1, x2, y2, x3, y3, x4, y4);
}
void TCanvas::Pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4) {
    ArcShape(2, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TCanvas::ArcShape(int kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4) {
    TRect r = LogicalToDevice(Normalized(x1, y1, x2, y2));
    r = Normalized(r.Left, r.Top, r.Right, r.Bottom);
    const TPoint p3 = LogicalToDevice(TPoint{x3, y3}), p4 = LogicalToDevice(TPoint{x4, y4});
    if (recorder_ && CanvasPrivate::Record(*this, r,
                                           MetaOp::Box(kind == 0 ? MetaOp::Arc : kind == 1 ? MetaOp::Chord : MetaOp::Pie, r).With(p3, p4),
                                           [kind, r, p3, p4](TCanvas& t, const MetaMap& m, const TRegion*) {
            TRect d = m.R(r);
            TPoint a = m.P(p3), b = m.P(p4);
            t.ArcShape(kind, d.Left, d.Top, d.Right, d.Bottom, a.X, a.Y, b.X, b.Y);
        }))
        return;
    if (r.IsEmpty()) return;
    Changing();
    // Angles in the ellipse's own terms (as if it were a circle), counter-clockwise on screen.
    const double cx = r.Left + r.Width() / 2.0, cy = r.Top + r.Height() / 2.0;
    const double ea = r.Width() / 2.0, eb = r.Height() / 2.0;
    auto angleOf = [&](double x, double y) {
        double deg = std::atan2(-(y - cy) / eb, (x - cx) / ea) * 180.0 / M_PI;
        return deg < 0 ? deg + 360.0 : deg;
    };
    const double start = angleOf(p3.X, p3.Y);
    double sweep = angleOf(p4.X, p4.Y) - start;
    while (sweep <= 1e-9) sweep += 360.0;
    const QRectF box(r.Left, r.Top, r.Width(), r.Height());
    QPainterPath path;
    if (kind == 2) {
        path.moveTo(cx, cy);
        path.arcTo(box, start, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(box, start);
        path.arcTo(box, start, sweep);
        if (kind == 1) path.closeSubpath();
    }
    QImage* img = Surface();
    if (kind != 0) {
        DrawRoundShape(*this, CanvasOps{*this}, img, img ? nullptr : VectorOutput(), r, path, *this, DevicePenWidth());
    } else if (img && pen_.Style() != TPenStyle::psClear) {
        // the pixels of the whole ellipse's outline that lie within the sweep
        auto clips = EffectiveClips(*this, img->width(), img->height());
        TRect vis = CanvasOps::VisibleBox(r, clips);
        if (!vis.IsEmpty()) {
            QPainterPath whole;
            whole.addEllipse(box);
            Coverage cov = OutlinedArea(whole, r, vis, DevicePenWidth());
            for (int32_t y = cov.box.Top; y < cov.box.Bottom; ++y)
                for (int32_t x = cov.box.Left; x < cov.box.Right; ++x) {
                    uint8_t& v = cov.At(x, y);
                    if (v == 3) v = 0;  // the inside is not drawn
                    if (v != 1) continue;
                    double off = angleOf(x + 0.5, y + 0.5) - start;
                    while (off < 0) off += 360.0;
                    if (off > sweep) v = 0;
                }
            CanvasOps{*this}.Apply(*img, clips, cov);
        }
    } else if (QPainter* p = VectorOutput(); p && !img) {
        p->save();
        SetVectorClip(*p, *this);
        QPen qp = ToQPen(pen_);
        qp.setWidth(DevicePenWidth());
        p->setPen(qp);
        p->setBrush(Qt::NoBrush);
        p->drawPath(path);
        p->restore();
    }
    if (img) SurfaceChanged();
    Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& points) { Polygon(points.data(), static_cast<int>(points.size())); }

void TCanvas::Polygon(const TPoint* points, int count) {
    if (count < 2) return;
    std::vector<TPoint> pts(points, points + count);
    for (auto& p : pts) p = LogicalToDevice(p);
    TRect bounds{pts[0].X, pts[0].Y, pts[0].X + 1, pts[0].Y + 1};
    for (const auto& p : pts) UnionRect(bounds, bounds, TRect{p.X, p.Y, p.X + 1, p.Y + 1});
    InflateRect(bounds, DevicePenWidth(), DevicePenWidth());
    if (recorder_ && CanvasPrivate::Record(*this, bounds, MetaOp::Poly(MetaOp::Polygon, pts),
                                           [pts](TCanvas& t, const MetaMap& m, const TRegion*) {
            std::vector<TPoint> mp;
            for (const auto& p : pts) mp.push_back({m.X(p.X) - t.origin_.X, m.Y(p.Y) - t.origin_.Y});
            t.Polygon(mp);
        }))
        return;
    Changing();
    QPolygonF poly;
    for (const auto& p : pts) poly << QPointF(p.X, p.Y);
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(poly);
    path.closeSubpath();
    if (QImage* img = Surface()) {
        auto clips = EffectiveClips(*this, img->width(), img->height());
        TRect vis = CanvasOps::VisibleBox(bounds, clips);
        if (!vis.IsEmpty()) {
            Coverage fill = AreaMask(path, vis);
            Coverage cov(vis);
            if (pen_.Style() != TPenStyle::psClear) {
                LineStyle style(pen_, DevicePenWidth());
                for (size_t i = 0; i < pts.size(); ++i) {
                    const auto& a = pts[i];
                    const auto& b = pts[(i + 1) % pts.size()];
                    StepLine(cov, style, a.X, a.Y, b.X, b.Y, false);
                }
            }
            for (size_t i = 0; i < cov.m.size(); ++i)
                if (cov.m[i] == 0 && fill.m[i] == 3) cov.m[i] = 3;
            CanvasOps{*this}.Apply(*img, clips, cov);
        }
        SurfaceChanged();
    } else if (QPainter* p = VectorOutput()) {
        p->save();
        SetVectorClip(*p, *this);
        p->setPen(ToQPen(pen_));
        p->setBrush(ToQBrush(brush_));
        p->drawPath(path.translated(0.5, 0.5));
        p->restore();
    }
    Changed();
}

// ---- rectangles with the brush ----

void TCanvas::FillRect(const TRect& rc) {
    TRect r = LogicalToDevice(rc);
    r = Normalized(r.Left, r.Top, r.Right, r.Bottom);
    if (recorder_ && CanvasPrivate::Record(*this, r, MetaOp::Box(MetaOp::PatBlt, r, uint32_t(cmPatCopy)),
                                           [r](TCanvas& t, const MetaMap& m, const TRegion*) {
            TRect d = m.R(r);
            OffsetRect(d, -t.origin_.X, -t.origin_.Y);
            t.FillRect(d);
        }))
        return;
    if (r.IsEmpty() || (brush_.Style() == TBrushStyle::bsClear && !brush_.Bitmap())) return;
    Changing();
    if (QImage* img = Surface()) {
        auto clips = EffectiveClips(*this, img->width(), img->height());
        Rows rows(*img);
        BrushSource brush(brush_);
        if (brush.kind == BrushSource::Solid) {
            uint32_t px = ToPixel(brush.rgb);
            for (const auto& clip : clips) {
                TRect v;
                if (!IntersectRect(v, clip, r)) continue;
                for (int32_t y = v.Top; y < v.Bottom; ++y) {
                    uint32_t* row = rows[y];
                    std::fill(row + v.Left, row + v.Right, px);
                }
            }
        } else {
            Coverage cov(CanvasOps::VisibleBox(r, clips));
            std::fill(cov.m.begin(), cov.m.end(), 3);
            ApplyCoverage(*img, clips, cov, 0, false, 0, &brush, 13);
        }
        SurfaceChanged();
    } else if (QPainter* p = VectorOutput()) {
        p->save();
        SetVectorClip(*p, *this);
        p->fillRect(ToQRect(r), ToQBrush(brush_));
        p->restore();
    }
    Changed();
}

void TCanvas::FrameRect(const TRect& rc) {
    TRect r = Normalized(rc.Left, rc.Top, rc.Right, rc.Bottom);
    if (r.IsEmpty()) return;
    FillRect({r.Left, r.Top, r.Right, r.Top + 1});
    FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
    FillRect({r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1});
    FillRect({r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1});
}

void TCanvas::InvertRect(const TRect& rc) {
    TRect r = Normalized(rc.Left, rc.Top, rc.Right, rc.Bottom);
    PatBlt(r.Left, r.Top, r.Width(), r.Height(), cmDstInvert);
}

void TCanvas::DrawFocusRect(const TRect& rc) {
    TRect r = LogicalToDevice(rc);
    r = Normalized(r.Left, r.Top, r.Right, r.Bottom);
    if (recorder_ && CanvasPrivate::Record(*this, r, MetaOp{}, [r](TCanvas& t, const MetaMap& m, const TRegion*) {
            TRect d = m.R(r);
            OffsetRect(d, -t.origin_.X, -t.origin_.Y);
            t.DrawFocusRect(d);
        }))
        return;
    if (r.IsEmpty()) return;
    Changing();
    if (QImage* img = Surface()) {
        auto clips = EffectiveClips(*this, img->width(), img->height());
        // every other pixel of the frame, aligned to the device's pixel grid
        const TRect edges[4] = {{r.Left, r.Top, r.Right, r.Top + 1},
                                {r.Left, r.Bottom - 1, r.Right, r.Bottom},
                                {r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1},
                                {r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1}};
        for (int i = 0; i < 4; ++i) {
            if ((i == 1 && r.Height() == 1) || (i == 3 && r.Width() == 1)) continue;  // same line twice
            Coverage cov(CanvasOps::VisibleBox(edges[i], clips));
            for (int32_t y = cov.box.Top; y < cov.box.Bottom; ++y)
                for (int32_t x = cov.box.Left; x < cov.box.Right; ++x)
                    if (((x + y) & 1) == 0) cov.At(x, y) = 1;
            ApplyCoverage(*img, clips, cov, ToPixel(0xFFFFFF), false, 0, nullptr, 7);
        }
        SurfaceChanged();
    }
    Changed();
}

void TCanvas::PatBlt(int32_t x, int32_t y, int32_t width, int32_t height, TCopyMode rop) {
    TRect r = LogicalToDevice(Normalized(x, y, x + width, y + height));
    r = Normalized(r.Left, r.Top, r.Right, r.Bottom);
    if (recorder_ && CanvasPrivate::Record(*this, r, MetaOp::Box(MetaOp::PatBlt, r, uint32_t(rop)),
                                           [r, rop](TCanvas& t, const MetaMap& m, const TRegion*) {
            TRect d = m.R(r);
            t.PatBlt(d.Left - t.origin_.X, d.Top - t.origin_.Y, d.Width(), d.Height(), rop);
        }))
        return;
    if (r.IsEmpty()) return;
    Changing();
    unsigned op = (static_cast<uint32_t>(rop) >> 16) & 0xFF;
    if (QImage* img = Surface()) {
        auto clips = EffectiveClips(*this, img->width(), img->height());
        Rows rows(*img);
        BrushSource brush(brush_);
        for (const auto& clip : clips) {
            TRect v;
            if (!IntersectRect(v, clip, r)) continue;
            for (int32_t yy = v.Top; yy < v.Bottom; ++yy) {
                uint32_t* row = rows[yy];
                for (int32_t xx = v.Left; xx < v.Right; ++xx) {
                    uint32_t d = row[xx];
                    row[xx] = Rop3(op, brush.PatternAt(xx, yy), d, d);
                }
            }
        }
        SurfaceChanged();
    } else if (QPainter* p = VectorOutput()) {
        // A page has no pixels to combine with: the pattern and constant operations paint.
        p->save();
        SetVectorClip(*p, *this);
        if (op == 0xF0) p->fillRect(ToQRect(r), ToQBrush(brush_));
        else if (op == 0x00) p->fillRect(ToQRect(r), Qt::black);
        else if (op == 0xFF) p->fillRect(ToQRect(r), Qt::white);
        p->restore();
    }
    Changed();
}

void TCanvas::FloodFill(int32_t x, int32_t y, TColor color, TFillStyle style) {
    {
        TPoint d = LogicalToDevice(TPoint{x, y});
        x = d.X;
        y = d.Y;
    }
    if (recorder_) return;  // depends on the pixels below; not recordable
    QImage* img = Surface();
    if (!img || x < 0 || y < 0 || x >= img->width() || y >= img->height()) return;
    auto clips = EffectiveClips(*this, img->width(), img->height());
    bool inClip = false;
    for (const auto& c : clips) inClip = inClip || c.Contains(x, y);
    if (!inClip) return;
    Changing();
    const uint32_t ref = ToPixel(ColorToDeviceRGB(color)) & 0xFFFFFF;
    auto pixel = [&](int32_t px, int32_t py) { return reinterpret_cast<const uint32_t*>(img->constScanLine(py))[px] & 0xFFFFFF; };
    auto fillable = [&](int32_t px, int32_t py) {
        uint32_t v = pixel(px, py);
        return style == TFillStyle::fsSurface ? v == ref : v != ref;
    };
    if (!fillable(x, y)) {
        Changed();
        return;
    }
    Coverage cov(TRect{0, 0, img->width(), img->height()});
    std::vector<TPoint> stack{{x, y}};
    while (!stack.empty()) {
        TPoint p = stack.back();
        stack.pop_back();
        if (cov.At(p.X, p.Y) || !fillable(p.X, p.Y)) continue;
        int32_t l = p.X, r = p.X;
        while (l > 0 && !cov.At(l - 1, p.Y) && fillable(l - 1, p.Y)) --l;
        while (r + 1 < img->width() && !cov.At(r + 1, p.Y) && fillable(r + 1, p.Y)) ++r;
        for (int32_t i = l; i <= r; ++i) {
            cov.At(i, p.Y) = 3;
            if (p.Y > 0) stack.push_back({i, p.Y - 1});
            if (p.Y + 1 < img->height()) stack.push_back({i, p.Y + 1});
        }
    }
    BrushSource brush(brush_);
    ApplyCoverage(*img, clips, cov, 0, false, 0, &brush, 13);
    SurfaceChanged();
    Changed();
}

bool TCanvas::DrawEdge(TRect& rc, uint32_t edge, uint32_t flags) {
    TRect r = rc;
    TBrush saved(brush_);
    auto band = [&](TColor topLeft, TColor bottomRight) {
        if (r.IsEmpty()) return;
        // Top and left lines run to the far corner minus one; bottom and right lines cover
        // the full length, as the classic edges do.
        if (flags & BF_BOTTOM) {
            brush_.SetColor(bottomRight);
            FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
        }
        if (flags & BF_RIGHT) {
            brush_.SetColor(bottomRight);
            FillRect({r.Right - 1, r.Top, r.Right, r.Bottom});
        }
        if (flags & BF_TOP) {
            brush_.SetColor(topLeft);
            FillRect({r.Left, r.Top, r.Right - ((flags & BF_RIGHT) ? 1 : 0), r.Top + 1});
        }
        if (flags & BF_LEFT) {
            brush_.SetColor(topLeft);
            FillRect({r.Left, r.Top, r.Left + 1, r.Bottom - ((flags & BF_BOTTOM) ? 1 : 0)});
        }
        if (flags & BF_LEFT) ++r.Left;
        if (flags & BF_TOP) ++r.Top;
        if (flags & BF_RIGHT) --r.Right;
        if (flags & BF_BOTTOM) --r.Bottom;
    };
    uint32_t outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
    if (flags & (BF_FLAT | BF_MONO)) {
        TColor c = (flags & BF_MONO) ? clWindowFrame : clBtnShadow;
        if (outer) band(c, c);
        if (inner) band((flags & BF_MONO) ? clWindow : clBtnFace, (flags & BF_MONO) ? clWindow : clBtnFace);
    } else {
        bool soft = (flags & BF_SOFT) != 0;
        if (outer == BDR_RAISEDOUTER) band(soft ? clBtnHighlight : cl3DLight, cl3DDkShadow);
        else if (outer == BDR_SUNKENOUTER) band(soft ? cl3DDkShadow : clBtnShadow, clBtnHighlight);
        if (inner == BDR_RAISEDINNER) band(soft ? cl3DLight : clBtnHighlight, clBtnShadow);
        else if (inner == BDR_SUNKENINNER) band(soft ? clBtnShadow : cl3DDkShadow, cl3DLight);
    }
    if ((flags & BF_MIDDLE) && !r.IsEmpty()) {
        brush_.SetColor((flags & BF_MONO) ? clWindow : clBtnFace);
        FillRect(r);
    }
    brush_.Assign(saved);
    if (flags & BF_ADJUST) rc = r;
    return true;
}

// ---- pixels ----

TColor TCanvas::Pixels(int32_t x, int32_t y) const {
    {
        TPoint d = LogicalToDevice(TPoint{x, y});
        x = d.X;
        y = d.Y;
    }
    const QImage* img = SurfaceForReading();
    if (!img || x < 0 || y < 0 || x >= img->width() || y >= img->height()) return clNone;
    return FromPixel(reinterpret_cast<const uint32_t*>(img->constScanLine(y))[x]);
}

void TCanvas::SetPixel(int32_t x, int32_t y, TColor color) {
    {
        TPoint d = LogicalToDevice(TPoint{x, y});
        x = d.X;
        y = d.Y;
    }
    if (recorder_ && CanvasPrivate::Record(*this, {x, y, x + 1, y + 1},
                                           MetaOp::Box(MetaOp::Pixel, {x, y, x + 1, y + 1}, uint32_t(color)),
                                           [x, y, color](TCanvas& t, const MetaMap& m, const TRegion*) {
            TRect d = m.R({x, y, x + 1, y + 1});
            TBrush saved(t.brush_);
            t.brush_.SetBitmap(nullptr);
            t.brush_.SetStyle(TBrushStyle::bsSolid);
            t.brush_.SetColor(color);
            OffsetRect(d, -t.origin_.X, -t.origin_.Y);
            if (d.Width() <= 1 && d.Height() <= 1) t.SetPixel(d.Left, d.Top, color);
            else t.FillRect(d);
            t.brush_.Assign(saved);
        }))
        return;
    if (QImage* img = Surface()) {
        if (x < 0 || y < 0 || x >= img->width() || y >= img->height()) return;
        if (hasClip_ && !clip_.Contains(x, y)) return;
        Changing();
        reinterpret_cast<uint32_t*>(img->scanLine(y))[x] = ToPixel(ColorToDeviceRGB(color));
        SurfaceChanged();
        Changed();
    } else if (QPainter* p = VectorOutput()) {
        p->save();
        SetVectorClip(*p, *this);
        p->fillRect(QRect(x, y, 1, 1), ToQColor(color));
        p->restore();
    }
}

// ---- text ----

namespace {

// The advance of byte i of a line of text: a break shows as a blank, and the LF of a CR LF
// pair as nothing, the pair being one break.
int32_t AdvanceInLine(const CanvasOps& ops, const std::string& text, size_t i) {
    if (text[i] == '\n' && i > 0 && text[i - 1] == '\r') return 0;
    return ops.Advance(IsBreakInLine(text[i]) ? uint8_t(' ') : static_cast<uint8_t>(text[i]));
}

}  // namespace

int32_t TCanvas::CharWidth(uint8_t ch) const { return CanvasOps{const_cast<TCanvas&>(*this)}.Advance(ch); }

std::vector<int32_t> TCanvas::CharAdvances(const std::string& text) const {
    CanvasOps ops{const_cast<TCanvas&>(*this)};
    std::vector<int32_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) out.push_back(AdvanceInLine(ops, text, i));
    return out;
}

int32_t TCanvas::TextWidth(const std::string& text) const {
    CanvasOps ops{const_cast<TCanvas&>(*this)};
    return LogLenX(HoldsBreakInLine(text) ? ops.DevWidth(LineBreaksAsBlanks(text)) : ops.DevWidth(text));
}

int32_t TCanvas::TextHeight(const std::string&) const { return TextMetrics().tmHeight; }

TSize TCanvas::TextExtent(const std::string& text) const { return {TextWidth(text), TextHeight(text)}; }

TTextMetric TCanvas::TextMetrics() const { return CanvasOps{const_cast<TCanvas&>(*this)}.LogicalMetrics(); }

bool TCanvas::GetCharABCWidths(uint8_t first, uint8_t last, TABC* abc) const {
    if (!abc || first > last) return false;
    CanvasOps ops{const_cast<TCanvas&>(*this)};
    ops.Metrics();
    const auto& table = ops.ABCWidths();
    for (int i = first; i <= last; ++i) {
        TABC r = table[static_cast<size_t>(i)];
        if (mapMode_ != MM_TEXT) {
            r.abcA = LogLenX(r.abcA);
            r.abcB = LogLenX(r.abcB);
            r.abcC = LogLenX(r.abcC);
        }
        abc[i - first] = r;
    }
    return true;
}

TSize TCanvas::GetTextExtentExPoint(const std::string& text, int32_t maxExtent, int32_t* fit,
                                    std::vector<int32_t>* dx) const {
    CanvasOps ops{const_cast<TCanvas&>(*this)};
    int32_t w = 0, n = 0;
    bool fitting = true;
    if (dx) dx->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        w += AdvanceInLine(ops, text, i);
        if (fitting && maxExtent >= 0 && w > maxExtent) fitting = false;
        if (fitting) ++n;
        if (dx) dx->push_back(w);
    }
    if (fit) *fit = maxExtent < 0 ? static_cast<int32_t>(text.size()) : n;
    return {w, TextMetrics().tmHeight};
}

int32_t TCanvas::TextFit(const std::string& text, int32_t maxWidth, std::vector<int32_t>* fitWidths) const {
    CanvasOps ops{const_cast<TCanvas&>(*this)};
    int32_t w = 0, n = 0;
    if (fitWidths) fitWidths->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        int32_t a = AdvanceInLine(ops, text, i);
        if (w + a > maxWidth) break;
        w += a;
        ++n;
        if (fitWidths) fitWidths->push_back(w);
    }
    return n;
}

int32_t FittingPrefixLength(const TCanvas& canvas, const std::string& text, int32_t maxWidth) {
    auto fits = [&](size_t n) { return canvas.TextWidth(text.substr(0, n)) <= maxWidth; };
    if (fits(text.size())) return static_cast<int32_t>(text.size());
    if (!fits(0)) return 0;
    size_t fitting = 0, tooWide = text.size();
    for (size_t step = 1;; step *= 2) {
        const size_t next = std::min(text.size(), fitting + step);
        if (!fits(next)) {
            tooWide = next;
            break;
        }
        fitting = next;
    }
    while (tooWide - fitting > 1) {
        const size_t mid = fitting + (tooWide - fitting) / 2;
        (fits(mid) ? fitting : tooWide) = mid;
    }
    return static_cast<int32_t>(fitting);
}

void TCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
    bool opaque = brush_.Style() == TBrushStyle::bsSolid;
    ExtTextOut(x, y, opaque ? uint32_t(ETO_OPAQUE) : 0u, nullptr, text, nullptr);
    if (!(textAlign_ & TA_UPDATECP)) penPos_ = {x + TextWidth(text), y};
}

void TCanvas::TextRect(const TRect& r, int32_t x, int32_t y, const std::string& text) {
    uint32_t options = ETO_CLIPPED;
    if (brush_.Style() != TBrushStyle::bsClear) options |= ETO_OPAQUE;
    ExtTextOut(x, y, options, &r, text, nullptr);
}

void TCanvas::ExtTextOut(int32_t x, int32_t y, uint32_t options, const TRect* rect, const std::string& text,
                         const int32_t* dx) {
    if (HoldsBreakInLine(text)) {
        // No break shows as a glyph of its own (a box, or nothing at all between two words):
        // laid out here, each is one blank, as TextWidth measures it; at the caller's advances,
        // each byte of a break is a blank at its advance.
        if (!dx) return ExtTextOut(x, y, options, rect, LineBreaksAsBlanks(text), nullptr);
        std::string blanks = text;
        std::replace_if(blanks.begin(), blanks.end(), IsBreakInLine, ' ');
        return ExtTextOut(x, y, options, rect, blanks, dx);
    }
    CanvasOps ops{*this};
    // Advances in surface pixels: given ones (logical) through the mapping, else the font's.
    std::vector<int32_t> advances;
    advances.reserve(text.size());
    if (dx) {
        int64_t acc = 0;
        int32_t prev = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            acc += dx[i];
            int32_t at = DevLenX(static_cast<int32_t>(std::clamp<int64_t>(acc, INT32_MIN, INT32_MAX)));
            advances.push_back(at - prev);
            prev = at;
        }
    } else {
        ops.DevAdvances(text, advances);
    }
    int32_t width = 0;
    for (int32_t a : advances) width += a;
    const TTextMetric& tm = ops.Metrics().tm;

    // Reference point (on the surface) to the top-left corner of the text.
    TPoint ref = LogicalToDevice((textAlign_ & TA_UPDATECP) ? penPos_ : TPoint{x, y});
    int32_t left = ref.X, top = ref.Y;
    uint32_t h = textAlign_ & TA_CENTER;
    if (h == TA_CENTER) left = ref.X - width / 2;
    else if (h == TA_RIGHT) left = ref.X - width;
    uint32_t v = textAlign_ & TA_BASELINE;
    if (v == TA_BASELINE) top = ref.Y - tm.tmAscent;
    else if (v == TA_BOTTOM) top = ref.Y - tm.tmHeight;
    if (textAlign_ & TA_UPDATECP) {
        if (h == TA_LEFT) penPos_.X += LogLenX(width);
        else if (h == TA_RIGHT) penPos_.X -= LogLenX(width);
    }
    // The background: the given rectangle with ETO_OPAQUE, else the text cell when the brush
    // is solid (opaque background mode).
    TRect cell{left, top, left + width, top + tm.tmHeight};
    std::optional<TRect> clipRect, opaqueRect;
    if (rect) {
        TRect rr = LogicalToDevice(*rect);
        rr = Normalized(rr.Left, rr.Top, rr.Right, rr.Bottom);
        if (options & ETO_CLIPPED) clipRect = rr;
        if (options & ETO_OPAQUE) opaqueRect = rr;
    } else if ((options & ETO_OPAQUE) && brush_.Style() == TBrushStyle::bsSolid) {
        opaqueRect = cell;
    }
    TRect bounds = cell;
    if (opaqueRect) UnionRect(bounds, bounds, *opaqueRect);
    if (clipRect) IntersectRect(bounds, bounds, *clipRect);

    // the operation a recording keeps (made only while recording)
    auto recordedText = [&] {
        MetaOp textOp = MetaOp::Box(MetaOp::Text, {});
        textOp.at = {left, top};
        textOp.text = text;
        textOp.advances = advances;
        if (clipRect || opaqueRect) {
            textOp.clipRect = clipRect ? *clipRect : *opaqueRect;
            textOp.options = (clipRect ? uint32_t(ETO_CLIPPED) : 0u) | (opaqueRect ? uint32_t(ETO_OPAQUE) : 0u);
        }
        return textOp;
    };
    if (recorder_ && CanvasPrivate::Record(*this, bounds, recordedText(),
                              [left, top, clipRect, opaqueRect, text, advances](
                                  TCanvas& t, const MetaMap& m, const TRegion*) {
                                  std::vector<int32_t> mdx;
                                  int32_t acc = 0, prev = m.X(left);
                                  for (int32_t a : advances) {
                                      acc += a;
                                      int32_t nx = m.X(left + acc);
                                      mdx.push_back(nx - prev);
                                      prev = nx;
                                  }
                                  uint32_t saved = t.textAlign_;
                                  t.textAlign_ = TA_LEFT | TA_TOP;
                                  TRect r;
                                  const TRect* rp = nullptr;
                                  uint32_t opts = 0;
                                  if (clipRect || opaqueRect) {
                                      r = m.R(clipRect ? *clipRect : *opaqueRect);
                                      OffsetRect(r, -t.origin_.X, -t.origin_.Y);
                                      rp = &r;
                                      if (clipRect) opts |= ETO_CLIPPED;
                                      if (opaqueRect) opts |= ETO_OPAQUE;
                                  }
                                  t.ExtTextOut(m.X(left) - t.origin_.X, m.Y(top) - t.origin_.Y, opts, rp, text, mdx.data());
                                  t.textAlign_ = saved;
                              }))
        return;

    Changing();
    const uint32_t bkRGB = ColorToDeviceRGB(brush_.Color());
    if (QImage* img = Surface()) {
        auto clips = EffectiveClips(*this, img->width(), img->height());
        if (clipRect) {
            std::vector<TRect> cut;
            TRect t;
            for (const auto& c : clips)
                if (IntersectRect(t, c, *clipRect)) cut.push_back(t);
            clips = std::move(cut);
        }
        if (!clips.empty()) {
            if (opaqueRect) {
                Rows rows(*img);
                uint32_t px = ToPixel(bkRGB);
                for (const auto& c : clips) {
                    TRect vv;
                    if (!IntersectRect(vv, c, *opaqueRect)) continue;
                    for (int32_t yy = vv.Top; yy < vv.Bottom; ++yy) {
                        uint32_t* row = rows[yy];
                        std::fill(row + vv.Left, row + vv.Right, px);
                    }
                }
            }
            if (!text.empty()) {
                // a painter on the rows the clip lets the text touch
                const TRect rows = ClipBounds(clips);
                std::unique_ptr<TextPainter> own;
                TextPainter* tp;
                auto& batches = TextBatches();
                auto batch = batches.empty() ? batches.end() : batches.find(this);
                if (batch != batches.end()) {
                    auto& shared = batch->second.Shared;
                    if (!shared || !shared->Covers(*img, rows.Top, rows.Bottom)) {
                        shared.reset();
                        shared = std::make_unique<TextPainter>(*img, rows.Top, rows.Bottom);
                    }
                    tp = shared.get();
                } else {
                    own = std::make_unique<TextPainter>(*img, rows.Top, rows.Bottom);
                    tp = own.get();
                }
                QPainter& p = tp->Painter;
                const int32_t dy = -rows.Top;
                const bool rotated = font_.Orientation() != 0;
                // Only the characters whose ink may reach the clip are drawn, so a long line
                // (a pasted megabyte in a cell) costs the glyphs that can show, not every glyph
                // of the line. The margin covers ink that reaches past a character's advance
                // (an italic lean, a wide glyph of another face). A double-byte text is drawn
                // whole: its pairs must not be cut.
                const std::string* shown = &text;
                const int32_t* shownAdvances = advances.data();
                int32_t shownLeft = left;
                std::string part;
                if (!rotated && !IsDBCSCharset(font_.Charset())) {
                    const int64_t margin = 2 * (int64_t(tm.tmHeight) + tm.tmMaxCharWidth);
                    const int64_t from = int64_t(rows.Left) - margin, to = int64_t(rows.Right) + margin;
                    size_t first = 0, last = 0;
                    int64_t x0 = left;
                    while (first < text.size() && x0 + advances[first] < from) x0 += advances[first++];
                    int64_t x1 = x0;
                    for (last = first; last < text.size() && x1 <= to; ++last) x1 += advances[last];
                    if (first > 0 || last < text.size()) {
                        part = text.substr(first, last - first);
                        shown = &part;
                        shownAdvances = advances.data() + first;
                        shownLeft = static_cast<int32_t>(x0);
                    }
                }
                if (clips.size() == 1 && !rotated && ops.InkInside(shownLeft, top, *shown, shownAdvances, clips.front())) {
                    // nothing drawn reaches the clip's edges: clipping would change no pixel
                    p.setClipping(false);
                } else if (clips.size() == 1) {
                    p.setClipRect(ToQRect(clips.front()).translated(0, dy));
                } else {
                    QRegion q;
                    for (const auto& r : clips) q += ToQRect(r).translated(0, dy);
                    p.setClipRegion(q);
                }
                if (rotated) {
                    p.translate(left, top + dy + tm.tmAscent);
                    p.rotate(TextRotation(font_.Orientation()));
                    p.translate(-left, -(top + dy + tm.tmAscent));
                }
                ops.PaintText(p, shownLeft, top + dy, *shown, shownAdvances, true);
                if (rotated) p.resetTransform();
            }
        }
        SurfaceChanged();
    } else if (QPainter* p = VectorPainter()) {
        // A recorded page (copies of a PDF are recorded and played again) keeps a text item per
        // character: a recording does not carry a glyph run's font.
        const bool recording = p->device() && p->device()->devType() == QInternal::Picture;
        // Placed text whose ink stays inside every clip goes out as a glyph run with no clip
        // and no saved state of its own: a clip path and a state around each short run made a
        // printed page several times the size of the text it holds.
        // Text whose characters the face has, unturned and with its ink inside every clip, goes
        // out as a glyph run at the canvas's own advances (those it was measured by) with no
        // clip and no saved state of its own: a clip path and a state around each short run
        // made a printed page several times the size of the text it holds, and laying out each
        // cell's text again cost more than writing it.
        const std::vector<TRect> regionRects = HasClipRegion() ? ClipRegion().Rects() : std::vector<TRect>();
        bool bare = !recording && font_.Orientation() == 0 && regionRects.size() <= 1 && ops.RunsAsGlyphs(text);
        if (bare && clipRect) bare = ops.InkInside(left, top, text, advances.data(), *clipRect, 2);
        if (bare && regionRects.size() == 1) bare = ops.InkInside(left, top, text, advances.data(), regionRects.front(), 2);
        if (bare) {
            if (!heldText_) heldText_ = std::make_unique<HeldText>();
            HeldText& held = *heldText_;
            if (opaqueRect) {
                TRect fill = *opaqueRect;
                if (clipRect) IntersectRect(fill, fill, *clipRect);
                if (regionRects.size() == 1) IntersectRect(fill, fill, regionRects.front());
                if (!fill.IsEmpty()) {
                    const QColor back = ToQColor(brush_.Color());
                    if (held.MeetsInk(fill)) FlushHeldText();
                    else if (held.FillColor != back) DrawHeldFills(*p, held.Fills, held.FillColor);
                    held.FillColor = back;
                    held.Fills.push_back(ToQRect(fill));
                }
            }
            // The run joins the held text when it continues its face and colour.
            const auto& m = ops.Metrics();
            const auto& glyphs = ops.GlyphIndexes(m);
            const QColor color = ToQColor(font_.Color());
            const int32_t baseline = top + tm.tmAscent;
            if (!held.Glyphs.isEmpty() && (held.Color != color || !(held.Font == m.raw))) FlushHeldText();
            held.Color = color;
            held.Font = m.raw;
            int32_t cx = left;
            TRect ink;
            for (size_t i = 0; i < text.size(); ++i) {
                const auto ch = static_cast<uint8_t>(text[i]);
                if (ch != ' ') {
                    held.Glyphs.push_back(glyphs[ch]);
                    held.Positions.push_back(QPointF(cx, baseline));
                    // the glyph's own box (the kept one has two pixels to spare on each side)
                    const FaceMetrics::Ink& k = m.ink[ch];
                    const TRect box{cx + k.Left + 2, baseline + k.Top + 2, cx + k.Right - 2, baseline + k.Bottom - 2};
                    UnionRect(ink, ink, box);
                }
                cx += advances[i];
            }
            if (!ink.IsEmpty()) held.Inks.push_back(ink);
            Changed();
            return;
        }
        FlushHeldText();
        p->save();
        SetVectorClip(*p, *this);
        // A clip that no ink comes near changes nothing on the page, and on a PDF page every
        // clip costs a saved state, a path and the pen and brush written again (a report's
        // table clips each cell's text). The margin covers a run's kerning, which may move
        // its glyphs a little from the advances measured here.
        if (clipRect) {
            TRect inner = *clipRect;
            const int32_t margin = std::max<int32_t>(2, tm.tmHeight / 4);
            InflateRect(inner, -margin, 0);
            const bool inkInside = font_.Orientation() == 0 && !inner.IsEmpty() &&
                                   ops.InkInside(left, top, text, advances.data(), inner);
            if (!inkInside) p->setClipRect(ToQRect(*clipRect), Qt::IntersectClip);
        }
        if (opaqueRect) p->fillRect(ToQRect(*opaqueRect), ToQColor(brush_.Color()));
        if (font_.Orientation() != 0) {
            p->translate(left, top + tm.tmAscent);
            p->rotate(TextRotation(font_.Orientation()));
            p->translate(-left, -(top + tm.tmAscent));
        }
        if (!dx && charExtra_ == 0) {
            // One run keeps words whole for programs that read the page's text back.
            const auto& mc = ops.Metrics();
            p->setFont(mc.qfont);
            p->setPen(ToQColor(font_.Color()));
            p->drawText(QPointF(left, top + tm.tmAscent), FontTextToQString(font_, text));
        } else {
            ops.PaintText(*p, left, top, text, advances.data(), !recording, !recording);
        }
        p->restore();
    }
    Changed();
}

namespace {

struct DrawLine {
    std::string text;  // with prefix marks removed
    int prefixAt = -1;  // byte to underline
};

DrawLine StripPrefix(const std::string& s, bool noPrefix) {
    DrawLine out;
    if (noPrefix) {
        out.text = s;
        return out;
    }
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size()) {
            ++i;
            if (s[i] != '&') out.prefixAt = static_cast<int>(out.text.size());
        } else if (s[i] == '&') {
            continue;
        }
        out.text += s[i];
    }
    return out;
}

}  // namespace

int32_t TCanvas::DrawText(const std::string& text, TRect& r, uint32_t format) {
    const TTextMetric tm = TextMetrics();
    const int32_t lineHeight = tm.tmHeight;
    std::string src = text;
    if (format & DT_EXPANDTABS) {
        std::string expanded;
        int32_t tab = 8 * std::max(1, tm.tmAveCharWidth);
        int32_t w = 0;
        for (char ch : src) {
            if (ch == '\t') {
                int32_t target = (w / tab + 1) * tab;
                while (w < target) {
                    expanded += ' ';
                    w += CharWidth(' ');
                    if (CharWidth(' ') <= 0) break;
                }
            } else {
                expanded += ch;
                w = (ch == '\r' || ch == '\n') ? 0 : w + CharWidth(static_cast<uint8_t>(ch));
            }
        }
        src = expanded;
    }
    // Split into lines.
    std::vector<std::string> paras;
    if (format & DT_SINGLELINE) {
        paras.push_back(LineBreaksAsBlanks(src));
    } else {
        std::string cur;
        for (size_t i = 0; i < src.size(); ++i) {
            if (src[i] == '\r' || src[i] == '\n') {
                paras.push_back(cur);
                cur.clear();
                if (src[i] == '\r' && i + 1 < src.size() && src[i + 1] == '\n') ++i;
            } else {
                cur += src[i];
            }
        }
        paras.push_back(cur);
    }
    const int32_t maxW = r.Width();
    std::vector<DrawLine> lines;
    for (const auto& para : paras) {
        DrawLine dl = StripPrefix(para, format & DT_NOPREFIX);
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE) || TextWidth(dl.text) <= maxW) {
            lines.push_back(dl);
            continue;
        }
        // Word wrap: break after spaces; a word longer than the line is broken where it overflows.
        const std::string& s = dl.text;
        size_t start = 0;
        while (start < s.size()) {
            size_t lastBreak = std::string::npos;
            int32_t w = 0;
            size_t i = start;
            for (; i < s.size(); ++i) {
                w += CharWidth(static_cast<uint8_t>(s[i]));
                if (w > maxW) break;
                if (s[i] == ' ') lastBreak = i;
            }
            size_t end;
            size_t next;
            if (i >= s.size()) {
                end = next = s.size();
            } else if (lastBreak != std::string::npos && lastBreak >= start) {
                end = lastBreak;
                next = lastBreak + 1;
                while (next < s.size() && s[next] == ' ') ++next;
            } else {
                // a word longer than the line stays whole and overflows it
                size_t wordEnd = s.find(' ', start);
                end = wordEnd == std::string::npos ? s.size() : wordEnd;
                next = end;
                while (next < s.size() && s[next] == ' ') ++next;
            }
            DrawLine part;
            part.text = s.substr(start, end - start);
            if (dl.prefixAt >= static_cast<int>(start) && dl.prefixAt < static_cast<int>(end)) part.prefixAt = dl.prefixAt - static_cast<int>(start);
            lines.push_back(part);
            start = next;
        }
    }
    if ((format & DT_END_ELLIPSIS) && (format & DT_SINGLELINE) && !lines.empty() && TextWidth(lines[0].text) > maxW) {
        std::string& s = lines[0].text;
        s.resize(static_cast<size_t>(FittingPrefixLength(*this, s, maxW - TextWidth("..."))));
        s += "...";
    }
    int32_t widest = 0;
    for (const auto& l : lines) widest = std::max(widest, TextWidth(l.text));
    const int32_t total = lineHeight * static_cast<int32_t>(lines.size());
    if (format & DT_CALCRECT) {
        if (!(format & DT_WORDBREAK) || widest > r.Width()) r.Right = r.Left + widest;
        r.Bottom = r.Top + total;
        return total;
    }
    int32_t y = r.Top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) y = r.Top + (r.Height() - lineHeight) / 2;
        else if (format & DT_BOTTOM) y = r.Bottom - lineHeight;
    }
    uint32_t savedAlign = textAlign_;
    textAlign_ = TA_LEFT | TA_TOP;
    bool opaque = brush_.Style() == TBrushStyle::bsSolid;
    for (const auto& l : lines) {
        int32_t w = TextWidth(l.text);
        int32_t x = r.Left;
        if (format & DT_CENTER) x = r.Left + (r.Width() - w) / 2;
        else if (format & DT_RIGHT) x = r.Right - w;
        if (!(format & DT_NOCLIP)) {
            // the background covers only the text cell, cut to r
            TRect cell{x, y, x + w, y + lineHeight};
            TRect clipR;
            IntersectRect(clipR, cell, r);
            if (opaque) {
                if (!clipR.IsEmpty()) ExtTextOut(x, y, ETO_CLIPPED | ETO_OPAQUE, &clipR, l.text, nullptr);
            } else {
                ExtTextOut(x, y, ETO_CLIPPED, &r, l.text, nullptr);
            }
        } else {
            ExtTextOut(x, y, opaque ? uint32_t(ETO_OPAQUE) : 0u, nullptr, l.text, nullptr);
        }
        if (l.prefixAt >= 0) {
            int32_t ux = x + TextWidth(l.text.substr(0, static_cast<size_t>(l.prefixAt)));
            int32_t uw = CharWidth(static_cast<uint8_t>(l.text[static_cast<size_t>(l.prefixAt)]));
            TBrush saved(brush_);
            brush_.SetBitmap(nullptr);
            brush_.SetColor(font_.Color());
            TRect u{ux, y + tm.tmAscent + 1, ux + uw, y + tm.tmAscent + 2};
            if (!(format & DT_NOCLIP)) IntersectRect(u, u, r);
            FillRect(u);
            brush_.Assign(saved);
        }
        y += lineHeight;
    }
    textAlign_ = savedAlign;
    return total;
}

// ---- pictures ----

void TCanvas::Draw(int32_t x, int32_t y, const TGraphic& graphic) {
    if (graphic.Empty()) return;
    graphic.Draw(*this, Bounds(x, y, graphic.Width(), graphic.Height()));
}

void TCanvas::StretchDraw(const TRect& r, const TGraphic& graphic) {
    if (graphic.Empty()) return;
    graphic.Draw(*this, r);
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& srcRect) {
    const QImage* src = source.SurfaceForReading();
    if (!src) return;
    TRect s = source.LogicalToDevice(srcRect);
    if (&source == this) {
        QImage copy = src->copy();
        CanvasPrivate::BlitImage(*this, dest, copy, s, copyMode_, false, 0);
    } else {
        CanvasPrivate::BlitImage(*this, dest, *src, s, copyMode_, false, 0);
    }
}

void TCanvas::BrushCopy(const TRect& dest, const TBitmap& source, const TRect& srcRect, TColor transparentColor) {
    // The brush shows where the source has the transparent colour: fill, then put the rest.
    TRect d = dest;
    TBrush saved(brush_);
    FillRect(d);
    brush_.Assign(saved);
    CanvasPrivate::BlitImage(*this, dest, BitmapImageForDrawing(source), srcRect, cmSrcCopy, true,
                             ColorToDeviceRGB(transparentColor));
}

void CanvasPrivate::BlitImage(TCanvas& c, const TRect& destIn, const QImage& image, const TRect& srcIn, TCopyMode rop,
                              bool transparent, uint32_t transparentRGB) {
    TRect dest = c.LogicalToDevice(destIn);
    if (c.recorder_) {
        QImage part;
        TRect s = srcIn;
        // keep only the source pixels the operation reads
        TRect ns = Normalized(s.Left, s.Top, s.Right, s.Bottom);
        TRect within;
        IntersectRect(within, ns, TRect{0, 0, image.width(), image.height()});
        part = image.copy(ToQRect(within));
        OffsetRect(s, -within.Left, -within.Top);
        MetaOp op = MetaOp::Box(MetaOp::Image, dest, uint32_t(rop));
        op.image = part;
        op.src = s;
        // a file's records have no transparent colour: a transparent draw is written opaque
        Record(c, Normalized(dest.Left, dest.Top, dest.Right, dest.Bottom), std::move(op),
               [dest, part, s, rop, transparent, transparentRGB](TCanvas& t, const MetaMap& m, const TRegion*) {
                   TRect d = m.R(dest);
                   OffsetRect(d, -t.origin_.X, -t.origin_.Y);
                   BlitImage(t, d, part, s, rop, transparent, transparentRGB);
               });
        return;
    }
    const int32_t dw = dest.Width(), dh = dest.Height();
    const int32_t sw = srcIn.Width(), sh = srcIn.Height();
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
    c.Changing();
    if (QImage* img = c.Surface()) {
        auto clips = EffectiveClips(c, img->width(), img->height());
        TRect nd = Normalized(dest.Left, dest.Top, dest.Right, dest.Bottom);
        const unsigned op = (static_cast<uint32_t>(rop) >> 16) & 0xFF;
        BrushSource brush(c.brush_);
        const bool usesPattern = ((op >> 4) & 0x0F) != (op & 0x0F);
        const uint32_t transPx = ToPixel(transparentRGB) & 0xFFFFFF;
        // Source pixel for a destination pixel: nearest neighbour, mirrored for negative extents.
        auto srcX = [&](int32_t x) -> int32_t {
            int64_t i = x - nd.Left;
            int64_t adw = std::abs(dw), asw = std::abs(sw);
            int64_t sx = i * asw / adw;
            if ((dw < 0) != (sw < 0)) sx = asw - 1 - sx;
            return static_cast<int32_t>(std::min(srcIn.Left, srcIn.Right) + sx);
        };
        auto srcY = [&](int32_t y) -> int32_t {
            int64_t i = y - nd.Top;
            int64_t adh = std::abs(dh), ash = std::abs(sh);
            int64_t sy = i * ash / adh;
            if ((dh < 0) != (sh < 0)) sy = ash - 1 - sy;
            return static_cast<int32_t>(std::min(srcIn.Top, srcIn.Bottom) + sy);
        };
        if (op == 0xCC && !transparent && dw == sw && dh == sh && dw > 0 && dh > 0) {
            // a plain copy of the same size: whole rows at a time
            Rows rows(*img);
            for (const auto& clip : clips) {
                TRect v;
                if (!IntersectRect(v, clip, nd)) continue;
                TRect src{v.Left - nd.Left + srcIn.Left, v.Top - nd.Top + srcIn.Top, 0, 0};
                src.Right = src.Left + v.Width();
                src.Bottom = src.Top + v.Height();
                TRect within;
                if (!IntersectRect(within, src, TRect{0, 0, image.width(), image.height()})) within = {};
                for (int32_t y = v.Top; y < v.Bottom; ++y) {
                    uint32_t* row = rows[y];
                    int32_t sy = y - nd.Top + srcIn.Top;
                    for (int32_t x = v.Left; x < v.Right; ++x) {
                        int32_t sx = x - nd.Left + srcIn.Left;
                        if (sy >= within.Top && sy < within.Bottom && sx >= within.Left && sx < within.Right) {
                            // copy the run that lies inside the source in one go
                            int32_t run = std::min(v.Right - x, within.Right - sx);
                            const auto* srow = reinterpret_cast<const uint32_t*>(image.constScanLine(sy));
                            for (int32_t i = 0; i < run; ++i) row[x + i] = srow[sx + i] | kOpaque;
                            x += run - 1;
                        } else {
                            row[x] = kOpaque;  // outside the source reads as black
                        }
                    }
                }
            }
            c.SurfaceChanged();
            c.Changed();
            return;
        }
        std::vector<int32_t> xs;
        Rows rows(*img);
        for (const auto& clip : clips) {
            TRect v;
            if (!IntersectRect(v, clip, nd)) continue;
            xs.resize(static_cast<size_t>(v.Width()));
            for (int32_t x = v.Left; x < v.Right; ++x) xs[static_cast<size_t>(x - v.Left)] = srcX(x);
            for (int32_t y = v.Top; y < v.Bottom; ++y) {
                uint32_t* row = rows[y];
                int32_t sy = srcY(y);
                const uint32_t* srow = (sy >= 0 && sy < image.height()) ? reinterpret_cast<const uint32_t*>(image.constScanLine(sy)) : nullptr;
                for (int32_t x = v.Left; x < v.Right; ++x) {
                    int32_t sx = xs[static_cast<size_t>(x - v.Left)];
                    uint32_t s = (srow && sx >= 0 && sx < image.width()) ? (srow[sx] | kOpaque) : kOpaque;
                    if (transparent && (s & 0xFFFFFF) == transPx) continue;
                    if (op == 0xCC) {
                        row[x] = s;
                        continue;
                    }
                    uint32_t p = usesPattern ? brush.PatternAt(x, y) : kOpaque;
                    row[x] = Rop3(op, p, s, row[x]);
                }
            }
        }
        c.SurfaceChanged();
    } else if (QPainter* p = c.VectorOutput()) {
        p->save();
        SetVectorClip(*p, c);
        QImage src = image.copy(ToQRect(Normalized(srcIn.Left, srcIn.Top, srcIn.Right, srcIn.Bottom)));
        if (transparent) {
            src = src.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < src.height(); ++y) {
                auto* row = reinterpret_cast<uint32_t*>(src.scanLine(y));
                for (int x = 0; x < src.width(); ++x)
                    if ((row[x] & 0xFFFFFF) == (ToPixel(transparentRGB) & 0xFFFFFF)) row[x] = 0;
            }
        }
        bool mirrorX = (dw < 0) != (sw < 0), mirrorY = (dh < 0) != (sh < 0);
        if (mirrorX || mirrorY) src = src.mirrored(mirrorX, mirrorY);
        p->drawImage(QRectF(ToQRect(Normalized(dest.Left, dest.Top, dest.Right, dest.Bottom))), src);
        p->restore();
    }
    c.Changed();
}

}  // namespace fw
