// Double-byte characters in the engine: under a font of a double-byte charset a lead byte and
// the byte after it are marked, measured as one character and never split by a line break.
#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"
#include "framework/graphics/canvas.h"

namespace engine_dbcs_test {

using namespace richtext;
using rtedtest::Engine;

namespace {
// Ten hiragana "a" (Shift-JIS 82 A0) in a Shift-JIS font, or in an ANSI one.
std::string Text(int charset, int pairs = 10) {
    std::string body;
    for (int i = 0; i < pairs; ++i) body += "\\'82\\'a0";
    return "{\\rtf1{\\fonttbl{\\f0\\fcharset" + std::to_string(charset) + " Arial;}}\\f0\\fs24 " + body + "\\par}";
}
}  // namespace

TEST(EngineDBCS, LeadBytesAreMarkedAndMeasuredWithTheirTrailByte) {
    struct Case {
        const char* name;
        int charset;
        bool enabled, onlyNotAnsi, calcWidth;
        bool pairs;
    };
    const Case cases[] = {
        {"off", 128, false, false, false, false},
        {"on, Shift-JIS font", 128, true, false, false, true},
        {"on, pair measured together", 128, true, false, true, true},
        {"on, ANSI font", 0, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine t(400);
        t.e.DBCSEnabled = c.enabled;
        t.e.DBCSOnlyNotANSIChar = c.onlyNotAnsi;
        t.e.DBCSCalcCharWidth = c.calcWidth;
        t.Load(Text(c.charset));
        const TLine* l = t.e.Paragraphs->FirstLine;
        ASSERT_EQ(l->Len, 20);
        for (int i = 0; i < l->Len; i += 2) {
            EXPECT_EQ(l->Attrs[i].Style.Contains(afsDBCSOne), c.pairs) << i;
            EXPECT_EQ(l->Attrs[i + 1].Style.Contains(afsDBCSTwo), c.pairs) << i;
            EXPECT_FALSE(l->Attrs[i + 1].Style.Contains(afsDBCSOne)) << i;
        }
        if (c.pairs) {
            // the trail byte is 1 wide; the lead byte carries the rest of the character
            EXPECT_EQ(l->Attrs[1].Width, 1);
            if (c.calcWidth) {
                fw::TCanvas& canvas = t.bitmap.Canvas();
                canvas.Font().SetName("Arial");
                canvas.Font().SetCharset(128);
                canvas.Font().SetHeight(-16);
                EXPECT_EQ(l->Attrs[0].Width + l->Attrs[1].Width, canvas.TextWidth("\x82\xA0"));
            }
        }
    }
}

TEST(EngineDBCS, ALineNeverEndsBetweenTheTwoBytesOfACharacter) {
    // every width in a range, so that some line reaches the edge exactly at a trail byte
    for (int width = 40; width < 140; ++width) {
        SCOPED_TRACE(width);
        Engine t(width);
        t.e.DBCSEnabled = true;
        t.Load(Text(128, 30));
        int lines = 0, total = 0;
        for (const TLine* l = t.e.Paragraphs->FirstLine; l; l = l->Next) {
            ++lines;
            total += l->Len;
            ASSERT_GT(l->Len, 0);
            EXPECT_EQ(l->Len % 2, 0);
            EXPECT_TRUE(l->Attrs[0].Style.Contains(afsDBCSOne));
        }
        EXPECT_GT(lines, 1);
        EXPECT_EQ(total, 60);
    }
}

TEST(EngineDBCS, WithoutBreaksAtBlanksALineIsFilledToTheEdge) {
    const std::string rtf = "{\\rtf1\\fs24 abcdefgh abcdefgh abcdefgh abcdefgh abcdefgh\\par}";
    Engine wrapped(120), filled(120);
    filled.e.DBCSEnabled = filled.e.DBCSNoWordWrapAtSpace = true;
    wrapped.Load(rtf);
    filled.Load(rtf);
    const TLine* w = wrapped.e.Paragraphs->FirstLine;
    const TLine* f = filled.e.Paragraphs->FirstLine;
    // word wrap ends the first line after a blank; without it the line runs on into a word
    EXPECT_EQ(w->Ch(w->Len - 1), ' ');
    EXPECT_EQ(w->Len, 9);
    EXPECT_GT(f->Len, w->Len);
    EXPECT_NE(f->Ch(f->Len - 1), ' ');
    ASSERT_TRUE(f->Next);
    EXPECT_NE(f->Next->Ch(0), ' ');
}

TEST(EngineDBCS, TwoFontsOfOneNameKeepTheirOwnCharsets) {
    // "Arial" for Western text, then "Arial" with the Shift-JIS charset for the pair
    Engine t(400);
    t.e.DBCSEnabled = t.e.DBCSCalcCharWidth = true;
    t.Load("{\\rtf1{\\fonttbl{\\f0\\fcharset0 Arial;}}\\fs24\\f0 ab\\'82\\'a0\\par}");
    // the pair in a second table font of the same name with the Shift-JIS charset
    t.e.Header->FontNames[1] = "Arial";
    t.e.Header->FontCharsets[1] = 128;
    t.e.Header->FontCharsets[0] = 0;
    TLine* l = t.e.Paragraphs->FirstLine;
    ASSERT_EQ(l->Len, 4);
    l->Attrs[2].Font = l->Attrs[3].Font = 1;
    t.e.Paragraphs->Flags |= parChanged;
    t.e.ReformatAll();
    l = t.e.Paragraphs->FirstLine;
    ASSERT_TRUE(l->Attrs[2].Style.Contains(afsDBCSOne));
    fw::TCanvas& canvas = t.bitmap.Canvas();
    canvas.Font().SetName("Arial");
    canvas.Font().SetHeight(-16);
    canvas.Font().SetCharset(128);
    const int32_t pair = canvas.TextWidth("\x82\xA0");
    canvas.Font().SetCharset(0);
    ASSERT_NE(pair, canvas.TextWidth("\x82\xA0"));
    EXPECT_EQ(l->Attrs[2].Width + l->Attrs[3].Width, pair);
}
}  // namespace engine_dbcs_test
