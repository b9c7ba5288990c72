// The one rule for a break inside a value that stands on one line, as rows: each break becomes
// one blank, and a value without one comes back byte for byte.
#include "framework/core/line_breaks.h"

#include <gtest/gtest.h>

namespace line_breaks_test {

TEST(LineBreaks, EachBreakInALineIsOneBlank) {
    struct Case {
        std::string value, line;
    } cases[] = {
        {"Ben\r\nBaker Jr", "Ben Baker Jr"},  // a CR LF pair is one break
        {"Ben\rBaker Jr", "Ben Baker Jr"},
        {"Ben\nBaker Jr", "Ben Baker Jr"},
        {"Ben\vBaker Jr", "Ben Baker Jr"},  // a word processor's manual line break
        {"Ben\fBaker Jr", "Ben Baker Jr"},
        {"Ben\tBaker Jr", "Ben Baker Jr"},  // a name pasted from a spreadsheet
        {"Ben\r\n\nBaker", "Ben  Baker"},   // two breaks, two blanks
        {"Ben\n\rBaker", "Ben  Baker"},     // an LF before a CR is no pair
        {"Ben\r\r\nBaker", "Ben  Baker"},
        {"Ben\v\r\n\tBaker", "Ben   Baker"},
        {"\r\n", " "},
        {"Baker Jr\r\n", "Baker Jr "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::PrintToString(k.value));
        EXPECT_TRUE(fw::HoldsBreakInLine(k.value));
        EXPECT_EQ(fw::LineBreaksAsBlanks(k.value), k.line);
    }
}

// Every other byte is part of the line, other control bytes, a NUL and the letters of the code
// page among them.
TEST(LineBreaks, AValueWithoutABreakComesBackByteForByte) {
    const std::string values[] = {
        "",
        "Ben Baker Jr",
        "Ben\x07\x1b\x01\x1f\x7f Baker",
        "Caf\xe9 \x80\x85\x8d\x9f\xa0\xff",
        std::string("Ben\0Baker", 9),
    };
    for (const std::string& v : values) {
        SCOPED_TRACE(testing::PrintToString(v));
        EXPECT_FALSE(fw::HoldsBreakInLine(v));
        EXPECT_EQ(fw::LineBreaksAsBlanks(v), v);
    }
}

}  // namespace line_breaks_test
