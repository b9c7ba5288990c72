// Page header: page sizes, margins, landscape, tab table, paper codes, display attributes.
#include <gtest/gtest.h>

#include "doc_fixture.h"
#include "richtext/document/text_header.h"
#include "framework/core/pascal.h"

using namespace richtext;
using rttest::CoreDoc;

class PageHeader : public rttest::RtTest {};

TEST_F(PageHeader, NewDocumentHasLetterPageAndDefaults) {
    CoreDoc d;
    TTextHeader& h = *d.Header;
    EXPECT_EQ(h.PageWidth(), 12240);
    EXPECT_EQ(h.PageHeight(), 15840);
    EXPECT_EQ(h.LeftMargin(), 1880);
    EXPECT_EQ(h.RightMargin(), 1880);
    EXPECT_EQ(h.TopMargin(), 1440);
    EXPECT_EQ(h.BottomMargin(), 1440);
    EXPECT_EQ(h.DefaultTabstop(), 254);
    EXPECT_EQ(h.UsedUnit, TRtUnit::UnitIn);
    EXPECT_EQ(h.Colors[1], 0x0000FFu);
    EXPECT_EQ(h.Colors[12], 0xFFFFFFu);
}

TEST_F(PageHeader, StandardPageSizeSetsPageButNotDefault) {
    CoreDoc d;
    d.Header->SetPageSize(TRtPageSettings::rt_DinA4);
    EXPECT_EQ(d.Header->PageWidth(), 11906);
    EXPECT_EQ(d.Header->PageHeight(), 16838);
    EXPECT_EQ(d.Header->PageSize(), TRtPageSettings::rt_DinA4);
    EXPECT_EQ(d.Header->DefaultPageSize(), TRtPageSettings::rt_Custom);
    d.Header->SetDefaultPageSize(TRtPageSettings::rt_Legal);
    EXPECT_EQ(d.Header->DefaultPageWidth, 12240);
    EXPECT_EQ(d.Header->DefaultPageHeight, 20160);
    // the size goes through the page width and height setters: the default size becomes
    // custom, and in landscape the page is laid out wide
    d.Header->SetLandscape(true);
    d.Header->SetPageSize(TRtPageSettings::rt_DinA5);
    EXPECT_EQ(d.Header->DefaultPageSize(), TRtPageSettings::rt_Custom);
    EXPECT_EQ(d.Header->PageWidth(), 8391);
    EXPECT_EQ(d.Header->PageHeight(), 11906);
    EXPECT_EQ(d.Header->LayoutWidth(), 11906);
}

TEST_F(PageHeader, LandscapeSwapsTheLaidOutPageOnce) {
    CoreDoc d;
    TTextHeader& h = *d.Header;
    int changes = 0;
    h.OnChange = [&](TTextHeader*, int code) { EXPECT_EQ(code, 1); ++changes; };
    h.SetLandscape(true);
    EXPECT_TRUE(h.Landscape());
    EXPECT_EQ(h.PageWidth(), 12240);     // read crosswise
    EXPECT_EQ(h.LayoutWidth(), 15840);   // the laid-out page is wide
    EXPECT_EQ(changes, 1);
    h.SetLandscape(true);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(h.LayoutWidth(), 15840);
    // Setting the width in landscape writes the laid-out height.
    h.SetPageWidth(11000);
    EXPECT_EQ(h.LayHeight, 11000);
}

TEST_F(PageHeader, FindStandardPaperSize) {
    struct Case { int32_t w, h; int32_t code; int index; };
    const Case cases[] = {
        {12240, 15840, 1, 1}, {11906, 16838, 9, 5}, {11906 + 29, 16838 - 29, 9, 5},
        {11906 + 30, 16838, -1, 0}, {10000, 10000, -1, 0}, {12240, 20160, 5, 2},
        {CmToTwips(10.5), CmToTwips(14.8), 70, 7},
    };
    for (const auto& c : cases) {
        int index = -5;
        EXPECT_EQ(FindStandardPaperSize(c.w, c.h, index), c.code) << c.w << "x" << c.h;
        EXPECT_EQ(index, c.index) << c.w << "x" << c.h;
    }
}

TEST_F(PageHeader, UnitConversionsRoundHalfToEven) {
    EXPECT_EQ(CmToTwips(21.0), 11906);
    EXPECT_EQ(CmToTwips(29.7), 16838);
    EXPECT_EQ(InchToTwips(8.5), 12240);
    EXPECT_EQ(RoundEven(0.5), 0);
    EXPECT_EQ(RoundEven(1.5), 2);
    EXPECT_EQ(RoundEven(2.5), 2);
    EXPECT_EQ(RoundEven(-2.5), -2);
    EXPECT_NEAR(TwipsToCm(567), 1.0, 0.001);
}

TEST_F(PageHeader, AddTabStopRoundsAndReuses) {
    CoreDoc d;
    TTextHeader& h = *d.Header;
    int i = h.AddTabStop(1000, 0);
    ASSERT_GE(i, 0);
    EXPECT_EQ(h.TabPos[i], 990);
    EXPECT_EQ(h.CurrentTabSet, TTabSet(1) << i);
    EXPECT_EQ(h.AddTabStop(1000, 0), i);
    EXPECT_EQ(h.AddTabStop(990, 0), i);
    EXPECT_NE(h.AddTabStop(1000, 1), i);  // another kind is another entry
    EXPECT_EQ(h.AddTabStop(0, 0), -1);
    EXPECT_EQ(h.CurrentTabSet, 0u);
    // With centimetres the rounding step is 144 twips.
    h.UsedUnit = TRtUnit::UnitCm;
    int j = h.AddTabStop(1000, 2);
    EXPECT_EQ(h.TabPos[j], 1008);
}

// Rounding a tab stop to the ruler's step never passes the largest position: one within half a
// step of it goes to the last whole step below (a file may give \tx2147483647).
TEST_F(PageHeader, TabStopsNearTheLargestPositionRoundToTheLastWholeStep) {
    struct Row {
        TRtUnit unit;
        int32_t position, rounded;
    } rows[] = {
        {TRtUnit::UnitIn, 2147483647, 2147483610},  // steps of 90 twips
        {TRtUnit::UnitIn, 2147483602, 2147483610},
        {TRtUnit::UnitIn, 1000, 990},
        {TRtUnit::UnitCm, 2147483647, 2147483520},  // steps of 144 twips: the next is past the range
        {TRtUnit::UnitCm, 2147483575, 2147483520},
        {TRtUnit::UnitCm, 1000, 1008},
    };
    for (const Row& r : rows) {
        CoreDoc d;
        TTextHeader& h = *d.Header;
        h.UsedUnit = r.unit;
        EXPECT_EQ(h.RoundTabPosition(r.position), r.rounded) << r.position;
        const int i = h.AddTabStop(r.position, 0);
        ASSERT_GE(i, 0);
        EXPECT_EQ(h.TabPos[i], r.rounded) << r.position;
    }
}

// A negative position (the first indent of a hanging list item) rounds down, away from zero,
// as a positive one does towards the next lower step.
TEST_F(PageHeader, NegativePositionsRoundDownToAWholeStep) {
    struct Row {
        TRtUnit unit;
        int32_t position, rounded;
    } rows[] = {
        {TRtUnit::UnitIn, -540, -540}, {TRtUnit::UnitIn, -594, -630}, {TRtUnit::UnitIn, -46, -90},
        {TRtUnit::UnitIn, -45, 0},     {TRtUnit::UnitCm, -1000, -1008}, {TRtUnit::UnitCm, -73, -144},
        {TRtUnit::UnitIn, -2147483647 - 1, -2147483610},  // the step below lies past the range
        {TRtUnit::UnitCm, -2147483647 - 1, -2147483520},
    };
    for (const Row& r : rows) {
        CoreDoc d;
        d.Header->UsedUnit = r.unit;
        EXPECT_EQ(d.Header->RoundTabPosition(r.position), r.rounded) << r.position;
    }
}

TEST_F(PageHeader, TabOrderSortsByPositionWithFreeEntriesLast) {
    CoreDoc d;
    TTextHeader& h = *d.Header;
    h.RoundTabs = false;
    h.AddTabStop(3000, 0);
    h.AddTabStop(1000, 0);
    h.AddTabStop(2000, 3);
    EXPECT_EQ(h.TabPositionInOrder(0), 1000);
    EXPECT_EQ(h.TabPositionInOrder(1), 2000);
    EXPECT_EQ(h.TabPositionInOrder(2), 3000);
    EXPECT_EQ(h.TabPositionInOrder(3), 0xFFFFFF);
    EXPECT_EQ(h.TabPositionInOrder(64), 0xFFFFFF);
    EXPECT_EQ(h.TabPositionInOrder(-1), 0);
}

TEST_F(PageHeader, FullTabTableIsCompactedKeepingEntriesStillInUse) {
    CoreDoc d;
    TTextHeader& h = *d.Header;
    h.RoundTabs = false;
    TParagraph* body = rttest::AddPar(d, "body");
    for (int i = 0; i < 64; ++i) ASSERT_EQ(h.AddTabStop(100 * (i + 1), 0), i);
    IncludeTab(body->Tabs, 3);
    // a footer text uses entry 10 and an undo snapshot entry 20
    d.SelectTextLayer(2);
    IncludeTab(d.Paragraphs->Tabs, 10);
    d.SelectTextLayer(0);
    TParagraph* p = rttest::AddPar(d, "x");
    IncludeTab(p->Tabs, 20);
    d.SaveUndo(p, 1, 2);
    p->Tabs = 0;  // the text no longer uses entry 20, but the undo record does
    int k = h.AddTabStop(9000, 0);
    ASSERT_GE(k, 0);
    EXPECT_EQ(h.TabPos[k], 9000);
    EXPECT_EQ(h.TabPos[3], 400);
    EXPECT_EQ(h.TabPos[10], 1100);
    EXPECT_EQ(h.TabPos[20], 2100);
    EXPECT_EQ(k, 0);  // entry 0 was the first one nobody used
}

TEST_F(PageHeader, FullTabTableWithEveryEntryUsedNotifiesAndRefuses) {
    CoreDoc d;
    TTextHeader& h = *d.Header;
    h.RoundTabs = false;
    int notified = 0;
    d.OnNotify = [&](TRtRTFText*, int code) { if (code == 2) ++notified; };
    for (int i = 0; i < 64; ++i) h.AddTabStop(100 * (i + 1), 0);
    d.Paragraphs->Tabs = ~TTabSet(0);
    EXPECT_EQ(h.AddTabStop(9000, 0), -1);
    EXPECT_EQ(notified, 1);
}

TEST_F(PageHeader, HeaderMarginIsRaisedToMinimum) {
    CoreDoc d;
    d.Header->SetMarginHeader(100);
    d.Header->SetMarginFooter(300);
    EXPECT_EQ(d.Header->MarginHeader(), 100);
    d.Header->UpdatePageMetrics();
    EXPECT_EQ(d.Header->MarginHeader(), 254);
    EXPECT_EQ(d.Header->MarginFooter(), 300);
}

TEST_F(PageHeader, CharacterAttrSettersNotifyWithLayoutFlag) {
    TCharacterAttr a;
    a.StyleMask = WrtStyle{afsHidden}.Bits();
    std::vector<int> flags;
    a.OnChange = [&](uint32_t mask, int flag) { EXPECT_EQ(mask, 0x800u); flags.push_back(flag); };
    a.SetBold(TThreeState::gdTRUE);
    a.SetBold(TThreeState::gdTRUE);  // unchanged: no call
    a.SetStrikeOut(TThreeState::gdTRUE);
    a.SetDoubleUnderline(true);
    EXPECT_EQ(a.Underline(), TThreeState::gdTRUE);
    a.SetTextColor(0x123456);
    EXPECT_TRUE(a.UseTextColor());
    EXPECT_EQ(flags, (std::vector<int>{1, 0, 0, 0}));
    TCharacterAttr b;
    int calls = 0;
    b.OnChange = [&](uint32_t, int) { ++calls; };
    b.Assign(a);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(b.TextColor(), 0x123456);
    EXPECT_TRUE(b.DoubleUnderline());
}

TEST_F(PageHeader, DisplayAttributesOfANewDocument) {
    CoreDoc d;
    EXPECT_EQ(d.InsertPointAttr.StyleMask, 0x80u);
    EXPECT_EQ(d.InsertPointAttr.TextColor(), 0x0000FF);
    EXPECT_TRUE(d.HiddenTextAttr.Hidden());
    EXPECT_EQ(d.HyperlinkTextAttr.UnderlineColor(), 0xFF0000);
    EXPECT_EQ(d.BookmarkTextAttr.UnderlineColor(), 0x008000);
    EXPECT_EQ(d.ProtectedTextAttr.StyleMask, 0u);
}

TEST_F(PageHeader, AssignCopiesFontsTabsAndLayout) {
    CoreDoc a, b;
    a.Header->AddFontName("Arial");
    a.Header->AddFontName("Courier New");
    int t = a.Header->AddTabStop(1440, 1);
    a.Header->SetLeftMargin(1000);
    a.Header->SetLandscape(true);
    b.Header->Assign(*a.Header);
    EXPECT_EQ(b.Header->FontNames[1], "Courier New");
    EXPECT_EQ(b.Header->TabPos[t], 1440);
    EXPECT_EQ(b.Header->TabKind[t], 1);
    EXPECT_EQ(b.Header->LeftMargin(), 1000);
    EXPECT_TRUE(b.Header->Landscape());
}

TEST_F(PageHeader, NoPrinterByDefault) {
    SelectDefaultPrinterDC();
    EXPECT_TRUE(PrinterReference().NoPrinter);
    EXPECT_FALSE(PrinterReference().Selected);
    struct Port : TPrinterListPort {
        std::vector<std::string> Printers() override { return {"Office", "Tape"}; }
        std::string DefaultPrinter() override { return "Office"; }
        bool IsCharacterDevice(const std::string& n) override { return n == "Tape"; }
    } port;
    SetPrinterListPort(&port);
    SelectDefaultPrinterDC();
    EXPECT_TRUE(PrinterReference().Selected);
    EXPECT_EQ(PrinterReference().Name, "Office");
    SelectPrinterDC("Tape");
    EXPECT_FALSE(PrinterReference().Selected);
    SelectPrinterDC("none");
    EXPECT_FALSE(PrinterReference().Selected);
    SetPrinterListPort(nullptr);
    ReleasePrinterDC();
}

TEST_F(PageHeader, ResetRaisesTooSmallDefaultPagesAndSetsTheTabWidth) {
    TTextHeader h;
    h.DefaultLeftMargin = 6000; h.DefaultRightMargin = 6000; h.DefaultPageWidth = 5000;
    h.DefaultTopMargin = 8000; h.DefaultBottomMargin = 8000;
    h.SetDefaultTabstop(0);
    h.UsedUnit = TRtUnit::UnitIn;
    h.Reset();
    EXPECT_EQ(h.DefaultPageWidth, 12100);
    EXPECT_EQ(h.DefaultPageHeight, 16100);
    EXPECT_EQ(h.PageWidth(), 12100);
    EXPECT_EQ(h.DefaultTabstop(), 360);
    h.DefaultLandscape = true;
    h.Reset();
    EXPECT_TRUE(h.Landscape());
    EXPECT_EQ(h.LayoutWidth(), 16100);
}

TEST_F(PageHeader, SettersStoreAndNotifyUnlessLocked) {
    TTextHeader h;
    int calls = 0;
    h.OnChange = [&](TTextHeader*, int c) { EXPECT_EQ(c, 1); ++calls; };
    h.SetDefaultPageSize(TRtPageSettings::rt_Letter);
    h.SetPageWidth(10000);
    EXPECT_EQ(h.DefaultPageSize(), TRtPageSettings::rt_Custom);
    EXPECT_EQ(calls, 1);
    h.SetMarginHeader(100);
    EXPECT_EQ(calls, 1);
    h.HorzRes = 720;
    h.SetDefaultTabstop(1440);
    EXPECT_EQ(h.DevDefaultTab, 720);
    EXPECT_EQ(calls, 2);
    h.BeginUpdate();
    h.SetLeftMargin(500);
    EXPECT_EQ(calls, 2);
    h.EndUpdate();
    EXPECT_EQ(calls, 3);
    h.SetLandscape(true);
    h.SetPageWidth(9000);  // landscape: writes the layout height
    EXPECT_EQ(h.LayHeight, 9000);
    EXPECT_EQ(h.PageWidth(), 9000);
    h.SetDefaultPageSize(TRtPageSettings::rt_DinA4);
    EXPECT_EQ(h.DefaultPageWidth, 11906);
    EXPECT_EQ(h.DefaultPageHeight, 16838);
}

TEST_F(PageHeader, DeviceMetricsSwapResolutionsInLandscape) {
    TTextHeader h;
    h.Reset();
    h.HorzRes = 1440; h.VertRes = 720;
    h.UpdatePageMetrics();
    EXPECT_EQ(h.DevPageWidth, 12240);
    EXPECT_EQ(h.DevPageHeight, 7920);
    EXPECT_EQ(h.DevTextWidth, 12240 - 3760);
    h.SetLandscape(true);
    EXPECT_EQ(h.DevPageWidth, 15840 / 2);
    EXPECT_EQ(h.DevPageHeight, 12240);
    h.UpdateTabMetrics();
    EXPECT_EQ(h.DevTextWidth, (15840 - 3760));
    EXPECT_EQ(h.DevTextHeight, (12240 - 2880) / 2);
}

TEST_F(PageHeader, TabLookupsRoundForCentimetresAndTakeTheDefaultKind) {
    TTextHeader h;
    h.Reset();
    h.HorzRes = 96;
    h.UsedUnit = TRtUnit::UnitCm;
    EXPECT_EQ(h.RoundTabPosition(1000), 1008);
    h.HorzRes = 0;
    EXPECT_EQ(h.RoundTabPosition(1000), 1000);
    h.HorzRes = 96;
    h.DefaultTabKind = 2;
    int i = h.AddTabStop(1008, 4);
    EXPECT_EQ(h.TabKind[i], 2);
    int32_t pos = 1000;
    EXPECT_EQ(h.FindTabStop(pos, 4), i);
    EXPECT_EQ(pos, 1008);
    EXPECT_EQ(h.FindTabStopInSet(1000, 2, TTabSet(1) << i), i);
    EXPECT_EQ(h.FindTabStopInSet(1000, 2, 0), -1);
    EXPECT_EQ(h.FindTabStop(pos, 0), -1);
    EXPECT_EQ(h.TabPositionInOrder(64), 0xFFFFFF);
    EXPECT_EQ(h.TabPositionInOrder(-1), 0);
    EXPECT_EQ(h.TabPositionInOrder(1), 0xFFFFFF);
    h.AddTabStop(1008, 2);
    EXPECT_EQ(h.CurrentTabSet, TTabSet(1) << i);
    EXPECT_EQ(h.AddTabStop(-5, 0), -1);
    EXPECT_EQ(h.CurrentTabSet, TTabSet(0));
}

TEST_F(PageHeader, OneDecimalTabInASet) {
    TTextHeader h;
    h.Reset();
    h.RoundTabs = false;
    int a = h.AddTabStop(1000, 3);
    int b = h.AddTabStop(2000, 3);
    int c = h.AddTabStop(3000, 0);
    TTabSet sa = TTabSet(1) << a, sb = TTabSet(1) << b, sc = TTabSet(1) << c;
    EXPECT_TRUE(h.HasOneDecimalTab(sa | sc));
    EXPECT_FALSE(h.HasOneDecimalTab(sa | sb));
    EXPECT_FALSE(h.HasOneDecimalTab(sc));
    EXPECT_FALSE(h.HasOneDecimalTab(sa, 1));
}

TEST_F(PageHeader, AssignPageLayoutCopiesColoursButNotTheirUse) {
    TTextHeader a, b;
    a.Reset(); b.Reset();
    a.Colors[3] = 0x123456; a.ColorUsed[3] = true;
    a.SetLeftMargin(777); a.SetDefaultTabstop(500); a.DefaultLeftMargin = 999;
    a.SetMarginHeader(400); a.PrintHeaderFooterInPageMargins = false;
    b.AssignPageLayout(a);
    EXPECT_EQ(b.Colors[3], 0x123456u);
    EXPECT_FALSE(b.ColorUsed[3]);
    EXPECT_EQ(b.LeftMargin(), 777);
    EXPECT_EQ(b.DefaultTabstop(), 500);
    EXPECT_EQ(b.DefaultLeftMargin, 999);
    EXPECT_EQ(b.MarginHeader(), 400);
    EXPECT_FALSE(b.PrintHeaderFooterInPageMargins);
    EXPECT_EQ(b.DevDefaultTab, fw::MulDiv(500, b.HorzRes, 1440));
}

TEST_F(PageHeader, CharacterAttrColoursSwitchTheirUseAndAssignIsQuiet) {
    TCharacterAttr a;
    std::vector<int> flags;
    a.OnChange = [&](uint32_t, int f) { flags.push_back(f); };
    a.SetUseUnderlineColor(true);  // Underline not gdTRUE: stored, no notify
    EXPECT_TRUE(a.UseUnderlineColor());
    EXPECT_TRUE(flags.empty());
    a.SetUseUnderlineColor(false);
    a.SetUnderline(TThreeState::gdTRUE);
    a.SetUseUnderlineColor(true);
    EXPECT_EQ(flags.size(), 2u);
    flags.clear();
    a.SetTextColor(0x123);
    EXPECT_TRUE(a.UseTextColor());
    a.SetBackgroundColor(0x456);
    EXPECT_TRUE(a.UseBackgroundColor());
    for (int f : flags) EXPECT_EQ(f, 0);
    EXPECT_FALSE(flags.empty());
    flags.clear();
    TCharacterAttr b;
    b.OnChange = [&](uint32_t, int f) { flags.push_back(f); };
    b.Assign(a);
    EXPECT_TRUE(flags.empty());
    EXPECT_EQ(b.TextColor(), 0x123);
    EXPECT_EQ(b.Underline(), TThreeState::gdTRUE);
    EXPECT_TRUE(b.UseUnderlineColor());
}

TEST_F(PageHeader, ResetKeepsTheDefaultFontAndReloadsTheColours) {
    CoreDoc d;
    EXPECT_EQ(d.Paragraphs->FirstLine->Capacity, 44);
    TTextHeader& h = *d.Header;
    h.AddFontName("A"); h.AddFontName("B");
    h.ColorUsed[3] = true; h.Colors[3] = 1;
    h.Reset();
    EXPECT_EQ(h.FontNames[0], "A");
    EXPECT_TRUE(h.FontNames[1].empty());
    EXPECT_FALSE(h.ColorUsed[3]);
    EXPECT_EQ(h.Colors[3], 0xFF0000u);
    EXPECT_EQ(h.DefaultTabKind, 0);
}
