#pragma once
// Threads as the class library gives them: a TThread runs Execute on a thread of its own;
// Synchronize runs a call on the main thread and waits for it, Queue hands one over without
// waiting; Terminate only asks (Execute looks at Terminated), WaitFor waits for the end. A
// thread is never killed: destroying a running TThread terminates it and waits.
//
// The main thread runs the handed-over calls from its message loop (any loop: Run, a modal
// form, ProcessMessages) and from WaitFor, so a thread that synchronizes while the main
// thread waits for it cannot deadlock.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "framework/widgets/controls.h"

namespace fw {

class TThread {
public:
    explicit TThread(bool CreateSuspended);
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    // Starts a thread created suspended (once).
    void Start();
    void Resume() { Start(); }
    // Asks Execute to stop: sets Terminated.
    void Terminate();
    bool Terminated() const { return terminated_.load(); }
    // Waits for Execute to end (running the calls the thread hands to the main thread) and
    // returns ReturnValue.
    int WaitFor();
    bool Finished() const { return finished_.load(); }
    bool Suspended() const { return !started_; }
    // Destroys the object on the main thread once Execute and OnTerminate are done.
    bool FreeOnTerminate() const { return freeOnTerminate_; }
    void SetFreeOnTerminate(bool v) { freeOnTerminate_ = v; }
    int ReturnValue() const { return returnValue_; }
    void SetReturnValue(int v) { returnValue_ = v; }
    // The exception that ended Execute, if any.
    std::exception_ptr FatalException() const { return fatal_; }
    // Runs on the main thread after Execute.
    TNotifyEvent OnTerminate;

    // Runs method on the main thread and waits; an exception it raises comes back here. On
    // the main thread it runs at once.
    void Synchronize(const std::function<void()>& method);
    static void Synchronize(TThread* thread, const std::function<void()>& method);
    // Hands method to the main thread without waiting.
    void Queue(const std::function<void()>& method);
    static void Queue(TThread* thread, const std::function<void()>& method);

    // Runs the calls waiting for the main thread; true when one ran (the loop calls it).
    static bool CheckSynchronize();
    static bool IsMainThread();

protected:
    virtual void Execute() = 0;
    virtual void DoTerminate();

private:
    void Run();
    std::thread thread_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    bool started_ = false;
    bool freeOnTerminate_ = false;
    bool joined_ = false;
    int returnValue_ = 0;
    std::exception_ptr fatal_;
};

}  // namespace fw
