/*
 * Checks the timer's conversion of seconds to whole milliseconds, its expiry and restart, and its
 * blocking wait. Expiry is strict: the elapsed time must exceed the period, not just equal it.
 */
#include "platform/core/interval_timer.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(IntervalTimer, SecondsRoundToMilliseconds) {
    struct Case {
        double seconds;
        std::int32_t ms;
    };
    // 1.5 ms rounds up to 2 and 0.4 ms down to 0, a negative time becomes 0, and one too large for
    // 32 bits stops at INT32_MAX.
    const Case cases[] = {{1.0, 1000}, {0.0015, 2}, {0.0004, 0}, {-3.0, 0}, {1e12, INT32_MAX}};
    for (const Case& c : cases) {
        IntervalTimer t;
        t.StartSeconds(c.seconds);
        EXPECT_EQ(t.PeriodMilliseconds(), c.ms) << c.seconds;
    }
}

TEST(IntervalTimer, ExpiryAndRestart) {
    IntervalTimer t;
    t.StartMilliseconds(3600 * 1000);
    EXPECT_FALSE(t.Expired());
    EXPECT_FALSE(t.ExpiredRestart());
    EXPECT_GE(t.ElapsedMilliseconds(), 0);

    t.StartMilliseconds(-1);  // expired from the start: elapsed 0 > -1
    EXPECT_TRUE(t.Expired());
    const std::int64_t before = t.StartTick();
    EXPECT_TRUE(t.ExpiredRestart());
    // Both ticks can fall in the same millisecond, so equality is allowed; the restart keeps the
    // period of -1.
    EXPECT_GE(t.StartTick(), before);
    EXPECT_EQ(t.PeriodMilliseconds(), -1);
}

TEST(IntervalTimer, WaitReturnsOnlyAfterThePeriod) {
    IntervalTimer t;
    t.StartSecondsAndWait(0.02);
    EXPECT_TRUE(t.Expired());
    EXPECT_GT(t.ElapsedMilliseconds(), 20);
    const std::int64_t start = MonotonicMilliseconds();
    t.StartSecondsAndWait(0);  // a zero period does not wait
    EXPECT_LE(MonotonicMilliseconds() - start, 1000);
}

}  // namespace
