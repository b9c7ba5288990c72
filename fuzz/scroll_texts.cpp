// The scrolling-text files from outside: the first byte chooses the one-line message file
// (".SCM", tagged values) or the credits file (".CMS", a title, font and colour lines, then
// the credits); the rest is the file.
#include <cstdint>
#include <string>

#include "framework/core/exception.h"
#include "framework/core/string_list.h"
#include "framework/graphics/font.h"
#include "fuzz_support.h"
#include "image/image_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(bytes + 1), size - 1);
    fw::TFont font;
    int speed = 0;
    fw::TColor back = 0;
    try {
        if (bytes[0] & 1) {
            const std::string path = fuzzsupport::ProgramHome() + "CREDITS.CMS";
            fuzzsupport::WriteWhole(path, text);
            fw::TStringList lines;
            (void)image::ReadCreditsFile(path, font, speed, lines, back);
        } else {
            std::string message;
            image::ApplyScrollMessage(text, font, speed, message, back);
        }
    } catch (const fw::Exception&) {
    }
    return 0;
}
