#include "framework/core/random.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "framework/core/clock.h"
#include "framework/core/exception.h"

namespace fw {
namespace {

uint32_t gRandSeed = 0;

uint32_t NextSeed() {
    gRandSeed = gRandSeed * 134775813u + 1u;  // unsigned: wraps mod 2^32
    return gRandSeed;
}

}  // namespace

uint32_t RandSeed() { return gRandSeed; }
void SetRandSeed(uint32_t seed) { gRandSeed = seed; }

void Randomize() {
    // Mix the wall clock's milliseconds with the tick count so two starts within one tick
    // of each other still differ.
    IClock& clock = Clock();
    double now = clock.Now();
    uint64_t ms = static_cast<uint64_t>(now * 86400000.0);
    uint64_t mixed = ms ^ (clock.TickCount64() * 2654435761u);
    gRandSeed = static_cast<uint32_t>(mixed ^ (mixed >> 32));
}

int32_t Random(int32_t range) {
    uint32_t seed = NextSeed();
    if (range <= 0) return 0;
    return static_cast<int32_t>((static_cast<uint64_t>(seed) * static_cast<uint32_t>(range)) >> 32);
}

double Random() { return static_cast<double>(NextSeed()) / 4294967296.0; }

int32_t RandomRange(int32_t from, int32_t to) {
    int64_t lo = from < to ? from : to;
    int64_t span = static_cast<int64_t>(from) - to;
    if (span < 0) span = -span;
    return static_cast<int32_t>(lo + Random(static_cast<int32_t>(span)));
}

void SecureRandomBytes(void* buffer, size_t count) {
    auto* p = static_cast<unsigned char*>(buffer);
    while (count > 0) {
        ssize_t got = getrandom(p, count, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw Exception(std::string("The system's random source failed: ") + std::strerror(errno));
        }
        p += got;
        count -= static_cast<size_t>(got);
    }
}

uint32_t SecureRandom(uint32_t range) {
    if (range == 0) return 0;
    // Reject the top values that would make some results more likely than others.
    uint32_t limit = UINT32_MAX - (UINT32_MAX % range + 1) % range;
    for (;;) {
        uint32_t v;
        SecureRandomBytes(&v, sizeof v);
        if (v <= limit) return v % range;
    }
}

}  // namespace fw
