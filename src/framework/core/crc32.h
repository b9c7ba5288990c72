#pragma once
// CRC-32 of the zip format and IEEE 802.3 (reflected polynomial EDB88320). The update routines
// do no initial or final inversion: callers start from 0xFFFFFFFF and invert the result, as the
// zip headers and the traditional zip encryption expect. Crc32 does both for a whole buffer.
#include <cstddef>
#include <cstdint>

namespace fw {

// The 256-entry table (entry i is the CRC of byte i).
const uint32_t* Crc32Table();
// One step for one byte.
inline uint32_t Crc32UpdateByte(uint8_t b, uint32_t crc) {
    return Crc32Table()[(crc ^ b) & 0xFF] ^ (crc >> 8);
}
// Runs the CRC over count bytes, without inversion (by carry-less multiplication where the
// processor has it, else by tables).
[[nodiscard]] uint32_t Crc32Update(uint32_t crc, const void* buffer, size_t count);
// The same by tables alone, on any processor.
[[nodiscard]] uint32_t Crc32UpdateTables(uint32_t crc, const void* buffer, size_t count);
// The finished CRC-32 of a buffer (starts at 0xFFFFFFFF, inverted at the end).
[[nodiscard]] uint32_t Crc32(const void* buffer, size_t count);

}  // namespace fw
