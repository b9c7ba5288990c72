#pragma once
// TRtCustomRtfEditPrint: the editor layer that owns what every rich-text editor has (its text
// engine, its background picture and its printer engine) and puts the text on paper in two
// ways besides whole pages: PrintToCanvas renders paragraphs into a rectangle of any canvas
// (measuring first, then drawing into exactly the measured height: how reports and printed
// tests place their texts), and PrintPage renders a page part at a time.
#include <cstdint>
#include <memory>

#include "framework/graphics/picture.h"
#include "richtext/document/rt_editor_base.h"
#include "richtext/editor/engine/input_engine.h"
#include "richtext/editor/engine/paint_engine.h"
#include "richtext/editor/print/print_engine.h"

namespace richtext {

// The text engine every editor owns.
using TRtEditorEngine = TRtRTFTextInput;

class TRtCustomRtfEditPrint : public TRtCustomRtfEditClass {
public:
    explicit TRtCustomRtfEditPrint(fw::TComponent* owner = nullptr);
    ~TRtCustomRtfEditPrint() override;
    std::string ClassName() const override { return "TRtCustomRtfEditPrint"; }

    virtual void SetWordWrap(bool value) = 0;
    virtual void UpdateBackground() = 0;
    // One page part onto a canvas: mode 2 begins a series, 4 ends it, 0 measures, any other
    // draws. Answers the index of the first line not printed (0: the text ended).
    virtual int32_t PrintPage(fw::TCanvas& canvas, int32_t x, int32_t y, int32_t width, int32_t height,
                              int32_t firstLine, int32_t mode);

    // Renders (or with measureOnly only measures) paragraphs of the text into rect of canvas at
    // zoom percent (0: the editor's zoom), from paragraph firstPar on, at most parCount of
    // them (0 or less: all). Answers the height of the rendered lines in canvas pixels.
    int32_t PrintToCanvas(fw::TCanvas& canvas, int32_t zoom, const fw::TRect& rect, int32_t firstPar,
                          int32_t parCount, bool measureOnly);

    // Character formatting of the selection with a compact flag byte: 0x01 font, 0x02 size,
    // 0x04 text colour, 0x08 background colour, 0x20 set style bits, 0x40 clear style bits,
    // 0x10 replace the style group.
    void SetSelAttr(const TAttr& attr, uint8_t flags);
    static uint32_t SelAttrMask(uint8_t flags);

    TRtEditorEngine& Engine() { return *engine_; }
    const TRtEditorEngine& Engine() const { return *engine_; }
    TRtPrinterEngine& PrintParameter() { return *printer_; }
    fw::TPicture& BackgroundImage() { return *background_; }
    int32_t Zooming() const { return engine_->Zooming(); }

    // Set when PrintHeaderFooter changed the layout; the editor window reads and clears it.
    bool LayoutChanged() const { return printer_->LayoutChanged; }
    void SetLayoutChanged(bool value) { printer_->LayoutChanged = value; }

    // Bottom of the last line PrintPage printed (canvas pixels).
    int32_t LastPrintedBottom() const { return lastPrintedBottom_; }
    bool InPagePrint() const { return inPagePrint_; }

private:
    void CheckScreenResMode() const;
    void BeginPagePrint(fw::TCanvas& canvas, int32_t x, int32_t y, int32_t width, int32_t height);
    void EndPagePrint();

    std::unique_ptr<fw::TPicture> background_;
    std::unique_ptr<TRtEditorEngine> engine_;
    std::unique_ptr<TRtPrinterEngine> printer_;
    // page-print state
    bool inPagePrint_ = false;
    bool savedWordWrap_ = false;
    uint32_t savedPaintMode_ = 0;
    int32_t savedScrollY_ = 0, savedHorzScroll_ = 0;
    fw::TCanvas* savedCanvas_ = nullptr;
    int32_t lastPrintedBottom_ = 0;
};

}  // namespace richtext
