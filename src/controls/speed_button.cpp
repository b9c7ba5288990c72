#include "controls/speed_button.h"

#include <algorithm>

#include "framework/graphics/canvas.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/font.h"

namespace controls {

namespace {
int Half(int v) { return v / 2; }  // truncates toward zero, as the layout wants
}  // namespace

// --- glyph ---

TUiButtonGlyph::TUiButtonGlyph() : glyph_(std::make_unique<fw::TBitmap>()) {}
TUiButtonGlyph::~TUiButtonGlyph() = default;

void TUiButtonGlyph::Invalidate() {
    for (auto& c : cache_) c.reset();
}

void TUiButtonGlyph::SetGlyphBitmap(const fw::TBitmap* bitmap) {
    Invalidate();
    if (bitmap) *glyph_ = *bitmap;
    else *glyph_ = fw::TBitmap();
    if (bitmap && bitmap->Height() > 0) {
        transparentColor_ = bitmap->TransparentColor();
        if (bitmap->Width() % bitmap->Height() == 0) {
            const int n = bitmap->Width() / bitmap->Height();
            SetImageCount(n >= 1 && n <= 4 ? n : 1);
        }
    }
    if (OnChange) OnChange(nullptr);
}

void TUiButtonGlyph::SetImageCount(int n) {
    if (n < 1 || n > 5 || n == numGlyphs_) return;
    Invalidate();
    numGlyphs_ = n;
}

const fw::TBitmap* TUiButtonGlyph::StateImage(TUiButtonState state) {
    if (glyph_->Empty() || glyph_->Width() == 0 || glyph_->Height() == 0) return nullptr;
    int s = static_cast<int>(state);
    if (state == TUiButtonState::bsDown && numGlyphs_ < 3) s = 0;
    if (cache_[static_cast<size_t>(s)]) return cache_[static_cast<size_t>(s)].get();
    const int w = glyph_->Width() / numGlyphs_, h = glyph_->Height();
    auto image = std::make_unique<fw::TBitmap>(w, h, fw::TPixelFormat::pf24bit);
    auto copyColumn = [&](int column) {
        image->Canvas().CopyRect(fw::Rect(0, 0, w, h), glyph_->Canvas(), fw::Bounds(column * w, 0, w, h));
    };
    const int column = s < numGlyphs_ ? s : 0;
    switch (static_cast<TUiButtonState>(s)) {
        case TUiButtonState::bsUp:
        case TUiButtonState::bsDown:
            copyColumn(column);
            break;
        case TUiButtonState::bsInactive:
            if (numGlyphs_ == 5) {
                copyColumn(2);
            } else {
                copyColumn(0);
                const fw::TColor key = fw::ColorToRGB(transparentColor_);
                const fw::TColor face = fw::ColorToRGB(fw::clBtnFace), shadow = fw::ColorToRGB(fw::clBtnShadow);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const fw::TColor c = image->PixelColor(x, y);
                        if (c == fw::clBlack || c == fw::clWhite || c == key) continue;
                        fw::TColor to;
                        if (c == fw::clNavy) to = fw::clBlack;
                        else if ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) <= 384) to = shadow;
                        else to = face;
                        image->Canvas().SetPixel(x, y, to);
                    }
            }
            break;
        case TUiButtonState::bsDisabled:
            if (numGlyphs_ == 1) {
                copyColumn(0);
                image = MakeEmbossedBitmap(*image, fw::clBlack);
            } else if (numGlyphs_ >= 4) {
                copyColumn(3);
            } else {
                copyColumn(0);
            }
            break;
    }
    cache_[static_cast<size_t>(s)] = std::move(image);
    return cache_[static_cast<size_t>(s)].get();
}

void TUiButtonGlyph::CalcLayout(fw::TCanvas& canvas, const fw::TRect& client, const std::string& caption,
                                fw::TButtonLayout layout, int margin, int spacing, fw::TPoint& glyphPos,
                                fw::TRect& textRect) const {
    using L = fw::TButtonLayout;
    const fw::TPoint C{client.Width(), client.Height()};
    fw::TPoint G{0, 0};
    if (!glyph_->Empty() && glyph_->Width() > 0) G = {glyph_->Width() / numGlyphs_, glyph_->Height()};
    fw::TRect text = fw::Rect(0, 0, client.Width(), 0);
    fw::TPoint T{0, 0};
    if (!caption.empty()) {
        canvas.DrawText(caption.substr(0, 255), text,
                        fw::DT_CALCRECT | fw::DT_CENTER | (wordWrap_ ? fw::DT_WORDBREAK : fw::DT_SINGLELINE));
        T = {text.Width(), text.Height()};
    } else {
        text = fw::Rect(0, 0, 0, 0);
    }
    const bool horizontal = layout == L::blGlyphLeft || layout == L::blGlyphRight;
    fw::TPoint gp{0, 0}, tp{0, 0};
    if (horizontal) {
        gp.Y = Half(C.Y) - Half(G.Y);
        tp.Y = Half(C.Y) - Half(T.Y);
    } else {
        gp.X = Half(C.X) - Half(G.X);
        tp.X = Half(C.X) - Half(T.X);
    }
    if (T.X == 0 || G.X == 0) spacing = 0;
    const int c = horizontal ? C.X : C.Y, g = horizontal ? G.X : G.Y, t = horizontal ? T.X : T.Y;
    if (margin == -1) {
        if (spacing == -1) {
            margin = (c - (g + t)) / 3;
            spacing = margin;
        } else {
            const int total = g + spacing + t;
            margin = Half(c) - Half(total);
        }
    } else if (spacing == -1) {
        const int rest = c - (margin + g);
        spacing = Half(rest) - Half(t);
    }
    switch (layout) {
        case L::blGlyphLeft:
            gp.X = margin;
            tp.X = gp.X + G.X + spacing;
            break;
        case L::blGlyphRight:
            gp.X = C.X - margin - G.X;
            tp.X = gp.X - spacing - T.X;
            break;
        case L::blGlyphTop:
            gp.Y = margin;
            tp.Y = gp.Y + G.Y + spacing;
            break;
        case L::blGlyphBottom:
            gp.Y = C.Y - margin - G.Y;
            tp.Y = gp.Y - spacing - T.Y;
            break;
    }
    glyphPos = {gp.X + client.Left, gp.Y + client.Top};
    textRect = fw::Bounds(tp.X + client.Left, tp.Y + client.Top, T.X, T.Y);
}

fw::TRect TUiButtonGlyph::Draw(fw::TCanvas& canvas, const fw::TRect& client, const std::string& caption,
                               fw::TButtonLayout layout, int margin, int spacing, TUiButtonState state) {
    fw::TPoint gp;
    fw::TRect textRect;
    CalcLayout(canvas, client, caption, layout, margin, spacing, gp, textRect);
    if (const fw::TBitmap* image = StateImage(state)) {
        const bool embossed = state == TUiButtonState::bsDisabled && numGlyphs_ == 1;
        DrawBitmapPart(canvas, gp.X, gp.Y, 0, 0, fw::Rect(0, 0, image->Width(), image->Height()), *image,
                       embossed ? fw::clBtnFace : transparentColor_);
    }
    if (!caption.empty()) {
        const std::string text = caption.substr(0, 255);
        const uint32_t flags = fw::DT_CENTER | fw::DT_VCENTER | (wordWrap_ ? fw::DT_WORDBREAK : fw::DT_SINGLELINE);
        canvas.Brush().SetStyle(fw::TBrushStyle::bsClear);
        const fw::TColor fontColor = canvas.Font().Color();
        if (state == TUiButtonState::bsDisabled) {
            fw::TRect r = textRect;
            fw::OffsetRect(r, 1, 1);
            canvas.Font().SetColor(fw::clWhite);
            canvas.DrawText(text, r, flags);
            r = textRect;
            canvas.Font().SetColor(0x808080);
            canvas.DrawText(text, r, flags);
            canvas.Font().SetColor(fontColor);
        } else {
            fw::TRect r = textRect;
            canvas.DrawText(text, r, flags);
        }
    }
    return textRect;
}

// --- speed button ---

TUiSpeedButton::TUiSpeedButton(fw::TComponent* AOwner) : TUiGraphicControl(AOwner) {
    // The click comes from the button's own press-and-release logic (MouseUp), not from the
    // window's mouse messages as well: one press, one OnClick.
    SetMouseClicks(false);
    SetBounds(0, 0, 25, 25);
    SetParentFont(true);
    SetShowHint(true);
    glyph_.OnChange = [this](fw::TObject*) { Repaint(); };
}

TUiSpeedButton::~TUiSpeedButton() { glyph_.OnChange = nullptr; }

void TUiSpeedButton::Repaint() { Invalidate(); }

void TUiSpeedButton::SetAutoRepeat(bool v) {
    autoRepeat_ = v;
    if (!v && repeatTimer_) {
        fw::TTimer* t = repeatTimer_;
        repeatTimer_ = nullptr;
        delete t;
    }
}

void TUiSpeedButton::SetFlat(bool v) { if (v != flat_) { flat_ = v; Repaint(); } }
void TUiSpeedButton::SetGrayedInactive(bool v) { if (v != grayedInactive_) { grayedInactive_ = v; Repaint(); } }
void TUiSpeedButton::SetLayout(fw::TButtonLayout l) { if (l != layout_) { layout_ = l; Repaint(); } }
void TUiSpeedButton::SetSpacing(int v) { if (v != spacing_) { spacing_ = v; Repaint(); } }
void TUiSpeedButton::SetStyle(TButtonStyle s) { if (s != style_) { style_ = s; Repaint(); } }
void TUiSpeedButton::SetButtonTransparent(bool v) { if (v != transparent_) { transparent_ = v; Repaint(); } }

void TUiSpeedButton::SetMargin(int v) {
    if (v != margin_ && v >= -1) {
        margin_ = v;
        Repaint();
    }
}

void TUiSpeedButton::SetGlyph(const fw::TBitmap& b) {
    glyph_.SetGlyphBitmap(&b);
    Repaint();
}

void TUiSpeedButton::SetNumGlyphs(int v) {
    if (v < 0) v = 1;
    else if (v > 5) v = 5;
    if (v != glyph_.NumGlyphs()) {
        glyph_.SetImageCount(v);
        Repaint();
    }
}

void TUiSpeedButton::SetWordWrap(bool v) {
    if (v != glyph_.WordWrap()) {
        glyph_.SetWordWrap(v);
        Repaint();
    }
}

TUiButtonState TUiSpeedButton::LookState() const {
    if (!Enabled()) return TUiButtonState::bsDisabled;
    return flat_ ? TUiButtonState::bsInactive : TUiButtonState::bsUp;
}

void TUiSpeedButton::SetEnabled(bool v) {
    TUiGraphicControl::SetEnabled(v);
    glyph_.StateImage(LookState());
    if (!v) mouseInControl_ = false;
    Repaint();
}

void TUiSpeedButton::Loaded() {
    TUiGraphicControl::Loaded();
    glyph_.StateImage(LookState());
}

void TUiSpeedButton::Paint() {
    if (!Enabled()) state_ = TUiButtonState::bsDisabled;
    else if (state_ == TUiButtonState::bsDisabled) state_ = TUiButtonState::bsUp;
    TUiButtonState drawState = state_;
    if (flat_ && !mouseInControl_) drawState = TUiButtonState::bsInactive;
    const int w = Width(), h = Height();
    if (!offscreen_) offscreen_ = std::make_unique<fw::TBitmap>(w, h, fw::TPixelFormat::pf24bit);
    if (offscreen_->Width() != w || offscreen_->Height() != h) offscreen_->SetSize(w, h);
    fw::TCanvas& c = offscreen_->Canvas();
    c.SetFont(*Font());
    c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    c.Brush().SetColor(fw::clBtnFace);
    c.FillRect(fw::Rect(0, 0, w, h));
    if (transparent_) PaintBackgroundBehind(*this, c);
    fw::TRect r = fw::Rect(0, 0, w, h);
    if (drawState != TUiButtonState::bsInactive)
        r = PaintButtonBevel(c, r, state_ == TUiButtonState::bsDown, style_, flat_);
    if (state_ == TUiButtonState::bsDown) fw::OffsetRect(r, 1, 1);
    if (state_ == TUiButtonState::bsDisabled || !grayedInactive_) drawState = state_;
    c.SetFont(*Font());
    glyph_.Draw(c, r, Caption(), layout_, margin_, spacing_, drawState);
    Canvas().CopyRect(fw::Rect(0, 0, w, h), c, fw::Rect(0, 0, w, h));
}

void TUiSpeedButton::TrackPointer(bool inside) {
    const bool now = Enabled() && inside;
    if (now == mouseInControl_) return;
    mouseInControl_ = now;
    if (flat_) Repaint();
}

void TUiSpeedButton::WndProc(fw::TMessage& Message) {
    if (Message.Msg == fw::WM_LBUTTONDBLCLK) {
        // The second press of a double click presses the button down again; the double click
        // counts only when it did.
        const fw::HWND self = Handle();
        TUiGraphicControl::WndProc(Message);
        if (fw::FindControlByHandle(self) && state_ == TUiButtonState::bsDown) TUiGraphicControl::DblClick();
        return;
    }
    if (Message.Msg == fw::CM_MOUSEENTER) {
        if (!mouseInControl_ && Enabled()) {
            mouseInControl_ = true;
            if (flat_) Repaint();
        }
    } else if (Message.Msg == fw::CM_MOUSELEAVE) {
        if (mouseInControl_ && Enabled()) {
            mouseInControl_ = false;
            if (flat_) Repaint();
        }
    }
    TUiGraphicControl::WndProc(Message);
}

void TUiSpeedButton::MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    TUiGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Enabled() && !mouseInControl_) {
        mouseInControl_ = true;
        Repaint();
    }
    if (Button != fw::mbLeft || !Enabled()) return;
    if (state_ != TUiButtonState::bsDown) {
        state_ = TUiButtonState::bsDown;
        Repaint();
    }
    dragging_ = true;
    DropQueuedPress();
    if (autoRepeat_) {
        if (!repeatTimer_) {
            repeatTimer_ = new fw::TTimer(this);
            repeatTimer_->OnTimer = [this](fw::TObject*) { RepeatStep(); };
        }
        repeatTimer_->SetEnabled(false);
        repeatTimer_->SetInterval(static_cast<uint32_t>(std::max(repeatDelay_, 1)));
        repeatTimer_->SetEnabled(true);
    }
}

void TUiSpeedButton::DropQueuedPress() {
    // A fast second click that is already waiting does not press the button again.
    fw::TMsg next;
    if (!fw::PeekMessage(next, 0, 0, 0, fw::PM_NOREMOVE)) return;
    if (next.message != fw::WM_LBUTTONDOWN && next.message != fw::WM_LBUTTONDBLCLK) return;
    fw::TPoint p = fw::Point(fw::LoWord(next.lParam), fw::HiWord(next.lParam));
    if (next.hwnd != Handle()) {
        fw::TControl* target = fw::FindControlByHandle(next.hwnd);
        if (!target) return;
        p = ScreenToClient(target->ClientToScreen(p));
    }
    if (p.X < 0 || p.X >= ClientWidth() || p.Y < 0 || p.Y > ClientHeight()) return;
    fw::PeekMessage(next, next.hwnd, next.message, next.message, fw::PM_REMOVE);
}

void TUiSpeedButton::MouseMove(fw::TShiftState Shift, int X, int Y) {
    TUiGraphicControl::MouseMove(Shift, X, Y);
    const bool inside = X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight();
    TrackPointer(inside);
    if (dragging_ && mouseInControl_ && state_ == TUiButtonState::bsUp) {
        state_ = TUiButtonState::bsDown;
        Repaint();
    } else if (state_ == TUiButtonState::bsDown && !mouseInControl_) {
        state_ = TUiButtonState::bsUp;
        Repaint();
    }
}

void TUiSpeedButton::MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    TUiGraphicControl::MouseUp(Button, Shift, X, Y);
    if (state_ != TUiButtonState::bsDisabled) state_ = TUiButtonState::bsUp;
    dragging_ = false;
    Repaint();
    TrackPointer(X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight());
    // Any button released with the pointer over the button clicks it.
    if (mouseInControl_) Click();
    if (repeatTimer_) repeatTimer_->SetEnabled(false);
}

void TUiSpeedButton::RepeatStep() {
    repeatTimer_->SetInterval(static_cast<uint32_t>(std::max(repeatInterval_, 1)));
    if (state_ == TUiButtonState::bsDown && dragging_) {
        try {
            Click();
        } catch (...) {
            repeatTimer_->SetEnabled(false);
            throw;
        }
    }
}

// The framework's own double click, before the press, fires nothing: WndProc fires it after.
void TUiSpeedButton::DblClick() {}

bool TUiSpeedButton::DialogChar(char ch) {
    if (IsAccel(ch) && Enabled()) {
        Click();
        return true;
    }
    return TUiGraphicControl::DialogChar(ch);
}

}  // namespace controls
