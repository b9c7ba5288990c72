// Font character sets. A font's byte codes stand for different characters by its charset:
// cp1252 for ANSI, the symbol fonts' own tables (Symbol, Wingdings) for SYMBOL_CHARSET, and
// the system's code-page tables (through iconv) for the other Windows charsets. Drawing and
// measuring turn a byte into its Unicode character through here, so a bullet paragraph in
// the Symbol font shows a bullet and not the letter of the same code.
#include <iconv.h>

#include <QString>
#include <array>
#include <map>
#include <mutex>

#include "framework/core/pascal.h"
#include "framework/core/text_codec.h"
#include "framework/graphics/font.h"
#include "framework/graphics/qt_graphics.h"

namespace fw {

namespace {

// The Symbol font, 0x20..0xFE (0 where the font has no character).
const char16_t kSymbol[0xFF - 0x20] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B,  // 20
    0x002C, 0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 2C
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7,  // 38
    0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,  // 44
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B,  // 50
    0x2234, 0x005D, 0x22A5, 0x005F, 0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,  // 5C
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3,  // 68
    0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0,  // 74
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 80
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 8C
    0, 0, 0, 0, 0, 0, 0, 0, 0x20AC, 0x03D2, 0x2032, 0x2264,  // 98
    0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,  // A4
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248,  // B0
    0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,  // BC
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9,  // C8
    0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,  // D4
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3,  // E0
    0x23A7, 0x23A8, 0x23A9, 0x23AA, 0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,  // EC
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD,  // F8
};

// The Wingdings characters documents use for bullets, boxes, arrows and check marks.
const std::map<uint8_t, char16_t>& Wingdings() {
    static const std::map<uint8_t, char16_t> table = {
        {0x6C, 0x25CF}, {0x6D, 0x274D}, {0x6E, 0x25A0}, {0x6F, 0x25A1}, {0x70, 0x25FB}, {0x71, 0x2751},
        {0x72, 0x2752}, {0x73, 0x2B27}, {0x74, 0x29EB}, {0x75, 0x25C6}, {0x76, 0x2756}, {0x77, 0x2B25},
        {0x9F, 0x2B1D}, {0xA1, 0x25CB}, {0xA7, 0x25AA}, {0xA8, 0x25FB}, {0xD8, 0x27A2}, {0xDF, 0x2B05},
        {0xE0, 0x2B95}, {0xE8, 0x2794}, {0xF0, 0x21E8}, {0xFB, 0x2718}, {0xFC, 0x2714}, {0xFD, 0x2612},
        {0xFE, 0x2611}, {0x4A, 0x263A}, {0x4C, 0x2639}, {0xAB, 0x2605}, {0x77, 0x2B25},
    };
    return table;
}

const char* CodePageOf(TFontCharset cs) {
    switch (cs) {
    case 161: return "CP1253";   // Greek
    case 162: return "CP1254";   // Turkish
    case 163: return "CP1258";   // Vietnamese
    case 177: return "CP1255";   // Hebrew
    case 178: return "CP1256";   // Arabic
    case 186: return "CP1257";   // Baltic
    case 204: return "CP1251";   // Russian
    case 222: return "CP874";    // Thai
    case 238: return "CP1250";   // Eastern Europe
    case OEM_CHARSET: return "CP437";
    default: return nullptr;
    }
}

// The 256 characters of a code page by the system's tables; empty when it has none.
const std::array<char16_t, 256>* CodePageTable(TFontCharset cs) {
    static std::mutex m;
    static std::map<TFontCharset, std::array<char16_t, 256>> tables;
    static std::map<TFontCharset, bool> missing;
    const char* cp = CodePageOf(cs);
    if (!cp) return nullptr;
    std::lock_guard<std::mutex> lock(m);
    if (auto it = tables.find(cs); it != tables.end()) return &it->second;
    if (missing.count(cs)) return nullptr;
    iconv_t cd = iconv_open("UTF-16LE", cp);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        missing[cs] = true;
        return nullptr;
    }
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        char out[8] = {};
        char* ip = &in;
        char* op = out;
        size_t il = 1, ol = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && ol == sizeof out - 2)
            t[static_cast<size_t>(b)] = static_cast<char16_t>(static_cast<uint8_t>(out[0]) | (static_cast<uint8_t>(out[1]) << 8));
        else
            t[static_cast<size_t>(b)] = static_cast<char16_t>(Cp1252ToUnicode(static_cast<uint8_t>(b)));
    }
    iconv_close(cd);
    return &(tables[cs] = t);
}

}  // namespace

TFontEncoding FontEncodingOf(const TFont& font) {
    const std::string key = LowerCase(font.Name());
    if (key == "symbol") return TFontEncoding::feSymbol;
    if (key == "wingdings") return TFontEncoding::feWingdings;
    if (font.Charset() == SYMBOL_CHARSET) return TFontEncoding::feSymbol;
    if (CodePageOf(font.Charset())) return TFontEncoding::feCodePage;
    return TFontEncoding::feAnsi;
}

char16_t FontCharToUnicode(const TFont& font, uint8_t byte) {
    switch (FontEncodingOf(font)) {
    case TFontEncoding::feSymbol:
        if (byte >= 0x20 && byte < 0xFF && kSymbol[byte - 0x20]) return kSymbol[byte - 0x20];
        break;
    case TFontEncoding::feWingdings: {
        auto it = Wingdings().find(byte);
        if (it != Wingdings().end()) return it->second;
        break;
    }
    case TFontEncoding::feCodePage:
        if (const auto* t = CodePageTable(font.Charset())) return (*t)[byte];
        break;
    default: break;
    }
    return static_cast<char16_t>(Cp1252ToUnicode(byte));
}

namespace {
const char* DBCSCodePageOf(TFontCharset cs) {
    switch (cs) {
    case 128: return "CP932";  // Shift-JIS
    case 129: return "CP949";  // Hangeul
    case 130: return "JOHAB";
    case 134: return "GBK";    // GB2312 as Windows reads it (code page 936)
    case 136: return "BIG5";   // code page 950
    default: return nullptr;
    }
}
}  // namespace

bool IsDBCSCharset(TFontCharset cs) { return DBCSCodePageOf(cs) != nullptr; }

bool IsDBCSLeadByteOf(TFontCharset cs, uint8_t b) {
    switch (cs) {
    case 128: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 129:
    case 134:
    case 136: return b >= 0x81 && b <= 0xFE;
    case 130: return (b >= 0x84 && b <= 0xD3) || (b >= 0xD8 && b <= 0xDE) || (b >= 0xE0 && b <= 0xF9);
    default: return false;
    }
}

char16_t DBCSPairToUnicode(TFontCharset cs, uint8_t lead, uint8_t trail) {
    const char* cp = DBCSCodePageOf(cs);
    if (!cp || !IsDBCSLeadByteOf(cs, lead)) return 0;
    static std::mutex m;
    static std::map<uint32_t, char16_t> pairs;
    const uint32_t key = (uint32_t(cs) << 16) | (uint32_t(lead) << 8) | trail;
    std::lock_guard<std::mutex> lock(m);
    if (auto it = pairs.find(key); it != pairs.end()) return it->second;
    char16_t result = 0;
    iconv_t cd = iconv_open("UTF-16LE", cp);
    if (cd != reinterpret_cast<iconv_t>(-1)) {
        char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        char out[8] = {};
        char* ip = in;
        char* op = out;
        size_t il = 2, ol = sizeof out;
        if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && il == 0 && ol == sizeof out - 2)
            result = static_cast<char16_t>(static_cast<uint8_t>(out[0]) | (static_cast<uint8_t>(out[1]) << 8));
        iconv_close(cd);
    }
    return pairs[key] = result;
}

QString FontTextToQString(const TFont& font, const std::string& text) {
    if (FontEncodingOf(font) == TFontEncoding::feAnsi) return Cp1252ToQString(text);
    QString s;
    s.reserve(static_cast<qsizetype>(text.size()));
    for (char ch : text) s.append(QChar(FontCharToUnicode(font, static_cast<uint8_t>(ch))));
    return s;
}

}  // namespace fw
