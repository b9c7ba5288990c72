// The grid's shared routines, as rows of input and expected output.
#include "grid/base/common_routines.h"

#include <gtest/gtest.h>

#include "framework/core/clock.h"
#include "framework/core/datetime.h"
#include "framework/core/format_settings.h"

namespace common_routines_test {

using namespace grid;

TEST(CheckValues, SplittingAndStates) {
    struct Row {
        std::string text, first, second, third;
        bool valid;
    } rows[] = {
        {"", "", "", "", true},
        {"Yes|No", "Yes", "No", "", true},
        {"Yes", "Yes", "", "", false},
        {"Yes|", "Yes", "", "", false},
        {"A|B|C", "A", "B", "C", true},
        {"A|B|C|D", "A", "B", "C", false},
    };
    for (const Row& r : rows) {
        TgdCheckValues v = SplitCheckValues(r.text);
        EXPECT_EQ(v.First, r.first) << r.text;
        EXPECT_EQ(v.Second, r.second) << r.text;
        EXPECT_EQ(v.Third, r.third) << r.text;
        EXPECT_EQ(v.Valid, r.valid) << r.text;
        EXPECT_EQ(IsValidCheckValues(r.text), r.valid) << r.text;
    }
    EXPECT_EQ(CheckStateOfText("no", "Yes|No"), csUnchecked);
    EXPECT_EQ(CheckStateOfText("YES", "Yes|No"), csChecked);
    EXPECT_EQ(CheckStateOfText("maybe", "Yes|No"), csGrayed);
    EXPECT_EQ(CheckStateOfText("Yes", ""), csGrayed);
    EXPECT_EQ(CheckStateOfValue(TgdVariant(1), "Yes|No"), 1);
    EXPECT_EQ(CheckStateOfValue(TgdVariant::Null(), "Null|No"), csChecked);
    EXPECT_EQ(CheckStateOfValue(TgdVariant::Null(), "Yes|Null"), csUnchecked);
    EXPECT_EQ(CheckStateOfValue(TgdVariant::Null(), "Yes|No"), csGrayed);
    EXPECT_EQ(CheckStateOfValue(TgdVariant(), "Yes|No"), csGrayed);
    EXPECT_EQ(fw::VarToStr(CheckValueOfState(csChecked, "Y|N|?").Value()), "Y");
    EXPECT_EQ(fw::VarToStr(CheckValueOfState(csGrayed, "Y|N|?").Value()), "?");
    EXPECT_TRUE(CheckValueOfState(csUnchecked, "Y|null").IsNull());
    EXPECT_TRUE(CheckValueOfState(csChecked, "").IsText());
}

TEST(PictureRef, TextFormAndParsing) {
    EXPECT_EQ(PictureRefText("smile", 2, 5), std::string("smile\x01" "2\x01" "5"));
    TgdPictureRef r = ParsePictureRef(std::string("smile\x01" "2\x01" "5"));
    EXPECT_EQ(r.Name, "smile");
    EXPECT_EQ(r.ListNumber, 2);
    EXPECT_EQ(r.PictureNumber, 5);
    r = ParsePictureRef("plain");
    EXPECT_EQ(r.Name, "plain");
    EXPECT_EQ(r.ListNumber, -1);
    EXPECT_EQ(r.PictureNumber, -1);
}

TEST(Accelerator, StrippingMarkers) {
    struct Row {
        std::string in, out;
        int32_t pos;
    } rows[] = {
        {"&File && Edit", "File & Edit", 1},
        {"E&xit", "Exit", 2},
        {"a && b", "a & b", 0},
        {"No marker", "No marker", 0},
        {"Save &As &Copy", "Save As Copy", 6},
        {"End&", "End", 0},
    };
    for (const Row& r : rows) {
        int32_t pos = -1;
        EXPECT_EQ(StripAccelerator(r.in, pos), r.out) << r.in;
        EXPECT_EQ(pos, r.pos) << r.in;
    }
}

TEST(NumbersInText, SteppingTheNumberAtTheCaret) {
    struct Row {
        std::string text;
        int32_t caret;
        double amount;
        std::string out;
        int32_t start, length;
    } rows[] = {
        {"Item 009", 6, 1, "Item 10", 5, 2},
        {"1.50", 1, 1, "2.50", 0, 4},
        {"1,500", 2, 1, "1,501", 0, 5},
        {"x -3 y", 3, 1, "x -2 y", 2, 2},
        {"a5-2", 4, 1, "a5-3", 3, 1},  // a sign right after a digit is not the number's
        {"", 0, 2, "", 0, 0},
        {"no digits", 3, 1, "no digits", 3, 0},
    };
    for (const Row& r : rows) {
        int32_t start = -1, length = -1;
        EXPECT_EQ(IncrementNumberAt(r.text, r.caret, r.amount, start, length), r.out) << r.text;
        EXPECT_EQ(start, r.start) << r.text;
        EXPECT_EQ(length, r.length) << r.text;
    }
}

TEST(NumbersInText, ThousandSeparatorEqualToTheDecimalOne) {
    fw::FormatSettings().ThousandSeparator = '.';
    int32_t start, length;
    EXPECT_EQ(IncrementNumberAt("1.500", 0, 1, start, length), "2.500");
    fw::ResetFormatSettings();
}

TEST(NumbersInText, SeparatorsAndPadding) {
    bool had;
    EXPECT_EQ(RemoveThousandSeparators("1,234,567.5", had), "1234567.5");
    EXPECT_TRUE(had);
    EXPECT_EQ(RemoveThousandSeparators("12,34", had), "12,34");
    EXPECT_FALSE(had);
    EXPECT_EQ(InsertThousandSeparators("1234567.25"), "1,234,567.25");
    EXPECT_EQ(InsertThousandSeparators("-1234"), "-1,234");
    EXPECT_EQ(InsertThousandSeparators("123"), "123");
    EXPECT_TRUE(IsNumberText("1,234"));
    EXPECT_FALSE(IsNumberText("12,34"));
    EXPECT_EQ(AddToNumberText("", 3), "3");
    EXPECT_EQ(AddToNumberText("abc", 3), "abc");
    EXPECT_EQ(AddToNumberText("999", 1), "1000");
    EXPECT_EQ(AddToNumberText("9,999", 1), "10,000");
    EXPECT_EQ(PadDecimals("1.000", "2"), "2.000");
    EXPECT_EQ(PadDecimals("10", "2.5"), "2.5");
    EXPECT_EQ(PadToModelWidth("0,000.0", "5"), "0,005.0");
    EXPECT_EQ(PadToModelWidth("000", "7"), "007");
}

TEST(DatesInCells, ParsingTypedDates) {
    fw::ResetFormatSettings();
    fw::TDateTime fixed = fw::EncodeDate(2026, 6, 15);
    fw::TFakeClock clock(fixed + 0.25);
    fw::SetClock(&clock);
    EXPECT_EQ(YearDigits("3/4/2001"), "2001");
    EXPECT_EQ(YearDigits("3/4"), "");
    EXPECT_EQ(ReplaceMonthName("March 4, 2001"), "3 4, 2001");
    EXPECT_EQ(ReplaceMonthName("Marching 4"), "Marching 4");
    EXPECT_EQ(RemoveDayName("Sunday 3/4/2001"), " 3/4/2001");
    EXPECT_DOUBLE_EQ(TextToDateTime("3/4/2001"), fw::EncodeDate(2001, 3, 4));
    EXPECT_DOUBLE_EQ(TextToDateTime(" 36000 "), 36000);
    EXPECT_DOUBLE_EQ(TextToDateTime("Sunday, 3/4/2001"), fw::EncodeDate(2001, 3, 4));
    EXPECT_NEAR(TextToDateTime("12:30"), 0.5208333, 1e-6);
    EXPECT_DOUBLE_EQ(TextToDateTime("3/4/2099"), fw::EncodeDate(2099, 3, 4));
    EXPECT_THROW(TextToDateTime("not a date"), fw::EConvertError);
    EXPECT_DOUBLE_EQ(VariantToDateTime(TgdVariant("not a date")), fw::Now());
    EXPECT_DOUBLE_EQ(VariantToDateTime(TgdVariant(fw::Variant(12.5))), 12.5);
    EXPECT_DOUBLE_EQ(VariantToDateTime(TgdVariant()), fw::Now());
    fw::SetClock(nullptr);
}

TEST(Variants, SameAndEqual) {
    EXPECT_TRUE(VariantsSame(TgdVariant(), TgdVariant()));
    EXPECT_FALSE(VariantsSame(TgdVariant(), TgdVariant::Null()));
    EXPECT_TRUE(VariantsSame(TgdVariant::Null(), TgdVariant::Null()));
    EXPECT_TRUE(VariantsSame(TgdVariant("a"), TgdVariant("a")));
    EXPECT_FALSE(VariantsSame(TgdVariant(1), TgdVariant(fw::Variant(1.0))));
    EXPECT_TRUE(VariantsEqual(TgdVariant(1), TgdVariant(fw::Variant(1.0))));
    EXPECT_FALSE(VariantsEqual(TgdVariant("1"), TgdVariant(1)));
    auto pic = std::make_shared<fw::TBitmap>();
    EXPECT_TRUE(VariantsSame(TgdVariant(pic), TgdVariant(pic)));
    EXPECT_FALSE(VariantsSame(TgdVariant(pic), TgdVariant(std::make_shared<fw::TBitmap>())));
}

TEST(RegistryPath, RootsAndSubPaths) {
    TgdRegistryPath p = ParseRegistryPath("\\\\HKEY_CURRENT_USER\\Software\\Grid");
    EXPECT_EQ(p.RootName, "HKEY_CURRENT_USER");
    EXPECT_EQ(p.SubPath, "\\Software\\Grid");
    EXPECT_TRUE(p.Valid);
    p = ParseRegistryPath("\\\\hkey_users");
    EXPECT_EQ(p.RootName, "HKEY_USERS");
    EXPECT_EQ(p.SubPath, "");
    EXPECT_FALSE(ParseRegistryPath("\\\\HKEY_NOWHERE\\x").Valid);
    p = ParseRegistryPath("Software\\Grid");
    EXPECT_TRUE(p.Valid);
    EXPECT_EQ(p.RootName, "");
    EXPECT_EQ(p.SubPath, "Software\\Grid");
}
}  // namespace common_routines_test
