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
    try {
        fw::TBitmap target(16, 16);
        target.Canvas().StretchDraw(fw::Rect(0, 0, 16, 16), b);
        fw::TMemoryStream out;
        b.SaveToStream(out);
    } catch (const fw::Exception&) {
    }
    return 0;
}
