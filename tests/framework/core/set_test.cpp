// Pascal sets: bit n of the integer form is the n-th declared element.
#include <gtest/gtest.h>

#include "framework/core/set.h"

namespace set_test {

using namespace fw;

namespace {
enum class Seventeen : uint8_t { e0, e1, e2, e3, e4, e5, e6, e7, e8, e9, e10, e11, e12, e13, e14, e15, e16 };
using TSeventeen = TSet<Seventeen, 17>;
}  // namespace

TEST(Set, ElementNSitsInBitN) {
    TSeventeen s{Seventeen::e16, Seventeen::e0, Seventeen::e9};
    EXPECT_EQ(s.Bits(), (1u << 16) | (1u << 9) | 1u);
    EXPECT_TRUE(s.Contains(Seventeen::e16));
    EXPECT_FALSE(s.Contains(Seventeen::e15));
    // Read back from its integer form, bits beyond the last element are dropped.
    TSeventeen r = TSeventeen::FromBits(s.Bits() | (1u << 17) | (1ull << 40));
    EXPECT_EQ(r, s);
}

TEST(Set, PascalOperations) {
    TSeventeen a{Seventeen::e1, Seventeen::e2, Seventeen::e3};
    TSeventeen b{Seventeen::e3, Seventeen::e4};
    EXPECT_EQ(a + b, (TSeventeen{Seventeen::e1, Seventeen::e2, Seventeen::e3, Seventeen::e4}));
    EXPECT_EQ(a - b, (TSeventeen{Seventeen::e1, Seventeen::e2}));
    EXPECT_EQ(a * b, TSeventeen{Seventeen::e3});
    EXPECT_TRUE((a * b).SubsetOf(a));
    EXPECT_FALSE(b.SubsetOf(a));
    a.Exclude(Seventeen::e1).Include(Seventeen::e16).Set(Seventeen::e2, false);
    EXPECT_EQ(a.Bits(), (1u << 3) | (1u << 16));
    EXPECT_TRUE(TSeventeen().Empty());
    TSet<Seventeen> wide = TSet<Seventeen>::FromBits(1ull << 63);
    EXPECT_EQ(wide.Bits(), 1ull << 63);
}

TEST(Set, NarrowStorageKeepsTheIntegerForm) {
    using TNarrow = TSet<Seventeen, 17, uint32_t>;
    static_assert(sizeof(TNarrow) == 4);
    TNarrow n{Seventeen::e16, Seventeen::e0};
    TSeventeen w{Seventeen::e16, Seventeen::e0};
    EXPECT_EQ(uint64_t(n.Bits()), w.Bits());
    EXPECT_EQ(TNarrow::FromBits(w.Bits() | (1ull << 40)), n);
    EXPECT_TRUE(n.ContainsAny(TNarrow{Seventeen::e3, Seventeen::e16}));
    EXPECT_FALSE(n.ContainsAny(TNarrow{Seventeen::e3}));
    EXPECT_EQ((n - TNarrow{Seventeen::e0}).Bits(), 1u << 16);
    using TFull = TSet<Seventeen, 8, uint8_t>;
    EXPECT_EQ(TFull::FromBits(0x1FF).Bits(), 0xFF);
}
}  // namespace set_test
