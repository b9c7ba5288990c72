// PNG and JPEG data decoded from memory: the picture's pixels, its declared kind, and damaged
// or oversized data refused before pixels are allocated.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/crc32.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/image_decode.h"
#include "support/temp_folder.h"

namespace image_decode_test {

namespace {

void Be32(std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s.push_back(char((v >> (8 * i)) & 0xFF));
}

// A PNG file with only its header chunk: width x height, 8-bit RGB, correct CRC.
std::string PngHeaderOnly(uint32_t width, uint32_t height) {
    std::string chunk = "IHDR";
    Be32(chunk, width);
    Be32(chunk, height);
    chunk += std::string("\x08\x02\x00\x00\x00", 5);
    std::string png = "\x89PNG\r\n\x1a\n";
    Be32(png, 13);
    png += chunk;
    Be32(png, fw::Crc32(chunk.data(), chunk.size()));
    return png;
}

}  // namespace

TEST(ImageDecode, RefusesEmptyDamagedAndOversizedData) {
    struct Case {
        std::string name, bytes, format;
    };
    const Case cases[] = {
        {"empty", "", "PNG"},
        {"signature only", "\x89PNG\r\n\x1a\n", "PNG"},
        {"text", "hello, this is not a picture", ""},
        // 100000 x 100000 pixels declared in 33 bytes: refused from the header alone
        {"huge", PngHeaderOnly(100000, 100000), "PNG"},
        // a header that promises pixels that never come
        {"truncated", PngHeaderOnly(4, 4), "PNG"},
        // 8 x 40000 pixels: few enough, but taller than a bitmap; the reader fills the
        // missing rows and reports success
        {"taller than a bitmap", testsupport::ReadFile(testsupport::FixturePath("framework_graphics/tall_strip.jpg")), "JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fw::TBitmap b(3, 3);
        std::string error;
        EXPECT_FALSE(fw::DecodeImageData(c.bytes, c.format, b, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(b.Empty());
    }
}
}  // namespace image_decode_test
