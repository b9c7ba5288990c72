// Writing a recording as a metafile file: an enhanced metafile (EMF) or a Windows metafile with
// the placeable header (WMF). Both formats get the same walk over the recorded operations: each
// operation first brings the device's pen, brush, font, colours and raster mode to the state it
// was recorded with (creating, selecting and deleting objects as needed), then writes its own
// record. Coordinates are the recording's pixels at 96 per inch (MM_TEXT in the EMF, the
// window 0,0 - Width,Height over the placeable header's box in the WMF).
#include "framework/graphics/metafile_writer.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <tuple>

#include "framework/core/text_codec.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/metafile_records.h"

namespace fw {
namespace {

using namespace metarec;

// Little-endian byte building.
struct Out {
    std::string b;
    void U8(uint8_t v) { b += static_cast<char>(v); }
    void U16(uint16_t v) {
        U8(v & 0xFF);
        U8(v >> 8);
    }
    void I16(int32_t v) { U16(static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -32768, 32767)))); }
    void U32(uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void PutU32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    void PutU16(size_t at, uint16_t v) {
        b[at] = static_cast<char>(v & 0xFF);
        b[at + 1] = static_cast<char>(v >> 8);
    }
    void Pad(size_t to) {
        while (b.size() % to) U8(0);
    }
};

uint32_t Rgb(TColor c) { return static_cast<uint32_t>(ColorToRGB(c)) & 0xFFFFFF; }

// The device objects and their keys: a new object is only made when the recorded state needs
// one that differs from the selected one.
using PenKey = std::tuple<uint32_t, int32_t, uint32_t>;   // style, width, colour
using BrushKey = std::tuple<uint32_t, uint32_t, uint32_t>;  // style, colour, hatch
struct FontKey {
    int32_t height = 0, escapement = 0, weight = 400;
    uint8_t italic = 0, underline = 0, strikeOut = 0, charset = 0;
    std::string face;
    bool operator==(const FontKey&) const = default;
};

PenKey PenOf(const TPen& pen, bool noOutline) {
    uint32_t style = noOutline ? 5u : static_cast<uint32_t>(pen.Style());
    return {style, std::max(1, pen.Width()), Rgb(pen.Color())};
}

BrushKey BrushOf(const TBrush& brush) {
    // a pattern bitmap is written as the brush's colour: the files' pattern brushes are not made
    switch (brush.Style()) {
        case TBrushStyle::bsSolid: return {BS_SOLID, Rgb(brush.Color()), 0};
        case TBrushStyle::bsClear: return {BS_NULL, 0, 0};
        default: return {BS_HATCHED, Rgb(brush.Color()), static_cast<uint32_t>(brush.Style()) - 2};
    }
}

FontKey FontOf(const TFont& f) {
    FontKey k;
    k.height = f.Height();
    k.escapement = f.Orientation();
    k.weight = f.Style().Contains(TFontStyle::fsBold) ? 700 : 400;
    k.italic = f.Style().Contains(TFontStyle::fsItalic);
    k.underline = f.Style().Contains(TFontStyle::fsUnderline);
    k.strikeOut = f.Style().Contains(TFontStyle::fsStrikeOut);
    k.charset = f.Charset();
    k.face = f.Name().substr(0, 31);
    return k;
}

// The text's characters as the enhanced format's UTF-16; a symbol font's codes stay as they are.
std::u16string WideText(const std::string& text, uint8_t charset) {
    if (charset != SYMBOL_CHARSET) return Cp1252ToUtf16(text);
    std::u16string w;
    for (char c : text) w += static_cast<char16_t>(static_cast<uint8_t>(c));
    return w;
}

// A bottom-up 24-bit DIB (BITMAPINFOHEADER and rows) of image.
std::pair<std::string, std::string> Dib(const QImage& source) {
    QImage img = source.convertToFormat(QImage::Format_RGB32);
    const int w = img.width(), h = img.height();
    const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
    Out head;
    head.U32(40);
    head.I32(w);
    head.I32(h);
    head.U16(1);
    head.U16(24);
    head.U32(0);  // BI_RGB
    head.U32(static_cast<uint32_t>(stride * h));
    head.I32(3780);  // 96 per inch in pixels per metre
    head.I32(3780);
    head.U32(0);
    head.U32(0);
    std::string bits(stride * h, '\0');
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(img.constScanLine(h - 1 - y));
        char* out = bits.data() + stride * y;
        for (int x = 0; x < w; ++x) {
            out[3 * x] = static_cast<char>(row[x] & 0xFF);
            out[3 * x + 1] = static_cast<char>((row[x] >> 8) & 0xFF);
            out[3 * x + 2] = static_cast<char>((row[x] >> 16) & 0xFF);
        }
    }
    return {head.b, bits};
}

// The records of one format. Both writers keep the same cache of the device's state.
class Writer {
public:
    Writer(bool enhanced, int32_t width, int32_t height) : emf_(enhanced), width_(width), height_(height) {}

    std::string Write(const std::vector<std::shared_ptr<const TCanvas::Recording>>& records) {
        Begin();
        for (const auto& rec : records) Operation(*rec);
        return End();
    }

private:
    // ---- records ----

    uint32_t Type(uint32_t emfType, uint16_t wmfType) const { return emf_ ? emfType : wmfType; }
    // Starts a record; Close fills in its size.
    size_t Open(uint32_t type) {
        size_t at = o_.b.size();
        if (emf_) {
            o_.U32(type);
            o_.U32(0);
        } else {
            o_.U32(0);
            o_.U16(static_cast<uint16_t>(type));
        }
        return at;
    }
    void Close(size_t at) {
        o_.Pad(emf_ ? 4 : 2);
        size_t size = o_.b.size() - at;
        if (emf_) o_.PutU32(at + 4, static_cast<uint32_t>(size));
        else o_.PutU32(at, static_cast<uint32_t>(size / 2));
        maxRecord_ = std::max(maxRecord_, size);
        ++records_;
    }
    // A record of 32-bit (EMF) or 16-bit (WMF) values; WMF parameters go in reverse order, as
    // the format stores them.
    void Simple(uint32_t emfType, uint16_t wmfType, std::initializer_list<int32_t> values) {
        size_t at = Open(Type(emfType, wmfType));
        if (emf_) {
            for (int32_t v : values) o_.I32(v);
        } else {
            std::vector<int32_t> v(values);
            for (auto it = v.rbegin(); it != v.rend(); ++it) o_.I16(*it);
        }
        Close(at);
    }
    void Colour(uint32_t emfType, uint16_t wmfType, uint32_t rgb) {
        size_t at = Open(Type(emfType, wmfType));
        o_.U32(rgb);
        Close(at);
    }
    void Bounds(const TRect& r) {  // an enhanced record's inclusive bounds
        o_.I32(r.Left);
        o_.I32(r.Top);
        o_.I32(std::max(r.Left, r.Right - 1));
        o_.I32(std::max(r.Top, r.Bottom - 1));
    }
    void RectWords(const TRect& r) {  // a WMF rectangle parameter: left, top, right, bottom
        o_.I16(r.Left);
        o_.I16(r.Top);
        o_.I16(r.Right);
        o_.I16(r.Bottom);
    }

    // ---- the file's frame ----

    void Begin() {
        if (emf_) {
            // The header; its sizes and counts are filled in at the end. The reference device is
            // 1920 x 1440 pixels on 508 x 381 mm: 96 pixels per inch exactly.
            size_t at = Open(EMR_HEADER);
            Bounds({0, 0, width_, height_});
            o_.I32(0);
            o_.I32(0);
            o_.I32(static_cast<int32_t>((int64_t(width_) * 2540 + 48) / 96));
            o_.I32(static_cast<int32_t>((int64_t(height_) * 2540 + 48) / 96));
            o_.U32(kEmfSignature);
            o_.U32(0x10000);
            o_.U32(0);  // bytes
            o_.U32(0);  // records
            o_.U16(0);  // handles
            o_.U16(0);
            o_.U32(0);  // no description
            o_.U32(0);
            o_.U32(0);  // no palette
            o_.I32(1920);
            o_.I32(1440);
            o_.I32(508);
            o_.I32(381);
            o_.U32(0);  // no pixel format
            o_.U32(0);
            o_.U32(0);  // not OpenGL
            o_.I32(508000);
            o_.I32(381000);
            Close(at);
        } else {
            // The placeable header: the box in the picture's units, 96 units per inch.
            o_.U32(kPlaceableKey);
            o_.U16(0);
            o_.I16(0);
            o_.I16(0);
            o_.I16(width_);
            o_.I16(height_);
            o_.U16(96);
            o_.U32(0);
            uint16_t sum = 0;
            for (size_t i = 0; i < 20; i += 2) sum ^= static_cast<uint16_t>(uint8_t(o_.b[i]) | (uint8_t(o_.b[i + 1]) << 8));
            o_.U16(sum);
            wmfStart_ = o_.b.size();
            o_.U16(1);  // in memory
            o_.U16(9);  // header words
            o_.U16(0x0300);
            o_.U32(0);  // words, filled in at the end
            o_.U16(0);  // objects
            o_.U32(0);  // largest record
            o_.U16(0);
            Simple(0, META_SETMAPMODE, {MM_ANISOTROPIC});
            Simple(0, META_SETWINDOWORG, {0, 0});
            Simple(0, META_SETWINDOWEXT, {std::max(1, width_), std::max(1, height_)});
        }
        // text backgrounds come only from opaque rectangles
        Simple(EMR_SETBKMODE, META_SETBKMODE, {int32_t(TRANSPARENT_BK)});
        // the state clip resets go back to
        Simple(EMR_SAVEDC, META_SAVEDC, {});
    }

    std::string End() {
        if (emf_) {
            size_t at = Open(EMR_EOF);
            o_.U32(0);
            o_.U32(16);
            o_.U32(20);
            Close(at);
            o_.PutU32(48, static_cast<uint32_t>(o_.b.size()));
            o_.PutU32(52, static_cast<uint32_t>(records_));
            o_.PutU16(56, static_cast<uint16_t>(slots_.size() + 1));
        } else {
            size_t at = Open(META_EOF);
            Close(at);
            o_.PutU32(wmfStart_ + 6, static_cast<uint32_t>((o_.b.size() - wmfStart_) / 2));
            o_.PutU16(wmfStart_ + 10, static_cast<uint16_t>(slots_.size()));
            o_.PutU32(wmfStart_ + 12, static_cast<uint32_t>(maxRecord_ / 2));
        }
        return std::move(o_.b);
    }

    // ---- objects ----

    // The lowest free object slot, as both formats' players number created objects.
    int NewSlot() {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (!slots_[i]) {
                slots_[i] = true;
                return static_cast<int>(i);
            }
        slots_.push_back(true);
        return static_cast<int>(slots_.size() - 1);
    }
    int Handle(int slot) const { return emf_ ? slot + 1 : slot; }  // the enhanced format keeps 0 for itself
    void Select(int slot) { Simple(EMR_SELECTOBJECT, META_SELECTOBJECT, {Handle(slot)}); }
    void Delete(int slot) {
        Simple(EMR_DELETEOBJECT, META_DELETEOBJECT, {Handle(slot)});
        slots_[static_cast<size_t>(slot)] = false;
    }

    template <class Key>
    struct Current {
        std::optional<Key> key;
        int slot = -1;
        bool selected = false;
    };

    // Makes the object of key current: selects the one already made, or makes, selects and
    // then deletes the one it replaces.
    template <class Key, class Make>
    void Use(Current<Key>& cur, const Key& key, Make make) {
        if (cur.key && *cur.key == key) {
            if (!cur.selected) Select(cur.slot);
            cur.selected = true;
            return;
        }
        int slot = NewSlot();
        make(slot);
        Select(slot);
        if (cur.slot >= 0) Delete(cur.slot);
        cur = {key, slot, true};
    }

    void UsePen(const TPen& pen, bool noOutline = false) {
        PenKey key = PenOf(pen, noOutline);
        Use(pen_, key, [&](int slot) {
            auto [style, width, rgb] = key;
            if (emf_) {
                size_t at = Open(EMR_CREATEPEN);
                o_.U32(static_cast<uint32_t>(Handle(slot)));
                o_.U32(style);
                o_.I32(width);
                o_.I32(0);
                o_.U32(rgb);
                Close(at);
            } else {
                size_t at = Open(META_CREATEPENINDIRECT);
                o_.U16(static_cast<uint16_t>(style));
                o_.I16(width);
                o_.I16(0);
                o_.U32(rgb);
                Close(at);
            }
        });
        Rop2(pen.Mode());
    }

    void UseBrush(const TBrush& brush) {
        BrushKey key = BrushOf(brush);
        Use(brush_, key, [&](int slot) {
            auto [style, rgb, hatch] = key;
            size_t at = Open(Type(EMR_CREATEBRUSHINDIRECT, META_CREATEBRUSHINDIRECT));
            if (emf_) {
                o_.U32(static_cast<uint32_t>(Handle(slot)));
                o_.U32(style);
                o_.U32(rgb);
                o_.U32(hatch);
            } else {
                o_.U16(static_cast<uint16_t>(style));
                o_.U32(rgb);
                o_.U16(static_cast<uint16_t>(hatch));
            }
            Close(at);
        });
    }

    void UseFont(const TFont& font) {
        FontKey key = FontOf(font);
        Use(font_, key, [&](int slot) {
            size_t at = Open(Type(EMR_EXTCREATEFONTINDIRECTW, META_CREATEFONTINDIRECT));
            if (emf_) {
                o_.U32(static_cast<uint32_t>(Handle(slot)));
                o_.I32(key.height);
                o_.I32(0);
                o_.I32(key.escapement);
                o_.I32(key.escapement);
                o_.I32(key.weight);
            } else {
                o_.I16(key.height);
                o_.I16(0);
                o_.I16(key.escapement);
                o_.I16(key.escapement);
                o_.I16(key.weight);
            }
            for (uint8_t v : {key.italic, key.underline, key.strikeOut, key.charset}) o_.U8(v);
            for (int i = 0; i < 4; ++i) o_.U8(0);  // precisions, quality, pitch and family
            if (emf_) {
                std::u16string face = Cp1252ToUtf16(key.face);
                for (size_t i = 0; i < 32; ++i) o_.U16(i < face.size() ? face[i] : 0);
            } else {
                for (size_t i = 0; i < 32; ++i) o_.U8(i < key.face.size() ? static_cast<uint8_t>(key.face[i]) : 0);
            }
            Close(at);
        });
    }

    void Rop2(TPenMode mode) {
        int rop2 = Rop2Of(mode);
        if (rop2 == rop2_) return;
        Simple(EMR_SETROP2, META_SETROP2, {rop2});
        rop2_ = rop2;
    }
    void SetColour(std::optional<uint32_t>& cache, uint32_t emfType, uint16_t wmfType, uint32_t rgb) {
        if (cache && *cache == rgb) return;
        Colour(emfType, wmfType, rgb);
        cache = rgb;
    }

    // After the state saved at the start comes back (to reset the clip), nothing is selected
    // and the device's colours and modes are the saved ones.
    void RestoreSaved() {
        Simple(EMR_RESTOREDC, META_RESTOREDC, {-1});
        Simple(EMR_SAVEDC, META_SAVEDC, {});
        pen_.selected = brush_.selected = font_.selected = false;
        rop2_ = 13;
        textColor_.reset();
        bkColor_.reset();
        textAlign_ = 0;
    }

    // ---- operations ----

    void Operation(const TCanvas::Recording& rec) {
        const MetaOp& op = rec.op;
        switch (op.kind) {
            case MetaOp::None: return;
            case MetaOp::Polyline:
                UsePen(rec.pen);
                Points(EMR_POLYLINE, META_POLYLINE, op.points);
                return;
            case MetaOp::Polygon:
                UsePen(rec.pen);
                UseBrush(rec.brush);
                Points(EMR_POLYGON, META_POLYGON, op.points);
                return;
            case MetaOp::Rectangle:
            case MetaOp::Ellipse:
            case MetaOp::RoundRect: {
                UsePen(rec.pen);
                UseBrush(rec.brush);
                const TRect& r = op.rect;
                if (op.kind == MetaOp::Rectangle) Simple(EMR_RECTANGLE, META_RECTANGLE, {r.Left, r.Top, r.Right, r.Bottom});
                else if (op.kind == MetaOp::Ellipse) Simple(EMR_ELLIPSE, META_ELLIPSE, {r.Left, r.Top, r.Right, r.Bottom});
                else Simple(EMR_ROUNDRECT, META_ROUNDRECT, {r.Left, r.Top, r.Right, r.Bottom, op.from.X, op.from.Y});
                return;
            }
            case MetaOp::Arc:
            case MetaOp::Chord:
            case MetaOp::Pie: {
                UsePen(rec.pen);
                if (op.kind != MetaOp::Arc) UseBrush(rec.brush);
                const TRect& r = op.rect;
                uint32_t emfType = op.kind == MetaOp::Arc ? EMR_ARC : op.kind == MetaOp::Chord ? EMR_CHORD : EMR_PIE;
                uint16_t wmfType = op.kind == MetaOp::Arc ? META_ARC : op.kind == MetaOp::Chord ? META_CHORD : META_PIE;
                Simple(emfType, wmfType, {r.Left, r.Top, r.Right, r.Bottom, op.from.X, op.from.Y, op.to.X, op.to.Y});
                return;
            }
            case MetaOp::PatBlt: PatBlt(rec, op); return;
            case MetaOp::Pixel: {
                const uint32_t rgb = Rgb(static_cast<TColor>(op.rop));
                size_t at = Open(Type(EMR_SETPIXELV, META_SETPIXEL));
                if (emf_) {
                    o_.I32(op.rect.Left);
                    o_.I32(op.rect.Top);
                    o_.U32(rgb);
                } else {
                    o_.U32(rgb);
                    o_.I16(op.rect.Top);
                    o_.I16(op.rect.Left);
                }
                Close(at);
                return;
            }
            case MetaOp::Text: Text(rec, op); return;
            case MetaOp::ClipReset: RestoreSaved(); return;
            case MetaOp::ClipRegion: {
                // the union of rectangles: its bounds, less what the bounds hold beyond it
                RestoreSaved();
                TRegion region;
                for (const auto& r : op.rects) region = region.United(TRegion(r));
                const TRect b = region.Bounds();
                Simple(EMR_INTERSECTCLIPRECT, META_INTERSECTCLIPRECT, {b.Left, b.Top, b.Right, b.Bottom});
                const TRegion holes = TRegion(b).Subtracted(region);
                for (const auto& r : holes.Rects())
                    Simple(EMR_EXCLUDECLIPRECT, META_EXCLUDECLIPRECT, {r.Left, r.Top, r.Right, r.Bottom});
                return;
            }
            case MetaOp::ClipIntersect:
            case MetaOp::ClipExclude: {
                const TRect& r = op.rect;
                if (op.kind == MetaOp::ClipIntersect)
                    Simple(EMR_INTERSECTCLIPRECT, META_INTERSECTCLIPRECT, {r.Left, r.Top, r.Right, r.Bottom});
                else Simple(EMR_EXCLUDECLIPRECT, META_EXCLUDECLIPRECT, {r.Left, r.Top, r.Right, r.Bottom});
                return;
            }
            case MetaOp::Image: Image(op); return;
        }
    }

    void Points(uint32_t emfType, uint16_t wmfType, const std::vector<TPoint>& pts) {
        size_t at = Open(Type(emfType, wmfType));
        if (emf_) {
            TRect b{pts[0].X, pts[0].Y, pts[0].X + 1, pts[0].Y + 1};
            for (const auto& p : pts) UnionRect(b, b, TRect{p.X, p.Y, p.X + 1, p.Y + 1});
            Bounds(b);
            o_.U32(static_cast<uint32_t>(pts.size()));
            for (const auto& p : pts) {
                o_.I32(p.X);
                o_.I32(p.Y);
            }
        } else {
            size_t n = std::min<size_t>(pts.size(), 0xFFFF);  // the count is a word
            o_.U16(static_cast<uint16_t>(n));
            for (size_t i = 0; i < n; ++i) {
                o_.I16(pts[i].X);
                o_.I16(pts[i].Y);
            }
        }
        Close(at);
    }

    void PatBlt(const TCanvas::Recording& rec, const MetaOp& op) {
        const TRect& r = op.rect;
        UseBrush(rec.brush);
        if (emf_) {
            // a block transfer with no source bitmap
            size_t at = Open(EMR_BITBLT);
            Bounds(r);
            o_.I32(r.Left);
            o_.I32(r.Top);
            o_.I32(r.Width());
            o_.I32(r.Height());
            o_.U32(op.rop);
            o_.I32(0);
            o_.I32(0);
            for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) {
                uint32_t v;
                std::memcpy(&v, &f, 4);
                o_.U32(v);
            }
            for (int i = 0; i < 6; ++i) o_.U32(0);  // background colour, usage, no bitmap
            Close(at);
        } else if (op.rop == uint32_t(cmPatCopy)) {
            // a rectangle with no outline fills up to its right and bottom edges
            UsePen(rec.pen, true);
            Simple(0, META_RECTANGLE, {r.Left, r.Top, r.Right + 1, r.Bottom + 1});
        } else {
            size_t at = Open(META_PATBLT);
            o_.U32(op.rop);
            o_.I16(r.Height());
            o_.I16(r.Width());
            o_.I16(r.Top);
            o_.I16(r.Left);
            Close(at);
        }
    }

    void Text(const TCanvas::Recording& rec, const MetaOp& op) {
        UseFont(rec.font);
        SetColour(textColor_, EMR_SETTEXTCOLOR, META_SETTEXTCOLOR, Rgb(rec.font.Color()));
        if (op.options & ETO_OPAQUE) SetColour(bkColor_, EMR_SETBKCOLOR, META_SETBKCOLOR, Rgb(rec.brush.Color()));
        if (textAlign_ != 0) {
            Simple(EMR_SETTEXTALIGN, META_SETTEXTALIGN, {0});
            textAlign_ = 0;
        }
        const bool withRect = (op.options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
        const size_t n = emf_ ? op.text.size() : std::min<size_t>(op.text.size(), 0x1000);
        if (emf_) {
            std::u16string w = WideText(op.text, rec.font.Charset());
            size_t at = Open(EMR_EXTTEXTOUTW);
            TRect b{op.at.X, op.at.Y, op.at.X, op.at.Y};
            for (int32_t a : op.advances) b.Right += a;
            b.Bottom += std::abs(rec.font.Height());
            if (withRect) UnionRect(b, b, op.clipRect);
            Bounds(b);
            o_.U32(1);  // compatible graphics mode
            o_.U32(0);
            o_.U32(0);
            const uint32_t offString = 76, offDx = offString + static_cast<uint32_t>((w.size() * 2 + 3) & ~size_t(3));
            o_.I32(op.at.X);
            o_.I32(op.at.Y);
            o_.U32(static_cast<uint32_t>(w.size()));
            o_.U32(offString);
            o_.U32(op.options & (ETO_OPAQUE | ETO_CLIPPED));
            TRect cr = withRect ? op.clipRect : TRect{};
            o_.I32(cr.Left);
            o_.I32(cr.Top);
            o_.I32(cr.Right);
            o_.I32(cr.Bottom);
            o_.U32(offDx);
            for (char16_t c : w) o_.U16(c);
            o_.Pad(4);
            for (size_t i = 0; i < w.size(); ++i) o_.I32(i < op.advances.size() ? op.advances[i] : 0);
            Close(at);
        } else {
            size_t at = Open(META_EXTTEXTOUT);
            o_.I16(op.at.Y);
            o_.I16(op.at.X);
            o_.U16(static_cast<uint16_t>(n));
            o_.U16(static_cast<uint16_t>(op.options & (ETO_OPAQUE | ETO_CLIPPED)));
            if (withRect) RectWords(op.clipRect);
            o_.b.append(op.text, 0, n);
            o_.Pad(2);
            for (size_t i = 0; i < n; ++i) o_.I16(i < op.advances.size() ? op.advances[i] : 0);
            Close(at);
        }
    }

    void Image(const MetaOp& op) {
        if (op.image.isNull()) return;
        auto [head, bits] = Dib(op.image);
        const TRect& d = op.rect;
        const TRect& s = op.src;
        // the source rectangle counts its rows from the bottom of a bottom-up bitmap
        const int32_t srcBottomY = op.image.height() - std::max(s.Top, s.Bottom);
        if (emf_) {
            size_t at = Open(EMR_STRETCHDIBITS);
            Bounds({std::min(d.Left, d.Right), std::min(d.Top, d.Bottom), std::max(d.Left, d.Right), std::max(d.Top, d.Bottom)});
            o_.I32(d.Left);
            o_.I32(d.Top);
            o_.I32(s.Left);
            o_.I32(srcBottomY);
            o_.I32(s.Width());
            o_.I32(s.Height());
            o_.U32(80);
            o_.U32(static_cast<uint32_t>(head.size()));
            o_.U32(static_cast<uint32_t>(80 + head.size()));
            o_.U32(static_cast<uint32_t>(bits.size()));
            o_.U32(0);  // RGB colours
            o_.U32(op.rop);
            o_.I32(d.Width());
            o_.I32(d.Height());
            o_.b += head;
            o_.b += bits;
            Close(at);
        } else {
            size_t at = Open(META_STRETCHDIB);
            o_.U32(op.rop);
            o_.U16(0);
            o_.I16(s.Height());
            o_.I16(s.Width());
            o_.I16(srcBottomY);
            o_.I16(s.Left);
            o_.I16(d.Height());
            o_.I16(d.Width());
            o_.I16(d.Top);
            o_.I16(d.Left);
            o_.b += head;
            o_.b += bits;
            Close(at);
        }
    }

    Out o_;
    bool emf_;
    int32_t width_, height_;
    size_t wmfStart_ = 0;
    size_t maxRecord_ = 0;
    size_t records_ = 0;
    std::vector<bool> slots_;
    Current<PenKey> pen_;
    Current<BrushKey> brush_;
    Current<FontKey> font_;
    int rop2_ = 13;
    std::optional<uint32_t> textColor_, bkColor_;
    uint32_t textAlign_ = 0;
};

}  // namespace

std::string WriteMetafileFile(const std::vector<std::shared_ptr<const TCanvas::Recording>>& records, int32_t width,
                              int32_t height, bool enhanced) {
    return Writer(enhanced, width, height).Write(records);
}

}  // namespace fw
