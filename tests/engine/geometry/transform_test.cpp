// The rotation set-up, the exact transforms and the explicit element transform.
#include "engine/geometry/transform.h"

#include <gtest/gtest.h>

#include "engine/core/numeric.h"

using namespace engine;

namespace {

// The rotation, the point transform and the translation are globals that outlive a test, so they
// are reset on both sides: no test starts from an earlier test's angle, and none leaves its own
// behind.
class TransformTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetGeometryState(); }
    void TearDown() override { ResetGeometryState(); }
};

// One input angle and the state it must produce. quarterTurns is 0 to 3 for multiples of 90 and 4
// for every other angle in the table; shownDegrees is the whole-degree value wrapped into 0 to
// 359.
struct RotationCase {
    double degrees;
    std::uint8_t quarterTurns;
    std::int32_t shownDegrees;
    PointTransform rotate;
    PointTransform unrotate;
};

// The transforms are compared as function pointers, so the test pins which routine is chosen and
// not just where points land. The choice follows the exact angle and not the shown one: 45.5 shows
// 45 yet takes the general pair, and -0.5 shows 0 yet is no identity. Each unrotate entry is the
// inverse turn, such as Rotate270 for 90.
TEST_F(TransformTest, SetRotationChoosesTheTransforms) {
    const RotationCase cases[] = {
        {0.0, 0, 0, IdentityTransform, IdentityTransform},
        {90.0, 1, 90, Rotate90, Rotate270},
        {-90.0, 3, 270, Rotate270, Rotate90},
        {450.0, 1, 90, Rotate90, Rotate270},
        {180.0, 2, 180, Rotate180, Rotate180},
        {720.0, 0, 0, IdentityTransform, IdentityTransform},
        {45.0, 4, 45, Rotate45, Rotate315},
        {135.0, 4, 135, Rotate135, Rotate225},
        {-135.0, 4, 225, Rotate225, Rotate135},
        {-45.0, 4, 315, Rotate315, Rotate45},
        {45.5, 4, 45, RotateByGlobalAngle, UnrotateByGlobalAngle},
        {-0.5, 4, 0, RotateByGlobalAngle, UnrotateByGlobalAngle},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(SetRotation(c.degrees), c.quarterTurns);
        EXPECT_EQ(gRotationQuarterTurns, c.quarterTurns);
        EXPECT_EQ(gRotationDegrees, c.shownDegrees);
        EXPECT_EQ(gRotateTransform, c.rotate);
        EXPECT_EQ(gUnrotateTransform, c.unrotate);
        EXPECT_EQ(gPointTransform, c.rotate);
        // The exact angle is kept, never a mirror.
        EXPECT_EQ(gElementTransform.degrees, c.degrees);
        EXPECT_FALSE(gElementTransform.IsMirror());
    }
    EXPECT_EQ(SetRotation90(), 1);
    EXPECT_EQ(gRotateTransform, Rotate90);
}

TEST_F(TransformTest, GeneralRotationKeepsTheExactAngle) {
    SetRotation(90.5);
    EXPECT_EQ(gRotationDegrees, 90);
    EXPECT_EQ(gRotationAngle.degrees, 90.5);
    EXPECT_EQ(gElementTransform.degrees, 90.5);
    Point p{10000, 0};
    gPointTransform(p);
    EXPECT_EQ(p, (Point{-87, 10000}));  // cos 90.5 = -0.0087265, sin = 0.9999619
    // The way back also rounds to whole units: x = 0.76 + 9999.62 gives 10000, and y = 87.00 -
    // 87.27 = -0.27 gives 0.
    gUnrotateTransform(p);
    EXPECT_EQ(p, (Point{10000, 0}));
}

// The fraction is dropped toward zero before the wrap: -1.5 becomes -1 and then 359, where
// wrapping first would give 358. In the same way -0.9 gives 0 and not 359. 1e300 fits no integer
// type, so it must not reach a plain integer cast.
TEST_F(TransformTest, NormalizeDegreesTruncates) {
    EXPECT_EQ(NormalizeDegrees(359.9), 359);
    EXPECT_EQ(NormalizeDegrees(-0.9), 0);
    EXPECT_EQ(NormalizeDegrees(-1.5), 359);
    EXPECT_EQ(NormalizeDegrees(725.0), 5);
    EXPECT_EQ(NormalizeDegrees(-360.0), 0);
    EXPECT_EQ(NormalizeDegrees(1e300), 0);
}

// The 45-degree family scales sums and differences of x and y by 0.7071 and rounds: (1000, 1000)
// gives a difference of 0 and a sum of 2000, hence (0, 1414). In the last row the sum is
// 4000000000, which scales to about 2828427125 and is held at the 32-bit maximum instead of
// wrapping.
TEST_F(TransformTest, ExactTransforms) {
    struct Case {
        PointTransform fn;
        Point in, out;
    };
    const Case cases[] = {
        {Rotate90, {3, 5}, {-5, 3}},
        {Rotate180, {3, 5}, {-3, -5}},
        {Rotate270, {3, 5}, {5, -3}},
        {Rotate45, {1000, 0}, {707, 707}},
        {Rotate135, {1000, 0}, {-707, 707}},
        {Rotate225, {1000, 0}, {-707, -707}},
        {Rotate315, {1000, 0}, {707, -707}},
        {Rotate45, {1000, 1000}, {0, 1414}},
        {NegateX, {3, 5}, {-3, 5}},
        {NegateY, {3, 5}, {3, -5}},
        // Sums of two large coordinates are formed in 64 bits.
        {Rotate45, {2000000000, 2000000000}, {0, 2147483647}},
    };
    for (const Case& c : cases) {
        Point p = c.in;
        c.fn(p);
        EXPECT_EQ(p, c.out) << c.in.x << "," << c.in.y;
    }
    Point q;
    // Takes the two values already combined and only scales them, so -2000 becomes -1414.
    ScaleByCos45(q, 1000, -2000);
    EXPECT_EQ(q, (Point{707, -1414}));
}

TEST_F(TransformTest, PointTransformAndTranslation) {
    EXPECT_TRUE(IsIdentityTransform());
    SetPointTransform(Rotate180);
    EXPECT_FALSE(IsIdentityTransform());
    Point corners[4] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
    TransformCorners(corners);
    EXPECT_EQ(corners[3], (Point{-4, -4}));
    // A null transform stands for the identity, so callers of gPointTransform need no null test.
    SetPointTransform(nullptr);
    EXPECT_TRUE(IsIdentityTransform());

    SetTranslation(Point{100, 50}, Point{0, 0});
    Point p{1, 2};
    TranslateByGlobalOffset(p);
    EXPECT_EQ(p, (Point{101, 52}));
    SetRotation(90.0);
    Point r{1, 2};
    RotateAndTranslate(r);
    // The turn comes first: (1, 2) becomes (-2, 1), then adding (100, 50) gives (98, 51). The
    // other order would give (-52, 101).
    EXPECT_EQ(r, (Point{98, 51}));
}

TEST_F(TransformTest, MirrorIsExplicit) {
    SetMirror(MirrorAxis::X);
    EXPECT_TRUE(gElementTransform.IsMirror());
    EXPECT_EQ(gElementTransform.mirror, MirrorAxis::X);
    // A mirror reports 2 quarter turns, as a 180-degree rotation does, but shows 0 degrees. The
    // turn count alone cannot tell the two apart; IsMirror() can.
    EXPECT_EQ(gRotationQuarterTurns, 2);
    EXPECT_EQ(gRotationDegrees, 0);
    Point p{3, 5};
    gPointTransform(p);
    EXPECT_EQ(p, (Point{-3, 5}));
    SetMirror(MirrorAxis::Y);
    // A mirror is its own inverse, so the same function serves both directions.
    EXPECT_EQ(gRotateTransform, NegateY);
    EXPECT_EQ(gUnrotateTransform, NegateY);
    SetMirror(MirrorAxis::None);
    EXPECT_FALSE(gElementTransform.IsMirror());
    EXPECT_TRUE(IsIdentityTransform());
}

// An ElementTransform held by value must agree with the installed function pointer to the last
// unit, rounding included, for quarter turns, the 45-degree family and general angles alike.
TEST_F(TransformTest, ElementTransformMovesPointsLikeTheInstalledTransform) {
    const double angles[] = {0.0, 90.0, -90.0, 180.0, 45.0, 225.0, 30.0, 90.5, -12.25};
    const Point probes[] = {{1000, 0}, {-3, 7}, {123456, -654321}, {0, 0}};
    for (double a : angles) {
        SetRotation(a);
        const ElementTransform t = gElementTransform;
        EXPECT_EQ(t.QuarterTurns(), gRotationQuarterTurns) << a;
        for (const Point& probe : probes) {
            Point viaPointer = probe, viaValue = probe;
            gPointTransform(viaPointer);
            t.Apply(viaValue);
            EXPECT_EQ(viaValue, viaPointer) << a;
        }
    }
    // Mirrored, then rotated.
    const ElementTransform mirroredTurn{90.0, MirrorAxis::X};
    Point p{3, 5};
    mirroredTurn.Apply(p);
    // (3, 5) is mirrored to (-3, 5) and then turned to (-5, -3). Turning first would end at (5,
    // 3).
    EXPECT_EQ(p, (Point{-5, -3}));
}

// A direction a becomes 180 - a under MirrorAxis::X and -a under MirrorAxis::Y; the rotation is
// then added and the result wrapped into one turn. For 90 with X, 30 becomes 150 and then 240.
TEST_F(TransformTest, ElementTransformOfDirectionsAndIdentity) {
    struct Case {
        ElementTransform t;
        double in, out;
    };
    const Case cases[] = {
        {{30.0, MirrorAxis::None}, 45.0, 75.0},   {{0.0, MirrorAxis::X}, 30.0, 150.0},
        {{0.0, MirrorAxis::Y}, 30.0, 330.0},      {{90.0, MirrorAxis::X}, 30.0, 240.0},
        {{-90.0, MirrorAxis::None}, 45.0, 315.0}, {{360.0, MirrorAxis::None}, 0.0, 0.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.t.TransformAngle(c.in), c.out);
    EXPECT_TRUE((ElementTransform{0.0, MirrorAxis::None}).IsIdentity());
    // Whole turns count as the identity although the stored angle is not 0.
    EXPECT_TRUE((ElementTransform{-720.0, MirrorAxis::None}).IsIdentity());
    EXPECT_FALSE((ElementTransform{0.0, MirrorAxis::Y}).IsIdentity());
    EXPECT_FALSE((ElementTransform{0.5, MirrorAxis::None}).IsIdentity());
}

}  // namespace
