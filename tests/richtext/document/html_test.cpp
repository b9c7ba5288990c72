// The HTML writer and reader: exact output forms, escaping and entities, font sizes, links,
// lists, tables with spans, headings, comments, white space and line ends of any server.
#include <gtest/gtest.h>

#include <functional>

#include "doc_fixture.h"
#include "richtext/document/html_reader.h"
#include "richtext/document/html_writer.h"
#include "richtext/document/rt_object.h"
#include "richtext/document/text_io.h"
#include "support/temp_folder.h"

using namespace richtext;

namespace {

class Html : public rttest::RtTest {
protected:
    // A document of one paragraph per text, every character in font F at the given size.
    void Text(const std::vector<std::string>& pars, int size = 10) {
        d.Header->FontNames[0] = "F";
        d.WritingAttr.Font = 0;
        d.WritingAttr.Size = uint8_t(size);
        for (const std::string& t : pars) rttest::AddPar(d, t);
    }
    // Sets the attribute of characters [from, from + count) of paragraph par.
    template <class F>
    void Format(int par, int from, int count, F change) {
        TParagraph* p = d.ParagraphAt(par);
        for (int i = from; i < from + count; ++i) change(p->FirstLine->Attrs[i]);
    }
    std::string Body() {
        const std::string html = d.SaveToString("HTML");
        EXPECT_EQ(d.LastIOResult, 0);
        const size_t b = html.find("<BODY>\r\n"), e = html.rfind("</BODY>");
        return b == std::string::npos || e == std::string::npos ? html : html.substr(b + 8, e - b - 8);
    }
    void Read(const std::string& html) {
        d.LoadFromString(html, "HTML");
        ASSERT_EQ(d.LastIOResult, 0) << html;
    }
    const TAttr& AttrAt(int par, int pos) { return d.ParagraphAt(par)->FirstLine->Attrs[pos]; }
    // The characters of the paragraphs without hidden text, paragraphs joined by "|".
    std::string Visible() {
        std::string s;
        for (TParagraph* p = d.Paragraphs; p; p = p->Next) {
            if (p != d.Paragraphs) s += '|';
            for (TLine* l = p->FirstLine; l; l = l->Next)
                for (int i = 0; i < l->Len; ++i)
                    if (!l->Attrs || !(l->Attrs[i].Style.Contains(afsHidden))) s += l->Chars[i];
        }
        return s;
    }
    int CellCount() {
        int n = 0;
        for (TParagraph* p = d.Paragraphs; p; p = p->Next) n += (p->Flags & parIsCell) ? 1 : 0;
        return n;
    }
    TRtRTFTextIo d;
};

}  // namespace

TEST_F(Html, OneParagraphInTheBaseFontIsWrittenExactly) {
    Text({"x<y"});
    EXPECT_EQ(d.SaveToString("HTML"),
              "<HTML><HEAD>\r\n<BASEFONT FACE=\"F\" SIZE=\"2\" COLOR=#000000>\r\n</HEAD>\r\n<BODY>\r\n"
              "<p>x&lt;y</p>\r\n</BODY></HTML>");
    // The same through the file extension.
    d.CurrentFileExt = ".htm";
    EXPECT_EQ(d.SaveToString("AUTO").substr(0, 12), "<HTML><HEAD>");
}

TEST_F(Html, SizeNumbersAndFontElements) {
    for (auto [points, number] : {std::pair{1, 1}, {8, 1}, {9, 2}, {10, 2}, {11, 3}, {12, 3}, {13, 4}, {14, 4},
                                  {15, 5}, {18, 5}, {19, 6}, {24, 6}, {25, 7}, {72, 7}})
        EXPECT_EQ(HtmlSizeNumber(points), number) << points;
    Text({"aaaaaaaaaa bb cc"});
    Format(0, 11, 2, [](TAttr& a) { a.Size = 11; });
    Format(0, 14, 2, [](TAttr& a) { a.Size = 26; a.Style += WrtStyle{afsBold, afsItalic}; a.Color = 0x21; });
    EXPECT_EQ(Body(), "<p>aaaaaaaaaa <FONT SIZE=3>bb</FONT> <b><i><FONT SIZE=7 COLOR=#FF0000 BGCOLOR=#008000>cc"
                      "</FONT></i></b></p>\r\n");
}

TEST_F(Html, TextIsEscapedAndBlanksKept) {
    Text({std::string("a  b\tc \"q\" & \xA0\xE9\xFF d"), "e"});
    EXPECT_EQ(Body(), "<p>a&nbsp; bc &quot;q&quot; &amp; &nbsp;&eacute;&yuml; d</p>\r\n<p>e</p>\r\n");
    for (int c = 160; c < 256; ++c) EXPECT_EQ(HtmlEntityChar(HtmlEntityName(uint8_t(c))), c) << c;
    EXPECT_EQ(HtmlEntityChar("AMP"), -1);
}

TEST_F(Html, HyperlinksTakeTheirHiddenTargetAndAreEscaped) {
    // The hidden target right after the visible text, as the readers store it.
    const std::string target = "x.htm?a=1&b=\"2\"";
    Text({"see link" + target + " now"});
    Format(0, 4, 4, [](TAttr& a) { a.Style.Include(afsHyperLink); });
    Format(0, 8, int(target.size()), [](TAttr& a) { a.Style.Include(afsHidden); });
    EXPECT_EQ(Body(), "<p>see <A HREF=\"x.htm?a=1&amp;b=&quot;2&quot;\">link</A> now</p>\r\n");
    // Read back: the link text, then the target as hidden text.
    Read(d.SaveToString("HTML"));
    EXPECT_EQ(Visible(), "see link now");
    EXPECT_TRUE(AttrAt(0, 4).Style.Contains(afsHyperLink));
    EXPECT_EQ(d.ParText(d.Paragraphs).substr(8, target.size()), target);
    EXPECT_TRUE(AttrAt(0, 8).Style.Contains(afsHidden));
    EXPECT_FALSE(AttrAt(0, 8).Style.Contains(afsHyperLink));
}

// A link or a bookmark right after a link's target starts after that link: neither is lost
// nor put inside it.
TEST_F(Html, WhatFollowsALinkStartsAfterIt) {
    struct Case { const char* page; const char* written; } cases[] = {
        {"<p><a href=\"one.htm\">x</a><a href=\"two.htm\">y</a> z</p>",
         "<p><A HREF=\"one.htm\">x</A><A HREF=\"two.htm\">y</A> z</p>\r\n"},
        {"<p><a href=\"one.htm\">x</a><a name=\"m\">y</a> z</p>",
         "<p><A HREF=\"one.htm\">x</A><a NAME=\"m\">y</a> z</p>\r\n"},
        {"<p><a href=\"one.htm\">x</a> <a href=\"two.htm\">y</a></p>",
         "<p><A HREF=\"one.htm\">x</A> <A HREF=\"two.htm\">y</A></p>\r\n"},
    };
    for (const Case& c : cases) {
        Read(c.page);
        const std::string once = Body();
        EXPECT_EQ(once, c.written) << c.page;
        Read(once);
        EXPECT_EQ(Body(), once) << c.page;
    }
}

// Small documents built in memory, written exactly: lists of each kind and level, an empty
// list item, insert points one character per run, a bookmark on a link, a cell spanning two
// columns of the cell after it, a named format that is no heading, a bordered paragraph.
TEST_F(Html, SmallDocumentsAreWrittenExactly) {
    auto numbered = [](TRtRTFTextIo& e, int par, TRtNumberStyle kind) {
        TRtNumberStyleRec r;
        r.Style = kind;
        e.ParagraphAt(par)->NumberStyle = uint8_t(e.NumberStyles.FindOrAddStyle(r));
    };
    struct Case {
        const char* name;
        std::vector<std::string> pars;
        std::function<void(TRtRTFTextIo&)> set;
        std::string body;
    };
    const Case cases[] = {
        {"outline levels nest", {"a", "b", "c", "d"},
         [](TRtRTFTextIo& e) {
             e.ParagraphAt(0)->NumberLevel = 1;
             e.ParagraphAt(1)->NumberLevel = 2;
             e.ParagraphAt(2)->NumberLevel = 1;
         },
         "<ol TYPE=I><li>a</li>\r\n<ol TYPE=A><li>b</li>\r\n</ol>\r\n<li>c</li>\r\n</ol>\r\n<p>d</p>\r\n"},
        {"an empty list item", {"a", "", "b"},
         [&](TRtRTFTextIo& e) { for (int i = 0; i < 3; ++i) numbered(e, i, TRtNumberStyle::rt_bullet); },
         "<ul><li>a</li>\r\n<p></p>\r\n<li>b</li>\r\n</ul>\r\n"},
        {"numbering kinds", {"1", "a", "I", "i"},
         [&](TRtRTFTextIo& e) {
             numbered(e, 0, TRtNumberStyle::rt_1);
             numbered(e, 1, TRtNumberStyle::rt_a);
             numbered(e, 2, TRtNumberStyle::rt_lg_i);
             numbered(e, 3, TRtNumberStyle::rt_i);
         },
         "<ol TYPE=1><li>1</li>\r\n<ol TYPE=a><li>a</li>\r\n<ol TYPE=I><li>I</li>\r\n<ol TYPE=i><li>i</li>\r\n"
         "</ol>\r\n</ol>\r\n</ol>\r\n</ol>\r\n"},
        {"insert points", {"abc"},
         [](TRtRTFTextIo& e) {
             for (int i = 0; i < 2; ++i) e.Paragraphs->FirstLine->Attrs[i].Style += WrtStyle{afsBold, afsIsInsertpoint};
         },
         "<p><b>a</b><b>b</b>c</p>\r\n"},
        {"a bookmark on a link", {"seeT"},
         [](TRtRTFTextIo& e) {
             const int16_t n = int16_t(e.Bookmarks.Add("n", nullptr));
             TAttr* a = e.Paragraphs->FirstLine->Attrs;
             for (int i = 0; i < 3; ++i) { a[i].Style += WrtStyle{afsBookmark, afsHyperLink}; a[i].ObjectId = n; }
             a[3].Style.Include(afsHidden);
         },
         "<p><A HREF=\"T\" NAME=\"n\">see</A></p>\r\n"},
        {"a cell twice as wide as the next", {},
         [](TRtRTFTextIo& e) {
             TParProps cells[2];
             cells[0].Text = "x";
             cells[0].CellWidth = 170;
             cells[1].Text = "y";
             cells[1].CellWidth = 85;
             cells[0].Attribute = cells[1].Attribute = e.WritingAttr;
             TParagraph* p = e.Paragraphs;
             e.AddTableRow(p, 2, cells);
         },
         "<div align=\"center\">\r\n<table BORDER=\"0\" width = \"100%\"><tr><td width=\"67%\" COLSPAN=2>x</td>\r\n"
         "<td width=\"33%\">y</td>\r\n</tr>\r\n</table></div>\r\n"},
        {"a named format that is no heading", {"V", "", "W"},
         [](TRtRTFTextIo& e) {
             const int n = e.FindOrAddParFormat(TParProps(), "BODY");
             e.ParagraphAt(0)->LayoutByte = e.ParagraphAt(1)->LayoutByte = uint8_t(n);
             e.ParagraphAt(2)->LayoutByte = 0;
         },
         "<p>\r\nV</p>\r\n<p>&nbsp;<p>W</p>\r\n"},
        {"a bordered paragraph", {"x"},
         [](TRtRTFTextIo& e) { e.Paragraphs->Border = brdOn | brdBox; },
         "\r\n<table BORDER><td>x</td></table>\r\n"},
    };
    for (const Case& c : cases) {
        d.Clear();
        Text(c.pars);
        c.set(d);
        EXPECT_EQ(Body(), c.body) << c.name;
    }
}

TEST_F(Html, OnlyTheBodyWritesHiddenTextAndNoFrame) {
    Text({"shown hidden"});
    Format(0, 6, 6, [](TAttr& a) { a.Style.Include(afsHidden); });
    d.Header->StoreOptions.Include(soOnlyHTMLBody);
    EXPECT_EQ(d.SaveToString("HTML"), "<p>shown hidden</p>\r\n");
}

TEST_F(Html, TheReaderCollapsesWhiteSpaceAndDecodesEntities) {
    struct Case {
        const char* Html;
        const char* Text;
    };
    for (const Case& c : {Case{"a  <b>b</b>   c", "a b c"}, Case{"&amp;&lt;", "&<"}, Case{"&#65;&#x42;&#X43;", "ABC"},
                          Case{"&AMP; &bogus; & x", "&AMP; &bogus; & x"}, Case{"caf&eacute; &#8364;5", "caf\xE9 \x80" "5"},
                          Case{"  lead\r\n\tand\ntrail  ", "lead and trail"}, Case{"x&#0;y&#x00;z", "xyz"}}) {
        Read(c.Html);
        EXPECT_EQ(Visible(), c.Text) << c.Html;
    }
    Read("a  <b>b</b>   c");
    EXPECT_FALSE(AttrAt(0, 1).Style.Contains(afsBold));
    EXPECT_TRUE(AttrAt(0, 2).Style.Contains(afsBold));
    EXPECT_FALSE(AttrAt(0, 4).Style.Contains(afsBold));
}

// The reader fills a 1 KB buffer and looks three bytes past a tag's "<" for a comment's start;
// what it puts back must come back wherever the buffer ends.
TEST_F(Html, TagsAcrossTheReadBufferEdgeLoseNothing) {
    const std::string head = "<html><head><style>p { color: red }", rest =
        "</style></head><body><p>Hello <b>bold</b> world</p><p>Second p&gt; line</p></body></html>";
    Read(head + rest);
    const std::string plain = Visible();
    ASSERT_EQ(plain, "Hello bold world|Second p> line");
    // The "<" of "</style>", then of "<b>", at each position near the first and second edges.
    for (const std::string& mark : {std::string("</style>"), std::string("<b>")})
        for (int edge : {1024, 2048})
            for (int at = edge - 6; at <= edge + 1; ++at) {
                const std::string page = head + rest;
                const size_t where = page.find(mark);
                // Blanks in the style sheet before "</style>" and between words before "<b>"
                // are both invisible.
                const size_t padAt = mark == "<b>" ? where - 1 : head.size() - 1;
                std::string padded = page;
                padded.insert(padAt, size_t(at) - where, ' ');
                ASSERT_EQ(padded.find(mark), size_t(at));
                Read(padded);
                EXPECT_EQ(Visible(), plain) << mark << " at " << at;
            }
}

// Pages as they are written today: HTML's named characters, UTF-8 text (said by a meta element
// or a byte-order mark) and scripts, whose content is never text.
TEST_F(Html, NamedCharactersUtf8PagesAndScripts) {
    const std::string want = "price \x80" "5 \x80" "6 it\x92s a\x97" "b";
    struct Case {
        std::string Html, Text;
    };
    const std::vector<Case> cases = {
        {"<p>price &#8364;5 &euro;6 it&rsquo;s a&mdash;b</p>", want},
        {"<html><head><meta charset=\"utf-8\"></head><body><p>price \xE2\x82\xAC" "5 &euro;6 it\xE2\x80\x99s "
         "a\xE2\x80\x94" "b</p></body></html>", want},
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"><p>caf\xC3\xA9</p>", "caf\xE9"},
        {"\xEF\xBB\xBF<p>caf\xC3\xA9 na\xC3\xAFve</p>", "caf\xE9 na\xEFve"},
        // Without a word of UTF-8 the bytes are cp1252 as always.
        {"<p>caf\xC3\xA9</p>", "caf\xC3\xA9"},
        // Characters cp1252 has no place for read as their numeric forms do: as written.
        {"<p>&#9731; &alpha; &bogus;</p>", "&#9731; &alpha; &bogus;"},
        {"<meta charset=utf-8><p>\xE2\x98\x83 \xCE\xB1 x</p>", "&#9731; &#945; x"},
        // A byte that is not UTF-8 in a UTF-8 page stays what it was.
        {"<meta charset=utf-8><p>a\xE9 b\xC3</p>", "a\xE9 b\xC3"},
        {"<p>&hellip;&bull;&trade;&ndash;&ldquo;x&rdquo;&lsquo;&sbquo;&bdquo;&dagger;&permil;&OElig;&scaron;&apos;</p>",
         "\x85\x95\x99\x96\x93x\x94\x91\x82\x84\x86\x89\x8C\x9A'"},
        {"<p>one</p><script type=\"text/javascript\">if (a<b && c>d) document.write(\"<p>no</p>\");</script>"
         "<p>two</p><SCRIPT>x = '</p>'</SCRIPT ><p>three</p>", "one|two|three"},
        {"<p>a <script>never ended", "a"},
    };
    for (const Case& c : cases) {
        Read(c.Html);
        EXPECT_EQ(Visible(), c.Text) << c.Html;
    }
    // The title of a UTF-8 page is decoded as well.
    Read("<meta charset=\"utf-8\"><title>Caf\xC3\xA9 &amp; more</title><p>x</p>");
    EXPECT_EQ(d.Header->Title, "Caf\xE9 & more");
}

TEST_F(Html, CrLfAndLfEndLinesAlike) {
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        const std::string e = eol;
        Read("<p>one" + e + "two</p>" + e + "<pre>a" + e + "  b" + e + "c</pre>");
        EXPECT_EQ(Visible(), "one two|a|  b|c") << (e == "\n" ? "LF" : e == "\r" ? "CR" : "CR LF");
        EXPECT_TRUE(d.ParagraphAt(2)->Flags & parPreformatted);
    }
}

TEST_F(Html, FontSizesColoursAndFaces) {
    d.WritingAttr.Size = 10;
    struct Case {
        const char* Size;
        int Points;
    };
    for (const Case& c : {Case{"+2", 14}, Case{"-1", 8}, Case{"1", 8}, Case{"7", 36}, Case{"9", 36}, Case{"+9", 36},
                          Case{"\"4\"", 14}, Case{"1a2", 36}}) {
        Read(std::string("<font size=") + c.Size + ">x</font>y");
        EXPECT_EQ(AttrAt(0, 0).Size, c.Points) << c.Size;
        EXPECT_EQ(AttrAt(0, 1).Size, 10) << c.Size;
    }
    Read("<font color=red face=courier>r</font><font color=\"#00ff00\" bgcolor=Red>g</font>");
    EXPECT_EQ(d.Header->FontNames[AttrAt(0, 0).Font], "Courier New");
    EXPECT_EQ(d.Header->Colors[AttrAt(0, 0).Color & 15], 0x0000FFu);
    EXPECT_EQ(d.Header->Colors[AttrAt(0, 1).Color & 15], 0x00FF00u);
    EXPECT_EQ(AttrAt(0, 1).Color >> 4, AttrAt(0, 0).Color & 15);  // red is stored once
}

TEST_F(Html, TablesGetTheColumnsOfTheirLongestRow) {
    Read("<table border=1><tr><th>a<td>b</tr><tr><td>c<td>d<td>e</tr></table>after");
    EXPECT_EQ(CellCount(), 6);  // the short row is filled with one empty cell
    EXPECT_EQ(Visible(), "|a|b||c|d|e|after");
    TParagraph* a = d.ParagraphAt(1);
    EXPECT_EQ(a->Alignment, uint8_t(TParAlign::paralLeft));
    EXPECT_EQ(TRtRTFText::FindParObjectTable(a)->CellWidth, 255 / 3);
    EXPECT_TRUE(a->Flags & parCellHasRight);
    EXPECT_FALSE(a->Flags & parCellHasLeft);
    EXPECT_FALSE(d.ParagraphAt(3)->Flags & parCellHasRight);
    EXPECT_TRUE(d.ParagraphAt(3)->Flags & parCellHasLeft);
    EXPECT_FALSE(d.ParagraphAt(7)->Flags & parIsCell);
    // Spans: a cell over two columns, a cell over two rows with its placeholder below.
    Read("<table><tr><td colspan=2>wide<td rowspan=2>tall<tr><td>x<td>y</table>");
    EXPECT_EQ(Visible(), "|wide|tall|x|y||");
    EXPECT_EQ(TRtRTFText::FindParObjectTable(d.ParagraphAt(1))->Span, 1);
    EXPECT_EQ(TRtRTFText::FindParObjectTable(d.ParagraphAt(2))->Span, 0x10);
    EXPECT_EQ(TRtRTFText::FindParObjectTable(d.ParagraphAt(5))->Span, 240);
    // Column counts stop at 50 and spans never run past the row.
    Read("<table><tr><td colspan=99>x<td colspan=7>y</tr><tr><td>z</table>");
    for (TParagraph* p = d.Paragraphs; p; p = p->Next) {
        if (TParObjectTable* t = TRtRTFText::FindParObjectTable(p)) {
            EXPECT_LE(t->CellStart + t->CellWidth, 255);
        }
    }
    std::string many = "<table><tr>";
    for (int i = 0; i < 80; ++i) many += "<td>c";
    Read(many + "</table>");
    EXPECT_EQ(CellCount(), 50);
}

TEST_F(Html, TablesAreWrittenAsTheyWereRead) {
    Read("<table><tr><td>a<td>b<tr><td>c<td>d</table>");
    const std::string body = Body();
    EXPECT_NE(body.find("<div align=\"center\">\r\n<table BORDER=\"0\" width = \"100%\"><tr><td width=\"50%\">a</td>\r\n"
                        "<td width=\"50%\">b</td>\r\n</tr>\r\n<tr><td width=\"50%\">c</td>\r\n<td width=\"50%\">d</td>\r\n"
                        "</tr>\r\n</table></div>\r\n"),
              std::string::npos)
        << body;
}

TEST_F(Html, ListsHeadingsAndRules) {
    Read("<h1>Title</h1><ul><li>one<li>two</ul><ol type=A><li>alpha</ol>end<hr>after");
    EXPECT_EQ(Visible(), "Title|one|two|alpha|end|\xA0|after");
    TParagraph* h = d.ParagraphAt(0);
    EXPECT_EQ(AttrAt(0, 0).Size, 22);
    EXPECT_EQ(h->Alignment, uint8_t(TParAlign::paralCenter));
    EXPECT_EQ(AttrAt(4, 0).Size, 10);  // the heading's size ended with it
    EXPECT_NE(d.ParagraphAt(1)->NumberStyle, 0);
    EXPECT_EQ(d.ParagraphAt(3)->NumberLevel, 2);  // the outline level numbered A, B, C
    EXPECT_EQ(d.ParagraphAt(5)->Border & (brdOn | brdTop), brdOn | brdTop);
    const std::string body = Body();
    for (const char* part : {"<H1 ALIGN=\"CENTER\">Title</H1>\r\n", "<ul><li>one</li>\r\n<li>two</li>\r\n",
                             "<ol TYPE=A><li>alpha</li>\r\n</ol>\r\n</ul>\r\n<p>end</p>\r\n<hr>"})
        EXPECT_NE(body.find(part), std::string::npos) << part << "\n" << body;
}

// A list item hangs: its number stands one step left of its text. Both indents are rounded
// down to the ruler's step of 90 twips, the negative first indent too.
TEST_F(Html, ListItemsHangByTheirRoundedIndents) {
    Read("<ol><li>one<ol><li>two</ol></ol>");
    EXPECT_EQ(Visible(), "one|two|");
    struct Row { int par; int16_t left, first; } rows[] = {{0, 540, -540}, {1, 1170, -630}};
    for (const Row& r : rows) {
        EXPECT_EQ(d.ParagraphAt(r.par)->IndentLeft, r.left) << r.par;
        EXPECT_EQ(d.ParagraphAt(r.par)->IndentFirst, r.first) << r.par;
    }
}

TEST_F(Html, CommentsBecomeNotesOrNothing) {
    d.HTMLStoreComment = int(TStoreHTMLComment::shcHiddenFootnote);
    Read("a<!-- note <!-- inner --> x -->b");
    EXPECT_EQ(Visible(), "ab");
    ASSERT_EQ(d.Footnotes.size(), 1u);
    EXPECT_EQ(d.Footnotes[0]->AltText, "<!-- note <!-- inner --> x --");
    EXPECT_NE(Body().find("a<!-- note <!- - inner - -> x -->b"), std::string::npos);
    // as a visible note: its mark "!" shows in the text
    d.HTMLStoreComment = int(TStoreHTMLComment::shcFootnote);
    Read("a<!-- c -->b");
    EXPECT_EQ(Visible(), "a!b");
    ASSERT_EQ(d.Footnotes.size(), 1u);
    EXPECT_EQ(d.Footnotes[0]->Kind, '!');
    EXPECT_EQ(d.Footnotes[0]->AltText, "<!-- c --");
    EXPECT_TRUE(AttrAt(0, 1).Style.Contains(afsIsFootnote));
    EXPECT_EQ(AttrAt(0, 1).ObjectId, d.Footnotes[0]->Id);
    d.HTMLStoreComment = int(TStoreHTMLComment::shcOFF);
    Read("a<!-- gone -->b");
    EXPECT_EQ(d.ParText(d.Paragraphs), "ab");
    EXPECT_TRUE(d.Footnotes.empty());
}

// A comment goes back with its text as read, without entities, and reading and writing it
// again and again gives the same page; only what would end it early is broken up.
TEST_F(Html, CommentsGoBackAsTheyWereRead) {
    d.HTMLStoreComment = int(TStoreHTMLComment::shcHiddenFootnote);
    struct Case { std::string page, written; } cases[] = {
        {"a<!-- x<y & \"q\" 'r' -->b", "a<!-- x<y & \"q\" 'r' -->b"},
        {"a<!-- <b>bold</b> -->b", "a<!-- <b>bold</b> -->b"},
        {"a<!--x-y--->b", "a<!--x-y- -->b"},
        {"a<!-->x -->b", "a<!-- >x -->b"},
    };
    for (const Case& c : cases) {
        Read(c.page);
        const std::string once = Body();
        EXPECT_NE(once.find(c.written), std::string::npos) << c.page << "\n" << once;
        Read(once);
        EXPECT_EQ(Body(), once) << c.page;
    }
    // A note's record holds the comment as read (without its last ">") or whole.
    for (const char* text : {"<!-- c --", "<!-- c -->"}) {
        d.Clear();
        Text({"a!b"});
        TRtFootnote* note = d.AddFootnote('!', 0, text);
        Format(0, 1, 1, [&](TAttr& a) { a.Style.Include(afsIsFootnote); a.ObjectId = int16_t(note->Id); });
        EXPECT_EQ(Body(), "<p>a<!-- c -->b</p>\r\n") << text;
    }
}

TEST_F(Html, DetectionAndTitle) {
    d.LoadFromString("<html><head><title>T &amp; U</title></head><body><p>x</p></body></html>", "AUTO");
    EXPECT_EQ(d.LastIOResult, 0);
    EXPECT_EQ(d.Header->Title, "T & U");
    EXPECT_EQ(Visible(), "x");
    EXPECT_NE(d.SaveToString("HTML").find("<title>T &amp; U</title>"), std::string::npos);
}

namespace {

// Stands in for the editor's form controls: keeps the tag it read and the text it took.
class TFormElement : public TRtObject {
public:
    using TRtObject::TRtObject;
    std::string ClassName() const override { return "TRtOMemo"; }
    bool ReadHTMLTag(const std::string& name, const std::string& tag) override {
        Tag = name + " " + tag;
        SetWidthTW(2880);
        return name == "textarea";
    }
    void ReadHTMLChar(char c, void*) override { Content += c; }
    bool HTMLTagContinues(const std::string& name) override { return name != "/textarea"; }
    std::string Tag, Content;
};

}  // namespace

TEST_F(Html, FormElementsBecomeObjectsOfTheirRegisteredClass) {
    RegisterClassOnce<TFormElement>("TRtOMemo");
    Read("Notes: <textarea rows=3>first <b>line</b></textarea> done <input type=text> <select><option>x</select>");
    // The text area became an object that took its content; input and select have no class here.
    ASSERT_EQ(d.TextObjects().size(), 1u);
    TTextObj* rec = d.TextObjects()[0].get();
    auto* memo = dynamic_cast<TFormElement*>(rec->Object);
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Tag, "textarea textarea rows=3");
    EXPECT_EQ(memo->Content, "first line");
    EXPECT_EQ(rec->Width, 2880);
    const std::string text = d.ParText(d.Paragraphs);
    ASSERT_GE(text.size(), 8u);
    EXPECT_EQ(text.substr(0, 8), std::string("Notes: \x01"));
    EXPECT_TRUE(AttrAt(0, 7).Style.Contains(afsIsObject));
    EXPECT_EQ(AttrAt(0, 7).ObjectId, int16_t(rec->Id));
    EXPECT_EQ(text.substr(8), " done x");
}

TEST_F(Html, PicturesAreAskedOfTheDocumentOrFoundBesideThePage) {
    testsupport::TempProgramFolder dir;
    fw::TBitmap picture(7, 5);
    picture.SaveToFile(dir.File("pic.bmp"));
    testsupport::WriteFile(dir.File("broken.bmp"), "BM not a bitmap");
    TRtHTMLReader reader;
    reader.Document = &d;
    reader.HTMLFilePath = dir.File("");
    std::unique_ptr<fw::TBitmap> b;
    reader.RequestBitmap(b, "pic.bmp");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Width(), 7);
    for (const char* name : {"missing.bmp", "broken.bmp"}) {
        reader.RequestBitmap(b, name);
        EXPECT_EQ(b, nullptr) << name;
    }
    // A name that leaves the page's folder is refused even when it names the same picture.
    std::string folder = dir.File("");
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    const std::string last = folder.substr(folder.find_last_of('/') + 1);
    for (const std::string& name : {dir.File("pic.bmp"), "../" + last + "/pic.bmp", std::string("x/../pic.bmp"),
                                    "..\\" + last + "\\pic.bmp"}) {
        reader.RequestBitmap(b, name);
        EXPECT_EQ(b, nullptr) << name;
    }
    reader.RequestBitmap(b, "./pic.bmp");
    EXPECT_NE(b, nullptr);
    std::vector<std::string> asked;
    d.OnHTMLBitmapRequest = [&](TRtRTFTextIo*, const std::string& name, std::unique_ptr<fw::TBitmap>& bitmap) {
        asked.push_back(name);
        bitmap = std::make_unique<fw::TBitmap>(3, 3);
    };
    reader.RequestBitmap(b, "pic.bmp");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Width(), 3);
    EXPECT_EQ(asked, std::vector<std::string>{"pic.bmp"});
    // A page background: loaded only when the document takes backgrounds, written back.
    d.OnHTMLBitmapRequest = nullptr;
    d.HTMLFilePath = dir.File("");
    Read("<body background=\"pic.bmp\">x");
    EXPECT_EQ(d.Background, nullptr);
    d.BackgroundLoadFromFile = true;
    Read("<body background=\"pic.bmp\">x");
    ASSERT_NE(d.Background, nullptr);
    EXPECT_EQ(d.Background->Width(), 7);
    EXPECT_NE(d.SaveToString("HTML").find("</HEAD>\r\n<BODY background=\"pic.bmp\">\r\n<p>x</p>"), std::string::npos);
}

TEST(HtmlRobustness, DamagedPagesReadAndWriteBack) {
    InitializeRichTextDocument();
    const std::string page =
        "<html><title>t</title><table border=1><tr><th>a<td rowspan=3 colspan=2>b</tr><tr><td colspan=9>c"
        "<table><tr><td>n</table></table><ol type=i><li>x<ol><li>y<ul><li>z</ul></ol></ol><!-- c <!-- d --> -->"
        "<a href=\"u.htm\" name=m>link</a>&#x41;&bogus;&eacute;<hr size=3><h2 align=right>h</h2><pre>p\r\nq\nr</pre>"
        "<font size=+9 color=#12 bgcolor=blue face=courier>f</font><h8>e</h8><small>s</small><br><p align=justify>j";
    uint32_t seed = 7;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    static const char pieces[] = "<>&;#=\"/ \r\n\t\x00\xA0x1";
    for (int round = 0; round < 1500; ++round) {
        std::string s = page;
        for (int k = int(next() % 6); k >= 0; --k) {
            const size_t at = next() % (s.size() + 1);
            switch (next() % 3) {
            case 0: s.insert(at, 1, pieces[next() % (sizeof pieces - 1)]); break;
            case 1: if (at < s.size()) s.erase(at, 1 + next() % 8); break;
            default: s.insert(at, s.substr(next() % s.size(), next() % 40)); break;
            }
        }
        TRtRTFTextIo d;
        ASSERT_NO_THROW(d.LoadFromString(s, "HTML")) << round;
        std::string html;
        ASSERT_NO_THROW(html = d.SaveToString("HTML")) << round;
        // What we wrote reads again.
        TRtRTFTextIo again;
        ASSERT_NO_THROW(again.LoadFromString(html, "HTML")) << round;
        EXPECT_EQ(again.LastIOResult, 0) << round;
    }
}
