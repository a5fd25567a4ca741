// An interval timer on the monotonic clock: wall time that never jumps with
// the system clock, counted in milliseconds.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds on the monotonic clock since an arbitrary fixed point.
std::int64_t MonotonicMilliseconds();
// Sleeps for ms milliseconds (nothing for ms <= 0).
void SleepMilliseconds(std::int64_t ms);

class IntervalTimer {
  public:
    // Starts the timer again, keeping its period.
    void Start();
    void StartMilliseconds(std::int32_t periodMs);
    // The period rounded to whole milliseconds.
    void StartSeconds(double periodSeconds);

    std::int64_t ElapsedMilliseconds() const;
    // More than the period has passed since the start.
    bool Expired() const;
    // When expired, starts again and returns true.
    bool ExpiredRestart();
    // Returns when the timer has expired (sleeping, not spinning).
    void WaitUntilExpired() const;
    // StartSeconds, then waits when the period is not 0.
    void StartSecondsAndWait(double periodSeconds);
    static void WaitMilliseconds(std::int64_t ms) { SleepMilliseconds(ms); }

    std::int64_t StartTick() const { return start_; }
    std::int32_t PeriodMilliseconds() const { return period_; }

  private:
    std::int64_t start_ = 0;
    std::int32_t period_ = 0;
};

}  // namespace platform
