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
        if (!gif.Empty()) {
            (void)gif.GetBitmap();
            fw::TMemoryStream out;
            gif.SaveToStream(out);
        }
    } catch (const fw::Exception&) {
    }
    return 0;
}
