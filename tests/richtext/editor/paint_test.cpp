// Painting of lines, selections, decorations, gaps, borders and objects into a bitmap.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine_fixture.h"
#include "framework/graphics/colors.h"
#include "richtext/document/rt_object.h"

namespace paint_test {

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

// An object that paints nothing but its background.
class TBackgroundObject : public TRtObject {
public:
    std::string ClassName() const override { return "TBackgroundObject"; }
    void Paint() override { PaintBackground(Canvas); }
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
    oa.Style = {afsIsObject};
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

TEST(EnginePaint, AnObjectsBackgroundIsTheColourTheTextIsPaintedOn) {
    Engine t(300, 100);
    t.e.Color = 0x00FFFF;  // yellow
    TBackgroundObject obj;
    obj.Engine = &t.e;
    obj.ObjectRect = {10, 10, 50, 40};
    struct Case {
        uint32_t paintMode;
        fw::TColor fill;
    } cases[] = {{0, static_cast<fw::TColor>(0x00FFFF)}, {rtpmOutput, fw::clWhite}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paintMode);
        t.e.PaintMode = c.paintMode;
        fw::TBitmap fresh(60, 60);
        fresh.Canvas().Brush().SetColor(fw::clBlack);
        fresh.Canvas().FillRect(fw::TRect{0, 0, 60, 60});
        obj.PaintBackground(&fresh.Canvas());
        EXPECT_EQ(Count(fresh, fw::TRect{10, 10, 50, 40}, c.fill), 40 * 30);
    }
}

TEST(EnginePaint, PageLayoutShowsTheDeskFramesHeaderAndFooter) {
    Engine t(700, 10, false);
    t.e.XOffset = 10;
    t.e.LayoutFlags = int(rtlayLayout) | rtlfHeader | rtlfFooter;
    t.Load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\paperw8000\\paperh4000\\margl1000\\margr1000\\margt900\\margb900"
           "{\\header \\pard\\qc\\f0\\fs16 Gradebook header\\par}{\\footer \\pard\\qr\\f0\\fs16 footer text\\par}"
           "\\pard\\f0\\fs20 One.\\par Two.\\par Three.\\par Four.\\par Five.\\par Six.\\par Seven.\\par Eight.\\par Nine.\\par}");
    t.bitmap.SetSize(700, t.e.FormattedTextHeight);
    t.e.WindowHeight = t.e.FormattedTextHeight;
    t.e.ScrollY = 0;  // the window one line high showed the caret's line at its top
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

namespace {
const char* kTable =
    "\\trowd\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx2000"
    "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx4000"
    "\\pard\\intbl A\\cell B\\cell\\row\\pard after\\par";
const char* kPlainTable = "\\trowd\\cellx2000\\cellx4000\\pard\\intbl A\\cell B\\cell\\row\\pard after\\par";
}  // namespace

TEST(EnginePaint, CellBordersGridLinesAndGreyTables) {
    struct Case {
        const char* name;
        const char* body;
        bool grid, grey, output;
        fw::TColor top, right;  // colour of the top edge's middle and of the right edge
        bool edges;             // any edge drawn at all
    } cases[] = {
        {"bordered", kTable, false, false, false, fw::clBlack, fw::clBlack, true},
        {"grey tables look sunken", kTable, false, true, false, fw::clBtnShadow, fw::clWhite, true},
        {"grid lines on the screen", kPlainTable, true, false, false, fw::clBtnShadow, fw::clBtnShadow, true},
        {"no grid lines when printing", kPlainTable, true, false, true, fw::clWhite, fw::clWhite, false},
    };
    for (const Case& c : cases) {
        Engine t(300, 80);
        t.e.Color = 0xFFFFFF;
        if (c.grid) t.e.ViewOptions.Include(rtShowGridlines);
        if (c.grey) t.e.ViewOptions.Include(rtGrayTables);
        t.Load(Rtf(c.body));
        if (c.output) t.e.PaintMode = rtpmOutput | rtpmNoCull;
        t.bitmap.Canvas().Brush().SetColor(fw::clWhite);
        t.bitmap.Canvas().FillRect(fw::TRect{0, 0, 300, 80});
        if (c.output) t.e.PaintRect(0, 0, 80, 300);
        else t.e.PaintAll();
        TParagraph* a = t.e.Paragraphs;
        TParagraph* b = a->Next;
        ASSERT_TRUE((a->Flags & parIsCell) && (b->Flags & parIsCell)) << c.name;
        TLine* l = a->FirstLine;
        const int32_t left = t.e.ParagraphLeft(a, true), right = t.e.ParagraphRight(a, true);
        const int32_t mid = (left + right) / 2;
        // dotted lines: look at a few pixels along the edge
        auto along = [&](int x0, int y0, int dx, int dy, fw::TColor col) {
            int n = 0;
            for (int k = 0; k < 6; ++k) n += Count(t.bitmap, fw::TRect{x0 + k * dx, y0 + k * dy, x0 + k * dx + 1, y0 + k * dy + 1}, col);
            return n;
        };
        if (c.edges) {
            EXPECT_GT(along(mid, l->Top, 1, 0, c.top), 0) << c.name;
            EXPECT_GT(along(right - 1, l->Top + 2, 0, 1, c.right), 0) << c.name;
        } else {
            EXPECT_EQ(Ink(t.bitmap, fw::TRect{left, l->Top, right, l->Top + 1}), 0) << c.name;
        }
        if (!c.grid && !c.grey) {
            // the second cell does not draw a left border beside the first cell's right one
            const int32_t x = t.e.ParagraphLeft(b, true);
            EXPECT_EQ(Count(t.bitmap, fw::TRect{x, l->Top + 3, x + 1, l->Top + l->Height - 3}, fw::clBlack), 0) << c.name;
            EXPECT_GT(Count(t.bitmap, fw::TRect{x - 1, l->Top + 3, x, l->Top + l->Height - 3}, fw::clBlack), 0) << c.name;
        }
    }
}

TEST(EnginePaint, SelectionReachesTheLineEndWhenItContinuesAndNothingShowsWhenPrinting) {
    for (bool output : {false, true}) {
        Engine t(120, 120);
        t.e.Color = 0xFFFFFF;
        t.e.ViewOptions.Include(rtShowCR);
        t.Load(Rtf("first line of text that wraps into more lines here\\par"));
        TParagraph* p = t.e.Paragraphs;
        TLine* l1 = p->FirstLine;
        ASSERT_NE(l1->Next, nullptr);
        // from the end of the first line into the second
        t.e.SelStartPar = t.e.SelEndPar = p;
        t.e.SelStartLine = l1;
        t.e.SelStartPos = l1->Len - 1;
        t.e.SelEndLine = l1->Next;
        t.e.SelEndPos = 3;
        if (output) {
            t.e.PaintMode = rtpmOutput | rtpmNoCull;
            t.e.PaintRect(0, 0, 120, 120);
        } else {
            t.e.PaintAll();
        }
        const int32_t textEnd = t.e.ParagraphLeft(p, false) + t.e.LineTextWidth(l1) + l1->Attrs[l1->Len - 1].Width;
        const int32_t areaRight = t.e.ParagraphRight(p, false);
        const int highlighted = Count(t.bitmap, fw::TRect{textEnd, l1->Top, areaRight, l1->Top + l1->Height}, fw::clHighlight);
        if (output) EXPECT_EQ(Count(t.bitmap, fw::TRect{0, 0, 120, 120}, fw::clHighlight), 0);
        else EXPECT_EQ(highlighted, (areaRight - textEnd) * l1->Height);
    }
}

TEST(EnginePaint, ASelectionHighlightsAParagraphsEndOnlyWhenItRunsPastIt) {
    // "abc" 0..2, its paragraph end 3, "def" from 4
    struct Case {
        int start, length;
        bool firstEnd;  // the area right of "abc" is highlighted
        bool second;    // anything of the second paragraph is highlighted
    };
    for (const Case& c : {Case{1, 2, false, false}, Case{1, 3, true, false}, Case{1, 4, true, true}})
        for (bool backward : {false, true}) {
            Engine t(200, 100);
            t.e.Color = 0xFFFFFF;
            t.Load(Rtf("abc\\par def\\par"));
            t.e.SelectOffsets(c.start, c.length);
            if (backward) {
                std::swap(t.e.SelStartPar, t.e.SelEndPar);
                std::swap(t.e.SelStartLine, t.e.SelEndLine);
                std::swap(t.e.SelStartPos, t.e.SelEndPos);
                t.e.SelReversed = true;
            }
            t.e.PaintAll();
            TParagraph* p = t.e.Paragraphs;
            const TLine* l1 = p->FirstLine;
            const TLine* l2 = p->Next->FirstLine;
            const int32_t textEnd = t.e.ParagraphLeft(p, false) + t.e.LineTextWidth(l1) + 2;
            const int end = Count(t.bitmap, fw::TRect{textEnd, l1->Top, t.e.ParagraphRight(p, false), l1->Top + l1->Height},
                                  fw::clHighlight);
            const int second = Count(t.bitmap, fw::TRect{0, l2->Top, 200, l2->Top + l2->Height}, fw::clHighlight);
            EXPECT_EQ(end > 0, c.firstEnd) << c.start << "+" << c.length << (backward ? " backwards" : "");
            EXPECT_EQ(second > 0, c.second) << c.start << "+" << c.length << (backward ? " backwards" : "");
        }
}

// A selection that ends at the end of a table cell's text shows the whole cell selected when
// it starts at the cell's start; elsewhere a selection ending at a line's end stops there.
TEST(EnginePaint, ASelectionToTheEndOfACellShowsTheWholeCell) {
    const std::string cells = "\\trowd\\cellx2000\\cellx4000\\pard\\intbl abc\\cell def\\cell\\row\\pard after\\par";
    struct Case {
        const char* name;
        std::string body;
        int start, length;
        bool rest;  // the area right of "abc" is highlighted
    } cases[] = {
        {"the cell's text", cells, 0, 3, true},
        {"from inside the cell", cells, 1, 2, false},
        {"a paragraph's text", "abc\\par def\\par", 0, 3, false},
    };
    for (const Case& c : cases) {
        Engine t(400, 100);
        t.e.Color = 0xFFFFFF;
        t.Load(Rtf(c.body));
        t.e.SelectOffsets(c.start, c.length);
        t.e.PaintAll();
        TParagraph* p = t.e.Paragraphs;
        const TLine* l = p->FirstLine;
        const int32_t textEnd = t.e.ParagraphLeft(p, false) + t.e.LineTextWidth(l) + 2;
        const int32_t right = t.e.ParagraphRight(p, false);
        const int rest = Count(t.bitmap, fw::TRect{textEnd, l->Top, right, l->Top + l->Height}, fw::clHighlight);
        if (c.rest) EXPECT_EQ(rest, (right - textEnd) * l->Height) << c.name;
        else EXPECT_EQ(rest, 0) << c.name;
        EXPECT_EQ((l->Flags & lineWhollySelected) != 0, c.rest) << c.name;
    }
}

TEST(EnginePaint, AShownTabIsAnArrowWithATriangularHead) {
    for (bool output : {false, true}) {
        Engine t(300, 60);
        t.e.Color = 0xFFFFFF;
        t.e.ViewOptions.Include(rtShowTAB);
        t.Load(Rtf("\\tx1440 a\\tab b\\par"));
        TParagraph* p = t.e.Paragraphs;
        TLine* l = p->FirstLine;
        ASSERT_EQ(l->Ch(1), 9);
        const int32_t left = t.e.XOfOffset(p, l, 1), width = l->Attrs[1].Width;
        ASSERT_GT(width, 40);
        // (the text is painted from one pixel left of where the caret stands)
        const fw::TRect tab{left, l->Top, left + width - 2, l->Top + l->Height};
        if (output) {
            t.bitmap.Canvas().Brush().SetColor(fw::clWhite);
            t.bitmap.Canvas().FillRect(fw::TRect{0, 0, 300, 60});
            t.e.PaintMode = rtpmOutput | rtpmNoCull;
            t.e.PaintRect(0, 0, 60, 300);
            EXPECT_EQ(Ink(t.bitmap, tab), 0);
            continue;
        }
        t.e.PaintAll();
        // The shaft runs along the line's vertical middle over the middle half of the tab.
        const int32_t mid = l->Top + l->Height / 2;
        const fw::TColor black = fw::ColorToRGB(fw::clBlack);
        int32_t first = -1, tip = -1;
        for (int32_t x = tab.Left; x < tab.Right; ++x)
            if (t.bitmap.PixelColor(x, mid) == black) {
                if (first < 0) first = x;
                tip = x;
            }
        ASSERT_GE(first, 0);
        EXPECT_NEAR(tip - first, width / 2, 2);
        // The head: both slants from the tip and the back that closes them.
        for (int dy : {-1, 1}) {
            EXPECT_EQ(t.bitmap.PixelColor(tip - 1, mid + dy), black) << dy;
            EXPECT_EQ(t.bitmap.PixelColor(tip - 2, mid + dy), black) << dy;
        }
    }
}

TEST(EnginePaint, AShadedParagraphFillsItsTextAreaWithTheShade) {
    Engine t(300, 80);
    t.e.Color = 0xFFFFFF;
    t.Load(Rtf("\\pard\\cbpat3\\shading5000 shaded\\par\\pard plain\\par"));
    TParagraph* p = t.e.Paragraphs;
    ASSERT_TRUE(p->ShadingColors || p->ParShading);
    t.e.PaintAll();
    const fw::TColor shade = static_cast<fw::TColor>(t.e.ShadedColor(p->ParColor() ? p->ParColor() : (p->ShadingColors & 15),
                                                                     p->ParShading ? p->ParShading : 100));
    TLine* l = p->FirstLine;
    const int32_t right = t.e.ParagraphRight(p, false);
    EXPECT_GT(Count(t.bitmap, fw::TRect{right - 40, l->Top, right, l->Top + l->Height}, shade), 30 * l->Height);
    TLine* m = p->Next->FirstLine;
    EXPECT_EQ(Count(t.bitmap, fw::TRect{right - 40, m->Top, right, m->Top + m->Height}, shade), 0);
}

TEST(EnginePaint, TheParagraphMarkShowsOnTheScreenOutsideCells) {
    struct Case {
        const char* name;
        std::string body;
        bool output, mark;
    } cases[] = {
        {"a paragraph on the screen", "abc\\par", false, true},
        {"a printed paragraph", "abc\\par", true, false},
        {"a table cell", "\\trowd\\cellx2000\\cellx4000\\pard\\intbl abc\\cell def\\cell\\row", false, false},
    };
    for (const Case& c : cases) {
        Engine t(300, 60);
        t.e.Color = 0xFFFFFF;
        t.e.ViewOptions.Include(rtShowCR);
        t.Load(Rtf(c.body));
        t.bitmap.Canvas().Brush().SetColor(fw::clWhite);
        t.bitmap.Canvas().FillRect(fw::TRect{0, 0, 300, 60});
        if (c.output) {
            t.e.PaintMode = rtpmOutput | rtpmNoCull;
            t.e.PaintRect(0, 0, 60, 300);
        } else {
            t.e.PaintAll();
        }
        TParagraph* p = t.e.Paragraphs;
        TLine* l = p->FirstLine;
        // the mark stands right after the text
        const int32_t end = t.e.XOfOffset(p, l, l->Len);
        const int32_t right = std::min(end + 15, t.e.ParagraphRight(p, false) - 2);
        EXPECT_EQ(Ink(t.bitmap, fw::TRect{end + 1, l->Top, right, l->Top + l->Height}) > 0, c.mark) << c.name;
    }
}

TEST(EnginePaint, MisspelledRunsAreMarkedRedOnlyOnTheScreen) {
    for (bool output : {false, true}) {
        Engine t(300, 60);
        t.e.Color = 0xFFFFFF;
        t.Load(Rtf("wrod\\par"));
        TLine* l = t.e.Paragraphs->FirstLine;
        for (int i = 0; i < l->Len; ++i) l->Attrs[i].Style.Include(afsMisSpelled);
        if (output) {
            t.e.PaintMode = rtpmOutput | rtpmNoCull;
            t.e.PaintRect(0, 0, 60, 300);
        } else {
            t.e.PaintAll();
        }
        // the strokes go down from the base line
        const int32_t base = l->Top + l->Base;
        const int red = Count(t.bitmap, fw::TRect{0, base, 300, base + 3}, fw::TColor(0x0000FF));
        if (output) EXPECT_EQ(red, 0);
        else EXPECT_GT(red, 2 * l->Len);
    }
}

TEST(EnginePaint, AnUnderlinedHyperlinkIsDottedAPlainUnderlineSolid) {
    for (bool link : {false, true}) {
        Engine t(400, 80);
        t.e.Color = 0xFFFFFF;
        t.Load(Rtf("{\\ul mmmmmmmm}\\par"));
        TLine* l = t.e.Paragraphs->FirstLine;
        if (link)
            for (int i = 0; i < l->Len; ++i) l->Attrs[i].Style.Include(afsHyperLink);
        t.e.HyperlinkTextAttr.SetTextColor(0);
        t.e.PaintAll();
        // the underline's row, two pixels below the base line
        const int y = l->Top + l->Base + 2;
        const int32_t a = t.e.XOfOffset(t.e.Paragraphs, l, 1), b = t.e.XOfOffset(t.e.Paragraphs, l, 7);
        int ink = 0;
        for (int x = a; x < b; ++x) ink += t.bitmap.PixelColor(x, y) != fw::ColorToRGB(fw::clWhite);
        if (link) {
            EXPECT_GT(ink, (b - a) / 4);
            EXPECT_LT(ink, (b - a) * 3 / 4);
        } else {
            EXPECT_EQ(ink, b - a);
        }
    }
}

// Bordered paragraphs next to each other: a block of paragraphs with side borders has no line
// inside it, a paragraph that ends its block keeps its bottom line and the next one draws its
// top line, and boxes draw both.
TEST(EnginePaint, LinesBetweenBorderedParagraphs) {
    struct Case {
        const char* name;
        uint16_t first, second;
        int rows;  // black rows between the two paragraphs' texts
    } cases[] = {
        {"one block", 0x3d, 0x3f, 0},
        {"the first ends its block", 0x3f, 0x3f, 4},
        {"boxes", 0x43, 0x43, 4},
    };
    for (const Case& c : cases) {
        Engine t(300, 120);
        t.e.Color = 0xFFFFFF;
        t.Load(Rtf("\\pard\\box\\brdrs\\brdrw60 one\\par\\pard\\box\\brdrs\\brdrw60 two\\par\\pard plain\\par"));
        TParagraph* p = t.e.Paragraphs;
        p->Border = c.first;
        p->Next->Border = c.second;
        t.e.ReformatAll();
        t.e.PaintAll();
        TLine* l = p->FirstLine;
        TLine* m = p->Next->FirstLine;
        const int32_t left = t.e.ParagraphLeft(p, false);
        int rows = 0;
        for (int y = l->Top + l->Height - 4; y < m->Top + 4; ++y)
            rows += t.bitmap.PixelColor(left + 30, y) == fw::ColorToRGB(fw::clBlack);
        EXPECT_EQ(rows, c.rows) << c.name;
        // 60 twips: MulDiv(60, 96, 1440) div 2 = 2 pixels wide
        int cols = 0;
        for (int x = left; x < left + 6; ++x)
            cols += t.bitmap.PixelColor(x, l->Top + l->Height / 2) == fw::ColorToRGB(fw::clBlack);
        EXPECT_EQ(cols, 2) << c.name;
    }
}

// The line in the gap below a page: dotted where the text ran on to the next page, dashed before
// a page break, solid below the last page.
TEST(EnginePaint, ThePageGapLineTellsHowThePageEnded) {
    Engine t(300, 2000);
    t.e.Color = 0xFFFFFF;
    t.e.LayoutFlags = rtlayPageGap;
    std::string body;
    for (int i = 0; i < 12; ++i) body += "Line " + std::to_string(i) + "\\par ";
    t.Load("{\\rtf1\\ansi\\paperh1440\\margt200\\margb200{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + body +
           "\\page after\\par}");
    t.e.PaintAll();
    std::vector<std::pair<char, int>> gaps;  // expected style, black pixels of the gap line over 100 pixels
    for (TParagraph* p = t.e.Paragraphs; p; p = p->Next)
        for (TLine* l = p->FirstLine; l; l = l->Next) {
            if (!l->GapBelow) continue;
            const char style = !p->Next ? 's' : (p->Next->Flags & parPageBreak) ? 'd' : '.';
            const int32_t top = l->Top + l->Height;
            int best = 0;
            for (int y = top; y < top + l->GapBelow; ++y)
                best = std::max(best, Count(t.bitmap, fw::TRect{20, y, 120, y + 1}, fw::clBlack));
            gaps.push_back({style, best});
        }
    ASSERT_GE(gaps.size(), 3u);
    for (const auto& [style, black] : gaps) {
        if (style == 's') EXPECT_EQ(black, 100);
        if (style == '.') EXPECT_NEAR(black, 50, 5);
        if (style == 'd') {
            EXPECT_GT(black, 55);
            EXPECT_LT(black, 100);
        }
    }
    EXPECT_EQ(gaps.back().first, 's');
    EXPECT_EQ(gaps.front().first, '.');
}

TEST(EnginePaint, TheBackgroundPictureScrollsWithTheTextOrStays) {
    // a 7 x 5 tile of four colours, so a tile out of phase shows
    auto tile = [] {
        auto b = std::make_unique<fw::TBitmap>(7, 5);
        const fw::TColor colours[] = {0xE0FFE0, 0xFFE0E0, 0xE0E0FF, 0xC0F0F0};
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) b->Canvas().SetPixel(x, y, colours[(x / 2 + y) % 4]);
        return b;
    };
    const auto reference = tile();
    for (bool scrolling : {true, false}) {
        Engine t(300, 200);
        t.e.Background = tile();
        t.e.BackgroundScrolling = scrolling;
        std::string body;
        for (int i = 0; i < 30; ++i) body += "l\\par ";
        t.Load(Rtf(body));
        t.e.ScrollY = 3;
        t.e.PaintAll();
        // a patch right of the short lines: the picture, in phase with the text or with the window
        int wrong = 0;
        for (int y = 150; y < 160; ++y)
            for (int x = 200; x < 220; ++x)
                wrong += t.bitmap.PixelColor(x, y) != reference->PixelColor(x % 7, (y + (scrolling ? 3 : 0)) % 5);
        EXPECT_EQ(wrong, 0) << scrolling;
    }
}

TEST(EnginePaint, PrintingWithoutShadingLeavesTheShadeOut) {
    for (bool ignore : {false, true}) {
        Engine t(300, 80);
        t.e.Color = 0xFFFFFF;
        t.Load(Rtf("\\pard\\cbpat3\\shading5000 shaded\\par\\pard plain\\par"));
        TParagraph* p = t.e.Paragraphs;
        const fw::TColor shade = static_cast<fw::TColor>(
            t.e.ShadedColor(p->ParColor() ? p->ParColor() : (p->ShadingColors & 15), p->ParShading ? p->ParShading : 100));
        t.e.PaintMode = rtpmOutput | rtpmNoCull;
        if (ignore) t.e.PrintOptions = rtIgnoreShading;
        t.bitmap.Canvas().Brush().SetColor(fw::clWhite);
        t.bitmap.Canvas().FillRect(fw::TRect{0, 0, 300, 80});
        t.e.PaintRect(0, 0, 80, 300);
        const int shaded = Count(t.bitmap, fw::TRect{0, 0, 300, 80}, shade);
        if (ignore) EXPECT_EQ(shaded, 0);
        else EXPECT_GT(shaded, 100);
    }
}

TEST(EnginePaint, TextBelowTheMinimumHeightIsAGreyBlock) {
    Engine t(300, 60);
    t.e.Color = 0xFFFFFF;
    t.Load(Rtf("abcdef\\par"));
    t.e.MinTextHeight = 100;
    t.e.PaintAll();
    TParagraph* p = t.e.Paragraphs;
    TLine* l = p->FirstLine;
    const int32_t a = t.e.XOfOffset(p, l, 1), b = t.e.XOfOffset(p, l, 5);
    EXPECT_EQ(Count(t.bitmap, fw::TRect{a, l->Top, b, l->Top + l->Height}, fw::clBtnShadow), (b - a) * l->Height);
    EXPECT_EQ(Count(t.bitmap, fw::TRect{0, 0, 300, 60}, fw::clBlack), 0);
}

namespace {
class TLabelBand : public TParBandObject {
public:
    std::string GetMergeParText() const override { return "STUDENTS"; }
};
}  // namespace

TEST(EnginePaint, ABandLineIsAStripLabelledByItsObject) {
    Engine t(300, 80);
    t.e.Color = 0xFFFFFF;
    t.Load(Rtf("band\\par text\\par"));
    TParagraph* p = t.e.Paragraphs;
    p->Flags |= parBandStart;
    auto owned = std::make_unique<TLabelBand>();
    p->ParObjects = std::move(owned);  // the paragraph owns its objects and frees them with itself
    t.e.ReformatAll();
    t.e.PaintAll();
    TLine* l = p->FirstLine;
    // the label "STUDENTS" is drawn in black from the strip's left, wider than the paragraph's
    // own word "band" would be
    EXPECT_GT(Count(t.bitmap, fw::TRect{0, l->Top, 20, l->Top + l->Height}, fw::clBlack), 5);
    EXPECT_GT(Count(t.bitmap, fw::TRect{45, l->Top, 70, l->Top + l->Height}, fw::clBlack), 5);
}

TEST(EnginePaint, PageAnchoredObjectsAndTheObjectRectangleCache) {
    Engine t(400, 200);
    t.e.Color = 0xFFFFFF;
    t.Load(Rtf("text\\par"));
    // an anchored text object without an object: a crossed frame where it is placed
    TTextObj* anchored = t.e.AddTextObject(nullptr);
    anchored->Anchor = 2;
    anchored->Placed = true;
    anchored->RelX = 1440;
    anchored->RelY = 720;
    anchored->Width = anchored->Height = 720;
    // 35 objects in the text: 30 rectangles are remembered (one more in the overflow entry)
    TAttr a = t.e.WritingAttr;
    a.Size = 10;
    for (int i = 0; i < 35; ++i) {
        TTextObj* r = t.e.AddTextObject(nullptr);
        r->Width = r->Height = 120;
        TAttr oa = a;
        oa.Style = {afsIsObject};
        oa.ObjectId = int16_t(r->Id);
        t.e.InsertTextRun("\x01", oa);
    }
    t.e.ReformatAll();
    t.e.Repaint();
    EXPECT_EQ(t.e.ObjectRects().size(), 30u);
    EXPECT_EQ(t.e.ObjectsPaintedInPass, 36);
    const int32_t x = anchored->X, y = anchored->Y;
    EXPECT_EQ(x, MulDiv(1440, 96, 1440));
    EXPECT_EQ(y, 48);
    // the frame's left edge and a point on its diagonal
    EXPECT_EQ(Count(t.bitmap, fw::TRect{x, y, x + 1, y + 48}, fw::clBlack), 48);
    EXPECT_EQ(Count(t.bitmap, fw::TRect{x + 20, y + 20, x + 21, y + 21}, fw::clBlack), 1);
}
}  // namespace paint_test
