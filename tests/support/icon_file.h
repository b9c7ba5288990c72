#pragma once
// Hand-made icon files for the tests of pictures made from icons.
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A hand-made 32-bit icon file of w x h: `rows` from the top, 'r' red, 'g' green, '.' clear.
inline std::string IconFile(const std::vector<std::string>& rows) {
    const int h = int(rows.size()), w = int(rows[0].size());
    std::string s;
    auto u8 = [&](uint32_t v) { s += char(v); };
    auto u16 = [&](uint32_t v) { u8(v & 0xFF), u8(v >> 8); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    const int maskRow = ((w + 31) / 32) * 4;
    const uint32_t bytes = 40 + uint32_t(w * h * 4 + maskRow * h);
    u16(0), u16(1), u16(1);                                   // icon directory, one image
    u8(uint32_t(w)), u8(uint32_t(h)), u8(0), u8(0), u16(1), u16(32), u32(bytes), u32(22);
    u32(40), u32(uint32_t(w)), u32(uint32_t(2 * h)), u16(1), u16(32), u32(0), u32(0), u32(0), u32(0), u32(0), u32(0);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const char c = rows[size_t(y)][size_t(x)];
            if (c == 'r') u32(0xFFFF0000);
            else if (c == 'g') u32(0xFF00FF00);
            else u32(0x00000000);
        }
    for (int y = h - 1; y >= 0; --y) {
        std::string bits(size_t(maskRow), '\0');
        for (int x = 0; x < w; ++x)
            if (rows[size_t(y)][size_t(x)] == '.') bits[size_t(x / 8)] = char(bits[size_t(x / 8)] | (0x80 >> (x % 8)));
        s += bits;
    }
    return s;
}

}  // namespace testsupport
