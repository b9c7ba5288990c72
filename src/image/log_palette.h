#pragma once
// The GIF unit's palettes are the framework's logical palettes (fw::TPalette): up to 256
// entries of red, green, blue and a flags byte. An empty palette stands for "no palette"
// wherever a palette handle could be 0.
#include "framework/graphics/bitmap.h"

namespace image {

// The flags byte of an entry that must not be collapsed onto a system colour.
inline constexpr uint8_t PC_NOCOLLAPSE = 4;

using fw::TPalette;
using fw::TPaletteEntry;

}  // namespace image
