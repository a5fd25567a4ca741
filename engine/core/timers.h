// The interval timer of long loops, and the time texts of reports and headers.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/interval_timer.h"

namespace engine {

// A timer on the monotonic clock (start tick and period in milliseconds).
class IntervalTimer : public platform::IntervalTimer {
  public:
    // When expired, beeps (Beep) and returns true.
    bool BeepWhenExpired();
};

// Throttles the progress texts and abort polls of long loops.
extern IntervalTimer gProgressTimer;

// Back to a timer with period 0 (expired at once) and the shared texts cleared.
void ResetTimersState();

// 0 restarts gProgressTimer keeping its period; otherwise starts it with that
// many seconds.
void StartProgressTimer(int seconds);
void StartProgressTimerMs(int milliseconds);
// The poll of long loops: when gProgressTimer has expired, restarts it and
// returns true.
bool ProgressTimerDue();

// The local date and time as "Wed Jun 30 21:49:08 1993\n".
std::string CurrentTimeText();
// The same without the line end (report and print headers).
std::string CurrentTimeString();

// An elapsed time in whole seconds (milliseconds rounded): "under 1 sec",
// else hours ("1hr", "%dhrs") when above an hour, minutes ("%dmin") when
// the rest is above a minute, then seconds ("%dsec") when not 0, joined by
// blanks: 3661 s gives "1hr 1min 1sec", 60 s "60sec".
std::string ElapsedTimeText(std::int64_t milliseconds);

}  // namespace engine
