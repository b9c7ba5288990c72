// Document-side layout with fixed metrics in twips: line spacing, cells of a row ending
// together, table repair, tab stops, justification, cell geometry and pages.
#include <gtest/gtest.h>

#include "doc_fixture.h"
#include "richtext/document/rt_object.h"
#include "richtext/document/text_io.h"
#include "framework/core/pascal.h"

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

// Page n (counted from 0) takes the even pages' header when n is odd: with a header for even
// pages alone (860 twips below the top margin) only the second page loses three lines.
TEST_F(Layout, OddNumberedPagesTakeTheEvenPageHeader) {
    for (int i = 0; i < 150; ++i) rttest::AddPar(d, "x");
    TRtSpecialTextProperty* head = d.HeaderFooterFor(2, 1);
    std::unique_ptr<TParagraph> hp = d.NewParagraphAfter(nullptr, 8);
    hp->FirstLine->Chars[0] = 'H';
    hp->FirstLine->Attrs[0] = d.WritingAttr;
    hp->FirstLine->Len = 1;
    head->SetParagraphs(std::move(hp));
    d.Header->SetMarginHeader(2000);
    d.Reformat(nullptr);
    std::vector<int> starts;
    for (int page = 1; page <= 3; ++page) {
        TParagraph* p = nullptr;
        TLine* l = nullptr;
        d.FindPageStart(page, p, l);
        ASSERT_NE(p, nullptr);
        starts.push_back(p->ParNumber);
    }
    EXPECT_EQ(starts, (std::vector<int>{43, 83, 126}));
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

TEST_F(Layout, HiddenBandAndEmptyLines) {
    TParagraph* p = Lines({"abc"});
    d.MeasureParagraphChars(p);
    p->Flags |= parHidden;
    EXPECT_TRUE(d.MeasureChunk(p, p->FirstLine));
    EXPECT_EQ(p->FirstLine->Height, 0);
    p->Flags &= ~parHidden;
    p->Flags |= parBandStart;
    d.MeasureChunk(p, p->FirstLine);
    EXPECT_EQ(p->FirstLine->Height, 283);
    EXPECT_EQ(p->FirstLine->Base, 283);
    TParagraph* e = rttest::AddPar(d, "");
    e->ParAttr = d.WritingAttr;
    e->ParAttr.Size = 12;
    EXPECT_TRUE(d.MeasureChunk(e, e->FirstLine));
    EXPECT_EQ(e->FirstLine->Height, 300);
    e->ParAttr.Size = 0;
    e->Flags |= parIsCell;
    d.MeasureChunk(e, e->FirstLine);
    EXPECT_EQ(e->FirstLine->Height, 16);
    d.EmptyCellLineHeight = -5;
    d.MeasureChunk(e, e->FirstLine);
    EXPECT_EQ(e->FirstLine->Height, 16);
}

TEST_F(Layout, StoredLineHeightsCarryTheirFraction) {
    d.Header->VertRes = 96;
    d.StoredLineHeights = true;
    TParagraph* p = Lines({"a", "b"});
    d.MeasureParagraphChars(p);
    p->FirstLine->StoredHeight = 250;
    p->FirstLine->Next->StoredHeight = 250;
    d.MeasureChunk(p, p->FirstLine);
    EXPECT_EQ(p->FirstLine->Height, 16);
    EXPECT_EQ(p->FirstLine->HeightCarry, 667);
    d.MeasureChunk(p, p->FirstLine->Next);
    EXPECT_EQ(p->FirstLine->Next->Height, 17);
    EXPECT_EQ(p->FirstLine->Next->HeightCarry, 334);
    TParagraph* q = Lines({"c"});
    d.MeasureParagraphChars(q);
    q->FirstLine->StoredHeight = 250;
    d.MeasureChunk(q, q->FirstLine);  // carry from the previous paragraph's last chunk
    EXPECT_EQ(q->FirstLine->Height, 17);
}

TEST_F(Layout, ABoxRunningOnHasNoInnerBorderSpace) {
    TParagraph* a = Lines({"a"});
    TParagraph* b = Lines({"b"});
    for (TParagraph* p : {a, b}) { p->Border = brdOn | brdBox; p->BorderSpace = 1; }
    d.Reformat(nullptr);
    EXPECT_EQ(a->FirstLine->Height, 300 + 72);
    EXPECT_EQ(b->FirstLine->Height, 300 + 72);
    EXPECT_EQ(b->FirstLine->Base, 240);
    a->Border |= brdBlockEnd;
    a->Flags |= parChanged; b->Flags |= parChanged;
    d.Reformat(nullptr);
    EXPECT_EQ(a->FirstLine->Height, 300 + 144);
    EXPECT_EQ(b->FirstLine->Height, 300 + 144);
}

TEST_F(Layout, CentredLinesMoveTheirBaseByHalfTheChange) {
    d.ViewOptions.Include(rtCenterLinesVertically);
    TParagraph* p = Lines({"a"});
    int32_t h = 300, b = 240;
    p->SpaceBetween = 400;
    EXPECT_EQ(d.LineSpacing(p, h, b), 100);
    EXPECT_EQ(h, 400);
    EXPECT_EQ(b, 290);
    h = 300; b = 240;
    p->SpaceBetween = -200;
    EXPECT_EQ(d.LineSpacing(p, h, b), -100);
    EXPECT_EQ(b, 190);
}

TEST_F(Layout, JustificationStartsAfterTheLastTab) {
    TParagraph* p = Lines({"x y\tc d", "ab cd ef"});
    p->Alignment = uint8_t(TParAlign::paralBlock);
    d.Header->SetDefaultTabstop(1000);
    d.MeasureParagraphChars(p);
    d.ComputeTabsAndJustify(p);
    EXPECT_EQ(p->FirstLine->JustFirst, 4);
    EXPECT_GT(p->FirstLine->JustWidth, 0);
    EXPECT_EQ(p->FirstLine->Next->JustWidth, 0);
    p->Flags |= 0x10;
    d.ComputeTabsAndJustify(p);
    EXPECT_GT(p->FirstLine->Next->JustWidth, 0);
    // tab width: next stop after x=300 is 1000
    EXPECT_EQ(p->FirstLine->Attrs[3].Width, 700);
}

TEST_F(Layout, HangingIndentStopOnlyForTheFirstTab) {
    TParagraph* q = Lines({"\ta\tb"});
    d.MeasureParagraphChars(q);
    q->IndentFirst = -500;
    q->IndentLeft = 1500;
    d.Header->SetDefaultTabstop(720);
    EXPECT_EQ(d.NextTabStop(q, q->FirstLine, 0, 200), 1500);
    EXPECT_EQ(d.LastTabKind, 0);
    EXPECT_EQ(d.NextTabStop(q, q->FirstLine, 2, 200), 720);  // a tab before index 2
    EXPECT_EQ(d.NextTabStop(q, q->FirstLine, 0, 1600), 2160);  // not beyond x
    IncludeTab(q->Tabs, d.Header->AddTabStop(1200, 1));
    EXPECT_EQ(d.NextTabStop(q, q->FirstLine, 2, 200), 1100);
    EXPECT_EQ(d.LastTabKind, 1);
}

TEST_F(Layout, TabBeyondTheRightEdgeDoesNotMove) {
    TParagraph* q = Lines({"\tab"});
    d.MeasureParagraphChars(q);
    const int32_t right = d.ParagraphRight(q, true);
    IncludeTab(q->Tabs, d.Header->AddTabStop(right + 100, 0));
    EXPECT_EQ(d.NextTabStop(q, q->FirstLine, 0, 300), 300);
}

TEST_F(Layout, IndentsBordersFirstTabAndShading) {
    TParagraph* p = Lines({"a", "b"});
    p->IndentLeft = 200; p->IndentFirst = 100; p->IndentRight = 300;
    EXPECT_EQ(d.LeftIndentPixels(p, p->FirstLine), 300);
    EXPECT_EQ(d.LeftIndentPixels(p, p->FirstLine->Next), 200);
    EXPECT_EQ(d.LeftIndentPixels(p, nullptr), 200);
    EXPECT_EQ(d.RightIndentPixels(p), 300);
    d.PaintMode |= rtpmNoIndents;
    EXPECT_EQ(d.LeftIndentPixels(p, p->FirstLine), 0);
    EXPECT_EQ(d.ParagraphLeft(p, false), 0);
    EXPECT_EQ(d.ParagraphRight(p, false), INT32_MAX);
    d.PaintMode = 0;
    d.TextLeft = 50;
    p->Border = brdOn; p->BorderSpace = 2;
    EXPECT_EQ(d.ParagraphLeft(p, false), 50 + 144);
    EXPECT_EQ(d.ParagraphLeft(p, true), 50);
    // first tab in position order, free device positions skipped
    d.Header->ClearTabTable();
    IncludeTab(p->Tabs, d.Header->AddTabStop(3000, 0));
    IncludeTab(p->Tabs, d.Header->AddTabStop(2000, 0));
    d.Header->UpdateTabMetrics();
    EXPECT_EQ(d.FirstTabPosition(p), 2000);
    d.Header->Colors[2] = 0x00204060;
    EXPECT_EQ(d.ShadedColor(2, 50), (255u - fw::MulDiv(50, 255 - 0x60, 100)) | ((255u - fw::MulDiv(50, 255 - 0x40, 100)) << 8) |
                                    ((255u - fw::MulDiv(50, 255 - 0x20, 100)) << 16));
}

TEST_F(Layout, RenumberingFollowsLevelsAndStyles) {
    TParagraph* a = Lines({"a"}); a->NumberStyle = 1;
    TParagraph* b = Lines({"b"}); b->NumberStyle = 1;
    TParagraph* e = Lines({""}); e->NumberStyle = 1;  // empty: not counted
    TParagraph* c = Lines({"c"}); c->NumberStyle = 2;  // another style at the same level: restart
    TParagraph* o1 = Lines({"o"}); o1->NumberLevel = 2; o1->Flags |= parOutline;
    TParagraph* o2 = Lines({"p"}); o2->NumberLevel = 2;
    TParagraph* up = Lines({"q"}); up->NumberLevel = 1;
    TParagraph* dn = Lines({"r"}); dn->NumberLevel = 2;
    TParagraph* plain = Lines({"s"});
    TParagraph* again = Lines({"t"}); again->NumberLevel = 2;
    d.RenumberParagraphs();
    EXPECT_EQ(a->Number, 1); EXPECT_EQ(b->Number, 2); EXPECT_EQ(e->Number, 2);
    EXPECT_EQ(c->Number, 1);
    EXPECT_EQ(o1->Number, 1); EXPECT_EQ(o2->Number, 2);
    EXPECT_EQ(up->Number, 1); EXPECT_EQ(dn->Number, 1);
    (void)plain;
    EXPECT_EQ(again->Number, 3);
}

TEST_F(Layout, KeptParagraphMovesToTheNextPageWhole) {
    TParagraph* first = Lines({"a"});
    first->Flags |= parPageBreak;
    d.LayoutLock = true;
    EXPECT_EQ(d.Reformat(nullptr), 0);
    d.LayoutLock = false;
    d.Reformat(nullptr);
    EXPECT_EQ(d.Paragraphs->Flags & parPageBreak, 0u);
    EXPECT_EQ(d.ParagraphTop(0), 0);
    for (int i = 0; i < 41; ++i) Lines({"x"});
    TParagraph* kept = Lines({"k1", "k2", "k3"});
    kept->Flags |= parKeep;
    d.Reformat(nullptr);
    EXPECT_NE(kept->FirstLine->Flags & linePageBreak, 0);
    EXPECT_EQ(kept->FirstLine->PageNumber, 1);
    EXPECT_EQ(d.ParagraphTop(kept->ParNumber), kept->FirstLine->Top);
    d.CurPar = kept; d.CurLine = kept->FirstLine->Next; d.CurPos = 0;
    EXPECT_EQ(d.CursorPage(), 1);
}

TEST_F(Layout, MeasuredPagesAndThePageGap) {
    for (int i = 0; i < 10; ++i) Lines({"x"});
    int asked = 0;
    d.OnMeasurePage = [&](TRtRTFTextIo*, int, int32_t& h, int32_t& t, int32_t& b) { ++asked; h = 1200; t = 0; b = 0; };
    d.LayoutFlags = rtlfPageGap;
    d.Reformat(nullptr);
    EXPECT_GT(asked, 1);
    TParagraph* p = nullptr; TLine* l = nullptr;
    d.FindPageStart(1, p, l);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ParNumber, 4);
    TLine* lastOfPage0 = d.ParagraphAt(3)->FirstLine;
    EXPECT_EQ(lastOfPage0->GapBelow, d.Header->PageGap);
    EXPECT_EQ(l->Top, 1200 + d.Header->PageGap);
}

TEST_F(Layout, LineHeightIgnoresBlanksAndHiddenCharacters) {
    TParagraph* p = Lines({"ab c"});
    d.MeasureParagraphChars(p);
    TAttr* a = p->FirstLine->Attrs;
    a[0].Height = 300; a[0].Base = 240;
    a[1].Height = 400; a[1].Base = 250;
    a[2].Height = 2000; a[2].Base = 100;  // blank
    a[3].Height = 1000; a[3].Base = 10; a[3].Style.Include(afsHidden);
    d.MeasureChunk(p, p->FirstLine);
    EXPECT_EQ(p->FirstLine->Height, 400);
    EXPECT_EQ(p->FirstLine->Base, 250);
    TParagraph* q = Lines({"   "});
    d.MeasureParagraphChars(q);
    for (int i = 0; i < 3; ++i) q->FirstLine->Attrs[i].Height = 999;
    d.MeasureChunk(q, q->FirstLine);
    EXPECT_EQ(q->FirstLine->Height, 300);
    q->SpaceBefore = -1000;
    d.MeasureChunk(q, q->FirstLine);
    EXPECT_EQ(q->FirstLine->Height, 0);
    EXPECT_EQ(q->FirstLine->Base, 0);
}

TEST_F(Layout, ShadedDeskGapsAroundEachPage) {
    // pages of 1400 twips with margins of 100: 1200 hold four lines
    d.OnMeasurePage = [](TRtRTFTextIo*, int, int32_t& h, int32_t& t, int32_t& b) { h = 1400; t = 100; b = 100; };
    for (int i = 0; i < 6; ++i) rttest::AddPar(d, "x");  // 4 lines of 300 per page (1200 available)
    d.LayoutFlags = rtlfShadedDesk | rtlfPages;
    const int32_t half = d.Header->PageGap / 2;
    int32_t bottom = d.Reformat(nullptr);
    TParagraph* p4 = d.ParagraphAt(4);
    TParagraph* p3 = d.ParagraphAt(3);
    EXPECT_EQ(d.Paragraphs->FirstLine->GapAbove, half + 100);
    EXPECT_EQ(p3->FirstLine->GapBelow, 100 + 1200 + half - 1200);
    EXPECT_NE(p4->FirstLine->Flags & linePageBreak, 0);
    EXPECT_EQ(p4->FirstLine->GapAbove, half + 100);
    EXPECT_EQ(p4->FirstLine->PageNumber, 1);
    // tops include the gaps above them
    EXPECT_EQ(p4->FirstLine->Top, 1200 + (half + 100) + (100 + half) + (half + 100));
    TLine* last = TRtRTFText::LastChunk(d.LastParagraph());
    EXPECT_EQ(bottom, last->Top + last->Height + last->GapAbove + last->GapBelow);
    EXPECT_EQ(last->GapBelow, 100 + 1200 + half - 600);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(d.ParagraphAt(i)->ParNumber, i);
}

TEST_F(Layout, ObjectCharactersArePlacedWithTheirLine) {
    rttest::AddPar(d, "a");
    TParagraph* p = rttest::AddPar(d, "b");
    p->SpaceBefore = 50;
    TTextObj* r = d.AddTextObject(nullptr);
    TAttr a = d.WritingAttr;
    a.Style.Include(afsIsObject);
    a.ObjectId = static_cast<int16_t>(r->Id);
    d.InsertTextInParagraph(p, 0, &a, "\x01");
    r->InUse = false;
    d.Reformat(nullptr);
    EXPECT_TRUE(r->InUse);
    EXPECT_EQ(r->Y, p->FirstLine->Top + 50);
    EXPECT_EQ(r->Layer, 0);
}

TEST_F(Layout, PartialLayoutReturnsTheBottomOfTheText) {
    rttest::AddPar(d, "a");
    TParagraph* b = rttest::AddPar(d, "b");
    d.Reformat(nullptr);
    EXPECT_EQ(d.Reformat(b), 600);
}

TEST_F(Layout, ARowThatDoesNotFitStartsTheNextPage) {
    // pages of 1400 twips with margins of 100: 1200 hold four lines
    d.OnMeasurePage = [](TRtRTFTextIo*, int, int32_t& h, int32_t& t, int32_t& b) { h = 1400; t = 100; b = 100; };
    rttest::AddPar(d, "x");
    rttest::AddPar(d, "x");
    rttest::AddPar(d, "x");  // 900 of 1200 used
    TParProps cells[2];
    cells[0].Text = "a";
    cells[1].Text = "b";
    TParagraph* last = d.LastParagraph();
    ASSERT_TRUE(d.AddTableRow(last, 2, cells));
    TParagraph* c1 = d.ParagraphAt(3);
    TParagraph* c2 = c1->Next;
    ASSERT_TRUE(c2 && (c2->Flags & parCellHasLeft));
    TLine* l = c2->FirstLine;
    d.InsertLineAfter(l, 8);
    l->Chars[0] = 'z'; l->Attrs[0] = d.WritingAttr; l->Len = 1;
    d.Reformat(nullptr);
    EXPECT_NE(c1->FirstLine->Flags & linePageBreak, 0);
    EXPECT_EQ(c1->FirstLine->PageNumber, 1);
    EXPECT_EQ(c2->FirstLine->PageNumber, 1);
}

// Pages of 1200 twips between the margins; three lines of 300 stand on the first page. The
// space that line spacing adds to the fourth line may reach into the bottom margin; space
// before the paragraph may not.
TEST_F(Layout, LineSpacingMayReachIntoTheBottomMargin) {
    struct Case { const char* name; int16_t between; bool multiple; int16_t before; int page; };
    const Case cases[] = {
        {"at least 400", 400, false, 0, 0},
        {"exactly 400", -400, false, 0, 0},
        {"double", 480, true, 0, 0},
        {"at least 500", 500, false, 0, 0},
        {"space before", 0, false, 100, 1},
        {"at least 400 and space before", 400, false, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRtRTFTextIo e;
        e.Header->HorzRes = e.Header->VertRes = 1440;
        e.LayoutMetrics = &metrics;
        e.OnMeasurePage = [](TRtRTFTextIo*, int, int32_t& h, int32_t& t, int32_t& b) { h = 1400; t = 100; b = 100; };
        for (int i = 0; i < 3; ++i) rttest::AddPar(e, "x");
        TParagraph* p = rttest::AddPar(e, "y");
        p->SpaceBetween = c.between;
        p->SpaceBefore = c.before;
        if (c.multiple) p->Flags |= parLineSpacingMultiple;
        TParagraph* next = rttest::AddPar(e, "z");
        next->SpaceBetween = next->SpaceBefore = 0;
        next->Flags &= ~parLineSpacingMultiple;
        e.LayoutFlags = rtlfPages;
        e.Reformat(nullptr);
        EXPECT_EQ(p->FirstLine->PageNumber, c.page);
        EXPECT_EQ(next->FirstLine->PageNumber, 1);
        EXPECT_EQ(e.LayoutPageCount(), 2);
    }
}

// In page view on a shaded desk the last line of a page is followed by the rest of the page,
// its bottom margin and half the gap (100 + 1200 + 141 - the page's lines). The cells of a row
// stand side by side: the row counts once, and a row that ends a page ends it in every cell.
TEST_F(Layout, PagesWithATableRowKeepTheGapBelowTheirLastLine) {
    struct Case { const char* name; int linesBefore, linesAfter; };
    const Case cases[] = {{"row inside the page", 2, 1}, {"row at the page's end", 3, 0}};
    const int32_t half = d.Header->PageGap / 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRtRTFTextIo e;
        e.Header->HorzRes = e.Header->VertRes = 1440;
        e.LayoutMetrics = &metrics;
        e.OnMeasurePage = [](TRtRTFTextIo*, int, int32_t& h, int32_t& t, int32_t& b) { h = 1400; t = 100; b = 100; };
        for (int i = 0; i < c.linesBefore; ++i) rttest::AddPar(e, "x");
        TParProps cells[2];
        cells[0].Text = "a";
        cells[1].Text = "b";
        TParagraph* last = e.LastParagraph();
        ASSERT_TRUE(e.AddTableRow(last, 2, cells));
        for (int i = 0; i < c.linesAfter; ++i) rttest::AddPar(e, "x");
        TParagraph* next = rttest::AddPar(e, "next page");
        e.LayoutFlags = rtlfShadedDesk | rtlfPages;
        e.Reformat(nullptr);
        TParagraph* c1 = e.ParagraphAt(c.linesBefore);
        TParagraph* c2 = c1->Next;
        ASSERT_TRUE(c2->Flags & parCellHasLeft);
        ASSERT_EQ(next->FirstLine->PageNumber, 1);
        TLine* pageEnd = TRtRTFText::LastChunk(next->Prev);
        EXPECT_EQ(pageEnd->GapBelow, 100 + 1200 + half - 1200);
        EXPECT_EQ(c2->FirstLine->GapBelow, c1->FirstLine->GapBelow);
        EXPECT_EQ(c2->FirstLine->Top, c1->FirstLine->Top);
        EXPECT_EQ(next->FirstLine->Top, 1200 + (half + 100) + (100 + half) + (half + 100));
    }
}
