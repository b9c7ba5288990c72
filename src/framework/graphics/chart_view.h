#pragma once
// The charting component's drawing side: bar and line series of labelled values, a title, a
// value axis with its scale, names along the bottom axis, value marks, a legend and a 3D look
// drawn as an offset depth. TChartView knows nothing of windows: it lays a chart out inside
// a rectangle (TChartLayout, also what clicks are tested against) and draws that layout on
// any canvas, so the screen control, a printed page (through a metafile) and the tests get
// the same picture.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"

namespace fw {

enum class TChartSeriesKind : uint8_t { skBar, skLine };

struct TChartValue {
    double Value = 0;
    std::string Label;
    TColor Color = clRed;
};

class TChartView;

// One series: its values in order, drawn as bars or as a line. Only active series are drawn.
class TChartSeries {
public:
    TChartSeries(TChartSeriesKind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
    virtual ~TChartSeries() = default;
    TChartSeries(const TChartSeries&) = delete;
    TChartSeries& operator=(const TChartSeries&) = delete;

    const std::string& Name() const { return name_; }
    TChartSeriesKind Kind() const { return kind_; }
    bool Active() const { return active_; }
    void SetActive(bool v);
    // The value marks: each value written in a small box above its bar or point.
    bool MarksVisible() const { return marks_; }
    void SetMarksVisible(bool v);
    // The colour of a value added without one, and of the legend's swatch.
    TColor SeriesColor() const { return color_; }
    void SetSeriesColor(TColor c);

    void Clear();
    // Appends a value; answers its index (from 0).
    int Add(double value, const std::string& label, TColor color);
    int Add(double value, const std::string& label) { return Add(value, label, color_); }
    int Count() const { return static_cast<int>(values_.size()); }
    const TChartValue& ValueAt(int i) const { return values_[static_cast<size_t>(i)]; }

private:
    friend class TChartView;
    void Changed();
    TChartSeriesKind kind_;
    std::string name_;
    bool active_ = true;
    bool marks_ = false;
    TColor color_ = clRed;
    std::vector<TChartValue> values_;
    TChartView* owner_ = nullptr;
};

class TBarSeries : public TChartSeries {
public:
    explicit TBarSeries(std::string name) : TChartSeries(TChartSeriesKind::skBar, std::move(name)) {}
};

class TLineSeries : public TChartSeries {
public:
    explicit TLineSeries(std::string name) : TChartSeries(TChartSeriesKind::skLine, std::move(name)) {}
};

// Where every part of a chart goes inside its rectangle.
struct TChartLayout {
    struct Item {
        int Series = 0;  // index in the view
        int Index = 0;   // value index in the series
        TRect Bar;       // bars: the front face; lines: a small square round the point
        TPoint At;       // lines: the point; bars: the middle of the bar's top
        TRect Mark;      // the value mark's box (empty when marks are off)
        std::string MarkText;
    };
    struct Label {
        TRect Box;
        std::string Text;
    };
    TRect Bounds;
    TRect Plot;         // the front face of the plotting area
    int32_t Depth = 0;  // the 3D offset: the back wall sits Depth right and Depth up
    std::vector<std::string> TitleLines;
    std::vector<TRect> TitleBoxes;
    double AxisMin = 0, AxisMax = 1, AxisStep = 1;
    std::vector<double> Ticks;
    std::vector<Label> TickLabels;
    std::vector<Label> Names;  // bottom-axis names that fit without overlapping
    std::vector<Item> Items;
    TRect Legend;  // empty when hidden
    // The y of a value on the front face.
    int32_t ValueY(double v) const;
};

class TChartView {
public:
    TChartView();
    virtual ~TChartView();
    TChartView(const TChartView&) = delete;
    TChartView& operator=(const TChartView&) = delete;

    // The title's lines (CR LF or LF separated); none: no title.
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& text);
    bool View3D() const { return view3D_; }
    void SetView3D(bool v);
    // The depth of the 3D look as a percentage of the plotting area's smaller side.
    int32_t Chart3DPercent() const { return percent3D_; }
    void SetChart3DPercent(int32_t v);
    bool LegendVisible() const { return legend_; }
    void SetLegendVisible(bool v);
    // The colour behind the plotting area; clNone leaves it to the panel colour.
    TColor BackColor() const { return backColor_; }
    void SetBackColor(TColor c);
    TColor PanelColor() const { return panelColor_; }
    void SetPanelColor(TColor c);
    bool BottomAxisVisible() const { return bottomAxis_; }
    void SetBottomAxisVisible(bool v);
    bool LeftAxisVisible() const { return leftAxis_; }
    void SetLeftAxisVisible(bool v);

    // The view owns its series; answers the one added.
    TChartSeries& AddSeries(std::unique_ptr<TChartSeries> series);
    int SeriesCount() const { return static_cast<int>(series_.size()); }
    TChartSeries& Series(int i) { return *series_[static_cast<size_t>(i)]; }
    const TChartSeries& Series(int i) const { return *series_[static_cast<size_t>(i)]; }
    TChartSeries* FindSeries(const std::string& name);

    // Lays the chart out in r. Text is measured at 96 pixels per inch, the screen's
    // resolution: a printed chart goes through a metafile of its screen size, stretched.
    TChartLayout Layout(const TRect& r) const;
    // Draws the chart into r; the canvas's font, pen and brush are put back afterwards.
    void DrawChart(TCanvas& canvas, const TRect& r) const;
    // The series and value under (x, y) of a chart drawn into r; false for the background.
    bool ItemAt(const TRect& r, int32_t x, int32_t y, int& series, int& index) const;

protected:
    // Called after anything that changes the picture.
    virtual void ChartChanged() {}

private:
    friend class TChartSeries;
    std::string title_;
    bool view3D_ = true;
    int32_t percent3D_ = 15;
    bool legend_ = true;
    TColor backColor_ = clNone;
    TColor panelColor_ = clBtnFace;
    bool bottomAxis_ = true;
    bool leftAxis_ = true;
    std::vector<std::unique_ptr<TChartSeries>> series_;
};

// The value mark and axis text of a number: up to two decimals, no trailing zeros.
std::string ChartValueText(double v);

}  // namespace fw
