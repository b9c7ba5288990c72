#pragma once
// TFont: a font by name, size and style. Size is in points at the font's PixelsPerInch
// (96 on screen, the printer's resolution on a printer canvas); Height is in pixels, negative
// for the character height without internal leading (the usual form), positive for the whole
// cell. Setting one sets the other: Height = -MulDiv(Size, PixelsPerInch, 72).
//
// Font names are the system's (Arial, Times New Roman, Courier New, MS Sans Serif...); the
// drawing back end maps them onto installed faces with the same metrics (Liberation) and uses
// DejaVu for the rest.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/set.h"
#include "framework/core/component.h"
#include "framework/graphics/colors.h"

namespace fw {

enum class TFontStyle : uint8_t { fsBold = 0, fsItalic = 1, fsUnderline = 2, fsStrikeOut = 3 };

// A set of font styles; bit i is the style with ordinal i (as stored in files and masks).
using TFontStyles = TSet<TFontStyle, 4>;

enum class TFontPitch : uint8_t { fpDefault = 0, fpVariable = 1, fpFixed = 2 };

using TFontCharset = uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset SYMBOL_CHARSET = 2;
constexpr TFontCharset OEM_CHARSET = 255;

class TFont;
// How a font's byte codes map to characters: cp1252, the Symbol or Wingdings font's own
// table, or the code page of its charset.
enum class TFontEncoding : uint8_t { feAnsi, feSymbol, feWingdings, feCodePage };
TFontEncoding FontEncodingOf(const TFont& font);
// The Unicode character a byte stands for in the font.
char16_t FontCharToUnicode(const TFont& font, uint8_t byte);
// Double-byte character sets (SHIFTJIS_CHARSET 128, HANGEUL_CHARSET 129, JOHAB_CHARSET 130,
// GB2312_CHARSET 134, CHINESEBIG5_CHARSET 136): a lead byte and the byte after it are one
// character, measured and drawn as one.
bool IsDBCSCharset(TFontCharset cs);
bool IsDBCSLeadByteOf(TFontCharset cs, uint8_t byte);
// The character a lead and a trail byte stand for (0 when they are none).
char16_t DBCSPairToUnicode(TFontCharset cs, uint8_t lead, uint8_t trail);

class TFont : public TPersistent {
public:
    TFont();
    TFont(const TFont& other);
    TFont& operator=(const TFont& other);
    ~TFont() override;

    std::string ClassName() const override { return "TFont"; }
    // Copies name, height, style, colour, charset and pitch and fires OnChange. The font keeps
    // its PixelsPerInch: from a font of another resolution it takes the point size.
    void Assign(const TPersistent& source) override;

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    int32_t Size() const;
    void SetSize(int32_t points);
    int32_t Height() const { return height_; }
    void SetHeight(int32_t pixels);
    int32_t PixelsPerInch() const { return pixelsPerInch_; }
    // Changes the resolution Size refers to; Height stays as it is.
    void SetPixelsPerInch(int32_t ppi);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFontCharset Charset() const { return charset_; }
    void SetCharset(TFontCharset charset);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch pitch);
    // Degrees x 10, counter-clockwise; only drawing honours it.
    int32_t Orientation() const { return orientation_; }
    void SetOrientation(int32_t tenths);

    // Everything but the colour and the resolution, for caches of measured fonts.
    bool SameFace(const TFont& other) const;

    // Fired after every change, with this font as the sender.
    std::function<void(TPersistent* Sender)> OnChange;

    // Number bumped by every change; lets canvases notice a changed font cheaply.
    uint64_t Revision() const { return revision_; }

private:
    void Changed();

    std::string name_ = "MS Sans Serif";
    int32_t height_ = -11;  // 8 points at 96 dpi
    int32_t pixelsPerInch_ = 96;
    TFontStyles style_;
    TColor color_ = clWindowText;
    TFontCharset charset_ = DEFAULT_CHARSET;
    TFontPitch pitch_ = TFontPitch::fpDefault;
    int32_t orientation_ = 0;
    uint64_t revision_ = 0;
};

// The names of the fonts the screen offers, sorted: every installed family and the system's
// names that the drawing back end draws with a face of the same design (Arial, Times New
// Roman, Courier New...).
std::vector<std::string> ScreenFontNames();

// Registers the font's published properties for the component stream (once).
void RegisterFontProperties();

}  // namespace fw
