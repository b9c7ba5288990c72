#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "zip/virtual_memory_stream.h"
#include "zip/zip_exceptions.h"
#include "zip/zip_utils.h"
#include "zip_test_helpers.h"

namespace virtual_memory_stream_test {

using namespace zip;

TEST(VirtualMemoryStream, RoundTripsThroughItsSwapFile) {
    testsupport::TempProgramFolder tmp;
    std::string data = ziptest::RandomBytes(300000);
    std::string swap;
    {
        TArVirtualMemoryStream s;
        s.SetSwapFileDirectory(tmp.Path());
        // Written in odd-sized pieces so writes straddle page boundaries.
        for (size_t pos = 0; pos < data.size(); pos += 3001)
            s.WriteBuffer(data.data() + pos, static_cast<int64_t>(std::min<size_t>(3001, data.size() - pos)));
        EXPECT_EQ(s.Size(), 300000);
        EXPECT_LE(s.PagesInMemory(), 25);
        swap = s.SwapFileName();
        ASSERT_FALSE(swap.empty());
        EXPECT_EQ(swap.rfind(tmp.Path() + "VMS", 0), 0u);
        EXPECT_TRUE(testsupport::FileExists(swap));
        s.SetPosition(0);
        EXPECT_EQ(s.ReadAll(), data);
        // Random access back and forth hits swapped pages.
        for (int64_t pos : {299000, 5, 150000, 4095, 4096, 0}) {
            s.SetPosition(pos);
            char buf[100];
            int64_t n = s.Read(buf, 100);
            EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), data.substr(static_cast<size_t>(pos), 100)) << pos;
        }
    }
    EXPECT_FALSE(testsupport::FileExists(swap));
}

TEST(VirtualMemoryStream, InvalidSeekOriginRaisesItsMessage) {
    TArVirtualMemoryStream s;
    try {
        s.Seek(0, static_cast<fw::TSeekOrigin>(3));
        FAIL() << "no exception";
    } catch (const EArVMSInvalidOrigin& e) {
        EXPECT_EQ(e.Message, "VMS: invalid origin 3, should be 0, 1, 2");
        EXPECT_EQ(e.ErrorCode, 201);
    }
}

TEST(VirtualMemoryStream, TruncateAndWriteAgain) {
    TArVirtualMemoryStream s;
    std::string a = ziptest::RandomBytes(200000, 3);
    s.WriteString(a);
    s.SetSize(0);
    EXPECT_EQ(s.Size(), 0);
    EXPECT_EQ(s.Position(), 0);
    s.WriteString("fresh");
    s.SetPosition(0);
    EXPECT_EQ(s.ReadAll(), "fresh");

    // Shrinking inside a page and growing again reads zeros in the gap, also for pages that
    // were swapped out.
    s.SetSize(0);
    s.WriteString(a);
    s.SetSize(10);
    s.Seek(20, fw::TSeekOrigin::soBeginning);
    s.WriteString("x");
    s.SetPosition(0);
    EXPECT_EQ(s.ReadAll(), a.substr(0, 10) + std::string(10, '\0') + "x");
}

TEST(VirtualMemoryStream, ReadPastEndAndSparseWrite) {
    TArVirtualMemoryStream s;
    s.Seek(10000, fw::TSeekOrigin::soBeginning);
    char c;
    EXPECT_EQ(s.Read(&c, 1), 0);
    s.WriteString("z");
    EXPECT_EQ(s.Size(), 10001);
    s.SetPosition(0);
    std::string all = s.ReadAll();
    EXPECT_EQ(all, std::string(10000, '\0') + "z");
}

TEST(VirtualMemoryStream, MemoryBudgetIsCapped) {
    TArVirtualMemoryStream s;
    s.SetMaxMemory(10 * 1024 * 1024);
    EXPECT_EQ(s.MaxMemory(), 256u * 4096u);
    s.SetMaxMemory(5000);
    EXPECT_EQ(s.MaxMemory(), 2u * 4096u);
    std::string d = ziptest::RandomBytes(50000, 9);
    s.WriteString(d);
    EXPECT_LE(s.PagesInMemory(), 2);
    s.SetPosition(0);
    EXPECT_EQ(s.ReadAll(), d);
}

// The archive's work streams take a budget of tens of megabytes: data up to it stay in memory
// (no swap file), data past it spill to the swap file and read back whole.
TEST(VirtualMemoryStream, LargeBudgetKeepsDataInMemoryThenSpills) {
    testsupport::TempProgramFolder tmp;
    std::string data = ziptest::RandomBytes(600000, 5);
    TArVirtualMemoryStream s;
    s.SetSwapFileDirectory(tmp.Path());
    s.SetMemoryBudget(1 << 20);
    s.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    EXPECT_TRUE(s.SwapFileName().empty());
    EXPECT_EQ(s.PagesInMemory(), static_cast<int>((data.size() + 4095) / 4096));
    s.SetMemoryBudget(100000);  // shrinking writes the least recently used pages out
    EXPECT_LE(s.PagesInMemory(), 25);
    EXPECT_FALSE(s.SwapFileName().empty());
    s.SetPosition(0);
    EXPECT_EQ(s.ReadAll(), data);
    s.SetSize(5000);
    s.SetPosition(0);
    EXPECT_EQ(s.ReadAll(), data.substr(0, 5000));
}
}  // namespace virtual_memory_stream_test
