// Optimising animations: unchanged pixels made transparent, borders trimmed, blocks without
// effect dropped, colour tables sorted; and an optimised animation composes as before.
#include <gtest/gtest.h>

#include <vector>

#include "gif_test_util.h"
#include "image/gif_picture.h"

namespace gif_optimize_test {

using namespace image;
using namespace giftest;

namespace {

// A 10 x 10 frame at (left, top) over the global table red, green, blue, white, with a
// pattern of indexes 0 and 1 shifted by `shift`.
TGifSubImage* Frame(TGifPicture& gif, int left, int top, int shift, int delay, int disposal = 1,
                    int transparent = -1, int size = 10) {
    if (gif.GlobalColorMap().Count() == 0)
        for (uint32_t c : {0x0000FFu, 0x00FF00u, 0xFF0000u, 0xFFFFFFu}) gif.GlobalColorMap().Add(c);
    auto* f = new TGifSubImage(&gif);
    gif.AddFrame(f);
    f->PlaceFrame(left, top, size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) f->PixelAt(x, y) = uint8_t((x + y + shift) % 2);
    auto g = std::make_unique<TGifGraphicControlExtension>(f);
    g->SetDelayTime(uint16_t(delay));
    g->SetDisposalMethod(uint8_t(disposal));
    if (transparent >= 0) {
        g->SetTransparentColorIndex(transparent);
        g->SetTransparentFlag(true);
    }
    f->AddExtension(std::move(g));
    return f;
}

bool AllTransparent(TGifSubImage* f) {
    const int t = f->TransparentColorIndex();
    if (t < 0) return false;
    for (int64_t i = 0; i < f->DataSize(); ++i)
        if (f->Data()[i] != t) return false;
    return true;
}

}  // namespace

TEST(GifOptimize, RepeatedFramesBecomeTransparentAndThenGo) {
    TGifPicture gif;
    Frame(gif, 0, 0, 0, 5, 1, 2);
    Frame(gif, 0, 0, 0, 7);
    gif.OptimizeFrames({ooMaskUnchanged});
    ASSERT_EQ(gif.Frames().Count(), 2);
    // The second frame shares the first's transparent index of the global table.
    EXPECT_EQ(gif.Frames()[1]->TransparentColorIndex(), 2);
    EXPECT_TRUE(AllTransparent(gif.Frames()[1]));
    EXPECT_EQ(gif.GlobalColorMap().Count(), 4);

    TGifPicture both;
    Frame(both, 0, 0, 0, 5, 1, 2);
    Frame(both, 0, 0, 0, 7);
    both.OptimizeFrames({ooMaskUnchanged, ooTrim});
    ASSERT_EQ(both.Frames().Count(), 1);
    EXPECT_EQ(both.Frames()[0]->GraphicControlExtension->DelayTime(), 12);
}

TEST(GifOptimize, MaskingAddsBlackWhenNoFrameIsTransparent) {
    TGifPicture gif;
    Frame(gif, 0, 0, 0, 5);
    TGifSubImage* second = Frame(gif, 5, 5, 0, 5);  // overlaps the first by 5 x 5
    second->PixelAt(9, 9) = 3;
    gif.OptimizeFrames({ooMaskUnchanged});
    ASSERT_EQ(gif.GlobalColorMap().Count(), 5);
    EXPECT_EQ(gif.GlobalColorMap().Entry(4), (TGifColor{0, 0, 0}));
    EXPECT_EQ(second->TransparentColorIndex(), 4);
    EXPECT_EQ(second->PixelAt(0, 0), 4);  // inside the overlap, same colour
    EXPECT_EQ(second->PixelAt(9, 9), 3);  // outside the overlap
    EXPECT_EQ(second->PixelAt(5, 0), 1);  // outside the first frame
}

// Two 4 x 4 frames of one colour each at the same place, through their own tables: pixels
// showing the same colour become transparent, black is added to the frame's own table for
// it, and a full table (no colour can be added) leaves the frame as it was.
TEST(GifOptimize, MaskingComparesColoursThroughEachFramesTable) {
    struct Row {
        const char* name;
        std::vector<uint32_t> first, second;  // each frame's local colours; pixels use index 1
        int secondCount;                      // the second frame's table afterwards
        bool masked;
    };
    std::vector<uint32_t> full;
    for (uint32_t i = 0; i < 256; ++i) full.push_back(i * 0x010101u);
    const Row rows[] = {
        {"same table", {0x0000FF, 0x00FF00}, {0x0000FF, 0x00FF00}, 3, true},
        {"another colour: nothing to mask, nothing added", {0x00FF00, 0x0000FF}, {0x0000FF, 0x00FF00, 0xFF0000}, 3,
         false},
        {"equal colours in different tables", {0x00FF00, 0x0000FF}, {0xFF0000, 0x0000FF}, 3, true},
        {"a full table", full, full, 256, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TGifPicture gif;
        TGifSubImage* frames[2];
        for (int i = 0; i < 2; ++i) {
            frames[i] = new TGifSubImage(&gif);
            gif.AddFrame(frames[i]);
            frames[i]->PlaceFrame(0, 0, 4, 4);
            for (uint32_t c : i == 0 ? r.first : r.second) frames[i]->ColorMap().Add(c);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) frames[i]->PixelAt(x, y) = 1;
        }
        gif.OptimizeFrames({ooMaskUnchanged});
        TGifSubImage* second = frames[1];
        EXPECT_EQ(second->ColorMap().Count(), r.secondCount);
        EXPECT_EQ(AllTransparent(second), r.masked);
        if (r.masked) EXPECT_EQ(second->ColorMap().Entry(second->TransparentColorIndex()), (TGifColor{0, 0, 0}));
        if (r.secondCount == 256) EXPECT_FALSE(second->HasTransparency);
        EXPECT_EQ(gif.GlobalColorMap().Count(), 0);
    }
}

TEST(GifOptimize, AFrameAfterARestoringFrameIsComparedWithTheOneBefore) {
    TGifPicture gif;
    Frame(gif, 0, 0, 0, 5, 1, 2);
    Frame(gif, 0, 0, 1, 5, 3);  // shown, then the screen goes back
    Frame(gif, 0, 0, 0, 5);
    gif.OptimizeFrames({ooMaskUnchanged});
    EXPECT_TRUE(AllTransparent(gif.Frames()[2]));
    EXPECT_FALSE(AllTransparent(gif.Frames()[1]));
}

TEST(GifOptimize, TrimCropsTransparentBorders) {
    TGifPicture gif;
    TGifSubImage* f = Frame(gif, 3, 4, 0, 5, 1, 2);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            if (x < 2 || x > 6 || y < 3 || y == 9) f->PixelAt(x, y) = 2;
    gif.OptimizeFrames({ooTrim});
    EXPECT_EQ(f->Left(), 5);
    EXPECT_EQ(f->Top(), 7);
    EXPECT_EQ(f->Width(), 5);
    EXPECT_EQ(f->Height(), 6);
    EXPECT_EQ(f->PixelAt(0, 0), (2 + 3) % 2);
}

// Trimming never changes how the picture composes. Each row: frames (delay, disposal, all
// transparent or not); what stays of each (-1 dropped, 0 kept whole, 1 kept as one pixel) and
// the delays after.
TEST(GifOptimize, TrimmingKeepsWhatFramesDoOnScreen) {
    struct F {
        int delay, disposal;
        bool empty;
        bool gce = true;
    };
    struct Row {
        const char* name;
        std::vector<F> frames;
        std::vector<int> fate, delays;
    };
    const Row rows[] = {
        {"a frame that restores the background keeps the rectangle it clears",
         {{5, 1, false}, {7, 2, true}, {9, 1, false}}, {0, 0, 0}, {5, 7, 9}},
        {"an emptied frame after an opaque frame gives it its time",
         {{5, 1, false}, {7, 1, true}, {9, 1, false}}, {0, -1, 0}, {12, 9}},
        {"also to a frame without a control block",
         {{0, 1, false, false}, {7, 1, true}}, {0, -1}, {7}},
        {"an emptied frame shows the cleared state of the frame before it for its time",
         {{5, 2, false}, {7, 1, true}, {9, 1, false}}, {0, 1, 0}, {5, 7, 9}},
        {"and the restored state", {{5, 3, false}, {7, 0, true}, {9, 1, false}}, {0, 1, 0}, {5, 7, 9}},
        {"an emptied frame of no time after a disposed frame goes",
         {{5, 2, false}, {0, 1, true}, {9, 1, false}}, {0, -1, 0}, {5, 9}},
        {"an emptied first frame stays for its time", {{6, 1, true}, {9, 1, false}}, {1, 0}, {6, 9}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TGifPicture gif;
        std::vector<TGifSubImage*> made;
        for (size_t i = 0; i < r.frames.size(); ++i) {
            const F& f = r.frames[i];
            // Opaque frames without transparency; the others with index 2 transparent, filled
            // with it when empty, else only a border of it.
            TGifSubImage* s = Frame(gif, 0, 0, int(i), f.delay, f.disposal, f.empty ? 2 : -1);
            if (f.empty)
                for (int y = 0; y < 10; ++y)
                    for (int x = 0; x < 10; ++x) s->PixelAt(x, y) = 2;
            if (!f.gce) s->DeleteExtension(0);
            made.push_back(s);
        }
        gif.OptimizeFrames({ooTrim});
        std::vector<int> delays;
        int at = 0;
        for (size_t i = 0; i < made.size(); ++i) {
            if (r.fate[i] < 0) continue;
            ASSERT_LT(at, gif.Frames().Count());
            TGifSubImage* s = gif.Frames()[at++];
            ASSERT_EQ(s, made[i]) << i;
            EXPECT_EQ(s->Width(), r.fate[i] == 1 ? 1 : 10) << i;
            EXPECT_EQ(s->Height(), r.fate[i] == 1 ? 1 : 10) << i;
            if (r.fate[i] == 1) {
                EXPECT_EQ(s->PixelAt(0, 0), 2);
                EXPECT_TRUE(s->HasTransparency);
            }
            delays.push_back(s->GraphicControlExtension ? s->GraphicControlExtension->DelayTime() : 0);
        }
        EXPECT_EQ(at, gif.Frames().Count());
        EXPECT_EQ(delays, r.delays);
    }
}

TEST(GifOptimize, CleanupDropsWhatHasNoEffect) {
    TGifPicture gif;
    TGifSubImage* f = Frame(gif, 0, 0, 0, 0, 1, 3);  // index 3 is used by no pixel
    auto loop = std::make_unique<TGifAppExtNSLoop>(f);
    f->AddExtension(std::move(loop));
    auto com = std::make_unique<TGifCommentExtension>(f);
    com->Text = {"note"};
    f->AddExtension(std::move(com));
    gif.OptimizeFrames({ooCleanup});
    ASSERT_EQ(gif.Frames().Count(), 1);
    // One frame: loop, comment and the (no longer transparent) control block go.
    EXPECT_EQ(f->ExtensionCount(), 0);
    EXPECT_FALSE(f->HasTransparency);

    TGifPicture kept;
    TGifSubImage* t = Frame(kept, 0, 0, 0, 0, 1, 1);
    kept.OptimizeFrames({ooCleanup});
    ASSERT_NE(t->GraphicControlExtension, nullptr);  // transparent: stays
    EXPECT_TRUE(t->HasTransparency);

    // A frame without image has no pixel of its transparent index: its control block and then
    // the frame itself go.
    TGifPicture tail;
    Frame(tail, 0, 0, 0, 5);
    auto* e = new TGifSubImage(&tail);
    tail.AddFrame(e);
    auto g = std::make_unique<TGifGraphicControlExtension>(e);
    g->SetTransparentColorIndex(1);
    g->SetTransparentFlag(true);
    e->AddExtension(std::move(g));
    tail.OptimizeFrames({ooCleanup});
    EXPECT_EQ(tail.Frames().Count(), 1);
}

// A disposal is dropped only where it can never show: the next frame is opaque, covers this
// one and does not bring back the picture from before it. Each row: frames (left, top, size,
// disposal), and each frame's disposal after the cleanup.
TEST(GifOptimize, DisposalIsDroppedOnlyWhenTheNextFrameCoversTheFrame) {
    struct F {
        int left, top, size, disposal;
    };
    struct Row {
        const char* name;
        std::vector<F> frames;
        std::vector<int> after;
    };
    const Row rows[] = {
        {"inside the next, opaque frame; a frame larger than the one after it keeps its disposal",
         {{2, 2, 10, 2}, {0, 0, 14, 2}, {1, 1, 10, 1}}, {0, 2, 1}},
        {"a cleared frame under a frame that restores the previous picture keeps its disposal",
         {{2, 2, 10, 2}, {0, 0, 14, 3}, {1, 1, 10, 1}}, {2, 3, 1}},
        {"and a restored one", {{2, 2, 10, 3}, {0, 0, 14, 3}, {1, 1, 10, 1}}, {3, 3, 1}},
        {"a restored frame under a frame that stays loses it", {{2, 2, 10, 3}, {0, 0, 14, 1}}, {0, 1}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TGifPicture gif;
        for (const F& f : r.frames) Frame(gif, f.left, f.top, 0, 5, f.disposal, -1, f.size);
        gif.OptimizeFrames({ooCleanup});
        ASSERT_EQ(gif.Frames().Count(), int(r.after.size()));
        for (size_t i = 0; i < r.after.size(); ++i)
            EXPECT_EQ(gif.Frames()[int(i)]->GraphicControlExtension->DisposalMethod(), r.after[i]) << i;
    }
}

TEST(GifOptimize, RearrangedColourTablesLoseUnusedColoursOrderedOnesStayWhole) {
    TGifPicture gif;
    Frame(gif, 0, 0, 0, 5);  // uses red and green of the global table, as often each
    TGifSubImage* f = Frame(gif, 0, 0, 0, 5);
    for (uint32_t c : {0x111111u, 0x222222u, 0x333333u}) f->ColorMap().Add(c);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) f->PixelAt(x, y) = 2;
    gif.OptimizeFrames({ooColorTables});
    // The global table is already in usage order: it is only marked sorted.
    ASSERT_EQ(gif.GlobalColorMap().Count(), 4);
    EXPECT_TRUE(gif.GlobalColorMap().Sorted());
    EXPECT_EQ(gif.GlobalColorMap().ColorAt(3), 0xFFFFFFu);
    EXPECT_EQ(gif.Frames()[0]->PixelAt(1, 0), 1);
    // The local table had to be rearranged: its unused colours go.
    ASSERT_EQ(f->ColorMap().Count(), 1);
    EXPECT_EQ(f->ColorMap().Entry(0), (TGifColor{0x33, 0x33, 0x33}));
    EXPECT_EQ(f->PixelAt(4, 4), 0);
}

// The header's background colour stays in the sorted global table and its index follows it, used
// by a pixel or not: a frame disposed to the background clears to the same colour as before.
TEST(GifOptimize, SortedGlobalTableKeepsTheBackgroundColour) {
    struct Row {
        int background;       // index before
        int index;            // index after
        uint32_t colour;      // what it names after (ignored for an index naming no entry)
        int count;            // global table entries after
    } rows[] = {
        {4, 3, 0x00FFFFu, 4},  // yellow, on no pixel: kept after the used colours
        {3, 3, 0xFFFFFFu, 4},  // white, on no pixel
        {0, 1, 0x0000FFu, 3},  // red, used: follows red to its place
        {2, 0, 0xFF0000u, 3},  // blue, the most used
        {9, 9, 0, 3},          // an index that named no entry names none still
    };
    for (const Row& r : rows) {
        TGifPicture gif;
        for (uint32_t c : {0x0000FFu, 0x00FF00u, 0xFF0000u, 0xFFFFFFu, 0x00FFFFu}) gif.GlobalColorMap().Add(c);
        Frame(gif, 0, 0, 0, 10, 2);  // red and green, cleared to the background when it goes
        TGifSubImage* f = Frame(gif, 10, 0, 0, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) f->PixelAt(x, y) = 2;  // blue
        gif.Header().Descriptor().BackgroundColorIndex = uint8_t(r.background);
        gif.OptimizeFrames({ooColorTables});
        EXPECT_EQ(gif.GlobalColorMap().Count(), r.count) << r.background;
        EXPECT_EQ(gif.Header().Descriptor().BackgroundColorIndex, r.index) << r.background;
        if (r.index < gif.GlobalColorMap().Count()) {
            EXPECT_EQ(gif.BackgroundColorValue(), r.colour) << r.background;
        }
        EXPECT_EQ(gif.Frames()[1]->PixelAt(3, 3), 0) << r.background;
    }
}

TEST(GifOptimize, GivenPaletteReductionIsRefusedWithoutCleanup) {
    TGifPicture gif;
    Frame(gif, 0, 0, 0, 5);
    try {
        gif.OptimizeFrames({ooReduceColors}, TColorReduction::rdGivenPalette);
        FAIL() << "no exception";
    } catch (const GIFException& e) {
        EXPECT_STREQ(e.what(), "Invalid reduction method");
    }
    EXPECT_NO_THROW(gif.OptimizeFrames({ooReduceColors, ooCleanup}, TColorReduction::rdGivenPalette));
}
}  // namespace gif_optimize_test
