// A text read with its word-wrap information keeps its line breaks: the engine lays the
// stored lines out as they are, unless a line no longer fits the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"

namespace engine_stored_breaks_test {

using namespace richtext;
using rtedtest::Engine;
using rtedtest::LineText;

namespace {
std::vector<std::string> Lines(const TParagraph* p) {
    std::vector<std::string> r;
    for (const TLine* l = p->FirstLine; l; l = l->Next) r.push_back(LineText(l));
    return r;
}
}  // namespace

TEST(EngineStoredBreaks, StoredLinesStayAsTheyWereWrittenUnlessTheyNoLongerFit) {
    const std::string longWord(120, 'w');
    struct Case {
        const char* name;
        std::string rtf;
        bool ignoreWrapInfo;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"short stored lines are kept", "{\\rtf1\\wpformatted1 one two \\wplin240 three\\wplin-240 \\par}", false,
         {"one two ", "three"}},
        {"the load option ignores them", "{\\rtf1\\wpformatted1 one two \\wplin240 three\\wplin-240 \\par}", true,
         {"one two three"}},
        {"without the formatted mark they are not stored", "{\\rtf1 one two \\wplin240 three\\wplin-240 \\par}", false,
         {"one two three"}},
        // a stored line wider than the page is wrapped anew rather than run off the page
        {"an overlong stored line is wrapped",
         "{\\rtf1\\wpformatted1 a " + longWord + " b \\wplin240 c\\wplin-240 \\par}", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine t(300);
        if (c.ignoreWrapInfo) t.e.Header->LoadOptions.Include(soIgnoreWordwrapInformation);
        t.Load(c.rtf);
        TParagraph* p = t.e.Paragraphs;
        if (!c.lines.empty()) {
            EXPECT_EQ(Lines(p), c.lines);
        } else {
            std::string all;
            for (const std::string& l : Lines(p)) all += l;
            EXPECT_EQ(all, "a " + longWord + " b c");
            EXPECT_GT(Lines(p).size(), 2u);
            for (TLine* l = p->FirstLine; l; l = l->Next)
                EXPECT_LE(t.e.LineTextWidth(l), t.e.ParagraphRight(p, false) - t.e.ParagraphLeft(p, false));
        }
    }
}

// The stored lines belong to the text that had them: a text read afterwards without them is
// wrapped to the window, not cut where the reader happened to end its chunks.
TEST(EngineStoredBreaks, ATextReadWithoutStoredLinesIsWrappedAfterOneWithThem) {
    Engine t(1200);
    t.Load("{\\rtf1\\wpformatted1 one two \\wplin240 three\\wplin-240 \\par}");
    ASSERT_EQ(Lines(t.e.Paragraphs), (std::vector<std::string>{"one two ", "three"}));
    std::string words;
    for (int i = 0; i < 30; ++i) words += "ab ";
    words += "end";
    t.Load("{\\rtf1 first\\par " + words + "\\par}");
    TParagraph* p = t.e.ParagraphAt(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Lines(p), std::vector<std::string>{words});
}

TEST(EngineStoredBreaks, StoredLinesStillGetTheirTabsAndJustification) {
    Engine t(400);
    t.Load("{\\rtf1\\wpformatted1\\qj\\tx1440 a\\tab b c d \\wplin240 e f\\wplin-240 \\par}");
    TParagraph* p = t.e.Paragraphs;
    ASSERT_EQ(Lines(p), (std::vector<std::string>{"a\tb c d ", "e f"}));
    TLine* first = p->FirstLine;
    // the tab reaches the stop at one inch (96 pixels from the text start)
    const int32_t tabEnd = first->Attrs[0].Width + first->Attrs[1].Width;
    EXPECT_EQ(tabEnd, 96);
    // the first line is justified (its inner blank stretched), the last is not
    EXPECT_GT(first->JustWidth, first->Attrs[3].Width);
    EXPECT_EQ(first->Next->JustWidth, 0);
}
}  // namespace engine_stored_breaks_test
