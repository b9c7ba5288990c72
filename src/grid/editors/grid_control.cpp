// The base of the in-cell windows: editor events, the permission questions asked before a
// change, dialog keys, focus, and the double-click emulation that pairs a click on the grid
// with the click on the editor that the first click opened.
#include "grid/editors/grid_control.h"

#include "framework/core/clock.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/window_api.h"

namespace grid {

using namespace fw;

namespace {
// The last button-down lacked the left-button flag: the next one may not pair with it.
bool gDownWithoutLeftFlag = false;
}  // namespace

TgdGridControl::TgdGridControl(TComponent* AOwner) : TCustomControl(AOwner) { SetShowHint(false); }

TgdGridControl::~TgdGridControl() { destroying_ = true; }

bool TgdGridControl::CanChange(bool byUser) {
    bool cancel = false;
    if (OnStartChange) OnStartChange(this, byUser, cancel);
    return !cancel;
}

bool TgdGridControl::CanEdit(bool byUser) {
    if (byUser && !allowEdit_) return false;
    bool readOnly = false;
    if (OnReadOnly) OnReadOnly(this, readOnly);
    if (readOnly) return false;
    return CanChange(true);
}

LRESULT TgdGridControl::DialogCode() const {
    LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (wantTabs_ && GetKeyState(VK_CONTROL) >= 0) code |= DLGC_WANTTAB;
    if (GetKeyState(VK_ESCAPE) < 0) {
        bool want = false;
        if (OnWantKey) OnWantKey(const_cast<TgdGridControl*>(this), VK_ESCAPE, want);
        if (want) code |= DLGC_WANTALLKEYS;
    }
    if (GetKeyState(VK_RETURN) < 0) code |= DLGC_WANTALLKEYS;
    return code;
}

void TgdGridControl::SetFocus() {
    if (!Focused()) TCustomControl::SetFocus();
}

TWinControl* TgdGridControl::FocusOwner() { return grid_ && grid_->ContainsControl(this) ? grid_ : this; }

bool TgdGridControl::ShowsFocus() const {
    return Focused() || (grid_ && grid_->Focused()) || alwaysShowFocus_;
}

void TgdGridControl::NoteButtonDown(const TPoint& p) {
    uint32_t now = GetTickCount();
    lastDownTime_ = now == 0 ? 1 : now;
    lastDownPoint_ = p;
    dblClickPending_ = true;
    gDownWithoutLeftFlag = false;
}

void TgdGridControl::DoEnter() {
    TCustomControl::DoEnter();
    Invalidate();
}

void TgdGridControl::DoExit() {
    TCustomControl::DoExit();
    if (!destroying_ && OnKillFocus) OnKillFocus(this);
    Invalidate();
}

void TgdGridControl::KeyUp(uint16_t& Key, TShiftState Shift) {
    TCustomControl::KeyUp(Key, Shift);
    if (Key && OnUnhandledKeyUp) OnUnhandledKeyUp(this, Key, Shift);
}

void TgdGridControl::WndProc(TMessage& Message) {
    if (Message.Msg == WM_GETDLGCODE) {
        // Enter always reaches the editor; Esc while the grid has something to cancel.
        LRESULT code = DialogCode();
        auto key = static_cast<uint16_t>(Message.WParam);
        if (key == VK_RETURN) code |= DLGC_WANTALLKEYS;
        if (key == VK_ESCAPE) {
            bool want = false;
            if (OnWantKey) OnWantKey(this, VK_ESCAPE, want);
            if (want) code |= DLGC_WANTALLKEYS;
        }
        Message.Result = code;
        return;
    }
    if (Message.Msg == WM_LBUTTONDOWN && dblClickEmulation_ && (allowEdit_ || allowSelect_)) {
        if (Message.WParam & MK_LBUTTON) {
            uint32_t now = GetTickCount();
            TPoint p{LoWord(Message.LParam), HiWord(Message.LParam)};
            bool pairs = !gDownWithoutLeftFlag && lastDownTime_ != 0 && now >= lastDownTime_ &&
                         now - lastDownTime_ <= GetDoubleClickTime() && p == lastDownPoint_;
            if (pairs) {
                lastDownTime_ = 0;
                dblClickPending_ = true;
                Perform(WM_LBUTTONDBLCLK, Message.WParam, Message.LParam);
                return;
            }
            lastDownTime_ = now == 0 ? 1 : now;
            lastDownPoint_ = p;
            dblClickPending_ = true;
            gDownWithoutLeftFlag = false;
        } else {
            gDownWithoutLeftFlag = true;
        }
    } else if (Message.Msg == WM_LBUTTONDBLCLK && dblClickEmulation_ && (allowEdit_ || allowSelect_)) {
        // A double click pairs with the press before it only when that press could pair: the
        // first press of all, or the third press of a quick triple click, is a plain press.
        lastDownTime_ = 0;
        if (!dblClickPending_) {
            Perform(WM_LBUTTONDOWN, Message.WParam, Message.LParam);
            return;
        }
        dblClickPending_ = false;
    } else if (Message.Msg == WM_MOVE) {
        lastDownTime_ = 0;
    }
    TCustomControl::WndProc(Message);
}

}  // namespace grid
