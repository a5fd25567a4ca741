// Menu commands on the current layer, its row in the Layers bar and the
// selection's D codes, run by the batch driver's shell steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/tools/cli_fixture.h"

namespace {

using tooltest::RunResult;

// The two flashes use one aperture and the two traces another, so the tests can tell the kinds
// apart by D code as well as by element.
class CliMenuCommandsTest : public tooltest::CliFixture {
  protected:
    // Two D10 flashes and two D11 traces on layer 1.
    void SetUp() override {
        folder.Write("a.gbr",
                     "%FSLAX24Y24*%%MOIN*%%ADD10C,0.010*%%ADD11C,0.005*%D10*X0Y0D03*X10000Y0D03*"
                     "D11*X0Y5000D02*X9000Y5000D01*X9000Y9000D01*M02*");
    }
};

TEST_F(CliMenuCommandsTest, DeleteCurrentLayerTakesTheChosenKindInOneUndoStep) {
    // The counts are the elements that remain on the layer after the command, not those deleted.
    struct Case {
        const char* command;
        std::size_t pads;
        std::size_t traces;
        const char* status;
    };
    // 33066 deletes both kinds, 33109 only the traces and 33110 only the flashes, so the statuses
    // give 4, 2 and 2.
    for (const Case& c : {Case{"33066", 0, 0, "message status \"4 elements deleted\""},
                          Case{"33109", 2, 0, "message status \"2 elements deleted\""},
                          Case{"33110", 0, 2, "message status \"2 elements deleted\""}}) {
        SCOPED_TRACE(c.command);
        const RunResult r = RunShell({"load", "a.gbr", "command", c.command, "dump"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(LinesStarting(r, "pad 1 ").size(), c.pads) << r.out;
        EXPECT_EQ(LinesStarting(r, "trace 1 ").size(), c.traces) << r.out;
        const std::vector<std::string> messages = LinesStarting(r, "message status \"");
        // The last status is the one compared, since the deletion is the last step before the dump
        // and earlier steps may report too.
        EXPECT_EQ(messages.back(), c.status) << r.out;
        // The layer keeps its name.
        EXPECT_EQ(LinesStarting(r, "layer 1 name \"a.gbr\"").size(), 1u) << r.out;

        // One undo has to bring back both kinds, even after 33066, which removed all four
        // elements.
        const RunResult back = RunShell({"load", "a.gbr", "command", c.command, "undo", "dump"});
        EXPECT_EQ(LinesStarting(back, "pad 1 ").size(), 2u) << back.out;
        EXPECT_EQ(LinesStarting(back, "trace 1 ").size(), 2u) << back.out;
    }
}

TEST_F(CliMenuCommandsTest, ToggleCurrentHidesAndShowsTheCurrentRowsLayer) {
    // Both dumps come from the same run: the first record shows the layer after one toggle, the
    // second after two.
    const RunResult r =
        RunShell({"load", "a.gbr", "command", "33009", "dump", "command", "33009", "dump"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> layers = LinesStarting(r, "layer 1 ");
    ASSERT_EQ(layers.size(), 2u) << r.out;
    // The lowest flag bit is the layer's visibility, cleared by the first toggle and set again by
    // the second.
    EXPECT_NE(layers[0].find(" flags 0x00 "), std::string::npos) << layers[0];
    EXPECT_NE(layers[1].find(" flags 0x01 "), std::string::npos) << layers[1];
}

TEST_F(CliMenuCommandsTest, BlankDCodesFromTheViewMenuBlanksTheMovedCode) {
    // The answer picks D10 with 1330=0, moves it with button 1333 and accepts. The command that
    // opens the dialog comes after it.
    const RunResult r = RunShell({"load", "a.gbr", "dialog", "1330=0", "--press", "1333", "--press",
                                  "ok", "command", "32807", "dump"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(LinesStarting(r, "dialog "),
              (std::vector<std::string>{"dialog 191 \"Blank D Codes\""}));
    // Blanking changes the aperture's shape letter to B but keeps its size of 10000, that is 0.010
    // inch.
    EXPECT_EQ(LinesStarting(r, "aperture D10 "),
              (std::vector<std::string>{"aperture D10 B 10000 0"}));
    // D11 was not moved in the dialog, so it stays a circle of 0.005 inch.
    EXPECT_EQ(LinesStarting(r, "aperture D11 "),
              (std::vector<std::string>{"aperture D11 C 5000 0"}));
}

TEST_F(CliMenuCommandsTest, TranscodeNeedsAShownSelectionAndMovesItToTheChosenCode) {
    // The first 32835 is sent with nothing selected and must leave the dialog answer unused. 57642
    // then selects the elements, and the second 32835 takes that answer.
    const RunResult r = RunShell({"load", "a.gbr", "command", "32835", "dialog", "1320=11",
                                  "--press", "ok", "command", "57642", "command", "32835", "dump"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> messages = LinesStarting(r, "message ");
    EXPECT_NE(std::find(messages.begin(), messages.end(), "message \"command 32835 is disabled\""),
              messages.end())
        << r.out;
    // A single dialog for two commands shows that the disabled one opened nothing.
    EXPECT_EQ(LinesStarting(r, "dialog "),
              (std::vector<std::string>{"dialog 464 \"Transcode to D Code\""}));
    // All four selected elements are counted, including the two traces that were on D11 already.
    EXPECT_EQ(messages.back(), "message status \"4 elements transcoded\"") << r.out;
    EXPECT_EQ(LinesStarting(r, "pad 1 D11 ").size(), 2u) << r.out;
    EXPECT_TRUE(LinesStarting(r, "pad 1 D10 ").empty()) << r.out;
}

TEST_F(CliMenuCommandsTest, AlignWithoutAnActiveElementSaysWhatIsMissing) {
    const RunResult r = RunShell({"load", "a.gbr", "command", "32841", "dump"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> messages = LinesStarting(r, "message \"");
    ASSERT_FALSE(messages.empty()) << r.out;
    EXPECT_EQ(messages.back(), "message \"Error 83: Inspect first (Properties: Shift+A)\"");
    // The pad at the origin has not moved, so the refused command changed nothing.
    EXPECT_EQ(LinesStarting(r, "pad 1 D10 0 0").size(), 1u) << r.out;
}

TEST_F(CliMenuCommandsTest, SaveByLayerWritesEachLayerWithElementsAsAJobOfItsOwn) {
    // Puts the target folder in place before the driver is told to use it.
    folder.Write("out/keep.txt", "");
    // The second load goes to layer 3, which leaves layer 2 empty between two filled layers.
    const RunResult r = RunShell({"load", "a.gbr", "load", "a.gbr", "--layer", "3", "folder",
                                  folder / "out", "command", "33040"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* layer : {"1", "3"}) {
        SCOPED_TRACE(layer);
        const std::string file = std::string("out/New_job_L0") + layer + ".bin";
        // Each saved file is loaded in a fresh run, so the elements found can only come from that
        // file.
        const RunResult back = Run({"job-load", file, "dump"});
        ASSERT_EQ(back.exitCode, 0) << back.err;
        EXPECT_EQ(LinesStarting(back, std::string("pad ") + layer + " D10 ").size(), 2u)
            << back.out;
        EXPECT_EQ(LinesStarting(back, std::string("trace ") + layer + " D11 ").size(), 2u)
            << back.out;
        // The total over all layers equals the count for this layer, so no flash of the other
        // layer was saved with it.
        EXPECT_EQ(LinesStarting(back, "pad ").size(), 2u) << back.out;
    }
    // The gap at layer 2 must not produce a file, and the files keep their layers' numbers instead
    // of being counted in sequence.
    EXPECT_FALSE(std::filesystem::exists(folder / "out/New_job_L02.bin"));

    // Files already there are replaced only when the user agrees.
    folder.Write("out/New_job_L01.bin", "old");
    // Only layer 1 is loaded this time, so there is one file to write and therefore one question,
    // which is answered with no.
    const RunResult kept = RunShell(
        {"load", "a.gbr", "folder", folder / "out", "answer", "no", "command", "33040", "dump"});
    ASSERT_EQ(kept.exitCode, 0) << kept.err;
    EXPECT_EQ(folder.Read(folder / "out/New_job_L01.bin"), "old");
    const std::vector<std::string> messages = LinesStarting(kept, "message \"Replace ");
    ASSERT_EQ(messages.size(), 1u) << kept.out;
}

TEST_F(CliMenuCommandsTest, SaveByLayerOfAnEmptyJobSaysSoAndAsksNothing) {
    // Command 33066 removes the elements but leaves the layer's record, so the check has to look
    // for elements and not for layers. No folder answer is supplied, as none should be asked for.
    const RunResult r = RunShell({"load", "a.gbr", "command", "33066", "command", "33040", "dump"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> messages = LinesStarting(r, "message \"");
    ASSERT_FALSE(messages.empty()) << r.out;
    EXPECT_EQ(messages.back(), "message \"No layer holds elements\"");
}

}  // namespace
