#pragma once
// The rulers of a rich-text editor: the horizontal ruler (scale in centimetres or inches, the
// cursor paragraph's tab stops, click to set or remove a tab, draggable indent and cell-border
// markers) and the vertical ruler (scale along the page). They change the text only through
// the operations their editor connects (the callbacks below), so they need no editor window.
// Split: ruler_scale.cpp (units, scale, painting, tab clicks), ruler_markers.cpp (markers).
#include <cstdint>
#include <functional>

#include "framework/core/set.h"
#include "framework/widgets/controls.h"
#include "richtext/document/rt_defs.h"
#include "richtext/editor/toolbar/tool_state.h"

namespace richtext {

class TRtRTFTextPaint;

enum class TRtRulerUnit : uint8_t { wrCentimeter, wrInch };
enum class TRtAllRulerDrawOption : uint8_t { wrShowNumbers, wrShowLines, wrShow3DLines };
using TRtAllRulerDrawOptions = fw::TSet<TRtAllRulerDrawOption, 8>;
enum class TRtAllRulerOption : uint8_t {
    wrShowTabSelector, wrShowTabStops, wrHideIndentMarker, rtUseIntervalls, rtUpdateAtOnce, rtDrawIndentLine,
    rtKeepMarksVisible
};
using TRtAllRulerOptions = fw::TSet<TRtAllRulerOption, 8>;

// The scale unit in pixels: pixels per inch, or round(pixels per inch / 2.54) for centimetres.
int32_t RulerUnitPixels(int32_t pixelsPerInch, TRtRulerUnit units);
// The snap interval: a quarter unit, rounded.
int32_t RulerSnapInterval(int32_t pixelsPerInch, TRtRulerUnit units);

class TRtCustomRuler : public TRtBasicRulerType {
public:
    explicit TRtCustomRuler(fw::TComponent* owner);
    std::string ClassName() const override { return "TRtCustomRuler"; }

    // An editor (a TRtCustomRtfEditClass) becomes the ruler's editor; anything else clears the
    // editor, engine and header. The engine comes with SetEngine.
    void SetRtfEdit(fw::TComponent* editor) override;
    void SetEngine(TRtRTFTextPaint* engine);
    TRtRTFTextPaint* TextEngine() const { return engine_; }
    int32_t PixelsPerInch() const { return ppi_; }
    void SetPixelsPerInch(int32_t value) override;
    TRtRulerUnit Units() const { return units_; }
    void SetUnits(TRtRulerUnit u);
    void SetVisibleRange(int32_t top, int32_t bottom) override;
    void Recalculate() override {}
    int32_t InnerBorder() const { return innerBorder_; }
    void SetInnerBorder(int32_t v);
    TRtAllRulerDrawOptions DrawOptions() const { return drawOptions_; }
    void SetDrawOptions(TRtAllRulerDrawOptions o);
    fw::TColor ColorRuler() const { return colorRuler_; }
    void SetColorRuler(fw::TColor c);
    fw::TColor ColorTextArea() const { return colorTextArea_; }
    void SetColorTextArea(fw::TColor c);
    fw::TColor ColorLabel() const { return colorLabel_; }
    void SetColorLabel(fw::TColor c);
    fw::TColor ColorTableMarker() const { return colorTableMarker_; }
    void SetColorTableMarker(fw::TColor c);
    int32_t XOffset() const { return xOffset_; }
    int32_t VisibleTop() const { return visibleTop_; }
    int32_t VisibleBottom() const { return visibleBottom_; }

    // ---- the editor's operations, connected by the editor ----
    std::function<bool()> CanEdit;
    std::function<void()> DoChange;
    // Adds (remove false) or removes the tabs of set in the selected paragraphs.
    std::function<void(TRtCustomRuler*, bool remove, TTabSet set)> ApplyTabs;
    // Paragraph indents in twips (-1000: unchanged); live 1 while dragging, 0 at the end.
    std::function<void(int32_t first, int32_t left, int32_t right, int live)> SetParIndents;
    // Cell borders of the cursor's table in twips (-1000: unchanged).
    std::function<void(int32_t left, int32_t right, int live)> SetCellBorders;
    // The engine's indent line at a window x, shown or hidden.
    std::function<void(int32_t x, bool show)> IndentLine;

protected:
    void Notification(fw::TComponent* component, fw::TOperation operation) override;
    // Draws the scale along x (horizontal) or y from origin between lo and hi.
    void PaintScale(fw::TCanvas& c, bool horizontal, int32_t origin, int32_t lo, int32_t hi, int32_t across);

    TRtRTFTextPaint* engine_ = nullptr;
    int32_t ppi_ = 96;
    int32_t xOffset_ = 0;
    TRtRulerUnit units_ = TRtRulerUnit::wrCentimeter;
    int32_t innerBorder_ = 6;
    TRtAllRulerDrawOptions drawOptions_{TRtAllRulerDrawOption::wrShowNumbers, TRtAllRulerDrawOption::wrShowLines};
    fw::TColor colorRuler_ = fw::clBtnShadow, colorTextArea_ = fw::clWindow, colorLabel_ = fw::clBlack,
               colorTableMarker_ = fw::clBtnShadow;
    int32_t visibleTop_ = 0, visibleBottom_ = 0;
};

class TRtRuler;

// A draggable marker: kind 0 first-line indent, 1 left indent, 2 right indent, 3 right cell
// border, 4 left cell border. Values are twips.
class TIndentMarker : public fw::TGraphicControl {
public:
    TIndentMarker(TRtRuler* ruler, int kind);
    std::string ClassName() const override { return "TIndentMarker"; }
    virtual void SetValue(int32_t twips);
    int32_t Value() const { return value_; }
    int Kind() const { return kind_; }
    bool Pressed() const { return pressed_; }
    bool Clamped() const { return clamped_; }
    bool MoveBoth() const { return moveBoth_; }
    // Puts the marker where its value says.
    void Reposition();
    void MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void MouseMove(fw::TShiftState Shift, int X, int Y) override;
    void MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void SetPressedLook(bool p) {
        pressed_ = p;
        Invalidate();
    }

protected:
    void Paint() override;
    TRtRuler* ruler_;
    int kind_;
    int32_t value_ = 0;
    bool pressed_ = false, moveBoth_ = false, clamped_ = false;
    int32_t lastX_ = 0;

private:
    void Apply(int live);
};

class TBorderMarker : public TIndentMarker {
public:
    TBorderMarker(TRtRuler* ruler, int kind) : TIndentMarker(ruler, kind) {}
    std::string ClassName() const override { return "TBorderMarker"; }

protected:
    void Paint() override;
};

// The tab-kind square: a click cycles left, right, centre, decimal.
class TNewTabkind : public fw::TGraphicControl {
public:
    explicit TNewTabkind(TRtRuler* ruler);
    std::string ClassName() const override { return "TNewTabkind"; }
    void DoClick() override;

protected:
    void Paint() override;

private:
    TRtRuler* ruler_;
};

class TRtRuler : public TRtCustomRuler {
public:
    explicit TRtRuler(fw::TComponent* owner);
    std::string ClassName() const override { return "TRtRuler"; }

    void SetIndents(int32_t first, int32_t left, int32_t right, int32_t cellRef) override;
    void SetXOffset(int32_t x) override;
    void Recalculate() override;
    void Resize() override;
    void MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;

    TRtAllRulerOptions Options() const { return options_; }
    void SetOptions(TRtAllRulerOptions o);
    int32_t MarkerWidth() const;
    void SetMarkerWidth(int32_t w);
    fw::TColor ColorMarker() const;
    void SetColorMarker(fw::TColor c);
    fw::TColor ColorTabStop() const { return colorTabStop_; }
    void SetColorTabStop(fw::TColor c);
    int TabKind() const { return tabKind_; }
    void SetTabKind(int k);
    int32_t SnapInterval() const { return snap_; }
    int32_t LowerEdge() const { return lowerEdge_; }
    // Band start: right of the tab-kind square when it shows.
    int32_t BandStart() const;
    // Twips to ruler pixels for the markers (1444 twips per inch), and back for dragging.
    int32_t MarkerPixels(int32_t twips) const;
    void RepositionMarkers();

    TNewTabkind* TabKindSquare = nullptr;
    TIndentMarker* FirstMarker = nullptr;
    TIndentMarker* LeftMarker = nullptr;
    TIndentMarker* RightMarker = nullptr;
    TBorderMarker* RightBorderMarker = nullptr;
    TBorderMarker* LeftBorderMarker = nullptr;

protected:
    void Paint() override;

private:
    friend class TIndentMarker;
    TRtAllRulerOptions options_{TRtAllRulerOption::wrShowTabStops, TRtAllRulerOption::rtUseIntervalls,
                                TRtAllRulerOption::rtDrawIndentLine};
    fw::TColor colorTabStop_ = fw::clBlack;
    int tabKind_ = 0;
    int32_t snap_ = 9;
    int32_t lowerEdge_ = 16;
    bool pageSet_ = false;
};

class TRtVertRuler : public TRtCustomRuler {
public:
    explicit TRtVertRuler(fw::TComponent* owner);
    std::string ClassName() const override { return "TRtVertRuler"; }
    void SetIndents(int32_t, int32_t, int32_t, int32_t) override {}
    void SetXOffset(int32_t) override {}
    void Resize() override;
    int32_t TextTop = 1, TextBottom = 98, BandRight = 15;

protected:
    void Paint() override;
};

}  // namespace richtext
