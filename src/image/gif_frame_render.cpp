// A frame on screen and back: rendering its palette indexes into a bitmap with a one-bit mask
// of its transparent pixels, drawing that bitmap (masked, stretched or tiled), and building a
// frame from a bitmap, a metafile or any other graphic of the framework.
#include <algorithm>
#include <cstring>

#include "framework/core/pascal.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/icon.h"
#include "framework/graphics/metafile.h"
#include "image/color_reduction.h"
#include "image/gif_picture.h"
#include "image/scan_lines.h"

namespace image {

namespace {

inline constexpr const char* kRendering = "Rendering...";
inline constexpr const char* kConverting = "Converting...";

// Draws the opaque pixels of a frame: the mask clears them on the destination (AND), then the
// frame with black under the mask is laid in (OR); pixels under the mask stay as they were.
void MaskedStretchBlt(fw::TCanvas& dest, const fw::TRect& d, fw::TBitmap& mask,
                      fw::TBitmap& maskedSource) {
    const fw::TRect src = fw::Rect(0, 0, mask.Width(), mask.Height());
    const fw::TCopyMode saved = dest.CopyMode();
    dest.SetCopyMode(fw::cmSrcAnd);
    dest.CopyRect(d, mask.Canvas(), src);
    dest.SetCopyMode(fw::cmSrcPaint);
    dest.CopyRect(d, maskedSource.Canvas(), src);
    dest.SetCopyMode(saved);
}

void Progress(TGifSubImage* frame, TProgressStage stage, int percent, bool redraw,
              const char* msg) {
    if (frame->Image())
        frame->Image()->Progress(stage, uint8_t(std::clamp(percent, 0, 100)), redraw, msg, frame);
}

}  // namespace

// ---- palettes ------------------------------------------------------------------------------

TPalette TGifSubImage::GetPalette() {
    if (bitmap_ && !bitmap_->Palette().Empty()) return bitmap_->Palette();
    if (!palette_.Empty()) return palette_;
    if (image_ && image_->UsesWebPalette()) {
        palette_ = CreateWebPalette();
        return palette_;
    }
    if (colorMap_.Count() == 0) return image_ ? image_->GetPalette() : TPalette();
    palette_ = colorMap_.MakePalette();
    return palette_;
}

void TGifSubImage::SetPalette(const TPalette& palette) {
    if (palette == palette_) return;
    palette_ = palette;
    if (bitmap_ && bitmap_->Palette() != palette) {
        FreeBitmap();
        if (image_) {
            image_->PaletteModified = true;
            image_->Changed();
        }
    }
}

// ---- rendering -----------------------------------------------------------------------------

fw::TBitmap* TGifSubImage::GetBitmap() {
    if (bitmap_ || IsEmpty()) return bitmap_.get();
    Progress(this, TProgressStage::psStarting, 0, false, kRendering);
    bool ok = false;
    try {
        if (image_ && image_->UsesWebPalette())
            RenderWebDithered();
        else
            RenderDirect();
        ok = true;
    } catch (const fw::EAbort&) {
        // A progress handler cancelled: the frame stays without bitmap.
        bitmap_.reset();
    } catch (...) {
        Progress(this, TProgressStage::psEnding, 0, image_ && image_->PaletteModified, kRendering);
        throw;
    }
    const bool modified = image_ && image_->PaletteModified;
    Progress(this, TProgressStage::psEnding, ok ? 100 : 0, modified, kRendering);
    if (modified) image_->Changed();
    return bitmap_.get();
}

void TGifSubImage::MakeMask(const std::vector<uint8_t>& rows, int rowBytes) {
    const int w = Width(), h = Height();
    auto mask = std::make_unique<fw::TBitmap>(w, h, fw::TPixelFormat::pf1bit);
    mask->SetPalette(fw::TPalette({{0, 0, 0, 0}, {255, 255, 255, 0}}));
    const int n = std::min<int>(rowBytes, mask->ScanLineBytes());
    for (int y = 0; y < h; ++y) std::memcpy(mask->ScanLine(y), rows.data() + size_t(y) * rowBytes, size_t(n));
    mask_ = std::move(mask);
}

void TGifSubImage::RenderDirect() {
    const int w = Width(), h = Height();
    const TPalette palette = GetPalette();
    auto bmp = std::make_unique<fw::TBitmap>();
    TDIBWriter writer(bmp.get(), palette, h, w, fw::TPixelFormat::pf8bit);
    const bool building = MaskPending && HasTransparency && !mask_;
    MaskPending = false;
    const int maskBytes = (w + 15) / 16 * 2;
    std::vector<uint8_t> maskRows(building ? size_t(maskBytes) * h : 0);
    const int t = TransparentColorIndex();
    // The indexes are copied as they are: the bitmap's table has 256 entries, and those past
    // the frame's colours are black.
    bool masked = false;
    for (int y = 0; y < h; ++y) {
        if (y % 32 == 0) Progress(this, TProgressStage::psRunning, int(int64_t(y) * 100 / h), false, kRendering);
        const uint8_t* src = pixels_.data() + size_t(y) * w;
        uint8_t* dst = writer.RowPointer(y);
        uint8_t* m = building ? maskRows.data() + size_t(y) * maskBytes : nullptr;
        std::memcpy(dst, src, size_t(w));
        for (int x = 0; m && x < w; ++x) {
            if (src[x] == t) {
                m[x >> 3] |= uint8_t(0x80 >> (x & 7));
                masked = true;
            }
        }
    }
    writer.Finish();
    if (masked) MakeMask(maskRows, maskBytes);
    bitmap_ = std::move(bmp);
}

void TGifSubImage::RenderWebDithered() {
    const int w = Width(), h = Height();
    TNetscapeColorLookup lookup;
    TFloydSteinbergDitherer dither(w, &lookup);
    auto bmp = std::make_unique<fw::TBitmap>();
    TDIBWriter writer(bmp.get(), GetPalette(), h, w, fw::TPixelFormat::pf8bit);
    TGifColorMap& map = EffectiveColorMap();
    if (map.Count() == 0) RaiseGIFError(gifmsg::ColorTableEmpty);
    const bool building = MaskPending && HasTransparency && !mask_;
    MaskPending = false;
    const int maskBytes = (w + 15) / 16 * 2;
    std::vector<uint8_t> maskRows(building ? size_t(maskBytes) * h : 0);
    const int t = TransparentColorIndex();
    // Transparent pixels keep their own colour's cube entry under the mask, so a drawing
    // without transparency shows that colour (the cube has no entry past 215).
    uint8_t fill = 0;
    if (building && t >= 0) {
        const TGifColor c = map.Entry(t < map.Count() ? t : 0);
        uint8_t r, g, b;
        fill = lookup.Lookup(c.Red, c.Green, c.Blue, r, g, b);
    }
    bool masked = false;
    for (int y = 0; y < h; ++y) {
        if (y % 32 == 0) Progress(this, TProgressStage::psRunning, int(int64_t(y) * 100 / h), false, kRendering);
        const uint8_t* src = pixels_.data() + size_t(y) * w;
        uint8_t* dst = writer.RowPointer(y);
        uint8_t* m = building ? maskRows.data() + size_t(y) * maskBytes : nullptr;
        if (m) std::memset(dst, fill, size_t(w));
        while (dither.Column >= 0 && dither.Column < w) {
            const int x = dither.Column;
            const uint8_t v = src[x];
            if (m && v == t) {
                m[x >> 3] |= uint8_t(0x80 >> (x & 7));
                masked = true;
                dither.Skip();
                continue;
            }
            const TGifColor c = map.Entry(v < map.Count() ? v : 0);
            uint8_t r, g, b;
            dst[x] = dither.Dither(c.Red, c.Green, c.Blue, r, g, b);
        }
        dither.NextLine();
    }
    writer.Finish();
    if (masked) MakeMask(maskRows, maskBytes);
    bitmap_ = std::move(bmp);
}

bool TGifSubImage::HasMask() {
    if (MaskPending && HasTransparency) {
        FreeBitmap();
        GetBitmap();
    }
    return mask_ != nullptr;
}

void TGifSubImage::FreeMask() {
    mask_.reset();
    maskedSource_.reset();
    MaskPending = true;
}

void TGifSubImage::FreeBitmap() {
    bitmap_.reset();
    maskedSource_.reset();
}

void TGifSubImage::NewBitmap() {
    FreeBitmap();
    bitmap_ = std::make_unique<fw::TBitmap>();
}

// ---- drawing -------------------------------------------------------------------------------

fw::TRect TGifSubImage::ScaleRect(const fw::TRect& r) const {
    const int W = image_ && image_->Width() > 0 ? image_->Width() : Left() + Width();
    const int H = image_ && image_->Height() > 0 ? image_->Height() : Top() + Height();
    if (W <= 0 || H <= 0) return r;
    const int w = r.Right - r.Left, h = r.Bottom - r.Top;
    return fw::Rect(r.Left + fw::MulDiv(Left(), w, W), r.Top + fw::MulDiv(Top(), h, H),
                     r.Left + fw::MulDiv(Left() + Width(), w, W),
                     r.Top + fw::MulDiv(Top() + Height(), h, H));
}

std::vector<fw::TRect> TGifSubImage::TileRects(const fw::TRect& r) const {
    std::vector<fw::TRect> tiles;
    const int W = image_ && image_->Width() > 0 ? image_->Width() : Left() + Width();
    const int H = image_ && image_->Height() > 0 ? image_->Height() : Top() + Height();
    if (W <= 0 || H <= 0) return tiles;
    for (int64_t ty = r.Top; ty + Top() < r.Bottom; ty += H)
        for (int64_t tx = r.Left; tx + Left() < r.Right; tx += W)
            tiles.push_back(fw::Rect(int(tx + Left()), int(ty + Top()), int(tx + Left() + Width()),
                                     int(ty + Top() + Height())));
    return tiles;
}

void TGifSubImage::Draw(fw::TCanvas& canvas, const fw::TRect& rect, bool tile, bool transparent) {
    StretchDraw(canvas, tile ? rect : ScaleRect(rect), tile, transparent);
}

void TGifSubImage::StretchDraw(fw::TCanvas& canvas, const fw::TRect& rect, bool tile,
                               bool transparent) {
    if (transparent && HasTransparency && HasMask()) {
        fw::TBitmap* bmp = GetBitmap();
        if (!bmp || !mask_) return;
        if (!maskedSource_) {
            // The frame with black wherever the mask is set, made once per rendering.
            auto work = std::make_unique<fw::TBitmap>(*bmp);
            work->SetPixelFormat(fw::TPixelFormat::pf32bit);
            for (int y = 0; y < Height(); ++y) {
                const uint8_t* m = mask_->ScanLine(y);
                auto* px = reinterpret_cast<uint32_t*>(work->ScanLine(y));
                for (int x = 0; x < Width(); ++x)
                    if (m[x >> 3] & (0x80 >> (x & 7))) px[x] = 0;
            }
            maskedSource_ = std::move(work);
        }
        if (tile)
            for (const fw::TRect& r : TileRects(rect)) MaskedStretchBlt(canvas, r, *mask_, *maskedSource_);
        else
            MaskedStretchBlt(canvas, rect, *mask_, *maskedSource_);
        return;
    }
    fw::TBitmap* bmp = GetBitmap();
    if (!bmp) return;
    if (tile)
        for (const fw::TRect& r : TileRects(rect)) canvas.StretchDraw(r, *bmp);
    else
        canvas.StretchDraw(rect, *bmp);
}

// ---- conversion ----------------------------------------------------------------------------

bool TGifSubImage::AssignTo(fw::TPersistent& dest) const {
    auto* bmp = dynamic_cast<fw::TBitmap*>(&dest);
    if (!bmp) return TGifItem::AssignTo(dest);
    fw::TBitmap* mine = const_cast<TGifSubImage*>(this)->GetBitmap();
    if (mine)
        bmp->Assign(*mine);
    else
        bmp->Assign(fw::TBitmap());
    return true;
}

void TGifSubImage::ConversionProgress(int row) {
    if (row % 32 == 0)
        Progress(this, TProgressStage::psRunning, int(int64_t(row) * 100 / std::max(Height(), 1)), false,
                 kConverting);
}

void TGifSubImage::Import8(fw::TBitmap& bitmap, bool reduced) {
    int used = 0;
    for (int y = 0; y < Height(); ++y) {
        ConversionProgress(y);
        uint8_t* dst = pixels_.data() + size_t(y) * Width();
        std::memcpy(dst, bitmap.ScanLine(y), size_t(Width()));
        used = std::max<int>(used, *std::max_element(dst, dst + Width()) + 1);
    }
    // The table of a reduction made here is padded to 256 entries (the web cube fills 216 of
    // them): the entries past the highest index in use are left out. A caller's own 8-bit
    // bitmap keeps its whole palette.
    TPalette palette = bitmap.Palette();
    if (reduced && palette.Count() > used) palette.Resize(std::max(used, 1));
    colorMap_.LoadFromPalette(palette);
}

void TGifSubImage::ImportPacked(fw::TBitmap& bitmap, int bits) {
    colorMap_.LoadFromPalette(bitmap.Palette());
    const int perByte = 8 / bits, mask = (1 << bits) - 1;
    for (int y = 0; y < Height(); ++y) {
        ConversionProgress(y);
        const uint8_t* src = bitmap.ScanLine(y);
        uint8_t* dst = pixels_.data() + size_t(y) * Width();
        for (int x = 0; x < Width(); ++x) {
            const int shift = 8 - bits * (x % perByte + 1);
            dst[x] = uint8_t((src[x / perByte] >> shift) & mask);
        }
    }
}

void TGifSubImage::Import24(fw::TBitmap& bitmap) {
    // A ring of the 8 colours seen last saves most table searches on pictures of few colours.
    struct Slot {
        uint32_t Color = 0;
        int Index = -1;
    } ring[8];
    int last = 0;
    colorMap_.Clear();
    for (int y = 0; y < Height(); ++y) {
        ConversionProgress(y);
        const uint8_t* src = bitmap.ScanLine(y);
        uint8_t* dst = pixels_.data() + size_t(y) * Width();
        for (int x = 0; x < Width(); ++x) {
            const uint32_t color = uint32_t(src[x * 3 + 2]) | uint32_t(src[x * 3 + 1]) << 8 |
                                   uint32_t(src[x * 3]) << 16;
            int found = -1;
            for (int k = 0, s = last; k < 8; ++k, s = (s + 7) % 8) {
                if (ring[s].Index < 0) break;
                if (ring[s].Color == color) {
                    found = s;
                    break;
                }
            }
            if (found >= 0) {
                last = found;
            } else {
                last = (last + 1) % 8;
                ring[last] = Slot{color, colorMap_.FindOrAdd(color)};
            }
            dst[x] = uint8_t(ring[last].Index);
        }
    }
}

void TGifSubImage::AssignBitmap(const fw::TBitmap& source) {
    Clear();
    if (source.Empty()) return;
    PlaceFrame(0, 0, source.Width(), source.Height());
    const fw::TPixelFormat pf = source.PixelFormat();
    std::unique_ptr<fw::TBitmap> work;
    bool reduced = false;
    if (pf == fw::TPixelFormat::pf1bit || pf == fw::TPixelFormat::pf4bit || pf == fw::TPixelFormat::pf8bit) {
        work = std::make_unique<fw::TBitmap>(source);
    } else {
        work = ReduceBitmapColors(source, image_ ? image_->ReductionMethod : TColorReduction::rdWebCube,
                                  image_ ? image_->DitherKernel : TDitherMode::dkNearest, TPalette(),
                                  image_ ? image_->QuantizeBits : 8);
        reduced = true;
        // A reduction that cannot be made keeps the true colours (up to 256 of them).
        if (work->Empty()) {
            work = std::make_unique<fw::TBitmap>(source);
            work->SetPixelFormat(fw::TPixelFormat::pf24bit);
        }
    }
    NeedPixels();
    Progress(this, TProgressStage::psStarting, 0, false, kConverting);
    try {
        switch (work->PixelFormat()) {
            case fw::TPixelFormat::pf8bit: Import8(*work, reduced); break;
            case fw::TPixelFormat::pf4bit: ImportPacked(*work, 4); break;
            case fw::TPixelFormat::pf1bit: ImportPacked(*work, 1); break;
            default:
                work->SetPixelFormat(fw::TPixelFormat::pf24bit);
                Import24(*work);
        }
        if (source.Transparent()) {
            // The pixels of the transparent colour make the mask.
            const fw::TColor t = source.TransparentColor() & 0xFFFFFF;
            fw::TBitmap mask(Width(), Height(), fw::TPixelFormat::pf8bit);
            mask.SetPalette(fw::TPalette({{0, 0, 0, 0}, {255, 255, 255, 0}}));
            for (int y = 0; y < Height(); ++y) {
                uint8_t* m = mask.ScanLine(y);
                for (int x = 0; x < Width(); ++x) m[x] = (source.PixelColor(x, y) & 0xFFFFFF) == t ? 1 : 0;
            }
            ImportMask(mask);
        }
    } catch (...) {
        Progress(this, TProgressStage::psEnding, 0, image_ && image_->PaletteModified, kConverting);
        throw;
    }
    FreeBitmap();
    FreeMask();
    Progress(this, TProgressStage::psEnding, 100, image_ && image_->PaletteModified, kConverting);
}

void TGifSubImage::AssignGraphic(const fw::TGraphic& source) {
    Clear();
    if (source.Empty() || source.Width() <= 0 || source.Height() <= 0) return;
    const fw::TRect all = fw::Rect(0, 0, source.Width(), source.Height());
    fw::TBitmap bmp(source.Width(), source.Height(), fw::TPixelFormat::pf24bit);
    source.Draw(bmp.Canvas(), all);
    AssignBitmap(bmp);
    if (auto* icon = dynamic_cast<const fw::TIcon*>(&source)) {
        // The icon's own mask: what it leaves out becomes the frame's transparent colour.
        if (icon->HasTransparency()) ImportMask(icon->Mask());
    } else if (dynamic_cast<const fw::TMetafile*>(&source)) {
        // What the recording left untouched differs between a white and a black background.
        fw::TBitmap white(source.Width(), source.Height(), fw::TPixelFormat::pf24bit);
        fw::TBitmap black(source.Width(), source.Height(), fw::TPixelFormat::pf24bit);
        black.Canvas().Brush().SetColor(fw::clBlack);
        black.Canvas().FillRect(all);
        source.Draw(white.Canvas(), all);
        source.Draw(black.Canvas(), all);
        white.Canvas().SetCopyMode(fw::cmSrcInvert);
        white.Canvas().CopyRect(all, black.Canvas(), all);
        ImportMask(white);
    }
}

void TGifSubImage::ImportMask(const fw::TBitmap& maskBitmap) {
    colorMap_.ReorderByUsage();
    const int n = colorMap_.Count();
    if (n < 1 || n > 255 || IsEmpty()) return;
    const int t = colorMap_.Add(0);
    fw::TBitmap mask(maskBitmap);
    if (mask.PixelFormat() != fw::TPixelFormat::pf8bit) {
        // Any colour but black counts as masked.
        mask.SetPixelFormat(fw::TPixelFormat::pf24bit);
        fw::TBitmap gray(mask.Width(), mask.Height(), fw::TPixelFormat::pf8bit);
        for (int y = 0; y < mask.Height(); ++y) {
            const uint8_t* s = mask.ScanLine(y);
            uint8_t* d = gray.ScanLine(y);
            for (int x = 0; x < mask.Width(); ++x) d[x] = (s[x * 3] | s[x * 3 + 1] | s[x * 3 + 2]) ? 1 : 0;
        }
        mask.Assign(gray);
    }
    int changed = 0;
    const int h = std::min(Height(), mask.Height()), w = std::min(Width(), mask.Width());
    for (int y = 0; y < h; ++y) {
        const uint8_t* m = mask.ScanLine(y);
        uint8_t* px = pixels_.data() + size_t(y) * Width();
        for (int x = 0; x < w; ++x)
            if (m[x] != 0) {
                px[x] = uint8_t(t);
                ++changed;
            }
    }
    if (changed == 0) {
        colorMap_.Delete(t);
        return;
    }
    auto gce = std::make_unique<TGifGraphicControlExtension>(this);
    gce->SetTransparentColorIndex(t);
    gce->SetTransparentFlag(true);
    AddExtension(std::move(gce));
    FreeBitmap();
    FreeMask();
}

}  // namespace image
