// Text metrics as the classic system reports them, and fonts whose codes are not cp1252.
#include <gtest/gtest.h>

#include <numeric>

#include "framework/graphics/canvas.h"
#include "framework/graphics/face_cache.h"
#include "framework/graphics/font.h"
#include "graphics_test_util.h"

namespace text_metrics_test {

using namespace fw;
using gtest_graphics::AllPixels;
using gtest_graphics::InkBounds;
using gtest_graphics::WhiteBitmap;

namespace {
void UseFont(TCanvas& c, const std::string& name, int height, TFontStyles style = {}) {
    c.Font().SetName(name);
    c.Font().SetHeight(height);
    c.Font().SetStyle(style);
}
}  // namespace

TEST(TextMetrics, AverageWidthFollowsTheClassicWeightedRule) {
    TBitmap b = WhiteBitmap(4, 4);
    UseFont(b.Canvas(), "Arial", -13);
    EXPECT_EQ(b.Canvas().TextMetrics().tmAveCharWidth, 6);
    // 904/2048 of the em: 2048 px gives the font's own figure.
    UseFont(b.Canvas(), "Arial", -2048);
    EXPECT_EQ(b.Canvas().TextMetrics().tmAveCharWidth, 904);
}

TEST(TextMetrics, AbcWidthsSumToTheAdvances) {
    TBitmap b = WhiteBitmap(4, 4);
    UseFont(b.Canvas(), "Arial", -40);
    for (char ch : std::string("Wi f")) {
        TABC abc;
        ASSERT_TRUE(b.Canvas().GetCharABCWidths(static_cast<uint8_t>(ch), static_cast<uint8_t>(ch), &abc));
        EXPECT_EQ(abc.abcA + abc.abcB + abc.abcC, b.Canvas().CharWidth(static_cast<uint8_t>(ch))) << ch;
        if (ch != ' ') {
            EXPECT_GT(abc.abcB, 0) << ch;
        }
    }
    TABC range[3];
    ASSERT_TRUE(b.Canvas().GetCharABCWidths('a', 'c', range));
    EXPECT_EQ(range[1].abcA + range[1].abcB + range[1].abcC, b.Canvas().CharWidth('b'));
    EXPECT_FALSE(b.Canvas().GetCharABCWidths('c', 'a', range));
}

TEST(TextMetrics, ItalicRunsReportTheirOverhang) {
    TBitmap b = WhiteBitmap(4, 4);
    UseFont(b.Canvas(), "Arial", -40);
    EXPECT_EQ(b.Canvas().TextMetrics().tmOverhang, 0);
    UseFont(b.Canvas(), "Arial", -40, {TFontStyle::fsItalic});
    int over = b.Canvas().TextMetrics().tmOverhang;
    EXPECT_GT(over, 0);
    TABC f;
    b.Canvas().GetCharABCWidths('f', 'f', &f);
    EXPECT_LT(f.abcC, 0);
    EXPECT_GE(over, -f.abcC);
}

TEST(TextMetrics, ExtentExPointGivesFitAndPartialExtents) {
    TBitmap b = WhiteBitmap(4, 4);
    UseFont(b.Canvas(), "Arial", -13);
    const std::string text = "Hello";
    std::vector<int32_t> adv = b.Canvas().CharAdvances(text);
    int32_t three = adv[0] + adv[1] + adv[2];
    int32_t fit = -1;
    std::vector<int32_t> dx;
    TSize size = b.Canvas().GetTextExtentExPoint(text, three, &fit, &dx);
    EXPECT_EQ(fit, 3);
    EXPECT_EQ(size.cx, b.Canvas().TextWidth(text));
    EXPECT_EQ(size.cy, b.Canvas().TextHeight(text));
    std::vector<int32_t> partial(adv.size());
    std::partial_sum(adv.begin(), adv.end(), partial.begin());
    EXPECT_EQ(dx, partial);
    b.Canvas().GetTextExtentExPoint(text, three - 1, &fit, nullptr);
    EXPECT_EQ(fit, 2);
    b.Canvas().GetTextExtentExPoint(text, -1, &fit, nullptr);
    EXPECT_EQ(fit, 5);
}

TEST(FontCharsets, SymbolFontDrawsTheCharacterItsCodeStandsFor) {
    // 0xB7 in the Symbol font is a bullet; in cp1252 it is a middle dot.
    TFont symbol;
    symbol.SetName("Symbol");
    EXPECT_EQ(FontCharToUnicode(symbol, 0xB7), u'\u2022');
    EXPECT_EQ(FontCharToUnicode(symbol, 0xAE), u'\u2192');
    EXPECT_EQ(FontCharToUnicode(symbol, 'a'), u'\u03B1');
    TFont wing;
    wing.SetName("Wingdings");
    EXPECT_EQ(FontCharToUnicode(wing, 0xFC), u'\u2714');
    TFont russian;
    russian.SetName("Arial");
    russian.SetCharset(204);
    EXPECT_EQ(FontCharToUnicode(russian, 0xC0), u'\u0410');
    TFont plain;
    EXPECT_EQ(FontCharToUnicode(plain, 0x80), u'\u20AC');

    auto draw = [](const std::string& font, uint8_t code) {
        TBitmap b = WhiteBitmap(40, 40);
        UseFont(b.Canvas(), font, -30);
        b.Canvas().Brush().SetStyle(TBrushStyle::bsClear);
        b.Canvas().TextOut(5, 2, std::string(1, static_cast<char>(code)));
        return b;
    };
    TBitmap bullet = draw("Symbol", 0xB7);
    TBitmap cpBullet = draw("DejaVu Sans", 0x95);  // the bullet by its cp1252 code, same face
    TBitmap middleDot = draw("DejaVu Sans", 0xB7);
    EXPECT_FALSE(InkBounds(bullet).IsEmpty());
    EXPECT_EQ(AllPixels(bullet), AllPixels(cpBullet));
    EXPECT_NE(AllPixels(bullet), AllPixels(middleDot));
}

TEST(TextMetrics, FacesAreMeasuredOnceWhateverTheColourAndShareTheirDrawing) {
    // Text in runs that switch face and colour at every run, as a rich text paints, beside the
    // same runs drawn on a canvas of their own each: the same widths and the same pixels, and
    // the two faces measured once each however often the runs switch.
    struct Run {
        TFontStyles style;
        TColor color;
        const char* text;
    };
    const Run runs[] = {{{}, clBlack, "Quiz 88, "}, {{TFontStyle::fsBold}, clRed, "exam 91"},
                        {{}, clBlue, " and the "}, {{TFontStyle::fsBold}, clBlack, "project"}};
    const std::string face = "Liberation Serif";
    TBitmap shared = WhiteBitmap(400, 20);
    TCanvas& c = shared.Canvas();
    c.Brush().SetStyle(TBrushStyle::bsClear);
    UseFont(c, face, -15);
    c.TextWidth("warm up");
    c.Font().SetStyle({TFontStyle::fsBold});
    c.TextWidth("warm up");
    const uint64_t before = CanvasFacesMeasured();
    std::vector<int> widths;
    for (int round = 0; round < 10; ++round) {
        int x = 0;
        for (const Run& r : runs) {
            UseFont(c, face, -15, r.style);
            c.Font().SetColor(r.color);
            c.Font().SetColor(r.color);  // setting the same font again costs nothing either
            if (round == 0) widths.push_back(c.TextWidth(r.text));
            if (round == 9) c.TextOut(x, 2, r.text);  // drawn once: text over itself would darken
            x += c.TextWidth(r.text);
        }
    }
    EXPECT_EQ(CanvasFacesMeasured(), before);

    TBitmap apart = WhiteBitmap(400, 20);
    int x = 0;
    for (size_t i = 0; i < std::size(runs); ++i) {
        TBitmap own = WhiteBitmap(4, 4);
        UseFont(own.Canvas(), face, -15, runs[i].style);
        EXPECT_EQ(own.Canvas().TextWidth(runs[i].text), widths[i]) << runs[i].text;
        TCanvas& a = apart.Canvas();
        a.Brush().SetStyle(TBrushStyle::bsClear);
        UseFont(a, face, -15, runs[i].style);
        a.Font().SetColor(runs[i].color);
        a.TextOut(x, 2, runs[i].text);
        x += widths[i];
    }
    EXPECT_EQ(AllPixels(shared), AllPixels(apart));
    EXPECT_NE(InkBounds(shared).Right, 0);
}
}  // namespace text_metrics_test
