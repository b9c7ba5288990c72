// The GIF picture: loading and saving the block model, the version rule, the first-frame
// bitmap and the registration with the framework's pictures.
#include "image/gif_picture.h"

#include <algorithm>

#include "framework/graphics/canvas.h"
#include "framework/graphics/picture.h"

namespace image {

TGifPicture::TGifPicture() : frames_(this), header_(this) { Clear(); }

TGifPicture::~TGifPicture() {
    bitmap_.reset();
    frames_.Clear();
}

void TGifPicture::Clear() {
    DropBitmap();
    frames_.Clear();
    header_.ColorMap().Clear();
    header_.Descriptor().LogicalScreenWidth = 0;
    header_.Descriptor().LogicalScreenHeight = 0;
    header_.PreparePackedFields();
}

void TGifPicture::ReportWarning(fw::TPersistent* sender, uint8_t severity,
                                const std::string& message) {
    if (OnCodecWarning) OnCodecWarning(sender ? sender : this, severity, message);
}

void TGifPicture::Progress(TProgressStage stage, uint8_t percent, bool redraw,
                           const std::string& msg) const {
    if (OnProgress) OnProgress(const_cast<TGifPicture*>(this), stage, percent, redraw, msg);
}

void TGifPicture::LoadFromStream(fw::TStream& stream) {
    Progress(TProgressStage::psStarting, 0, false, gifmsg::Loading);
    Clear();
    budget_.Reset();
    const int64_t start = stream.Position();
    try {
        header_.LoadFromStream(stream);
        frames_.LoadFromStream(stream, this);
        TGifTrailer trailer(this);
        trailer.LoadFromStream(stream);
    } catch (...) {
        stream.SetPosition(start);
        Progress(TProgressStage::psEnding, 0, true, gifmsg::Loading);
        Changed();
        throw;
    }
    Progress(TProgressStage::psEnding, 100, true, gifmsg::Loading);
    Changed();
}

void TGifPicture::SaveToStream(fw::TStream& stream) const {
    // Saving recomputes the packed fields of the descriptors it writes; nothing else changes.
    auto* self = const_cast<TGifPicture*>(this);
    Progress(TProgressStage::psStarting, 0, false, gifmsg::Saving);
    try {
        self->header_.SaveToStream(stream);
        self->frames_.SaveToStream(stream);
        TGifTrailer trailer(self);
        trailer.SaveToStream(stream);
    } catch (...) {
        Progress(TProgressStage::psEnding, 0, true, gifmsg::Saving);
        throw;
    }
    Progress(TProgressStage::psEnding, 100, true, gifmsg::Saving);
}

std::unique_ptr<fw::TGraphic> TGifPicture::Clone() const {
    auto copy = std::make_unique<TGifPicture>();
    copy->Assign(*this);
    return copy;
}

void TGifPicture::Assign(const fw::TPersistent& source) {
    auto* src = dynamic_cast<const TGifPicture*>(&source);
    if (!src) {
        fw::TGraphic::Assign(source);
        return;
    }
    if (src == this) return;
    Clear();
    header_.Assign(src->header_);
    for (int i = 0; i < src->frames_.Count(); ++i) {
        auto* f = new TGifSubImage(this);
        f->Assign(*src->frames_[i]);
        frames_.Add(f);
    }
    CodeMethod = src->CodeMethod;
    ReductionMethod = src->ReductionMethod;
    QuantizeBits = src->QuantizeBits;
    DitherKernel = src->DitherKernel;
    Changed();
}

void TGifPicture::SetWidth(int32_t value) {
    for (int i = 0; i < frames_.Count(); ++i)
        if (frames_[i]->Left() + frames_[i]->Width() > value)
            RaiseGIFError(gifmsg::WidthTooSmall);
    if (value == Width()) return;
    header_.Descriptor().LogicalScreenWidth = uint16_t(std::clamp(value, 0, 0xFFFF));
    DropBitmap();
    Changed();
}

void TGifPicture::SetHeight(int32_t value) {
    for (int i = 0; i < frames_.Count(); ++i)
        if (frames_[i]->Top() + frames_[i]->Height() > value)
            RaiseGIFError(gifmsg::HeightTooSmall);
    if (value == Height()) return;
    header_.Descriptor().LogicalScreenHeight = uint16_t(std::clamp(value, 0, 0xFFFF));
    DropBitmap();
    Changed();
}

int TGifPicture::AddFrame(TGifSubImage* frame) {
    const int index = frames_.Add(frame);
    DropBitmap();
    Changed();
    return index;
}

void TGifPicture::DropBitmap() { bitmap_.reset(); }

fw::TBitmap* TGifPicture::GetBitmap() {
    if (Empty()) return nullptr;
    if (bitmap_) return bitmap_.get();
    const int w = std::max(Width(), 1), h = std::max(Height(), 1);
    auto bmp = std::make_unique<fw::TBitmap>(w, h, fw::TPixelFormat::pf24bit);
    for (int y = 0; y < h; ++y) std::fill_n(bmp->ScanLine(y), w * 3, uint8_t(255));
    TGifSubImage* f = frames_[0];
    if (!f->IsEmpty() && f->EffectiveColorMap().Count() > 0) {
        TGifColorMap& map = f->EffectiveColorMap();
        uint8_t bgr[256][3];
        bool outOfRange = false;
        for (int i = 0; i < 256; ++i) {
            const TGifColor c = map.Entry(i < map.Count() ? i : 0);
            bgr[i][0] = c.Blue;
            bgr[i][1] = c.Green;
            bgr[i][2] = c.Red;
        }
        for (int y = 0; y < f->Height() && f->Top() + y < h; ++y) {
            const uint8_t* src = f->Data() + int64_t(y) * f->Width();
            uint8_t* dst = bmp->ScanLine(f->Top() + y);
            for (int x = 0; x < f->Width() && f->Left() + x < w; ++x) {
                if (src[x] >= map.Count()) outOfRange = true;
                std::copy_n(bgr[src[x]], 3, dst + (f->Left() + x) * 3);
            }
        }
        if (outOfRange) ReportWarning(f, 1, gifmsg::InvalidColorIndex);
    }
    bitmap_ = std::move(bmp);
    return bitmap_.get();
}

void TGifPicture::Draw(fw::TCanvas& canvas, const fw::TRect& rect) const {
    fw::TBitmap* bmp = const_cast<TGifPicture*>(this)->GetBitmap();
    if (bmp) canvas.StretchDraw(rect, *bmp);
}

TGifFormatVersion TGifPicture::RequiredVersion() const {
    if (frames_.Count() == 0) return TGifFormatVersion::gvUnknown;
    TGifFormatVersion v = header_.RequiredVersion();
    for (int i = 0; i < frames_.Count() && v != TGifFormatVersion::gv89a; ++i)
        v = std::max(v, frames_[i]->RequiredVersion());
    return v;
}

int TGifPicture::ColorResolutionBits() const {
    int r = header_.ColorMap().TableBits() - 1;
    for (int i = 0; i < frames_.Count(); ++i)
        r = std::max(r, frames_[i]->ColorMap().TableBits() - 1);
    return r;
}

int TGifPicture::MaxBitsPerPixel() const {
    int r = header_.ColorMap().TableBits();
    for (int i = 0; i < frames_.Count(); ++i) r = std::max(r, frames_[i]->ColorMap().TableBits());
    return r;
}

void RegisterGifPicture() {
    fw::TPicture::RegisterFileFormat("gif", "GIF Image",
                                     [] { return std::make_unique<TGifPicture>(); });
}

namespace {
// The unit registers itself when the program starts; RegisterGifPicture may be called again.
const bool registered = (RegisterGifPicture(), true);
}  // namespace

}  // namespace image
