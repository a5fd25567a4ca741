// The frame commands and Go > Center run by the batch driver: the frame put
// around the active layers' data with a margin, the frame's edges inserted
// as traces, and the two presses of Go > Center with their undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/tools/cli_fixture.h"

namespace {

using tooltest::RunResult;

// Pads at (1, 2) and (3, 5) inch with a 10 mil round aperture.
constexpr const char* kTwoPads =
    "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.010*%\nD10*\nX10000Y20000D03*\nX30000Y50000D03*\nM02*\n";
// One pad at (6, 1) inch with a 20 mil round aperture.
constexpr const char* kFarPad =
    "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.020*%\nD10*\nX60000Y10000D03*\nM02*\n";

class CliFrameCommandsTest : public tooltest::CliFixture {
  protected:
    CliFrameCommandsTest()
        : CliFixture({"ASAN_OPTIONS=detect_leaks=0:exitcode=86", "XDG_CONFIG_HOME=config"}) {}

    void SetUp() override {
        folder.Write("pads.gbr", kTwoPads);
        folder.Write("far.gbr", kFarPad);
    }
    RunResult Shell(std::vector<std::string> steps) {
        steps.insert(steps.begin(), {"--view", "400x300"});
        RunResult r = Run(steps);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r;
    }
    // The last frame the state steps printed.
    static std::string Frame(const RunResult& r) {
        const std::vector<std::string> frames = LinesStarting(r, "state frame ");
        return frames.empty() ? std::string() : frames.back();
    }
};

TEST_F(CliFrameCommandsTest, SurroundAllDataFramesTheActiveLayersWithTheMargin) {
    struct Case {
        std::vector<std::string> steps;
        const char* frame;
    };
    const Case cases[] = {
        // The current layer only: the pads grown by half their aperture, then the margin.
        {{"dialog", "1011=0.1", "1013=0.2", "--press", "ok", "command", "32816"},
         "state frame 895000,1795000 3105000,5205000"},
        {{"dialog", "1011=0", "1013=0", "--press", "ok", "command", "32816"},
         "state frame 995000,1995000 3005000,5005000"},
        // All mode takes every visible layer, layer 1's pad and its 20 mil aperture too.
        {{"command", "1251", "dialog", "1011=0", "1013=0", "--press", "ok", "command", "32816"},
         "state frame 995000,990000 6010000,5005000"},
        // A margin that leaves no box, and a cancelled dialog, keep the default frame.
        {{"dialog", "1011=-2", "1013=0", "--press", "ok", "command", "32816"},
         "state frame 0,0 20000000,16000000"},
        {{"dialog", "1011=0.1", "1013=0.1", "--press", "cancel", "command", "32816"},
         "state frame 0,0 20000000,16000000"},
    };
    for (const Case& c : cases) {
        // The pads' layer is the current one.
        std::vector<std::string> steps = {"load", "far.gbr",  "--layer", "1",
                                          "load", "pads.gbr", "--layer", "2"};
        steps.insert(steps.end(), c.steps.begin(), c.steps.end());
        steps.insert(steps.end(), {"state", "dump"});
        const RunResult r = Shell(steps);
        EXPECT_EQ(Frame(r), c.frame) << testing::PrintToString(c.steps);
        EXPECT_EQ(LinesStarting(r, "dialog 449 "),
                  std::vector<std::string>{"dialog 449 \"Margin\""})
            << r.out;
    }
}

TEST_F(CliFrameCommandsTest, SurroundAllDataOnAnEmptyJobKeepsTheFrameAndTheMarginIsKept) {
    const RunResult r =
        Shell({"dialog", "1011=0.25", "1013=0.5", "--press", "ok", "command", "32816", "state",
               "dialog", "--press", "cancel", "command", "32816", "options", "o.cfg"});
    EXPECT_EQ(Frame(r), "state frame 0,0 20000000,16000000");
    // The margin is kept in the options record (offset 88: x, y).
    std::ifstream in(folder / "o.cfg", std::ios::binary);
    const std::vector<unsigned char> record{std::istreambuf_iterator<char>(in),
                                            std::istreambuf_iterator<char>()};
    ASSERT_EQ(record.size(), 432u);
    const auto int32At = [&](std::size_t at) {
        return static_cast<std::int32_t>(record[at] | record[at + 1] << 8 | record[at + 2] << 16 |
                                         static_cast<std::uint32_t>(record[at + 3]) << 24);
    };
    EXPECT_EQ(int32At(88), 250000);
    EXPECT_EQ(int32At(92), 500000);
}

TEST_F(CliFrameCommandsTest, FrameSizedRectangleInsertsTheFramesEdgesInOneUndoStep) {
    const RunResult r =
        Shell({"dialog", "1283=0", "1284=0", "1285=1", "1286=0.5", "--press", "ok", "command",
               "33106", "command", "32935", "dump", "command", "57643", "dump"});
    const std::vector<std::string> traces = LinesStarting(r, "trace ");
    ASSERT_EQ(traces.size(), 4u) << r.out;
    std::vector<std::string> sorted(traces.begin(), traces.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted,
              (std::vector<std::string>{"trace 1 D10 0 0 1000000 0", "trace 1 D10 0 500000 0 0",
                                        "trace 1 D10 1000000 0 1000000 500000",
                                        "trace 1 D10 1000000 500000 0 500000"}));
    // One undo takes all four away.
    EXPECT_EQ(r.out.find("trace ", r.out.find(traces.back()) + traces.back().size()),
              std::string::npos)
        << r.out;
}

TEST_F(CliFrameCommandsTest, AFlatFrameGivesOneTraceAndAPointFrameNone) {
    struct Case {
        const char* corner;
        std::vector<std::string> traces;
    };
    const Case cases[] = {
        {"800000,0", {"trace 1 D10 0 0 800000 0"}},
        {"0,0", {}},
    };
    for (const Case& c : cases) {
        // The frame drawn with the frame tool from the origin to the corner.
        const RunResult r =
            Shell({"command", "32815", "mouse",  "down",   "0,0",     "mouse", "up",
                   "0,0",     "mouse", "move",   c.corner, "mouse",   "down",  c.corner,
                   "mouse",   "up",    c.corner, "state",  "command", "32935", "dump"});
        EXPECT_EQ(Frame(r), "state frame 0,0 " + std::string(c.corner)) << r.out;
        EXPECT_EQ(LinesStarting(r, "trace "), c.traces) << c.corner;
    }
}

TEST_F(CliFrameCommandsTest, GoCenterGoesToTheDataThenOffersToCentreItOnTheFrame) {
    const RunResult r = Shell({"load", "pads.gbr", "command", "32903", "state", "answer", "yes",
                               "command", "32903", "state", "dump", "command", "57643", "dump"});
    const std::vector<std::string> cursors = LinesStarting(r, "state cursor ");
    ASSERT_EQ(cursors.size(), 2u) << r.out;
    // The centre of the pads with their aperture, then the frame's centre.
    EXPECT_EQ(cursors[0], "state cursor 2000000,3500000");
    EXPECT_EQ(cursors[1], "state cursor 10000000,8000000");
    // Every dump lists the messages so far: the question was asked once.
    EXPECT_EQ(LinesStarting(r, "message \"Center"),
              std::vector<std::string>(2, "message \"Center to frame?\""))
        << r.out;
    // Moved by the frame's centre less theirs, then back (undo restores them selected).
    EXPECT_EQ(LinesStarting(r, "pad "),
              (std::vector<std::string>{"pad 1 D10 9000000 6500000", "pad 1 D10 11000000 9500000",
                                        "pad 1 D10 1000000 2000000 sel",
                                        "pad 1 D10 3000000 5000000 sel"}));
    const std::vector<std::string> counts = LinesStarting(r, "message status \"2 elements ");
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.front(), "message status \"2 elements moved\"");
    EXPECT_EQ(counts.back(), "message status \"2 elements restored (layer=1)\"");
}

TEST_F(CliFrameCommandsTest, GoCenterAnsweredNoMovesNothing) {
    const RunResult r = Shell({"load", "pads.gbr", "command", "32903", "answer", "no", "command",
                               "32903", "state", "dump"});
    EXPECT_EQ(LinesStarting(r, "state cursor "),
              std::vector<std::string>{"state cursor 2000000,3500000"});
    EXPECT_EQ(LinesStarting(r, "pad "),
              (std::vector<std::string>{"pad 1 D10 3000000 5000000", "pad 1 D10 1000000 2000000"}));
}

TEST_F(CliFrameCommandsTest, AutoSaveSavesATitledModifiedJobWhenTheTimerFiresAndNoOtherJob) {
    // The shortest period, the timer started from File > Save Options >
    // AutoSave, and the timer fired: untitled, titled and modified (Setup >
    // Plotter Resolution marks the job), titled and unmodified, timer off.
    const RunResult r =
        Shell({"load",    "pads.gbr", "dialog", "1001=2", "--press", "ok",      "command", "33217",
               "command", "33216",    "timers", "state",  "file",    "job.bin", "command", "57604",
               "command", "33232",    "state",  "timers", "state",   "timers",  "command", "33233",
               "command", "33216",    "timers", "state",  "dump"});
    EXPECT_EQ(
        LinesStarting(r, "state document "),
        (std::vector<std::string>{"state document \"New_job\" modified 1",
                                  "state document \"" + folder / "job.bin" + "\" modified 1",
                                  "state document \"" + folder / "job.bin" + "\" modified 0",
                                  "state document \"" + folder / "job.bin" + "\" modified 1"}));
    // Saved once by Save As and once by the timer; the untitled job asked for no name.
    EXPECT_EQ(LinesStarting(r, "message status \"AutoSave"),
              std::vector<std::string>{"message status \"AutoSave...\""});
    EXPECT_EQ(LinesStarting(r, "message status \"Job saved"),
              std::vector<std::string>(
                  2, "message status \"Job saved to '" + folder / "job.bin" + "'\""));
    EXPECT_EQ(LinesStarting(r, "message file-save ").size(), 1u) << r.out;
}

TEST_F(CliFrameCommandsTest, TheViewHasTheKeysAgainWhenADialogItsKeyOpenedEnds) {
    // Ctrl+W opens the margin dialog; C afterwards is the view's Go > Center,
    // and Shift+B inserts the new frame's edges.
    const RunResult r = Shell({"load", "pads.gbr", "dialog", "--press", "ok", "key", "W", "--ctrl",
                               "key", "C", "state", "key", "B", "--shift", "dump"});
    EXPECT_EQ(Frame(r), "state frame 995000,1995000 3005000,5005000");
    EXPECT_EQ(LinesStarting(r, "state cursor "),
              std::vector<std::string>{"state cursor 2000000,3500000"});
    EXPECT_EQ(LinesStarting(r, "trace ").size(), 4u) << r.out;
}

}  // namespace
