#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>

#include "zip/zip_exceptions.h"
#include "zip/zip_utils.h"

namespace zip_utils_test {

using namespace zip;

TEST(Crc32, KnownValues) {
    EXPECT_EQ(fw::Crc32("abc", 3), 0x352441C2u);
    EXPECT_EQ(fw::Crc32("", 0), 0u);
    EXPECT_EQ(fw::Crc32("123456789", 9), 0xCBF43926u);
    // The byte step and the buffer update agree, also across the 8-byte fast path.
    std::string s = "The quick brown fox jumps over the lazy dog, twice over.";
    uint32_t a = 0xFFFFFFFFu;
    for (char c : s) a = fw::Crc32UpdateByte(static_cast<uint8_t>(c), a);
    EXPECT_EQ(a, fw::Crc32Update(0xFFFFFFFFu, s.data(), s.size()));
}

TEST(Crc32, SplitUpdatesEqualWhole) {
    std::string s(1000, '\0');
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>(i * 7 + 3);
    uint32_t whole = fw::Crc32(s.data(), s.size());
    for (size_t cut : {1u, 7u, 8u, 9u, 500u, 999u}) {
        uint32_t c = fw::Crc32Update(0xFFFFFFFFu, s.data(), cut);
        c = fw::Crc32Update(c, s.data() + cut, s.size() - cut);
        EXPECT_EQ(~c, whole) << cut;
    }
}

// The wide updates against the byte step, for every length across the thresholds and at every
// alignment of the start: the table update (sixteen bytes at a time, and five braided lanes of
// forty-byte blocks from eighty bytes on) and the update the processor gets (carry-less
// multiplication folding 64-byte blocks from 64 bytes on, where the processor has it).
TEST(Crc32, WideUpdateAgreesWithTheByteStepAtEveryLengthAndAlignment) {
    std::string s(400, '\0');
    uint32_t x = 5;
    for (auto& c : s) {
        x = x * 134775813u + 1;
        c = static_cast<char>(x >> 24);
    }
    for (size_t start = 0; start < 8; ++start)
        for (size_t n = 0; n + start <= s.size(); ++n) {
            uint32_t bytewise = 0x12345678u;
            for (size_t i = 0; i < n; ++i) bytewise = fw::Crc32UpdateByte(static_cast<uint8_t>(s[start + i]), bytewise);
            ASSERT_EQ(fw::Crc32Update(0x12345678u, s.data() + start, n), bytewise) << "start " << start << ", length " << n;
            ASSERT_EQ(fw::Crc32UpdateTables(0x12345678u, s.data() + start, n), bytewise) << "start " << start << ", length " << n;
        }
}

TEST(ZipBits, ReverseLowBits) {
    EXPECT_EQ(ReverseLowBits(0b1, 1), 0b1);
    EXPECT_EQ(ReverseLowBits(0b110, 3), 0b011);
    EXPECT_EQ(ReverseLowBits(0x0001, 16), 0x8000);
    EXPECT_EQ(ReverseLowBits(0x00F0, 9), 0b000011110);
    uint32_t v = 0xABCD0001u;
    Reverse16(v);
    EXPECT_EQ(v, 0xABCD8000u);
}

TEST(ZipNames, WildcardMatch) {
    struct Case {
        const char* s;
        const char* mask;
        bool match;
    } cases[] = {
        {"README", "*.*", true},   {"README", "R?ADME", true}, {"README", "R*E", true},      {"README", "R*X", false},
        {"", "", true},            {"", "*", false},           {"A", "", false},            {"A.TXT", "*.TXT", true},
        {"A.TXT", "A*.*", true},   {"README", "R*.*", false},  {"ABAB", "*AB", true},       {"ABC", "A?", false},
        {"X.ZIP", "*.Z??", true},  {"AAAB", "*A*B", true},     {"AAA", "*A*B", false},
    };
    for (const auto& c : cases) EXPECT_EQ(WildcardMatch(c.s, c.mask), c.match) << c.s << " ~ " << c.mask;
}

TEST(ZipNames, MatchFileMaskFoldsAsciiAndChecksPath) {
    EXPECT_TRUE(MatchFileMask("dir/readme.txt", "DIR/*.TXT"));
    EXPECT_FALSE(MatchFileMask("other/readme.txt", "DIR/*.TXT"));
    EXPECT_TRUE(MatchFileMask("dir\\readme.txt", "*.txt"));
    EXPECT_FALSE(MatchFileMask("readme.txt", "*.doc"));
}

TEST(ZipNames, SpanPartName) {
    struct Case {
        const char* name;
        int n;
        const char* expect;
    } cases[] = {{"BACKUP.ZIP", 1, "BACKUP.Z01"}, {"BACKUP", 3, "BACKUP.03"}, {"dir.x/BACKUP", 12, "dir.x/BACKUP.12"},
                 {"A.ZIP", 100, "A.Z00"},          {"A.", 5, "A.05"}};
    for (const auto& c : cases) {
        std::string s = c.name;
        SpanPartName(s, c.n);
        EXPECT_EQ(s, c.expect);
    }
    std::string s = "B.ZIP";
    SpanPartName(s, 1);
    SpanPartName(s, 2);
    EXPECT_EQ(s, "B.Z02");  // applied to its own result it gives the next part
}

TEST(ZipNames, ClassifyPath) {
    EXPECT_EQ(ClassifyPath("NAME"), 0);
    EXPECT_EQ(ClassifyPath("*.TXT"), 0);
    EXPECT_EQ(ClassifyPath("DIR\\NAME"), 1);
    EXPECT_EQ(ClassifyPath("dir/name"), 1);
    EXPECT_EQ(ClassifyPath("C:NAME"), 2);
    EXPECT_EQ(ClassifyPath("\\\\SERVER\\SHARE\\NAME"), 2);
    EXPECT_EQ(ClassifyPath("/home/t/name"), 2);
}

TEST(ZipNames, SplitFileSpec) {
    std::string d, p, f;
    SplitFileSpec("C:\\DIR\\SUB\\FILE.TXT", d, p, f);
    EXPECT_EQ(d, "C:");
    EXPECT_EQ(p, "DIR/SUB/");
    EXPECT_EQ(f, "FILE.TXT");
    d.clear();
    SplitFileSpec("\\\\SERVER\\SHARE\\DIR\\F", d, p, f);
    EXPECT_EQ(d, "//SERVER/SHARE");
    EXPECT_EQ(p, "DIR/");
    EXPECT_EQ(f, "F");
    d = "keep";
    SplitFileSpec("a/b", d, p, f);
    EXPECT_EQ(d, "keep");
    EXPECT_EQ(p, "a/");
}

TEST(ZipNames, SafeRelativeNameKeepsEverythingInside) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"a/b.txt", "a/b.txt"},      {"/etc/passwd", "etc/passwd"}, {"C:\\x\\y.txt", "x/y.txt"},
                 {"../evil.txt", ""},         {"a/../../b", ""},             {"./a//b", "a/b"},
                 {"a\\..\\b", ""},            {"..", ""},                    {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(SafeRelativeName(c.in), c.out) << c.in;
}

TEST(ZipNames, Cp437RoundTrip) {
    std::string bytes;
    ASSERT_TRUE(fw::TryUtf8ToCp437("Caf\xC3\xA9.csf", bytes));
    EXPECT_EQ(bytes, "Caf\x82.csf");
    EXPECT_EQ(fw::Cp437ToUtf8(bytes), "Caf\xC3\xA9.csf");
    EXPECT_FALSE(fw::TryUtf8ToCp437("\xE2\x82\xAC.txt", bytes));  // the euro sign has no cp437 form
    EXPECT_FALSE(fw::TryUtf8ToCp437("\xFF\xFE", bytes));          // not UTF-8
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    ASSERT_TRUE(fw::TryUtf8ToCp437(fw::Cp437ToUtf8(all), bytes));
    EXPECT_EQ(bytes, all);
}

TEST(ZipProgress, PercentOf) {
    EXPECT_EQ(PercentOf(50, 200), 25);
    EXPECT_EQ(PercentOf(5, 0), 0);
    EXPECT_EQ(PercentOf(300, 200), 100);
    EXPECT_EQ(PercentOf(0x1000000, 0x2000000), 50);  // large values are scaled first
    EXPECT_EQ(PercentOf(16384255, 16384256), 100);  // scaled by 256, the two are equal
}

TEST(ZipTime, DosStampRoundTrip) {
    TDosStamp s{static_cast<uint16_t>(((2026 - 1980) << 9) | (12 << 5) | 12), static_cast<uint16_t>((13 << 11) | (45 << 5) | 15)};
    int64_t t = UnixFromDosStamp(s.Date, s.Time);
    TDosStamp back = DosStampFromUnix(t);
    EXPECT_EQ(back.Date, s.Date);
    EXPECT_EQ(back.Time, s.Time);
}

namespace {

// The conversion by mktime alone, as the library did it before it skipped the time zone
// file's look-up away from offset changes.
int64_t ByMktime(uint16_t date, uint16_t time) {
    struct tm tmv {};
    tmv.tm_year = ((date >> 9) & 0x7F) + 80;
    tmv.tm_mon = ((date >> 5) & 0x0F) - 1;
    tmv.tm_mday = date & 0x1F;
    tmv.tm_hour = (time >> 11) & 0x1F;
    tmv.tm_min = (time >> 5) & 0x3F;
    tmv.tm_sec = (time & 0x1F) * 2;
    tmv.tm_isdst = -1;
    if (tmv.tm_mon < 0) tmv.tm_mon = 0;
    if (tmv.tm_mday == 0) tmv.tm_mday = 1;
    return static_cast<int64_t>(::mktime(&tmv));
}

// Sets TZ for the test's lifetime.
struct ZoneScope {
    std::string old;
    bool had;
    explicit ZoneScope(const char* zone) : had(std::getenv("TZ") != nullptr) {
        if (had) old = std::getenv("TZ");
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ZoneScope() {
        if (had) ::setenv("TZ", old.c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }
};

}  // namespace

// A member's date and time become the same file time as mktime makes of them, in zones with
// summer time (every half hour through the days around both changes of 2021, where local
// times repeat or do not exist) and with the out-of-range fields a damaged header may hold
// (month 0 or 13-15, day 0 or 31 in a short month, hour 24-31, minute 60-63, second 60-62).
TEST(ZipTime, FileTimeFromDosStampMatchesMktime) {
    struct Zone {
        const char* tz;
        int springMonth, springDay, autumnMonth, autumnDay;
    };
    const Zone zones[] = {{"America/New_York", 3, 14, 11, 7}, {"Europe/Berlin", 3, 28, 10, 31}, {"UTC", 6, 1, 12, 1}};
    auto stamp = [](int y, int mo, int d, int h, int mi, int s2) {
        return std::pair<uint16_t, uint16_t>(static_cast<uint16_t>(((y - 1980) << 9) | (mo << 5) | d),
                                             static_cast<uint16_t>((h << 11) | (mi << 5) | s2));
    };
    for (const Zone& z : zones) {
        ZoneScope scope(z.tz);
        for (int change = 0; change < 2; ++change) {
            const int mo = change == 0 ? z.springMonth : z.autumnMonth, day = change == 0 ? z.springDay : z.autumnDay;
            for (int d = day - 3; d <= day + 3; ++d)
                for (int half = 0; half < 48; ++half) {
                    auto [date, time] = stamp(2021, mo, d, half / 2, (half % 2) * 30, 7);
                    ASSERT_EQ(UnixFromDosStamp(date, time), ByMktime(date, time)) << z.tz << " " << mo << "/" << d << " " << half;
                }
        }
        const std::pair<uint16_t, uint16_t> odd[] = {stamp(2021, 0, 10, 12, 0, 0),  stamp(2021, 13, 10, 12, 0, 0),
                                                     stamp(2021, 15, 31, 12, 0, 0), stamp(2021, 2, 0, 12, 0, 0),
                                                     stamp(2021, 2, 31, 12, 0, 0),  stamp(2021, 11, 7, 31, 63, 31),
                                                     stamp(2021, 3, 13, 24, 60, 30), stamp(1980, 1, 1, 0, 0, 0),
                                                     stamp(2107, 12, 31, 23, 59, 29)};
        for (auto [date, time] : odd) EXPECT_EQ(UnixFromDosStamp(date, time), ByMktime(date, time)) << z.tz << " " << date << " " << time;
        // A year of stamps from a fixed generator, every field in its full bit range.
        uint32_t x = 12345;
        for (int i = 0; i < 2000; ++i) {
            x = x * 134775813u + 1;
            const uint16_t date = static_cast<uint16_t>(((30 + (x >> 8) % 40) << 9) | ((x >> 16) & 0x1FF));
            x = x * 134775813u + 1;
            const uint16_t time = static_cast<uint16_t>(x >> 16);
            ASSERT_EQ(UnixFromDosStamp(date, time), ByMktime(date, time)) << z.tz << " " << date << " " << time;
        }
    }
}

TEST(ZipMessages, TableLookups) {
    const auto& t = ArStrings();
    EXPECT_EQ(t.GetString(23), "Failed CRC Check");
    EXPECT_EQ(t.GetString(10), "Archive is busy - cannot process new requests");
    EXPECT_EQ(t.GetString(35), "");  // between entries
    EXPECT_EQ(t.GetString(312), " extracted ");
    char buf[80];
    t.GetAsciiZ(11, buf, sizeof buf);
    EXPECT_STREQ(buf, "Insert floppy");
    t.GetAsciiZ(135, buf, sizeof buf);
    EXPECT_EQ(std::string(buf).size(), 79u);
    EXPECT_EQ(std::string(buf), t.GetString(135).substr(0, 79));
    char tiny[1];
    t.GetAsciiZ(23, tiny, 1);
    EXPECT_EQ(tiny[0], '\0');
}

TEST(ZipMessages, ExceptionsCarryCodeAndText) {
    EArZipBadCRC crc;
    EXPECT_EQ(crc.ErrorCode, 23);
    EXPECT_EQ(crc.Message, "Failed CRC Check");
    TArErrorClass ec;
    int32_t code;
    ClassifyException(crc, ec, code);
    EXPECT_EQ(ec, TArErrorClass::ecLibraryError);
    EXPECT_EQ(code, 23);

    EArVMSReadFail rf(4096, "/tmp/VMS1");
    EXPECT_EQ(rf.Message, "VMS: Failed to read 4096 bytes from swap file /tmp/VMS1");
    EXPECT_EQ(rf.ErrorCode, 204);

    struct {
        std::exception* e;
        TArErrorClass cls;
    } table[] = {
        {new std::runtime_error("x"), TArErrorClass::ecOther},
        {new fw::EFOpenError("x"), TArErrorClass::ecFileOpenError},
        {new fw::EFCreateError("x"), TArErrorClass::ecFileCreateError},
        {new fw::EReadError("x"), TArErrorClass::ecFilerError},
        {new EArInOutError("x", 13), TArErrorClass::ecInOutError},
    };
    for (auto& row : table) {
        ClassifyException(*row.e, ec, code);
        EXPECT_EQ(ec, row.cls) << row.e->what();
        EXPECT_EQ(code, row.cls == TArErrorClass::ecInOutError ? 13 : 0);
        delete row.e;
    }
}
}  // namespace zip_utils_test
