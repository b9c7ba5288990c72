// Qt events into framework calls.
#include "framework/widgets/control_bridge.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWheelEvent>

#include "framework/widgets/application.h"
#include "framework/widgets/controls.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/menus.h"
#include "framework/widgets/qt_bridge.h"

namespace fw {

int PostedMessageEventType() {
    static int type = QEvent::registerEventType();
    return type;
}

void PaintWidget::paintEvent(QPaintEvent* e) {
    if (OnPaint) OnPaint(this, e);
}

void ControlBridge::Watch(QWidget* w) {
    w->installEventFilter(this);
    w->setMouseTracking(true);
}

namespace {
int gKeyDispatchDepth = 0;
int gMouseDispatchDepth = 0;

TMouseButton ButtonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return mbLeft;
    }
}
}  // namespace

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
    case QEvent::MouseMove: {
        // As with keys: the control under the mouse gets the event, not its parents too.
        if (gMouseDispatchDepth > 0) return false;
        QPointer<QWidget> alive(w);
        Mouse(w, static_cast<QMouseEvent*>(event));
        if (!alive) return true;  // a handler destroyed the control
        ++gMouseDispatchDepth;
        QApplication::sendEvent(w, event);
        --gMouseDispatchDepth;
        event->accept();
        return true;
    }
    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(event);
        QPoint g = we->globalPosition().toPoint();
        bool handled = false;
        Guarded(c, [&] {
            TShiftState shift = ShiftStateFromQt(we->modifiers(), we->buttons());
            handled = c->DoMouseWheel(shift, we->angleDelta().y(), {g.x(), g.y()});
            if (!handled)
                if (auto* wc = dynamic_cast<TWinControl*>(c); wc && wc->OnMouseWheel)
                    wc->OnMouseWheel(c, shift, we->angleDelta().y(), {g.x(), g.y()}, handled);
        });
        return handled;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // A key is the framework's once: at the control that receives it first. What the
        // framework leaves goes to the widget (and on to its parents as Qt passes it) with
        // every bridge standing aside.
        if (gKeyDispatchDepth > 0) return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        bool taken = event->type() == QEvent::KeyPress ? KeyPress(w, ke) : KeyRelease(ke);
        if (taken) {
            ke->accept();
            return true;
        }
        if (!dynamic_cast<TWinControl*>(c)) return false;
        ++gKeyDispatchDepth;
        QApplication::sendEvent(w, ke);
        --gKeyDispatchDepth;
        ke->accept();  // Qt would pass an ignored key on to the parents: they had their turn
        return true;
    }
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
    case QEvent::Resize:
    case QEvent::Move:
        if (w == c->Widget() && w->isWindow()) {
            QRect g = w->geometry();
            Guarded(c, [&] { c->WidgetGeometryChanged(g.x(), g.y(), g.width(), g.height()); });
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
    if (QWidget* client = c->ClientWidget(); client && client != cw && w == cw) p = client->mapFrom(cw, p);
    TShiftState shift = ShiftStateFromQt(me->modifiers(), me->buttons());
    TMouseButton b = ButtonOf(me->button());
    QPoint g = me->globalPosition().toPoint();
    TPoint screen{g.x(), g.y()};
    NoteMousePosition(screen);
    // A drag in progress takes the mouse.
    if (me->type() == QEvent::MouseMove && GetCaptureControl() == c && DragMouseMove(screen)) return true;
    if (me->type() == QEvent::MouseButtonRelease && b == mbLeft && GetCaptureControl() == c && c->Dragging()) {
        Guarded(c, [&] { DragMouseUp(screen); });
        pressedInside_ = false;
        return true;
    }
    switch (me->type()) {
    case QEvent::MouseButtonPress:
        pressedInside_ = b == mbLeft;
        Guarded(c, [&] { c->MouseDown(b, shift, p.x(), p.y()); });
        if (b == mbLeft) DragMouseDown(c, screen);
        return false;
    case QEvent::MouseButtonDblClick:
        shift.Include(ssDouble);
        Guarded(c, [&] {
            if (b == mbLeft) c->DblClick();
            c->MouseDown(b, shift, p.x(), p.y());
        });
        return false;
    case QEvent::MouseMove: Guarded(c, [&] { c->MouseMove(shift, p.x(), p.y()); }); return false;
    case QEvent::MouseButtonRelease: {
        // A drag that never passed its threshold ends quietly.
        if (b == mbLeft && GetCaptureControl() == c) Guarded(c, [&] { DragMouseUp(screen); });
        bool click = MouseClicks && b == mbLeft && pressedInside_ && c->Enabled() &&
                     c->ClientRect().Contains(p.x(), p.y());
        if (b == mbLeft) pressedInside_ = false;
        // The click comes before the button-up event, as the classic controls order them.
        QPointer<QWidget> alive(w);
        Guarded(c, [&] {
            if (click) c->Click();
        });
        if (alive) Guarded(c, [&] { c->MouseUp(b, shift, p.x(), p.y()); });
        return false;
    }
    default: return false;
    }
}

bool ControlBridge::KeyPress(QWidget* w, QKeyEvent* ke) {
    auto* wc = dynamic_cast<TWinControl*>(control_);
    if (!wc) return false;
    TCustomForm* form = wc->ParentForm();
    uint16_t key = VirtualKeyFromQt(ke->key(), ke->modifiers());
    TShiftState shift = ShiftStateFromQt(ke->modifiers());
    if (key == VK_ESCAPE && CancelDrag()) return true;
    if (key != 0) {
        bool handled = false;
        Guarded(wc, [&] {
            if (form && form != wc && form->KeyPreview()) form->KeyDown(key, shift);
            if (key && form && form->IsShortCut(key, shift)) {
                key = 0;
                handled = true;
            }
            if (key) wc->KeyDown(key, shift);
        });
        if (key == 0 || handled) return true;
        if (form) {
            LRESULT code = 0;
            Guarded(wc, [&] { code = wc->Perform(WM_GETDLGCODE, 0, 0); });
            bool wants = (code & DLGC_WANTALLKEYS) != 0;
            if (!wants && (key == VK_RETURN || key == VK_ESCAPE)) {
                bool taken = false;
                Guarded(wc, [&] { taken = form->DialogKey(key, shift, wc); });
                if (taken) return true;
            }
            // Alt+letter: the accelerator of a control on the form.
            if (shift.Contains(ssAlt) && !shift.Contains(ssCtrl) &&
                ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))) {
                bool taken = false;
                Guarded(wc, [&] { taken = form->DialogCharAll(static_cast<char>(key)); });
                if (taken) return true;
            }
        }
    }
    QString text = ke->text();
    if (text.isEmpty() || shift.Contains(ssAlt)) return false;
    char ch = CharToCp1252(text.at(0));
    char orig = ch;
    Guarded(wc, [&] {
        if (form && form != wc && form->KeyPreview()) form->KeyPress(ch);
        if (ch) wc->KeyPress(ch);
    });
    if (ch == 0) return true;
    // A letter typed into a control that takes no characters (a button) is an accelerator.
    LRESULT charCode = 0;
    if (form) Guarded(wc, [&] { charCode = wc->Perform(WM_GETDLGCODE, 0, 0); });
    if (form && !(charCode & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) && static_cast<unsigned char>(ch) > ' ') {
        bool taken = false;
        Guarded(wc, [&] { taken = form->DialogCharAll(ch); });
        if (taken) return true;
    }
    if (ch != orig) {
        // The handler changed the character: the control gets the new one instead.
        QString nt(QChar(static_cast<char16_t>(ToQString(std::string(1, ch)).at(0).unicode())));
        int qk = nt.at(0).toUpper().unicode();
        QKeyEvent replaced(QEvent::KeyPress, qk, ke->modifiers(), nt, ke->isAutoRepeat());
        ++gKeyDispatchDepth;
        QApplication::sendEvent(w, &replaced);
        --gKeyDispatchDepth;
        return true;
    }
    return false;
}

bool ControlBridge::KeyRelease(QKeyEvent* ke) {
    auto* wc = dynamic_cast<TWinControl*>(control_);
    if (!wc) return false;
    uint16_t key = VirtualKeyFromQt(ke->key(), ke->modifiers());
    if (key == 0) return false;
    TShiftState shift = ShiftStateFromQt(ke->modifiers());
    TCustomForm* form = wc->ParentForm();
    Guarded(wc, [&] {
        if (form && form != wc && form->KeyPreview()) form->TWinControl::KeyUp(key, shift);
        if (key) wc->KeyUp(key, shift);
    });
    return key == 0;
}

}  // namespace fw
