// Window scroll bars, the caret, invalidation and the other services by handle.
#include "framework/widgets/window_api.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <vector>
#include <unordered_map>

#include "framework/system/screen.h"
#include "framework/widgets/application.h"
#include "framework/widgets/controls.h"
#include "framework/widgets/forms.h"

namespace fw {

namespace {

constexpr int kScrollBarSize = 16;  // SM_CXVSCROLL / SM_CYHSCROLL of the classic look

struct BarState {
    TScrollInfo info;
    bool shown = false;
    uint32_t disabled = ESB_ENABLE_BOTH;
    QPointer<QScrollBar> widget;
    bool pushing = false;
};

struct WindowBars {
    BarState bars[2];
};

std::unordered_map<HWND, WindowBars>& BarTable() {
    static std::unordered_map<HWND, WindowBars> table;
    return table;
}

WindowBars* BarsOf(HWND wnd, bool create) {
    auto& t = BarTable();
    auto it = t.find(wnd);
    if (it != t.end()) return &it->second;
    if (!create) return nullptr;
    return &t[wnd];
}

int MaxThumb(const TScrollInfo& i) {
    int page = static_cast<int>(i.nPage);
    return std::max(i.nMin, page > 0 ? i.nMax - page + 1 : i.nMax);
}

bool Scrollable(const TScrollInfo& i) {
    return i.nMax > i.nMin && (i.nPage == 0 || static_cast<int64_t>(i.nPage) <= static_cast<int64_t>(i.nMax) - i.nMin);
}

void SendScroll(HWND wnd, int bar, int code, int pos) {
    TControl* c = FindControlByHandle(wnd);
    if (!c) return;
    UINT msg = bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
    WPARAM wp = static_cast<WPARAM>(static_cast<uint16_t>(code)) | (static_cast<WPARAM>(static_cast<uint16_t>(pos)) << 16);
    Guarded(c, [&] { c->Perform(msg, wp, 0); });
}

void PushBar(HWND wnd, int bar);

QScrollBar* EnsureBarWidget(HWND wnd, int bar) {
    WindowBars* wb = BarsOf(wnd, true);
    BarState& s = wb->bars[bar];
    if (s.widget) return s.widget.data();
    TControl* c = FindControlByHandle(wnd);
    if (!c || !c->Widget()) return nullptr;
    auto* sb = new QScrollBar(bar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, c->Widget());
    sb->setTracking(false);
    sb->setFocusPolicy(Qt::NoFocus);
    sb->hide();
    s.widget = sb;
    // The bar reports what the teacher does; the window decides the new position.
    QObject::connect(sb, &QScrollBar::actionTriggered, [wnd, bar, sb](int action) {
        WindowBars* w = BarsOf(wnd, false);
        if (!w || w->bars[bar].pushing) return;
        int code = -1;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        case QAbstractSlider::SliderMove:
            w->bars[bar].info.nTrackPos = sb->sliderPosition();
            SendScroll(wnd, bar, SB_THUMBTRACK, sb->sliderPosition());
            return;
        default: return;
        }
        // Qt moved its slider already: it goes back to the window's position unless the
        // window sets another one while it handles the message.
        sb->setSliderPosition(w->bars[bar].info.nPos);
        SendScroll(wnd, bar, code, w->bars[bar].info.nPos);
        SendScroll(wnd, bar, SB_ENDSCROLL, 0);
        if (WindowBars* again = BarsOf(wnd, false)) {
            again->bars[bar].pushing = true;
            sb->setSliderPosition(again->bars[bar].info.nPos);
            again->bars[bar].pushing = false;
        }
    });
    QObject::connect(sb, &QScrollBar::sliderReleased, [wnd, bar, sb] {
        WindowBars* w = BarsOf(wnd, false);
        if (!w || w->bars[bar].pushing) return;
        int pos = sb->sliderPosition();
        w->bars[bar].info.nTrackPos = pos;
        SendScroll(wnd, bar, SB_THUMBPOSITION, pos);
        SendScroll(wnd, bar, SB_ENDSCROLL, 0);
        PushBar(wnd, bar);
    });
    return sb;
}

void PushBar(HWND wnd, int bar) {
    WindowBars* wb = BarsOf(wnd, false);
    if (!wb) return;
    BarState& s = wb->bars[bar];
    QScrollBar* sb = s.shown ? EnsureBarWidget(wnd, bar) : s.widget.data();
    if (!sb) return;
    s.pushing = true;
    sb->setMinimum(s.info.nMin);
    sb->setMaximum(MaxThumb(s.info));
    sb->setPageStep(std::max(1, static_cast<int>(s.info.nPage)));
    sb->setSingleStep(1);
    sb->setValue(s.info.nPos);
    sb->setSliderPosition(s.info.nPos);
    sb->setEnabled(s.disabled != ESB_DISABLE_BOTH);
    s.pushing = false;
}

void ApplyShown(HWND wnd, int bar, bool show) {
    WindowBars* wb = BarsOf(wnd, true);
    BarState& s = wb->bars[bar];
    if (s.shown == show) return;
    s.shown = show;
    if (TControl* c = FindControlByHandle(wnd)) {
        LayoutWindowScrollBars(c);
        // The client area changed: the window hears of its new size.
        c->Perform(WM_SIZE, 0, MakeLParam(c->ClientWidth(), c->ClientHeight()));
        c->Invalidate();
    }
}

// --- caret ---
struct CaretState {
    HWND owner = 0;
    int width = 0, height = 0, x = 0, y = 0;
    int hideCount = 1;  // a new caret is hidden until shown
    bool blinkOn = true;
};
CaretState gCaret;

void UpdateCaretArea() {
    if (!gCaret.owner) return;
    if (TControl* c = FindControlByHandle(gCaret.owner))
        if (QWidget* w = c->Widget()) w->update(gCaret.x, gCaret.y, std::max(1, gCaret.width), gCaret.height);
}

QTimer* CaretTimer() {
    static QTimer* t = nullptr;
    if (!t) {
        t = new QTimer();
        t->setInterval(static_cast<int>(GetCaretBlinkTime()));
        QObject::connect(t, &QTimer::timeout, [] {
            gCaret.blinkOn = !gCaret.blinkOn;
            UpdateCaretArea();
        });
    }
    return t;
}

struct Hook {
    uintptr_t id;
    TMouseHookProc mouse;
    TCallWndHookProc callWnd;
};
std::vector<Hook>& Hooks() {
    static std::vector<Hook> hooks;
    return hooks;
}

// Sees the program's events for the hooks while there are any.
class HookFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (!watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (e->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(e);
            // Qt hands a press on to the parents (as copies) when a child leaves it: only the
            // first receiver counts.
            QPoint gp = me->globalPosition().toPoint();
            if (me->timestamp() == lastTime_ && gp == lastPos_ && me->button() == lastButton_) return false;
            lastTime_ = me->timestamp();
            lastPos_ = gp;
            lastButton_ = me->button();
            UINT msg = me->button() == Qt::RightButton    ? WM_RBUTTONDOWN
                       : me->button() == Qt::MiddleButton ? WM_MBUTTONDOWN
                                                          : WM_LBUTTONDOWN;
            TControl* c = FindControl(w);
            QPoint g = me->globalPosition().toPoint();
            auto hooks = Hooks();
            for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
                if (it->mouse) Guarded(c, [&] { it->mouse(msg, c ? c->Handle() : 0, TPoint{g.x(), g.y()}); });
        } else if (e->type() == QEvent::ActivationChange && w->isWindow()) {
            TControl* c = FindControl(w);
            auto hooks = Hooks();
            for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
                if (it->callWnd) Guarded(c, [&] { it->callWnd(WM_NCACTIVATE, c ? c->Handle() : 0); });
        }
        return false;
    }
    quint64 lastTime_ = ~quint64(0);
    QPoint lastPos_;
    Qt::MouseButton lastButton_ = Qt::NoButton;
};

HookFilter* gHookFilter = nullptr;

uintptr_t AddHook(Hook h) {
    static uintptr_t next = 1;
    h.id = next++;
    Hooks().push_back(std::move(h));
    if (!gHookFilter && QCoreApplication::instance()) {
        gHookFilter = new HookFilter();
        QCoreApplication::instance()->installEventFilter(gHookFilter);
    }
    return Hooks().back().id;
}

}  // namespace

uintptr_t SetMouseHook(TMouseHookProc proc) { return AddHook(Hook{0, std::move(proc), nullptr}); }
uintptr_t SetCallWndHook(TCallWndHookProc proc) { return AddHook(Hook{0, nullptr, std::move(proc)}); }

bool UnhookWindowsHook(uintptr_t hook) {
    auto& hooks = Hooks();
    auto it = std::find_if(hooks.begin(), hooks.end(), [hook](const Hook& h) { return h.id == hook; });
    if (it == hooks.end()) return false;
    hooks.erase(it);
    if (hooks.empty() && gHookFilter) {
        QCoreApplication::instance()->removeEventFilter(gHookFilter);
        delete gHookFilter;
        gHookFilter = nullptr;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Scroll bars

int SetScrollInfo(HWND wnd, int bar, const TScrollInfo& info, bool redraw) {
    if (bar != SB_HORZ && bar != SB_VERT) return 0;
    if (!FindControlByHandle(wnd)) return 0;
    BarState& s = BarsOf(wnd, true)->bars[bar];
    if (info.fMask & SIF_RANGE) {
        s.info.nMin = info.nMin;
        s.info.nMax = info.nMax;
    }
    if (info.fMask & SIF_PAGE) {
        int64_t range = static_cast<int64_t>(s.info.nMax) - s.info.nMin + 1;
        s.info.nPage = static_cast<uint32_t>(std::clamp<int64_t>(info.nPage, 0, std::max<int64_t>(range, 0)));
    }
    if (info.fMask & SIF_POS) s.info.nPos = info.nPos;
    s.info.nPos = std::clamp(s.info.nPos, s.info.nMin, MaxThumb(s.info));
    if (info.fMask & (SIF_RANGE | SIF_PAGE)) {
        bool scrollable = Scrollable(s.info);
        if (info.fMask & SIF_DISABLENOSCROLL) {
            s.disabled = scrollable ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH;
            ApplyShown(wnd, bar, true);
        } else {
            s.disabled = ESB_ENABLE_BOTH;
            ApplyShown(wnd, bar, scrollable);
        }
    }
    (void)redraw;
    PushBar(wnd, bar);
    return s.info.nPos;
}

bool GetScrollInfo(HWND wnd, int bar, TScrollInfo& info) {
    WindowBars* wb = BarsOf(wnd, false);
    if (bar != SB_HORZ && bar != SB_VERT) return false;
    if (!wb) {
        if (!FindControlByHandle(wnd)) return false;
        wb = BarsOf(wnd, true);
    }
    const TScrollInfo& s = wb->bars[bar].info;
    if (info.fMask & SIF_RANGE) {
        info.nMin = s.nMin;
        info.nMax = s.nMax;
    }
    if (info.fMask & SIF_PAGE) info.nPage = s.nPage;
    if (info.fMask & SIF_POS) info.nPos = s.nPos;
    if (info.fMask & SIF_TRACKPOS) info.nTrackPos = s.nTrackPos;
    return true;
}

int SetScrollPos(HWND wnd, int bar, int pos, bool redraw) {
    int old = GetScrollPos(wnd, bar);
    TScrollInfo i;
    i.fMask = SIF_POS;
    i.nPos = pos;
    SetScrollInfo(wnd, bar, i, redraw);
    return old;
}

int GetScrollPos(HWND wnd, int bar) {
    TScrollInfo i;
    i.fMask = SIF_POS;
    return GetScrollInfo(wnd, bar, i) ? i.nPos : 0;
}

bool SetScrollRange(HWND wnd, int bar, int minPos, int maxPos, bool redraw) {
    if (!FindControlByHandle(wnd)) return false;
    TScrollInfo i;
    i.fMask = SIF_RANGE;
    i.nMin = minPos;
    i.nMax = maxPos;
    SetScrollInfo(wnd, bar, i, redraw);
    return true;
}

bool GetScrollRange(HWND wnd, int bar, int& minPos, int& maxPos) {
    TScrollInfo i;
    i.fMask = SIF_RANGE;
    if (!GetScrollInfo(wnd, bar, i)) return false;
    minPos = i.nMin;
    maxPos = i.nMax;
    return true;
}

bool ShowScrollBar(HWND wnd, int bar, bool show) {
    if (!FindControlByHandle(wnd)) return false;
    if (bar == SB_BOTH) {
        ApplyShown(wnd, SB_HORZ, show);
        ApplyShown(wnd, SB_VERT, show);
        PushBar(wnd, SB_HORZ);
        PushBar(wnd, SB_VERT);
        return true;
    }
    if (bar != SB_HORZ && bar != SB_VERT) return false;
    ApplyShown(wnd, bar, show);
    PushBar(wnd, bar);
    return true;
}

bool EnableScrollBar(HWND wnd, int bar, uint32_t arrows) {
    if (!FindControlByHandle(wnd)) return false;
    for (int b : {SB_HORZ, SB_VERT}) {
        if (bar != SB_BOTH && bar != b) continue;
        BarsOf(wnd, true)->bars[b].disabled = arrows;
        PushBar(wnd, b);
    }
    return true;
}

bool IsScrollBarShown(HWND wnd, int bar) {
    WindowBars* wb = BarsOf(wnd, false);
    return wb && (bar == SB_HORZ || bar == SB_VERT) && wb->bars[bar].shown;
}

TSize WindowScrollBarSpace(const TControl* c) {
    WindowBars* wb = c ? BarsOf(c->Handle(), false) : nullptr;
    if (!wb) return {};
    return {wb->bars[SB_VERT].shown ? kScrollBarSize : 0, wb->bars[SB_HORZ].shown ? kScrollBarSize : 0};
}

void LayoutWindowScrollBars(TControl* c) {
    WindowBars* wb = c ? BarsOf(c->Handle(), false) : nullptr;
    if (!wb) return;
    int w = c->Width(), h = c->Height();
    TSize space = WindowScrollBarSpace(c);
    for (int b : {SB_HORZ, SB_VERT}) {
        BarState& s = wb->bars[b];
        if (s.shown) EnsureBarWidget(c->Handle(), b);
        if (!s.widget) continue;
        if (b == SB_HORZ)
            s.widget->setGeometry(0, h - kScrollBarSize, std::max(0, w - space.cx), kScrollBarSize);
        else
            s.widget->setGeometry(w - kScrollBarSize, 0, kScrollBarSize, std::max(0, h - space.cy));
        s.widget->setVisible(s.shown);
        if (s.shown) s.widget->raise();
    }
}

void ForgetWindow(HWND wnd) {
    BarTable().erase(wnd);
    if (gCaret.owner == wnd) {
        gCaret = CaretState();
        CaretTimer()->stop();
    }
}

// ---------------------------------------------------------------------------------------
// Caret

bool CreateCaret(HWND wnd, int width, int height) {
    if (!FindControlByHandle(wnd)) return false;
    DestroyCaret();
    gCaret.owner = wnd;
    gCaret.width = width > 0 ? width : 1;
    gCaret.height = height > 0 ? height : 1;
    gCaret.hideCount = 1;
    gCaret.blinkOn = true;
    return true;
}

bool DestroyCaret() {
    if (!gCaret.owner) return false;
    UpdateCaretArea();
    gCaret = CaretState();
    CaretTimer()->stop();
    return true;
}

bool SetCaretPos(int x, int y) {
    if (!gCaret.owner) return false;
    UpdateCaretArea();
    gCaret.x = x;
    gCaret.y = y;
    gCaret.blinkOn = true;
    UpdateCaretArea();
    return true;
}

bool GetCaretPos(TPoint& p) {
    p = {gCaret.x, gCaret.y};
    return gCaret.owner != 0;
}

bool ShowCaret(HWND wnd) {
    if (!gCaret.owner || (wnd && wnd != gCaret.owner)) return false;
    if (gCaret.hideCount > 0) --gCaret.hideCount;
    if (gCaret.hideCount == 0) {
        gCaret.blinkOn = true;
        // Tests run without blinking, so snapshots are steady.
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) CaretTimer()->start();
    }
    UpdateCaretArea();
    return true;
}

bool HideCaret(HWND wnd) {
    if (!gCaret.owner || (wnd && wnd != gCaret.owner)) return false;
    ++gCaret.hideCount;
    CaretTimer()->stop();
    UpdateCaretArea();
    return true;
}

uint32_t GetCaretBlinkTime() { return 530; }

bool CaretShownIn(HWND wnd, TRect& r) {
    if (!gCaret.owner || gCaret.owner != wnd || gCaret.hideCount > 0 || !gCaret.blinkOn) return false;
    r = Bounds(gCaret.x, gCaret.y, gCaret.width, gCaret.height);
    return true;
}

// ---------------------------------------------------------------------------------------
// Painting by handle

bool InvalidateRect(HWND wnd, const TRect* r, bool) {
    TControl* c = FindControlByHandle(wnd);
    if (!c) return false;
    if (auto* cc = dynamic_cast<TCustomControl*>(c); cc && r)
        cc->InvalidateRect(*r);
    else
        c->Invalidate();
    return true;
}

bool ValidateRect(HWND wnd, const TRect* r) {
    auto* cc = dynamic_cast<TCustomControl*>(FindControlByHandle(wnd));
    if (!cc) return false;
    cc->ValidateRect(r ? *r : Rect(0, 0, cc->Width(), cc->Height()));
    return true;
}

bool UpdateWindow(HWND wnd) {
    TControl* c = FindControlByHandle(wnd);
    if (!c) return false;
    c->Update();
    return true;
}

int ScrollWindowEx(HWND wnd, int dx, int dy, const TRect* scroll, const TRect* clip, uint32_t flags) {
    auto* cc = dynamic_cast<TCustomControl*>(FindControlByHandle(wnd));
    if (!cc) return 0;
    TRect s = scroll ? *scroll : cc->ClientRect();
    TRect k = clip ? *clip : cc->ClientRect();
    cc->ScrollBuffer(dx, dy, s, k, (flags & SW_INVALIDATE) != 0);
    if (flags & SW_SCROLLCHILDREN) {
        // The child windows in the scrolled area move with its pixels (all of them when the
        // whole client area scrolls).
        std::vector<TControl*> children;
        for (int i = 0; i < cc->ControlCount(); ++i) children.push_back(cc->Controls(i));
        for (TControl* c : children) {
            TRect r = c->BoundsRect(), common;
            if (scroll && !IntersectRect(common, r, *scroll)) continue;
            c->SetBounds(r.Left + dx, r.Top + dy, r.Width(), r.Height());
        }
    }
    return 2;  // SIMPLEREGION
}

// ---------------------------------------------------------------------------------------

HWND GetFocus() {
    QWidget* w = QApplication::focusWidget();
    TControl* c = w ? FindControl(w) : nullptr;
    if (!c) {
        TWinControl* a = Screen->ActiveControl();
        return a ? a->Handle() : 0;
    }
    return c->Handle();
}

HWND SetFocus(HWND wnd) {
    HWND old = GetFocus();
    if (auto* wc = dynamic_cast<TWinControl*>(FindControlByHandle(wnd))) wc->SetFocus();
    return old;
}

HWND GetCapture() {
    TControl* c = GetCaptureControl();
    return c ? c->Handle() : 0;
}

HWND SetCapture(HWND wnd) {
    HWND old = GetCapture();
    SetCaptureControl(FindControlByHandle(wnd));
    return old;
}

bool ReleaseCapture() {
    SetCaptureControl(nullptr);
    return true;
}

bool GetCursorPos(TPoint& p) {
    QPoint q = QCursor::pos();
    p = {q.x(), q.y()};
    return true;
}

bool SetCursorPos(int x, int y) {
    QCursor::setPos(x, y);
    return true;
}

bool IsWindowVisible(HWND wnd) {
    TControl* c = FindControlByHandle(wnd);
    return c && c->Showing();
}

bool IsWindowEnabled(HWND wnd) {
    TControl* c = FindControlByHandle(wnd);
    if (!c || !c->Enabled()) return false;
    // A window a modal form disabled takes no input either.
    QWidget* w = c->Widget();
    return !w || !w->window() || w->window()->isEnabled();
}

bool GetClientRect(HWND wnd, TRect& r) {
    TControl* c = FindControlByHandle(wnd);
    if (!c) return false;
    r = c->ClientRect();
    return true;
}

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN: return ScreenService().Bounds().Width();
    case SM_CYSCREEN: return ScreenService().Bounds().Height();
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return kScrollBarSize;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return kScrollBarSize;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CYMENU: return 19;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    default: return 0;
    }
}

}  // namespace fw
