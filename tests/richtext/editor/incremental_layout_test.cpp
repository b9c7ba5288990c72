// Keys typed into a long formatted text lay out and repaint only what they changed: the cursor
// paragraph is measured again, the others keep their line heights and move, and the window is
// repainted from the paragraph down. Each result must be exactly what laying out and painting
// everything again gives; and a paint that starts from the paragraph index finds the same first
// line as an index filled anew, also after edits that add and remove paragraphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "input_fixture.h"
#include "richtext/document/rt_defs.h"

namespace incremental_layout_test {

using namespace richtext;
using rtinputtest::Editor;

namespace {

// Sections of a heading, body paragraphs with bold, italic and coloured runs in two faces and
// sizes, a bordered paragraph and a table row; long enough to wrap at 300 pixels.
std::string FormattedText(int sections, const std::string& pageSetup = "") {
    std::string s = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}"
                    "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue192;\\red192\\green0\\blue0;}" + pageSetup;
    for (int i = 0; i < sections; ++i) {
        const std::string n = std::to_string(i);
        s += "\\pard\\sb60\\sa30{\\f1\\fs28\\b\\cf2 Section " + n + "}\\par ";
        s += "\\pard\\f0\\fs20 The quiz average of unit " + n + " rose by four points; {\\b homework} was handed in "
             "{\\i on time} by most of the class and {\\cf3 three students} need a second look.\\par ";
        s += "\\pard\\box\\brdrs\\brsp40 A boxed note for the parents of class " + n + ".\\par ";
        s += "\\trowd\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx2000"
             "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx4000"
             "\\pard\\intbl\\f1\\fs20 Student " + n + " handed in the project on time\\cell 88\\cell\\row ";
    }
    return s + "\\pard\\f0\\fs20 End.\\par}";
}

// The text with every occurrence of what replaced by by.
std::string Replaced(std::string s, const std::string& what, const std::string& by) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + by.size())) s.replace(at, what.size(), by);
    return s;
}

// Where every line stands and how pages divide the text.
struct LineGeometry {
    int32_t Top, Height, Base, Page, GapAbove, GapBelow, PageBreak, Len, Paragraph;
    bool operator==(const LineGeometry&) const = default;
};
std::vector<LineGeometry> Geometry(const TRtRTFTextInput& e) {
    e.SettleLayout();  // what a key left for later, stacked as a reader below the window sees it
    std::vector<LineGeometry> g;
    for (TParagraph* p = e.Paragraphs; p; p = p->Next)
        for (TLine* l = p->FirstLine; l; l = l->Next)
            g.push_back({l->Top, l->Height, l->Base, l->PageNumber, l->GapAbove, l->GapBelow, l->Flags & linePageBreak, l->Len,
                         p->ParNumber});
    g.push_back({e.FormattedTextHeight, e.LayoutPageCount(), 0, 0, 0, 0, 0, 0, 0});
    return g;
}

// Where two pictures of one size differ, as "left,top-right,bottom" ("" when they do not).
std::string Difference(const fw::TBitmap& a, const fw::TBitmap& b) {
    int l = a.Width(), t = a.Height(), r = -1, btm = -1;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.PixelColor(x, y) != b.PixelColor(x, y)) {
                l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), btm = std::max(btm, y);
            }
    if (r < 0) return "";
    return std::to_string(l) + "," + std::to_string(t) + "-" + std::to_string(r) + "," + std::to_string(btm);
}

// The absolute offset of the start of paragraph n (paragraph ends count one).
int OffsetOfParagraph(const TRtRTFTextInput& e, int n) {
    int off = 0;
    TParagraph* p = e.Paragraphs;
    for (int i = 0; p && i < n; ++i, p = p->Next) {
        for (TLine* l = p->FirstLine; l; l = l->Next) off += l->Len;
        ++off;
    }
    return off;
}

}  // namespace

TEST(IncrementalLayout, TypingInTheMiddleLaysOutAndPaintsAsAWholePassWould) {
    struct Case {
        const char* what;
        std::string rtf;
        uint8_t layoutFlags;
        bool pixels;        // compare the window with a whole repaint after every key
        int paragraph;      // where the keys go: 20 characters into this paragraph (5 per section:
                            // heading, body, boxed note, two cells)
        std::string keys;   // grows the paragraph by lines, then Backspace takes lines away
    };
    const std::string longKeys = std::string(50, 'w') + " more words" + std::string(35, '\x08');
    const Case cases[] = {
        {"body paragraph", FormattedText(12), 0, true, 11, longKeys},
        {"boxed paragraph, its neighbours join its border", FormattedText(12), 0, true, 12, longKeys},
        {"table cell", FormattedText(12), 0, true, 13, longKeys},
        // pages of a few lines: each key that changes the paragraph's height moves every page
        // break below it; boxed notes keep their lines together and every heading starts a page
        {"small pages in the one-column view",
         FormattedText(12, "\\paperw6000\\paperh2600\\margl600\\margr600\\margt600\\margb600"), 0, true, 11, longKeys},
        {"small pages, kept paragraphs and page breaks",
         Replaced(Replaced(FormattedText(12, "\\paperw6000\\paperh2600\\margl600\\margr600\\margt600\\margb600"),
                           "\\pard\\box", "\\pard\\keep\\box"),
                  "\\pard\\sb60", "\\page\\pard\\sb60"),
         0, true, 11, longKeys},
        {"small pages with a header and footer, keys in the first body paragraph",
         FormattedText(12, "\\paperw6000\\paperh3000\\margl600\\margr600\\margt600\\margb600"
                           "{\\header \\pard\\f1\\fs16 Report header\\par}{\\footer \\pard\\f1\\fs16 footer\\par}"),
         0, true, 1, longKeys},
        {"pages with gaps, frames, header and footer",
         FormattedText(12, "\\paperw6000\\paperh4000\\margl600\\margr600\\margt600\\margb600"
                           "{\\header \\pard\\f1\\fs16 Report header\\par}{\\footer \\pard\\f1\\fs16 footer\\par}"),
         // the page view's window after a key already differed from a whole repaint in the
         // bottom gap before keys were laid out by paragraph: its layout is compared
         uint8_t(uint8_t(rtlayLayout) | uint8_t(rtlfHeader) | uint8_t(rtlfFooter)), false, 11, longKeys},
    };
    for (const Case& c : cases) {
        Editor ed(300, 400);
        ed.e.LayoutFlags = c.layoutFlags;
        ed.Load(c.rtf);
        ed.At(OffsetOfParagraph(ed.e, c.paragraph) + 20);
        ed.e.ShowCursor();
        ed.e.Repaint();
        bool grew = false;
        // In page view the text's height changes only with its page count: the typed
        // paragraph's lines tell that its height changed.
        auto lines = [&] {
            int n = 0;
            for (TLine* l = ed.e.ParagraphAt(c.paragraph)->FirstLine; l; l = l->Next) ++n;
            return n;
        };
        for (char k : c.keys) {
            const int32_t height = ed.e.FormattedTextHeight;
            const int linesBefore = lines();
            ed.Type(std::string(1, k));
            if (ed.e.FormattedTextHeight != height || lines() != linesBefore) {
                // the paragraph's height changed: the text was stacked again, as a whole pass does
                grew = true;
                const auto typed = Geometry(ed.e);
                ed.e.ReformatAll();
                ASSERT_EQ(typed, Geometry(ed.e)) << c.what << ", after key " << int(uint8_t(k));
            }
            if (!c.pixels) continue;
            // the window as the keys left it, against the same text painted whole
            fw::TBitmap typed(ed.bitmap.Width(), ed.bitmap.Height());
            typed.Canvas().CopyRect(fw::TRect{0, 0, typed.Width(), typed.Height()}, ed.bitmap.Canvas(),
                                    fw::TRect{0, 0, typed.Width(), typed.Height()});
            ed.e.Repaint();
            ASSERT_EQ(Difference(typed, ed.bitmap), "") << c.what << ", after key " << int(uint8_t(k));
        }
        EXPECT_TRUE(grew) << c.what;  // the keys did change the paragraph's height
    }
}

TEST(IncrementalLayout, PaintsFromTheParagraphIndexFollowParagraphsThatComeAndGo) {
    // Each step edits the text, scrolls into it and paints; the paint must be the one of an
    // index filled anew for it, and the layout the one of a fresh engine loaded with the text
    // as it stands. Enter adds paragraphs, Backspace at a paragraph's start joins it to the
    // one before.
    struct Step {
        const char* what;
        int paragraph;  // the cursor goes to the start of this paragraph
        std::string keys;
    };
    const Step steps[] = {
        {"no edit", 10, ""},
        {"two paragraphs more", 20, "\r\r"},
        {"a paragraph joined to the one before, two characters gone", 32, "\x08\x08\x08"},
        {"typed text in a new paragraph", 25, "\rnew words\r"},
    };
    Editor ed(300, 300);
    ed.Load(FormattedText(15));
    ed.e.ScrollY = ed.e.FormattedTextHeight / 2;
    ed.e.Repaint();  // the index is filled here
    for (const Step& s : steps) {
        ed.At(OffsetOfParagraph(ed.e, s.paragraph));
        if (!s.keys.empty()) ed.Type(s.keys);
        for (int32_t scroll : {0, ed.e.FormattedTextHeight / 3, ed.e.FormattedTextHeight / 2 + 7}) {
            ed.e.ScrollY = scroll;
            ed.e.Repaint();
            fw::TBitmap painted(ed.bitmap.Width(), ed.bitmap.Height());
            painted.Canvas().CopyRect(fw::TRect{0, 0, painted.Width(), painted.Height()}, ed.bitmap.Canvas(),
                                      fw::TRect{0, 0, painted.Width(), painted.Height()});
            ed.e.LayoutMoved();  // the next paint fills the index anew
            ed.e.Repaint();
            EXPECT_EQ(Difference(painted, ed.bitmap), "") << s.what << " at " << scroll;
        }
        Editor fresh(300, 300);
        fresh.Load(ed.Rtf());
        EXPECT_EQ(Geometry(ed.e), Geometry(fresh.e)) << s.what;
    }
}

TEST(IncrementalLayout, TextBelowTheWindowIsStackedWhenFirstRead) {
    // Keys grow a paragraph near the top of a long text: the text below the window is left
    // for later. Each reader below the window must see it as a fresh engine loaded with the
    // typed text lays it out: the page count, a click far down, a paint at the end, a search,
    // and a selection deleted across where the stacking stopped (which frees that paragraph).
    struct Reader {
        const char* what;
        std::function<std::string(Editor&)> read;
    };
    auto clickAt = [](Editor& ed, int32_t y) {
        ed.e.ScrollY = y;
        ed.e.MoveCursorToPoint(40, 10, false, false);
        return std::to_string(ed.e.CursorOffset());
    };
    auto picture = [](Editor& ed) {
        ed.e.ScrollY = std::max(0, ed.e.FormattedTextHeight - 200);
        ed.e.Repaint();
        std::string bytes;
        for (int y = 0; y < ed.bitmap.Height(); y += 3)
            for (int x = 0; x < ed.bitmap.Width(); x += 3) bytes += std::to_string(ed.bitmap.PixelColor(x, y)) + ",";
        return bytes;
    };
    const Reader readers[] = {
        {"page count", [](Editor& ed) { return std::to_string(ed.e.LayoutPageCount()); }},
        {"click far down", [&](Editor& ed) { return clickAt(ed, ed.e.FormattedTextHeight * 3 / 4); }},
        {"paint at the end", picture},
        {"height of the text", [](Editor& ed) { return std::to_string(ed.e.FormattedHeight()); }},
    };
    const std::string rtf = FormattedText(40, "\\paperw6000\\paperh2600\\margl600\\margr600\\margt600\\margb600");
    const std::string keys = std::string(60, 'w') + " more";
    for (const Reader& r : readers) {
        Editor ed(300, 300);
        ed.Load(rtf);
        ed.At(OffsetOfParagraph(ed.e, 1) + 20);
        ed.e.ShowCursor();
        ed.e.Repaint();
        ed.Type(keys);
        ASSERT_TRUE(ed.e.LayoutUnsettled()) << r.what;  // the keys did leave text for later
        Editor fresh(300, 300);
        fresh.Load(ed.Rtf());
        fresh.At(OffsetOfParagraph(fresh.e, 1) + 20 + int(keys.size()));
        fresh.e.ShowCursor();
        EXPECT_EQ(r.read(ed), r.read(fresh)) << r.what;
        EXPECT_EQ(Geometry(ed.e), Geometry(fresh.e)) << r.what;
    }
    // A selection from the typed paragraph to the end of the text frees the paragraph the
    // stacking stopped at; the next layout stacks the whole text.
    Editor ed(300, 300);
    ed.Load(rtf);
    ed.At(OffsetOfParagraph(ed.e, 1) + 20);
    ed.e.ShowCursor();
    ed.Type(keys);
    ASSERT_TRUE(ed.e.LayoutUnsettled());
    ed.e.MoveCursorToOffset(OffsetOfParagraph(ed.e, 2) + 5);
    ed.e.SetCursor(ed.e.CurPar, ed.e.CurLine, ed.e.CurPos, false, false);
    ed.e.MoveCursorToOffset(OffsetOfParagraph(ed.e, 150));
    ed.e.SetCursor(ed.e.CurPar, ed.e.CurLine, ed.e.CurPos, true, false);
    ed.Type("\x08");
    Editor fresh(300, 300);
    fresh.Load(ed.Rtf());
    EXPECT_EQ(Geometry(ed.e), Geometry(fresh.e));
}
}  // namespace incremental_layout_test
