#pragma once
// The one off-screen canvas that all grids share for buffered painting: a bitmap that only
// grows while in use and is freed by its last user, guarded by a lock that records which
// thread and which grid hold it, so a grid can see that its own thread holds it for another
// grid and paint without it instead of waiting on itself.
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "framework/graphics/bitmap.h"

namespace grid {

class TgdMemoryCanvas {
public:
    // Takes one use, creating or growing the bitmap to at least width x height.
    void Acquire(int32_t width, int32_t height);
    void Enlarge(int32_t width, int32_t height);
    // Gives one use back; the last one frees the bitmap.
    void ReleaseUse();
    void FreeBuffer();
    void SetClip(const fw::TRect& r);
    void Lock(const void* grid);
    void Unlock();
    // The calling thread holds the lock on behalf of another grid.
    bool IsBusyForOther(const void* grid) const;

    fw::TCanvas* Canvas() { return bitmap_ ? &bitmap_->Canvas() : nullptr; }
    fw::TBitmap* Bitmap() { return bitmap_.get(); }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t UseCount() const { return useCount_; }

private:
    std::unique_ptr<fw::TBitmap> bitmap_;
    int32_t width_ = 0, height_ = 0;
    int32_t useCount_ = 0;
    std::mutex mutex_;
    std::thread::id ownerThread_;
    const void* ownerGrid_ = nullptr;
};

// The process-wide instance.
TgdMemoryCanvas& MemoryCanvas();

}  // namespace grid
