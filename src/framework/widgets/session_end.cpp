// The program's end from outside. The desktop session's request to save (a logout, a
// shutdown) closes the program's windows as the teacher would close them, each asking its own
// question; the session manager's order to end and the TERM, HUP and INT signals leave nobody to
// answer, so the program keeps what it can without asking and ends. Signals reach the message
// loop through a pipe: their handler only writes the signal's number there.
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QSessionManager>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <vector>

#include "framework/core/dialogs.h"
#include "framework/widgets/application.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/forms_p.h"
#include "framework/widgets/socket_notifier.h"

namespace fw {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr size_t kEndSignalCount = sizeof kEndSignals / sizeof kEndSignals[0];

// Written by the signal handler, read by the message loop. Set before any handler is installed.
int gSignalPipe[2] = {-1, -1};
struct sigaction gOldActions[kEndSignalCount];
bool gCaught[kEndSignalCount] = {};
std::unique_ptr<TSocketNotifier> gSignalReader;

// Runs on whatever thread the signal lands: only async-signal-safe calls.
void OnEndSignal(int sig) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(sig);
    const ssize_t written = ::write(gSignalPipe[1], &number, 1);
    static_cast<void>(written);  // a full pipe holds an end signal already
    errno = saved;
}

// The loop's side of the pipe: every waiting number is read, the first one is handled.
void ReadCaughtSignals() {
    unsigned char numbers[16];
    int first = 0;
    for (;;) {
        const ssize_t n = ::read(gSignalPipe[0], numbers, sizeof numbers);
        if (n > 0) {
            if (first == 0) first = numbers[0];
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    if (first != 0 && Application) Application->EndUnattended(first);
}

// The session manager's order to end reaches the program as Qt's quit event, on which Qt
// would close the windows one by one, asking questions nobody is there to answer.
class TQuitWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Quit || watched != QCoreApplication::instance()) return false;
        if (Application && !Application->Terminated()) Application->EndUnattended(0);
        return true;
    }
};

}  // namespace

// Called by the application's constructor: the session manager's requests reach EndSession
// and EndUnattended for as long as the returned object lives.
std::unique_ptr<QObject> WatchDesktopSession() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return nullptr;
    auto watch = std::make_unique<TQuitWatch>();
    app->installEventFilter(watch.get());
    QObject::connect(app, &QGuiApplication::commitDataRequest, watch.get(), [](QSessionManager& manager) {
        if (!Application) return;
        const bool canAsk = manager.allowsInteraction();
        const bool ended = Application->EndSession(canAsk);
        if (canAsk) manager.release();
        if (!ended) manager.cancel();
    });
    return watch;
}

bool TApplication::EndSession(bool CanAsk) {
    if (terminated_) return true;
    if (!CanAsk) {
        SaveUnattended();
        return true;
    }
    // A question already waits for the teacher (or the windows are being closed already):
    // it is answered first.
    if (endingSession_ || ServiceDialogShowing()) return false;
    endingSession_ = true;
    bool ended = true;
    try {
        // One window at a time, as the teacher would close them: a close may show another
        // window (the gradebook behind the report printed from it), which is asked next.
        std::vector<TCustomForm*> asked;
        for (;;) {
            TCustomForm* next = nullptr;
            for (TCustomForm* f : ShownFormsTopmostFirst())
                if (f != mainForm_ && std::find(asked.begin(), asked.end(), f) == asked.end()) {
                    next = f;
                    break;
                }
            if (!next) break;
            asked.push_back(next);
            if (!next->CloseAtOnce()) {
                ended = false;
                break;
            }
        }
        // The main form's close ends the program.
        if (ended) {
            if (mainForm_) ended = mainForm_->CloseAtOnce();
            else Terminate();
        }
    } catch (...) {
        endingSession_ = false;
        throw;
    }
    endingSession_ = false;
    return ended;
}

void TApplication::SaveUnattended() {
    if (!OnUnattendedSave) return;
    // The built-in service answers every box unseen, as Escape would.
    IDialogService* before = SetDialogService(nullptr);
    try {
        OnUnattendedSave(this);
    } catch (...) {
        // What could not be kept is lost either way; the rest is kept.
    }
    SetDialogService(before);
}

void TApplication::CatchEndSignals() {
    if (gSignalPipe[0] < 0 && ::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        gSignalPipe[0] = gSignalPipe[1] = -1;
        return;
    }
    if (!gSignalReader)
        gSignalReader = std::make_unique<TSocketNotifier>(gSignalPipe[0], TSocketNotifier::TKind::snRead,
                                                          ReadCaughtSignals);
    for (size_t i = 0; i < kEndSignalCount; ++i) {
        if (gCaught[i]) continue;
        struct sigaction old {};
        if (::sigaction(kEndSignals[i], nullptr, &old) != 0) continue;
        // A signal the program was started to ignore (nohup) stays ignored.
        if (old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = OnEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(kEndSignals[i], &action, &gOldActions[i]) == 0) gCaught[i] = true;
    }
}

void TApplication::ReleaseEndSignals() {
    for (size_t i = 0; i < kEndSignalCount; ++i) {
        if (!gCaught[i]) continue;
        ::sigaction(kEndSignals[i], &gOldActions[i], nullptr);
        gCaught[i] = false;
    }
    gSignalReader.reset();
}

void TApplication::EndUnattended(int Signal) {
    SaveUnattended();
    if (EndProcess) {
        EndProcess(Signal);
        return;
    }
    if (Signal > 0) {
        std::signal(Signal, SIG_DFL);
        std::raise(Signal);
    }
    std::_Exit(Signal > 0 ? 128 + Signal : 0);
}

}  // namespace fw
