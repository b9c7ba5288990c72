// Drawing a GIF picture and playing its animation: the picture's Draw, the painters it starts
// and stops, and the painter's body (frame timing, disposal through off-screen buffers, loops
// and the five animation events).
#include "image/gif_painter.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <limits>
#include <set>
#include <thread>

#include "framework/core/clock.h"
#include "framework/core/pascal.h"
#include "framework/graphics/canvas.h"
#include "framework/widgets/application.h"
#include "framework/widgets/timers.h"

namespace image {

namespace {

TPainterSleep& SleepHook() {
    static TPainterSleep hook;
    return hook;
}

void PainterSleep(uint32_t ms) {
    if (SleepHook())
        SleepHook()(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Milliseconds from the injected clock's tick counter (not a date).
uint64_t NowTicks() { return fw::Clock().TickCount64(); }

}  // namespace

void SetPainterSleep(TPainterSleep sleep) { SleepHook() = std::move(sleep); }

// ---- the painter ---------------------------------------------------------------------------

TGifPainter::TGifPainter(TGifPainter** reference, TGifPaintOptions options, const fw::TRect& rect,
                         fw::TCanvas& canvas, TGifPicture* picture)
    : picture_(picture), canvas_(&canvas), rect_(rect), options_(options),
      speed_(picture->PlaybackSpeed), reference_(reference) {
    OnAnimationStart = picture->OnAnimationStart;
    OnFramePaint = picture->OnFramePaint;
    OnFramePainted = picture->OnFramePainted;
    OnAnimationLoop = picture->OnAnimationLoop;
    OnAnimationEnd = picture->OnAnimationEnd;
    std::set<int> disposals;
    for (int i = 0; i < picture->Frames().Count(); ++i)
        if (TGifGraphicControlExtension* g = picture->Frames()[i]->GraphicControlExtension)
            disposals.insert(g->DisposalMethod());
    if (options_.Contains(poClearOnRepeat)) disposals.insert(2);
    background_ = picture->AnimationBackground();
    const bool background = disposals.count(2) > 0;
    if (background && options_.Contains(poTransparent)) backgroundSnapshot_ = NewBuffer(true);
    if (background || disposals.count(3) > 0) {
        buffer_ = NewBuffer(true);
        secondBuffer_ = NewBuffer(false);
    }
    if (reference_) *reference_ = this;
}

TGifPainter::~TGifPainter() = default;

std::unique_ptr<fw::TBitmap> TGifPainter::NewBuffer(bool copyCanvas) {
    const int w = std::max(rect_.Right - rect_.Left, 1), h = std::max(rect_.Bottom - rect_.Top, 1);
    auto b = std::make_unique<fw::TBitmap>(w, h, fw::TPixelFormat::pf32bit);
    b->Canvas().Brush().SetColor(background_);
    if (copyCanvas) {
        b->Canvas().SetCopyMode(fw::cmSrcCopy);
        b->Canvas().CopyRect(fw::Rect(0, 0, w, h), *canvas_, rect_);
    } else {
        b->Canvas().FillRect(fw::Rect(0, 0, w, h));
    }
    return b;
}

void TGifPainter::Start() {
    if (finished_ || begun_) return;
    begun_ = true;
    Restart = true;
    if (!Threaded()) {
        // Plays to the end here, then leaves the picture.
        Step();
        return;
    }
    if (!timer_) {
        timer_ = std::make_unique<fw::TTimer>();
        timer_->SetEnabled(false);
        timer_->OnTimer = [this](fw::TObject*) { Step(); };
    }
    Step();
}

void TGifPainter::Stop() {
    terminated_ = true;
    if (timer_) timer_->SetEnabled(false);
    // A painter busy in its own step ends when the step returns.
    if (!running_ && !finished_) Finish();
}

void TGifPainter::Step() {
    if (finished_) return;
    if (timer_) timer_->SetEnabled(false);
    int64_t wait = kDone;
    running_ = true;
    std::exception_ptr failure;
    try {
        wait = Run();
    } catch (const std::exception& e) {
        // A failure ends the play. A painter playing inside Draw passes it on to Draw's caller
        // once it has left the picture; a timed painter reports it on this (the main) thread
        // through the picture's warning event, never raising it out of a timer.
        terminated_ = true;
        wait = kDone;
        if (Threaded()) {
            if (picture_) picture_->ReportWarning(picture_, 2, e.what());
        } else {
            failure = std::current_exception();
        }
    }
    running_ = false;
    if (wait == kDone || terminated_) {
        Finish();
        if (failure) std::rethrow_exception(failure);
        return;
    }
    if (wait < 0) return;  // waits until stopped
    timer_->SetInterval(uint32_t(std::clamp<int64_t>(wait, 1, std::numeric_limits<uint32_t>::max())));
    timer_->SetEnabled(true);
}

void TGifPainter::Finish() {
    if (finished_) return;
    finished_ = true;
    if (timer_) timer_->SetEnabled(false);
    DetachFromImage();
}

void TGifPainter::DetachFromImage() {
    if (reference_ && *reference_ == this) *reference_ = nullptr;
    reference_ = nullptr;
    buffer_.reset();
    secondBuffer_.reset();
    backgroundSnapshot_.reset();
    TGifPicture* p = picture_;
    picture_ = nullptr;
    if (p) p->PainterEnded(this);
}

void TGifPainter::Fire(const std::function<void(TGifPainter*)>& handler) {
    if (handler && !terminated_) handler(this);
}

int64_t TGifPainter::Run() {
    for (;;) {
        if (!picture_) return kDone;
        TGifPictureList& frames = picture_->Frames();
        switch (phase_) {
            case Phase::PlayCheck:
                if (!Restart || terminated_) {
                    phase_ = Phase::End;
                    break;
                }
                ActiveFrame = 0;
                Fire(OnAnimationStart);
                started_ = false;
                Restart = false;
                loopsLeft_ = 1;
                loopStart_ = 0;
                loopSeen_ = false;
                delay_ = Threaded() ? 0 : 1;
                PreviousDisposal = 1;
                lastTime_ = NowTicks();
                lastWait_ = 0;
                phase_ = Phase::PassCheck;
                break;
            case Phase::PassCheck: {
                // Repeating forever is for timed painters; one that plays inside Draw returns.
                const bool forever = options_.Contains(poRepeatForever) && Threaded();
                if ((loopsLeft_ == 0 && !forever) || terminated_ || Restart) {
                    phase_ = Phase::PlayCheck;
                    if (!Restart) phase_ = Phase::End;
                    break;
                }
                ActiveFrame = loopStart_;
                if (started_) Fire(OnAnimationLoop);
                phase_ = Phase::FrameCheck;
                break;
            }
            case Phase::FrameCheck: {
                if (ActiveFrame < 0 || ActiveFrame >= frames.Count() || terminated_ || Restart ||
                    frames[ActiveFrame]->IsEmpty()) {
                    phase_ = Phase::PassEnd;
                    break;
                }
                phase_ = Phase::FramePaint;
                if (delay_ <= 0) break;
                frames[ActiveFrame]->GetBitmap();  // rendered before the wait, not after it
                const uint64_t now = NowTicks();
                int64_t wait;
                if (speed_ > 0) {
                    const int64_t spent = (int64_t(now - lastTime_) - lastWait_) / 2;
                    const int64_t units = int64_t(delay_) * kDelayUnitMs - spent;
                    if (units < INT32_MIN || units > INT32_MAX) {
                        wait = 12000;
                        lastWait_ = 0;
                    } else {
                        wait = fw::MulDiv(int32_t(units), 100, speed_);
                        lastWait_ = wait;
                    }
                } else {
                    wait = Threaded() ? -1 : 12000;
                    lastWait_ = wait;
                }
                lastTime_ = now;
                if (Threaded()) {
                    // Speed 0 waits until the picture signals; a negative speed does not wait.
                    if (wait > 0 || speed_ == 0) return wait;
                    // Behind time: the frame follows on the next pass of the message loop.
                    return 0;
                }
                int64_t rest = std::max<int64_t>(wait, 1);
                while (rest > 0 && !terminated_ && !Restart) {
                    const uint64_t t0 = NowTicks();
                    const int64_t slice = std::min<int64_t>(rest, 100);
                    PainterSleep(uint32_t(slice));
                    if (fw::Application) fw::Application->ProcessMessages();
                    rest -= std::max<int64_t>(int64_t(NowTicks() - t0), slice);
                }
                break;
            }
            case Phase::FramePaint: {
                if (terminated_) {
                    phase_ = Phase::PassEnd;
                    break;
                }
                Fire(OnFramePaint);
                if (terminated_ || !picture_ || ActiveFrame < 0 || ActiveFrame >= frames.Count()) {
                    phase_ = Phase::PassEnd;
                    break;
                }
                TGifSubImage* frame = frames[ActiveFrame];
                Disposal = 1;
                for (int e = 0; e < frame->ExtensionCount(); ++e) {
                    TGifExtension* ext = frame->Extension(e);
                    if (auto* loop = dynamic_cast<TGifAppExtNSLoop*>(ext)) {
                        if (!loopSeen_) {
                            loopSeen_ = true;
                            loopsLeft_ = loop->LoopCount;
                            if ((loop->LoopCount == 0 || options_.Contains(poRepeatForever)) && Threaded())
                                loopsLeft_ = -1;
                            loopStart_ = ActiveFrame;
                        }
                    } else if (auto* gce = dynamic_cast<TGifGraphicControlExtension*>(ext)) {
                        Disposal = gce->DisposalMethod();
                    }
                }
                if (!terminated_) {
                    if (buffer_)
                        PaintFrameBuffered();
                    else
                        PaintFrameDirect();
                }
                PreviousDisposal = Disposal;
                if (terminated_) {
                    phase_ = Phase::PassEnd;
                    break;
                }
                delay_ = kDefaultDelay;
                if (frame->GraphicControlExtension && frame->GraphicControlExtension->DelayTime() != 0) {
                    delay_ = std::max<int>(frame->GraphicControlExtension->DelayTime(), kMinimumDelay);
                    if (!Threaded()) delay_ = std::min(delay_, kMaximumDelay);
                }
                const int before = ActiveFrame;
                Fire(OnFramePainted);
                if (terminated_) {
                    phase_ = Phase::PassEnd;
                    break;
                }
                if (ActiveFrame == before) ++ActiveFrame;
                phase_ = options_.Contains(poAnimate) ? Phase::FrameCheck : Phase::PassEnd;
                break;
            }
            case Phase::PassEnd:
                if (loopsLeft_ > 0) --loopsLeft_;
                phase_ = (options_.Contains(poAnimate) && options_.Contains(poRepeat)) ? Phase::PassCheck
                                                                          : Phase::PlayCheck;
                break;
            case Phase::End:
                ActiveFrame = -1;
                Fire(OnAnimationEnd);
                phase_ = Phase::Done;
                return kDone;
            case Phase::Done:
                return kDone;
        }
    }
}

void TGifPainter::PaintFrameDirect() {
    TGifSubImage* frame = picture_->Frames()[ActiveFrame];
    frame->Draw(*canvas_, rect_, options_.Contains(poTile), options_.Contains(poTransparent));
    started_ = true;
}

void TGifPainter::PaintFrameBuffered() {
    TGifSubImage* frame = picture_->Frames()[ActiveFrame];
    const bool clearFirst = options_.Contains(poClearOnRepeat) && ActiveFrame == 0;
    const fw::TRect whole = fw::Rect(0, 0, buffer_->Width(), buffer_->Height());
    fw::TCanvas* target = &buffer_->Canvas();
    fw::TRect targetRect = whole;
    bool copy = true, clearAfter = false;
    if (Disposal == 2) {
        clearAfter = true;
    } else if (Disposal == 3) {
        if (PreviousDisposal == 2 || PreviousDisposal == 3) {
            secondBuffer_->Canvas().SetCopyMode(fw::cmSrcCopy);
            secondBuffer_->Canvas().CopyRect(whole, buffer_->Canvas(), whole);
            target = &secondBuffer_->Canvas();
        } else {
            // Drawn on the canvas alone: the next frame's copy of the buffer takes it away.
            target = canvas_;
            targetRect = rect_;
            copy = false;
        }
    }
    if (clearFirst) ClearFrameArea();
    frame->Draw(*target, targetRect, options_.Contains(poTile), options_.Contains(poTransparent));
    if (copy) {
        const fw::TCopyMode saved = canvas_->CopyMode();
        canvas_->SetCopyMode(fw::cmSrcCopy);
        canvas_->CopyRect(rect_, *target, whole);
        canvas_->SetCopyMode(saved);
    }
    if (clearAfter) ClearFrameArea();
    started_ = true;
}

void TGifPainter::ClearFrameArea() {
    TGifSubImage* frame = picture_->Frames()[ActiveFrame];
    fw::TCanvas& c = buffer_->Canvas();
    const fw::TRect whole = fw::Rect(0, 0, buffer_->Width(), buffer_->Height());
    const bool tile = options_.Contains(poTile);
    std::vector<fw::TRect> rects;
    if (tile)
        rects = frame->TileRects(whole);
    else
        rects.push_back(frame->ScaleRect(whole));
    if (options_.Contains(poTransparent)) {
        if (!backgroundSnapshot_) return;
        c.SetCopyMode(fw::cmSrcCopy);
        for (const fw::TRect& r : rects) c.CopyRect(r, backgroundSnapshot_->Canvas(), r);
        return;
    }
    const fw::TColor saved = c.Brush().Color();
    if (tile && picture_->Width() != frame->Width() && picture_->Height() != frame->Height() &&
        picture_->BackdropColor != fw::clNone)
        c.Brush().SetColor(picture_->BackdropColor);
    else if (tile)
        rects = {frame->ScaleRect(whole)};
    for (const fw::TRect& r : rects) c.FillRect(r);
    c.Brush().SetColor(saved);
}

// ---- the picture's side ----------------------------------------------------------------------

fw::TColor TGifPicture::AnimationBackground() {
    if (BackdropColor != fw::clNone) return BackdropColor;
    if (header_.ColorMap().Count() == 0) return fw::clWindow;
    return fw::TColor(BackgroundColorValue());
}

bool TGifPicture::UsesWebPalette() const {
    return PaintOptions.Contains(poWebPalette) &&
           (!PaintOptions.Contains(poWebPaletteOnPaletteDisplay) || PaletteDisplay);
}

TGifPainter* TGifPicture::StartPainter(TGifPainter** reference, fw::TCanvas& canvas,
                                       TGifPaintOptions options, const fw::TRect& rect) {
    ended_.clear();
    if (Empty() || rect.Left >= rect.Right || rect.Top >= rect.Bottom) {
        if (reference) *reference = nullptr;
        return nullptr;
    }
    if (frames_.Count() == 1) options -= TGifPaintOptions{poThreaded, poAnimate};
    painters_.push_back(std::make_unique<TGifPainter>(reference, options, rect, canvas, this));
    TGifPainter* p = painters_.back().get();
    if (options.Contains(poThreaded)) return p;
    p->Start();
    if (reference) *reference = nullptr;
    return nullptr;
}

void TGifPicture::PainterEnded(TGifPainter* painter) {
    if (currentPainter_ == painter) currentPainter_ = nullptr;
    for (size_t i = 0; i < painters_.size(); ++i)
        if (painters_[i].get() == painter) {
            // Freed at the next safe point: the painter may still be on the call stack.
            ended_.push_back(std::move(painters_[i]));
            painters_.erase(painters_.begin() + long(i));
            return;
        }
}

void TGifPicture::StopCurrentPainter() {
    if (currentPainter_) currentPainter_->Stop();
    DropBitmap();
}

void TGifPicture::StopPainters() {
    for (size_t i = painters_.size(); i-- > 0;)
        if (i < painters_.size()) painters_[i]->Stop();
    DropBitmap();
}

void TGifPicture::Draw(fw::TCanvas& canvas, const fw::TRect& rect) const {
    auto* self = const_cast<TGifPicture*>(this);
    if (self->drawing_ || frames_.Count() == 0) return;
    self->drawing_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{self->drawing_};
    const bool tile = PaintOptions.Contains(poTile);
    if (frames_.Count() == 1 || !PaintOptions.Contains(poAnimate)) {
        frames_[0]->Draw(canvas, rect, tile, PaintOptions.Contains(poTransparent));
        return;
    }
    const bool direct = PaintOptions.Contains(poPaintDirect);
    if (!bitmap_ || direct) {
        if (currentPainter_ && currentPainter_->Canvas() == &canvas && currentPainter_->Rect() == rect &&
            !currentPainter_->Terminated())
            return;
        self->StopCurrentPainter();
        fw::TCanvas* target = &canvas;
        fw::TRect targetRect = rect;
        if (!direct) {
            fw::TBitmap* bmp = self->EmptyBitmap();
            targetRect = fw::Rect(0, 0, bmp->Width(), bmp->Height());
            target = &bmp->Canvas();
            // The animation is composed on what the canvas shows under the rectangle.
            target->SetCopyMode(fw::cmSrcCopy);
            target->CopyRect(targetRect, canvas, rect);
        }
        TGifPainter* p = self->StartPainter(&self->currentPainter_, *target, PaintOptions, targetRect);
        if (p) p->Start();
        if (direct || !bitmap_) return;
    }
    fw::TBitmap* bmp = bitmap_.get();
    if (tile) {
        const int W = std::max(Width(), 1), H = std::max(Height(), 1);
        for (int ty = rect.Top; ty < rect.Bottom; ty += H)
            for (int tx = rect.Left; tx < rect.Right; tx += W)
                canvas.StretchDraw(fw::Rect(tx, ty, tx + W, ty + H), *bmp);
    } else {
        canvas.StretchDraw(rect, *bmp);
    }
}

}  // namespace image
