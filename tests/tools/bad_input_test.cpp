// Damaged and hostile Gerber input through the batch driver built under
// AddressSanitizer and UndefinedBehaviorSanitizer: every run must end on its
// own, without a sanitizer report
// or a signal, and every text it shows must be one of the program's numbered
// messages or questions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/messages.h"
#include "tests/platform/temp_folder.h"
#include "tests/tools/run_program.h"

namespace {

using tooltest::RunProgram;
using tooltest::RunResult;

constexpr int kTimeLimitSeconds = 30;

// The text of a message line, unquoted (escapes are left as they are).
std::string MessageText(const std::string& line) {
    const std::string prefix = "message \"";
    if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1) return std::string();
    return line.substr(prefix.size(), line.size() - prefix.size() - 1);
}

// A numbered error ("Error %d: ..."), a warning, a numbered question (the
// table's text up to its first argument), one of the readers' own questions,
// or the notice of a reader that a later part of the program provides.
bool IsProgramMessage(const std::string& text) {
    if (text.rfind("Error ", 0) == 0 || text.rfind("WARNING:", 0) == 0) return true;
    if (text.find(" cannot be read by this program yet") != std::string::npos) return true;
    for (const char* own :
         {"Zero length draw detected", "Layer ", "Blanked element of D", "Message:'", "Can't "}) {
        if (text.rfind(own, 0) == 0) return true;
    }
    for (int n = 1; n <= engine::kLastErrorNumber; ++n) {
        const char* entry = engine::ErrorMessages[n];
        const std::size_t literal = std::strcspn(entry, "%");
        if (literal >= 4 && text.compare(0, literal, entry, literal) == 0) return true;
    }
    return false;
}

class BadInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (tooltest::CliAsanPath().empty())
            GTEST_SKIP() << "orbisect-cli-asan is not built (ORBISECT_ASAN_TOOLS off)";
    }

    // Loads the file with each answer (with the load options, then the
    // further steps); returns the message texts of the runs.
    std::vector<std::string> LoadSurvives(const std::string& name,
                                          const std::vector<std::string>& options = {},
                                          const std::vector<std::string>& steps = {}) {
        std::vector<std::string> all;
        for (const char* answer : {"yes", "no"}) {
            std::vector<std::string> args = {tooltest::CliAsanPath(), "--answer", answer, "load",
                                             name};
            args.insert(args.end(), options.begin(), options.end());
            args.push_back("dump");
            args.insert(args.end(), steps.begin(), steps.end());
            const RunResult r = RunProgram(
                args, folder.Path(), kTimeLimitSeconds,
                {"ASAN_OPTIONS=detect_leaks=0:exitcode=86", "UBSAN_OPTIONS=print_stacktrace=1"});
            const std::string what = name + " answered " + answer;
            EXPECT_FALSE(r.timedOut) << what << ": no end within " << kTimeLimitSeconds << " s";
            EXPECT_TRUE(r.exited) << what << ": ended by signal " << r.signal;
            EXPECT_NE(r.exitCode, 86) << what << ":\n" << r.err;
            EXPECT_EQ(r.err.find("AddressSanitizer"), std::string::npos) << what << ":\n" << r.err;
            EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << what << ":\n" << r.err;
            EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 2)
                << what << ": exit " << r.exitCode << "\n"
                << r.err;
            for (const std::string& line : r.OutLines()) {
                const std::string text = MessageText(line);
                if (line.rfind("message ", 0) != 0) continue;
                EXPECT_TRUE(IsProgramMessage(text)) << what << ": " << line;
                all.push_back(text);
            }
        }
        return all;
    }

    testsupport::TempFolder folder;
};

// A layer with most of what the reader knows: format, units, apertures, a
// macro, traces, an arc, flashes, a region and a step-and-repeat.
const std::string kRichLayer =
    "G04 layer for cutting*\n%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.010X0.005*%\n%ADD11R,0.060X0.040*%\n"
    "%ADD12O,0.080X0.040*%\n%ADD13P,0.050X6X15*%\n%AMTHERM*\n7,0,0,0.06,0.04,0.01,45*%\n%"
    "ADD20THERM*%\n"
    "%AMBOX*\n21,1,$1,$2,0,0,$3*\n1,0,$1/2,0,0*%\n%ADD21BOX,0.05X0.03X30*%\n"
    "G01*\nD10*\nX0Y0D02*\nX10000D01*\nY5000D01*\nG75*\nG02X15000Y10000I5000J0D01*\nG01*\n"
    "D11*\nX5000Y15000D03*\nD20*\nX8000Y15000D03*\nD21*\nX9000Y9000D03*\n"
    "G36*\nX2000Y20000D02*\nX12000Y20000D01*\nX12000Y26000D01*\nX2000Y26000D01*\nX2000Y20000D01*"
    "\nG37*\n"
    "%SRX3Y2I0.5J0.5*%\nD13*\nX1000Y1000D03*\n%SR*%\n%LPC*%\nD12*\nX3000Y3000D03*\n%LPD*%\nM02*\n";

TEST_F(BadInputTest, TruncatedFilesEndWithoutFault) {
    const std::size_t step = kRichLayer.size() / 40 + 1;
    for (std::size_t cut = 1; cut < kRichLayer.size(); cut += step) {
        folder.Write("cut.gbr", kRichLayer.substr(0, cut));
        LoadSurvives("cut.gbr");
    }
}

TEST_F(BadInputTest, BinaryFilesGiveNumberedMessages) {
    uint32_t state = 4815;
    for (int file = 0; file < 3; ++file) {
        std::string bytes(16384, '\0');
        for (char& c : bytes) {
            state = state * 1664525u + 1013904223u;
            c = static_cast<char>(state >> 24);
        }
        // A ';' hands the file to the HPGL reader: the later files have none,
        // so that the Gerber reader sees all of their noise.
        if (file > 0) std::replace(bytes.begin(), bytes.end(), ';', ':');
        if (file == 2) bytes.insert(0, "%FSLAX24Y24*%\n");  // a good start, then noise
        folder.Write("noise.bin", bytes);
        EXPECT_FALSE(LoadSurvives("noise.bin").empty()) << "file " << file;
    }
}

TEST_F(BadInputTest, IncludesThatComeBackToThemselvesAreRefused) {
    folder.Write("self.gbr", "%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%%IFself.gbr*%D10*X0Y0D03*M02*");
    EXPECT_FALSE(LoadSurvives("self.gbr").empty());
    folder.Write("a.gbr", "%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%%IFb.gbr*%D10*X0Y0D03*M02*");
    folder.Write("b.gbr", "%IFa.gbr*%X100Y100D03*");
    EXPECT_FALSE(LoadSurvives("a.gbr").empty());
    folder.Write("folder.gbr", "%FSLAX24Y24*%%IF.*%M02*");
    EXPECT_FALSE(LoadSurvives("folder.gbr").empty());
}

TEST_F(BadInputTest, NumbersOfTenThousandDigitsAreRefused) {
    const std::string digits(10000, '9');
    const std::string head = "%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*";
    struct Case {
        std::string text;
        bool numbered;  // the number cannot be a value of the file: a message must come
    };
    const std::vector<Case> cases = {
        {head + "X" + digits + "Y0D03*M02*", true},
        {head + "X0." + digits + "Y0D03*M02*", false},  // 0.999... inch is a fair coordinate
        {head + "D" + digits + "*M02*", true},
        {head + "G" + digits + "*M02*", true},
        {"%FSLAX24Y24*%%MOIN*%%ADD11C," + digits + "*%D11*X0Y0D03*M02*", true},
        {"%FSLAX" + digits + "Y24*%M02*", false},
        {"%FSLAX24Y24*%%MOIN*%%AMBIG*1,1," + digits + ",0,0*%%ADD12BIG*%D12*X0Y0D03*M02*", true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        folder.Write("big.gbr", cases[i].text);
        const std::vector<std::string> messages = LoadSurvives("big.gbr");
        if (cases[i].numbered) {
            EXPECT_FALSE(messages.empty()) << "case " << i;
        }
    }
}

TEST_F(BadInputTest, SmallFilesThatAskForHugeWorkEndWithoutFault) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> options;
    };
    std::string idle;
    for (int i = 0; i < 2000; ++i) idle += "G90\n";
    const Case cases[] = {
        // A coordinate of 18 digits.
        {"far.ipc",
         "317A                U1   -1     D0040PA00X+999999999999999999Y-999999999999999999\n999\n",
         {"--kind", "ipc"}},
        // A hole ring touching itself at its first vertex, filled.
        {"twist.plt", "IN;PM0;PD0,6,0,0,0,1;PU0,0;PR-7,0;PD1,0;CI12;PM2;FP;", {"--kind", "hpgl"}},
        // Hatches a unit apart over tall figures.
        {"hatch.plt",
         "IN;SP1;FT3,1,45;PU0,-300000;RA40,300000;RA80,300000;RA120,300000;",
         {"--kind", "hpgl"}},
        // Replays of a pattern and a subroutine of many idle lines.
        {"pattern.drl", "M25\nX0Y0\n" + idle + "M01\nR9999M02X1\nM08\n", {"--kind", "drill"}},
        {"copies.drl",
         "%%3000\nT1\nM31\nX0Y0\n" + idle + "M50W99999X1Y0\nM30\n$\n",
         {"--kind", "drill", "--option", "gDrillDialect=sieb-meyer"}},
    };
    for (const Case& c : cases) {
        folder.Write(c.name, c.text);
        LoadSurvives(c.name, c.options);
    }
    // 4000 x 4000 copies of a pad, painted and written.
    folder.Write("panel.gbr",
                 "%FSLAX24Y24*%%MOIN*%%ADD11C,0.001*%%SRX4000Y4000I0.001J0.001*%D11*X0Y0D03*"
                 "X5Y5D03*%SR*%M02*");
    LoadSurvives("panel.gbr", {},
                 {"render", "panel.png", "--size", "400x300", "--fit", "write-gerber",
                  "panel-out.gbr", "--extended"});
}

}  // namespace
