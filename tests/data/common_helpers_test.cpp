#include "data/common_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "framework/core/string_list.h"
#include "recording_dialogs.h"
#include "support/temp_folder.h"

namespace common_helpers_test {

using namespace data;

TEST(CommonHelpers, SafeStrToInt) {
    struct {
        const char* text;
        int32_t value;
    } cases[] = {{"12 apples", 12}, {"1,500", 1500}, {"3.7", 37},     {"-4", -4},       {"4-", 4},
                 {"abc", 0},        {"", 0},         {"+", 0},        {"-", 0},         {" 7", 7},
                 {"12345678901", 0}, {"2147483647", 2147483647},      {"-2147483648", INT32_MIN},
                 {"x-5", 5},        {"000000000000042", 42}, {"2147483648", 0},
                 // a sign counts only as the very first character
                 {" -4", 4},        {"--4", -4}};
    for (const auto& c : cases) EXPECT_EQ(SafeStrToInt(c.text), c.value) << c.text;
}

TEST(CommonHelpers, SafeStrToFloat) {
    struct {
        const char* text;
        double value;
    } cases[] = {{"$12.50", 12.5}, {"+.5", 0.5},   {"1,234.5", 1234.5}, {"3.7.2", 3.72}, {"-0.5", -0.5},
                 {"5-3", 0},       {".", 0},       {"", 0},             {"abc", 0},      {"98.6F", 98.6},
                 // the first sign counts wherever it stands, later ones and letters are dropped
                 {" -2", -2},      {"--3", -3},    {"1e5", 15}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(SafeStrToFloat(c.text), c.value) << c.text;
}

TEST(CommonHelpers, NumberTexts) {
    EXPECT_EQ(FormatFixedDecimals(2, 3), "3.00");
    EXPECT_EQ(FormatFixedDecimals(2, 3.14159), "3.14");
    EXPECT_EQ(FormatFixedDecimals(1, 2.96), "2.9");
    EXPECT_EQ(FormatFixedDecimals(0, 5), "5.");
    // Tiny and huge magnitudes are written out in full rather than with an exponent.
    EXPECT_EQ(FormatFixedDecimals(2, 1e-7), "0.00");
    EXPECT_EQ(FormatFixedDecimals(9, 1.5e-7), "0.000000150");
    EXPECT_EQ(FormatFixedDecimals(1, 2e16), "20000000000000000.0");
    EXPECT_EQ(FormatFixedDecimals(2, -1e-9), "0.00");
    // Fifteen significant digits, then zeros up to the decimals asked for.
    EXPECT_EQ(FormatFixedDecimals(8, 123456789.123456789), "123456789.12345700");

    EXPECT_EQ(InsertThousandsComma(999), "999");
    EXPECT_EQ(InsertThousandsComma(1000), "1,000");
    EXPECT_EQ(InsertThousandsComma(1234567), "1,234,567");
    EXPECT_EQ(InsertThousandsComma(-12345), "-12,345");

    EXPECT_EQ(FormatRounded(0.4), "");
    EXPECT_EQ(FormatRounded(89.5), "90");
    EXPECT_EQ(FormatRounded(2.5), "3");
    EXPECT_EQ(FormatRounded(-2.5), "-3");
    EXPECT_EQ(FormatRounded(-0.4), "");  // no sign on a value that rounds to nothing
    EXPECT_EQ(FormatUpTo2Decimals(0.125), "0.13");
    EXPECT_EQ(FormatUpTo2Decimals(3.1), "3.1");
    EXPECT_EQ(FormatUpTo2Decimals(0), "0");
    EXPECT_EQ(FormatUpTo2Decimals(-0.001), "0");
    EXPECT_EQ(FormatUpTo2Decimals(99.999), "100");
    EXPECT_EQ(FloatText(0.1 + 0.2), "0.3");
    EXPECT_EQ(FloatText(1e15), "1E15");
    EXPECT_EQ(FloatText(123456789012345.0), "123456789012345");
    EXPECT_EQ(FloatText(1.5e-7), "1.5E-7");
    EXPECT_EQ(FloatText(0.0001), "0.0001");
    EXPECT_EQ(FloatText(-42), "-42");
}

TEST(CommonHelpers, TextUtilities) {
    std::string s = "  a b  ";
    TrimTrailingBlanks(s);
    EXPECT_EQ(s, "  a b");
    TrimLeadingBlanks(s);
    EXPECT_EQ(s, "a b");
    // Only the space is a blank.
    s = "\ta b\t";
    TrimTrailingBlanks(s);
    TrimLeadingBlanks(s);
    EXPECT_EQ(s, "\ta b\t");
    EXPECT_EQ(RepeatChar('x', 3), "xxx");
    EXPECT_EQ(RepeatChar('x', -1), "");

    std::string list = "one,two,";
    EXPECT_EQ(TakeCommaItem(list), "one");
    EXPECT_EQ(TakeCommaItem(list), "two");
    EXPECT_EQ(list, "");
    EXPECT_EQ(TakeCommaItem(list), "");
    EXPECT_EQ(list, "");

    EXPECT_EQ(DefaultFieldName(0), "");
    EXPECT_EQ(DefaultFieldName(1), "Name");
    EXPECT_EQ(DefaultFieldName(5), "General Notes");
    EXPECT_EQ(OptionalFieldName(6), "Address-1 ");
    EXPECT_EQ(OptionalFieldName(11), "");
    EXPECT_EQ(BoolToTF(true), "T");
}

TEST(CommonHelpers, SortRealsAscendingIsStableAndPartial) {
    std::vector<double> v{5, 3, 4, 1, 0};
    SortRealsAscending(v, 3);
    EXPECT_EQ(v, (std::vector<double>{1, 3, 4, 5, 0}));
    std::vector<double> one{7};
    SortRealsAscending(one, 5);  // a last index beyond the data is clamped
    EXPECT_EQ(one, std::vector<double>{7});
    // Equal values keep their order: 0 and -0 compare equal but can be told apart.
    std::vector<double> zeros{1, 0.0, -0.0, -1};
    SortRealsAscending(zeros, 3);
    EXPECT_EQ(zeros, (std::vector<double>{-1, 0, 0, 1}));
    EXPECT_FALSE(std::signbit(zeros[1]));
    EXPECT_TRUE(std::signbit(zeros[2]));
}

TEST(CommonHelpers, MessagesGoThroughTheDialogService) {
    datatest::RecordingDialogs dialogs;
    WarnIfNotEmail("pat@school.org");
    EXPECT_TRUE(dialogs.Messages().empty());
    WarnIfNotEmail("pat");
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0],
              "Warning: it appears the email address you inputted, pat, is not a valid email address.");

    dialogs.Answer(fw::IDYES).Answer(fw::IDNO);
    EXPECT_TRUE(AskYesNo("Sure?"));
    EXPECT_FALSE(AskYesNo("Really?"));
    EXPECT_EQ(dialogs.Last().Flags, fw::MB_YESNO | fw::MB_ICONQUESTION);

    datatest::RecordingOpener opener;
    // Help pages follow the server address the environment gives, like every request.
    const char* before = std::getenv("TALLIBAR_SERVER");
    const std::string saved = before ? before : "";
    ::setenv("TALLIBAR_SERVER", "http://127.0.0.1:8123/", 1);
    ShowOnlineHelp(12);
    if (before) ::setenv("TALLIBAR_SERVER", saved.c_str(), 1);
    else ::unsetenv("TALLIBAR_SERVER");
    ASSERT_EQ(opener.Opened.size(), 1u);
    EXPECT_EQ(opener.Opened[0], "http://127.0.0.1:8123/cgibin/runhelp.cgi?HLPN=12");
    opener.Result = false;
    OpenInBrowser("http://x/" + std::string(2000, 'u'));
    EXPECT_EQ(opener.Opened[1].size(), 1023u);
    EXPECT_EQ(dialogs.Messages().back(), "Could not open browser, make sure you have one installed. 2");
}

TEST(CommonHelpers, CopyFileChecked) {
    testsupport::TempProgramFolder home;
    datatest::RecordingDialogs dialogs;
    testsupport::WriteFile(home.File("a.txt"), "abc");
    testsupport::WriteFile(home.File("b.txt"), "old contents");
    EXPECT_TRUE(CopyFileChecked(home.File("a.txt"), home.File("b.txt")));
    EXPECT_EQ(testsupport::ReadFile(home.File("b.txt")), "abc");
    EXPECT_EQ(FileSizeOf(home.File("b.txt")), 3);
    EXPECT_EQ(FileSizeOf(home.File("missing")), 0);
    EXPECT_FALSE(CopyFileChecked(home.File("missing"), home.File("c.txt")));
    EXPECT_EQ(dialogs.Messages(),
              (std::vector<std::string>{"Error trying to create [" + home.File("c.txt") + "]",
                                        "Copy Failed From [" + home.File("missing") + "]"}));
    // A copy that fails keeps what the target held.
    EXPECT_FALSE(CopyFileChecked(home.File("missing"), home.File("b.txt")));
    EXPECT_EQ(testsupport::ReadFile(home.File("b.txt")), "abc");
}

TEST(CommonHelpers, SetMemoTextReplacesTheLinesThroughTheMemoBuffer) {
    // a memo as the windows' memo control offers it: its lines and a text setter that keeps
    // what it had (so only the clearing empties it)
    struct Memo {
        fw::TStringList lines;
        fw::TStringList& Lines() { return lines; }
        void SetText(const std::string& text) { lines.SetText(lines.Text() + text); }
    } memo;
    memo.lines.Add("old line");
    SetMemoText(memo, "Comment\r\nsecond");
    EXPECT_EQ(memo.lines.Count(), 2);
    EXPECT_EQ(memo.lines[0], "Comment");
    struct {
        std::string text;
        size_t length;
    } cases[] = {{std::string(49999, 'a'), 49999}, {std::string(50000, 'a'), 49999}, {std::string(70000, 'a'), 49999},
                 {std::string("ab\0cd", 5), 2}, {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(MemoBufferText(c.text).size(), c.length) << c.text.size();
}
}  // namespace common_helpers_test
