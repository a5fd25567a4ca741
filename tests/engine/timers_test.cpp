/*
 * Checks the text for elapsed times, the global progress timer, single interval timers and the
 * form of the current time text. The timer tests don't wait: a period of an hour or a few seconds
 * stands for "not yet due" and a negative one for "already expired". The recording shell in the
 * fixture catches the beeps.
 */
#include "engine/core/timers.h"

#include <gtest/gtest.h>

#include <regex>

#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/startup.h"
#include "tests/support/recording_shell.h"

using namespace engine;
using testsupport::RecordingShell;

namespace {

class TimersTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::ResetEngineModules(); }
    void TearDown() override { engine::ResetEngineModules(); }

    RecordingShell shell;
};

TEST(ElapsedTimeText, HoursMinutesSeconds) {
    struct Case {
        std::int64_t ms;
        const char* text;
    };
    // Times are rounded to whole seconds, so 499 ms is still under 1 sec and 500 ms is 1sec. A
    // larger unit appears only above 60 of the smaller one, and parts that are zero are left out.
    const Case cases[] = {
        {0, "under 1 sec"},         {499, "under 1 sec"},  {500, "1sec"},
        {60000, "60sec"},           {61000, "1min 1sec"},  {3600000, "60min"},
        {3661000, "1hr 1min 1sec"}, {3720000, "1hr 2min"}, {7200000, "2hrs"},
        {7201400, "2hrs 1sec"},
    };
    for (const Case& c : cases) EXPECT_EQ(ElapsedTimeText(c.ms), c.text) << c.ms;
}

TEST_F(TimersTest, ProgressTimerPeriodsAndPoll) {
    EXPECT_TRUE(ProgressTimerDue());  // a fresh timer has period 0 and is due at once
    StartProgressTimer(5);
    EXPECT_EQ(gProgressTimer.PeriodMilliseconds(), 5000);
    EXPECT_FALSE(ProgressTimerDue());
    // Zero means "keep the old period" and not "due at once".
    StartProgressTimer(0);  // restart, keeping the period
    EXPECT_EQ(gProgressTimer.PeriodMilliseconds(), 5000);
    StartProgressTimerMs(-1);
    EXPECT_TRUE(ProgressTimerDue());
    EXPECT_TRUE(ProgressTimerDue());  // restarted with the same (negative) period
}

TEST_F(TimersTest, BeepWhenExpired) {
    IntervalTimer t;
    t.StartMilliseconds(3600 * 1000);
    EXPECT_FALSE(t.BeepWhenExpired());
    EXPECT_TRUE(shell.Beeps().empty());
    t.StartMilliseconds(-1);
    EXPECT_TRUE(t.BeepWhenExpired());
    EXPECT_EQ(shell.Beeps(), std::vector<BeepKind>{BeepKind::Default});
}

TEST(TimeText, CTimeForm) {
    const std::string text = CurrentTimeText();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const std::string trimmed = CurrentTimeString();
    // Both texts must agree except for the final newline.
    EXPECT_EQ(trimmed + "\n", text);
    EXPECT_TRUE(std::regex_match(
        trimmed, std::regex(R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] \d\d:\d\d:\d\d \d{4})")))
        << trimmed;
}

}  // namespace
