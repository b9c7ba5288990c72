// Bitmap data of RTF pictures into bitmap files and bitmaps (see objects_dib.h).
#include "richtext/editor/objects/objects_dib.h"

#include <algorithm>
#include <cstring>

#include "framework/graphics/bitmap.h"

namespace richtext::objects {

uint32_t GetU32(const std::string& s, size_t at) {
    if (at + 4 > s.size()) return 0;
    return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
           uint32_t(uint8_t(s[at + 3])) << 24;
}

uint16_t GetU16(const std::string& s, size_t at) {
    if (at + 2 > s.size()) return 0;
    return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8);
}

void PutU32(std::string& s, size_t at, uint32_t v) {
    if (at + 4 > s.size()) return;
    for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

void PutU16(std::string& s, size_t at, uint16_t v) {
    if (at + 2 > s.size()) return;
    s[at] = char(v & 0xFF);
    s[at + 1] = char(v >> 8);
}

std::string DibToBitmapFile(const std::string& dibIn) {
    std::string dib = dibIn;
    const uint32_t header = GetU32(dib, 0);
    if (header < 12 || header > 124 || header > dib.size()) return {};
    uint32_t bits = 0, entrySize = 4, colours = 0, masks = 0;
    if (header == 12) {
        // the core header of the oldest bitmaps: 16-bit sizes and three-byte colours
        bits = GetU16(dib, 10);
        entrySize = 3;
        if (bits <= 8) colours = 1u << bits;
    } else {
        if (header < 16) return {};
        bits = GetU16(dib, 14);
        const uint32_t compression = header >= 20 ? GetU32(dib, 16) : 0;
        const uint32_t used = header >= 36 ? GetU32(dib, 32) : 0;
        if (bits <= 8) {
            const uint32_t full = bits == 0 ? 0 : 1u << bits;
            colours = used > 0 && used <= full ? used : full;
        } else {
            // true-colour bitmaps may carry a table of the colours they use
            colours = std::min<uint32_t>(used, 256);
        }
        if (header == 40 && compression == 3) masks = 12;  // red, green and blue masks
        if (header == 40 && compression == 6) masks = 16;  // and alpha
        if ((compression == 0 || compression == 3) && header >= 24) {
            const int64_t w = int32_t(GetU32(dib, 4)), h = int32_t(GetU32(dib, 8));
            // both sides may be near 2^31 and the bit count up to 65535: the row fits in 64
            // bits, the product is checked against the field before it is formed
            const int64_t row = (std::abs(w) * bits + 31) / 32 * 4, rows = std::abs(h);
            if (rows == 0 || row <= INT32_MAX / rows) PutU32(dib, 20, uint32_t(row * rows));
        }
    }
    if (bits == 0 || bits > 32) return {};
    const uint64_t offset = 14ull + header + masks + uint64_t(colours) * entrySize;
    const uint64_t total = 14ull + dib.size();
    if (offset > total || total > UINT32_MAX) return {};
    std::string file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    PutU32(file, 2, uint32_t(total));
    PutU32(file, 10, uint32_t(offset));
    return file + dib;
}

bool DdbToBitmap(const std::string& data, int32_t width, int32_t height, int32_t bitsPerPixel, int32_t widthBytes,
                 fw::TBitmap& bitmap) {
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return false;
    fw::TPixelFormat format;
    switch (bitsPerPixel) {
    case 1: format = fw::TPixelFormat::pf1bit; break;
    case 4: format = fw::TPixelFormat::pf4bit; break;
    case 8: format = fw::TPixelFormat::pf8bit; break;
    case 24: format = fw::TPixelFormat::pf24bit; break;
    case 32: format = fw::TPixelFormat::pf32bit; break;
    default: return false;
    }
    const int64_t needed = (int64_t(width) * bitsPerPixel + 7) / 8;
    // rows of a device bitmap are padded to 16 bits; a width in bytes below the row is wrong
    if (widthBytes <= 0) widthBytes = int32_t((needed + 1) / 2 * 2);
    if (widthBytes < needed || int64_t(widthBytes) * height > int64_t(data.size())) return false;
    fw::TBitmap b(width, height, format);
    const int32_t rowBytes = std::min<int32_t>(b.ScanLineBytes(), widthBytes);
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(b.ScanLine(y), data.data() + size_t(y) * size_t(widthBytes), size_t(rowBytes));
    bitmap.Assign(b);
    return true;
}

}  // namespace richtext::objects
