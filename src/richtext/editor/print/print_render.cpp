// Printing in the 1/1440-inch layout mode: the text keeps its layout in twips, and each page
// is rendered onto the printer canvas (or any canvas, for previews) through the layout
// mapping at the canvas's resolution.
#include <algorithm>
#include <exception>

#include "framework/core/exception.h"
#include "framework/core/pascal.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/printer.h"
#include "richtext/document/rt_editor_base.h"
#include "richtext/editor/print/print_engine.h"

namespace richtext {

void TRtPrinterEngine::PrintPages1440(int32_t first, int32_t last) {
    if (!Engine) return;
    TRtRTFTextPaint& e = *Engine;
    TRtPrinterWrapper& w = RtPrinterWrapper();
    PreparePageRanges(first, last);
    const bool savedWrap = e.WordWrap, savedLock = e.LayoutLock, savedKeepLines = e.KeepLineBreaks;
    const int32_t savedScrollY = e.ScrollY, savedHorzScroll = e.HorzScroll;
    PhysicalOffsetX = PhysicalOffsetY = 0;
    bool flagsSet = false, begun = false;
    e.WordWrap = false;
    if (!e.WYSIWYG) {
        e.KeepLineBreaks = true;
        e.KeepPageMarks = true;
        flagsSet = true;
        e.ReformatAll();
    }
    auto restore = [&](bool report) {
        std::exception_ptr failed;
        if (begun) {
            try {
                EndPrint();
            } catch (...) {
                failed = std::current_exception();
            }
        }
        e.Printing = false;
        e.WordWrap = savedWrap;
        e.ScrollY = savedScrollY;
        e.HorzScroll = savedHorzScroll;
        e.LayoutLock = savedLock;
        if (flagsSet) {
            e.KeepLineBreaks = savedKeepLines;
            e.KeepPageMarks = false;
            e.ReformatAll();
        } else {
            e.Reformat(nullptr);
        }
        if (Editor) Editor->UpdateClientSize();
        e.Repaint();
        PhysicalOffsetX = PhysicalOffsetY = 0;
        if (failed && report) std::rethrow_exception(failed);
    };
    try {
        w.SetTitle(PrintTitle);
        BeginPrint(first);
        begun = true;
        if (RespectPhysicalMargins) ReadPhysicalOffsets();
        e.HorzScroll = 0;
        pageCount_ = e.PageCount();
        e.Printing = true;
        RunPageLoop([&](int32_t p) {
            if (p - 1 >= pageCount_) return TPageResult::prMissing;
            if (PageStartedFlag()) {
                w.NewPage();
                PageStartedFlag() = false;
            }
            fw::TCanvas* c = w.GetCanvas();
            const bool exists = RenderPage(c, fw::TRect{0, 0, w.GetPageWidth(), w.GetPageHeight()}, p - 1, 0x41, 0);
            PageStartedFlag() = true;
            if (!exists) return TPageResult::prMissing;
            return p >= pageCount_ ? TPageResult::prPrintedLast : TPageResult::prPrinted;
        });
    } catch (...) {
        restore(false);
        throw;
    }
    restore(true);
}

bool TRtPrinterEngine::RenderPage(fw::TCanvas* canvas, const fw::TRect& rect, int32_t page, uint32_t flags,
                                  int32_t zoom) {
    if (!Engine || Engine->Busy) return false;
    TRtRTFTextPaint& e = *Engine;
    // The library's message, byte for byte as callers match it: it starts "rong", not "Wrong".
    if (!e.IsRm1440() && canvas) throw fw::Exception("rong setting for property ScreenResMode");
    if (e.DeletingSelection) return false;
    const TTextHeader& h = *e.Header;
    int32_t pageH = h.PageHeight(), margT = h.TopMargin(), margB = h.BottomMargin();
    if (OnMeasurePage) OnMeasurePage(&e, page, pageH, margT, margB);
    const int32_t savedZoom = e.ZoomPercent, savedScrollY = e.ScrollY, savedHorzScroll = e.HorzScroll,
                  savedOriginX = e.OriginX, savedOriginY = e.OriginY;
    const uint32_t savedMode = e.PaintMode;
    fw::TCanvas* savedCanvas = e.Canvas();
    const uint8_t savedFlags = e.LayoutFlags;
    const int32_t screen = e.ScreenRes;
    const int32_t ppi = canvas ? canvas->PixelsPerInch() : 96;
    // Zoom: fit the rectangle's width and/or height, else the given one.
    const bool whole = flags & 0x1;
    const int32_t textW = h.PageWidth() - h.LeftMargin() - h.RightMargin(), textH = pageH - margT - margB;
    int32_t fitW = 0, fitH = 0;
    auto atScreen = [&](int32_t twips) { return std::max(1, MulDiv(twips, screen, 1440)); };
    if (flags & 0x4) fitW = MulDiv(rect.Right - rect.Left, 100, atScreen(whole ? h.PageWidth() : textW));
    if (flags & 0x8) fitH = MulDiv(rect.Bottom - rect.Top, 100, atScreen(whole ? pageH : textH));
    if ((flags & 0x4) && (flags & 0x8)) zoom = std::min(fitW, fitH);
    else if (flags & 0x4) zoom = fitW;
    else if (flags & 0x8) zoom = fitH;
    if (zoom < 1) zoom = 100;
    bool exists = false;
    auto restore = [&] {
        e.PaintMode = rtpmSuspended;
        e.SetCanvas(savedCanvas);
        e.ZoomPercent = savedZoom;
        e.ScrollY = savedScrollY;
        e.HorzScroll = savedHorzScroll;
        e.OriginX = savedOriginX;
        e.OriginY = savedOriginY;
        e.LayoutFlags = savedFlags;
        e.PaintMode = savedMode;
        if (savedCanvas && !(savedMode & rtpmSuspended)) e.UpdateResolution();
        if (canvas) {
            e.SetTextMapMode(*canvas);
            canvas->SetTextAlign(0);
        }
        if (Editor) Editor->UpdateClientSize();
    };
    try {
        e.PaintMode = rtpmSuspended;
        e.SetCanvas(canvas);
        e.ZoomPercent = zoom;
        e.PaintMode = (flags & 0x10) ? 0x1011982 : 0x1010982;
        e.LayoutFlags = 0;
        e.UpdateResolution();
        LastZoom = zoom;
        LastPageWidth = MulDiv(h.PageWidth(), ppi * zoom / 100, 1440);
        LastPageHeight = MulDiv(pageH, ppi * zoom / 100, 1440);
        PageRect = {0, 0, MulDiv(h.PageWidth(), ppi, 1440), MulDiv(pageH, ppi, 1440)};
        // Origin in window pixels at the screen resolution and the zoom.
        const int32_t zoomedScreen = MulDiv(screen, zoom, 100);
        TPageGeometry g;
        if (whole) {
            g.OriginX = rect.Left + MulDiv(h.LeftMargin() - PhysicalOffsetX, zoomedScreen, 1440);
            g.MirrorOriginX = rect.Left + MulDiv(h.RightMargin() - PhysicalOffsetX, zoomedScreen, 1440);
            g.OriginY = rect.Top + MulDiv(margT - PhysicalOffsetY, zoomedScreen, 1440);
        } else {
            g.OriginX = g.MirrorOriginX = rect.Left;
            g.OriginY = rect.Top;
        }
        g.TextW = textW;  // layout units are twips
        g.TextH = textH;
        g.Events = (flags & 0x40) != 0;
        g.EventX = MulDiv(h.LeftMargin() - PhysicalOffsetX, ppi, 1440);
        g.EventMirrorX = MulDiv(h.RightMargin() - PhysicalOffsetX, ppi, 1440);
        g.EventW = MulDiv(textW, ppi, 1440);
        g.HeaderH = MulDiv(margT, ppi, 1440);
        g.FooterY = MulDiv(pageH - margB - PhysicalOffsetY, ppi, 1440);
        g.FooterH = MulDiv(margB, ppi, 1440);
        if (canvas) {
            e.SetLayoutMapModeOn(*canvas);
            exists = PrintPageEx(page, g, *canvas, false) != TPageResult::prMissing;
            if (flags & 0x2) {
                e.SetTextMapMode(*canvas);
                const int32_t tx = MulDiv(g.OriginX, ppi, screen), ty = MulDiv(g.OriginY, ppi, screen);
                canvas->Pen().SetWidth(1);
                canvas->Pen().SetStyle(fw::TPenStyle::psDot);
                canvas->Pen().SetColor(fw::clBtnShadow);
                canvas->Brush().SetStyle(fw::TBrushStyle::bsClear);
                canvas->Rectangle(tx - 1, ty - 1, tx + MulDiv(textW, ppi * zoom / 100, 1440) + 2,
                                  ty + MulDiv(textH, ppi * zoom / 100, 1440) + 2);
                canvas->Pen().SetStyle(fw::TPenStyle::psSolid);
            }
        } else {
            TParagraph* par;
            TLine* line;
            e.FindPageStart(page, par, line);
            exists = par != nullptr;
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return exists;
}

}  // namespace richtext
