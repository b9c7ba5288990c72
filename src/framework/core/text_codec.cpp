#include "framework/core/text_codec.h"

#include <array>

namespace fw {
namespace {

// 0x80..0x9F of Windows-1252. The five undefined bytes keep their C1 code point.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

// 0x80..0xFF of the IBM PC code page 437. 0x00..0x7F are ASCII (names stored in
// archives use them as such, not as the screen glyphs).
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Reverse lookup of a 128-entry high table by linear search; the tables are small and the
// callers are names and short texts.
int ReverseHigh(const char16_t* table, int size, int firstByte, char32_t c) {
    for (int i = 0; i < size; ++i)
        if (table[i] == c) return firstByte + i;
    return -1;
}

// Decodes one UTF-8 sequence at s[i]; returns the code point and advances i, or returns
// 0xFFFFFFFF (advancing one byte) for a malformed sequence.
constexpr char32_t kBad = 0xFFFFFFFF;
char32_t DecodeUtf8(std::string_view s, size_t& i) {
    uint8_t b0 = Byte(s[i]);
    if (b0 < 0x80) { ++i; return b0; }
    int len;
    char32_t c;
    if (b0 >= 0xC2 && b0 <= 0xDF) { len = 2; c = b0 & 0x1F; }
    else if (b0 >= 0xE0 && b0 <= 0xEF) { len = 3; c = b0 & 0x0F; }
    else if (b0 >= 0xF0 && b0 <= 0xF4) { len = 4; c = b0 & 0x07; }
    else { ++i; return kBad; }
    if (i + len > s.size()) { ++i; return kBad; }
    for (int k = 1; k < len; ++k) {
        uint8_t b = Byte(s[i + k]);
        if ((b & 0xC0) != 0x80) { ++i; return kBad; }
        c = (c << 6) | (b & 0x3F);
    }
    if ((len == 3 && c < 0x800) || (len == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
        (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return kBad;
    }
    i += len;
    return c;
}

template <typename ToUnicode>
std::string SingleByteToUtf8(std::string_view s, ToUnicode toUnicode) {
    std::string out;
    out.reserve(s.size() + s.size() / 4);
    for (char ch : s) {
        uint8_t b = Byte(ch);
        if (b < 0x80) out.push_back(ch);
        else AppendUtf8(out, toUnicode(b));
    }
    return out;
}

template <typename FromUnicode>
std::string Utf8ToSingleByte(std::string_view s, char replacement, FromUnicode fromUnicode) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        char32_t c = DecodeUtf8(s, i);
        int b = c == kBad ? -1 : fromUnicode(c);
        out.push_back(b < 0 ? replacement : static_cast<char>(b));
    }
    return out;
}

}  // namespace

char32_t Cp1252ToUnicode(uint8_t b) {
    if (b >= 0x80 && b <= 0x9F) return kCp1252High[b - 0x80];
    return b;
}

int UnicodeToCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    return ReverseHigh(kCp1252High, 32, 0x80, c);
}

char32_t Cp437ToUnicode(uint8_t b) {
    if (b >= 0x80) return kCp437High[b - 0x80];
    return b;
}

int UnicodeToCp437(char32_t c) {
    if (c < 0x80) return static_cast<int>(c);
    return ReverseHigh(kCp437High, 128, 0x80, c);
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size())
        if (DecodeUtf8(s, i) == kBad) return false;
    return true;
}

std::string Cp1252ToUtf8(std::string_view s) { return SingleByteToUtf8(s, Cp1252ToUnicode); }
std::string Utf8ToCp1252(std::string_view s, char replacement) {
    return Utf8ToSingleByte(s, replacement, UnicodeToCp1252);
}
std::string Cp437ToUtf8(std::string_view s) { return SingleByteToUtf8(s, Cp437ToUnicode); }
std::string Utf8ToCp437(std::string_view s, char replacement) {
    return Utf8ToSingleByte(s, replacement, UnicodeToCp437);
}
bool TryUtf8ToCp437(std::string_view s, std::string& out) {
    out.clear();
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        char32_t c = DecodeUtf8(s, i);
        int b = c == kBad ? -1 : UnicodeToCp437(c);
        if (b < 0) return false;
        out.push_back(static_cast<char>(b));
    }
    return true;
}

std::u16string Cp1252ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (char ch : s) out.push_back(static_cast<char16_t>(Cp1252ToUnicode(Byte(ch))));
    return out;
}

std::string Utf16ToCp1252(std::u16string_view s, char replacement) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char16_t u = s[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            ++i;  // a supplementary character: cp1252 has none
            out.push_back(replacement);
            continue;
        }
        int b = UnicodeToCp1252(u);
        out.push_back(b < 0 ? replacement : static_cast<char>(b));
    }
    return out;
}

std::string Cp437ToCp1252(std::string_view s, char replacement) {
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        int b = UnicodeToCp1252(Cp437ToUnicode(Byte(ch)));
        out.push_back(b < 0 ? replacement : static_cast<char>(b));
    }
    return out;
}

std::string Cp1252ToCp437(std::string_view s, char replacement) {
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        int b = UnicodeToCp437(Cp1252ToUnicode(Byte(ch)));
        out.push_back(b < 0 ? replacement : static_cast<char>(b));
    }
    return out;
}

// ---- text files other programs write ----

namespace {

bool HasUtf8Mark(std::string_view bytes) {
    return bytes.size() >= 3 && Byte(bytes[0]) == 0xEF && Byte(bytes[1]) == 0xBB && Byte(bytes[2]) == 0xBF;
}

bool HoldsMultiByte(std::string_view bytes) {
    for (char c : bytes)
        if (Byte(c) >= 0x80) return true;
    return false;
}

}  // namespace

TOutsideText ReadOutsideText(std::string_view bytes, TTextCodePage codePage) {
    TOutsideText result;
    result.CodePage = codePage;
    const bool marked = HasUtf8Mark(bytes);
    if (!marked && !(HoldsMultiByte(bytes) && IsValidUtf8(bytes))) {
        result.Text.assign(bytes);
        return result;
    }
    result.Form = TOutsideTextForm::otUtf8;
    const auto toByte = codePage == TTextCodePage::tcpCp437 ? UnicodeToCp437 : UnicodeToCp1252;
    std::string out;
    out.reserve(bytes.size());
    int line = 1;
    size_t i = marked ? 3 : 0;
    while (i < bytes.size()) {
        const char32_t c = DecodeUtf8(bytes, i);
        if (c == '\n' || (c == '\r' && (i >= bytes.size() || bytes[i] != '\n'))) ++line;
        const int b = c == kBad ? -1 : toByte(c);
        if (b < 0) {
            result.Taken = false;
            result.Line = line;
            result.NotUtf8 = c == kBad;
            return result;
        }
        out.push_back(static_cast<char>(b));
    }
    result.Text = std::move(out);
    return result;
}

std::string OutsideTextRefusal(const TOutsideText& text, const std::string& fileName) {
    const std::string where = "Line " + std::to_string(text.Line) + " of " + fileName;
    if (text.NotUtf8)
        return where + " holds bytes that are not UTF-8 text, though the file is marked as UTF-8. Nothing was imported.";
    const char* set = text.CodePage == TTextCodePage::tcpCp437 ? "the spell checker's character set (code page 437)"
                                                               : "the Western European character set (Windows-1252)";
    return where + " holds a letter that " + set + " has no place for. Nothing was imported.";
}

}  // namespace fw
