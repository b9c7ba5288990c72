// Descriptor notifiers over Qt's, and the table of hidden message windows.
#include "framework/widgets/socket_notifier.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <unordered_map>

#include "framework/widgets/application.h"
#include "framework/widgets/timers.h"

namespace fw {

TSocketNotifier::TSocketNotifier(int fd, TKind kind, std::function<void()> OnReady) : fd_(fd) {
    notifier_ = std::make_unique<QSocketNotifier>(
        static_cast<qintptr>(fd), kind == TKind::snRead ? QSocketNotifier::Read : QSocketNotifier::Write);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [cb = std::move(OnReady)] { cb(); });
}

TSocketNotifier::~TSocketNotifier() {
    notifier_->setEnabled(false);
    // Deleted from the loop, since a notifier may be destroyed inside its own callback.
    notifier_.release()->deleteLater();
}

void TSocketNotifier::SetEnabled(bool enabled) { notifier_->setEnabled(enabled); }
bool TSocketNotifier::Enabled() const { return notifier_->isEnabled(); }

namespace {

std::unordered_map<HWND, std::function<void(TMessage&)>>& HiddenWindows() {
    static std::unordered_map<HWND, std::function<void(TMessage&)>> table;
    return table;
}

}  // namespace

HWND AllocateHWnd(std::function<void(TMessage&)> wndProc) {
    // Far above the control handles, and never reused, so a late message finds no window.
    static HWND next = 0x40000000;
    next += 4;
    HiddenWindows()[next] = std::move(wndProc);
    return next;
}

void DeallocateHWnd(HWND wnd) { HiddenWindows().erase(wnd); }

std::function<void(TMessage&)>* FindHiddenWindow(HWND wnd) {
    auto it = HiddenWindows().find(wnd);
    return it == HiddenWindows().end() ? nullptr : &it->second;
}

void WaitAndProcessMessages(int maxWaitMs) {
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(maxWaitMs < 0 ? 0 : maxWaitMs);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    EnsureApplication()->CheckTimers();
}

}  // namespace fw
