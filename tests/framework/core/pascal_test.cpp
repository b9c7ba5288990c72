#include "framework/core/pascal.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <wctype.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "framework/core/text_codec.h"

namespace pascal_test {

using namespace fw;

namespace {

// ---------------------------------------------------------------- arithmetic

TEST(PascalRound, TiesGoToEven) {
    struct Case { double x; int64_t expected; };
    const Case cases[] = {
        {2.5, 2},  {3.5, 4},   {-2.5, -2}, {-3.5, -4}, {0.5, 0},    {1.5, 2},     {-0.5, 0},
        {2.4999999999, 2}, {2.5000000001, 3}, {-2.6, -3}, {1e15 + 0.5, 1000000000000000},
        {4503599627370495.5, 4503599627370496},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Round(c.x), c.expected) << c.x;
        EXPECT_EQ(Round(static_cast<long double>(c.x)), c.expected) << c.x;
    }
}

TEST(PascalRound, TruncAndFracKeepTheSign) {
    EXPECT_EQ(Trunc(-2.7), -2);
    EXPECT_EQ(Trunc(2.7), 2);
    EXPECT_DOUBLE_EQ(Frac(-2.75), -0.75);
    EXPECT_DOUBLE_EQ(Frac(2.75), 0.75);
    EXPECT_DOUBLE_EQ(Int(-2.75), -2.0);
    EXPECT_EQ(Trunc(1e30), INT64_MAX);  // saturates instead of wrapping
    EXPECT_EQ(Round(-1e30), INT64_MIN);
}

TEST(PascalMulDiv, RoundsHalfAwayFromZeroWithAWideProduct) {
    struct Case { int32_t a, b, c, expected; };
    const Case cases[] = {
        {10, 96, 72, 13},
        {5, 1, 2, 3},
        {-5, 1, 2, -3},
        {5, -1, 2, -3},
        {7, 3, -2, -11},
        {1, 1, 3, 0},
        {2, 1, 3, 1},
        {INT32_MAX, 2, 2, INT32_MAX},         // the product needs 64 bits
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {INT32_MAX, 2, 1, -1},                // does not fit
        {123, 456, 0, -1},
        {0, 0, 0, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(PascalPower, WholeAndFractionalExponents) {
    EXPECT_EQ(IntPower(2, 10), 1024);
    EXPECT_EQ(IntPower(2, -2), 0.25L);
    EXPECT_EQ(IntPower(-3, 3), -27);
    EXPECT_EQ(IntPower(5, 0), 1);
    EXPECT_NEAR(static_cast<double>(Power(9, 0.5)), 3.0, 1e-15);
    EXPECT_EQ(Power(0, 3), 0);
    EXPECT_EQ(Power(7, 0), 1);
}

// ---------------------------------------------------------------- integers

TEST(PascalIntToStr, AllWidths) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(IntToStr(INT32_MIN), "-2147483648");
    EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(IntToStr(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(IntToStr(static_cast<uint16_t>(65535)), "65535");
}

TEST(PascalIntToHex, PadsAndShowsTheBitPatternOfNegatives) {
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(255, 1), "FF");
    EXPECT_EQ(IntToHex(0, 0), "0");
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(static_cast<int64_t>(-1), 1), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(IntToHex(static_cast<uint32_t>(0xDEADBEEF), 8), "DEADBEEF");
}

TEST(PascalStrToInt, AcceptsWhatPascalAccepts) {
    struct Case { const char* text; int32_t expected; };
    const Case cases[] = {
        {"42", 42},          {"   42", 42},          {"-42", -42},     {"+7", 7},
        {"007", 7},          {"$1F", 31},           {"0x1f", 31},     {"0X1F", 31},
        {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN}, {"$FFFFFFFF", -1}, {"-$10", -16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StrToInt(c.text), c.expected) << c.text;
        int32_t v = 0;
        EXPECT_TRUE(TryStrToInt(c.text, v)) << c.text;
        EXPECT_EQ(v, c.expected);
    }
}

TEST(PascalStrToInt, RejectsEverythingElseWithTheMessage) {
    const char* bad[] = {"",    " ",  "42 ",  "4 2", "2147483648", "-2147483649", "1.0", "abc",
                         "$",   "0x", "--1",  "+",   "$1G",        "$100000000",  "1e3", "\t1"};
    for (const char* text : bad) {
        int32_t v = 99;
        EXPECT_FALSE(TryStrToInt(text, v)) << text;
        EXPECT_EQ(v, 99) << "value changed on failure: " << text;
        EXPECT_EQ(StrToIntDef(text, -7), -7) << text;
        try {
            StrToInt(text);
            ADD_FAILURE() << "no exception for '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, std::string("'") + text + "' is not a valid integer value");
        }
    }
}

TEST(PascalStrToInt, SixtyFourBitRange) {
    EXPECT_EQ(StrToInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(StrToInt64("$FFFFFFFF"), 0xFFFFFFFFll);  // no 32-bit wrap for a 64-bit target
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
    EXPECT_EQ(StrToInt64Def("x", 5), 5);
}

TEST(PascalVal, ReportsThePositionOfTheFirstBadCharacter) {
    struct Case { const char* text; int code; };
    const Case cases[] = {{"123", 0}, {"12a", 3}, {"", 1}, {"  -", 4}, {"1 ", 2}};
    for (const Case& c : cases) {
        int32_t v = -1;
        int code = -1;
        Val(c.text, v, code);
        EXPECT_EQ(code, c.code) << c.text;
        if (c.code != 0) { EXPECT_EQ(v, 0); }
    }
    double d = -1;
    int code = -1;
    Val("1.5x", d, code);
    EXPECT_EQ(code, 4);
    Val(" 2.5e1", d, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(d, 25.0);
}

// ---------------------------------------------------------------- reals

TEST(PascalFloatToStr, FifteenSignificantDigitsShorterForm) {
    struct Case { double x; const char* expected; };
    const Case cases[] = {
        {0.1 + 0.2, "0.3"},
        {1e15, "1E15"},
        {1.5e-7, "1.5E-7"},
        {100, "100"},
        {1e14, "100000000000000"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E15"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {-2.5, "-2.5"},
        {0, "0"},
        {-0.0, "0"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {1.005, "1.005"},
        {99.99999999999999, "100"},
        // 17 digits ...50 look like a tie at the 16th digit; the exact binary value decides
        {9.883447461352235, "9.88344746135223"},   // really 9.883447461352234952...
        {6.301020321842965, "6.30102032184297"},   // really 6.301020321842965010...
        {-1.5e300, "-1.5E300"},
        {5e-324, "4.94065645841247E-324"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
        {std::nan(""), "NAN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatToStr(c.x), c.expected) << c.expected;
        EXPECT_EQ(FloatToStr(static_cast<long double>(c.x)), c.expected) << c.expected;
    }
    EXPECT_EQ(FloatToStr(0.1L + 0.2L), "0.3");
    EXPECT_EQ(FloatToStr(1.0L / 3), "0.333333333333333");
}

TEST(PascalFloatToStrF, EachFormat) {
    struct Case { long double x; TFloatFormat f; int precision, digits; const char* expected; };
    const Case cases[] = {
        {1234.5, TFloatFormat::ffFixed, 15, 2, "1234.50"},
        {1234.5, TFloatFormat::ffNumber, 15, 2, "1,234.50"},
        {1234567.891, TFloatFormat::ffNumber, 15, 0, "1,234,568"},
        {1234.5, TFloatFormat::ffCurrency, 15, 2, "$1,234.50"},
        {-1234.5, TFloatFormat::ffCurrency, 15, 2, "($1,234.50)"},
        {1234.5, TFloatFormat::ffExponent, 4, 2, "1.235E+03"},
        {-0.00012345, TFloatFormat::ffExponent, 3, 0, "-1.23E-4"},
        {0, TFloatFormat::ffExponent, 3, 2, "0.00E+00"},
        {1.005, TFloatFormat::ffFixed, 15, 2, "1.01"},
        {2.5, TFloatFormat::ffFixed, 15, 0, "3"},
        {-2.5, TFloatFormat::ffFixed, 15, 0, "-3"},
        {-0.001, TFloatFormat::ffFixed, 15, 2, "0.00"},
        {0.5, TFloatFormat::ffFixed, 15, 3, "0.500"},
        {999.996, TFloatFormat::ffFixed, 15, 2, "1000.00"},
        {123.456, TFloatFormat::ffGeneral, 4, 0, "123.5"},
        {12345.6, TFloatFormat::ffGeneral, 4, 0, "1.235E4"},
        {1e-5, TFloatFormat::ffGeneral, 15, 2, "1E-05"},
        {1e20, TFloatFormat::ffFixed, 15, 2, "1E20"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStrF(c.x, c.f, c.precision, c.digits), c.expected) << c.expected;
}

TEST(PascalFormatFloat, PictureLanguage) {
    struct Case { const char* format; long double x; const char* expected; };
    const Case cases[] = {
        {"0.##", 0.125, "0.13"},
        {"#,##0.00", 1234.5, "1,234.50"},
        {"#", 0, ""},
        {"0.##", 1, "1"},
        {"0.##", 1.1, "1.1"},
        {"0.00", 1.005, "1.01"},
        {"0.00", 0.015, "0.02"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"#,##0", 1234567, "1,234,567"},
        {"#,##0", 0, "0"},
        {"#,###", 999, "999"},
        {"#,###", 1000, "1,000"},
        {"#,##0.00", -1234.567, "-1,234.57"},
        {"000", 7, "007"},
        {"00", 12345, "12345"},
        {"0.0", -0.01, "0.0"},
        {"#.##", 0.5, ".5"},
        {".00", 1.5, "1.50"},
        {"00-00", 1234, "12-34"},
        {"0.###", 1.0005, "1.001"},
        {"0.00;(0.00)", -5, "(5.00)"},
        {"0.00;(0.00)", 5, "5.00"},
        {"0.00;(0.00);\"zero\"", 0, "zero"},
        {"0.00;(0.00);\"zero\"", -0.001, "zero"},
        {"0.00;;\"zero\"", -3, "-3.00"},
        {"\"$\"#,##0.00", -5, "-$5.00"},
        {"'#'0", 5, "#5"},
        {"0%", 50, "50%"},
        {"0.00E+00", 1234.5, "1.23E+03"},
        {"0.00E-00", 1234.5, "1.23E03"},
        {"0.00E-00", 0.00012345, "1.23E-04"},
        {"0.0E+0", 0, "0.0E+0"},
        {"0.##E+00", 100, "1E+02"},
        {"", 0.1 + 0.2, "0.3"},
        {"0", 1e20, "1E20"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(c.format, c.x), c.expected) << "\"" << c.format << "\" of " << static_cast<double>(c.x);
}

TEST(PascalFormatFloat, UsesTheThousandSeparatorOfTheSettings) {
    TFormatSettings fs;
    fs.ThousandSeparator = '.';
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.5, fs), "1.234.567.50");
}

TEST(PascalStrToFloat, StrictDotDecimal) {
    struct Case { const char* text; double expected; };
    const Case cases[] = {{"1.5", 1.5},     {" 1.5 ", 1.5},   {"-1.5e3", -1500}, {".5", 0.5},
                          {"5.", 5},        {"1E-2", 0.01},   {"+2", 2},         {"0.1", 0.1},
                          {"1e-400", 0},    {"123456789012345678", 123456789012345678.0}};
    for (const Case& c : cases) {
        EXPECT_EQ(StrToFloat(c.text), c.expected) << c.text;
        long double ld = -1;
        EXPECT_TRUE(TryStrToFloat(c.text, ld)) << c.text;
        EXPECT_NEAR(static_cast<double>(ld), c.expected, std::fabs(c.expected) * 1e-15) << c.text;
    }
    const char* bad[] = {"", " ", "1,5", "1.5.2", "e3", "1e", "1e+", "abc", "1 5", "inf", "nan", ".", "-", "1e999"};
    for (const char* text : bad) {
        double v = 7;
        EXPECT_FALSE(TryStrToFloat(text, v)) << text;
        EXPECT_EQ(v, 7);
        EXPECT_EQ(StrToFloatDef(text, -1), -1) << text;
        try {
            StrToFloat(text);
            ADD_FAILURE() << "no exception for '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, std::string("'") + text + "' is not a valid floating point value");
        }
    }
}

TEST(PascalStrToFloat, RoundTripsFloatToStr) {
    const double values[] = {0.1, 1.0 / 3, 123.456, -9.87654321e-12, 6.02214076e23, 42};
    for (double v : values) {
        double back = StrToFloat(FloatToStr(v));
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-14) << v;
        EXPECT_EQ(FloatToStr(back), FloatToStr(v));
    }
}

// ---------------------------------------------------------------- Format

TEST(PascalFormat, Directives) {
    struct Case { std::string expected; std::string actual; };
    const Case cases[] = {
        {"42", Format("%d", {42})},
        {"   42", Format("%5d", {42})},
        {"42   |", Format("%-5d|", {42})},
        {"05", Format("%.2d", {5})},
        {"005", Format("%3.3d", {5})},
        {"  005", Format("%5.3d", {5})},
        {"-005", Format("%.3d", {-5})},
        {"123", Format("%.2d", {123})},
        {"-9223372036854775808", Format("%d", {std::numeric_limits<int64_t>::min()})},
        {"FF", Format("%x", {255})},
        {"00ff", LowerCase(Format("%.4x", {255}))},
        {"FFFFFFFF", Format("%x", {-1})},
        {"FFFFFFFFFFFFFFFF", Format("%x", {static_cast<int64_t>(-1)})},
        {"4294967295", Format("%u", {-1})},
        {"abc", Format("%s", {"abc"})},
        {"ab", Format("%.2s", {std::string("abc")})},
        {"   ab", Format("%5s", {"ab"})},
        {"a-b", Format("%s-%s", {"a", 'b'})},
        {"b a b", Format("%1:s %0:s %s", {"a", "b"})},
        {"   7", Format("%*d", {4, 7})},
        {"x7   x", Format("x%-*dx", {4, 7})},
        {"2.3", Format("%.*f", {1, 2.25})},
        {"1.50", Format("%f", {1.5})},
        {"3", Format("%.0f", {2.5})},
        {"1.23450000000000E+003", Format("%e", {1234.5})},
        {"1.23E+003", Format("%.3e", {1234.5})},
        {"0.3", Format("%g", {0.1 + 0.2})},
        {"1,234,567.89", Format("%n", {1234567.891})},
        {"($1,234.50)", Format("%m", {-1234.5})},
        {"$3.00", Format("%m", {3.0L})},
        {"100%", Format("100%%", {})},
        {"5% of 40", Format("%d%% of %D", {5, 40})},
        {"Score: 9.5/10 (Ann)", Format("Score: %s/%d (%s)", {"9.5", 10, "Ann"})},
        {"00001234", Format("%p", {reinterpret_cast<const void*>(0x1234)})},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(PascalFormat, ArgumentsBuiltAtRunTime) {
    std::vector<TVarRec> args;
    const std::string names[] = {"Ann", "Bob"};
    for (const std::string& n : names) args.emplace_back(n);
    args.emplace_back(2);
    EXPECT_EQ(Format("%s, %s (%d)", args), "Ann, Bob (2)");
}

TEST(PascalFormat, HugeWidthsAndPrecisionsAreHeldToAMegabyte) {
    // A width or precision taken from an argument is limited as a written one is.
    const std::string written = Format("%2147483647d", {7});
    const std::string cases[] = {
        Format("%*d", {INT32_MAX, 7}),
        Format("%.*d", {INT32_MAX, 7}),
        Format("%-*s", {INT32_MAX, "7"}),
        Format("%*d", {INT64_MAX, 7}),
    };
    EXPECT_EQ(written.size(), size_t{1} << 20);
    for (const std::string& text : cases) {
        EXPECT_EQ(text.size(), written.size());
        EXPECT_NE(text.find('7'), std::string::npos);
    }
}

TEST(PascalFormat, MismatchesRaiseConvertError) {
    EXPECT_THROW(Format("%d", {"x"}), EConvertError);
    EXPECT_THROW(Format("%d", {1.5}), EConvertError);
    EXPECT_THROW(Format("%s", {5}), EConvertError);
    EXPECT_THROW(Format("%f", {5}), EConvertError);
    EXPECT_THROW(Format("%d", {true}), EConvertError);
    EXPECT_THROW(Format("%z", {1}), EConvertError);
    EXPECT_THROW(Format("abc%", {}), EConvertError);
    EXPECT_THROW(Format("%*d", {"x", 1}), EConvertError);
    try {
        Format("%d and %d", {1});
        ADD_FAILURE() << "missing argument not reported";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "No argument for format '%d and %d'");
    }
    try {
        Format("%d", {"x"});
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "Format '%d' invalid or incompatible with argument");
    }
}

// ---------------------------------------------------------------- strings

TEST(PascalTrim, RemovesEverythingUpToSpace) {
    struct Case { const char* text; const char* both; const char* left; const char* right; };
    const Case cases[] = {
        {"  a b \t\r\n", "a b", "a b \t\r\n", "  a b"},
        {"\x01x\x1F", "x", "x\x1F", "\x01x"},
        {"", "", "", ""},
        {" \t ", "", "", ""},
        {"\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0"},  // no-break space is not blank
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Trim(c.text), c.both);
        EXPECT_EQ(TrimLeft(c.text), c.left);
        EXPECT_EQ(TrimRight(c.text), c.right);
    }
}

TEST(PascalCase, AsciiFoldingLeavesAccentsAlone) {
    EXPECT_EQ(UpperCase("abc\xE9z"), "ABC\xE9Z");
    EXPECT_EQ(LowerCase("ABC\xC9Z"), "abc\xC9z");
    EXPECT_EQ(AnsiUpperCase("abc\xE9z"), "ABC\xC9Z");
    EXPECT_EQ(AnsiLowerCase("ABC\xC9Z"), "abc\xE9z");
    EXPECT_EQ(AnsiUpperCase("\x9A\x9C\x9E\xFF"), "\x8A\x8C\x8E\x9F");  // š œ ž ÿ
    EXPECT_EQ(AnsiUpperCase("\xDF\xB5\xF7"), "\xDF\xB5\xF7");          // ß µ ÷ have no capital here
    EXPECT_EQ(AnsiLowerCase("\x8A\x8C\x8E\x9F\xD7"), "\x9A\x9C\x9E\xFF\xD7");
    // The one-character folds touch the 26 letters only; the bytes next to them stay.
    EXPECT_EQ(UpCase('a'), 'A');
    EXPECT_EQ(UpCase('z'), 'Z');
    EXPECT_EQ(UpCase('`'), '`');
    EXPECT_EQ(UpCase('{'), '{');
    EXPECT_EQ(UpCase('\xE9'), '\xE9');
    EXPECT_EQ(LowCase('A'), 'a');
    EXPECT_EQ(LowCase('Z'), 'z');
    EXPECT_EQ(LowCase('@'), '@');
    EXPECT_EQ(LowCase('['), '[');
    EXPECT_EQ(LowCase('\xC9'), '\xC9');
}

TEST(PascalCompare, TextStrAndAnsiOrders) {
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_EQ(CompareText("Hello", "hELLO"), 0);
    EXPECT_NE(CompareText("\xE9", "\xC9"), 0);  // only a-z fold
    EXPECT_GT(CompareText("ab", "a"), 0);
    EXPECT_TRUE(SameText("Room", "ROOM"));
    EXPECT_FALSE(SameText("Room", "Rooms"));
    EXPECT_TRUE(StartsText("ctrl+", "Ctrl+F2"));
    EXPECT_TRUE(StartsText("", "x"));
    EXPECT_TRUE(StartsText("AM/PM", "am/pm"));
    EXPECT_FALSE(StartsText("AM/PM", "am/p"));    // shorter than the prefix
    EXPECT_FALSE(StartsText("\xC9t\xE9", "\xE9t\xE9"));  // accented letters are not folded

    EXPECT_LT(CompareStr("A", "a"), 0);
    EXPECT_GT(CompareStr("\xE9", "z"), 0);  // unsigned bytes
    EXPECT_GT(CompareStr("a", "B"), 0);

    EXPECT_EQ(AnsiCompareText("\xE9t\xE9", "\xC9T\xC9"), 0);
    EXPECT_TRUE(AnsiSameText("Zo\xEB", "ZO\xCB"));
    EXPECT_LT(AnsiCompareText("\xE9" "a", "eb"), 0);   // the base letter decides before the accent
    EXPECT_GT(AnsiCompareText("eb", "\xE9" "a"), 0);
    EXPECT_LT(AnsiCompareText("e", "\xE9"), 0);        // then the accent
    EXPECT_LT(AnsiCompareText("\xE9", "f"), 0);        // é sorts with e, not after z
    EXPECT_LT(CompareText("f", "\xE9"), 0);
    EXPECT_LT(AnsiCompareStr("a", "B"), 0);
    EXPECT_LT(AnsiCompareStr("a", "A"), 0);            // lower case first
    EXPECT_LT(AnsiCompareStr("A", "b"), 0);
    EXPECT_LT(AnsiCompareText("co-op", "cop"), 0);     // the hyphen weighs only at the end
    EXPECT_LT(AnsiCompareText("coop", "cop"), 0);
    EXPECT_NE(AnsiCompareText("co-op", "coop"), 0);
    EXPECT_LT(AnsiCompareText("9", "a"), 0);
    EXPECT_LT(AnsiCompareText("Smith", "Smithson"), 0);
}

TEST(PascalSubstrings, OneBasedAndClamping) {
    struct CopyCase { int64_t index, count; const char* expected; };
    const CopyCase copies[] = {{2, 99, "bc"}, {5, 1, ""}, {0, 2, "ab"}, {-3, 2, "ab"}, {1, -1, ""},
                               {4, 1, ""},    {3, 1, "c"}, {1, 3, "abc"}, {2, 0, ""}};
    for (const CopyCase& c : copies) EXPECT_EQ(Copy("abc", c.index, c.count), c.expected) << c.index << "," << c.count;

    EXPECT_EQ(Pos("b", "abc"), 2);
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("abcd", "abc"), 0);
    EXPECT_EQ(PosEx("a", "aXa", 2), 3);
    EXPECT_EQ(PosEx("a", "abc", 0), 0);
    EXPECT_EQ(PosEx("a", "abc", 4), 0);

    struct DeleteCase { int64_t index, count; const char* expected; };
    const DeleteCase deletes[] = {{2, 2, "adef"}, {0, 2, "abcdef"}, {6, 10, "abcde"}, {7, 1, "abcdef"}, {1, 0, "abcdef"}};
    for (const DeleteCase& c : deletes) {
        std::string s = "abcdef";
        Delete(s, c.index, c.count);
        EXPECT_EQ(s, c.expected) << c.index << "," << c.count;
    }
    struct InsertCase { int64_t index; const char* expected; };
    const InsertCase inserts[] = {{0, "Xabc"}, {1, "Xabc"}, {2, "aXbc"}, {4, "abcX"}, {10, "abcX"}};
    for (const InsertCase& c : inserts) {
        std::string s = "abc";
        Insert("X", s, c.index);
        EXPECT_EQ(s, c.expected) << c.index;
    }
}

TEST(PascalStringReplace, Flags) {
    using F = TReplaceFlag;
    EXPECT_EQ(StringReplace("aXbxcx", "x", "-", {}), "aXb-cx");
    EXPECT_EQ(StringReplace("aXbxcx", "x", "-", {F::rfReplaceAll}), "aXb-c-");
    EXPECT_EQ(StringReplace("aXbxcx", "x", "-", {F::rfIgnoreCase}), "a-bxcx");
    EXPECT_EQ(StringReplace("aXbxcx", "x", "-", {F::rfReplaceAll, F::rfIgnoreCase}), "a-b-c-");
    EXPECT_EQ(StringReplace("aaa", "a", "aa", {F::rfReplaceAll}), "aaaaaa");
    EXPECT_EQ(StringReplace("\xE9 \xC9", "\xE9", "e", {F::rfReplaceAll, F::rfIgnoreCase}), "e e");
    EXPECT_EQ(StringReplace("abc", "", "x", {F::rfReplaceAll}), "abc");
    EXPECT_EQ(StringReplace("line\r\nline", "\r\n", "\\n", {F::rfReplaceAll}), "line\\nline");
}

TEST(PascalQuoting, QuoteAndUnquote) {
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    EXPECT_EQ(QuotedStr(""), "''");
    EXPECT_EQ(AnsiQuotedStr("say \"hi\"", '"'), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(StringOfChar('-', 3), "---");
    EXPECT_EQ(StringOfChar('-', -1), "");

    std::string_view src = "'a''b'rest";
    EXPECT_EQ(AnsiExtractQuotedStr(src, '\''), "a'b");
    EXPECT_EQ(src, "rest");
    std::string_view unquoted = "plain";
    EXPECT_EQ(AnsiExtractQuotedStr(unquoted, '\''), "");
    EXPECT_EQ(unquoted, "plain");

    EXPECT_EQ(AnsiDequotedStr("\"x\"\"y\"", '"'), "x\"y");
    EXPECT_EQ(AnsiDequotedStr("x", '"'), "x");
    EXPECT_EQ(AnsiDequotedStr("\"a\"b\"", '"'), "\"a\"b\"");
    EXPECT_EQ(AnsiDequotedStr(QuotedStr("O'Neil"), '\''), "O'Neil");
}

}  // namespace

namespace {

// The C library's Unicode case tables (through a private C.UTF-8 locale object, leaving the
// process locale alone) serve as an independent reference for the cp1252 letter folding.
TEST(PascalCase, AnsiFoldingMatchesUnicodeCaseMapping) {
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (utf8 == static_cast<locale_t>(0)) GTEST_SKIP() << "no C.UTF-8 locale";
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const wint_t u = static_cast<wint_t>(Cp1252ToUnicode(static_cast<uint8_t>(b)));
        int upper = UnicodeToCp1252(static_cast<char32_t>(towupper_l(u, utf8)));
        int lower = UnicodeToCp1252(static_cast<char32_t>(towlower_l(u, utf8)));
        EXPECT_EQ(static_cast<uint8_t>(AnsiUpperChar(c)), upper < 0 ? b : upper) << "byte " << b;
        EXPECT_EQ(static_cast<uint8_t>(AnsiLowerChar(c)), lower < 0 ? b : lower) << "byte " << b;
    }
    freelocale(utf8);
}

}  // namespace

namespace {

// Decimal text of k / 10^places built with integer arithmetic only.
std::string ExactDecimal(int64_t k, int places, bool trimZeros) {
    std::string digits = std::to_string(k < 0 ? -k : k);
    if (static_cast<int>(digits.size()) <= places) digits.insert(0, static_cast<size_t>(places) + 1 - digits.size(), '0');
    std::string intPart = digits.substr(0, digits.size() - static_cast<size_t>(places));
    std::string frac = digits.substr(digits.size() - static_cast<size_t>(places));
    if (trimZeros)
        while (!frac.empty() && frac.back() == '0') frac.pop_back();
    std::string out = (k < 0 && (intPart != "0" || !frac.empty()) ? "-" : "") + intPart;
    if (!frac.empty()) out += "." + frac;
    return out;
}

// Values typed with three decimals (k / 1000) show as typed and round to two decimals
// half away from zero, as on paper, although most of them are not exact in binary.
TEST(PascalFormatFloat, TypedThreeDecimalValuesRoundAsOnPaper) {
    int failures = 0;
    for (int64_t k = -200000; k <= 200000 && failures < 10; ++k) {
        const double x = static_cast<double>(k) / 1000.0;
        const int64_t hundredths = (k >= 0 ? k + 5 : k - 5) / 10;  // half away from zero
        const std::string wantShown = ExactDecimal(k, 3, true);
        const std::string wantRounded = ExactDecimal(hundredths, 2, false);
        const std::string shown = FloatToStr(x);
        const std::string rounded = FormatFloat("0.00", x);
        const std::string fixed = FloatToStrF(x, TFloatFormat::ffFixed, 15, 2);
        if (shown != wantShown || rounded != wantRounded || fixed != wantRounded) {
            ++failures;
            ADD_FAILURE() << k << "/1000: FloatToStr " << shown << " want " << wantShown << ", \"0.00\" " << rounded
                          << " / ffFixed " << fixed << " want " << wantRounded;
        }
    }
}

}  // namespace
}  // namespace pascal_test
