// Whole-layer moves and undo run by the batch driver: what they change in the
// dump, and their refusals as the driver's messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/cli_fixture.h"

namespace {

using tooltest::RunResult;

// The tests share one layer whose flashes and traces can be counted apart, so a move that loses or
// doubles one kind shows in the dump.
class CliLayerMoveTest : public tooltest::CliFixture {
  protected:
    // Ten flashes and two traces.
    void SetUp() override {
        std::string file = "%FSLAX24Y24*%%MOIN*%%ADD10C,0.010*%D10*";
        // The flashes lie on Y0 at X0 to X9000, which is 0 to 0.9 inch in steps of 0.1.
        for (int i = 0; i < 10; ++i) file += "X" + std::to_string(1000 * i) + "Y0D03*";
        // D02 only moves to the start point; each of the two D01 draws makes a trace, which brings
        // the layer to 12 elements.
        file += "X0Y5000D02*X9000Y5000D01*X9000Y9000D01*M02*";
        folder.Write("three.gbr", file);
    }
};

TEST_F(CliLayerMoveTest, ATransferMovesTheLayerAndItsAttributesAndUndoBringsThemBack) {
    // The dump stands before the undo and so shows the moved state. The second run swaps the two
    // steps to show the state after the undo.
    const RunResult r = Run(
        {"load", "three.gbr", "--layer", "3", "layer-move", "transfer", "3", "8", "dump", "undo"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The 12 are the ten flashes and two traces. Run reports the status on the error output, not
    // among the dump's lines.
    EXPECT_NE(r.err.find("status: 12 elements transferred from layer 3"), std::string::npos)
        << r.err;
    const std::vector<std::string> layers = LinesStarting(r, "layer ");
    // A single record means that layer 3 gave up its own instead of leaving an empty one behind.
    ASSERT_EQ(layers.size(), 1u) << r.out;
    EXPECT_EQ(layers[0].rfind("layer 8 name \"three.gbr\" color ", 0), 0u) << layers[0];
    // The board number stays 3 on layer 8: it belongs to the attributes that travel with the layer
    // and is not worked out again from the new number.
    EXPECT_NE(layers[0].find(" board 3 type SIG"), std::string::npos) << layers[0];
    EXPECT_EQ(LinesStarting(r, "pad 8 ").size(), 10u) << r.out;
    EXPECT_EQ(LinesStarting(r, "trace 8 ").size(), 2u) << r.out;
    EXPECT_TRUE(LinesStarting(r, "pad 3 ").empty()) << r.out;

    const RunResult back = Run(
        {"load", "three.gbr", "--layer", "3", "layer-move", "transfer", "3", "8", "undo", "dump"});
    EXPECT_EQ(back.exitCode, 0) << back.err;
    const std::vector<std::string> restored = LinesStarting(back, "layer ");
    ASSERT_EQ(restored.size(), 1u) << back.out;
    EXPECT_EQ(restored[0].rfind("layer 3 name \"three.gbr\" color ", 0), 0u) << restored[0];
    // The undo has to restore the attributes as well as the elements, so flags, board number and
    // type are checked together.
    EXPECT_NE(restored[0].find(" flags 0x01 board 3 type SIG"), std::string::npos) << restored[0];
    EXPECT_EQ(LinesStarting(back, "pad 3 ").size(), 10u) << back.out;
    EXPECT_TRUE(LinesStarting(back, "pad 8 ").empty()) << back.out;
}

TEST_F(CliLayerMoveTest, RefusedMovesAreTheDriversMessagesAndFailedSteps) {
    // Each move breaks a different rule: a layer swapped with itself, a target above 99 and a
    // source below 1. A refused step does not end the run, so all three are tried and the dump
    // still follows.
    const RunResult r =
        Run({"load", "three.gbr", "--layer", "3", "layer-move", "swap", "3", "3", "layer-move",
             "replicate", "3", "100", "layer-move", "transfer", "0", "4", "dump"});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(LinesStarting(r, "message "),
              (std::vector<std::string>{"message \"Error 19: Null operation\"",
                                        "message \"Error 98: Invalid layer number: 100\"",
                                        "message \"Error 98: Invalid layer number: 0\""}));
    // The refusals must leave the layer as it was loaded, with no copy of it on another layer.
    EXPECT_EQ(LinesStarting(r, "pad 3 ").size(), 10u) << r.out;
    EXPECT_EQ(LinesStarting(r, "layer ").size(), 1u) << r.out;
}

TEST_F(CliLayerMoveTest, BadOperandsAreRefusedByTheDriver) {
    // An unknown kind of move, a layer that is not a number, and an undo with no step before it.
    const std::vector<std::vector<std::string>> cases = {
        {"layer-move", "copy", "3", "4"},
        {"layer-move", "swap", "three", "4"},
        {"undo"},
    };
    for (const auto& args : cases) {
        const RunResult r = Run(args);
        // The last case has a single argument, so the second is added to the failure text only
        // where there is one.
        EXPECT_EQ(r.exitCode, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        // The driver turns these down itself, so no message line appears, unlike the refusals in
        // the test before.
        EXPECT_TRUE(LinesStarting(r, "message ").empty()) << r.out;
    }
}

}  // namespace
