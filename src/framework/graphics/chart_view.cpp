// Layout and drawing of a chart: the value axis is scaled to round steps (1, 2 or 5 times a
// power of ten) that take in zero and every value of the active series; values sit in equal
// slotCount along the bottom; bars share the middle seven tenths of their slot; the 3D look moves
// the back wall up and right by the depth and gives bars a top and a side, and lines a ribbon.
#include "framework/graphics/chart_view.h"

#include <algorithm>
#include <cmath>

#include "framework/core/pascal.h"

namespace fw {

namespace {

constexpr int32_t kGap = 4;
constexpr TColor kMarkColor = RGB(255, 255, 192);
constexpr TColor kGridColor = RGB(192, 192, 192);
constexpr TColor kLeftWallColor = RGB(232, 232, 232);
constexpr TColor kFloorColor = RGB(216, 216, 216);

TFont TitleFont() {
    TFont f;
    f.SetName("Arial");
    f.SetSize(10);
    f.SetStyle(TFontStyles{TFontStyle::fsBold});
    f.SetColor(clNavy);
    return f;
}

TFont LabelFont() {
    TFont f;
    f.SetName("Arial");
    f.SetSize(8);
    f.SetColor(clBlack);
    return f;
}

TColor Darker(TColor c) {
    const uint32_t v = ColorToDeviceRGB(c);
    return RGB(static_cast<uint8_t>(GetRValue(v) * 3 / 4), static_cast<uint8_t>(GetGValue(v) * 3 / 4),
               static_cast<uint8_t>(GetBValue(v) * 3 / 4));
}

TColor Lighter(TColor c) {
    const uint32_t v = ColorToDeviceRGB(c);
    auto up = [](uint8_t x) { return static_cast<uint8_t>(x + (255 - x) / 2); };
    return RGB(up(GetRValue(v)), up(GetGValue(v)), up(GetBValue(v)));
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.push_back(line);
            line.clear();
        } else {
            line += text[i];
        }
    }
    if (!line.empty()) lines.push_back(line);
    while (!lines.empty() && lines.back().find_first_not_of(' ') == std::string::npos) lines.pop_back();
    return lines;
}

// A round step that cuts range into about five parts.
double NiceStep(double range) {
    if (!(range > 0)) return 1;
    const double raw = range / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    const double nice = norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 5 ? 5 : 10;
    return nice * magnitude;
}

TRect Inflated(const TRect& r, int32_t d) { return {r.Left - d, r.Top - d, r.Right + d, r.Bottom + d}; }

}  // namespace

std::string ChartValueText(double v) {
    if (std::fabs(v) < 0.005) v = 0;
    return FormatFloat("0.##", v);
}

// ---- series ----

void TChartSeries::Changed() {
    if (owner_) owner_->ChartChanged();
}

void TChartSeries::SetActive(bool v) {
    if (active_ == v) return;
    active_ = v;
    Changed();
}

void TChartSeries::SetMarksVisible(bool v) {
    if (marks_ == v) return;
    marks_ = v;
    Changed();
}

void TChartSeries::SetSeriesColor(TColor c) {
    color_ = c;
    Changed();
}

void TChartSeries::Clear() {
    values_.clear();
    Changed();
}

int TChartSeries::Add(double value, const std::string& label, TColor color) {
    values_.push_back({std::isfinite(value) ? value : 0, label, color});
    Changed();
    return Count() - 1;
}

// ---- the view ----

TChartView::TChartView() = default;
TChartView::~TChartView() = default;

void TChartView::SetTitle(const std::string& text) {
    title_ = text;
    ChartChanged();
}
void TChartView::SetView3D(bool v) {
    view3D_ = v;
    ChartChanged();
}
void TChartView::SetChart3DPercent(int32_t v) {
    percent3D_ = std::clamp(v, 0, 100);
    ChartChanged();
}
void TChartView::SetLegendVisible(bool v) {
    legend_ = v;
    ChartChanged();
}
void TChartView::SetBackColor(TColor c) {
    backColor_ = c;
    ChartChanged();
}
void TChartView::SetPanelColor(TColor c) {
    panelColor_ = c;
    ChartChanged();
}
void TChartView::SetBottomAxisVisible(bool v) {
    bottomAxis_ = v;
    ChartChanged();
}
void TChartView::SetLeftAxisVisible(bool v) {
    leftAxis_ = v;
    ChartChanged();
}

TChartSeries& TChartView::AddSeries(std::unique_ptr<TChartSeries> series) {
    series->owner_ = this;
    series_.push_back(std::move(series));
    ChartChanged();
    return *series_.back();
}

TChartSeries* TChartView::FindSeries(const std::string& name) {
    for (auto& s : series_)
        if (s->Name() == name) return s.get();
    return nullptr;
}

int32_t TChartLayout::ValueY(double v) const {
    const double span = AxisMax - AxisMin;
    if (!(span > 0)) return Plot.Bottom;
    const double y = Plot.Bottom - (v - AxisMin) * Plot.Height() / span;
    return static_cast<int32_t>(std::lround(y));
}

TChartLayout TChartView::Layout(const TRect& r) const {
    TChartLayout L;
    L.Bounds = r;
    TCanvas measure;
    int32_t top = r.Top + kGap;

    measure.Font().Assign(TitleFont());
    L.TitleLines = SplitLines(title_);
    for (const std::string& line : L.TitleLines) {
        const int32_t w = measure.TextWidth(line), h = measure.TextHeight("Zy");
        const int32_t left = r.Left + (r.Width() - w) / 2;
        L.TitleBoxes.push_back({left, top, left + w, top + h});
        top += h;
    }
    if (!L.TitleLines.empty()) top += kGap;

    measure.Font().Assign(LabelFont());
    const int32_t textHeight = measure.TextHeight("Zy");

    // The axis takes in zero and every value of the active series.
    std::vector<const TChartSeries*> active;
    int slotCount = 0, bars = 0;
    double lo = 0, hi = 0;
    for (const auto& s : series_) {
        if (!s->Active()) continue;
        active.push_back(s.get());
        slotCount = std::max(slotCount, s->Count());
        if (s->Kind() == TChartSeriesKind::skBar) ++bars;
        for (const TChartValue& v : s->values_) {
            lo = std::min(lo, v.Value);
            hi = std::max(hi, v.Value);
        }
    }
    if (hi - lo <= 0) hi = lo + 1;
    L.AxisStep = NiceStep(hi - lo);
    L.AxisMin = std::floor(lo / L.AxisStep + 1e-9) * L.AxisStep;
    L.AxisMax = std::ceil(hi / L.AxisStep - 1e-9) * L.AxisStep;
    if (L.AxisMax <= L.AxisMin) L.AxisMax = L.AxisMin + L.AxisStep;
    for (double t = L.AxisMin; t <= L.AxisMax + L.AxisStep / 1000; t += L.AxisStep) L.Ticks.push_back(t);

    int32_t tickWidth = 0;
    for (double t : L.Ticks) tickWidth = std::max(tickWidth, measure.TextWidth(ChartValueText(t)));

    int32_t right = r.Right - 2 * kGap;
    if (legend_ && !active.empty()) {
        int32_t w = 0;
        for (const TChartSeries* s : active) w = std::max(w, measure.TextWidth(s->Name()));
        w += 3 * kGap + 10;
        const int32_t h = static_cast<int32_t>(active.size()) * (textHeight + 2) + 2 * kGap;
        const int32_t mid = (top + r.Bottom) / 2;
        L.Legend = {right - w, mid - h / 2, right, mid - h / 2 + h};
        right -= w + 2 * kGap;
    }
    const int32_t left = r.Left + 2 * kGap + (leftAxis_ ? tickWidth + kGap + 4 : 0);
    const int32_t bottom = r.Bottom - kGap - (bottomAxis_ ? textHeight + kGap : 0) - textHeight / 2;
    top += textHeight / 2;
    const int32_t side = std::min(right - left, bottom - top);
    L.Depth = view3D_ && side > 0 ? side * percent3D_ / 100 : 0;
    L.Plot = {left, top + L.Depth, std::max(left + 1, right - L.Depth), std::max(top + L.Depth + 1, bottom)};

    for (double t : L.Ticks) {
        const std::string text = ChartValueText(t);
        const int32_t y = L.ValueY(t) - textHeight / 2;
        const int32_t w = measure.TextWidth(text);
        if (leftAxis_) L.TickLabels.push_back({{L.Plot.Left - kGap - 4 - w, y, L.Plot.Left - kGap - 4, y + textHeight}, text});
    }

    if (slotCount == 0) return L;
    const int32_t plotWidth = L.Plot.Width();
    auto slotLeft = [&](int i) { return L.Plot.Left + static_cast<int32_t>(int64_t(plotWidth) * i / slotCount); };
    const double base = std::clamp(0.0, L.AxisMin, L.AxisMax);
    const int32_t baseY = L.ValueY(base);
    int bar = 0;
    for (int si = 0; si < static_cast<int>(series_.size()); ++si) {
        const TChartSeries& s = *series_[static_cast<size_t>(si)];
        if (!s.Active()) continue;
        const bool isBar = s.Kind() == TChartSeriesKind::skBar;
        for (int i = 0; i < s.Count(); ++i) {
            const TChartValue& v = s.ValueAt(i);
            const int32_t sl = slotLeft(i), sr = slotLeft(i + 1), sw = sr - sl;
            TChartLayout::Item item;
            item.Series = si;
            item.Index = i;
            const int32_t y = L.ValueY(v.Value);
            if (isBar) {
                const int32_t group = std::max(1, sw * 7 / 10);
                const int32_t width = std::max(1, group / std::max(1, bars));
                const int32_t x = sl + (sw - group) / 2 + bar * width;
                item.Bar = {x, std::min(y, baseY), x + width, std::max(y, baseY)};
                item.At = {x + width / 2, y};
            } else {
                item.At = {sl + sw / 2, y};
                item.Bar = {item.At.X - 3, y - 3, item.At.X + 4, y + 4};
            }
            if (s.MarksVisible()) {
                item.MarkText = ChartValueText(v.Value);
                const int32_t w = measure.TextWidth(item.MarkText) + 6, h = textHeight + 2;
                const int32_t lift = isBar ? L.Depth : L.Depth / 2;
                const int32_t cx = item.At.X + lift;
                const int32_t markBottom = (isBar ? std::min(y, baseY) : y) - lift - kGap;
                item.Mark = {cx - w / 2, markBottom - h, cx - w / 2 + w, markBottom};
            }
            L.Items.push_back(item);
        }
        if (isBar) ++bar;
    }

    if (bottomAxis_) {
        int32_t lastRight = r.Left - 1000;
        for (int i = 0; i < slotCount; ++i) {
            std::string text;
            for (const TChartSeries* s : active)
                if (i < s->Count()) {
                    text = s->ValueAt(i).Label;
                    break;
                }
            if (text.empty()) continue;
            const int32_t w = measure.TextWidth(text);
            const int32_t cx = (slotLeft(i) + slotLeft(i + 1)) / 2;
            const TRect box{cx - w / 2, L.Plot.Bottom + kGap, cx - w / 2 + w, L.Plot.Bottom + kGap + textHeight};
            if (box.Left < lastRight + kGap) continue;
            L.Names.push_back({box, text});
            lastRight = box.Right;
        }
    }
    return L;
}

void TChartView::DrawChart(TCanvas& c, const TRect& r) const {
    const TChartLayout L = Layout(r);
    const TFont savedFont = c.Font();
    const TPen savedPen = c.Pen();
    const TBrush savedBrush = c.Brush();
    const int32_t d = L.Depth;
    const TRect& p = L.Plot;

    c.Pen().SetStyle(TPenStyle::psSolid);
    c.Pen().SetWidth(1);
    c.Pen().SetMode(TPenMode::pmCopy);
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    c.Brush().SetColor(panelColor_);
    c.FillRect(r);

    // The walls: the back wall carries the grid; in 3D a left wall and a floor join it.
    c.Pen().SetColor(clGray);
    c.Brush().SetColor(backColor_ == clNone ? panelColor_ : backColor_);
    c.Rectangle(p.Left + d, p.Top - d, p.Right + d + 1, p.Bottom - d + 1);
    if (d > 0) {
        c.Brush().SetColor(kLeftWallColor);
        c.Polygon({{p.Left, p.Top}, {p.Left + d, p.Top - d}, {p.Left + d, p.Bottom - d}, {p.Left, p.Bottom}});
        c.Brush().SetColor(kFloorColor);
        c.Polygon({{p.Left, p.Bottom}, {p.Left + d, p.Bottom - d}, {p.Right + d, p.Bottom - d}, {p.Right, p.Bottom}});
    }
    c.Pen().SetColor(kGridColor);
    for (double t : L.Ticks) {
        const int32_t y = L.ValueY(t);
        if (y <= p.Top || y >= p.Bottom) continue;
        c.MoveTo(p.Left + d + 1, y - d);
        c.LineTo(p.Right + d, y - d);
        if (d > 0) {
            c.MoveTo(p.Left, y);
            c.LineTo(p.Left + d, y - d);
        }
    }

    c.Font().Assign(LabelFont());
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.Pen().SetColor(clBlack);
    if (leftAxis_) {
        c.MoveTo(p.Left, p.Top);
        c.LineTo(p.Left, p.Bottom + 1);
        for (double t : L.Ticks) {
            const int32_t y = L.ValueY(t);
            c.MoveTo(p.Left - 4, y);
            c.LineTo(p.Left, y);
        }
        for (const auto& label : L.TickLabels) c.TextOut(label.Box.Left, label.Box.Top, label.Text);
    }
    if (bottomAxis_) {
        c.MoveTo(p.Left, p.Bottom);
        c.LineTo(p.Right + 1, p.Bottom);
        for (const auto& name : L.Names) c.TextOut(name.Box.Left, name.Box.Top, name.Text);
    }

    // The series, bars before lines, each drawn from the back forwards.
    for (const auto& item : L.Items) {
        const TChartSeries& s = *series_[static_cast<size_t>(item.Series)];
        if (s.Kind() != TChartSeriesKind::skBar) continue;
        const TColor color = s.ValueAt(item.Index).Color;
        const TRect& b = item.Bar;
        c.Pen().SetColor(clBlack);
        c.Brush().SetStyle(TBrushStyle::bsSolid);
        if (d > 0) {
            c.Brush().SetColor(Darker(color));
            c.Polygon({{b.Right, b.Top}, {b.Right + d, b.Top - d}, {b.Right + d, b.Bottom - d}, {b.Right, b.Bottom}});
            c.Brush().SetColor(Lighter(color));
            c.Polygon({{b.Left, b.Top}, {b.Left + d, b.Top - d}, {b.Right + d, b.Top - d}, {b.Right, b.Top}});
        }
        c.Brush().SetColor(color);
        c.Rectangle(b.Left, b.Top, b.Right + 1, b.Bottom + 1);
    }
    for (int si = 0; si < static_cast<int>(series_.size()); ++si) {
        const TChartSeries& s = *series_[static_cast<size_t>(si)];
        if (!s.Active() || s.Kind() != TChartSeriesKind::skLine) continue;
        std::vector<const TChartLayout::Item*> points;
        for (const auto& item : L.Items)
            if (item.Series == si) points.push_back(&item);
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const TPoint a = points[i]->At, b = points[i + 1]->At;
            const TColor color = s.ValueAt(points[i + 1]->Index).Color;
            if (d > 0) {
                // A ribbon half the depth deep, standing in the middle of the floor.
                const int32_t h = d / 2;
                c.Pen().SetColor(clBlack);
                c.Brush().SetStyle(TBrushStyle::bsSolid);
                c.Brush().SetColor(color);
                c.Polygon({{a.X + h / 2, a.Y - h / 2}, {a.X + h / 2 + h, a.Y - h / 2 - h}, {b.X + h / 2 + h, b.Y - h / 2 - h},
                           {b.X + h / 2, b.Y - h / 2}});
            } else {
                c.Pen().SetColor(color);
                c.Pen().SetWidth(2);
                c.MoveTo(a.X, a.Y);
                c.LineTo(b.X, b.Y);
                c.Pen().SetWidth(1);
            }
        }
        if (points.size() == 1) {
            // A single value still shows as a point.
            c.Pen().SetColor(clBlack);
            c.Brush().SetStyle(TBrushStyle::bsSolid);
            c.Brush().SetColor(s.ValueAt(points[0]->Index).Color);
            c.Rectangle(points[0]->Bar);
        }
    }

    // Value marks above everything else.
    for (const auto& item : L.Items) {
        if (item.Mark.IsEmpty()) continue;
        c.Pen().SetColor(clBlack);
        c.Brush().SetStyle(TBrushStyle::bsSolid);
        c.Brush().SetColor(kMarkColor);
        c.Rectangle(item.Mark);
        c.Brush().SetStyle(TBrushStyle::bsClear);
        c.TextOut(item.Mark.Left + 3, item.Mark.Top + 1, item.MarkText);
    }

    if (!L.Legend.IsEmpty()) {
        c.Pen().SetColor(clBlack);
        c.Brush().SetStyle(TBrushStyle::bsSolid);
        c.Brush().SetColor(clWhite);
        c.Rectangle(L.Legend);
        const int32_t lineHeight = c.TextHeight("Zy") + 2;
        int32_t y = L.Legend.Top + kGap;
        for (const auto& s : series_) {
            if (!s->Active()) continue;
            c.Brush().SetStyle(TBrushStyle::bsSolid);
            c.Brush().SetColor(s->SeriesColor());
            c.Rectangle(L.Legend.Left + kGap, y + 2, L.Legend.Left + kGap + 10, y + 12);
            c.Brush().SetStyle(TBrushStyle::bsClear);
            c.TextOut(L.Legend.Left + 2 * kGap + 10, y, s->Name());
            y += lineHeight;
        }
    }

    c.Font().Assign(TitleFont());
    c.Brush().SetStyle(TBrushStyle::bsClear);
    for (size_t i = 0; i < L.TitleLines.size(); ++i) c.TextOut(L.TitleBoxes[i].Left, L.TitleBoxes[i].Top, L.TitleLines[i]);

    c.Font().Assign(savedFont);
    c.Pen().Assign(savedPen);
    c.Brush().Assign(savedBrush);
}

bool TChartView::ItemAt(const TRect& r, int32_t x, int32_t y, int& series, int& index) const {
    const TChartLayout L = Layout(r);
    for (auto it = L.Items.rbegin(); it != L.Items.rend(); ++it) {
        const TChartSeries& s = *series_[static_cast<size_t>(it->Series)];
        TRect hit = it->Bar;
        // A bar is hit on its top and side too; a point a little around it.
        if (s.Kind() == TChartSeriesKind::skBar) hit = {hit.Left, hit.Top - L.Depth, hit.Right + L.Depth + 1, hit.Bottom + 1};
        else hit = Inflated(hit, 2);
        if (hit.Contains(x, y) || (!it->Mark.IsEmpty() && it->Mark.Contains(x, y))) {
            series = it->Series;
            index = it->Index;
            return true;
        }
    }
    return false;
}

}  // namespace fw
