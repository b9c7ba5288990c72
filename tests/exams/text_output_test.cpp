// Text primitives of the test page: wrapping with fixed metrics as rows of cases, rules for
// lines of underscores, and random values filled into wrapped texts.
#include <gtest/gtest.h>

#include "data/test_model.h"
#include "exams/text_output.h"
#include "reports/page_margins.h"

namespace text_output_test {

namespace {

using namespace exams;

std::vector<std::string> Wrap(const std::string& text, int32_t x, int32_t width) {
    std::vector<std::string> lines;
    WrapText(text, x, width, [](const std::string& s) { return static_cast<int32_t>(s.size()) * 10; },
             [&](const std::string& line) { lines.push_back(line); });
    return lines;
}

TEST(WrapText, BreaksAtBlanksAndSplitsOverlongWords) {
    using L = std::vector<std::string>;
    struct Row {
        const char* text;
        int32_t x, width;
        L lines;
    } rows[] = {
        // "aaa bbb " fits below 90, the third word starts the next line.
        {"aaa bbb ccc", 0, 90, L{"aaa bbb", "ccc"}},
        {"aaa bbb ccc", 20, 90, L{"aaa", "bbb", "ccc"}},
        // A word wider than the line is split where it reaches the width.
        {"abcdefghijkl", 0, 50, L{"abcd", "efgh", "ijkl"}},
        {"xy abcdefghijkl", 0, 50, L{"xy", "abcd", "efgh", "ijkl"}},
        {"one\r\ntwo\rthree", 0, 200, L{"one", "two", "three"}},
        {"one\ntwo", 0, 200, L{"one\ntwo"}},
        {"a\r\n\r\nb", 0, 200, L{"a", "", "b"}},
        {"", 0, 50, L{}},
        // Even a line that cannot hold one character takes one per line.
        {"abc", 0, 5, L{"a", "b", "c"}},
    };
    for (const Row& r : rows) EXPECT_EQ(Wrap(r.text, r.x, r.width), r.lines) << r.text;
}

// A word that fits stays on its line even when the blank after it does not: the line ends
// there and the next one starts with the next word. Widths 71-80 leave no room for the blank
// after "aaa bbb" (10-pixel letters); 81-90 hold the blank but not the "c" after it.
TEST(WrapText, AWordThatFitsStaysWhenTheBlankAfterItDoesNot) {
    using L = std::vector<std::string>;
    for (int32_t width = 71; width <= 90; ++width)
        EXPECT_EQ(Wrap("aaa bbb ccc", 0, width), (L{"aaa bbb", "ccc"})) << "width " << width;
    struct Row {
        const char* text;
        int32_t x, width;
        L lines;
    } rows[] = {
        // The same from an indent: "aaa bbb" ends at 90, its blank would reach 100.
        {"aaa bbb ccc", 20, 95, L{"aaa bbb", "ccc"}},
        // Blanks that follow the one that did not fit start no line of their own.
        {"aaa bbb   ccc", 0, 75, L{"aaa bbb", "ccc"}},
        // A line break right after them ends the line already ended: no empty line.
        {"aaa bbb \r\nccc", 0, 75, L{"aaa bbb", "ccc"}},
        {"aaa bbb  \rccc\r\rddd", 0, 75, L{"aaa bbb", "ccc", "", "ddd"}},
        // A line without a blank ends at the blank that does not fit.
        {"aaaaaaa bbb", 0, 75, L{"aaaaaaa", "bbb"}},
        // The last word of the text: nothing follows the line.
        {"aaa bbb ", 0, 75, L{"aaa bbb"}},
        // A word that reaches the width moves whole to the next line.
        {"aaa bbb ccc ddd", 0, 100, L{"aaa bbb", "ccc ddd"}},
    };
    for (const Row& r : rows) EXPECT_EQ(Wrap(r.text, r.x, r.width), r.lines) << r.text << " in " << r.width;
}

// Through a whole sentence and every wrap width from 100 to 130: each line holds every word
// that fits on it, so the first word of the next line never had room after it.
TEST(WrapText, NoLineEndsAWordEarly) {
    const std::string sentence = "The quick brown fox jumps over the lazy dog and keeps running across the field.";
    for (int32_t width = 100; width <= 130; ++width) {
        const std::vector<std::string> lines = Wrap(sentence, 0, width);
        std::string joined;
        for (size_t i = 0; i < lines.size(); ++i) {
            joined += (i ? " " : "") + lines[i];
            EXPECT_LT(static_cast<int32_t>(lines[i].size()) * 10, width) << lines[i] << " in " << width;
            if (i + 1 == lines.size()) continue;
            const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
            EXPECT_GE(static_cast<int32_t>((lines[i] + " " + next).size()) * 10, width)
                << "\"" << lines[i] << "\" could hold \"" << next << "\" in " << width;
        }
        EXPECT_EQ(joined, sentence) << width;
    }
}

struct TextOutput : ::testing::Test {
    TScreenSurface surface{400, 300};
    TTextOutput out;
    std::vector<TDrawnText> trace;
    void SetUp() override {
        surface.Canvas().Brush().SetColor(fw::clWhite);
        surface.Canvas().FillRect({0, 0, 400, 300});
        out.SetSurface(&surface);
        out.ResetPageFont();
        out.Trace = &trace;
    }
};

TEST_F(TextOutput, UnderscoresBecomeARuleAThirdOfALineDown) {
    int32_t y = 40;
    out.DrawWrappedText(std::string(30, '_'), 0, y);
    EXPECT_EQ(y, 40 + out.LineHeight);
    EXPECT_TRUE(trace.empty());  // not drawn as text
    const int32_t ruleY = 40 + out.LineHeight / 3;
    const int32_t x0 = out.PageX(0), w = out.TextWidthOf(std::string(30, '_'));
    EXPECT_EQ(surface.Canvas().Pixels(x0 + 1, ruleY), fw::clBlack);
    EXPECT_EQ(surface.Canvas().Pixels(x0 + w - 2, ruleY), fw::clBlack);
    EXPECT_EQ(surface.Canvas().Pixels(x0 + 1, ruleY - 2), fw::clWhite);
    EXPECT_EQ(surface.Canvas().Pixels(x0 + 1, ruleY + 2), fw::clWhite);
}

// A line laid out at x is drawn at x past the left margin, in its column's place in column
// layout, with nothing added: the test page's text starts at its margin.
TEST_F(TextOutput, TextStartsAtTheLeftMargin) {
    struct Row {
        bool columns;
        int32_t index, width, x, drawnAt;
    } rows[] = {
        {false, 0, 0, 0, reports::PageMargins.Left},
        {false, 0, 0, 25, 25 + reports::PageMargins.Left},
        {true, 1, 120, 0, reports::PageMargins.Left},
        {true, 2, 120, 7, 127 + reports::PageMargins.Left},
    };
    for (const Row& r : rows) {
        trace.clear();
        out.ColumnLayout = r.columns;
        out.ColumnIndex = r.index;
        out.ColumnWidth = r.width;
        int32_t y = 10;
        out.DrawLine("Text", r.x, y);
        ASSERT_EQ(trace.size(), 1u);
        EXPECT_EQ(trace[0].X, r.drawnAt) << r.x << " in column " << r.index;
    }
}

TEST_F(TextOutput, WrappedLinesStayInsideThePageAndMoveDown) {
    int32_t y = 10;
    const std::string text = "The quick brown fox jumps over the lazy dog and keeps running across the field.";
    out.DrawWrappedText(text, 0, y);
    ASSERT_GE(trace.size(), 2u);
    std::string joined;
    for (const TDrawnText& t : trace) {
        EXPECT_LE(t.X + out.TextWidthOf(t.Text), surface.Width() - reports::PageMargins.Right) << t.Text;
        joined += (joined.empty() ? "" : " ") + t.Text;
    }
    EXPECT_EQ(joined, text);
    EXPECT_EQ(y, 10 + static_cast<int32_t>(trace.size()) * out.LineHeight);
    // Centred lines sit in the middle of the usable width.
    trace.clear();
    out.CentreLines = true;
    out.DrawWrappedText("Centred", 0, y);
    const int32_t w = out.TextWidthOf("Centred");
    EXPECT_EQ(trace[0].X, out.PageX(out.UsableWidth() / 2 - w / 2));
}

TEST_F(TextOutput, RichTextIsLaidOutAsABlockAtTheIndent) {
    int32_t y = 20;
    out.IndentX = 40;
    out.DrawWrappedText("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 First line\\par Second line\\par}", 0, y);
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].X, out.PageX(40));
    EXPECT_GT(y, 20 + out.LineHeight);  // two paragraphs of 12 points
    int ink = 0;
    for (int32_t py = 20; py < y; ++py)
        for (int32_t px = out.PageX(40); px < out.PageX(200); ++px)
            if (surface.Canvas().Pixels(px, py) != fw::clWhite) ++ink;
    EXPECT_GT(ink, 50);
    for (int32_t px = 0; px < out.PageX(40) - 1; ++px) EXPECT_EQ(surface.Canvas().Pixels(px, 30), fw::clWhite) << px;
    // Measuring moves y the same and draws nothing.
    trace.clear();
    int32_t measured = 20;
    out.MeasureOnly = true;
    out.DrawWrappedText("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 First line\\par Second line\\par}", 0, measured);
    EXPECT_EQ(measured, y);
    EXPECT_TRUE(trace.empty());
}

TEST_F(TextOutput, WrappedTextsGetTheQuestionsRandomValues) {
    data::questionfields q;
    q.MRO1 = 1;
    q.MRO3 = 2;
    q.SetVariableCount(3);
    q.MRO4A_ = {4, 5, 6};
    q.MRO4E_ = {1, 2, 3, 4, 17, 6};
    out.CurrentQuestion = &q;
    out.CurrentVersion = 2;
    int32_t y = 0;
    out.DrawWrappedText("x = <RNUM5>, <RNUM7>", 0, y);
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].Text, "x = 17, <RNUM7>");
}

}  // namespace
}  // namespace text_output_test
