#include <gtest/gtest.h>

#include <utility>

#include "controls/timer_pool.h"
#include "controls/ui_support.h"
#include "framework/core/clock.h"
#include "framework/widgets/application.h"

namespace timer_pool_test {

using namespace controls;

namespace {
// Installs a fake tick clock for the test's lifetime.
class FakeClockScope {
public:
    FakeClockScope() : clock(45000.0, 1000000) { fw::SetClock(&clock); }
    ~FakeClockScope() { fw::SetClock(nullptr); }
    fw::TFakeClock clock;
};

struct Firing {
    int32_t handle;
    uint32_t interval;
    int32_t elapsed;
};
}  // namespace

TEST(TimerPool, ResolutionFollowsTheTriggers) {
    FakeClockScope fake;
    struct Case {
        std::vector<uint32_t> intervals;
        uint32_t resolution;
    };
    const Case cases[] = {
        {{100}, 100}, {{100, 250}, 55}, {{200, 300}, 100}, {{10}, 55}, {{1000, 1500}, 500}, {{60, 90}, 55},
    };
    for (const Case& c : cases) {
        TUiTimerPool pool(nullptr);
        for (uint32_t i : c.intervals) pool.AddTrigger({}, i);
        EXPECT_EQ(pool.Resolution(), c.resolution) << c.intervals.size() << " first " << c.intervals[0];
        EXPECT_TRUE(pool.TimerRunning());
    }
}

TEST(TimerPool, ActivatingAnActiveTriggerTimesTheTimerAgain) {
    FakeClockScope fake;
    TUiTimerPool pool(nullptr);
    const int32_t h = pool.AddTrigger({}, 200);
    EXPECT_EQ(pool.Resolution(), 200u);
    fake.clock.Advance(150);
    pool.SetTriggerActive(h, true);  // 50 ms left: 200 is cut down to a step of 20, held at 55
    EXPECT_EQ(pool.Resolution(), 55u);
    EXPECT_TRUE(pool.TimerRunning());
}

TEST(TimerPool, HandlesFollowTheLargestInTheList) {
    FakeClockScope fake;
    TUiTimerPool pool(nullptr);
    EXPECT_EQ(pool.AddTrigger({}, 100), 0);
    EXPECT_EQ(pool.AddTrigger({}, 100), 1);
    pool.RemoveTrigger(1);
    EXPECT_EQ(pool.AddTrigger({}, 100), 1);  // the largest handle was removed: it comes back
    EXPECT_EQ(pool.AddTrigger({}, 100), 2);
    pool.RemoveTrigger(0);
    EXPECT_EQ(pool.AddTrigger({}, 100), 3);  // one more than the largest, not the freed 0
    pool.RemoveTrigger(3);
    pool.RemoveTrigger(3);  // a second removal does nothing
    EXPECT_EQ(pool.TriggerCount(), 2);
    EXPECT_THROW(pool.SetTriggerActive(3, false), EInvalidTriggerHandle);
    EXPECT_EQ(pool.ActiveCount(), 2);
    pool.RemoveTrigger(1);
    pool.RemoveTrigger(2);
    EXPECT_EQ(pool.AddTrigger({}, 100), 0);  // an empty pool starts again at 0
}

TEST(TimerPool, TriggersFireUpTo27MillisecondsEarly) {
    FakeClockScope fake;
    TUiTimerPool pool(nullptr);
    std::vector<Firing> fired;
    const int32_t h = pool.AddTrigger([&](fw::TObject*, int32_t hd, uint32_t iv, int32_t el) { fired.push_back({hd, iv, el}); }, 100);
    fake.clock.Advance(72);
    pool.TickTriggers();
    EXPECT_TRUE(fired.empty());
    fake.clock.Advance(1);
    pool.TickTriggers();
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].handle, h);
    EXPECT_EQ(fired[0].interval, 100u);
    EXPECT_EQ(fired[0].elapsed, 73);
    // The next period counts from that firing.
    fake.clock.Advance(72);
    pool.TickTriggers();
    EXPECT_EQ(fired.size(), 1u);
}

TEST(TimerPool, FiresFromTheSharedTimerInListOrder) {
    FakeClockScope fake;
    fw::EnsureApplication();
    TUiTimerPool pool(nullptr);
    std::vector<std::pair<char, int32_t>> order;
    pool.OnAllTriggers = [&](fw::TObject*, int32_t h, uint32_t, int32_t) { order.push_back({'*', h}); };
    const int32_t slow = pool.AddTrigger([&](fw::TObject*, int32_t h, uint32_t, int32_t) { order.push_back({'s', h}); }, 200);
    const int32_t fast = pool.AddTrigger([&](fw::TObject*, int32_t h, uint32_t, int32_t) { order.push_back({'f', h}); }, 100);
    EXPECT_EQ(pool.Resolution(), 100u);
    fake.clock.Advance(100);
    fw::Application->ProcessMessages();
    EXPECT_EQ(order, (std::vector<std::pair<char, int32_t>>{{'f', fast}, {'*', fast}}));
    order.clear();
    fake.clock.Advance(100);
    fw::Application->ProcessMessages();
    // The list is sorted by interval: the 100 ms trigger comes first.
    EXPECT_EQ(order, (std::vector<std::pair<char, int32_t>>{{'f', fast}, {'*', fast}, {'s', slow}, {'*', slow}}));
}

TEST(TimerPool, InactiveTriggersStopTheTimerAndCatchUpOnce) {
    FakeClockScope fake;
    TUiTimerPool pool(nullptr);
    std::vector<Firing> fired;
    const int32_t h = pool.AddTrigger([&](fw::TObject*, int32_t hd, uint32_t iv, int32_t el) { fired.push_back({hd, iv, el}); }, 100);
    pool.SetTriggerActive(h, false);
    EXPECT_FALSE(pool.TimerRunning());
    EXPECT_EQ(pool.Resolution(), 0u);
    fake.clock.Advance(10000);
    pool.TickTriggers();
    EXPECT_TRUE(fired.empty());
    pool.SetTriggerActive(h, true);
    EXPECT_TRUE(pool.TimerRunning());
    EXPECT_EQ(pool.Resolution(), 55u);  // overdue: the remaining time is negative
    pool.TickTriggers();
    pool.TickTriggers();
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].elapsed, 10000);
}

TEST(TimerPool, HandlersMayRemoveTriggersDuringATick) {
    FakeClockScope fake;
    TUiTimerPool pool(nullptr);
    int second = 0;
    int32_t first = -1;
    first = pool.AddTrigger([&](fw::TObject*, int32_t, uint32_t, int32_t) { pool.RemoveTrigger(first); }, 100);
    pool.AddTrigger([&](fw::TObject*, int32_t, uint32_t, int32_t) { ++second; }, 100);
    fake.clock.Advance(100);
    pool.TickTriggers();
    EXPECT_EQ(pool.TriggerCount(), 1);
    // The list shrank under the tick; the remaining trigger is checked at the next one.
    EXPECT_EQ(second, 0);
    fake.clock.Advance(100);
    pool.TickTriggers();
    EXPECT_EQ(second, 1);
}

TEST(TimerPool, AFailingHandlerEndsItsTickAndIsShown) {
    FakeClockScope fake;
    fw::EnsureApplication();
    TUiTimerPool pool(nullptr);
    std::vector<std::string> shown;
    auto previous = fw::Application->OnException;
    fw::Application->OnException = [&](fw::TObject*, const std::exception& e) { shown.push_back(e.what()); };
    int later = 0;
    bool fail = true;
    pool.AddTrigger([&](fw::TObject*, int32_t, uint32_t, int32_t) {
        if (std::exchange(fail, false)) throw fw::Exception("boom");
    }, 100);
    pool.AddTrigger([&](fw::TObject*, int32_t, uint32_t, int32_t) { ++later; }, 100);
    fake.clock.Advance(100);
    fw::Application->ProcessMessages();
    EXPECT_EQ(shown, std::vector<std::string>{"boom"});
    EXPECT_EQ(later, 0);  // the rest of that tick is skipped
    EXPECT_TRUE(pool.TimerRunning());
    fake.clock.Advance(100);
    fw::Application->ProcessMessages();
    EXPECT_EQ(later, 1);  // the next tick reaches it
    fw::Application->OnException = previous;
}

TEST(TimerPool, ElapsedTimeIsHeldAtTheLargestInteger) {
    FakeClockScope fake;
    TUiTimerPool pool(nullptr);
    const int32_t h = pool.AddTrigger({}, 100);
    fake.clock.Advance(uint64_t{3000000000});
    pool.TickTriggers();
    EXPECT_EQ(pool.ElapsedTimeOf(h), INT32_MAX);
    fake.clock.Advance(100);
    pool.TickTriggers();
    EXPECT_EQ(pool.ElapsedTimeOf(h), INT32_MAX);
}
}  // namespace timer_pool_test
