// Printing: page lists, the page loop with sides, copies and header/footer rules (to a PDF,
// read back with poppler, and to a recording printer of bitmaps), and PrintToCanvas with its
// measuring and drawing passes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/exception.h"
#include "framework/core/pascal.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/printer.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/print/edit_print.h"
#include "richtext/editor/print/print_engine.h"
#include "support/commands.h"
#include "support/temp_folder.h"

namespace print_test {

using namespace richtext;

namespace {

// An editor of the print layer with a bitmap for its window.
class TestEditor : public TRtCustomRtfEditPrint {
public:
    explicit TestEditor(int width = 400, int height = 300) : bitmap(width, height) {
        InitializeRichTextDocument();
        TRtEditorEngine& e = Engine();
        e.WordWrap = true;
        e.WindowWidth = width;
        e.WindowHeight = height;
        e.ReadyToPaint = true;
        e.PaintMode = 0;
        e.SetCanvas(&bitmap.Canvas());
    }
    void SetWordWrap(bool value) override { Engine().WordWrap = value; }
    void UpdateBackground() override { ++backgroundUpdates; }
    void InputCharAt(bool, int32_t, TRtCustomRtfEditClass*, char) override {}
    void SaveToStreamThenClear(bool, fw::TStream&) override {}
    void IconSelection(fw::TComponent*, int&, const std::string&, int, int, int) override {}
    void ListSelection(fw::TComponent*, int&, const std::string&, int) override {}
    void SaveToStream(fw::TStream&) override {}
    void UpdateClientSize() override {
        ++clientUpdates;
        Engine().WindowWidth = bitmap.Width();
        Engine().WindowHeight = bitmap.Height();
        Engine().UpdatePageArea(0);
    }
    void Load(const std::string& rtf) {
        Engine().LoadFromString(rtf, "RTF");
        Engine().ReformatAll();
    }
    fw::TBitmap bitmap;
    int clientUpdates = 0, backgroundUpdates = 0;
};

// RTF of n pages, each a paragraph "Page k" ended by a page break.
std::string PagesRtf(int n, const std::string& extra = "") {
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}" + extra + "\\f0\\fs24 ";
    for (int k = 1; k <= n; ++k) {
        rtf += "Page " + std::to_string(k) + " text";
        rtf += k < n ? "\\page " : "";
    }
    return rtf + "}";
}

// The PDF printer, writing into a fresh folder.
struct PdfJob {
    testsupport::TempProgramFolder home;
    PdfJob() {
        fw::SetPrinterListProvider([] { return std::vector<std::string>(); });
        fw::Printer().SetPrinterIndex(-1);
        fw::Printer().SetFileName(home.File("out.pdf"));
        fw::Printer().SetCopies(1);
    }
    ~PdfJob() { fw::SetPrinterListProvider(nullptr); }
    std::string File() const { return home.File("out.pdf"); }
    int Pages() const {
        std::string info = testsupport::RunCapture("pdfinfo '" + File() + "' 2>/dev/null");
        size_t at = info.find("Pages:");
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
    }
    std::string PageText(int page) const {
        const std::string p = std::to_string(page);
        return testsupport::RunCapture("pdftotext -f " + p + " -l " + p + " '" + File() + "' - 2>/dev/null");
    }
};

// A white sheet of the given size.
std::unique_ptr<fw::TBitmap> WhitePage(int w, int h) {
    auto b = std::make_unique<fw::TBitmap>(w, h);
    b->Canvas().Brush().SetColor(fw::clWhite);
    b->Canvas().FillRect({0, 0, w, h});
    return b;
}

// A printer that draws on one sheet at 96 pixels per inch, keeps a copy of every finished
// page and records the calls.
class RecordingWrapper : public TRtPrinterWrapper {
public:
    RecordingWrapper() : sheet(WhitePage(816, 1056)) { SetRtPrinterWrapper(this); }
    ~RecordingWrapper() override { SetRtPrinterWrapper(nullptr); }
    void SetTitle(const std::string& t) override { title = t; }
    std::string GetTitle() override { return title; }
    fw::TCanvas* GetCanvas() override { return &sheet->Canvas(); }
    TRtPrinterHandle GetHandle() override { return nullptr; }
    int32_t GetNumCopies() override { return copies; }
    void SetNumCopies(int32_t n) override { copies = n; }
    bool GetPrinting() override { return printing; }
    int32_t GetPageWidth() override { return 816; }
    int32_t GetPageHeight() override { return 1056; }
    // Aborted once abortAfter sheets have been started.
    bool GetAborted() override { return abortAfter >= 0 && static_cast<int>(pages.size()) + 1 >= abortAfter; }
    void NewPage() override { Finish(); }
    void BeginDoc() override {
        printing = true;
        ++begins;
        pages.clear();
        copiesAtBegin = copies;
    }
    void EndDoc() override {
        Finish();
        printing = false;
        ++ends;
    }
    void Finish() {
        auto page = WhitePage(816, 1056);
        page->Canvas().CopyRect({0, 0, 816, 1056}, sheet->Canvas(), {0, 0, 816, 1056});
        pages.push_back(std::move(page));
        sheet->Canvas().Brush().SetStyle(fw::TBrushStyle::bsSolid);
        sheet->Canvas().Brush().SetColor(fw::clWhite);
        sheet->Canvas().FillRect({0, 0, 816, 1056});
    }
    std::unique_ptr<fw::TBitmap> sheet;
    std::string title;
    std::vector<std::unique_ptr<fw::TBitmap>> pages;
    int32_t copies = 1, copiesAtBegin = 0;
    bool printing = false;
    int begins = 0, ends = 0, abortAfter = -1;
};

// Leftmost column of a page bitmap that holds a dark pixel (-1 when blank).
int LeftmostInk(fw::TBitmap& b) {
    for (int x = 0; x < b.Width(); ++x)
        for (int y = 0; y < b.Height(); y += 1)
            if ((b.Canvas().Pixels(x, y) & 0xFFFFFF) != 0xFFFFFF) return x;
    return -1;
}

int InkRows(fw::TBitmap& b, int top, int bottom) {
    int rows = 0;
    for (int y = top; y < bottom && y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if ((b.Canvas().Pixels(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                ++rows;
                break;
            }
    return rows;
}

}  // namespace

// ---------------- page lists ----------------

TEST(PrintPageList, ParsesRangesAndSinglePagesInListOrder) {
    struct Case {
        const char* text;
        std::vector<std::pair<int, int>> want;
    } cases[] = {
        {"1,3-5,9", {{1, 0}, {3, 5}, {9, 0}}},
        {"7-5", {{7, 5}}},
        {"3,1", {{3, 0}, {1, 0}}},
        {"x,2", {{2, 0}}},          // not a number: skipped
        {"a-3,4-b", {{0, 3}, {4, 0}}},  // a range is kept with the part that failed as 0
        {" 2 , 4 ", {{2, 0}, {4, 0}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        TRtPageRangeEntry r[kMaxPageRanges];
        r[0] = {99, 99};
        ParsePageList(c.text, r, kMaxPageRanges);
        for (size_t i = 0; i < kMaxPageRanges; ++i) {
            std::pair<int, int> got{r[i].From, r[i].To};
            std::pair<int, int> want = i < c.want.size() ? c.want[i] : std::pair<int, int>{0, 0};
            EXPECT_EQ(got, want) << c.text << " entry " << i;
        }
    }
}

TEST(PrintPageList, UsesAtMostTwentyItems) {
    std::string list;
    for (int i = 1; i <= 25; ++i) list += std::to_string(i) + ",";
    TRtPageRangeEntry r[kMaxPageRanges];
    ParsePageList(list, r, kMaxPageRanges);
    EXPECT_EQ(r[19].From, 20);
    TRtPageRangeEntry small[3];
    ParsePageList("4,5,6,7", small, 3);
    EXPECT_EQ(small[2].From, 6);
}

TEST(PrintPageList, PrepareOrdersClampsAndDrops) {
    TRtPrinterEngine p;
    p.PreparePageRanges(2, 5);
    EXPECT_EQ(p.Ranges[0].From, 2);
    EXPECT_EQ(p.Ranges[0].To, 5);
    EXPECT_EQ(p.Ranges[1].From, 0);
    p.PageRange = TRtPageRange::rtrPageList;
    p.PageList = "7-5,9,1-30";
    p.PreparePageRanges(2, 8);
    EXPECT_EQ(p.Ranges[0].From, 5);
    EXPECT_EQ(p.Ranges[0].To, 7);
    EXPECT_EQ(p.Ranges[1].From, 0);  // single page 9 lies outside 2..8
    EXPECT_EQ(p.Ranges[2].From, 2);
    EXPECT_EQ(p.Ranges[2].To, 8);
}

TEST(PrintPageList, NewEditorsPrintEveryPageOnceWithoutHeadersAndFooters) {
    TestEditor ed;
    const TRtPrinterEngine& p = ed.PrintParameter();
    EXPECT_EQ(p.NumberOfCopies, 1);
    EXPECT_EQ(p.PageRange, TRtPageRange::rtrAllPages);
    EXPECT_EQ(p.PageSides, TRtPageSides::rtsAll);
    EXPECT_FALSE(p.PageMirror);
    EXPECT_TRUE(p.RespectPhysicalMargins);
    EXPECT_EQ(p.PrintHeaderFooterOnLastPage,
              (TRtPrintHeaderFooterOnLastPage{TRtHeaderFooterKind::rtrHeader, TRtHeaderFooterKind::rtrFooter}));
    // the header rule is kept in the editor's text engine, which starts at never too
    EXPECT_EQ(p.PrintHeaderFooter(), TRtPrintHeaderFooter::rtrNever);
    EXPECT_EQ(ed.Engine().PrintHeaderFooter, TRtPrintHeaderFooter::rtrNever);
    // without a text engine the header rule is never and cannot be set
    TRtPrinterEngine unbound;
    unbound.SetPrintHeaderFooter(TRtPrintHeaderFooter::rtrOnAllPages);
    EXPECT_EQ(unbound.PrintHeaderFooter(), TRtPrintHeaderFooter::rtrNever);
}

TEST(PrintPageList, AssignCopiesTheJobSettingsOnly) {
    TRtPrinterEngine a, b;
    a.NumberOfCopies = 3;
    a.PageRange = TRtPageRange::rtrPageList;
    a.PageList = "2-4";
    a.PageSides = TRtPageSides::rtsOdd;
    a.PageMirror = true;
    a.PrintTitle = "Quiz";
    a.RespectPhysicalMargins = false;
    a.PrintHeaderFooterOnLastPage = {};
    b.Assign(a);
    EXPECT_EQ(b.NumberOfCopies, 3);
    EXPECT_EQ(b.PageList, "2-4");
    EXPECT_EQ(b.PageSides, TRtPageSides::rtsOdd);
    EXPECT_TRUE(b.PageMirror);
    EXPECT_EQ(b.PrintTitle, "Quiz");
    EXPECT_TRUE(b.RespectPhysicalMargins);
    EXPECT_TRUE(b.PrintHeaderFooterOnLastPage.Contains(TRtHeaderFooterKind::rtrFooter));
}

// ---------------- the page loop on a recording printer ----------------

namespace {

// Which of the document's pages each printed sheet shows: the page whose "Page k" line ink
// matches. Each body starts at the same place, so the pages are told apart by an event.
std::vector<int> PrintedPageNumbers(TestEditor& ed, RecordingWrapper& w, int first = 1, int last = 16777215) {
    std::vector<int> pages;
    ed.PrintParameter().PrintHeader = [&](fw::TComponent*, fw::TCanvas&, int32_t, int32_t, int32_t, int32_t,
                                          int32_t page, int32_t) { pages.push_back(page); };
    ed.PrintParameter().Engine = &ed.Engine();
    ed.PrintParameter().PrintPages(first, last);
    EXPECT_EQ(w.pages.size(), pages.size());
    return pages;
}

}  // namespace

TEST(PrintPages, PageListsSidesAndMissingPages) {
    struct Case {
        int docPages;
        TRtPageRange range;
        const char* list;
        TRtPageSides sides;
        std::vector<int> want;
    } cases[] = {
        {8, TRtPageRange::rtrPageList, "7-5", TRtPageSides::rtsAll, {5, 6, 7}},
        {3, TRtPageRange::rtrPageList, "3,1", TRtPageSides::rtsAll, {3, 1}},        // the last page does not end the list
        {5, TRtPageRange::rtrPageList, "30-40,2", TRtPageSides::rtsAll, {2}},       // a missing page is skipped
        {5, TRtPageRange::rtrPageList, "9,x,4", TRtPageSides::rtsAll, {4}},
        {7, TRtPageRange::rtrAllPages, "", TRtPageSides::rtsEven, {2, 4, 6}},
        {7, TRtPageRange::rtrAllPages, "", TRtPageSides::rtsOdd, {1, 3, 5, 7}},
        {4, TRtPageRange::rtrAllPages, "", TRtPageSides::rtsAll, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        RecordingWrapper w;
        TestEditor ed;
        ed.Load(PagesRtf(c.docPages));
        ed.PrintParameter().PageRange = c.range;
        ed.PrintParameter().PageList = c.list;
        ed.PrintParameter().PageSides = c.sides;
        EXPECT_EQ(PrintedPageNumbers(ed, w), c.want) << c.list << " of " << c.docPages;
        EXPECT_EQ(w.begins, 1);
        EXPECT_EQ(w.ends, 1);
        EXPECT_EQ(TRtPrinterEngine::PrintNesting(), 0);
    }
}

TEST(PrintPages, FirstAndLastPageOfTheCaller) {
    RecordingWrapper w;
    TestEditor ed;
    ed.Load(PagesRtf(6));
    EXPECT_EQ(PrintedPageNumbers(ed, w, 2, 4), (std::vector<int>{2, 3, 4}));
}

TEST(PrintPages, CopiesAreSetForTheJobAndGivenBack) {
    RecordingWrapper w;
    w.copies = 5;
    TestEditor ed;
    ed.Load(PagesRtf(2));
    ed.PrintParameter().NumberOfCopies = 3;
    ed.PrintParameter().PrintTitle = "Quiz 3";
    ed.PrintParameter().Engine = &ed.Engine();
    ed.PrintParameter().PrintPages(1, 16777215);
    EXPECT_EQ(w.title, "Quiz 3");
    EXPECT_EQ(w.copiesAtBegin, 3);
    EXPECT_EQ(w.copies, 5);
    EXPECT_EQ(w.pages.size(), 2u);
}

TEST(PrintPages, NestedJobsOpenAndCloseThePrinterOnce) {
    RecordingWrapper w;
    TRtPrinterEngine p;
    p.BeginPrint(1);
    p.BeginPrint(1);
    EXPECT_EQ(w.begins, 1);
    p.EndPrint();
    EXPECT_EQ(w.ends, 0);
    p.EndPrint();
    EXPECT_EQ(w.ends, 1);
    EXPECT_EQ(TRtPrinterEngine::PrintNesting(), 0);
}

TEST(PrintPages, AnAbortedJobStopsThePageLoopAndIsClosed) {
    RecordingWrapper w;
    w.abortAfter = 2;
    TestEditor ed;
    ed.Load(PagesRtf(6));
    ed.PrintParameter().Engine = &ed.Engine();
    ed.PrintParameter().PrintPages(1, 16777215);
    EXPECT_EQ(w.pages.size(), 2u);  // the abort is seen before the third page
    EXPECT_EQ(TRtPrinterEngine::PrintNesting(), 0);
    EXPECT_EQ(w.ends, 1);
}

TEST(PrintPages, MirroredEvenPagesStartByTheRightMargin) {
    RecordingWrapper w;
    TestEditor ed;
    // left margin 1 inch, right margin 2 inches
    ed.Load(PagesRtf(2, "\\margl1440\\margr2880\\paperw12240\\paperh15840"));
    ed.PrintParameter().PageMirror = true;
    ed.PrintParameter().Engine = &ed.Engine();
    ed.PrintParameter().PrintPages(1, 16777215);
    ASSERT_EQ(w.pages.size(), 2u);
    const int odd = LeftmostInk(*w.pages[0]), even = LeftmostInk(*w.pages[1]);
    EXPECT_GE(odd, 96);
    EXPECT_LT(odd, 96 + 8);
    EXPECT_GE(even, 192);
    EXPECT_LT(even, 192 + 8);
}

TEST(PrintPages, EventsReportPageAndPlace) {
    RecordingWrapper w;
    TestEditor ed;
    ed.Load(PagesRtf(2, "\\margl1440\\margr1440\\margt720\\margb1440\\paperw12240\\paperh15840"));
    struct Call {
        int32_t x, y, w, h, page;
    };
    std::vector<Call> heads, foots;
    ed.PrintParameter().PrintHeader = [&](fw::TComponent* s, fw::TCanvas&, int32_t x, int32_t y, int32_t wd,
                                          int32_t h, int32_t page, int32_t) {
        EXPECT_EQ(s, &ed);
        heads.push_back({x, y, wd, h, page});
    };
    ed.PrintParameter().PrintFooter = [&](fw::TComponent*, fw::TCanvas&, int32_t x, int32_t y, int32_t wd,
                                          int32_t h, int32_t page, int32_t) { foots.push_back({x, y, wd, h, page}); };
    ed.PrintParameter().Engine = &ed.Engine();
    ed.PrintParameter().PrintPages(1, 16777215);
    ASSERT_EQ(heads.size(), 2u);
    ASSERT_EQ(foots.size(), 2u);
    EXPECT_EQ(heads[1].page, 2);
    EXPECT_EQ(heads[0].x, 96);
    EXPECT_EQ(heads[0].y, 0);
    EXPECT_EQ(heads[0].w, 816 - 192);
    EXPECT_EQ(heads[0].h, 48);
    EXPECT_EQ(foots[1].page, 2);
    EXPECT_EQ(foots[0].y, 48 + (1056 - 48 - 96));
    EXPECT_EQ(foots[0].h, 96);
}

TEST(PrintPages, TheEditorIsLaidOutForTheScreenAgain) {
    RecordingWrapper w;
    TestEditor ed(300, 200);
    ed.Load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 " + std::string(40, 'w') + " word word word word word word word word word word word}");
    TRtEditorEngine& e = ed.Engine();
    std::vector<int> before;
    for (TLine* l = e.Paragraphs->FirstLine; l; l = l->Next) before.push_back(l->Len);
    const uint32_t mode = e.PaintMode;
    ed.PrintParameter().Engine = &e;
    ed.PrintParameter().PrintPages(1, 16777215);
    std::vector<int> after;
    for (TLine* l = e.Paragraphs->FirstLine; l; l = l->Next) after.push_back(l->Len);
    EXPECT_EQ(after, before);
    EXPECT_EQ(e.Canvas(), &ed.bitmap.Canvas());
    EXPECT_EQ(e.PaintMode, mode);
    EXPECT_EQ(e.Header->HorzRes, 96);
    EXPECT_FALSE(e.Printing);
    EXPECT_GT(ed.clientUpdates, 0);
}

// ---------------- the PDF printer ----------------

TEST(PrintInterop, PageListSevenToFivePrintsThreePagesStartingWithPageFive) {
    SKIP_WITHOUT_PROGRAMS("pdftotext", "pdfinfo");
    PdfJob job;
    TestEditor ed;
    ed.Load(PagesRtf(8));
    ed.PrintParameter().PageRange = TRtPageRange::rtrPageList;
    ed.PrintParameter().PageList = "7-5";
    ed.PrintParameter().PrintTitle = "Unit test";
    ed.PrintParameter().Engine = &ed.Engine();
    ed.PrintParameter().PrintPages(1, 16777215);
    EXPECT_EQ(job.Pages(), 3);
    EXPECT_NE(job.PageText(1).find("Page 5 text"), std::string::npos) << job.PageText(1);
    EXPECT_NE(job.PageText(3).find("Page 7 text"), std::string::npos) << job.PageText(3);
    EXPECT_EQ(job.PageText(1).find("Page 6"), std::string::npos);
}

TEST(PrintInterop, CopiesTwoGiveTwiceThePages) {
    SKIP_WITHOUT_PROGRAMS("pdftotext", "pdfinfo");
    PdfJob job;
    TestEditor ed;
    ed.Load(PagesRtf(3));
    ed.PrintParameter().NumberOfCopies = 2;
    ed.PrintParameter().Engine = &ed.Engine();
    ed.PrintParameter().PrintPages(1, 16777215);
    EXPECT_EQ(job.Pages(), 6);
    EXPECT_NE(job.PageText(4).find("Page 1 text"), std::string::npos);
    EXPECT_NE(job.PageText(6).find("Page 3 text"), std::string::npos);
    EXPECT_EQ(fw::Printer().Copies(), 1);  // the printer has its copies back
}

TEST(PrintInterop, EvenPagesOnly) {
    SKIP_WITHOUT_PROGRAMS("pdftotext", "pdfinfo");
    PdfJob job;
    TestEditor ed;
    ed.Load(PagesRtf(5));
    ed.PrintParameter().PageSides = TRtPageSides::rtsEven;
    ed.PrintParameter().Engine = &ed.Engine();
    ed.PrintParameter().PrintPages(1, 16777215);
    EXPECT_EQ(job.Pages(), 2);
    EXPECT_NE(job.PageText(1).find("Page 2 text"), std::string::npos);
    EXPECT_NE(job.PageText(2).find("Page 4 text"), std::string::npos);
}

TEST(PrintInterop, HeaderAndFooterRules) {
    SKIP_WITHOUT_PROGRAMS("pdftotext", "pdfinfo");
    const std::string hf = "{\\header \\pard Headline here\\par}{\\footer \\pard Footline here\\par}";
    struct Case {
        std::optional<TRtPrintHeaderFooter> rule;  // none: as a new editor has it
        TRtPrintHeaderFooterOnLastPage onLast;
        std::vector<std::pair<bool, bool>> want;  // per page: header, footer
    } cases[] = {
        {std::nullopt,
         {TRtHeaderFooterKind::rtrHeader, TRtHeaderFooterKind::rtrFooter},
         {{false, false}, {false, false}, {false, false}}},
        {TRtPrintHeaderFooter::rtrNotOnFirstPage,
         {TRtHeaderFooterKind::rtrHeader, TRtHeaderFooterKind::rtrFooter},
         {{false, false}, {true, true}, {true, true}}},
        {TRtPrintHeaderFooter::rtrOnAllPages, {TRtHeaderFooterKind::rtrHeader}, {{true, true}, {true, true}, {true, false}}},
        {TRtPrintHeaderFooter::rtrOnlyOnFirstPage,
         {TRtHeaderFooterKind::rtrHeader, TRtHeaderFooterKind::rtrFooter},
         {{true, true}, {false, false}, {false, false}}},
        {TRtPrintHeaderFooter::rtrNever, {TRtHeaderFooterKind::rtrHeader}, {{false, false}, {false, false}, {false, false}}},
    };
    for (const Case& c : cases) {
        PdfJob job;
        TestEditor ed;
        ed.Load(PagesRtf(3, hf));
        ed.PrintParameter().Engine = &ed.Engine();
        if (c.rule) ed.PrintParameter().SetPrintHeaderFooter(*c.rule);
        ed.PrintParameter().PrintHeaderFooterOnLastPage = c.onLast;
        const int rule = c.rule ? int(*c.rule) : -1;
        ed.PrintParameter().PrintPages(1, 16777215);
        ASSERT_EQ(job.Pages(), 3);
        for (int p = 1; p <= 3; ++p) {
            const std::string text = job.PageText(p);
            EXPECT_NE(text.find("Page " + std::to_string(p) + " text"), std::string::npos) << text;
            EXPECT_EQ(text.find("Headline here") != std::string::npos, c.want[size_t(p - 1)].first)
                << "rule " << rule << " page " << p << ": " << text;
            EXPECT_EQ(text.find("Footline here") != std::string::npos, c.want[size_t(p - 1)].second)
                << "rule " << rule << " page " << p << ": " << text;
        }
    }
}

TEST(PrintInterop, ALongTextBreaksIntoPagesThatHoldEveryWord) {
    SKIP_WITHOUT_PROGRAMS("pdftotext", "pdfinfo");
    PdfJob job;
    TestEditor ed;
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 ";
    for (int i = 1; i <= 120; ++i) rtf += "Line" + std::to_string(i) + " of the text\\par ";
    ed.Load(rtf + "}");
    ed.PrintParameter().Engine = &ed.Engine();
    ed.PrintParameter().PrintPages(1, 16777215);
    const int pages = job.Pages();
    ASSERT_GE(pages, 2);
    std::string all;
    for (int p = 1; p <= pages; ++p) all += job.PageText(p);
    for (int i = 1; i <= 120; ++i) EXPECT_NE(all.find("Line" + std::to_string(i) + " of"), std::string::npos) << i;
}

// ---------------- PrintToCanvas ----------------

namespace {

std::string LinesRtf(int n) {
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int i = 1; i <= n; ++i) rtf += "Line number " + std::to_string(i) + (i < n ? "\\par " : "");
    return rtf + "}";
}

}  // namespace

TEST(PrintToCanvas, MeasureThenDrawGivesTheSameHeightAndDrawsInsideIt) {
    TestEditor ed;
    ed.Load(LinesRtf(6));
    fw::TBitmap page(600, 800);
    page.Canvas().Brush().SetColor(fw::clWhite);
    page.Canvas().FillRect({0, 0, 600, 800});
    const int32_t h = ed.PrintToCanvas(page.Canvas(), 100, {50, 100, 450, 100 + 2000}, 0, 999, true);
    ASSERT_GT(h, 0);
    EXPECT_EQ(InkRows(page, 0, 800), 0);  // measuring draws nothing
    const int32_t drawn = ed.PrintToCanvas(page.Canvas(), 100, {50, 100, 450, 100 + h}, 0, 999, false);
    EXPECT_EQ(drawn, h);
    EXPECT_GT(InkRows(page, 100, 100 + h), 0);
    EXPECT_EQ(InkRows(page, 0, 100), 0);
    EXPECT_EQ(InkRows(page, 100 + h, 800), 0);
    // six equal lines
    EXPECT_EQ(h % 6, 0);
}

TEST(PrintToCanvas, DrawingStopsAtTheLastLineThatFitsButMeasuringIsNeverCut) {
    TestEditor ed;
    ed.Load(LinesRtf(10));
    fw::TBitmap page(600, 800);
    const int32_t full = ed.PrintToCanvas(page.Canvas(), 100, {0, 0, 400, 2000}, 0, 0, true);
    const int32_t line = full / 10;
    ASSERT_GT(line, 0);
    // a rectangle of 3.5 lines draws three
    EXPECT_EQ(ed.PrintToCanvas(page.Canvas(), 100, {0, 0, 400, line * 7 / 2}, 0, 0, false), 3 * line);
    // a measuring rectangle smaller than the text still answers the whole height
    EXPECT_EQ(ed.PrintToCanvas(page.Canvas(), 100, {0, 0, 400, line * 2}, 0, 0, true), full);
    // too small for the first line: nothing
    EXPECT_EQ(ed.PrintToCanvas(page.Canvas(), 100, {0, 0, 400, line - 1}, 0, 0, false), 0);
}

TEST(PrintToCanvas, FirstParagraphAndCount) {
    TestEditor ed;
    ed.Load(LinesRtf(10));
    fw::TBitmap page(600, 800);
    const int32_t full = ed.PrintToCanvas(page.Canvas(), 100, {0, 0, 400, 2000}, 0, 999, true);
    const int32_t line = full / 10;
    EXPECT_EQ(ed.PrintToCanvas(page.Canvas(), 100, {0, 0, 400, 2000}, 4, 999, true), 6 * line);
    EXPECT_EQ(ed.PrintToCanvas(page.Canvas(), 100, {0, 0, 400, 2000}, 4, 2, true), 2 * line);
    EXPECT_EQ(ed.PrintToCanvas(page.Canvas(), 100, {0, 0, 400, 2000}, 50, 999, true), 0);
}

TEST(PrintToCanvas, ZoomZeroIsTheEditorsZoom) {
    TestEditor ed;
    ed.Load(LinesRtf(4));
    fw::TBitmap page(600, 800);
    const int32_t at100 = ed.PrintToCanvas(page.Canvas(), 100, {0, 0, 500, 2000}, 0, 0, true);
    const int32_t at200 = ed.PrintToCanvas(page.Canvas(), 200, {0, 0, 500, 2000}, 0, 0, true);
    ed.Engine().SetZooming(200);
    EXPECT_EQ(ed.PrintToCanvas(page.Canvas(), 0, {0, 0, 500, 2000}, 0, 0, true), at200);
    EXPECT_GT(at200, at100 * 3 / 2);
}

TEST(PrintToCanvas, NarrowRectangleWrapsAndTheScreenLayoutComesBack) {
    TestEditor ed(400, 300);
    ed.Load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 one two three four five six seven eight nine ten eleven twelve}");
    TRtEditorEngine& e = ed.Engine();
    const int screenLines = [&] { int n = 0; for (TLine* l = e.Paragraphs->FirstLine; l; l = l->Next) ++n; return n; }();
    const int32_t scroll = e.ScrollY;
    fw::TBitmap page(600, 800);
    const int32_t wide = ed.PrintToCanvas(page.Canvas(), 100, {0, 0, 580, 2000}, 0, 0, true);
    const int32_t narrow = ed.PrintToCanvas(page.Canvas(), 100, {0, 0, 80, 2000}, 0, 0, true);
    EXPECT_GT(narrow, 3 * wide);
    int n = 0;
    for (TLine* l = e.Paragraphs->FirstLine; l; l = l->Next) ++n;
    EXPECT_EQ(n, screenLines);
    EXPECT_EQ(e.Canvas(), &ed.bitmap.Canvas());
    EXPECT_EQ(e.WindowWidth, 400);
    EXPECT_EQ(e.ScrollY, scroll);
    EXPECT_EQ(page.Canvas().TextAlign(), 0u);
}

TEST(PrintToCanvas, OnlyTheLastCellOfARowCountsForTheHeight) {
    TestEditor ed;
    // a row of two cells: the first holds three lines, the second one
    ed.Load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 \\trowd\\cellx2000\\cellx4000 "
            "\\intbl a\\line b\\line c\\cell \\intbl d\\cell \\row \\pard after\\par}");
    fw::TBitmap page(600, 800);
    TRtEditorEngine& e = ed.Engine();
    const int32_t h = ed.PrintToCanvas(page.Canvas(), 100, {0, 0, 500, 2000}, 0, 0, true);
    // expected: the row's height (the last cell's lines, padded to the row) plus what follows
    int32_t expected = 0;
    ed.PrintToCanvas(page.Canvas(), 100, {0, 0, 500, 2000}, 0, 0, true);
    for (TParagraph* p = e.Paragraphs; p; p = p->Next)
        if (!((p->Flags & parIsCell) && (p->Flags & parCellHasRight)))
            for (TLine* l = p->FirstLine; l; l = l->Next) expected += l->Height;
    EXPECT_GT(h, 0);
    // at screen resolution (96) the layout is the same as on the canvas (96)
    EXPECT_EQ(h, expected);
    int32_t firstCellLines = 0;
    for (TLine* l = e.Paragraphs->FirstLine; l; l = l->Next) ++firstCellLines;
    EXPECT_GE(firstCellLines, 3);
}

TEST(PrintToCanvas, RefusedInTheTwipsLayoutMode) {
    TestEditor ed;
    ed.SetName("ExamText");
    ed.Load(LinesRtf(2));
    ed.Engine().ScreenResMode = TRtScreenResMode::rm1440;
    fw::TBitmap page(100, 100);
    try {
        ed.PrintToCanvas(page.Canvas(), 100, {0, 0, 100, 100}, 0, 0, true);
        FAIL() << "no exception";
    } catch (const fw::Exception& ex) {
        EXPECT_EQ(ex.Message, "Wrong ScreenResMode in object ExamText");
    }
    EXPECT_THROW(ed.PrintPage(page.Canvas(), 0, 0, 100, 100, 0, 1), fw::Exception);
}

TEST(PrintRender, RenderPageOutsideTheTwipsModeNamesTheProperty) {
    TestEditor ed;
    ed.Load(LinesRtf(2));
    fw::TBitmap page(100, 100);
    ed.PrintParameter().Engine = &ed.Engine();
    try {
        ed.PrintParameter().RenderPage(&page.Canvas(), {0, 0, 100, 100}, 0, 0, 100);
        FAIL() << "no exception";
    } catch (const fw::Exception& ex) {
        EXPECT_EQ(ex.Message, "rong setting for property ScreenResMode");
    }
}

// An editor's print parameters are bound to its text engine from the start: what a form sets
// before the first print is what the engine prints with, and reads back as such.
TEST(PrintRender, SettingsMadeBeforeTheFirstPrintReachTheTextEngine) {
    TestEditor ed;
    TRtPrinterEngine& p = ed.PrintParameter();
    EXPECT_EQ(p.PrintHeaderFooter(), ed.Engine().PrintHeaderFooter);
    const TRtPrintHeaderFooter rules[] = {TRtPrintHeaderFooter::rtrNever, TRtPrintHeaderFooter::rtrNotOnFirstPage,
                                          TRtPrintHeaderFooter::rtrOnlyOnFirstPage,
                                          TRtPrintHeaderFooter::rtrOnAllPages};
    for (TRtPrintHeaderFooter rule : rules) {
        p.SetPrintHeaderFooter(rule);
        EXPECT_EQ(ed.Engine().PrintHeaderFooter, rule) << int(rule);
        EXPECT_EQ(p.PrintHeaderFooter(), rule) << int(rule);
    }
    p.SetPrintOptions({TRtPrintOption::rtIgnoreShading, TRtPrintOption::rtIgnoreGraphics});
    EXPECT_EQ(ed.Engine().PrintOptions & 0xF, 0xAu);
    // a whole page outside the 1/1440-inch mode is refused, not answered as a missing page
    ed.Load(LinesRtf(2));
    fw::TBitmap page(100, 100);
    try {
        ed.PrintParameter().RenderPage(&page.Canvas(), {0, 0, 100, 100}, 0, 0, 100);
        FAIL() << "no exception";
    } catch (const fw::Exception& ex) {
        EXPECT_EQ(ex.Message, "rong setting for property ScreenResMode");
    }
}

TEST(PrintPagePart, PagePartsContinueWhereTheLastStopped) {
    TestEditor ed;
    ed.Load(LinesRtf(10));
    fw::TBitmap page(600, 800);
    const int32_t full = ed.PrintToCanvas(page.Canvas(), 100, {0, 0, 400, 2000}, 0, 0, true);
    const int32_t line = full / 10;
    ed.PrintPage(page.Canvas(), 10, 10, 400, line * 4, 0, 2);
    EXPECT_TRUE(ed.InPagePrint());
    const int32_t next = ed.PrintPage(page.Canvas(), 10, 10, 400, line * 4, 0, 1);
    EXPECT_EQ(next, 4);
    EXPECT_EQ(ed.LastPrintedBottom(), 10 + 4 * line);
    const int32_t next2 = ed.PrintPage(page.Canvas(), 10, 10, 400, line * 4, next, 1);
    EXPECT_EQ(next2, 8);
    // the rest fits: the text ends
    EXPECT_EQ(ed.PrintPage(page.Canvas(), 10, 10, 400, line * 4, next2, 1), 0);
    ed.PrintPage(page.Canvas(), 0, 0, 0, 0, 0, 4);
    EXPECT_FALSE(ed.InPagePrint());
    EXPECT_EQ(ed.Engine().Canvas(), &ed.bitmap.Canvas());
    // beyond the text
    EXPECT_EQ(ed.PrintPage(page.Canvas(), 0, 0, 400, 400, 500, 1), 0);
}

// ---------------- the 1/1440-inch layout mode ----------------

TEST(PrintRender, RenderPageDrawsExistingPagesOnly) {
    TestEditor ed(400, 300);
    ed.Load(PagesRtf(3));
    ed.Engine().SetScreenResMode(TRtScreenResMode::rm1440);
    ed.Engine().ReformatAll();
    ed.PrintParameter().Engine = &ed.Engine();
    auto sheet = WhitePage(816, 1056);
    EXPECT_TRUE(ed.PrintParameter().RenderPage(&sheet->Canvas(), {0, 0, 816, 1056}, 1, 0x1, 100));
    EXPECT_GT(InkRows(*sheet, 0, 1056), 5);
    // the text area starts at the left margin (1.25 inches by default at 96 pixels per inch)
    const int left = LeftmostInk(*sheet);
    EXPECT_GE(left, MulDiv(ed.Engine().Header->LeftMargin(), 96, 1440) - 2);
    auto blank = WhitePage(816, 1056);
    EXPECT_FALSE(ed.PrintParameter().RenderPage(&blank->Canvas(), {0, 0, 816, 1056}, 7, 0x1, 100));
    EXPECT_EQ(InkRows(*blank, 0, 1056), 0);
    EXPECT_EQ(ed.Engine().Canvas(), &ed.bitmap.Canvas());
}

TEST(PrintRender, PrintPagesInTheTwipsModeFollowThePageList) {
    RecordingWrapper w;
    TestEditor ed(400, 300);
    ed.Load(PagesRtf(4));
    ed.Engine().SetScreenResMode(TRtScreenResMode::rm1440);
    ed.Engine().ReformatAll();
    std::vector<int> pages;
    ed.PrintParameter().PrintHeader = [&](fw::TComponent*, fw::TCanvas&, int32_t, int32_t, int32_t, int32_t,
                                          int32_t page, int32_t) { pages.push_back(page); };
    ed.PrintParameter().PageRange = TRtPageRange::rtrPageList;
    ed.PrintParameter().PageList = "4-3,9,1";
    ed.PrintParameter().Engine = &ed.Engine();
    ed.PrintParameter().PrintPages1440(1, 16777215);
    EXPECT_EQ(pages, (std::vector<int>{3, 4, 1}));
    EXPECT_EQ(w.pages.size(), 3u);
    for (auto& p : w.pages) EXPECT_GT(InkRows(*p, 0, 1056), 5);
    EXPECT_EQ(w.ends, 1);
}
}  // namespace print_test
