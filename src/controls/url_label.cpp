#include "controls/url_label.h"

#include "framework/core/url_opener.h"
#include "framework/graphics/font.h"
#include "framework/widgets/common_dialogs.h"
#include "framework/widgets/timers.h"

namespace controls {

TUiURL::TUiURL(fw::TComponent* AOwner) : fw::TLabel(AOwner) {
    Font()->SetColor(fw::clBlue);
    Font()->SetStyle(Font()->Style() + fw::TFontStyles{fw::TFontStyle::fsUnderline});
    SetCursor(fw::crHandPoint);
}

TUiURL::~TUiURL() = default;

void TUiURL::Notification(fw::TComponent* c, fw::TOperation op) {
    fw::TLabel::Notification(c, op);
    if (op == fw::TOperation::opRemove && c == hoverTimer_) hoverTimer_ = nullptr;
}

void TUiURL::UpdateDisplay() { fw::TLabel::SetText(caption_.empty() ? url_ : caption_); }

void TUiURL::SetCaption(const std::string& s) {
    caption_ = s;
    UpdateDisplay();
}

void TUiURL::SetURL(const std::string& s) {
    url_ = s;
    if (caption_.empty()) UpdateDisplay();
}

void TUiURL::SetHighlightColor(fw::TColor c) {
    highlightColor_ = c == fw::clNone ? Font()->Color() : c;
    normalColor_ = kNoColorSaved;
}

void TUiURL::SetVisitedColor(fw::TColor c) {
    visitedColor_ = c == fw::clNone ? Font()->Color() : c;
    normalColor_ = kNoColorSaved;
}

void TUiURL::DoClick() {
    if (!url_.empty()) {
        // Only web and mail links are opened; a link the opener refuses or cannot open beeps.
        if (!fw::OpenURL(url_.substr(0, kMaxURLLength))) fw::MessageBeep(0);
    }
    fw::TLabel::DoClick();
    if (useVisitedColor_) normalColor_ = visitedColor_;
}

void TUiURL::MouseMove(fw::TShiftState Shift, int X, int Y) {
    fw::TLabel::MouseMove(Shift, X, Y);
    if (!ClientRect().Contains(fw::Point(X, Y))) return;
    pointerInside_ = true;
    if (hovering_) return;
    if (normalColor_ == kNoColorSaved) normalColor_ = Font()->Color();
    Font()->SetColor(highlightColor_);
    if (!hoverTimer_) {
        hoverTimer_ = new fw::TTimer(this);
        hoverTimer_->SetEnabled(false);
        hoverTimer_->OnTimer = [this](fw::TObject*) { HoverTick(); };
    }
    hoverTimer_->SetInterval(100);
    hoverTimer_->SetEnabled(true);
    hovering_ = true;
    Invalidate();
}

void TUiURL::WndProc(fw::TMessage& Message) {
    if (Message.Msg == fw::CM_MOUSELEAVE) pointerInside_ = false;
    fw::TLabel::WndProc(Message);
}

void TUiURL::HoverTick() {
    if (pointerInside_) return;
    // The timer stays for the next hover; it only stops here.
    hoverTimer_->SetEnabled(false);
    hovering_ = false;
    if (normalColor_ != kNoColorSaved) Font()->SetColor(normalColor_);
    Invalidate();
}

}  // namespace controls
