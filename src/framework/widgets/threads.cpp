// Threads and the hand-over of calls to the main thread. Calls wait in one queue guarded by
// a mutex; a queued Qt call wakes the main thread's loop to run them, and WaitFor runs them
// while it waits.
#include "framework/widgets/threads.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>

#include "framework/widgets/application.h"

namespace fw {

namespace {

struct SyncCall {
    std::function<void()> Method;
    bool Wait = false;
    bool Done = false;
    std::exception_ptr Error;
};

std::mutex gSyncMutex;
std::condition_variable gSyncSignal;  // a call is queued, done, or a thread finished
std::deque<std::shared_ptr<SyncCall>> gSyncQueue;

void WakeMainThread() {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { TThread::CheckSynchronize(); }, Qt::QueuedConnection);
}

void HandOver(const std::shared_ptr<SyncCall>& call) {
    {
        std::lock_guard<std::mutex> lock(gSyncMutex);
        gSyncQueue.push_back(call);
    }
    gSyncSignal.notify_all();
    WakeMainThread();
}

}  // namespace

bool TThread::IsMainThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

bool TThread::CheckSynchronize() {
    if (!IsMainThread()) return false;
    bool ran = false;
    for (;;) {
        std::shared_ptr<SyncCall> call;
        {
            std::lock_guard<std::mutex> lock(gSyncMutex);
            if (gSyncQueue.empty()) break;
            call = gSyncQueue.front();
            gSyncQueue.pop_front();
        }
        ran = true;
        try {
            call->Method();
        } catch (...) {
            if (call->Wait) call->Error = std::current_exception();
            else if (Application) Application->HandleException(nullptr);
        }
        {
            std::lock_guard<std::mutex> lock(gSyncMutex);
            call->Done = true;
        }
        gSyncSignal.notify_all();
    }
    return ran;
}

TThread::TThread(bool CreateSuspended) {
    if (!CreateSuspended) Start();
}

TThread::~TThread() {
    if (started_ && !joined_) {
        Terminate();
        WaitFor();
    }
}

void TThread::Start() {
    if (started_) return;
    started_ = true;
    thread_ = std::thread([this] { Run(); });
}

void TThread::Terminate() { terminated_ = true; }

void TThread::Run() {
    try {
        Execute();
    } catch (...) {
        fatal_ = std::current_exception();
    }
    // OnTerminate runs on the main thread; a thread that frees itself goes there too.
    auto end = std::make_shared<SyncCall>();
    bool freeIt = freeOnTerminate_;
    end->Method = [this, freeIt] {
        DoTerminate();
        if (freeIt) {
            if (thread_.joinable()) thread_.join();
            joined_ = true;
            delete this;
        }
    };
    {
        std::lock_guard<std::mutex> lock(gSyncMutex);
        finished_ = true;
    }
    gSyncSignal.notify_all();
    HandOver(end);
}

void TThread::DoTerminate() {
    if (OnTerminate) OnTerminate(nullptr);
}

int TThread::WaitFor() {
    if (!started_) return returnValue_;
    if (IsMainThread()) {
        // Keep running what the thread hands over, so it can finish.
        for (;;) {
            CheckSynchronize();
            std::unique_lock<std::mutex> lock(gSyncMutex);
            if (finished_) break;
            gSyncSignal.wait_for(lock, std::chrono::milliseconds(50),
                                 [this] { return finished_.load() || !gSyncQueue.empty(); });
        }
    }
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    joined_ = true;
    // OnTerminate waits in the queue for the main thread.
    if (IsMainThread()) CheckSynchronize();
    return returnValue_;
}

void TThread::Synchronize(const std::function<void()>& method) { Synchronize(this, method); }

void TThread::Synchronize(TThread*, const std::function<void()>& method) {
    if (IsMainThread()) {
        method();
        return;
    }
    auto call = std::make_shared<SyncCall>();
    call->Method = method;
    call->Wait = true;
    HandOver(call);
    std::unique_lock<std::mutex> lock(gSyncMutex);
    gSyncSignal.wait(lock, [&] { return call->Done; });
    if (call->Error) std::rethrow_exception(call->Error);
}

void TThread::Queue(const std::function<void()>& method) { Queue(this, method); }

void TThread::Queue(TThread*, const std::function<void()>& method) {
    if (IsMainThread()) {
        method();
        return;
    }
    auto call = std::make_shared<SyncCall>();
    call->Method = method;
    HandOver(call);
}

}  // namespace fw
