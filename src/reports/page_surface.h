#pragma once
// What the test page and the report renderer draw on: one canvas interface with three
// targets, the screen's back buffer (a bitmap the paint box copies), a printer page and a
// canvas that only measures.
#include <cstdint>
#include <memory>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"

namespace fw {
class TPrinter;
class TPaintBox;
class TScrollBox;
}

namespace reports {

class TPageSurface {
public:
    virtual ~TPageSurface() = default;
    virtual fw::TCanvas& Canvas() = 0;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    virtual bool IsPrinter() const { return false; }
    // A screen page takes the size the page's content asks for.
    virtual bool IsScreen() const { return false; }
    virtual void Resize(int32_t /*width*/, int32_t /*height*/) {}
    virtual int32_t PixelsPerInch() const { return 96; }
    // Starts the next sheet (printers only).
    virtual void NewPage() {}
};

// The screen page: a white bitmap the size of the paint box.
class TScreenSurface : public TPageSurface {
public:
    TScreenSurface(int32_t width, int32_t height);
    fw::TCanvas& Canvas() override { return buffer_->Canvas(); }
    int32_t Width() const override { return buffer_->Width(); }
    int32_t Height() const override { return buffer_->Height(); }
    bool IsScreen() const override { return true; }
    void Resize(int32_t width, int32_t height) override;
    fw::TBitmap& Buffer() { return *buffer_; }

private:
    std::unique_ptr<fw::TBitmap> buffer_;
};

// A page drawn straight into a paint box's persistent buffer inside a scroll box; the page's
// size is the paint box's, and the scroll box's ranges follow it (across too when asked).
class TPaintBoxSurface : public TPageSurface {
public:
    TPaintBoxSurface(fw::TPaintBox& box, fw::TScrollBox& scroll, bool scrollsAcross)
        : box_(box), scroll_(scroll), scrollsAcross_(scrollsAcross) {}
    fw::TCanvas& Canvas() override;
    int32_t Width() const override;
    int32_t Height() const override;
    bool IsScreen() const override { return true; }
    void Resize(int32_t width, int32_t height) override;

private:
    fw::TPaintBox& box_;
    fw::TScrollBox& scroll_;
    bool scrollsAcross_;
};

class TPrinterSurface : public TPageSurface {
public:
    explicit TPrinterSurface(fw::TPrinter& printer) : printer_(printer) {}
    fw::TCanvas& Canvas() override;
    int32_t Width() const override;
    int32_t Height() const override;
    bool IsPrinter() const override { return true; }
    int32_t PixelsPerInch() const override;
    void NewPage() override;

private:
    fw::TPrinter& printer_;
};

// Positions and sizes only: nothing is drawn anywhere.
class TMeasureSurface : public TPageSurface {
public:
    TMeasureSurface(int32_t width, int32_t height) : width_(width), height_(height) {}
    fw::TCanvas& Canvas() override { return canvas_; }
    int32_t Width() const override { return width_; }
    int32_t Height() const override { return height_; }

private:
    fw::TCanvas canvas_;
    int32_t width_, height_;
};

}  // namespace reports
