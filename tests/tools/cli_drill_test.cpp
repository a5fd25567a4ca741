// Drill files through the batch driver: the reader kinds, the drill settings
// given as options, and damaged drill files under the sanitizer build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/tools/cli_fixture.h"

namespace {

using tooltest::RunResult;

// Runs the batch driver on small drill files written to a temporary folder and compares the lines
// of its dump with the pads, tools and layers expected. The plain cases cover the choice of
// reader, the drill options and refused arguments. The sanitizer cases feed truncated and random
// input to a separate build, once for each answer to a question, and check how the process ended
// rather than the geometry it read.
class CliDrillTest : public tooltest::CliFixture {};

// Tools in the header and holes whose zeros the file does not declare.
constexpr const char* kUndeclared =
    "%\nM48\nM72\nT01C0.0197\n%\nT01\nX7003Y2682\nX11403Y4082\nM30\n";

// Four decimals make X7003 0.7003 inch, which the dump gives as 700300 microinches; the tool's
// C0.0197 becomes 19700 in the same way.
TEST_F(CliDrillTest, AutoReadsADrillExtensionAsDrillWithTheDrillFormatGiven) {
    folder.Write("board.txt", kUndeclared);
    const RunResult r = Run({"load", "board.txt", "--kind", "auto", "--option",
                             "DrillFormat=leading,absolute,inch,2.4", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The dump lists a block's elements newest first.
    EXPECT_EQ(LinesStarting(r, "pad 1 "),
              (std::vector<std::string>{"pad 1 D501 1140300 408200", "pad 1 D501 700300 268200"}))
        << r.out;
    EXPECT_EQ(LinesStarting(r, "tool "), (std::vector<std::string>{"tool T1 19700 0"}));
    // The last eight characters of the layer line are exactly "type DRI", so the test does not
    // depend on the fields before them.
    EXPECT_EQ(LinesStarting(r, "layer 1 ")
                  .front()
                  .substr(LinesStarting(r, "layer 1 ").front().size() - 8),
              "type DRI");
    EXPECT_TRUE(LinesStarting(r, "message ").empty()) << r.out;
}

// METRIC without digits is read 3.3, unless the step gives a drill format.
TEST_F(CliDrillTest, ADrillFormatGivenKeepsItsDigitsForAMetricHeader) {
    folder.Write("board.drl", "M48\nMETRIC,TZ\nT1C0.8\n%\nT1\nX1500Y20\nM30\n");
    const RunResult usual = Run({"--units", "mm", "load", "board.drl", "--kind", "drill", "dump"});
    EXPECT_EQ(usual.exitCode, 0) << usual.err;
    // With --units mm a dump unit is 0.00001 mm: three decimals make X1500 1.500 mm, or 150000
    // units, and Y20 0.020 mm, or 2000.
    EXPECT_EQ(LinesStarting(usual, "pad "), (std::vector<std::string>{"pad 1 D501 150000 2000"}))
        << usual.out;
    const RunResult chosen = Run({"--units", "mm", "load", "board.drl", "--kind", "drill",
                                  "--option", "DrillFormat=leading,absolute,metric,2.4", "dump"});
    EXPECT_EQ(chosen.exitCode, 0) << chosen.err;
    // Four decimals make the same digits ten times smaller: 0.1500 mm and 0.0020 mm.
    EXPECT_EQ(LinesStarting(chosen, "pad "), (std::vector<std::string>{"pad 1 D501 15000 200"}))
        << chosen.out;
}

TEST_F(CliDrillTest, SeveralFilesOfEachKindGoToTheirReaders) {
    folder.Write("holes.drl", "M48\nINCH,TZ\nT1C0.02\n%\nT1\nX1000Y1000\nM30\n");
    folder.Write("pads.gbr", "%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*X5000Y5000D03*M02*");
    const RunResult r = Run({"load", "holes.drl", "pads.gbr", "--kind", "auto", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The files land on layers 1 and 2 in the order they were named, and X1000 under INCH is
    // 0.1000 inch, or 100000 units.
    EXPECT_EQ(LinesStarting(r, "pad "),
              (std::vector<std::string>{"pad 1 D501 100000 100000", "pad 2 D10 500000 500000"}))
        << r.out;
}

TEST_F(CliDrillTest, TheDialectOptionChoosesSiebMeyer) {
    folder.Write("board.sm", "%%3000\nT1\nX1000Y2000\n$\nT1\nD80\n");
    const RunResult r = Run({"--units", "mm", "load", "board.sm", "--kind", "drill", "--option",
                             "gDrillDialect=sieb-meyer", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Coordinates count thousandths of a millimetre in this dialect, so X1000 is 1 mm, or 100000
    // units.
    EXPECT_EQ(LinesStarting(r, "pad "), (std::vector<std::string>{"pad 1 D501 100000 200000"}))
        << r.out;
    // The diameter comes from the table after the $ line and counts hundredths of a millimetre:
    // D80 is 0.8 mm, or 80000 units.
    EXPECT_EQ(LinesStarting(r, "tool "), (std::vector<std::string>{"tool T1 80000 0"}));
}

TEST_F(CliDrillTest, BadKindsAndOptionsFailTheStep) {
    folder.Write("board.drl", kUndeclared);
    // Each case has a single bad value, and it comes last, so args.back() names the failing case.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"load", "board.drl", "--kind", "plotter"},
          std::vector<std::string>{"load", "board.drl", "--option", "DrillFormat=2.x"},
          std::vector<std::string>{"load", "board.drl", "--option", "gDrillDialect=tape"},
          std::vector<std::string>{"load", "board.drl", "--option", "NoSuchSetting=1"}}) {
        const RunResult r = Run(args);
        EXPECT_EQ(r.exitCode, 2) << args.back();
        EXPECT_NE(r.err.find("load: "), std::string::npos) << r.err;
    }
}

// ---- Damaged files under the sanitizer -------------------------------------------------------

bool IsDrillReaderMessage(const std::string& line) {
    // The opening quote belongs to the prefix, so lines with a word before the text, such as
    // message status "...", are rejected.
    const std::string prefix = "message \"";
    if (line.rfind(prefix, 0) != 0) return false;
    const std::string text = line.substr(prefix.size());
    for (const char* own :
         {"Error ", "WARNING:", "Line ", "Block too long. Line ", "Operator message: '"}) {
        if (text.rfind(own, 0) == 0) return true;
    }
    return false;
}

class CliDrillSanitizerTest : public CliDrillTest {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so LoadSurvives never gets an
        // empty program path.
        if (tooltest::CliAsanPath().empty())
            GTEST_SKIP() << "orbisect-cli-asan is not built (ORBISECT_ASAN_TOOLS off)";
    }
    void LoadSurvives(const std::string& name, const std::string& dialect) {
        for (const char* answer : {"yes", "no"}) {
            const RunResult r = Run({"--answer", answer, "load", name, "--kind", "drill",
                                     "--option", "gDrillDialect=" + dialect, "dump"},
                                    tooltest::CliAsanPath());
            const std::string what = name + " (" + dialect + ") answered " + answer;
            EXPECT_TRUE(r.exited) << what << ": ended by signal " << r.signal;
            EXPECT_EQ(r.err.find("AddressSanitizer"), std::string::npos) << what << ":\n" << r.err;
            // Damaged input may load or be refused with exit code 2, but the fixture's
            // ASAN_OPTIONS turn a sanitizer fault into 86, which fails here.
            EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 2)
                << what << ": exit " << r.exitCode << "\n"
                << r.err;
            for (const std::string& line : LinesStarting(r, "message ")) {
                EXPECT_TRUE(IsDrillReaderMessage(line)) << what << ": " << line;
            }
        }
    }
};

const std::string kRichExcellon =
    "INCH,TZ\nM48\nBLKD,ON\nMETRIC,LZ,000.000\nM72\nT1C0.035\n%\nT1\nX1Y1\n/X2Y2\nX0Y0G85X100Y0\n"
    "X100Y100G84X0.5\nR3X10Y0\nM25\nX5Y5\nM01\nR2M02X100M21\nM08\nG82X100Y300\nX0Y0\nX300Y700\nM97,"
    "A1\n"
    "X10Y10\nM47,text\nT300\nX.5Y-.5\nG01X5Y5\nM30\n";
// The tool table comes last, so most cuts leave T1 used without a diameter.
const std::string kRichSiebMeyer =
    "%%3000\nT1\nX1000Y1000\nM31\nX10Y10\nM31\nX5Y5\nM50X0Y0\nM30\nM50V2X0Y0\nM60W3X100Y100\nM30\n"
    "V2W4X500Y0\nV1W3X0Y900\n$\nT1\nD80\n";

TEST_F(CliDrillSanitizerTest, TruncatedDrillFilesEndWithoutFault) {
    for (const auto& [text, dialect] :
         {std::pair{kRichExcellon, "excellon"}, std::pair{kRichSiebMeyer, "sieb-meyer"}}) {
        // Adding 1 keeps the step above zero and gives at most 12 cuts. The 112 characters of the
        // Sieb-Meyer text give a step of 10 and cuts at 1, 11, up to 111.
        const std::size_t step = text.size() / 12 + 1;
        for (std::size_t cut = 1; cut < text.size(); cut += step) {
            folder.Write("cut.drl", text.substr(0, cut));
            LoadSurvives("cut.drl", dialect);
        }
    }
}

TEST_F(CliDrillSanitizerTest, NoiseEndsWithoutFaultInEachDialect) {
    uint32_t state = 2024;
    std::string bytes(8192, '\0');
    for (char& c : bytes) {
        // Unsigned arithmetic wraps at 32 bits, so the fixed seed gives the same bytes on every
        // run. The top byte is taken because the low bits of such a generator repeat after short
        // periods; the first state, 87935527, yields byte 5.
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    folder.Write("noise.drl", bytes);
    for (const char* dialect : {"excellon", "wessel", "sieb-meyer"})
        LoadSurvives("noise.drl", dialect);
}

}  // namespace
