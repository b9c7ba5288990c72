// The chart control: a press on a value tells the series and the value, a press elsewhere is
// a background click, and the control's buffer shows what its view draws.
#include <gtest/gtest.h>

#include "framework/graphics/metafile.h"
#include "framework/widgets/chart.h"
#include "framework/widgets/forms.h"
#include "support/ui/form_driver.h"

using namespace fw;
using testsupport::FormDriver;

TEST(ChartControl, PressesOnValuesAndOnTheBackground) {
    TForm form;
    form.SetBounds(0, 0, 500, 320);
    auto* chart = new TChart(&form);
    chart->SetName("Chart1");
    chart->SetParent(&form);
    chart->SetBounds(10, 10, 400, 250);
    chart->SetLegendVisible(false);
    chart->SetView3D(false);
    TChartSeries& bars = chart->AddSeries(std::make_unique<TBarSeries>("Series1"));
    bars.Add(40, "A", clRed);
    bars.Add(80, "B", clRed);
    std::vector<std::string> seen;
    chart->OnClickSeries = [&](TObject* sender, TChartSeries* series, int index, TMouseButton, TShiftState, int, int) {
        EXPECT_EQ(sender, chart);
        seen.push_back(series->Name() + ":" + std::to_string(index));
    };
    chart->OnClickBackground = [&](TObject*, TMouseButton, TShiftState, int, int) { seen.push_back("background"); };
    FormDriver driver(form);
    driver.Show();
    const TChartLayout L = chart->Layout(Rect(0, 0, 400, 250));
    const TRect b = L.Items[1].Bar;
    driver.ClickAt(*chart, (b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
    driver.ClickAt(*chart, 3, 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"Series1:1", "background"}));

    // The buffer holds the bars; the metafile copy has the control's size.
    chart->PaintBuffer();
    EXPECT_EQ(chart->BackBuffer().PixelColor((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2), clRed);
    TMetafile picture;
    chart->CreateMetafile(picture);
    EXPECT_EQ(picture.Width(), 400);
    EXPECT_EQ(picture.Height(), 250);
    EXPECT_GT(picture.RecordCount(), 0);
}
