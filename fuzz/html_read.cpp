// HTML from outside (pages, files from web servers): the whole reader with its tags,
// entities, lists, tables with spans, fonts, colours and comments, then the document written
// back as HTML and as RTF, which walks everything the reader built.
#include <cstdint>
#include <string>

#include "richtext/document/rt_framework.h"
#include "richtext/document/text_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool initialized = (richtext::InitializeRichTextDocument(), true);
    (void)initialized;
    richtext::TRtRTFTextIo d;
    try {
        d.LoadFromString(std::string(reinterpret_cast<const char*>(data), size), "HTML");
    } catch (const fw::Exception&) {
        return 0;
    }
    try {
        (void)d.SaveToString("HTML");
        (void)d.SaveToString("RTF");
    } catch (const fw::Exception&) {
    }
    return 0;
}
