// RTF from outside (files, the clipboard, other programs): the whole reader with its font,
// colour, list and style tables, fields, objects and pictures, then the document written back
// as RTF, HTML and plain text and laid out, which walks everything the reader built.
#include <cstdint>
#include <string>

#include "richtext/document/rt_framework.h"
#include "richtext/document/text_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool initialized = (richtext::InitializeRichTextDocument(), true);
    (void)initialized;
    richtext::TRtRTFTextIo d;
    d.BackgroundLoadFromFile = d.BackgroundSaveToFile = true;  // the page background too
    try {
        d.LoadFromString(std::string(reinterpret_cast<const char*>(data), size), "RTF");
    } catch (const fw::Exception&) {
        return 0;
    }
    try {
        d.Reformat(nullptr);  // the layout walks every paragraph, cell and object read
        (void)d.SaveToString("RTF");
        (void)d.SaveToString("ANSI");
        (void)d.SaveToString("HTML");
    } catch (const fw::Exception&) {
    }
    return 0;
}
