// The chart view: the value axis scaled to round steps, bars and line points placed in their
// slots, names that would overlap left out, value marks, the 3D depth, hit tests, and the
// picture drawn (bars filled, a line only along its points).
#include <gtest/gtest.h>

#include "framework/graphics/chart_view.h"
#include "framework/graphics/metafile.h"
#include "graphics_test_util.h"

namespace {

using namespace fw;

struct TestChart : TChartView {
    TChartSeries& bars = AddSeries(std::make_unique<TBarSeries>("Series1"));
    TChartSeries& line = AddSeries(std::make_unique<TLineSeries>("Series2"));
    int changes = 0;
    TestChart() {
        SetLegendVisible(false);
        SetBackColor(clWhite);
        SetPanelColor(clWhite);
        SetView3D(false);
        line.SetActive(false);
    }
    void ChartChanged() override { ++changes; }
};

const TRect kArea{0, 0, 400, 250};

TEST(ChartView, AxisTakesInZeroAndEveryValueInRoundSteps) {
    struct Case {
        std::vector<double> values;
        double min, max, step;
    } cases[] = {
        {{10, 20, 30}, 0, 30, 10},
        {{-5, 10}, -5, 10, 5},
        {{0.3, 0.7}, 0, 0.8, 0.2},
        {{72.5, 88, 91}, 0, 100, 20},
        {{}, 0, 1, 0.2},
        {{0, 0}, 0, 1, 0.2},
    };
    for (const Case& c : cases) {
        TestChart chart;
        for (double v : c.values) chart.bars.Add(v, "x");
        const TChartLayout L = chart.Layout(kArea);
        EXPECT_NEAR(L.AxisMin, c.min, 1e-9) << c.values.size();
        EXPECT_NEAR(L.AxisMax, c.max, 1e-9) << c.values.size();
        EXPECT_NEAR(L.AxisStep, c.step, 1e-9) << c.values.size();
        ASSERT_FALSE(L.Ticks.empty());
        EXPECT_NEAR(L.Ticks.front(), c.min, 1e-9);
        EXPECT_NEAR(L.Ticks.back(), c.max, 1e-9);
        EXPECT_EQ(L.ValueY(L.AxisMin), L.Plot.Bottom);
        EXPECT_EQ(L.ValueY(L.AxisMax), L.Plot.Top);
    }
}

TEST(ChartView, BarsStandInTheirSlotsFromTheBaseLine) {
    TestChart chart;
    chart.bars.Add(10, "A");
    chart.bars.Add(20, "B");
    chart.bars.Add(40, "C");
    const TChartLayout L = chart.Layout(kArea);
    ASSERT_EQ(L.Items.size(), 3u);
    const int32_t slot = L.Plot.Width() / 3;
    for (int i = 0; i < 3; ++i) {
        const TRect& b = L.Items[static_cast<size_t>(i)].Bar;
        EXPECT_EQ(b.Bottom, L.Plot.Bottom) << i;
        EXPECT_GE(b.Left, L.Plot.Left + i * slot) << i;
        EXPECT_LE(b.Right, L.Plot.Left + (i + 1) * slot + 1) << i;
        EXPECT_NEAR(b.Width(), slot * 7 / 10, 2) << i;
    }
    // Heights follow the values: 40 is four times 10, within a pixel's rounding.
    EXPECT_NEAR(L.Items[2].Bar.Height(), 4 * L.Items[0].Bar.Height(), 2);
    EXPECT_EQ(L.Items[2].Bar.Top, L.Plot.Top);
    // Inactive series take no room.
    chart.bars.SetActive(false);
    EXPECT_TRUE(chart.Layout(kArea).Items.empty());
}

TEST(ChartView, NegativeBarsHangBelowZero) {
    TestChart chart;
    chart.bars.Add(-10, "A");
    chart.bars.Add(10, "B");
    const TChartLayout L = chart.Layout(kArea);
    const int32_t zero = L.ValueY(0);
    EXPECT_EQ(L.Items[0].Bar.Top, zero);
    EXPECT_EQ(L.Items[0].Bar.Bottom, L.Plot.Bottom);
    EXPECT_EQ(L.Items[1].Bar.Bottom, zero);
}

TEST(ChartView, NamesThatWouldOverlapAreLeftOutAndHiddenAxisShowsNone) {
    TestChart chart;
    for (int i = 0; i < 20; ++i) chart.bars.Add(i, "Assignment number " + std::to_string(i));
    TChartLayout L = chart.Layout(kArea);
    ASSERT_FALSE(L.Names.empty());
    EXPECT_LT(L.Names.size(), 20u);
    for (size_t i = 1; i < L.Names.size(); ++i) EXPECT_GT(L.Names[i].Box.Left, L.Names[i - 1].Box.Right);
    EXPECT_EQ(L.Names.front().Text, "Assignment number 0");
    chart.SetBottomAxisVisible(false);
    L = chart.Layout(kArea);
    EXPECT_TRUE(L.Names.empty());
}

TEST(ChartView, MarksShowEachValueAboveItsBarOrPoint) {
    for (bool lines : {false, true}) {
        TestChart chart;
        TChartSeries& s = lines ? chart.line : chart.bars;
        chart.bars.SetActive(!lines);
        chart.line.SetActive(lines);
        s.SetMarksVisible(true);
        s.Add(12.5, "A");
        s.Add(80, "B");
        const TChartLayout L = chart.Layout(kArea);
        ASSERT_EQ(L.Items.size(), 2u);
        EXPECT_EQ(L.Items[0].MarkText, "12.5");
        EXPECT_EQ(L.Items[1].MarkText, "80");
        for (const auto& item : L.Items) EXPECT_LE(item.Mark.Bottom, item.At.Y) << lines;
        s.SetMarksVisible(false);
        EXPECT_TRUE(chart.Layout(kArea).Items[0].Mark.IsEmpty());
    }
}

TEST(ChartView, ThreeDLookMovesTheBackWallByTheDepth) {
    TestChart chart;
    chart.bars.Add(5, "A");
    EXPECT_EQ(chart.Layout(kArea).Depth, 0);
    chart.SetView3D(true);
    const TChartLayout L = chart.Layout(kArea);
    const int32_t side = std::min(L.Plot.Width() + L.Depth, L.Plot.Height() + L.Depth);
    EXPECT_GT(L.Depth, 0);
    EXPECT_NEAR(L.Depth, side * 15 / 100, 2);
}

TEST(ChartView, TitleLinesAreCentredAtTheTop) {
    TestChart chart;
    chart.SetTitle("Class Mean\r\nTerm 1  ");
    const TChartLayout L = chart.Layout(kArea);
    ASSERT_EQ(L.TitleLines.size(), 2u);
    EXPECT_EQ(L.TitleLines[0], "Class Mean");
    EXPECT_NEAR(L.TitleBoxes[0].Left + L.TitleBoxes[0].Width() / 2, 200, 1);
    EXPECT_LT(L.TitleBoxes[1].Bottom, L.Plot.Top);
    chart.SetTitle("");
    EXPECT_TRUE(chart.Layout(kArea).TitleLines.empty());
}

TEST(ChartView, ClicksFindTheValueUnderThePointer) {
    TestChart chart;
    chart.bars.Add(10, "A");
    chart.bars.Add(20, "B");
    const TChartLayout L = chart.Layout(kArea);
    int series = -1, index = -1;
    const TRect b = L.Items[1].Bar;
    EXPECT_TRUE(chart.ItemAt(kArea, (b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2, series, index));
    EXPECT_EQ(series, 0);
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(chart.ItemAt(kArea, 2, 2, series, index));
    // Above the short bar is background.
    EXPECT_FALSE(chart.ItemAt(kArea, (L.Items[0].Bar.Left + L.Items[0].Bar.Right) / 2, L.Plot.Top + 2, series, index));
}

TEST(ChartView, BarsAreFilledAndALineRunsOnlyAlongItsPoints) {
    for (bool lines : {false, true}) {
        TestChart chart;
        chart.bars.SetActive(!lines);
        chart.line.SetActive(lines);
        TChartSeries& s = lines ? chart.line : chart.bars;
        s.Add(50, "A", clRed);
        s.Add(50, "B", clRed);
        s.Add(100, "C", clRed);
        TBitmap page = gtest_graphics::WhiteBitmap(400, 250);
        chart.DrawChart(page.Canvas(), kArea);
        const TChartLayout L = chart.Layout(kArea);
        const TPoint a = L.Items[0].At;
        // Halfway between the base line and the first value: inside a bar, under a line.
        const int32_t below = (a.Y + L.Plot.Bottom) / 2;
        EXPECT_EQ(page.PixelColor(a.X, below) == clRed, !lines) << lines;
        // Halfway between the first two points, on the value's height: on the line, and on
        // no bar (the gap between the bars).
        const TPoint b = L.Items[1].At;
        EXPECT_EQ(page.PixelColor((a.X + b.X) / 2, a.Y) == clRed, lines) << lines;
    }
}

TEST(ChartView, MetafileCopyDrawsTheSamePicture) {
    TestChart chart;
    chart.SetView3D(true);
    chart.bars.SetMarksVisible(true);
    chart.bars.Add(30, "A");
    chart.bars.Add(60, "B");
    TBitmap direct = gtest_graphics::WhiteBitmap(400, 250);
    chart.DrawChart(direct.Canvas(), kArea);
    TMetafile picture;
    picture.SetWidth(400);
    picture.SetHeight(250);
    {
        TMetafileCanvas canvas(picture);
        chart.DrawChart(canvas, kArea);
    }
    TBitmap played = gtest_graphics::WhiteBitmap(400, 250);
    played.Canvas().StretchDraw(kArea, picture);
    const TChartLayout L = chart.Layout(kArea);
    for (const auto& item : L.Items) {
        const int32_t x = (item.Bar.Left + item.Bar.Right) / 2, y = (item.Bar.Top + item.Bar.Bottom) / 2;
        EXPECT_EQ(direct.PixelColor(x, y), clRed);
        EXPECT_EQ(played.PixelColor(x, y), clRed);
    }
    // Stretched to twice the size, a bar's middle is red at twice the place.
    TBitmap big = gtest_graphics::WhiteBitmap(800, 500);
    big.Canvas().StretchDraw({0, 0, 800, 500}, picture);
    const TRect& bar = L.Items[1].Bar;
    EXPECT_EQ(big.PixelColor(bar.Left + bar.Right, bar.Top + bar.Bottom), clRed);
}

TEST(ChartView, ChangesAreReported) {
    TestChart chart;
    const int before = chart.changes;
    chart.bars.Add(1, "A");
    chart.bars.Clear();
    chart.SetTitle("T");
    EXPECT_EQ(chart.changes, before + 3);
}

}  // namespace
