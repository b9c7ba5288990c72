// Colour values: the classic system-colour table and the colour names.
#include "framework/graphics/colors.h"

#include <array>
#include <charconv>

#include "framework/core/exception.h"
#include "framework/core/pascal.h"

namespace fw {

namespace {

// The classic Windows scheme, as 0x00BBGGRR.
constexpr std::array<uint32_t, COLOR_ENDCOLORS + 1> kSysColors = {
    0xC0C0C0,  // scroll bar
    0x808000,  // desktop
    0x800000,  // active caption
    0x808080,  // inactive caption
    0xC0C0C0,  // menu
    0xFFFFFF,  // window
    0x000000,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0xFFFFFF,  // caption text
    0xC0C0C0,  // active border
    0xC0C0C0,  // inactive border
    0x808080,  // application work space
    0x800000,  // highlight
    0xFFFFFF,  // highlight text
    0xC0C0C0,  // button face
    0x808080,  // button shadow
    0x808080,  // grey text
    0x000000,  // button text
    0xC0C0C0,  // inactive caption text
    0xFFFFFF,  // button highlight
    0x000000,  // 3-D dark shadow
    0xC0C0C0,  // 3-D light
    0x000000,  // tool-tip text
    0xE1FFFF,  // tool-tip background
    0xC0C0C0,  // (unused index 25)
    0x800000,  // hot-tracked item
    0xD08410,  // gradient of the active caption
    0xB5B5B5,  // gradient of the inactive caption
    0x800000,  // highlighted menu item
    0xC0C0C0,  // menu bar
};

struct ColorName {
    TColor color;
    const char* name;
};

constexpr ColorName kColorNames[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"}, {clCream, "clCream"},
    {clMedGray, "clMedGray"}, {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"}, {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"}, {clBtnFace, "clBtnFace"}, {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"}, {clBtnText, "clBtnText"}, {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"}, {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"}, {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"}, {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"}, {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"}, {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"}, {clMenu, "clMenu"}, {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"}, {clMenuText, "clMenuText"}, {clNone, "clNone"},
    {clScrollBar, "clScrollBar"}, {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"}, {clWindowFrame, "clWindowFrame"}, {clWindowText, "clWindowText"},
};

}  // namespace

uint32_t GetSysColor(int32_t index) {
    if (index < 0 || index > COLOR_ENDCOLORS) return 0;
    return kSysColors[static_cast<size_t>(index)];
}

TColor ColorToRGB(TColor color) {
    if (color < 0) return static_cast<TColor>(GetSysColor(color & 0xFF));
    return color;
}

uint32_t ColorToDeviceRGB(TColor color) {
    return static_cast<uint32_t>(ColorToRGB(color)) & 0x00FFFFFFu;
}

bool ColorToIdent(TColor color, std::string& ident) {
    for (const auto& n : kColorNames)
        if (n.color == color) {
            ident = n.name;
            return true;
        }
    return false;
}

TIntegerIdents ColorIdents() {
    return {[](int32_t v, std::string& id) { return ColorToIdent(v, id); },
            [](const std::string& id, int32_t& v) { return IdentToColor(id, v); }};
}

bool IdentToColor(const std::string& ident, TColor& color) {
    for (const auto& n : kColorNames)
        if (SameText(ident, n.name)) {
            color = n.color;
            return true;
        }
    return false;
}

std::string ColorToString(TColor color) {
    std::string ident;
    if (ColorToIdent(color, ident)) return ident;
    static const char* hex = "0123456789ABCDEF";
    std::string s = "$";
    auto v = static_cast<uint32_t>(color);
    for (int shift = 28; shift >= 0; shift -= 4) s += hex[(v >> shift) & 0xF];
    return s;
}

TColor StringToColor(const std::string& s) {
    TColor c = 0;
    if (IdentToColor(s, c)) return c;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (!s.empty() && s[0] == '$') {
        uint32_t v = 0;
        auto r = std::from_chars(first + 1, last, v, 16);
        if (s.size() > 1 && r.ec == std::errc() && r.ptr == last) return static_cast<TColor>(v);
    } else {
        int64_t v = 0;
        auto r = std::from_chars(first, last, v, 10);
        if (!s.empty() && r.ec == std::errc() && r.ptr == last && v >= INT32_MIN && v <= UINT32_MAX)
            return static_cast<TColor>(static_cast<uint32_t>(v));
    }
    throw EConvertError("'" + s + "' is not a valid integer value");
}

}  // namespace fw
