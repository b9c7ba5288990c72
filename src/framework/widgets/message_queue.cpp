// The program's message queue: posted messages wait in a queue of their own (a Qt event only
// wakes the loop to take the next one), so PeekMessage can look at them and take them out.
// Pending input (keys, mouse, typed text) waits in Qt's queue; a peek pulls it into a
// deferred list that the loop replays before anything else, so what a peek leaves in place
// arrives later in its original order, and what it removes never arrives.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWheelEvent>
#include <QWidget>
#include <deque>
#include <memory>

#include "framework/core/clock.h"
#include "framework/widgets/application.h"
#include "framework/widgets/control_bridge.h"
#include "framework/widgets/controls.h"
#include "framework/widgets/qt_bridge.h"
#include "framework/widgets/socket_notifier.h"

namespace fw {

namespace {

uint32_t gMessageTime = 0;

std::deque<TMsg>& Posted() {
    static std::deque<TMsg> queue;
    return queue;
}

struct DeferredInput {
    QPointer<QObject> Target;
    std::unique_ptr<QEvent> Event;
    TMsg Msg;
};
std::deque<DeferredInput>& Deferred() {
    static std::deque<DeferredInput> list;
    return list;
}

int gPeekDepth = 0;
int gMissedWakes = 0;
bool gReplaying = false;

int WakeEventType() {
    static int type = QEvent::registerEventType();
    return type;
}

bool Matches(const TMsg& m, HWND wnd, UINT lo, UINT hi) {
    if (wnd != 0 && m.hwnd != wnd) return false;
    if (lo == 0 && hi == 0) return true;
    return m.message >= lo && m.message <= hi;
}

void DeliverPosted(const TMsg& msg) {
    TApplication* app = EnsureApplication();
    gMessageTime = msg.time;
    TMessage m{msg.message, msg.wParam, msg.lParam, 0};
    bool handled = false;
    if (app->OnMessage) Guarded(app, [&] { app->OnMessage(m, handled); });
    if (handled) return;
    if (TControl* c = FindControlByHandle(msg.hwnd)) {
        Guarded(c, [&] { c->Perform(m.Msg, m.WParam, m.LParam); });
    } else if (auto* proc = FindHiddenWindow(msg.hwnd)) {
        // A copy, since the handler may release its own window.
        auto handler = *proc;
        Guarded(app, [&] { handler(m); });
    }
}

// Receives the wake-ups of posted messages and hands the next message to its window.
class MessageDispatcher : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != WakeEventType()) return QObject::event(e);
        if (gPeekDepth > 0) {
            // A peek is looking at the queue: the message waits for the loop.
            ++gMissedWakes;
            return true;
        }
        if (Posted().empty()) return true;  // a peek took it out
        TMsg msg = Posted().front();
        Posted().pop_front();
        DeliverPosted(msg);
        return true;
    }
};

MessageDispatcher* Dispatcher() {
    static MessageDispatcher* d = nullptr;
    if (!d) {
        d = new MessageDispatcher();
        if (QCoreApplication::instance()) d->moveToThread(QCoreApplication::instance()->thread());
    }
    return d;
}

void Wake() { QCoreApplication::postEvent(Dispatcher(), new QEvent(static_cast<QEvent::Type>(WakeEventType()))); }

TPoint MousePos() {
    QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

// The message an input event stands for, for the control that would receive it.
bool InputMessage(QObject* target, QEvent* e, TMsg& msg) {
    auto* w = qobject_cast<QWidget*>(target);
    TControl* c = w ? FindControl(w) : nullptr;
    if (!c) return false;
    msg = TMsg{};
    msg.hwnd = c->Handle();
    msg.pt = MousePos();
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(e);
        bool alt = ke->modifiers().testFlag(Qt::AltModifier);
        bool up = e->type() == QEvent::KeyRelease;
        msg.message = alt ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (up ? WM_KEYUP : WM_KEYDOWN);
        msg.wParam = VirtualKeyFromQt(ke->key(), ke->modifiers());
        if (msg.wParam == 0 && !ke->text().isEmpty()) {
            // A character with no key of its own (typed through a layout) comes as WM_CHAR.
            msg.message = WM_CHAR;
            msg.wParam = static_cast<unsigned char>(CharToCp1252(ke->text().at(0)));
        }
        msg.lParam = 1 | (alt ? KF_ALTDOWN : 0) | (ke->isAutoRepeat() ? KF_REPEAT : 0) | (up ? KF_UP : 0);
        msg.time = static_cast<uint32_t>(ke->timestamp());
        return true;
    }
    case QEvent::InputMethod: {
        auto* ie = static_cast<QInputMethodEvent*>(e);
        if (ie->commitString().isEmpty()) return false;
        msg.message = WM_CHAR;
        msg.wParam = static_cast<unsigned char>(CharToCp1252(ie->commitString().at(0)));
        msg.lParam = 1;
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        msg.message = MouseMessageFor(me->type(), me->button());
        msg.wParam = MouseKeyFlags(me->modifiers(), me->buttons());
        QPoint g = me->globalPosition().toPoint();
        TPoint p = c->ScreenToClient({g.x(), g.y()});
        msg.lParam = MakeLParam(p.X, p.Y);
        msg.pt = {g.x(), g.y()};
        msg.time = static_cast<uint32_t>(me->timestamp());
        return true;
    }
    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(e);
        msg.message = WM_MOUSEWHEEL;
        msg.wParam = MouseKeyFlags(we->modifiers(), we->buttons()) |
                     (static_cast<WPARAM>(static_cast<uint16_t>(we->angleDelta().y())) << 16);
        QPoint g = we->globalPosition().toPoint();
        msg.lParam = MakeLParam(g.x(), g.y());
        msg.pt = {g.x(), g.y()};
        msg.time = static_cast<uint32_t>(we->timestamp());
        return true;
    }
    default: return false;
    }
}

// While a peek runs the loop, input on its way to the program's controls is set aside.
class InputCatcher : public QObject {
public:
    bool eventFilter(QObject* target, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel: break;
        default: return false;
        }
        TMsg msg;
        if (!InputMessage(target, e, msg)) return false;
        Deferred().push_back(DeferredInput{QPointer<QObject>(target), std::unique_ptr<QEvent>(e->clone()), msg});
        return true;
    }
};

}  // namespace

UINT MouseMessageFor(int qtEventType, Qt::MouseButton button) {
    switch (qtEventType) {
    case QEvent::MouseMove: return WM_MOUSEMOVE;
    case QEvent::MouseButtonPress:
        return button == Qt::RightButton ? WM_RBUTTONDOWN : button == Qt::MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
    case QEvent::MouseButtonRelease:
        return button == Qt::RightButton ? WM_RBUTTONUP : button == Qt::MiddleButton ? WM_MBUTTONUP : WM_LBUTTONUP;
    case QEvent::MouseButtonDblClick:
        return button == Qt::RightButton    ? WM_RBUTTONDBLCLK
               : button == Qt::MiddleButton ? WM_MBUTTONDBLCLK
                                            : WM_LBUTTONDBLCLK;
    default: return WM_NULL;
    }
}

WPARAM MouseKeyFlags(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    WPARAM f = 0;
    if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
    if (buttons & Qt::RightButton) f |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) f |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) f |= MK_SHIFT;
    if (mods & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}

void SetMessageTime(uint32_t time) { gMessageTime = time; }
uint32_t GetMessageTime() { return gMessageTime; }

uint32_t GetDoubleClickTime() {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (int ms = app->styleHints()->mouseDoubleClickInterval(); ms > 0) return static_cast<uint32_t>(ms);
    return 500;
}

bool PostMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (wnd != 0 && !FindControlByHandle(wnd) && !FindHiddenWindow(wnd) && wnd != EnsureApplication()->Handle())
        return false;
    Posted().push_back(TMsg{wnd, msg, wParam, lParam, static_cast<uint32_t>(Clock().TickCount64()), MousePos()});
    Wake();
    return true;
}

LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TControl* c = FindControlByHandle(wnd);
    if (!c) return 0;
    return c->Perform(msg, wParam, lParam);
}

LRESULT DispatchMessage(const TMsg& msg) {
    gMessageTime = msg.time;
    TControl* c = FindControlByHandle(msg.hwnd);
    if (!c) {
        if (auto* proc = FindHiddenWindow(msg.hwnd)) {
            auto handler = *proc;
            TMessage m{msg.message, msg.wParam, msg.lParam, 0};
            Guarded(EnsureApplication(), [&] { handler(m); });
            return m.Result;
        }
        return 0;
    }
    LRESULT r = 0;
    Guarded(c, [&] { r = c->Perform(msg.message, msg.wParam, msg.lParam); });
    return r;
}

bool PeekMessage(TMsg& msg, HWND wnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    bool remove = (removeFlags & PM_REMOVE) != 0;
    auto take = [&](auto& queue, auto get) {
        for (auto it = queue.begin(); it != queue.end(); ++it) {
            const TMsg& m = get(*it);
            if (!Matches(m, wnd, filterMin, filterMax)) continue;
            msg = m;
            if (remove) queue.erase(it);
            return true;
        }
        return false;
    };
    auto inputOf = [](const DeferredInput& d) -> const TMsg& { return d.Msg; };
    auto postedOf = [](const TMsg& m) -> const TMsg& { return m; };
    // Input already set aside comes first, as it came first.
    if (take(Deferred(), inputOf)) return true;
    if (QCoreApplication::instance() && !gReplaying) {
        // Let the window system deliver what is waiting, catching the input on its way.
        InputCatcher catcher;
        QCoreApplication::instance()->installEventFilter(&catcher);
        ++gPeekDepth;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        --gPeekDepth;
        QCoreApplication::instance()->removeEventFilter(&catcher);
        for (; gMissedWakes > 0; --gMissedWakes) Wake();
        if (take(Deferred(), inputOf)) return true;
    }
    return take(Posted(), postedOf);
}

bool HasDeferredInput() { return !Deferred().empty(); }

void ReplayDeferredInput() {
    if (gReplaying) return;
    gReplaying = true;
    while (!Deferred().empty()) {
        DeferredInput d = std::move(Deferred().front());
        Deferred().pop_front();
        if (d.Target) QCoreApplication::sendEvent(d.Target, d.Event.get());
    }
    gReplaying = false;
}

}  // namespace fw
