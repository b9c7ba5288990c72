#include "framework/core/crc32.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define FW_CRC32_CLMUL 1
#endif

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

#if FW_CRC32_CLMUL

// Folding with carry-less multiplication. A 16-byte chunk is a polynomial whose bit i (the
// bytes little-endian, bit 0 first) is the coefficient of x^(127-i); moving it d bits further
// along the message multiplies it by x^d, which modulo the polynomial is one multiplication of
// each 64-bit half by a 32-bit remainder. Four chunks fold in parallel onto the chunks 64 bytes
// on, then into one, whose CRC from a zero register (by the tables) is the CRC of everything
// folded into it.

// x^n modulo the CRC polynomial (not reflected).
constexpr uint64_t XPowMod(int n) {
    uint64_t r = 1;
    for (int i = 0; i < n; ++i) {
        r <<= 1;
        if (r & 0x100000000ull) r ^= 0x104C11DB7ull;
    }
    return r;
}

constexpr uint64_t Reflect64(uint64_t v) {
    uint64_t r = 0;
    for (int i = 0; i < 64; ++i)
        if ((v >> i) & 1) r |= uint64_t(1) << (63 - i);
    return r;
}

// The multipliers that move a chunk d bits on: for its low half (degrees 127..64) and its high
// half (63..0). The product of two reflected 64-bit values comes out one degree short, hence
// the minus one.
constexpr uint64_t kFold4Low = Reflect64(XPowMod(64 + 512 - 1)), kFold4High = Reflect64(XPowMod(512 - 1));
constexpr uint64_t kFold1Low = Reflect64(XPowMod(64 + 128 - 1)), kFold1High = Reflect64(XPowMod(128 - 1));

__attribute__((target("pclmul,sse2"))) inline __m128i Fold(__m128i x, __m128i k, __m128i next) {
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

__attribute__((target("pclmul,sse2"))) inline __m128i Load128(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Runs the CRC over the whole 16-byte chunks of at least 64 bytes; p and count move past them.
__attribute__((target("pclmul,sse2"))) uint32_t ClmulUpdate(uint32_t crc, const uint8_t*& p, size_t& count) {
    __m128i x0 = _mm_xor_si128(Load128(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x1 = Load128(p + 16), x2 = Load128(p + 32), x3 = Load128(p + 48);
    p += 64;
    count -= 64;
    const __m128i k4 = _mm_set_epi64x(static_cast<long long>(kFold4High), static_cast<long long>(kFold4Low));
    while (count >= 64) {
        x0 = Fold(x0, k4, Load128(p));
        x1 = Fold(x1, k4, Load128(p + 16));
        x2 = Fold(x2, k4, Load128(p + 32));
        x3 = Fold(x3, k4, Load128(p + 48));
        p += 64;
        count -= 64;
    }
    const __m128i k1 = _mm_set_epi64x(static_cast<long long>(kFold1High), static_cast<long long>(kFold1Low));
    x1 = Fold(x0, k1, x1);
    x2 = Fold(x1, k1, x2);
    x3 = Fold(x2, k1, x3);
    while (count >= 16) {
        x3 = Fold(x3, k1, Load128(p));
        p += 16;
        count -= 16;
    }
    alignas(16) uint8_t last[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(last), x3);
    return Crc32UpdateTables(0, last, 16);
}

// Asked during static initialisation, so the processor's features are read first.
const bool kHasClmul = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
}();

#endif

}  // namespace

const uint32_t* Crc32Table() { return kTables.t[0].data(); }

uint32_t Crc32Update(uint32_t crc, const void* buffer, size_t count) {
#if FW_CRC32_CLMUL
    if (count >= 64 && kHasClmul) {
        const auto* p = static_cast<const uint8_t*>(buffer);
        crc = ClmulUpdate(crc, p, count);
        return Crc32UpdateTables(crc, p, count);
    }
#endif
    return Crc32UpdateTables(crc, buffer, count);
}

uint32_t Crc32UpdateTables(uint32_t crc, const void* buffer, size_t count) {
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
