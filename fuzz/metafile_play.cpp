// Metafile files from outside (enhanced, Windows, placeable): the header and record chain are
// checked on load, then every record is played into a small bitmap, once at the picture's own
// size and once stretched.
#include <cstdint>
#include <string>

#include "framework/core/streams.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/metafile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fw::TMemoryStream in(std::string(reinterpret_cast<const char*>(data), size));
    fw::TMetafile mf;
    try {
        mf.LoadFromStream(in);
    } catch (const fw::Exception&) {
        return 0;
    }
    try {
        fw::TBitmap target(48, 32);
        target.Canvas().Draw(0, 0, mf);
        target.Canvas().StretchDraw(fw::Rect(4, 4, 40, 30), mf);
    } catch (const fw::Exception&) {
    }
    return 0;
}
