// The off-screen canvas the grids share: it grows but never shrinks while in use, the last
// user frees it, a clip rectangle limits what is drawn into it, and its lock tells a grid when
// its own thread holds the canvas for another grid.
#include "grid/base/memory_canvas.h"

#include <gtest/gtest.h>

#include <thread>

#include "framework/graphics/colors.h"

namespace memory_canvas_test {

using namespace grid;

namespace {

TEST(MemoryCanvas, GrowsWhileInUseAndTheLastUserFreesIt) {
    TgdMemoryCanvas canvas;
    EXPECT_EQ(canvas.Canvas(), nullptr);
    struct Step {
        const char* what;
        bool acquire;  // else a use given back
        int32_t width, height;
        int32_t expectWidth, expectHeight, expectUses;
    } steps[] = {
        {"the first user makes it", true, 200, 50, 200, 50, 1},
        {"a smaller user keeps it", true, 100, 30, 200, 50, 2},
        {"a taller user grows only the height", true, 120, 80, 200, 80, 3},
        {"a wider user grows only the width", true, 300, 10, 300, 80, 4},
        {"giving uses back keeps it", false, 0, 0, 300, 80, 3},
        {"", false, 0, 0, 300, 80, 2},
        {"", false, 0, 0, 300, 80, 1},
        {"the last user frees it", false, 0, 0, 0, 0, 0},
        {"a use too many changes nothing", false, 0, 0, 0, 0, 0},
        {"a new user makes it afresh at its own size", true, 40, 20, 40, 20, 1},
    };
    for (const Step& s : steps) {
        if (s.acquire) canvas.Acquire(s.width, s.height);
        else canvas.ReleaseUse();
        EXPECT_EQ(canvas.Width(), s.expectWidth) << s.what;
        EXPECT_EQ(canvas.Height(), s.expectHeight) << s.what;
        EXPECT_EQ(canvas.UseCount(), s.expectUses) << s.what;
        if (s.expectUses > 0) {
            ASSERT_NE(canvas.Bitmap(), nullptr) << s.what;
            EXPECT_EQ(canvas.Bitmap()->Width(), s.expectWidth) << s.what;
            EXPECT_EQ(canvas.Bitmap()->Height(), s.expectHeight) << s.what;
        } else {
            EXPECT_EQ(canvas.Bitmap(), nullptr) << s.what;
        }
    }
    // Enlarging to a covered size keeps the bitmap (and what was drawn on it).
    fw::TBitmap* before = canvas.Bitmap();
    canvas.Enlarge(40, 20);
    EXPECT_EQ(canvas.Bitmap(), before);
    canvas.FreeBuffer();
    EXPECT_EQ(canvas.Bitmap(), nullptr);
    EXPECT_EQ(canvas.Width(), 0);
}

TEST(MemoryCanvas, TheClipLimitsWhatIsDrawn) {
    TgdMemoryCanvas canvas;
    canvas.Acquire(20, 10);
    fw::TCanvas& c = *canvas.Canvas();
    c.Brush().SetColor(fw::clWhite);
    c.FillRect(fw::Rect(0, 0, 20, 10));
    canvas.SetClip(fw::Rect(5, 2, 10, 6));
    c.Brush().SetColor(fw::clBlack);
    c.FillRect(fw::Rect(0, 0, 20, 10));
    const fw::TBitmap& b = *canvas.Bitmap();
    EXPECT_EQ(b.PixelColor(5, 2), fw::clBlack);
    EXPECT_EQ(b.PixelColor(9, 5), fw::clBlack);
    EXPECT_EQ(b.PixelColor(10, 5), fw::clWhite) << "the clip's right edge is left out";
    EXPECT_EQ(b.PixelColor(9, 6), fw::clWhite);
    EXPECT_EQ(b.PixelColor(4, 2), fw::clWhite);
    canvas.ReleaseUse();
}

TEST(MemoryCanvas, TheLockTellsItsOwnThreadWhichGridHoldsIt) {
    TgdMemoryCanvas canvas;
    const int gridA = 0, gridB = 0;
    EXPECT_FALSE(canvas.IsBusyForOther(&gridA)) << "free";
    canvas.Lock(&gridA);
    EXPECT_FALSE(canvas.IsBusyForOther(&gridA)) << "held for the asking grid";
    EXPECT_TRUE(canvas.IsBusyForOther(&gridB)) << "held by this thread for another grid: paint without it";
    // Another thread is not told to go without: it waits for the lock instead.
    bool busyThere = true;
    std::thread other([&] { busyThere = canvas.IsBusyForOther(&gridB); });
    other.join();
    EXPECT_FALSE(busyThere);
    canvas.Unlock();
    EXPECT_FALSE(canvas.IsBusyForOther(&gridB));
    // Once free, another thread takes it and this one is not its owner.
    bool heldThere = false;
    std::thread taker([&] {
        canvas.Lock(&gridB);
        heldThere = !canvas.IsBusyForOther(&gridB) && canvas.IsBusyForOther(&gridA);
        canvas.Unlock();
    });
    taker.join();
    EXPECT_TRUE(heldThere);
    EXPECT_FALSE(canvas.IsBusyForOther(&gridA));
    // The process-wide instance is one object.
    EXPECT_EQ(&MemoryCanvas(), &MemoryCanvas());
}

}  // namespace
}  // namespace memory_canvas_test
