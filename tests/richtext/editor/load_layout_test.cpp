// Loading with one layout: a document read with the layout held and laid out once has exactly
// the lines, heights and picture that reading (which lays the text out) followed by a second
// full layout gives, for RTF with faces, sizes, colours, tabs, a border and a table, for HTML
// and for plain text; and a read that fails leaves the lock as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "richtext/document/rt_defs.h"

namespace load_layout_test {

using namespace richtext;

namespace {

std::string Formatted(int sections) {
    std::string s = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}{\\f2 Courier New;}}"
                    "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue192;\\red192\\green0\\blue0;}";
    for (int i = 0; i < sections; ++i) {
        const std::string n = std::to_string(i);
        s += "\\pard\\sb120\\sa60{\\f1\\fs32\\b\\cf2 Section " + n + ": the term report}\\par ";
        s += "\\pard\\qj\\f0\\fs24 The quiz average of unit " + n + " rose by four points; {\\b homework} was handed in "
             "{\\i on time} by most of the class and {\\cf3 three students} need a second look before the end of "
             "the term.\\par ";
        s += "\\pard\\tx1440\\tqr\\tx4320{\\f2\\fs20 Score\\tab quiz\\tab " + n + "0}\\par ";
        s += "\\pard\\box\\brdrs\\brsp40 A boxed note for the parents of class " + n + ".\\par ";
        s += "\\trowd\\trgaph70\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx2000"
             "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx4500"
             "\\pard\\intbl\\f1\\fs20 Student " + n + " handed in the project on time\\cell 88\\cell\\row ";
    }
    return s + "\\pard\\f0\\fs20 End.\\par}";
}

// Every line of the text as numbers and characters, and the height of the whole.
std::vector<std::string> Lines(const TRtRTFTextPaint& e) {
    std::vector<std::string> out;
    for (const TParagraph* p = e.Paragraphs; p; p = p->Next)
        for (const TLine* l = p->FirstLine; l; l = l->Next)
            out.push_back(std::to_string(l->Top) + " " + std::to_string(l->Height) + " " + std::to_string(l->Base) + " " +
                          std::to_string(l->JustFirst) + "/" + std::to_string(l->JustWidth) + "/" +
                          std::to_string(l->JustExtra) + " " + rtedtest::LineText(l));
    out.push_back("height " + std::to_string(e.FormattedTextHeight));
    return out;
}

std::vector<fw::TColor> Pixels(rtedtest::Engine& ed) {
    ed.e.Repaint();
    std::vector<fw::TColor> out;
    for (int y = 0; y < ed.bitmap.Height(); ++y)
        for (int x = 0; x < ed.bitmap.Width(); ++x) out.push_back(ed.bitmap.Canvas().Pixels(x, y));
    return out;
}

}  // namespace

TEST(LoadLayout, OneLayoutGivesWhatReadingAndLayingOutAgainGave) {
    struct Case {
        const char* what;
        std::string bytes, format;
        int width;
    };
    const Case cases[] = {
        {"formatted RTF with tables", Formatted(6), "RTF", 420},
        {"formatted RTF, narrow", Formatted(2), "RTF", 150},
        {"HTML", "<html><body><h2>Term report</h2><p>The class <b>improved</b> in <i>reading</i> and "
                 "<font color=\"#c00000\">science</font> this term, and the parents were told.</p>"
                 "<table border=\"1\"><tr><td>Student</td><td>Quiz</td></tr><tr><td>Ann</td><td>91</td></tr></table>"
                 "<p>End of the report.</p></body></html>",
         "HTML", 300},
        {"plain text", "First line of the notes for the class, long enough to wrap twice at this width.\r\n"
                       "\tIndented by a tab.\r\n\r\nAfter an empty line.\r\n",
         "ANSI", 200},
    };
    for (const Case& c : cases) {
        rtedtest::Engine before(c.width, 300), once(c.width, 300);
        // the layout after a plain load shows the caret; at the start it scrolls nothing
        before.e.KeepCursorAfterLoad = true;
        before.e.LoadFromString(c.bytes, c.format);
        before.e.ReformatAll();
        once.e.LoadLaidOut(c.bytes, c.format);
        EXPECT_FALSE(once.e.LayoutLock) << c.what;
        const std::vector<std::string> expected = Lines(before.e);
        ASSERT_GT(expected.size(), 3u) << c.what;
        EXPECT_EQ(Lines(once.e), expected) << c.what;
        EXPECT_EQ(Pixels(once), Pixels(before)) << c.what;
        // Loading again into the same engine replaces the text and lays it out the same.
        once.e.LoadLaidOut(c.bytes, c.format);
        EXPECT_EQ(Lines(once.e), expected) << c.what;
    }
}

TEST(LoadLayout, ALockOfTheCallersStaysAndAFailedReadReleasesOurs) {
    rtedtest::Engine ed;
    ed.e.LayoutLock = true;
    ed.e.ReadWithoutLayout([&] { ed.e.LoadFromString(Formatted(1), "RTF"); });
    EXPECT_TRUE(ed.e.LayoutLock);
    ed.e.LayoutLock = false;
    EXPECT_THROW(ed.e.ReadWithoutLayout([] { throw fw::Exception("the file could not be read"); }), fw::Exception);
    EXPECT_FALSE(ed.e.LayoutLock);
    // The text read under the caller's lock lays out once the lock is gone.
    ed.e.ReformatAll();
    EXPECT_GT(ed.e.FormattedTextHeight, 0);
}

}  // namespace load_layout_test
