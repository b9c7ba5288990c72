// The shared off-screen canvas of the grids.
#include "grid/base/memory_canvas.h"

#include <algorithm>

namespace grid {

void TgdMemoryCanvas::Acquire(int32_t width, int32_t height) {
    if (!bitmap_) {
        bitmap_ = std::make_unique<fw::TBitmap>(std::max(1, width), std::max(1, height), fw::TPixelFormat::pf32bit);
        width_ = width;
        height_ = height;
    } else if (width > width_ || height > height_) {
        Enlarge(width, height);
    }
    ++useCount_;
}

void TgdMemoryCanvas::Enlarge(int32_t width, int32_t height) {
    if (width <= width_ && height <= height_) return;
    width_ = std::max(width_, width);
    height_ = std::max(height_, height);
    bitmap_ = std::make_unique<fw::TBitmap>(std::max(1, width_), std::max(1, height_), fw::TPixelFormat::pf32bit);
}

void TgdMemoryCanvas::ReleaseUse() {
    if (useCount_ <= 0) return;
    if (--useCount_ == 0) FreeBuffer();
}

void TgdMemoryCanvas::FreeBuffer() {
    bitmap_.reset();
    width_ = height_ = 0;
}

void TgdMemoryCanvas::SetClip(const fw::TRect& r) {
    if (bitmap_) bitmap_->Canvas().SetClipRect(r);
}

void TgdMemoryCanvas::Lock(const void* grid) {
    mutex_.lock();
    ownerThread_ = std::this_thread::get_id();
    ownerGrid_ = grid;
}

void TgdMemoryCanvas::Unlock() {
    ownerThread_ = std::thread::id();
    ownerGrid_ = nullptr;
    mutex_.unlock();
}

bool TgdMemoryCanvas::IsBusyForOther(const void* grid) const {
    return ownerThread_ == std::this_thread::get_id() && ownerGrid_ != nullptr && ownerGrid_ != grid;
}

TgdMemoryCanvas& MemoryCanvas() {
    static TgdMemoryCanvas canvas;
    return canvas;
}

}  // namespace grid
