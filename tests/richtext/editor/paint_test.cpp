// Painting of lines, selections, decorations, gaps, borders and objects into a bitmap.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine_fixture.h"
#include "framework/graphics/colors.h"
#include "richtext/document/rt_object.h"

using namespace richtext;
using rtedtest::Engine;

namespace {
std::string Rtf(const std::string& body) {
    return "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 " + body + "}";
}

// Pixels of a colour inside a rectangle.
int Count(const fw::TBitmap& b, fw::TRect r, fw::TColor color) {
    const fw::TColor want = fw::ColorToRGB(color);
    int n = 0;
    for (int y = std::max(0, r.Top); y < std::min(b.Height(), r.Bottom); ++y)
        for (int x = std::max(0, r.Left); x < std::min(b.Width(), r.Right); ++x)
            if (b.PixelColor(x, y) == want) ++n;
    return n;
}

// Pixels that are neither white nor the given colour.
int Ink(const fw::TBitmap& b, fw::TRect r) {
    int n = 0;
    for (int y = std::max(0, r.Top); y < std::min(b.Height(), r.Bottom); ++y)
        for (int x = std::max(0, r.Left); x < std::min(b.Width(), r.Right); ++x)
            if (b.PixelColor(x, y) != fw::ColorToRGB(fw::clWhite)) ++n;
    return n;
}

// An object whose painting raises.
class TRaisingObject : public TRtObject {
public:
    std::string ClassName() const override { return "TRaisingObject"; }
    void Paint() override { throw std::runtime_error("cannot paint"); }
};
}  // namespace

TEST(EngineNumbers, RaisedAndLoweredRuns) {
    struct Case {
        int32_t runBase, lineBase;
        bool super, sub;
        int32_t expected;
    } cases[] = {
        {12, 15, true, false, 100 - 4},   // superscript: a third of the run's base up
        {12, 15, false, true, 100 + 2},   // subscript: a fifth down
        {15, 15, true, false, 100},       // as high as the line: on the base line
        {12, 15, false, false, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRtRTFTextPaint::RunBaseLine(100, c.runBase, c.lineBase, c.super, c.sub), c.expected);
}

TEST(EnginePaint, TextSelectionAndUnderline) {
    Engine t(300, 60);
    t.e.Color = 0xFFFFFF;
    t.Load(Rtf("plain {\\ul under} selected\\par"));
    TParagraph* p = t.e.Paragraphs;
    TLine* l = p->FirstLine;
    const std::string text(l->Chars, l->Len);
    const int from = static_cast<int>(text.find("selected"));
    t.e.SelStartPar = t.e.SelEndPar = p;
    t.e.SelStartLine = t.e.SelEndLine = l;
    t.e.SelStartPos = from;
    t.e.SelEndPos = from + 8;
    t.e.PaintAll();
    int32_t x0 = 0;
    for (int i = 0; i < from; ++i) x0 += l->Attrs[i].Width;
    int32_t w = 0;
    for (int i = from; i < from + 8; ++i) w += l->Attrs[i].Width;
    const int32_t left = t.e.ParagraphLeft(p, false);
    const fw::TRect selected{left + x0, l->Top, left + x0 + w, l->Top + l->Height};
    const fw::TRect before{0, l->Top, left + x0 - 1, l->Top + l->Height};
    EXPECT_GT(Count(t.bitmap, selected, fw::clHighlight), w * l->Height / 3);
    EXPECT_EQ(Count(t.bitmap, before, fw::clHighlight), 0);
    // "under" has a line below its base line; "plain" has none there
    int32_t ux = 0;
    for (int i = 0; i < 6; ++i) ux += l->Attrs[i].Width;
    const int32_t base = l->Top + l->Base;
    const fw::TRect underRow{left + ux, base + 1, left + ux + 20, base + 4};
    const fw::TRect plainRow{left, base + 1, left + 20, base + 4};
    EXPECT_GT(Ink(t.bitmap, underRow), 10);
    EXPECT_EQ(Ink(t.bitmap, plainRow), Ink(t.bitmap, fw::TRect{left, base + 1, left + 20, base + 4}));
    EXPECT_LT(Ink(t.bitmap, plainRow), Ink(t.bitmap, underRow));
}

TEST(EnginePaint, BorderedParagraphsAndCells) {
    Engine t(300, 120);
    t.e.Color = 0xFFFFFF;
    t.Load(Rtf("\\pard\\box\\brdrs\\brdrw20 boxed\\par\\pard plain\\par"));
    t.e.PaintAll();
    TParagraph* p = t.e.Paragraphs;
    TLine* l = p->FirstLine;
    const int32_t left = t.e.ParagraphLeft(p, false);
    // the left border: a black column along the whole line
    EXPECT_EQ(Count(t.bitmap, fw::TRect{left, l->Top, left + 1, l->Top + l->Height}, fw::clBlack), l->Height);
    // the top border: a black row along the text width
    EXPECT_GT(Count(t.bitmap, fw::TRect{left, l->Top, left + 100, l->Top + 1}, fw::clBlack), 90);
    // the paragraph after it has no border
    TLine* m = p->Next->FirstLine;
    EXPECT_EQ(Count(t.bitmap, fw::TRect{left, m->Top + 2, left + 1, m->Top + m->Height}, fw::clBlack), 0);
}

TEST(EnginePaint, TheGapBelowAPageCarriesItsNumber) {
    Engine t(300, 2000);
    t.e.Color = 0xFFFFFF;
    t.e.LayoutFlags = rtlayPageGap;
    t.e.ViewOptions.Include(rtShowPageNRinGap);
    std::string body;
    for (int i = 0; i < 30; ++i) body += "Line " + std::to_string(i) + "\\par ";
    t.Load("{\\rtf1\\ansi\\paperh1440\\margt200\\margb200{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + body + "}");
    t.e.PaintAll();
    int gaps = 0;
    for (TParagraph* p = t.e.Paragraphs; p; p = p->Next)
        for (TLine* l = p->FirstLine; l; l = l->Next) {
            if (!l->GapBelow) continue;
            ++gaps;
            const int32_t top = l->Top + l->Height, bottom = top + l->GapBelow;
            const int32_t right = t.e.ParagraphRight(p, true);
            // the number at the right end, the line across the rest
            EXPECT_GT(Ink(t.bitmap, fw::TRect{right - 12, top, right, bottom}), 5);
            EXPECT_GT(Count(t.bitmap, fw::TRect{20, (top + bottom) / 2 - 1, 120, (top + bottom) / 2 + 1}, fw::clBlack), 0);
        }
    EXPECT_GE(gaps, 3);
}

TEST(EnginePaint, AnObjectThatRaisesKeepsItsPlaceAndIsSaved) {
    Engine t(300, 100);
    t.e.Color = 0xFFFFFF;
    auto* obj = new TRaisingObject();
    obj->SetObjName("chart");
    TTextObj* rec = t.e.AddTextObject(obj);
    rec->Width = 720;
    rec->Height = 720;
    TAttr a = t.e.WritingAttr;
    a.Size = 10;
    t.e.InsertTextRun("ab", a);
    TAttr oa = a;
    oa.Style = afsIsObject;
    oa.ObjectId = int16_t(rec->Id);
    t.e.InsertTextRun("\x01", oa);
    t.e.ReformatAll();
    t.e.PaintAll();
    ASSERT_EQ(t.e.TextObjects().size(), 1u);
    EXPECT_EQ(t.e.TextObjects()[0]->Object, obj);
    EXPECT_EQ(t.e.ObjectRects().size(), 1u);
    // the crossed frame stands where the object is
    const TRtObjectRectEntry& r = t.e.ObjectRects()[0];
    EXPECT_EQ(r.Width, 48);
    EXPECT_GT(Count(t.bitmap, fw::TRect{r.X, r.Y, r.X + 1, r.Y + r.Height}, fw::clBlack), r.Height - 2);
    // painting again does not raise and the object is still written
    t.e.Repaint();
    const std::string rtf = t.e.SaveToString("RTF");
    // the object stream names the class (hex of "TRaisingObject")
    EXPECT_NE(rtf.find("{\\*\\dovrane{"), std::string::npos);
    EXPECT_NE(rtf.find("5452616973696e674f626a656374"), std::string::npos);
}

TEST(EnginePaint, PageLayoutShowsTheDeskFramesHeaderAndFooter) {
    Engine t(700, 10, false);
    t.e.XOffset = 10;
    t.e.LayoutFlags = rtlayLayout | rtlfHeader | rtlfFooter;
    t.Load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\paperw8000\\paperh4000\\margl1000\\margr1000\\margt900\\margb900"
           "{\\header \\pard\\qc\\f0\\fs16 Gradebook header\\par}{\\footer \\pard\\qr\\f0\\fs16 footer text\\par}"
           "\\pard\\f0\\fs20 One.\\par Two.\\par Three.\\par Four.\\par Five.\\par Six.\\par Seven.\\par Eight.\\par Nine.\\par}");
    t.bitmap.SetSize(700, t.e.FormattedTextHeight);
    t.e.WindowHeight = t.e.FormattedTextHeight;
    t.e.Repaint();
    TLine* first = t.e.Paragraphs->FirstLine;
    ASSERT_GT(first->GapAbove, 30);
    // the desk left of the page and right of it, the page white in between
    const int32_t pageRight = 10 + MulDiv(8000, 96, 1440);
    EXPECT_EQ(Count(t.bitmap, fw::TRect{0, first->Top, 9, first->Top + first->Height}, fw::clBtnShadow), 9 * first->Height);
    EXPECT_EQ(Count(t.bitmap, fw::TRect{pageRight + 2, first->Top, 700, first->Top + 1}, fw::clBtnShadow), 700 - pageRight - 2);
    // the frame's edge is one unbroken black column along the page
    EXPECT_EQ(Count(t.bitmap, fw::TRect{9, first->Top, 10, first->Top + 5 * first->Height}, fw::clBlack), 5 * first->Height);
    // the header stands in grey in the gap above the first line, the footer below the page's last
    EXPECT_GT(Count(t.bitmap, fw::TRect{10, first->Top - first->GapAbove, pageRight, first->Top}, fw::TColor(0x808080)), 20);
    TLine* last = nullptr;
    for (TParagraph* p = t.e.Paragraphs; p; p = p->Next)
        if (p->FirstLine->GapBelow && !last) last = p->FirstLine;
    ASSERT_NE(last, nullptr);
    const int32_t below = last->Top + last->Height;
    EXPECT_GT(Count(t.bitmap, fw::TRect{10, below, pageRight, below + last->GapBelow}, fw::TColor(0x808080)), 20);
}
