// The editor print layer: construction of the engine, background picture and printer engine,
// and the two ways of rendering parts of the text onto a canvas. Both borrow the editor's
// engine with another canvas, resolution and paint modes and give it back afterwards, also
// after an exception, with the text laid out for the screen again.
#include "richtext/editor/print/edit_print.h"

#include <algorithm>

#include "framework/core/exception.h"
#include "framework/core/pascal.h"
#include "framework/graphics/canvas.h"
#include "richtext/document/rt_framework.h"

namespace richtext {

TRtCustomRtfEditPrint::TRtCustomRtfEditPrint(fw::TComponent* owner) : TRtCustomRtfEditClass(owner) {
    background_ = std::make_unique<fw::TPicture>();
    engine_ = std::make_unique<TRtEditorEngine>();
    engine_->Editor = this;
    printer_ = std::make_unique<TRtPrinterEngine>(this);
    printer_->NumberOfCopies = 1;
    printer_->RespectPhysicalMargins = true;
    printer_->PrintHeaderFooterOnLastPage = {TRtHeaderFooterKind::rtrHeader, TRtHeaderFooterKind::rtrFooter};
    printer_->PageFormatLock = true;
    // Bound from the start, so what a form sets before the first print (the header rule, the
    // print options) reaches the text engine that prints.
    printer_->Engine = engine_.get();
    // The header rule is kept in the text engine, whose own start value serves engines that
    // print without an editor; an editor prints no header or footer until it is asked to.
    engine_->PrintHeaderFooter = TRtPrintHeaderFooter::rtrNever;
}

TRtCustomRtfEditPrint::~TRtCustomRtfEditPrint() {
    background_.reset();
    printer_.reset();
    engine_.reset();
}

uint32_t TRtCustomRtfEditPrint::SelAttrMask(uint8_t flags) {
    uint32_t mask = 0;
    if (flags & 0x01) mask |= 0x1;
    if (flags & 0x02) mask |= 0x2;
    if (flags & 0x04) mask |= 0x10;
    if (flags & 0x08) mask |= 0x20;
    if (flags & 0x20) mask |= 0x40;
    else if (flags & 0x40) mask |= 0x400;
    else if (flags & 0x10) mask |= 0x80;
    return mask;
}

void TRtCustomRtfEditPrint::SetSelAttr(const TAttr& attr, uint8_t flags) { engine_->SetAttr(attr, SelAttrMask(flags)); }

void TRtCustomRtfEditPrint::CheckScreenResMode() const {
    if (engine_->IsRm1440()) {
        std::string text = RtMessage(56528);
        if (text.empty()) text = "Wrong ScreenResMode in object ";
        throw fw::Exception(text + Name());
    }
}

namespace {

// The engine state PrintToCanvas changes.
struct TCanvasPrintState {
    explicit TCanvasPrintState(TRtEditorEngine& e)
        : Canvas(e.Canvas()), ScrollY(e.ScrollY), HorzScroll(e.HorzScroll), WindowWidth(e.WindowWidth),
          WindowHeight(e.WindowHeight), PaintMode(e.PaintMode), HorzRes(e.Header->HorzRes),
          VertRes(e.Header->VertRes), WordWrap(e.WordWrap), LayoutFlags(e.LayoutFlags), OriginX(e.OriginX),
          OriginY(e.OriginY), LazyLayout(e.LazyLayout), NoReformat(e.NoReformat) {}
    fw::TCanvas* Canvas;
    int32_t ScrollY, HorzScroll, WindowWidth, WindowHeight;
    uint32_t PaintMode;
    int32_t HorzRes, VertRes;
    bool WordWrap;
    uint8_t LayoutFlags;
    int32_t OriginX, OriginY;
    bool LazyLayout, NoReformat;
};

}  // namespace

int32_t TRtCustomRtfEditPrint::PrintToCanvas(fw::TCanvas& canvas, int32_t zoom, const fw::TRect& rect,
                                             int32_t firstPar, int32_t parCount, bool measureOnly) {
    CheckScreenResMode();
    TRtEditorEngine& e = *engine_;
    if (zoom == 0) zoom = e.Zooming();
    if (zoom <= 0) zoom = 100;
    TParagraph* start = e.Paragraphs;
    for (int32_t i = 0; i < firstPar && start; ++i) start = start->Next;
    if (!start || firstPar < 0) return 0;
    const TCanvasPrintState saved(e);
    const bool hadClip = canvas.HasClipRegion();
    const fw::TRegion savedClip = canvas.ClipRegion();
    bool clipped = false;
    int32_t height = 0;
    auto restore = [&] {
        if (clipped) canvas.SelectClipRegion(hadClip ? &savedClip : nullptr);
        e.PrintXOffset = 0;
        e.InitDefaultMetrics();
        e.PaintMode = rtpmSuspended;
        e.SetCanvas(saved.Canvas);
        e.WordWrap = saved.WordWrap;
        e.WindowWidth = saved.WindowWidth;
        e.WindowHeight = saved.WindowHeight;
        e.LayoutFlags = saved.LayoutFlags;
        e.OriginX = saved.OriginX;
        e.OriginY = saved.OriginY;
        e.LazyLayout = saved.LazyLayout;
        e.NoReformat = saved.NoReformat;
        e.Header->HorzRes = saved.HorzRes;
        e.Header->VertRes = saved.VertRes;
        e.PaintMode = saved.PaintMode;
        // The text is laid out for the screen again.
        if (e.Canvas()) e.InitCanvasMetrics();
        e.ScrollY = saved.ScrollY;
        e.HorzScroll = saved.HorzScroll;
        UpdateClientSize();
        canvas.SetTextAlign(0);
    };
    try {
        const int32_t resX = MulDiv(canvas.PixelsPerInch(), zoom, 100), resY = MulDiv(canvas.PixelsPerInch(), zoom, 100);
        e.NoReformat = true;
        e.PaintMode = rtpmSuspended;
        e.SetCanvas(&canvas);
        e.PaintMode = (saved.PaintMode & ~rtpmSuspended) | rtpmTransparent | rtpmNoZoom | rtpmOutput | rtpmNoSelection;
        e.LayoutFlags = 0;
        e.LazyLayout = false;
        e.OriginX = e.OriginY = 0;
        e.WordWrap = true;
        e.WindowWidth = std::max(1, rect.Right - rect.Left);
        e.WindowHeight = std::max(1, rect.Bottom - rect.Top);
        e.SetResolution(resX, resY);
        e.UpdatePageArea(0);
        e.HorzScroll = rect.Left;
        if (!measureOnly) {
            canvas.SelectClipRegion(nullptr);
            canvas.SetClipRect(rect);
            clipped = true;
        }
        e.NoReformat = false;
        e.ReformatAll();
        // The start paragraph's first line lands on the rectangle's top.
        e.ScrollY = (start->FirstLine ? start->FirstLine->Top : 0) - rect.Top;
        const int32_t limit = rect.Bottom - rect.Top;
        bool stop = false;
        int32_t n = 0;
        for (TParagraph* p = start; p && !stop; p = p->Next, ++n) {
            if (parCount > 0 && n >= parCount) break;
            const bool cell = p->Flags & parIsCell;
            for (TLine* l = p->FirstLine; l; l = l->Next) {
                // A measuring pass is never cut by its rectangle: it answers the whole height.
                if (!cell && !measureOnly && height + l->Height > limit) {
                    stop = true;
                    break;
                }
                if (!measureOnly) e.PaintLine(p, l);
                if (cell && (p->Flags & parCellHasRight)) continue;
                if (!measureOnly && height + l->Height > limit) {
                    stop = true;  // a cell line that does not fit is drawn but not counted
                    break;
                }
                height += l->Height;
            }
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return height;
}

void TRtCustomRtfEditPrint::BeginPagePrint(fw::TCanvas& canvas, int32_t x, int32_t y, int32_t width, int32_t height) {
    TRtEditorEngine& e = *engine_;
    savedWordWrap_ = e.WordWrap;
    savedPaintMode_ = e.PaintMode;
    savedScrollY_ = e.ScrollY;
    savedHorzScroll_ = e.HorzScroll;
    savedCanvas_ = e.Canvas();
    e.PaintMode = rtpmSuspended;
    e.SetCanvas(&canvas);
    e.WordWrap = true;
    e.OriginX = x;
    e.OriginY = y;
    e.WindowHeight = height;
    e.WindowWidth = width;
    e.ScrollY = 0;
    e.HorzScroll = 0;
    inPagePrint_ = true;
    e.PaintMode = 0x4032;
    e.UpdateResolution();
    e.UpdatePageArea(0);
    e.ReformatAll();
    UpdateBackground();
    printer_->LayoutChanged = true;
}

void TRtCustomRtfEditPrint::EndPagePrint() {
    TRtEditorEngine& e = *engine_;
    e.PaintMode = rtpmSuspended;
    e.WordWrap = savedWordWrap_;
    e.OriginX = e.OriginY = 0;
    e.SetCanvas(savedCanvas_);
    e.PaintMode = savedPaintMode_;
    inPagePrint_ = false;
    if (e.Canvas()) e.InitCanvasMetrics();
    e.ScrollY = savedScrollY_;
    e.HorzScroll = savedHorzScroll_;
    UpdateClientSize();
}

int32_t TRtCustomRtfEditPrint::PrintPage(fw::TCanvas& canvas, int32_t x, int32_t y, int32_t width, int32_t height,
                                         int32_t firstLine, int32_t mode) {
    CheckScreenResMode();
    if (mode == 2) {
        if (!inPagePrint_) BeginPagePrint(canvas, x, y, width, height);
        return 0;
    }
    if (mode == 4) {
        if (inPagePrint_) EndPagePrint();
        return 0;
    }
    TRtEditorEngine& e = *engine_;
    const bool bracket = inPagePrint_;
    if (!bracket) BeginPagePrint(canvas, x, y, width, height);
    int32_t next = 0;
    try {
        if (e.Canvas() != &canvas) {
            e.PaintMode = rtpmSuspended;
            e.SetCanvas(&canvas);
        }
        e.OriginX = x;
        e.OriginY = y;
        e.WindowHeight = height;
        e.PaintMode = 0x4032 | rtpmWhiteBackground | rtpmNoBackgroundImage;
        if (e.WindowWidth != width || e.ReformatPending) {
            e.WindowWidth = width;
            e.UpdatePageArea(0);
            e.ReformatAll();
        }
        // The line to start with, counting chunks through the paragraphs.
        e.SettleLayout();
        TParagraph* p = e.Paragraphs;
        TLine* l = p ? p->FirstLine.get() : nullptr;
        for (int32_t i = 0; i < firstLine && p; ++i) {
            l = l ? l->Next.get() : nullptr;
            while (p && !l) {
                p = p->Next;
                l = p ? p->FirstLine.get() : nullptr;
            }
        }
        if (p && l) {
            e.ScrollY = l->Top;
            int32_t index = firstLine;
            bool first = true;
            next = 0;
            while (p && l) {
                const int32_t bottom = l->Top + l->Height - e.ScrollY;
                if (!first && bottom > height) {
                    next = index;
                    break;
                }
                first = false;
                if (mode != 0) e.PaintLine(p, l);
                lastPrintedBottom_ = y + bottom;
                ++index;
                l = l->Next;
                while (p && !l) {
                    p = p->Next;
                    l = p ? p->FirstLine.get() : nullptr;
                }
            }
        }
    } catch (...) {
        if (!bracket) EndPagePrint();
        throw;
    }
    if (!bracket) EndPagePrint();
    return next;
}

}  // namespace richtext
