#pragma once
// The zip meter as a control a window can place: a graphic control that holds the meter's
// model (position, orientation, colours, block geometry; zip/components.h) and paints its
// blocks. The zipper and unzipper drive the model through ItemProgressMeter and
// ArchiveProgressMeter (pass Meter()); every change of position paints at once and lets the
// application handle its pending messages, so progress shows during long operations.
// Kept apart from the zip library, which links only the core.
#include "framework/widgets/controls.h"
#include "zip/components.h"

namespace zip {

class TArMeterControl : public fw::TGraphicControl {
public:
    explicit TArMeterControl(fw::TComponent* AOwner);
    ~TArMeterControl() override;
    std::string ClassName() const override { return "TArMeter"; }

    // The model the archive components move.
    TArMeter& Meter() { return meter_; }

    int Position() const { return meter_.Position(); }
    void SetPosition(int value) { meter_.SetPosition(value); }
    void Reset() { meter_.Reset(); }
    TArMeterOrientation Orientation() const { return meter_.Orientation(); }
    // Swaps the control's width and height with the model's.
    void SetOrientation(TArMeterOrientation o);
    fw::TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(fw::TBorderStyle s);
    bool Ctl3D() const { return meter_.Ctl3D; }
    void SetCtl3D(bool v);
    fw::TColor UsedColor() const { return meter_.UsedColor; }
    void SetUsedColor(fw::TColor c);
    fw::TColor UnusedColor() const { return meter_.UnusedColor; }
    void SetUnusedColor(fw::TColor c);
    std::string Version() const { return "1.00"; }

    void Resize() override;

protected:
    void Paint() override;

private:
    void PositionChanged();

    TArMeter meter_;
    fw::TBorderStyle borderStyle_ = fw::TBorderStyle::bsSingle;
};

}  // namespace zip
