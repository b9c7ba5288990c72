#include "data/html_export.h"

#include <gtest/gtest.h>

#include "data/server_ports.h"
#include "data/test_model.h"

namespace html_export_test {

using namespace data;

TEST(HtmlExport, EvaluateExpression) {
    struct Case {
        const char* text;
        const char* result;
    };
    const Case cases[] = {
        {"$1,000 + 2", "1002"}, {"{Error} + 1", "N/A"}, {"1/0", "N/A"},     {"2 + * 3", "N/A"},
        {"[3]:@&*2", "6"},      {"  7 / 2 ", "3.5"},    {"unknown(1)", "N/A"}, {"", "N/A"}, {"10^5000", "N/A"},
    };
    for (const Case& c : cases) EXPECT_EQ(EvaluateExpression(c.text), c.result) << c.text;
    EXPECT_EQ(EvaluateExpressionText("2^10"), "1024");
    EXPECT_EQ(StripExpressionChars("$1,0@0:[x]&"), "100x");
}

TEST(HtmlExport, NumberPictures) {
    struct Case {
        const char* number;
        const char* picture;
        const char* result;
    };
    const Case cases[] = {
        {"1234.5", "#,##0.00", "1,234.50"},
        {"1234.567", "0.0", "1234.5"},
        {"2.5", "#", "2"},
        {"3.5", "#", "4"},
        {"99", "$#", "$99"},
        {"7", "0.000", "7.000"},
        {"-1234", "#,###", "-1,234"},
        {"-123", "#,###", "-123"},
        {"1234567", "#,##0", "1,234,567"},
        {"12.3", "None", "12.3"},
        {"12.3", "", "12.3"},
        {"abc", "#", "abc"},
        {"abc", "0.00", "abc.00"},
        {"  5", "#", "5"},
        {"1000000.129", "$#,##0.00", "$1,000,000.12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatByPicture(c.number, c.picture), c.result) << c.number << " " << c.picture;
}

TEST(HtmlExport, FontTagSizes) {
    struct Case {
        int points;
        char size;
    };
    const Case cases[] = {{8, '1'},  {9, '1'},  {10, '2'}, {11, '2'}, {12, '3'}, {13, '3'}, {14, '4'},
                          {17, '4'}, {18, '5'}, {23, '5'}, {24, '6'}, {35, '6'}, {36, '7'}, {72, '7'}};
    for (const Case& c : cases)
        EXPECT_EQ(HtmlFontTag("Arial", c.points, "x"), std::string("<font face=\"Arial,arial\" size=") + c.size + ">x</font>")
            << c.points;
}

TEST(HtmlExport, LineBreaks) {
    EXPECT_EQ(LineBreaksToHtml("one\r\ntwo\r\n"), "one<BR>two<BR>");
    EXPECT_EQ(LineBreaksToHtml("lone\ncr\r"), "lone\ncr\r");
    EXPECT_EQ(RemoveLineBreaks("a\r\nb"), "ab");
    EXPECT_EQ(TextToHtml("line 1\r\nline 2", nullptr, -1), "line 1<BR>line 2");
}

TEST(HtmlExport, ImagePathsBecomePlaceholders) {
    PostedImagePaths = {"/earlier.gif"};
    std::string html = "<p><IMG SRC=\"/pics/tree.gif\" width=3>text<IMG SRC=\"C:\\pics\\noext\"><img src=\"x.gif\">"
                       "<IMG SRC=\"unclosed.gif\"";
    EXPECT_EQ(RewriteImagePaths(html), 2);
    EXPECT_EQ(html, "<p><IMG SRC=\"$$FNAMEPATH$$2.gif\" width=3>text<IMG SRC=\"$$FNAMEPATH$$3\"><img src=\"x.gif\">"
                    "<IMG SRC=\"unclosed.gif\"");
    EXPECT_EQ(PostedImagePaths, (std::vector<std::string>{"/earlier.gif", "/pics/tree.gif", "C:\\pics\\noext"}));
    PostedImagePaths.clear();
}

TEST(HtmlExport, RichTextGoesThroughTheWordEditor) {
    std::string seen;
    UiPorts().RichTextToHtml = [&](const std::string& rtf) {
        seen = rtf;
        return std::string("<html><HEAD></HEAD><BODY><p>Bold</p>\r\n<P>Second</P></BODY></html>");
    };
    EXPECT_EQ(TextToHtml("{\\rtf1 Bold}", nullptr, -1), "Bold<BR>Second<BR>");
    EXPECT_EQ(seen, "{\\rtf1 Bold}");
    UiPorts().RichTextToHtml = [](const std::string&) { return std::string("<p>no body</p>"); };
    EXPECT_EQ(TextToHtml("{\\rtf1 x}", nullptr, -1), "no body<BR>");
    UiPorts() = TUiPorts{};
}

TEST(HtmlExport, RichTextWithoutTheWordEditorIsPostedAsItsText) {
    UiPorts() = TUiPorts{};
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "{\\*\\generator Writer 1.0;}{\\info{\\title Quiz}}\\pard\\f0\\fs20 Caf\\'e9 \\b bold\\b0\\par\r\n"
        "a\\{b\\}c\\\\d\\tab e\\line \\uc1\\u8364?5 \\ldblquote x\\rdblquote"
        "{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}{\\pict\\wmetafile8 0102}\\par}";
    EXPECT_EQ(RichTextToPlainText(rtf), "Caf\xe9 bold\r\na{b}c\\d e\r\n\x80" "5 \x93x\x94" "3\r\n");
    // Posted with its paragraphs as HTML line breaks, not as formatting codes.
    EXPECT_EQ(TextToHtml("{\\rtf1 one\\par two}", nullptr, -1), "one<BR>two");
    // Damaged texts end where they end.
    for (const char* damaged : {"{\\rtf1 \\", "{\\rtf1 \\'4", "{\\rtf1 }}}} x", "{\\rtf1 \\u", "{{{{{{{{"})
        EXPECT_NO_THROW(RichTextToPlainText(damaged)) << damaged;
    EXPECT_EQ(RichTextToPlainText("{\\rtf1 }}}} x"), " x");
}

TEST(HtmlExport, RandomValuesFillPlaceholders) {
    questionfields q;
    q.MRO1 = 1;
    q.MRO3 = 2;
    q.SetVariableCount(2);
    q.MRO4A_ = {1, 2};
    q.MRO6F_ = {"", "0.00"};
    q.MRO4E_ = {3, 4.5, 7, 8.125};
    EXPECT_EQ(ExpandRandomValues("<RNUM 1> + <RNUM2> = <RNUM 9>", q, 1), "3 + 4.50 = <RNUM 9>");
    EXPECT_EQ(ExpandRandomValues("<RNUM 1> + <RNUM2>", q, 2), "7 + 8.12");
    EXPECT_EQ(ExpandRandomValues("<RNUM 1>", q, 3), "<RNUM 1>");
    EXPECT_EQ(TextToHtml("<RNUM 1>\r\nx", &q, 2), "7<BR>x");
}

// Values are stored version-major: with three variables, version 2's second variable is the
// fifth value.
TEST(HtmlExport, RandomValuesOfVersionsFormulasAndAnswers) {
    questionfields q;
    q.MRO1 = 1;
    q.MRO3 = 2;
    q.SetVariableCount(3);
    q.MRO4A_ = {1, 2, 3};
    q.MRO4E_ = {1, 2, 3, 4, 5, 6};
    q.QRANS_ = {"10", "12.5"};
    q.MRO2a = "0.00";
    struct Row {
        const char* text;
        int version;
        const char* expected;
    } rows[] = {
        {"<RNUM2>", 2, "5"},
        {"<RNUM 3>-<RNUM1>", 1, "3-1"},
        {"<RNUM7>", 2, "<RNUM7>"},
        {"a <RNUM2 and no close", 2, "a <RNUM2 and no close"},
        {"<ANSWER>", 2, "12.50"},
        {"<BADANSWER>", 2, "<BADANSWER>"},
        {"<RNUM2>", 0, "<RNUM2>"},
    };
    for (const Row& r : rows) EXPECT_EQ(ExpandRandomValues(r.text, q, r.version), r.expected) << r.text;
    // Variable 7 exists but version 2 has no value for it.
    q.SetVariableCount(4);
    q.MRO4A_ = {1, 2, 3, 7};
    EXPECT_EQ(ExpandRandomValues("x=<RNUM7>", q, 2), "x=N/A");
    // A formula is expanded and evaluated; formulas naming each other stop.
    q.MRO6G_[3] = "<RNUM1>*10+<RNUM2>";
    EXPECT_EQ(ExpandRandomValues("<RNUM7>", q, 2), "56");  // 5 * 10 + 6 with four variables
    // Cyclic formulas end at the nesting limit with some value, and the limit is not left used up.
    q.MRO6G_[0] = "<RNUM7>+1";
    EXPECT_FALSE(ExpandRandomValues("<RNUM1>", q, 2).empty());
    q.MRO6G_[0].clear();
    EXPECT_EQ(ExpandRandomValues("<RNUM7>", q, 2), "56");  // 5 * 10 + 6 with four variables
    q.MRO6F_[1] = "None";
    EXPECT_EQ(ExpandRandomValues("<RNUM2>", q, 1), "2");
    // The answer without a picture ("None" or none chosen) is the stored answer as it is; a
    // version without a stored answer gives nothing.
    for (const char* picture : {"None", ""}) {
        q.MRO2a = picture;
        EXPECT_EQ(ExpandRandomValues("=<ANSWER>", q, 2), "=12.5") << picture;
    }
    q.QRANS_ = {"10"};
    EXPECT_EQ(ExpandRandomValues("=<ANSWER>", q, 2), "=");
}
}  // namespace html_export_test
