#pragma once
// The bridge between a control and its Qt widget: an event filter that turns Qt's mouse, key,
// focus, wheel and geometry events into the framework's calls, and the plain widget that
// custom-drawn controls paint their back buffer into. Framework code only.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "framework/widgets/controls.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/messages.h"

namespace fw {

class TControl;
class TWinControl;

class ControlBridge : public QObject {
public:
    explicit ControlBridge(TControl* control) : control_(control) {}
    // Filters events of w (the control's widget or one of its inner widgets, such as a list's
    // viewport or a combo's edit).
    void Watch(QWidget* w);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Controls whose mouse clicks come from the mouse events (not from a Qt signal).
    bool MouseClicks = false;
    // Suppresses the filter while the bridge sends an event of its own.
    bool Reentry = false;

private:
    bool KeyPress(QWidget* w, class QKeyEvent* ke);
    bool KeyRelease(QWidget* w, class QKeyEvent* ke);
    bool Mouse(QWidget* w, class QMouseEvent* me);
    bool InputMethod(class QInputMethodEvent* ie);
    bool OutsideDrag(QWidget* w, QEvent* event);
    TControl* control_;
    // The files of a drag from another program while it is over the control.
    std::unique_ptr<class TDroppedFiles> outsideDrag_;
};

// A widget that paints through a callback (the back buffer of a custom-drawn control).
class PaintWidget : public QWidget {
public:
    explicit PaintWidget(QWidget* parent = nullptr) : QWidget(parent) {}
    std::function<void(QWidget*, class QPaintEvent*)> OnPaint;

    // The caret rectangle, where an input method shows its candidates.
    std::function<QRect()> OnCaretRect;

protected:
    void paintEvent(QPaintEvent* e) override;
    // Tab is a key like any other here: the framework decides whether it moves the focus.
    bool event(QEvent* e) override;
    // The focus coming or going paints nothing by itself: the picture is the back buffer, and
    // a control whose look depends on the focus marks what changes when it enters or leaves
    // (QWidget would show the whole unchanged buffer again, scroll bars and all).
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
};

// The input route. A Qt input event becomes its window message (with the event's time as the
// message time) and goes through the control's WndProc; the default handler calls the
// virtual handlers and then NativeInput, which lets the control's Qt widget do its own part:
// the original event goes on to the widget when the message is the one the event stands for,
// else (a sent or posted message, a changed character) an event made from the message.
void NativeInput(TControl* c, const TMessage& m);
// The mouse message of a Qt mouse event type and button, and the MK_ flags of a state.
UINT MouseMessageFor(int qtEventType, Qt::MouseButton button);
WPARAM MouseKeyFlags(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);
// The keyboard modifiers of the input being handled (the keyboard now for sent messages).
Qt::KeyboardModifiers CurrentInputModifiers();
// The shift state a mouse or key message carries (Alt from the keyboard now).
TShiftState ShiftStateFromKeyFlags(WPARAM flags);
void SetMessageTime(uint32_t time);
// Input a peek set aside, replayed by the message loop before anything else.
bool HasDeferredInput();
void ReplayDeferredInput();

// A nested message loop (a modal form) handles new input of its own: while it runs, the
// event that started it (a button's press passed on to its Qt widget) no longer counts as
// being passed on, so the controls inside the loop take their mouse and keys.
class NestedInputLoop {
public:
    NestedInputLoop();
    ~NestedInputLoop();
    NestedInputLoop(const NestedInputLoop&) = delete;
    NestedInputLoop& operator=(const NestedInputLoop&) = delete;

private:
    int keyDepth_, mouseDepth_;
};

}  // namespace fw
