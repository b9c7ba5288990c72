#include "framework/core/text_codec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace text_codec_test {

using namespace fw;

namespace {

TEST(TextCodec, Cp1252KnownCharacters) {
    struct Case { uint8_t byte; char32_t code; };
    const Case cases[] = {{0x41, U'A'},   {0x80, 0x20AC}, {0x85, 0x2026}, {0x8A, 0x0160}, {0x92, 0x2019},
                          {0x96, 0x2013}, {0x99, 0x2122}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9},
                          {0xFF, 0x00FF}, {0x81, 0x0081}, {0x9D, 0x009D}};
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1252ToUnicode(c.byte), c.code) << int(c.byte);
        EXPECT_EQ(UnicodeToCp1252(c.code), c.byte) << int(c.byte);
    }
    EXPECT_EQ(UnicodeToCp1252(0x0080), -1);  // C1 control 0x80 is the euro's place, not a character
    EXPECT_EQ(UnicodeToCp1252(0x0105), -1);  // ą
    EXPECT_EQ(Cp1252ToUtf8("caf\xE9 \x80" "5 \x93q\x94"), "caf\xC3\xA9 \xE2\x82\xAC" "5 \xE2\x80\x9Cq\xE2\x80\x9D");
}

TEST(TextCodec, EveryByteSurvivesUtf8AndUtf16) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
    EXPECT_EQ(Utf16ToCp1252(Cp1252ToUtf16(all)), all);
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all)), all);
    std::string back;
    ASSERT_TRUE(TryUtf8ToCp437(Cp437ToUtf8(all), back));
    EXPECT_EQ(back, all);
    EXPECT_EQ(Cp437ToCp1252(Cp1252ToCp437(std::string("caf\xE9 \xC7\xFC"))), "caf\xE9 \xC7\xFC");
}

TEST(TextCodec, MalformedUtf8AndMissingCharactersBecomeTheReplacement) {
    struct Case { std::string utf8; std::string cp1252; bool valid; };
    const Case cases[] = {
        {"plain", "plain", true},
        {"a\xC3", "a?", false},                       // cut short
        {"\xC0\xAF", "??", false},                    // overlong '/'
        {"\xED\xA0\x80", "???", false},               // surrogate
        {"\xF4\x90\x80\x80", "????", false},          // past U+10FFFF
        {"\xC4\x85", "?", true},                      // ą: valid, not in cp1252
        {"\xF0\x9F\x98\x80", "?", true},              // emoji
        {"\xE2\x82\xAC", "\x80", true},
        {"\xC3\xA9\xC3\xA9", "\xE9\xE9", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
        EXPECT_EQ(IsValidUtf8(c.utf8), c.valid);
        std::string strict;
        if (!c.valid) {
            EXPECT_FALSE(TryUtf8ToCp437(c.utf8, strict)) << c.utf8;
        }
    }
    std::string strict;
    EXPECT_FALSE(TryUtf8ToCp437("\xE2\x82\xAC", strict));  // the euro sign has no cp437 byte
    ASSERT_TRUE(TryUtf8ToCp437("Caf\xC3\xA9 \xE2\x94\x80", strict));
    EXPECT_EQ(strict, "Caf\x82 \xC4");
    EXPECT_EQ(Utf8ToCp1252("\xC4\x85", '_'), "_");
    EXPECT_EQ(Utf16ToCp1252(u"x\U0001F600y"), "x?y");
}

TEST(TextCodec, Cp437AgainstCp1252) {
    EXPECT_EQ(Cp437ToUnicode(0x82), U'\u00E9');
    EXPECT_EQ(Cp437ToUnicode(0xE1), U'\u00DF');
    EXPECT_EQ(Cp437ToUnicode(0xC4), U'\u2500');
    EXPECT_EQ(Cp437ToCp1252("\x82\x81\x9A\xE1\xC4"), "\xE9\xFC\xDC\xDF?");
    EXPECT_EQ(Cp1252ToCp437("\xE9\x80\xFC"), "\x82?\x81");
    EXPECT_EQ(Cp437ToUtf8("\x9C"), "\xC2\xA3");  // £
}

// Reads Python's code-page tables (an independent source) as one line per byte:
// the code point in decimal, or -1 where Python has no character.
bool PythonTable(const char* codec, std::vector<long>& table) {
    std::string cmd = std::string("python3 -c \"import sys\nfor b in range(256):\n try: print(ord(bytes([b]).decode('") +
                      codec + "')))\n except UnicodeDecodeError: print(-1)\" 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return false;
    long v;
    while (fscanf(p, "%ld", &v) == 1) table.push_back(v);
    return pclose(p) == 0 && table.size() == 256;
}

TEST(TextCodecInterop, TablesMatchPython) {
    std::vector<long> cp1252, cp437;
    if (!PythonTable("cp1252", cp1252) || !PythonTable("cp437", cp437)) GTEST_SKIP() << "python3 is not installed";
    for (int b = 0; b < 256; ++b) {
        if (cp1252[b] >= 0) EXPECT_EQ(static_cast<long>(Cp1252ToUnicode(static_cast<uint8_t>(b))), cp1252[b]) << b;
        else EXPECT_EQ(static_cast<long>(Cp1252ToUnicode(static_cast<uint8_t>(b))), b) << b;  // undefined: C1 control
        EXPECT_EQ(static_cast<long>(Cp437ToUnicode(static_cast<uint8_t>(b))), cp437[b]) << b;
    }
}

}  // namespace
}  // namespace text_codec_test
