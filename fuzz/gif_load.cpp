// GIF files from outside: header, colour maps, extensions and LZW image data of every frame,
// then the first frame drawn through its colour table and the picture written back.
#include <algorithm>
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
    // Drawing is linear in the logical screen and in the frame drawn, writing back in all the
    // frames' pixels; the format lets a few bytes declare millions of them (the loader bounds
    // frames at 16 M pixels the data cannot back). Work that large exercises no other code, so
    // only small pictures are drawn and written, and the fuzzer keeps its pace.
    int64_t largestFrame = 0, allFrames = 0;
    for (int i = 0; i < gif.Frames().Count(); ++i) {
        const int64_t pixels = int64_t(gif.Frames()[i]->Width()) * gif.Frames()[i]->Height();
        largestFrame = std::max(largestFrame, pixels);
        allFrames += pixels;
    }
    const int64_t screen = int64_t(gif.Width()) * gif.Height();
    try {
        if (!gif.Empty() && screen <= (int64_t(1) << 16) && largestFrame <= (int64_t(1) << 16)) (void)gif.GetBitmap();
        if (!gif.Empty() && allFrames <= (int64_t(1) << 18)) {
            fw::TMemoryStream out;
            gif.SaveToStream(out);
        }
    } catch (const fw::Exception&) {
    }
    return 0;
}
