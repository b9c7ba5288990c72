#include "framework/core/string_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "framework/core/coded_exception.h"
#include "support/temp_folder.h"

namespace string_table_test {

using namespace fw;

namespace {

// Registers a hand-built table under a name for the life of the object.
class ScopedTable {
public:
    ScopedTable(const std::string& name, std::string bytes) : name_(name), bytes_(std::move(bytes)) {
        RegisterResource(name_, reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size());
    }
    ~ScopedTable() { UnregisterResource(name_); }
    std::string& Bytes() { return bytes_; }

private:
    std::string name_;
    std::string bytes_;
};

std::string ReaderError(const std::string& resource) {
    try {
        TUtStringResource reader(HInstance, resource);
    } catch (const EStringResourceError& e) {
        return e.Message;
    }
    return "(no error)";
}

}  // namespace

TEST(StringTable, LayoutOfABuiltTable) {
    std::string t = BuildStringTable({{7, u"hi"}, {3, u"\u00e9"}});
    const std::string expected =
        std::string("STR0") + std::string("\x02\x00\x00\x00", 4) +
        std::string("\x03\x00\x00\x00\x20\x00\x00\x00\x01\x00\x00\x00", 12) +  // id 3 at 32, 1 unit
        std::string("\x07\x00\x00\x00\x22\x00\x00\x00\x02\x00\x00\x00", 12) +  // id 7 at 34, 2 units
        std::string("\xE9\x00h\x00i\x00", 6);
    EXPECT_EQ(t, expected);
    EXPECT_EQ(t.size(), 8u + 12u * 2u + 2u * 3u);
}

TEST(StringTable, LooksUpSmallestLargestAndMissingIds) {
    ScopedTable table("TEST_LOOKUP",
                      BuildStringTable({{-3, u"neg"}, {1, u"one"}, {5, u"five"}, {9, u"nine"}, {1000, u"big"}}));
    TUtStringResource reader(HInstance, "test_lookup");  // names ignore letter case
    struct Case {
        int32_t id;
        const char* text;
    } cases[] = {{-3, "neg"}, {1, "one"}, {5, "five"}, {9, "nine"}, {1000, "big"},
                 {0, ""},     {4, ""},    {10, ""},    {-4, ""},    {1001, ""}};
    for (const Case& c : cases) EXPECT_EQ(reader.GetString(c.id), c.text) << c.id;
    // A resource name is kept to 255 characters.
    ScopedTable longName(std::string(255, 'L'), BuildStringTable({{1, u"long"}}));
    TUtStringResource longReader(HInstance, std::string(300, 'L'));
    EXPECT_EQ(longReader.GetString(1), "long");
}

TEST(StringTable, EmptyTableAndClosedReaderGiveEmptyTexts) {
    ScopedTable table("TEST_EMPTY", BuildStringTable({}));
    TUtStringResource reader(HInstance, "TEST_EMPTY");
    EXPECT_TRUE(reader.IsOpen());
    EXPECT_EQ(reader.GetString(0), "");
    EXPECT_EQ(reader.GetString(1), "");
    TUtStringResource closed(HInstance, "");
    EXPECT_FALSE(closed.IsOpen());
    EXPECT_EQ(closed.GetString(1), "");
}

TEST(StringTable, OpeningFailuresRaiseWithTheReaderMessages) {
    std::string bad = BuildStringTable({{1, u"x"}});
    bad[3] = '1';  // "STR1"
    ScopedTable wrong("TEST_STR1", bad);
    ScopedTable tiny("TEST_TINY", "STR");
    EXPECT_EQ(ReaderError("TEST_STR1"), "Invalid string resource");
    EXPECT_EQ(ReaderError("TEST_TINY"), "Invalid string resource");
    EXPECT_EQ(ReaderError("NO_SUCH_TABLE"), "String resource not found: NO_SUCH_TABLE");
}

namespace {
// A family of its own: its reader takes its failure texts from its own table and raises its
// own exception class.
class EFamilyResourceError : public Exception {
public:
    using Exception::Exception;
};
class TFamilyStringResource : public TStringTableReader {
public:
    TFamilyStringResource(HINSTANCE module, const std::string& name, const std::string& messages)
        : TStringTableReader(module, name, messages,
                             [](const std::string& m) { throw EFamilyResourceError(m); }) {}
};
std::string FamilyError(const std::string& resource, const std::string& messages) {
    try {
        TFamilyStringResource reader(HInstance, resource, messages);
    } catch (const EFamilyResourceError& e) {
        return e.Message;
    }
    return "(no error)";
}
}  // namespace

TEST(StringTable, EachFamilyUsesItsOwnMessagesAndException) {
    ScopedTable messages("TESTFAM_STRINGS",
                         BuildStringTable({{3, u"Family table %s is missing"}, {5, u"Invalid UIString resource"}}));
    std::string bad = BuildStringTable({});
    bad[3] = '1';
    ScopedTable wrong("TESTFAM_BAD", bad);
    EXPECT_EQ(FamilyError("TESTFAM_BAD", "TESTFAM_STRINGS"), "Invalid UIString resource");
    EXPECT_EQ(FamilyError("TESTFAM_NONE", "TESTFAM_STRINGS"), "Family table TESTFAM_NONE is missing");
    // Without its message table a family still says what went wrong.
    EXPECT_EQ(FamilyError("TESTFAM_BAD", "NO_MESSAGES"), "Invalid string resource");
}

TEST(StringTable, ReportMissingRaisesOnlyWhenSwitchedOn) {
    ScopedTable table("TEST_REPORT", BuildStringTable({{1, u"one"}}));
    TUtStringResource reader(HInstance, "TEST_REPORT");
    EXPECT_FALSE(reader.ReportMissing());
    EXPECT_EQ(reader.GetString(42), "");
    reader.SetReportMissing(true);
    try {
        reader.GetString(42);
        ADD_FAILURE() << "no exception";
    } catch (const EStringResourceError& e) {
        EXPECT_EQ(e.Message, "String not found: 42");
    }
    EXPECT_EQ(reader.GetString(1), "one");  // unlocked after the failure
}

TEST(StringTable, SwitchTableClosesAndOpens) {
    ScopedTable a("TEST_A", BuildStringTable({{1, u"from A"}}));
    ScopedTable b("TEST_B", BuildStringTable({{1, u"from B"}}));
    TUtStringResource reader(HInstance, "TEST_A");
    EXPECT_EQ(reader.GetString(1), "from A");
    reader.SwitchTable(HInstance, "TEST_B");
    EXPECT_EQ(reader.GetString(1), "from B");
    reader.SwitchTable(HInstance, "");
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(reader.GetString(1), "");
    EXPECT_THROW(reader.SwitchTable(HInstance, "TEST_NONE"), EStringResourceError);
    EXPECT_FALSE(reader.IsOpen());
}

TEST(StringTable, ConvertsToCp1252) {
    ScopedTable table("TEST_CP", BuildStringTable({{1, u"caf\u00e9 \u20ac \u201cq\u201d"}, {2, u"\u4e2d!"}}));
    TUtStringResource reader(HInstance, "TEST_CP");
    EXPECT_EQ(reader.GetString(1), "caf\xE9 \x80 \x93q\x94");
    EXPECT_EQ(reader.GetString(2), "?!");  // no cp1252 character for it
}

TEST(StringTable, DamagedEntriesGiveEmptyTextsInsteadOfReadingPastTheEnd) {
    std::string t = BuildStringTable({{1, u"one"}, {2, u"two"}});
    ScopedTable table("TEST_DAMAGED", t);
    std::string& bytes = table.Bytes();
    bytes[8 + 12 + 8] = '\x7F';  // length of id 2: 127 units, past the end
    bytes[4] = '\x10';           // count 16: more entries than the table holds
    TUtStringResource reader(HInstance, "TEST_DAMAGED");
    EXPECT_EQ(reader.GetString(2), "");
    EXPECT_EQ(reader.GetString(1), "one");
    EXPECT_EQ(reader.GetString(99), "");
}

TEST(StringTable, GetAsciiZCutsToTheBuffer) {
    std::u16string longText;
    for (int i = 0; i < 300; ++i) longText += static_cast<char16_t>(u'a' + i % 26);
    ScopedTable table("TEST_ASCIIZ", BuildStringTable({{1, longText}, {2, u"short"}}));
    TUtStringResource reader(HInstance, "TEST_ASCIIZ");
    char buf[100];
    std::memset(buf, 'X', sizeof buf);
    reader.GetAsciiZ(1, buf, 80);
    EXPECT_EQ(std::strlen(buf), 79u);
    EXPECT_EQ(std::string(buf), reader.GetString(1).substr(0, 79));
    EXPECT_EQ(buf[81], 'X');  // nothing written past the buffer

    reader.GetAsciiZ(2, buf, 6);  // "short" + NUL fits exactly
    EXPECT_STREQ(buf, "short");
    reader.GetAsciiZ(2, buf, 5);
    EXPECT_STREQ(buf, "shor");
    reader.GetAsciiZ(3, buf, 80);
    EXPECT_STREQ(buf, "");
    buf[0] = 'X';
    reader.GetAsciiZ(2, buf, 1);
    EXPECT_STREQ(buf, "");
}

TEST(StringTable, GetAsciiZCutsLongEntriesAndSurrogatePairs) {
    // A supplementary character is one '?' for its two units, so the cut counts bytes, not
    // units; an entry of 60,000 units cut into a few bytes gives its first characters.
    std::u16string pairs = u"ab😀😀cd";  // a, b, ?, ?, c, d from 8 units
    std::u16string huge(60000, u'x');
    huge[0] = u'A';
    ScopedTable table("TEST_ASCIIZ_PAIRS", BuildStringTable({{1, pairs}, {2, huge}}));
    TUtStringResource reader(HInstance, "TEST_ASCIIZ_PAIRS");
    const struct {
        int32_t id, size;
        const char* want;
    } cases[] = {
        {1, 80, "ab??cd"}, {1, 7, "ab??cd"}, {1, 6, "ab??c"}, {1, 4, "ab?"}, {1, 3, "ab"},
        {2, 8, "Axxxxxx"}, {2, 2, "A"},
    };
    for (const auto& c : cases) {
        char buf[100];
        std::memset(buf, 'X', sizeof buf);
        reader.GetAsciiZ(c.id, buf, c.size);
        EXPECT_STREQ(buf, c.want) << c.id << " into " << c.size;
        EXPECT_EQ(buf[c.size], 'X') << c.id << " into " << c.size;
    }
    char big[70000];
    reader.GetAsciiZ(2, big, sizeof big);
    EXPECT_EQ(std::strlen(big), huge.size());
}

TEST(StringTable, UtilityTablesAreBuiltIntoTheProgram) {
    EXPECT_EQ(UtMessageTable().GetString(155), "Invalid expression");
    EXPECT_EQ(UtMessageTable().GetString(153), "Expected function, number, sign, or (");
    EXPECT_EQ(UtMessageTable().GetString(73), "Error opening file");
    EXPECT_EQ(UtMessageTable().GetString(170), "");
    EXPECT_EQ(UtReaderMessages().GetString(3), "String resource not found: %s");
}

TEST(StringTable, GeneratedTableKeepsEscapesBytesAndOrder) {
    TUtStringResource reader(HInstance, "TEST_TABLE");
    EXPECT_EQ(reader.GetString(-5), "minus five");
    EXPECT_EQ(reader.GetString(10), "caf\xE9 \x80 \x93quoted\x94");
    EXPECT_EQ(reader.GetString(11), "two\nlines\tand a tab, a \\ and C:\\DATA");
    EXPECT_EQ(reader.GetString(12), "");
    EXPECT_EQ(reader.GetString(13), "a=b=c");
    EXPECT_EQ(reader.GetString(20), "Twenty");
    // The generator sorted the ids: entry 0 is -5.
    const TResourceData* data = FindResource(HInstance, "TEST_TABLE");
    ASSERT_NE(data, nullptr);
    ASSERT_GE(data->Size, 12u);
    EXPECT_EQ(std::memcmp(data->Data, "STR0\x06\x00\x00\x00\xFB\xFF\xFF\xFF", 12), 0);
}

TEST(StringTable, GeneratorRejectsBadSources) {
    testsupport::TempProgramFolder home;
    struct Case {
        const char* source;
        int ok;
    } cases[] = {
        {"1=a\r\n2=b\r\n", 1},
        {"1=a\n1=b\n", 0},      // the same id twice
        {"x=a\n", 0},           // not a number
        {"no equals sign\n", 0},
        {"99999999999=a\n", 0},  // out of range
    };
    for (const Case& c : cases) {
        testsupport::WriteFile(home.File("t.txt"), c.source);
        std::string cmd = std::string("\"") + STRING_TABLE_GEN + "\" GEN_TEST \"" + home.File("t.txt") + "\" \"" +
                          home.File("t.cpp") + "\" 2>/dev/null";
        int rc = std::system(cmd.c_str());
        EXPECT_EQ(rc == 0, c.ok == 1) << c.source;
    }
}

namespace {
class EFamilyError : public ECodedException {
public:
    using ECodedException::ECodedException;
};
}  // namespace

TEST(CodedException, MessageComesFromTheFamilyTable) {
    try {
        RaiseUtError<EFamilyError>(155);
        ADD_FAILURE() << "no exception";
    } catch (const EFamilyError& e) {
        EXPECT_EQ(e.ErrorCode, 155);
        EXPECT_EQ(e.Message, "Invalid expression");
    }
    try {
        RaiseUtError<EFamilyError>(170);  // not in the table: empty message, code kept
        ADD_FAILURE() << "no exception";
    } catch (const ECodedException& e) {
        EXPECT_EQ(e.ErrorCode, 170);
        EXPECT_EQ(e.Message, "");
    }
}
}  // namespace string_table_test
