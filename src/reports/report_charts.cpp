// Chart objects: the n-th Chart object of a report draws through the reports window's n-th
// chart control (four at most). The control is set up from the object (title, 3D look,
// names, marks, bars or a line) and filled with a statistic of the class per assignment or
// per category; on screen the control itself stands on the page, on paper its picture is
// stretched to the printer's resolution. Charts are left out of web pages.
#include <algorithm>

#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/grade_computation.h"
#include "framework/core/pascal.h"
#include "framework/graphics/metafile.h"
#include "framework/widgets/chart.h"
#include "reports/merge_fields.h"
#include "reports/page_margins.h"
#include "reports/report_renderer.h"

namespace reports {

namespace {

bool IsClassStatisticName(const std::string& name) {
    for (const char* s : kClassStatisticNames)
        if (name == s) return true;
    return false;
}

}  // namespace

fw::TChart* MakeReportChart(fw::TComponent* owner, fw::TWinControl* parent, int k) {
    auto* chart = new fw::TChart(owner);
    chart->SetName("Chart" + fw::IntToStr(k));
    chart->SetTag(k);
    chart->SetVisible(false);
    if (parent) chart->SetParent(parent);
    chart->SetColor(fw::clWhite);
    chart->SetBackColor(fw::clWhite);
    chart->SetBounds(0, 0, 400, 250);
    chart->AddSeries(std::make_unique<fw::TBarSeries>(k == 1 ? "Series1" : "BarSeries" + fw::IntToStr(k - 1)));
    chart->AddSeries(std::make_unique<fw::TLineSeries>(k == 1 ? "Series2" : "Series" + fw::IntToStr(k + 1)));
    return chart;
}

void TReportRenderer::HideUnusedCharts() {
    int count = 0;
    for (const ReportObject& o : Report().Objects)
        if (o.Kind == rkChart) ++count;
    for (int k = std::min(count, 4) + 1; k <= 4; ++k)
        if (Charts[static_cast<size_t>(k - 1)]) Charts[static_cast<size_t>(k - 1)]->SetVisible(false);
}

void TReportRenderer::RenderChartObject(int index, int32_t& y) {
    if (HtmlMode) return;
    int n = 0;
    for (int i = 0; i <= index; ++i)
        if (Report().Objects[static_cast<size_t>(i)].Kind == rkChart) ++n;
    if (n < 1 || n > 4) return;
    fw::TChart* chart = Charts[static_cast<size_t>(n - 1)];
    if (!chart) return;

    MoveObjectToNextSheet(index, y, chart->Height() + 2 * LineHeight);
    ReportObject& o = Report().Objects[static_cast<size_t>(index)];

    chart->SetVisible(false);
    chart->SetLegendVisible(false);
    chart->SetBackColor(fw::clWhite);
    chart->SetColor(fw::clWhite);
    std::string title = o.Content;
    data::TrimTrailingBlanks(title);
    chart->SetTitle(title);
    chart->SetView3D(o.ThreeD);
    chart->SetBottomAxisVisible(o.Names);
    fw::TChartSeries& bars = chart->Series(0);
    fw::TChartSeries& line = chart->Series(1);
    const bool lines = o.ChartType != 0;
    fw::TChartSeries& series = lines ? line : bars;
    bars.SetActive(!lines);
    line.SetActive(lines);
    series.Clear();
    series.SetMarksVisible(o.Marks);

    data::gradebooktype* c = Class();
    const bool studentLoop = Report().LoopMode == lmStudents;
    const int student = Page;
    const std::string& vertical = o.VerticalData;
    if ((o.HorizontalData == "Stud Exam" || o.HorizontalData == "Stud Categories") && !studentLoop) {
        ReportLine(o.HorizontalData + " HorzData Only Works On Student Looping Report", 0, y);
        return;
    }
    if (c && (o.HorizontalData == "Stud Exam" || o.HorizontalData == "Class Exam")) {
        int first = 1, last = c->NE;
        if (State.Merge.HasReportTerm()) {
            first = State.Merge.FirstAssignmentOfTerm(Report().Term);
            last = State.Merge.LastAssignmentOfTerm(Report().Term);
            if (first < 1) last = 0;
        }
        for (int a = std::max(first, 1); a <= last && a <= c->NE; ++a) {
            const std::string value = o.HorizontalData == "Stud Exam"
                                          ? State.Merge.AssignmentStatistic(vertical, student, a)
                                          : data::ClassStatistic(*c, vertical, a, -1, -1, 0);
            const std::string label = static_cast<size_t>(a) <= c->AssignmentNames.size()
                                          ? c->AssignmentNames[static_cast<size_t>(a - 1)]
                                          : std::string();
            series.Add(data::SafeStrToFloat(value), label, fw::clRed);
        }
    } else if (c && o.HorizontalData == "Stud Categories") {
        const bool termOnly = State.Merge.HasReportTerm();
        const int firstTerm = termOnly ? Report().Term : 1, lastTerm = termOnly ? Report().Term : c->TI;
        for (int t = firstTerm; t <= lastTerm; ++t)
            for (int k = 1; k <= c->CN; ++k) {
                const std::string value =
                    IsClassStatisticName(vertical)
                        ? data::ClassStatistic(*c, vertical, student, t, -1, k)
                        : data::StudentCategoryStatistic(*c, vertical, student, (t - 1) * c->CN + k - 1);
                const std::string label = static_cast<size_t>(k) <= c->CategoryNames.size()
                                              ? c->CategoryNames[static_cast<size_t>(k - 1)]
                                              : std::string();
                series.Add(data::SafeStrToFloat(value), label, fw::clRed);
            }
    }
    y += LineHeight;

    TReportChart traced{n, lines, series.Count(), 0, 0, 0, 0, Sheet};
    if (Printing) {
        fw::TMetafile picture;
        chart->CreateMetafile(picture);
        const int32_t width = ScaleToPrinter(chart->Width()), height = ScaleToPrinter(chart->Height());
        int32_t left = LineHeight;
        if (o.Centred) left += (TargetWidth() - PageMargins.Right) / 2 - width / 2;
        Canvas().StretchDraw({left, y, left + width, y + height}, picture);
        traced.Left = left;
        traced.Top = y;
        traced.Width = width;
        traced.Height = height;
        chart->SetVisible(true);
        y += height;
    } else {
        // The chart sits in the scroll box's scrolled area, where the page has its own y.
        int32_t left = ReportX(0);
        if (o.Centred) left = ReportX((TargetWidth() - PageMargins.Right - ReportX(0)) / 2 - chart->Width() / 2);
        left += LineHeight;
        chart->SetBounds(left, y, chart->Width(), chart->Height());
        chart->SetVisible(true);
        traced.Left = left;
        traced.Top = y;
        traced.Width = chart->Width();
        traced.Height = chart->Height();
        y += chart->Height();
    }
    if (ChartTrace) ChartTrace->push_back(traced);
    y += LineHeight;
}

}  // namespace reports
