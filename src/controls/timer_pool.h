#pragma once
// The timer pool: many periodic triggers share one timer. Each trigger has an interval and a
// handler and is named by an integer handle; the shared timer runs at the largest period that
// serves every active trigger (never faster than every 55 ms), and each tick fires the
// triggers whose interval has passed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/component.h"

namespace fw {
class TTimer;
}

namespace controls {

using TTriggerEvent =
    std::function<void(fw::TPersistent* Sender, int32_t Handle, uint32_t Interval, int32_t ElapsedTime)>;

class TUiTimerPool : public fw::TComponent {
public:
    explicit TUiTimerPool(fw::TComponent* AOwner);
    ~TUiTimerPool() override;
    std::string ClassName() const override { return "TUiTimerPool"; }
    std::string About() const { return "v1.00"; }

    // Adds an active, recurring trigger (intervals below 55 become 55); returns its handle:
    // one more than the largest handle in the list, 0 for an empty pool.
    int32_t AddTrigger(TTriggerEvent handler, uint32_t interval);
    // Unknown handles are ignored.
    void RemoveTrigger(int32_t handle);
    // EInvalidTriggerHandle for an unknown handle.
    void SetTriggerActive(int32_t handle, bool value);

    // Checks every trigger against the tick clock and fires those that are due.
    virtual void TickTriggers();

    // The shared timer's period in milliseconds; 0 while no trigger is active.
    uint32_t Resolution() const { return resolution_; }
    int ActiveCount() const { return activeCount_; }
    int TriggerCount() const { return static_cast<int>(triggers_.size()); }
    // Whether the shared timer runs.
    bool TimerRunning() const;
    // The accumulated time between firings of a trigger; -1 for an unknown handle.
    int32_t ElapsedTimeOf(int32_t handle) const;

    TTriggerEvent OnAllTriggers;

private:
    struct Trigger {
        bool Active = true;
        int32_t Handle = 0;
        uint64_t StartTime = 0;
        int32_t ElapsedTime = 0;
        uint32_t Interval = 0;
        uint64_t LastTime = 0;
        TTriggerEvent Handler;
        bool Recurring = true;
    };
    Trigger* Find(int32_t handle);
    const Trigger* Find(int32_t handle) const;
    void Recount();
    void ComputeResolution();
    void SortTriggers();
    void UpdateTimer();

    std::vector<std::unique_ptr<Trigger>> triggers_;
    fw::TTimer* timer_ = nullptr;  // the shared timer, owned as a component
    uint32_t resolution_ = 0;
    int activeCount_ = 0;
};

}  // namespace controls
