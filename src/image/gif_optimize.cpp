// Making animations smaller without changing what they show: colour tables sorted by use,
// pixels that repeat the previous frame made transparent, transparent borders cropped, and
// blocks without effect dropped.
#include <algorithm>

#include "image/gif_picture.h"

namespace image {

namespace {

// The colour of an index of a map, or false when the index is outside it.
bool ColorOf(TGifColorMap& map, int index, TGifColor& c) {
    if (index < 0 || index >= map.Count()) return false;
    c = map.Entry(index);
    return true;
}

// Lengthens a frame's time by a delay (hundredths of a second), up to the largest the format
// holds; a frame without graphic control extension gets one.
void AddDelay(TGifSubImage* f, uint16_t delay) {
    if (!f || delay == 0) return;
    if (!f->GraphicControlExtension) f->AddExtension(std::make_unique<TGifGraphicControlExtension>(f));
    TGifGraphicControlExtension* g = f->GraphicControlExtension;
    g->SetDelayTime(uint16_t(std::min<int>(g->DelayTime() + delay, 0xFFFF)));
}

uint8_t DisposalOf(const TGifSubImage* f) {
    return f && f->GraphicControlExtension ? f->GraphicControlExtension->DisposalMethod() : 0;
}

int IndexOfExtension(TGifSubImage* f, const TGifExtension* ext) {
    for (int e = 0; e < f->ExtensionCount(); ++e)
        if (f->Extension(e) == ext) return e;
    return -1;
}

}  // namespace

void TGifSubImage::TrimTransparentBorder(bool keepOnePixel) {
    if (IsEmpty() || !HasTransparency) return;
    const int t = TransparentColorIndex();
    if (t < 0) return;
    const int w = Width(), h = Height();
    const uint8_t* px = pixels_.data();
    auto column = [&](int x, int y0, int y1) {
        for (int y = y0; y <= y1; ++y)
            if (px[size_t(y) * w + x] != t) return false;
        return true;
    };
    auto row = [&](int y, int x0, int x1) {
        for (int x = x0; x <= x1; ++x)
            if (px[size_t(y) * w + x] != t) return false;
        return true;
    };
    int left = 0;
    while (left < w && column(left, 0, h - 1)) ++left;
    int right = w - 1, top = 0, bottom = h - 1;
    if (left == w) {
        if (!keepOnePixel) {
            Clear();
            return;
        }
        // Everything is transparent, but the frame stays: one transparent pixel at its corner.
        left = right = top = bottom = 0;
    } else {
        while (right > left && column(right, 0, h - 1)) --right;
        while (top < h && row(top, left, right)) ++top;
        while (bottom > top && row(bottom, left, right)) --bottom;
    }
    const int nw = right - left + 1, nh = bottom - top + 1;
    if (nw == w && nh == h) return;
    TGifPixels box;
    box.Zeroed(size_t(nw) * nh);
    for (int y = 0; y < nh; ++y)
        std::copy_n(px + size_t(y + top) * w + left, nw, box.data() + size_t(y) * nw);
    pixels_ = std::move(box);
    desc_.Left = uint16_t(desc_.Left + left);
    desc_.Top = uint16_t(desc_.Top + top);
    desc_.Width = uint16_t(nw);
    desc_.Height = uint16_t(nh);
    FreeBitmap();
    FreeMask();
}

void TGifSubImage::MaskUnchangedPixels(TGifSubImage* previous) {
    if (IsEmpty() || !previous || previous->IsEmpty()) return;
    if (TGifGraphicControlExtension* g = previous->GraphicControlExtension)
        if (g->DisposalMethod() == 2 || g->DisposalMethod() == 3) return;
    const int x0 = std::max(Left(), previous->Left()), y0 = std::max(Top(), previous->Top());
    const int x1 = std::min(Left() + Width(), previous->Left() + previous->Width());
    const int y1 = std::min(Top() + Height(), previous->Top() + previous->Height());
    if (x0 >= x1 || y0 >= y1) return;
    TGifColorMap& mine = EffectiveColorMap();
    TGifColorMap& theirs = previous->EffectiveColorMap();
    const bool sameTable = &mine == &theirs;
    const int pt = previous->TransparentColorIndex();
    const bool wasTransparent = HasTransparency && TransparentColorIndex() >= 0;
    int t = wasTransparent ? TransparentColorIndex() : -1;
    bool allocated = false;
    for (int y = y0; y < y1; ++y) {
        uint8_t* row = pixels_.data() + size_t(y - Top()) * Width();
        const uint8_t* prow = previous->pixels_.data() + size_t(y - previous->Top()) * previous->Width();
        for (int x = x0; x < x1; ++x) {
            const int v = row[x - Left()], pv = prow[x - previous->Left()];
            if (v == t || pv == pt) continue;
            TGifColor a, b;
            const bool same = (sameTable && v == pv) ||
                              (ColorOf(mine, v, a) && ColorOf(theirs, pv, b) && a == b);
            if (!same) continue;
            if (t < 0) {
                // A transparent index for a frame that had none: black added to its table,
                // or the index another frame on the global table already uses.
                if (colorMap_.Count() >= 1 && colorMap_.Count() <= 255) {
                    t = colorMap_.Add(0);
                } else if (colorMap_.Count() == 0 && image_ && image_->GlobalColorMap().Count() >= 1 &&
                           image_->GlobalColorMap().Count() <= 255) {
                    for (int i = 0; i < image_->Frames().Count() && t < 0; ++i) {
                        TGifSubImage* o = image_->Frames()[i];
                        if (o != this && o->HasTransparency && o->ColorMap().Count() == 0)
                            t = o->TransparentColorIndex();
                    }
                    if (t < 0) t = image_->GlobalColorMap().Add(0);
                } else {
                    return;
                }
                allocated = true;
            }
            row[x - Left()] = uint8_t(t);
        }
    }
    if (!wasTransparent && allocated) {
        if (!GraphicControlExtension) AddExtension(std::make_unique<TGifGraphicControlExtension>(this));
        GraphicControlExtension->SetTransparentColorIndex(t);
        GraphicControlExtension->SetTransparentFlag(true);
    }
    FreeBitmap();
    FreeMask();
}

void TGifPicture::OptimizeFrames(TGifOptimizeOptions options, TColorReduction method, TDitherMode,
                                 int) {
    if (Empty()) return;
    StopPainters();
    Progress(TProgressStage::psStarting, 0, false, gifmsg::Optimizing);
    const int total = 6 * frames_.Count();
    int step = 0;
    auto report = [&] {
        Progress(TProgressStage::psRunning, uint8_t(std::clamp(step * 100 / std::max(total, 1), 0, 100)), false,
                 gifmsg::Optimizing);
    };
    try {
        int n = frames_.Count();
        if (options.Contains(ooColorTables)) {
            if (GlobalColorMap().Count() > 0) GlobalColorMap().ReorderByUsage();
            for (int i = 0; i < n; ++i) {
                if (frames_[i]->ColorMap().Count() > 0) frames_[i]->ColorMap().ReorderByUsage();
                ++step;
                report();
            }
        } else {
            step += n;
        }
        if (options.Contains(ooCleanup)) {
            for (int i = 0; i < n; ++i) {
                TGifSubImage* f = frames_[i];
                const int t = f->TransparentColorIndex();
                // A frame without image has no pixel of its transparent index either.
                if (t >= 0 &&
                    std::find(f->Data(), f->Data() + f->DataSize(), uint8_t(t)) == f->Data() + f->DataSize())
                    f->GraphicControlExtension->SetTransparentFlag(false);
                ++step;
                report();
            }
            for (int i = 0; i < n; ++i, ++step) {
                if (i == n - 1) continue;
                TGifSubImage* f = frames_[i];
                TGifSubImage* next = frames_[i + 1];
                TGifGraphicControlExtension* g = f->GraphicControlExtension;
                if (!g || (g->DisposalMethod() != 2 && g->DisposalMethod() != 3) || next->HasTransparency)
                    continue;
                // A next frame that restores the previous picture brings back what disposing of
                // this frame left, so the disposal shows again after it.
                if (DisposalOf(next) == 3) continue;
                // Disposing of this frame has no effect when the next one, opaque, covers it.
                if (f->Left() >= next->Left() && f->Top() >= next->Top() &&
                    f->Left() + f->Width() <= next->Left() + next->Width() &&
                    f->Top() + f->Height() <= next->Top() + next->Height()) {
                    g->SetDisposalMethod(0);
                    report();
                }
            }
        } else {
            step += 2 * n;
        }
        if (options.Contains(ooMaskUnchanged)) {
            for (int i = n - 1; i >= 1; --i) {
                int j = i - 1;
                while (j > 0 && frames_[j]->GraphicControlExtension &&
                       frames_[j]->GraphicControlExtension->DisposalMethod() == 3)
                    --j;
                frames_[i]->MaskUnchangedPixels(frames_[j]);
                ++step;
                report();
            }
        } else {
            step += n;
        }
        if (options.Contains(ooTrim)) {
            // Trimming never changes how the picture composes on screen:
            for (int i = frames_.Count() - 1; i >= 0; --i) {
                TGifSubImage* f = frames_[i];
                if (f->IsEmpty() || !f->HasTransparency) continue;
                TGifGraphicControlExtension* g = f->GraphicControlExtension;
                const uint16_t delay = g ? g->DelayTime() : 0;
                TGifSubImage* before = i > 0 ? frames_[i - 1] : nullptr;
                // - a frame that restores the background clears its whole rectangle after its
                //   time, so it keeps that rectangle;
                // - a frame that becomes empty stays as one transparent pixel where dropping it
                //   would change what shows: the first frame (it holds the loop and shows the
                //   background for its time), a frame that shows for a time what the frame
                //   before left when it was disposed of, and a frame that waits for input;
                // - a frame that is dropped gives its time to the frame before it.
                if (DisposalOf(f) != 2) {
                    const uint8_t beforeDisposal = DisposalOf(before);
                    const bool keep = !before || ((beforeDisposal == 2 || beforeDisposal == 3) && delay > 0) ||
                                      (g && g->UserInputFlag());
                    f->TrimTransparentBorder(keep);
                    if (f->IsEmpty()) {
                        AddDelay(before, delay);
                        frames_.Delete(i);
                    }
                }
                ++step;
                report();
            }
        }
        step += n;
        if (options.Contains(ooCleanup)) {
            for (int i = frames_.Count() - 1; i >= 0; --i) {
                TGifSubImage* f = frames_[i];
                const int count = frames_.Count();
                for (int e = f->ExtensionCount() - 1; e >= 0; --e) {
                    TGifExtension* ext = f->Extension(e);
                    const bool loop = dynamic_cast<TGifAppExtNSLoop*>(ext) != nullptr;
                    if (dynamic_cast<TGifCommentExtension*>(ext) || dynamic_cast<TGifTextExtension*>(ext) ||
                        dynamic_cast<TGifUnknownAppExtension*>(ext) || (loop && !(i == 0 && count > 1)))
                        f->DeleteExtension(e);
                }
                if (TGifGraphicControlExtension* g = f->GraphicControlExtension)
                    if ((g->DelayTime() == 0 || count == 1) && !g->TransparentFlag() && !g->UserInputFlag() &&
                        (g->DisposalMethod() < 2 || count == 1))
                        f->DeleteExtension(IndexOfExtension(f, g));
                if (f->IsEmpty() && f->ExtensionCount() == 0) frames_.Delete(i);
            }
            report();
        }
        if (!options.Contains(ooCleanup) && options.Contains(ooReduceColors) && method == TColorReduction::rdGivenPalette)
            RaiseGIFError(gifmsg::InvalidReductionMethod);
    } catch (...) {
        Progress(TProgressStage::psEnding, 0, true, gifmsg::Optimizing);
        DropBitmap();
        Changed();
        throw;
    }
    Progress(TProgressStage::psEnding, 100, true, gifmsg::Optimizing);
    DropBitmap();
    Changed();
}

}  // namespace image
