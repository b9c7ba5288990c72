// PCX pictures from outside: header, planes, run-length data and palettes decoded into a
// bitmap by our own reader.
#include <cstdint>
#include <string>

#include "framework/core/exception.h"
#include "framework/graphics/bitmap.h"
#include "image/image_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fw::TBitmap bitmap;
    std::string error;
    try {
        (void)image::DecodePcx(std::string(reinterpret_cast<const char*>(data), size), bitmap, error);
    } catch (const fw::Exception&) {
    }
    return 0;
}
