// The GIF picture: loading and saving the block model, the version rule, the first-frame
// bitmap and the registration with the framework's pictures.
#include "image/gif_picture.h"

#include <algorithm>

#include "framework/graphics/canvas.h"
#include "framework/graphics/picture.h"
#include "framework/widgets/clipboard.h"
#include "image/color_reduction.h"
#include "image/gif_painter.h"

namespace image {

bool PaletteDisplay = false;

uint32_t CF_GIF() {
    static const uint32_t format = fw::RegisterClipboardFormat("GIF Image");
    return format;
}

TGifPicture::TGifPicture() : frames_(this), header_(this) { Clear(); }

TGifPicture::~TGifPicture() {
    StopPainters();
    // A painter still on the call stack (the picture freed from its own event) forgets us.
    for (auto& p : painters_) p->DetachFromImage();
    Clear();
    bitmap_.reset();
    frames_.Clear();
}

void TGifPicture::Clear() {
    StopPainters();
    DropBitmap();
    frames_.Clear();
    header_.ColorMap().Clear();
    header_.Descriptor().LogicalScreenWidth = 0;
    header_.Descriptor().LogicalScreenHeight = 0;
    header_.PreparePackedFields();
    SetPalette(TPalette());
}

void TGifPicture::ReportWarning(fw::TPersistent* sender, uint8_t severity,
                                const std::string& message) {
    if (OnCodecWarning) OnCodecWarning(sender ? sender : this, severity, message);
}

void TGifPicture::Progress(TProgressStage stage, uint8_t percent, bool redraw,
                           const std::string& msg, fw::TPersistent* sender) const {
    if (OnProgress)
        OnProgress(sender ? sender : const_cast<TGifPicture*>(this), stage, percent, redraw, msg);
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
    // Assign keeps the receiver's encoding settings; a clone takes them all.
    copy->CodeMethod = CodeMethod;
    copy->QuantizeBits = QuantizeBits;
    copy->PlaybackSpeed = PlaybackSpeed;
    return copy;
}

void TGifPicture::Assign(const fw::TPersistent& source) {
    if (&source == this) return;
    if (auto* src = dynamic_cast<const TGifPicture*>(&source)) {
        Clear();
        // The copy reports through the source's handlers, which are cleared afterwards.
        OnProgress = src->OnProgress;
        OnCodecWarning = src->OnCodecWarning;
        struct ClearHandlers {
            TGifPicture* p;
            ~ClearHandlers() {
                p->OnProgress = nullptr;
                p->OnCodecWarning = nullptr;
            }
        } clear{this};
        Progress(TProgressStage::psStarting, 0, false, gifmsg::Copying);
        try {
            header_.Assign(src->header_);
            PainterPriority = src->PainterPriority;
            BackdropColor = src->BackdropColor;
            PaintOptions = src->PaintOptions;
            ReductionMethod = src->ReductionMethod;
            DitherKernel = src->DitherKernel;
            const int n = src->frames_.Count();
            for (int i = 0; i < n; ++i) {
                auto f = std::make_unique<TGifSubImage>(this);
                f->Assign(*src->frames_[i]);
                AddFrame(f.release());
                Progress(TProgressStage::psRunning, uint8_t((i + 1) * 100 / n), false, gifmsg::Copying);
            }
        } catch (...) {
            Progress(TProgressStage::psEnding, 0, true, gifmsg::Copying);
            throw;
        }
        Progress(TProgressStage::psEnding, 100, true, gifmsg::Copying);
        return;
    }
    if (dynamic_cast<const fw::TGraphic*>(&source) || dynamic_cast<const fw::TPicture*>(&source)) {
        Clear();
        AddFrame(source);
        return;
    }
    fw::TGraphic::Assign(source);
}

bool TGifPicture::AssignTo(fw::TPersistent& dest) const {
    auto* bmp = dynamic_cast<fw::TBitmap*>(&dest);
    if (!bmp) return fw::TGraphic::AssignTo(dest);
    fw::TBitmap* mine = const_cast<TGifPicture*>(this)->GetBitmap();
    if (mine)
        bmp->Assign(*mine);
    else
        bmp->Assign(fw::TBitmap());
    return true;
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
    StopPainters();
    const int index = frames_.Add(frame);
    DropBitmap();
    Changed();
    return index;
}

int TGifPicture::AddFrame(const fw::TPersistent& source) {
    if (auto* f = dynamic_cast<const TGifSubImage*>(&source)) {
        auto copy = std::make_unique<TGifSubImage>(this);
        copy->Assign(*f);
        return AddFrame(copy.release());
    }
    if (!dynamic_cast<const fw::TGraphic*>(&source) && !dynamic_cast<const fw::TPicture*>(&source))
        RaiseGIFError(gifmsg::ObjectNotSupported);
    auto frame = std::make_unique<TGifSubImage>(this);
    frame->Assign(source);
    return AddFrame(frame.release());
}

void TGifPicture::DropBitmap() {
    if (currentPainter_) currentPainter_->Stop();
    bitmap_.reset();
}

fw::TBitmap* TGifPicture::NewCachedBitmap() {
    bitmap_ = std::make_unique<fw::TBitmap>();
    bitmap_->OnChange = [this](fw::TPersistent*) { Changed(); };
    return bitmap_.get();
}

fw::TBitmap* TGifPicture::GetBitmap() {
    if (Empty()) return nullptr;
    if (bitmap_) return bitmap_.get();
    TGifSubImage* first = frames_[0];
    fw::TBitmap* bmp = NewCachedBitmap();
    if (first->Width() == Width() && first->Height() == Height() && first->GetBitmap()) {
        bmp->Assign(*first->GetBitmap());
        return bmp;
    }
    bmp->SetPixelFormat(fw::TPixelFormat::pf32bit);
    bmp->SetSize(std::max(Width(), 1), std::max(Height(), 1));
    first->Draw(bmp->Canvas(), fw::Rect(0, 0, bmp->Width(), bmp->Height()), false, false);
    return bmp;
}

fw::TBitmap* TGifPicture::EmptyBitmap() {
    if (bitmap_) return bitmap_.get();
    fw::TBitmap* bmp = NewCachedBitmap();
    bmp->SetPixelFormat(fw::TPixelFormat::pf32bit);
    bmp->SetSize(std::max(Width(), 1), std::max(Height(), 1));
    return bmp;
}

TPalette TGifPicture::GetPalette() {
    if (inPalette_) RaiseGIFError(gifmsg::NoColorTable);
    inPalette_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inPalette_};
    if (bitmap_ && !bitmap_->Palette().Empty()) return bitmap_->Palette();
    if (!palette_.Empty()) return palette_;
    if (UsesWebPalette()) return palette_ = CreateWebPalette();
    if (header_.ColorMap().Count() > 0) return palette_ = header_.ColorMap().MakePalette();
    if (frames_.Count() > 0) return frames_[0]->GetPalette();
    return TPalette();
}

void TGifPicture::SetPalette(const TPalette& palette) {
    if (palette == palette_) return;
    palette_ = palette;
    if (bitmap_ && bitmap_->Palette() != palette) {
        DropBitmap();
        PaletteModified = true;
        Changed();
    }
}

// ---- clipboard -------------------------------------------------------------------------------

void TGifPicture::SaveToClipboardFormat(uint32_t& format, std::string& data, TPalette& palette) const {
    if (Empty()) return;
    fw::TBitmap* bmp = const_cast<TGifPicture*>(this)->GetBitmap();
    fw::TMemoryStream bm;
    bmp->SaveToStream(bm);
    format = fw::CF_BITMAP;
    data = bm.DataString();
    palette = bmp->Palette();
    fw::TMemoryStream gif;
    SaveToStream(gif);
    fw::Clipboard().SetFormatData(CF_GIF(), gif.DataString());
}

void TGifPicture::LoadFromClipboardFormat(uint32_t format, const std::string* data,
                                          const TPalette& palette) {
    if (format == CF_GIF()) {
        const std::string bytes = data ? *data : fw::Clipboard().GetFormatData(format);
        if (bytes.empty()) RaiseGIFError(gifmsg::UnsupportedClipboardFormat);
        fw::TMemoryStream m(bytes);
        LoadFromStream(m);
        return;
    }
    if (format != fw::CF_BITMAP) RaiseGIFError(gifmsg::UnsupportedClipboardFormat);
    fw::TBitmap bmp;
    if (data) {
        fw::TMemoryStream m(*data);
        bmp.LoadFromStream(m);
    } else if (!fw::Clipboard().GetBitmap(bmp)) {
        RaiseGIFError(gifmsg::UnsupportedClipboardFormat);
    }
    if (!palette.Empty() && bmp.PixelFormat() == fw::TPixelFormat::pf8bit) bmp.SetPalette(palette);
    Assign(bmp);
}

void TGifPicture::CopyToClipboard() const {
    if (Empty()) return;
    fw::TClipboard& clip = fw::Clipboard();
    clip.Open();
    try {
        uint32_t format = 0;
        std::string data;
        TPalette palette;
        SaveToClipboardFormat(format, data, palette);
        clip.Assign(*const_cast<TGifPicture*>(this)->GetBitmap());
    } catch (...) {
        clip.Close();
        throw;
    }
    clip.Close();
}

void TGifPicture::PasteFromClipboard() {
    if (fw::Clipboard().HasFormat(CF_GIF()))
        LoadFromClipboardFormat(CF_GIF(), nullptr, TPalette());
    else
        LoadFromClipboardFormat(fw::CF_BITMAP, nullptr, TPalette());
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
    fw::TPicture::RegisterClipboardFormat(CF_GIF(), [] { return std::make_unique<TGifPicture>(); });
}

namespace {
// The unit registers itself when the program starts; RegisterGifPicture may be called again.
const bool registered = (RegisterGifPicture(), true);
}  // namespace

}  // namespace image
