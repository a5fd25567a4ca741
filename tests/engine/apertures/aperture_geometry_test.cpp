// Thermal blocks, primitive lists, the builder, custom apertures and the
// primitives of standard shapes and target figures.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/apertures/aperture_hooks.h"
#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/primitive_builder.h"
#include "engine/apertures/primitives.h"
#include "engine/apertures/shape_primitives.h"
#include "engine/apertures/thermal.h"
#include "engine/core/hook.h"
#include "tests/engine/apertures/aperture_fixture.h"

using namespace engine;
using testsupport::ApertureTest;

namespace {

// Builds thermal, custom, standard and target shapes and compares the primitives they give with
// coordinates worked out by hand. A shape usually passes through GetShapePrimitives, Outline or
// CustomOf to a primitive list, which the helpers below unpack into vectors that can be indexed.
// Within a primitive, Word and PointAt both count in 32-bit words, so a line with its width in
// word 0 has its ends at PointAt(1) and PointAt(3). Shapes that own a thermal or custom block are
// handed to ReleaseShapeData, and the rotation, mirror and unit settings are engine-wide state
// rather than arguments.
class ApertureGeometryTest : public ApertureTest {
  protected:
    // The callback returns true to go on to the next primitive; the outer check fails the test if
    // the walk itself reports failure.
    static std::vector<CustomPrimitive> Primitives(PrimitiveList list) {
        std::vector<CustomPrimitive> out;
        EXPECT_TRUE(ForEachPrimitive(list, [&](CustomPrimitive p) {
            out.push_back(p);
            return true;
        }));
        return out;
    }
    // Keeps the stored order, so comparing the result also checks the starting vertex and the
    // direction of the outline.
    static std::vector<Point> Vertices(CustomPrimitive p) {
        std::vector<Point> out;
        for (int i = 0; i < p.VertexCount(); ++i) out.push_back(p.Vertex(i));
        return out;
    }
};

// ---- Thermals ------------------------------------------------------------------------

TEST_F(ApertureGeometryTest, ThermalAnglesFoldByTheCutsSymmetry) {
    struct Case {
        int cuts;
        double angle;
        double expected;
    };
    // The angle moves by a turn that leaves the figure unchanged. With 4 or 8 cuts that is 90
    // degrees here (100 - 90 = 10, -30 + 90 = 60), with 2 or 6 cuts 180 (100 - 180 = -80, -100 +
    // 180 = 80), and with 3 cuts 100 stays as given.
    for (const Case& c : {Case{8, 100, 10}, Case{2, 100, -80}, Case{3, 100, 100}, Case{4, -30, 60},
                          Case{6, -100, 80}, Case{4, 90, 0}}) {
        ApertureShape s = ThermalShape(40000, 5000, 20000, c.cuts, c.angle);
        EXPECT_NEAR(s.thermal->angle, c.expected, 1e-12) << c.cuts << " cuts at " << c.angle;
        ReleaseShapeData(&s);
    }
}

TEST_F(ApertureGeometryTest, ThermalGapAndInnerRules) {
    const int32_t mil = 1000;
    ApertureShape s = ThermalShape(20 * mil, 15 * mil, 0, 4, 0);
    EXPECT_EQ(s.sizeY, 10 * mil);           // at most half the outer diameter
    EXPECT_EQ(s.thermal->inner, 16 * mil);  // outer - 2 gap is 0: 0.8 x outer
    ReleaseShapeData(&s);

    // The missing gap is filled in as 15 mil. An inner diameter of 70 is not below the outer 60,
    // so it is replaced by 60 - 2 x 15 = 30 mil.
    s = ThermalShape(60 * mil, 0, 70 * mil, 4, 0);  // no gap; inner not below outer
    EXPECT_EQ(s.sizeY, 15 * mil);
    EXPECT_EQ(s.thermal->inner, 30 * mil);
    ReleaseShapeData(&s);

    UseUnit(3);
    // The default gap depends on the unit system. In this unit it is 40000, below half of the
    // outer 200000, so the limit tested above does not cut it.
    EXPECT_EQ(DefaultThermalGap(), 40000);
    s = ThermalShape(200000, 0, 0, 4, 0);
    EXPECT_EQ(s.sizeY, 40000);
    ReleaseShapeData(&s);
}

TEST_F(ApertureGeometryTest, ThermalOutlines) {
    struct Case {
        int cuts;
        int lines;
        bool throughCentre;
    };
    // With an even number of cuts, two opposite cuts share one line through the centre, so 8 cuts
    // need 4 lines. With an odd number no cut has an opposite, and each gets a line of its own
    // from the centre outwards.
    for (const Case& c :
         {Case{7, 7, false}, Case{8, 4, true}, Case{1, 1, false}, Case{2, 1, true}}) {
        ApertureShape s = ThermalShape(100000, 8000, 60000, c.cuts, 0);
        PrimitiveList list = s.thermal->Outline();
        EXPECT_EQ(list.Length(), static_cast<uint32_t>(20 + 24 * c.lines)) << c.cuts;
        EXPECT_EQ(list.Count(), static_cast<uint32_t>(c.lines + 1));
        EXPECT_EQ(list.Summary(), 0);
        const std::vector<CustomPrimitive> prims = Primitives(list);
        ASSERT_EQ(prims.size(), static_cast<std::size_t>(c.lines + 1));
        EXPECT_EQ(prims[0].Type(), kRingPrimitive);
        EXPECT_TRUE(prims[0].IsPaint());
        EXPECT_EQ(prims[0].Word(0), 100000);
        EXPECT_EQ(prims[0].Word(1), 60000);
        for (int k = 1; k <= c.lines; ++k) {
            EXPECT_EQ(prims[k].Type(), kSquareLinePrimitive);
            EXPECT_FALSE(prims[k].IsPaint());
            EXPECT_EQ(prims[k].Word(0), 8000);
            const Point from = prims[k].PointAt(1);
            const Point to = prims[k].PointAt(3);
            // The outer radius is 50000, so a cut ends 3000 beyond the rim and opens the ring
            // completely. The tolerance of 2 allows for the rounding of turned end points.
            EXPECT_NEAR(to.Length(), 53000, 2);  // each cut turned from the one before
            if (c.throughCentre) {
                EXPECT_EQ(from, (Point{-to.x, -to.y}));
            } else {
                EXPECT_EQ(from, (Point{0, 0}));
            }
        }
        // At angle 0 the first cut lies along the positive x axis; the others are turned from
        // there.
        EXPECT_EQ(prims[1].PointAt(3), (Point{53000, 0}));
        ReleaseShapeData(&s);
    }
}

TEST_F(ApertureGeometryTest, InvalidThermalsAreReportedWithTheirDCode) {
    // A fixed description makes the text of the error boxes predictable.
    engine::ScopedHook describe(DescribeApertureHook,
                                [](const ApertureShape&) { return std::string("H 0"); });
    ThermalBlock block;
    block.cuts = 9;
    ApertureShape s = Shape(kThermalShape, 40000, 5000);
    // The cut count of 9 is refused, while 8 is accepted in the outline test; the D code passed in
    // ends up in the message.
    EXPECT_FALSE(SetThermalFromBlock(&s, &block, 25));
    EXPECT_EQ(shell->LastErrorBox(), "Error 39: Invalid shape: H 0... (D25)");
    ReleaseShapeData(&s);
    block.cuts = 4;
    s = Shape(kThermalShape, 0, 5000);
    // An outer diameter of 0 gives a different error number, and D code 0 drops the suffix from
    // the message.
    EXPECT_FALSE(SetThermalFromBlock(&s, &block, 0));
    EXPECT_EQ(shell->LastErrorBox(), "Error 69: Invalid shape: H 0...");
    ReleaseShapeData(&s);

    // The legacy thermal of the shape menu: 4 cuts at 45 degrees.
    s = Shape(kLegacyThermalShape, 40000, 0);
    // The legacy type needs no block: the cuts and angle are filled in and the type is rewritten
    // to the ordinary thermal.
    EXPECT_TRUE(SetThermalFromBlock(&s, nullptr, 0));
    EXPECT_EQ(s.type, kThermalShape);
    EXPECT_EQ(s.thermal->cuts, 4);
    EXPECT_DOUBLE_EQ(s.thermal->angle, 45);
    ReleaseShapeData(&s);
}

TEST_F(ApertureGeometryTest, MadeThermalsShareTheirBlockUntilDefined) {
    ApertureShape s = Shape(kUndefinedShape, 50000);
    // The angle is not an argument; a made thermal gets 45 degrees. Its block is the shared one,
    // not one the shape owns.
    ASSERT_TRUE(MakeThermalShape(&s, 30000, 6000, 4));
    EXPECT_EQ(s.thermal, SharedThermalBlock());
    EXPECT_DOUBLE_EQ(s.thermal->angle, 45);
    ASSERT_TRUE(DefineDCodeShape(30, s));
    ApertureShape& defined = FindDCode(30)->shape;
    // Defining the D code gives the table a block of its own, so later changes to the shared block
    // do not reach the defined aperture.
    EXPECT_NE(defined.thermal, SharedThermalBlock());
    EXPECT_EQ(defined.thermal->inner, 30000);
    // Releasing the made shape never frees the shared block.
    ReleaseShapeData(&s);
    EXPECT_EQ(SharedThermalBlock()->inner, 30000);
}

// ---- Primitive lists and the builder ----------------------------------------------------

TEST_F(ApertureGeometryTest, BuilderCountsAndSummary) {
    PrimitiveBuilder builder;
    ASSERT_TRUE(builder.Init());
    // Init already reserves 56 bytes ahead of the first primitive. With nothing added, Finish
    // gives a null block rather than an empty one.
    EXPECT_EQ(builder.buffer.used, 56u);
    EXPECT_TRUE(builder.Finish().IsNull());

    PrimitiveRecord circle = MakeCircle(kPaintPolarity, 1000, {0, 0});
    PrimitiveRecord line = MakeLine(kRoundLinePrimitive, kPaintPolarity, 200, {0, 0}, {500, 0});
    PrimitiveRecord hole = MakeCircle(kPaintPolarity, 300, {0, 0});
    builder.Add(circle, kPaintPolarity);
    builder.Add(line, kPaintPolarity);
    builder.Add(hole, kScratchPolarity);  // the polarity of the call counts
    // Type 0 is refused: Add returns null, and the count of 3 and the length below show that
    // nothing was stored.
    PrimitiveRecord bad(0, kPaintPolarity);
    EXPECT_TRUE(builder.Add(bad, kPaintPolarity).IsNull());
    CustomAperture block = builder.Finish();
    ASSERT_FALSE(block.IsNull());
    // One paint primitive is enough for a summary of 0, even with a scratch primitive beside it; a
    // list of scratch primitives alone gives -1.
    EXPECT_EQ(block.List().Summary(), 0);
    EXPECT_EQ(block.List().Count(), 3u);
    // This sum is also 56, but it covers the primitives alone and has nothing to do with the 56
    // bytes that Init reserves.
    EXPECT_EQ(block.List().Length(), 16u + 24u + 16u);
    EXPECT_EQ(builder.paintCount, 2u);
    EXPECT_EQ(builder.scratchCount, 1u);
    EXPECT_TRUE(IsValidCustomBlock(block.Bytes(), block.TotalSize()));
    builder.Free();
}

TEST_F(ApertureGeometryTest, HeaderNamesAreCutAndTerminated) {
    // The 0xEE filling shows which bytes InitHeader leaves untouched, such as the size field when
    // the given size is negative.
    std::vector<uint8_t> bytes(kCustomHeaderSize, 0xEE);
    CustomAperture block(bytes.data());
    block.InitHeader(0, -1, "A name that is longer than thirty characters");
    // Creator code 0 is replaced by 2000.
    EXPECT_EQ(block.CreatorCode(), 2000u);
    EXPECT_EQ(block.SourceKind(), kSourceGerberX);
    EXPECT_EQ(block.Name(), "A name that is longer than thi");
    // The name keeps 30 characters, and the terminator at byte 42 comes directly after them.
    EXPECT_EQ(bytes[42], 0);
    EXPECT_EQ(block.Size(), static_cast<int32_t>(0xEEEEEEEE));  // a negative size is not stored
    // A null name is allowed and becomes a fixed text.
    block.InitHeader(1002, 77, nullptr);
    EXPECT_EQ(block.Name(), "<Undefined>");
    EXPECT_EQ(block.Size(), 77);
}

// A block as a file would hold it: the header and the given primitive bytes.
std::vector<uint8_t> FileBlock(const std::vector<uint8_t>& primitives, uint32_t count) {
    std::vector<uint8_t> bytes(kCustomHeaderSize, 0);
    CustomAperture(bytes.data()).InitHeader(kCreatorMacro, 0, "FILE");
    bytes.insert(bytes.end(), primitives.begin(), primitives.end());
    // The length is taken from the real bytes, but the count is the caller's, so a test can make
    // the two disagree. The insertion may have moved the vector's storage, so its address is
    // fetched again here.
    StoreUint32(bytes.data() + kCustomListOffset, static_cast<uint32_t>(primitives.size()));
    StoreUint32(bytes.data() + kCustomListOffset + 4, count);
    return bytes;
}

// The braces pick the vector's range constructor, since pointers cannot be byte elements. The
// bytes are copied before a temporary record passed in is destroyed.
std::vector<uint8_t> Bytes(const PrimitiveRecord& r) { return {r.Bytes(), r.Bytes() + r.Size()}; }

TEST_F(ApertureGeometryTest, BlocksFromFilesAreCheckedOnce) {
    const std::vector<uint8_t> circle = Bytes(MakeCircle(kPaintPolarity, 1000, {0, 0}));
    const std::vector<uint8_t> triangle =
        Bytes(MakePolygon(kPaintPolarity, {{0, 0}, {1000, 0}, {0, 1000}}));
    std::vector<uint8_t> good = circle;
    good.insert(good.end(), triangle.begin(), triangle.end());

    std::vector<uint8_t> badType = circle;
    // Byte 0 of a primitive holds its polarity and byte 1 its type; the two variants damage one of
    // them each.
    badType[1] = 12;
    std::vector<uint8_t> badPolarity = circle;
    badPolarity[0] = 2;
    // MakePolygon builds a polygon of two vertices without complaint; the refusal comes from the
    // check of the block.
    std::vector<uint8_t> twoVertices = Bytes(MakePolygon(kPaintPolarity, {{0, 0}, {1000, 0}}));
    std::vector<uint8_t> manyVertices = triangle;
    StoreUint16(manyVertices.data() + 2, 60000);  // runs past the block
    // The coordinate still fits a signed 32-bit integer, so the check applies a tighter limit than
    // the storage does.
    std::vector<uint8_t> farCircle = Bytes(MakeCircle(kPaintPolarity, 1000, {2000000000, 0}));
    std::vector<uint8_t> zeroRadiusArc = Bytes(MakeArc(kPaintPolarity, 100, ArcRecord{}));

    struct Case {
        std::vector<uint8_t> block;
        bool valid;
    };
    // The count must match exactly: two primitives fail when announced as 3 and as 1. A block with
    // no primitives and a count of 0 passes here, although finishing such a shape reports an
    // error.
    std::vector<Case> cases = {
        {FileBlock(good, 2), true},           {FileBlock(good, 3), false},
        {FileBlock(good, 1), false},          {FileBlock(badType, 1), false},
        {FileBlock(badPolarity, 1), false},   {FileBlock(twoVertices, 1), false},
        {FileBlock(manyVertices, 1), false},  {FileBlock(farCircle, 1), false},
        {FileBlock(zeroRadiusArc, 1), false}, {FileBlock({}, 0), true},
    };
    std::vector<uint8_t> shortBlock = FileBlock(good, 2);
    shortBlock.pop_back();  // the length says one byte more than there is
    cases.push_back({shortBlock, false});

    for (std::size_t i = 0; i < cases.size(); ++i) {
        ApertureShape s = Shape(kCustomShape, 1000, 1000);
        // Clears the messages of the case before, so the last error box can only belong to this
        // one.
        shell->ClearRecord();
        const bool ok =
            SetCustomBlockFromBytes(&s, cases[i].block.data(), cases[i].block.size(), 44);
        EXPECT_EQ(ok, cases[i].valid) << "case " << i;
        if (!cases[i].valid) {
            EXPECT_EQ(shell->LastErrorBox(), "Error 71: D44: invalid shape") << "case " << i;
            // A refused block also resets the type, so the shape no longer claims to hold custom
            // data.
            EXPECT_EQ(s.type, kUndefinedShape);
        } else {
            EXPECT_EQ(CustomOf(s).Name(), "FILE");
        }
        ReleaseShapeData(&s);
    }
}

// ---- Custom apertures -----------------------------------------------------------------------

TEST_F(ApertureGeometryTest, CustomSizesComeFromThePaintPrimitives) {
    ApertureShape s = Custom({MakeCircle(kPaintPolarity, 1000, {200, 0}),
                              MakeRectangle(kScratchPolarity, 5000, 5000, {0, 0})});
    // The size is measured symmetrically about the origin: the circle spans -300 to 700 in x, and
    // the farther side is doubled to 1400. The scratch rectangle of 5000 does not count while
    // there is paint.
    EXPECT_EQ(s.sizeX, 2 * 700);  // the circle reaches 200 + 500
    EXPECT_EQ(s.sizeY, 2 * 500);
    EXPECT_EQ(CustomOf(s).Size(), 1400);
    ReleaseShapeData(&s);

    // Only scratch primitives: from all of them.
    ApertureShape scratch = Custom({MakeRectangle(kScratchPolarity, 3000, 1000, {0, 0})});
    EXPECT_EQ(scratch.sizeX, 3000);
    EXPECT_EQ(scratch.sizeY, 1000);
    // A summary of -1 marks a list without paint primitives.
    EXPECT_EQ(CustomOf(scratch).List().Summary(), -1);
    // Drawn, a scratch-only aperture shows the arrow figure.
    PrimitiveList drawn = GetShapePrimitives(&scratch, true, false);
    EXPECT_EQ(drawn.Count(), 2u);
    EXPECT_EQ(Primitives(drawn)[0].Type(), kPolygonPrimitive);
    ReleaseShapeData(&scratch);
}

TEST_F(ApertureGeometryTest, SquareEndedLinesReachTheirCorners) {
    Segment box =
        PrimitiveBox(MakeLine(kSquareLinePrimitive, kPaintPolarity, 200, {0, 0}, {1000, 0}).View());
    // Square ends stop at the end points, so x runs from 0 to 1000 and the half width of 100 is
    // added in y alone.
    EXPECT_EQ(box, (Segment{0, -100, 1000, 100}));
    box =
        PrimitiveBox(MakeLine(kRoundLinePrimitive, kPaintPolarity, 201, {0, 0}, {1000, 0}).View());
    // Round ends reach out by half the width in all directions, and half of 201 is rounded up to
    // 101.
    EXPECT_EQ(box, (Segment{-101, -101, 1101, 101}));
    ArcRecord arc;
    arc.SetCircle({0, 0}, 1000);
    box = PrimitiveBox(MakeArc(kPaintPolarity, 100, arc).View());
    // Radius 1000 plus half the line width of 100 gives 1050 on every side.
    EXPECT_EQ(box, (Segment{-1050, -1050, 1050, 1050}));
}

TEST_F(ApertureGeometryTest, FinishingAnEmptyCustomShapeReportsError25) {
    std::vector<uint8_t> bytes = FileBlock({}, 0);
    ApertureShape s;
    ASSERT_TRUE(SetCustomShape(&s, CustomAperture(bytes.data())));
    // Storing an empty block succeeds; the error comes at this step. The given number 310 opens
    // the message text.
    EXPECT_FALSE(FinishCustomShape(310, &s));
    EXPECT_EQ(shell->LastErrorBox(), "Error 25: 310: shape is empty");
    ReleaseShapeData(&s);
    // A null block, unlike an empty one, is refused at once.
    EXPECT_FALSE(SetCustomShape(&s, CustomAperture{}));
}

TEST_F(ApertureGeometryTest, ConvertingARoundedRectangle) {
    ApertureShape s = Shape(kRoundedRectangleShape, 40000, 20000, 5000);
    ASSERT_TRUE(ConvertShapeToCustom(&s));
    ASSERT_EQ(s.type, kCustomShape);
    const CustomAperture block = CustomOf(s);
    EXPECT_EQ(block.Name(), "<RdRect>");
    EXPECT_EQ(block.CreatorCode(), 1005u);
    const std::vector<CustomPrimitive> prims = Primitives(block.List());
    ASSERT_EQ(prims.size(), 5u);
    EXPECT_EQ(prims[0].Type(), kPolygonPrimitive);
    // The polygon is the rectangle with its corners cut off by the radius: the half sizes are
    // 20000 and 10000, so the cuts start at 15000 and 5000. Four circles of diameter 10000 at
    // (±15000, ±5000) then fill the corners to round ones.
    EXPECT_EQ(Vertices(prims[0]), (std::vector<Point>{{15000, 10000},
                                                      {20000, 5000},
                                                      {20000, -5000},
                                                      {15000, -10000},
                                                      {-15000, -10000},
                                                      {-20000, -5000},
                                                      {-20000, 5000},
                                                      {-15000, 10000}}));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(prims[i].Type(), kCirclePrimitive);
        EXPECT_EQ(prims[i].Word(0), 10000);
    }
    EXPECT_EQ(prims[1].PointAt(1), (Point{15000, 5000}));
    EXPECT_EQ(s.sizeX, 40000);
    EXPECT_EQ(s.sizeY, 20000);

    // An already custom shape is left as it is.
    const uint8_t* before = CustomOf(s).Bytes();
    EXPECT_TRUE(ConvertShapeToCustom(&s));
    // The same address shows that the block was kept and not rebuilt with equal contents.
    EXPECT_EQ(CustomOf(s).Bytes(), before);
    ReleaseShapeData(&s);
}

TEST_F(ApertureGeometryTest, ShapesWithoutPrimitivesConvertToThePlaceholder) {
    ApertureShape s = Shape(kUndefinedShape, 10000);
    ASSERT_TRUE(ConvertShapeToCustom(&s));
    EXPECT_EQ(s.type, kCustomShape);
    EXPECT_EQ(CustomOf(s).Name(), "<Undefined>");
    EXPECT_EQ(CustomOf(s).List().Length(), 116u);
    EXPECT_EQ(CustomOf(s).List().Count(), 5u);
    EXPECT_EQ(CustomOf(s).List().Summary(), 0);
    EXPECT_EQ(s.sizeX, 10000);
    ReleaseShapeData(&s);
}

TEST_F(ApertureGeometryTest, ScalingAndFittingCustomShapes) {
    ApertureShape s =
        Custom({MakeCircle(kPaintPolarity, 1000, {0, 0}),
                MakeLine(kSquareLinePrimitive, kScratchPolarity, 100, {-400, 0}, {400, 0})});
    // Diameters, line widths and positions all take the factor: 1000 becomes 2500, 100 becomes
    // 250, and x = -400 becomes -1000. The shape's own size is updated as well.
    ASSERT_TRUE(ScaleCustomShape(&s, 2.5));
    std::vector<CustomPrimitive> prims = Primitives(CustomOf(s).List());
    EXPECT_EQ(prims[0].Word(0), 2500);
    EXPECT_EQ(prims[1].Word(0), 250);
    EXPECT_EQ(prims[1].PointAt(1), (Point{-1000, 0}));
    EXPECT_EQ(s.sizeX, 2500);
    // The environment file sets the header size; fitting scales to it.
    CustomOf(s).SetSize(5000);
    ASSERT_TRUE(FitCustomToSize(&s));
    EXPECT_EQ(s.sizeX, 5000);
    ReleaseShapeData(&s);
}

TEST_F(ApertureGeometryTest, TransformingCustomPrimitives) {
    ArcRecord arc;  // a quarter arc from (1000, 0) clockwise to (0, -1000)
    arc.start = {1000, 0};
    arc.end = {0, -1000};
    arc.centre = {0, 0};
    ASSERT_TRUE(arc.Fit(false, false));
    ApertureShape s = Custom({MakePolygon(kPaintPolarity, {{0, 0}, {3000, 0}, {0, 1000}}),
                              MakeRectangle(kPaintPolarity, 3000, 1000, {2000, 0}),
                              MakeArc(kPaintPolarity, 100, arc)});
    // TransformCustomShape takes its transform from this engine-wide setting. A quarter turn maps
    // (x, y) to (-y, x), so (3000, 0) goes to (0, 3000).
    SetRotation(90);
    ASSERT_TRUE(TransformCustomShape(&s));
    std::vector<CustomPrimitive> prims = Primitives(CustomOf(s).List());
    EXPECT_EQ(Vertices(prims[0]), (std::vector<Point>{{0, 0}, {0, 3000}, {-1000, 0}}));
    // The rectangle cannot store an angle here, so the quarter turn swaps its sides to 1000 by
    // 3000 and moves its centre from (2000, 0) to (0, 2000).
    EXPECT_EQ(prims[1].PointAt(0), (Point{1000, 3000}));
    EXPECT_EQ(prims[1].PointAt(2), (Point{0, 2000}));

    SetMirror(MirrorAxis::Y);  // (x, y) -> (x, -y): order and arc sense reverse
    ASSERT_TRUE(TransformCustomShape(&s));
    prims = Primitives(CustomOf(s).List());
    // Works on the turned vertices from above: y changes sign and the order is reversed, which
    // keeps the outline running in its former direction. The earlier rotation is not applied a
    // second time.
    EXPECT_EQ(Vertices(prims[0]), (std::vector<Point>{{-1000, 0}, {0, -3000}, {0, 0}}));
    const ArcRecord mirrored = prims[2].Arc();
    // Turned by 90 the arc ran from (0, 1000) to (1000, 0); mirrored it runs
    // clockwise from (1000, 0) to (0, -1000) again.
    EXPECT_EQ(mirrored.start, (Point{1000, 0}));
    EXPECT_EQ(mirrored.end, (Point{0, -1000}));
    ReleaseShapeData(&s);
}

// ---- Standard shapes and target figures ---------------------------------------------------

TEST_F(ApertureGeometryTest, StandardShapePrimitives) {
    ApertureShape round = Shape(kRoundShape, 1000, 400);
    // The third argument decides whether a shape that can be drawn directly is given as primitives
    // all the same; without it the list is null.
    EXPECT_TRUE(GetShapePrimitives(&round, false, false).IsNull());  // drawn directly
    std::vector<CustomPrimitive> prims = Primitives(GetShapePrimitives(&round, false, true));
    ASSERT_EQ(prims.size(), 2u);
    EXPECT_FALSE(prims[1].IsPaint());
    // For a round shape sizeY is the diameter of the hole, given as a scratch circle after the
    // painted one.
    EXPECT_EQ(prims[1].Word(0), 400);

    ApertureShape diamond = Shape(kDiamondShape, 1001, 300);
    prims = Primitives(GetShapePrimitives(&diamond, false, false));
    ASSERT_EQ(prims.size(), 2u);
    // The odd width of 1001 is split into 501 on the positive side and 500 on the negative, so the
    // total stays exact.
    EXPECT_EQ(Vertices(prims[0]), (std::vector<Point>{{501, 0}, {0, -500}, {-500, 0}, {0, 501}}));

    ApertureShape octagon = Shape(kOctagonShape, 10000);
    prims = Primitives(GetShapePrimitives(&octagon, false, false));
    ASSERT_EQ(prims.size(), 1u);
    // The side of a regular octagon is its width times (√2 - 1), here 4142, and half of it is the
    // x of the first vertex.
    EXPECT_EQ(prims[0].Vertex(0), (Point{2071, 5000}));  // a = 4142
    EXPECT_EQ(prims[0].Vertex(5), (Point{-5000, -2071}));

    ApertureShape rect = Shape(kRectangleShape, 3000, 1000);
    prims = Primitives(GetShapePrimitives(&rect, false, true));
    ASSERT_EQ(prims.size(), 1u);
    // The rectangle is a single line along its longer side, as wide as the shorter one. Square
    // ends add no length, so the line spans the full 3000.
    EXPECT_EQ(prims[0].Type(), kSquareLinePrimitive);
    EXPECT_EQ(prims[0].Word(0), 1000);
    EXPECT_EQ(prims[0].PointAt(1), (Point{-1500, 0}));
    EXPECT_EQ(prims[0].PointAt(3), (Point{1500, 0}));

    // These types have no primitives even when asked for explicitly, so callers must be ready for
    // a null list.
    for (const ApertureShape& none : {Shape(kUndefinedShape, 0), Shape(kPolygonOutlineShape, 1, 1),
                                      Shape(kBlankedShape, 10), Shape(kPolygonSlotShape, 0)}) {
        EXPECT_TRUE(GetShapePrimitives(&none, false, true).IsNull()) << int(none.type);
    }
}

TEST_F(ApertureGeometryTest, CentreLines) {
    const CentreLine* line = ObroundCentreLine(3001, 1000);
    EXPECT_EQ(line->width, 1000);
    // Round ends add half the width at both ends, so the line is shortened to 3001 - 1000 = 2001
    // and split into 1000 and 1001.
    EXPECT_EQ(line->line, (Segment{-1000, 0, 1001, 0}));
    line = ObroundCentreLine(1000, 3000);
    EXPECT_EQ(line->line, (Segment{0, -1000, 0, 1000}));
    CentreLine r;
    RectangleCentreLine(&r, {1000, 3000}, {10, 20});
    EXPECT_EQ(r.width, 1000);
    // A rectangle's line keeps the full length of 3000: around the centre y = 20 it runs from
    // -1480 to 1520.
    EXPECT_EQ(r.line, (Segment{10, -1480, 10, 1520}));
}

TEST_F(ApertureGeometryTest, DrawnTargetsTakeTheirLineWidthFromAnotherDCode) {
    ASSERT_TRUE(DefineDCodeShape(11, Shape(kRoundShape, 400)));
    // For this type the third value, sizeY, is not a size but the number of the D code that
    // supplies the line width.
    ApertureShape cross = Shape(kDrawnTargetShape, 5000, 11);
    std::vector<CustomPrimitive> prims = Primitives(GetShapePrimitives(&cross, false, false));
    ASSERT_EQ(prims.size(), 2u);
    EXPECT_EQ(prims[0].Word(0), 400);
    // The arm ends at 2500 - 200 = 2300, so half the line width brings it out to half the target
    // size.
    EXPECT_EQ(prims[0].PointAt(1), (Point{2300, 0}));
    EXPECT_EQ(prims[0].PointAt(3), (Point{-2300, 0}));
    cross.sizeY = 99;  // no such D code: width 0
    EXPECT_EQ(Primitives(GetShapePrimitives(&cross, false, false))[0].Word(0), 0);
}

TEST_F(ApertureGeometryTest, TargetFigures) {
    // Templates are laid out for 10000 and scaled.
    std::vector<CustomPrimitive> prims = Primitives(TargetPrimitives(0, 20000));
    ASSERT_EQ(prims.size(), 4u);
    // Size 20000 doubles the template, so the ring's diameters of 20000 and 13750 stand for 10000
    // and 6875 in it.
    EXPECT_EQ(prims[0].Word(0), 20000);
    EXPECT_EQ(prims[0].Word(1), 13750);
    EXPECT_EQ(prims[1].Word(0), 8750);
    EXPECT_FALSE(prims[2].IsPaint());
    EXPECT_EQ(prims[2].PointAt(3), (Point{10000, 0}));

    // Out-of-range kinds are drawn as kind 6.
    EXPECT_EQ(TargetPrimitives(40, 10000).Count(), TargetPrimitives(6, 10000).Count());
    EXPECT_EQ(TargetPrimitives(6, 10000).Count(), 4u);

    // Kind 2: circle, two scratch squares in the first and third quadrants, a ring arc.
    prims = Primitives(TargetPrimitives(2, 48000));
    ASSERT_EQ(prims.size(), 4u);
    EXPECT_EQ(prims[0].Word(0), 40000);
    // A square of 20010 centred on 10005 covers 0 to 20010 in both directions, 10 more than the
    // circle's radius, so it clears the whole quadrant. The ring arc follows the squares in the
    // list.
    EXPECT_EQ(prims[1].PointAt(2), (Point{10005, 10005}));
    EXPECT_EQ(prims[1].Word(0), 20010);
    EXPECT_EQ(prims[2].PointAt(2), (Point{-10005, -10005}));
    EXPECT_EQ(prims[3].Type(), kArcPrimitive);
    EXPECT_EQ(prims[3].Arc().radius, 20000);
    prims = Primitives(TargetPrimitives(3, 48000));
    // Kind 3 is the mirrored figure: its first cleared square lies in the second quadrant instead
    // of the first.
    EXPECT_EQ(prims[1].PointAt(2), (Point{-10005, 10005}));
    // Too small for the ring: only a circle of the full size.
    prims = Primitives(TargetPrimitives(2, 8000));
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0].Word(0), 8000);

    // The arrows turn by quarter turns.
    prims = Primitives(TargetPrimitives(12, 10000));
    // For kind 12 the arrow's tip is at the origin and its base lies 2500 below, so it points up.
    EXPECT_EQ(Vertices(prims[0]), (std::vector<Point>{{0, 0}, {2000, -2500}, {-2000, -2500}}));
    EXPECT_EQ(prims[1].PointAt(0), (Point{750, 2600}));
}

}  // namespace
