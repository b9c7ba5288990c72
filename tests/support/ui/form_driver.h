#pragma once
// Driving forms headless in tests: show a form offscreen, find its controls by name, click
// them, type keys into the focused control, choose list items as the teacher would, read a
// control's state, answer modal forms by script, and take snapshots of a control or a form
// (as a bitmap or a PNG file). Message boxes and common dialogs are answered through the
// scripted dialog service (scripted_dialogs.h).
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/graphics/bitmap.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/stdctrls.h"

class QString;
class QWindow;

namespace testsupport {

class FormDriver {
public:
    explicit FormDriver(fw::TCustomForm& form) : form_(form) {}
    fw::TCustomForm& Form() const { return form_; }

    // Shows the form (not modally) and handles what is waiting.
    void Show();
    // Every waiting event, posted message and due timer.
    void ProcessMessages();

    // A control of the form by its component name (searched through owners and parents);
    // fails the test when there is none or it has another class.
    fw::TControl& Control(const std::string& name) const;
    template <class T>
    T& Find(const std::string& name) const {
        fw::TControl& c = Control(name);
        T* t = dynamic_cast<T*>(&c);
        if (!t) {
            ADD_FAILURE() << "control " << name << " is a " << c.ClassName();
            throw std::runtime_error("control of another class: " + name);
        }
        return *t;
    }

    // A left click in the middle of the control (or at x, y), through the window system's
    // mouse events at the window's coordinates: the window routes it as a user's click (a
    // disabled window, or one behind a modal form, takes none).
    void Click(const std::string& name) { Click(Control(name)); }
    void Click(fw::TControl& c);
    void ClickAt(fw::TControl& c, int x, int y, fw::TMouseButton button = fw::mbLeft, fw::TShiftState shift = {});
    void DoubleClick(fw::TControl& c);
    void DoubleClickAt(fw::TControl& c, int x, int y);
    // Presses the left button on from, moves the mouse over to and lets go there.
    void Drag(fw::TControl& from, fw::TControl& to);
    // Moves the mouse onto (x0, y0) of the control, presses the left button there, moves in
    // steps to (x1, y1) and lets go there, through the window system's mouse events.
    void DragAt(fw::TControl& c, int x0, int y0, int x1, int y1);
    // Another program drags files (full names, UTF-8) over the control to its client point
    // x, y and drops them there when drop is set (else the drag leaves again), through the
    // window system's drag-and-drop events. True when the control accepted the drag.
    bool DragFiles(fw::TControl& c, const std::vector<std::string>& files, int x, int y, bool drop);
    // The window system gives the form's window a new inside size, as when the teacher drags
    // its edge or corner, and the form hears of it as it does then; true when the form took
    // that size.
    bool ResizeWindow(int width, int height);
    // Gives the control the focus, as a click or Tab would.
    void Focus(const std::string& name) { Focus(Control(name)); }
    void Focus(fw::TControl& c);
    // An edit placed on the form at bounds that takes the focus and keeps it: its exit takes
    // the focus back (a window that refuses to lose it).
    fw::TEdit& FocusKeeper(const fw::TRect& bounds);
    // Types cp1252 text into the focused control, key by key, through the window's keyboard
    // events.
    void TypeKeys(const std::string& text);
    // One key press and release with its shift state into the focused control. Every key
    // typed or pressed lets go of the modifiers it held afterwards, as a typist's hand does.
    void PressKey(uint16_t vk, fw::TShiftState shift = {});
    // Types Unicode text (UTF-8 here), one key a character, as a keyboard layout delivers
    // letters cp1252 may have no byte for (Greek, Cyrillic).
    void TypeText(const std::string& utf8);
    // An input method commits text (Unicode) to the focused widget; with preedit, the next
    // composition has already begun and shows that text uncommitted.
    void SendInputMethodCommit(const std::string& utf8, const std::string& preeditUtf8 = {});
    // Opens the focused control's context menu from the keyboard (the menu key) and chooses
    // the entry of that caption ("Paste": the shortcut and the mnemonic's "&" left out); false
    // when no menu showed or it had no such entry enabled.
    bool ChooseFromContextMenu(const std::string& caption);
    // The teacher chooses item index of a combo box or list box.
    void ChooseItem(const std::string& name, int index);

    std::string TextOf(const std::string& name) const { return Control(name).Text(); }

private:
    // The window keys go to (the one of the form's focused control), with that control
    // holding the window's focus.
    QWindow* KeyWindow() const;
    // mods: Qt's keyboard modifier bits.
    void SendKey(int key, const QString& text, int mods);
    fw::TCustomForm& form_;
};

// Answers the modal forms shown while it lives: each form that starts a modal loop gets the
// next step, run from inside the loop with a driver of that form. A step that leaves the form
// open fails the test and the form is cancelled; so is a modal form with no step left, and
// steps left unused at the end fail the test.
class ModalScript {
public:
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;
    ModalScript& Then(std::function<void(FormDriver&)> step);
    // Called with each form as its modal loop starts, before its step runs.
    std::function<void(fw::TCustomForm&)> Watch;
    // Forms seen so far, by class name.
    const std::vector<std::string>& FormsShown() const { return shown_; }

private:
    void Start(fw::TCustomForm& form);
    std::deque<std::function<void(FormDriver&)>> steps_;
    std::vector<std::string> shown_;
    std::function<void(fw::TCustomForm&)> previous_;
};

// The control as it shows now, painted offscreen.
std::unique_ptr<fw::TBitmap> Snapshot(fw::TControl& control);
// The same as a PNG file; false when it cannot be written.
bool SaveSnapshot(fw::TControl& control, const std::string& pngPath);
// Where the control shows on a snapshot of the form: its rectangle in the form's picture.
fw::TRect RectOnSnapshot(fw::TControl& form, fw::TControl& control);
// What is drawn on a background inside r shrunk by inset on every side (text, ticks, marks):
// the pixels whose colour differs from the colour most of them have.
int InkPixels(const fw::TBitmap& picture, const fw::TRect& r, int inset = 2);
// The pixels of a strong colour: what a picture adds to grey faces, frames and black text.
int ColouredPixels(const fw::TBitmap& picture);
// Where a test may leave pictures for a person to look at (inside the build folder).
std::string SnapshotFolder();

}  // namespace testsupport
