#include "data/util_library.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "framework/core/random.h"
#include "support/temp_folder.h"

namespace util_library_test {

using namespace data;

TEST(UtilLibrary, Powers) {
    EXPECT_EQ(IntegerPowerOf(2, 10), 1024);
    EXPECT_EQ(IntegerPowerOf(2, -2), 0.25L);
    EXPECT_EQ(IntegerPowerOf(0, 0), 1);
    EXPECT_EQ(IntegerPowerOf(-3, 3), -27);
    EXPECT_EQ(PowerOf(0, 0), 1);
    EXPECT_EQ(PowerOf(0, 3), 0);
    EXPECT_EQ(PowerOf(-2, 3), -8);
    EXPECT_NEAR(static_cast<double>(PowerOf(9, 0.5)), 3.0, 1e-15);
    EXPECT_THROW(PowerOf(-8, 1.0L / 3), EInvalidOp);
    EXPECT_THROW(PowerOf(0, -1), EZeroDivide);
}

TEST(UtilLibrary, OrderStatistics) {
    for (uint32_t seed : {1u, 77u, 123456u}) {
        fw::SetRandSeed(seed);
        EXPECT_EQ(KthLargest({3, 1, 2}, 1), 3);
        EXPECT_EQ(KthLargest({3, 1, 2}, 3), 1);
        EXPECT_EQ(KthSmallest({3, 1, 2}, 1), 1);
        EXPECT_EQ(KthSmallest({5, 9, 1, 7, 3, 3, 8}, 4), 5);
        EXPECT_EQ(KthLargest({5, 9, 1, 7, 3, 3, 8}, 6), 3);
        EXPECT_EQ(MedianOf({5, 1, 3}), 3);
        EXPECT_EQ(MedianOf({4, 1, 3, 2}), 2.5L);
    }
    try {
        KthLargest({3, 1, 2}, 4);
        FAIL() << "k beyond the data";
    } catch (const EUtStatError& e) {
        EXPECT_EQ(e.ErrorCode, kUtStatBadK);
        EXPECT_EQ(e.Message, "");
    }
    try {
        MedianOf({});
        FAIL() << "no data";
    } catch (const EUtStatError& e) {
        EXPECT_EQ(e.ErrorCode, kUtStatNoData);
    }
    // Every k of data with repeated values, against a sort; the caller's data stay as they were.
    fw::SetRandSeed(9);
    for (int n = 1; n < 30; ++n) {
        std::vector<double> values;
        for (int i = 0; i < n; ++i) values.push_back(static_cast<double>((i * 7 + n) % 5));
        const std::vector<double> given = values;
        std::vector<double> ascending = values;
        std::sort(ascending.begin(), ascending.end());
        for (int k = 1; k <= n; ++k) {
            ASSERT_EQ(KthSmallest(values, k), ascending[static_cast<size_t>(k - 1)]) << n << " " << k;
            ASSERT_EQ(KthLargest(values, k), ascending[static_cast<size_t>(n - k)]) << n << " " << k;
        }
        ASSERT_EQ(values, given);
    }
    EXPECT_EQ(RankOf(2, {1, 2, 2, 3}, true), 2);
    EXPECT_EQ(RankOf(2, {1, 2, 2, 3}, false), 2);
    EXPECT_EQ(RankOf(3, {1, 2, 2, 3}, false), 1);
    EXPECT_EQ(RankOf(7, {1, 2, 2, 3}, true), 0);
    EXPECT_THROW(RankOf(1, {}, true), EUtStatError);
}


TEST(UtilLibrary, CopyFilePreservingDate) {
    testsupport::TempProgramFolder home;
    const std::string src = home.File("src.bin"), dst = home.File("dst.bin");
    std::string big(4096 * 2 + 17, 'x');
    big[5000] = '\0';
    for (const std::string& content : {std::string(), std::string(4096, 'y'), big}) {
        testsupport::WriteFile(src, content);
        struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, src.c_str(), times, 0), 0);
        ASSERT_EQ(CopyFilePreservingDate(src, dst), 0);
        EXPECT_EQ(testsupport::ReadFile(dst), content);
        struct stat st{};
        ASSERT_EQ(::stat(dst.c_str(), &st), 0);
        EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    }
    EXPECT_EQ(CopyFilePreservingDate(home.File("missing"), home.File("new.bin")), 1);
    EXPECT_FALSE(testsupport::FileExists(home.File("new.bin")));
    EXPECT_EQ(CopyFilePreservingDate(src, home.File("no/such/folder.bin")), 2);
    // A longer target is truncated, and the target takes the source's attributes.
    testsupport::WriteFile(src, "short");
    testsupport::WriteFile(dst, std::string(9000, 'z'));
    ASSERT_EQ(::chmod(src.c_str(), 0444), 0);
    ASSERT_EQ(CopyFilePreservingDate(src, dst), 0);
    EXPECT_EQ(testsupport::ReadFile(dst), "short");
    struct stat st{};
    ASSERT_EQ(::stat(dst.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    ::chmod(src.c_str(), 0644);
    ::chmod(dst.c_str(), 0644);
    // A folder cannot be read as a file: no partial target is left.
    EXPECT_NE(CopyFilePreservingDate(home.Path(), home.File("folder.bin")), 0);
    EXPECT_FALSE(testsupport::FileExists(home.File("folder.bin")));
}
}  // namespace util_library_test
