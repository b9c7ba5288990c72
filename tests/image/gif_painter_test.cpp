// Drawing animated GIF pictures: the painter's timing on a fake clock, loops, disposal, the
// events, stopping, and drawing through the picture's cached bitmap.
#include <gtest/gtest.h>

#include "framework/core/clock.h"
#include "framework/graphics/bitmap.h"
#include "framework/widgets/application.h"
#include "gif_test_util.h"
#include "image/gif_painter.h"
#include "image/gif_picture.h"

namespace gif_painter_test {

using namespace image;
using namespace giftest;

namespace {

constexpr fw::TColor kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kGrey = 0x808080;

// Installs a fake clock for the test; painters that play inside Draw move it as they wait.
class PainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::SetClock(&clock);
        SetPainterSleep([this](uint32_t ms) { clock.Advance(ms); });
        fw::EnsureApplication();
    }
    void TearDown() override {
        SetPainterSleep(nullptr);
        fw::SetClock(nullptr);
    }
    // Moves the clock 1 ms at a time, running the loop each time, until done() or `limit` ms.
    template <class F>
    void RunUntil(F done, int limit = 2000) {
        for (int i = 0; i < limit && !done(); ++i) {
            clock.Advance(1);
            fw::Application->ProcessMessages();
        }
    }
    fw::TFakeClock clock;
};

// A w x h picture (red, green, blue) of full-size frames filled with index i % 3; delays[i] < 0
// leaves frame i without graphic control extension.
void MakeAnimation(TGifPicture& gif, int w, int h, const std::vector<int>& delays, int loop = -1) {
    gif.GlobalColorMap().Add(kRed);
    gif.GlobalColorMap().Add(kGreen);
    gif.GlobalColorMap().Add(kBlue);
    for (size_t i = 0; i < delays.size(); ++i) {
        auto* f = new TGifSubImage(&gif);
        gif.AddFrame(f);
        f->PlaceFrame(0, 0, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) f->PixelAt(x, y) = uint8_t(i % 3);
        if (i == 0 && loop >= 0) {
            auto l = std::make_unique<TGifAppExtNSLoop>(f);
            l->LoopCount = uint16_t(loop);
            f->AddExtension(std::move(l));
        }
        if (delays[i] >= 0) {
            auto g = std::make_unique<TGifGraphicControlExtension>(f);
            g->SetDelayTime(uint16_t(delays[i]));
            f->AddExtension(std::move(g));
        }
    }
}

TGifSubImage* AddPatch(TGifPicture& gif, int left, int top, int w, int h, int fill, int disposal,
                       int transparent = -1) {
    auto* f = new TGifSubImage(&gif);
    gif.AddFrame(f);
    f->PlaceFrame(left, top, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) f->PixelAt(x, y) = uint8_t(fill);
    auto g = std::make_unique<TGifGraphicControlExtension>(f);
    g->SetDisposalMethod(uint8_t(disposal));
    g->SetDelayTime(5);
    if (transparent >= 0) {
        g->SetTransparentColorIndex(transparent);
        g->SetTransparentFlag(true);
    }
    f->AddExtension(std::move(g));
    return f;
}

fw::TBitmap Screen(int w, int h, fw::TColor color = kGrey) {
    fw::TBitmap b(w, h, fw::TPixelFormat::pf32bit);
    b.Canvas().Brush().SetColor(color);
    b.Canvas().FillRect(fw::TRect(0, 0, w, h));
    return b;
}

}  // namespace

TEST_F(PainterTest, WaitsFollowDelayAndSpeed) {
    struct Case {
        int Speed, Delay, Expected;
    };
    // Stored delay 1 is raised to 3 units; none (-1) and 0 wait the default 10 units; a timed
    // painter waits a long delay whole (only a play inside Draw cuts it to 1000 units).
    for (const Case& c : {Case{200, 10, 60}, Case{50, 10, 240}, Case{100, 1, 36}, Case{100, -1, 120},
                          Case{100, 0, 120}, Case{100, 25, 300}, Case{100, 2000, 24000}}) {
        TGifPicture gif;
        MakeAnimation(gif, 4, 4, {c.Delay, 7});
        gif.PlaybackSpeed = c.Speed;
        gif.PaintOptions = {poThreaded, poAnimate, poPaintDirect};
        std::vector<uint64_t> times;
        gif.OnFramePainted = [&](TGifPainter*) { times.push_back(clock.Ticks); };
        fw::TBitmap screen = Screen(4, 4);
        const uint64_t start = clock.Ticks;
        gif.Draw(screen.Canvas(), fw::TRect(0, 0, 4, 4));
        ASSERT_EQ(times.size(), 1u);  // the first frame at once
        EXPECT_EQ(screen.PixelColor(0, 0), kRed);
        RunUntil([&] { return times.size() == 2; }, c.Expected + 10);
        ASSERT_EQ(times.size(), 2u) << c.Speed << " " << c.Delay;
        EXPECT_EQ(times[1] - start, uint64_t(c.Expected)) << c.Speed << " " << c.Delay;
        EXPECT_EQ(screen.PixelColor(0, 0), kGreen);
        RunUntil([&] { return gif.PainterCount() == 0; });
        EXPECT_EQ(gif.PainterCount(), 0);  // played once (no loop extension) and gone
        EXPECT_EQ(gif.CurrentPainter(), nullptr);
    }
}

// A negative speed plays the frames without waiting their delays; speed 0 holds the first
// frame until the picture is stopped.
TEST_F(PainterTest, NegativeSpeedPlaysWithoutWaitingAndZeroHolds) {
    for (const int speed : {-1, -100, 0}) {
        SCOPED_TRACE(speed);
        TGifPicture gif;
        MakeAnimation(gif, 4, 4, {100, 100, 100});
        gif.PlaybackSpeed = speed;
        gif.PaintOptions = {poThreaded, poAnimate, poPaintDirect};
        std::vector<uint64_t> times;
        gif.OnFramePainted = [&](TGifPainter*) { times.push_back(clock.Ticks); };
        fw::TBitmap screen = Screen(4, 4);
        const uint64_t start = clock.Ticks;
        gif.Draw(screen.Canvas(), fw::TRect(0, 0, 4, 4));
        RunUntil([&] { return times.size() == 3; }, 1000);
        if (speed < 0) {
            ASSERT_EQ(times.size(), 3u);
            // Each frame on the next turn of the message loop, far inside one frame's delay.
            EXPECT_LT(times[2] - start, 10u);
            EXPECT_EQ(screen.PixelColor(0, 0), kBlue);
            RunUntil([&] { return gif.PainterCount() == 0; });
            EXPECT_EQ(gif.PainterCount(), 0);
        } else {
            EXPECT_EQ(times.size(), 1u);
            EXPECT_EQ(screen.PixelColor(0, 0), kRed);
            gif.StopPainters();
            EXPECT_EQ(gif.PainterCount(), 0);
        }
    }
}

TEST_F(PainterTest, LoopCountsPlayThatManyTimesInsideDraw) {
    struct Case {
        int Loop, Plays;
    };
    for (const Case& c : {Case{3, 3}, Case{-1, 1}, Case{0, 1}, Case{1, 1}}) {
        TGifPicture gif;
        MakeAnimation(gif, 2, 2, {4, 4}, c.Loop);
        // Repeat forever without a timed painter plays once and returns.
        gif.PaintOptions = {poAnimate, poRepeat, poRepeatForever, poPaintDirect};
        int painted = 0, loops = 0, starts = 0, ends = 0;
        gif.OnFramePainted = [&](TGifPainter*) { ++painted; };
        gif.OnAnimationLoop = [&](TGifPainter*) { ++loops; };
        gif.OnAnimationStart = [&](TGifPainter*) { ++starts; };
        gif.OnAnimationEnd = [&](TGifPainter* p) {
            ++ends;
            EXPECT_EQ(p->ActiveFrame, -1);
        };
        fw::TBitmap screen = Screen(2, 2);
        const uint64_t start = clock.Ticks;
        gif.Draw(screen.Canvas(), fw::TRect(0, 0, 2, 2));
        EXPECT_EQ(painted, 2 * c.Plays) << c.Loop;
        EXPECT_EQ(loops, c.Plays - 1) << c.Loop;
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(ends, 1);
        // Every frame waited its 4 units but the very first (1 unit inside Draw).
        EXPECT_EQ(clock.Ticks - start, uint64_t(12 + (2 * c.Plays - 1) * 48)) << c.Loop;
        EXPECT_EQ(gif.PainterCount(), 0);
    }
}

// Each pass after the first starts again at the frame that holds the loop extension, and the
// loop count says how many passes there are; inside Draw a delay is cut to 1000 units.
TEST_F(PainterTest, RepeatsStartAtTheLoopsFrame) {
    struct Row {
        int LoopFrame, Count;
        std::vector<int> Shown;
    };
    for (const Row& r : {Row{1, 2, {0, 1, 2, 1, 2}}, Row{2, 3, {0, 1, 2, 2, 2}}, Row{0, 2, {0, 1, 2, 0, 1, 2}}}) {
        TGifPicture gif;
        MakeAnimation(gif, 2, 2, {2000, 5, 5});
        auto l = std::make_unique<TGifAppExtNSLoop>(gif.Frames()[r.LoopFrame]);
        l->LoopCount = uint16_t(r.Count);
        gif.Frames()[r.LoopFrame]->AddExtension(std::move(l));
        gif.PaintOptions = {poAnimate, poRepeat, poPaintDirect};
        std::vector<int> shown;
        std::vector<uint64_t> times;
        gif.OnFramePaint = [&](TGifPainter* p) {
            shown.push_back(p->ActiveFrame);
            times.push_back(clock.Ticks);
        };
        fw::TBitmap screen = Screen(2, 2);
        gif.Draw(screen.Canvas(), fw::TRect(0, 0, 2, 2));
        EXPECT_EQ(shown, r.Shown) << r.LoopFrame;
        ASSERT_GE(times.size(), 2u);
        EXPECT_EQ(times[1] - times[0], 12000u) << r.LoopFrame;
    }
}

TEST_F(PainterTest, EndlessLoopRunsUntilStopped) {
    TGifPicture gif;
    MakeAnimation(gif, 2, 2, {5, 5, 5}, 0);
    gif.PaintOptions = {poThreaded, poAnimate, poRepeat, poPaintDirect};
    int painted = 0, loops = 0, ends = 0;
    gif.OnFramePainted = [&](TGifPainter*) { ++painted; };
    gif.OnAnimationLoop = [&](TGifPainter*) { ++loops; };
    gif.OnAnimationEnd = [&](TGifPainter*) { ++ends; };
    fw::TBitmap screen = Screen(2, 2);
    gif.Draw(screen.Canvas(), fw::TRect(0, 0, 2, 2));
    RunUntil([&] { return painted >= 10; });
    EXPECT_EQ(painted, 10);
    EXPECT_EQ(loops, 3);
    EXPECT_EQ(gif.PainterCount(), 1);
    // Drawing again on the same canvas and rectangle keeps the painter.
    TGifPainter* p = gif.CurrentPainter();
    gif.Draw(screen.Canvas(), fw::TRect(0, 0, 2, 2));
    EXPECT_EQ(gif.CurrentPainter(), p);
    EXPECT_EQ(gif.PainterCount(), 1);
    gif.StopPainters();
    EXPECT_EQ(gif.PainterCount(), 0);
    RunUntil([] { return false; }, 200);
    EXPECT_EQ(painted, 10);
    EXPECT_EQ(ends, 0);  // a stopped painter fires nothing more
}

TEST_F(PainterTest, OneFramePicturesDrawWithoutAPainter) {
    TGifPicture gif;
    MakeAnimation(gif, 3, 3, {5}, 0);
    int painted = 0;
    gif.OnFramePainted = [&](TGifPainter*) { ++painted; };
    fw::TBitmap screen = Screen(6, 6);
    gif.Draw(screen.Canvas(), fw::TRect(0, 0, 6, 6));
    EXPECT_EQ(gif.PainterCount(), 0);
    EXPECT_EQ(painted, 0);
    EXPECT_EQ(screen.PixelColor(5, 5), kRed);
}

TEST_F(PainterTest, DefaultDrawingComposesIntoTheCachedBitmap) {
    TGifPicture gif;
    MakeAnimation(gif, 4, 4, {10, 10, 10}, 0);
    int changes = 0;
    gif.OnChange = [&](fw::TPersistent*) { ++changes; };
    fw::TBitmap screen = Screen(8, 8);
    gif.Draw(screen.Canvas(), fw::TRect(0, 0, 8, 8));
    ASSERT_NE(gif.CurrentPainter(), nullptr);
    EXPECT_EQ(screen.PixelColor(7, 7), kRed);
    ASSERT_NE(gif.GetBitmap(), nullptr);
    EXPECT_EQ(gif.GetBitmap()->PixelColor(0, 0), kRed);
    changes = 0;
    clock.Advance(120);
    fw::Application->ProcessMessages();
    EXPECT_GT(changes, 0);  // the owner is told to repaint
    EXPECT_EQ(gif.GetBitmap()->PixelColor(0, 0), kGreen);
    gif.Draw(screen.Canvas(), fw::TRect(0, 0, 8, 8));  // a repaint draws the bitmap
    EXPECT_EQ(screen.PixelColor(7, 7), kGreen);
    EXPECT_EQ(gif.PainterCount(), 1);
}

// A failure in a handler ends the play: a timed painter reports it as a warning; one playing
// inside Draw leaves the picture and passes it on to Draw's caller, without the end event.
TEST_F(PainterTest, AFailureEndsThePlayAsAWarningOrThroughDraw) {
    TGifPicture gif;
    Warnings w;
    w.Attach(gif);
    MakeAnimation(gif, 2, 2, {5, 5}, 0);
    gif.PaintOptions = {poThreaded, poAnimate, poRepeat, poPaintDirect};
    int painted = 0;
    gif.OnFramePainted = [&](TGifPainter*) {
        if (++painted == 2) throw fw::Exception("handler failed");
    };
    fw::TBitmap screen = Screen(2, 2);
    gif.Draw(screen.Canvas(), fw::TRect(0, 0, 2, 2));
    RunUntil([&] { return gif.PainterCount() == 0; });
    EXPECT_EQ(gif.PainterCount(), 0);
    EXPECT_EQ(painted, 2);
    EXPECT_TRUE(w.Has("handler failed"));
    // Inside Draw the failure reaches Draw's caller once the painter has left the picture.
    gif.PaintOptions = {poAnimate, poPaintDirect};
    painted = 0;
    w.List.clear();
    int ends = 0;
    gif.OnAnimationEnd = [&](TGifPainter*) { ++ends; };
    try {
        gif.Draw(screen.Canvas(), fw::TRect(0, 0, 2, 2));
        ADD_FAILURE() << "Draw returned normally";
    } catch (const fw::Exception& e) {
        EXPECT_STREQ(e.what(), "handler failed");
    }
    EXPECT_EQ(painted, 2);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(w.List.empty());
    EXPECT_EQ(gif.PainterCount(), 0);
    EXPECT_EQ(gif.CurrentPainter(), nullptr);
    // The picture draws again afterwards (the drawing flag did not stay set).
    gif.OnFramePainted = [&](TGifPainter*) { ++painted; };
    EXPECT_NO_THROW(gif.Draw(screen.Canvas(), fw::TRect(0, 0, 2, 2)));
    EXPECT_EQ(painted, 4);
    EXPECT_EQ(ends, 1);
}

TEST_F(PainterTest, HandlersCanRestartAndMoveTheActiveFrame) {
    TGifPicture gif;
    MakeAnimation(gif, 2, 2, {3, 3, 3, 3});
    gif.PaintOptions = {poAnimate, poPaintDirect};
    std::vector<int> shown;
    int starts = 0;
    gif.OnAnimationStart = [&](TGifPainter*) { ++starts; };
    gif.OnFramePainted = [&](TGifPainter* p) {
        shown.push_back(p->ActiveFrame);
        if (p->ActiveFrame == 0 && shown.size() == 1) p->ActiveFrame = 2;  // skip frame 1
        if (p->ActiveFrame == 3 && starts == 1) p->Restart = true;
    };
    fw::TBitmap screen = Screen(2, 2);
    gif.Draw(screen.Canvas(), fw::TRect(0, 0, 2, 2));
    EXPECT_EQ(shown, (std::vector<int>{0, 2, 3, 0, 1, 2, 3}));
    EXPECT_EQ(starts, 2);
}

TEST_F(PainterTest, DisposalRestoresBackgroundAndPreviousInAnOffsetRectangle) {
    // Frame 0 fills the screen red; frame 1 (background disposal) puts green at (10, 10);
    // frame 2 (previous disposal) puts blue at (30, 30); frame 3 is one red pixel at (0, 0).
    TGifPicture gif;
    gif.GlobalColorMap().Add(kRed);
    gif.GlobalColorMap().Add(kGreen);
    gif.GlobalColorMap().Add(kBlue);
    gif.SetWidth(100);
    gif.SetHeight(100);
    AddPatch(gif, 0, 0, 100, 100, 0, 1);
    AddPatch(gif, 10, 10, 10, 10, 1, 2);
    AddPatch(gif, 30, 30, 10, 10, 2, 3);
    AddPatch(gif, 0, 0, 1, 1, 0, 1);
    gif.PaintOptions = {poAnimate, poPaintDirect, poTransparent};
    fw::TBitmap screen = Screen(300, 300);
    std::vector<std::vector<fw::TColor>> seen;
    gif.OnFramePainted = [&](TGifPainter*) {
        seen.push_back({screen.PixelColor(115, 115), screen.PixelColor(135, 135), screen.PixelColor(150, 150),
                        screen.PixelColor(50, 50)});
    };
    gif.Draw(screen.Canvas(), fw::TRect(100, 100, 200, 200));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], (std::vector<fw::TColor>{kRed, kRed, kRed, kGrey}));
    EXPECT_EQ(seen[1], (std::vector<fw::TColor>{kGreen, kRed, kRed, kGrey}));
    // Frame 1's area went back to what the canvas showed before the animation.
    EXPECT_EQ(seen[2], (std::vector<fw::TColor>{kGrey, kBlue, kRed, kGrey}));
    EXPECT_EQ(seen[3], (std::vector<fw::TColor>{kGrey, kRed, kRed, kGrey}));
}

// The option sets keep their integer form: bit n is the n-th declared option, and the default
// paint options are the classic 0x060F.
TEST(GifOptionSets, IntegerFormsKeepTheirBits) {
    EXPECT_EQ(kDefaultPaintOptions.Bits(), 0x060Fu);
    const struct {
        TGifPaintOptions set;
        uint64_t bits;
    } paint[] = {{{poThreaded}, 0x0001}, {{poRepeatForever}, 0x0010}, {{poTile}, 0x0100},
                 {{poWebPaletteOnPaletteDisplay}, 0x0400}, {{poTransparent, poPaintDirect}, 0x0042}};
    for (const auto& c : paint) EXPECT_EQ(c.set.Bits(), c.bits);
    EXPECT_EQ(TGifPaintOptions::FromBits(0x060F), kDefaultPaintOptions);
    EXPECT_EQ((TGifOptimizeOptions{ooTrim, ooColorTables}).Bits(), 0x09u);
    EXPECT_EQ((TGifOptimizeOptions{ooReduceColors}).Bits(), 0x10u);
    EXPECT_EQ(TGifOptimizeOptions::FromBits(0x1FF).Bits(), 0xFFu);  // eight bits
}
}  // namespace gif_painter_test
