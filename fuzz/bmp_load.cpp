// BMP files from outside: file and info headers of every version, colour tables, bit-field
// masks, RLE and uncompressed pixels; the loaded picture is then drawn scaled and saved.
#include <cstdint>
#include <string>

#include "framework/core/streams.h"
#include "framework/graphics/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fw::TMemoryStream in(std::string(reinterpret_cast<const char*>(data), size));
    fw::TBitmap b;
    try {
        b.LoadFromStream(in);
    } catch (const fw::Exception&) {
        return 0;
    }
    // Drawing and writing back are linear in the pixels, and a small RLE file may declare
    // millions of them (the loader bounds a bitmap at 64 M). Work that large exercises no
    // other code, so only bitmaps up to 256 K pixels are drawn and written.
    if (int64_t(b.Width()) * b.Height() > (int64_t(1) << 18)) return 0;
    try {
        fw::TBitmap target(16, 16);
        target.Canvas().StretchDraw(fw::Rect(0, 0, 16, 16), b);
        fw::TMemoryStream out;
        b.SaveToStream(out);
    } catch (const fw::Exception&) {
    }
    return 0;
}
