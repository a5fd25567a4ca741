// Job files saved and read again by the batch driver: the sorted dumps agree,
// for a job holding every element kind and for every public board.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/temp_folder.h"
#include "tests/tools/run_program.h"

namespace {

namespace fs = std::filesystem;
using tooltest::RunProgram;
using tooltest::RunResult;

// Pads, traces, a clockwise arc, a region, a step-and-repeat of a pad and a
// trace, a rectangle, an obround, a macro (custom aperture) and a thermal.
constexpr const char* kEveryKind =
    "%FSLAX24Y24*%%MOIN*%"
    "%AMBOX*21,1,0.05,0.03,0,0,30*%"
    "%AMTHERM*7,0,0,0.08,0.06,0.01,0*%"
    "%ADD10C,0.010*%%ADD11R,0.02X0.03*%%ADD12BOX*%%ADD13O,0.04X0.02*%%ADD14THERM*%"
    "D10*X0Y0D02*X10000Y0D01*G75*G02*X20000Y0I5000J0D01*G01*"
    "D11*X5000Y5000D03*D12*X7000Y7000D03*D14*X9000Y9000D03*"
    "G36*X30000Y0D02*X40000Y0D01*X40000Y10000D01*X30000Y10000D01*X30000Y0D01*G37*"
    "%SRX3Y2I0.5J0.25*%D13*X1000Y1000D03*D10*X0Y2000D02*X3000Y2000D01*%SR*%"
    "M02*";

constexpr const char* kSecondLayer =
    "%FSLAX24Y24*%%MOIN*%%ADD10C,0.010*%D10*X100Y100D03*X0Y0D02*X500Y500D01*M02*";

// A layer file name of 31 characters.
constexpr const char* kLongName = "layer-with-a-long-name-1234.gbr";

// Each round trip takes two runs of the driver: the first loads layers, saves a job and dumps what
// it holds in memory, the second loads that job and dumps again. The runs share nothing but the
// folder, so whatever the second dump shows came through the job file.
class JobRoundTripTest : public ::testing::Test {
  protected:
    RunResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), tooltest::CliPath());
        RunResult r = RunProgram(args, folder.Path(), 120);
        EXPECT_TRUE(r.started);
        EXPECT_FALSE(r.timedOut);
        return r;
    }
    // The dump's lines, sorted, without the messages of the run.
    static std::vector<std::string> SortedDump(const RunResult& r) {
        // Sorting takes the order of the elements out of the comparison, while a lost or doubled
        // element still shows, since equal vectors need the same lines the same number of times.
        std::vector<std::string> lines;
        for (const std::string& line : r.OutLines()) {
            if (line.rfind("message ", 0) != 0) lines.push_back(line);
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    static std::size_t CountStarting(const std::vector<std::string>& lines,
                                     const std::string& prefix) {
        // rfind from position 0 can match only at the start of the line. Callers end a prefix such
        // as "pad 1 " with a space so that it does not also count layer 10.
        return static_cast<std::size_t>(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }

    testsupport::TempFolder folder;
};

TEST_F(JobRoundTripTest, AJobOfEveryElementKindComesBackWhole) {
    folder.Write(kLongName, kEveryKind);
    folder.Write("second.gbr", kSecondLayer);
    const RunResult saved =
        Run({"load", kLongName, "second.gbr", "job-save", "every.bin", "--flags", "0x0B", "dump"});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    const std::vector<std::string> before = SortedDump(saved);
    // Two dumps that both lacked a kind would still be equal, so each kind must first be seen in
    // the saved job.
    for (const char* kind : {"pad 1 ", "trace 1 ", "arc 1 ", "polygon 1 ", "repeat 1 ", "pad 2 "}) {
        EXPECT_GT(CountStarting(before, kind), 0u) << kind << "\n" << saved.out;
    }
    EXPECT_GT(CountStarting(before, "aperture D12 M "), 0u) << "custom aperture\n" << saved.out;
    EXPECT_GT(CountStarting(before, "aperture D14 H "), 0u) << "thermal\n" << saved.out;
    // Takes the single byte at offset 30 of the file, which holds the version as a digit. The
    // string constructor throws if the file is shorter than that offset.
    EXPECT_EQ(std::string(folder.Read(folder / "every.bin"), 30, 1), "5")
        << "polygons make version 5";
    const RunResult loaded = Run({"job-load", "every.bin", "dump"});
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    EXPECT_EQ(SortedDump(loaded), before);
    // The 31-character file name must come back uncut as the name of layer 1.
    EXPECT_EQ(CountStarting(before, std::string("layer 1 name \"") + kLongName + "\" "), 1u)
        << saved.out;
}

TEST_F(JobRoundTripTest, WithoutStepAndRepeatBlocksTheCopiesComeBackAsElements) {
    folder.Write("every.gbr", kEveryKind);
    // 0x09 is the 0x0B of the other tests without bit 0x02, the one that keeps step-and-repeat
    // blocks as blocks.
    const RunResult saved =
        Run({"load", "every.gbr", "job-save", "flat.bin", "--flags", "0x09", "dump"});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    const RunResult loaded = Run({"job-load", "flat.bin", "dump"});
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    const std::vector<std::string> before = SortedDump(saved);
    const std::vector<std::string> after = SortedDump(loaded);
    EXPECT_EQ(CountStarting(after, "repeat "), 0u);
    // The block's one pad and one trace, six times over.
    EXPECT_EQ(CountStarting(after, "pad 1 D13 "), 6u) << loaded.out;
    // The first dump lists the block's trace once. The 3 by 2 repeat turns that one into six, so a
    // count of 2 before would become 7 after.
    EXPECT_EQ(CountStarting(after, "trace 1 "), CountStarting(before, "trace 1 ") - 1 + 6);
}

TEST_F(JobRoundTripTest, EveryPublicBoardComesBackWhole) {
    const fs::path boards = fs::path(ORBISECT_SHARED_DIR) / "corpus" / "public-boards" / "boards";
    if (!fs::is_directory(boards)) GTEST_SKIP() << "the public boards are not there: " << boards;
    // Picks out every "name" value without parsing the JSON; each is taken as a file in the
    // board's own folder.
    const std::regex entry(R"re("name"\s*:\s*"([^"]+)")re");
    int tested = 0;
    for (const auto& board : fs::directory_iterator(boards)) {
        std::ifstream manifest(board.path() / "manifest.json");
        std::stringstream text;
        text << manifest.rdbuf();
        const std::string json = text.str();
        std::vector<std::string> args = {"load"};
        for (std::sregex_iterator it(json.begin(), json.end(), entry), end; it != end; ++it) {
            args.push_back((board.path() / (*it)[1].str()).string());
        }
        // A folder without a manifest, or with one that names no files, leaves only the word
        // "load" here and is passed over.
        if (args.size() == 1) continue;
        const std::string job = board.path().filename().string() + ".bin";
        for (const std::string& step :
             {std::string("--kind"), std::string("auto"), std::string("job-save"), job,
              std::string("--flags"), std::string("0x0B"), std::string("dump")}) {
            args.push_back(step);
        }
        const RunResult saved = Run(args);
        // A failed run ends the test at this board, while differing dumps further down are
        // reported and the loop goes on to the next board.
        ASSERT_EQ(saved.exitCode, 0) << board.path() << "\n" << saved.err;
        const RunResult loaded = Run({"job-load", job, "dump"});
        ASSERT_EQ(loaded.exitCode, 0) << board.path() << "\n" << loaded.err;
        const std::vector<std::string> before = SortedDump(saved);
        EXPECT_GT(before.size(), 10u) << board.path();
        EXPECT_EQ(SortedDump(loaded), before) << board.path();
        ++tested;
    }
    // Without this, a corpus in which every board was passed over would count as a success.
    EXPECT_GT(tested, 0);
}

}  // namespace
