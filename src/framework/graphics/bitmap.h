#pragma once
// TBitmap: a device-independent bitmap with a pixel format, a palette for the indexed
// formats, row access through ScanLine, a canvas, and BMP files.
//
// Memory layout seen through ScanLine(y): row y (0 = top) of Width pixels, each row padded to
// a multiple of 4 bytes; pf1bit packs 8 pixels per byte from the high bit, pf4bit 2 per byte
// from the high nibble, pf8bit one palette index per byte, pf24bit B,G,R bytes, pf32bit
// B,G,R,X bytes.
//
// Drawing: the canvas draws in 32-bit colour. On an indexed bitmap the drawn pixels are then
// mapped to the nearest palette entry (least squared distance over R, G, B; the lowest index
// wins ties) when the rows are next read through ScanLine, saved, or the format changes.
// New pixels (a larger size) are white, or the palette entry nearest to white.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/graphic.h"

namespace fw {

// The alpha bits of a 32-bit image pixel (0xAARRGGBB) that covers what lies under it.
inline constexpr uint32_t kOpaque = 0xFF000000u;

enum class TPixelFormat : uint8_t { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum class TTransparentMode : uint8_t { tmAuto, tmFixed };
enum class TBitmapHandleType : uint8_t { bmDIB, bmDDB };

struct TPaletteEntry {
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;
    friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};

struct TRGBQuad {
    uint8_t rgbBlue = 0;
    uint8_t rgbGreen = 0;
    uint8_t rgbRed = 0;
    uint8_t rgbReserved = 0;
};

// A logical palette: up to 256 colour entries.
class TPalette {
public:
    TPalette() = default;
    explicit TPalette(std::vector<TPaletteEntry> entries);
    int Count() const { return static_cast<int>(entries_.size()); }
    bool Empty() const { return entries_.empty(); }
    const TPaletteEntry& Entry(int i) const { return entries_.at(static_cast<size_t>(i)); }
    void SetEntry(int i, const TPaletteEntry& e) { entries_.at(static_cast<size_t>(i)) = e; }
    const std::vector<TPaletteEntry>& Entries() const { return entries_; }
    std::vector<TPaletteEntry>& Entries() { return entries_; }
    void Resize(int count) { entries_.resize(static_cast<size_t>(count)); }
    TColor Color(int i) const;
    // The entry nearest to the colour (0x00BBGGRR): least squared distance, lowest index on ties.
    int NearestIndex(uint32_t rgb) const;
    friend bool operator==(const TPalette&, const TPalette&) = default;

    // The palettes a new indexed bitmap gets: black and white; the 16 VGA colours; 256 colours
    // (the 16 VGA colours, then a 6x6x6 colour cube and grey steps).
    static TPalette Monochrome();
    static TPalette Vga16();
    static TPalette Default256();

private:
    std::vector<TPaletteEntry> entries_;
};

// Bytes per row of a bitmap of the given width and bits per pixel, padded to 4 bytes.
int32_t BytesPerScanline(int32_t width, int32_t bitsPerPixel);
int32_t BitsPerPixel(TPixelFormat format);

class TBitmap : public TGraphic {
public:
    TBitmap();
    TBitmap(int32_t width, int32_t height, TPixelFormat format = TPixelFormat::pf24bit);
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);
    ~TBitmap() override;
    std::string ClassName() const override { return "TBitmap"; }
    // From another TBitmap (a full copy) or from any graphic (drawn onto a bitmap of its size).
    void Assign(const TPersistent& source) override;
    std::unique_ptr<TGraphic> Clone() const override;

    bool Empty() const override;
    int32_t Width() const override { return width_; }
    int32_t Height() const override { return height_; }
    void SetWidth(int32_t w) override;
    void SetHeight(int32_t h) override;
    // Keeps the pixels that stay inside (top-left anchored); new ones are white.
    void SetSize(int32_t w, int32_t h);

    // pfDevice behaves as pf32bit. pf15bit/pf16bit/pfCustom are not kept: setting them gives
    // pf24bit. Changing the format converts the pixels (to the nearest palette entry when the
    // new format is indexed; the palette becomes the default one of that size when the old one
    // does not fit).
    TPixelFormat PixelFormat() const { return pixelFormat_; }
    void SetPixelFormat(TPixelFormat f);
    bool Monochrome() const { return pixelFormat_ == TPixelFormat::pf1bit; }
    void SetMonochrome(bool m);
    TBitmapHandleType HandleType() const { return TBitmapHandleType::bmDIB; }
    void SetHandleType(TBitmapHandleType) {}

    // The palette of an indexed bitmap (empty for the direct formats). Setting it keeps the
    // pixel indexes (so the picture shows in the new colours); at most 2^bits entries are kept.
    const TPalette& Palette() const { return palette_; }
    void SetPalette(const TPalette& p);
    bool IgnorePalette() const { return ignorePalette_; }
    void SetIgnorePalette(bool v) { ignorePalette_ = v; }

    // Row y's memory (see the layout above); raises EInvalidGraphic("Scan line index out of
    // range") when y is outside 0..Height-1. Writing through it changes the picture.
    uint8_t* ScanLine(int32_t y);
    const uint8_t* ScanLine(int32_t y) const;
    int32_t ScanLineBytes() const;

    // The colour of a pixel and setting it (outside the bitmap: clNone / nothing).
    TColor PixelColor(int32_t x, int32_t y) const;

    TCanvas& Canvas();

    // Transparency: with Transparent set, Draw leaves out the pixels of TransparentColor,
    // which in tmAuto mode is the colour of the bottom-left pixel.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor c);
    TTransparentMode TransparentMode() const { return transparentMode_; }
    void SetTransparentMode(TTransparentMode m);

    void Draw(TCanvas& canvas, const TRect& rect) const override;

    // BMP: 1, 4, 8, 16, 24 and 32 bits, uncompressed, RLE8, RLE4 and bit fields, bottom-up or
    // top-down. 16-bit files load as pf24bit. Damaged or oversized input raises
    // EInvalidGraphic("Bitmap image is not valid") and leaves the bitmap as it was.
    void LoadFromStream(TStream& stream) override;
    // Writes an uncompressed BMP in the bitmap's format (pfDevice as 32 bits), bottom-up.
    void SaveToStream(TStream& stream) const override;

    // Releases nothing here: the pixels always stay in memory.
    void Dormant() {}
    void FreeImage() {}
    void Mask(TColor) {}
    void ReleaseHandle() {}

    // Everything behind this class; framework code reaches it through qt_graphics.h.
    struct Data;
    Data& Internal() const { return *d_; }

private:
    void Resize(int32_t w, int32_t h);
    int32_t width_ = 0;
    int32_t height_ = 0;
    TPixelFormat pixelFormat_ = TPixelFormat::pfDevice;
    TPalette palette_;
    bool ignorePalette_ = false;
    TColor transparentColor_ = clDefault;
    TTransparentMode transparentMode_ = TTransparentMode::tmAuto;
    std::unique_ptr<Data> d_;
};

}  // namespace fw
