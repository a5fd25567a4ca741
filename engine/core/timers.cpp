#include "engine/core/timers.h"

#include <cmath>
#include <ctime>

#include "engine/core/messages.h"

namespace engine {

IntervalTimer gProgressTimer;

namespace {

std::string gTimeText;
std::string gElapsedText;

}  // namespace

void ResetTimersState() {
    gProgressTimer = IntervalTimer();
    gTimeText.clear();
    gElapsedText.clear();
}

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

const char* CurrentTimeText() {
    const std::time_t now = std::time(nullptr);
    char buffer[64];  // ctime_r needs 26
    gTimeText = ::ctime_r(&now, buffer) ? buffer : "\n";
    return gTimeText.c_str();
}

std::string CurrentTimeString() {
    std::string text = CurrentTimeText();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

const char* ElapsedTimeText(std::int64_t milliseconds) {
    long long s = std::llround(milliseconds * 0.001);
    if (s == 0) {
        gElapsedText = "under 1 sec";
        return gElapsedText.c_str();
    }
    gElapsedText.clear();
    auto add = [](const std::string& part) {
        if (!gElapsedText.empty()) gElapsedText += ' ';
        gElapsedText += part;
    };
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
    return gElapsedText.c_str();
}

}  // namespace engine
