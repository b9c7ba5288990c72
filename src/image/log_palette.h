#pragma once
// A logical palette as the GIF unit builds and exchanges it: up to 256 entries of red, green,
// blue and a flags byte, with the version number palettes carry. An empty palette stands for
// "no palette" wherever a palette handle could be 0.
#include <cstdint>
#include <vector>

namespace image {

inline constexpr uint8_t PC_NOCOLLAPSE = 4;

struct TPaletteEntry {
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;
    bool operator==(const TPaletteEntry&) const = default;
};

struct TLogPalette {
    uint16_t palVersion = 0x300;
    std::vector<TPaletteEntry> Entries;
    bool Empty() const { return Entries.empty(); }
    int Count() const { return static_cast<int>(Entries.size()); }
    bool operator==(const TLogPalette&) const = default;
};

}  // namespace image
