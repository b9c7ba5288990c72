#pragma once
// Compressed picture data held in memory (PNG and JPEG, as documents embed them) decoded
// into a bitmap through the platform's image readers. The bytes come from outside: the size
// the data declares is checked before any pixels are allocated.
#include <string>

#include "framework/graphics/bitmap.h"

namespace fw {

// The largest picture decoded, in pixels (a 8192 x 8192 picture); larger ones, and pictures
// with a side longer than a bitmap can have, are refused.
constexpr int64_t kMaxDecodedPixels = int64_t(8192) * 8192;

// Decodes bytes (format "PNG" or "JPEG"; empty: whatever the data is) into bitmap as 24 bits;
// transparent parts show on white, as on a page. False (bitmap emptied, error set) when the
// data is not such a picture, is damaged or is too large.
bool DecodeImageData(const std::string& bytes, const std::string& format, TBitmap& bitmap, std::string& error);

}  // namespace fw
