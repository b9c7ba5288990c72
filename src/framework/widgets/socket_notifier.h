#pragma once
// What the message loop offers network code: a notifier that calls back from the loop when a
// file descriptor can be read or written, and hidden message windows (AllocateHWnd) that
// receive posted messages through a plain handler instead of a control. Socket components
// are driven by these two, so they run on the program's one thread with no locking.
#include <functional>
#include <memory>

#include "framework/widgets/messages.h"

class QSocketNotifier;

namespace fw {

class TSocketNotifier {
public:
    enum class TKind { snRead, snWrite };
    // Calls OnReady from the message loop while the descriptor is ready and the notifier is
    // enabled (level triggered: a reader that leaves bytes waiting is called again).
    TSocketNotifier(int fd, TKind kind, std::function<void()> OnReady);
    ~TSocketNotifier();
    TSocketNotifier(const TSocketNotifier&) = delete;
    TSocketNotifier& operator=(const TSocketNotifier&) = delete;

    void SetEnabled(bool enabled);
    bool Enabled() const;
    int Descriptor() const { return fd_; }

private:
    int fd_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

// A hidden window: messages posted to the returned handle reach wndProc from the message loop.
// Messages still queued when the window is released are dropped.
HWND AllocateHWnd(std::function<void(TMessage&)> wndProc);
void DeallocateHWnd(HWND wnd);
// The handler of a hidden window; nullptr when the handle names none. Used by the loop.
std::function<void(TMessage&)>* FindHiddenWindow(HWND wnd);

// Runs the message loop once: waits until something happens (a message, a ready descriptor,
// a timer, or at most maxWaitMs milliseconds) and handles everything waiting.
void WaitAndProcessMessages(int maxWaitMs);

}  // namespace fw
