// Icon files from outside: read through the platform's reader into an icon, drawn, and made
// into a GIF frame with its mask.
#include <cstdint>
#include <string>

#include "framework/core/exception.h"
#include "framework/core/streams.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/icon.h"
#include "image/gif_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fw::TMemoryStream in(std::string(reinterpret_cast<const char*>(data), size));
    fw::TIcon icon;
    try {
        icon.LoadFromStream(in);
    } catch (const fw::Exception&) {
        return 0;
    }
    // Drawing and conversion are linear in the icon's pixels; only small icons are carried
    // through, so large declared sizes do not slow the fuzzer down.
    if (int64_t(icon.Width()) * icon.Height() > (int64_t(1) << 16)) return 0;
    fw::TBitmap screen(icon.Width(), icon.Height(), fw::TPixelFormat::pf24bit);
    screen.Canvas().Draw(0, 0, icon);
    image::TGifPicture gif;
    try {
        gif.AddFrame(icon);
    } catch (const fw::Exception&) {
    }
    return 0;
}
