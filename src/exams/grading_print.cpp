// Printing graded exams from the grading view: the chosen exams, one page pass each, on the
// program's printer with the test's own margins in printer pixels.
#include <algorithm>
#include <string>
#include <vector>

#include "data/test_model.h"
#include "exams/edit_test.h"
#include "exams/exam_printing.h"
#include "exams/online_exams.h"
#include "exams/test_page.h"
#include "framework/core/dialogs.h"
#include "framework/graphics/printer.h"
#include "framework/widgets/common_dialogs.h"
#include "framework/widgets/stdctrls.h"
#include "reports/page_margins.h"

namespace exams {

using reports::PageMargins;

void TEditTest::PrintGradedExams() {
    std::vector<std::string> entries;
    for (int k = 1; k < FirstFieldLB->Items().Count(); ++k) entries.push_back(FirstFieldLB->Items()[k]);
    std::vector<int> chosen;
    TOnlineExamServices& services = OnlineExamServices();
    if (!services.SelectExamsToPrint || !services.SelectExamsToPrint(entries, chosen) || chosen.empty()) return;
    fw::TPrintDialog print;
    print.Copies = 1;
    if (!print.Execute()) return;
    fw::TPrinter& printer = fw::Printer();
    TTestPage& page = Page();
    TPageSurface* screen = page.Surface();
    TPrinterSurface paper(printer);
    const auto screenMargins = PageMargins;
    const int chosenBefore = FirstFieldLB->ItemIndex();
    // With collation the job repeats per copy; otherwise the printer makes the copies.
    const int runs = print.Collate ? std::max(1, print.Copies) : 1;
    printer.SetCopies(print.Collate ? 1 : print.Copies);
    try {
        page.SetSurface(&paper);
        page.PrinterOutput = true;
        page.NoPaint = true;
        printer.BeginDoc();
        SizePuzzleGridForPrinting(page);
        // The test's own margins, in inches, converted for this printer.
        const int32_t ppi = paper.PixelsPerInch();
        PageMargins.Top = InchesToPrinterPixels(data::CurrentTest.TM, ppi);
        PageMargins.Left = InchesToPrinterPixels(data::CurrentTest.LM, ppi);
        PageMargins.Right = InchesToPrinterPixels(data::CurrentTest.RM, ppi);
        PageMargins.Bottom = InchesToPrinterPixels(data::CurrentTest.BM, ppi);
        bool first = true;
        for (int run = 0; run < runs; ++run) {
            for (int k : chosen) {
                ChooseExamEntry(k);
                if (!data::ViewedExam) continue;
                GradeExamAnswers(false);
                if (!first) printer.NewPage();
                first = false;
                page.PrintedCopy = true;
                page.Sheet = 1;
                page.GradingView = true;
                page.StatisticsView = false;
                page.RedrawTest();
                page.PrintedCopy = false;
            }
        }
        printer.EndDoc();
    } catch (...) {
        try {
            if (printer.Printing()) printer.Abort();
        } catch (...) {
        }
        fw::ShowMessage("Error trying to print...");
    }
    printer.SetCopies(1);
    PageMargins = screenMargins;
    page.PrinterOutput = false;
    page.NoPaint = false;
    page.SetSurface(screen);
    FirstFieldLB->SetItemIndex(chosenBefore);
    FirstFieldLBChange(nullptr);
}

}  // namespace exams
