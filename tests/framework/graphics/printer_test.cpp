// Printing to a PDF file, read back with poppler's text and info tools.
#include <gtest/gtest.h>

#include <cstdlib>

#include <cstdio>
#include <string>

#include "framework/graphics/printer.h"
#include "graphics_test_util.h"
#include "support/commands.h"
#include "support/temp_folder.h"

namespace printer_test {

using namespace fw;

namespace {

// A printer with its own file and no system printers.
struct PdfPrinter {
    testsupport::TempProgramFolder home;
    TPrinter printer;
    PdfPrinter() {
        SetPrinterListProvider([] { return std::vector<std::string>(); });
        printer.SetFileName(home.File("out.pdf"));
    }
    ~PdfPrinter() { SetPrinterListProvider(nullptr); }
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
    // pdftotext's bounding boxes are in points: 1500 px at 300 dpi = 360 pt, 1650 px = 396 pt
    std::string html = testsupport::RunCapture("pdftotext -bbox '" + p.home.File("out.pdf") + "' - 2>/dev/null");
    size_t at = html.find(">Middle<");
    ASSERT_NE(at, std::string::npos) << html;
    size_t word = html.rfind("<word", at);
    double xMin = 0, yMin = 0;
    ASSERT_EQ(std::sscanf(html.c_str() + word, "<word xMin=\"%lf\" yMin=\"%lf\"", &xMin, &yMin), 2) << html.substr(word, 80);
    EXPECT_NEAR(xMin, 360, 3);
    EXPECT_NEAR(yMin, 396, 4);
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
    // At 75 dots per inch a quarter of the printer's pixels: the first cell ends at x 175.
    testsupport::RunCapture("pdftoppm -gray -r 75 -f 1 -l 1 -singlefile '" + pdf + "' '" + p.home.File("page") + "' 2>/dev/null");
    const std::string pgm = testsupport::ReadFile(p.home.File("page.pgm"));
    int w = 0, h = 0, max = 0, used = 0;
    ASSERT_EQ(std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &w, &h, &max, &used), 3);
    const size_t data = static_cast<size_t>(used) + 1;
    auto dark = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (static_cast<uint8_t>(pgm[data + size_t(y) * size_t(w) + size_t(x)]) < 128) ++n;
        return n;
    };
    EXPECT_GT(dark(77, 175, 75, 90), 20);   // the first cell's text
    EXPECT_EQ(dark(176, 400, 72, 92), 0);   // nothing past its edge
    EXPECT_GT(dark(77, 110, 150, 165), 10); // "Fits", whole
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
    EXPECT_EQ(pr.PageWidth(), 2550);
    EXPECT_EQ(pr.PageHeight(), 3300);
    pr.SetOrientation(TPrinterOrientation::poLandscape);
    EXPECT_EQ(pr.PageWidth(), 3300);
    pr.SetResolution(600);
    EXPECT_EQ(pr.PageHeight(), 5100);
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
    // The PDF file takes the whole sheet.
    EXPECT_EQ(pr.GetDeviceCaps(PHYSICALOFFSETX), 0);
    EXPECT_EQ(pr.GetDeviceCaps(HORZRES), pr.PageWidth());
    EXPECT_EQ(pr.PageWidth(), 2550);
    EXPECT_EQ(pr.GetDeviceCaps(HORZSIZE), 216);  // 8.5 inches in millimetres
    EXPECT_EQ(pr.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    pr.SetOrientation(TPrinterOrientation::poLandscape);
    EXPECT_EQ(pr.GetDeviceCaps(PHYSICALWIDTH), 3300);
    EXPECT_EQ(pr.GetDeviceCaps(VERTRES), 2550);
}
}  // namespace printer_test
