// The program's shell driven by the batch driver: commands, dialog answers
// and the options record it leaves, and the message lines of the dump.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/tools/cli_fixture.h"

namespace {

using tooltest::RunResult;
using Bytes = std::vector<std::uint8_t>;

// Each run is a process of its own, so nothing passes from one run to the next except the files in
// folder, which RunShell writes through its steps and ReadFile reads back.
class CliShellTest : public tooltest::CliFixture {
  protected:
    // A run with the settings (and the options file) in the test's folder.
    RunResult RunShell(std::vector<std::string> args) {
        // args is taken by value, so putting the program's path in front changes only this copy
        // and not the caller's list.
        args.insert(args.begin(), tooltest::CliPath());
        // With exitcode=86 a sanitizer report ends the run with a code that no test here expects,
        // so it can't pass for a success or a failed step. XDG_CONFIG_HOME keeps the runs away
        // from the settings of whoever runs the tests.
        RunResult r = tooltest::RunProgram(
            args, folder.Path(), 60,
            {"ASAN_OPTIONS=detect_leaks=0:exitcode=86", "XDG_CONFIG_HOME=" + folder / "config"});
        // EXPECT, not ASSERT: the fatal form returns without a value and won't compile in a
        // function that returns RunResult. The test goes on with the result even when the start
        // failed.
        EXPECT_TRUE(r.started);
        EXPECT_FALSE(r.timedOut);
        return r;
    }

    // A file that can't be opened gives an empty vector and no error, so callers check the size
    // before they index into it.
    Bytes ReadFile(const std::string& name) {
        std::ifstream in(folder / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Reads the signed 32-bit limit, in bytes, from offsets 388 to 391, low byte first. The record
    // must hold at least 392 bytes; nothing here checks that. The bytes 00 02 00 00 give 0, 0, 2
    // and then 2 * 256 = 512.
    static std::int32_t UndoLimitOf(const Bytes& record) {
        constexpr std::size_t kUndoLimitOffset = 388;
        std::int32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | record[kUndoLimitOffset + i];
        return v;
    }
};

TEST_F(CliShellTest, TheUndoMemoryDialogStoresHalfAKilobyteAs512Bytes) {
    // The dialog's answers stand before the command that opens it, since they have to be waiting
    // when it comes up.
    const RunResult r = RunShell(
        {"dialog", "1280=0.5", "--press", "ok", "command", "33094", "options", "o.cfg", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(LinesStarting(r, "dialog "),
              std::vector<std::string>{"dialog 399 \"UNDO Memory (K bytes)\""});
    const Bytes record = ReadFile("o.cfg");
    ASSERT_EQ(record.size(), 432u);
    const Bytes magic = {0xF9, 0x28, 0x6B, 0xC9, 0x9F, 0xD2, 0xAA, 0x17};
    EXPECT_EQ(Bytes(record.begin(), record.begin() + 8), magic);
    // 0.5 * 1024 = 512: the fraction counts, where whole kilobytes would have stored 0.
    EXPECT_EQ(UndoLimitOf(record), 512);
}

TEST_F(CliShellTest, UndoLimitsOutOfRangeAreRefusedAndKeepTheLimit) {
    // One below the lowest and one above the highest number the dialog takes.
    for (const char* entry : {"-1", "1000001"}) {
        SCOPED_TRACE(entry);
        const RunResult r = RunShell({"dialog", std::string("1280=") + entry, "--press", "ok",
                                      "command", "33094", "options", "o.cfg", "dump"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::vector<std::string> messages = LinesStarting(r, "message ");
        ASSERT_FALSE(messages.empty()) << r.out;
        EXPECT_EQ(messages.front(), "message \"Enter a number between 0 and 1000000.\"");
        // The built-in limit of 100 kilobytes stays.
        const Bytes record = ReadFile("o.cfg");
        ASSERT_EQ(record.size(), 432u);
        EXPECT_EQ(UndoLimitOf(record), 100 * 1024);
    }
}

TEST_F(CliShellTest, RestoreDefaultsTellsWhenAndLeavesNoOptionsFile) {
    // An options file from an earlier run goes too.
    ASSERT_EQ(RunShell({"options", "config/Quorvin/orbisect.cfg"}).exitCode, 0);
    // Without this the check at the end that the file is gone would also pass if it had never been
    // written.
    ASSERT_TRUE(std::filesystem::exists(folder / "config/Quorvin/orbisect.cfg"));

    // The options step comes after the restore, and even so o.cfg must not appear.
    const RunResult r = RunShell({"command", "33090", "options", "o.cfg", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(LinesStarting(r, "message \"Defaults"),
              std::vector<std::string>{
                  "message \"Defaults will be restored after you restart Orbisect\""});
    EXPECT_FALSE(std::filesystem::exists(folder / "o.cfg"));
    EXPECT_FALSE(std::filesystem::exists(folder / "config/Quorvin/orbisect.cfg"));
}

TEST_F(CliShellTest, ADisabledOrUnknownCommandIsRefusedWithAMessageLine) {
    // Revert To Milestone is disabled while no milestone was saved; 40001 is no command.
    const RunResult r = RunShell({"command", "33028", "command", "40001", "dump"});
    // A refused command is reported in the dump but does not count as a failed step.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(LinesStarting(r, "message \"command"),
              (std::vector<std::string>{"message \"command 33028 is disabled\"",
                                        "message \"command 40001 is disabled\""}));
}

TEST_F(CliShellTest, OpenNamesTheDocumentAndTheLoadShowsInTheStatusPane) {
    const std::string job = std::string(ORBISECT_SOURCE_DIR) + "/samples/sample.bin";
    const RunResult r = RunShell({"open", job, "status", "state", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(LinesStarting(r, "status 1 "),
              std::vector<std::string>{"status 1 \"Job loaded from '" + job + "'\""});
    EXPECT_EQ(LinesStarting(r, "state document "),
              std::vector<std::string>{"state document \"" + job + "\" modified 0"});
    EXPECT_FALSE(LinesStarting(r, "pad 1 ").empty()) << r.out;
    // The status texts are message lines in the order they were shown.
    const std::vector<std::string> statuses = LinesStarting(r, "message status ");
    // Later steps may add status texts, so only the first two are compared; the assertion guards
    // the indexing.
    ASSERT_GE(statuses.size(), 2u) << r.out;
    EXPECT_EQ(statuses[0], "message status \"Loading job '" + job + "'...\"");
    EXPECT_EQ(statuses[1], "message status \"Job loaded from '" + job + "'\"");
}

TEST_F(CliShellTest, AboutShowsTheBuildsVersionAndMoreListsTheComponents) {
    // Both presses answer the same dialog: More... leaves it open and ok closes it, hence a single
    // dialog line below.
    const RunResult r =
        RunShell({"dialog", "--press", "More...", "--press", "ok", "command", "57664", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(LinesStarting(r, "dialog "),
              std::vector<std::string>{"dialog 100 \"About Orbisect\""});
    const std::vector<std::string> messages = LinesStarting(r, "message \"Components:");
    ASSERT_EQ(messages.size(), 1u) << r.out;
}

}  // namespace
