#include "framework/core/clock.h"

#include <ctime>

namespace fw {
namespace {

IClock* gInstalled = nullptr;

// Days from 1899-12-30 to 1970-01-01.
constexpr double kUnixEpochDays = 25569.0;

}  // namespace

TDateTime TSystemClock::Now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    time_t secs = ts.tv_sec;
    tm local{};
    localtime_r(&secs, &local);
    // Local wall-clock seconds since the epoch: UTC seconds plus the zone's offset.
    double localSecs = static_cast<double>(secs) + static_cast<double>(local.tm_gmtoff);
    double ms = static_cast<double>(ts.tv_nsec / 1000000);
    return kUnixEpochDays + (localSecs * 1000.0 + ms) / 86400000.0;
}

uint64_t TSystemClock::TickCount64() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

void TFakeClock::Advance(uint64_t milliseconds) {
    Ticks += milliseconds;
    Current += static_cast<double>(milliseconds) / 86400000.0;
}

IClock& Clock() {
    static TSystemClock system;
    return gInstalled ? *gInstalled : system;
}

void SetClock(IClock* clock) { gInstalled = clock; }

uint64_t GetTickCount64() { return Clock().TickCount64(); }
uint32_t GetTickCount() { return static_cast<uint32_t>(Clock().TickCount64()); }

}  // namespace fw
