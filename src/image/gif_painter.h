#pragma once
// The animation painter: plays the frames of a GIF picture on a canvas with their delays,
// disposal methods and loop count, and fires the picture's five animation events.
//
// A timed painter (poThreaded) runs on the main thread, driven by a framework timer on the
// tick clock: each step paints one frame and sets the timer to the next frame's delay, so
// painting and every event happen on the main thread and a fake clock decides in tests. A
// painter without poThreaded plays its frames at once inside Draw (or StartPainter), waiting
// through the painter sleep hook, and returns when the play ends; a failure during its play
// reaches the caller of Draw (a timed painter reports it as a warning instead).
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/graphics/bitmap.h"
#include "image/gif_picture.h"

namespace fw {
class TTimer;
}

namespace image {

// Waiting of painters that play inside Draw: by default the thread sleeps; the frames tool and
// tests install a sleeper that moves a fake clock instead. Null restores the default.
using TPainterSleep = std::function<void(uint32_t milliseconds)>;
void SetPainterSleep(TPainterSleep sleep);

// Timing of the painter, in milliseconds.
inline constexpr int kDelayUnitMs = 12;   // one stored hundredth of a second
inline constexpr int kDefaultDelay = 10;  // units, for frames without a delay
inline constexpr int kMinimumDelay = 3;   // units; shorter stored delays are raised
inline constexpr int kMaximumDelay = 1000;  // units; cut when playing inside Draw

class TGifPainter {
public:
    TGifPainter(TGifPainter** reference, TGifPaintOptions options, const fw::TRect& rect,
                fw::TCanvas& canvas, TGifPicture* picture);
    ~TGifPainter();
    TGifPainter(const TGifPainter&) = delete;
    TGifPainter& operator=(const TGifPainter&) = delete;

    // A timed painter takes its first step now; one that plays inside Draw plays to the end.
    void Start();
    // Ends the play at once: no further frame or event.
    void Stop();
    bool Terminated() const { return terminated_; }
    bool Finished() const { return finished_; }
    bool Threaded() const { return options_.Contains(poThreaded); }

    TGifPicture* Picture() const { return picture_; }
    fw::TCanvas* Canvas() const { return canvas_; }
    const fw::TRect& Rect() const { return rect_; }
    TGifPaintOptions Options() const { return options_; }
    bool Started() const { return started_; }
    // The wait before the frame painted next, as last computed (milliseconds; -1 without end).
    int64_t LastWait() const { return lastWait_; }

    // The frame being shown (-1 outside a play); an OnFramePainted handler may move it.
    int ActiveFrame = -1;
    // Set by a handler: a new play from frame 0 begins.
    bool Restart = false;
    uint8_t Disposal = 1;
    uint8_t PreviousDisposal = 1;

    std::function<void(TGifPainter* Sender)> OnAnimationStart, OnFramePaint, OnFramePainted,
        OnAnimationLoop, OnAnimationEnd;

    // Called by the picture when it goes first.
    void DetachFromImage();

private:
    enum class Phase { PlayCheck, PassCheck, FrameCheck, FramePaint, PassEnd, End, Done };
    // Runs the body until it must wait: answers the wait in milliseconds (-1: without end)
    // or kDone when the play is over.
    static constexpr int64_t kDone = INT64_MIN;
    int64_t Run();
    void Step();
    void Finish();
    void Fire(const std::function<void(TGifPainter*)>& handler);
    void PaintFrameDirect();
    void PaintFrameBuffered();
    void ClearFrameArea();
    std::unique_ptr<fw::TBitmap> NewBuffer(bool copyCanvas);

    TGifPicture* picture_;
    fw::TCanvas* canvas_;
    fw::TRect rect_;
    TGifPaintOptions options_;
    int32_t speed_;
    TGifPainter** reference_;
    fw::TColor background_ = 0;
    std::unique_ptr<fw::TBitmap> buffer_, secondBuffer_, backgroundSnapshot_;
    std::unique_ptr<fw::TTimer> timer_;
    Phase phase_ = Phase::PlayCheck;
    bool terminated_ = false;
    bool finished_ = false;
    bool started_ = false;
    bool running_ = false;
    bool begun_ = false;
    int loopsLeft_ = 1;
    int loopStart_ = 0;
    bool loopSeen_ = false;
    int delay_ = 0;
    uint64_t lastTime_ = 0;
    int64_t lastWait_ = 0;
};

}  // namespace image
