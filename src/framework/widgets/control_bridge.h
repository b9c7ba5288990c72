#pragma once
// The bridge between a control and its Qt widget: an event filter that turns Qt's mouse, key,
// focus, wheel and geometry events into the framework's calls, and the plain widget that
// custom-drawn controls paint their back buffer into. Framework code only.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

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
    bool KeyRelease(class QKeyEvent* ke);
    bool Mouse(QWidget* w, class QMouseEvent* me);
    TControl* control_;
    bool pressedInside_ = false;
};

// A widget that paints through a callback (the back buffer of a custom-drawn control).
class PaintWidget : public QWidget {
public:
    explicit PaintWidget(QWidget* parent = nullptr) : QWidget(parent) {}
    std::function<void(QWidget*, class QPaintEvent*)> OnPaint;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// The event type of messages posted with PostMessage.
int PostedMessageEventType();

}  // namespace fw
