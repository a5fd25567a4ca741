// Twenty undoable editing commands of different kinds run one after the
// other on three layers of a public board through the batch driver, then
// undone one by one: the job's dump, sorted, is the one it started from.
// Skipped when the public boards are not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/tools/cli_fixture.h"

namespace fs = std::filesystem;

namespace {

using tooltest::RunResult;

fs::path Board() {
    return fs::path(ORBISECT_SHARED_DIR) / "corpus" / "public-boards" / "boards" / "usbvil";
}

struct Edit {
    const char* what;
    std::vector<std::string> steps;  // the answers first, then the command
};

// Each is one undo step; the selection is the whole job unless an edit changes it.
std::vector<Edit> Edits() {
    const auto click = [](const char* at) {
        return std::vector<std::string>{"mouse", "down", at, "mouse", "up", at};
    };
    const auto join = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    return {
        {"rotate 90 about the selection's centre",
         {"dialog", "--press", "ok", "dialog", "1001=90", "--press", "ok", "command", "32863"}},
        {"mirror X", {"dialog", "--press", "ok", "command", "32892"}},
        {"mirror Y", {"dialog", "--press", "ok", "command", "32893"}},
        {"scale 1.5 by 0.75",
         {"dialog", "1340=1.5", "1341=0.75", "--press", "ok", "command", "32865"}},
        {"arcs broken into quadrants", {"command", "115"}},
        {"arcs to chords", {"dialog", "--press", "ok", "command", "116"}},
        {"layers moved by a displacement",
         {"dialog", "1011=0.5", "1013=0.25", "--press", "ok", "command", "33101"}},
        {"selection centred on the frame", {"command", "33165"}},
        {"selection replicated to layer 10",
         {"dialog", "1212=10", "--press", "ok", "command", "32839"}},
        {"step and repeat 2 by 2",
         {"dialog", "1322=2", "1323=2", "1324=1", "1325=1", "1319=1", "1749=1", "--press", "ok",
          "command", "32864"}},
        {"the group ungrouped", {"command", "33171"}},
        {"selection transferred to layer 20",
         {"dialog", "1212=20", "--press", "ok", "command", "32833"}},
        {"frame-sized rectangle", {"command", "32935"}},
        {"a trace drawn", join({{"command", "32819"},
                                click("100000,100000"),
                                click("900000,100000"),
                                click("900000,100000"),
                                {"command", "32819"}})},
        {"layer replicated", {"dialog", "--press", "ok", "command", "33160"}},
        {"layers swapped", {"dialog", "--press", "ok", "command", "32843"}},
        {"traces broken at a rectangle",
         join({{"command", "32837", "mouse", "down", "0,0", "mouse", "move", "800000,600000",
                "mouse", "up", "800000,600000", "command", "32837"}})},
        {"polygons swelled", {"dialog", "1001=2", "--press", "ok", "command", "33228"}},
        {"selection copied with the copy tool",
         join({{"command", "57634"}, click("0,0"), click("300000,200000"), {"command", "57634"}})},
        {"selection deleted", {"command", "32829"}},
    };
}

class CliUndoSequenceTest : public tooltest::CliFixture {
  protected:
    CliUndoSequenceTest()
        : CliFixture({"ASAN_OPTIONS=detect_leaks=0:exitcode=86", "XDG_CONFIG_HOME=config"}) {}

    // The dumps' lines, one list per dump, sorted; the messages left out.
    static std::vector<std::vector<std::string>> SortedDumps(const RunResult& r) {
        std::vector<std::vector<std::string>> dumps;
        for (const std::string& line : r.OutLines()) {
            if (line.rfind("units ", 0) == 0) dumps.emplace_back();
            if (dumps.empty() || line.rfind("message ", 0) == 0 || line.rfind("dialog ", 0) == 0)
                continue;
            dumps.back().push_back(line);
        }
        for (auto& dump : dumps) std::sort(dump.begin(), dump.end());
        return dumps;
    }
};

TEST_F(CliUndoSequenceTest, TwentyMixedEditsUndoneGiveTheJobBack) {
    if (!fs::is_directory(Board())) GTEST_SKIP() << "the public boards are not at " << Board();
    const std::vector<Edit> edits = Edits();
    ASSERT_EQ(edits.size(), 20u);
    // Copper, outline (with arcs) and silk screen on layers 1 to 3, every
    // visible layer active, everything selected, undo memory enough for all.
    std::vector<std::string> steps = {"--answer", "yes",
                                      "--view",   "400x300",
                                      "load",     (Board() / "pic18f14k50.gtl").string(),
                                      "--layer",  "1",
                                      "load",     (Board() / "pic18f14k50.gko").string(),
                                      "--layer",  "2",
                                      "load",     (Board() / "pic18f14k50.gto").string(),
                                      "--layer",  "3",
                                      "dialog",   "1280=100000",
                                      "--press",  "ok",
                                      "command",  "33094",
                                      "command",  "1251",
                                      "command",  "57642",
                                      "dump"};
    for (const Edit& edit : edits) steps.insert(steps.end(), edit.steps.begin(), edit.steps.end());
    steps.push_back("dump");
    // One undo per edit, and one more that finds nothing left.
    for (std::size_t i = 0; i <= edits.size(); ++i) steps.insert(steps.end(), {"command", "57643"});
    steps.push_back("dump");
    const RunResult r = Run(steps);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const std::vector<std::vector<std::string>> dumps = SortedDumps(r);
    ASSERT_EQ(dumps.size(), 3u) << r.out;
    EXPECT_GT(dumps[0].size(), 400u) << "the board did not load";
    EXPECT_NE(dumps[1], dumps[0]);
    EXPECT_EQ(dumps[2], dumps[0]);

    // Every edit ran (each shows its own words), was one step, and the undo
    // after the last was refused.
    const std::vector<std::string> lines = r.OutLines();
    const auto count = [&](const std::string& line) {
        // The last dump lists every message of the run once.
        const auto last = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) {
            return l.rfind("units ", 0) == 0;
        });
        return std::count(last.base(), lines.end(), line);
    };
    EXPECT_EQ(count("message status \"Undoing...\""), 20) << r.out;
    EXPECT_EQ(count("message \"command 57643 is disabled\""), 1) << r.out;
    const std::pair<const char*, int> said[] = {
        {"message status \"445 elements rotated\"", 1},
        {"message status \"445 elements scaled\"", 1},
        {"message status \"8 arc(s) broken into 20 quadrant arcs\"", 1},
        {"message status \"3 layers moved\"", 1},
        {"message status \"569 elements replicated\"", 1},
        {"message status \"569 elements step-and-repeated\"", 1},
        {"message status \"2276 elements transferred\"", 1},
        // Undoing a swap swaps again and says so.
        {"message status \"Swapped layer 3 with layer 20\"", 2},
        {"message status \"80 polygons swelled\"", 1},
    };
    for (const auto& [line, times] : said) EXPECT_EQ(count(line), times) << line;
}

}  // namespace
