// The text finder: forwards and backwards, wildcard, whole words, case, attribute
// conditions, replace one and replace all.
#include <gtest/gtest.h>

#include "doc_fixture.h"
#include "richtext/document/text_finder.h"

using namespace richtext;

class TextFinder : public rttest::RtTest {
protected:
    rttest::CoreDoc d;
    TRtTextFinder f;
    void Text(std::initializer_list<const char*> pars) {
        for (const char* p : pars) rttest::AddPar(d, p);
        f.Document = &d;
        f.DocHeader = d.Header.get();
        f.Init();
    }
};

TEST_F(TextFinder, PatternsWithWildcardWordsAndCase) {
    struct Case {
        const char* text;
        const char* pattern;
        bool wordsOnly, stopAtWordEnd, caseSensitive;
        int pos, len;  // -1: not found
    };
    const Case cases[] = {
        {"abcde fg", "b*d", false, false, false, 1, 3},
        {"abcde fg", "b*", false, true, false, 1, 4},
        {"abcde fg", "b*", false, false, false, 1, 7},
        {"concatenate", "cat", true, false, false, -1, 0},
        {"a cat.", "cat", true, false, false, 2, 3},
        {"cat and dog", "cat", true, false, false, 0, 3},
        {"x \xc4" "B y", "\xe4" "b", false, false, false, 2, 2},  // cp1252 letters fold
        {"x \xc4" "B y", "\xe4" "b", false, false, true, -1, 0},
        {"Hello World", "world", false, false, false, 6, 5},
        {"Hello World", "world", false, false, true, -1, 0},
        {"one two", "*", false, true, false, 0, 3},
        {"  two", "*", false, true, false, 2, 3},
        {"ab", "abc", false, false, false, -1, 0},
        // digits, "[" and "_" belong to words, "@" ends them
        {"cat9 x", "cat", true, false, false, -1, 0},
        {"[cat]", "cat", true, false, false, -1, 0},
        {"x@cat@y", "cat", true, false, false, 2, 3},
        // an apostrophe inside a word belongs to it, one at its end does not
        {"don't stop", "*", false, true, false, 0, 5},
        {"dogs' x", "*", false, true, false, 0, 4},
        // the letters of cp1252 above 127 fold too; the times sign is no letter
        {"x \x9a\x9c\xff y", "\x8a\x8c\x9f", false, false, false, 2, 3},
        {"\xf7", "\xd7", false, false, false, -1, 0},
        // every code above 64 belongs to words: "{", "|", "~"
        {"{cat} |cat ~cat", "cat", true, false, false, -1, 0},
    };
    for (const auto& c : cases) {
        rttest::CoreDoc doc;
        rttest::AddPar(doc, c.text);
        TRtTextFinder g;
        g.Document = &doc;
        g.Init();
        g.WildcardChar = '*';
        g.WordsOnly = c.wordsOnly;
        g.StopAtWordEnd = c.stopAtWordEnd;
        g.CaseSensitive = c.caseSensitive;
        bool found = g.FindNext(c.pattern);
        EXPECT_EQ(found, c.pos >= 0) << c.text << " / " << c.pattern;
        EXPECT_EQ(g.FoundPosition(), c.pos < 0 ? 0 : c.pos) << c.text << " / " << c.pattern;
        EXPECT_EQ(g.FoundLength(), c.len) << c.text << " / " << c.pattern;
        if (!found) {
            EXPECT_EQ(g.FoundText(), "");
        }
    }
}

TEST_F(TextFinder, MatchesNeverCrossAParagraphEnd) {
    Text({"xa", "bx", "ab"});
    ASSERT_TRUE(f.FindNext("ab"));
    EXPECT_EQ(f.FoundPosition(), 6);  // "xa" + end (3) + "bx" + end (3)
    EXPECT_EQ(f.FoundText(), "ab");
    EXPECT_FALSE(f.FindNext("ab"));
    EXPECT_EQ(f.FoundPosition(), 0);
    EXPECT_EQ(f.FoundLength(), 0);
}

TEST_F(TextFinder, FindNextStepsThroughEveryHitAndFindPreviousComesBack) {
    Text({"one two one", "three one"});
    std::vector<int> hits;
    while (f.FindNext("one")) hits.push_back(f.FoundPosition());
    EXPECT_EQ(hits, (std::vector<int>{0, 8, 18}));
    f.MoveTo(21);  // the end of the text
    std::vector<int> back;
    while (f.FindPrevious("one")) back.push_back(f.FoundPosition());
    EXPECT_EQ(back, (std::vector<int>{18, 8, 0}));
    EXPECT_EQ(f.CurPar, nullptr);  // ran off the start
    f.Reset();
    EXPECT_FALSE(f.FindPrevious("one"));  // from the start of the text
    EXPECT_EQ(f.CurPar, nullptr);
}

TEST_F(TextFinder, EmptyMatchesMoveOn) {
    Text({"a  b"});
    f.WildcardChar = '*';
    f.StopAtWordEnd = true;
    f.AttrMask = fcBold;  // no character is bold: the bare wildcard matches empty text
    int guard = 0;
    while (f.FindNext("*") && ++guard < 20) {}
    EXPECT_LT(guard, 20);
    f.Reset();
    f.ReplaceAll("*", "");
    EXPECT_LT(f.Replacements, 20);
    EXPECT_EQ(d.ParagraphText(0), "a  b");
}

TEST_F(TextFinder, AttributeConditions) {
    TParagraph* p = rttest::AddPar(d, "plain bold plain bold");
    for (int i = 6; i < 10; ++i) p->FirstLine->Attrs[i].Style.Include(afsBold);
    for (int i = 17; i < 21; ++i) { p->FirstLine->Attrs[i].Style.Include(afsBold); p->FirstLine->Attrs[i].Color = 3; }
    f.Document = &d;
    f.Init();
    f.AttrMask = fcBold;
    ASSERT_TRUE(f.FindNext("bold"));
    EXPECT_EQ(f.FoundPosition(), 6);
    EXPECT_FALSE(f.FindNext("plain"));  // never bold
    f.Reset();
    f.AttrMask = fcBold | fcTextColor;
    f.ConditionAttr.Color = 3;
    ASSERT_TRUE(f.FindNext("bold"));
    EXPECT_EQ(f.FoundPosition(), 17);
    EXPECT_EQ(f.MatchAttr.Color, 3);
    // an object placeholder of a given object, or of any object with tag 0
    TParagraph* q = rttest::AddPar(d, "a\x01" "b\x01");
    q->FirstLine->Attrs[1].Style.Include(afsIsObject);
    q->FirstLine->Attrs[1].ObjectId = 4;
    q->FirstLine->Attrs[3].Style.Include(afsIsObject);
    q->FirstLine->Attrs[3].ObjectId = 7;
    f.Reset();
    f.AttrMask = fcObject;
    f.ObjectTag = 7;
    ASSERT_TRUE(f.FindNext("\x01"));
    EXPECT_EQ(f.FoundPosition(), 22 + 3);
    f.Reset();
    f.ObjectTag = 0;
    ASSERT_TRUE(f.FindNext("\x01"));
    EXPECT_EQ(f.FoundPosition(), 22 + 1);
}

TEST_F(TextFinder, ReplaceOneAndReplaceAll) {
    TParagraph* p = rttest::AddPar(d, "a cat sat on a mat");
    p->FirstLine->Attrs[2].Style.Include(afsItalic);
    f.Document = &d;
    f.Init();
    ASSERT_TRUE(f.FindNext("cat"));
    f.ReplaceFound("dog");
    EXPECT_EQ(d.ParagraphText(0), "a dog sat on a mat");
    EXPECT_TRUE(p->FirstLine->Attrs[2].Style.Contains(afsItalic));  // the match's attribute
    EXPECT_EQ(f.FoundText(), "dog");
    f.Reset();
    f.ReplaceAll("a", "aa");  // does not loop: each search starts after the inserted text
    EXPECT_EQ(f.Replacements, 4);
    EXPECT_EQ(d.ParagraphText(0), "aa dog saat on aa maat");
    rttest::AddPar(d, "x at");
    f.Reset();
    f.WordsOnly = true;
    f.ReplaceAll("aa", "the");
    EXPECT_EQ(f.Replacements, 2);
    EXPECT_EQ(d.ParagraphText(0), "the dog saat on the maat");
    EXPECT_EQ(d.ParagraphText(1), "x at");
}
