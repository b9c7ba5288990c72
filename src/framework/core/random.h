#pragma once
// The process-wide Pascal random generator and the system's secure random source.
//
// Pascal: RandSeed := RandSeed * 134775813 + 1 (mod 2^32); Random(n) is the high 32 bits
// of RandSeed * n; Random() is RandSeed / 2^32. Sequences are reproducible from a seed,
// which the printed exam versions and maths questions rely on.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fw {

uint32_t RandSeed();
void SetRandSeed(uint32_t seed);
// Seeds the generator from the clock.
void Randomize();
// 0 <= result < range; 0 when range <= 0 (the seed still advances, as in Pascal).
int32_t Random(int32_t range);
// 0 <= result < 1.
double Random();
// A value between from and to, to excluded (either order), as the Math unit gives it.
int32_t RandomRange(int32_t from, int32_t to);

// Secrets come from the kernel's generator (getrandom), never from the Pascal one.
void SecureRandomBytes(void* buffer, size_t count);
// Uniform 0 <= result < range; 0 when range <= 0.
uint32_t SecureRandom(uint32_t range);

}  // namespace fw
