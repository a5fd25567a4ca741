/*
 * Loads short Excellon programs from strings through the import driver and checks what they leave
 * on the layers: pads for holes, traces for slots, arcs for circles and routed curves, each with
 * its drill tool. A test sets the number format and, where needed, the unit system or the shell's
 * next answer first, because the reader takes them from global state during the load. Afterwards
 * it reads the layer with Contents and the questions, warnings and error boxes from the shell's
 * record. Tests that load a second file reset the modules in between where state of the first load
 * would disturb the second. Coordinates are compared in internal units: 1,000,000 to the inch in
 * an inch job, 100,000 to the millimetre in a metric one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/drill/dot_font.h"
#include "tests/formats/drill/drill_fixture.h"

namespace {

using namespace drilltest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Orders points by x and then y, for tests that pin which holes are drilled but not their
// sequence.
std::vector<Point> Sorted(std::vector<Point> v) {
    std::sort(v.begin(), v.end(),
              [](const Point& a, const Point& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return v;
}

class ExcellonTest : public DrillTest {
  protected:
    // Leading zeros omitted, absolute, inch, 2.4: X1000 is 0.1 inch (100,000 units).
    void UseLeadingOmitted() { UseDrillFormat(kLeadingZerosOmitted | kAbsoluteFormat, 2, 4); }
};

// The setting's format omits trailing zeros, so "1" is padded to 100000, which is 10 inches or
// 10,000,000 units. The aperture made for the tool carries the diameter in sizeX and the tool
// number in sizeY, and the diameter also lands in ToolSizes under the tool number.
TEST_F(ExcellonTest, AToolFromTheHeaderDrillsOnePadOfItsNcToolAperture) {
    ASSERT_TRUE(LoadDrill("M48\nT1C0.035\n%\nT01\nX1Y1\n")) << shell->Transcript();
    const LayerContents layer = Contents(1);
    ASSERT_EQ(layer.pads.size(), 1u);
    EXPECT_EQ(layer.pads[0], (Point{10000000, 10000000}));
    const ApertureSlot& slot = gApertureSlots[static_cast<std::size_t>(layer.padSlots[0])];
    EXPECT_EQ(slot.shape.type, kNcToolShape);
    EXPECT_EQ(slot.shape.sizeY, 1);
    EXPECT_EQ(slot.shape.sizeX, 35000);
    EXPECT_EQ(ToolSizes[1], 35000u);
    EXPECT_EQ(gLayerTable[1].type, kDrillLayerType);
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
}

// ---- Patterns ------------------------------------------------------------------------

std::vector<Point> Row(std::initializer_list<int32_t> xs, int32_t y = 0) {
    std::vector<Point> out;
    for (int32_t x : xs) out.push_back({x, y});
    return out;
}

// M25 opens the pattern, M01 closes it and M02 replays it with an offset. X1000 is 0.1 inch, so
// the second set of holes lies 100000 units to the right of the first, in the same order.
TEST_F(ExcellonTest, APatternRepeatedOnceDrillsItsHolesTwice) {
    UseLeadingOmitted();
    ASSERT_TRUE(LoadDrill("M48\n%\nT1\nM25\nX0Y0\nX100Y0\nX200Y0\nM01\nM02X1000\nM08\nM30\n"));
    EXPECT_THAT(Contents(1).pads, ElementsAreArray(Row({0, 10000, 20000, 100000, 110000, 120000})));
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
}

// The count includes the original: R3 gives offsets of 0, 100000 and 200000, which is two replays
// and not three.
TEST_F(ExcellonTest, ARepeatCountDrillsThePatternThatManyTimesInAllEachOneOffsetFurther) {
    UseLeadingOmitted();
    ASSERT_TRUE(LoadDrill("M48\n%\nT1\nM25\nX0Y0\nX100Y0\nX200Y0\nM01\nR3M02X1000\nM08\nM30\n"));
    EXPECT_THAT(
        Contents(1).pads,
        ElementsAreArray(Row({0, 10000, 20000, 100000, 110000, 120000, 200000, 210000, 220000})));
}

// The copy is mirrored first and shifted after: x 10000 becomes -10000, and the offset of 100000
// brings it to 90000. Y keeps its value.
TEST_F(ExcellonTest, MirrorCodesOfARepeatMirrorTheCopy) {
    UseLeadingOmitted();
    ASSERT_TRUE(LoadDrill("M25\nX100Y200\nM01\nM02X1000M21\nM08\n"));
    EXPECT_THAT(Contents(1).pads, ElementsAre(Point{10000, 20000}, Point{90000, 20000}));
}

TEST_F(ExcellonTest, PatternsNestedBeyondSevenLevelsEndWithError84) {
    UseLeadingOmitted();
    EXPECT_FALSE(LoadDrill("M25\nX0Y0\nM01\nM01\nM01\nM01\nM01\nM01\nM01\nM01\n"));
    EXPECT_EQ(shell->LastErrorBox(), "Error 84: Maximum nesting exceeded at line 10");
    EXPECT_EQ(Contents(1).pads.size(), 1u);
}

TEST_F(ExcellonTest, ReplaysBeyondTheBudgetEndWithError84) {
    UseLeadingOmitted();
    // 9999 x 9999 replays of a pattern that drills nothing: the read stops at
    // the replay budget.
    EXPECT_FALSE(LoadDrill("M25\nM01\nR9999M02X1\nM01\nR9999M02Y1\nM08\n"));
    EXPECT_EQ(shell->LastErrorBox(), "Error 84: Maximum nesting exceeded at line 3");
    EXPECT_EQ(Contents(1).pads.size(), 0u);
    // The failed read leaves state behind, so modules and reader are reset, the shell's record is
    // emptied and the number format is set again before the second file.
    ResetFormatsModules();
    ResetDrillReaderState();
    shell->ClearRecord();
    UseLeadingOmitted();
    // 9999 x 9999 copies of one hole: the inner replays drill 9999 holes, and
    // the outer ones, which would pass the hole budget, are refused at once.
    EXPECT_FALSE(LoadDrill("M25\nX0Y0\nM01\nR9999M02X1\nM01\nR9999M02Y1\nM08\n"));
    EXPECT_EQ(shell->LastErrorBox(), "Error 84: Maximum nesting exceeded at line 6");
    // The count shows that the inner repeat ran to its end and that the outer one added no hole
    // before it was refused.
    EXPECT_EQ(Contents(1).pads.size(), 9999u);
}

TEST_F(ExcellonTest, AnEscDuringAReplayEndsTheReadQuietly) {
    UseLeadingOmitted();
    // The abort comes after 20 polls, so the bound of 100 holes below requires the replay loop to
    // poll often: one poll in a hundred holes would let about 2000 through. An abort by the user
    // returns false like a failure but shows no error box.
    shell->AbortAfterPolls(20);
    EXPECT_FALSE(LoadDrill("M25\nX0Y0\nM01\nR9999M02X1\nM08\n"));
    EXPECT_EQ(shell->Count(testsupport::TextKind::ErrorBox), 0) << shell->Transcript();
    EXPECT_LT(Contents(1).pads.size(), 100u);
}

// ---- Header ------------------------------------------------------------------------------

struct HeaderCase {
    const char* name;
    const char* file;
    bool metricJob;
    // In internal units of the job, not of the file: 25.4 mm is 1000000 in an inch job, while 1 mm
    // is 100000 in a metric one.
    std::vector<Point> holes;
};

class ExcellonHeaderTest : public ExcellonTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(ExcellonHeaderTest, HeaderLinesAreReadByTheirKeywords) {
    const HeaderCase& c = GetParam();
    // The unit system has to be in place before the load, since numbers are converted to internal
    // units while they are read.
    if (c.metricJob) UseMetricJob();
    ASSERT_TRUE(LoadDrill(c.file)) << shell->Transcript();
    EXPECT_THAT(Contents(1).pads, ElementsAreArray(c.holes));
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
}

// Some of the numbers: in M71IsMetric the setting's 2.4 digits stay, so "1" is 10.0000 mm or
// 1000000 units. In LzWithDigits "002" is padded to 002000, which is 2.000 mm in 3.3. In DigitCode
// 150 stands for 1.50 mm, so two decimals are in force. In ZeroOrigin the origin is 100000 and ZC
// adds 1000, so X0 lands on 101000.
INSTANTIATE_TEST_SUITE_P(
    Keywords, ExcellonHeaderTest,
    ::testing::Values(
        // INCH,TZ: leading zeros omitted.
        HeaderCase{"InchTz",
                   "%\nM48\nM72\nINCH,TZ\nT01C0.0240\n%\nT01\nX16910Y10810\nM30\n",
                   false,
                   {{1691000, 1081000}}},
        // Written ahead of M48.
        HeaderCase{"InchAheadOfM48",
                   "INCH,TZ\n%\nM48\nM72\nT01C0.0200\n%\nT01\nX7536Y4995\nM30\n",
                   false,
                   {{753600, 499500}}},
        // M72 is inch, not metric; the zeros stay as the setting has them (trailing omitted).
        HeaderCase{"M72IsInch", "M48\nM72\nT1C0.02\n%\nT1\nX1Y1\n", false, {{10000000, 10000000}}},
        HeaderCase{"M71IsMetric", "M48\nM71\n%\nT1\nX1Y1\n", true, {{1000000, 1000000}}},
        // ICI,OFF is not INCH: the metric file stays metric.
        HeaderCase{"IciOffIsNotInch",
                   "M48\nMETRIC,TZ\nICI,OFF\n%\nT1\nX1.0Y2.0\n",
                   true,
                   {{100000, 200000}}},
        HeaderCase{"IciOnIsIncremental",
                   "M48\nINCH,TZ\nICI,ON\n%\nT1\nX1000Y0\nX1000Y500\n",
                   false,
                   {{100000, 0}, {200000, 50000}}},
        // M95 ends the header; the program after it is read.
        HeaderCase{"M95EndsTheHeader",
                   "M48\nINCH,TZ\nT1C0.02\nM95\nT1\nX1000Y1000\nM30\n",
                   false,
                   {{100000, 100000}}},
        // LZ: trailing zeros omitted; a digits field gives 3.3.
        HeaderCase{"LzWithDigits",
                   "M48\nMETRIC,LZ,000.000\n%\nT1\nX001500Y002\n",
                   true,
                   {{150000, 200000}}},
        HeaderCase{"DigitCode", "M48\nMETRIC,TZ,2\n%\nT1\nX150Y20\n", true, {{150000, 20000}}},
        // Decimal coordinates (KiCad's default), negative, and "55." without decimals.
        HeaderCase{
            "Decimal",
            "M48\nMETRIC,TZ\nT1C0.300\n%\nG90\nG05\nT1\nX41.7Y-51.7\nX55.Y-52.375\nT0\nM30\n",
            true,
            {{4170000, -5170000}, {5500000, -5237500}}},
        HeaderCase{"DecimalInInchJob",
                   "M48\nMETRIC,TZ\n%\nT1\nX25.4Y-2.54\n",
                   false,
                   {{1000000, -100000}}},
        // Z, sets the origin and ZC, moves it.
        HeaderCase{"ZeroOrigin",
                   "M48\nINCH,TZ\nZ,X1000Y2000\nZC,X10Y10\n%\nT1\nX0Y0\n",
                   false,
                   {{101000, 201000}}}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

// A header that never reaches '%' or M95 ends at the first line of the
// program, with a warning, and the program is read.
struct UnendedHeaderCase {
    const char* name;
    const char* file;
    // The full question text. The offending line is the fourth in each file, after M48, INCH,TZ
    // and the tool definition.
    const char* warning;
};

class ExcellonUnendedHeaderTest : public ExcellonTest,
                                  public ::testing::WithParamInterface<UnendedHeaderCase> {};

// All cases must end with the same hole from the same tool, so the line that ends the header is
// not lost but also read as part of the program. In the Position case no line selects a tool after
// the header; the hole still gets tool 2, which the header defined last.
TEST_P(ExcellonUnendedHeaderTest, AProgramLineEndsTheHeaderWithAWarning) {
    const UnendedHeaderCase& c = GetParam();
    ASSERT_TRUE(LoadDrill(c.file)) << shell->Transcript();
    EXPECT_THAT(Messages(), ElementsAre(c.warning));
    EXPECT_THAT(Contents(1).pads, ElementsAre(Point{100000, 200000}));
    EXPECT_THAT(PadTools(), ElementsAre(2));
    EXPECT_EQ(ToolSizes[2], 30000u);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ExcellonUnendedHeaderTest,
    ::testing::Values(UnendedHeaderCase{"Coordinate", "M48\nINCH,TZ\nT2C0.03\nT2X1000Y2000\nM30\n",
                                        "Line 4: T2X1000Y2000?. Continue?"},
                      UnendedHeaderCase{"ToolSelection",
                                        "M48\nINCH,TZ\nT2C0.03\nT2\nX1000Y2000\nM30\n",
                                        "Line 4: T2?. Continue?"},
                      UnendedHeaderCase{"G81", "M48\nINCH,TZ\nT2C0.03\nG81\nT2\nX1000Y2000\nM30\n",
                                        "Line 4: G81?. Continue?"},
                      UnendedHeaderCase{"Position", "M48\nINCH,TZ\nT2C0.03\nX1000Y2000\n",
                                        "Line 4: X1000Y2000?. Continue?"}),
    [](const ::testing::TestParamInfo<UnendedHeaderCase>& info) {
        return std::string(info.param.name);
    });

// G05 stands where '%' is absent, so it ends the header with the one warning. The coordinates have
// decimal points and need no digit format: 2.0872 inch is 2087200 units. G85 joins the two
// positions into one trace as wide as tool 4.
TEST_F(ExcellonTest, ADrilledSlotAfterAHeaderThatG05EndsIsRead) {
    ASSERT_TRUE(LoadDrill("M48\nINCH\nT4C0.05\nG05\nT4\nX2.0872Y0.6494G85X2.1463Y0.6494\nM30\n"));
    EXPECT_THAT(Messages(), ElementsAre("Line 4: G05?. Continue?"));
    const LayerContents layer = Contents(1);
    ASSERT_EQ(layer.traces.size(), 1u);
    EXPECT_EQ(layer.traces[0], (Segment{2087200, 649400, 2146300, 649400}));
    EXPECT_EQ(ToolOf(layer.traceSlots[0]), 4);
    EXPECT_EQ(DiameterOf(layer.traceSlots[0]), 50000);
}

TEST_F(ExcellonTest, DecliningTheUnendedHeaderWarningEndsTheRead) {
    // The refusal has to be queued before the load, because the question is asked during it.
    // Declined, the warning becomes error 37 with the same line text, and the line itself drills
    // nothing.
    shell->AnswerNext(false);
    EXPECT_FALSE(LoadDrill("M48\nINCH,TZ\nT2C0.03\nX1000Y2000\n"));
    EXPECT_EQ(shell->LastErrorBox(), "Error 37: Line 4: X1000Y2000?");
    EXPECT_EQ(Contents(1).Count(), 0u);
}

// The number format a drill file declares in a comment, and the digits that
// METRIC and INCH take when the file gives none.
struct FormatCase {
    const char* name;
    const char* file;
    bool metricJob;
    bool formatGiven;  // a drill format was chosen for this read
    Point hole;
};

class ExcellonFormatTest : public ExcellonTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(ExcellonFormatTest, TheDeclaredOrDefaultDigitsScaleTheNumbers) {
    const FormatCase& c = GetParam();
    if (c.metricJob) UseMetricJob();
    // Tells the reader that the digits in the setting were picked for this file, so a plain METRIC
    // or INCH leaves them alone. It has to be set before the load.
    gDrillFormatGiven = c.formatGiven;
    ASSERT_TRUE(LoadDrill(c.file)) << shell->Transcript();
    EXPECT_THAT(Contents(1).pads, ElementsAre(c.hole));
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
}

// Worked through: in 2:5 with trailing zeros omitted, 0123456 is 01.23456 inch or 1234560 units.
// In 4:4, 00254000 is 25.4 mm and "0001" is padded to 1 mm. In 2:2 with leading zeros omitted,
// 1234 is 12.34 mm. By default 1500 is 1.500 mm in 3.3, or 150000 units; with the chosen 2.4 it is
// 0.1500 mm, or 15000.
INSTANTIATE_TEST_SUITE_P(
    Digits, ExcellonFormatTest,
    ::testing::Values(
        // Altium: integer and decimal digits in a comment of the header.
        FormatCase{"Altium25",
                   "M48\n;Layer_Color=9474304\n;FILE_FORMAT=2:5\nINCH,LZ\nT1F00S00C0.0280\n%\n"
                   "T01\nX0123456Y0012345\nM30\n",
                   false,
                   false,
                   {1234560, 123450}},
        FormatCase{"AltiumMetric44",
                   "M48\n;FILE_FORMAT=4:4\nMETRIC,LZ\nT1C0.300\n%\nT01\nX00254000Y0001\n",
                   true,
                   false,
                   {2540000, 100000}},
        FormatCase{"AltiumMetric22",
                   "M48\n;FILE_FORMAT=2:2\nMETRIC,TZ\nT1C0.300\n%\nT01\nX1234Y5\n",
                   true,
                   false,
                   {1234000, 5000}},
        // The comment wins over a format chosen for the read, as the header's fields do.
        FormatCase{"CommentOverChosen",
                   "M48\n;FILE_FORMAT=2:5\nINCH,LZ\n%\nT01\nX0123456Y0012345\n",
                   false,
                   true,
                   {1234560, 123450}},
        // KiCad's comment.
        FormatCase{"KiCad",
                   "M48\n;FORMAT={2:5/ absolute / inch / suppress trailing zeros}\nINCH,LZ\n%\n"
                   "T1\nX0123456Y0012345\n",
                   false,
                   false,
                   {1234560, 123450}},
        // No digits: 3.3 for METRIC, 2.4 for INCH, whatever the setting holds.
        FormatCase{
            "MetricDefault", "M48\nMETRIC,TZ\n%\nT1\nX1500Y20\n", true, false, {150000, 2000}},
        FormatCase{"MetricDefaultKeepsLeadingZeros",
                   "M48\nMETRIC,LZ\n%\nT1\nX001500Y002\n",
                   true,
                   false,
                   {150000, 200000}},
        // A format chosen for the read keeps its digits (here the setting's 2.4).
        FormatCase{"MetricChosen", "M48\nMETRIC,TZ\n%\nT1\nX1500Y20\n", true, true, {15000, 200}}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// The same file is read twice with 3.3 in the setting. At first INCH brings its own 2.4 and 1500
// is 0.15 inch; with the format marked as given, 3.3 stays and 1500 is 1.5 inches, ten times as
// far.
TEST_F(ExcellonTest, InchTakesTwoPointFourWhenTheSettingHoldsOtherDigits) {
    UseDrillFormat(kAbsoluteFormat, 3, 3);
    ASSERT_TRUE(LoadDrill("M48\nINCH,TZ\n%\nT1\nX1500Y20\n"));
    EXPECT_THAT(Contents(1).pads, ElementsAre(Point{150000, 2000}));
    ResetFormatsModules();
    UseDrillFormat(kAbsoluteFormat, 3, 3);
    gDrillFormatGiven = true;
    ASSERT_TRUE(LoadDrill("M48\nINCH,TZ\n%\nT1\nX1500Y20\n", "chosen.drl"));
    EXPECT_THAT(Contents(1).pads, ElementsAre(Point{1500000, 20000}));
}

TEST_F(ExcellonTest, ToolLinesOfAltiumGiveTheDiameterAfterC) {
    ASSERT_TRUE(LoadDrill(
        "M48\nINCH,LZ\nT1F00S00C0.0280\nT2F00S00C0.0354\n%\nT01\nX03185Y028071\nT02\nY029205\n"));
    const LayerContents layer = Contents(1);
    EXPECT_THAT(layer.pads, ElementsAre(Point{3185000, 2807100}, Point{3185000, 2920500}));
    EXPECT_THAT(PadTools(), ElementsAre(1, 2));
    EXPECT_EQ(ToolSizes[1], 28000u);
    EXPECT_EQ(ToolSizes[2], 35400u);
}

// The slash matters only when the header has switched block delete on. In the second file, without
// BLKD,ON, the same line is read as a position and drills its hole.
TEST_F(ExcellonTest, BlockDeleteSkipsLinesThatStartWithASlash) {
    UseLeadingOmitted();
    ASSERT_TRUE(LoadDrill("M48\nBLKD,ON\n%\n/X0Y0\nX1000Y0\n"));
    EXPECT_THAT(Contents(1).pads, ElementsAre(Point{100000, 0}));
    ResetFormatsModules();
    ResetDrillReaderState();
    UseLeadingOmitted();
    ASSERT_TRUE(LoadDrill("M48\n%\n/X0Y0\nX1000Y0\n"));
    EXPECT_EQ(Contents(1).pads.size(), 2u);
}

// ---- Slots, circles, repeats -----------------------------------------------------------------

TEST_F(ExcellonTest, G85BetweenTwoPositionsIsASlot) {
    // The first line is a slot from 0 to 1 inch. Its start and end must not show up as pads as
    // well, which the pad list at the end confirms.
    UseLeadingOmitted();
    ASSERT_TRUE(LoadDrill("T1C0.05\nX0Y0G85X10000Y0\nX2000Y2000\nX3000Y0G85X3000Y0\n"));
    const LayerContents layer = Contents(1);
    ASSERT_EQ(layer.traces.size(), 1u);
    EXPECT_EQ(layer.traces[0].x1, 0);
    EXPECT_EQ(layer.traces[0].x2, 1000000);
    EXPECT_EQ(layer.traces[0].y2, 0);
    EXPECT_EQ(ToolOf(layer.traceSlots[0]), 1);
    // A slot of no length is a hole; the hole after the slot is a pad again.
    EXPECT_THAT(layer.pads, ElementsAre(Point{200000, 200000}, Point{300000, 0}));
}

// ---- Routed slots ----------------------------------------------------------------------------

TEST_F(ExcellonTest, ARoutedSlotIsATraceOfTheCurrentTool) {
    UseMetricJob();
    // KiCad's oval hole: to the start, tool down, a line, tool up, back to drilling.
    ASSERT_TRUE(
        LoadDrill("M48\nMETRIC\nT1C0.800\nT2C1.000\n%\nG90\nG05\nT1\nX1.0Y1.0\nT2\n"
                  "G00X1.0Y2.0\nM15\nG01X1.0Y3.5\nM16\nG05\nX5.0Y5.0\nM30\n"))
        << shell->Transcript();
    const LayerContents layer = Contents(1);
    ASSERT_EQ(layer.traces.size(), 1u);
    // The line runs from the G00 position, 1.0/2.0 mm, to the end of the G01 move, with the
    // diameter of tool 2 as its width.
    EXPECT_EQ(layer.traces[0], (Segment{100000, 200000, 100000, 350000}));
    EXPECT_EQ(ToolOf(layer.traceSlots[0]), 2);
    EXPECT_EQ(DiameterOf(layer.traceSlots[0]), 100000);
    // The G00 move leaves no pad. After G05 positions drill again, still with tool 2, since
    // nothing has selected another tool.
    EXPECT_THAT(layer.pads, ElementsAre(Point{100000, 100000}, Point{500000, 500000}));
    EXPECT_THAT(PadTools(), ElementsAre(1, 2));
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
}

TEST_F(ExcellonTest, TheToolCutsOnlyWhileItIsDownAndPositionsFollowTheMotion) {
    // The second cut has no G01 of its own, so the motion code is modal. The move to X2000 is made
    // with the tool up: it cuts nothing but sets the start of the next cut, and Y500 alone keeps
    // that X. M17 lifts the tool as M16 does, and only the position after G05 is a hole.
    UseLeadingOmitted();
    ASSERT_TRUE(
        LoadDrill("T1C0.02\nG00X0Y0\nM15\nG01X1000Y0\nX1000Y1000\nM16\nG01X2000Y0\n"
                  "M15\nG01Y500\nM17\nG00X3000Y0\nG05\nX4000Y0\n"));
    EXPECT_TRUE(
        SameSegments(Contents(1).traces,
                     {{0, 0, 100000, 0}, {100000, 0, 100000, 100000}, {200000, 0, 200000, 50000}}));
    EXPECT_THAT(Contents(1).pads, ElementsAre(Point{400000, 0}));
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
}

TEST_F(ExcellonTest, RoutedArcsTakeARadiusOrACentreOffset) {
    ASSERT_TRUE(
        LoadDrill("M48\nINCH,TZ\nT1C0.25\n%\nG90\nT1\nG00X0Y0\nM15\n"
                  "G02X2500Y2500A2500\nG03X5000Y5000A2500\nM16\nG00X7500Y0\nM15\n"
                  "G02X10000Y2500I2500J0\nG03X12500Y5000I0J2500\nM16\nM30\n"))
        << shell->Transcript();
    const LayerContents layer = Contents(1);
    ASSERT_EQ(layer.arcs.size(), 4u);
    struct Expected {
        Point centre, start, end;
    };
    // Arcs run clockwise from start to end, the ends relative to the centre.
    const Expected expected[] = {
        {{250000, 0}, {-250000, 0}, {0, 250000}},
        {{250000, 500000}, {250000, 0}, {0, -250000}},
        {{1000000, 0}, {-250000, 0}, {0, 250000}},
        {{1000000, 500000}, {250000, 0}, {0, -250000}},
    };
    for (const Expected& e : expected) {
        // Arcs are looked up by centre, which differs for all four, so the order in which the
        // layer keeps them does not matter.
        const auto it = std::find_if(layer.arcs.begin(), layer.arcs.end(),
                                     [&](const auto& arc) { return arc.centre == e.centre; });
        ASSERT_NE(it, layer.arcs.end()) << e.centre.x << ", " << e.centre.y;
        EXPECT_EQ(it->radius, 250000);
        EXPECT_EQ(it->start, e.start);
        EXPECT_EQ(it->end, e.end);
        EXPECT_FALSE(it->IsFullCircle());
    }
    for (int slot : layer.arcSlots) EXPECT_EQ(ToolOf(slot), 1);
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
}

TEST_F(ExcellonTest, G84DrillsACircleOfTheRingThatTheToolLeaves) {
    UseLeadingOmitted();
    // G84 gives the diameter of the finished hole, so the tool's centre runs on a circle smaller
    // by the tool: (0.11 - 0.01) / 2 is 0.05 inch, a radius of 50000.
    ASSERT_TRUE(LoadDrill("T1C0.01\nX1000Y1000G84X0.11\n"));
    const LayerContents layer = Contents(1);
    ASSERT_EQ(layer.arcs.size(), 1u);
    EXPECT_EQ(layer.arcs[0].centre, (Point{100000, 100000}));
    EXPECT_EQ(layer.arcs[0].radius, 50000);
    EXPECT_TRUE(layer.arcs[0].IsFullCircle());
    // A circle no larger than the tool is asked about and not drilled.
    ASSERT_TRUE(LoadDrill("T1C0.05\nX1000Y1000G84X0.05\n", "small.drl"));
    EXPECT_EQ(shell->LastQuestion(), "Line 2: X1000Y1000G84X0.05?. Continue?");
}

// Here the count adds to the hole already there: after X1000, R3X100Y0 drills three more, at
// 110000, 120000 and 130000. The values beside R are steps, not positions, and the last hole
// becomes the current position, so Y500 drills at x 130000. The count may also follow the step, as
// in X100Y100R2.
TEST_F(ExcellonTest, RepeatedHolesStepFromTheLastPositionAndLeaveItModal) {
    UseLeadingOmitted();
    ASSERT_TRUE(LoadDrill("X1000Y0\nR3X100Y0\nY500\nX0Y0\nX100Y100R2\n"));
    EXPECT_THAT(Contents(1).pads, ElementsAre(Point{100000, 0}, Point{110000, 0}, Point{120000, 0},
                                              Point{130000, 0}, Point{130000, 50000}, Point{0, 0},
                                              Point{10000, 10000}, Point{20000, 20000}));
}

// Without a pitch on the G82 line the holes are 0.1 inch apart. The rows run along Y at the two
// corners' X, eight holes each from 0 to 700000.
TEST_F(ExcellonTest, G82DrillsTwoRowsBetweenTheCornerPins) {
    UseLeadingOmitted();
    ASSERT_TRUE(LoadDrill("G82\nX0Y0\nX3000Y7000\n"));
    std::vector<Point> expected;
    for (int32_t y = 0; y <= 700000; y += 100000) expected.push_back({0, y});
    for (int32_t y = 0; y <= 700000; y += 100000) expected.push_back({300000, y});
    EXPECT_EQ(Sorted(Contents(1).pads), Sorted(expected));
}

// The corners are 50000 apart in Y, less than the pitch of 100000, so each row ends after its
// first hole. The second corner itself is not drilled.
TEST_F(ExcellonTest, G82WithCornersCloserThanAPitchDrillsOneHolePerRow) {
    UseLeadingOmitted();
    ASSERT_TRUE(LoadDrill("G82X1000\nX0Y0\nX3000Y500\n"));
    EXPECT_EQ(Sorted(Contents(1).pads), (std::vector<Point>{{0, 0}, {300000, 0}}));
}

// ---- Canned text ------------------------------------------------------------------------------

std::vector<Point> DotHoles(const std::string& text, Point origin, int32_t pitch, bool rotated) {
    // Builds the holes expected for a text from the same font that the reader draws with, so the
    // tests below check placement, pitch and turning rather than the glyph shapes.
    std::vector<Point> holes;
    for (char c : text) {
        DrawDotText(c, [&](const Point& dot) {
            // Rotate90 changes its argument in place and the dot is const, so a copy is turned.
            Point d = dot;
            if (rotated) Rotate90(d);
            holes.push_back({origin.x + d.x * pitch, origin.y + d.y * pitch});
            return true;
        });
        // The step to the next character is turned along with the dots; otherwise turned
        // characters would still be lined up along X.
        Point advance{6 * pitch, 0};
        if (rotated) Rotate90(advance);
        origin = {origin.x + advance.x, origin.y + advance.y};
    }
    return holes;
}

// The position on the line after M97 is where the text starts and drills no hole of its own. With
// a pitch of 35714, 'B' starts 214284 units to the right of 'A', at x 314284. The X0Y0 that
// follows is an ordinary hole again.
TEST_F(ExcellonTest, CannedTextDrillsTheDotsOfEachCharacterSixPitchesApart) {
    UseLeadingOmitted();
    ASSERT_TRUE(LoadDrill("M97,AB\nX1000Y2000\nX0Y0\n"));
    std::vector<Point> expected = DotHoles("AB", {100000, 200000}, 35714, false);
    expected.push_back({0, 0});
    EXPECT_THAT(Contents(1).pads, ElementsAreArray(expected));
}

TEST_F(ExcellonTest, TurnedCannedTextUsesTheGivenDiameterForItsPitch) {
    UseLeadingOmitted();
    // The line after the text is not a position: the text starts at the last
    // position and the line is read as the next one.
    ASSERT_TRUE(LoadDrill("T1C0.05\nX1000Y1000\nM98,1-\nT1\nX0Y0\n"));
    // The hole at 0.1/0.1 inch is drilled before the text and is listed once on its own. The pitch
    // of 60000 is 1.2 times the tool's 50000.
    std::vector<Point> expected = {{100000, 100000}};
    const std::vector<Point> dots = DotHoles("1-", {100000, 100000}, 60000, true);
    expected.insert(expected.end(), dots.begin(), dots.end());
    expected.push_back({0, 0});
    EXPECT_THAT(Contents(1).pads, ElementsAreArray(expected));
}

// ---- Tools ------------------------------------------------------------------------------------

TEST_F(ExcellonTest, HolesAfterAToolAbove255GoToThePreviousToolAndAreCounted) {
    // The question about T300 is accepted, so reading goes on with tool 1 and the two holes up to
    // T2 are counted. The count is reported as a second message, after the question.
    UseLeadingOmitted();
    ASSERT_TRUE(LoadDrill("T1C0.02\nX0Y0\nT300\nX1000Y0\nX2000Y0\nT2C0.03\nX3000Y0\n"));
    EXPECT_THAT(PadTools(), ElementsAre(1, 1, 1, 2));
    EXPECT_THAT(Messages(),
                ElementsAre("Line 3: T300?. Continue?",
                            "WARNING:2 hole(s) after a tool number above 255 were drilled with the "
                            "previous tool"));
}

TEST_F(ExcellonTest, DecliningTheToolQuestionEndsTheReadWithTheError) {
    // Here the same question is declined: the text turns into error 37, the hole drilled earlier
    // stays and the one after T300 is never reached.
    UseLeadingOmitted();
    shell->AnswerNext(false);
    EXPECT_FALSE(LoadDrill("X0Y0\nT300\nX1000Y0\n"));
    EXPECT_EQ(shell->LastErrorBox(), "Error 37: Line 2: T300?");
    EXPECT_EQ(Contents(1).pads.size(), 1u);
}

// ---- Program structure
// ---------------------------------------------------------------------------

TEST_F(ExcellonTest, AnEndOfProgramSendsTheNextHolesToTheNextLayer) {
    // Reading does not stop at M30 while more lines follow; each program of the file gets a layer
    // of its own.
    UseLeadingOmitted();
    ASSERT_TRUE(LoadDrill("T1C0.02\nX0Y0\nM30\nX1000Y0\nM30\n"));
    EXPECT_THAT(Contents(1).pads, ElementsAre(Point{0, 0}));
    EXPECT_THAT(Contents(2).pads, ElementsAre(Point{100000, 0}));
}

// The origin is added to absolute positions, so X0Y0 lands on 100000. After G91 the step counts
// from the last hole, giving 110000; adding the origin again would give 210000.
TEST_F(ExcellonTest, G92SetsTheOriginOfAbsolutePositions) {
    UseLeadingOmitted();
    ASSERT_TRUE(LoadDrill("G92X1000Y1000\nX0Y0\nG91\nX100Y0\n"));
    EXPECT_THAT(Contents(1).pads, ElementsAre(Point{100000, 100000}, Point{110000, 100000}));
}

// Declining an operator message counts as the user's own stop: the load returns false, but there
// is no error box, unlike a declined warning about a line.
TEST_F(ExcellonTest, AnOperatorMessageIsAskedAndDecliningItEndsTheReadQuietly) {
    UseLeadingOmitted();
    shell->AnswerNext(false);
    EXPECT_FALSE(LoadDrill("X0Y0\nM47,Change to 0.8 mm\nX1000Y0\n"));
    EXPECT_EQ(shell->LastQuestion(), "Operator message: 'Change to 0.8 mm'. Continue?");
    EXPECT_EQ(shell->Count(testsupport::TextKind::ErrorBox), 0);
    EXPECT_EQ(Contents(1).pads.size(), 1u);
}

// ---- Warnings
// -----------------------------------------------------------------------------------------

TEST_F(ExcellonTest, EachKindOfUnknownConstructIsAskedOnce) {
    // M51 and Q13 are of the same kinds as M50 and Q12, which were already asked about, so they
    // pass without a question. R5 is a kind of its own: a repeat without a step, which drills
    // nothing.
    UseLeadingOmitted();
    ASSERT_TRUE(LoadDrill("M50\nQ12\nM51\nQ13\nR5\nX0Y0\n"));
    EXPECT_THAT(Messages(), ElementsAre("Line 1: M50?. Continue?", "Line 2: ?Q12. Continue?",
                                        "Line 5: R5?. Continue?"));
    EXPECT_EQ(Contents(1).pads.size(), 1u);
}

TEST_F(ExcellonTest, ALineOfThreeThousandCharactersIsAskedAboutAndSkipped) {
    UseLeadingOmitted();
    // "X1" and 2998 zeros make exactly 3000 characters. The question quotes the first 40 of them,
    // and the second long line is skipped without being asked about again.
    const std::string longLine = "X1" + std::string(2998, '0');
    ASSERT_TRUE(LoadDrill("X0Y0\n" + longLine + "\n" + longLine + "\nX1000Y0\n"));
    EXPECT_THAT(Messages(),
                ElementsAre("Block too long. Line 2: " + longLine.substr(0, 40) + ". Continue?"));
    EXPECT_THAT(Contents(1).pads, ElementsAre(Point{0, 0}, Point{100000, 0}));
}

TEST_F(ExcellonTest, APositionBeyondThePlottingAreaEndsTheRead) {
    // 99999999 in 2.4 is 9999.9999 inches, more units than 32 bits hold. The number reader
    // saturates instead of wrapping round to a small value, so the area check sees it and ends the
    // read before the third line.
    UseLeadingOmitted();
    EXPECT_FALSE(LoadDrill("X0Y0\nX99999999Y0\nX1000Y0\n"));
    EXPECT_EQ(shell->LastErrorBox(), "Error 4: Plotting area exceeded: X99999999Y0?");
    EXPECT_EQ(Contents(1).pads.size(), 1u);
}

}  // namespace
