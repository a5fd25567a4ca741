// Shape values: copying with owned data, comparison, validity, rounded
// rectangles, rounding, scaling, transforms and the 16-byte record.
#include "engine/apertures/aperture_shape.h"

#include <gtest/gtest.h>

#include "engine/apertures/aperture_hooks.h"
#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/thermal.h"
#include "engine/apertures/tool_table.h"
#include "engine/core/hook.h"
#include "tests/engine/apertures/aperture_fixture.h"

using namespace engine;
using testsupport::ApertureTest;

namespace {

// The suite needs a class name of its own, because GoogleTest groups tests by that name and other
// tests run directly on ApertureTest.
class ApertureShapeTest : public ApertureTest {};

TEST_F(ApertureShapeTest, PolygonOutlinesMatchAnyIdButNotAnotherPolarity) {
    // The id -1 works as a wildcard on either side of the comparison, so the first two checks swap
    // the operands.
    EXPECT_TRUE(Shape(kPolygonOutlineShape, -1, 1).Equals(Shape(kPolygonOutlineShape, 7, 1)));
    EXPECT_TRUE(Shape(kPolygonOutlineShape, 7, 1).Equals(Shape(kPolygonOutlineShape, -1, 1)));
    EXPECT_FALSE(Shape(kPolygonOutlineShape, -1, 1).Equals(Shape(kPolygonOutlineShape, 7, 2)));
    EXPECT_FALSE(Shape(kPolygonOutlineShape, 6, 1).Equals(Shape(kPolygonOutlineShape, 7, 1)));
}

TEST_F(ApertureShapeTest, EqualityByType) {
    // Two undefined shapes are equal whatever their sizes hold.
    EXPECT_TRUE(Shape(kUndefinedShape, 1).Equals(Shape(kUndefinedShape, 2, 3)));
    EXPECT_FALSE(Shape(kRoundShape, 100).Equals(Shape(kSquareShape, 100)));
    EXPECT_FALSE(Shape(kRectangleShape, 100, 50).Equals(Shape(kRectangleShape, 100, 51)));
    EXPECT_TRUE(Shape(kRoundedRectangleShape, 100, 50, 9)
                    .Equals(Shape(kRoundedRectangleShape, 100, 50, 9)));
    // The third number is the corner radius; it takes part in the comparison for this type.
    EXPECT_FALSE(Shape(kRoundedRectangleShape, 100, 50, 9)
                     .Equals(Shape(kRoundedRectangleShape, 100, 50, 8)));

    ApertureShape a = ThermalShape(40000, 5000, 20000, 4, 0);
    ApertureShape b = ThermalShape(40000, 5000, 20000, 4, 0);
    ApertureShape c = ThermalShape(40000, 5000, 20000, 4, 30);
    // The two thermals have separate blocks, so equality has to come from the contents and not
    // from the pointers.
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.Equals(c));
    // Plain copies of a shape share its block, so a shape does not free it by itself; each block
    // made here is released by hand.
    for (ApertureShape* s : {&a, &b, &c}) ReleaseShapeData(s);
}

TEST_F(ApertureShapeTest, NcToolsCompareDiametersThenToolsThenTypes) {
    // The comparison looks up the type of tool 3 in this global table, so it has to be set before
    // the checks without a tool number.
    ToolTypes[3] = kToolNonPlated;
    // Diameter 0 matches any diameter; two tool numbers decide alone.
    EXPECT_TRUE(Shape(kNcToolShape, 0, 3).Equals(Shape(kNcToolShape, 500, 3)));
    EXPECT_FALSE(Shape(kNcToolShape, 500, 3).Equals(Shape(kNcToolShape, 500, 4)));
    // The diameters are compared first: 500 against 600 fails although both name tool 3.
    EXPECT_FALSE(Shape(kNcToolShape, 500, 3).Equals(Shape(kNcToolShape, 600, 3)));
    // An incoming shape without a tool wants a type: that of tool 3, or any.
    EXPECT_TRUE(Shape(kNcToolShape, 500, 3).Equals(Shape(kNcToolShape, 500, 0, kToolNonPlated)));
    EXPECT_FALSE(Shape(kNcToolShape, 500, 3).Equals(Shape(kNcToolShape, 500, 0, kToolPlated)));
    EXPECT_TRUE(Shape(kNcToolShape, 500, 3).Equals(Shape(kNcToolShape, 500, 0, kToolUnset)));
}

TEST_F(ApertureShapeTest, HolesLargerThanTheShapeAreInvalidUntilDropped) {
    ApertureShape round = Shape(kRoundShape, 1000, 1001);
    EXPECT_FALSE(round.IsValid());
    // Validation repairs the shape in place: the hole of 1001 in a round of 1000 is set to 0 and
    // the call succeeds. A hole as large as the shape is still accepted.
    EXPECT_TRUE(ValidateShapeForDCode(12, &round));
    EXPECT_EQ(round.sizeY, 0);
    EXPECT_TRUE(Shape(kRoundShape, 1000, 1000).IsValid());
    EXPECT_TRUE(Shape(kRoundShape, 1000, 300).HasHole());
    // In a rectangle size Y is the second side, so it does not count as a hole.
    EXPECT_FALSE(Shape(kRectangleShape, 1000, 300).HasHole());

    struct Case {
        ApertureShape shape;
        bool valid;
    };
    // The largest length is 1000000000 inclusive; one unit more is refused, and so is a negative
    // side.
    for (const Case& c : {Case{Shape(kRectangleShape, 1000000000, 1), true},
                          Case{Shape(kRectangleShape, 1000000001, 1), false},
                          Case{Shape(kRectangleShape, 5, -1), false},
                          Case{Shape(kTargetShape, 5000, -40), true},  // size Y is no length
                          Case{Shape(kUndefinedShape, -7, -7), true},  // both exempt
                          Case{Shape(kPolygonSlotShape, 10000, 0), false}}) {  // not one of the 18
        EXPECT_EQ(c.shape.IsValid(), c.valid)
            << int(c.shape.type) << " " << c.shape.sizeX << " " << c.shape.sizeY;
    }

    // The hook gives the message a known text, and the scope puts the earlier hook back at the end
    // of the test.
    engine::ScopedHook describe(DescribeApertureHook,
                                [](const ApertureShape&) { return std::string("O bad"); });
    ApertureShape bad = Shape(kObroundShape, -1, 5);
    // With D code 0 the message names no D code. A definition of D41 with an invalid shape reports
    // number 39 and adds the D code.
    EXPECT_FALSE(ValidateShapeForDCode(0, &bad));
    EXPECT_EQ(shell->LastErrorBox(), "Error 69: Invalid shape: O bad...");
}

TEST_F(ApertureShapeTest, ExtentsBySecondOuterSize) {
    EXPECT_EQ(Shape(kRectangleShape, 300, 100).Extent(), (ApertureExtent{300, 100}));
    // The 100 of the round shape is its hole, so both sides of the extent are 300. An outline
    // holds an id and a polarity instead of lengths, which gives an extent of zero.
    EXPECT_EQ(Shape(kRoundShape, 300, 100).Extent(), (ApertureExtent{300, 300}));
    EXPECT_EQ(Shape(kPolygonOutlineShape, 7, 1).Extent(), (ApertureExtent{0, 0}));
    EXPECT_EQ(SmallerExtentSide(Shape(kObroundShape, 300, 100)), 100);
}

TEST_F(ApertureShapeTest, RoundedRectangleRadiusRules) {
    const int32_t mil = 1000;
    // A radius of 0 asks for the default, the lesser of 8 mils and a quarter of the smaller side.
    // Here a quarter of 40 mils is 10, so the limit of 8 applies. The return value is the smaller
    // side.
    ApertureShape a = Shape(kRoundedRectangleShape, 100 * mil, 40 * mil, 0);
    EXPECT_EQ(NormalizeRoundedRectangle(&a), 40 * mil);
    EXPECT_EQ(a.type, kRoundedRectangleShape);
    EXPECT_EQ(a.extra, 8 * mil);

    ApertureShape small = Shape(kRoundedRectangleShape, 20 * mil, 0, 0);  // size Y takes size X
    EXPECT_EQ(NormalizeRoundedRectangle(&small), 20 * mil);
    EXPECT_EQ(small.sizeY, 20 * mil);
    EXPECT_EQ(small.extra, 5 * mil);  // a quarter of the smaller side

    // A radius of 20 mils is half of the 40 mil side, so the ends become half circles. The shape
    // is turned into an obround and the radius is cleared.
    ApertureShape b = Shape(kRoundedRectangleShape, 100 * mil, 40 * mil, 20 * mil);
    NormalizeRoundedRectangle(&b);
    EXPECT_EQ(b.type, kObroundShape);
    EXPECT_EQ(b.extra, 0);

    UseUnit(3);  // mm: 8 mils is 8 x 2540 units
    // A quarter of the side would be 250000, far above 8 mils, so the result shows the limit
    // converted to the current unit.
    ApertureShape metric = Shape(kRoundedRectangleShape, 1000000, 1000000, 0);
    NormalizeRoundedRectangle(&metric);
    EXPECT_EQ(metric.extra, 8 * 2540);
}

TEST_F(ApertureShapeTest, RoundingToTheStep) {
    ApertureShape round = Shape(kRoundShape, 12499, 2501);
    // The result is -1 when nothing is rounded, 1 when the rounded shape is valid and 0 when it is
    // not.
    EXPECT_EQ(RoundShapeToStep(&round), -1);  // no step
    // The step is a global, so it stays in force for all the shapes below.
    gApertureRoundStep = 1000;
    EXPECT_EQ(RoundShapeToStep(&round), 1);
    EXPECT_EQ(round.sizeX, 12000);
    EXPECT_EQ(round.sizeY, 3000);

    // Id and polarity are numbers, not lengths; rounding 12 to a step of 1000 would turn it into
    // 0.
    ApertureShape outline = Shape(kPolygonOutlineShape, 12, 1);
    EXPECT_EQ(RoundShapeToStep(&outline), -1);

    // The hole is larger than the shape before rounding, but validity is judged on the rounded
    // sizes.
    ApertureShape holeTooBig = Shape(kRoundShape, 1400, 1499);  // 1000 and 1000: still valid
    EXPECT_EQ(RoundShapeToStep(&holeTooBig), 1);
    ApertureShape invalid = Shape(kSquareShape, 1400, 1600);  // 1000 and 2000
    EXPECT_EQ(RoundShapeToStep(&invalid), 0);

    // The sizes become 10000 and 6000, and 1500 lies halfway and goes up to 2000. That is below
    // half of the smaller side, so the type stays.
    ApertureShape rr = Shape(kRoundedRectangleShape, 10400, 5600, 1500);
    EXPECT_EQ(RoundShapeToStep(&rr), 1);
    EXPECT_EQ(rr.extra, 2000);

    ASSERT_TRUE(DefineDCodeShape(20, Shape(kNcToolShape, 12400, 9)));
    // The reference makes the rounding act on the shape in the slot, not on a copy.
    ApertureShape& tool = FindDCode(20)->shape;
    ToolTypes[9] = kToolVia;
    EXPECT_EQ(RoundShapeToStep(&tool), 1);
    // The rounded diameter is also written to the tool table. Size Y is the tool number 9 and is
    // not rounded, and the type of the tool is kept.
    EXPECT_EQ(ToolSizes[9], 12000u);
    EXPECT_EQ(ToolTypes[9], kToolVia);
}

TEST_F(ApertureShapeTest, AssignGivesTheCopyItsOwnBlocks) {
    ApertureShape original = ThermalShape(40000, 5000, 20000, 4, 10);
    ApertureShape copy;
    ASSERT_TRUE(copy.Assign(original, false));
    ASSERT_NE(copy.thermal, nullptr);
    EXPECT_NE(copy.thermal, original.thermal);
    EXPECT_TRUE(copy.Equals(original));
    // Changing the original after the copy proves that the two no longer share anything.
    original.thermal->angle = 30;
    EXPECT_FALSE(copy.Equals(original));

    // A plain copy shares the block; assigning it back over its source is safe.
    ApertureShape alias = copy;
    // The incoming shape points at the very block that copy is about to give up, so its contents
    // have to be duplicated before the old block goes.
    ASSERT_TRUE(copy.Assign(alias, false));
    // Just the pointer values are compared; the block behind alias may be gone by now. For the
    // same reason alias is not released below.
    EXPECT_NE(copy.thermal, alias.thermal);
    EXPECT_DOUBLE_EQ(copy.thermal->angle, 10);
    ReleaseShapeData(&copy);
    ReleaseShapeData(&original);
}

TEST_F(ApertureShapeTest, AssignFixUpsByType) {
    // One shape takes all the assignments in turn, and some results depend on what it held before,
    // so the order of the steps matters.
    ApertureShape s;
    ASSERT_TRUE(s.Assign(Shape(kTargetShape, 5000, 22), false));
    EXPECT_EQ(s.sizeY, 6);  // a figure kind outside 0..14

    ASSERT_TRUE(s.Assign(Shape(kPolygonOutlineShape, -1, 2), false, 35));
    EXPECT_EQ(s.sizeX, 35);    // the D code stands in for "any"
    EXPECT_EQ(s.extra, 5000);  // the previous size X
    // The shape has been an outline with id 35 since the last step, so "any" now keeps that id and
    // the D code 36 is not used.
    ASSERT_TRUE(s.Assign(Shape(kPolygonOutlineShape, -1, 1), false, 36));
    EXPECT_EQ(s.sizeX, 35);  // already an outline: its own id

    ASSERT_TRUE(s.Assign(Shape(kRoundedRectangleShape, 10000, 0, 0), false));
    EXPECT_EQ(s.sizeY, 10000);
    // A quarter of 10000 is 2500, below the limit of 8 mils.
    EXPECT_EQ(s.extra, 2500);

    ApertureShape legacy = Shape(kLegacyThermalShape, 60000, 10000);
    // The shared block must not end up in s: a later release of s would then free data that other
    // shapes use.
    legacy.thermal = SharedThermalBlock();
    ASSERT_TRUE(s.Assign(legacy, false));
    EXPECT_EQ(s.type, kThermalShape);
    ASSERT_NE(s.thermal, nullptr);
    EXPECT_NE(s.thermal, SharedThermalBlock());
    EXPECT_EQ(s.thermal->cuts, 4);
    EXPECT_DOUBLE_EQ(s.thermal->angle, 45);
    // 60000 - 2 x 10000 = 40000. The four cuts at 45 degrees are the values a legacy thermal gets.
    EXPECT_EQ(s.thermal->inner, 40000);  // outer - 2 x gap

    // In a legacy custom shape size Y carries the creator code and the name travels separately;
    // Assign moves both into the custom data.
    ApertureShape named = Shape(kLegacyCustomShape, 20000, 1004);
    named.legacyName = "PAD17";
    ASSERT_TRUE(s.Assign(named, false));
    EXPECT_EQ(s.type, kCustomShape);
    EXPECT_EQ(CustomOf(s).Name(), "PAD17");
    EXPECT_EQ(CustomOf(s).CreatorCode(), 1004u);
    EXPECT_EQ(s.sizeX, 20000);
    ReleaseShapeData(&s);
}

TEST_F(ApertureShapeTest, BlankedShapesKeepTheirRealTypesData) {
    ApertureShape thermal = ThermalShape(40000, 5000, 20000, 6, 0);
    // This is the state ToggleBlank produces: the real type moves to savedType, and that is what
    // tells which data the shape owns.
    thermal.savedType = thermal.type;
    thermal.type = kBlankedShape;
    ApertureShape copy;
    ASSERT_TRUE(copy.Assign(thermal, false));
    EXPECT_EQ(copy.type, kBlankedShape);
    EXPECT_EQ(copy.savedType, kThermalShape);
    ASSERT_NE(copy.thermal, nullptr);
    EXPECT_NE(copy.thermal, thermal.thermal);
    EXPECT_EQ(copy.thermal->cuts, 6);
    // Changing the type of a blanked shape releases the real type's block.
    ASSERT_TRUE(copy.SetType(kRoundShape));
    EXPECT_EQ(copy.thermal, nullptr);
    EXPECT_EQ(copy.savedType, kUndefinedShape);
    // The copy gave up its block in SetType, so this is the one left to release.
    ReleaseShapeData(&thermal);
}

TEST_F(ApertureShapeTest, ScalingABlankedShapeFollowsItsRealType) {
    // The scale is a ratio: 2540 x 100 / 254 = 1000.
    gUnitScale.Set(100, 254);
    ApertureShape blanked = Shape(kBlankedShape, 2540, 1270);
    // With a rectangle behind the blank, size Y is a length and has to be scaled as well.
    blanked.savedType = kRectangleShape;
    EXPECT_TRUE(blanked.Scale());
    EXPECT_EQ(blanked.sizeX, 1000);
    EXPECT_EQ(blanked.sizeY, 500);

    ApertureShape rr = Shape(kRoundedRectangleShape, 2540, 2540, 254);
    EXPECT_TRUE(rr.Scale());
    EXPECT_EQ(rr.extra, 100);

    ApertureShape target = Shape(kTargetShape, 2540, 3);
    EXPECT_TRUE(target.Scale());
    EXPECT_EQ(target.sizeX, 1000);
    EXPECT_EQ(target.sizeY, 3);  // a figure kind is not scaled
}

// ---- Transforms --------------------------------------------------------------------

TEST_F(ApertureShapeTest, QuarterTurnsSwapTheSizesOfUnsymmetricShapes) {
    SetRotation(90);
    ApertureShape rect = Shape(kRectangleShape, 3000, 1000);
    EXPECT_TRUE(rect.Transform());
    EXPECT_EQ(rect.sizeX, 1000);
    EXPECT_EQ(rect.sizeY, 3000);
    ApertureShape round = Shape(kRoundShape, 3000, 1000);
    // A round shape has no orientation, so nothing is swapped and the call returns false; its 1000
    // is a hole.
    EXPECT_FALSE(round.Transform());
    EXPECT_EQ(round.sizeX, 3000);
    // Setting a mirror replaces the quarter turn. If the turn were still active, the sizes would
    // be swapped back to 3000 by 1000.
    SetMirror(MirrorAxis::X);
    EXPECT_TRUE(rect.Transform());
    EXPECT_EQ(rect.sizeX, 1000);
    EXPECT_EQ(rect.sizeY, 3000);
}

TEST_F(ApertureShapeTest, ThermalAnglesFollowTheExactTransform) {
    struct Case {
        double rotation;
        MirrorAxis mirror;
        double expected;
    };
    // Three cuts have no folding, so the angle shows the transform itself.
    for (const Case& c : {Case{90, MirrorAxis::None, 100}, Case{0, MirrorAxis::None, 10},
                          Case{0, MirrorAxis::Y, 350}, Case{0, MirrorAxis::X, 170},
                          Case{37.5, MirrorAxis::None, 47.5}}) {
        // Rotation and mirror replace each other, so each case sets one of them. A turn adds to
        // the angle of 10; mirror Y gives 360 - 10 and mirror X gives 180 - 10.
        if (c.mirror == MirrorAxis::None) {
            SetRotation(c.rotation);
        } else {
            SetMirror(c.mirror);
        }
        // Transform changes the angle inside the block, so each case starts from a new thermal.
        ApertureShape t = ThermalShape(40000, 5000, 20000, 3, 10);
        EXPECT_TRUE(t.Transform());
        EXPECT_NEAR(t.thermal->angle, c.expected, 1e-9) << c.rotation << " " << int(c.mirror);
        ReleaseShapeData(&t);
    }
}

TEST_F(ApertureShapeTest, TargetOrientationFollowsTheTransform) {
    struct Case {
        double rotation;
        MirrorAxis mirror;
        int kind;
        int expected;
    };
    // Kinds 2 and 3, and 4 and 5, form pairs: a quarter turn swaps them and a half turn changes
    // nothing. Kinds 11 to 14 are four orientations, where a quarter turn moves one on and a half
    // turn two, so 12 becomes 14.
    for (const Case& c : {Case{90, MirrorAxis::None, 2, 3}, Case{180, MirrorAxis::None, 2, 2},
                          Case{270, MirrorAxis::None, 5, 4}, Case{0, MirrorAxis::X, 4, 5},
                          Case{90, MirrorAxis::None, 11, 12}, Case{180, MirrorAxis::None, 12, 14},
                          Case{0, MirrorAxis::X, 11, 13}, Case{0, MirrorAxis::Y, 12, 14},
                          Case{90, MirrorAxis::None, 0, 0}}) {
        if (c.mirror == MirrorAxis::None) {
            SetRotation(c.rotation);
        } else {
            SetMirror(c.mirror);
        }
        ApertureShape target = Shape(kTargetShape, 5000, c.kind);
        // The result is true even for kind 0, which stays as it is.
        EXPECT_TRUE(target.Transform());
        EXPECT_EQ(target.sizeY, c.expected)
            << c.rotation << " " << int(c.mirror) << " kind " << c.kind;
    }
}

// ---- The record ---------------------------------------------------------------------

TEST_F(ApertureShapeTest, RecordRoundTrip) {
    uint8_t bytes[kShapeRecordSize];
    EncodeShapeRecord(Shape(kRoundedRectangleShape, 30000, 20000, 4000), bytes);
    EXPECT_EQ(bytes[12], kRoundedRectangleShape);
    ApertureShape back;
    // The odd start value shows that decoding writes the 0 and does not just leave the variable
    // alone.
    uint32_t extraSize = 99;
    ASSERT_TRUE(DecodeShapeRecord(bytes, &back, &extraSize));
    EXPECT_EQ(extraSize, 0u);
    EXPECT_TRUE(back.Equals(Shape(kRoundedRectangleShape, 30000, 20000, 4000)));

    ApertureShape thermal = ThermalShape(40000, 5000, 20000, 4, 0);
    EncodeShapeRecord(thermal, bytes);
    EXPECT_EQ(LoadUint32(bytes), 16u);  // the extra data that follows
    // The record holds the sizes and the type of a thermal, but its block comes separately: decode
    // first, then pass the head bytes to complete the shape.
    ASSERT_TRUE(DecodeShapeRecord(bytes, &back, &extraSize));
    EXPECT_EQ(extraSize, 16u);
    uint8_t head[kThermalHeadSize];
    EncodeThermalHead(*thermal.thermal, head);
    ASSERT_TRUE(SetThermalHeadFromBytes(&back, head, sizeof head, 10));
    EXPECT_TRUE(back.Equals(thermal));
    // The same variable is decoded into again below, so its block has to go first.
    ReleaseShapeData(&back);
    ReleaseShapeData(&thermal);

    bytes[12] = 18;  // the pseudo-slot's type is never in a file
    EXPECT_FALSE(DecodeShapeRecord(bytes, &back, &extraSize));
    bytes[12] = kBlankedShape;
    bytes[13] = 40;
    // An unknown saved type does not fail the record; it is read as undefined, while an unknown
    // type in byte 12 is refused.
    ASSERT_TRUE(DecodeShapeRecord(bytes, &back, &extraSize));
    EXPECT_EQ(back.savedType, kUndefinedShape);
}

TEST_F(ApertureShapeTest, BadThermalHeadsAreRefusedWithError70) {
    ApertureShape s = Shape(kThermalShape, 40000, 5000);
    uint8_t head[kThermalHeadSize] = {};
    StoreInt32(head + 4, 9);  // nine cuts
    EXPECT_FALSE(SetThermalHeadFromBytes(&s, head, sizeof head, 33));
    EXPECT_EQ(shell->LastErrorBox(), "Error 70: D33: invalid parameters for thermal");
    EXPECT_EQ(s.type, kUndefinedShape);
    // The refusal left the shape undefined, so it has to be made a thermal again before the next
    // attempt.
    s = Shape(kThermalShape, 40000, 5000);
    StoreInt32(head + 4, 4);
    // The cut count is now an accepted one, and the length passed is shorter than the buffer, so
    // the size check is what has to refuse it.
    EXPECT_FALSE(SetThermalHeadFromBytes(&s, head, 12, 33));  // a short block
}

}  // namespace
