// The GIF picture: loading and saving the block model, the version rule and the settings.
#include "image/gif_picture.h"

#include <algorithm>

namespace image {

TGifPicture::TGifPicture() : frames_(this), header_(this) { Clear(); }

TGifPicture::~TGifPicture() { frames_.Clear(); }

void TGifPicture::Clear() {
    frames_.Clear();
    header_.ColorMap().Clear();
    header_.Descriptor().LogicalScreenWidth = 0;
    header_.Descriptor().LogicalScreenHeight = 0;
    header_.PreparePackedFields();
    SetPalette(0);
}

void TGifPicture::ReportWarning(fw::TPersistent* sender, uint8_t severity,
                                const std::string& message) {
    if (OnCodecWarning) OnCodecWarning(sender ? sender : this, severity, message);
}

void TGifPicture::Progress(TProgressStage stage, uint8_t percent, bool redraw,
                           const std::string& msg) {
    if (OnProgress) OnProgress(this, stage, percent, redraw, msg);
}

void TGifPicture::LoadFromStream(fw::TStream& stream) {
    Progress(TProgressStage::psStarting, 0, false, gifmsg::Loading);
    Clear();
    const int64_t start = stream.Position();
    try {
        header_.LoadFromStream(stream);
        frames_.LoadFromStream(stream, this);
        TGifTrailer trailer(this);
        trailer.LoadFromStream(stream);
    } catch (...) {
        stream.SetPosition(start);
        Progress(TProgressStage::psEnding, 0, true, gifmsg::Loading);
        throw;
    }
    Progress(TProgressStage::psEnding, 100, true, gifmsg::Loading);
}

void TGifPicture::SaveToStream(fw::TStream& stream) {
    Progress(TProgressStage::psStarting, 0, false, gifmsg::Saving);
    try {
        header_.SaveToStream(stream);
        frames_.SaveToStream(stream);
        TGifTrailer trailer(this);
        trailer.SaveToStream(stream);
    } catch (...) {
        Progress(TProgressStage::psEnding, 0, true, gifmsg::Saving);
        throw;
    }
    Progress(TProgressStage::psEnding, 100, true, gifmsg::Saving);
}

void TGifPicture::LoadFromFile(const std::string& fileName) {
    fw::TFileStream s(fileName, fw::fmOpenRead);
    LoadFromStream(s);
}

void TGifPicture::SaveToFile(const std::string& fileName) {
    fw::TMemoryStream m;
    SaveToStream(m);
    m.SaveToFile(fileName);
}

void TGifPicture::SetWidth(int value) {
    for (int i = 0; i < frames_.Count(); ++i)
        if (frames_[i]->Left() + frames_[i]->Width() > value)
            RaiseGIFError(gifmsg::WidthTooSmall);
    if (value == GetWidth()) return;
    header_.Descriptor().LogicalScreenWidth = uint16_t(std::clamp(value, 0, 0xFFFF));
}

void TGifPicture::SetHeight(int value) {
    for (int i = 0; i < frames_.Count(); ++i)
        if (frames_[i]->Top() + frames_[i]->Height() > value)
            RaiseGIFError(gifmsg::HeightTooSmall);
    if (value == GetHeight()) return;
    header_.Descriptor().LogicalScreenHeight = uint16_t(std::clamp(value, 0, 0xFFFF));
}

int TGifPicture::AddFrame(TGifSubImage* frame) { return frames_.Add(frame); }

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

}  // namespace image
