// Mask and image-list links, and picture placement inside a cell.
#include "grid/base/links.h"

#include <cmath>

#include "framework/core/pascal.h"
#include "framework/graphics/colors.h"

namespace grid {

void TgdMaskLink::SetMaskDefs(TgdMaskDefsComponent* component) {
    if (component == maskDefs_) return;
    if (maskDefs_) maskDefs_->RemoveLink(this);
    maskDefs_ = nullptr;
    if (component) component->AddLink(this);
}

void* TgdMaskLink::FindMask(const std::string& name) const {
    if (name.empty() || !maskDefs_) return nullptr;
    return maskDefs_->FindMask(name);
}

void TgdImageLink::SetImageList(TgdImageListComponent* component) {
    if (component == imageList_) return;
    if (imageList_) imageList_->RemoveLink(this);
    imageList_ = nullptr;
    if (component) component->AddLink(this);
}

TgdPicturePlacement PlacePicture(const fw::TRect& rect, int32_t pw, int32_t ph, bool keepAspect, bool shrink,
                                 bool stretch, bool centre) {
    fw::TRect r = rect;
    fw::TRect s{0, 0, pw, ph};
    int32_t w = r.Width(), h = r.Height();
    if (keepAspect) {
        if (!shrink) {
            if (pw > w) {
                s.Left = centre ? (pw - w) / 2 : 0;
                s.Right = s.Left + w;
            }
            if (ph > h) {
                s.Top = centre ? (ph - h) / 2 : 0;
                s.Bottom = s.Top + h;
            }
        }
        if (!stretch) {
            if (s.Width() < w) {
                if (centre) r.Left += (w - s.Width()) / 2;
                r.Right = r.Left + s.Width();
            }
            if (s.Height() < h) {
                if (centre) r.Top += (h - s.Height()) / 2;
                r.Bottom = r.Top + s.Height();
            }
        }
        w = r.Width();
        h = r.Height();
        if (s.Height() > 0 && h > 0 && w > 0) {
            double sr = static_cast<double>(s.Width()) / s.Height();
            double rr = static_cast<double>(w) / h;
            if (sr > rr) {
                int32_t nh = static_cast<int32_t>(fw::Round(w / sr));
                if (centre) r.Top += static_cast<int32_t>(fw::Round((h - nh) / 2.0));
                r.Bottom = r.Top + nh;
            } else {
                int32_t nw = static_cast<int32_t>(fw::Round(h * sr));
                if (centre) r.Left += static_cast<int32_t>(fw::Round((w - nw) / 2.0));
                r.Right = r.Left + nw;
            }
        }
        return {s, r};
    }
    auto axis = [&](int32_t p, int32_t extent, int32_t& rLow, int32_t& rHigh, int32_t& sLow, int32_t& sHigh) {
        if (p < extent) {
            if (!stretch) {
                if (centre) rLow += static_cast<int32_t>(fw::Round((extent - p) / 2.0));
                rHigh = rLow + p;
            }
        } else if (!shrink) {
            sLow = centre ? static_cast<int32_t>(fw::Round((p - extent) / 2.0)) : 0;
            sHigh = sLow + extent;
        }
    };
    axis(pw, w, r.Left, r.Right, s.Left, s.Right);
    axis(ph, h, r.Top, r.Bottom, s.Top, s.Bottom);
    return {s, r};
}

void DrawPicture(fw::TCanvas& canvas, const fw::TRect& rect, const fw::TBitmap* bitmap, bool keepAspect, bool shrink,
                 bool stretch, bool centre, fw::TColor transparentColor) {
    canvas.FillRect(rect);
    if (!bitmap || bitmap->Empty()) return;
    TgdPicturePlacement p = PlacePicture(rect, bitmap->Width(), bitmap->Height(), keepAspect, shrink, stretch, centre);
    if (p.Target.IsEmpty() || p.Source.IsEmpty()) return;
    fw::TBitmap& src = const_cast<fw::TBitmap&>(*bitmap);
    if (transparentColor == fw::clNone)
        canvas.CopyRect(p.Target, src.Canvas(), p.Source);
    else
        canvas.BrushCopy(p.Target, src, p.Source, transparentColor);
}

}  // namespace grid
