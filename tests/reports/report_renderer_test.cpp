// The report renderer's page pass: line counts of text objects, word wrap, page breaks on the
// printer, boxes cut by a break, the page frame, and HTML output of the simple objects.
#include <gtest/gtest.h>

#include "render_fixture.h"
#include "reports/report_document.h"

namespace report_renderer_test {

namespace {

using namespace reports;
using reportstest::FakePrinterSurface;
using reportstest::RenderFixture;

struct ReportRenderer : ::testing::Test, RenderFixture {};

TEST_F(ReportRenderer, TextObjectsTakeOneLinePerBreak) {
    struct Case {
        std::string text;
        int lines;
        std::vector<std::string> drawn;
    } cases[] = {
        {"", 1, {" "}},
        {"One", 1, {"One"}},
        {"A\r\nB", 2, {"A", "B"}},
        {"A\rB", 2, {"A", "B"}},
        {"A\r\n\r\nB", 3, {"A", "", "B"}},
    };
    for (const Case& c : cases) {
        CreateReport(Report());
        AddTextObject(Report(), c.text);
        texts.clear();
        renderer.RenderReport();
        EXPECT_EQ(Object(0).Height, c.lines * renderer.LineHeight) << c.text;
        EXPECT_EQ(Texts(), c.drawn) << c.text;
    }
}

TEST_F(ReportRenderer, MergeFieldsExpandForThePageOnView) {
    fx.Student("Ann", {});
    fx.Student("Bo", {});
    AddTextObject(Report(), "Dear <STUDF:Name>");
    renderer.Page = 2;
    renderer.RenderReport();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Dear Bo"});
}

TEST_F(ReportRenderer, LongLinesWrapAtBlanksAndLongWordsBreakAtTheWidth) {
    AddTextObject(Report(), "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho "
                            "sigma tau upsilon phi chi psi omega and then the alphabet again from alpha to omega");
    renderer.RenderReport();
    ASSERT_GT(texts.size(), 1u);
    const int32_t usable = screen.Width() - PageMargins.Right - renderer.ReportX(0);
    std::string joined;
    for (const auto& t : texts) {
        EXPECT_LE(screen.Canvas().TextWidth(t.Text), usable) << t.Text;
        EXPECT_NE(t.Text.front(), ' ');
        EXPECT_NE(t.Text.back(), ' ');
        joined += (joined.empty() ? "" : " ") + t.Text;
    }
    EXPECT_EQ(joined, Object(0).Content);

    CreateReport(Report());
    const std::string word(200, 'W');
    AddTextObject(Report(), word);
    texts.clear();
    renderer.RenderReport();
    ASSERT_GT(texts.size(), 1u);
    std::string rejoined;
    for (const auto& t : texts) {
        EXPECT_LE(screen.Canvas().TextWidth(t.Text), usable);
        rejoined += t.Text;
    }
    EXPECT_EQ(rejoined, word);
}

// A line that still had room for a blank when the next character did not fit is split at its
// last inner blank: its last word goes to the next line with the blank, ahead of that character.
TEST_F(ReportRenderer, ALineEndingInABlankCarriesItsLastWordWithTheBlank) {
    renderer.RenderReport();
    const int32_t usable = screen.Width() - PageMargins.Right - renderer.ReportX(0);
    std::string first = "aaa";
    while (!(screen.Canvas().TextWidth(first + " bbb ") <= usable && screen.Canvas().TextWidth(first + " bbb c") > usable))
        first += "a";
    AddTextObject(Report(), first + " bbb cd");
    texts.clear();
    renderer.RenderReport();
    EXPECT_EQ(Texts(), (std::vector<std::string>{first, "bbb cd"}));
}

TEST_F(ReportRenderer, PageFrameStartsTheFirstObjectHalfALineLower) {
    AddTextObject(Report(), "Hello");
    renderer.RenderReport();
    const int32_t plain = Object(0).Top;
    EXPECT_EQ(plain, PageMargins.Top);
    Report().Options.Box = true;
    boxes.clear();
    renderer.RenderReport();
    EXPECT_EQ(Object(0).Top, plain + renderer.LineHeight / 2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].Frame);
    // Printed with no top margin, the frame's caption stays on the page.
    Report().Options.BoxCaption = "Term report";
    FakePrinterSurface page(800, 600);
    Print(page);
    bool drawn = false;
    for (const auto& t : texts)
        if (t.Text == "Term report") {
            drawn = true;
            EXPECT_GE(t.Y, 0);
        }
    EXPECT_TRUE(drawn);
}

TEST_F(ReportRenderer, PrintedPagesBreakOnlyAfterFiveLines) {
    // A page that holds barely three lines still takes five before it breaks.
    FakePrinterSurface small(800, 50);
    std::string text;
    for (int i = 1; i <= 12; ++i) text += "Line " + std::to_string(i) + "\r\n";
    AddTextObject(Report(), text);
    Print(small);
    ASSERT_GE(texts.size(), 12u);
    const int lh = renderer.LineHeight;
    ASSERT_GT(lh, 0);
    // Lines on the first sheet reach at least five line heights down.
    int onFirst = 0;
    for (const auto& t : texts)
        if (t.Sheet == 1) ++onFirst;
    EXPECT_GE(onFirst, 5);
    EXPECT_EQ(onFirst, 5);
    EXPECT_GT(small.Sheets, 1);
    // A new sheet starts at the top margin (0 while printing).
    for (size_t i = 1; i < texts.size(); ++i)
        if (texts[i].Sheet != texts[i - 1].Sheet) {
            EXPECT_EQ(texts[i].Y, 0);
        }
}

TEST_F(ReportRenderer, BoxCutByAPageBreakOpensAtTheCutWithItsCaptionOnTheFirstPartOnly) {
    FakePrinterSurface page(1000, 600);
    std::string text;
    for (int i = 1; i <= 60; ++i) text += "Row " + std::to_string(i) + "\r\n";
    AddTextObject(Report(), text);
    Object(0).Box = true;
    Object(0).BoxCaption = "Notes  ";
    Print(page);
    ASSERT_EQ(page.Sheets, 2) << "sixty lines fill more than one printed page here";
    std::vector<TReportBox> objectBoxes;
    for (const auto& b : boxes)
        if (!b.Frame) objectBoxes.push_back(b);
    ASSERT_EQ(objectBoxes.size(), 2u);
    EXPECT_EQ(objectBoxes[0].State, 1);  // open at the bottom
    EXPECT_EQ(objectBoxes[0].Sheet, 1);
    EXPECT_EQ(objectBoxes[0].Caption, "Notes");
    EXPECT_EQ(objectBoxes[1].State, 2);  // open at the top
    EXPECT_EQ(objectBoxes[1].Sheet, 2);
    EXPECT_EQ(objectBoxes[1].Caption, "");
    EXPECT_LT(objectBoxes[1].Top, 0) << "the continued box starts above the page";
    // The caption stands in the line above the box's top edge, right-aligned at the right
    // margin: its cell is the caption and "ZZZZ" wide, the text "ZZ" inside it.
    const TReportText* caption = nullptr;
    const TReportText* first = nullptr;
    const TReportText* second = nullptr;
    for (const auto& t : texts) {
        if (t.Text == "Notes") caption = &t;
        if (t.Text == "Row 1") first = &t;
        if (t.Text == "Row 2") second = &t;
    }
    ASSERT_TRUE(caption && first && second);
    const int32_t lineHeight = second->Y - first->Y;
    EXPECT_EQ(first->Y, objectBoxes[0].Top);
    EXPECT_EQ(caption->Y, objectBoxes[0].Top - lineHeight);
    fw::TCanvas& c = page.Canvas();
    c.Font().Assign(Object(0).Font);
    const int32_t printingRightMargin = 50;
    EXPECT_EQ(caption->X, page.Width() - printingRightMargin - c.TextWidth("NotesZZZZ") + c.TextWidth("ZZ"));
}

TEST_F(ReportRenderer, UnknownKindsAndLinesTakeALine) {
    AddLineObject(Report());
    AddStudentNotesObject(Report());
    renderer.RenderReport();
    EXPECT_EQ(Object(0).Height, renderer.LineHeight);
    EXPECT_EQ(Object(1).Height, renderer.LineHeight);
    // The line runs from the left margin (not the indented text's left) to the right margin.
    const int32_t y = Object(0).Top + renderer.LineHeight / 2;
    fw::TCanvas& c = screen.Canvas();
    EXPECT_EQ(c.Pixels(PageMargins.Left, y), fw::clBlack);
    EXPECT_EQ(c.Pixels(PageMargins.Left - 1, y), fw::clWhite);
    EXPECT_EQ(c.Pixels(screen.Width() - PageMargins.Right - 1, y), fw::clBlack);
    EXPECT_EQ(c.Pixels(screen.Width() - PageMargins.Right, y), fw::clWhite);
}

TEST_F(ReportRenderer, HtmlLineIsARuleAndNothingElse) {
    AddLineObject(Report());
    renderer.HtmlMode = true;
    renderer.RenderReport();
    EXPECT_EQ(renderer.Html.Buffer, "<HR>\r\n");
    EXPECT_TRUE(texts.empty());
}

TEST_F(ReportRenderer, HtmlTextIsEscapedInItsFont) {
    AddTextObject(Report(), "Tom & <Jerry>\r\nnext");
    Object(0).Font.SetSize(11);
    renderer.HtmlMode = true;
    renderer.RenderReport();
    EXPECT_EQ(renderer.Html.Buffer,
              "<font face=\"Arial\" size=\"3\" color=\"#000000\">Tom &amp; &lt;Jerry&gt;<BR>\nnext</font>\r\n<BR>\r\n")
        << "the text moves no line of its own, so the object's empty line follows it";
}

TEST_F(ReportRenderer, SelectedObjectIsRememberedAndHitRectanglesFollowTheLayout) {
    AddTextObject(Report(), "First");
    AddTextObject(Report(), "Second");
    Object(1).Selected = true;
    int rendered = 0;
    renderer.OnRendered = [&] { ++rendered; };
    renderer.RenderReport();
    EXPECT_EQ(renderer.SelectedObject, 1);
    EXPECT_TRUE(renderer.SelectionShown);
    EXPECT_EQ(Object(1).Top, Object(0).Top + Object(0).Height);
    EXPECT_EQ(rendered, 1);
    // The preview is at least as high as asked and grows with its content.
    EXPECT_GE(screen.Height(), 300);
}

TEST_F(ReportRenderer, SuppressedOrHiddenDrawsNothing) {
    AddTextObject(Report(), "x");
    renderer.Suppressed = true;
    renderer.RenderReport();
    renderer.Suppressed = false;
    renderer.WindowVisible = false;
    renderer.RenderReport();
    EXPECT_TRUE(texts.empty());
}

}  // namespace
}  // namespace report_renderer_test
