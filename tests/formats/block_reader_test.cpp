/*
 * Feeds short Gerber programs through the reader and compares what lands in the layer tables, and
 * what the recording shell was asked or told, with values worked out by hand. A typical test calls
 * Load with the text of a file, then reads the layer back with Contents and the shell's record
 * with Messages or LastQuestion. Format, apertures, options and layers are shared module state, so
 * a test that loads several independent files resets the modules first and then sets the format
 * and apertures again. The last part generates large inputs, to compare two ways of parsing the
 * same blocks and to run the reader over random bytes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/core/hook.h"
#include "tests/formats/load_fixture.h"

namespace {

using namespace loadtest;
using ::testing::HasSubstr;

// RS-274-D input in format 2.4 inch with leading zeros omitted, absolute: one
// file unit is 100 internal units. D10 round 0.010, D11 square 0.020.
class GerberReaderTest : public LoadTest {
  protected:
    void SetUp() override {
        LoadTest::SetUp();
        UseTestFormatAndApertures();
    }
};

TEST_F(GerberReaderTest, TraceAndPadInTheFirstLayer) {
    // X10000 is 1.0000 inch, or 10000 * 100 = 1000000 internal units. The second block gives no Y,
    // so the draw keeps the Y of the move before it.
    ASSERT_TRUE(Load("D10*X10000Y10000D02*X20000D01*D11*X15000Y15000D03*M02*"));
    const LayerContents layer1 = Contents(1);
    ASSERT_EQ(layer1.traces.size(), 1u);
    EXPECT_EQ(layer1.traces[0], (Segment{1000000, 1000000, 2000000, 1000000}));
    EXPECT_EQ(layer1.traceSlots[0], SlotOf(10));
    ASSERT_EQ(layer1.pads.size(), 1u);
    EXPECT_EQ(layer1.pads[0], (Point{1500000, 1500000}));
    EXPECT_EQ(layer1.padSlots[0], SlotOf(11));
    // An M02 at the very end of the file opens no further layer: layer 2 stays empty and layer 1
    // stays current.
    EXPECT_EQ(Contents(2).Count(), 0u);
    EXPECT_EQ(gCurrentLayer, 1);
    EXPECT_THAT(gLayerTable[1].name, HasSubstr("board.gbr"));
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
}

TEST_F(GerberReaderTest, OmittedTrailingZerosAndDecimalPoints) {
    // Without kLeadingZerosOmitted the digits count from the left, so X15 reads as 15.0000 inch
    // and not as 0.0015.
    UseFormat(kAbsoluteFormat, 2, 4);
    ASSERT_TRUE(Load("D10*X15Y0D02*X1.5Y-.25D01*X.12345Y+0.00005D01*M02*"));
    const LayerContents layer = Contents(1);
    ASSERT_EQ(layer.traces.size(), 2u);
    EXPECT_EQ(layer.traces[0], (Segment{15000000, 0, 1500000, -250000}));
    // Values with a decimal point are rounded to whole file units: .12345 inch is 1234.5 units and
    // becomes 1235, stored as 123500, and 0.00005 inch is half a unit and becomes 1, stored as
    // 100.
    EXPECT_EQ(layer.traces[1], (Segment{1500000, -250000, 123500, 100}));
}

TEST_F(GerberReaderTest, IncrementalCoordinatesAddUp) {
    // Leaving out kAbsoluteFormat makes the coordinates incremental: the second X100 adds to the
    // first and gives 200 file units, stored as 20000.
    UseFormat(kLeadingZerosOmitted, 2, 4);
    ASSERT_TRUE(Load("D10*X100Y100D02*X100D01*Y100D01*M02*"));
    const LayerContents layer = Contents(1);
    ASSERT_EQ(layer.traces.size(), 2u);
    EXPECT_EQ(layer.traces[0], (Segment{10000, 10000, 20000, 10000}));
    EXPECT_EQ(layer.traces[1], (Segment{20000, 10000, 20000, 20000}));
}

TEST_F(GerberReaderTest, RepeatedFlashesAreDeduplicated) {
    ASSERT_TRUE(
        Load("D11*X100Y100D03*X100Y100D03*D10*X0Y0D02*X500Y0D01*D03*D11*D03*X700Y0D03*M02*"));
    const LayerContents layer = Contents(1);
    // The second flash at (100,100) and the D10 flash at the end of the D10
    // draw are dropped; the D11 flash there is kept.
    ASSERT_EQ(layer.pads.size(), 3u);
    EXPECT_EQ(layer.pads[0], (Point{10000, 10000}));
    // A D03 without coordinates flashes at the current position, here the end of the draw at 500 *
    // 100 = 50000. D11 was not yet flashed there, so this pad is no repeat.
    EXPECT_EQ(layer.pads[1], (Point{50000, 0}));
    EXPECT_EQ(layer.pads[2], (Point{70000, 0}));
}

TEST_F(GerberReaderTest, CoordinatesOfModeBlocks) {
    // G70 keeps the coordinates pending; G90 drops them.
    ASSERT_TRUE(Load("D11*X0Y0D02*G70X100Y100*D03*G90X300Y300*D03*M02*"));
    const LayerContents layer = Contents(1);
    // The first D03 uses the pending (100,100) of the G70 block. The second finds no pending
    // coordinates after G90 and repeats the flash in the same place, so it is dropped; had G90
    // kept its values, there would be a second pad at (30000,30000).
    ASSERT_EQ(layer.pads.size(), 1u);
    EXPECT_EQ(layer.pads[0], (Point{10000, 10000}));
}

TEST_F(GerberReaderTest, DZeroIsAMoveAndLargeDCodesAreInvalid) {
    ASSERT_TRUE(Load("D10*X100Y0D00*X200Y0D01*X300Y0D10000*D03*M02*"));
    const LayerContents layer = Contents(1);
    ASSERT_EQ(layer.traces.size(), 1u);
    // The draw starts at X100, which shows that D00 moved the position there without drawing.
    EXPECT_EQ(layer.traces[0], (Segment{10000, 0, 20000, 0}));
    EXPECT_THAT(shell->LastQuestion(), HasSubstr("Invalid D code: X300Y0D10000?"));
    // The fields read before the invalid D code are dropped, so the flash is
    // at the end of the D10 draw, where it repeats the mark.
    EXPECT_EQ(Contents(1).pads.size(), 0u);
}

TEST_F(GerberReaderTest, ZeroLengthDrawsAskOnceAndBecomePads) {
    // The isolated D01 is one more zero-length draw (the option is on by default).
    ASSERT_TRUE(Load("D10*X100Y100D02*X100Y100D01*X500Y500D02*X500Y500D01*D01*M02*"));
    // Three zero-length draws raise a single question, and its answer covers the later ones too.
    // The last two pads share a position, so converted draws are not dropped as repeats in the way
    // flashes are.
    const LayerContents layer = Contents(1);
    EXPECT_EQ(shell->Count(testsupport::TextKind::Question), 1);
    EXPECT_EQ(shell->LastQuestion(), "Zero length draw detected. Convert to pad?");
    ASSERT_EQ(layer.pads.size(), 3u);
    EXPECT_EQ(layer.pads[0], (Point{10000, 10000}));
    EXPECT_EQ(layer.pads[1], (Point{50000, 50000}));
    EXPECT_EQ(layer.pads[2], (Point{50000, 50000}));
}

TEST_F(GerberReaderTest, ZeroLengthDrawsDeclinedDrawNothing) {
    // The refusal is given to one question, yet the second zero-length draw is dropped as well,
    // because the answer is kept for the rest of the read.
    shell->AnswerNext(false);
    ASSERT_TRUE(Load("D10*X100Y100D02*X100Y100D01*X500Y500D02*X500Y500D01*M02*"));
    EXPECT_EQ(Contents(1).Count(), 0u);
    EXPECT_EQ(shell->Count(testsupport::TextKind::Question), 1);
}

TEST_F(GerberReaderTest, SingleQuadrantArcsTakeTheirSignsFromTheEnds) {
    ASSERT_TRUE(
        Load("D10*G74*X0Y10000D02*G02X10000Y0I0J10000D01*"
             "X0Y10000D02*G02X10000Y0I0J-10000D01*"
             "X0Y10000D02*G02X10000Y0I0J-10000D01*M02*"));
    const LayerContents layer = Contents(1);
    ASSERT_EQ(layer.arcs.size(), 3u);
    for (const ArcRecord& arc : layer.arcs) {
        EXPECT_EQ(arc.centre, (Point{0, 0}));
        EXPECT_EQ(arc.start, (Point{0, 1000000}));
        EXPECT_EQ(arc.end, (Point{1000000, 0}));
        EXPECT_EQ(arc.radius, 1000000);
    }
    // Error 72 is asked once.
    ASSERT_EQ(shell->Count(testsupport::TextKind::Question), 1);
    EXPECT_THAT(shell->LastQuestion(),
                HasSubstr("Signed I or J in quadrant mode: G02X10000Y0I0J-10000D01?"));
}

TEST_F(GerberReaderTest, MultiQuadrantArcsAndFullCircles) {
    // In multi-quadrant mode the centre is the start plus the signed offsets: 10000 - 10000 = 0.
    // The first arc ends where it starts, which means a whole turn here and not an empty arc.
    ASSERT_TRUE(
        Load("D10*G75*X10000Y0D02*G02X10000Y0I-10000J0D01*"
             "G03X-10000Y0I-10000J0D01*M02*"));
    const LayerContents layer = Contents(1);
    ASSERT_EQ(layer.arcs.size(), 2u);
    EXPECT_TRUE(layer.arcs[0].IsFullCircle());
    EXPECT_EQ(layer.arcs[0].centre, (Point{0, 0}));
    // Counter-clockwise from (r,0) to (-r,0) is stored clockwise from (-r,0) to (r,0).
    EXPECT_EQ(layer.arcs[1].centre, (Point{0, 0}));
    EXPECT_EQ(layer.arcs[1].start, (Point{-1000000, 0}));
    EXPECT_EQ(layer.arcs[1].end, (Point{1000000, 0}));
    EXPECT_FALSE(layer.arcs[1].IsFullCircle());
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
}

// A comment between the arc mode and the draw changes no modal state: the
// draw is still an arc, and a whole turn is still a circle.
TEST_F(GerberReaderTest, CommentsKeepTheArcMode) {
    struct Case {
        const char* blocks;
        bool fullCircle;
    };
    // An arc is a full circle where the draw's end repeats its start, as in the third case, which
    // goes from (10000,0) to (10000,0). The others are two half turns and a quadrant arc.
    const Case cases[] = {
        {"G75*X10000Y0D02*G03*G04 x*X-10000Y0I-10000J0D01*", false},
        {"G75*X10000Y0D02*G02*G04 x*G04 y*X-10000Y0I-10000J0D01*", false},
        {"G75*X10000Y0D02*G03*G04 x*X10000Y0I-10000J0D01*", true},
        {"G74*X0Y10000D02*G02*G04 x*X10000Y0I0J10000D01*", false},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so the layers, the modal state and the messages of the
        // previous case must go first. The format and D10 are set after the reset, as it would
        // otherwise undo them.
        ResetFormatsModules();
        UseFormat(kLeadingZerosOmitted | kAbsoluteFormat, 2, 4);
        DefineRound(10, 10000);
        shell->ClearRecord();
        ASSERT_TRUE(Load(std::string("D10*") + c.blocks + "M02*")) << c.blocks;
        const LayerContents layer = Contents(1);
        EXPECT_EQ(layer.traces.size(), 0u) << c.blocks;
        ASSERT_EQ(layer.arcs.size(), 1u) << c.blocks;
        EXPECT_EQ(layer.arcs[0].IsFullCircle(), c.fullCircle) << c.blocks;
        EXPECT_EQ(layer.arcs[0].centre, (Point{0, 0})) << c.blocks;
        EXPECT_TRUE(Messages().empty()) << c.blocks << shell->Transcript();
    }
}

TEST_F(GerberReaderTest, NullArcsInQuadrantModeWarnOnce) {
    // No move comes first, so both arcs run from (0,0) to (0,0). Where G75 would make this a whole
    // turn, G74 draws nothing and asks once for the two blocks.
    ASSERT_TRUE(Load("D10*G74*G02X0Y0I5000D01*G02X0Y0I5000D01*M02*"));
    EXPECT_EQ(Contents(1).Count(), 0u);
    ASSERT_EQ(shell->Count(testsupport::TextKind::Question), 1);
    EXPECT_THAT(shell->LastQuestion(), HasSubstr("Null arc in quadrant mode: G02X0Y0I5000D01?"));
}

TEST_F(GerberReaderTest, TinyArcsThatCrossNoAxisAreTraces) {
    // An arc whose ends are 0.0005 inch apart (half a mil) and that crosses no axis.
    ASSERT_TRUE(Load("D10*G75*X10000Y10000D02*G02X10005Y9995I-10000J-10000D01*M02*"));
    const LayerContents layer = Contents(1);
    EXPECT_EQ(layer.arcs.size(), 0u);
    ASSERT_EQ(layer.traces.size(), 1u);
    EXPECT_EQ(layer.traces[0], (Segment{1000000, 1000000, 1000500, 999500}));
}

TEST_F(GerberReaderTest, AreasBecomePolygons) {
    ASSERT_TRUE(
        Load("G36*X0Y0D02*X1000Y0D01*X1000Y1000D01*X0Y1000D01*X0Y0D01*"
             "X2000Y0D02*X3000Y0D01*X3000Y1000D01*G37*M02*"));
    const LayerContents layer = Contents(1);
    EXPECT_EQ(layer.traces.size(), 0u);
    ASSERT_EQ(layer.polygons.size(), 2u);
    const Outline* square = layer.polygons[0]->first;
    ASSERT_NE(square, nullptr);
    // Five points were given, but the last one repeats the first and is not stored again, which
    // leaves 4 vertices.
    EXPECT_EQ(square->VertexCount(), 4u);
    EXPECT_EQ(square->box, (Segment{0, 0, 100000, 100000}));
    // The second contour is closed by G37 back to its start.
    EXPECT_EQ(layer.polygons[1]->first->VertexCount(), 3u);
    EXPECT_EQ(layer.polygons[1]->first->box, (Segment{200000, 0, 300000, 100000}));
}

// The full circles of a contour stay on its path: one outline whose even-odd
// fill leaves the circle clear when the contour comes in along a cut-in line
// and goes out the same way, and the circle itself when it is the whole contour.
struct CircleContourCase {
    const char* name;
    const char* blocks;
    // Counts the stored points without a repeated closing point. A circle is cut where it crosses
    // its axes, so it adds more vertices than its single block suggests.
    uint32_t vertices;
    Segment box;
    // Whether the circle's centre at (0.5, 0.5) inch counts as inside the outline under the
    // even-odd fill.
    bool centreFilled;
};

// Inherits the Gerber fixture, so the contour cases run with the same format and apertures as the
// plain tests.
class GerberCircleContourTest : public GerberReaderTest,
                                public ::testing::WithParamInterface<CircleContourCase> {};

TEST_P(GerberCircleContourTest, FullCircleStaysInTheContour) {
    const CircleContourCase& c = GetParam();
    // The case holds just the contour's blocks. G75 has to come first, because the circles rely on
    // signed offsets and on equal ends meaning a whole turn.
    ASSERT_TRUE(Load(std::string("G75*G36*") + c.blocks + "G37*M02*"));
    const LayerContents layer = Contents(1);
    ASSERT_EQ(layer.polygons.size(), 1u);
    const Outline* outline = layer.polygons[0]->first;
    ASSERT_NE(outline, nullptr);
    // No second outline may follow: the circle must not be split off as a separate hole.
    EXPECT_EQ(outline->next, nullptr);
    EXPECT_EQ(outline->VertexCount(), c.vertices);
    EXPECT_EQ(outline->box, c.box);
    EXPECT_TRUE(outline->IsWellFormed());
    EXPECT_EQ(outline->Contains(Point{500000, 500000}), c.centreFilled);
    // The circle's pieces read back as one full circle about (0.5, 0.5) inch.
    int circles = 0;
    // NextEdgeAsElement moves the index on and brings it back to 0 after the last edge. It can
    // take several vertices in one step, since the pieces of a circle come back as one element, so
    // the walk usually ends at the index test; the vertex count is the upper bound.
    uint32_t index = 0;
    for (uint32_t k = 0; k < outline->VertexCount(); ++k) {
        OutlineEdgeElement e;
        outline->NextEdgeAsElement(e, index);
        if (e.kind == 2) {
            ++circles;
            EXPECT_TRUE(e.arc.IsFullCircle());
            EXPECT_EQ(e.arc.centre, (Point{500000, 500000}));
            EXPECT_EQ(e.arc.radius, 300000);
        }
        if (index == 0) break;
    }
    EXPECT_EQ(circles, 1);
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
}

// The first case has 11 vertices: 4 frame corners, the cut-in point on the frame, the circle's
// entry point, 3 further axis points, the entry point again and the cut-in point again. Entering
// off the axes adds a fourth axis point, hence 12. The entry (2600,3200) lies on the same circle,
// as 2400 squared plus 1800 squared is 3000 squared. The circle alone needs its 4 axis points, and
// its box is 5000 less and plus 3000 file units.
INSTANTIATE_TEST_SUITE_P(
    Contours, GerberCircleContourTest,
    ::testing::Values(
        // Square frame, in along y = 0.5 to the circle's -x point, round, back out.
        CircleContourCase{"CutInOnAxis",
                          "X0Y10000D02*X10000D01*Y0D01*X0D01*Y5000D01*X2000D01*"
                          "G03X2000Y5000I3000J0D01*G01X0D01*Y10000D01*",
                          11, Segment{0, 0, 1000000, 1000000}, false},
        // The same entered at a point of the circle off its axes: five pieces.
        CircleContourCase{"CutInOffAxis",
                          "X0Y10000D02*X10000D01*Y0D01*X0D01*Y5000D01*X2600Y3200D01*"
                          "G02X2600Y3200I2400J1800D01*G01X0Y5000D01*Y10000D01*",
                          12, Segment{0, 0, 1000000, 1000000}, false},
        CircleContourCase{"CircleAlone", "X8000Y5000D02*G02X8000Y5000I-3000J0D01*", 4,
                          Segment{200000, 200000, 800000, 800000}, true}),
    [](const ::testing::TestParamInfo<CircleContourCase>& info) {
        // GoogleTest makes this part of the test's name, so a case name may hold only letters,
        // digits and underscores, and must be unique.
        return std::string(info.param.name);
    });

TEST_F(GerberReaderTest, MidFileEndOfProgramStartsTheNextLayer) {
    // After the first M02 the remaining blocks go to layer 2, and D11 is not selected again before
    // the second flash. The final M02 moves the destination on to 3, while the current layer stays
    // at the last one filled.
    ASSERT_TRUE(Load("D11*X0Y0D03*M02*X100Y0D03*M02*"));
    EXPECT_EQ(Contents(1).pads.size(), 1u);
    ASSERT_EQ(Contents(2).pads.size(), 1u);
    EXPECT_EQ(Contents(2).pads[0], (Point{10000, 0}));
    EXPECT_EQ(gCurrentLayer, 2);
    EXPECT_EQ(gDestinationLayer, 3);
}

TEST_F(GerberReaderTest, ReadingShowsItsProgressText) {
    ASSERT_TRUE(Load("D11*X0Y0D03*M02*", "top.gbr"));
    EXPECT_THAT(shell->Texts(testsupport::TextKind::Status),
                ::testing::Contains(::testing::AllOf(::testing::StartsWith("Reading Gerber file '"),
                                                     ::testing::EndsWith("top.gbr'..."))));
}

// The read's result is that of its last block: false at the end of the file
// and at M03 or M30, which end the file before its last bytes.
TEST_F(GerberReaderTest, TheReadEndsFalseAtTheEndOfTheFileAndAtProgramEnds) {
    struct Case {
        const char* file;
        std::size_t pads;
    };
    // M03 and M30 stop before the second flash, so one pad arrives. M02 in mid-file lets the read
    // go on to the next program, so both do.
    const Case cases[] = {
        {"D11*X0Y0D03*X100Y0D03*", 2},
        {"D11*X0Y0D03*M03*X100Y0D03*", 1},
        {"D11*X0Y0D03*M30*X100Y0D03*", 1},
        {"D11*X0Y0D03*M02*X100Y0D03*M02*", 2},
    };
    // Static, so that the sink below can reach it without a capture. It outlives one pass of the
    // loop and is therefore cleared for each case.
    static std::vector<Point> pads;
    for (const Case& c : cases) {
        pads.clear();
        const std::string path = Write("direct.gbr", c.file);
        // This test calls the reader without Load, to see its own return value, so it has to open
        // and close the channel itself.
        ASSERT_TRUE(OpenCodedChannel(path.c_str(), "rb", kAsciiCode, false));
        // The third sink receives the flashes; the other three are not needed here.
        SetGerberElementSinks(
            nullptr, nullptr, [](const Point& p) { pads.push_back(p); }, nullptr);
        const NumberFormat format{kLeadingZerosOmitted | kAbsoluteFormat, 2, 4};
        EXPECT_FALSE(ReadGerberFile(&format, nullptr)) << c.file;
        EXPECT_EQ(pads.size(), c.pads) << c.file;
        CloseCodedChannel();
    }
}

TEST_F(GerberReaderTest, ASemicolonSwitchesTheFileToHpgl) {
    int calls = 0;
    engine::ScopedHook hpgl(ReadHpglFileHook, [&](bool) {
        ++calls;
        // The Gerber reader has already consumed some bytes when it meets the semicolon, so the
        // channel must be back at the start before the HPGL reader takes over.
        EXPECT_EQ(CodedChannelOffset(), 0);
        return true;
    });
    ASSERT_TRUE(Load("IN;SP1;PU0,0;PD100,100;"));
    // The hook's true becomes the result of Load, and nothing read before the switch is left in
    // the layer.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Contents(1).Count(), 0u);
}

TEST_F(GerberReaderTest, QuestionsAboutBlocks) {
    struct Case {
        const char* file;
        const char* question;
    };
    // In the messages the question mark stands right behind the point where reading stopped: after
    // the second X of a doubled field, or after the unknown letter Q. The last case shows that
    // percent signs in a message reach the user unchanged and are not taken as format directives.
    const std::vector<Case> cases = {
        {"G99X1*", "Invalid G code: G99X1?"},
        {"M77*", "Bad block: M77?"},
        {"X100X200Y0D03*", "Doubly defined field: X100X?200Y0D03"},
        {"X100Q5Y100*", "Syntax error: X100Q?5Y100"},
        {"G57D1W22Message %s%n %d*", "Message:'Message %s%n %d'"},
    };
    for (const Case& c : cases) {
        ResetFormatsModules();
        UseFormat(kLeadingZerosOmitted | kAbsoluteFormat, 2, 4);
        shell->ClearRecord();
        ASSERT_TRUE(Load(c.file)) << c.file;
        EXPECT_EQ(shell->Count(testsupport::TextKind::Question), 1) << c.file;
        EXPECT_THAT(shell->LastQuestion(), HasSubstr(c.question)) << c.file;
    }
}

TEST_F(GerberReaderTest, DoublyDefinedFieldsKeepTheLaterValue) {
    // The question about the doubled field is accepted by default, and the flash then lands at the
    // second value, 200 * 100 = 20000.
    ASSERT_TRUE(Load("D11*X100X200Y0D03*M02*"));
    ASSERT_EQ(Contents(1).pads.size(), 1u);
    EXPECT_EQ(Contents(1).pads[0], (Point{20000, 0}));
}

TEST_F(GerberReaderTest, DecliningAQuestionEndsTheReadKeepingWhatWasRead) {
    // Refusing turns the question into a numbered error box and makes Load fail. The flash before
    // G99 stays in the layer; the one after it is not read.
    shell->AnswerNext(false);
    EXPECT_FALSE(Load("D11*X0Y0D03*G99*X100Y0D03*M02*"));
    EXPECT_EQ(Contents(1).pads.size(), 1u);
    EXPECT_EQ(shell->LastErrorBox(), "Error 1: Invalid G code: G99?");
    EXPECT_NE(gLastError, 0);
}

TEST_F(GerberReaderTest, SyntaxErrorsSkipTheRestOfTheBlockOnce) {
    // The first and third blocks contain bad characters and lose their D03 as well, so they flash
    // nothing. The third has two bad characters and still adds no question to the one asked for
    // the first.
    ASSERT_TRUE(Load("D11*X100Q5Y100D03*X200Y200D03*X3!00&Y300D03*M02*"));
    const LayerContents layer = Contents(1);
    ASSERT_EQ(layer.pads.size(), 1u);
    EXPECT_EQ(layer.pads[0], (Point{20000, 20000}));
    EXPECT_EQ(shell->Count(testsupport::TextKind::Question), 1);
}

TEST_F(GerberReaderTest, CoordinatesBeyondThePlottingAreaEndTheRead) {
    // The number itself is accepted, but at 0.0001 inch per unit it means 200000 inches, so this
    // ends with error 4 and not with error 78.
    EXPECT_FALSE(Load("D11*X100Y0D03*X2000000000Y0D03*X300Y0D03*M02*"));
    EXPECT_EQ(shell->LastErrorBox(), "Error 4: Plotting area exceeded: X2000000000Y0D03?");
    EXPECT_EQ(Contents(1).pads.size(), 1u);
}

TEST_F(GerberReaderTest, TenThousandDigitsEndTheReadWithCoordinateTooLarge) {
    EXPECT_FALSE(Load("D11*X100Y0D03*X" + std::string(10000, '7') + "Y0D03*M02*"));
    EXPECT_THAT(shell->LastErrorBox(), HasSubstr("Error 78: Coordinate is too large: X777"));
    EXPECT_EQ(Contents(1).pads.size(), 1u);
    // Incremental sums that leave the raw range end the same way.
    ResetFormatsModules();
    // Incremental metric input with a unit of 0.000001 mm: one step of 1000000000 is about 39
    // inches. The running sum, heading for 4000000000, therefore outgrows the raw range, although
    // no single block does.
    UseFormat(kLeadingZerosOmitted | kMetricFormat, 2, 6);
    DefineShape(11, kSquareShape, 20000);
    std::string file = "D11*";
    for (int i = 0; i < 4; ++i) file += "X1000000000D02*";
    EXPECT_FALSE(Load(file));
    EXPECT_THAT(shell->LastErrorBox(), HasSubstr("Error 78"));
}

TEST_F(GerberReaderTest, TruncatedAndBinaryFilesEndWithoutHarm) {
    // The last block has no closing asterisk and is not carried out, so one pad remains. Load
    // still reports success at the end of the file.
    EXPECT_TRUE(Load("D11*X100Y0D03*X200Y1"));
    EXPECT_EQ(Contents(1).pads.size(), 1u);

    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(4815);
    std::string garbage(200000, '\0');
    for (char& c : garbage) c = static_cast<char>(random() & 0xFF);
    ResetFormatsModules();
    shell->ClearRecord();
    // With refusals as the default, the first question ends the read. The second load accepts the
    // questions and gets further into the same bytes. In both, the channel must be closed
    // afterwards.
    shell->SetDefaultAnswer(false);
    Load(garbage, "garbage.gbr");  // ends with a numbered error or at the end of the file
    EXPECT_FALSE(IsCodedChannelOpen());
    shell->SetDefaultAnswer(true);
    ResetFormatsModules();
    Load(garbage, "garbage2.gbr");
    EXPECT_FALSE(IsCodedChannelOpen());
}

// Blocks of the common forms, which the reader takes straight from the
// channel's buffer, mixed with forms only the general parser reads (lower
// case, blanks, decimal points, sequence numbers, comments, doubled fields,
// invalid codes, empty blocks), line ends between them, up to about bytes.
std::string MixedBlocks(std::size_t bytes) {
    std::mt19937 random(2718);
    auto number = [&](int digits) {
        // The remainder is taken before the division, so 6 digits give 0 to 999999 and any smaller
        // request gives 0 to 999. A second random number adds a minus or a plus sign in one case
        // out of four each.
        std::string text = std::to_string(random() % 1000000 / (digits < 6 ? 1000 : 1));
        switch (random() % 4) {
            case 0:
                return "-" + text;
            case 1:
                return "+" + text;
            default:
                return text;
        }
    };
    const char* const separators[] = {"", "\n", "\r\n", "\n\n"};
    std::string file = "D10*";
    while (file.size() < bytes) {
        // Both numbers are drawn on each pass, even for block forms that use one of them or
        // neither.
        const std::string x = number(6);
        const std::string y = number(6);
        switch (random() % 20) {
            case 0:
            case 1:
                file += "X" + x + "Y" + y + "D01*";
                break;
            case 2:
                file += "X" + x + "Y" + y + "D02*";
                break;
            case 3:
                file += "X" + x + "Y" + y + "D03*";
                break;
            case 4:
                file += random() % 2 ? "D10*" : "D11*";
                break;
            case 5:
                file += "G01X" + x + "Y" + y + "I" + number(3) + "J" + number(3) + "D01*";
                break;
            case 6:
                file += "Y" + y + "D1*";
                break;
            case 7:
                file += "x" + x + "y" + y + "d03*";
                break;
            case 8:
                file += "X" + x + " Y" + y + "D01*";
                break;
            case 9:
                file += "X" + number(2) + ".5Y" + y + "D01*";
                break;
            case 10:
                file += "N" + std::to_string(random() % 1000) + "X" + x + "D03*";
                break;
            case 11:
                file += "G04 a comment X1Y2D03*";
                break;
            case 12:
                file += "X" + x + "X" + y + "D03*";
                break;
            case 13:
                file += "D5*";
                break;
            case 14:
                file += "G99*";
                break;
            case 15:
                file += "X" + x + "Y" + y + "*";
                break;
            case 16:
                file += "D0*X*";
                break;
            case 17:
                file += "**G1*";
                break;
            case 18:
                file += "G01D02X" + x + "*";
                break;
            default:
                file += "X" + x + "Y" + y + "D0" + std::to_string(random() % 3 + 1) + "Q*";
                break;
        }
        // Line ends go between blocks and not inside them, so the blocks read alike whether or not
        // a line end closes a block.
        file += separators[random() % 4];
    }
    // The loop stops after the block that reaches the wanted size, so the text can run slightly
    // over it, and the M02 comes on top.
    return file + "M02*";
}

TEST_F(GerberReaderTest, BlocksReadFromTheBufferMatchTheGeneralParser) {
    // Three refills of the channel's buffer and more, so that blocks meet
    // its edges. EBCDIC input always goes through the general parser.
    const std::string ascii = MixedBlocks(800000);
    std::string ebcdic;
    for (const char c : ascii) {
        const uint8_t code = kEbcdicWriteTable[static_cast<uint8_t>(c)];
        // Each character must survive the way to EBCDIC and back; otherwise the two passes would
        // not be reading the same program.
        ASSERT_EQ(kEbcdicReadTable[code], static_cast<uint8_t>(c));
        ebcdic.push_back(static_cast<char>(code));
    }
    for (const bool lineEnds : {false, true}) {
        SCOPED_TRACE(lineEnds ? "line ends end blocks" : "line ends skipped");
        LayerContents contents[2];
        std::vector<std::string> messages[2];
        for (int pass = 0; pass < 2; ++pass) {
            ResetFormatsModules();
            UseTestFormatAndApertures();
            // Taken after the reset and changed in the line end bit alone, so the other
            // interpretation flags are the same in both passes.
            const uint8_t flags = gOptions.gGerberInterpretation();
            gOptions.gGerberInterpretation() = static_cast<uint8_t>(
                lineEnds ? flags | kLineEndEndsBlock : flags & ~kLineEndEndsBlock);
            gOptions.gGerberInputCharCode() = pass == 0 ? kAsciiCode : kEbcdicCode;
            shell->ClearRecord();
            ASSERT_TRUE(Load(pass == 0 ? ascii : ebcdic));
            contents[pass] = Contents(1);
            messages[pass] = Messages();
        }
        // These lower limits make sure that the comparisons below do not pass on empty or nearly
        // empty layers.
        EXPECT_GT(contents[0].traces.size(), 10000u);
        EXPECT_GT(contents[0].pads.size(), 1000u);
        EXPECT_TRUE(contents[0].traces == contents[1].traces);
        EXPECT_TRUE(contents[0].traceSlots == contents[1].traceSlots);
        EXPECT_TRUE(contents[0].pads == contents[1].pads);
        EXPECT_TRUE(contents[0].padSlots == contents[1].padSlots);
        // The questions must match in text and order too, so both ways of reading have to reject
        // the same blocks at the same points.
        EXPECT_EQ(messages[0], messages[1]);
        EXPECT_THAT(messages[0], ::testing::Contains(HasSubstr("Invalid D code: D5?")));
        EXPECT_THAT(messages[0], ::testing::Contains(HasSubstr("Invalid G code: G99?")));
    }
}

TEST_F(GerberReaderTest, CommentsAreSkippedSilently) {
    // The D03 and the percent sign inside the comment have no effect; the one pad comes from the
    // block after it.
    ASSERT_TRUE(Load("G04 A comment with lower case, %signs and D03*D11*X100Y0D03*M02*"));
    EXPECT_EQ(Contents(1).pads.size(), 1u);
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
}

TEST_F(GerberReaderTest, ModalFlashOption) {
    // The option is added to the flags already set. Blocks with coordinates alone then repeat the
    // last D03, which gives three pads from one D code.
    gOptions.gGerberInterpretation() =
        static_cast<uint8_t>(gOptions.gGerberInterpretation() | kModalFlash);
    ASSERT_TRUE(Load("D11*X100Y0D03*X200Y0*X300Y0*M02*"));
    EXPECT_EQ(Contents(1).pads.size(), 3u);
}

TEST_F(GerberReaderTest, OriginOffsetsAndTheLoadOrigin) {
    // M64 makes the current position (100,100) the new origin, so X100Y0 lands at (200,100) in
    // file units, stored as (20000,10000).
    ASSERT_TRUE(Load("D11*X100Y100D02*M64*X100Y0D03*M02*"));
    ASSERT_EQ(Contents(1).pads.size(), 1u);
    EXPECT_EQ(Contents(1).pads[0], (Point{20000, 10000}));
}

}  // namespace
