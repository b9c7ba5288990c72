#pragma once
// A renderer over a small hand-made class, drawing on a screen bitmap or on a printer page
// that counts its sheets (fake_printer_surface.h), with every text and box recorded.
#include <memory>
#include <string>
#include <vector>

#include "data/class_fixture.h"
#include "framework/core/clock.h"
#include "framework/core/datetime.h"
#include "framework/graphics/bitmap.h"
#include "reports/page_margins.h"
#include "reports/fake_printer_surface.h"
#include "reports/report_renderer.h"

namespace reportstest {

struct RenderFixture {
    datatest::ClassFixture fx;
    reports::TReportsState state;
    reports::TReportRenderer renderer{state};
    reports::TScreenSurface screen{500, 300};
    std::vector<reports::TReportText> texts;
    std::vector<reports::TReportBox> boxes;
    fw::TFakeClock clock{fw::EncodeDate(2026, 9, 1) + 0.5};  // a Tuesday

    RenderFixture() {
        fw::SetClock(&clock);
        state.SetClass(fx.cls.get());
        renderer.Screen = &screen;
        renderer.Trace = &texts;
        renderer.BoxTrace = &boxes;
        renderer.MinimumScreenHeight = 300;
        reports::PageMargins = reports::kScreenPageMargins;
        reports::ReportName = reports::SavedReportName = reports::kReportNoName;
    }
    ~RenderFixture() {
        fw::SetClock(nullptr);
        reports::PageMargins = reports::kScreenPageMargins;
    }
    reports::ReportType& Report() { return state.Report; }
    reports::ReportObject& Object(int i) { return state.Report.Objects[static_cast<size_t>(i)]; }
    // Prints the page on a printer page of the given size.
    void Print(FakePrinterSurface& printer) {
        renderer.PrinterTarget = &printer;
        renderer.Printing = true;
        renderer.PrintingPage = true;
        reports::PageMargins.Left = reports::PageMargins.Top = reports::PageMargins.Bottom = 0;
        reports::PageMargins.Right = 50;
        renderer.RenderReport(true);
        renderer.Printing = false;
        renderer.PrintingPage = false;
        reports::PageMargins = reports::kScreenPageMargins;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& t : texts) out.push_back(t.Text);
        return out;
    }
};

}  // namespace reportstest
