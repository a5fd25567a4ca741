// Broken and hostile variants of the lines the one-line parsers and the
// Cadstar parser read: every run ends, and whatever section it leaves holds
// only aperture lines the program can take (valid D codes, finite numbers,
// custom names of one field).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "convert/conversion_hooks.h"
#include "convert/conversion_run.h"
#include "convert/conversion_state.h"
#include "convert/library_state.h"
#include "convert/text_input.h"
#include "platform/core/hook.h"
#include "tests/convert/convert_fixture.h"
#include "tests/platform/temp_folder.h"

namespace {

using namespace convert;

// Converts, for each listed source type, a report of well-formed lines followed by damaged copies
// of them, and checks the form of the result rather than its values. Reports supplies the good
// lines, HostileReport damages them with the help of ReplaceNumber, and the test hands the text to
// RunConversion. A run that succeeds has its section examined by ExpectSoundSection; one that
// fails must leave no output file. The conversion state is global, so it is reset and the paths
// are set again for every type.
struct TypicalLines {
    int type;
    std::vector<std::string> lines;
};

// A column-placed field, as some reports write them.
std::string AtColumn(const std::string& head, std::size_t column, const std::string& field) {
    // Columns count from 1: column 36 after an empty head means 35 blanks and then the field. The
    // resize also cuts a head that is too long, and a column of 0 would wrap to a huge size.
    std::string line = head;
    line.resize(column - 1, ' ');
    return line + field;
}

const std::vector<TypicalLines>& Reports() {
    // Built once and returned by reference, so the test can hold a reference to an entry
    // throughout its loop. The order within an entry matters where a line refers back, as "13 -
    // SAME AS 12" does to the line before it, or where a heading comes first.
    static const std::vector<TypicalLines> reports = {
        {1, {"D10 0.050 round", "D11 0.060/0.030 donut", "D13 0.080x0.040 hex"}},
        {2, {"1 0.050 ROUND 2 0.060 SQUARE 3 0.080x0.040 RECT", "5 0.1/0.08 THERMAL"}},
        {5, {"6 D15 TH 45 0.06 0.08 0.012", "8 D17 HX 0.05 / BIG HEX"}},
        {6,
         {"POSITION SIZE SHAPE USAGE ORIENT SIZE2", "30 2 BUL FLASH 90 1.5",
          "12 0.080 REC FLASH 90 0.040", "13 - SAME AS 12"}},
        {7, {"2, 0.080, 0.040, 0, 0, 0, 2"}},
        {9, {"D12 1 0.080 OD X 0.050 ID (T) w/ 0.012 X", "D14 1 0.080 x 0.040 REC"}},
        {10, {"C mils", "11 2 80 40", "15 5 100", "7 1 30"}},
        {11, {"6 D15 0 THERMAL RELIEF I.D.-0.060 O.D.-0.080 0.012 X SPOKE", "2 D11 60X40 OBLONG"}},
        {21, {" D12 1.500m x 1.000m x 0.250m RECT", " D10 0.050i x 0.050i x 0.000i ROUND"}},
        {22,
         {AtColumn("AP 14 0.080 x 0", 46, "THERM 0.060 90 0.010"),
          AtColumn("AP 13 0.080 x 0.060", 46, "THERMAL 0.012")}},
        // (A D-code table line would end the run at its first huge range.)
        {27,
         {"S4 # 4 %D20 - RO = Thermal (T) 0.080 0.060 4 x 0.012 @ 45", "2 22 SU C:\\PADS\\SHAPE1",
          "1 21 OV 0.080 0.040 oval"}},
        {28, {"12=R,0.080X0.040", "10=C,0.050"}},
        {29, {AtColumn(AtColumn("AP 14 0.080 x 0", 29, "rectangle"), 61, "0.010")}},
        {32, {"4 13 t0.080x0.060x0.012x4x45", "3 12 r0.080x0.040"}},
        {33, {" | D12 DONUT id0.030 ,od 0.070", "D10 FLASH : ROUND 0.050 0.050", " | D13 Point"}},
        {36, {" D12 0.080 X 0.040", " D13 0.050 (BLANK)"}},
        {45,
         {"D19 RELIEF 0.060 0 0 X 0.020 0.012 4", "Item : D21 round (0.050 x 0.050) 0",
          "D20 hexagon 0.050 0.050 30"}},
        {48, {"D13 1 th4x80x60x12.5x45", "D19 1 hr80x40x20", "D17 1 br80x40x10"}},
        {52, {"!  !  @  !  !  2 PAD SQUARE 0.060 0.060 11", "4 PAD POINT 0.010 N_A 13"}},
        {53, {"15 T 0.080", "12 M 0.080 0.040"}},
        {55, {"dcode14 rect0.08x0.04xr0.01 0", "dcode12 rect0.08x0.04 90"}},
        {57, {"3=th0.080x0.060s0.012-4w-45", "2=rc0.080x0.040"}},
        {58,
         {"Ap: 12 Shape: Rectangle Width: 0.080 Height: 0.040",
          AtColumn("", 36, "0.080 Hollow: 0.060 Cut Size: 0.012 Cuts: 4 Angle: 45")}},
        {59, {"3 12 thermal x x 0.080 x 0.060 s 0.012 4way 45deg"}},
        {60,
         {"TOP", "", "4 - D13* T/R:0.060 ID, 0.080 OD, 4 ARCS, 0.012",
          "1 - D10* 0.050 INCH ROUND"}},
        {61, {" D12 0.060 X 0.060 SQUARE", " D13 0.200 MOIRE"}},
        {62, {"D14 THERMAL 0.080", "D12 RECTANGLE 0.080 0.040"}},
        {63,
         {"APERTURE D13 is RECT width = 80 mils height = 40 mils radiused 10 mils",
          "APERTURE D14 is shpo20.10"}},
        {64, {"5 14 0.080 0.060/0.080/0.012-THERM-HORZ", "1 10 0.050 ROUND"}},
        {65, {".FLASH.=P,4,X,D13,.ISO.,0.060,0.080,0.012", ".LINE.=1,W,D10,0.010"}},
        {66, {" 12 1 M0.5", " 10 1 C0.050"}},
    };
    return reports;
}

// The line with its n-th number replaced by text; empty when it has fewer.
std::string ReplaceNumber(const std::string& line, int n, const std::string& text) {
    // A number starts at a digit and runs on over digits and points, so the digits of a D code
    // count too. In "D10 0.050 round", n = 0 with "-7" gives "D-7 0.050 round" and n = 1 gives
    // "D10 -7 round". A sign or a leading point is not part of the number and stays in the line.
    int seen = 0;
    for (std::size_t i = 0; i < line.size();) {
        if (!std::isdigit(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() &&
               (std::isdigit(static_cast<unsigned char>(line[end])) || line[end] == '.'))
            ++end;
        // The old value of seen is compared and then raised, so n counts from 0.
        if (seen++ == n) return line.substr(0, i) + text + line.substr(end);
        i = end;
    }
    // Empty can only mean "no such number" as long as text itself is not empty; with an empty
    // text, a line made of one number would look the same.
    return std::string();
}

// Each typical line, then its variants: numbers made extreme, the line cut
// short, and the line run on past the longest line kept.
std::string HostileReport(const TypicalLines& typical) {
    // 1e308 is close to the largest double, so scaling it up by ten overflows to infinity.
    // 4294967299 is 2^32 + 3 and becomes 3 if cut to 32 bits. 99999 lies above the highest D code
    // accepted below, 5 lies under the lowest, and "." has no digit at all.
    const char* const extremes[] = {"1e308", "4294967299", "0", "99999", "-7", ".", "5"};
    std::string report;
    for (const std::string& line : typical.lines) report += line + '\n';
    for (const std::string& line : typical.lines) {
        for (int n = 0;; ++n) {
            // This probe ends the loop once the line has no n-th number, so a line without digits,
            // such as "TOP", gets no number variants.
            if (ReplaceNumber(line, n, "0").empty()) break;
            for (const char* extreme : extremes) report += ReplaceNumber(line, n, extreme) + '\n';
        }
        // Prefixes of 1, 4, 7 and so on characters, never the whole line. An empty line gives
        // none.
        for (std::size_t cut = 1; cut < line.size(); cut += 3) report += line.substr(0, cut) + '\n';
        std::string longLine;
        while (longLine.size() < 700) longLine += line + ' ';
        // The added blank makes the text grow even for an empty line; without it that loop would
        // never end.
        report += longLine + '\n';
        // The count-and-character constructor is needed for the zero byte: a "\0" literal would
        // convert to an empty string.
        report += std::string(1, '\0') + line + '\n';
    }
    return report;
}

bool IsFiniteNumberText(const std::string& field) {
    // The words have to be ruled out first, because "-inf" and "-nan" would pass the test of the
    // first character by their minus sign.
    if (field.find("nan") != std::string::npos || field.find("inf") != std::string::npos)
        return false;
    return !field.empty() && (std::isdigit(static_cast<unsigned char>(field[0])) ||
                              field[0] == '-' || field[0] == '.');
}

// Every aperture line of a section: a D code the program accepts, a known
// shape code and numbers it can read.
void ExpectSoundSection(const std::string& section, int type) {
    std::istringstream lines(section);
    std::string line;
    int row = 0;
    while (std::getline(lines, line)) {
        // getline splits at the line feed only, so a carriage return would stay on the line and
        // keep the trailer from matching "0".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++row;
        if (row <= 3) continue;  // version, name, number format
        if (line == "0") break;  // the trailer
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) words.push_back(word);
        // The fatal form is needed before words[0] and words[1] are read. It leaves this function
        // only, so the test goes on with the next type.
        ASSERT_GE(words.size(), 3u) << type << ": " << line;
        const long dcode = std::stol(words[0]);
        EXPECT_TRUE(dcode >= 10 && dcode <= 9999) << type << ": " << line;
        const int shape = std::stoi(words[1]);
        EXPECT_TRUE(shape >= 0 && shape <= 17) << type << ": " << line;
        for (std::size_t i = 2; i < words.size(); ++i) {
            const std::string& word = words[i];
            if (shape == 14 && i == 4) continue;  // the custom name or macro path
            if (shape == 15 && i == 4) continue;  // the plating letter
            EXPECT_TRUE(IsFiniteNumberText(word)) << type << ": " << line;
        }
        // A custom line has seven words: D code, 14, a size, its number, the name and two more
        // sizes. Only word 4 is exempt from the number test, so a name containing a blank would
        // push its second part to word 5, where text that does not start like a number fails.
        if (shape == 14) {
            EXPECT_GE(words.size(), 7u) << type << ": " << line;
        }
    }
}

class HostileReportLinesTest : public converttest::ConvertFixture {};

TEST_F(HostileReportLinesTest, EveryRunEndsWithASoundSectionOrNone) {
    for (const TypicalLines& typical : Reports()) {
        SCOPED_TRACE(typical.type);
        ResetConvertModules();
        // The lowCodes hook is set after this call, so that Install cannot replace it.
        headless::Install();
        // Low D codes are refused, so that the list goes on after them.
        platform::ScopedHook lowCodes(DCodes4Thru9DialogHook,
                                      [] { return DCodes4Thru9Answer::Skip; });
        // A fresh folder for each type keeps one type's output from being taken for the next
        // one's.
        testsupport::TempFolder folder;
        const std::string listPath = folder.Write("board.rep", HostileReport(typical));
        gApertureListType = typical.type;
        gInputPath = listPath;
        gOutputPath = MakeTemporaryEnvironmentFile(folder.Path());
        gErrorPath = folder / "board.ERR";
        gKestreliteApp.optionsIn = "Map=True, Units=inches, AddLengthAndSize=True";
        gKestreliteApp.optionsOut = gKestreliteApp.optionsIn;
        // Both outcomes are acceptable, since a damaged line may end a run. What is not accepted
        // is a failed run that leaves its output file behind.
        if (RunConversion(listPath, false)) {
            ExpectSoundSection(testsupport::TempFolder::Read(gOutputPath), typical.type);
        } else {
            EXPECT_FALSE(std::filesystem::exists(gOutputPath));
        }
        // Checked after success and failure alike: whichever way a run ends, it must have closed
        // its files and cleared both handles.
        EXPECT_EQ(gInputFile, nullptr);
        EXPECT_EQ(gOutputFile, nullptr);
    }
}

}  // namespace
