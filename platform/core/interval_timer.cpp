/*
 * Keeps a start tick and a period, and judges expiry by subtracting the tick from the steady
 * clock. The start methods set the period first and then go through Start.
 */
#include "platform/core/interval_timer.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace platform {

std::int64_t MonotonicMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SleepMilliseconds(std::int64_t ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void IntervalTimer::Start() { start_ = MonotonicMilliseconds(); }

void IntervalTimer::StartMilliseconds(std::int32_t periodMs) {
    period_ = periodMs;
    Start();
}

void IntervalTimer::StartSeconds(double periodSeconds) {
    // 0.0004 s becomes 0.4 and rounds to 0, so StartSecondsAndWait returns without sleeping.
    const double ms = std::round(periodSeconds * 1000.0);
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    // Not-a-number and negative periods are 0; huge ones are the longest period.
    const std::int32_t period = !(ms > 0)    ? 0
                                : ms >= kMax ? std::numeric_limits<std::int32_t>::max()
                                             : static_cast<std::int32_t>(ms);
    StartMilliseconds(period);
}

std::int64_t IntervalTimer::ElapsedMilliseconds() const { return MonotonicMilliseconds() - start_; }

// Strictly greater, because ticks are cut to whole milliseconds: a difference of 10 may be just
// over 9 ms of real time.
bool IntervalTimer::Expired() const { return ElapsedMilliseconds() > period_; }

bool IntervalTimer::ExpiredRestart() {
    if (!Expired()) return false;
    // Counts from now, not from the missed deadline: a 100 ms period noticed at 130 next runs out
    // after 230.
    Start();
    return true;
}

void IntervalTimer::WaitUntilExpired() const {
    while (!Expired()) SleepMilliseconds(period_ - ElapsedMilliseconds() + 1);
}

void IntervalTimer::StartSecondsAndWait(double periodSeconds) {
    StartSeconds(periodSeconds);
    if (period_ != 0) WaitUntilExpired();
}

}  // namespace platform
