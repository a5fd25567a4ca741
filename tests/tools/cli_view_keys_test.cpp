// The view's key map and view commands driven through the batch driver: each
// key with its modifiers, the layer stepping, the Go commands on the active
// element, the mark, the reference zoom, the screenful pan and the context
// menu of a right click.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/cli_fixture.h"

namespace {

using tooltest::RunResult;

// One trace (0,0)-(1,0) inch, one pad at (2,0) inch with D11.
constexpr const char* kTraceAndPad =
    "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.010*%\n%ADD11C,0.050*%\n"
    "D10*\nX0Y0D02*\nX10000Y0D01*\nD11*\nX20000Y0D03*\nM02*\n";
// One pad at (0.5, 0.5) inch.
constexpr const char* kOnePad =
    "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.050*%\nD10*\nX5000Y5000D03*\nM02*\n";

class CliViewKeysTest : public tooltest::CliFixture {
  protected:
    void SetUp() override {
        Write("trace_pad.gbr", kTraceAndPad);
        Write("pad.gbr", kOnePad);
    }
    void Write(const std::string& name, const char* text) {
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    RunResult RunShell(std::vector<std::string> args) {
        args.insert(args.begin(), {tooltest::CliPath(), "--view", "400x300"});
        RunResult r = tooltest::RunProgram(
            args, folder.Path(), 60,
            {"ASAN_OPTIONS=detect_leaks=0:exitcode=86", "XDG_CONFIG_HOME=" + folder / "config"});
        EXPECT_TRUE(r.started);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r;
    }
    // The job's trace and pad on layer 1, then the steps, then the state.
    RunResult RunOnJob(std::vector<std::string> steps) {
        std::vector<std::string> args = {"load", "trace_pad.gbr"};
        args.insert(args.end(), steps.begin(), steps.end());
        args.insert(args.end(), {"state", "dump"});
        return RunShell(args);
    }
    static bool HasLine(const RunResult& r, const std::string& line) {
        for (const std::string& l : r.OutLines()) {
            if (l == line) return true;
        }
        return false;
    }
};

TEST_F(CliViewKeysTest, EachKeyWithItsModifiersDoesWhatTheMapSays) {
    struct Case {
        std::vector<std::string> steps;
        std::vector<std::string> expected;  // lines the run prints
    };
    const std::vector<Case> cases = {
        // P sets the special selection to Pads and posts nothing; Shift+P toggles pads.
        {{"key", "P"}, {"state special 1", "state visibility 0x1F"}},
        {{"key", "P", "--shift"}, {"state special 0", "state visibility 0x1E"}},
        {{"key", "T"}, {"state special 2"}},
        {{"key", "T", "key", "U"}, {"state special 0"}},
        {{"key", "T", "--shift"}, {"state visibility 0x1D"}},
        {{"key", "I", "--shift"}, {"state visibility 0x0F"}},
        {{"key", "S", "--shift"}, {"state visibility 0x17"}},
        {{"key", "U", "--shift"}, {"state visibility 0x1B"}},
        {{"key", "Tab"}, {"message \"An operation that needs a frame must be active\""}},
        {{"key", "Tab", "--ctrl", "--shift"},
         {"message \"An operation that needs a frame must be active\""}},
        {{"key", "Equals"}, {"state layer 2"}},
        {{"key", "Equals", "key", "Equals", "key", "Backspace"}, {"state layer 2"}},
        // Below layer 1 the current layer wraps to 99.
        {{"key", "Backspace"}, {"state layer 99"}},
        {{"key", "4"}, {"state layer 4"}},
        {{"key", "G"}, {"state grid snap 1 dragged 0 step 500000,500000 origin 0,0"}},
        // The job was fitted into the view on loading.
        {{"key", "Minus", "--shift"}, {"message status \"Reference zoom level set to 1.84729\""}},
        {{"key", "H"}, {"message \"Nothing marked\""}},
        {{"key", "E"}, {"message \"Error 83: Inspect first (Properties: Shift+A)\""}},
        // Keys that do nothing with these modifiers leave the state alone.
        {{"key", "P", "--ctrl"}, {"state special 0", "state visibility 0x1F"}},
        {{"key", "Backspace", "--ctrl", "--shift"}, {"state layer 1"}},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& s : c.steps) name += s + " ";
        SCOPED_TRACE(name);
        const RunResult r = RunOnJob(c.steps);
        for (const std::string& line : c.expected)
            EXPECT_TRUE(HasLine(r, line)) << line << "\n" << r.out;
    }
}

TEST_F(CliViewKeysTest, NextLayerShowsOnlyTheNextLayerWithDataAndWraps) {
    // Data only on layers 2 and 5; layer 5 current.
    const RunResult r = RunShell({"load", "pad.gbr", "--layer", "2", "load", "pad.gbr", "--layer",
                                  "5", "key", "5", "key", "Equals", "--shift", "state", "dump"});
    EXPECT_TRUE(HasLine(r, "state layer 2")) << r.out;
    int visible = 0;
    for (const std::string& line : LinesStarting(r, "layer ")) {
        const bool shown = line.find("flags 0x01") != std::string::npos;
        visible += shown ? 1 : 0;
        if (shown) {
            EXPECT_EQ(line.rfind("layer 2 ", 0), 0u) << line;
        }
    }
    EXPECT_EQ(visible, 1) << r.out;
}

TEST_F(CliViewKeysTest, GoCommandsReachThePointsOfTheActiveElement) {
    struct Case {
        std::vector<std::string> steps;
        std::string cursor;
        std::string message;  // a message line expected, or empty
    };
    const std::vector<Case> cases = {
        // The walk meets the pad's block first (the newer one), then the trace.
        {{"key", "F"}, "state cursor 2000000,0", ""},
        {{"key", "F", "key", "E", "--shift"},
         "state cursor 2000000,0",
         "message \"Error 51: Must be arc\""},
        // E on the trace goes to its second end and back.
        {{"key", "F", "key", "N"}, "state cursor 0,0", ""},
        {{"key", "F", "key", "N", "key", "E"}, "state cursor 1000000,0", ""},
        {{"key", "F", "key", "N", "key", "E", "key", "E"}, "state cursor 0,0", ""},
        // Previous from the first wraps to the last; Next past the last to the first.
        {{"key", "F", "key", "B"}, "state cursor 0,0", ""},
        {{"key", "F", "key", "N", "key", "N"}, "state cursor 2000000,0", ""},
        // Go > Closest > Align (A) from near the pad.
        {{"mouse", "move", "1900000,30000", "key", "A"}, "state cursor 2000000,0", ""},
        // Beside the trace, with Select traces at endpoints only (the default
        // options), the cursor goes to the nearer end.
        {{"mouse", "move", "400000,3000", "key", "A"}, "state cursor 0,0", ""},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& s : c.steps) name += s + " ";
        SCOPED_TRACE(name);
        const RunResult r = RunOnJob(c.steps);
        EXPECT_TRUE(HasLine(r, c.cursor)) << r.out;
        if (!c.message.empty()) {
            EXPECT_TRUE(HasLine(r, c.message)) << r.out;
        }
    }
}

TEST_F(CliViewKeysTest, MarkingTheMarkedPositionRemovesTheMark) {
    const RunResult r =
        RunOnJob({"mouse", "move", "1000,2000", "key", "M", "mouse", "move", "5000,5000", "key",
                  "H", "state", "key", "M", "state", "key", "H"});
    EXPECT_EQ(LinesStarting(r, "state mark "),
              (std::vector<std::string>{"state mark 1 1000,2000", "state mark 0 1000,2000",
                                        "state mark 0 1000,2000"}));
    // H went to the mark; once the mark was taken away it says so.
    EXPECT_EQ(LinesStarting(r, "state cursor ").front(), "state cursor 1000,2000");
    EXPECT_EQ(LinesStarting(r, "message \"Nothing marked"),
              std::vector<std::string>{"message \"Nothing marked\""});
    // The mark goes with the job: the document is modified.
    const std::vector<std::string> documents = LinesStarting(r, "state document ");
    ASSERT_FALSE(documents.empty());
    EXPECT_NE(documents.front().find("modified 1"), std::string::npos) << documents.front();
}

TEST_F(CliViewKeysTest, FrameCornerGoesToTheNearestCornerOrTheOneBeforeIt) {
    // The frame of a new job runs from (0, 0) to (20,000,000, 16,000,000).
    struct Case {
        std::vector<std::string> steps;
        std::string cursor;
    };
    const std::vector<Case> cases = {
        {{"mouse", "move", "100,100", "key", "E", "--ctrl"}, "state cursor 0,0"},
        {{"mouse", "move", "20000000,16000000", "key", "E", "--ctrl"}, "state cursor 0,0"},
        {{"mouse", "move", "0,0", "key", "E", "--ctrl"}, "state cursor 20000000,16000000"},
        // Four-corners mode: from (x2, y1) to (x1, y1).
        {{"command", "33149", "mouse", "move", "20000000,0", "key", "E", "--ctrl"},
         "state cursor 0,0"},
        {{"command", "33149", "mouse", "move", "19000000,1000", "key", "E", "--ctrl"},
         "state cursor 20000000,0"},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& s : c.steps) name += s + " ";
        SCOPED_TRACE(name);
        EXPECT_TRUE(HasLine(RunOnJob(c.steps), c.cursor));
    }
}

TEST_F(CliViewKeysTest, ZoomKeysAndTheReferenceZoom) {
    const RunResult r =
        RunOnJob({"state", "key",   "PgUp",    "state", "key",  "PgDn",     "state",
                  "key",   "Minus", "--shift", "key",   "PgUp", "key",      "PgUp",
                  "state", "key",   "Minus",   "state", "key",  "NumMinus", "state"});
    const std::vector<std::string> zooms = LinesStarting(r, "state zoom ");
    ASSERT_EQ(zooms.size(), 7u) << r.out;
    const auto zoom = [&](int i) {
        return std::stod(zooms[static_cast<std::size_t>(i)].substr(11));
    };
    EXPECT_NEAR(zoom(1), zoom(0) * 1.39, 1e-4 * zoom(0));
    EXPECT_EQ(zooms[2], zooms[0]);
    // The reference was set at the first zoom: To Reference goes there, and
    // pressed again returns to the zoom it came from.
    EXPECT_EQ(zooms[4], zooms[0]);
    EXPECT_EQ(zooms[5], zooms[3]);
    EXPECT_NE(zooms[3], zooms[0]);
}

TEST_F(CliViewKeysTest, NextScreenfulOverDataThatFitsOneScreenReturnsToTheFirst) {
    // Zoomed out so that the data take a small part of the view.
    const RunResult r = RunOnJob({"key", "PgDn", "key", "PgDn", "command", "32930", "state",
                                  "command", "32931", "state", "key", "N", "--shift"});
    const std::vector<std::string> centres = LinesStarting(r, "state centre ");
    ASSERT_EQ(centres.size(), 3u) << r.out;
    EXPECT_EQ(centres[0], centres[1]);
    EXPECT_EQ(centres[1], centres[2]);
    EXPECT_NE(centres[0], "state centre 0,0");
}

TEST_F(CliViewKeysTest, TheRightButtonOpensTheContextMenuAndRunsItsChoice) {
    const RunResult r = RunOnJob({"menu", "32808", "mouse", "up", "0,0", "--right", "menu", "2",
                                  "mouse", "up", "0,0", "--right"});
    EXPECT_EQ(LinesStarting(r, "message menu"),
              (std::vector<std::string>{"message menu -> 32808", "message menu -> 2"}))
        << r.out;
    // Zoom Up ran: the fitted zoom times 1.39.
    EXPECT_TRUE(HasLine(r, "state zoom 2.56774")) << r.out;
}

TEST_F(CliViewKeysTest, TheViewsShapeCommandsReshapeTheCurrentDCode) {
    struct Case {
        const char* command;
        const char* aperture;  // the current D code afterwards
        const char* dialog;    // the dimensions dialog that opens, or empty
    };
    const Case cases[] = {
        {"32953", "aperture D10 C 50000 0", "dialog 449 \"Circle Dimensions\""},
        {"32954", "aperture D10 S 50000 0", "dialog 449 \"Square Dimensions\""},
        {"32955", "aperture D10 R 50000 50000", "dialog 449 \"Rectangle Dimensions\""},
        {"32958", "aperture D10 H 50000 15000", "dialog 179 \"Thermal\""},
        {"32961", "aperture D10 Q 50000 50000", "dialog 182 \"Rounded Rectangle\""},
        {"32962", "aperture D10 E 50000 0", "dialog 449 \"Octagon Dimensions\""},
        {"32963", "aperture D10 N 50000 1", "dialog 181 \"Drill\""},
        {"32966", "aperture D10 ? 10000 0", ""},
        {"32967", "aperture D10 B 50000 0", ""},
        {"32968", "aperture D10 F 50000 0", "dialog 444 \"Polygon Outline (F)\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const RunResult r = RunShell({"load", "pad.gbr", "command", c.command, "dump"});
        EXPECT_EQ(LinesStarting(r, "aperture "), std::vector<std::string>{c.aperture}) << r.out;
        const std::vector<std::string> dialogs = LinesStarting(r, "dialog ");
        EXPECT_EQ(dialogs,
                  *c.dialog != 0 ? std::vector<std::string>{c.dialog} : std::vector<std::string>{})
            << r.out;
    }
}

}  // namespace
