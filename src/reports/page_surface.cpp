#include "reports/page_surface.h"

#include "framework/graphics/printer.h"
#include "framework/widgets/extctrls.h"

#include <algorithm>

namespace reports {

TScreenSurface::TScreenSurface(int32_t width, int32_t height)
    : buffer_(std::make_unique<fw::TBitmap>(width, height)) {}

void TScreenSurface::Resize(int32_t width, int32_t height) {
    if (width != buffer_->Width() || height != buffer_->Height()) buffer_->SetSize(width, height);
}

fw::TCanvas& TPrinterSurface::Canvas() { return printer_.Canvas(); }
int32_t TPrinterSurface::Width() const { return printer_.PageWidth(); }
int32_t TPrinterSurface::Height() const { return printer_.PageHeight(); }
int32_t TPrinterSurface::PixelsPerInch() const { return printer_.Resolution(); }
void TPrinterSurface::NewPage() { printer_.NewPage(); }

fw::TCanvas& TPaintBoxSurface::Canvas() { return box_.Canvas(); }
int32_t TPaintBoxSurface::Width() const { return box_.Width(); }
int32_t TPaintBoxSurface::Height() const { return box_.Height(); }

void TPaintBoxSurface::Resize(int32_t width, int32_t height) {
    box_.SetBounds(box_.Left(), box_.Top(), width, height);
    scroll_.VertScrollBar().SetRange(height);
    if (scrollsAcross_) scroll_.HorzScrollBar().SetRange(std::max(0, width - 18));
}

}  // namespace reports
