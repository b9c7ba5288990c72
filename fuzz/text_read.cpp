// Plain text from outside, read as a text file is: line
// breaks of every kind, tabs, page breaks and control bytes; then written back.
#include <cstdint>
#include <string>

#include "richtext/document/rt_framework.h"
#include "richtext/document/text_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool initialized = (richtext::InitializeRichTextDocument(), true);
    (void)initialized;
    richtext::TRtRTFTextIo d;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        d.LoadFromString(bytes, "ANSI");
        (void)d.SaveToString("ANSI");
        (void)d.SaveToString("RTF");
    } catch (const fw::Exception&) {
    }
    return 0;
}
