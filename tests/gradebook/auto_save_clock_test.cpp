#include <gtest/gtest.h>

#include "gradebook/auto_save_clock.h"

namespace auto_save_clock_test {

using namespace gradebook;

TEST(AutoSaveClock, TimeOfDayCountsWholeSeconds) {
    const struct {
        double now;
        int seconds;
    } cases[] = {
        {46000.0, 0},
        {46000.5, 43200},
        {46000.0 + (10 * 3600 + 0 * 60 + 0) / 86400.0, 36000},
        {46000.0 + (23 * 3600 + 59 * 60 + 59) / 86400.0, 86399},
        {46000.0 + 181.0 / 86400.0, 181},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeOfDaySeconds(c.now), c.seconds) << c.now;
}

TEST(AutoSaveClock, SavesOnlyAfterMoreThan180Seconds) {
    const struct {
        int mark, now;
        TAutoSaveStep step;
        int markAfter;
    } cases[] = {
        {1000, 1180, TAutoSaveStep::asNothing, 1000},   // exactly 180 s: nothing
        {1000, 1181, TAutoSaveStep::asSave, 1181},      // 181 s: save, count restarts
        {1000, 1001, TAutoSaveStep::asNothing, 1000},
        {1000, 1000, TAutoSaveStep::asRestart, 1000},   // no second has passed
        {86390, 5, TAutoSaveStep::asRestart, 5},        // past midnight: only the mark moves
    };
    for (const auto& c : cases) {
        TAutoSaveClock clock;
        clock.Reset(c.mark);
        EXPECT_EQ(clock.Check(c.now), c.step) << c.mark << " -> " << c.now;
        EXPECT_EQ(clock.Mark(), c.markAfter);
    }
}
}  // namespace auto_save_clock_test
