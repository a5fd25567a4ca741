// Bad drill input ends with a numbered error or a question, never a crash or
// a hang: every prefix of files that use each construct, bytes of no meaning,
// huge counts and unknown commands, in each dialect.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/formats/drill/drill_fixture.h"

namespace {

using namespace drilltest;

const char kExcellonFile[] =
    "INCH,TZ\nM48\nBLKD,ON\nMETRIC,LZ,000.000\nM72\nICI,OFF\nZ,X10Y10\nT1C0.035\nT2F00S00C0.8\n%"
    "\nG90\nT1\n"
    "X1Y1\n/"
    "X2Y2\nX0Y0G85X100Y0\nX100Y100G84X0.5\nR3X10Y0\nX10Y10R2\nM25\nX5Y5\nM01\nR2M02X100M21\nM08\n"
    "G82X100Y300\nX0Y0\nX300Y700\nM97,A1\nX10Y10\nM98,B\nG92X5Y5\nM47,text\nT2\nX.5Y-.5\nM30\n";
const char kSiebMeyerFile[] =
    "%%3000\nT1\nX1000Y1000\nM31\nX10Y10\nM31\nX5Y5\nM50X0Y0\nM30\nM50V2X0Y0\nM60W3X100Y100\nM30\n"
    "V2W4X500Y0\nV1W3X0Y900\n$\nT1\nD80\n";
const char kWesselFile[] = "M20 1\nM01X1000Y2000\nM03\nM20 2\nM01Y10\n";

class DrillBadInputTest : public DrillTest {
  protected:
    // Loads the text; the read ends one way or another and any error box is a numbered one.
    void LoadAndCheck(const std::string& text, const std::string& what) {
        LoadDrill(text);
        for (const std::string& box : shell->Texts(testsupport::TextKind::ErrorBox)) {
            EXPECT_EQ(box.rfind("Error ", 0), 0u) << what << ": " << box;
        }
        ResetFormatsModules();
        ResetDrillReaderState();
        shell->ClearRecord();
    }
    void LoadEveryPrefix(const std::string& file, uint8_t dialect) {
        for (std::size_t n = 0; n <= file.size(); ++n) {
            UseDialect(dialect);
            LoadAndCheck(file.substr(0, n), "prefix " + std::to_string(n));
        }
    }
};

TEST_F(DrillBadInputTest, EveryPrefixOfAnExcellonFileReadsToAnEnd) {
    LoadEveryPrefix(kExcellonFile, kExcellonDialect);
}

TEST_F(DrillBadInputTest, EveryPrefixOfASiebMeyerFileReadsToAnEnd) {
    LoadEveryPrefix(kSiebMeyerFile, kSiebMeyerDialect);
}

TEST_F(DrillBadInputTest, EveryPrefixOfAWesselFileReadsToAnEnd) {
    LoadEveryPrefix(kWesselFile, kWesselDialect);
}

TEST_F(DrillBadInputTest, BytesOfNoMeaningReadToAnEndInEachDialect) {
    uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<char>((state >> 16) & 0xFF);
    };
    const std::string alphabet = "XYTGMRNCVW%$/;,.-+0123456789 \n\r()";
    for (int run = 0; run < 60; ++run) {
        std::string text;
        for (int i = 0; i < 400; ++i) {
            const char c = next();
            text.push_back((c & 1) ? alphabet[static_cast<unsigned char>(c) % alphabet.size()] : c);
        }
        UseDialect(static_cast<uint8_t>(run % 3));
        LoadAndCheck(text, "run " + std::to_string(run));
    }
}

TEST_F(DrillBadInputTest, HugeCountsAreBoundedOrRefused) {
    struct Case {
        const char* text;
        std::size_t holes;
    };
    const Case cases[] = {
        // Four digits of a repeat count are read and further digits skipped: 9999 at most.
        {"X0Y0\nR99999999X1Y0\n", 10000},
        {"M25\nX0Y0\nM01\nR99999999M02X1\nM08\n", 9999},
        // A footprint row of ten million holes is refused; one of twenty thousand is drilled.
        {"G82X1Y300\nX0Y0\nX300Y9999999\n", 0},
        {"G82X1Y300\nX-9999Y-9999\nX9999Y9999\n", 39998},
        // A tool number of many digits: three are read, and 999 is refused.
        {"T99999999999\nX0Y0\n", 1},
        // Canned text of any length: 80 characters of 20 dots.
        {"M97,"
         "88888888888888888888888888888888888888888888888888888888888888888888888888888888888888888"
         "888\n",
         1600},
    };
    for (const Case& c : cases) {
        UseDrillFormat(kLeadingZerosOmitted | kAbsoluteFormat, 2, 4);
        EXPECT_TRUE(LoadDrill(c.text)) << c.text << shell->Transcript();
        EXPECT_EQ(Contents(1).pads.size(), c.holes) << c.text;
        EXPECT_EQ(shell->Count(testsupport::TextKind::ErrorBox), 0)
            << c.text << shell->Transcript();
        ResetFormatsModules();
        ResetDrillReaderState();
        shell->ClearRecord();
    }
}

TEST_F(DrillBadInputTest, ReplaysThatWouldPassTheHoleBudgetEndWithError84BeforeReplaying) {
    struct Case {
        uint8_t dialect;
        const char* text;
        const char* error;
        std::size_t holes;  // what was drilled before the replays were refused
    };
    const Case cases[] = {
        // A pattern of 500 holes replayed 9999 times.
        {kExcellonDialect, "M25\nX0Y0\nR499X1Y0\nM01\nR9999M02X1000\nM08\n",
         "Error 84: Maximum nesting exceeded at line 5", 500},
        // A subroutine of a hole and a 100-hole row over it copied 50000 times.
        {kSiebMeyerDialect, "%%3000\nT1\nM31\nX0Y0\nV2W100X9900Y0\nM50W50000X0Y100\nM30\n$\n",
         "Error 84: Maximum nesting exceeded at line 7", 101},
    };
    for (const Case& c : cases) {
        UseDialect(c.dialect);
        UseDrillFormat(kLeadingZerosOmitted | kAbsoluteFormat, 2, 4);
        EXPECT_FALSE(LoadDrill(c.text)) << c.text;
        EXPECT_EQ(shell->LastErrorBox(), c.error) << c.text;
        EXPECT_EQ(Contents(1).pads.size(), c.holes) << c.text;
        ResetFormatsModules();
        ResetDrillReaderState();
        shell->ClearRecord();
    }
}

TEST_F(DrillBadInputTest, ReplaysThatWouldReadTooMuchAgainEndWithError84BeforeReplaying) {
    // A pattern of one hole and 2000 lines that drill nothing replayed 9999
    // times (after its first pass), and a subroutine of them copied 99999
    // times (the first copy included); then few lines but long ones: a
    // pattern with two lines of 2990 spaces, a subroutine with one.
    std::string lines;
    for (int i = 0; i < 2000; ++i) lines += "G90\n";
    const std::string spaces(2990, ' ');
    struct Case {
        uint8_t dialect;
        std::string text;
        const char* error;
        std::size_t holes;
    };
    const Case cases[] = {
        {kExcellonDialect, "M25\nX0Y0\n" + lines + "M01\nR9999M02X1\nM08\n",
         "Error 84: Maximum nesting exceeded at line 2004", 1},
        {kSiebMeyerDialect, "%%3000\nT1\nM31\nX0Y0\n" + lines + "M50W99999X1Y0\nM30\n$\n",
         "Error 84: Maximum nesting exceeded at line 2005", 0},
        {kExcellonDialect, "M25\nX0Y0\n" + spaces + "\n" + spaces + "\nM01\nR9999M02X1\nM08\n",
         "Error 84: Maximum nesting exceeded at line 6", 1},
        {kSiebMeyerDialect, "%%3000\nT1\nM31\nX0Y0\n" + spaces + "\nM50W20000X1Y0\nM30\n$\n",
         "Error 84: Maximum nesting exceeded at line 6", 0},
    };
    for (const Case& c : cases) {
        UseDialect(c.dialect);
        UseDrillFormat(kLeadingZerosOmitted | kAbsoluteFormat, 2, 4);
        EXPECT_FALSE(LoadDrill(c.text));
        EXPECT_EQ(shell->LastErrorBox(), c.error) << c.text.substr(0, 80);
        EXPECT_EQ(Contents(1).pads.size(), c.holes) << shell->Transcript();
        ResetFormatsModules();
        ResetDrillReaderState();
        shell->ClearRecord();
    }
}

TEST_F(DrillBadInputTest, ALongFaultyLineReadAgainInEveryCopyIsAskedAboutOnce) {
    // The inner subroutine's line of 2990 unknown characters is read with its
    // warnings on in each of 2000 copies of the outer one.
    UseDialect(kSiebMeyerDialect);
    UseDrillFormat(kLeadingZerosOmitted | kAbsoluteFormat, 2, 4);
    const std::string faulty(2990, 'Z');
    EXPECT_TRUE(
        LoadDrill("%%3000\nT1\nM31\nM31\nX0Y0\n" + faulty + "\nM30\nM50W2000X0Y1999\nM30\n$\n"));
    EXPECT_EQ(shell->Count(testsupport::TextKind::Question), 1) << shell->Transcript();
    EXPECT_EQ(shell->Count(testsupport::TextKind::ErrorBox), 0) << shell->Transcript();
    EXPECT_EQ(Contents(1).pads.size(), 2000u);
}

TEST_F(DrillBadInputTest, AProgramLineThatStartsLikeAHeaderKeywordIsReadOnce) {
    UseDrillFormat(kLeadingZerosOmitted | kAbsoluteFormat, 2, 4);
    // The first line ends the unclosed header and is read as the program's,
    // once: a hole at Y0 and one at X1Y1.
    LoadDrill("XpY0\nX1Y1\n");
    EXPECT_EQ(Contents(1).pads.size(), 2u) << shell->Transcript();
}

TEST_F(DrillBadInputTest, DecliningAQuestionAboutAnUnknownCommandEndsWithItsError) {
    UseDrillFormat(kLeadingZerosOmitted | kAbsoluteFormat, 2, 4);
    shell->AnswerNext(false);
    EXPECT_FALSE(LoadDrill("X0Y0\nM99\nX1000Y0\n"));
    EXPECT_EQ(shell->LastErrorBox(), "Error 37: Line 2: M99?");
    EXPECT_EQ(Contents(1).pads.size(), 1u);
}

TEST_F(DrillBadInputTest, AnEmptyFileAndAFileOfEmptyLinesLoadNothing) {
    EXPECT_TRUE(LoadDrill(""));
    EXPECT_TRUE(LoadDrill("\n\r\n\n", "empty.drl"));
    EXPECT_EQ(Contents(1).Count(), 0u);
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
}

}  // namespace
