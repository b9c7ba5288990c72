#pragma once
// A printer page on a bitmap for page tests (the test page's and the report renderer's):
// IsPrinter, sheets counted.
#include <cstdint>

#include "framework/graphics/bitmap.h"
#include "reports/page_surface.h"

namespace reportstest {

class FakePrinterSurface : public reports::TPageSurface {
public:
    FakePrinterSurface(int32_t width, int32_t height) : page_(width, height) {}
    fw::TCanvas& Canvas() override { return page_.Canvas(); }
    int32_t Width() const override { return page_.Width(); }
    int32_t Height() const override { return page_.Height(); }
    bool IsPrinter() const override { return true; }
    void NewPage() override { ++Sheets; }
    int Sheets = 1;

private:
    fw::TBitmap page_;
};

}  // namespace reportstest
