#pragma once
// TRtFont: a font description (name, size, style, text and background colour) that a text
// engine owns twice: an unbound default font, from which a cleared engine builds its writing
// attribute, and a writing font bound to the engine. This header holds the stored values; the
// bound behaviour (reading and formatting through the engine) is added beside the writing
// attribute's operations.
#include <cstdint>
#include <string>

#include "framework/core/component.h"
#include "richtext/document/rt_defs.h"

namespace fw {
class TFont;
}

namespace richtext {

class TRtRTFTextPaint;

class TRtFont : public fw::TPersistent {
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

    // ---- the bound font (writing_font.cpp): a setter stores the value and, when bound,
    // formats the selection and the writing attribute; a getter of a bound font reads the
    // writing attribute ----
    std::string ClassName() const override { return "TRtFont"; }
    std::string GetName();
    void SetName(const std::string& name);
    int32_t GetSize();
    void SetSize(int32_t size);
    WrtStyle GetStyle();
    void SetStyle(WrtStyle style);
    int32_t GetColor();
    void SetColor(int32_t color);
    int32_t GetBKColor();
    void SetBKColor(int32_t color);
    // From a TRtFont (its AssignTo) or a framework font; to a TRtFont or a framework font.
    void Assign(const fw::TPersistent& source) override;
    void AssignTo(TRtFont& dest) const;
    void AssignTo(fw::TFont& dest) const;

protected:
    bool AssignTo(fw::TPersistent& dest) const override;
};

}  // namespace richtext
