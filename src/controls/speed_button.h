#pragma once
// TUiSpeedButton: a window-less push button with a glyph and a caption, a flat look that
// lights up under the pointer, a strip of up to five state images and auto-repeat while it
// is held down. TScrollBox2: a scroll box that never erases its background.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "controls/controller.h"
#include "framework/graphics/bitmap.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/messages.h"
#include "framework/widgets/stdctrls.h"
#include "framework/widgets/timers.h"

namespace controls {

enum class TUiButtonState : uint8_t { bsUp = 0, bsDown = 1, bsInactive = 2, bsDisabled = 3 };

// The glyph strip and its per-state images.
class TUiButtonGlyph {
public:
    TUiButtonGlyph();
    ~TUiButtonGlyph();

    fw::TBitmap& Glyph() { return *glyph_; }
    const fw::TBitmap& Glyph() const { return *glyph_; }
    // Copies the bitmap; a strip whose width is a whole multiple of its height sets the image
    // count (1 to 4 images; 5 or more count as 1).
    void SetGlyphBitmap(const fw::TBitmap* bitmap);
    int NumGlyphs() const { return numGlyphs_; }
    // 1 to 5; other values are ignored.
    void SetImageCount(int n);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v) { wordWrap_ = v; }
    fw::TColor TransparentColor() const { return transparentColor_; }
    // The image of a state, built on first use; nullptr without a glyph.
    const fw::TBitmap* StateImage(TUiButtonState state);
    // Drops the built images (glyph, colours or count changed).
    void Invalidate();
    // Lays out glyph and caption in client, draws them; returns the caption rectangle.
    fw::TRect Draw(fw::TCanvas& canvas, const fw::TRect& client, const std::string& caption, fw::TButtonLayout layout,
                   int margin, int spacing, TUiButtonState state);
    // Where Draw puts the glyph and the caption.
    void CalcLayout(fw::TCanvas& canvas, const fw::TRect& client, const std::string& caption, fw::TButtonLayout layout,
                    int margin, int spacing, fw::TPoint& glyphPos, fw::TRect& textRect) const;

    fw::TNotifyEvent OnChange;

private:
    std::unique_ptr<fw::TBitmap> glyph_;
    int numGlyphs_ = 1;
    bool wordWrap_ = false;
    std::array<std::unique_ptr<fw::TBitmap>, 4> cache_;
    fw::TColor transparentColor_ = fw::clFuchsia;
};

class TUiSpeedButton : public TUiGraphicControl {
public:
    explicit TUiSpeedButton(fw::TComponent* AOwner);
    ~TUiSpeedButton() override;
    std::string ClassName() const override { return "TUiSpeedButton"; }

    bool AutoRepeat() const { return autoRepeat_; }
    void SetAutoRepeat(bool v);
    bool Flat() const { return flat_; }
    void SetFlat(bool v);
    fw::TBitmap& Glyph() { return glyph_.Glyph(); }
    void SetGlyph(const fw::TBitmap& b);
    bool GrayedInactive() const { return grayedInactive_; }
    void SetGrayedInactive(bool v);
    fw::TButtonLayout Layout() const { return layout_; }
    void SetLayout(fw::TButtonLayout l);
    int Margin() const { return margin_; }
    void SetMargin(int v);
    int NumGlyphs() const { return glyph_.NumGlyphs(); }
    void SetNumGlyphs(int v);
    int RepeatDelay() const { return repeatDelay_; }
    void SetRepeatDelay(int v) { repeatDelay_ = v; }
    int RepeatInterval() const { return repeatInterval_; }
    void SetRepeatInterval(int v) { repeatInterval_ = v; }
    int Spacing() const { return spacing_; }
    void SetSpacing(int v);
    TButtonStyle Style() const { return style_; }
    void SetStyle(TButtonStyle s);
    bool ButtonTransparent() const { return transparent_; }
    void SetButtonTransparent(bool v);
    bool WordWrap() const { return glyph_.WordWrap(); }
    void SetWordWrap(bool v);

    TUiButtonState State() const { return state_; }
    bool MouseInControl() const { return mouseInControl_; }
    TUiButtonGlyph& GlyphObject() { return glyph_; }
    void SetEnabled(bool v) override;
    void Loaded() override;

    void MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void MouseMove(fw::TShiftState Shift, int X, int Y) override;
    void MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    bool DialogChar(char ch) override;
    void WndProc(fw::TMessage& Message) override;

protected:
    void Paint() override;

private:
    void Repaint();
    void RepeatStep();
    // Takes a left press or double click waiting in the queue off it when it lies on the button.
    void DropQueuedPress();
    // The pointer is in when the button is enabled, the point lies on it and the program is
    // in the foreground.
    void TrackPointer(bool inside);
    TUiButtonState LookState() const;

    bool autoRepeat_ = false, flat_ = false, grayedInactive_ = true;
    TUiButtonGlyph glyph_;
    int repeatDelay_ = 500;
    fw::TButtonLayout layout_ = fw::TButtonLayout::blGlyphTop;
    int margin_ = -1;
    int repeatInterval_ = 100;
    int spacing_ = 1;
    TButtonStyle style_ = TButtonStyle::bsAutoDetect;
    bool transparent_ = false;
    bool dragging_ = false;
    std::unique_ptr<fw::TBitmap> offscreen_;
    bool mouseInControl_ = false;
    fw::TTimer* repeatTimer_ = nullptr;
    TUiButtonState state_ = TUiButtonState::bsUp;
};

// A scroll box that never erases its background, for pages that paint themselves.
class TScrollBox2 : public fw::TScrollBox {
public:
    using fw::TScrollBox::TScrollBox;
    std::string ClassName() const override { return "TScrollBox2"; }
    void SetPaintBox(fw::TPaintBox* box) { paintBox_ = box; }
    fw::TPaintBox* PaintBox() const { return paintBox_; }
    // Answers that the background is erased without touching it.
    fw::LRESULT WMEraseBkgnd() { return 0; }

private:
    fw::TPaintBox* paintBox_ = nullptr;
};

}  // namespace controls
