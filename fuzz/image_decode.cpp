// PNG and JPEG data as documents embed it: decoded (as PNG, as JPEG and by its content) and,
// when small, drawn scaled.
#include <cstdint>
#include <string>

#include "framework/graphics/canvas.h"
#include "framework/graphics/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* format : {"PNG", "JPEG", ""}) {
        fw::TBitmap b;
        std::string error;
        if (!fw::DecodeImageData(bytes, format, b, error)) continue;
        // Drawing is linear in the pixels; only small pictures are drawn.
        if (int64_t(b.Width()) * b.Height() > (int64_t(1) << 18)) continue;
        fw::TBitmap target(16, 16);
        target.Canvas().StretchDraw(fw::Rect(0, 0, 16, 16), b);
    }
    return 0;
}
