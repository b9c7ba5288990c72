// Printing from the reports window: the page on view ("Print This") and every page of the
// report for the classes the teacher ticks ("Print Classes"). While a job runs the renderer
// draws on the printer with the printing margins; afterwards the screen margins, the flags
// and the selection come back, also when the job fails.
#include <algorithm>

#include "data/class_object.h"
#include "data/server_ports.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "framework/graphics/printer.h"
#include "framework/widgets/common_dialogs.h"
#include "reports/page_margins.h"
#include "reports/reports_form.h"

namespace reports {

void TReportsForm::PrintJob(const std::function<void()>& body) {
    ReportType& report = State.Report;
    const int selected = SelectedIndex();
    if (selected >= 0) report.Objects[static_cast<size_t>(selected)].Selected = false;
    fw::TPrinter& printer = fw::Printer();
    Renderer.Printing = true;
    Renderer.Sheet = 1;
    PageMargins.Left = 0;
    PageMargins.Top = 0;
    PageMargins.Right = 50;
    PageMargins.Bottom = 0;
    auto restore = [&] {
        PageMargins = kScreenPageMargins;
        Renderer.Printing = false;
        Renderer.PrintingPage = false;
        if (selected >= 0 && selected < static_cast<int>(report.Objects.size()))
            report.Objects[static_cast<size_t>(selected)].Selected = true;
    };
    try {
        printer.SetTitle("Report - " + ReportName);
        printer.BeginDoc();
        body();
        printer.EndDoc();
    } catch (const fw::Exception& e) {
        if (printer.Printing()) printer.Abort();
        restore();
        RenderReport();
        fw::ShowMessage(e.Message);
        return;
    }
    restore();
    RenderReport();
}

void TReportsForm::PrintCurrentClick(fw::TObject*) {
    fw::TPrinterSetupDialog setup(this);
    if (!setup.Execute()) return;
    PrintJob([this] {
        Renderer.PrintingPage = true;
        Renderer.WindowVisible = true;
        Renderer.RenderReport(true);
        Renderer.PrintingPage = false;
    });
}

void TReportsForm::Print1Click(fw::TObject*) {
    std::vector<int> entries;
    TReportsPorts& ports = ReportsPorts();
    if (!ports.SelectClasses || !ports.SelectClasses(entries) || entries.empty()) return;
    fw::TPrinterSetupDialog setup(this);
    if (!setup.Execute()) return;
    data::TUiPorts& ui = data::UiPorts();
    if (ui.ShowStatus) ui.ShowStatus("Printing...", "");
    PrintJob([&] {
        const TKeptView kept(*this);
        bool first = true;
        for (int entry : entries) {
            std::string file, comment, name;
            data::GetIndexEntry(data::GbooksIndex, entry, file, comment, name);
            auto cls = ReadClass(file);
            if (!cls) {
                fw::ShowMessage("Could not load class file " + name);
                continue;
            }
            SetClass(std::move(cls));
            int64_t asRead = State.Merge.ClassWrites;
            const int pages = PageCount();
            for (int p = 1; p <= pages; ++p) {
                Renderer.Page = p;
                // Every page starts from the class as its file holds it. Rendering writes no
                // values into the class, so the class read for this one stays as the file
                // holds it; the file is read again only after a tag wrote into it, instead of
                // once a page, which made a class's printing grow with the square of its size.
                if (State.Merge.ClassWrites != asRead) {
                    SetClass(ReadClass(file));
                    asRead = State.Merge.ClassWrites;
                }
                if (!first) fw::Printer().NewPage();
                first = false;
                Renderer.PrintingPage = true;
                Renderer.WindowVisible = true;
                Renderer.RenderReport(true);
                Renderer.PrintingPage = false;
            }
        }
    });
    if (ui.HideStatus) ui.HideStatus();
}

}  // namespace reports
