// Metafile files: checking enhanced (EMF) and Windows (WMF) metafiles and playing their common
// records onto a canvas. Coordinates go from the file's logical space through its mapping
// (map mode, window and viewport, the enhanced format's world transform) to the reference
// device, and from the picture's frame there to the destination rectangle.
#include "framework/graphics/metafile_player.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "framework/core/streams.h"
#include "framework/core/text_codec.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas_private.h"
#include "framework/graphics/graphic.h"
#include "framework/graphics/metafile_records.h"

namespace fw {

const char* const kInvalidMetafile = "Metafile is not valid";

namespace {

using namespace metarec;

constexpr size_t kMaxRecords = 4u << 20;

// Positions and extents of block transfers are held to a range no picture reaches, so that a
// damaged record's sums (x + width, top of a bottom-based source) cannot overflow.
int32_t Held(int32_t v) { return std::clamp(v, -(1 << 28), 1 << 28); }

struct Bytes {
    const uint8_t* p;
    size_t n;
    bool Has(size_t off, size_t len) const { return off <= n && len <= n - off; }
    uint16_t U16(size_t o) const { return Has(o, 2) ? static_cast<uint16_t>(p[o] | (p[o + 1] << 8)) : 0; }
    int16_t I16(size_t o) const { return static_cast<int16_t>(U16(o)); }
    uint32_t U32(size_t o) const {
        return Has(o, 4) ? (uint32_t(p[o]) | (uint32_t(p[o + 1]) << 8) | (uint32_t(p[o + 2]) << 16) | (uint32_t(p[o + 3]) << 24)) : 0;
    }
    int32_t I32(size_t o) const { return static_cast<int32_t>(U32(o)); }
    float F32(size_t o) const {
        uint32_t v = U32(o);
        float f;
        std::memcpy(&f, &v, 4);
        return std::isfinite(f) ? f : 0.0f;
    }
};

enum class Kind { Emf, PlaceableWmf, Wmf };

Kind Detect(const Bytes& b) {
    if (b.Has(0, 44) && b.U32(0) == 1 && b.U32(40) == kEmfSignature) return Kind::Emf;
    if (b.Has(0, 22 + 18) && b.U32(0) == kPlaceableKey) return Kind::PlaceableWmf;
    if (b.Has(0, 18) && (b.U16(0) == 1 || b.U16(0) == 2) && b.U16(2) == 9) return Kind::Wmf;
    throw EInvalidGraphic(kInvalidMetafile);
}

// A device coordinate: half away from zero, bounded, 0 for what is not a number (unlike
// Pascal's Round, which ties to even).
int32_t PixelRound(double v) {
    if (!std::isfinite(v)) return 0;
    v = std::clamp(v, -1.0e9, 1.0e9);
    return static_cast<int32_t>(std::lround(v));
}

// ---- the state of the playing device ----

struct GdiObject {
    enum Type { None, Pen, Brush, Font, Other } type = None;
    // pen
    TPenStyle penStyle = TPenStyle::psSolid;
    int32_t penWidth = 0;
    // brush
    TBrushStyle brushStyle = TBrushStyle::bsSolid;
    // pen and brush
    TColor color = clBlack;
    // font
    int32_t height = 0;
    int32_t weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    int32_t escapement = 0;
    std::string face = "Arial";
};

GdiObject MakePen(uint32_t style, int32_t width, uint32_t color) {
    GdiObject o;
    o.type = GdiObject::Pen;
    static const TPenStyle styles[] = {TPenStyle::psSolid, TPenStyle::psDash, TPenStyle::psDot, TPenStyle::psDashDot,
                                       TPenStyle::psDashDotDot, TPenStyle::psClear, TPenStyle::psInsideFrame};
    uint32_t s = style & 0x0F;
    o.penStyle = s < 7 ? styles[s] : TPenStyle::psSolid;
    o.penWidth = std::max(0, width);
    o.color = static_cast<TColor>(color & 0xFFFFFF);
    return o;
}

GdiObject MakeBrush(uint32_t style, uint32_t color, uint32_t hatch) {
    GdiObject o;
    o.type = GdiObject::Brush;
    o.color = static_cast<TColor>(color & 0xFFFFFF);
    if (style == 1) o.brushStyle = TBrushStyle::bsClear;
    else if (style == 2) {
        static const TBrushStyle hatches[] = {TBrushStyle::bsHorizontal, TBrushStyle::bsVertical, TBrushStyle::bsFDiagonal,
                                              TBrushStyle::bsBDiagonal, TBrushStyle::bsCross, TBrushStyle::bsDiagCross};
        o.brushStyle = hatch < 6 ? hatches[hatch] : TBrushStyle::bsSolid;
    } else {
        o.brushStyle = TBrushStyle::bsSolid;  // solid, and the pattern kinds shown in their colour
    }
    return o;
}

GdiObject StockObject(uint32_t n) {
    switch (n) {
        case 0: return MakeBrush(0, 0xFFFFFF, 0);
        case 1: return MakeBrush(0, 0xC0C0C0, 0);
        case 2: return MakeBrush(0, 0x808080, 0);
        case 3: return MakeBrush(0, 0x404040, 0);
        case 4: return MakeBrush(0, 0x000000, 0);
        case 5: return MakeBrush(1, 0, 0);
        case 6: return MakePen(0, 0, 0xFFFFFF);
        case 7: return MakePen(0, 0, 0);
        case 8: return MakePen(5, 0, 0);
        default: {
            GdiObject f;
            f.type = GdiObject::Font;
            f.height = -13;
            return f;
        }
    }
}

struct DcState {
    int mapMode = 1;
    double winOrgX = 0, winOrgY = 0, winExtX = 1, winExtY = 1;
    double vpOrgX = 0, vpOrgY = 0, vpExtX = 1, vpExtY = 1;
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, mdx = 0, mdy = 0;
    GdiObject pen = StockObject(7);
    GdiObject brush = StockObject(0);
    GdiObject font = StockObject(13);
    TColor textColor = clBlack;
    TColor bkColor = clWhite;
    int bkMode = 2;  // opaque
    uint32_t textAlign = 0;
    int rop2 = 13;
    double curX = 0, curY = 0;
    std::optional<TRegion> clip;  // in destination pixels
};

TPenMode PenModeOf(int rop2) { return (rop2 >= 1 && rop2 <= 16) ? kRop2PenModes[rop2 - 1] : TPenMode::pmCopy; }

// A DIB (BITMAPINFO and bits) made into a bitmap; nullopt when it cannot be read.
std::optional<TBitmap> DibToBitmap(const Bytes& b, size_t bmiOff, size_t bmiSize, size_t bitsOff, size_t bitsSize) {
    if (!b.Has(bmiOff, bmiSize) || !b.Has(bitsOff, bitsSize) || bmiSize < 12) return std::nullopt;
    std::string file = "BM";
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) file += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    u32(static_cast<uint32_t>(14 + bmiSize + bitsSize));
    u32(0);
    u32(static_cast<uint32_t>(14 + bmiSize));
    file.append(reinterpret_cast<const char*>(b.p + bmiOff), bmiSize);
    file.append(reinterpret_cast<const char*>(b.p + bitsOff), bitsSize);
    try {
        TMemoryStream m(std::move(file));
        TBitmap bmp;
        bmp.LoadFromStream(m);
        return bmp;
    } catch (const Exception&) {
        return std::nullopt;
    }
}

// Size of a BITMAPINFO (header, masks and colour table) at off.
size_t BitmapInfoSize(const Bytes& b, size_t off) {
    uint32_t hs = b.U32(off);
    if (hs == 12) {
        uint16_t bits = b.U16(off + 10);
        return 12 + (bits <= 8 ? 3u * (1u << bits) : 0);
    }
    if (hs < 40) return 0;
    uint16_t bits = b.U16(off + 14);
    uint32_t compression = b.U32(off + 16);
    uint32_t used = b.U32(off + 32);
    size_t colors = used ? used : (bits <= 8 ? (1u << bits) : 0);
    if (colors > 256) colors = 256;
    size_t masks = (compression == 3 && hs == 40) ? 12 : 0;
    return hs + masks + 4 * colors;
}

class Player {
public:
    Player(const Bytes& b, TCanvas& c, const TRect& dest, Kind kind) : b_(b), c_(c), dest_(dest), kind_(kind) {
        baseClip_ = c.HasClipRegion() ? std::optional<TRegion>(c.ClipRegion()) : std::nullopt;
    }

    void Run() {
        if (kind_ == Kind::Emf) RunEmf();
        else RunWmf();
        c_.SelectClipRegion(baseClip_ ? &*baseClip_ : nullptr);
    }

private:
    // ---- coordinates ----

    // Logical to reference-device coordinates.
    void ToDevice(double x, double y, double& dx, double& dy) const {
        const DcState& s = st_;
        double wx = x, wy = y;
        if (kind_ == Kind::Emf) {
            wx = x * s.m11 + y * s.m21 + s.mdx;
            wy = x * s.m12 + y * s.m22 + s.mdy;
        }
        double sx = 1, sy = 1;
        switch (s.mapMode) {
            case MM_LOMETRIC: sx = pxPerMmX_ / 10; sy = -pxPerMmY_ / 10; break;        // 0.1 mm
            case MM_HIMETRIC: sx = pxPerMmX_ / 100; sy = -pxPerMmY_ / 100; break;      // 0.01 mm
            case MM_LOENGLISH: sx = pxPerMmX_ * 0.254; sy = -pxPerMmY_ * 0.254; break;  // 0.01 inch
            case MM_HIENGLISH: sx = pxPerMmX_ * 0.0254; sy = -pxPerMmY_ * 0.0254; break;
            case MM_TWIPS: sx = pxPerMmX_ * 25.4 / 1440; sy = -pxPerMmY_ * 25.4 / 1440; break;  // twips
            case MM_ISOTROPIC:
            case MM_ANISOTROPIC:
                sx = s.winExtX != 0 ? s.vpExtX / s.winExtX : 1;
                sy = s.winExtY != 0 ? s.vpExtY / s.winExtY : 1;
                break;
            default: break;
        }
        dx = (wx - s.winOrgX) * sx + s.vpOrgX;
        dy = (wy - s.winOrgY) * sy + s.vpOrgY;
    }

    // Logical to destination pixels.
    TPoint P(double x, double y) const {
        double dx, dy;
        if (kind_ == Kind::Emf) {
            ToDevice(x, y, dx, dy);
        } else {
            // Windows metafiles: the window maps onto the picture's box.
            double ox = st_.winOrgX, oy = st_.winOrgY, ex = st_.winExtX, ey = st_.winExtY;
            if (kind_ == Kind::PlaceableWmf) {
                ox = frameL_;
                oy = frameT_;
                ex = frameW_;
                ey = frameH_;
            }
            dx = ex != 0 ? (x - ox) / ex : 0;
            dy = ey != 0 ? (y - oy) / ey : 0;
            return {PixelRound(dest_.Left + dx * dest_.Width()), PixelRound(dest_.Top + dy * dest_.Height())};
        }
        double fx = frameW_ != 0 ? (dx - frameL_) / frameW_ : 0;
        double fy = frameH_ != 0 ? (dy - frameT_) / frameH_ : 0;
        return {PixelRound(dest_.Left + fx * dest_.Width()), PixelRound(dest_.Top + fy * dest_.Height())};
    }
    TRect R(double l, double t, double r, double bt) const {
        TPoint a = P(l, t), z = P(r, bt);
        return {a.X, a.Y, z.X, z.Y};
    }
    // A logical length in destination pixels along x or y.
    int32_t LenX(double v) const { return std::abs(P(v, 0).X - P(0, 0).X); }
    int32_t LenY(double v) const { return std::abs(P(0, v).Y - P(0, 0).Y); }

    // ---- the canvas's state from the device's ----

    void UsePen() {
        TPen& p = c_.Pen();
        const GdiObject& o = st_.pen;
        p.SetStyle(o.type == GdiObject::Pen ? o.penStyle : TPenStyle::psSolid);
        p.SetWidth(o.penWidth <= 1 ? 1 : std::max(1, LenX(o.penWidth)));
        p.SetColor(o.color);
        p.SetMode(PenModeOf(st_.rop2));
    }
    void UseBrush() {
        TBrush& br = c_.Brush();
        br.SetBitmap(nullptr);
        br.SetColor(st_.brush.color);
        br.SetStyle(st_.brush.brushStyle);
    }
    void UseFont() {
        TFont& f = c_.Font();
        const GdiObject& o = st_.font;
        f.SetName(o.face.empty() ? std::string("Arial") : o.face);
        int32_t h = o.height;
        if (h == 0) h = -12;
        int32_t px = std::max(1, LenY(std::abs(h)));
        f.SetHeight(h < 0 ? -px : px);
        TFontStyles styles;
        if (o.weight >= 600) styles.Include(TFontStyle::fsBold);
        if (o.italic) styles.Include(TFontStyle::fsItalic);
        if (o.underline) styles.Include(TFontStyle::fsUnderline);
        if (o.strikeOut) styles.Include(TFontStyle::fsStrikeOut);
        f.SetStyle(styles);
        f.SetOrientation(o.escapement);
        f.SetColor(st_.textColor);
    }
    void ApplyClip() {
        if (!st_.clip) {
            c_.SelectClipRegion(baseClip_ ? &*baseClip_ : nullptr);
            return;
        }
        // the player's clip is in the target's logical units; regions are on the surface
        TRegion surface;
        for (const auto& rc : st_.clip->Rects()) surface = surface.United(TRegion(Norm(c_.LogicalToDevice(rc))));
        TRegion r = baseClip_ ? surface.Intersected(*baseClip_) : surface;
        c_.SelectClipRegion(&r);
    }
    TRegion CurrentClip() const {
        if (st_.clip) return *st_.clip;
        TRect all = dest_;
        InflateRect(all, 1 << 20, 1 << 20);
        return TRegion(all);
    }
    void IntersectClip(const TRect& r) {
        st_.clip = CurrentClip().Intersected(TRegion(Norm(r)));
        ApplyClip();
    }
    void ExcludeClip(const TRect& r) {
        st_.clip = CurrentClip().Subtracted(TRegion(Norm(r)));
        ApplyClip();
    }
    static TRect Norm(const TRect& r) {
        return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)};
    }

    // ---- drawing ----

    void Shape(int kind, double l, double t, double r, double bt, double cw = 0, double ch = 0) {
        UsePen();
        UseBrush();
        TRect d = R(l, t, r, bt);
        if (kind == 0) c_.Rectangle(d);
        else if (kind == 1) c_.Ellipse(d);
        else c_.RoundRect(d.Left, d.Top, d.Right, d.Bottom, LenX(cw), LenY(ch));
    }
    // Arc (0), chord (1) or pie (2) in box l, t, r, b from the radial through (sx, sy) to
    // the one through (ex, ey).
    void ArcShape(int kind, double l, double t, double r, double bt, double sx, double sy, double ex, double ey) {
        UsePen();
        UseBrush();
        TRect d = R(l, t, r, bt);
        TPoint s = P(sx, sy), e = P(ex, ey);
        if (kind == 0) c_.Arc(d.Left, d.Top, d.Right, d.Bottom, s.X, s.Y, e.X, e.Y);
        else if (kind == 1) c_.Chord(d.Left, d.Top, d.Right, d.Bottom, s.X, s.Y, e.X, e.Y);
        else c_.Pie(d.Left, d.Top, d.Right, d.Bottom, s.X, s.Y, e.X, e.Y);
    }
    void Poly(const std::vector<TPoint>& logical, bool closed) {
        std::vector<TPoint> pts;
        pts.reserve(logical.size());
        for (const auto& p : logical) pts.push_back(P(p.X, p.Y));
        UsePen();
        if (closed) {
            UseBrush();
            c_.Polygon(pts);
        } else {
            c_.Polyline(pts);
        }
    }
    void LineTo(double x, double y) {
        UsePen();
        TPoint a = P(st_.curX, st_.curY), z = P(x, y);
        c_.MoveTo(a.X, a.Y);
        c_.LineTo(z.X, z.Y);
        st_.curX = x;
        st_.curY = y;
    }
    // Cubic Bézier pieces flattened into a polyline from start through groups of three points.
    static std::vector<TPoint> Flatten(TPoint start, const std::vector<TPoint>& pts) {
        std::vector<TPoint> out{start};
        TPoint p0 = start;
        for (size_t i = 0; i + 2 < pts.size(); i += 3) {
            const TPoint &p1 = pts[i], &p2 = pts[i + 1], &p3 = pts[i + 2];
            for (int k = 1; k <= 16; ++k) {
                double t = k / 16.0, u = 1 - t;
                double x = u * u * u * p0.X + 3 * u * u * t * p1.X + 3 * u * t * t * p2.X + t * t * t * p3.X;
                double y = u * u * u * p0.Y + 3 * u * u * t * p1.Y + 3 * u * t * t * p2.Y + t * t * t * p3.Y;
                out.push_back({PixelRound(x), PixelRound(y)});
            }
            p0 = p3;
        }
        return out;
    }
    void Text(double x, double y, uint32_t options, const std::optional<TRect>& logicalRect, const std::string& text,
              const std::vector<int32_t>& dx) {
        UseFont();
        bool opaque = (options & ETO_OPAQUE) || st_.bkMode == 2;
        c_.Brush().SetBitmap(nullptr);
        if (opaque) {
            c_.Brush().SetColor(st_.bkColor);
        } else {
            c_.Brush().SetStyle(TBrushStyle::bsClear);
        }
        if (st_.textAlign & TA_UPDATECP) {
            x = st_.curX;
            y = st_.curY;
        }
        c_.SetTextAlign(st_.textAlign & ~uint32_t(TA_UPDATECP));
        TPoint at = P(x, y);
        std::vector<int32_t> mdx;
        if (dx.size() == text.size() && !text.empty()) {
            double acc = 0;
            int32_t prev = at.X;
            for (int32_t a : dx) {
                acc += a;
                int32_t nx = P(x + acc, y).X;
                mdx.push_back(nx - prev);
                prev = nx;
            }
        }
        std::optional<TRect> rect;
        if (logicalRect) rect = Norm(R(logicalRect->Left, logicalRect->Top, logicalRect->Right, logicalRect->Bottom));
        uint32_t opts = 0;
        if (rect && (options & ETO_CLIPPED)) opts |= ETO_CLIPPED;
        if (rect && (options & ETO_OPAQUE)) opts |= ETO_OPAQUE;
        if (!rect && opaque) opts |= ETO_OPAQUE;
        c_.ExtTextOut(at.X, at.Y, opts, rect ? &*rect : nullptr, text, mdx.empty() ? nullptr : mdx.data());
        if (st_.textAlign & TA_UPDATECP) {
            double w = 0;
            for (int32_t a : dx) w += a;
            st_.curX += w;
        }
        c_.SetTextAlign(0);
    }
    void Blit(const TBitmap& bmp, const TRect& d, TRect src, uint32_t rop, bool bottomBased) {
        if (bottomBased) {
            int32_t h = src.Height();
            src.Top = bmp.Height() - src.Top - h;
            src.Bottom = src.Top + h;
        }
        UseBrush();
        c_.SetCopyMode(static_cast<TCopyMode>(rop));
        CanvasPrivate::BlitImage(c_, d, BitmapImageForDrawing(bmp), src, static_cast<TCopyMode>(rop), false, 0);
        c_.SetCopyMode(cmSrcCopy);
    }
    void Select(const GdiObject& o) {
        if (o.type == GdiObject::Pen) st_.pen = o;
        else if (o.type == GdiObject::Brush) st_.brush = o;
        else if (o.type == GdiObject::Font) st_.font = o;
    }
    void Restore(int32_t n) {
        // n < 0 counts back from the newest saved state; n > 0 names a saved state
        size_t depth = stack_.size();
        size_t target;
        if (n < 0) {
            if (static_cast<size_t>(-static_cast<int64_t>(n)) > depth) return;
            target = depth - static_cast<size_t>(-static_cast<int64_t>(n));
        } else {
            if (n == 0 || static_cast<size_t>(n) > depth) return;
            target = static_cast<size_t>(n) - 1;
        }
        st_ = stack_[target];
        stack_.resize(target);
        ApplyClip();
    }

    // ---- enhanced metafiles ----

    void RunEmf() {
        // The picture frame (0.01 mm) on the reference device.
        int32_t devW = b_.I32(72), devH = b_.I32(76), mmW = b_.I32(80), mmH = b_.I32(84);
        pxPerMmX_ = (devW > 0 && mmW > 0) ? double(devW) / mmW : 96 / 25.4;
        pxPerMmY_ = (devH > 0 && mmH > 0) ? double(devH) / mmH : 96 / 25.4;
        frameL_ = b_.I32(24) * pxPerMmX_ / 100;
        frameT_ = b_.I32(28) * pxPerMmY_ / 100;
        frameW_ = (double(b_.I32(32)) - b_.I32(24)) * pxPerMmX_ / 100;
        frameH_ = (double(b_.I32(36)) - b_.I32(28)) * pxPerMmY_ / 100;
        if (frameW_ <= 0 || frameH_ <= 0) {
            frameL_ = b_.I32(8);
            frameT_ = b_.I32(12);
            frameW_ = double(b_.I32(16)) - b_.I32(8) + 1;
            frameH_ = double(b_.I32(20)) - b_.I32(12) + 1;
        }
        // Handles are made as records create objects: a header that claims 65,535 handles costs
        // nothing until they are used.
        std::unordered_map<uint32_t, GdiObject> objects;
        size_t off = 0;
        for (size_t count = 0; count < kMaxRecords && b_.Has(off, 8); ++count) {
            uint32_t type = b_.U32(off), size = b_.U32(off + 4);
            if (size < 8 || !b_.Has(off, size)) break;
            const size_t r = off + 8;  // the record's parameters
            auto obj = [&](uint32_t ih) -> GdiObject* { return ih < 65536u ? &objects[ih] : nullptr; };
            auto points16 = [&](size_t at, uint32_t n) {
                std::vector<TPoint> v;
                for (uint32_t i = 0; i < n && b_.Has(at + 4 * i, 4) && at + 4 * i + 4 <= off + size; ++i)
                    v.push_back({b_.I16(at + 4 * i), b_.I16(at + 4 * i + 2)});
                return v;
            };
            auto points32 = [&](size_t at, uint32_t n) {
                std::vector<TPoint> v;
                for (uint32_t i = 0; i < n && at + 8 * i + 8 <= off + size; ++i) v.push_back({b_.I32(at + 8 * i), b_.I32(at + 8 * i + 4)});
                return v;
            };
            switch (type) {
                case EMR_EOF: return;  // end of file
                case EMR_SETWINDOWEXTEX: st_.winExtX = b_.I32(r); st_.winExtY = b_.I32(r + 4); break;
                case EMR_SETWINDOWORGEX: st_.winOrgX = b_.I32(r); st_.winOrgY = b_.I32(r + 4); break;
                case EMR_SETVIEWPORTEXTEX: st_.vpExtX = b_.I32(r); st_.vpExtY = b_.I32(r + 4); break;
                case EMR_SETVIEWPORTORGEX: st_.vpOrgX = b_.I32(r); st_.vpOrgY = b_.I32(r + 4); break;
                case EMR_SETMAPMODE: st_.mapMode = static_cast<int>(b_.U32(r)); break;
                case EMR_SETBKMODE: st_.bkMode = static_cast<int>(b_.U32(r)); break;
                case EMR_SETROP2: st_.rop2 = static_cast<int>(b_.U32(r)); break;
                case EMR_SETTEXTALIGN: st_.textAlign = b_.U32(r); break;
                case EMR_SETTEXTCOLOR: st_.textColor = static_cast<TColor>(b_.U32(r) & 0xFFFFFF); break;
                case EMR_SETBKCOLOR: st_.bkColor = static_cast<TColor>(b_.U32(r) & 0xFFFFFF); break;
                case EMR_MOVETOEX: st_.curX = b_.I32(r); st_.curY = b_.I32(r + 4); break;
                case EMR_LINETO: LineTo(b_.I32(r), b_.I32(r + 4)); break;
                case EMR_SAVEDC: stack_.push_back(st_); break;
                case EMR_RESTOREDC: Restore(b_.I32(r)); break;
                case EMR_SETWORLDTRANSFORM:  // set the world transform
                    st_.m11 = b_.F32(r); st_.m12 = b_.F32(r + 4); st_.m21 = b_.F32(r + 8);
                    st_.m22 = b_.F32(r + 12); st_.mdx = b_.F32(r + 16); st_.mdy = b_.F32(r + 20);
                    break;
                case EMR_MODIFYWORLDTRANSFORM: ModifyWorld(r); break;
                case EMR_SELECTOBJECT: {
                    uint32_t ih = b_.U32(r);
                    if (ih & 0x80000000u) Select(StockObject(ih & 0x7FFFFFFFu));
                    else if (GdiObject* o = obj(ih)) Select(*o);
                    break;
                }
                case EMR_CREATEPEN:
                    if (GdiObject* o = obj(b_.U32(r))) *o = MakePen(b_.U32(r + 4), b_.I32(r + 8), b_.U32(r + 16));
                    break;
                case EMR_EXTCREATEPEN:  // extended pen
                    if (GdiObject* o = obj(b_.U32(r))) *o = MakePen(b_.U32(r + 20), b_.I32(r + 24), b_.U32(r + 32));
                    break;
                case EMR_CREATEBRUSHINDIRECT:
                    if (GdiObject* o = obj(b_.U32(r))) *o = MakeBrush(b_.U32(r + 4), b_.U32(r + 8), b_.U32(r + 12));
                    break;
                case EMR_EXTCREATEFONTINDIRECTW:
                    if (GdiObject* o = obj(b_.U32(r))) *o = FontW(r + 4);
                    break;
                case EMR_DELETEOBJECT:
                    if (GdiObject* o = obj(b_.U32(r))) *o = GdiObject();
                    break;
                case EMR_RECTANGLE: Shape(0, b_.I32(r), b_.I32(r + 4), b_.I32(r + 8), b_.I32(r + 12)); break;
                case EMR_ELLIPSE: Shape(1, b_.I32(r), b_.I32(r + 4), b_.I32(r + 8), b_.I32(r + 12)); break;
                case EMR_ROUNDRECT: Shape(2, b_.I32(r), b_.I32(r + 4), b_.I32(r + 8), b_.I32(r + 12), b_.I32(r + 16), b_.I32(r + 20)); break;
                case EMR_ARC:
                case EMR_CHORD:
                case EMR_PIE:  // arc, chord, pie: box, start and end radials
                    ArcShape(static_cast<int>(type) - 45, b_.I32(r), b_.I32(r + 4), b_.I32(r + 8), b_.I32(r + 12), b_.I32(r + 16),
                             b_.I32(r + 20), b_.I32(r + 24), b_.I32(r + 28));
                    break;
                case EMR_POLYGON: Poly(points32(r + 20, b_.U32(r + 16)), true); break;
                case EMR_POLYLINE: Poly(points32(r + 20, b_.U32(r + 16)), false); break;
                case EMR_POLYGON16: Poly(points16(r + 20, b_.U32(r + 16)), true); break;
                case EMR_POLYLINE16: Poly(points16(r + 20, b_.U32(r + 16)), false); break;
                case EMR_POLYBEZIER16: {  // Bézier curves
                    auto pts = points16(r + 20, b_.U32(r + 16));
                    if (!pts.empty()) Poly(Flatten(pts[0], std::vector<TPoint>(pts.begin() + 1, pts.end())), false);
                    break;
                }
                case EMR_POLYBEZIERTO16:    // Bézier curves from the current position
                case EMR_POLYLINETO16: {  // lines from the current position
                    auto pts = points16(r + 20, b_.U32(r + 16));
                    TPoint cur{PixelRound(st_.curX), PixelRound(st_.curY)};
                    std::vector<TPoint> line = type == 88 ? Flatten(cur, pts) : pts;
                    if (type == 89) line.insert(line.begin(), cur);
                    Poly(line, false);
                    if (!pts.empty()) {
                        st_.curX = pts.back().X;
                        st_.curY = pts.back().Y;
                    }
                    break;
                }
                case EMR_POLYPOLYLINE16:    // several polylines
                case EMR_POLYPOLYGON16: {  // several polygons
                    uint32_t polys = b_.U32(r + 16), total = b_.U32(r + 20);
                    size_t countsAt = r + 24, ptsAt = countsAt + 4 * size_t(polys);
                    auto all = points16(ptsAt, total);
                    size_t used = 0;
                    for (uint32_t i = 0; i < polys && ptsAt <= off + size; ++i) {
                        uint32_t n = b_.U32(countsAt + 4 * i);
                        if (n > all.size() - used) break;
                        Poly(std::vector<TPoint>(all.begin() + static_cast<long>(used), all.begin() + static_cast<long>(used + n)), type == 91);
                        used += n;
                    }
                    break;
                }
                case EMR_SETPIXELV: {  // one pixel
                    TPoint p = P(b_.I32(r), b_.I32(r + 4));
                    c_.SetPixel(p.X, p.Y, static_cast<TColor>(b_.U32(r + 8) & 0xFFFFFF));
                    break;
                }
                case EMR_EXTTEXTOUTA:
                case EMR_EXTTEXTOUTW: TextEmf(off, size, type == 84); break;
                case EMR_BITBLT:
                case EMR_STRETCHBLT: {  // block transfers, with a source bitmap or with the brush alone
                    int32_t x = Held(b_.I32(r + 16)), y = Held(b_.I32(r + 20)), w = Held(b_.I32(r + 24)), h = Held(b_.I32(r + 28));
                    uint32_t rop = b_.U32(r + 32);
                    int32_t sx = Held(b_.I32(r + 36)), sy = Held(b_.I32(r + 40));
                    uint32_t offBmi = b_.U32(r + 76), cbBmi = b_.U32(r + 80), offBits = b_.U32(r + 84), cbBits = b_.U32(r + 88);
                    int32_t sw = w, sh = h;
                    if (type == 77) {
                        sw = Held(b_.I32(r + 92));
                        sh = Held(b_.I32(r + 96));
                    }
                    TRect d = R(x, y, x + w, y + h);
                    if (cbBmi == 0) {
                        UseBrush();
                        TRect n = Norm(d);
                        c_.PatBlt(n.Left, n.Top, n.Width(), n.Height(), static_cast<TCopyMode>(rop));
                    } else if (auto bmp = DibToBitmap(b_, off + offBmi, cbBmi, off + offBits, cbBits)) {
                        Blit(*bmp, d, Rect(sx, sy, sx + sw, sy + sh), rop, false);
                    }
                    break;
                }
                case EMR_STRETCHDIBITS: {  // device-independent bits stretched
                    int32_t x = Held(b_.I32(r + 16)), y = Held(b_.I32(r + 20)), sx = Held(b_.I32(r + 24)), sy = Held(b_.I32(r + 28));
                    int32_t sw = Held(b_.I32(r + 32)), sh = Held(b_.I32(r + 36));
                    uint32_t offBmi = b_.U32(r + 40), cbBmi = b_.U32(r + 44), offBits = b_.U32(r + 48), cbBits = b_.U32(r + 52);
                    uint32_t rop = b_.U32(r + 60);
                    int32_t w = Held(b_.I32(r + 64)), h = Held(b_.I32(r + 68));
                    if (auto bmp = DibToBitmap(b_, off + offBmi, cbBmi, off + offBits, cbBits))
                        Blit(*bmp, R(x, y, x + w, y + h), Rect(sx, sy, sx + sw, sy + sh), rop, true);
                    break;
                }
                case EMR_INTERSECTCLIPRECT: IntersectClip(R(b_.I32(r), b_.I32(r + 4), b_.I32(r + 8), b_.I32(r + 12))); break;
                case EMR_EXCLUDECLIPRECT: ExcludeClip(R(b_.I32(r), b_.I32(r + 4), b_.I32(r + 8), b_.I32(r + 12))); break;
                case EMR_EXTSELECTCLIPRGN:  // select clip region: only "no region" (back to none) is taken
                    if (b_.U32(r) == 0 || b_.U32(r + 4) == RGN_COPY) {
                        st_.clip.reset();
                        ApplyClip();
                    }
                    break;
                default: break;
            }
            off += size;
        }
    }

    void ModifyWorld(size_t r) {
        double a11 = b_.F32(r), a12 = b_.F32(r + 4), a21 = b_.F32(r + 8), a22 = b_.F32(r + 12), adx = b_.F32(r + 16), ady = b_.F32(r + 20);
        uint32_t mode = b_.U32(r + 24);
        DcState& s = st_;
        auto multiply = [](double x11, double x12, double x21, double x22, double xdx, double xdy, double y11, double y12, double y21,
                           double y22, double ydx, double ydy, DcState& out) {
            out.m11 = x11 * y11 + x12 * y21;
            out.m12 = x11 * y12 + x12 * y22;
            out.m21 = x21 * y11 + x22 * y21;
            out.m22 = x21 * y12 + x22 * y22;
            out.mdx = xdx * y11 + xdy * y21 + ydx;
            out.mdy = xdx * y12 + xdy * y22 + ydy;
        };
        if (mode == 1) {
            s.m11 = s.m22 = 1;
            s.m12 = s.m21 = s.mdx = s.mdy = 0;
        } else if (mode == 2) {  // the new transform first, then the old one
            multiply(a11, a12, a21, a22, adx, ady, s.m11, s.m12, s.m21, s.m22, s.mdx, s.mdy, s);
        } else if (mode == 3) {  // the old transform first
            multiply(s.m11, s.m12, s.m21, s.m22, s.mdx, s.mdy, a11, a12, a21, a22, adx, ady, s);
        } else if (mode == 4) {
            s.m11 = a11;
            s.m12 = a12;
            s.m21 = a21;
            s.m22 = a22;
            s.mdx = adx;
            s.mdy = ady;
        }
    }

    GdiObject FontW(size_t at) const {
        GdiObject f;
        f.type = GdiObject::Font;
        f.height = b_.I32(at);
        f.escapement = b_.I32(at + 8);
        f.weight = b_.I32(at + 16);
        f.italic = b_.Has(at + 20, 1) && b_.p[at + 20];
        f.underline = b_.Has(at + 21, 1) && b_.p[at + 21];
        f.strikeOut = b_.Has(at + 22, 1) && b_.p[at + 22];
        std::u16string face;
        for (size_t i = 0; i < 32; ++i) {
            uint16_t ch = b_.U16(at + 28 + 2 * i);
            if (ch == 0) break;
            face += static_cast<char16_t>(ch);
        }
        f.face = Utf16ToCp1252(face);
        return f;
    }

    void TextEmf(size_t off, uint32_t size, bool wide) {
        const size_t r = off + 8;
        const size_t t = r + 28;  // the text record inside
        int32_t x = b_.I32(t), y = b_.I32(t + 4);
        uint32_t n = b_.U32(t + 8), offString = b_.U32(t + 12), options = b_.U32(t + 16);
        TRect rc{b_.I32(t + 20), b_.I32(t + 24), b_.I32(t + 28), b_.I32(t + 32)};
        uint32_t offDx = b_.U32(t + 36);
        size_t charBytes = wide ? 2 : 1;
        if (n > size || !b_.Has(off + offString, n * charBytes) || offString + n * charBytes > size) return;
        std::string text;
        if (wide) {
            std::u16string w;
            for (uint32_t i = 0; i < n; ++i) w += static_cast<char16_t>(b_.U16(off + offString + 2 * i));
            text = Utf16ToCp1252(w);
        } else {
            text.assign(reinterpret_cast<const char*>(b_.p + off + offString), n);
        }
        std::vector<int32_t> dx;
        if (offDx && offDx + 4 * size_t(n) <= size && text.size() == n)
            for (uint32_t i = 0; i < n; ++i) dx.push_back(b_.I32(off + offDx + 4 * i));
        std::optional<TRect> rect;
        if ((options & (ETO_OPAQUE | ETO_CLIPPED)) && !rc.IsEmpty()) rect = rc;
        Text(x, y, options, rect, text, dx);
    }

    // ---- Windows metafiles ----

    void RunWmf() {
        size_t start = 0;
        if (kind_ == Kind::PlaceableWmf) {
            frameL_ = b_.I16(6);
            frameT_ = b_.I16(8);
            frameW_ = b_.I16(10) - b_.I16(6);
            frameH_ = b_.I16(12) - b_.I16(8);
            start = 22;
        }
        // The handle table grows as objects are made (slots past its end are free), whatever
        // count the header claims; no slot below lowestFree is free, so making many objects
        // does not scan the table each time.
        std::vector<GdiObject> objects;
        size_t lowestFree = 0;
        auto create = [&](const GdiObject& o) {
            // a new object takes the lowest free slot
            for (; lowestFree < objects.size(); ++lowestFree)
                if (objects[lowestFree].type == GdiObject::None) {
                    objects[lowestFree] = o;
                    return;
                }
            if (objects.size() < 65536) objects.push_back(o);
        };
        size_t off = start + size_t(b_.U16(start + 2)) * 2;
        for (size_t count = 0; count < kMaxRecords && b_.Has(off, 6); ++count) {
            size_t size = size_t(b_.U32(off)) * 2;
            uint16_t fn = b_.U16(off + 4);
            if (size < 6 || !b_.Has(off, size)) break;
            const size_t r = off + 6;
            auto w = [&](size_t i) { return b_.I16(r + 2 * i); };  // parameter word i
            auto points = [&](size_t at, size_t n) {
                std::vector<TPoint> v;
                for (size_t i = 0; i < n && at + 4 * i + 4 <= off + size; ++i) v.push_back({b_.I16(at + 4 * i), b_.I16(at + 4 * i + 2)});
                return v;
            };
            GdiObject placeholder;
            placeholder.type = GdiObject::Other;
            switch (fn) {
                case META_EOF: return;
                case META_SAVEDC: stack_.push_back(st_); break;
                case META_RESTOREDC: Restore(w(0)); break;
                case META_SETMAPMODE: st_.mapMode = w(0); break;
                case META_SETBKMODE: st_.bkMode = w(0); break;
                case META_SETROP2: st_.rop2 = w(0); break;
                case META_SETTEXTALIGN: st_.textAlign = static_cast<uint16_t>(w(0)); break;
                case META_SETBKCOLOR: st_.bkColor = static_cast<TColor>(b_.U32(r) & 0xFFFFFF); break;
                case META_SETTEXTCOLOR: st_.textColor = static_cast<TColor>(b_.U32(r) & 0xFFFFFF); break;
                case META_SETWINDOWORG: st_.winOrgY = w(0); st_.winOrgX = w(1); break;
                case META_SETWINDOWEXT: st_.winExtY = w(0); st_.winExtX = w(1); break;
                case META_MOVETO: st_.curY = w(0); st_.curX = w(1); break;
                case META_LINETO: LineTo(w(1), w(0)); break;
                case META_RECTANGLE: Shape(0, w(3), w(2), w(1), w(0)); break;
                case META_ELLIPSE: Shape(1, w(3), w(2), w(1), w(0)); break;
                case META_ROUNDRECT: Shape(2, w(5), w(4), w(3), w(2), w(1), w(0)); break;
                case META_ARC:
                case META_CHORD:
                case META_PIE:  // arc, chord, pie: end and start radials, then the box, all reversed
                    ArcShape(fn == 0x0817 ? 0 : fn == 0x0830 ? 1 : 2, w(7), w(6), w(5), w(4), w(3), w(2), w(1), w(0));
                    break;
                case META_POLYGON: Poly(points(r + 2, static_cast<uint16_t>(w(0))), true); break;
                case META_POLYLINE: Poly(points(r + 2, static_cast<uint16_t>(w(0))), false); break;
                case META_POLYPOLYGON: {
                    size_t polys = static_cast<uint16_t>(w(0));
                    size_t at = r + 2 + 2 * polys;
                    for (size_t i = 0; i < polys; ++i) {
                        size_t n = static_cast<uint16_t>(w(1 + i));
                        Poly(points(at, n), true);
                        at += 4 * n;
                    }
                    break;
                }
                case META_CREATEPENINDIRECT: create(MakePen(static_cast<uint16_t>(w(0)), w(1), b_.U32(r + 6))); break;
                case META_CREATEBRUSHINDIRECT: create(MakeBrush(static_cast<uint16_t>(w(0)), b_.U32(r + 2), static_cast<uint16_t>(w(3)))); break;
                case META_CREATEFONTINDIRECT: {
                    GdiObject f;
                    f.type = GdiObject::Font;
                    f.height = w(0);
                    f.escapement = w(2);
                    f.weight = w(4);
                    f.italic = b_.p[std::min(r + 10, b_.n - 1)] != 0;
                    f.underline = b_.p[std::min(r + 11, b_.n - 1)] != 0;
                    f.strikeOut = b_.p[std::min(r + 12, b_.n - 1)] != 0;
                    std::string face;
                    for (size_t i = r + 18; i < off + size && i < r + 18 + 32 && b_.p[i]; ++i) face += static_cast<char>(b_.p[i]);
                    f.face = face;
                    create(f);
                    break;
                }
                case META_CREATEPALETTE:
                case META_CREATEPATTERNBRUSH:
                case META_DIBCREATEPATTERNBRUSH:
                case META_CREATEREGION: create(placeholder); break;  // palettes, pattern brushes, regions
                case META_SELECTOBJECT: {
                    size_t i = static_cast<uint16_t>(w(0));
                    if (i < objects.size()) Select(objects[i]);
                    break;
                }
                case META_DELETEOBJECT: {
                    size_t i = static_cast<uint16_t>(w(0));
                    if (i < objects.size()) {
                        objects[i] = GdiObject();
                        lowestFree = std::min(lowestFree, i);
                    }
                    break;
                }
                case META_SETPIXEL: {  // one pixel: colour, y, x
                    TPoint p = P(w(3), w(2));
                    c_.SetPixel(p.X, p.Y, static_cast<TColor>(b_.U32(r) & 0xFFFFFF));
                    break;
                }
                case META_TEXTOUT: {  // text: count, string (padded), y, x
                    size_t n = static_cast<uint16_t>(w(0));
                    size_t pad = (n + 1) & ~size_t(1);
                    if (r + 2 + pad + 4 > off + size) break;
                    std::string text(reinterpret_cast<const char*>(b_.p + r + 2), n);
                    Text(b_.I16(r + 2 + pad + 2), b_.I16(r + 2 + pad), 0, std::nullopt, text, {});
                    break;
                }
                case META_EXTTEXTOUT: {  // text with options: y, x, count, options, [rect], string, [advances]
                    double y = w(0), x = w(1);
                    size_t n = static_cast<uint16_t>(w(2));
                    uint32_t options = static_cast<uint16_t>(w(3));
                    size_t at = r + 8;
                    std::optional<TRect> rect;
                    if (options & (ETO_OPAQUE | ETO_CLIPPED)) {
                        rect = TRect{b_.I16(at), b_.I16(at + 2), b_.I16(at + 4), b_.I16(at + 6)};
                        at += 8;
                    }
                    if (at + n > off + size) break;
                    std::string text(reinterpret_cast<const char*>(b_.p + at), n);
                    at += (n + 1) & ~size_t(1);
                    std::vector<int32_t> dx;
                    if (at + 2 * n <= off + size)
                        for (size_t i = 0; i < n; ++i) dx.push_back(b_.I16(at + 2 * i));
                    Text(x, y, options, rect, text, dx);
                    break;
                }
                case META_STRETCHDIB: {  // device-independent bits stretched
                    uint32_t rop = b_.U32(r);
                    int32_t sh = w(3), sw = w(4), sy = w(5), sx = w(6), dh = w(7), dw = w(8), dy = w(9), dx = w(10);
                    size_t bmi = r + 22;
                    size_t bmiSize = BitmapInfoSize(b_, bmi);
                    if (bmiSize && bmi + bmiSize <= off + size)
                        if (auto bmp = DibToBitmap(b_, bmi, bmiSize, bmi + bmiSize, off + size - bmi - bmiSize))
                            Blit(*bmp, R(dx, dy, dx + dw, dy + dh), Rect(sx, sy, sx + sw, sy + sh), rop, true);
                    break;
                }
                case META_STRETCHBLT:    // stretched block transfer of a bitmap
                case META_BITBLT: {  // block transfer of a bitmap
                    bool stretch = fn == META_STRETCHBLT;
                    uint32_t rop = b_.U32(r);
                    size_t i = 2;
                    int32_t sh = 0, sw = 0;
                    if (stretch) {
                        sh = w(i++);
                        sw = w(i++);
                    }
                    int32_t sy = w(i++), sx = w(i++);
                    int32_t dh = w(i++), dw = w(i++), dy = w(i++), dx = w(i++);
                    if (!stretch) {
                        sh = dh;
                        sw = dw;
                    }
                    size_t bmi = r + 2 * i;
                    size_t bmiSize = bmi < off + size ? BitmapInfoSize(b_, bmi) : 0;
                    TRect d = R(dx, dy, dx + dw, dy + dh);
                    if (bmiSize == 0 || bmi + bmiSize > off + size) {
                        UseBrush();
                        TRect n = Norm(d);
                        c_.PatBlt(n.Left, n.Top, n.Width(), n.Height(), static_cast<TCopyMode>(rop));
                    } else if (auto bmp = DibToBitmap(b_, bmi, bmiSize, bmi + bmiSize, off + size - bmi - bmiSize)) {
                        Blit(*bmp, d, Rect(sx, sy, sx + sw, sy + sh), rop, false);
                    }
                    break;
                }
                case META_PATBLT: {  // pattern block transfer: rop, height, width, y, x
                    UseBrush();
                    TRect n = Norm(R(w(5), w(4), w(5) + w(3), w(4) + w(2)));
                    c_.PatBlt(n.Left, n.Top, n.Width(), n.Height(), static_cast<TCopyMode>(b_.U32(r)));
                    break;
                }
                case META_INTERSECTCLIPRECT: IntersectClip(R(w(3), w(2), w(1), w(0))); break;
                case META_EXCLUDECLIPRECT: ExcludeClip(R(w(3), w(2), w(1), w(0))); break;
                default: break;
            }
            off += size;
        }
    }

    const Bytes& b_;
    TCanvas& c_;
    TRect dest_;
    Kind kind_;
    DcState st_;
    std::vector<DcState> stack_;
    std::optional<TRegion> baseClip_;
    double frameL_ = 0, frameT_ = 0, frameW_ = 1, frameH_ = 1;
    double pxPerMmX_ = 96 / 25.4, pxPerMmY_ = 96 / 25.4;
};

}  // namespace

TSize CheckMetafileFile(const std::string& bytes) {
    Bytes b{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    Kind kind = Detect(b);
    if (kind == Kind::Emf) {
        size_t off = 0;
        bool sawEnd = false;
        for (size_t count = 0; count < kMaxRecords && off < b.n; ++count) {
            uint32_t type = b.U32(off), size = b.U32(off + 4);
            if (!b.Has(off, 8) || size < 8 || (size & 3) || !b.Has(off, size)) throw EInvalidGraphic(kInvalidMetafile);
            off += size;
            if (type == 14) {
                sawEnd = true;
                break;
            }
        }
        if (!sawEnd) throw EInvalidGraphic(kInvalidMetafile);
        double w = (double(b.I32(32)) - b.I32(24)) * 96 / 2540, h = (double(b.I32(36)) - b.I32(28)) * 96 / 2540;
        if (!(w > 0 && h > 0 && w < 1e6 && h < 1e6)) {
            // The frame says nothing usable: the bounds in pixels, when they are of a sane size.
            auto extent = [](int32_t from, int32_t to) {
                const int64_t e = int64_t(to) - from + 1;
                return e > 0 && e < 1000000 ? static_cast<int32_t>(e) : 0;
            };
            return {extent(b.I32(8), b.I32(16)), extent(b.I32(12), b.I32(20))};
        }
        return {PixelRound(w), PixelRound(h)};
    }
    size_t start = kind == Kind::PlaceableWmf ? 22 : 0;
    if (!b.Has(start, 18) || b.U16(start + 2) != 9) throw EInvalidGraphic(kInvalidMetafile);
    size_t off = start + 18;
    bool sawEnd = false;
    TSize ext{0, 0};
    for (size_t count = 0; count < kMaxRecords && b.Has(off, 6); ++count) {
        size_t size = size_t(b.U32(off)) * 2;
        uint16_t fn = b.U16(off + 4);
        if (size < 6 || !b.Has(off, size)) throw EInvalidGraphic(kInvalidMetafile);
        if (fn == 0x020C && ext.cx == 0) ext = {std::abs(b.I16(off + 8)), std::abs(b.I16(off + 6))};
        off += size;
        if (fn == 0) {
            sawEnd = true;
            break;
        }
    }
    if (!sawEnd) throw EInvalidGraphic(kInvalidMetafile);
    if (kind == Kind::PlaceableWmf) {
        int inch = b.U16(14) ? b.U16(14) : 1440;
        return {PixelRound((b.I16(10) - b.I16(6)) * 96.0 / inch), PixelRound((b.I16(12) - b.I16(8)) * 96.0 / inch)};
    }
    return ext;
}

void PlayMetafileFile(const std::string& bytes, TCanvas& canvas, const TRect& rect) {
    Bytes b{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    Kind kind;
    try {
        kind = Detect(b);
    } catch (const EInvalidGraphic&) {
        return;
    }
    TPen pen(canvas.Pen());
    TBrush brush(canvas.Brush());
    TFont font(canvas.Font());
    TPoint penPos = canvas.PenPos();
    uint32_t align = canvas.TextAlign();
    TCopyMode mode = canvas.CopyMode();
    Player(b, canvas, rect, kind).Run();
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
    canvas.SetFont(font);
    canvas.SetPenPos(penPos);
    canvas.SetTextAlign(align);
    canvas.SetCopyMode(mode);
}

}  // namespace fw
