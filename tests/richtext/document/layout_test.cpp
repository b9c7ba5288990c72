// Document-side layout with fixed metrics in twips: line spacing, cells of a row ending
// together, table repair, tab stops, justification, cell geometry and pages.
#include <gtest/gtest.h>

#include "doc_fixture.h"
#include "richtext/document/rt_object.h"
#include "richtext/document/text_io.h"

using namespace richtext;

namespace {

class Layout : public rttest::RtTest {
protected:
    void SetUp() override {
        RtTest::SetUp();
        d.Header->HorzRes = d.Header->VertRes = 1440;  // layout units are twips
        d.Header->RoundTabs = false;
        d.LayoutMetrics = &metrics;
    }
    // Appends a paragraph whose chunks (display lines) hold the given texts.
    TParagraph* Lines(const std::vector<std::string>& texts) {
        TParagraph* p = rttest::AddPar(d, texts[0]);
        TLine* l = p->FirstLine;
        for (size_t i = 1; i < texts.size(); ++i) {
            d.InsertLineAfter(l, 40);
            for (size_t k = 0; k < texts[i].size(); ++k) {
                l->Chars[k] = texts[i][k];
                l->Attrs[k] = d.WritingAttr;
            }
            l->Len = static_cast<uint16_t>(texts[i].size());
            l->Chars[l->Len] = 0;
        }
        return p;
    }
    TRtFixedMetrics metrics{100, 300, 240};
    TRtRTFTextIo d;
};

}  // namespace

TEST_F(Layout, LineSpacingSetsTheChunkHeights) {
    struct Case { int16_t between; bool multiple; int height; int16_t stored; };
    const Case cases[] = {{0, false, 300, 0},     {360, false, 360, 360}, {200, false, 300, 200},
                          {-200, false, 200, -200}, {-400, false, 400, -400}, {120, true, 300, 240},
                          {480, true, 600, 480}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.between);
        TParagraph* p = d.Paragraphs;
        rttest::AddPar(d, "one line");
        p->SpaceBetween = c.between;
        p->Flags = (p->Flags & ~parLineSpacingMultiple) | (c.multiple ? uint32_t(parLineSpacingMultiple) : 0u);
        p->Flags |= parChanged;
        d.Reformat(nullptr);
        EXPECT_EQ(p->FirstLine->Height, c.height);
        EXPECT_EQ(p->SpaceBetween, c.stored);
    }
}

TEST_F(Layout, SpacingBeforeAfterAndBordersAddToTheHeight) {
    TParagraph* p = Lines({"a", "b"});
    p->SpaceBefore = 120;
    p->SpaceAfter = 60;
    p->Border = brdOn | brdBox;
    p->BorderSpace = 2;  // points: 2 x 72 twips
    d.Reformat(nullptr);
    EXPECT_EQ(p->FirstLine->Height, 300 + 120 + 144);
    EXPECT_EQ(p->FirstLine->Base, 240 + 120 + 144);
    EXPECT_EQ(p->FirstLine->Next->Height, 300 + 60 + 144);
    EXPECT_EQ(p->FirstLine->Next->Top, p->FirstLine->Height);
    EXPECT_EQ(d.FormattedHeight(), 300 + 120 + 144 + 300 + 60 + 144 + 1);
}

TEST_F(Layout, CellsOfARowEndTogetherAndOneCellRowsBecomeParagraphs) {
    TParProps cells[2];
    cells[0].Text = "a";
    cells[1].Text = "x";
    TParagraph* last = d.LastParagraph();
    ASSERT_TRUE(d.AddTableRow(last, 2, cells));
    TParagraph* c1 = d.Paragraphs;
    TParagraph* c2 = c1->Next;
    ASSERT_TRUE(c2 && (c2->Flags & parCellHasLeft));
    TLine* l = c2->FirstLine;
    for (const char* t : {"y", "z"}) {
        d.InsertLineAfter(l, 8);
        l->Chars[0] = t[0];
        l->Attrs[0] = d.WritingAttr;
        l->Len = 1;
    }
    TParagraph* lone = rttest::AddPar(d, "lone cell");
    lone->Flags |= parIsCell;
    TParagraph* after = rttest::AddPar(d, "after");
    d.Reformat(nullptr);
    auto bottom = [](TParagraph* p) { TLine* e = TRtRTFText::LastChunk(p); return e->Top + e->Height; };
    EXPECT_EQ(bottom(c2), 900);
    EXPECT_EQ(bottom(c1), 900);
    EXPECT_EQ(c1->SpaceAfter, 600);
    EXPECT_EQ(c2->FirstLine->Top, c1->FirstLine->Top);
    EXPECT_FALSE(lone->Flags & parIsCell);
    EXPECT_EQ(lone->FirstLine->Top, 900);
    EXPECT_EQ(after->FirstLine->Top, 1200);
    // cell geometry: the text width between the margins in 1/255, less the inset
    const int32_t textW = d.Header->PageWidth() - d.Header->LeftMargin() - d.Header->RightMargin();
    const TParObjectTable* t1 = TRtRTFText::FindParObjectTable(c1);
    EXPECT_EQ(d.ParagraphLeft(c1, true), 0);
    EXPECT_EQ(d.ParagraphRight(c1, false), (t1->CellStart + t1->CellWidth) * textW / 255 - d.CellInset);
    EXPECT_EQ(d.ParagraphRight(after, false), textW);
}

TEST_F(Layout, ParagraphsThatStopBeingCellsLoseTheRowSpacing) {
    struct Case { uint32_t flags; bool stray; };
    // a cell whose neighbour is gone, a lone cell, stray neighbour flags without the cell flag
    const Case cases[] = {{parIsCell | parCellHasRight, false}, {parIsCell | parCellHasLeft, false},
                          {parIsCell, false}, {parCellHasRight, true}, {parCellHasLeft, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        TParagraph* p = Lines({"a", "b"});
        p->Flags |= c.flags;
        p->SpaceAfter = 600;  // left from evening out a row
        TParagraph* after = Lines({"next"});
        d.Reformat(nullptr);
        EXPECT_EQ(p->Flags & (parIsCell | parCellHasLeft | parCellHasRight), 0u);
        EXPECT_EQ(p->SpaceAfter, 0);
        EXPECT_EQ(after->FirstLine->Top, p->FirstLine->Top + 600);
    }
    // an ordinary paragraph keeps its spacing
    TParagraph* q = Lines({"c"});
    q->SpaceAfter = 120;
    d.Reformat(nullptr);
    EXPECT_EQ(q->SpaceAfter, 120);
}

TEST_F(Layout, TabStopsOfEachKind) {
    TParagraph* p = Lines({"\t12.5)"});
    struct Case { int kind; int32_t x; int32_t expect; };
    // "12.5)" is 500 wide; a decimal tab aligns before the ".", a centred one on the middle
    const Case cases[] = {{0, 1000, 3000}, {1, 1000, 2500}, {2, 1000, 2750}, {3, 1000, 2800}, {1, 2900, 2900}};  // the last one does not fit: it stays
    d.MeasureParagraphChars(p);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        d.Header->ClearTabTable();
        p->Tabs = 0;
        IncludeTab(p->Tabs, d.Header->AddTabStop(3000, c.kind));
        EXPECT_EQ(d.NextTabStop(p, p->FirstLine, 0, c.x), c.expect);
    }
    // a right tab at 3000 with "12" (200 wide) after it at x 1000: the text starts at 2800
    TParagraph* q = Lines({"\t12"});
    d.MeasureParagraphChars(q);
    d.Header->ClearTabTable();
    q->Tabs = 0;
    IncludeTab(q->Tabs, d.Header->AddTabStop(3000, 1));
    EXPECT_EQ(d.NextTabStop(q, q->FirstLine, 0, 1000), 2800);
    // no tab stops: the default width, and 0 without one
    q->Tabs = 0;
    d.Header->SetDefaultTabstop(720);
    EXPECT_EQ(d.NextTabStop(q, q->FirstLine, 0, 1000), 1440);
    d.Header->SetDefaultTabstop(0);
    EXPECT_EQ(d.NextTabStop(q, q->FirstLine, 0, 1000), 0);
    // a hanging indent acts as a tab stop on the first line
    q->IndentFirst = -500;
    q->IndentLeft = 1500;
    EXPECT_EQ(d.NextTabStop(q, q->FirstLine, 0, 200), 1500);
}

TEST_F(Layout, JustifiedLinesShareTheFreeWidth) {
    TParagraph* p = Lines({"ab cd ef ", "gh"});
    p->Alignment = uint8_t(TParAlign::paralBlock);
    d.MeasureParagraphChars(p);
    d.ComputeTabsAndJustify(p);
    const int32_t textW = d.Header->PageWidth() - d.Header->LeftMargin() - d.Header->RightMargin();
    // two blanks count (the trailing one does not); the free width is spread over them
    int32_t free = 200 + textW - 900;
    EXPECT_EQ(p->FirstLine->JustWidth, free / 2);
    EXPECT_EQ(p->FirstLine->JustExtra, free % 2);
    EXPECT_EQ(p->FirstLine->Next->JustWidth, 0);  // the last line is not stretched
}

TEST_F(Layout, PagesAndThePageCountInNormalLayout) {
    // 12960 twips between the margins hold 43 lines of 300
    for (int i = 0; i < 100; ++i) rttest::AddPar(d, "line " + std::to_string(i));
    auto* field = new TRtObjectField();
    field->FieldName = "NUMPAGES";
    d.AddTextObject(field);
    struct Case { uint8_t flags; };
    for (Case c : {Case{0}, Case{rtlfPages}}) {
        SCOPED_TRACE(int(c.flags));
        d.LayoutFlags = c.flags;
        d.Reformat(nullptr);
        EXPECT_EQ(d.LayoutPageCount(), 3);
        EXPECT_EQ(d.PageCount(), 3);
        EXPECT_EQ(field->StandardFieldText(), "3");
        TParagraph* p = nullptr;
        TLine* l = nullptr;
        d.FindPageStart(1, p, l);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(d.ParagraphText(p->ParNumber), "line 43");
        EXPECT_EQ(l->PageNumber, 1);
        EXPECT_EQ(TRtRTFText::LastChunk(d.LastParagraph())->PageNumber, 2);
    }
    // in page view the first page starts below half the gap, the top margin
    EXPECT_EQ(d.Paragraphs->FirstLine->GapAbove, d.Header->PageGap / 2 + d.Header->TopMargin());
}

TEST_F(Layout, HeaderSpaceAndTheFirstPage) {
    for (int i = 0; i < 60; ++i) rttest::AddPar(d, "x");
    TRtSpecialTextProperty* head = d.HeaderFooterFor(0, 1);
    std::unique_ptr<TParagraph> hp = d.NewParagraphAfter(nullptr, 8);
    hp->FirstLine->Chars[0] = 'H';
    hp->FirstLine->Attrs[0] = d.WritingAttr;
    hp->FirstLine->Len = 1;
    head->SetParagraphs(std::move(hp));
    d.Header->SetMarginHeader(2000);  // 2000 + 300 reaches 860 below the top margin
    struct Case { TRtPrintHeaderFooter mode; int firstPageLines; };
    const Case cases[] = {{TRtPrintHeaderFooter::rtrOnAllPages, 40}, {TRtPrintHeaderFooter::rtrNotOnFirstPage, 43},
                          {TRtPrintHeaderFooter::rtrNever, 43}, {TRtPrintHeaderFooter::rtrOnlyOnFirstPage, 40}};
    for (const Case& c : cases) {
        d.PrintHeaderFooter = c.mode;
        d.Reformat(nullptr);
        TParagraph* p = nullptr;
        TLine* l = nullptr;
        d.FindPageStart(1, p, l);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->ParNumber, c.firstPageLines) << int(c.mode);
    }
}

TEST_F(Layout, TextFlowsAroundParagraphObjects) {
    TParagraph* p = Lines({"one", "two", "three"});
    d.Reformat(nullptr);
    TTextObj* r = d.AddTextObject(new TRtObject());
    r->Anchor = 1;
    r->Paragraph = p->ParNumber;
    r->InUse = true;
    r->Width = 1000;
    r->Height = 400;  // covers the first two lines of 300
    struct Case { uint8_t wrap; int32_t relX; int32_t left; int32_t right; };
    const Case cases[] = {{1, 0, 1050, 100000}, {0, 100, 1150, 100000}, {0, 6000, 0, 5950}, {2, 200, 0, 150},
                          {3, 0, 0, 100000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.wrap) * 100000 + c.relX);
        r->Wrap = c.wrap;
        r->RelX = c.relX;
        int32_t left = -1, right = 100000;
        d.WrapAroundObjects(p, p->FirstLine->Top, 300, left, right);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
        // the third line lies below the object
        left = -1;
        right = 100000;
        d.WrapAroundObjects(p, p->FirstLine->Top + 600, 300, left, right);
        EXPECT_EQ(left, 0);
        EXPECT_EQ(right, 100000);
    }
}
