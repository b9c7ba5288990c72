#pragma once
// Forms and the screen. A form is a top-level window: Show and Hide, ShowModal with its
// numeric modal result, Close with OnCloseQuery and OnClose, the form events, its position,
// border and style, the active control, key preview, the main menu, and the dialog keys
// (Return presses the default button, Escape the cancel button, "&" accelerators).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/dialogs.h"
#include "framework/widgets/controls.h"

class QEvent;

namespace fw {

class TMainMenu;
class TPopupMenu;
class TButtonControl;

enum class TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };
enum class TPosition : uint8_t {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
    poMainFormCenter, poOwnerFormCenter
};
enum class TFormBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TFormStyle : uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum class TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TShortCutEvent = std::function<void(TObject* Sender, uint16_t Key, TShiftState Shift, bool& Handled)>;

class TCustomForm : public TWinControl {
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;
    std::string ClassName() const override { return "TCustomForm"; }

    // Runs OnCreate, once; CreateForm calls it after the constructor.
    void AfterConstruction();

    void SetVisible(bool v) override;
    void Show() {
        SetVisible(true);
        if (!dropDown_) BringToFront();
    }
    void Hide() { SetVisible(false); }
    // Shows the form modally and runs a message loop until ModalResult is set (by a button
    // with a ModalResult, by code, or mrCancel by Close); returns it. Raises
    // EInvalidOperation("Cannot make a visible window modal") for a visible form.
    TModalResult ShowModal();
    // OnCloseQuery, then OnClose; a modal form gets mrCancel, the main form ends the program.
    void Close();
    bool CloseQuery();
    // Closes the form as Close does, but at once, a modal form included: its loop then ends
    // without asking again. False when OnCloseQuery or OnClose kept the form open (or raised).
    // The end of the desktop session closes the program's windows this way, one by one.
    bool CloseAtOnce();
    // Destroys the form once the events in progress are handled.
    void Release();

    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult r);
    bool Modal() const { return modal_; }
    bool Active() const;

    // On by default: before a window class's form first shows (or runs OnCreate) its
    // controls and its client size grow by the ratio of the screen font to the font it was
    // laid out for, so every caption that fitted in its design fits here. A plain TForm that
    // code fills is not scaled.
    bool Scaled() const { return scaled_; }
    void SetScaled(bool v) { scaled_ = v; }
    // Does that scaling now when it was not done yet; code that measures or places the form
    // before showing it calls this first.
    void ScaleToScreenFont();
    // The scale applied (identity until then, and for a form that is not scaled): code that
    // lays the form out again in its design's pixels goes through it.
    const TFontScale& FontScale() const { return fontScale_; }

    TPosition Position() const { return position_; }
    void SetPosition(TPosition p) { position_ = p; }
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle s);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle s);
    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState s);
    // A drop-down: a borderless window that shows without taking the activation (and the
    // focus) from the form that opened it.
    bool DropDown() const { return dropDown_; }
    void SetDropDown(bool v);
    // The frame the window manager draws around the window, outside its bounds: the thickness
    // of each side (the title bar in Top); none for a borderless window or a drop-down.
    TRect FrameThickness() const;
    // The window as the desktop shows it: its bounds with its frame. Left and Top are the
    // frame's top-left corner, as the window is placed.
    TRect OuterRect() const;
    // Moves the window so that it lies, frame and all, inside the screen's work area, and cuts
    // one the teacher may size to the work area when it is larger. Every window does so as it
    // shows; a shown window that places itself anew calls it again.
    void KeepInsideWorkArea();
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool v) { keyPreview_ = v; }
    // The help page of the window: F1 pressed anywhere in the form, whatever Shift, Ctrl or
    // Alt is held with it, asks the application's help for it (TApplication::HelpContext).
    // When that is answered the key goes no further: neither the form's key preview nor the
    // focused control sees it.
    int32_t HelpContext() const { return helpContext_; }
    void SetHelpContext(int32_t v) { helpContext_ = v; }

    TWinControl* ActiveControl() const { return activeControl_; }
    // Focuses the control when the form is showing, else when it shows.
    void SetActiveControl(TWinControl* c);
    // Moves the focus to the next (or previous) control in tab order.
    void SelectNext(TWinControl* current, bool goForward = true);

    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* m);

    // The form's own drawing surface for OnPaint.
    TCanvas& Canvas();
    TNotifyEvent OnPaint;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TShortCutEvent OnShortCut;

    // --- framework side ---
    // Return/Escape/Tab handling for a key the focused control did not take.
    bool DialogKey(uint16_t key, TShiftState shift, TWinControl* from);
    // An accelerator character: the first visible, enabled control whose caption marks it.
    bool DialogCharAll(char ch);
    // A menu shortcut of the form's menus; true when a menu item took it.
    bool IsShortCut(uint16_t key, TShiftState shift);
    // Called by the bridge when a control of this form gets the focus.
    void ControlFocused(TWinControl* c);
    // A control of this form goes away.
    void ControlRemoved(TControl* c);
    QWidget* ClientWidget() const override;
    TRect ClientRect() const override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // Qt events of the window (close button, activation).
    bool HandleWindowEvent(QEvent* e);
    void WndProc(TMessage& Message) override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    // The default and cancel buttons of the form (nullptr when none).
    TControl* DefaultButton() const;
    TControl* CancelButton() const;

protected:
    std::string GetText() const override { return text_; }
    void SetTextValue(const std::string& s) override;
    // The form keeps its place and scales its client area.
    void ScaleOwnBounds(const TFontScale& s) override;
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& action);
    bool HandleQtEvent(QEvent* e) override { return HandleWindowEvent(e); }
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TApplication;
    void ApplyWindowFlags();
    // What a close does once OnClose has chosen action (not caNone) for a form that is not modal.
    void FinishClose(TCloseAction action);
    void PlaceOnShow();
    void FocusFirst();
    void CollectButtons(const TWinControl* parent, TControl*& def, TControl*& cancel) const;
    void PaintClient(QWidget* w);

    TModalResult modalResult_ = mrNone;
    bool modal_ = false;
    bool created_ = false;
    bool keyPreview_ = false;
    int32_t helpContext_ = 0;
    bool shownOnce_ = false;
    bool releasing_ = false;
    // How CloseAtOnce closed the form while it was modal (caNone: it did not): the loop then
    // ends without asking the form again.
    TCloseAction closedAtOnce_ = TCloseAction::caNone;
    bool dropDown_ = false;
    bool scaled_ = true;
    bool fontScaleDone_ = false;
    TFontScale fontScale_;
    TPosition position_ = TPosition::poDesigned;
    TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
    TFormStyle formStyle_ = TFormStyle::fsNormal;
    TWindowState windowState_ = TWindowState::wsNormal;
    TWinControl* activeControl_ = nullptr;
    TWinControl* enteredControl_ = nullptr;
    // Counts the focus moves asked of the form, so that one asked while the window system
    // delivers another (an exit handler sending the focus elsewhere) is not undone.
    uint64_t focusMoves_ = 0;
    // The control the focus is going to while the handlers of its move run.
    TWinControl* entering_ = nullptr;
    TMainMenu* menu_ = nullptr;
    std::unique_ptr<TPaintBuffer> paintBuffer_;
    QWidget* client_ = nullptr;
};

class TForm : public TCustomForm {
public:
    explicit TForm(TComponent* AOwner = nullptr);
    std::string ClassName() const override { return "TForm"; }
};

// The scale that takes a form laid out for designFont to the screen's rendering of that font:
// MS Sans Serif, the classic dialog font (text height 13 and 300 pixels for "A".."Z" and
// "a".."z" at 8 points), is drawn with a wider face here; the faces that are metric twins of
// their classic fonts measure the same and need none. A form never shrinks.
TFontScale ScreenFontScale(const TFont& designFont);

// The screen: its size (through the screen service), the forms, the active form and control,
// and the cursor shown over the whole program.
class TScreen {
public:
    int Width() const;
    int Height() const;
    int PixelsPerInch() const;
    TRect WorkAreaRect() const;
    int FormCount() const;
    TCustomForm* Forms(int index) const;
    TCustomForm* ActiveForm() const;
    TWinControl* ActiveControl() const;
    TCursor Cursor() const { return cursor_; }
    // crDefault restores the controls' own cursors; any other shows over the whole program.
    void SetCursor(TCursor c);
    // The cursor table: each cursor number (negative for the stock cursors, positive for the
    // program's own) names a cursor shape; unknown numbers show the arrow.
    HCURSOR Cursors(TCursor index) const;
    void SetCursors(TCursor index, HCURSOR cursor);

    // Forms register themselves when created.
    void AddForm(TCustomForm* f);
    void RemoveForm(TCustomForm* f);

private:
    std::vector<TCustomForm*> forms_;
    std::map<TCursor, HCURSOR> cursors_;
    TCursor cursor_ = crDefault;
};

extern TScreen* Screen;

}  // namespace fw
