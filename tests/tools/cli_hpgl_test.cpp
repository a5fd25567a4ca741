// HPGL files through the batch driver: the reader kinds, the dump of a plot,
// and damaged plotter files under the sanitizer build.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/tools/cli_fixture.h"

namespace {

using tooltest::RunResult;

// Adds nothing to the common fixture; it gives these tests their suite name and serves as the base
// of the sanitizer suite further down, which adds its own set-up and load helper.
class CliHpglTest : public tooltest::CliFixture {};

TEST_F(CliHpglTest, AMetricPlotIsOneTraceOfThePensAperture) {
    folder.Write("plot.txt", "IN;SP1;PU0,0;PD400,0;");
    const RunResult r = Run({"--units", "mm", "load", "plot.txt", "--kind", "hpgl", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The dump counts hundred-thousandths of a millimetre when the units are mm: 400 plotter units
    // of 0.025 mm make 10 mm, written as 1000000, so the aperture's 30000 is a width of 0.3 mm.
    EXPECT_EQ(LinesStarting(r, "aperture D101 "),
              (std::vector<std::string>{"aperture D101 C 30000 0"}))
        << r.out;
    EXPECT_EQ(LinesStarting(r, "trace "), (std::vector<std::string>{"trace 1 D101 0 0 1000000 0"}))
        << r.out;
    EXPECT_TRUE(LinesStarting(r, "message ").empty()) << r.out;
}

TEST_F(CliHpglTest, AutoReadsThePlotterExtensionsAsHpgl) {
    // Commands ended by letters only: no ';' that would turn a Gerber read to HPGL.
    for (const char* name : {"plot.plt", "plot.hpgl", "PLOT.HPG"}) {
        // The closing PU is what ends the last PD here. The upper-case name in the list shows that
        // the extension is matched without regard to case.
        folder.Write(name, "IN SP1 PU0,0 PD400,0 PU");
        const RunResult r = Run({"--units", "mm", "load", name, "--kind", "auto", "dump"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(LinesStarting(r, "trace "),
                  (std::vector<std::string>{"trace 1 D101 0 0 1000000 0"}))
            << name << "\n"
            << r.out;
    }
}

TEST_F(CliHpglTest, PolylineEncodedEndsTheReadWithItsMessage) {
    // The move back to 0,0 after PE would draw a second trace if reading went on, so the single
    // trace expected below proves that the read stopped there while keeping what was already
    // drawn.
    folder.Write("plot.plt", "IN;SP1;PU0,0;PD400,0;PE<=;PD0,0;");
    const RunResult r = Run({"--units", "mm", "load", "plot.plt", "--kind", "hpgl", "dump"});
    EXPECT_EQ(LinesStarting(r, "trace "), (std::vector<std::string>{"trace 1 D101 0 0 1000000 0"}))
        << r.out;
    // Column 23 is the E of PE: the commands before it take 21 characters, and the quoted line
    // ends at the last character read.
    EXPECT_EQ(LinesStarting(r, "message "),
              (std::vector<std::string>{
                  "message \"PE (Polyline encoded): not implemented\\x0AError in line 1 col 23: "
                  "IN;SP1;PU0,0;PD400,0;PE\""}))
        << r.out;
}

// ---- Damaged files under the sanitizer -------------------------------------------------------

class CliHpglSanitizerTest : public CliHpglTest {
  protected:
    // A skip in SetUp keeps the test body from running, so LoadSurvives never has to start a
    // program from an empty path.
    void SetUp() override {
        if (tooltest::CliAsanPath().empty())
            GTEST_SKIP() << "orbisect-cli-asan is not built (ORBISECT_ASAN_TOOLS off)";
    }
    // Loads the file twice, so that a question raised while reading is answered once each way and
    // both branches run.
    void LoadSurvives(const std::string& name) {
        for (const char* answer : {"yes", "no"}) {
            const RunResult r =
                Run({"--answer", answer, "--units", "mm", "load", name, "--kind", "hpgl", "dump"},
                    tooltest::CliAsanPath());
            const std::string what = name + " answered " + answer;
            EXPECT_TRUE(r.exited) << what << ": ended by signal " << r.signal;
            // A sanitizer report is looked for in the error output, apart from the exit code, so
            // the failure message can show the whole report.
            EXPECT_EQ(r.err.find("AddressSanitizer"), std::string::npos) << what << ":\n" << r.err;
            // Damaged input may be read in part (0) or refused (2). Another code, such as the 1
            // that AddressSanitizer uses by default, counts as a fault.
            EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 2)
                << what << ": exit " << r.exitCode << "\n"
                << r.err;
        }
    }
};

// DT* makes the asterisk the label terminator, so the label texts after it run up to the next
// asterisk, line breaks included. Cuts can thus fall inside a label, a number, an escape sequence
// or an open polygon.
const std::string kRichPlot =
    "\x1b.(;\x1b.I81;;17:IN;SP1;PW0.5;SC0,100,0,100;IP0,0,4000,4000;PU10,10;PD20,10,20,20;PR5,5;PA;"
    "AA50,50,90,5;AR10,0,-45;CI5;CI2.5;CT1;CI10,1;CT0;EA30,30;ER-5,-5;EW10,0,270;WG10,45,90;"
    "FT3,2,45;RA60,60;FT4;RR5,5;PM0;PD70,70,80,70,80,80;PM1;PU72,72;PD78,72,78,78;PM2;FP;EP;"
    "DT*;SI0.2,0.3;DI1,1;LO5;LBAb\r\nc*CP;CP2,1;ES1,1;SM+;PD90,90;SM;BLbuf*PB;SP0;PD0,0;SP2;"
    "AD1,4;RO90;PD1..2;SR1,2;DR1,0;LO17;LBxy*PU;PE;";

TEST_F(CliHpglSanitizerTest, TruncatedPlotsEndWithoutFault) {
    // The added one keeps the step above zero and above a sixteenth of the size, so there are at
    // most 16 cuts, each loaded twice by LoadSurvives.
    const std::size_t step = kRichPlot.size() / 16 + 1;
    for (std::size_t cut = 1; cut <= kRichPlot.size(); cut += step) {
        folder.Write("cut.plt", kRichPlot.substr(0, cut));
        LoadSurvives("cut.plt");
    }
}

TEST_F(CliHpglSanitizerTest, NoiseEndsWithoutFault) {
    // A fixed seed gives the same bytes in each run, so a failure can be repeated. The unsigned
    // state wraps at 32 bits, which the generator relies on.
    uint32_t state = 1871;
    std::string bytes(8192, '\0');
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        // The top byte is used because the low bits of such a generator repeat after short
        // periods.
        c = static_cast<char>(state >> 24);
    }
    folder.Write("noise.plt", bytes);
    LoadSurvives("noise.plt");
    // Plotter letters and numbers in random order reach deeper into the commands.
    const std::string alphabet = "AACDEFILPRSTWUBOMGNQ0123456789,;.-+ \x03\x1b";
    // The state carries on from the first loop, so this sequence does not start again from the
    // seed.
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        // A repeated character in the alphabet is drawn more often. The bytes 0x03 and 0x1b at its
        // end are the usual label terminator and the escape that opens device control sequences.
        c = alphabet[(state >> 16) % alphabet.size()];
    }
    folder.Write("letters.plt", bytes);
    LoadSurvives("letters.plt");
}

}  // namespace
