#pragma once
// Timers. A TTimer fires OnTimer every Interval milliseconds while Enabled; window timers
// (SetTimer) send WM_TIMER with their id to a control. Both follow the tick clock of
// framework/core/clock.h, checked by the message loop: a timer fires when the clock has moved
// Interval past its last firing, at most once per check, as the classic timer messages
// coalesce. Tests move a fake clock and call ProcessMessages.
#include <cstdint>
#include <string>

#include "framework/core/component.h"
#include "framework/widgets/controls.h"

namespace fw {

struct TimerSlot;

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner = nullptr);
    ~TTimer() override;
    std::string ClassName() const override { return "TTimer"; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    uint32_t Interval() const { return interval_; }
    // 0 stops the timer (as does Enabled false); setting restarts the count.
    void SetInterval(uint32_t ms);
    TNotifyEvent OnTimer;

    // The timer fires (called by the loop; public for the loop only).
    void Fire();

private:
    void Restart();
    bool enabled_ = true;
    uint32_t interval_ = 1000;
    TimerSlot* slot_ = nullptr;
};

// Window timers: WM_TIMER with wParam = id reaches the window's handler every elapse ms.
// Setting an id again restarts it. Returns the id (0 when the handle names no window).
uintptr_t SetTimer(HWND wnd, uintptr_t id, uint32_t elapse);
bool KillTimer(HWND wnd, uintptr_t id);

// The timer table of the message loop.
void CheckDueTimers();
// Milliseconds until the next timer is due (by the tick clock); -1 when none runs.
int64_t NextTimerDelay();

}  // namespace fw
