#pragma once
// The application object: title, main form, the message loop (Run, ProcessMessages), posted
// messages, timers, and the default exception handler. An exception that escapes an event
// handler ends up in HandleException: OnException when assigned, else a message box with
// the exception's text through the dialog service; the program goes on.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "framework/core/component.h"
#include "framework/widgets/controls.h"

class QObject;

namespace fw {

class TCustomForm;

// The help command of a help request for a help context.
inline constexpr uint16_t HELP_CONTEXT = 1;
using THelpEvent = std::function<bool(uint16_t Command, int32_t Data, bool& CallHelp)>;

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;
    std::string ClassName() const override { return "TApplication"; }

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);
    // The first form created through CreateForm, unless set otherwise. Closing it ends Run.
    TCustomForm* MainForm() const { return mainForm_; }
    void SetMainForm(TCustomForm* f) { mainForm_ = f; }
    // Creates a form owned by the application, runs its OnCreate, and makes it the main form
    // when there is none yet.
    template <class T>
    T* CreateForm() {
        T* f = new T(this);
        RegisterCreatedForm(f);
        return f;
    }
    void RegisterCreatedForm(TCustomForm* f);

    // Shows the main form and runs the message loop until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Forgets an earlier Terminate, for a program (or test) that runs its loop again.
    void ClearTerminated() { terminated_ = false; }
    // Handles every waiting event and posted message, and fires the timers that are due.
    void ProcessMessages();
    // Waits for at least one event and handles what is waiting.
    void HandleMessage();

    // Call from a catch block: hands the exception in flight to OnException or ShowException.
    // EAbort is silent.
    void HandleException(TObject* Sender);
    // "Message." in a box with the application's title, a stop icon and OK.
    void ShowException(const std::exception& E);
    std::function<void(TObject* Sender, const std::exception& E)> OnException;

    // Help. A window's F1 asks for the help of its help context through HelpContext; OnHelp
    // answers it (Command HELP_CONTEXT, Data the context). CallHelp left true asks for the
    // framework's own help viewer, which this framework does not have: an unanswered request
    // does nothing. HelpContext is true when OnHelp answered.
    THelpEvent OnHelp;
    bool HelpContext(int32_t Context);

    // Sees every posted message before its window; Handled stops it there.
    TMessageEvent OnMessage;
    std::function<void(TObject* Sender, bool& Done)> OnIdle;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;

    HWND Handle() const { return handle_; }
    std::string ExeName() const;
    int ModalLevel() const { return modalLevel_; }
    void BringToFront();
    void Minimize();
    void Restore();

    std::string Hint() const { return hint_; }
    void SetHint(const std::string& h);
    TNotifyEvent OnHint;
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool v) { showHint_ = v; }

    // Called with every form that starts a modal loop, once the loop runs (the headless
    // driver answers modal forms through it).
    std::function<void(TCustomForm& Form)> OnModalFormStart;

    // ---- the end of the desktop session, and signals that end the program ----
    // The desktop session ends (the session manager's request to save; tests call it as the
    // request does). With CanAsk the program's windows close one by one as the teacher would
    // close them, each asked as its close asks: the forms that show, the topmost first, then
    // the main form, whose close ends the program; the answer is true. A window that stays open
    // (the teacher cancelled) stops there and the answer is false, for the session manager to
    // cancel the logout where it may; so does a box of the dialog service that is waiting for
    // its answer. Without CanAsk nobody may be asked: OnUnattendedSave keeps what it can, the
    // program runs on until the session manager ends it, and the answer is true.
    bool EndSession(bool CanAsk);
    // Keeps what can be kept of the unsaved work without asking anyone, for a program that is
    // ending, or may be ended, with nobody to answer: it writes no file of the teacher's own.
    TNotifyEvent OnUnattendedSave;
    // Runs OnUnattendedSave with every box it might show answered unseen, as Escape would
    // answer it; exceptions are dropped.
    void SaveUnattended();
    // From CatchEndSignals on, a TERM, HUP or INT signal (a shutdown or a service manager, a
    // closed terminal, Ctrl+C in the terminal) is taken up by the message loop:
    // SaveUnattended, then the program ends as the signal would have ended it. A signal the
    // program was started to ignore stays ignored. ReleaseEndSignals gives the signals their
    // old handling back.
    void CatchEndSignals();
    void ReleaseEndSignals();
    // Handles a caught end signal (or, with Signal 0, the session manager's order to end):
    // SaveUnattended, then EndProcess.
    void EndUnattended(int Signal);
    // Ends the process at once after an unattended save: by Signal, as it would have ended
    // uncaught, so whoever sent it sees that; a plain exit for 0. Tests put their own.
    std::function<void(int Signal)> EndProcess;

    // Used by the form's modal loop.
    void ModalStarted(TCustomForm& form);
    void ModalEnded();
    // Wakes a waiting loop (after Terminate or a modal result set outside an event).
    void WakeUp();
    // Fires the timers that are due by the tick clock.
    void CheckTimers();

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    std::string title_;
    std::string hint_;
    TCustomForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool showHint_ = true;
    int modalLevel_ = 0;
    HWND handle_ = 0;
    bool endingSession_ = false;
    // Receives the session manager's requests while the application lives.
    std::unique_ptr<QObject> sessionWatch_;
};

// The program's application object (created on first use, after the Qt application).
extern TApplication* Application;
TApplication* EnsureApplication();

// Runs f, handing any exception to the application's handler with sender.
template <class F>
void Guarded(TObject* sender, F&& f) {
    try {
        f();
    } catch (...) {
        EnsureApplication()->HandleException(sender);
    }
}

}  // namespace fw
