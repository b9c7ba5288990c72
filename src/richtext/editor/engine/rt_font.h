#pragma once
// TRtFont: a font description (name, size, style, text and background colour) that a text
// engine owns twice: an unbound default font, from which a cleared engine builds its writing
// attribute, and a writing font bound to the engine. This header holds the stored values; the
// bound behaviour (reading and formatting through the engine) is added beside the writing
// attribute's operations.
#include <cstdint>
#include <string>

#include "richtext/document/rt_defs.h"

namespace richtext {

class TRtRTFTextPaint;

class TRtFont {
public:
    static constexpr int32_t kNoColor = 0x1FFFFFFF;  // clNone: no colour

    // Defaults of a new font: 11-point Arial with neither text nor background colour.
    int32_t Color = kNoColor;
    int32_t BKColor = kNoColor;
    std::string Name = "Arial";
    int32_t Size = 11;
    WrtStyle Style;
    bool UseBKColor = false;
    // The engine the font is bound to (nil for an unbound font); not owned.
    TRtRTFTextPaint* Engine = nullptr;
};

}  // namespace richtext
