// Timers on the tick clock. Every running timer has a slot with its due tick; a Qt timer
// wakes the loop when the nearest one should be due by the wall clock, and every pass of the
// loop fires the slots the tick clock has reached. A fake clock therefore decides alone when
// timers fire in tests.
#include "framework/widgets/timers.h"

#include <QTimer>
#include <algorithm>
#include <list>

#include "framework/core/clock.h"
#include "framework/widgets/application.h"

namespace fw {

struct TimerSlot {
    TTimer* Timer = nullptr;  // a component timer, or
    HWND Wnd = 0;             // a window timer with its id
    uintptr_t Id = 0;
    uint32_t Interval = 0;
    uint64_t Due = 0;
    bool Dead = false;
    bool Running = false;  // its handler is running (and may run a loop of its own)
};

namespace {

std::list<TimerSlot>& Slots() {
    static std::list<TimerSlot> table;
    return table;
}

QTimer* Waker() {
    static QTimer* t = nullptr;
    if (!t) {
        t = new QTimer();
        t->setSingleShot(true);
        QObject::connect(t, &QTimer::timeout, [] { CheckDueTimers(); });
    }
    return t;
}

void Reschedule() {
    int64_t delay = NextTimerDelay();
    QTimer* w = Waker();
    if (delay < 0) {
        w->stop();
        return;
    }
    // The wall clock only wakes the loop; the tick clock decides. With a clock that stands
    // still the waker keeps a slow pace instead of spinning.
    w->start(static_cast<int>(std::clamp<int64_t>(delay, 1, 60000)));
}

void Purge() {
    Slots().remove_if([](const TimerSlot& s) { return s.Dead; });
}

TimerSlot* AddSlot(uint32_t interval) {
    Slots().push_back(TimerSlot{});
    TimerSlot* s = &Slots().back();
    s->Interval = interval;
    s->Due = Clock().TickCount64() + interval;
    return s;
}

int gChecking = 0;

}  // namespace

int64_t NextTimerDelay() {
    uint64_t now = Clock().TickCount64();
    int64_t best = -1;
    for (const TimerSlot& s : Slots()) {
        if (s.Dead) continue;
        int64_t d = s.Due > now ? static_cast<int64_t>(s.Due - now) : 0;
        if (best < 0 || d < best) best = d;
    }
    return best;
}

void CheckDueTimers() {
    // A handler may run a loop of its own (a dialog, a wait for a server): the other timers
    // keep firing there; only the one whose handler runs is held back until it returns.
    ++gChecking;
    uint64_t now = Clock().TickCount64();
    // Fire what is due now; slots added by handlers wait for the next pass.
    std::vector<TimerSlot*> due;
    for (TimerSlot& s : Slots())
        if (!s.Dead && !s.Running && s.Due <= now) due.push_back(&s);
    for (TimerSlot* s : due) {
        if (s->Dead || s->Running) continue;
        s->Due = now + std::max<uint32_t>(s->Interval, 1);
        s->Running = true;
        if (s->Timer) {
            TTimer* t = s->Timer;
            Guarded(t, [t] { t->Fire(); });
        } else if (TControl* c = FindControlByHandle(s->Wnd)) {
            Guarded(c, [c, s] { c->Perform(WM_TIMER, s->Id, 0); });
        } else {
            s->Dead = true;
        }
        s->Running = false;
    }
    --gChecking;
    if (gChecking == 0) Purge();
    Reschedule();
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) { Restart(); }

TTimer::~TTimer() {
    if (slot_) slot_->Dead = true;
    slot_ = nullptr;
    if (gChecking == 0) Purge();
}

void TTimer::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    Restart();
}

void TTimer::SetInterval(uint32_t ms) {
    if (ms == interval_) return;
    interval_ = ms;
    Restart();
}

void TTimer::Restart() {
    if (slot_) slot_->Dead = true;
    slot_ = nullptr;
    if (enabled_ && interval_ > 0) {
        slot_ = AddSlot(interval_);
        slot_->Timer = this;
    }
    Reschedule();
}

void TTimer::Fire() {
    if (OnTimer) OnTimer(this);
}

uintptr_t SetTimer(HWND wnd, uintptr_t id, uint32_t elapse) {
    if (!FindControlByHandle(wnd)) return 0;
    KillTimer(wnd, id);
    TimerSlot* s = AddSlot(std::max<uint32_t>(elapse, 1));
    s->Wnd = wnd;
    s->Id = id;
    Reschedule();
    return id;
}

bool KillTimer(HWND wnd, uintptr_t id) {
    bool found = false;
    for (TimerSlot& s : Slots())
        if (!s.Dead && !s.Timer && s.Wnd == wnd && s.Id == id) {
            s.Dead = true;
            found = true;
        }
    if (gChecking == 0) Purge();
    return found;
}

}  // namespace fw
