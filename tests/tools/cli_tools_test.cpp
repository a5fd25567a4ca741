// The view's mouse tools driven through the batch driver's command, mouse,
// key and state steps on the headless program: the tool rows, the tools'
// prompts and steps, the drawing modes and the selections, checked in the
// job's dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/cli_fixture.h"

namespace {

using tooltest::RunResult;

class CliToolsTest : public tooltest::CliFixture {
  protected:
    CliToolsTest()
        : CliFixture({"ASAN_OPTIONS=detect_leaks=0:exitcode=86", "XDG_CONFIG_HOME=config"}) {}

    // The steps on a new job in a 400 x 300 view.
    RunResult Shell(std::vector<std::string> steps) {
        steps.insert(steps.begin(), {"--view", "400x300"});
        return Run(steps);
    }
    // mouse down and up at a world point.
    static std::vector<std::string> Click(const std::string& at) {
        return {"mouse", "down", at, "mouse", "up", at};
    }
    static std::vector<std::string> Steps(std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    }
    static std::vector<std::string> Traces(const RunResult& r) {
        return LinesStarting(r, "trace ");
    }
    // A layer with the traces (0,0)-(1,0) inch and (0,5)-(1,5) inch, then the steps.
    RunResult OnTwoTraces(std::vector<std::string> steps) {
        std::ofstream(folder / "two.gbr", std::ios::binary)
            << "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.010*%\nD10*\n"
               "X0Y0D02*\nX10000Y0D01*\nX0Y50000D02*\nX10000Y50000D01*\nM02*\n";
        steps.insert(steps.begin(), {"load", "two.gbr"});
        return Shell(steps);
    }
};

TEST_F(CliToolsTest, AnOrthogonalTraceSnapsToTheNearestDirection) {
    struct Case {
        const char* cursor;
        const char* trace;
    };
    const Case cases[] = {
        {"10000,4000", "trace 1 D10 0 0 10000 0"},    // under 22.5 degrees: horizontal
        {"10000,25000", "trace 1 D10 0 0 0 25000"},   // over 67.5 degrees: vertical
        {"10000,5000", "trace 1 D10 0 0 5000 5000"},  // between: 45 degrees, the shorter leg
        {"-8000,-9000", "trace 1 D10 0 0 -8000 -8000"}, {"0,7000", "trace 1 D10 0 0 0 7000"},
    };
    for (const Case& c : cases) {
        const RunResult r = Shell(Steps({{"command", "32820"},
                                         Click("0,0"),
                                         {"mouse", "move", c.cursor},
                                         Click(c.cursor),
                                         {"dump"}}));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(Traces(r), std::vector<std::string>{c.trace}) << c.cursor;
    }
}

TEST_F(CliToolsTest, APolylineEndsWhereItIsClickedTwice) {
    const RunResult r = Shell(Steps({{"command", "32819"},
                                     Click("0,0"),
                                     Click("10000,0"),
                                     Click("10000,20000"),
                                     {"state"},
                                     Click("10000,20000"),
                                     {"state", "dump"}}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Newest first in the database.
    EXPECT_EQ(Traces(r), (std::vector<std::string>{"trace 1 D10 10000 0 10000 20000",
                                                   "trace 1 D10 0 0 10000 0"}));
    EXPECT_EQ(LinesStarting(r, "state tool "),
              (std::vector<std::string>{"state tool 32819 previous 0 step 1",
                                        "state tool 32819 previous 0 step 0"}));
}

TEST_F(CliToolsTest, ADrawnRectangleIsFourTracesOfItsPathAndAFlatOneIsRefused) {
    const RunResult r = Shell(Steps({{"command", "32877"},
                                     Click("0,0"),
                                     Click("20000,10000"),
                                     Click("0,0"),
                                     Click("30000,0"),
                                     {"dump"}}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The path runs from the second corner round to it again; the last leg
    // went in first, so it is listed last.
    EXPECT_EQ(Traces(r), (std::vector<std::string>{
                             "trace 1 D10 20000 10000 0 10000", "trace 1 D10 0 10000 0 0",
                             "trace 1 D10 0 0 20000 0", "trace 1 D10 20000 0 20000 10000"}));
}

TEST_F(CliToolsTest, ChoosingTheCurrentToolAgainEndsItAndSomeToolsNeedData) {
    const RunResult r = Shell(Steps({{"command", "32814", "command", "32837", "command", "32819",
                                      "state", "command", "32819", "state"}}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(LinesStarting(r, "state tool "),
              (std::vector<std::string>{"state tool 32819 previous 0 step 0",
                                        "state tool 0 previous 0 step 0"}));
    // Selection and Break Traces work on elements: an empty job has none.
    const RunResult dump = Shell({"command", "32814", "command", "32837", "dump"});
    EXPECT_EQ(LinesStarting(dump, "message \"command "),
              (std::vector<std::string>{"message \"command 32814 is disabled\"",
                                        "message \"command 32837 is disabled\""}));
}

TEST_F(CliToolsTest, EachStepShowsItsPrompt) {
    struct Case {
        const char* tool;
        std::vector<std::string> clicks;
        const char* prompt;
    };
    const Case cases[] = {
        {"32823", {}, "Pick circle center"},
        {"32823", {"0,0"}, "Pick a point on circumference"},
        {"32824", {"0,0"}, "Pick second arc point"},
        {"32824", {"0,0", "10000,0"}, "Pick third arc point"},
        {"32827", {"0,0", "10000,0"}, "Pick chord end point"},
        {"32877", {"0,0"}, "Select second corner"},
        {"33030", {}, "Pick the starting point of measurement"},
        {"32820", {}, "Insert horizontal and vertical traces"},  // its own prompt
    };
    for (const Case& c : cases) {
        std::vector<std::string> steps{"command", c.tool};
        for (const std::string& at : c.clicks) {
            const auto click = Click(at);
            steps.insert(steps.end(), click.begin(), click.end());
        }
        steps.push_back("status");
        const RunResult r = Shell(steps);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(LinesStarting(r, "status 0 "),
                  std::vector<std::string>{"status 0 \"" + std::string(c.prompt) + "\""})
            << c.tool << " after " << c.clicks.size() << " clicks";
    }
}

TEST_F(CliToolsTest, ACircleAndAThreePointArcGoInAsArcs) {
    const RunResult r = Shell(Steps({{"command", "32823"},
                                     Click("0,0"),
                                     Click("30000,0"),
                                     {"command", "32824"},
                                     Click("0,0"),
                                     Click("10000,10000"),
                                     Click("20000,0"),
                                     {"dump"}}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> arcs = LinesStarting(r, "arc ");
    ASSERT_EQ(arcs.size(), 2u) << r.out;
    // The circle about its centre through the second click; the arc about the
    // centre of its three points.
    EXPECT_NE(std::find(arcs.begin(), arcs.end(), "arc 1 D10 0 0 30000 0 30000 0"), arcs.end())
        << r.out;
    EXPECT_EQ(
        std::count_if(arcs.begin(), arcs.end(),
                      [](const std::string& a) { return a.rfind("arc 1 D10 10000 0 ", 0) == 0; }),
        1)
        << r.out;
}

TEST_F(CliToolsTest, AFrameDraggedWithTheSelectionToolSelectsWhatLiesInIt) {
    const RunResult r =
        Shell(Steps({{"command", "32819"},
                     Click("0,0"),
                     Click("100000,0"),
                     Click("100000,0"),
                     Click("0,500000"),
                     Click("100000,500000"),
                     Click("100000,500000"),
                     {"command", "32814", "mouse", "down", "-20000,-20000", "mouse", "move",
                      "150000,100000", "mouse", "up", "150000,100000", "dump"}}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Traces(r), (std::vector<std::string>{"trace 1 D10 0 500000 100000 500000",
                                                   "trace 1 D10 0 0 100000 0 sel"}));
}

TEST_F(CliToolsTest, AddTextDrawsTheDialogsTextAndGoesBackToTheToolBefore) {
    const RunResult r = Shell({"command", "32819",   "dialog",   "1201=-",  "1202=0.07", "1205=4X7",
                               "1203=1",  "--press", "ok",       "command", "32836",     "state",
                               "mouse",   "down",    "100000,0", "state",   "dialog",    "--press",
                               "cancel",  "command", "32836",    "state",   "dump"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The dot font's dash, mirrored to the left of the cursor, selected.
    EXPECT_EQ(Traces(r), (std::vector<std::string>{"trace 1 D10 70000 30000 70000 30000 sel",
                                                   "trace 1 D10 80000 30000 80000 30000 sel",
                                                   "trace 1 D10 90000 30000 90000 30000 sel",
                                                   "trace 1 D10 100000 30000 100000 30000 sel"}));
    EXPECT_EQ(LinesStarting(r, "state tool "),
              (std::vector<std::string>{"state tool 32836 previous 32819 step 0",
                                        "state tool 32819 previous 32819 step 0",
                                        "state tool 32819 previous 32819 step 0"}));
    EXPECT_EQ(LinesStarting(r, "dialog "),
              (std::vector<std::string>{"dialog 200 \"Add Text\"", "dialog 200 \"Add Text\""}));
}

TEST_F(CliToolsTest, AddTextRefusesAHeightThatIsNoLength) {
    const RunResult r = Shell({"dialog", "1201=A", "1202=abc", "--press", "ok", "--press", "cancel",
                               "command", "32836", "state", "dump"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Traces(r).empty());
    EXPECT_EQ(LinesStarting(r, "state tool "),
              std::vector<std::string>{"state tool 0 previous 0 step 0"});
}

TEST_F(CliToolsTest, BreakTracesCutsAtTheClickAndCtrlZPutsTheTraceBack) {
    const RunResult r = OnTwoTraces(
        Steps({{"command", "32837"}, Click("400000,0"), {"dump", "key", "Z", "--ctrl", "dump"}}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The first dump: the piece from the first end to the click is selected,
    // the other piece is the newest unselected one. After the undo, one trace
    // again, brought back selected as undo does.
    EXPECT_EQ(Traces(r),
              (std::vector<std::string>{
                  "trace 1 D10 400000 0 1000000 0", "trace 1 D10 0 5000000 1000000 5000000",
                  "trace 1 D10 0 0 400000 0 sel", "trace 1 D10 0 5000000 1000000 5000000",
                  "trace 1 D10 0 0 1000000 0 sel"}))
        << r.out;
    EXPECT_EQ(LinesStarting(r, "message status \"One element"),
              std::vector<std::string>{"message status \"One element restored (layer=1)\""});
}

TEST_F(CliToolsTest, EscapeCancelsTheStrokeOrWalksBackThroughThePreviousTools) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        std::vector<std::string> tools;  // the state lines after each "state"
    };
    const std::vector<Case> cases = {
        // Trace to Circle keeps the previous tool (both draw); Move makes Circle
        // the previous one. Esc in Move goes back to Circle, Esc in Circle to none.
        {"drawing tools then a one-shot tool",
         Steps({{"key", "A", "--ctrl", "command", "32819", "command", "32823", "command", "32831",
                 "state", "key", "Esc", "state", "key", "Esc", "state"}}),
         {"state tool 32831 previous 32823 step 0", "state tool 32823 previous 32823 step 0",
          "state tool 0 previous 32823 step 0"}},
        // A stroke in progress: Esc ends only the stroke; the tool stays.
        {"a stroke in progress",
         Steps({{"command", "32819"}, Click("0,0"), {"state", "key", "Esc", "state"}}),
         {"state tool 32819 previous 0 step 1", "state tool 32819 previous 0 step 0"}},
        // Command 33011 is Esc's command; from the Selection Tool it goes back
        // to the Trace tool used before.
        {"the cancel command",
         Steps({{"command", "32819", "command", "32814", "state", "command", "33011", "state"}}),
         {"state tool 32814 previous 32819 step 0", "state tool 32819 previous 32819 step 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> steps = c.steps;
        steps.push_back("dump");
        const RunResult r = OnTwoTraces(steps);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(LinesStarting(r, "state tool "), c.tools) << r.out;
        // No tool inserted anything.
        EXPECT_EQ(Traces(r).size(), 2u) << r.out;
    }
}

TEST_F(CliToolsTest, TabSpansTheFrameOfAFrameToolAndNeedsOne) {
    const std::string refused = "message \"An operation that needs a frame must be active\"";
    // No tool, and the Trace tool, which takes clicks, not a frame.
    for (const std::vector<std::string>& steps :
         {std::vector<std::string>{"key", "Tab", "dump"},
          std::vector<std::string>{"command", "32819", "key", "Tab", "--shift", "dump"}}) {
        const RunResult r = OnTwoTraces(steps);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(LinesStarting(r, "message \"An operation"), std::vector<std::string>{refused})
            << r.out;
    }
    // The Selection Tool: Tab starts the frame at the cursor, the frame's
    // corner follows the cursor, and the second Tab selects what it holds.
    const RunResult r =
        OnTwoTraces({"command", "32814", "mouse", "move", "-20000,-20000", "key", "Tab", "mouse",
                     "move", "1500000,1000000", "key", "Tab", "dump"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(LinesStarting(r, "message \"An operation").empty()) << r.out;
    EXPECT_EQ(Traces(r), (std::vector<std::string>{"trace 1 D10 0 5000000 1000000 5000000",
                                                   "trace 1 D10 0 0 1000000 0 sel"}));
}

}  // namespace
