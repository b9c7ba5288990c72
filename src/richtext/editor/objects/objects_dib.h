#pragma once
// Bitmap data as RTF carries it: device-independent bitmaps (an information header, a colour
// table and the bits, without the file header) and device-dependent ones (rows of a given
// width in bytes). Turned into bitmap files and bitmaps here, with every size checked against
// the bytes there are.
#include <cstdint>
#include <string>

namespace fw {
class TBitmap;
}

namespace richtext::objects {

// The bitmap file of device-independent bitmap data: a 14-byte file header ("BM", file size,
// offset of the bits) in front of it. The offset counts the colour entries the header says
// it uses (biClrUsed, else 2^bits for 1, 4 and 8 bits) and the three bit-field masks of a
// 40-byte header with bit-field compression; for uncompressed data the image size in the
// header is recomputed from width, height and bits. Empty for data that is not a bitmap.
std::string DibToBitmapFile(const std::string& dib);

// A device-dependent bitmap (rows of widthBytes bytes, top row first); false when the sizes
// do not fit the data or are not a bitmap.
bool DdbToBitmap(const std::string& data, int32_t width, int32_t height, int32_t bitsPerPixel, int32_t widthBytes,
                 fw::TBitmap& bitmap);

// Little-endian fields of byte strings.
uint32_t GetU32(const std::string& s, size_t at);
uint16_t GetU16(const std::string& s, size_t at);
void PutU32(std::string& s, size_t at, uint32_t v);
void PutU16(std::string& s, size_t at, uint16_t v);

}  // namespace richtext::objects
