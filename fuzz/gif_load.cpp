// GIF files from outside: header, colour maps, extensions and LZW image data of every frame,
// then the first frame drawn through its colour table and the picture written back.
#include <cstdint>
#include <string>

#include "framework/core/streams.h"
#include "framework/graphics/bitmap.h"
#include "image/gif_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fw::TMemoryStream in(std::string(reinterpret_cast<const char*>(data), size));
    image::TGifPicture gif;
    try {
        gif.LoadFromStream(in);
    } catch (const fw::Exception&) {
    }
    try {
        // Drawing is linear in the logical screen, which the format lets reach 4 G pixels and
        // the bitmap bounds at 64 M: only small screens are drawn, so the fuzzer keeps its pace.
        if (!gif.Empty() && int64_t(gif.Width()) * gif.Height() <= (int64_t(1) << 20)) (void)gif.GetBitmap();
        if (!gif.Empty()) {
            fw::TMemoryStream out;
            gif.SaveToStream(out);
        }
    } catch (const fw::Exception&) {
    }
    return 0;
}
