// The header pass of the source types: the number format, units and layers
// each reads from a report's first lines, and when it asks for the units.
#include <gtest/gtest.h>

#include <string>

#include "convert/conversion_hooks.h"
#include "convert/conversion_run.h"
#include "convert/conversion_state.h"
#include "convert/parser_errors.h"
#include "convert/report_header.h"
#include "convert/text_input.h"
#include "convert/units_keywords.h"
#include "tests/convert/convert_fixture.h"

namespace {

using namespace convert;

// Runs the header pass of one source type at a time over a short report in a temporary folder and
// checks what it leaves in the global conversion state. ReadHeader resets that state, opens the
// report and the error file, answers the units question and calls ReadReportHeader. The tests then
// look at the current settings, the units index, the layer list, the noted row and the error file.
// Each call overwrites the results of the one before, so they have to be checked before the next
// report is read.
class HeaderRulesTest : public converttest::ConvertFixture {
  protected:
    // The header pass of type over report, as a run starts it: the units
    // question is answered with its preselected row, which is noted.
    bool ReadHeader(int type, const std::string& report, bool dry = false) {
        // The reset comes before the dry-run flag and the file globals are set; run later, it
        // could undo them.
        ResetConvertModules();
        SetDryRun(dry);
        const std::string path = folder.Write("board.rep", report);
        gInputPath = path;
        gInputFile = OpenLibraryFile(path, "rb");
        gErrorPath = folder / "board.ERR";
        gErrorFile = OpenLibraryFile(gErrorPath, "wb");
        gCurrentSettings = gDefaultSettings;
        // No row has the index -1, so a value still at -1 after the pass means the question was
        // never put.
        asked = -1;
        // Returning true with index untouched accepts the row the pass preselected. The hook lasts
        // until ReadHeader returns or throws.
        platform::ScopedHook units(ApertureListUnitsDialogHook, [this](int& index) {
            asked = index;
            return true;
        });
        const bool result = ReadReportHeader(type, false, kUnitsModeReset, false);
        CloseAllFiles();
        return result;
    }
    // ReadHeader closes the files before it returns, so the text is complete on disk by now. The
    // error file is opened with "wb" each time and holds the errors of the last report only.
    std::string Errors() { return testsupport::TempFolder::Read(gErrorPath); }
    std::uint8_t Flags() const { return gCurrentSettings.formatFlags; }

    testsupport::TempFolder folder;
    int asked = -1;
};

TEST_F(HeaderRulesTest, FormatWordsSetTheFlagsOfTheirType) {
    struct Case {
        int type;
        const char* report;
        // A bit in neither mask is not checked: the report "ABSOLUTE off" says nothing of arcs, so
        // kMultiQuadrantArcs is left out of its row.
        std::uint8_t set;
        std::uint8_t clear;
    };
    const Case cases[] = {
        {33, "CIRANG 360\nABSOLUTE on\nAPTUNITS MILS\n", kMultiQuadrantArcs | kAbsoluteCoordinates,
         0},
        {33, "CIRANG 90\nABSOLUTE ON\nAPTUNITS MILS\n", 0,
         kMultiQuadrantArcs | kAbsoluteCoordinates},
        {33, "ABSOLUTE off\nAPTUNITS MILS\n", 0, kAbsoluteCoordinates},
        {41, "PLOTMODE INCREMENTAL\nNOZERO TRAILING\nFORMAT 3,4\n", 0,
         kAbsoluteCoordinates | kLeadingZerosOmitted},
        {35, " Leading zeros: PRESERVED\n", 0, kLeadingZerosOmitted},
        {35, " Leading zeros: SUPPRESSED\n", kLeadingZerosOmitted, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ReadHeader(c.type, c.report)) << c.report;
        // Comparing with c.set rather than with zero demands every bit of the mask, not just one
        // of them. An empty mask passes trivially.
        EXPECT_EQ(Flags() & c.set, c.set) << c.report;
        EXPECT_EQ(Flags() & c.clear, 0) << c.report;
    }
    ASSERT_TRUE(ReadHeader(41, "PLOTMODE ABSOLUTE\nFORMAT 3,4\n"));
    EXPECT_EQ(gCurrentSettings.integerDigits, 3);
    EXPECT_EQ(gCurrentSettings.decimalDigits, 4);
}

TEST_F(HeaderRulesTest, UnitsAreAskedOnlyWhenTheReportLeavesThemOpen) {
    struct Case {
        int type;
        std::string report;
        int asked;  // the preselected row, -1 when not asked
    };
    // Type 58 stays silent at thirty lines and asks at sixty, so the two reports bracket the point
    // where it starts to ask without fixing the exact line. A units line ahead of the sixty
    // silences it again.
    std::string thirtyLines;
    for (int i = 0; i < 30; ++i) thirtyLines += "D10 ROUND 50\n";
    const std::string sixtyLines = thirtyLines + thirtyLines;
    const Case cases[] = {
        {58, thirtyLines, -1},
        {58, sixtyLines, 1},
        {58, "header\n| Units: mm\n" + sixtyLines, -1},
        {59, sixtyLines, 0},
        {27, "NUMBER OF WHEELS = 1\n", -1},
        {27, "D10 R 50\n", 0},
        {20, "GERBER_UNIT_SYSTEM ENGLISH\n", 1},
        {20, "GERBER_UNIT_SYSTEM MM\n", -1},
        {51, "CIRC=0.05 D10\n", 0},
        {57, "anything\n", 1},
        {75, "anything\n", 6},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ReadHeader(c.type, c.report)) << c.type;
        EXPECT_EQ(asked, c.asked) << c.type << " " << c.report.substr(0, 30);
    }
    // "2.5" is read as digits on either side of the point, giving 5 decimals, and MM selects units
    // row 6 without a question.
    ASSERT_TRUE(ReadHeader(20, "FMT 2.5\nGERBER_UNIT_SYSTEM MM\n"));
    EXPECT_EQ(gUnitsIndex, 6);
    EXPECT_EQ(gCurrentSettings.decimalDigits, 5);
}

// The pass leaves by an exception after showing its message, so there is no result to test. A
// count of 1 is accepted silently in the test above.
TEST_F(HeaderRulesTest, ANumberOfWheelsOtherThanOneEndsTheRun) {
    EXPECT_THROW(ReadHeader(27, "NUMBER OF WHEELS = 2\n"), RunErrorExit);
    EXPECT_EQ(Shown(),
              (std::vector<std::string>{"Error number 13:\nMultiple wheels not supported."}));
}

TEST_F(HeaderRulesTest, ConsultechReadsItsLayerBlocksAndFormat) {
    // Units mark, then blocks of five lines: name, three lines, colour.
    const std::string report =
        "C mils\n"
        "TOP COPPER\nx\nx\nx\n 3\n"
        "BOTTOM\nx\nx\nx\n 4\n"
        " 4 integer digits\n"
        " 5\n"
        "T\n"
        "I\n";
    // After two blocks of five lines, " 4 integer digits" stands where a third name could be and
    // gives the integer digits; " 5" gives the decimals. With "T" and "I" both flags end up clear.
    ASSERT_TRUE(ReadHeader(10, report));
    EXPECT_EQ(asked, -1);
    EXPECT_EQ(gUnitsIndex, 1);
    ASSERT_EQ(gEnvLayers.size(), 2u);
    EXPECT_EQ(gEnvLayers[0].name, "TOP COPPER");
    EXPECT_EQ(gEnvLayers[0].colour, 3u);
    // No line of the block states this number: the 2 is the block's place in the report, while the
    // colour 4 is read from its fifth line.
    EXPECT_EQ(gEnvLayers[1].number, 2u);
    EXPECT_EQ(gEnvLayers[1].colour, 4u);
    EXPECT_EQ(gCurrentSettings.integerDigits, 4);
    EXPECT_EQ(gCurrentSettings.decimalDigits, 5);
    EXPECT_EQ(Flags() & (kLeadingZerosOmitted | kAbsoluteCoordinates), 0);
    FreeEnvLayers();

    // Without the mark: a syntax error and the question from mils.
    ASSERT_TRUE(ReadHeader(10, "inches\n"));
    EXPECT_EQ(asked, 1);
    EXPECT_NE(Errors().find("Error number 5:\r\nSyntax error line 1.\r\ninches"), std::string::npos)
        << Errors();
    // A report that ends inside a block leaves through the cancel exit.
    EXPECT_THROW(ReadHeader(10, "C\nTOP\nx\n"), RunCancelExit);
    // An empty report makes the pass return false, whereas one that breaks off inside a block
    // throws, so a caller has to handle both.
    EXPECT_FALSE(ReadHeader(10, ""));
}

TEST_F(HeaderRulesTest, LayerListsAreCollectedOutsideDryRuns) {
    // Two of the five lines become layers: "top" has no number in front, and the row of equals
    // signs ends the list before "LATER".
    ASSERT_TRUE(ReadHeader(40,
                           "top ==> : TOP\n 2==> : INNER\n 3 ==> :BOTTOM\n"
                           "======================\n 4==> : LATER\n"));
    ASSERT_EQ(gEnvLayers.size(), 2u);
    EXPECT_EQ(gEnvLayers[0].name, "INNER");
    EXPECT_EQ(gEnvLayers[0].number, 2u);
    EXPECT_EQ(gEnvLayers[1].name, "BOTTOM");
    // The report gives no colour here; BOTTOM gets 3, the same as the number in front of its
    // arrow.
    EXPECT_EQ(gEnvLayers[1].colour, 3u);
    FreeEnvLayers();

    // The dry pass still succeeds on a valid layer line; it merely leaves the list empty.
    ASSERT_TRUE(ReadHeader(40, " 2==> : INNER\n", true));
    EXPECT_TRUE(gEnvLayers.empty());
}

}  // namespace
