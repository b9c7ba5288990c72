// The application object, the message loop and posted messages.
#include "framework/widgets/application.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <deque>

#include "framework/core/dialogs.h"
#include "framework/widgets/control_bridge.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/qt_bridge.h"
#include "framework/widgets/timers.h"

namespace fw {

TApplication* Application = nullptr;

std::unique_ptr<QObject> WatchDesktopSession();

namespace {

// Destroys the application object (and the forms it owns) as the Qt application ends,
// while the widgets can still be taken down.
void DestroyApplication() {
    delete Application;
    Application = nullptr;
}

}  // namespace

TApplication* EnsureApplication() {
    if (!Application) {
        new TApplication();
        qAddPostRoutine(DestroyApplication);
    }
    return Application;
}

TApplication::TApplication() : TComponent(nullptr) {
    Application = this;
    handle_ = 0x8000;
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) app->setQuitOnLastWindowClosed(false);
    title_ = "Tallibar";
    SetApplicationTitle(title_);
    sessionWatch_ = WatchDesktopSession();
}

TApplication::~TApplication() {
    sessionWatch_.reset();
    DestroyComponents();
    if (Application == this) Application = nullptr;
}

void TApplication::SetTitle(const std::string& title) {
    title_ = title;
    SetApplicationTitle(title);
    if (QCoreApplication::instance()) QGuiApplication::setApplicationDisplayName(ToQString(title));
}

void TApplication::RegisterCreatedForm(TCustomForm* f) {
    if (!mainForm_) mainForm_ = f;
    f->AfterConstruction();
}

void TApplication::Run() {
    terminated_ = false;
    if (mainForm_) mainForm_->Show();
    while (!terminated_) HandleMessage();
}

void TApplication::Terminate() {
    terminated_ = true;
    WakeUp();
}

void TApplication::WakeUp() {
    if (auto* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

void TApplication::ProcessMessages() {
    ReplayDeferredInput();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    CheckTimers();
}

void TApplication::HandleMessage() {
    if (HasDeferredInput()) {
        // Input a peek set aside is waiting already: no waiting for more.
        ReplayDeferredInput();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } else {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    CheckTimers();
    if (OnIdle) {
        bool done = true;
        Guarded(this, [&] { OnIdle(this, done); });
    }
}

void TApplication::CheckTimers() { CheckDueTimers(); }

void TApplication::HandleException(TObject* Sender) {
    std::exception_ptr ep = std::current_exception();
    if (!ep) return;
    try {
        std::rethrow_exception(ep);
    } catch (const EAbort&) {
        // Silent by design.
    } catch (const std::exception& e) {
        if (OnException) {
            try {
                OnException(Sender, e);
            } catch (const std::exception& inner) {
                ShowException(inner);
            } catch (...) {
            }
        } else {
            ShowException(e);
        }
    } catch (...) {
        ShowException(Exception("Unknown exception"));
    }
}

bool TApplication::HelpContext(int32_t Context) {
    if (!OnHelp) return false;
    bool callHelp = true;
    return OnHelp(HELP_CONTEXT, Context, callHelp) || !callHelp;
}

void TApplication::ShowException(const std::exception& E) {
    std::string msg = E.what();
    // The classic handler ends the text with a period unless it ends in one already.
    if (!msg.empty() && static_cast<unsigned char>(msg.back()) > '.') msg += '.';
    try {
        DialogService().MessageBox(msg, title_, MB_OK | MB_ICONSTOP);
    } catch (...) {
        // A failing box must not take the program down.
    }
}

std::string TApplication::ExeName() const {
    return QCoreApplication::instance() ? FromQString(QCoreApplication::applicationFilePath()) : std::string();
}

void TApplication::BringToFront() {
    if (mainForm_) mainForm_->BringToFront();
}

void TApplication::Minimize() {
    if (mainForm_) mainForm_->SetWindowState(TWindowState::wsMinimized);
}

void TApplication::Restore() {
    if (mainForm_) mainForm_->SetWindowState(TWindowState::wsNormal);
}

void TApplication::SetHint(const std::string& h) {
    if (h == hint_) return;
    hint_ = h;
    if (OnHint) Guarded(this, [&] { OnHint(this); });
}

void TApplication::ModalStarted(TCustomForm& form) {
    ++modalLevel_;
    if (OnModalFormStart) OnModalFormStart(form);
}

void TApplication::ModalEnded() {
    if (modalLevel_ > 0) --modalLevel_;
}

void TApplication::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == mainForm_) mainForm_ = nullptr;
}

}  // namespace fw
