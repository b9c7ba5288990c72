// Picture files from outside as the multimedia picture control opens them: PNG, TIFF, JPEG and
// BMP files read through the platform's readers, transparent parts laid on white, then reduced
// to the colour depth asked for.
#include <cstdint>
#include <string>

#include "framework/core/exception.h"
#include "framework/graphics/bitmap.h"
#include "framework/system/image_files.h"
#include "fuzz_support.h"
#include "image/image_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = fuzzsupport::ProgramHome() + "picture.img";
    fuzzsupport::WriteWhole(file, std::string(reinterpret_cast<const char*>(data), size));
    // A few bytes can declare millions of pixels that the platform's decoders fill in full; such
    // work exercises no code of ours beyond what a small picture does, so only pictures up to a
    // million pixels are decoded and the fuzzer keeps its pace.
    fw::TImageFileInfo info;
    std::string error;
    if (fw::ProbeImageFile(file, info, error) && int64_t(info.Width) * info.Height > (int64_t(1) << 20)) return 0;
    using Reader = bool (*)(const std::string&, int, bool, fw::TBitmap&);
    const Reader readers[] = {image::ReadPngFile, image::ReadTifFile, image::ReadJpegFile, image::ReadBmpFile};
    const int depths[] = {24, 8, 4, 1};
    for (int i = 0; i < 4; ++i) {
        fw::TBitmap bitmap;
        try {
            if (readers[i](file, depths[i], false, bitmap) && !bitmap.Empty()) (void)bitmap.PixelColor(0, 0);
        } catch (const fw::Exception&) {
        }
    }
    return 0;
}
