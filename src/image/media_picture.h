#pragma once
// The multimedia picture control: shows a picture of any supported file type (or a bitmap
// resource of the program, an icon, a recorded drawing), plays a media file through a linked
// media player, or runs a scrolling one-line message or rising credits. A text overlay with
// shadow can be drawn over the picture. Cut, copy and paste move its picture through the
// clipboard; SaveToJpegFile writes it as JPEG (also for a control without owner or parent).
#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/string_list.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/picture.h"
#include "framework/system/media_player.h"
#include "framework/widgets/controls.h"

namespace image {

enum class TLoadResolution : uint8_t { lColorVga, lMonoChrome, lColor16, lColor256, lColorTrue, lAutoMatic };
enum class TSaveResolution : uint8_t { sColorVga, sMonoChrome, sColor16, sColor256, sColorTrue, sJpegGray, sAutoMatic };
enum class TTiffCompression : uint8_t { sNONE, sCCITT, sLZW, sPACKBITS };

// The media player type the control links to.
class TMIMediaPlayer : public fw::TMediaPlayer {
public:
    using fw::TMediaPlayer::TMediaPlayer;
    std::string ClassName() const override { return "TMIMediaPlayer"; }
};

// The messages by which the owner paces the scrolling texts.
inline constexpr fw::UINT WM_SCROLLSTEP = fw::WM_USER + 1;
inline constexpr fw::UINT WM_CREDITSTEP = fw::WM_USER + 2;

// Where a bw x bh bitmap is drawn in the client rectangle cr keeping its proportions
// (left, top, width, height as the control computes them; halves round to even).
fw::TRect StretchRatioRect(const fw::TRect& cr, int bw, int bh);

// What ReadImageInfo found out about the last picture.
struct TMediaImageInfo {
    std::string Kind;  // "RES", "WMF", "ICO", "SCM", "CMS", "ERR" or the reader's format
    int16_t Width = 0, Height = 0, Info1 = 0, Info2 = 0, Info3 = 0;
    std::string Type;
    int32_t Size = 0;
};

class TMediaPicture : public fw::TCustomControl, public fw::TVideoDisplay {
public:
    explicit TMediaPicture(fw::TComponent* AOwner);
    ~TMediaPicture() override;
    std::string ClassName() const override { return "TMediaPicture"; }

    fw::TPicture& Picture() { return *picture_; }
    void SetPicture(const fw::TPicture& p) { picture_->Assign(p); }

    // Loads the name (see media_picture.cpp) and answers the result: the upper-cased name, or
    // "file not found", or the icon/metafile text, or empty for a media file that is not
    // played. Reading it loads again, as the control always did.
    std::string MediaName();
    void SetMediaName(const std::string& name);
    const std::string& LastMediaName() const { return lastMediaName_; }
    const TMediaImageInfo& ImageInfo() const { return info_; }
    bool ReadImageInfo(const std::string& fileName);

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v);
    bool StretchRatio() const { return stretchRatio_; }
    void SetStretchRatio(bool v);
    bool Center() const { return center_; }
    void SetCenter(bool v);
    // bsSingle gives the control a one-pixel window frame; the client area lies inside it.
    fw::TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(fw::TBorderStyle v);
    fw::TRect ClientRect() const override;
    // The palette the form realizes for this control: the bitmap's own palette when the
    // picture is a bitmap shown without the image library's palette, else none (empty).
    fw::TPalette GetPalette() const;

    uint8_t JPegSaveQuality() const { return jpegQuality_; }
    // 1..100 are kept; any other value becomes 25.
    void SetJPegSaveQuality(int v) { jpegQuality_ = uint8_t(v >= 1 && v <= 100 ? v : 25); }
    uint8_t JPegSaveSmooth() const { return jpegSmooth_; }
    // 0..100 are kept; any other value becomes 5.
    void SetJPegSaveSmooth(int v) { jpegSmooth_ = uint8_t(v >= 0 && v <= 100 ? v : 5); }
    std::string DefSaveFilename;
    TLoadResolution ImageReadRes = TLoadResolution::lAutoMatic;
    TSaveResolution ImageWriteRes = TSaveResolution::sAutoMatic;
    TTiffCompression TifSaveCompress = TTiffCompression::sNONE;
    bool ImageDither = true;
    bool PicLibPalette = true;
    bool PNGInterLaced = false;
    bool UseTwainWindow = false;
    bool AutoPlayMultiMedia = false;
    bool AutoRePlayMultiMedia = false;
    bool AutoHideMediaPlayer = false;

    TMIMediaPlayer* MediaPlayer() const { return mediaPlayer_; }
    void SetMediaPlayer(TMIMediaPlayer* player);

    // The text overlay.
    const std::string& Text() const { return text_; }
    void SetText(const std::string& v);
    bool TextShadow() const { return textShadow_; }
    void SetTextShadow(bool v);
    int TextLeft() const { return textLeft_; }
    void SetTextLeft(int v);
    int TextTop() const { return textTop_; }
    void SetTextTop(int v);
    // Degrees counter-clockwise.
    int TextRotate() const { return textRotate_; }
    void SetTextRotate(int v);
    bool TextTransParent() const { return textTransparent_; }
    void SetTextTransParent(bool v);
    fw::TColor TextShadowColor = 0;

    // Writes the picture's bitmap as JPEG to DefSaveFilename (a non-empty name becomes it
    // first). Failures are shown in message boxes; nothing is raised.
    void SaveToJpegFile(const std::string& fileName);

    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();

    // The scrolling texts (the owner paces them with WM_SCROLLSTEP and WM_CREDITSTEP).
    void StartScrollMessage(const std::string& fileName);
    void StartCredits(const std::string& fileName);
    void StopScrolling();
    bool Scrolling() const { return scrolling_; }
    bool Crediting() const { return crediting_; }
    const std::string& ScrollMessage() const { return scrollMessage_; }
    int ScrollX() const { return scrollX_; }
    int ScrollY() const { return scrollY_; }
    int ScrollSpeed() const { return scrollSpeed_; }
    fw::TColor ScrollBackColor() const { return scrollBackColor_; }
    fw::TFont& ScrollFont() { return scrollFont_; }
    int CreditIndex() const { return creditIndex_; }
    const fw::TStrings& CreditLines() const { return creditLines_; }
    // The media player's progress in percent (-1 without a player or a length); replays at
    // the end when AutoRePlayMultiMedia is on. Timer 1 runs it every 500 ms.
    int MediaProgress();

    fw::TNotifyEvent OnPaint;

    // A frame of the video the linked player plays, shown until the next one or another
    // media name.
    void ShowVideoFrame(const fw::TBitmap& frame, const fw::TRect& rect) override;

protected:
    void Paint() override;
    void WndProc(fw::TMessage& Message) override;
    void KeyDown(uint16_t& Key, fw::TShiftState Shift) override;
    void KeyPress(char& Key) override;
    // Gaining or losing the focus repaints the picture.
    void DoEnter() override;
    void DoExit() override;
    void Notification(fw::TComponent* component, fw::TOperation operation) override;

private:
    void PictureChanged();
    void PrepareCreditLine();
    bool StepDue(int speed);
    void ScrollStep();
    void CreditStep();
    void DrawTextOverlay();
    void PaintThroughGraphic();
    void PaintClient();
    // Draws on the canvas in client coordinates (inside the border) until destroyed.
    class TClientDrawing;
    int BorderWidth() const { return borderStyle_ == fw::TBorderStyle::bsSingle ? 1 : 0; }
    int ReaderBits() const;
    std::string LoadMediaName(const std::string& name);

    std::unique_ptr<fw::TPicture> picture_;
    std::string mediaName_, lastMediaName_;
    TMediaImageInfo info_;
    bool autoSize_ = false, stretch_ = false, stretchRatio_ = false, center_ = false;
    fw::TBorderStyle borderStyle_ = fw::TBorderStyle::bsNone;
    uint8_t jpegQuality_ = 25, jpegSmooth_ = 0;
    TMIMediaPlayer* mediaPlayer_ = nullptr;
    std::string text_;
    bool textShadow_ = false, textTransparent_ = true;
    int textLeft_ = 0, textTop_ = 0, textRotate_ = 0;
    fw::TColor backBrushColor_ = fw::clWhite;
    std::unique_ptr<fw::TBitmap> videoFrame_;
    fw::TRect videoRect_;
    // scrolling texts
    std::unique_ptr<fw::TBitmap> scrollBitmap_;
    fw::TFont scrollFont_;
    fw::TStringList creditLines_;
    std::string scrollMessage_;
    bool scrolling_ = false, crediting_ = false;
    int scrollX_ = 0, scrollRight_ = 0, scrollY_ = 0, scrollBottom_ = 0, areaWidth_ = 0, areaHeight_ = 0;
    int scrollTextWidth_ = 0, stepCounter_ = 0, lineHeight_ = 0, creditIndex_ = 0, scrollSpeed_ = 1;
    fw::TColor savedColor_ = fw::clBtnFace, scrollBackColor_ = 128;
};

}  // namespace image
