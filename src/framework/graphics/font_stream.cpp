// The font's published properties in the component stream, as a control's Font and any
// other font property of a component are written: "Font.Charset", "Font.Color", "Font.Height",
// "Font.Name", "Font.Pitch" and "Font.Style".
#include <mutex>

#include "framework/core/component_stream.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/font.h"

namespace fw {

void RegisterFontProperties() {
    static std::once_flag once;
    std::call_once(once, [] {
        TIntegerIdents charsets{
            [](int32_t v, std::string& id) {
                switch (v) {
                    case ANSI_CHARSET: id = "ANSI_CHARSET"; return true;
                    case DEFAULT_CHARSET: id = "DEFAULT_CHARSET"; return true;
                    case SYMBOL_CHARSET: id = "SYMBOL_CHARSET"; return true;
                    case OEM_CHARSET: id = "OEM_CHARSET"; return true;
                    default: return false;
                }
            },
            [](const std::string& id, int32_t& v) {
                if (id == "ANSI_CHARSET") v = ANSI_CHARSET;
                else if (id == "DEFAULT_CHARSET") v = DEFAULT_CHARSET;
                else if (id == "SYMBOL_CHARSET") v = SYMBOL_CHARSET;
                else if (id == "OEM_CHARSET") v = OEM_CHARSET;
                else return false;
                return true;
            }};
        TIntegerIdents colors{[](int32_t v, std::string& id) { return ColorToIdent(v, id); },
                              [](const std::string& id, int32_t& v) { return IdentToColor(id, v); }};
        RegisterPropertyTable<TFont>({
            IntegerProperty<TFont>(
                "Charset", [](const TFont& f) { return static_cast<int32_t>(f.Charset()); },
                [](TFont& f, int32_t v) { f.SetCharset(static_cast<TFontCharset>(v)); }, std::nullopt, charsets),
            IntegerProperty<TFont>(
                "Color", [](const TFont& f) { return static_cast<int32_t>(f.Color()); },
                [](TFont& f, int32_t v) { f.SetColor(static_cast<TColor>(v)); }, std::nullopt, colors),
            IntegerProperty<TFont>("Height", &TFont::Height, &TFont::SetHeight),
            StringProperty<TFont>("Name", [](const TFont& f) { return f.Name(); },
                                  [](TFont& f, const std::string& v) { f.SetName(v); }),
            EnumProperty<TFont, TFontPitch>("Pitch", {"fpDefault", "fpVariable", "fpFixed"}, &TFont::Pitch,
                                            &TFont::SetPitch, TFontPitch::fpDefault),
            SetProperty<TFont>(
                "Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"},
                [](const TFont& f) { return static_cast<uint32_t>(f.Style().Bits()); },
                [](TFont& f, uint32_t bits) { f.SetStyle(TFontStyles::FromBits(bits)); }, 0),
        });
    });
}

}  // namespace fw
