#pragma once
// Row access to bitmaps for the colour reduction and frame rendering: a reader that exposes
// the rows of an existing bitmap in a chosen pixel format, and a writer that builds a
// device-independent bitmap in its own memory and hands it to a bitmap when it is finished.
#include <cstdint>
#include <vector>

#include "framework/graphics/bitmap.h"
#include "image/color_reduction.h"
#include "image/gif_errors.h"
#include "image/log_palette.h"

namespace image {

// The length of a row of `width` pixels padded to `pad` bits (32 for bitmaps).
int64_t RowBytes(int64_t width, int bitsPerPixel, int pad = 32);
// Turns palette entries (red, green, blue, flags) into colour-table entries (blue, green, red,
// 0), in place; `entries` holds n four-byte entries.
void PaletteToRGBQuads(uint8_t* entries, int n);

fw::TPixelFormat GetPixelFormat(const fw::TBitmap& bitmap);
void SetPixelFormat(fw::TBitmap& bitmap, fw::TPixelFormat format);

class TDIB {
public:
    TDIB(fw::TBitmap* bitmap, fw::TPixelFormat format) : Bitmap(bitmap), PixelFormat(format) {}
    virtual ~TDIB() = default;
    TDIB(const TDIB&) = delete;
    TDIB& operator=(const TDIB&) = delete;
    virtual uint8_t* RowPointer(int row) = 0;

    fw::TBitmap* Bitmap;
    fw::TPixelFormat PixelFormat;
};

// Sets the bitmap's pixel format to the one asked for (the pixels are converted) and answers
// the bitmap's own rows. The bitmap is changed: readers of a caller's bitmap work on a copy.
class TDIBReader : public TDIB, public TRgbSource {
public:
    TDIBReader(fw::TBitmap* bitmap, fw::TPixelFormat format);
    uint8_t* RowPointer(int row) override { return Bitmap->ScanLine(row); }
    int Width() const override { return Bitmap->Width(); }
    int Height() const override { return Bitmap->Height(); }
    const uint8_t* Row(int y) override { return Bitmap->ScanLine(y); }
};

// Builds an 8-bit (with the palette's colours) or 24-bit DIB, bottom-up, and gives it to the
// bitmap when finished (explicitly or on destruction).
class TDIBWriter : public TDIB {
public:
    TDIBWriter(fw::TBitmap* bitmap, const TPalette& palette, int height, int width,
               fw::TPixelFormat format);
    ~TDIBWriter() override;
    uint8_t* RowPointer(int row) override;
    // Hands the pixels to the bitmap (once); destroying the writer does it when not yet done.
    void Finish();

    int Height, Width;

private:
    void CreateDIB();
    TPalette palette_;
    std::vector<uint8_t> header_;
    std::vector<uint8_t> pixels_;
    bool built_ = false;
};

// A new bitmap holding `bitmap` reduced by the method and kernel: 8 bits per pixel with the
// method's palette (24 bits for rdNone). The caller's bitmap is only read (through a copy).
// Unknown methods and kernels, and palettes without colours, give an empty bitmap.
std::unique_ptr<fw::TBitmap> ReduceBitmapColors(const fw::TBitmap& bitmap, TColorReduction method,
                                                TDitherMode kernel, const TPalette& palette,
                                                int quantizeBits);
TPalette CreateOptimizedPaletteFromBitmap(const fw::TBitmap& bitmap, int colors, int colorBits,
                                          bool withSystemColors);

}  // namespace image
