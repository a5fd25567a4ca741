// The colour label: its colours on the label, blinking at the speeds given,
// stopping back to the normal colours, and telling a window of each blink.
#include "wizard/color_label.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"

namespace {

constexpr platform::Colour kRed = platform::MakeColour(255, 0, 0);
constexpr platform::Colour kBlue = platform::MakeColour(0, 0, 255);
constexpr platform::Colour kYellow = platform::MakeColour(255, 255, 0);

class ColorLabelTest : public testing::Test {
  protected:
    void SetUp() override { headless::Install(); }
    static int TimerPeriod() {
        const auto& timers = headless::Installed().Timers();
        return timers.empty() ? 0 : timers.front().milliseconds;
    }
    ui::Window dialog{ui::WindowKind::Dialog, 0, nullptr};
    ui::Static& text = dialog.AddChild<ui::Static>(1257);
};

TEST_F(ColorLabelTest, BlinkSpeedsAreTheirPeriods) {
    struct Case {
        int speed;
        int milliseconds;
    };
    const Case cases[] = {{0, 2000}, {1, 1000}, {2, 500}, {750, 750}};
    wizard::CColorLabel label;
    label.Attach(&text);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        label.StartTextBlink(1, c.speed);
        ASSERT_EQ(headless::Installed().Timers().size(), 1u);
        EXPECT_EQ(TimerPeriod(), c.milliseconds);
    }
    // Any other mode stops it.
    label.StartTextBlink(0, 0);
    EXPECT_TRUE(headless::Installed().Timers().empty());
}

TEST_F(ColorLabelTest, TextBlinksBetweenItsTwoColoursAndStopsOnItsOwn) {
    wizard::CColorLabel label;
    EXPECT_EQ(label.GetVersion(), 10);
    EXPECT_EQ(label.GetVersionString(), "1.0");
    label.Attach(&text);
    // The system's colours until the program sets its own.
    EXPECT_EQ(text.TextColour(), std::nullopt);
    EXPECT_EQ(text.Fill(), std::nullopt);
    label.SetTextColor(kRed);
    label.SetBkColor(kYellow);
    EXPECT_EQ(text.TextColour(), kRed);
    EXPECT_EQ(text.Fill(), kYellow);

    label.SetBlinkTextColors(kBlue, kYellow);
    label.StartTextBlink(1, 2);
    EXPECT_EQ(text.TextColour(), kBlue);
    headless::Installed().FireTimers();
    EXPECT_EQ(text.TextColour(), kYellow);
    headless::Installed().FireTimers();
    EXPECT_EQ(text.TextColour(), kBlue);
    // The background did not blink.
    EXPECT_EQ(text.Fill(), kYellow);

    label.StartTextBlink(0, 0);
    EXPECT_EQ(text.TextColour(), kRed);
    headless::Installed().FireTimers();
    EXPECT_EQ(text.TextColour(), kRed);
}

// One timer serves both: stopping the text's blinking leaves the background's.
TEST_F(ColorLabelTest, StoppingOneBlinkKeepsTheOther) {
    wizard::CColorLabel label;
    label.Attach(&text);
    label.SetBlinkTextColors(kRed, kBlue);
    label.SetBlinkBkColors(kYellow, kBlue);
    label.StartBkBlink(1, 1);
    label.StartTextBlink(1, 1);
    label.StartTextBlink(0, 0);
    EXPECT_EQ(TimerPeriod(), 1000);
    headless::Installed().FireTimers();
    EXPECT_EQ(text.Fill(), kBlue);
    EXPECT_EQ(text.TextColour(), std::nullopt);  // back to its own (the system's)
    label.StartBkBlink(0, 0);
    EXPECT_TRUE(headless::Installed().Timers().empty());
    EXPECT_EQ(text.Fill(), std::nullopt);
}

TEST_F(ColorLabelTest, EachBlinkIntoTheSecondColourIsPostedToTheNotifiedWindow) {
    wizard::CColorLabel label;
    label.Attach(&text);
    label.SetBlinkBkColors(kRed, kBlue);
    label.SetNotify(&dialog, 1024);
    label.StartBkBlink(1, 1);
    EXPECT_EQ(text.Fill(), kRed);
    const int before = headless::Installed().PostedCount();
    headless::Installed().FireTimers();  // into the second colour: posted
    EXPECT_EQ(text.Fill(), kBlue);
    EXPECT_EQ(headless::Installed().PostedCount(), before + 1);
    headless::Installed().FireTimers();  // back to the first: not
    EXPECT_EQ(text.Fill(), kRed);
    EXPECT_EQ(headless::Installed().PostedCount(), before + 1);
}

}  // namespace
