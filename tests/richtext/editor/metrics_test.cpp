// The paint engine's device side: font metrics of attributes, the metrics cache, zoom and the
// 1/1440-inch mode.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "framework/graphics/canvas.h"

namespace metrics_test {

using namespace richtext;
using rtedtest::Engine;

namespace {
TAttr Attr(uint8_t size, WrtStyle style = {}, uint8_t font = 0, uint8_t color = 0) {
    TAttr a;
    a.Size = size;
    a.Style = style;
    a.Font = font;
    a.Color = color;
    return a;
}
}  // namespace

// The numeric cases of the engine's rules, each computed by the engine itself.
TEST(EngineNumbers, TheRulesGiveTheirFigures) {
    {
        // a subscript of 10 points at 96 pixels per inch is 2/3 of 13 pixels high
        Engine t;
        TAttr a = Attr(10, {afsSub});
        t.e.SelectAttrFont(&a, nullptr);
        EXPECT_EQ(t.e.RunFontPixels, 9);
        EXPECT_EQ(t.bitmap.Canvas().Font().Height(), -9);
        EXPECT_TRUE(t.e.RunSub);
    }
    {
        // an absolute font height of 10 points gives a line height of 1.2 x 10 points
        Engine t;
        t.e.ViewOptions.Include(rtUseAbsoluteFontHeight);
        t.e.MetricsCache().Clear();
        t.e.MeasureAttr(Attr(10));
        EXPECT_EQ(t.e.Current().Height, 16);
    }
    {
        // zoom 200 in the 1/1440-inch mode: window extent 720; zoom 0 counts as 1
        Engine t;
        t.e.ScreenResMode = TRtScreenResMode::rm1440;
        t.e.SetZooming(200);
        EXPECT_EQ(t.e.WindowExtent, 720);
        t.e.SetZooming(0);
        EXPECT_EQ(t.e.Zooming(), 1);
        EXPECT_EQ(t.e.WindowExtent, 144000);
    }
}

TEST(EngineMetrics, StylesThatDoNotChangeGlyphsShareAnEntry) {
    Engine t;
    TRtMetricsCache& c = t.e.MetricsCache();
    c.Clear();
    t.e.MeasureAttr(Attr(12));
    t.e.MeasureAttr(Attr(12, {afsUnderline, afsHidden, afsMisSpelled, afsStrikeOut}));
    EXPECT_EQ(c.Count(), 1);
    t.e.MeasureAttr(Attr(12, {afsBold}));
    EXPECT_EQ(c.Count(), 2);
    EXPECT_GT(t.e.Current().Widths['W'], 0);
    EXPECT_EQ(t.e.Current().Widths[128], t.e.Current().Widths['C']);
}

TEST(EngineMetrics, ItalicApostropheIsFiveQuartersWide) {
    Engine t;
    t.e.MeasureAttr(Attr(20));
    const int32_t plain = t.e.Current().Widths['\''];
    // the italic face measured by the canvas, then the engine's widening
    fw::TCanvas& c = t.bitmap.Canvas();
    TAttr it = Attr(20, {afsItalic});
    t.e.SelectAttrFont(&it, nullptr);
    const int32_t italicRaw = c.CharWidth('\'');
    t.e.MeasureAttr(it);
    EXPECT_EQ(t.e.Current().Widths['\''], MulDiv(italicRaw, 5, 4));
    EXPECT_GT(plain, 0);
}

TEST(EngineMetrics, AFullCacheReplacesTheEntryFilledFirstEvenWhenJustUsed) {
    TRtMetricsCache c(3);
    const uint64_t k1 = TRtMetricsCache::KeyOf(Attr(8)), k2 = TRtMetricsCache::KeyOf(Attr(9)),
                   k3 = TRtMetricsCache::KeyOf(Attr(10)), k4 = TRtMetricsCache::KeyOf(Attr(11));
    c.Fill(k1)->Height = 1;
    c.Fill(k2)->Height = 2;
    c.Fill(k3)->Height = 3;
    ASSERT_NE(c.Find(k1), nullptr);  // a hit does not refresh the fill stamp
    c.Fill(k4)->Height = 4;
    EXPECT_EQ(c.Find(k1), nullptr);
    ASSERT_NE(c.Find(k2), nullptr);
    EXPECT_EQ(c.Find(k2)->Height, 2);
    EXPECT_EQ(c.Find(k4)->Height, 4);
    EXPECT_EQ(c.Count(), 3);
    // stamps are distinct and grow: the next replacement takes k2, then k3
    EXPECT_LT(c.StampOf(k2), c.StampOf(k3));
    EXPECT_LT(c.StampOf(k3), c.StampOf(k4));
    c.Fill(k1);
    EXPECT_EQ(c.Find(k2), nullptr);
    EXPECT_NE(c.Find(k3), nullptr);
}

TEST(EngineMetrics, TheEngineCacheKeepsFiftyFontsAndReplacesTheOldest) {
    Engine t;
    TRtMetricsCache& c = t.e.MetricsCache();
    c.Clear();
    for (int size = 6; size < 6 + 50; ++size) t.e.MeasureAttr(Attr(static_cast<uint8_t>(size)));
    EXPECT_EQ(c.Count(), 50);
    t.e.MeasureAttr(Attr(6));  // a hit
    t.e.MeasureAttr(Attr(120));
    EXPECT_EQ(c.Count(), 50);
    EXPECT_EQ(c.Find(TRtMetricsCache::KeyOf(Attr(6))), nullptr);
    EXPECT_NE(c.Find(TRtMetricsCache::KeyOf(Attr(7))), nullptr);
}

TEST(EngineMetrics, AnInvalidFontNumberIsRepairedToTheDefault) {
    Engine t;
    TAttr a = Attr(30, {afsBold}, 120);
    a.Color = 0x23;
    t.e.SelectAttrFont(&a, nullptr);
    EXPECT_EQ(a.Font, 0);
    EXPECT_EQ(a.Size, 10);
    EXPECT_EQ(a.Color, 0);
    EXPECT_TRUE(a.Style.Empty());
}

TEST(EngineMetrics, ZoomScalesTheLayoutResolutionAndTheFonts) {
    Engine t;
    t.e.MeasureAttr(Attr(10));
    const int32_t h100 = t.e.Current().Height;
    t.e.SetZooming(200);
    EXPECT_EQ(t.e.Header->HorzRes, 192);
    EXPECT_EQ(t.e.Header->VertRes, 192);
    t.e.MeasureAttr(Attr(10));
    EXPECT_GT(t.e.Current().Height, h100 + h100 / 2);
}

// The canvas an attribute leaves for its run: font colour from the text-colour nibble, the brush
// from the background nibble or the paint modes, the pen red for a misspelled run; a display
// attribute's own colours and underline win.
TEST(EngineMetrics, AnAttributeSetsTheFontColourBrushAndPen) {
    constexpr uint32_t kClear = 0xFFFFFFFF;  // a clear brush
    struct Case {
        const char* name;
        TAttr attr;
        uint32_t paintMode;
        bool linkColours;  // the hyperlink display attribute has its own colours and a double underline
        uint32_t font, brush, pen;
        bool underline, doubleUnderline;
    };
    Engine probe;
    const uint32_t* table = probe.e.Header->Colors;
    const Case cases[] = {
        {"text and background nibbles", Attr(10, {}, 0, 0x32), 0, false, table[2], table[3], table[2], false, false},
        {"no background: the engine's colour", Attr(10, {}, 0, 0x02), 0, false, table[2], 0x00FFFF, table[2], false, false},
        {"white background mode", Attr(10, {}, 0, 0x02), rtpmWhiteBackground, false, table[2], 0xFFFFFF, table[2], false, false},
        {"no fill mode", Attr(10, {}, 0, 0x02), rtpmNoFillRest, false, table[2], kClear, table[2], false, false},
        {"printing", Attr(10, {}, 0, 0x02), rtpmOutput, false, table[2], kClear, table[2], false, false},
        {"misspelled", Attr(10, {afsMisSpelled}, 0, 0x02), 0, false, table[2], 0x00FFFF, 0x0000FF, false, false},
        {"hyperlink with its own colours", Attr(10, {afsHyperLink}, 0, 0x02), 0, true, 0x00FF00, 0x00FFFF, 0xFF0000, true, true},
    };
    for (const Case& c : cases) {
        Engine t;
        t.e.Color = 0x00FFFF;
        t.e.PaintMode = c.paintMode;
        if (c.linkColours) {
            t.e.HyperlinkTextAttr.SetTextColor(0x00FF00);
            t.e.HyperlinkTextAttr.SetUseTextColor(true);
            t.e.HyperlinkTextAttr.SetUnderlineColor(0xFF0000);
            t.e.HyperlinkTextAttr.SetUseUnderlineColor(true);
            t.e.HyperlinkTextAttr.SetUnderline(TThreeState::gdTRUE);
            t.e.HyperlinkTextAttr.SetDoubleUnderline(true);
        }
        TAttr a = c.attr;
        t.e.SelectAttrFont(&a, nullptr);
        const fw::TCanvas& cv = t.bitmap.Canvas();
        EXPECT_EQ(uint32_t(cv.Font().Color()), c.font) << c.name;
        if (c.brush == kClear) {
            EXPECT_EQ(cv.Brush().Style(), fw::TBrushStyle::bsClear) << c.name;
        } else {
            EXPECT_EQ(cv.Brush().Style(), fw::TBrushStyle::bsSolid) << c.name;
            EXPECT_EQ(uint32_t(cv.Brush().Color()), c.brush) << c.name;
        }
        EXPECT_EQ(uint32_t(cv.Pen().Color()), c.pen) << c.name;
        EXPECT_EQ(t.e.RunUnderline, c.underline) << c.name;
        EXPECT_EQ(t.e.RunDoubleUnderline, c.doubleUnderline) << c.name;
    }
}

// The cache is keyed by font number. A text read into the engine numbers its fonts anew, so a
// number may now name another face: what was measured for the text before must not be used.
TEST(EngineMetrics, ATextReadAnewIsMeasuredWithItsOwnFaces) {
    // the width of "i" at 10 points in a face, as the canvas measures it
    auto widthOfI = [](const char* face) {
        fw::TBitmap b(10, 10);
        b.Canvas().Font().SetName(face);
        b.Canvas().Font().SetHeight(-MulDiv(10, 96, 72));
        return b.Canvas().CharWidth('i');
    };
    const int32_t courier = widthOfI("Courier New"), arial = widthOfI("Arial");
    ASSERT_NE(courier, arial);
    Engine t;  // the empty text was measured in font 0, Arial
    for (const char* face : {"Courier New", "Arial", "Courier New"}) {
        t.Load(std::string("{\\rtf1\\ansi{\\fonttbl{\\f0 ") + face + ";}}\\f0\\fs20 iiii\\par}");
        const TLine* l = t.e.Paragraphs->FirstLine;
        EXPECT_EQ(l->Attrs[0].Width, face[0] == 'C' ? courier : arial) << face;
        // the face's charset was asked when it was first measured
        EXPECT_GE(t.e.Header->FontCharsets[0], 0) << face;
    }
}
}  // namespace metrics_test
