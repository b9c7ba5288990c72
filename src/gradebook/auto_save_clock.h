#pragma once
// The auto-save timing of the gradebook window, counted in seconds of the time of day: an
// edit more than 180 seconds after the mark saves and restarts the count; an edit at or
// before the mark (the clock passed midnight, or no second has passed) only restarts it.
#include "framework/core/clock.h"

namespace gradebook {

// Hours x 3600 + minutes x 60 + seconds of the time of day.
int TimeOfDaySeconds(fw::TDateTime now);

enum class TAutoSaveStep { asNothing, asRestart, asSave };

class TAutoSaveClock {
public:
    static constexpr int kIntervalSeconds = 180;
    void Reset(int nowSeconds) { mark_ = nowSeconds; }
    // What an edit at nowSeconds calls for; the mark moves for asRestart and asSave.
    TAutoSaveStep Check(int nowSeconds);
    int Mark() const { return mark_; }

private:
    int mark_ = 0;
};

}  // namespace gradebook
