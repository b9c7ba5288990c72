#include "framework/core/crc32.h"

#include <array>
#include <bit>
#include <cstring>

namespace fw {

namespace {

// Lanes of the braided update: five independent 8-byte words per 40-byte block.
constexpr int kLanes = 5;
constexpr int kBlock = kLanes * 8;

// Sixteen tables for the slicing-by-16 update: table k gives the CRC of a byte followed by k
// zero bytes (table 0 is the classic byte table). The braid tables carry a byte of a lane's
// word across the rest of its 40-byte block: braid[i] is a byte followed by 39 - i zeros.
struct Crc32Tables {
    std::array<std::array<uint32_t, 256>, 16> t{};
    std::array<std::array<uint32_t, 256>, 8> braid{};
    constexpr Crc32Tables() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
            t[0][i] = c;
        }
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = t[0][i];
            for (int zeros = 1; zeros < kBlock; ++zeros) {
                c = (c >> 8) ^ t[0][c & 0xFF];
                if (zeros < 16) t[zeros][i] = c;
                if (zeros >= kBlock - 8) braid[kBlock - 1 - zeros][i] = c;
            }
        }
    }
};

constexpr Crc32Tables kTables{};

inline uint64_t Load64(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

// The register after eight bytes (x, low byte first) from a zero register.
inline uint32_t WordCrc(uint64_t x) {
    const auto& t = kTables.t;
    return t[7][x & 0xFF] ^ t[6][(x >> 8) & 0xFF] ^ t[5][(x >> 16) & 0xFF] ^ t[4][(x >> 24) & 0xFF] ^
           t[3][(x >> 32) & 0xFF] ^ t[2][(x >> 40) & 0xFF] ^ t[1][(x >> 48) & 0xFF] ^ t[0][x >> 56];
}

// What eight bytes (x) contribute to the register at the same lane of the next block.
inline uint32_t BraidCrc(uint64_t x) {
    const auto& b = kTables.braid;
    return b[0][x & 0xFF] ^ b[1][(x >> 8) & 0xFF] ^ b[2][(x >> 16) & 0xFF] ^ b[3][(x >> 24) & 0xFF] ^
           b[4][(x >> 32) & 0xFF] ^ b[5][(x >> 40) & 0xFF] ^ b[6][(x >> 48) & 0xFF] ^ b[7][x >> 56];
}

}  // namespace

const uint32_t* Crc32Table() { return kTables.t[0].data(); }

uint32_t Crc32Update(uint32_t crc, const void* buffer, size_t count) {
    const auto* p = static_cast<const uint8_t*>(buffer);
    const auto& t = kTables.t;
    if (count >= 2 * kBlock) {
        // The CRC is linear: each lane keeps what the bytes before it contribute at the start of
        // its next word, so the five lanes run independently; the last block joins them in order.
        size_t blocks = count / kBlock - 1;
        uint64_t c0 = crc, c1 = 0, c2 = 0, c3 = 0, c4 = 0;
        while (blocks--) {
            const uint64_t w0 = Load64(p) ^ c0, w1 = Load64(p + 8) ^ c1, w2 = Load64(p + 16) ^ c2,
                           w3 = Load64(p + 24) ^ c3, w4 = Load64(p + 32) ^ c4;
            c0 = BraidCrc(w0);
            c1 = BraidCrc(w1);
            c2 = BraidCrc(w2);
            c3 = BraidCrc(w3);
            c4 = BraidCrc(w4);
            p += kBlock;
            count -= kBlock;
        }
        crc = WordCrc(Load64(p) ^ c0);
        crc = WordCrc(Load64(p + 8) ^ c1 ^ crc);
        crc = WordCrc(Load64(p + 16) ^ c2 ^ crc);
        crc = WordCrc(Load64(p + 24) ^ c3 ^ crc);
        crc = WordCrc(Load64(p + 32) ^ c4 ^ crc);
        p += kBlock;
        count -= kBlock;
    }
    while (count >= 16) {
        uint32_t lo = crc ^ (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        crc = t[15][lo & 0xFF] ^ t[14][(lo >> 8) & 0xFF] ^ t[13][(lo >> 16) & 0xFF] ^ t[12][lo >> 24] ^
              t[11][p[4]] ^ t[10][p[5]] ^ t[9][p[6]] ^ t[8][p[7]] ^ t[7][p[8]] ^ t[6][p[9]] ^ t[5][p[10]] ^
              t[4][p[11]] ^ t[3][p[12]] ^ t[2][p[13]] ^ t[1][p[14]] ^ t[0][p[15]];
        p += 16;
        count -= 16;
    }
    while (count--) crc = t[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return crc;
}

uint32_t Crc32(const void* buffer, size_t count) { return ~Crc32Update(0xFFFFFFFFu, buffer, count); }

}  // namespace fw
