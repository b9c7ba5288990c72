// Qt events into framework calls.
#include "framework/widgets/control_bridge.h"

#include <QApplication>
#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMimeData>
#include <QUrl>
#include <QInputMethodEvent>
#include <QPointer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWheelEvent>

#include "framework/widgets/application.h"
#include "framework/widgets/common_dialogs.h"
#include "framework/widgets/controls.h"
#include "framework/widgets/cursors_p.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/menus.h"
#include "framework/widgets/qt_bridge.h"

namespace fw {

void PaintWidget::paintEvent(QPaintEvent* e) {
    if (OnPaint) OnPaint(this, e);
}

bool PaintWidget::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        // QWidget would move the focus on Tab before the key handler sees it.
        keyPressEvent(static_cast<QKeyEvent*>(e));
        return true;
    }
    return QWidget::event(e);
}

void PaintWidget::focusInEvent(QFocusEvent*) {}

void PaintWidget::focusOutEvent(QFocusEvent*) {
    // What QWidget does on losing the focus, but the repaint.
    if (qApp->autoSipEnabled() && testAttribute(Qt::WA_InputMethodEnabled)) QGuiApplication::inputMethod()->hide();
}

QVariant PaintWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: return OnCaretRect ? OnCaretRect() : QRect();
    case Qt::ImHints: return static_cast<int>(Qt::ImhNone);
    default: return QWidget::inputMethodQuery(query);
    }
}

void ControlBridge::Watch(QWidget* w) {
    w->installEventFilter(this);
    w->setMouseTracking(true);
}

namespace {
int gKeyDispatchDepth = 0;
int gMouseDispatchDepth = 0;

// The Qt input event being turned into messages right now.
struct QtInputContext {
    HWND Wnd = 0;
    UINT Msg = 0;
    int Char = -1;           // for WM_CHAR: the character the event carries
    bool Reached = false;    // the handlers passed the message on to the default handling
    bool PassOn = false;     // ... and the original event goes on to the widget
    Qt::KeyboardModifiers Mods;
    QtInputContext* Outer = nullptr;
};
QtInputContext* gInput = nullptr;

class InputScope {
public:
    InputScope(HWND wnd, UINT msg, Qt::KeyboardModifiers mods, int ch = -1) {
        ctx_.Mods = mods;
        ctx_.Wnd = wnd;
        ctx_.Msg = msg;
        ctx_.Char = ch;
        ctx_.Outer = gInput;
        gInput = &ctx_;
    }
    ~InputScope() { gInput = ctx_.Outer; }
    bool PassOn() const { return ctx_.PassOn; }
    bool Reached() const { return ctx_.Reached; }

private:
    QtInputContext ctx_;
};

bool IsKeyMessage(UINT m) { return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP; }

// The keys whose WM_GETDLGCODE answer decides whether the control or the form gets them.
LRESULT DialogKeyMask(uint16_t vk) {
    switch (vk) {
    case VK_TAB: return DLGC_WANTTAB;
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: return DLGC_WANTARROWS;
    case VK_RETURN: case VK_ESCAPE: case VK_CANCEL: return DLGC_WANTALLKEYS;
    default: return 0;
    }
}

LPARAM KeyData(QKeyEvent* ke, bool up) {
    LPARAM d = 1 | (static_cast<LPARAM>(ke->nativeScanCode() & 0xFF) << 16);
    if (ke->modifiers().testFlag(Qt::AltModifier)) d |= KF_ALTDOWN;
    if (ke->isAutoRepeat() || up) d |= KF_REPEAT;
    if (up) d |= KF_UP;
    return d;
}

// The widget inside a control that takes its mouse events (a list's viewport), and the
// point in it; message points are in the control's client coordinates.
QWidget* MouseWidget(TControl* c, QPoint& p) {
    QWidget* base = c->ClientWidget() ? c->ClientWidget() : c->Widget();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(c->Widget()); area && base && base->isAncestorOf(area->viewport())) {
        p = area->viewport()->mapFrom(base, p);
        return area->viewport();
    }
    return base;
}

// The Qt key event of a character typed into a control.
QKeyEvent CharEvent(char ch) {
    QString t = ToQString(std::string(1, ch));
    int key = t.at(0).toUpper().unicode();
    switch (static_cast<unsigned char>(ch)) {
    case 8: key = Qt::Key_Backspace; break;
    case 9: key = Qt::Key_Tab; break;
    case 13: key = Qt::Key_Return; break;
    case 27: key = Qt::Key_Escape; break;
    default: break;
    }
    return QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, t);
}
}  // namespace

Qt::KeyboardModifiers CurrentInputModifiers() {
    return gInput ? gInput->Mods : QGuiApplication::queryKeyboardModifiers();
}

TShiftState ShiftStateFromKeyFlags(WPARAM flags) {
    TShiftState s;
    if (flags & MK_SHIFT) s.Include(ssShift);
    if (flags & MK_CONTROL) s.Include(ssCtrl);
    if (flags & MK_LBUTTON) s.Include(ssLeft);
    if (flags & MK_RBUTTON) s.Include(ssRight);
    if (flags & MK_MBUTTON) s.Include(ssMiddle);
    if (CurrentInputModifiers().testFlag(Qt::AltModifier)) s.Include(ssAlt);
    return s;
}

void NativeInput(TControl* c, const TMessage& m) {
    QWidget* w = c->Widget();
    // A custom-drawn control has nothing of its own below the framework's handlers (and Qt
    // would pass an unused key on to the parents, which move the focus on Tab).
    bool custom = !w || dynamic_cast<PaintWidget*>(w);
    if (gInput && gInput->Wnd == c->Handle() && gInput->Msg == m.Msg &&
        (m.Msg != WM_CHAR || gInput->Char == static_cast<int>(m.WParam & 0xFF))) {
        gInput->Reached = true;
        gInput->PassOn = !custom;
        return;
    }
    if (custom) return;
    if (IsKeyMessage(m.Msg) || m.Msg == WM_CHAR) {
        QWidget* target = w->focusProxy() ? w->focusProxy() : w;
        ++gKeyDispatchDepth;
        if (m.Msg == WM_CHAR) {
            QKeyEvent ke = CharEvent(static_cast<char>(m.WParam & 0xFF));
            QApplication::sendEvent(target, &ke);
        } else {
            bool up = m.Msg == WM_KEYUP || m.Msg == WM_SYSKEYUP;
            QKeyEvent ke(up ? QEvent::KeyRelease : QEvent::KeyPress, QtKeyFromVirtualKey(static_cast<uint16_t>(m.WParam)),
                         CurrentInputModifiers(), QString(), (m.LParam & KF_REPEAT) != 0 && !up);
            QApplication::sendEvent(target, &ke);
        }
        --gKeyDispatchDepth;
        return;
    }
    if (m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MBUTTONDBLCLK) {
        QPoint p(LoWord(m.LParam), HiWord(m.LParam));
        QWidget* target = MouseWidget(c, p);
        if (!target) return;
        QEvent::Type type = QEvent::MouseMove;
        Qt::MouseButton button = Qt::NoButton;
        switch (m.Msg) {
        case WM_LBUTTONDOWN: type = QEvent::MouseButtonPress; button = Qt::LeftButton; break;
        case WM_RBUTTONDOWN: type = QEvent::MouseButtonPress; button = Qt::RightButton; break;
        case WM_MBUTTONDOWN: type = QEvent::MouseButtonPress; button = Qt::MiddleButton; break;
        case WM_LBUTTONUP: type = QEvent::MouseButtonRelease; button = Qt::LeftButton; break;
        case WM_RBUTTONUP: type = QEvent::MouseButtonRelease; button = Qt::RightButton; break;
        case WM_MBUTTONUP: type = QEvent::MouseButtonRelease; button = Qt::MiddleButton; break;
        case WM_LBUTTONDBLCLK: type = QEvent::MouseButtonDblClick; button = Qt::LeftButton; break;
        case WM_RBUTTONDBLCLK: type = QEvent::MouseButtonDblClick; button = Qt::RightButton; break;
        case WM_MBUTTONDBLCLK: type = QEvent::MouseButtonDblClick; button = Qt::MiddleButton; break;
        default: break;
        }
        Qt::MouseButtons buttons;
        if (m.WParam & MK_LBUTTON) buttons |= Qt::LeftButton;
        if (m.WParam & MK_RBUTTON) buttons |= Qt::RightButton;
        if (m.WParam & MK_MBUTTON) buttons |= Qt::MiddleButton;
        Qt::KeyboardModifiers mods;
        if (m.WParam & MK_SHIFT) mods |= Qt::ShiftModifier;
        if (m.WParam & MK_CONTROL) mods |= Qt::ControlModifier;
        QMouseEvent me(type, QPointF(p), QPointF(target->mapToGlobal(p)), button, buttons, mods);
        me.setTimestamp(GetMessageTime());
        ++gMouseDispatchDepth;
        QApplication::sendEvent(target, &me);
        --gMouseDispatchDepth;
    }
}

NestedInputLoop::NestedInputLoop() : keyDepth_(gKeyDispatchDepth), mouseDepth_(gMouseDispatchDepth) {
    gKeyDispatchDepth = 0;
    gMouseDispatchDepth = 0;
}

NestedInputLoop::~NestedInputLoop() {
    gKeyDispatchDepth = keyDepth_;
    gMouseDispatchDepth = mouseDepth_;
}

bool ControlBridge::eventFilter(QObject* watched, QEvent* event) {
    if (Reentry || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    TControl* c = control_;
    bool consumed = false;
    Guarded(c, [&] { consumed = c->HandleQtEvent(event); });
    if (consumed) return true;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        // As with keys: the control under the mouse gets the event, not its parents too.
        if (gMouseDispatchDepth > 0) return false;
        // A disabled window (or one behind a modal form) takes no input.
        if (!w->isEnabled()) return false;
        return Mouse(w, static_cast<QMouseEvent*>(event));
    case QEvent::Wheel: {
        if (!w->isEnabled()) return false;
        auto* we = static_cast<QWheelEvent*>(event);
        QPoint g = we->globalPosition().toPoint();
        SetMessageTime(static_cast<uint32_t>(we->timestamp()));
        LRESULT handled = 0;
        WPARAM wp = MouseKeyFlags(we->modifiers(), we->buttons()) |
                    (static_cast<WPARAM>(static_cast<uint16_t>(we->angleDelta().y())) << 16);
        Guarded(c, [&] { handled = c->Perform(WM_MOUSEWHEEL, wp, MakeLParam(g.x(), g.y())); });
        return handled != 0;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // A key is the framework's once: at the control that receives it first. What the
        // framework leaves goes to the widget (and on to its parents as Qt passes it) with
        // every bridge standing aside.
        if (gKeyDispatchDepth > 0) return false;
        if (!w->isEnabled()) return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        if (!dynamic_cast<TWinControl*>(c)) return false;
        if (event->type() == QEvent::KeyPress) KeyPress(w, ke);
        else KeyRelease(w, ke);
        ke->accept();  // Qt would pass an ignored key on to the parents: they had their turn
        return true;
    }
    case QEvent::ShortcutOverride: {
        // The framework answers accelerators and menu shortcuts itself, after the control's
        // WM_GETDLGCODE and KeyDown: Qt's own shortcuts (a button's mnemonic) stand aside,
        // except Alt keys on a form with a menu bar, which open its menus.
        auto* wc = dynamic_cast<TWinControl*>(c);
        if (!wc || gKeyDispatchDepth > 0) return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        TCustomForm* form = wc->ParentForm();
        if (ke->modifiers().testFlag(Qt::AltModifier) && form && form->Menu()) return false;
        ke->accept();
        return true;
    }
    case QEvent::InputMethod:
        if (gKeyDispatchDepth > 0 || !w->isEnabled() || !dynamic_cast<TWinControl*>(c)) return false;
        return InputMethod(static_cast<QInputMethodEvent*>(event));
    case QEvent::FocusIn: {
        auto* wc = dynamic_cast<TWinControl*>(c);
        if (!wc || w != c->Widget()) return false;
        Guarded(c, [&] { c->Perform(WM_SETFOCUS, 0, 0); });
        if (TCustomForm* f = wc->ParentForm(); f && f != wc) f->ControlFocused(wc);
        return false;
    }
    case QEvent::FocusOut:
        if (dynamic_cast<TWinControl*>(c) && w == c->Widget()) Guarded(c, [&] { c->Perform(WM_KILLFOCUS, 0, 0); });
        return false;
    case QEvent::Enter:
        Guarded(c, [&] {
            c->Perform(CM_MOUSEENTER, 0, 0);
            // The application's hint follows the mouse (a status line shows it).
            EnsureApplication()->SetHint(GetLongHint(c->Hint()));
        });
        return false;
    case QEvent::Leave:
        Guarded(c, [&] {
            c->Perform(CM_MOUSELEAVE, 0, 0);
            EnsureApplication()->SetHint(std::string());
        });
        return false;
    case QEvent::ContextMenu: {
        TPopupMenu* pm = nullptr;
        for (TControl* p = c; p && !pm; p = p->Parent()) pm = p->PopupMenu();
        if (pm && pm->AutoPopup()) {
            QPoint g = static_cast<QContextMenuEvent*>(event)->globalPos();
            pm->SetPopupComponent(c);
            Guarded(c, [&] { pm->Popup(g.x(), g.y()); });
            return true;
        }
        return false;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        return c->AcceptFileDrops() && OutsideDrag(w, event);
    case QEvent::Resize:
    case QEvent::Move:
        if (w == c->Widget() && w->isWindow()) {
            // A window is placed by its frame's top-left corner (as it is moved) and sized by
            // its inside.
            const QPoint at = w->pos();
            const QSize size = w->size();
            Guarded(c, [&] { c->WidgetGeometryChanged(at.x(), at.y(), size.width(), size.height()); });
        }
        return false;
    default: return false;
    }
}

bool ControlBridge::Mouse(QWidget* w, QMouseEvent* me) {
    TControl* c = control_;
    QWidget* cw = c->Widget();
    QPoint p = me->position().toPoint();
    if (w != cw && cw) p = w->mapTo(cw, p);
    // The form's client area is offset by its menu bar.
    if (QWidget* client = c->ClientWidget(); client && client != cw) p = client->mapFrom(cw, p);
    TMouseButton b = me->button() == Qt::RightButton ? mbRight : me->button() == Qt::MiddleButton ? mbMiddle : mbLeft;
    QPoint g = me->globalPosition().toPoint();
    TPoint screen{g.x(), g.y()};
    SetMessageTime(static_cast<uint32_t>(me->timestamp()));
    NoteMousePosition(screen);
    // A drag in progress takes the mouse.
    if (me->type() == QEvent::MouseMove && GetCaptureControl() == c && DragMouseMove(screen)) return true;
    if (me->type() == QEvent::MouseButtonRelease && b == mbLeft && GetCaptureControl() == c && c->DragStarted()) {
        Guarded(c, [&] { DragMouseUp(screen); });
        return true;
    }
    // A drag that never passed its threshold ends quietly.
    if (me->type() == QEvent::MouseButtonRelease && b == mbLeft && GetCaptureControl() == c)
        Guarded(c, [&] { DragMouseUp(screen); });
    QPointer<QWidget> alive(w);
    HWND handle = c->Handle();
    UINT msg = MouseMessageFor(me->type(), me->button());
    // Where the point lies: a control that is transparent to the mouse hands it to the one
    // underneath (Qt passes an ignored mouse event to the parent).
    LRESULT hit = HTCLIENT;
    if (GetCaptureControl() != c) Guarded(c, [&] { hit = c->Perform(WM_NCHITTEST, 0, MakeLParam(g.x(), g.y())); });
    if (!alive || !FindControlByHandle(handle)) return true;
    if (hit == HTTRANSPARENT && c->Parent()) {
        me->ignore();
        return true;
    }
    NoteCursorWindow(handle);
    if (msg == WM_MOUSEMOVE || me->type() == QEvent::MouseButtonPress)
        Guarded(c, [&] { c->Perform(WM_SETCURSOR, handle, MakeLParam(static_cast<int>(hit), static_cast<int>(msg))); });
    if (!alive || !FindControlByHandle(handle)) return true;
    bool passOn = false;
    {
        InputScope scope(handle, msg, me->modifiers());
        Guarded(c, [&] { c->Perform(msg, MouseKeyFlags(me->modifiers(), me->buttons()), MakeLParam(p.x(), p.y())); });
        passOn = scope.PassOn();
    }
    if (!alive) return true;  // a handler destroyed the control
    if (passOn) {
        ++gMouseDispatchDepth;
        QApplication::sendEvent(w, me);
        --gMouseDispatchDepth;
    }
    me->accept();
    return true;
}

bool ControlBridge::KeyPress(QWidget* w, QKeyEvent* ke) {
    auto* wc = dynamic_cast<TWinControl*>(control_);
    TCustomForm* form = wc->ParentForm();
    HWND handle = wc->Handle();
    uint16_t key = VirtualKeyFromQt(ke->key(), ke->modifiers());
    TShiftState shift = ShiftStateFromQt(ke->modifiers());
    bool alt = shift.Contains(ssAlt);
    SetMessageTime(static_cast<uint32_t>(ke->timestamp()));
    if (key == VK_ESCAPE && CancelDrag()) return true;
    QPointer<QWidget> alive(w);
    auto gone = [&] { return !alive || !FindControlByHandle(handle); };
    bool keyPassOn = true, keyReached = true;
    if (key != 0) {
        // The loop's turn first: menu shortcuts, then the dialog keys (Tab, Return, Escape,
        // arrows) that the control does not keep for itself by its WM_GETDLGCODE answer.
        bool taken = false;
        if (form) Guarded(wc, [&] { taken = form->IsShortCut(key, shift); });
        if (taken || gone()) return true;
        if (LRESULT mask = DialogKeyMask(key); mask && form) {
            LRESULT code = 0;
            Guarded(wc, [&] { code = wc->Perform(WM_GETDLGCODE, key, 0); });
            if (!(code & mask)) Guarded(wc, [&] { taken = form->DialogKey(key, shift, wc); });
            if (taken || gone()) return true;
        }
        UINT msg = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
        InputScope scope(handle, msg, ke->modifiers());
        Guarded(wc, [&] { wc->Perform(msg, key, KeyData(ke, false)); });
        keyPassOn = scope.PassOn();
        keyReached = scope.Reached();
        if (gone()) return true;
        // A key the handlers swallowed types nothing.
        if (!keyReached) return true;
        // Alt+letter: the accelerator of a control on the form.
        if (form && alt && !shift.Contains(ssCtrl) && ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))) {
            Guarded(wc, [&] { taken = form->DialogCharAll(static_cast<char>(key)); });
            if (taken || gone()) return true;
        }
    }
    QString text = ke->text();
    if (text.isEmpty() || alt) {
        if (keyPassOn) {
            ++gKeyDispatchDepth;
            QApplication::sendEvent(w, ke);
            --gKeyDispatchDepth;
        }
        return true;
    }
    // Every character the key carries is its own WM_CHAR, in cp1252; one cp1252 cannot hold
    // is refused with a beep.
    QList<uint> chars = text.toUcs4();
    bool single = chars.size() == 1;
    bool allPassed = true;
    for (uint u : chars) {
        char ch = 0;
        if (!TryCharToCp1252(static_cast<char32_t>(u), ch)) {
            MessageBeep(0);
            allPassed = false;
            continue;
        }
        InputScope scope(handle, WM_CHAR, ke->modifiers(), single ? static_cast<unsigned char>(ch) : -1);
        Guarded(wc, [&] { wc->Perform(WM_CHAR, static_cast<unsigned char>(ch), KeyData(ke, false)); });
        if (gone()) return true;
        if (!scope.PassOn()) allPassed = false;
    }
    if (single && allPassed && keyPassOn) {
        ++gKeyDispatchDepth;
        QApplication::sendEvent(w, ke);
        --gKeyDispatchDepth;
    }
    return true;
}

bool ControlBridge::KeyRelease(QWidget* w, QKeyEvent* ke) {
    auto* wc = dynamic_cast<TWinControl*>(control_);
    uint16_t key = VirtualKeyFromQt(ke->key(), ke->modifiers());
    SetMessageTime(static_cast<uint32_t>(ke->timestamp()));
    bool passOn = true;
    if (key != 0) {
        UINT msg = ke->modifiers().testFlag(Qt::AltModifier) ? WM_SYSKEYUP : WM_KEYUP;
        QPointer<QWidget> alive(w);
        InputScope scope(wc->Handle(), msg, ke->modifiers());
        Guarded(wc, [&] { wc->Perform(msg, key, KeyData(ke, true)); });
        if (!alive) return true;
        passOn = scope.PassOn();
    }
    if (passOn) {
        ++gKeyDispatchDepth;
        QApplication::sendEvent(w, ke);
        --gKeyDispatchDepth;
    }
    return true;
}

bool ControlBridge::InputMethod(QInputMethodEvent* ie) {
    // A composition in progress is the widget's to show; a committed text is typed.
    if (ie->commitString().isEmpty() || !ie->preeditString().isEmpty() || ie->replacementLength() != 0) return false;
    auto* wc = dynamic_cast<TWinControl*>(control_);
    HWND handle = wc->Handle();
    for (uint u : ie->commitString().toUcs4()) {
        char ch = 0;
        if (!TryCharToCp1252(static_cast<char32_t>(u), ch)) {
            MessageBeep(0);
            continue;
        }
        Guarded(wc, [&] { wc->Perform(WM_CHAR, static_cast<unsigned char>(ch), 1); });
        if (!FindControlByHandle(handle)) break;
    }
    ie->accept();
    return true;
}

// A drag from another program (Qt's drag and drop): local files become a TDroppedFiles source
// of the control's DragOver and DragDrop, with the position in the control's client area.
bool ControlBridge::OutsideDrag(QWidget* w, QEvent* event) {
    TControl* c = control_;
    if (event->type() == QEvent::DragLeave) {
        if (!outsideDrag_) return false;
        auto files = std::move(outsideDrag_);
        bool ignore = false;
        Guarded(c, [&] { c->DragOver(files.get(), 0, 0, TDragState::dsDragLeave, ignore); });
        return true;
    }
    auto* de = static_cast<QDropEvent*>(event);
    const QPoint at = c->Widget() ? c->Widget()->mapFrom(w->window(), w->mapTo(w->window(), de->position().toPoint()))
                                  : de->position().toPoint();
    if (event->type() == QEvent::DragEnter) {
        outsideDrag_.reset();
        auto files = std::make_unique<TDroppedFiles>();
        if (const QMimeData* mime = de->mimeData(); mime && mime->hasUrls())
            for (const QUrl& url : mime->urls())
                if (url.isLocalFile()) files->Files.push_back(FromQString(url.toLocalFile()));
        if (files->Files.empty()) return false;  // only files are taken from other programs
        outsideDrag_ = std::move(files);
    }
    if (!outsideDrag_) return false;
    if (event->type() == QEvent::Drop) {
        auto files = std::move(outsideDrag_);
        Guarded(c, [&] { c->DragDrop(files.get(), at.x(), at.y()); });
        de->acceptProposedAction();
        return true;
    }
    bool accept = false;
    const TDragState state = event->type() == QEvent::DragEnter ? TDragState::dsDragEnter : TDragState::dsDragMove;
    Guarded(c, [&] { c->DragOver(outsideDrag_.get(), at.x(), at.y(), state, accept); });
    if (accept) de->acceptProposedAction();
    else de->ignore();
    return true;
}

}  // namespace fw
