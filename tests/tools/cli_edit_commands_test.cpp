// The editing commands run from outside through the batch driver, on small
// boards written for each case: replicate, step and repeat, rotate, mirror,
// break traces with and without replacing, and snap to grid, checked in the
// dump with their count phrases.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/tools/cli_fixture.h"

namespace {

using tooltest::RunResult;

// A layer of the given blocks in 2.6 inch format (one unit a microinch).
std::string Gerber(const std::string& apertures, const std::string& body) {
    return "%FSLAX26Y26*%\n%MOIN*%\n" + apertures + body + "M02*\n";
}

class CliEditCommandsTest : public tooltest::CliFixture {
  protected:
    CliEditCommandsTest()
        : CliFixture({"ASAN_OPTIONS=detect_leaks=0:exitcode=86", "XDG_CONFIG_HOME=config"}) {}

    // The steps in a 400 x 300 view of 500 units a pixel at zoom 20, so that
    // the mouse steps land on their points exactly.
    RunResult Shell(std::vector<std::string> steps) {
        steps.insert(steps.begin(), {"--view", "400x300", "--pixels-per-mm", "3.937008"});
        RunResult r = Run(steps);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r;
    }
    static std::vector<std::string> ZoomTo20() {
        return {"dialog", "1001=20", "--press", "ok", "command", "32812"};
    }
    // The element lines of the last dump.
    static std::vector<std::string> Elements(const RunResult& r) {
        std::vector<std::string> lines;
        for (const std::string& line : r.OutLines()) {
            if (line.rfind("units ", 0) == 0) lines.clear();
            for (const char* kind : {"pad ", "trace ", "arc ", "polygon ", "repeat "}) {
                if (line.rfind(kind, 0) == 0) lines.push_back(line);
            }
        }
        return lines;
    }
    static bool Said(const RunResult& r, const std::string& line) {
        for (const std::string& l : r.OutLines()) {
            if (l == line) return true;
        }
        return false;
    }
};

TEST_F(CliEditCommandsTest, ReplicateFillsConsecutiveLayersFromTheDestination) {
    folder.Write("pads.gbr", Gerber("%ADD10C,0.010*%\n", "D10*\nX0Y0D03*\nX1000Y0D03*\n"));
    folder.Write("trace.gbr", Gerber("%ADD10C,0.010*%\n", "D10*\nX0Y0D02*\nX5000Y0D01*\n"));
    // All layers, everything selected, replicated to layer 10.
    const RunResult r = Shell({"load", "pads.gbr", "--layer", "3", "load", "trace.gbr", "--layer",
                               "5", "command", "1251", "command", "57642", "dialog", "1212=10",
                               "--press", "ok", "command", "32839", "dump"});
    EXPECT_TRUE(Said(r, "message status \"3 elements replicated\"")) << r.out;
    EXPECT_EQ(Elements(r),
              (std::vector<std::string>{"pad 3 D10 1000 0 sel", "pad 3 D10 0 0 sel",
                                        "trace 5 D10 0 0 5000 0 sel", "pad 10 D10 0 0",
                                        "pad 10 D10 1000 0", "trace 11 D10 0 0 5000 0"}));
}

TEST_F(CliEditCommandsTest, StepAndRepeatToTheEdgesOfImagesAddsTheSizeOfTheSelection) {
    folder.Write("pads.gbr", Gerber("%ADD10C,0.010*%\n", "D10*\nX0Y0D03*\nX500000Y0D03*\n"));
    // X 2, Y 1, step 1 inch both ways, to the edges of images, as one group.
    const RunResult r =
        Shell({"load", "pads.gbr", "command", "57642", "dialog", "1322=2", "1323=1", "1324=1",
               "1325=1", "1320=1", "1749=1", "--press", "ok", "command", "32864", "dump"});
    EXPECT_TRUE(Said(r, "message status \"2 elements step-and-repeated\"")) << r.out;
    EXPECT_EQ(Elements(r), (std::vector<std::string>{"repeat 1 2 1 1510000 1010000 sel",
                                                     "pad 1 D10 500000 0 sel", "pad 1 D10 0 0 sel",
                                                     "repeat 1 end"}));
}

TEST_F(CliEditCommandsTest, RotatingOneOfTwoPadsOfARectangleMakesATurnedDCode) {
    folder.Write("pads.gbr", Gerber("%ADD10R,0.020X0.010*%\n", "D10*\nX0Y0D03*\nX50000Y0D03*\n"));
    // The pad at the origin framed with the selection tool; turned 90 degrees
    // about the centre of the selection.
    std::vector<std::string> steps = {"load", "pads.gbr"};
    for (const std::string& s : ZoomTo20()) steps.push_back(s);
    for (const char* s :
         {"command",     "32814",   "mouse",   "down",        "-20000,-20000", "mouse",   "move",
          "20000,20000", "mouse",   "up",      "20000,20000", "dialog",        "--press", "ok",
          "dialog",      "1001=90", "--press", "ok",          "command",       "32863",   "dump"})
        steps.push_back(s);
    const RunResult r = Shell(steps);
    EXPECT_TRUE(Said(r, "message status \"One element rotated. 1 new D Code(s) created\""))
        << r.out;
    EXPECT_TRUE(Said(r, "aperture D11 R 10000 20000")) << r.out;
    EXPECT_TRUE(Said(r, "aperture D10 R 20000 10000")) << r.out;
    EXPECT_EQ(Elements(r), (std::vector<std::string>{"pad 1 D10 50000 0", "pad 1 D11 0 0 sel"}));
}

TEST_F(CliEditCommandsTest, MirrorXTwiceRestoresEveryCoordinate) {
    folder.Write("mixed.gbr",
                 Gerber("%ADD10R,0.020X0.010*%\n%ADD11C,0.001*%\n",
                        "D10*\nX1234Y-567D03*\nD11*\nX-100Y7D02*\nX3001Y999D01*\n"
                        "G75*\nX600000Y500000D02*\nG03*\nX500000Y600000I-100000J0D01*\n"
                        "G01*\nG36*\nX0Y200000D02*\nX70000Y200000D01*\nX70000Y230000D01*\n"
                        "X0Y200000D01*\nG37*\n"));
    const RunResult r =
        Shell({"load", "mixed.gbr", "command", "57642", "dump", "dialog", "--press", "ok",
               "command", "32892", "dump", "dialog", "--press", "ok", "command", "32892", "dump"});
    std::vector<std::vector<std::string>> dumps;
    std::vector<std::string> current;
    for (const std::string& line : r.OutLines()) {
        if (line.rfind("units ", 0) == 0 && !current.empty()) dumps.push_back(current);
        if (line.rfind("units ", 0) == 0) current.clear();
        for (const char* kind : {"pad ", "trace ", "arc ", "polygon "}) {
            if (line.rfind(kind, 0) == 0) current.push_back(line);
        }
    }
    dumps.push_back(current);
    ASSERT_EQ(dumps.size(), 3u) << r.out;
    ASSERT_EQ(dumps[0].size(), 4u) << r.out;
    EXPECT_NE(dumps[1], dumps[0]);
    EXPECT_EQ(dumps[2], dumps[0]);
    EXPECT_TRUE(Said(r, "message status \"4 elements mirrored\"")) << r.out;
}

TEST_F(CliEditCommandsTest, BreakTracesCutsHalfAnApertureOutsideOrInsideTheRectangle) {
    folder.Write("trace.gbr", Gerber("%ADD10C,0.001*%\n", "D10*\nX0Y0D02*\nX10000Y0D01*\n"));
    struct Case {
        const char* tool;
        std::vector<std::string> before;  // the D code of Break And Replace's pad
        std::vector<std::string> elements;
    };
    const Case cases[] = {
        {"32837",
         {},
         {"trace 1 D10 7500 0 10000 0", "trace 1 D10 0 0 2500 0", "trace 1 D10 2500 0 7500 0 sel"}},
        // The inside goes and a pad of the rectangle's size takes its place.
        {"33191",
         {"dialog", "--press", "ok"},
         {"pad 1 D500 5000 0", "trace 1 D10 6500 0 10000 0", "trace 1 D10 0 0 3500 0"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> steps = {"load", "trace.gbr"};
        for (const std::string& s : ZoomTo20()) steps.push_back(s);
        steps.insert(steps.end(), c.before.begin(), c.before.end());
        for (const char* s :
             {"command", c.tool, "mouse", "down", "3000,-2000", "mouse", "move", "7000,2000",
              "mouse", "up", "7000,2000", "dump", "command", "57643", "dump"})
            steps.push_back(s);
        const RunResult r = Shell(steps);
        // The elements after the cut, then the trace whole again after undo.
        std::vector<std::string> cut;
        bool second = false;
        for (const std::string& line : r.OutLines()) {
            if (line.rfind("units ", 0) == 0 && !cut.empty()) second = true;
            if (!second && (line.rfind("pad ", 0) == 0 || line.rfind("trace ", 0) == 0))
                cut.push_back(line);
        }
        EXPECT_EQ(cut, c.elements) << c.tool;
        EXPECT_TRUE(Said(r, "message status \"One element clipped\"")) << r.out;
        EXPECT_EQ(Elements(r), std::vector<std::string>{"trace 1 D10 0 0 10000 0 sel"}) << c.tool;
    }
}

TEST_F(CliEditCommandsTest, SnapWithAThreeMilToleranceOnAFixed25MilGridTakesOnlyThePadWithinIt) {
    folder.Write("pads.gbr", Gerber("%ADD10C,0.001*%\n", "D10*\nX3000Y0D03*\nX53001Y0D03*\n"));
    // The grid shown, 25 mil, fixed; everything selected; a 3 mil tolerance.
    const RunResult r =
        Shell({"--units", "mil",     "load",    "pads.gbr", "command", "32789",   "dialog",
               "1011=25", "1013=25", "--press", "ok",       "command", "32790",   "command",
               "32916",   "command", "57642",   "dialog",   "1001=3",  "--press", "ok",
               "command", "32866",   "dump",    "command",  "57643",   "dump"});
    EXPECT_TRUE(Said(r, "message status \"One element snapped\"")) << r.out;
    EXPECT_TRUE(Said(r, "pad 1 D10 0 0 sel")) << r.out;
    EXPECT_TRUE(Said(r, "pad 1 D10 53001 0")) << r.out;
    // Undo takes the snapped pad back to where it was.
    std::vector<std::string> after = Elements(r);
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, (std::vector<std::string>{"pad 1 D10 3000 0 sel", "pad 1 D10 53001 0"}));
}

}  // namespace
