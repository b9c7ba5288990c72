// RTF from outside laid out and painted by the editor engine: word wrap with real fonts at a
// narrow width, page gaps with their numbers, the formatting marks, borders, tables, pictures
// and objects, painted a window at a time down the whole text, then zoomed.
#include <cstdint>
#include <string>

#include "framework/graphics/bitmap.h"
#include "richtext/document/rt_framework.h"
#include "text_painting.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool initialized = (richtext::InitializeRichTextDocument(), true);
    (void)initialized;
    richtext::TRtRTFTextPaint d;
    try {
        d.LoadFromString(std::string(reinterpret_cast<const char*>(data), size), "RTF");
    } catch (const fw::Exception&) {
        return 0;
    }
    try {
        fw::TBitmap window;
        fuzzsupport::PaintDownTheText(d, 160, window);
        d.SetZooming(250);
        d.Repaint();
    } catch (const fw::Exception&) {
    }
    return 0;
}
