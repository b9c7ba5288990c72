#pragma once
// Numbers as picture files store them: least significant byte first.
#include <cstdint>

namespace image {

inline uint16_t LE16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

}  // namespace image
