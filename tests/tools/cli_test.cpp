/*
 * Runs the batch driver on small Gerber files written to the test's folder and compares its exit
 * code, dump, report and standard error with what the files contain. The steps on a command line
 * run from left to right on one job, so dump stands after the loads it is to show. The exit code
 * tells three outcomes apart: 0 when the steps succeeded, 1 when the command line is unusable, and
 * 2 when a step failed. A failed step does not stop the ones after it, which lets the tests read
 * its messages from the dump.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/job/layer_table.h"
#include "tests/tools/cli_fixture.h"

namespace {

using tooltest::RunResult;

// Runs the batch driver with no environment added.
class CliTest : public tooltest::CliFixture {
  protected:
    CliTest() : CliFixture({}) {}

    // Compares the whole line, while LinesStarting takes a prefix; use this one where text after
    // the expected part would be an error.
    static bool HasLine(const RunResult& r, const std::string& line) {
        const auto lines = r.OutLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// 24Y24 means four decimals, so X10000 is 1 inch. The dump counts in millionths of an inch: that
// coordinate becomes 1000000 and the 0.010 aperture 10000. D10 draws from (1,1) to (2,1), and D11
// flashes at (1.5,1.5).
constexpr const char* kFirstLayer =
    "%FSLAX24Y24*%%MOIN*%%ADD10C,0.010X0.005*%%ADD11R,0.02X0.02*%%ADD12O,0.05*%"
    "D10*X10000Y10000D02*X20000D01*D11*X15000Y15000D03*M02*";

TEST_F(CliTest, ALayerLoadsIntoTheDumpWithItsAperturesAndElements) {
    folder.Write("first.gbr", kFirstLayer);
    const RunResult r = Run({"load", "first.gbr", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.OutLines().front(), "units inch");
    // The colour is taken from the engine's table at the layer's own number, so a change of the
    // default colours doesn't break the test.
    const std::string layer = "layer 1 name \"first.gbr\" color " +
                              std::to_string(engine::DefaultLayerColors[1]) +
                              " flags 0x01 board 1 type SIG";
    EXPECT_TRUE(HasLine(r, layer)) << r.out;
    EXPECT_TRUE(HasLine(r, "aperture D10 C 10000 5000")) << r.out;
    // An R aperture with equal sides is listed as a square, S, with one size; the 0 stands where
    // D10 has its hole.
    EXPECT_TRUE(HasLine(r, "aperture D11 S 20000 0")) << r.out;
    // X20000D01 gives no Y, so the trace keeps the 1000000 of the move before it.
    EXPECT_EQ(LinesStarting(r, "trace "),
              (std::vector<std::string>{"trace 1 D10 1000000 1000000 2000000 1000000"}));
    EXPECT_EQ(LinesStarting(r, "pad "), (std::vector<std::string>{"pad 1 D11 1500000 1500000"}));
    EXPECT_TRUE(LinesStarting(r, "arc ").empty());
    EXPECT_TRUE(LinesStarting(r, "layer 2 ").empty()) << "nothing on layer 2";
    EXPECT_TRUE(LinesStarting(r, "message ").empty()) << r.out;
}

TEST_F(CliTest, TheSampleLayerHasEveryElementKindAndNoMessage) {
    const RunResult r =
        Run({"load", std::string(ORBISECT_SOURCE_DIR) + "/samples/sample.gbr", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(LinesStarting(r, "trace 1 ").size(), 4u) << r.out;
    EXPECT_EQ(LinesStarting(r, "arc 1 ").size(), 1u) << r.out;
    EXPECT_EQ(LinesStarting(r, "pad 1 ").size(), 4u) << r.out;
    EXPECT_EQ(LinesStarting(r, "polygon 1 outlines 1 vertices ").size(), 1u) << r.out;
    EXPECT_TRUE(LinesStarting(r, "message ").empty()) << r.out;
}

TEST_F(CliTest, UnitsAndAnswersComeFromTheCommandLine) {
    // A block the reader cannot parse asks whether to go on.
    folder.Write("bad.gbr",
                 "%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*X0Y0D02*X100Y0D01*Q5*X200Y0D01*M02*");
    // No --answer here: the run goes on past Q5 by default, and both traces arrive. The units line
    // follows --units although the file itself is in inches.
    const RunResult yes = Run({"--units", "mm", "load", "bad.gbr", "dump"});
    EXPECT_EQ(yes.OutLines().front(), "units mm");
    EXPECT_EQ(yes.exitCode, 0) << yes.err;
    ASSERT_EQ(LinesStarting(yes, "message ").size(), 1u) << yes.out;
    EXPECT_EQ(LinesStarting(yes, "trace ").size(), 2u) << yes.out;

    // Answering no stops the reader at Q5, after the first trace and before the second.
    const RunResult no = Run({"--answer", "no", "load", "bad.gbr", "dump"});
    EXPECT_EQ(no.exitCode, 2) << "the load step failed";
    EXPECT_EQ(LinesStarting(no, "trace ").size(), 1u) << "what was read before stays";
    EXPECT_GE(LinesStarting(no, "message ").size(), 1u) << no.out;
}

TEST_F(CliTest, SeveralFilesGoIntoConsecutiveLayersFromTheOneGiven) {
    folder.Write("a.gbr", kFirstLayer);
    folder.Write("b.gbr", kFirstLayer);
    // --layer belongs to the whole load step: a.gbr takes layer 3 and b.gbr the next one, 4.
    const RunResult r = Run({"load", "a.gbr", "b.gbr", "--layer", "3", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(LinesStarting(r, "layer ").size(), 2u) << r.out;
    EXPECT_EQ(LinesStarting(r, "layer 3 name \"a.gbr\"").size(), 1u) << r.out;
    EXPECT_EQ(LinesStarting(r, "layer 4 name \"b.gbr\"").size(), 1u) << r.out;
    EXPECT_EQ(LinesStarting(r, "pad 4 ").size(), 1u) << r.out;
}

TEST_F(CliTest, ARedefinedDCodeIsTranscodedIntoTheReportFile) {
    folder.Write("first.gbr", kFirstLayer);
    // D10 is 0.010 with a hole in first.gbr and 0.030 here, so the two clash; D11 in same.gbr
    // matches the first file exactly.
    folder.Write("second.gbr", "%FSLAX24Y24*%%MOIN*%%ADD10C,0.030*%D10*X0Y0D03*M02*");
    folder.Write("same.gbr", "%FSLAX24Y24*%%MOIN*%%ADD11R,0.02X0.02*%D11*X0Y0D03*M02*");
    // report comes before the loads so that the file is already set when the transcoding happens.
    const RunResult r = Run({"report", "report.txt", "load", "first.gbr", "load", "same.gbr",
                             "--layer", "2", "load", "second.gbr", "--layer", "3", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string report = testsupport::TempFolder::Read(folder / "report.txt");
    EXPECT_NE(report.find("---- Transcoding '"), std::string::npos) << report;
    EXPECT_NE(report.find("second.gbr' ----"), std::string::npos) << report;
    EXPECT_EQ(report.find("same.gbr' ----"), std::string::npos)
        << "an identical definition writes nothing";
    // The new number is left open, since the test only needs D10 to have been given another code.
    EXPECT_NE(report.find("D10   --> D"), std::string::npos) << report;
    // The definition loaded first keeps D10; the later file's is the one that moves.
    EXPECT_TRUE(HasLine(r, "aperture D10 C 10000 5000")) << r.out;
}

TEST_F(CliTest, TimesGoToStandardError) {
    folder.Write("first.gbr", kFirstLayer);
    const RunResult r = Run({"load", "first.gbr", "time"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.err.find("time load "), std::string::npos) << r.err;
    // There is no dump step, so standard output must stay empty; timings mixed into it would
    // disturb whoever reads a dump.
    EXPECT_TRUE(r.out.empty());
}

TEST_F(CliTest, ACommandLineThatCannotRunExitsWithUsage) {
    // a.gbr is never written, yet the code must be 1 and not 2: the command line is rejected
    // before any file is opened.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"load"},
        {"--units", "furlong", "dump"},
        {"--answer", "maybe", "dump"},
        {"load", "a.gbr", "--kind"},
        {"load", "a.gbr", "--colour", "3"},
        {"dump", "extra"},
    };
    for (const auto& args : cases) {
        const RunResult r = Run(args);
        EXPECT_EQ(r.exitCode, 1) << (args.empty() ? std::string("(nothing)") : args.front());
        EXPECT_NE(r.err.find("usage: orbisect-cli"), std::string::npos) << r.err;
    }
}

TEST_F(CliTest, AFileThatCannotBeReadIsAMessageAndAFailedStep) {
    const RunResult r = Run({"load", "missing.gbr", "dump"});
    EXPECT_EQ(r.exitCode, 2);
    const auto messages = LinesStarting(r, "message ");
    ASSERT_EQ(messages.size(), 1u) << r.out;
    EXPECT_NE(messages[0].find("Can't read file '"), std::string::npos) << messages[0];
}

}  // namespace
