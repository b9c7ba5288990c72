#include "controls/timer_pool.h"

#include <algorithm>
#include <climits>

#include "controls/ui_support.h"
#include "framework/core/clock.h"
#include "framework/widgets/application.h"
#include "framework/widgets/timers.h"

namespace controls {

namespace {
constexpr uint32_t kMinInterval = 55;
// A trigger fires this many milliseconds early, because the shared timer only comes in
// steps of the resolution.
constexpr int64_t kEarlyFire = 27;
}  // namespace

TUiTimerPool::TUiTimerPool(fw::TComponent* AOwner) : fw::TComponent(AOwner) {
    timer_ = new fw::TTimer(this);
    timer_->SetEnabled(false);
    timer_->OnTimer = [this](fw::TObject*) {
        try {
            TickTriggers();
        } catch (...) {
            fw::EnsureApplication()->HandleException(this);
        }
    };
}

TUiTimerPool::~TUiTimerPool() {
    resolution_ = 0;
    if (timer_) timer_->SetEnabled(false);
    triggers_.clear();
}

TUiTimerPool::Trigger* TUiTimerPool::Find(int32_t handle) {
    for (auto& t : triggers_)
        if (t->Handle == handle) return t.get();
    return nullptr;
}

const TUiTimerPool::Trigger* TUiTimerPool::Find(int32_t handle) const {
    for (const auto& t : triggers_)
        if (t->Handle == handle) return t.get();
    return nullptr;
}

int32_t TUiTimerPool::AddTrigger(TTriggerEvent handler, uint32_t interval) {
    auto t = std::make_unique<Trigger>();
    const uint64_t now = fw::Clock().TickCount64();
    int32_t largest = -1;
    for (const auto& other : triggers_) largest = std::max(largest, other->Handle);
    t->Handle = largest + 1;
    t->StartTime = now;
    t->LastTime = now;
    t->Interval = std::max(interval, kMinInterval);
    t->Handler = std::move(handler);
    const int32_t handle = t->Handle;
    triggers_.push_back(std::move(t));
    Recount();
    ComputeResolution();
    SortTriggers();
    UpdateTimer();
    return handle;
}

void TUiTimerPool::RemoveTrigger(int32_t handle) {
    auto it = std::find_if(triggers_.begin(), triggers_.end(), [&](const auto& t) { return t->Handle == handle; });
    if (it == triggers_.end()) return;
    triggers_.erase(it);
    Recount();
    ComputeResolution();
    UpdateTimer();
}

void TUiTimerPool::SetTriggerActive(int32_t handle, bool value) {
    Trigger* t = Find(handle);
    if (!t) throw EInvalidTriggerHandle();
    // Also when the value stands already: the timer is timed again from what is left of
    // every trigger's period.
    t->Active = value;
    Recount();
    ComputeResolution();
    UpdateTimer();
}

int32_t TUiTimerPool::ElapsedTimeOf(int32_t handle) const {
    const Trigger* t = Find(handle);
    return t ? t->ElapsedTime : -1;
}

bool TUiTimerPool::TimerRunning() const { return timer_ && timer_->Enabled() && timer_->Interval() != 0; }

void TUiTimerPool::Recount() {
    activeCount_ = 0;
    for (const auto& t : triggers_)
        if (t->Active) ++activeCount_;
}

void TUiTimerPool::ComputeResolution() {
    const uint64_t now = fw::Clock().TickCount64();
    bool any = false;
    int64_t candidate = 0;
    for (const auto& t : triggers_) {
        if (!t->Active) continue;
        // Compared as unsigned, so a negative candidate counts as larger than any interval.
        if (!any || static_cast<uint64_t>(candidate) > t->Interval) candidate = t->Interval;
        any = true;
        const int64_t since = now >= t->LastTime ? static_cast<int64_t>(now - t->LastTime) : INT32_MAX;
        const int64_t remaining = static_cast<int64_t>(t->Interval) - since;
        if (remaining < candidate) candidate = remaining;
    }
    if (!any) {
        resolution_ = 0;
        return;
    }
    if (candidate >= 0 && candidate < static_cast<int64_t>(kMinInterval)) candidate = kMinInterval;
    int64_t b = candidate;
    bool again = true;
    while (again && b > static_cast<int64_t>(kMinInterval)) {
        again = false;
        for (const auto& t : triggers_) {
            const int64_t r = static_cast<int64_t>(t->Interval) % b;
            if (r != 0) {
                b -= r;
                again = true;
                break;
            }
        }
    }
    resolution_ = b < static_cast<int64_t>(kMinInterval) ? kMinInterval : static_cast<uint32_t>(b);
}

void TUiTimerPool::SortTriggers() {
    std::stable_sort(triggers_.begin(), triggers_.end(),
                     [](const auto& a, const auto& b) { return a->Interval < b->Interval; });
}

void TUiTimerPool::UpdateTimer() {
    if (!timer_) return;
    timer_->SetEnabled(false);
    if (resolution_ != 0 && activeCount_ > 0) {
        timer_->SetInterval(resolution_);
        timer_->SetEnabled(true);
    }
}

void TUiTimerPool::TickTriggers() {
    const uint64_t now = fw::Clock().TickCount64();
    for (size_t i = 0; i < triggers_.size(); ++i) {
        Trigger& t = *triggers_[i];
        if (!t.Active) continue;
        const uint64_t elapsed = now >= t.LastTime ? now - t.LastTime : 0;
        if (static_cast<int64_t>(elapsed) < static_cast<int64_t>(t.Interval) - kEarlyFire) continue;
        t.LastTime = now;
        const int64_t sum = static_cast<int64_t>(t.ElapsedTime) + static_cast<int64_t>(elapsed);
        t.ElapsedTime = sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
        // The handler may remove this trigger: fire with copies.
        const int32_t handle = t.Handle;
        const uint32_t interval = t.Interval;
        const int32_t total = t.ElapsedTime;
        TTriggerEvent handler = t.Handler;
        if (handler) handler(this, handle, interval, total);
        if (OnAllTriggers) OnAllTriggers(this, handle, interval, total);
    }
}

}  // namespace controls
