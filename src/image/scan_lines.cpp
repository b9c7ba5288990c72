// Scan-line reader and writer over the framework's bitmaps, and the bitmap colour reduction.
#include "image/scan_lines.h"

#include <cstring>
#include <new>
#include <string>
#include <utility>

namespace image {

int64_t RowBytes(int64_t width, int bitsPerPixel, int pad) {
    const int64_t bits = width * bitsPerPixel;
    return ((bits + pad - 1) / pad) * pad / 8;
}

void PaletteToRGBQuads(uint8_t* entries, int n) {
    for (int i = 0; i < n; ++i) {
        uint8_t* e = entries + i * 4;
        std::swap(e[0], e[2]);
        e[3] = 0;
    }
}

fw::TPixelFormat GetPixelFormat(const fw::TBitmap& bitmap) { return bitmap.PixelFormat(); }

void SetPixelFormat(fw::TBitmap& bitmap, fw::TPixelFormat format) { bitmap.SetPixelFormat(format); }

TDIBReader::TDIBReader(fw::TBitmap* bitmap, fw::TPixelFormat format) : TDIB(bitmap, format) {
    if (bitmap->PixelFormat() != format) bitmap->SetPixelFormat(format);
}

TDIBWriter::TDIBWriter(fw::TBitmap* bitmap, const TPalette& palette, int height, int width,
                       fw::TPixelFormat format)
    : TDIB(bitmap, format), Height(height), Width(width), palette_(palette) {
    if (format != fw::TPixelFormat::pf8bit && format != fw::TPixelFormat::pf24bit)
        RaiseGIFError(gifmsg::UnsupportedPixelFormat);
    if (width <= 0 || height <= 0) RaiseGIFError(gifmsg::InvalidDimensions);
}

TDIBWriter::~TDIBWriter() {
    try {
        Finish();
    } catch (...) {
        // A destructor may not throw; callers that need to see the failure call Finish.
    }
}

namespace {
void Put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
}  // namespace

void TDIBWriter::CreateDIB() {
    const bool indexed = PixelFormat == fw::TPixelFormat::pf8bit;
    const int bitCount = indexed ? 8 : 24;
    header_.assign(indexed ? 1064 : 40, 0);
    uint8_t* h = header_.data();
    Put32(h, 40);
    Put32(h + 4, uint32_t(Width));
    Put32(h + 8, uint32_t(Height));  // positive: rows stored bottom-up
    Put16(h + 12, 1);
    Put16(h + 14, uint16_t(bitCount));
    if (indexed) {
        const int n = std::min(palette_.Count(), 256);
        for (int i = 0; i < n; ++i) {
            const TPaletteEntry& e = palette_.Entries()[size_t(i)];
            uint8_t* q = h + 40 + i * 4;
            q[0] = e.peRed;
            q[1] = e.peGreen;
            q[2] = e.peBlue;
            q[3] = e.peFlags;
        }
        PaletteToRGBQuads(h + 40, n);
        Put32(h + 32, 256);
        Put32(h + 36, uint32_t(n));
    }
    const int64_t size = RowBytes(Width, bitCount) * Height;
    try {
        pixels_.assign(size_t(size), 0);
    } catch (const std::bad_alloc&) {
        header_.clear();
        throw EGifOutOfMemory(gifmsg::DIBAllocFailed);
    }
    built_ = true;
}

uint8_t* TDIBWriter::RowPointer(int row) {
    if (!built_) CreateDIB();
    if (pixels_.empty()) RaiseGIFError(gifmsg::NoDIB);
    if (row < 0 || row >= Height) throw fw::EInvalidGraphicOperation(gifmsg::ScanLineOutOfRange);
    const int bitCount = PixelFormat == fw::TPixelFormat::pf8bit ? 8 : 24;
    return pixels_.data() + RowBytes(Width, bitCount) * (Height - row - 1);
}

void TDIBWriter::Finish() {
    if (pixels_.empty()) return;
    const uint32_t offset = uint32_t(14 + header_.size());
    const uint32_t total = offset + uint32_t(pixels_.size());
    std::string bmp(14, '\0');
    uint8_t* f = reinterpret_cast<uint8_t*>(bmp.data());
    Put16(f, 19778);  // "BM"
    Put32(f + 2, total);
    Put32(f + 10, offset);
    bmp.append(reinterpret_cast<const char*>(header_.data()), header_.size());
    bmp.append(reinterpret_cast<const char*>(pixels_.data()), pixels_.size());
    header_.clear();
    pixels_.clear();
    pixels_.shrink_to_fit();
    fw::TMemoryStream m(std::move(bmp));
    Bitmap->LoadFromStream(m);
}

std::unique_ptr<fw::TBitmap> ReduceBitmapColors(const fw::TBitmap& bitmap, TColorReduction method,
                                                TDitherMode kernel, const TPalette& palette,
                                                int quantizeBits) {
    auto result = std::make_unique<fw::TBitmap>();
    if (method == TColorReduction::rdNone) {
        result->Assign(bitmap);
        result->SetPixelFormat(fw::TPixelFormat::pf24bit);
        return result;
    }
    // Big bitmaps first give up their pixels in the result; the new ones replace them anyway.
    if (int64_t(bitmap.Width()) * bitmap.Height() > 500000)
        result->SetPixelFormat(fw::TPixelFormat::pf1bit);
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0) return result;
    // The rows are read from a copy, so the caller's bitmap keeps its pixel format.
    fw::TBitmap copy(bitmap);
    TDIBReader reader(&copy, fw::TPixelFormat::pf24bit);
    TPalette target;
    std::vector<uint8_t> indexes;
    if (!ReduceColors(reader, method, kernel, palette, quantizeBits, target, indexes))
        return result;
    TDIBWriter writer(result.get(), target, bitmap.Height(), bitmap.Width(),
                      fw::TPixelFormat::pf8bit);
    for (int y = 0; y < bitmap.Height(); ++y)
        std::memcpy(writer.RowPointer(y), indexes.data() + size_t(y) * bitmap.Width(),
                    size_t(bitmap.Width()));
    writer.Finish();
    return result;
}

TPalette CreateOptimizedPaletteFromBitmap(const fw::TBitmap& bitmap, int colors, int colorBits,
                                          bool withSystemColors) {
    fw::TBitmap copy(bitmap);
    TDIBReader reader(&copy, fw::TPixelFormat::pf24bit);
    return CreateOptimizedPalette(reader, colors, colorBits, withSystemColors);
}

}  // namespace image
