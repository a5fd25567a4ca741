// Custom apertures recognised as standard shapes, and Grow and Swell.
#include <gtest/gtest.h>

#include <vector>

#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/primitive_builder.h"
#include "engine/apertures/shape_growth.h"
#include "engine/apertures/shape_recognition.h"
#include "engine/apertures/tool_table.h"
#include "tests/engine/apertures/aperture_fixture.h"

using namespace engine;
using testsupport::ApertureTest;

namespace {

// Lengths are integers with 1000 to the mil, so `50 * kMil` is 50000. Tests that pass bare numbers
// such as 40 use the same unit and mean 0.04 mil.
constexpr int32_t kMil = 1000;

class ShapeRecognitionTest : public ApertureTest {
  protected:
    // Recognises the primitives; the result owns its data until released.
    static ApertureShape Recognise(std::vector<PrimitiveRecord> records) {
        ApertureShape s = Custom(std::move(records));
        RecognizeStandardShape(&s);
        return s;
    }
    static std::vector<CustomPrimitive> Primitives(const ApertureShape& s) {
        std::vector<CustomPrimitive> out;
        // Returning true from the callback keeps the walk going, so `out` receives the primitives
        // in list order and tests can index them by position.
        ForEachPrimitive(CustomOf(s).List(), [&](CustomPrimitive p) {
            out.push_back(p);
            return true;
        });
        return out;
    }
};

PrimitiveRecord Circle(int32_t d, uint8_t polarity = kPaintPolarity) {
    return MakeCircle(polarity, d, {0, 0});
}

TEST_F(ShapeRecognitionTest, CirclesAndHoles) {
    ApertureShape s = Recognise({Circle(50 * kMil), Circle(20 * kMil, kScratchPolarity)});
    EXPECT_EQ(s.type, kRoundShape);
    EXPECT_EQ(s.sizeX, 50 * kMil);
    EXPECT_EQ(s.sizeY, 20 * kMil);
    // Recognition leaves no custom pointer on a round shape, which is why this test calls
    // `ReleaseShapeData` just for the results that stay custom.
    EXPECT_EQ(s.custom, nullptr);

    s = Recognise({Circle(50 * kMil), Circle(60 * kMil, kScratchPolarity)});
    EXPECT_EQ(s.type, kCustomShape);  // the hole would be larger than the pad
    ReleaseShapeData(&s);

    // The smaller painted circle lies inside the larger one and adds no copper, so the pair is a
    // plain round of 50 mil and `sizeY`, the hole, stays 0.
    s = Recognise({Circle(50 * kMil), Circle(30 * kMil)});
    EXPECT_EQ(s.type, kRoundShape);
    EXPECT_EQ(s.sizeX, 50 * kMil);
    EXPECT_EQ(s.sizeY, 0);

    // An offset of 10 units, a hundredth of a mil, is already enough to refuse the round.
    s = Recognise({MakeCircle(kPaintPolarity, 50 * kMil, {10, 0})});
    EXPECT_EQ(s.type, kCustomShape);  // not at the centre
    ReleaseShapeData(&s);
    s = Recognise({Circle(20 * kMil, kScratchPolarity), Circle(50 * kMil)});
    EXPECT_EQ(s.type, kCustomShape);  // the first primitive must paint
    ReleaseShapeData(&s);
}

TEST_F(ShapeRecognitionTest, RectanglesAndSquares) {
    ApertureShape s = Recognise({MakeRectangle(kPaintPolarity, 40, 40, {0, 0})});
    EXPECT_EQ(s.type, kSquareShape);
    EXPECT_EQ(s.sizeX, 40);
    // For a square `sizeY` is the hole, not the height, so a 40 by 40 rectangle without a hole
    // gives 40 and 0. The case further down with a 10 mil scratch circle fills it.
    EXPECT_EQ(s.sizeY, 0);
    s = Recognise({MakeRectangle(kPaintPolarity, 40, 20, {0, 0})});
    EXPECT_EQ(s.type, kRectangleShape);
    EXPECT_EQ(s.sizeY, 20);
    // A rectangle already uses `sizeY` for its height, so unlike the square it does not take a
    // centre hole and stays custom.
    s = Recognise({MakeRectangle(kPaintPolarity, 40, 20, {0, 0}), Circle(5, kScratchPolarity)});
    EXPECT_EQ(s.type, kCustomShape);
    ReleaseShapeData(&s);
    s = Recognise({MakeRectangle(kPaintPolarity, 40 * kMil, 40 * kMil, {0, 0}),
                   Circle(10 * kMil, kScratchPolarity)});
    EXPECT_EQ(s.type, kSquareShape);
    EXPECT_EQ(s.sizeY, 10 * kMil);

    // Square-ended centre lines and four-vertex polygons.
    s = Recognise({MakeLine(kSquareLinePrimitive, kPaintPolarity, 20, {0, -30}, {0, 30})});
    // Square ends stop at the end points: the line from y = -30 to 30 is 60 tall, and its width of
    // 20 becomes `sizeX`.
    EXPECT_EQ(s.type, kRectangleShape);
    EXPECT_EQ(s.sizeX, 20);
    EXPECT_EQ(s.sizeY, 60);
    s = Recognise({MakePolygon(kPaintPolarity, {{-30, 10}, {30, 10}, {30, -10}, {-30, -10}})});
    EXPECT_EQ(s.type, kRectangleShape);
    EXPECT_EQ(s.sizeX, 60);
    EXPECT_EQ(s.sizeY, 20);
    // A parallelogram is not a rectangle.
    s = Recognise({MakePolygon(
        kPaintPolarity, {{-30000, 10000}, {50000, 10000}, {30000, -10000}, {-50000, -10000}})});
    // Opposite sides are equal here, 80000 along top and bottom, but the bottom edge is shifted
    // left by 20000. Comparing side lengths alone would wrongly accept it; the corners must be
    // square too.
    EXPECT_EQ(s.type, kCustomShape);
    ReleaseShapeData(&s);
}

TEST_F(ShapeRecognitionTest, ObroundsFromLinesAndCircles) {
    ApertureShape s =
        Recognise({MakeLine(kRoundLinePrimitive, kPaintPolarity, 20, {-30, 0}, {30, 0})});
    // Round ends reach half the width past each end point, so the 60 long line measures 60 + 10 +
    // 10 = 80 along x.
    EXPECT_EQ(s.type, kObroundShape);
    EXPECT_EQ(s.sizeX, 80);
    EXPECT_EQ(s.sizeY, 20);
    // A round-ended line of zero length is a dot as wide as the line, so it becomes a round of 20
    // instead of an obround with equal sides.
    s = Recognise({MakeLine(kRoundLinePrimitive, kPaintPolarity, 20, {0, 0}, {0, 0})});
    EXPECT_EQ(s.type, kRoundShape);
    EXPECT_EQ(s.sizeX, 20);

    // A square-ended line with a circle of its width on each end.
    s = Recognise(
        {MakeLine(kSquareLinePrimitive, kPaintPolarity, 20 * kMil, {0, -30 * kMil}, {0, 30 * kMil}),
         MakeCircle(kPaintPolarity, 20 * kMil, {0, 30 * kMil}),
         MakeCircle(kPaintPolarity, 20 * kMil, {0, -30 * kMil})});
    // Each circle of 20 mil sticks out 10 mil beyond its end of the 60 mil line, which gives 80
    // mil along y.
    EXPECT_EQ(s.type, kObroundShape);
    EXPECT_EQ(s.sizeX, 20 * kMil);
    EXPECT_EQ(s.sizeY, 80 * kMil);
    s = Recognise(
        {MakeLine(kSquareLinePrimitive, kPaintPolarity, 20 * kMil, {0, -30 * kMil}, {0, 30 * kMil}),
         MakeCircle(kPaintPolarity, 19 * kMil, {0, 30 * kMil}),
         MakeCircle(kPaintPolarity, 20 * kMil, {0, -30 * kMil})});
    // One end circle is 1 mil narrower than the line, so that end is not a true half round and the
    // whole shape stays custom.
    EXPECT_EQ(s.type, kCustomShape);
    ReleaseShapeData(&s);
}

TEST_F(ShapeRecognitionTest, Diamonds) {
    // A square-ended line on the diagonal whose width x sqrt 2 is four times its start.
    ApertureShape s = Recognise(
        {MakeLine(kSquareLinePrimitive, kPaintPolarity, 7071, {2500, 2500}, {-2500, -2500})});
    // 7071 x 1.41421 is about 10000, and 4 x 2500 is 10000. The line is also 7071 long, so it is a
    // square standing on its corner, and `sizeX` is its diagonal.
    EXPECT_EQ(s.type, kDiamondShape);
    EXPECT_EQ(s.sizeX, 10000);
    s = Recognise({MakePolygon(kPaintPolarity, {{5000, 0}, {0, -5000}, {-5000, 0}, {0, 5000}}),
                   Circle(3000, kScratchPolarity)});
    EXPECT_EQ(s.type, kDiamondShape);
    // `sizeX` runs from corner to corner, -5000 to 5000, and `sizeY` holds the centre hole as it
    // does for rounds and squares.
    EXPECT_EQ(s.sizeX, 10000);
    EXPECT_EQ(s.sizeY, 3000);
}

// Each shape is converted to primitives, turned by 90 degrees and recognised again. Rectangles and
// obrounds must come back with their sides swapped, the others unchanged. The odd sizes 1001 and
// 3001 have no whole half, so a unit lost to rounding on the way would show.
TEST_F(ShapeRecognitionTest, ConvertedShapesTurnedByAQuarterComeBack) {
    struct Case {
        ApertureShape shape;
        uint8_t type;
        int32_t x;
        int32_t y;
    };
    for (const Case& c : {Case{Shape(kRectangleShape, 3000, 1001), kRectangleShape, 1001, 3000},
                          Case{Shape(kObroundShape, 3000, 1000), kObroundShape, 1000, 3000},
                          Case{Shape(kRoundShape, 3000, 1000), kRoundShape, 3000, 1000},
                          Case{Shape(kDiamondShape, 3001, 0), kDiamondShape, 3001, 0},
                          Case{Shape(kSquareShape, 3000, 0), kSquareShape, 3000, 0},
                          // A centre line with a second primitive is not taken.
                          Case{Shape(kSquareShape, 3000, 500), kCustomShape, 3000, 3000}}) {
        ApertureShape s = c.shape;
        ASSERT_TRUE(ConvertShapeToCustom(&s));
        // `Transform` takes no angle; it has to be set beforehand, and is set again for each case.
        SetRotation(90);
        ASSERT_TRUE(s.Transform());
        RecognizeStandardShape(&s);
        EXPECT_EQ(s.type, c.type) << int(c.shape.type);
        // In the last case, the square with a hole, the shape stays custom and the sizes are its
        // extents, 3000 by 3000.
        EXPECT_EQ(s.sizeX, c.x) << int(c.shape.type);
        EXPECT_EQ(s.sizeY, c.y) << int(c.shape.type);
        ReleaseShapeData(&s);
    }
}

// A thermal cut is a scratch line with square ends. The default width of 5 suits the tests in bare
// units; tests in mils pass their own.
PrimitiveRecord Cut(Point a, Point b, int32_t width = 5) {
    return MakeLine(kSquareLinePrimitive, kScratchPolarity, width, a, b);
}

TEST_F(ShapeRecognitionTest, ThermalsFromACircleAHoleAndTwoCuts) {
    ApertureShape s = Recognise(
        {Circle(40), Circle(20, kScratchPolarity), Cut({0, -20}, {0, 20}), Cut({-20, 0}, {20, 0})});
    // Asserted, not just expected, because the checks below read through `thermal`. `sizeX` is the
    // outer diameter and `sizeY` the cut width; the inner diameter, the angle and the number of
    // cuts live in the thermal data.
    ASSERT_EQ(s.type, kThermalShape);
    EXPECT_EQ(s.sizeX, 40);
    EXPECT_EQ(s.sizeY, 5);
    ASSERT_NE(s.thermal, nullptr);
    EXPECT_EQ(s.thermal->inner, 20);
    // Two lines across the whole pad open the ring in four places, so two primitives count as four
    // cuts.
    EXPECT_EQ(s.thermal->cuts, 4);
    EXPECT_NEAR(s.thermal->angle, 0, 1e-9);
    // A thermal owns separate data as a custom shape does, so a recognised result still has to be
    // released.
    ReleaseShapeData(&s);

    // Turned cuts keep their angle.
    s = Recognise({Circle(40 * kMil), Circle(20 * kMil, kScratchPolarity),
                   Cut({-14142, -14142}, {14142, 14142}, 5 * kMil),
                   Cut({14142, -14142}, {-14142, 14142}, 5 * kMil)});
    ASSERT_EQ(s.type, kThermalShape);
    // 14142 is 20000 / 1.41421, so each cut runs 20000 from the centre along a diagonal and just
    // reaches the rim of the 40 mil pad.
    EXPECT_NEAR(s.thermal->angle, 45, 1e-9);
    ReleaseShapeData(&s);
}

TEST_F(ShapeRecognitionTest, OnlyPerpendicularCutsMakeAThermal) {
    struct Case {
        Point second;
        bool thermal;
    };
    // The second cut's direction against a first cut along +y.
    for (const Case& c : {Case{{20000, 0}, true},          // 90 degrees
                          Case{{-20000, 0}, true},         // 90 the other way
                          Case{{20000, 300}, true},        // within a degree
                          Case{{20000, 1000}, false},      // about 3 degrees off
                          Case{{0, 20000}, false},         // parallel
                          Case{{10000, 17321}, false}}) {  // 30 degrees apart
        // The second cut runs through the centre from minus `second` to `second`, about 20000 each
        // way like the pad's radius, so only its direction decides. (20000, 300) is about 0.86
        // degrees off square and passes; (20000, 1000) is about 2.86 and fails.
        ApertureShape s = Recognise({Circle(40000), Circle(20000, kScratchPolarity),
                                     Cut({0, -20000}, {0, 20000}, 5000),
                                     Cut({-c.second.x, -c.second.y}, c.second, 5000)});
        EXPECT_EQ(s.type == kThermalShape, c.thermal) << c.second.x << "," << c.second.y;
        ReleaseShapeData(&s);
    }
}

TEST_F(ShapeRecognitionTest, ThermalsNeedCutsAcrossTheWholePad) {
    ApertureShape s =
        Recognise({Circle(40000), Circle(20000, kScratchPolarity),
                   Cut({0, -15000}, {0, 15000}, 5000), Cut({-20000, 0}, {20000, 0}, 5000)});
    // The first cut ends at 15000 while the pad's radius is 20000, so 5000 of copper would remain
    // outside each end and the ring would not be open there.
    EXPECT_EQ(s.type, kCustomShape);
    ReleaseShapeData(&s);
    s = Recognise({Circle(40000), Circle(20000, kScratchPolarity),
                   Cut({0, -20000}, {0, 20000}, 5000), Cut({-20000, 0}, {20000, 0}, 7000)});
    EXPECT_EQ(s.type, kCustomShape);  // widths differ by more than a mil
    ReleaseShapeData(&s);
}

// ---- Grow and Swell -------------------------------------------------------------------------

TEST_F(ShapeRecognitionTest, GrowAndSwellOfARoundWithAHole) {
    ApertureShape grown = Shape(kRoundShape, 50 * kMil, 20 * kMil);
    // The flag picks what happens to holes: true (Grow) widens them, false (Swell) narrows them.
    // The outer size gains the amount either way, and the amount goes on the diameter, not on each
    // side.
    EXPECT_TRUE(grown.GrowEvenly(true, 2 * kMil));
    EXPECT_EQ(grown.sizeX, 52 * kMil);
    EXPECT_EQ(grown.sizeY, 22 * kMil);
    ApertureShape swelled = Shape(kRoundShape, 50 * kMil, 20 * kMil);
    EXPECT_TRUE(swelled.GrowEvenly(false, 2 * kMil));
    EXPECT_EQ(swelled.sizeX, 52 * kMil);
    EXPECT_EQ(swelled.sizeY, 18 * kMil);
}

TEST_F(ShapeRecognitionTest, GrowingByType) {
    ApertureShape rect = Shape(kRectangleShape, 3000, 1000);
    EXPECT_TRUE(rect.Grow(true, 200, 100));
    EXPECT_EQ(rect.sizeX, 3200);
    EXPECT_EQ(rect.sizeY, 1100);

    ApertureShape diamond = Shape(kDiamondShape, 10000);
    EXPECT_TRUE(diamond.GrowEvenly(true, 1000));
    // The amount is measured between opposite sides but `sizeX` from corner to corner, so it is
    // scaled by the square root of 2: 10000 + 1414 = 11414.
    EXPECT_EQ(diamond.sizeX, 11414);

    ApertureShape rr = Shape(kRoundedRectangleShape, 30000, 20000, 4000);
    EXPECT_TRUE(rr.GrowEvenly(true, 2000));
    EXPECT_EQ(rr.sizeX, 32000);
    EXPECT_EQ(rr.sizeY, 22000);
    // Growing by 2000 moves each side out by 1000, and `extra` gains that half: 4000 + 1000 =
    // 5000.
    EXPECT_EQ(rr.extra, 5000);

    // Shrinking past zero is refused and changes nothing.
    ApertureShape small = Shape(kRoundShape, 1000);
    EXPECT_FALSE(small.GrowEvenly(true, -2000));
    EXPECT_EQ(small.sizeX, 1000);

    // Targets, blanked and outline apertures, and growing by 0: nothing, success.
    for (ApertureShape s : {Shape(kTargetShape, 5000, 3), Shape(kBlankedShape, 5000),
                            Shape(kPolygonOutlineShape, 4, 1)}) {
        // The loop variable is a copy, as the elements of an initializer list are const and
        // `GrowEvenly` needs a shape it may write to.
        const ApertureShape before = s;
        EXPECT_TRUE(s.GrowEvenly(true, 1000));
        EXPECT_TRUE(s.Equals(before));
        EXPECT_EQ(s.sizeX, before.sizeX);
    }
    EXPECT_TRUE(rect.Grow(false, 0, 0));
    // Still 3200 from the first growth of `rect` at the top of the test.
    EXPECT_EQ(rect.sizeX, 3200);
}

TEST_F(ShapeRecognitionTest, GrowingAThermalMovesItsGapAndInner) {
    // In order: outer diameter 40000, inner 20000, cut width 5000, angle 0 and 4 cuts. Swelling by
    // 2000 adds to the outer and takes from the inner and the cut width.
    ThermalParams p{40000, 20000, 5000, 0, 4};
    ApertureShape t;
    ASSERT_TRUE(p.ToShape(t));
    EXPECT_TRUE(t.GrowEvenly(false, 2000));  // swell: the copper grows on both sides
    EXPECT_EQ(t.sizeX, 42000);
    EXPECT_EQ(t.sizeY, 3000);
    EXPECT_EQ(t.thermal->inner, 18000);
    EXPECT_EQ(t.thermal->Outline().Count(), 3u);
    ReleaseShapeData(&t);
}

TEST_F(ShapeRecognitionTest, GrowingAnNcToolChoosesItsToolAgain) {
    ASSERT_TRUE(DefineDCodeShape(20, Shape(kNcToolShape, 30000, 1)));
    // A reference is needed: the tool chains hold pointers to the shape inside the slot, and a
    // copy would not be the linked one.
    ApertureShape& nc = FindDCode(20)->shape;
    EXPECT_TRUE(nc.GrowEvenly(true, 2000));
    EXPECT_EQ(nc.sizeX, 32000);
    // No tool is 32000 wide, so the choice falls to the first tool with an empty chain. That is 2,
    // not 1, so the shape still counts as holding tool 1 while the choice is made.
    EXPECT_EQ(nc.sizeY, 2);
    EXPECT_EQ(ToolSizes[2], 32000u);
    EXPECT_EQ(ToolApertureChains[1], nullptr);
    EXPECT_EQ(ToolApertureChains[2], &nc);
    // 32000 - 40000 is negative, so the call fails before it touches the diameter.
    EXPECT_FALSE(nc.GrowEvenly(true, -40000));  // below 1
    EXPECT_EQ(nc.sizeX, 32000);
}

TEST_F(ShapeRecognitionTest, SwellingDropsScratchCirclesItCloses) {
    ApertureShape s = Custom({MakeRectangle(kPaintPolarity, 40000, 40000, {0, 0}),
                              MakeCircle(kScratchPolarity, 3000, {10000, 10000}),
                              MakeCircle(kScratchPolarity, 8000, {-10000, -10000})});
    EXPECT_TRUE(s.GrowEvenly(false, 4000));
    std::vector<CustomPrimitive> prims = Primitives(s);
    // 3000 - 4000 is below zero, so that scratch circle is closed and leaves the list. The 8000
    // circle moves up to index 1.
    ASSERT_EQ(prims.size(), 2u);
    EXPECT_EQ(prims[0].Word(0), 44000);
    EXPECT_EQ(prims[1].Word(0), 4000);  // 8000 - 4000; the 3000 circle is gone
    EXPECT_EQ(s.sizeX, 44000);
    EXPECT_EQ(CustomOf(s).Name(), "MACRO");
    // Growing (holes grow too) widens the scratch circle instead.
    EXPECT_TRUE(s.GrowEvenly(true, 1000));
    // The list is read again after each growth, since `prims` was collected from the shape before
    // it. The circle goes from 4000 to 5000.
    prims = Primitives(s);
    EXPECT_EQ(prims[1].Word(0), 5000);
    ReleaseShapeData(&s);
}

TEST_F(ShapeRecognitionTest, GrowingCustomLinesAndRings) {
    ApertureShape s =
        Custom({MakeLine(kSquareLinePrimitive, kPaintPolarity, 1000, {-5000, 0}, {5000, 0}),
                MakeRing(kPaintPolarity, 8000, 6000, {0, 0})});
    EXPECT_TRUE(s.GrowEvenly(false, 2000));
    std::vector<CustomPrimitive> prims = Primitives(s);
    ASSERT_EQ(prims.size(), 2u);
    // A line grows on all sides: the width gains 2000, and each end moves out by half of that,
    // from 5000 to 6000. `PointAt` counts in words, so the start is at 1, after the width, and the
    // end at 3.
    EXPECT_EQ(prims[0].Word(0), 3000);
    EXPECT_EQ(prims[0].PointAt(1), (Point{-6000, 0}));
    EXPECT_EQ(prims[0].PointAt(3), (Point{6000, 0}));
    EXPECT_EQ(prims[1].Word(0), 10000);
    // The inner diameter shrinks as the outer grows: 6000 - 2000 = 4000.
    EXPECT_EQ(prims[1].Word(1), 4000);
    // A ring whose hole closes becomes a disc rather than disappearing.
    EXPECT_TRUE(s.GrowEvenly(false, 5000));
    prims = Primitives(s);
    ASSERT_EQ(prims.size(), 2u);
    EXPECT_EQ(prims[1].Word(0), 15000);
    // 4000 - 5000 would be negative, so the inner diameter stops at 0. The primitive still paints
    // copper and must stay, unlike a closed scratch circle.
    EXPECT_EQ(prims[1].Word(1), 0);
    ReleaseShapeData(&s);
}

// Moving edges outward depends on the direction of the ring. With the direction misjudged, one of
// these two squares would shrink to 8000 instead of growing to 12000.
TEST_F(ShapeRecognitionTest, PolygonPrimitivesGrowWhicheverWayTheyRun) {
    const std::vector<Point> clockwise{{-5000, -5000}, {-5000, 5000}, {5000, 5000}, {5000, -5000}};
    const std::vector<Point> counter{{-5000, -5000}, {5000, -5000}, {5000, 5000}, {-5000, 5000}};
    for (const std::vector<Point>* ring : {&clockwise, &counter}) {
        ApertureShape s = Custom({MakePolygon(kPaintPolarity, *ring)});
        EXPECT_TRUE(s.GrowEvenly(true, 2000));
        EXPECT_EQ(s.sizeX, 12000);
        EXPECT_EQ(s.sizeY, 12000);
        std::vector<CustomPrimitive> prims = Primitives(s);
        ASSERT_EQ(prims.size(), 1u);
        ASSERT_EQ(prims[0].VertexCount(), 4);
        // The vertex order is kept: the turn at each vertex has the old sense.
        const Point a = prims[0].Vertex(0), b = prims[0].Vertex(1), c = prims[0].Vertex(2);
        // The clockwise ring goes up and then right, a clockwise turn; the other goes right and
        // then up. Comparing the pointers tells which ring this round uses.
        EXPECT_EQ(IsClockwiseTurn(b - a, c - b), ring == &clockwise);
        EXPECT_TRUE(s.GrowEvenly(true, -4000));
        EXPECT_EQ(s.sizeX, 8000);
        ReleaseShapeData(&s);
    }
}

}  // namespace
