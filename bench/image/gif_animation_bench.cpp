// Playing a 100-frame 640 x 480 animation through the painter, without a display: the frames
// are decoded, rendered and composed (disposal included) onto a bitmap, the waits pass on a
// fake clock. ImageMagick coalescing the same file (decode and compose) is the yardstick.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>

#include "framework/core/clock.h"
#include "framework/core/files.h"
#include "image/gif_painter.h"
#include "image/gif_picture.h"

extern char** environ;

using namespace image;

namespace {

constexpr int kW = 640, kH = 480, kFrames = 100;

// A full first frame, then 99 patches of 240 x 180 moving over it, half their pixels
// transparent, with disposal methods 1, 2 and 3 in turn.
const std::string& Animation() {
    static std::string bytes;
    if (!bytes.empty()) return bytes;
    TGifPicture gif;
    for (int i = 0; i < 128; ++i) gif.GlobalColorMap().Add(uint32_t(i * 0x020301));
    gif.SetWidth(kW);
    gif.SetHeight(kH);
    std::mt19937 rng(9);
    for (int k = 0; k < kFrames; ++k) {
        auto* f = new TGifSubImage(&gif);
        gif.AddFrame(f);
        const int w = k == 0 ? kW : 240, h = k == 0 ? kH : 180;
        const int left = k == 0 ? 0 : (k * 37) % (kW - w), top = k == 0 ? 0 : (k * 23) % (kH - h);
        f->PlaceFrame(left, top, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                f->PixelAt(x, y) = uint8_t(k > 0 && ((x / 8 + y / 8) % 2) ? 127 : ((x + y + k) / 5 + rng() % 3) % 127);
        auto g = std::make_unique<TGifGraphicControlExtension>(f);
        g->SetDelayTime(4);
        g->SetDisposalMethod(uint8_t(k == 0 ? 1 : 1 + k % 3));
        if (k > 0) {
            g->SetTransparentColorIndex(127);
            g->SetTransparentFlag(true);
        }
        f->AddExtension(std::move(g));
    }
    fw::TMemoryStream m;
    gif.SaveToStream(m);
    bytes = m.DataString();
    return bytes;
}

int Play(TGifPicture& gif, fw::TBitmap& screen) {
    int painted = 0;
    gif.OnFramePainted = [&](TGifPainter*) { ++painted; };
    gif.StartPainter(nullptr, screen.Canvas(), {poTransparent, poAnimate}, fw::TRect(0, 0, kW, kH));
    return painted;
}

class FakeTime {
public:
    FakeTime() {
        fw::SetClock(&clock_);
        SetPainterSleep([this](uint32_t ms) { clock_.Advance(ms); });
    }
    ~FakeTime() {
        SetPainterSleep(nullptr);
        fw::SetClock(nullptr);
    }

private:
    fw::TFakeClock clock_;
};

// Load, render and compose every frame.
void BM_PlayAnimation(benchmark::State& state) {
    FakeTime time;
    fw::TBitmap screen(kW, kH, fw::TPixelFormat::pf32bit);
    for (auto _ : state) {
        TGifPicture gif;
        fw::TMemoryStream m(Animation());
        gif.LoadFromStream(m);
        if (Play(gif, screen) != kFrames) state.SkipWithError("not every frame was painted");
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.SetLabel("items = frames");
}

// Playing again a picture whose frames are rendered: composing alone.
void BM_ReplayRenderedAnimation(benchmark::State& state) {
    FakeTime time;
    fw::TBitmap screen(kW, kH, fw::TPixelFormat::pf32bit);
    TGifPicture gif;
    fw::TMemoryStream m(Animation());
    gif.LoadFromStream(m);
    Play(gif, screen);
    for (auto _ : state)
        if (Play(gif, screen) != kFrames) state.SkipWithError("not every frame was painted");
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.SetLabel("items = frames");
}

void BM_CoalesceImageMagick(benchmark::State& state) {
    const std::string file = "/tmp/tallibar-bench-anim-" + std::to_string(getpid()) + ".gif";
    if (!fw::WriteFileAtomic(file, Animation())) {
        state.SkipWithError("cannot write the animation");
        return;
    }
    const char* convert = "/usr/bin/convert";
    if (access(convert, X_OK) != 0) {
        state.SkipWithError("ImageMagick missing");
        return;
    }
    std::vector<std::string> args = {convert, file, "-coalesce", "null:"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid;
        if (posix_spawn(&pid, convert, nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start ImageMagick");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    unlink(file.c_str());
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.SetLabel("items = frames (ImageMagick, a process per run)");
}

}  // namespace

BENCHMARK(BM_PlayAnimation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayRenderedAnimation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoalesceImageMagick)->Unit(benchmark::kMillisecond);
