#pragma once
// TChart: the charting control. It draws its TChartView into its back buffer, and a click
// on it tells whether a series value or the background was hit. CreateMetafile records the
// same picture at the control's size, so a printout stretches exactly what the screen shows.
#include <functional>

#include "framework/graphics/chart_view.h"
#include "framework/widgets/controls.h"

namespace fw {

class TMetafile;

class TChart : public TCustomControl, public TChartView {
public:
    explicit TChart(TComponent* AOwner);
    std::string ClassName() const override { return "TChart"; }

    // Records the chart as drawn at its size into metafile (replacing its contents).
    void CreateMetafile(TMetafile& metafile) const;

    // A press on a value of a series (the series and the value's index), or elsewhere.
    std::function<void(TObject* Sender, TChartSeries* Series, int ValueIndex, TMouseButton Button,
                       TShiftState Shift, int X, int Y)>
        OnClickSeries;
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)> OnClickBackground;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void ChartChanged() override { Invalidate(); }
};

}  // namespace fw
