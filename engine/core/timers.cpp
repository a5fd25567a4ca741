/*
 * Keeps one shared timer that a long loop starts once and then polls, and turns clock readings and
 * durations into text. The timer functions work on gProgressTimer; the text functions keep no
 * state.
 */
#include "engine/core/timers.h"

#include <cmath>
#include <ctime>

#include "engine/core/messages.h"

namespace engine {

IntervalTimer gProgressTimer;

void ResetTimersState() { gProgressTimer = IntervalTimer(); }

bool IntervalTimer::BeepWhenExpired() {
    if (!Expired()) return false;
    Beep();
    return true;
}

void StartProgressTimer(int seconds) {
    if (seconds == 0) {
        gProgressTimer.Start();
    } else {
        gProgressTimer.StartSeconds(seconds);
    }
}

void StartProgressTimerMs(int milliseconds) { gProgressTimer.StartMilliseconds(milliseconds); }

bool ProgressTimerDue() { return gProgressTimer.ExpiredRestart(); }

std::string CurrentTimeText() {
    const std::time_t now = std::time(nullptr);
    char buffer[64];  // ctime_r needs 26
    // When the conversion fails the text is a bare line end, which CurrentTimeString strips to an
    // empty string.
    return ::ctime_r(&now, buffer) ? buffer : "\n";
}

std::string CurrentTimeString() {
    std::string text = CurrentTimeText();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::string ElapsedTimeText(std::int64_t milliseconds) {
    // Halves round away from zero: 499 ms gives 0 and "under 1 sec", 500 ms gives "1sec".
    long long s = std::llround(milliseconds * 0.001);
    if (s == 0) return "under 1 sec";
    std::string text;
    auto add = [&text](const std::string& part) {
        if (!text.empty()) text += ' ';
        text += part;
    };
    // Both limits are strict, so an exact hour stays in minutes: 3600 s gives "60min", and 7260 s
    // gives "2hrs 60sec".
    if (s > 3600) {
        const long long hours = s / 3600;
        add(hours == 1 ? std::string("1hr") : std::to_string(hours) + "hrs");
        s %= 3600;
    }
    if (s > 60) {
        add(std::to_string(s / 60) + "min");
        s %= 60;
    }
    if (s != 0) add(std::to_string(s) + "sec");
    return text;
}

}  // namespace engine
