// Scroll bars, the mouse wheel, the caret, focus changes and zoom of the editor window: the
// window side of the engine's view. The engine holds the offsets and scrolls (a line is 16
// pixels); this file keeps the two window scroll bars in step with it, turns scroll messages and
// the wheel into engine scrolls, hosts the program's caret for the engine and sets the zoom.
#include <algorithm>
#include <cmath>

#include "framework/core/flag_scope.h"
#include "framework/core/pascal.h"
#include "framework/widgets/clipboard.h"
#include "framework/widgets/window_api.h"
#include "richtext/editor/window/rt_edit.h"
#include "richtext/editor/window/rt_edit_p.h"

namespace richtext {

namespace {

// Zoom and resizing percentages: below 1 means the default, 1 to 10 the smallest step; more
// than 1000 per cent is cut to 1000 (as the toolbar cuts it), so no layout grows past what
// 32-bit layout units hold.
int32_t LimitPercent(int32_t value) {
    if (value < 1) return 100;
    if (value <= 10) return 10;
    return std::min<int32_t>(value, 1000);
}

// Sets a flag for a scope and restores the old value on every exit.
// The page-layout modes draw every page with its gap; their height is pages × page height.
bool PagesDrawn(const TRtEditorEngine& e) { return (e.LayoutFlags & rtlfPages) != 0; }

// The scroll position a scroll message carries: the 16-bit high word, or the bar's own 32-bit
// tracking position when it agrees with it (positions above 65535).
int32_t MessagePosition(fw::HWND wnd, int bar, fw::WPARAM wParam) {
    const int32_t hi = static_cast<int32_t>((wParam >> 16) & 0xFFFF);
    fw::TScrollInfo info;
    info.fMask = fw::SIF_TRACKPOS;
    if (fw::GetScrollInfo(wnd, bar, info) && (info.nTrackPos & 0xFFFF) == hi) return info.nTrackPos;
    return hi;
}

}  // namespace

// ---- client size, word wrap ----

void TRtCustomRtfEdit::UpdateClientSize() {
    State& s = *st_;
    if (s.InClientSize) return;
    fw::FlagScope guard(s.InClientSize, true);
    TRtEditorEngine& e = Engine();
    e.OriginX = e.OriginY = BorderInset();
    e.SetWindowHeight(TextAreaHeight());
    e.SetWindowWidth(TextAreaWidth());
    e.UpdateClipMargins();
    if (e.PaintMode & rtpmTransparent) {
        // the picture beneath moves with the window, not with the text
        e.BackgroundScrolling = false;
        Invalidate();
    }
    if (e.WordWrap && TextAreaWidth() != e.WindowWidth) e.SetWindowWidth(TextAreaWidth());
    e.Reformat(static_cast<TParagraph*>(nullptr));
}

void TRtCustomRtfEdit::SetWordWrap(bool value) {
    Engine().SetWordWrap(value);
    if (value) EditBoxModes.Include(rtemLimitTextWidth);
    else EditBoxModes.Exclude(rtemLimitTextWidth);
    if (Focused()) UpdateToolControls();
    Invalidate();
}

// ---- scroll bars ----

fw::TScrollStyle TRtCustomRtfEdit::ScrollBars() const { return st_->ScrollBars; }

void TRtCustomRtfEdit::SetScrollBars(fw::TScrollStyle value) {
    if (value == st_->ScrollBars) return;
    st_->ScrollBars = value;
    // A new window starts without bars; the updates below show the ones the style allows.
    fw::SetScrollRange(Handle(), fw::SB_HORZ, 0, 0, true);
    fw::SetScrollRange(Handle(), fw::SB_VERT, 0, 0, true);
    st_->VertBarShown = false;
    UpdateVertScrollBar();
    UpdateHorzScrollBar();
}

void TRtCustomRtfEdit::SetScrollBarInfo(bool horizontal, int32_t range, int32_t page, int32_t position) {
    fw::TScrollInfo info;
    info.fMask = fw::SIF_RANGE | fw::SIF_PAGE | fw::SIF_POS | fw::SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = static_cast<int>(std::clamp<int64_t>(int64_t(range) + page, 0, INT32_MAX));
    info.nPage = static_cast<uint32_t>(std::max<int64_t>(0, int64_t(page) + 1));
    info.nPos = position;
    fw::SetScrollInfo(Handle(), horizontal ? fw::SB_HORZ : fw::SB_VERT, info, true);
}

void TRtCustomRtfEdit::UpdateHorzScrollBar() {
    TRtEditorEngine& e = Engine();
    State& s = *st_;
    if (!HasWindow() || e.RepaintLock) return;
    const int64_t range = int64_t(e.TextWidthScreen) + e.LeftOffset + e.RightOffset - e.WindowWidth;
    s.HorzRange = static_cast<int32_t>(std::clamp<int64_t>(range, INT32_MIN, INT32_MAX));
    s.HorzPos = std::max(0, -e.LayoutToScreen(e.HorzScroll));
    if (s.ScrollBars != fw::TScrollStyle::ssHorizontal && s.ScrollBars != fw::TScrollStyle::ssBoth) return;
    if (!e.WordWrap && s.HorzRange > 0) {
        s.HideHorzAfterTracking = false;
        SetScrollBarInfo(true, s.HorzRange, e.WindowWidth, s.HorzPos);
    } else if (s.Tracking) {
        // hiding the bar now would pull it from under the mouse
        s.HideHorzAfterTracking = true;
    } else {
        fw::SetScrollRange(Handle(), fw::SB_HORZ, 0, 0, true);
    }
}

bool TRtCustomRtfEdit::UpdateVertScrollBar() {
    TRtEditorEngine& e = Engine();
    State& s = *st_;
    if (!HasWindow() || e.RepaintLock || s.InVertBar) return false;
    fw::FlagScope guard(s.InVertBar, true);
    // A: the text's height, B: the visible height, both in layout units.
    int64_t a;
    if (PagesDrawn(e)) {
        const int32_t res = e.Header->VertRes > 0 ? e.Header->VertRes : e.ScreenRes;
        a = int64_t(fw::MulDiv(e.Header->PageHeight() + e.Header->PageGap, res, 1440)) * std::max(1, e.PageCount());
        e.FormattedTextHeight = static_cast<int32_t>(std::min<int64_t>(a, INT32_MAX));
    } else {
        a = e.FormattedTextHeight;
    }
    const int64_t b = e.ScreenToLayout(e.WindowHeight);
    const int64_t d = a - b;
    int64_t range, pos, page;
    if (d <= 10000) {
        range = d;
        pos = e.ScrollY;
        page = b > 0 ? b : 1;
        s.LineStep = 16;
        s.ScrollScale = 1.0f;
    } else {
        // long texts: the bar counts hundreds of units so its numbers stay small
        range = d / 100;
        pos = e.ScrollY / 100;
        page = std::max<int64_t>(1, b / 100);
        s.LineStep = 1;
        s.ScrollScale = 100.0f;
    }
    s.VertRange = static_cast<int32_t>(std::clamp<int64_t>(range, INT32_MIN, INT32_MAX));
    s.VertPos = static_cast<int32_t>(std::clamp<int64_t>(pos, 0, INT32_MAX));
    s.PageSize = static_cast<int32_t>(std::min<int64_t>(page, INT32_MAX));
    bool changed = false;
    if (s.ScrollBars == fw::TScrollStyle::ssVertical || s.ScrollBars == fw::TScrollStyle::ssBoth) {
        if (b < a) {
            {
                fw::FlagScope lock(e.RepaintLock, true);
                SetScrollBarInfo(false, s.VertRange, s.PageSize, s.VertPos);
            }
            changed = !s.VertBarShown;
            s.VertBarShown = true;
        } else {
            fw::SetScrollRange(Handle(), fw::SB_VERT, 0, 0, true);
            changed = s.VertBarShown;
            s.VertBarShown = false;
            if (!e.WordWrap) e.SetWindowWidth(TextAreaWidth());
            if (e.ScrollY > 0) {
                e.ScrollY = 0;
                e.Repaint();
            }
        }
    }
    if (e.WordWrap && TextAreaWidth() != e.WindowWidth) e.SetWindowWidth(TextAreaWidth());
    return changed;
}

bool TRtCustomRtfEdit::ScrollTracking() const { return st_->Tracking; }

void TRtCustomRtfEdit::EndScrollTracking() {
    State& s = *st_;
    if (!s.Tracking) return;
    s.Tracking = false;
    if (s.HideHorzAfterTracking) {
        s.HideHorzAfterTracking = false;
        fw::SetScrollRange(Handle(), fw::SB_HORZ, 0, 0, true);
    }
}

// ---- messages ----

void TRtCustomRtfEdit::DefaultHandler(fw::TMessage& Message) {
    TRtEditorEngine& e = Engine();
    State& s = *st_;
    switch (Message.Msg) {
    case fw::WM_HSCROLL:
    case fw::WM_VSCROLL: {
        s.Tracking = true;
        const int code = static_cast<int>(Message.WParam & 0xFFFF);
        if (code < fw::SB_LINEUP || code > fw::SB_ENDSCROLL) return;
        const bool horizontal = Message.Msg == fw::WM_HSCROLL;
        int32_t pos = MessagePosition(Handle(), horizontal ? fw::SB_HORZ : fw::SB_VERT, Message.WParam);
        if (horizontal) {
            const int32_t value = s.HorzRange > 0 ? e.ScreenToLayout(pos) : 0;
            e.HScroll(code, value);
            if (e.OnXPosChanged) e.OnXPosChanged(&e);
        } else {
            const double scaled = static_cast<double>(pos) * static_cast<double>(s.ScrollScale);
            const int32_t value =
                s.VertRange > 0 ? static_cast<int32_t>(std::clamp<int64_t>(fw::Round(scaled), 0, INT32_MAX)) : 0;
            e.VScroll(code, value);
            if (e.OnYPosChanged) e.OnYPosChanged(&e);
        }
        // the bar reports the end of every action and of a thumb drag
        if (code == fw::SB_ENDSCROLL) EndScrollTracking();
        Message.Result = 0;
        return;
    }
    case fw::WM_SETFOCUS:
        TRtCustomRtfEditPrint::DefaultHandler(Message);
        if (HasWindow() && Focused()) {
            if (e.CurPar) e.UpdateCaret();
            Caret().SetEnabled(true);
            Caret().SetVisible(true);
            UpdateEditState();
        }
        return;
    case fw::WM_KILLFOCUS:
        // typed-ahead characters belong where the cursor is now
        FlushTypeAhead();
        if (HasWindow()) Caret().SetVisible(false);
        if (st_->ClickProcessing) st_->FocusLostInClick = true;
        TRtCustomRtfEditPrint::DefaultHandler(Message);
        return;
    case WM_RT_AUTOZOOM: AutoZoomMessage(); return;
    case WM_RT_TYPEAHEAD: {
        s.TypeAheadPosted = false;
        if (s.TypeAheadCount == 0) return;
        fw::TMsg waiting;
        if (fw::PeekMessage(waiting, Handle(), fw::WM_KEYDOWN, fw::WM_CHAR, fw::PM_NOREMOVE)) {
            // more keys are on their way: they take the characters along
            s.TypeAheadPosted = fw::PostMessage(Handle(), WM_RT_TYPEAHEAD);
            return;
        }
        FlushTypeAhead();
        return;
    }
    case fw::WM_LBUTTONDOWN:
    case fw::WM_RBUTTONDOWN:
    case fw::WM_MBUTTONDOWN:
    case fw::WM_LBUTTONDBLCLK:
    case fw::WM_RBUTTONDBLCLK:
    case fw::WM_MBUTTONDBLCLK:
        // a click may move the cursor: what was typed before it goes where it was typed
        FlushTypeAhead();
        break;
    case fw::WM_MOUSEMOVE: EndScrollTracking(); break;
    default: break;
    }
    TRtCustomRtfEditPrint::DefaultHandler(Message);
}

bool TRtCustomRtfEdit::DoMouseWheel(fw::TShiftState Shift, int WheelDelta, fw::TPoint MousePos) {
    constexpr int32_t kNotch = 120;
    State& s = *st_;
    // a turn the other way starts counting afresh
    if ((s.WheelRest < 0 && WheelDelta > 0) || (s.WheelRest > 0 && WheelDelta < 0)) s.WheelRest = 0;
    s.WheelRest = std::clamp<int32_t>(s.WheelRest + WheelDelta, -100 * kNotch, 100 * kNotch);
    bool handled = false;
    while (s.WheelRest <= -kNotch) {
        s.WheelRest += kNotch;
        handled = DoMouseWheelDown(Shift, MousePos) || handled;
    }
    while (s.WheelRest >= kNotch) {
        s.WheelRest -= kNotch;
        handled = DoMouseWheelUp(Shift, MousePos) || handled;
    }
    return handled;
}

bool TRtCustomRtfEdit::DoMouseWheelDown(fw::TShiftState Shift, fw::TPoint MousePos) {
    if (!TRtCustomRtfEditPrint::DoMouseWheelDown(Shift, MousePos)) {
        TRtEditorEngine& e = Engine();
        e.VScroll(fw::SB_LINEDOWN, 0);
        if (e.OnYPosChanged) e.OnYPosChanged(&e);
    }
    return false;
}

bool TRtCustomRtfEdit::DoMouseWheelUp(fw::TShiftState Shift, fw::TPoint MousePos) {
    if (!TRtCustomRtfEditPrint::DoMouseWheelUp(Shift, MousePos)) {
        TRtEditorEngine& e = Engine();
        e.VScroll(fw::SB_LINEUP, 0);
        if (e.OnYPosChanged) e.OnYPosChanged(&e);
    }
    return false;
}

void TRtCustomRtfEdit::UpdateEditState() {
    fw::TClipboard& clip = fw::Clipboard();
    const uint32_t rtf = fw::RegisterClipboardFormat("Rich Text Format");
    const bool notEmpty = clip.HasFormat(fw::CF_BITMAP) || clip.HasFormat(fw::CF_DIB) ||
                          clip.HasFormat(fw::CF_TEXT) || clip.HasFormat(fw::CF_UNICODETEXT) || clip.HasFormat(rtf);
    DoEditState(this, Engine().HasSelection() || Engine().MarkedCount > 0, notEmpty);
}

// ---- caret ----

bool TRtCustomRtfEdit::HasWindow() const { return Parent() != nullptr; }
bool TRtCustomRtfEdit::Focused() const { return TRtCustomRtfEditPrint::Focused(); }

void TRtCustomRtfEdit::CreateCaret(int32_t width, int32_t height) {
    st_->OwnsCaret = fw::CreateCaret(Handle(), std::max(1, width), std::max(1, height));
}

void TRtCustomRtfEdit::DestroyCaret() {
    // the caret is one for the program: leave another window's caret alone
    if (!st_->OwnsCaret) return;
    st_->OwnsCaret = false;
    fw::DestroyCaret();
}

void TRtCustomRtfEdit::ShowCaret() {
    if (st_->OwnsCaret) fw::ShowCaret(Handle());
}
void TRtCustomRtfEdit::HideCaret() {
    if (st_->OwnsCaret) fw::HideCaret(Handle());
}
void TRtCustomRtfEdit::SetCaretPos(int32_t x, int32_t y) {
    if (st_->OwnsCaret) fw::SetCaretPos(x, y);
}

void TRtCustomRtfEdit::BindScrollingHooks() {
    TRtEditorEngine& e = Engine();
    Caret().SetWidth(1);
    e.OnCaretMoved = [this] {
        TRtEditorEngine& en = Engine();
        Caret().SetBounds(en.CaretX + en.HorzScroll, en.CaretY - en.ScrollY, en.CaretHeight, en.CaretWidth);
    };
    e.OnBeforePaint = [this] {
        if (Focused()) Caret().SetVisible(false);
    };
    e.OnAfterPaint = [this] {
        // The text painted between two paints of the window may reach under the border (the
        // lines cut by the window's edges): the border is drawn again over it.
        PaintBorder();
        TRtEditorEngine& en = Engine();
        if (en.Typing || en.Scrolling || !Focused()) return;
        if (en.MarkedCount > 0) return;
        int32_t start = 0, length = 0;
        if (en.HasSelection() && en.GetSelectionRange(start, length) && length != 0) return;
        Caret().SetVisible(true);
    };
    e.OnHorzScrollBar = [this] { UpdateHorzScrollBar(); };
    e.OnVertScrollBar = [this] { return UpdateVertScrollBar(); };
}

// ---- zoom ----

void TRtCustomRtfEdit::SetZooming(int32_t value) {
    TRtEditorEngine& e = Engine();
    State& s = *st_;
    value = LimitPercent(value);
    if (e.Zooming() == value) return;
    if (!s.ApplyingAutoZoom) s.AutoZoom = TRtAutoZoom::rtAutoZoomOff;
    if (e.ScreenResMode == TRtScreenResMode::rmNormal) e.InitDefaultMetrics();
    if (HasWindow()) {
        {
            fw::FlagScope lock(e.RepaintLock, true);
            if (value < e.Zooming() && e.HorzScroll < 0) e.HorzScroll = 0;
            e.SetZooming(value);
            UpdateToolControls();
            e.ShowCursor();
            e.ReformatAllLayers();
            e.ShowCursor();
        }
        // the bars were locked with the engine; they follow the new layout now
        UpdateVertScrollBar();
        UpdateHorzScrollBar();
        if (e.OnXPosChanged) e.OnXPosChanged(&e);
        if (e.OnYPosChanged) e.OnYPosChanged(&e);
    } else {
        e.ZoomPercent = value;
    }
    Invalidate();
    if (OnChangeZooming) OnChangeZooming(this);
}

void TRtCustomRtfEdit::SetResizing(int32_t value) {
    TRtEditorEngine& e = Engine();
    value = LimitPercent(value);
    if (e.Resizing == value) return;
    if (HasWindow()) {
        e.SetResizing(value);
        UpdateVertScrollBar();
        e.ShowCursor();
        Invalidate();
    } else {
        e.Resizing = value;
    }
    e.Repaint();
}

TRtAutoZoom TRtCustomRtfEdit::AutoZoom() const { return st_->AutoZoom; }

void TRtCustomRtfEdit::SetAutoZoom(TRtAutoZoom value) {
    State& s = *st_;
    if (value == s.AutoZoom) return;
    s.AutoZoom = value;
    {
        fw::FlagScope applying(s.ApplyingAutoZoom, true);
        if (value == TRtAutoZoom::rtAutoZoomWidth) ApplyAutoZoom(false);
        else if (value == TRtAutoZoom::rtAutoZoomFullPage) ApplyAutoZoom(true);
    }
    ProcessDeferredUpdates(0);
}

void TRtCustomRtfEdit::ApplyAutoZoom(bool fullPage) {
    TRtEditorEngine& e = Engine();
    const TTextHeader& h = *e.Header;
    const int32_t ppi = e.ScreenPixelsPerInch > 0 ? e.ScreenPixelsPerInch : 96;
    const bool pages = e.LayoutFlags == rtlayLayout || e.LayoutFlags == rtlayFullLayout;
    const int32_t w = pages ? h.PageWidth() : h.PageWidth() - h.LeftMargin() - h.RightMargin();
    const int32_t ht = pages ? h.PageHeight() : h.PageHeight() - h.TopMargin() - h.BottomMargin();
    // A page of no size (or margins wider than the page) and a client area of no size give no
    // zoom: the divisors below stay positive.
    auto zoomFor = [&](int32_t client, int32_t twips) -> int32_t {
        const int64_t units = int64_t(fw::MulDiv(twips, ppi, 1440)) + 2 * int64_t(e.XOffset) + 10;
        if (twips <= 0 || client <= 0 || units <= 0 || units > INT32_MAX) return 0;
        return fw::MulDiv(client, 100, static_cast<int32_t>(units));
    };
    const int32_t wz = zoomFor(TextAreaWidth(), w);
    const int32_t hz = zoomFor(TextAreaHeight(), ht);
    if (fullPage) {
        const int32_t z = std::min(wz, hz);
        if (z >= 1) SetZooming(z);
    } else if (wz >= 1) {
        e.HorzScroll = 0;
        SetZooming(wz);
    }
    if (e.CurPar) {
        e.UpdateCaret();
        e.ShowCursor();
    }
}

void TRtCustomRtfEdit::AutoZoomMessage() {
    State& s = *st_;
    {
        fw::FlagScope applying(s.ApplyingAutoZoom, true);
        if (s.AutoZoom == TRtAutoZoom::rtAutoZoomWidth) ApplyAutoZoom(false);
        else if (s.AutoZoom == TRtAutoZoom::rtAutoZoomFullPage) ApplyAutoZoom(true);
    }
    s.AutoZoomPending = false;
}

void TRtCustomRtfEdit::PostAutoZoom() {
    if (st_->AutoZoomPending) return;
    st_->AutoZoomPending = fw::PostMessage(Handle(), WM_RT_AUTOZOOM);
}

bool TRtCustomRtfEdit::AutoZoomPending() const { return st_->AutoZoomPending; }

}  // namespace richtext
