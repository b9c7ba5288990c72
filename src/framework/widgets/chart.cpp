// The charting control: painting through the chart view, clicks, and the metafile copy.
#include "framework/widgets/chart.h"

#include "framework/graphics/metafile.h"

namespace fw {

TChart::TChart(TComponent* AOwner) : TCustomControl(AOwner) {
    SetColor(clBtnFace);
    SetBounds(0, 0, 400, 250);
}

void TChart::Paint() {
    if (PanelColor() != Color()) SetPanelColor(Color());
    DrawChart(Canvas(), Rect(0, 0, Width(), Height()));
}

void TChart::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    int series = -1, index = -1;
    if (ItemAt(Rect(0, 0, Width(), Height()), X, Y, series, index)) {
        if (OnClickSeries) OnClickSeries(this, &Series(series), index, Button, Shift, X, Y);
    } else if (OnClickBackground) {
        OnClickBackground(this, Button, Shift, X, Y);
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TChart::CreateMetafile(TMetafile& metafile) const {
    metafile.Clear();
    metafile.SetWidth(Width());
    metafile.SetHeight(Height());
    TMetafileCanvas canvas(metafile);
    DrawChart(canvas, Rect(0, 0, Width(), Height()));
}

}  // namespace fw
