// Reports whose parsers read them whole, converted end to end: the
// environment section, the ".ERR" file and the counters of each case.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "convert/conversion_run.h"
#include "convert/conversion_state.h"
#include "convert/library_state.h"
#include "convert/parser_machinery.h"
#include "convert/source_types.h"
#include "convert/text_input.h"
#include "convert/units_keywords.h"
#include "platform/headless/headless_backend.h"
#include "tests/convert/convert_fixture.h"
#include "tests/convert/parser_golden.h"

namespace {

using namespace convert;

using convertgolden::Crlf;

// Closes the expected section of each golden case, after its aperture lines. It is written with
// bare \n because the test passes the whole joined text through Crlf before comparing.
const char* const kTrailer = "0\n0\n18688 20736 20224\n1.0 1.0 0.0005\n0 0\n]\n";

// What one conversion left behind, copied out of the two result files and the global counters, so
// that it still holds after the next Convert has reset and overwritten them.
struct Outcome {
    bool converted = false;
    std::string section;
    std::string errors;
    int recognized = 0;
    int unrecognized = 0;
};

class WholeReportParsersTest : public converttest::ConvertFixture {
  protected:
    // Runs one conversion from a fresh state and gathers its results. The report, the output path
    // and the error path reach the converter through globals, so they have to be set before
    // RunConversion; the same options text is given as input and output options.
    Outcome Convert(int type, const std::string& report, const std::string& options) {
        // Comes first because tests call Convert in a loop: the counters read at the end are
        // globals and would otherwise carry over from the previous report.
        ResetConvertModules();
        listPath = folder.Write("board.rep", report);
        gApertureListType = type;
        gInputPath = listPath;
        gOutputPath = MakeTemporaryEnvironmentFile(folder.Path());
        gErrorPath = folder / "board.ERR";
        gKestreliteApp.optionsIn = options;
        gKestreliteApp.optionsOut = options;
        Outcome outcome;
        outcome.converted = RunConversion(listPath, false);
        // Both files are read only after RunConversion has returned. For a refused report there is
        // no output file at this point, so such a test looks at converted and at the path, not at
        // section.
        outcome.section = testsupport::TempFolder::Read(gOutputPath);
        outcome.errors = testsupport::TempFolder::Read(gErrorPath);
        outcome.recognized = gRecognizedCount;
        outcome.unrecognized = gUnrecognizedCount;
        return outcome;
    }
    // The ".ERR" entry of an error at a line.
    std::string ErrorEntry(const std::string& body) const {
        return "\nError number " + body + "\nin " + listPath + ".\n";
    }

    // One folder serves all the conversions of a test; the report and the error file have fixed
    // names in it, so each Convert replaces those of the one before.
    testsupport::TempFolder folder;
    // Set by Convert and empty until then. Expected messages and error entries are built from it,
    // so they can be put together only after the conversion.
    std::string listPath;
};

// Each case: the report's type and text in; the section's format line and
// aperture lines, the ".ERR" text ("@" for the list's path) and the counters
// out. The units are answered "inch" and unknown shapes mapped to customs.
struct GoldenCase {
    // Printed when a check fails, since all the cases run inside one test.
    const char* name;
    int type;
    const char* report;
    // The third line of the section, directly after the version line and the file name.
    const char* format;
    // One line for each D code, in the order the report defines them and not sorted: a report line
    // with 15 before 14 gives 15 first. Mapped shapes get a running number and a name made from
    // the report's own text, as in "20 14 0.1 2 <NONE-0X0>" for the second custom of its case. A D
    // code below 10, such as the D3 of the first case, gets no line.
    const char* apertures;
    // Entries in report order, each with the line number counted from 1. An empty text means that
    // nothing may be reported.
    const char* errors;
    // Counts definitions with a known shape, not report lines: the first case has three (D10, D11,
    // D12) although D12 stands there three times.
    int recognized;
    int unrecognized;
};

// Some values are derived. Tools are numbered from the larger of 500 and the highest D code: after
// D612, tools 1 and 2 become 613 and 614, but after D10 alone tool 1 becomes 501. A thermal given
// only as 0.060 gets an inner diameter of 0.048, which is 80 percent, and a gap of 0.008. A drill
// of 0.9mm is written in inches, 0.9 / 25.4 = 0.035433. Of two differing definitions the first
// stays: D12 keeps 0.08 and the later 90H gives error 17. The dry run test reuses this table for
// its counters.
const GoldenCase kGoldenCases[] = {
    {"a D code defined twice is written once", 72,
     "<<<<<<<< APERTURES 1 = 1 MILS >>>>>>>>>>>>>>>>\n"
     "D10 50H 50V Round\n"
     "D11 60H 60V Square\n"
     "D12 80H 40V Rect\n"
     "D12 80H 40V Rect\n"
     "D12 90H 40V Rect\n"
     "D13 30H 20V Star\n"
     "D13 30H 20V Star\n"
     "D3 30H 30V Round\n",
     "2 3 11",
     "10 0 0.05 0\n"
     "11 1 0.06 0\n"
     "12 2 0.08 0.04\n"
     "13 14 0.1 1 <Star-30X20> 0.1 0.1 \n",
     "\n"
     "Error number 17:\n"
     "Dcode 12 assigned different values, line 6.in @.\n"
     "\n"
     "Error number 4:\n"
     "Unrecognized shape line 7\n"
     "D13 30H 20V Star\n"
     "in @.\n"
     "\n"
     "Error number 4:\n"
     "Unrecognized shape line 8\n"
     "D13 30H 20V Star\n"
     "in @.\n",
     3, 1},
    {"CBDS table of two columns in trailing-zero 2.4 format", 8,
     "*%FSTAX24Y24*%\n"
     "G70*\n"
     "G4   APT  DC  SHAPE     X-SIZE  Y-SIZE   APT  DC  SHAPE     X-SIZE  Y-SIZE\n"
     "G4APT 1    10 CIR   0125    0000          2    11 P-SQU 0250    0250\n"
     "G4APT 3    12 REC   0300    0150          4    13 EMP   0100    0100\n"
     "G4APT 5    14 TAR   0500    0000          6    15 DON   0600    0300\n"
     "G4APT 7    16 ISO   0500    0000          8    17 HEX   0400    0000\n"
     "G4APT 9    3  CIR   0100    0000\n"
     "G4APT------\n"
     "G4APT 1   18  CIR  0100 0000\n"
     "X0Y0D02*\n"
     "M02*\n",
     "2 4 10",
     "10 0 1.25 0\n"
     "11 1 2.5 0\n"
     "12 2 3 1.5\n"
     "14 6 5 6\n"
     "15 0 6 3\n"
     "16 5 5 0.5 4 4 45\n"
     "17 14 0.1 1 <HEX-4X0> 0.1 0.1 \n",
     "\n"
     "Error number 4:\n"
     "Unrecognized shape line 7\n"
     "G4APT 7    16 ISO   0500    0000          8    17 HEX   0400    0000\n"
     "in @.\n"
     "\n"
     "Error number 16:\n"
     "Invalid dcode number : 3. Line 8:\n"
     "G4APT 9    3  CIR   0100    0000\n"
     "in @.\n",
     6, 1},
    {"Hadco summarized listing", 20,
     ".asp Summarized and combined aperture listing for board\n"
     "  DCODE   SHAPE   SIZE-X  SIZE-Y  COUNT\n"
     "  -----   -----   ------  ------  -----\n"
     "  skipped line\n"
     "10        ci      0.050           12\n"
     "11        rc      0.060   0.030   4\n"
     "12        oc      0.070           1\n"
     "0         ci      0.010           1\n"
     "notes\n",
     "2 3 11",
     "10 0 0.05 0\n"
     "11 2 0.06 0.03\n"
     "12 14 0.1 1 <oc-0.07X0> 0.1 0.1 \n",
     "\n"
     "Error number 4:\n"
     "Unrecognized shape line 7\n"
     "12        oc      0.070           1\n"
     "in @.\n",
     2, 1},
    {"Telesis flashes defined ahead of the wheel", 51,
     "(FLASH-TR1=TR 0.040 0.060 0.010)\n"
     "(FLASH-TR2=TR 0.040 0.060 0)\n"
     "(FLASH-MO=MOIRE)\n"
     "(FLASH-BL=BLANK)\n"
     "(FLASH-ODD=STAR 5)\n"
     "WHEEL\n"
     "  CIRC=0.050 D10\n"
     "  SQUA=0.060 D11\n"
     "  RECT=0.080X0.040 D12\n"
     "  OBLO=0.100X0.050 D13\n"
     "  LINE=0.008 D14\n"
     "  FLASH=TR1 D15\n"
     "  FLASH=TR2 D16\n"
     "  FLASH=MO D17\n"
     "  FLASH=BL D18\n"
     "  FLASH=ODD D19\n"
     "  FLASH=NONE D20\n"
     "  HEXA=0.030 D21\n",
     "2 3 11",
     "10 0 0.05 0\n"
     "11 1 0.06 0\n"
     "12 2 0.08 0.04\n"
     "13 3 0.1 0.05\n"
     "14 0 0.008 0\n"
     "15 5 0.06 0.01 0.04 4 45\n"
     "16 5 0.06 0.008 0.04 4 45\n"
     "17 6 0.1 6\n"
     "18 9 0 0\n"
     "19 14 0.1 1 <ODD-0X0> 0.1 0.1 \n"
     "20 14 0.1 2 <NONE-0X0> 0.1 0.1 \n"
     "21 14 0.1 3 <HEXA-0.03X0> 0.1 0.1 \n",
     "\n"
     "Error number 4:\n"
     "Unrecognized shape line 16\n"
     "  FLASH=ODD D19\n"
     "in @.\n"
     "\n"
     "Error number 4:\n"
     "Unrecognized shape line 17\n"
     "  FLASH=NONE D20\n"
     "in @.\n"
     "\n"
     "Error number 4:\n"
     "Unrecognized shape line 18\n"
     "  HEXA=0.030 D21\n"
     "in @.\n",
     9, 3},
    {"Ulti drill and D-code tables", 54,
     "Ulti report\n"
     "Tool  Diam     Holes\n"
     " 1  0.035in  24\n"
     " 2  0.9mm   12\n"
     "end of tools\n"
     "D-code inch\n"
     " code  size\n"
     " ----  ----\n"
     " D10 0.050 ( 12 )\n"
     " D11 0.060 ( 0 )\n"
     " D12 0.070 ( 3 )\n"
     "done\n",
     "2 3 11",
     "501 15 0.035 1 0\n"
     "502 15 0.035433 2 0\n"
     "10 0 0.05 0\n"
     "12 0 0.07 0\n",
     "", 4, 0},
    {"tools numbered after the largest D code", 78,
     "FORMAT 2.4\n"
     "1 D10 RO   F 0.050\n"
     "2 D11 SQ   F 0.060\n"
     "3 D12 TA   F 0.300\n"
     "4 D13 TH   F 0.080X0.050X0.015X90\n"
     "5 D14 TH   F 0.060\n"
     "6 D612 XX  F 0.040\n"
     " 1 0.035 YES\n"
     " 2 0.040 NO\n"
     " 3 0.050 MAYBE\n",
     "2 3 11",
     "10 0 0.05 0\n"
     "11 1 0.06 0\n"
     "12 6 0.3 6\n"
     "13 5 0.08 0.015 0.05 4 90\n"
     "14 5 0.06 0.008 0.048 4 45\n"
     "612 14 0.1 1 <XX-0.04X0> 0.1 0.1 \n"
     "613 15 0.035 1 Y\n"
     "614 15 0.04 2 N\n",
     "\n"
     "Error number 4:\n"
     "Unrecognized shape line 7\n"
     "6 D612 XX  F 0.040\n"
     "in @.\n",
     7, 1},
    {"tools from D501 below 500", 78,
     "1 D10 RO   F 0.050\n"
     " 1 0.035 YES\n",
     "2 3 11",
     "10 0 0.05 0\n"
     "501 15 0.035 1 Y\n",
     "", 2, 0},
    {"three definitions a line from columns 0, 23 and 46", 79,
     "D10 0.050 ROUND        D11 0.060 SQUARE       D12 0.080 x 0.040 RECT\n"
     "D13 0.010 TRACE        D14 0.070/0.030 (DONUT)D15 (See note)\n"
     "D16 0.020 STAR\n",
     "2 3 11",
     "10 0 0.05 0\n"
     "11 1 0.06 0\n"
     "12 2 0.08 0.04\n"
     "13 0 0.01 0\n"
     "14 0 0.07 0.03\n"
     "16 14 0.1 1 <STAR-0.02X0> 0.1 0.1 \n",
     "\n"
     "Error number 4:\n"
     "Unrecognized shape line 3\n"
     "D16 0.020 STAR\n"
     "in @.\n",
     5, 1},
    {"definitions at the heading's columns", 92,
     "FORMAT- ABS - ABSOLUTE - 2.4 - LEADING\n"
     " DCODE  SIZE            DCODE  SIZE\n"
     " 10 R0.050              11 S0.060\n"
     " 12 L0.008              13 T0.040\n"
     " 15 R0.070              14 R0.080 THERMAL X 0.010\n"
     " 16 R0.060              17 T0 THERMAL X 0.01\n",
     "2 4 11",
     "10 0 0.05 0\n"
     "11 1 0.06 0\n"
     "12 0 0.008 0\n"
     "13 14 0.1 1 <T0.040> 0.1 0.1 \n"
     "15 0 0.07 0\n"
     "14 5 0.08 0.01 0.06 4 45\n"
     "16 0 0.06 0\n",
     "\n"
     "Error number 4:\n"
     "Unrecognized shape line 4\n"
     " 12 L0.008              13 T0.040\n"
     "in @.\n"
     "\n"
     "Error number 5:\n"
     "Syntax error line 6.\n"
     " 16 R0.060              17 T0 THERMAL X 0.01\n"
     "in @.\n"
     "\n"
     "Error number 4:\n"
     "Unrecognized shape line 6\n"
     " 16 R0.060              17 T0 THERMAL X 0.01\n"
     "in @.\n",
     6, 2},
    {"thermal and target definitions ahead of the list", 94,
     " TR1 =0.040x0.060x0.010/45\n"
     " TGT1 =0.300\n"
     " 1 CIRC 0.050 0 D10\n"
     " 2 RECT 0.080 x 0.040 90 D11\n"
     " 3 OBLO 0.100 x 0.050 0 D12\n"
     " 4 SQUA 0.060 0 D13\n"
     " 5 STAR 0.030 45 D14\n"
     " 6 TR1 ( ) 0 D15\n"
     " 7 TGT1 ( ) 0 D16\n"
     " 8 TR9 ( ) 90 D17\n",
     "2 3 11",
     "10 0 0.05 0\n"
     "11 2 0.04 0.08\n"
     "12 3 0.1 0.05\n"
     "13 1 0.06 0\n"
     "14 14 0.1 1 <STAR-0.03X0R45> 0.1 0.1 \n"
     "15 5 0.06 0.01 0.04 4 45\n"
     "16 6 0.3 6\n"
     "17 14 0.1 2 <TR9-0X0R90> 0.1 0.1 \n",
     "\n"
     "Error number 4:\n"
     "Unrecognized shape line 7\n"
     " 5 STAR 0.030 45 D14\n"
     "in @.\n"
     "\n"
     "Error number 4:\n"
     "Unrecognized shape line 10\n"
     " 8 TR9 ( ) 90 D17\n"
     "in @.\n",
     6, 2},
    {"the shape set by a heading", 105,
     "0.050 0.050 10\n"
     "Squre:X      Y  ap#                Total\n"
     "0.060 0.060 11\n"
     "Hexag:X      Y  ap#                Total\n"
     "0.070 0.070 12\n"
     "0.070 0.070 2\n",
     "2 3 11",
     "10 0 0.05 0\n"
     "11 1 0.06 0\n"
     "12 14 0.1 1 <Hexag:X-0.07X0.07> 0.1 0.1 \n",
     "\n"
     "Error number 4:\n"
     "Unrecognized shape line 5\n"
     "0.070 0.070 12\n"
     "in @.\n"
     "\n"
     "Error number 16:\n"
     "Invalid dcode number : 2. Line 6:\n"
     "0.070 0.070 2\n"
     "in @.\n",
     2, 1},
};

// Compares both files as whole texts, so that an extra, missing or reordered line fails as well as
// a wrong value.
TEST_F(WholeReportParsersTest, EachReportBecomesItsExactSectionAndErrorFile) {
    for (const GoldenCase& c : kGoldenCases) {
        const Outcome outcome = Convert(c.type, c.report, "Units=inch, Map=True");
        EXPECT_TRUE(outcome.converted) << c.name;
        // The version line and the file name are the same for all cases; only the format line and
        // the apertures come from the table.
        EXPECT_EQ(outcome.section,
                  Crlf(std::string("[<4\nin.pho\n") + c.format + "\n" + c.apertures + kTrailer))
            << c.name;
        std::string errors = c.errors;
        // Puts the list's path in for each "@". The search starts again from the beginning after
        // each replacement, so it ends only if the path itself has no "@" in it.
        for (std::size_t at = errors.find('@'); at != std::string::npos; at = errors.find('@'))
            errors.replace(at, 1, listPath);
        // The path is filled in before Crlf is applied, so the expected text gets its line ends in
        // one go, like the section above.
        EXPECT_EQ(outcome.errors, Crlf(errors)) << c.name;
        EXPECT_EQ(outcome.recognized, c.recognized) << c.name;
        EXPECT_EQ(outcome.unrecognized, c.unrecognized) << c.name;
    }
}

// Input that is already a section must pass through unchanged, so the text has its \r\n written
// out and is compared without Crlf.
TEST_F(WholeReportParsersTest, AnEnvironmentFileIsCopiedByteForByte) {
    const std::string environment =
        "[<4\r\nboard.pho\r\n2 3 11\r\n10 0 0.05 0\r\n\r\n0\r\n0\r\n18688 20736 "
        "20224\r\n1.0 1.0 0.0005\r\n0 0\r\n]\r\n";
    const Outcome outcome = Convert(kTypeQuorvinEnvironment, environment, "");
    EXPECT_TRUE(outcome.converted);
    EXPECT_EQ(outcome.section, environment);
    // For this type the counter goes up by one for each line, the blank one included: the text has
    // 11 lines but only one aperture.
    EXPECT_EQ(outcome.recognized, 11);
    EXPECT_TRUE(Shown().empty());
}

// Three ways to miss the version line: another version number, a different bracketed heading, and
// a text that ends right after the "[<" with neither number nor line end.
TEST_F(WholeReportParsersTest, AFileWithoutAnEnvironmentVersionLineConvertsNothing) {
    for (const char* text : {"[<5\nboard.pho\n2 3 11\n]\n", "[Layers]\ntop\n", "[<"}) {
        const Outcome outcome = Convert(kTypeQuorvinEnvironment, text, "");
        EXPECT_FALSE(outcome.converted) << text;
        // A refused file must not leave an empty or partial section at the output path.
        EXPECT_FALSE(std::filesystem::exists(gOutputPath)) << text;
        // The whole list is compared, so exactly one message may appear, and it names the file.
        EXPECT_EQ(Shown(),
                  (std::vector<std::string>{listPath + " is NOT a Quorvin Environment file."}))
            << text;
        // Drops this round's message, since the check above expects a single one for each text.
        headless::GetRecord().Clear();
    }
}

// Reads the same digits under both rules of zero omission; only the header lines put before the
// table differ.
TEST_F(WholeReportParsersTest, CBDSNumbersFollowTheListsZeroOmission) {
    // The sizes are chosen so that the rules disagree: 125 and 0125 are the same number when
    // leading zeros are omitted, but differ by a factor of ten when trailing ones are.
    const std::string table =
        "G4   APT  DC  SHAPE     X-SIZE  Y-SIZE\n"
        "G4APT 1    10 CIR   125     0\n"
        "G4APT 2    11 REC   0125    05\n"
        "G4---------\n";
    const Outcome leading = Convert(kTypeCBDS, "*%FSLAX24Y24*%\nG70*\n" + table, "");
    // With leading zeros omitted the last four digits are the decimals, so 125 and 0125 both give
    // 0.0125 and 05 gives 0.0005.
    EXPECT_NE(leading.section.find(Crlf("10 0 0.0125 0\n11 2 0.0125 0.0005\n")), std::string::npos)
        << leading.section;
    // Trailing zeros omitted: the digits fill the integer places first (125
    // is 12.5 mm), and millimetres are written as centimetres.
    const Outcome trailing = Convert(kTypeCBDS, "*%FSTAX24Y24*%\nG71*\n" + table, "");
    // 0125 fills up to 01.25 mm and is written as 0.125; 05 fills up to 5 mm and is written as
    // 0.5. The format line is part of the searched text, so it must stand directly before the
    // first aperture.
    EXPECT_NE(trailing.section.find(Crlf("2 4 14\n10 0 1.25 0\n11 2 0.125 0.5\n")),
              std::string::npos)
        << trailing.section;
    EXPECT_EQ(gUnitsIndex, 6);
}

// Runs the golden reports through the parsers alone and expects the same counters as the full
// conversion.
TEST_F(WholeReportParsersTest, ADryRunCountsWithoutWritingOrAsking) {
    for (const GoldenCase& c : kGoldenCases) {
        ResetConvertModules();
        const std::string path = folder.Write("dry.rep", c.report);
        gApertureListType = c.type;
        gInputPath = path;
        // The input is opened here because ConvertLines is called directly, without RunConversion
        // around it.
        gInputFile = OpenLibraryFile(path, "rb");
        ASSERT_NE(gInputFile, nullptr);
        // Dry run is switched on only around the parsing and off again before any check, so that
        // it cannot leak into the next round or another test.
        SetDryRun(true);
        ConvertLines(c.type, true);
        SetDryRun(false);
        // The next round writes dry.rep again, so the handle on it is given up first.
        CloseAllFiles();
        EXPECT_EQ(gRecognizedCount, c.recognized) << c.name;
        EXPECT_EQ(gUnrecognizedCount, c.unrecognized) << c.name;
        // No options are set in this test, yet unknown shapes and missing units must not lead to a
        // question or a message.
        EXPECT_TRUE(Shown().empty()) << c.name;
    }
}

}  // namespace
