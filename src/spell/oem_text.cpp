// Case and code-page mapping of the spell checker's words.
#include "spell/oem_text.h"

#include <array>

#include "framework/core/pascal.h"
#include "framework/core/text_codec.h"

namespace spell {
namespace {

struct CaseTables {
    std::array<uint8_t, 256> lower{}, upper{};
    CaseTables() {
        for (int i = 0; i < 256; ++i) {
            lower[i] = upper[i] = static_cast<uint8_t>(i);
            const char oem = static_cast<char>(i);
            const std::string ansi = fw::Cp437ToCp1252(std::string_view(&oem, 1), '\0');
            if (ansi.size() != 1 || (ansi[0] == '\0' && i != 0)) continue;
            const std::string lo = fw::Cp1252ToCp437(fw::AnsiLowerCase(ansi), '\0');
            const std::string up = fw::Cp1252ToCp437(fw::AnsiUpperCase(ansi), '\0');
            if (lo.size() == 1 && lo[0] != '\0') lower[i] = fw::Byte(lo[0]);
            if (up.size() == 1 && up[0] != '\0') upper[i] = fw::Byte(up[0]);
        }
    }
};

const CaseTables& Tables() {
    static const CaseTables tables;
    return tables;
}

}  // namespace

bool IsWordChar(uint8_t c) {
    return c == '\'' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0x80 && c <= 0xA5);
}

uint8_t OemLower(uint8_t c) { return Tables().lower[c]; }
uint8_t OemUpper(uint8_t c) { return Tables().upper[c]; }

std::string OemLowerCase(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(OemLower(fw::Byte(c)));
    return r;
}

std::string AnsiToOem(std::string_view s) { return fw::Cp1252ToCp437(s, '?'); }
std::string OemToAnsi(std::string_view s) { return fw::Cp437ToCp1252(s, '?'); }

uint8_t OemUpCase(uint8_t c) {
    switch (c) {
        case 0x81: return 0x9A;
        case 0x82: return 0x90;
        case 0x83: return 'A';
        case 0x84: return 0x8E;
        case 0x85: return 'A';
        case 0x86: return 0x8F;
        case 0x87: return 0x80;
        case 0x88: case 0x89: case 0x8A: return 'E';
        case 0x8B: case 0x8C: case 0x8D: return 'I';
        case 0x91: return 0x92;
        case 0x93: return 'O';
        case 0x94: return 0x99;
        case 0x95: return 'O';
        case 0x96: return 'U';
        case 0x98: return 'Y';
        case 0xA0: return 'A';
        case 0xA1: return 'I';
        case 0xA2: return 'O';
        case 0xA3: return 'U';
        case 0xA4: return 0xA5;
        default: return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c;
    }
}

std::string OemUpperCase(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(OemUpCase(fw::Byte(c)));
    return r;
}

}  // namespace spell
