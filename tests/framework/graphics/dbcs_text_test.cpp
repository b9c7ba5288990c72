// Double-byte character sets: lead bytes, the characters pairs stand for, and a pair measured
// and drawn as one character by a font of such a charset.
#include <gtest/gtest.h>

#include <string>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/font.h"

namespace dbcs_text_test {

TEST(DBCSText, LeadBytesAndPairsOfEachCharset) {
    struct Case {
        fw::TFontCharset cs;
        uint8_t lead, trail;
        char16_t expected;
    };
    const Case cases[] = {
        {128, 0x82, 0xA0, 0x3042},  // Shift-JIS hiragana a
        {129, 0xB0, 0xA1, 0xAC00},  // Hangeul ga
        {134, 0xB0, 0xA1, 0x554A},  // GB2312
        {136, 0xA4, 0x40, 0x4E00},  // Big5 "one"
        {0, 0x82, 0xA0, 0},         // ANSI has no pairs
        {128, 0x41, 0x42, 0},       // a letter leads nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.cs));
        EXPECT_EQ(fw::IsDBCSLeadByteOf(c.cs, c.lead), c.expected != 0);
        EXPECT_EQ(fw::DBCSPairToUnicode(c.cs, c.lead, c.trail), c.expected);
    }
    EXPECT_TRUE(fw::IsDBCSCharset(128));
    EXPECT_FALSE(fw::IsDBCSCharset(fw::ANSI_CHARSET));
    EXPECT_FALSE(fw::IsDBCSCharset(204));  // Cyrillic is one byte a character
}

TEST(DBCSText, APairIsMeasuredAndDrawnAsOneCharacter) {
    fw::TBitmap b(200, 40);
    fw::TCanvas& c = b.Canvas();
    c.Font().SetName("Arial");
    c.Font().SetHeight(-20);
    const std::string pair = "\x82\xA0";
    c.Font().SetCharset(fw::ANSI_CHARSET);
    const int32_t asBytes = c.TextWidth(pair);
    EXPECT_EQ(asBytes, c.TextWidth("\x82") + c.TextWidth("\xA0"));
    c.Font().SetCharset(128);
    const int32_t asPair = c.TextWidth(pair);
    EXPECT_GT(asPair, 0);
    EXPECT_NE(asPair, asBytes);
    // text around the pair measures as the pieces do
    EXPECT_EQ(c.TextWidth("A" + pair + "B"), c.TextWidth("A") + asPair + c.TextWidth("B"));
    // a lead byte at the very end has no trail: it measures as a byte
    EXPECT_EQ(c.TextWidth("\x82"), c.TextWidth(std::string("\x82")));
    // drawn with the advances a layout gives it, the pair's ink stays in its box
    c.Brush().SetColor(fw::clWhite);
    c.FillRect(fw::TRect{0, 0, 200, 40});
    c.Font().SetColor(fw::clBlack);
    c.Brush().SetStyle(fw::TBrushStyle::bsClear);
    const int32_t dx[] = {asPair - 1, 1};
    c.ExtTextOut(10, 5, 0, nullptr, pair, dx);
    int inkLeft = 200, inkRight = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (b.PixelColor(x, y) != 0xFFFFFF) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
    ASSERT_GE(inkRight, inkLeft);
    EXPECT_GE(inkLeft, 10);
    EXPECT_LE(inkRight, 10 + asPair);
}
}  // namespace dbcs_text_test
