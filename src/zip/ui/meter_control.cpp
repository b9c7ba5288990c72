#include "zip/ui/meter_control.h"

#include "framework/widgets/application.h"
#include "framework/widgets/extctrls.h"

namespace zip {

TArMeterControl::TArMeterControl(fw::TComponent* AOwner) : fw::TGraphicControl(AOwner) {
    SetBounds(Left(), Top(), meter_.Width, meter_.Height);
    meter_.OnRepaint = [this](TArMeter*) { PositionChanged(); };
}

TArMeterControl::~TArMeterControl() { meter_.OnRepaint = nullptr; }

// Paints at once and lets the window's pending messages run, as a long archive operation
// would otherwise freeze the bar until it ends.
void TArMeterControl::PositionChanged() {
    Invalidate();
    PaintBuffer();
    Repaint();
    if (fw::Application) fw::Application->ProcessMessages();
}

void TArMeterControl::SetOrientation(TArMeterOrientation o) {
    if (o == meter_.Orientation()) return;
    meter_.OnRepaint = nullptr;
    meter_.SetOrientation(o);  // swaps the model's width and height
    meter_.OnRepaint = [this](TArMeter*) { PositionChanged(); };
    SetBounds(Left(), Top(), meter_.Width, meter_.Height);
    Invalidate();
}

void TArMeterControl::SetBorderStyle(fw::TBorderStyle s) {
    if (s == borderStyle_) return;
    borderStyle_ = s;
    Invalidate();
}

void TArMeterControl::SetCtl3D(bool v) {
    if (v == meter_.Ctl3D) return;
    meter_.Ctl3D = v;
    Invalidate();
}

void TArMeterControl::SetUsedColor(fw::TColor c) {
    if (c == meter_.UsedColor) return;
    meter_.UsedColor = c;
    Invalidate();
}

void TArMeterControl::SetUnusedColor(fw::TColor c) {
    if (c == meter_.UnusedColor) return;
    meter_.UnusedColor = c;
    Invalidate();
}

void TArMeterControl::Resize() {
    meter_.Width = Width();
    meter_.Height = Height();
    fw::TGraphicControl::Resize();
    Invalidate();
}

void TArMeterControl::Paint() {
    fw::TCanvas& c = Canvas();
    const fw::TRect client(0, 0, Width(), Height());
    c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    c.Brush().SetColor(meter_.UnusedColor);
    c.FillRect(client);
    c.Brush().SetColor(meter_.UsedColor);
    for (const TArMeter::TRect& b : meter_.BlockRects()) c.FillRect(fw::Rect(b.Left, b.Top, b.Right, b.Bottom));
    if (borderStyle_ == fw::TBorderStyle::bsSingle) {
        fw::TRect frame = client;
        if (meter_.Ctl3D)
            fw::Frame3D(c, frame, fw::clBtnShadow, fw::clBtnHighlight, 1);
        else
            fw::Frame3D(c, frame, fw::clBlack, fw::clBlack, 1);
    }
}

}  // namespace zip
