// Number and date texts must not change with the process locale: Qt sets it from the
// environment, and a German teacher's machine would otherwise write "0,5" into files.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale>
#include <string>
#include <vector>

#include "framework/core/datetime.h"
#include "framework/core/format_settings.h"
#include "framework/core/pascal.h"

namespace locale_independence_test {

using namespace fw;

namespace {

std::vector<std::string> Texts() {
    const TDateTime dt = EncodeDate(2026, 12, 12) + EncodeTime(13, 5, 9, 45);
    double parsed = StrToFloat("1234.5");
    long double parsedLong = 0;
    TryStrToFloat("-0.125", parsedLong);
    return {
        FloatToStr(0.5),
        FloatToStr(1234567.891),
        FloatToStr(1.5e-7),
        FloatToStr(static_cast<long double>(2.25)),
        FloatToStrF(1234.5, TFloatFormat::ffNumber, 15, 2),
        FloatToStrF(1234.5, TFloatFormat::ffExponent, 4, 2),
        FloatToStrF(-1234.5, TFloatFormat::ffCurrency, 15, 2),
        FormatFloat("#,##0.00", 1234.5),
        FormatFloat("0.##", 0.125),
        FormatFloat("0.00E+00", 1234.5),
        Format("%d|%5.2f|%e|%g|%n|%m|%s|%x", {1234567, 3.14159, 1234.5, 0.1, 1234567.891, 2.5, "x", 255}),
        FloatToStr(parsed),
        FloatToStr(parsedLong),
        IntToStr(1234567),
        std::to_string(StrToInt("1234567")),
        FormatDateTime("c dddddd tt mmmm ddd", dt),
        DateTimeToStr(StrToDateTime("12/12/2026 1:05 PM")),
        AnsiUpperCase("\xE9t\xE9"),
        UpperCase("\xE9t\xE9"),
        std::to_string(AnsiCompareText("\xE9", "f")),
        std::to_string(CompareText("i", "I")),
    };
}

TEST(LocaleIndependence, GermanLocaleChangesNothing) {
    ResetFormatSettings();
    const std::vector<std::string> before = Texts();
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    std::locale previous = std::locale::global(std::locale("de_DE.UTF-8"));
    // The locale really is active: the C library now writes a decimal comma.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 0.5);
    EXPECT_STREQ(buf, "0,5");

    const std::vector<std::string> after = Texts();
    std::locale::global(previous);
    std::setlocale(LC_ALL, "C");

    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]) << "item " << i;
    EXPECT_EQ(after[0], "0.5");
    EXPECT_EQ(after[1], "1234567.891");
    EXPECT_EQ(after[7], "1,234.50");
    EXPECT_EQ(after[10], "1234567| 3.14|1.23450000000000E+003|0.1|1,234,567.89|$2.50|x|FF");
    EXPECT_EQ(after[11], "1234.5");
    EXPECT_EQ(after[15], "12/12/2026 1:05:09 PM Saturday, December 12, 2026 1:05:09 PM December Sat");
    EXPECT_EQ(after[17], "\xC9T\xC9");
}

}  // namespace
}  // namespace locale_independence_test
