// The batch driver's view input on the program's headless view: its size and
// density from the command line, keys and mouse actions at exact world
// points, and the view's picture as a PNG.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/surface.h"
#include "tests/tools/cli_fixture.h"

namespace {

using tooltest::RunResult;

// Runs the driver in the test's own folder; the tests read the picture from that folder and the
// state lines from the output. RunShell checks only that the process started and ended in time,
// because some tests here expect exit code 1 or 2.
class CliViewStepsTest : public tooltest::CliFixture {
  protected:
    RunResult RunShell(std::vector<std::string> args) {
        args.insert(args.begin(), tooltest::CliPath());
        // Exit code 86 keeps an address sanitizer report apart from the codes 0, 1 and 2 the tests
        // expect, and XDG_CONFIG_HOME points the settings folder into the test's own folder.
        RunResult r = tooltest::RunProgram(
            args, folder.Path(), 60,
            {"ASAN_OPTIONS=detect_leaks=0:exitcode=86", "XDG_CONFIG_HOME=" + folder / "config"});
        EXPECT_TRUE(r.started);
        EXPECT_FALSE(r.timedOut);
        return r;
    }
    std::string SamplePath() const {
        return std::string(ORBISECT_SOURCE_DIR) + "/samples/sample.bin";
    }
};

TEST_F(CliViewStepsTest, TheScreenshotIsTheViewAtItsSizeWithTheCross) {
    const RunResult r =
        RunShell({"--view", "240x160", "--pixels-per-mm", "4", "open", SamplePath(), "screenshot",
                  "view.png", "render", "plain.png", "--size", "240x160", "--fit"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    platform::Surface view;
    ASSERT_TRUE(platform::ReadPng(folder / "view.png", view));
    EXPECT_EQ(view.Width(), 240);
    EXPECT_EQ(view.Height(), 160);
    // Something of the job and the light grey cross are on it.
    int grey = 0;
    // Counts pixels that are neither black nor the cross's grey, so a view showing the cross alone
    // would fail.
    int ink = 0;
    for (int y = 0; y < view.Height(); ++y) {
        for (int x = 0; x < view.Width(); ++x) {
            grey += view.Pixel(x, y) == 0xC0C0C0 ? 1 : 0;
            ink += view.Pixel(x, y) != 0 && view.Pixel(x, y) != 0xC0C0C0 ? 1 : 0;
        }
    }
    EXPECT_GT(grey, 10);
    EXPECT_GT(ink, 10);
}

TEST_F(CliViewStepsTest, MousePointsFinerThanAPixelPlaceTheCursorExactly) {
    const RunResult r =
        RunShell({"--view", "300x200", "open", SamplePath(), "mouse", "move", "123457,98761",
                  "state", "mouse", "down", "-5,7", "--shift", "state"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(LinesStarting(r, "state cursor "),
              (std::vector<std::string>{"state cursor 123457,98761", "state cursor -5,7"}));
}

TEST_F(CliViewStepsTest, BadKeysAndMouseActionsFailTheirStep) {
    // All four complaints are looked for in one run, so a failed step must not stop the ones after
    // it; exit code 2 then stands for the whole run.
    const RunResult r = RunShell({"key", "Hyper", "mouse", "wiggle", "1,2", "mouse", "up", "1;2",
                                  "key", "F13", "key", "F5", "--shift", "key", "Ctrl", "--up"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("unknown key 'Hyper'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("unknown key 'F13'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("'wiggle'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("'1;2'"), std::string::npos) << r.err;
}

TEST_F(CliViewStepsTest, ViewOptionsAreChecked) {
    // A bad option gives exit code 1, where a failed step gives 2.
    EXPECT_EQ(RunShell({"--view", "0x10", "state"}).exitCode, 1);
    EXPECT_EQ(RunShell({"--pixels-per-mm", "-3", "state"}).exitCode, 1);
    // Comparisons with NaN are false, so a plain test for a value at or below zero would let this
    // one through.
    EXPECT_EQ(RunShell({"--pixels-per-mm", "nan", "state"}).exitCode, 1);
}

}  // namespace
