#include "gradebook/auto_save_clock.h"

#include <cmath>

namespace gradebook {

int TimeOfDaySeconds(fw::TDateTime now) {
    // The fraction of the day to whole milliseconds first, so 10:00:00 stored as 0.41666...
    // does not come out a second short.
    double frac = now - std::floor(now);
    long long ms = std::llround(frac * 86400000.0);
    if (ms >= 86400000LL) ms = 86399999LL;
    return static_cast<int>(ms / 1000);
}

TAutoSaveStep TAutoSaveClock::Check(int nowSeconds) {
    if (nowSeconds <= mark_) {
        mark_ = nowSeconds;
        return TAutoSaveStep::asRestart;
    }
    if (nowSeconds - mark_ > kIntervalSeconds) {
        mark_ = nowSeconds;
        return TAutoSaveStep::asSave;
    }
    return TAutoSaveStep::asNothing;
}

}  // namespace gradebook
