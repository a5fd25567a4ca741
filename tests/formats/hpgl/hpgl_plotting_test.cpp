// HPGL plotting: pens and their apertures, absolute and relative points,
// scaling, arcs, circles and chords.
#include <cmath>

#include "tests/formats/hpgl/hpgl_fixture.h"

namespace hpgltest {
namespace {

// One plotter unit is 0.025 mm and a metric job counts 100000 to the millimetre, so a unit is
// 2500: 400 units give 1000000. Pen 1 takes D101, and without a PW its width is 0.3 mm, or 30000.
TEST_F(HpglTest, OneDrawInAMetricJobIsOneTraceOfTheFirstPenDCode) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,0;PD400,0;"));
    const LayerContents c = Contents(1);
    ASSERT_EQ(c.traces.size(), 1u) << Transcript();
    EXPECT_EQ(c.traces[0], (Segment{0, 0, 1000000, 0}));
    EXPECT_EQ(DCodeOfSlot(c.traceSlots[0]), 101);
    const ApertureShape& shape = gApertureSlots[static_cast<std::size_t>(c.traceSlots[0])].shape;
    EXPECT_EQ(shape.type, kRoundShape);
    EXPECT_EQ(shape.sizeX, 30000);
    EXPECT_TRUE(Messages().empty()) << Transcript();
}

TEST_F(HpglTest, PlotterUnitsInAnInchJob) {
    // SetUp has already chosen the metric job, so the switch must come before the load, which
    // converts the coordinates.
    UseInchJob();
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,0;PD400,0;"));
    const LayerContents c = Contents(1);
    ASSERT_EQ(c.traces.size(), 1u);
    // 10 mm = 393700.787 micro-inches; the pen 0.3 mm = 11811.02.
    EXPECT_EQ(c.traces[0], (Segment{0, 0, 393701, 0}));
    EXPECT_EQ(DiameterOf(101), 11811);
}

// PR leaves the pen down, so PR-40,0 draws at once. The PU and PD after it stay relative until PA:
// PU0,-40 moves from (40,80) to (40,40) and PD40,0 draws on to (80,40). PA0,0 also draws, since
// the pen is still down.
TEST_F(HpglTest, PointsAbsoluteRelativeAndPenUp) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU40,40;PD80,40,80,80;PR-40,0;PU0,-40;PD40,0;PA0,0;"));
    const std::vector<Segment> expected = {
        {100000, 100000, 200000, 100000}, {200000, 100000, 200000, 200000},
        {200000, 200000, 100000, 200000}, {100000, 100000, 200000, 100000},
        {200000, 100000, 0, 0},
    };
    EXPECT_EQ(Contents(1).traces, expected) << Transcript();
}

// Lower-case names, a line end inside a coordinate pair, and PU0,0PD0,400 with no ';' between the
// commands must all read like the plain form. The end of the file closes the last command.
TEST_F(HpglTest, ParametersAreSeparatedByBlanksCommasAndLineEndsAndCommandsEndAtTheNextLetter) {
    ASSERT_TRUE(LoadHpgl("in;sp1;pu 0 0\r\npd 400,\n0 PU0,0PD0,400"));
    const std::vector<Segment> expected = {{0, 0, 1000000, 0}, {0, 0, 0, 1000000}};
    EXPECT_EQ(Contents(1).traces, expected) << Transcript();
}

// Each draw starts where the last one ended, so a change of pen must not lose the position. The
// second value of PW0.5,2 names the pen that gets the width.
TEST_F(HpglTest, EachPenHasItsDCodeAndWidth) {
    ASSERT_TRUE(LoadHpgl("IN;SP2;PW0.5,2;PU0,0;PD40,0;SP3;PT7;PD80,0;SP1;PW0.2;PD120,0;"));
    const LayerContents c = Contents(1);
    ASSERT_EQ(c.traces.size(), 3u);
    EXPECT_EQ(DCodeOfSlot(c.traceSlots[0]), 102);
    EXPECT_EQ(DCodeOfSlot(c.traceSlots[1]), 103);
    EXPECT_EQ(DCodeOfSlot(c.traceSlots[2]), 101);
    EXPECT_EQ(DiameterOf(102), 50000);
    EXPECT_EQ(DiameterOf(103), 30000);  // 7 mm is no pen width: 0.3 mm
    EXPECT_EQ(DiameterOf(101), 20000);  // PW without a pen sets pen 1
}

// The option gives the D-code of pen 1 and the others count up from it: pen 4 gets 500 + 3 = 503.
TEST_F(HpglTest, TheFirstNewDCodeOptionMovesThePenDCodes) {
    gOptions.gHpglFirstDCode() = 500;
    ASSERT_TRUE(LoadHpgl("IN;SP4;PU0,0;PD40,0;"));
    ASSERT_EQ(Contents(1).traces.size(), 1u);
    EXPECT_EQ(DCodeOfSlot(Contents(1).traceSlots[0]), 503);
}

TEST_F(HpglTest, WithoutPenApertureDefinitionsThePenDrawsWithTheDefinedDCode) {
    SetOption(kHpglDefinePenApertures, false);
    // The aperture has to exist before the load, as the reader does not define it with the option
    // off. PW0.5 would otherwise make it 50000.
    DefineRound(101, 12345);
    ASSERT_TRUE(LoadHpgl("IN;SP1;PW0.5;PU0,0;PD40,0;"));
    ASSERT_EQ(Contents(1).traces.size(), 1u);
    EXPECT_EQ(DiameterOf(101), 12345);
}

// Without a pen, draws still move the position: PD120,0 leaves it at 300000, where the trace of
// pen 2 starts. IN does not bring a pen back, and CI10 leaves no arc.
TEST_F(HpglTest, PenZeroDrawsNothingUntilTheNextPenIsSelected) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,0;PD40,0;SP0;PD80,0;CI10;IN;PD120,0;SP2;PD160,0;"));
    const LayerContents c = Contents(1);
    const std::vector<Segment> expected = {{0, 0, 100000, 0}, {300000, 0, 400000, 0}};
    EXPECT_EQ(c.traces, expected) << Transcript();
    EXPECT_TRUE(c.arcs.empty());
    EXPECT_EQ(DCodeOfSlot(c.traceSlots[1]), 102);
}

// A file with draws of no length, the state of the option, and the number of pads expected.
struct ZeroLengthCase {
    const char* name;
    const char* file;
    bool padsOption;
    std::size_t pads;
};

class HpglZeroLengthTest : public HpglTest, public ::testing::WithParamInterface<ZeroLengthCase> {};

TEST_P(HpglZeroLengthTest, ZeroLengthDrawsArePadsOnlyWithTheOption) {
    SetOption(kHpglZeroLengthPads, GetParam().padsOption);
    ASSERT_TRUE(LoadHpgl(GetParam().file));
    const LayerContents c = Contents(1);
    EXPECT_TRUE(c.traces.empty());
    ASSERT_EQ(c.pads.size(), GetParam().pads) << Transcript();
    // The case without the option has no pads, so the first one may be looked at only when there
    // is one. PU100,200 puts it at 100 * 2500 and 200 * 2500.
    if (!c.pads.empty()) {
        EXPECT_EQ(c.pads[0], (Point{250000, 500000}));
        EXPECT_EQ(DCodeOfSlot(c.padSlots[0]), 101);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HpglZeroLengthTest,
    ::testing::Values(ZeroLengthCase{"PenDownWithoutPoints", "IN;SP1;PU100,200;PD;", true, 1},
                      ZeroLengthCase{"DrawToTheSamePoint", "IN;SP1;PU100,200;PD100,200;", true, 1},
                      ZeroLengthCase{"WithoutTheOption", "IN;SP1;PU100,200;PD;PD100,200;", false,
                                     0}),
    [](const auto& info) { return std::string(info.param.name); });

// A scaled draw and the point where its single trace must end, in job units.
struct ScaleCase {
    const char* name;
    bool isotropicOption;
    const char* file;
    Point end;
};

class HpglScaleTest : public HpglTest, public ::testing::WithParamInterface<ScaleCase> {};

// The frame (0, 0)-(20,000,000, 16,000,000) is P1..P2 until IP changes it.
TEST_P(HpglScaleTest, UserUnitsMapOntoP1AndP2) {
    // The option is set in every case, on or off, because it changes the result whenever the two
    // axes have different factors.
    SetOption(kHpglIsotropic, GetParam().isotropicOption);
    ASSERT_TRUE(LoadHpgl(GetParam().file));
    const LayerContents c = Contents(1);
    ASSERT_EQ(c.traces.size(), 1u) << Transcript();
    EXPECT_EQ((Point{c.traces[0].x2, c.traces[0].y2}), GetParam().end);
}

// With 100 user units across the frame, x gets 200000 and y 160000 per unit, so (50,50) ends at
// (10000000, 8000000). Isotropic scaling, by option or by type 1, uses the smaller factor for both
// axes and keeps the window at P1: 50 * 160000 = 8000000. In InputP1Only, IP400,0 comes after SC
// and still counts: P2 moves along with P1, the factor stays 1000000, and x ends at 1000000 + 5 *
// 1000000.
INSTANTIATE_TEST_SUITE_P(
    Cases, HpglScaleTest,
    ::testing::Values(
        ScaleCase{
            "AnisotropicMiddle", false, "IN;SP1;SC0,100,0,100;PU0,0;PD50,50;", {10000000, 8000000}},
        ScaleCase{
            "IsotropicOption", true, "IN;SP1;SC0,100,0,100;PU0,0;PD50,50;", {8000000, 8000000}},
        ScaleCase{
            "IsotropicType", false, "IN;SP1;SC0,100,0,100,1;PU0,0;PD50,50;", {8000000, 8000000}},
        ScaleCase{"WindowOffset",
                  false,
                  "IN;SP1;SC-100,100,-100,100;PU-100,-100;PD0,0;",
                  {10000000, 8000000}},
        ScaleCase{"ScalingOff", false, "IN;SP1;SC0,100,0,100;SC;PU0,0;PD50,50;", {125000, 125000}},
        ScaleCase{"PointFactors", false, "IN;SP1;SC10,2,20,4,2;PU10,20;PD15,20;", {75000, 200000}},
        ScaleCase{"InputP1AndP2",
                  false,
                  "IN;SP1;IP0,0,4000,4000;SC0,10,0,10;PU0,0;PD5,5;",
                  {5000000, 5000000}},
        ScaleCase{"InputP1Only",
                  false,
                  "IN;SP1;IP0,0,4000,4000;SC0,10,0,10;IP400,0;PU0,0;PD5,5;",
                  {6000000, 5000000}}),
    [](const auto& info) { return std::string(info.param.name); });

// Had IP been obeyed, the frame would be 10000000 on each side and the draw would end at (5000000,
// 5000000). The expected end belongs to the default frame.
TEST_F(HpglTest, IpIsSkippedWithItsOption) {
    SetOption(kHpglIgnoreIp, true);
    SetOption(kHpglIsotropic, false);
    ASSERT_TRUE(LoadHpgl("IN;SP1;IP0,0,4000,4000;SC0,100,0,100;PU0,0;PD50,50;"));
    ASSERT_EQ(Contents(1).traces.size(), 1u);
    EXPECT_EQ(Contents(1).traces[0], (Segment{0, 0, 10000000, 8000000}));
}

TEST_F(HpglTest, ArcAboutACentreMovesThePositionToItsEnd) {
    // Centre (0,0), from (100,0) a quarter turn counter-clockwise to (0,100).
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU100,0;PD;AA0,0,90;PD0,200;"));
    const LayerContents c = Contents(1);
    ASSERT_EQ(c.arcs.size(), 1u) << Transcript();
    const ArcRecord& arc = c.arcs[0];
    EXPECT_EQ(arc.centre, (Point{0, 0}));
    EXPECT_EQ(arc.radius, 250000);
    // Arc records run clockwise: from (0, r) to (r, 0).
    EXPECT_EQ(arc.start, (Point{0, 250000}));
    EXPECT_EQ(arc.end, (Point{250000, 0}));
    ASSERT_EQ(c.traces.size(), 1u);
    // The draw starts at the end of the arc as plotted, (0,100), which is the start of the
    // clockwise record. The position must therefore not be taken from the end of the record.
    EXPECT_EQ(c.traces[0], (Segment{0, 250000, 0, 500000}));
}

// AR gives the centre relative to the position: from (0,100), 0,-100 is the origin. A negative
// sweep runs clockwise, so the record keeps the plotted order. The centre of the second arc also
// checks the end of the first, since -100,0 leads to the origin only from (100,0).
TEST_F(HpglTest, RelativeClockwiseArcAndFullCircle) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,100;PD;AR0,-100,-90;AR-100,0,360;"));
    const LayerContents c = Contents(1);
    ASSERT_EQ(c.arcs.size(), 2u) << Transcript();
    EXPECT_EQ(c.arcs[0].centre, (Point{0, 0}));
    EXPECT_EQ(c.arcs[0].start, (Point{0, 250000}));
    EXPECT_EQ(c.arcs[0].end, (Point{250000, 0}));
    // The full circle leaves the position at (100, 0): its centre is (0, 0).
    EXPECT_TRUE(c.arcs[1].IsFullCircle());
    EXPECT_EQ(c.arcs[1].centre, (Point{0, 0}));
    EXPECT_EQ(c.arcs[1].radius, 250000);
}

// The arc with the pen up draws nothing but must still move the position from (100,0) to (0,100).
// That point is the centre of the last arc, which gives it radius zero; if the position had stayed
// behind, that arc would have a radius and be drawn.
TEST_F(HpglTest, ArcsWithPenUpZeroSweepOrZeroRadiusDrawNothing) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU100,0;AA0,0,90;PD;AA0,100,0;AA0,100,90;"));
    EXPECT_TRUE(Contents(1).arcs.empty()) << Transcript();
    EXPECT_TRUE(Contents(1).traces.empty());
}

// CI draws although the pen is up, and its centre is the current position.
TEST_F(HpglTest, CircleWithoutChordAngleIsOneFullCircleArc) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU100,100;CI40;"));
    const LayerContents c = Contents(1);
    ASSERT_EQ(c.arcs.size(), 1u);
    EXPECT_TRUE(c.arcs[0].IsFullCircle());
    EXPECT_EQ(c.arcs[0].centre, (Point{250000, 250000}));
    EXPECT_EQ(c.arcs[0].radius, 100000);
    EXPECT_TRUE(c.traces.empty());
}

// The radius is read as an integer, so "2.5" splits at the point without a bad-data question: 2 is
// the radius and .5 the chord angle, giving 360 / 0.5 = 720 chords. The circle is centred on the
// origin, so the distance of each chord end is the radius, give or take the rounding to whole
// units.
TEST_F(HpglTest, IntegerRadiusEndsAtThePointAndTheRestIsTheChordAngle) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,0;CI2.5;"));
    const LayerContents c = Contents(1);
    EXPECT_TRUE(c.arcs.empty());
    // A radius of 2 plotter units (5000) in chords of 0.5 degrees.
    ASSERT_EQ(c.traces.size(), 720u) << Transcript();
    for (const Segment& s : c.traces) {
        EXPECT_NEAR(std::hypot(double(s.x1), double(s.y1)), 5000.0, 1.0);
        EXPECT_NEAR(std::hypot(double(s.x2), double(s.y2)), 5000.0, 1.0);
    }
}

// An ignored angle does not drop its circle: CI40,0.4 and CI40,181 each become a full-circle arc,
// as if no angle were given. CI40,45 is in range and gives 360 / 45 = 8 chords.
TEST_F(HpglTest, ChordAnglesOutsideTheirRangeAreIgnored) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,0;CI40,0.4;CI40,181;CI40,45;"));
    const LayerContents c = Contents(1);
    EXPECT_EQ(c.arcs.size(), 2u);
    EXPECT_EQ(c.traces.size(), 8u);
}

// A file that draws one circle in chords, and how many chords it must have.
struct DeviationCase {
    const char* name;
    const char* file;
    std::size_t chords;
};

class HpglDeviationTest : public HpglTest, public ::testing::WithParamInterface<DeviationCase> {};

// Chord tolerance mode 1: the angle is 2 acos((r - |d|) / r), the argument
// kept within -1..1 (a deviation beyond the diameter gives half turns, cut
// down to quarter turns by the chord cutter).
TEST_P(HpglDeviationTest, DeviationGivesTheChordAngle) {
    ASSERT_TRUE(LoadHpgl(GetParam().file));
    const LayerContents c = Contents(1);
    EXPECT_TRUE(c.arcs.empty());
    EXPECT_EQ(c.traces.size(), GetParam().chords) << Transcript();
}

// In the first case (100 - 13.397) / 100 is 0.866, whose arc cosine is 30 degrees, so the chord
// angle is 60 and the circle has 6 chords. A deviation of -250 counts as 250: (100 - 250) / 100 =
// -1.5 is held at -1, and the same four chords come out as for 1000.
INSTANTIATE_TEST_SUITE_P(Cases, HpglDeviationTest,
                         ::testing::Values(
                             // r = 100, d = 100 * (1 - cos 30): chords of 60 degrees.
                             DeviationCase{"SixtyDegrees",
                                           "IN;SP1;CT1;PU0,0;CI100,13.397459621556;", 6},
                             DeviationCase{"BeyondTheDiameter", "IN;SP1;CT1;PU0,0;CI100,1000;", 4},
                             DeviationCase{"NegativeDeviation", "IN;SP1;CT1;PU0,0;CI100,-250;", 4},
                             DeviationCase{"BackToAngles", "IN;SP1;CT1;CT0;PU0,0;CI100,90;", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// A chord angle turns the arc into traces: 90 degrees in steps of 45 gives two. Unlike an arc
// record, which runs clockwise, they keep the plotted direction from (100,0) to (0,100), and each
// starts where the one before ended.
TEST_F(HpglTest, ArcChordsFollowTheArcFromThePosition) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU100,0;PD;AA0,0,90,45;"));
    const LayerContents c = Contents(1);
    ASSERT_EQ(c.traces.size(), 2u) << Transcript();
    EXPECT_EQ((Point{c.traces[0].x1, c.traces[0].y1}), (Point{250000, 0}));
    EXPECT_EQ((Point{c.traces[1].x2, c.traces[1].y2}), (Point{0, 250000}));
    EXPECT_EQ((Point{c.traces[0].x2, c.traces[0].y2}), (Point{c.traces[1].x1, c.traces[1].y1}));
}

// The outlines are drawn although PU has lifted the pen. Traces 0, 4, 8 and 10 are the first of
// each command, and all start at the origin, so a command that moved the position would shift the
// next one. The curved side of the wedge is the one arc record; its two radii are traces 8 and 9.
TEST_F(HpglTest, RectangleAndWedgeOutlinesLeaveThePositionWhereItWas) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,0;EA40,20;ER-40,-20;EW40,0,90;PD0,-40;"));
    const LayerContents c = Contents(1);
    // EA: four sides; ER: four more; EW: the two radii and the arc; then the draw from (0,0).
    ASSERT_EQ(c.traces.size(), 11u) << Transcript();
    EXPECT_EQ(c.traces[0], (Segment{0, 0, 100000, 0}));
    EXPECT_EQ(c.traces[4], (Segment{0, 0, -100000, 0}));
    EXPECT_EQ(c.traces[8], (Segment{0, 0, 100000, 0}));
    EXPECT_EQ(c.traces[9], (Segment{0, 100000, 0, 0}));
    EXPECT_EQ(c.traces[10], (Segment{0, 0, 0, -100000}));
    ASSERT_EQ(c.arcs.size(), 1u);
    EXPECT_EQ(c.arcs[0].radius, 100000);
}

TEST_F(HpglTest, ReadingShowsItsStatusAndForgetsTheFileName) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,0;PD40,0;", "plot.plt"));
    bool shown = false;
    for (const std::string& text : shell->Texts(testsupport::TextKind::Status)) {
        // Only the start and the end of the message are compared, so a folder may stand before the
        // file name.
        if (text.find("Reading HPGL file '") == 0 && text.find("plot.plt'...") != std::string::npos)
            shown = true;
    }
    EXPECT_TRUE(shown) << Transcript();
    EXPECT_TRUE(gInputFileName.empty());
}

TEST_F(HpglTest, AGerberFileWithSemicolonsIsReadAsHpgl) {
    // Load is called directly here, so the test does not choose kHpglReader as LoadHpgl does; the
    // file has a Gerber extension and must still be read as HPGL, with the same trace and D-code.
    ASSERT_TRUE(Load("IN;SP1;PU0,0;PD400,0;", "plot.gbr"));
    const LayerContents c = Contents(1);
    ASSERT_EQ(c.traces.size(), 1u) << Transcript();
    EXPECT_EQ(c.traces[0], (Segment{0, 0, 1000000, 0}));
    EXPECT_EQ(DCodeOfSlot(c.traceSlots[0]), 101);
}

}  // namespace
}  // namespace hpgltest
