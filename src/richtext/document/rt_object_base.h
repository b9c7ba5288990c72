#pragma once
// TRtObjectBase: the base of every object that can sit in a rich text (pictures, controls,
// fields). It knows the document engine that shows it and its anchor record, and offers the
// virtual operations the layout and paint layers call.
#include <cstdint>
#include <functional>
#include <string>

#include "framework/core/component.h"
#include "richtext/document/rt_defs.h"

namespace fw {
class TCanvas;
}

namespace richtext {

class TRtRTFText;
struct TTextObj;

class TRtObjectBase : public fw::TComponent {
public:
    explicit TRtObjectBase(fw::TComponent* owner = nullptr) : fw::TComponent(owner) {}
    std::string ClassName() const override { return "TRtObjectBase"; }

    virtual void Changed();
    // Fills the object rectangle with the document's background: its picture, tiled in step
    // with the window through the object's screen position, or its colour.
    virtual void PaintBackground(fw::TCanvas* canvas);
    virtual int32_t GetNaturalWidth() { return 1001; }
    virtual int32_t GetNaturalHeight() { return 721; }
    virtual std::string TextQuery1() { return {}; }
    virtual std::string TextQuery2() { return {}; }
    virtual void DrawFrame() {}
    virtual void Paint() {}
    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void SetSelected(bool value);
    virtual void UpdateControl() { Paint(); }
    virtual void HideControl() {}
    // Told once before the engine paints the whole window (the objects it then paints are
    // the ones in view).
    virtual void BeforePaint() {}

    bool UpdateScreenRect();
    bool UpdateLayoutRect();
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& v) { fileName_ = v; }

    TRtRTFText* Engine = nullptr;   // the document that shows the object (nil outside one)
    TTextObj* TextObj = nullptr;    // its anchor record
    TRtRect ScreenRect, ObjectRect;
    // The canvas the object paints on (set by the paint and print layers; nil outside them).
    fw::TCanvas* Canvas = nullptr;
    int32_t ObjTag_ = 0;
    std::string ObjName_;
    bool DataWritten = false;
    std::function<void(TRtObjectBase*, bool& allow)> OnMayFree;
    int32_t WidthTW_ = 1440, HeightTW_ = 720;
    bool Checked = false;  // CheckTextObjectProperties has seen it

protected:
    std::string fileName_;
    bool inChanged_ = false;
};

}  // namespace richtext
