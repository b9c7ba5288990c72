// Printing to a PDF file, read back with poppler's text and info tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <cstdio>
#include <cstring>
#include <string>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "framework/graphics/printer.h"
#include "graphics_test_util.h"
#include "support/commands.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace printer_test {

using namespace fw;

namespace {

// A printer with its own file, Letter paper and no system printers.
struct PdfPrinter {
    testsupport::TempProgramFolder home;
    TPrinter printer;
    PdfPrinter() {
        SetPrinterListProvider([] { return std::vector<std::string>(); });
        printer.SetPaperSize(850, 1100);
        printer.SetFileName(home.File("out.pdf"));
    }
    ~PdfPrinter() { SetPrinterListProvider(nullptr); }
};

// The first page of a PDF rendered in gray at 75 dots per inch, a quarter of the printer's.
struct GrayPage {
    int w = 0, h = 0;
    std::string pgm;
    size_t data = 0;
    GrayPage(const std::string& pdf, const std::string& base) {
        testsupport::RunCapture("pdftoppm -gray -r 75 -f 1 -l 1 -singlefile '" + pdf + "' '" + base + "' 2>/dev/null");
        pgm = testsupport::ReadFile(base + ".pgm");
        int max = 0, used = 0;
        if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &w, &h, &max, &used) != 3) w = h = 0;
        data = static_cast<size_t>(used) + 1;
        if (pgm.size() < data + size_t(w) * size_t(h)) w = h = 0;
    }
    bool Read() const { return w > 0 && h > 0; }
    bool Dark(int x, int y) const { return static_cast<uint8_t>(pgm[data + size_t(y) * size_t(w) + size_t(x)]) < 128; }
    // Whether anything is printed in a box of the page's printer pixels (from the printable
    // area's top-left, a quarter of an inch in from the sheet's corner).
    bool AnyDark(const TRect& box) const {
        for (int y = std::max(0, (box.Top + 75) / 4); y < std::min(h, (box.Bottom + 75) / 4); ++y)
            for (int x = std::max(0, (box.Left + 75) / 4); x < std::min(w, (box.Right + 75) / 4); ++x)
                if (Dark(x, y)) return true;
        return false;
    }
};

}  // namespace

TEST(PrinterInterop, PrintedPagesLandInAPdfWithTheirText) {
    SKIP_WITHOUT_PROGRAMS("pdftotext", "pdfinfo");
    PdfPrinter p;
    TPrinter& pr = p.printer;
    pr.SetTitle("Grade report");
    pr.BeginDoc();
    EXPECT_TRUE(pr.Printing());
    EXPECT_EQ(pr.PageNumber(), 1);
    TCanvas& c = pr.Canvas();
    c.Font().SetName("Times New Roman");
    c.Font().SetSize(14);
    EXPECT_EQ(c.Font().Height(), -58);  // 14 points at 300 dots per inch
    c.TextOut(300, 300, "Term grades for Period 3");
    c.Rectangle(300, 500, 1200, 800);
    c.Font().SetSize(11);
    c.TextOut(300, 900, "Caf\xe9 \x80 5");
    pr.NewPage();
    EXPECT_EQ(pr.PageNumber(), 2);
    c.TextOut(300, 300, "Second page");
    pr.EndDoc();
    EXPECT_FALSE(pr.Printing());
    ASSERT_TRUE(testsupport::FileExists(p.home.File("out.pdf")));

    std::string text = testsupport::RunCapture("pdftotext -layout '" + p.home.File("out.pdf") + "' - 2>/dev/null");
    EXPECT_NE(text.find("Term grades for Period 3"), std::string::npos) << text;
    EXPECT_NE(text.find("Caf\xc3\xa9 \xe2\x82\xac 5"), std::string::npos) << text;  // as UTF-8
    size_t feed = text.find('\f');
    ASSERT_NE(feed, std::string::npos);
    EXPECT_GT(text.find("Second page"), feed);

    // a picture of the first page for inspection, next to the test program
    testsupport::RunCapture("pdftoppm -png -r 40 -f 1 -l 1 '" + p.home.File("out.pdf") + "' printed_page 2>/dev/null");

    std::string info = testsupport::RunCapture("pdfinfo '" + p.home.File("out.pdf") + "' 2>/dev/null");
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Grade report"), std::string::npos) << info;
}

TEST(PrinterInterop, TextLandsWhereItWasPlaced) {
    SKIP_WITHOUT_PROGRAMS("pdftotext", "pdfinfo");
    PdfPrinter p;
    TPrinter& pr = p.printer;
    pr.BeginDoc();
    pr.Canvas().Font().SetName("Arial");
    pr.Canvas().Font().SetSize(12);
    pr.Canvas().TextOut(1500, 1650, "Middle");  // half way down the page, right of centre
    // characters placed one by one at given advances (justified text) read back as a word
    std::vector<int32_t> dx = pr.Canvas().CharAdvances("Justified");
    for (auto& a : dx) a += 2;
    pr.Canvas().ExtTextOut(300, 2400, 0, nullptr, "Justified", dx.data());
    pr.EndDoc();
    // pdftotext's bounding boxes are in points from the sheet's corner: 1500 px at 300 dpi =
    // 360 pt, 1650 px = 396 pt, each after the printable area's quarter inch (18 pt)
    std::string html = testsupport::RunCapture("pdftotext -bbox '" + p.home.File("out.pdf") + "' - 2>/dev/null");
    size_t at = html.find(">Middle<");
    ASSERT_NE(at, std::string::npos) << html;
    size_t word = html.rfind("<word", at);
    double xMin = 0, yMin = 0;
    ASSERT_EQ(std::sscanf(html.c_str() + word, "<word xMin=\"%lf\" yMin=\"%lf\"", &xMin, &yMin), 2) << html.substr(word, 80);
    EXPECT_NEAR(xMin, 360 + 18, 3);
    EXPECT_NEAR(yMin, 396 + 18, 4);
    EXPECT_NE(html.find(">Justified<"), std::string::npos) << html;
}

// Text drawn in a cell on the page: a text well inside keeps all its ink (it is written
// without a clip of its own), a text longer than the cell is cut at the cell's edge.
TEST(PrinterInterop, CellTextIsCutAtTheCellEdgeOnlyWhereItRunsOver) {
    SKIP_WITHOUT_PROGRAMS("pdftotext", "pdftoppm");
    PdfPrinter p;
    TPrinter& pr = p.printer;
    pr.BeginDoc();
    TCanvas& c = pr.Canvas();
    c.Font().SetName("Arial");
    c.Font().SetSize(12);
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.TextRect(Rect(300, 300, 700, 360), 310, 302, "Overflowing text that runs far past its cell");
    c.TextRect(Rect(300, 600, 1500, 660), 310, 602, "Fits");
    pr.EndDoc();
    const std::string pdf = p.home.File("out.pdf");
    std::string text = testsupport::RunCapture("pdftotext '" + pdf + "' - 2>/dev/null");
    EXPECT_NE(text.find("Fits"), std::string::npos) << text;
    // At 75 dots per inch, a quarter of the printer's pixels: the first cell's text runs from
    // x 310 to the cell's edge at 700, 97 pixels of the picture wherever the printable area
    // puts the page's origin; uncut it would run about three times as far.
    const GrayPage page(pdf, p.home.File("page"));
    ASSERT_TRUE(page.Read());
    const int w = page.w, h = page.h;
    auto dark = [&](int x, int y) { return page.Dark(x, y); };
    int top = -1;
    for (int y = 0; y < h && top < 0; ++y)
        for (int x = 0; x < w; ++x)
            if (dark(x, y)) {
                top = y;
                break;
            }
    ASSERT_GE(top, 0) << "nothing printed";
    // The first text's rows, then the second's 300 printer pixels (75 here) below.
    auto span = [&](int y0, int y1, int& left, int& right) {
        left = w;
        right = -1;
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = 0; x < w; ++x)
                if (dark(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
    };
    int left = 0, right = 0;
    span(top, top + 20, left, right);
    EXPECT_GE(right - left, 85);
    EXPECT_LE(right - left, 98);
    span(top + 60, top + 100, left, right);
    EXPECT_GE(right - left, 10);  // "Fits", drawn
}

// A text's background covers what was drawn beneath it and never the text drawn on it: a
// cell's background put over earlier text hides that text, and every cell of a table keeps
// its own text, however the page gathers the backgrounds and the texts.
TEST(PrinterInterop, TextBackgroundsCoverOnlyWhatLiesBeneath) {
    SKIP_WITHOUT_PROGRAMS("pdftotext", "pdftoppm");
    PdfPrinter p;
    TPrinter& pr = p.printer;
    pr.BeginDoc();
    TCanvas& c = pr.Canvas();
    c.Font().SetName("Arial");
    c.Font().SetSize(12);
    c.Brush().SetColor(clWhite);
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    c.TextOut(300, 300, "Beneath");
    c.TextRect(Rect(280, 280, 1500, 380), 1000, 300, "Above");
    auto cell = [](int row, int column) { return Rect(300 + 400 * column, 600 + 70 * row, 700 + 400 * column, 670 + 70 * row); };
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 3; ++column) {
            const TRect r = cell(row, column);
            c.TextRect(r, r.Left + 10, r.Top + 5, "R" + std::to_string(row) + "C" + std::to_string(column));
        }
    pr.EndDoc();
    const std::string pdf = p.home.File("out.pdf");
    const std::string text = testsupport::RunCapture("pdftotext '" + pdf + "' - 2>/dev/null");
    for (const char* word : {"Above", "R0C0", "R7C1", "R19C2"}) EXPECT_NE(text.find(word), std::string::npos) << word;
    const GrayPage page(pdf, p.home.File("page"));
    ASSERT_TRUE(page.Read());
    EXPECT_FALSE(page.AnyDark(Rect(290, 290, 700, 370))) << "the text beneath the background shows";
    EXPECT_TRUE(page.AnyDark(Rect(1000, 290, 1400, 370)));
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 3; ++column) EXPECT_TRUE(page.AnyDark(cell(row, column))) << row << " " << column;
}

TEST(Printer, AbortWritesNothing) {
    PdfPrinter p;
    p.printer.BeginDoc();
    p.printer.Canvas().TextOut(10, 10, "draft");
    p.printer.Abort();
    EXPECT_TRUE(p.printer.Aborted());
    EXPECT_FALSE(p.printer.Printing());
    EXPECT_FALSE(testsupport::FileExists(p.home.File("out.pdf")));
    p.printer.BeginDoc();  // a new job after an abort
    EXPECT_FALSE(p.printer.Aborted());
    p.printer.EndDoc();
    EXPECT_TRUE(testsupport::FileExists(p.home.File("out.pdf")));
}

TEST(Printer, AFileThatCannotBeMadeIsReported) {
    PdfPrinter p;
    p.printer.SetFileName(p.home.File("no such folder/out.pdf"));
    try {
        p.printer.BeginDoc();
        ADD_FAILURE() << "printing began";
    } catch (const EPrinter& e) {
        EXPECT_EQ(e.Message, "Cannot create the print file " + p.home.File("no such folder/out.pdf"));
    }
    EXPECT_FALSE(p.printer.Printing());
    p.printer.SetFileName(p.home.File("out.pdf"));
    p.printer.BeginDoc();  // and the printer is still usable
    p.printer.EndDoc();
    EXPECT_TRUE(testsupport::FileExists(p.home.File("out.pdf")));
}

TEST(PrinterInterop, PageSizeFollowsResolutionAndOrientation) {
    SKIP_WITHOUT_PROGRAMS("pdftotext", "pdfinfo");
    PdfPrinter p;
    TPrinter& pr = p.printer;
    EXPECT_EQ(pr.Resolution(), 300);
    // the sheet less a quarter inch on every side
    EXPECT_EQ(pr.PageWidth(), 2400);
    EXPECT_EQ(pr.PageHeight(), 3150);
    pr.SetOrientation(TPrinterOrientation::poLandscape);
    EXPECT_EQ(pr.PageWidth(), 3150);
    pr.SetResolution(600);
    EXPECT_EQ(pr.PageHeight(), 4800);
    EXPECT_EQ(pr.Canvas().Font().PixelsPerInch(), 600);
    pr.BeginDoc();
    EXPECT_THROW(pr.BeginDoc(), EPrinter);
    EXPECT_THROW(pr.SetResolution(300), EPrinter);
    pr.EndDoc();
    EXPECT_THROW(pr.NewPage(), EPrinter);
    EXPECT_THROW(pr.EndDoc(), EPrinter);
    std::string info = testsupport::RunCapture("pdfinfo '" + p.home.File("out.pdf") + "' 2>/dev/null");
    EXPECT_NE(info.find("792 x 612 pts"), std::string::npos) << info;
}

TEST(Printer, ListsSystemPrintersBeforeThePdfFile) {
    PdfPrinter p;
    SetPrinterListProvider([] { return std::vector<std::string>{"Office Laser"}; });
    EXPECT_EQ(p.printer.Printers(), (std::vector<std::string>{"Office Laser", PdfPrinterName}));
    EXPECT_EQ(p.printer.PrinterName(), "Office Laser");
    p.printer.SetPrinterIndex(1);
    EXPECT_EQ(p.printer.PrinterName(), PdfPrinterName);
    EXPECT_THROW(p.printer.SetPrinterIndex(2), EPrinter);
}

// The page size and the margins are read many times a page: the system's list is asked for
// once and kept until another provider is set.
TEST(Printer, AsksForThePrinterListOnce) {
    PdfPrinter p;
    int asked = 0;
    SetPrinterListProvider([&asked] {
        ++asked;
        return std::vector<std::string>{"Office Laser"};
    });
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(p.printer.PrinterName(), "Office Laser");
        EXPECT_GT(p.printer.PageWidth(), 0);
    }
    EXPECT_EQ(asked, 1);
    SetPrinterListProvider([&asked] {
        ++asked;
        return std::vector<std::string>{"Hall Copier", "Office Laser"};
    });
    EXPECT_EQ(p.printer.PrinterName(), "Hall Copier");
    EXPECT_EQ(p.printer.Printers().size(), 3u);
    EXPECT_EQ(asked, 2);
}

TEST(Printer, CopiesRepeatTheWholeDocumentInThePdf) {
    PdfPrinter p;
    TPrinter& pr = p.printer;
    pr.SetCopies(2);
    pr.BeginDoc();
    TCanvas& c = pr.Canvas();
    c.Font().SetName("Arial");
    c.Font().SetSize(12);
    c.TextOut(300, 300, "First sheet");
    c.Rectangle(300, 500, 900, 800);
    pr.NewPage();
    c.TextOut(300, 300, "Second sheet");
    pr.EndDoc();
    pr.SetCopies(1);
    std::string info = testsupport::RunCapture("pdfinfo '" + p.home.File("out.pdf") + "' 2>/dev/null");
    EXPECT_NE(info.find("Pages:           4\n"), std::string::npos) << info;
    EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;
    std::string text = testsupport::RunCapture("pdftotext -layout '" + p.home.File("out.pdf") + "' - 2>/dev/null");
    size_t a = text.find("First sheet"), b = text.find("Second sheet");
    ASSERT_NE(a, std::string::npos) << text;
    ASSERT_NE(b, std::string::npos);
    EXPECT_NE(text.find("First sheet", b), std::string::npos);  // the second copy starts over
    EXPECT_NE(text.find("Second sheet", text.find("First sheet", b)), std::string::npos);
}

TEST(Printer, DeviceCapsDescribeThePage) {
    PdfPrinter p;
    TPrinter& pr = p.printer;
    EXPECT_EQ(pr.GetDeviceCaps(LOGPIXELSX), 300);
    EXPECT_EQ(pr.GetDeviceCaps(PHYSICALWIDTH), 2550);
    EXPECT_EQ(pr.GetDeviceCaps(PHYSICALHEIGHT), 3300);
    // The PDF file keeps a quarter inch all round, as a printer's hardware does.
    EXPECT_EQ(pr.GetDeviceCaps(PHYSICALOFFSETX), 75);
    EXPECT_EQ(pr.GetDeviceCaps(PHYSICALOFFSETY), 75);
    EXPECT_EQ(pr.GetDeviceCaps(HORZRES), pr.PageWidth());
    EXPECT_EQ(pr.PageWidth(), 2400);
    EXPECT_EQ(pr.GetDeviceCaps(VERTRES), 3150);
    EXPECT_EQ(pr.GetDeviceCaps(HORZSIZE), 203);  // 8 inches in millimetres
    EXPECT_EQ(pr.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    pr.SetOrientation(TPrinterOrientation::poLandscape);
    EXPECT_EQ(pr.GetDeviceCaps(PHYSICALWIDTH), 3300);
    EXPECT_EQ(pr.GetDeviceCaps(VERTRES), 2400);
}

// The printable area's top-left is where drawing at (0, 0) lands: a quarter inch into the
// sheet; the far corner of the printable area lies a quarter inch before the sheet's.
TEST(PrinterInterop, DrawingStartsAtThePrintableAreaInsideTheSheet) {
    SKIP_WITHOUT_PROGRAMS("pdftotext");
    PdfPrinter p;
    TPrinter& pr = p.printer;
    pr.BeginDoc();
    TCanvas& c = pr.Canvas();
    c.Font().SetName("Arial");
    c.Font().SetSize(12);
    c.TextOut(0, 0, "Corner");
    c.TextOut(pr.PageWidth() - c.TextWidth("Far"), pr.PageHeight() - c.TextHeight("Far"), "Far");
    pr.EndDoc();
    const std::string html = testsupport::RunCapture("pdftotext -bbox '" + p.home.File("out.pdf") + "' - 2>/dev/null");
    auto box = [&](const std::string& word, double& x0, double& y0, double& x1, double& y1) {
        const size_t at = html.find(">" + word + "<");
        if (at == std::string::npos) return false;
        const size_t w = html.rfind("<word", at);
        return std::sscanf(html.c_str() + w, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &x0, &y0, &x1,
                           &y1) == 4;
    };
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(box("Corner", x0, y0, x1, y1)) << html;
    EXPECT_NEAR(x0, 18, 1.5);  // 0.25 inch in points
    EXPECT_NEAR(y0, 18, 3);
    ASSERT_TRUE(box("Far", x0, y0, x1, y1)) << html;
    EXPECT_NEAR(x1, 612 - 18, 1.5);
    EXPECT_LE(y1, 792 - 18 + 0.5);
}

// Jobs without a file named for them each make a new file in the folder of the last file
// named, and the teacher is told its name; a named file serves one job.
TEST(Printer, JobsWithoutANamedFileMakeNewFilesAndSayWhere) {
    PdfPrinter p;
    TPrinter& pr = p.printer;
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    EXPECT_EQ(pr.ProposedFileName(), p.home.File("out.pdf"));
    pr.BeginDoc();
    pr.EndDoc();
    EXPECT_EQ(dialogs.Count(), 0u) << "the named file is said in the dialog that named it";
    EXPECT_EQ(pr.LastOutputFile(), p.home.File("out.pdf"));
    EXPECT_EQ(pr.FileName(), "");
    EXPECT_EQ(pr.ProposedFileName(), p.home.File("out.pdf")) << "the dialog proposes the last file named";
    const std::string before = testsupport::ReadFile(p.home.File("out.pdf"));
    std::vector<std::string> made;
    for (const char* title : {"", "Report - Grades"}) {
        pr.SetTitle(title);
        pr.BeginDoc();
        pr.Canvas().TextOut(10, 10, "again");
        pr.EndDoc();
        made.push_back(pr.LastOutputFile());
    }
    EXPECT_EQ(made, (std::vector<std::string>{p.home.File("Printout.pdf"), p.home.File("Report - Grades.pdf")}));
    pr.BeginDoc();
    pr.EndDoc();
    made.push_back(pr.LastOutputFile());
    EXPECT_EQ(made.back(), p.home.File("Printout (2).pdf"));
    for (const std::string& f : made) EXPECT_TRUE(testsupport::FileExists(f)) << f;
    EXPECT_EQ(testsupport::ReadFile(p.home.File("out.pdf")), before) << "the earlier printout stays";
    ASSERT_EQ(dialogs.Count(), 3u);
    for (size_t k = 0; k < made.size(); ++k)
        EXPECT_EQ(dialogs.At(k).Text, "The printout was saved in the file " + made[k] + ".");
    // Without a file named in this run, new files go to the folder set for them.
    TPrinter fresh;
    fresh.SetOutputFolder(p.home.File("docs"));
    EXPECT_EQ(fresh.ProposedFileName(), p.home.File("docs/Printout.pdf"));
}

TEST(Printer, DefaultPaperFollowsTheLocale) {
    struct Row {
        const char* lcAll;
        const char* lang;
        int32_t width, height;
    } rows[] = {
        {"", "en_US.UTF-8", 850, 1100}, {"", "en_GB.UTF-8", 827, 1169}, {"", "de_DE.UTF-8", 827, 1169},
        {"fr_CA.UTF-8", "de_DE", 850, 1100}, {"", "C.UTF-8", 850, 1100}, {"", "", 850, 1100},
    };
    const char* oldAll = std::getenv("LC_ALL");
    const char* oldPaper = std::getenv("LC_PAPER");
    const char* oldLang = std::getenv("LANG");
    const std::string keepAll = oldAll ? oldAll : "", keepPaper = oldPaper ? oldPaper : "", keepLang = oldLang ? oldLang : "";
    unsetenv("LC_PAPER");
    for (const Row& r : rows) {
        setenv("LC_ALL", r.lcAll, 1);
        setenv("LANG", r.lang, 1);
        int32_t w = 0, h = 0;
        DefaultPaperSize(w, h);
        EXPECT_EQ(w, r.width) << r.lcAll << " " << r.lang;
        EXPECT_EQ(h, r.height) << r.lcAll << " " << r.lang;
    }
    auto restore = [](const char* name, const char* old, const std::string& value) {
        if (old) setenv(name, value.c_str(), 1);
        else unsetenv(name);
    };
    restore("LC_ALL", oldAll, keepAll);
    restore("LC_PAPER", oldPaper, keepPaper);
    restore("LANG", oldLang, keepLang);
}

// Text placed character by character (justified lines) goes to the PDF in runs: a page of
// such lines takes about the room of the same lines each drawn as one run.
TEST(Printer, CharacterPlacedTextGoesOutInRuns) {
    auto pageOf = [](bool placed) {
        PdfPrinter p;
        TPrinter& pr = p.printer;
        pr.BeginDoc();
        TCanvas& c = pr.Canvas();
        c.Font().SetName("Times New Roman");
        c.Font().SetSize(11);
        const std::string line = "The class read the passage and answered in complete sentences, showing work.";
        std::vector<int32_t> dx = c.CharAdvances(line);
        for (int k = 0; k < 60; ++k) {
            if (placed) c.ExtTextOut(0, k * 50, 0, nullptr, line, dx.data());
            else c.TextOut(0, k * 50, line);
        }
        pr.EndDoc();
        return testsupport::ReadFile(p.home.File("out.pdf")).size();
    };
    const size_t runs = pageOf(false), placed = pageOf(true);
    EXPECT_LT(placed, runs * 3 / 2) << placed << " bytes against " << runs;
}

#if defined(__GLIBC__)
// The PDF writer compresses every page through two 16 MB buffers. Once a PDF job has begun,
// blocks of that size come from the heap (not mapped apart) and, freed, stay in the heap for
// the next page instead of going back to the system and being faulted in again.
TEST(Printer, PageSizedBuffersStayInTheHeapThroughAPdfJob) {
    PdfPrinter p;
    p.printer.BeginDoc();
    for (int page = 0; page < 3; ++page) {
        p.printer.Canvas().TextOut(10, 10, "page " + std::to_string(page + 1));
        const size_t mappedBefore = mallinfo2().hblks;
        volatile char* in = static_cast<char*>(std::malloc(16 << 20));
        volatile char* out = static_cast<char*>(std::malloc(16 << 20));
        ASSERT_TRUE(in && out);
        for (size_t k = 0; k < (1u << 20); k += 4096) {
            in[k] = 1;
            out[k] = 1;
        }
        const struct mallinfo2 held = mallinfo2();
        EXPECT_EQ(held.hblks, mappedBefore) << "page " << page;
        std::free(const_cast<char*>(in));
        std::free(const_cast<char*>(out));
        EXPECT_EQ(mallinfo2().arena, held.arena) << "page " << page;
        p.printer.NewPage();
    }
    p.printer.EndDoc();
    EXPECT_TRUE(testsupport::FileExists(p.home.File("out.pdf")));
}
#endif

}  // namespace printer_test
