/*
 * Feeds short drill programs in two dialects to the loader and checks the pads, tool tables and
 * messages that result. A fixture for each dialect sets the dialect and the number units before a
 * test calls LoadDrill; the pads are then read back from layer 1 in drilling order. Expected
 * coordinates are job units, so they depend on the fixture: a millionth of an inch for Wessel, a
 * hundred-thousandth of a millimetre for Sieb & Meyer. The two table tests call the code
 * converters directly and need no fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/drill/sieb_meyer.h"
#include "tests/formats/drill/drill_fixture.h"

namespace {

using namespace drilltest;
using ::testing::ElementsAre;

// ---- Wessel ------------------------------------------------------------------------------

class WesselTest : public DrillTest {
  protected:
    // The base class is set up first, then the dialect and format. With 2.4 digits and leading
    // zeros omitted, X1000 is 0.1 inch, stored as 100000.
    void SetUp() override {
        DrillTest::SetUp();
        UseDialect(kWesselDialect);
        UseDrillFormat(kLeadingZerosOmitted | kAbsoluteFormat, 2, 4);
    }
};

TEST_F(WesselTest, AToolAndAHole) {
    ASSERT_TRUE(LoadDrill("M20 1\nM01X1000Y2000\n", "board.wes"));
    EXPECT_THAT(Contents(1).pads, ElementsAre(Point{100000, 200000}));
    EXPECT_THAT(PadTools(), ElementsAre(1));
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
    const std::vector<std::string> status = shell->Texts(testsupport::TextKind::Status);
    const std::string reading = "Reading Wessel drill file '" + (folder / "board.wes") + "'...";
    // The text is searched for among the recorded status lines, so other status lines may come
    // before or after it.
    EXPECT_NE(std::find(status.begin(), status.end(), reading), status.end())
        << shell->Transcript();
}

// Both loads add to layer 1, so the four pads are two from each. M01Y500 keeps X and drills at Y
// 50000 when absolute; when incremental it moves on from 200000 to 250000. The second load starts
// from the origin again, not from the last hole of the first.
TEST_F(WesselTest, AbsoluteHolesKeepAMissingCoordinateAndIncrementalOnesMove) {
    ASSERT_TRUE(LoadDrill("M20 2\nM01X1000Y2000\nM01Y500\nM03\n"));
    UseDrillFormat(kLeadingZerosOmitted, 2, 4);
    ASSERT_TRUE(LoadDrill("M20 2\nM01X1000Y2000\nM01Y500\n", "incremental.wes"));
    EXPECT_THAT(Contents(1).pads, ElementsAre(Point{100000, 200000}, Point{100000, 50000},
                                              Point{100000, 200000}, Point{100000, 250000}));
}

// There is one question for lines that are not codes and one for unknown M codes: Y100 and M08
// repeat a kind already asked about and pass silently. The hole after them is still drilled.
TEST_F(WesselTest, OtherLinesAndCodesAreAskedAboutOnceEach) {
    ASSERT_TRUE(LoadDrill("X100\nM20 1\nM07\nY100\nM08\nM01X0Y0\n"));
    EXPECT_THAT(Messages(), ElementsAre("Line 1: ?X100. Continue?", "Line 3: M07?. Continue?"));
    EXPECT_EQ(Contents(1).pads.size(), 1u);
}

// ---- Sieb & Meyer ----------------------------------------------------------------------------

class SiebMeyerTest : public DrillTest {
  protected:
    void SetUp() override {
        DrillTest::SetUp();
        UseDialect(kSiebMeyerDialect);
        UseMetricJob();
    }
};

TEST(SiebMeyerTables, FormatCodes) {
    struct Case {
        int32_t code;
        NumberFormat format;
    };
    constexpr uint8_t kLeadingMetric = kAbsoluteFormat | kLeadingZerosOmitted | kMetricFormat;
    constexpr uint8_t kTrailingMetric = kAbsoluteFormat | kMetricFormat;
    constexpr uint8_t kLeadingInch = kAbsoluteFormat | kLeadingZerosOmitted;
    // The two numbers are the digits before and after the decimal point, so code 8 reads X10000 as
    // 1 inch.
    const Case cases[] = {
        {1000, {kLeadingMetric, 3, 2}}, {2000, {kLeadingMetric, 3, 2}},
        {3000, {kLeadingMetric, 3, 3}}, {5000, {kLeadingMetric, 3, 3}},
        {1001, {kLeadingMetric, 4, 2}}, {12, {kLeadingMetric, 3, 3}},
        {3, {kTrailingMetric, 3, 2}},   {4, {kTrailingMetric, 4, 2}},
        {5, {kTrailingMetric, 3, 3}},   {6, {kTrailingMetric, 4, 3}},
        {7, {kLeadingInch, 3, 3}},      {8, {kLeadingInch, 2, 4}},
        {9, {kAbsoluteFormat, 2, 3}},   {10, {kAbsoluteFormat, 2, 4}},
    };
    for (const Case& c : cases) {
        NumberFormat f;
        ASSERT_TRUE(SiebMeyerFormat(c.code, &f)) << c.code;
        EXPECT_EQ(f, c.format) << c.code;
    }
    NumberFormat f;
    EXPECT_FALSE(SiebMeyerFormat(0, &f));
}

TEST(SiebMeyerTables, MirrorCodes) {
    struct Case {
        uint8_t codes;
        int mirror;  // -1 invalid
    };
    const Case cases[] = {
        {kSiebMeyerM50, 0},
        {kSiebMeyerM60, 6},
        {kSiebMeyerM70, 1},
        {kSiebMeyerM80, 2},
        {kSiebMeyerM90, 3},
        {kSiebMeyerM60 | kSiebMeyerM70, 4},
        {kSiebMeyerM60 | kSiebMeyerM80, 7},
        {kSiebMeyerM60 | kSiebMeyerM90, 5},
        {kSiebMeyerM70 | kSiebMeyerM80, -1},
        {kSiebMeyerM50 | kSiebMeyerM70, -1},
        {0, -1},
    };
    for (const Case& c : cases) {
        // 0xFF matches no expected mirror value, so a call that returns true without storing a
        // result fails the check below.
        uint8_t mirror = 0xFF;
        EXPECT_EQ(SiebMeyerMirrorBits(c.codes, &mirror), c.mirror >= 0) << int(c.codes);
        if (c.mirror >= 0) {
            EXPECT_EQ(mirror, c.mirror) << int(c.codes);
        }
    }
}

TEST_F(SiebMeyerTest, ToolsComeFromTheLinesAfterTheDollarLineWithCode3000) {
    // Metric, 3.3, leading zeros omitted: X1000 is 1 mm.
    ASSERT_TRUE(
        LoadDrill("%%3000\nT1\nX1000Y2000\nT2\nX3000Y2000\n$\nT1\nD80\nT2\nD120\n", "board.sm"));
    EXPECT_THAT(Contents(1).pads, ElementsAre(Point{100000, 200000}, Point{300000, 200000}));
    EXPECT_THAT(PadTools(), ElementsAre(1, 2));
    // Hundredths of a millimetre: 80 is a 0.8 mm tool.
    EXPECT_EQ(ToolSizes[1], 80000u);
    EXPECT_EQ(ToolSizes[2], 120000u);
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
}

// Each tool takes five fields of the dollar line, so tools 1, 2 and 3 come from fields 1, 6 and
// 11. Sizes may have a fraction: 100.5 hundredths of a millimetre is 100500.
TEST_F(SiebMeyerTest, WithCode1000TheDollarLineHoldsTheToolTable) {
    // Metric, 3.2: X100 is 1 mm.
    ASSERT_TRUE(LoadDrill("%%1000\nT2\nX100Y100\n$80$0$0$0$0$100.5$0$0$0$0$250\n"));
    EXPECT_EQ(ToolSizes[1], 80000u);
    EXPECT_EQ(ToolSizes[2], 100500u);
    EXPECT_EQ(ToolSizes[3], 250000u);
    EXPECT_THAT(Contents(1).pads, ElementsAre(Point{100000, 100000}));
    EXPECT_THAT(PadTools(), ElementsAre(2));
}

// Code 8 is an inch format, so tool and hole are both converted: 0.0315 inch is 0.8001 mm, or
// 80010, and X10000 is 1 inch, or 2540000.
TEST_F(SiebMeyerTest, AnInchToolInAMetricJob) {
    ASSERT_TRUE(LoadDrill("%%8\nT1\nX10000Y0\n$0.0315$0$0$0$0\n"));
    EXPECT_EQ(ToolSizes[1], 80010u);
    EXPECT_THAT(Contents(1).pads, ElementsAre(Point{2540000, 0}));
}

// T0 deselects the tool, so the hole at X2000 is dropped until T2 selects one again.
TEST_F(SiebMeyerTest, HolesNeedASelectedTool) {
    // Tool 1 is selected at the start of a file.
    ASSERT_TRUE(LoadDrill("%%3000\nX1000Y0\nT0\nX2000Y0\nT2\nX3000Y0\n$\n"));
    EXPECT_THAT(PadTools(), ElementsAre(1, 2));
    EXPECT_THAT(Contents(1).pads, ElementsAre(Point{100000, 0}, Point{300000, 0}));
}

TEST_F(SiebMeyerTest, ASubroutineIsDrilledOncePerRepeatLine) {
    ASSERT_TRUE(LoadDrill(
        "%%3000\nT1\nM31\nX1000Y1000\nX2000Y1000\nM50X0Y0\nM70X5000Y0\nM30\n$\nT1\nD80\n"));
    // The second copy is mirrored in X about its origin at X 5 mm.
    EXPECT_THAT(Contents(1).pads, ElementsAre(Point{100000, 100000}, Point{200000, 100000},
                                              Point{400000, 100000}, Point{300000, 100000}));
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
}

// V2 places the first copy at X1000 and W3 makes three copies ending at X3000, so the step is
// (3000 - 1000) / (3 - 1) = 1000.
TEST_F(SiebMeyerTest, ARowOfCopiesStepsFromItsFirstPosition) {
    ASSERT_TRUE(LoadDrill("%%3000\nT1\nM31\nX0Y0\nM50V2X1000Y0\nM50W3X3000Y0\nM30\n$\n"));
    EXPECT_THAT(Contents(1).pads,
                ElementsAre(Point{100000, 0}, Point{200000, 0}, Point{300000, 0}));
}

// The row starts at the last hole and drills that position again, which is why the first point
// appears twice. W5 up to X4000 gives steps of 4000 / (5 - 1) = 1000. A row of one hole has no
// interval to divide, so it is asked about and drills its start alone.
TEST_F(SiebMeyerTest, RowsOfHolesAndARowOfOneHole) {
    ASSERT_TRUE(LoadDrill("%%3000\nT1\nX0Y0\nV2W5X4000Y0\nX0Y1000\nV2W1X4000Y1000\n$\n"));
    EXPECT_THAT(Contents(1).pads, ElementsAre(Point{0, 0}, Point{0, 0}, Point{100000, 0},
                                              Point{200000, 0}, Point{300000, 0}, Point{400000, 0},
                                              Point{0, 100000}, Point{0, 100000}));
    EXPECT_THAT(Messages(), ElementsAre("Line 6: V2W1?X4000Y1000. Continue?"));
}

TEST_F(SiebMeyerTest, TwoRowsAlongY) {
    ASSERT_TRUE(LoadDrill("%%3000\nT1\nX3000Y0\nV1W3X0Y2000\n$\n"));
    std::vector<Point> pads = Contents(1).pads;
    ASSERT_FALSE(pads.empty());
    // The plain hole at X3000Y0 comes before the rows. The six left are two rows of three, at
    // X3000 and at X0, each running up to Y2000.
    pads.erase(pads.begin());
    EXPECT_THAT(pads, ElementsAre(Point{300000, 0}, Point{300000, 100000}, Point{300000, 200000},
                                  Point{0, 0}, Point{0, 100000}, Point{0, 200000}));
}

TEST_F(SiebMeyerTest, SubroutinesNestedSevenDeepEndWithError84) {
    std::string deep = "%%3000\nT1\n";
    for (int i = 0; i < 7; ++i) deep += "M31\nX" + std::to_string(1000 * (i + 1)) + "Y0\n";
    EXPECT_FALSE(LoadDrill(deep + "$\n"));
    EXPECT_EQ(shell->LastErrorBox(), "Error 84: Maximum nesting exceeded at line 15");
    // Six levels of subroutines drilled their first hole each before the seventh.
    EXPECT_EQ(Contents(1).pads.size(), 6u);
    std::string six = "%%3000\nT1\n";
    for (int i = 0; i < 6; ++i) six += "M31\nX" + std::to_string(1000 * (i + 1)) + "Y0\n";
    ASSERT_TRUE(LoadDrill(six + "$\n", "six.sm")) << shell->Transcript();
}

// Nesting is just two deep here, but 99999 copies of 99999 copies is about ten billion holes. The
// limit on replayed work has to end the load, with the same error number as too deep nesting.
TEST_F(SiebMeyerTest, HugeCopyCountsStopAtTheReplayBudget) {
    EXPECT_FALSE(
        LoadDrill("%%3000\nT1\nM31\nM31\nX0Y0\nM50W99999X1Y0\nM30\nM50W99999X0Y1\nM30\n$\n"));
    EXPECT_THAT(shell->LastErrorBox(),
                ::testing::StartsWith("Error 84: Maximum nesting exceeded at line"));
}

// G81 and Q share one question, and the hole after them is still drilled.
TEST_F(SiebMeyerTest, UnknownBodyCodesAreAskedAboutOnce) {
    ASSERT_TRUE(LoadDrill("%%3000\nT1\nG81\nQ\nX1000Y0\n$\n"));
    EXPECT_THAT(Messages(), ElementsAre("Line 3: G81?. Continue?"));
    EXPECT_EQ(Contents(1).pads.size(), 1u);
}

}  // namespace
