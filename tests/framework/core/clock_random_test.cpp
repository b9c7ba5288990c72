#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <set>

#include "framework/core/clock.h"
#include "framework/core/random.h"

namespace clock_random_test {

using namespace fw;

namespace {

TEST(Clock, FakeClockMovesTimeAndTicksTogether) {
    TFakeClock fake(46000.5, 1000);
    SetClock(&fake);
    EXPECT_EQ(Clock().Now(), 46000.5);
    EXPECT_EQ(GetTickCount64(), 1000u);
    fake.Advance(86400000 / 4);
    EXPECT_DOUBLE_EQ(Clock().Now(), 46000.75);
    EXPECT_EQ(GetTickCount64(), 1000u + 86400000 / 4);
    fake.Ticks = (1ull << 32) + 5;  // the 32-bit count wraps after 49.7 days
    EXPECT_EQ(GetTickCount(), 5u);
    SetClock(nullptr);
    EXPECT_NE(&Clock(), &fake);
}

TEST(Clock, SystemClockGivesLocalTimeAsDaysSince1899) {
    TSystemClock sys;
    time_t secs = time(nullptr);
    tm local{};
    localtime_r(&secs, &local);
    // Independent reckoning from the broken-down local time.
    const int y = local.tm_year + 1900, m = local.tm_mon + 1, d = local.tm_mday;
    const int a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
    const long jdn = d + (153 * mm + 2) / 5 + 365L * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
    const double expected = static_cast<double>(jdn - 2415019) +
                            (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
    EXPECT_NEAR(sys.Now(), expected, 3.0 / 86400);
    uint64_t t1 = sys.TickCount64();
    uint64_t t2 = sys.TickCount64();
    EXPECT_GE(t2, t1);
}

TEST(Random, PascalSequenceFromASeed) {
    SetRandSeed(0);
    struct Step { uint32_t seed; int32_t of100; };
    const Step steps[] = {{1, 0}, {134775814, 3}, {3698175007u, 86}, {870078620, 20}, {1172187917, 27}, {2884733762u, 67}};
    for (const Step& s : steps) {
        EXPECT_EQ(Random(100), s.of100);
        EXPECT_EQ(RandSeed(), s.seed);
    }
    SetRandSeed(12345);
    EXPECT_DOUBLE_EQ(Random(), 1655067934 / 4294967296.0);
    EXPECT_DOUBLE_EQ(Random(), 1242767767 / 4294967296.0);
    // A range of 0 or less gives 0 but still moves the generator.
    SetRandSeed(0);
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-5), 0);
    EXPECT_EQ(RandSeed(), 134775814u);
}

TEST(Random, StaysInRangeAndCoversIt) {
    SetRandSeed(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random(10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        seen.insert(v);
        double r = Random();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        int rr = RandomRange(5, -3);
        ASSERT_GE(rr, -3);
        ASSERT_LT(rr, 5);
    }
    EXPECT_EQ(seen.size(), 10u);
}

TEST(Random, RandomizeSeedsFromTheClock) {
    TFakeClock fake(46000.25, 777);
    SetClock(&fake);
    Randomize();
    uint32_t a = RandSeed();
    Randomize();
    EXPECT_EQ(RandSeed(), a);  // same clock, same seed
    fake.Advance(1);
    Randomize();
    EXPECT_NE(RandSeed(), a);
    SetClock(nullptr);
}

TEST(SecureRandom, UniformBytesAndRanges) {
    unsigned char buf[64] = {};
    SecureRandomBytes(buf, sizeof buf);
    int zeros = 0;
    for (unsigned char b : buf) zeros += b == 0;
    EXPECT_LT(zeros, 16);  // 64 zero bytes would mean nothing was written
    std::set<uint32_t> seen;
    for (int i = 0; i < 1000; ++i) {
        uint32_t v = SecureRandom(6);
        ASSERT_LT(v, 6u);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(SecureRandom(0), 0u);
    EXPECT_EQ(SecureRandom(1), 0u);
}

}  // namespace
}  // namespace clock_random_test
