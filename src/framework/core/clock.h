#pragma once
// The clock port: the date and time of day and a millisecond tick count. The program runs
// on the system clock; tests install a TFakeClock and move it by hand.
#include <cstdint>

namespace fw {

using TDateTime = double;

class IClock {
public:
    virtual ~IClock() = default;
    // Local date and time as days since 1899-12-30 with the time as the fraction.
    virtual TDateTime Now() = 0;
    // Milliseconds since an arbitrary start, monotonic.
    virtual uint64_t TickCount64() = 0;
};

class TSystemClock : public IClock {
public:
    TDateTime Now() override;
    uint64_t TickCount64() override;
};

// A clock that stands still until told otherwise.
class TFakeClock : public IClock {
public:
    explicit TFakeClock(TDateTime now = 0.0, uint64_t ticks = 0) : Current(now), Ticks(ticks) {}
    TDateTime Now() override { return Current; }
    uint64_t TickCount64() override { return Ticks; }
    // Moves both the time of day and the tick count forward.
    void Advance(uint64_t milliseconds);

    TDateTime Current;
    uint64_t Ticks;
};

// The clock in use (the system clock unless a test installed another).
IClock& Clock();
// Installs a clock, not owned; nullptr returns to the system clock.
void SetClock(IClock* clock);

// Tick counts as the Windows API gives them; the 32-bit one wraps after 49.7 days.
uint64_t GetTickCount64();
uint32_t GetTickCount();

}  // namespace fw
