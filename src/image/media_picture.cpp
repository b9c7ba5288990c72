// The multimedia picture control: loading a media name by its file type, painting the picture
// in its modes with the text overlay, the scrolling message and credits, the media player
// link and the clipboard.
#include "image/media_picture.h"

#include <cmath>

#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/graphics/bitmap.h"
#include "framework/widgets/clipboard.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/timers.h"
#include "image/image_library.h"

namespace image {

namespace {

constexpr uintptr_t kMediaTimer = 1;

void Inform(const std::string& text) { fw::MessageDlg(text, fw::TMsgDlgType::mtInformation, fw::mbOKOnly); }

}  // namespace

fw::TRect StretchRatioRect(const fw::TRect& cr, int bw, int bh) {
    const int cw = cr.Right - cr.Left, ch = cr.Bottom - cr.Top;
    if (bw <= 0 || bh <= 0) return cr;
    const double rw = double(cw) / bw, rh = double(ch) / bh;
    // The control passes (left, top, width, height) computed this way to its stretch.
    if (rw > rh) {
        const int left = cr.Left + int(std::nearbyint((cw - bw * rh) / 2));
        const int width = int(std::nearbyint(cr.Right - (cw - bw * rh)));
        return fw::Rect(left, cr.Top, left + width, cr.Top + cr.Bottom);
    }
    const int top = cr.Top + int(std::nearbyint((ch - bh * rw) / 2));
    const int height = int(std::nearbyint(cr.Bottom - (ch - bh * rw)));
    return fw::Rect(cr.Left, top, cr.Left + cr.Right, top + height);
}

TMediaPicture::TMediaPicture(fw::TComponent* AOwner) : fw::TCustomControl(AOwner), picture_(std::make_unique<fw::TPicture>()) {
    picture_->OnChange = [this](fw::TPersistent*) { PictureChanged(); };
    SetBounds(Left(), Top(), 105, 105);
    SetColor(fw::clBtnFace);
    backBrushColor_ = Canvas().Brush().Color();
    scrollBitmap_ = std::make_unique<fw::TBitmap>();
    TakeClickFocusOnlyAsTabStop();
}

void TMediaPicture::DoEnter() {
    Invalidate();
    fw::TCustomControl::DoEnter();
}

void TMediaPicture::DoExit() {
    Invalidate();
    fw::TCustomControl::DoExit();
}

TMediaPicture::~TMediaPicture() {
    picture_->OnChange = nullptr;
    if (mediaPlayer_) mediaPlayer_->RemoveFreeNotification(this);
}

void TMediaPicture::SetMediaPlayer(TMIMediaPlayer* player) {
    if (mediaPlayer_ == player) return;
    if (mediaPlayer_) mediaPlayer_->RemoveFreeNotification(this);
    mediaPlayer_ = player;
    if (mediaPlayer_) mediaPlayer_->FreeNotification(this);
}

void TMediaPicture::Notification(fw::TComponent* component, fw::TOperation operation) {
    fw::TCustomControl::Notification(component, operation);
    if (operation == fw::TOperation::opRemove && component == mediaPlayer_) mediaPlayer_ = nullptr;
}

// ---- properties ------------------------------------------------------------------------------

void TMediaPicture::SetBorderStyle(fw::TBorderStyle v) {
    if (v == borderStyle_) return;
    borderStyle_ = v;
    Invalidate();
}

fw::TRect TMediaPicture::ClientRect() const {
    const fw::TRect whole = fw::TCustomControl::ClientRect();
    const int b = BorderWidth();
    return fw::Rect(0, 0, std::max(0, whole.Width() - 2 * b), std::max(0, whole.Height() - 2 * b));
}

fw::TPalette TMediaPicture::GetPalette() const {
    if (!PicLibPalette)
        if (auto* b = dynamic_cast<fw::TBitmap*>(picture_->Graphic())) return b->Palette();
    return fw::TPalette();
}

void TMediaPicture::SetAutoSize(bool v) {
    autoSize_ = v;
    PictureChanged();
}
void TMediaPicture::SetStretch(bool v) {
    if (v == stretch_) return;
    stretch_ = v;
    if (v) stretchRatio_ = false;
    Invalidate();
}
void TMediaPicture::SetStretchRatio(bool v) {
    if (v == stretchRatio_) return;
    stretchRatio_ = v;
    if (v) stretch_ = false;
    Invalidate();
}
void TMediaPicture::SetCenter(bool v) {
    if (v == center_) return;
    center_ = v;
    Invalidate();
}
void TMediaPicture::SetText(const std::string& v) {
    if (v == text_) return;
    text_ = v;
    Invalidate();
}
void TMediaPicture::SetTextShadow(bool v) {
    if (v == textShadow_) return;
    textShadow_ = v;
    Invalidate();
}
void TMediaPicture::SetTextLeft(int v) {
    if (v == textLeft_) return;
    textLeft_ = v;
    Invalidate();
}
void TMediaPicture::SetTextTop(int v) {
    if (v == textTop_) return;
    textTop_ = v;
    Invalidate();
}
void TMediaPicture::SetTextRotate(int v) {
    if (v == textRotate_) return;
    textRotate_ = v;
    Invalidate();
}
void TMediaPicture::SetTextTransParent(bool v) {
    if (v == textTransparent_) return;
    textTransparent_ = v;
    Invalidate();
}

void TMediaPicture::PictureChanged() {
    if (autoSize_ && picture_->Width() > 0 && picture_->Height() > 0)
        SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
    Invalidate();
}

// ---- loading ---------------------------------------------------------------------------------

std::string TMediaPicture::MediaName() { return LoadMediaName(mediaName_); }

void TMediaPicture::SetMediaName(const std::string& name) {
    mediaName_ = name;
    LoadMediaName(name);
}

int TMediaPicture::ReaderBits() const {
    switch (ImageReadRes) {
        case TLoadResolution::lColorVga: return 0;
        case TLoadResolution::lMonoChrome: return 1;
        case TLoadResolution::lColor16: return 4;
        case TLoadResolution::lColor256: return 8;
        case TLoadResolution::lColorTrue: return 24;
        default: return ScreenColorDepth(24);  // our screens are true colour
    }
}

std::string TMediaPicture::LoadMediaName(const std::string& name) {
    if (mediaPlayer_) mediaPlayer_->Close();
    videoFrame_.reset();
    const std::string ext = fw::UpperCase(fw::ExtractFileExt(name));
    if (ext != ".RES" && !fw::FileExists(name)) {
        picture_->SetGraphic(nullptr);
        lastMediaName_ = "file not found";
        return lastMediaName_;
    }
    const int bits = ReaderBits();
    auto hidePlayer = [this] {
        if (AutoHideMediaPlayer && mediaPlayer_) mediaPlayer_->SetVisible(false);
    };
    if (ext == ".WMF" || ext == ".ICO") {
        hidePlayer();
        fw::KillTimer(Handle(), kMediaTimer);
        StopScrolling();
        try {
            picture_->LoadFromFile(name);
        } catch (const std::exception&) {
            picture_->SetGraphic(nullptr);
        }
        lastMediaName_ = "Non TIF, JPeg, BMP, GIF, PNG or PCX Image";
        ReadImageInfo(name);
        return lastMediaName_;
    }
    const std::string e = ext.empty() ? "" : ext.substr(1);
    if (e == "MID" || e == "RMI" || e == "AVI" || e == "MOV" || e == "WAV") {
        if (!IsMediaExtensionRegistered(e)) return "";
        StopScrolling();
        if (mediaPlayer_) {
            try {
                mediaPlayer_->Close();
                mediaPlayer_->SetVisible(true);
                mediaPlayer_->SetFileName(name);
                mediaPlayer_->Open();
                mediaPlayer_->SetDisplay(this);
                mediaPlayer_->SetDisplayRect(fw::Rect(0, 0, Width(), Height()));
                if (AutoPlayMultiMedia) mediaPlayer_->Play();
                fw::SetTimer(Handle(), kMediaTimer, 500);
            } catch (const std::exception& ex) {
                Inform(ex.what());
            }
        }
    } else if (ext == ".SCM" || ext == ".CMS") {
        hidePlayer();
        try {
            StopScrolling();
            if (ext == ".SCM")
                StartScrollMessage(name);
            else
                StartCredits(name);
            fw::KillTimer(Handle(), kMediaTimer);
            ReadImageInfo(name);
        } catch (const std::exception&) {
            picture_->SetGraphic(nullptr);
        }
    } else if (ext == ".BMP" || ext == ".RES" || ext == ".PNG" || ext == ".GIF" || ext == ".TIF" ||
               ext == ".PCX" || ext == ".JPG") {
        hidePlayer();
        try {
            fw::KillTimer(Handle(), kMediaTimer);
            StopScrolling();
            fw::TBitmap bmp;
            bool ok;
            const char* failure;
            if (ext == ".BMP") ok = ReadBmpFile(name, bits, ImageDither, bmp), failure = "Reading bmp file failed";
            else if (ext == ".RES") ok = ReadDibResource("", ResourceNameOf(name), bmp), failure = "Reading resource file failed";
            else if (ext == ".PNG") ok = ReadPngFile(name, bits, ImageDither, bmp), failure = "Reading png file failed";
            else if (ext == ".GIF") ok = ReadGifFile(name, bits, ImageDither, bmp), failure = "Reading gif file failed";
            else if (ext == ".PCX") ok = ReadPcxFile(name, bits, ImageDither, bmp), failure = "Reading pcx file failed";
            else if (ext == ".JPG") ok = ReadJpegFile(name, bits, ImageDither, bmp), failure = "Reading jpg file failed";
            else ok = ReadTifFile(name, bits, ImageDither, bmp), failure = "Reading tif file failed";
            if (!ok) Inform(failure);
            // After a failure the picture holds what the reader left (an empty bitmap as a
            // rule), and the file is described as after any load.
            picture_->SetGraphic(&bmp);
            ReadImageInfo(name);
        } catch (const std::exception&) {
            picture_->SetGraphic(nullptr);
        }
    } else {
        return lastMediaName_ = fw::UpperCase(name);
    }
    lastMediaName_ = fw::UpperCase(name);
    return lastMediaName_;
}

bool TMediaPicture::ReadImageInfo(const std::string& fileName) {
    const std::string ext = fw::UpperCase(fw::ExtractFileExt(fileName)).substr(0, 4);
    info_ = TMediaImageInfo();
    if (ext == ".RES") {
        info_.Kind = "RES";
        info_.Width = int16_t(picture_->Width());
        info_.Height = int16_t(picture_->Height());
        info_.Type = "BMP";
        if (picture_->Graphic()) {
            fw::TMemoryStream m;
            picture_->Graphic()->SaveToStream(m);
            info_.Size = int32_t(std::max<int64_t>(m.Size() - 14, 0));
        }
        return true;
    }
    if (ext == ".WMF" || ext == ".ICO" || ext == ".SCM" || ext == ".CMS") {
        if (!fw::FileExists(fileName)) {
            info_ = {"ERR", -1, -1, -1, -1, -1, "ERR", -1};
            return false;
        }
        info_.Kind = ext.substr(1);
        info_.Width = int16_t(picture_->Width());
        info_.Height = int16_t(picture_->Height());
        info_.Type = info_.Kind;
        info_.Size = int32_t(fw::FileSize(fileName));
        return true;
    }
    const bool ok = image::ReadImageFileInfo(fileName, info_.Kind, info_.Width, info_.Height, info_.Info1,
                                             info_.Info2, info_.Info3, info_.Type);
    info_.Size = int32_t(fw::FileSize(fileName));
    return ok;
}

// ---- JPEG --------------------------------------------------------------------------------------

void TMediaPicture::SaveToJpegFile(const std::string& fileName) {
    if (!fileName.empty()) DefSaveFilename = fileName;
    const int bits =
        ImageWriteRes == TSaveResolution::sMonoChrome || ImageWriteRes == TSaveResolution::sJpegGray ? 1 : 24;
    try {
        fw::TBitmap bmp;
        if (fw::TGraphic* g = picture_->Graphic()) {
            if (auto* b = dynamic_cast<fw::TBitmap*>(g))
                bmp.Assign(*b);
            else
                bmp.Assign(*g);
        }
        if (!image::WriteJpegFile(DefSaveFilename, jpegQuality_, jpegSmooth_, bits, bmp))
            Inform("Writing jpg file failed");
    } catch (...) {
        // The caller always continues; the write reported what it could.
    }
}

// ---- painting ----------------------------------------------------------------------------------

// Moves the canvas origin inside the border and clips drawing to the client area, so that the
// picture, the overlay and the scrolling texts never cover the frame.
class TMediaPicture::TClientDrawing {
public:
    explicit TClientDrawing(TMediaPicture& control) : canvas_(control.Canvas()), origin_(canvas_.Origin()) {
        hadClip_ = canvas_.HasClipRegion();
        if (hadClip_) clip_ = canvas_.ClipRegion();
        const int b = control.BorderWidth();
        if (b == 0) return;
        canvas_.SetOrigin(origin_.X + b, origin_.Y + b);
        canvas_.IntersectClipRect(control.ClientRect());
    }
    ~TClientDrawing() {
        canvas_.SetOrigin(origin_.X, origin_.Y);
        canvas_.SelectClipRegion(hadClip_ ? &clip_ : nullptr);
    }
    TClientDrawing(const TClientDrawing&) = delete;
    TClientDrawing& operator=(const TClientDrawing&) = delete;

private:
    fw::TCanvas& canvas_;
    fw::TPoint origin_;
    fw::TRegion clip_;
    bool hadClip_ = false;
};

void TMediaPicture::PaintThroughGraphic() {
    fw::TGraphic* g = picture_->Graphic();
    if (g) {
        const int cw = ClientWidth(), ch = ClientHeight();
        fw::TRect r = fw::Rect(0, 0, g->Width(), g->Height());
        if (stretch_)
            r = ClientRect();
        else if (center_)
            r = fw::Rect((cw - g->Width()) / 2, (ch - g->Height()) / 2, (cw - g->Width()) / 2 + g->Width(),
                          (ch - g->Height()) / 2 + g->Height());
        Canvas().StretchDraw(r, *g);
    }
    if (!text_.empty()) DrawTextOverlay();
    if (OnPaint) OnPaint(this);
}

void TMediaPicture::ShowVideoFrame(const fw::TBitmap& frame, const fw::TRect& rect) {
    videoFrame_ = std::make_unique<fw::TBitmap>(frame);
    videoRect_ = rect;
    Invalidate();
}

void TMediaPicture::Paint() {
    if (BorderWidth() > 0) {
        fw::TRect frame = fw::Rect(0, 0, Width(), Height());
        fw::Frame3D(Canvas(), frame, fw::clWindowFrame, fw::clWindowFrame, BorderWidth());
    }
    TClientDrawing client(*this);
    PaintClient();
}

void TMediaPicture::PaintClient() {
    fw::TCanvas& c = Canvas();
    c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    c.Brush().SetColor(Color());
    c.FillRect(ClientRect());
    if (videoFrame_) c.StretchDraw(videoRect_, *videoFrame_);
    if (info_.Kind == "ICO" || info_.Kind == "WMF" || !PicLibPalette) {
        PaintThroughGraphic();
        return;
    }
    c.Brush().SetColor(scrolling_ || crediting_ ? Color() : backBrushColor_);
    if (fw::TGraphic* g = picture_->Graphic()) {
        const int bw = g->Width(), bh = g->Height();
        const fw::TRect cr = ClientRect();
        fw::TRect r;
        if (stretchRatio_)
            r = StretchRatioRect(cr, bw, bh);
        else if (stretch_)
            r = cr;
        else if (center_)
            r = fw::Rect((cr.Right - cr.Left - bw) / 2, (cr.Bottom - cr.Top - bh) / 2,
                          (cr.Right - cr.Left - bw) / 2 + bw, (cr.Bottom - cr.Top - bh) / 2 + bh);
        else
            r = fw::Rect(0, 0, bw, bh);
        c.StretchDraw(r, *g);
    }
    if (!text_.empty()) DrawTextOverlay();
    if (OnPaint) OnPaint(this);
}

void TMediaPicture::DrawTextOverlay() {
    fw::TCanvas& c = Canvas();
    const fw::TFont saved(c.Font());
    const fw::TBrushStyle savedBrush = c.Brush().Style();
    c.Font().Assign(*Font());
    c.Font().SetOrientation(textRotate_ * 10);
    if (textTransparent_) c.Brush().SetStyle(fw::TBrushStyle::bsClear);
    if (textShadow_) {
        const fw::TColor color = c.Font().Color();
        c.Font().SetColor(TextShadowColor);
        c.TextOut(textLeft_ + 2, textTop_ + 2, text_);
        c.Font().SetColor(color);
    }
    c.TextOut(textLeft_, textTop_, text_);
    c.Font().Assign(saved);
    c.Brush().SetStyle(savedBrush);
}

// ---- scrolling texts ---------------------------------------------------------------------------

void TMediaPicture::StartScrollMessage(const std::string& fileName) {
    picture_->SetGraphic(nullptr);
    areaWidth_ = ClientWidth();
    areaHeight_ = ClientHeight();
    ReadScrollMessageFile(fileName, scrollFont_, scrollSpeed_, scrollMessage_, scrollBackColor_);
    fw::TBitmap measure(1, 1);
    measure.Canvas().Font().Assign(scrollFont_);
    const fw::TSize size = measure.Canvas().TextExtent(scrollMessage_);
    scrollTextWidth_ = size.cx;
    scrollX_ = areaWidth_;
    scrollRight_ = areaWidth_ + size.cx;
    scrollY_ = (areaHeight_ - size.cy) / 2;
    scrollBitmap_ = std::make_unique<fw::TBitmap>(std::max(size.cx, 1), std::max(size.cy, 1), fw::TPixelFormat::pf32bit);
    fw::TCanvas& bc = scrollBitmap_->Canvas();
    bc.Brush().SetColor(scrollBackColor_);
    bc.FillRect(fw::Rect(0, 0, scrollBitmap_->Width(), scrollBitmap_->Height()));
    bc.Font().Assign(scrollFont_);
    bc.TextOut(0, 0, scrollMessage_);
    savedColor_ = Color();
    SetColor(scrollBackColor_);
    scrolling_ = true;
}

void TMediaPicture::StartCredits(const std::string& fileName) {
    picture_->SetGraphic(nullptr);
    ReadCreditsFile(fileName, scrollFont_, scrollSpeed_, creditLines_, scrollBackColor_);
    creditIndex_ = 0;
    if (creditLines_.Count() > 0) PrepareCreditLine();
}

void TMediaPicture::PrepareCreditLine() {
    if (creditLines_.Count() <= creditIndex_) creditIndex_ = 0;
    scrollMessage_ = creditLines_.Get(creditIndex_);
    if (scrollMessage_.empty()) return;
    if (scrollMessage_[0] != ' ') scrollMessage_ = "  " + scrollMessage_;
    if (scrollMessage_.back() != ' ') scrollMessage_ += ' ';
    areaWidth_ = ClientWidth();
    areaHeight_ = ClientHeight();
    fw::TBitmap measure(1, 1);
    measure.Canvas().Font().Assign(scrollFont_);
    const fw::TSize size = measure.Canvas().TextExtent(scrollMessage_);
    int w = size.cx;
    // Widened by one average character; a line of blanks and one character cannot divide by 0.
    const int chars = int(scrollMessage_.size()) - 2;
    if (chars > 0) w += w / chars;
    lineHeight_ = size.cy;
    scrollTextWidth_ = w;
    scrollX_ = (areaWidth_ - w) / 2;
    scrollY_ = areaHeight_;
    scrollBottom_ = scrollY_ + size.cy;
    scrollBitmap_ = std::make_unique<fw::TBitmap>(std::max(w, 1), std::max(size.cy + 5, 1), fw::TPixelFormat::pf32bit);
    if (!crediting_) savedColor_ = Color();
    SetColor(scrollBackColor_);
    TClientDrawing client(*this);
    Canvas().Brush().SetStyle(fw::TBrushStyle::bsSolid);
    Canvas().Brush().SetColor(scrollBackColor_);
    Canvas().FillRect(ClientRect());
    fw::TCanvas& bc = scrollBitmap_->Canvas();
    bc.Brush().SetColor(scrollBackColor_);
    bc.Pen().SetColor(scrollBackColor_);
    bc.FillRect(fw::Rect(0, 0, scrollBitmap_->Width(), scrollBitmap_->Height()));
    bc.Font().Assign(scrollFont_);
    bc.TextOut(0, 0, scrollMessage_);
    crediting_ = true;
}

void TMediaPicture::StopScrolling() {
    fw::KillTimer(Handle(), kMediaTimer);
    if (scrolling_ || crediting_) SetColor(savedColor_);
    scrolling_ = crediting_ = false;
    picture_->SetGraphic(nullptr);
}

bool TMediaPicture::StepDue(int speed) {
    if (++stepCounter_ > speed) {
        stepCounter_ = 0;
        return true;
    }
    return false;
}

void TMediaPicture::ScrollStep() {
    if (!scrolling_ || !StepDue(scrollSpeed_)) return;
    --scrollX_;
    --scrollRight_;
    if (scrollRight_ < 0) {
        scrollX_ = areaWidth_;
        scrollRight_ = areaWidth_ + scrollTextWidth_;
    }
    TClientDrawing client(*this);
    Canvas().Draw(scrollX_, scrollY_, *scrollBitmap_);
}

void TMediaPicture::CreditStep() {
    if (!crediting_ || !StepDue(scrollSpeed_)) return;
    --scrollY_;
    --scrollBottom_;
    if (scrollY_ < -lineHeight_ - 5) {
        if (creditLines_.Count() == 0) {
            scrollY_ = areaHeight_;
            scrollBottom_ = areaHeight_ + lineHeight_;
        } else {
            creditIndex_ = creditIndex_ + 1 >= creditLines_.Count() ? 0 : creditIndex_ + 1;
            PrepareCreditLine();
        }
    }
    TClientDrawing client(*this);
    Canvas().Draw(scrollX_, scrollY_, *scrollBitmap_);
}

int TMediaPicture::MediaProgress() {
    if (!mediaPlayer_) return -1;
    if (!AutoRePlayMultiMedia && mediaPlayer_->Mode() != fw::TMPModes::mpPlaying) return -1;
    const int64_t length = mediaPlayer_->Length();
    if (length <= 0) return -1;  // nothing to measure against
    const int progress = int(std::nearbyint(double(mediaPlayer_->Position()) * (100.0 / double(length))));
    if (AutoRePlayMultiMedia && progress >= 100 && !mediaPlayer_->FileName().empty()) mediaPlayer_->Play();
    return progress;
}

// ---- messages, keys, clipboard ----------------------------------------------------------------

void TMediaPicture::WndProc(fw::TMessage& Message) {
    switch (Message.Msg) {
        case fw::WM_CUT: CutToClipboard(); return;
        case fw::WM_COPY: CopyToClipboard(); return;
        case fw::WM_PASTE: PasteFromClipboard(); return;
        case WM_SCROLLSTEP: ScrollStep(); return;
        case WM_CREDITSTEP: CreditStep(); return;
        case fw::WM_TIMER:
            if (Message.WParam == kMediaTimer) {
                MediaProgress();
                return;
            }
            break;
        case fw::WM_SIZE:
            fw::TCustomControl::WndProc(Message);
            if (mediaPlayer_ && mediaPlayer_->Display() == this)
                mediaPlayer_->SetDisplayRect(fw::Rect(0, 0, Width(), Height()));
            return;
        default: break;
    }
    fw::TCustomControl::WndProc(Message);
}

void TMediaPicture::KeyDown(uint16_t& Key, fw::TShiftState Shift) {
    fw::TCustomControl::KeyDown(Key, Shift);
    if (Key == fw::VK_INSERT && Shift.Contains(fw::ssShift)) PasteFromClipboard();
    else if (Key == fw::VK_INSERT && Shift.Contains(fw::ssCtrl)) CopyToClipboard();
    else if (Key == fw::VK_DELETE && Shift.Contains(fw::ssShift)) CutToClipboard();
}

void TMediaPicture::KeyPress(char& Key) {
    fw::TCustomControl::KeyPress(Key);
    if (Key == 3) CopyToClipboard();
    else if (Key == 22) PasteFromClipboard();
    else if (Key == 24) CutToClipboard();
}

void TMediaPicture::CopyToClipboard() {
    fw::TGraphic* g = picture_->Graphic();
    if (!g) return;
    if (auto* b = dynamic_cast<fw::TBitmap*>(g)) {
        fw::Clipboard().Assign(*b);
        return;
    }
    fw::TBitmap bmp;
    bmp.Assign(*g);
    fw::Clipboard().Assign(bmp);
}

void TMediaPicture::CutToClipboard() {
    if (!picture_->Graphic()) return;
    CopyToClipboard();
    picture_->SetGraphic(nullptr);
}

void TMediaPicture::PasteFromClipboard() {
    fw::TBitmap bmp;
    if (!fw::Clipboard().GetBitmap(bmp)) return;
    scrolling_ = crediting_ = false;
    picture_->SetGraphic(&bmp);
}

}  // namespace image
