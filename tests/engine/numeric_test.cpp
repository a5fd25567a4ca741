// Rounding helpers, rotations, wide integers and the quadratic solver.
#include "engine/core/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"

using namespace engine;

namespace {

TEST(RoundToInt32Test, HalvesGoToEven) {
    struct Case {
        double in;
        std::int32_t out;
    };
    // Values outside the int32 range stop at the nearest limit, and NaN gives the lowest value.
    // That value is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int.
    const Case cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {1.5, 2},
        {2.4999, 2},
        {-0.6, -1},
        {1e12, 2147483647},
        {-1e12, -2147483647 - 1},
        {std::numeric_limits<double>::quiet_NaN(), -2147483647 - 1},
    };
    // This must succeed before any conversion is checked, since the cases at exactly one half
    // depend on the rounding mode in force.
    ASSERT_TRUE(InitFloatingPointRounding());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(RoundToInt32(c.in), c.out);
    }
}

// The expected result is a * b / c, rounded.
struct MulDivCase {
    std::int32_t a, b, c, result;
};

TEST(MulDivRoundTest, HalvesAwayFromZeroWithA64BitProduct) {
    // Half the divisor is added away from zero before the division: 5 becomes 6, and 6 / 2 is 3.
    // For divisor -3 the half is 2 in size, so 4 grows to 6 and gives -2, although 4 / -3 is about
    // -1.33. The last product, 4e18, fits 64 bits, but its quotient does not fit 32.
    const MulDivCase cases[] = {
        {5, 1, 2, 3},
        {-5, 1, 2, -3},
        {4, 1, -3, -2},  // the half-divisor of -3 is -2
        {-4, 1, -3, 2},
        {7, 3, 2, 11},                         // 10.5 -> 11
        {1000000000, 1000, 1000, 1000000000},  // the product passes 32 bits
        {2000000000, 3, 4, 1500000000},
        {0, 5, 7, 0},
        {2000000000, 2000000000, 1, 2147483647},  // saturates
    };
    for (const MulDivCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
        EXPECT_EQ(MulDivRound(c.a, c.b, c.c), c.result);
    }
}

TEST(RoundingHelpersTest, DivisionAndSteps) {
    EXPECT_EQ(RoundedDivide(-7, 2), -4);
    EXPECT_EQ(RoundedDivide(7, 2), 4);
    EXPECT_EQ(RoundedDivide(5, 3), 2);
    EXPECT_EQ(RoundToMultiple(-25, 10), -30);
    EXPECT_EQ(RoundToMultiple(24, 10), 20);
    EXPECT_EQ(RoundToMultiple(25, 10), 30);
    EXPECT_EQ(RoundToMultiple(-24, 10), -20);
    std::int32_t v = 1234;
    // The snapped value is both written back through the pointer and returned.
    EXPECT_EQ(SnapToMultiple(&v, 100), 1200);
    EXPECT_EQ(v, 1200);
    EXPECT_EQ(Divide64Rounded(-15, 10), -2);
    // The product 6000000000 is too large for 32 bits. It has to stay 64 bits wide until the
    // division by 4 brings it back into range.
    EXPECT_EQ(Divide64Rounded(Multiply64(2000000000, 3), 4), 1500000000);
    EXPECT_EQ(Multiply64(-2000000000, 2000000000), -4000000000000000000LL);
    EXPECT_EQ(MulDivRoundUnsigned(4000000000u, 3u, 4u), 3000000000u);
    EXPECT_EQ(MulDivRoundUnsigned(5u, 1u, 2u), 3u);
}

TEST(RoundingHelpersTest, FractionToFixed32) {
    // The result is the fraction scaled by 2^32, so 1/4 gives 2^30. A fraction of 1 would need
    // 2^32, which an unsigned 32-bit result cannot hold.
    EXPECT_EQ(FractionToFixed32(1, 4), 0x40000000u);
    EXPECT_EQ(FractionToFixed32(1, 2), 0x80000000u);
    EXPECT_EQ(FractionToFixed32(1, 3), 0x55555555u);
    EXPECT_EQ(FractionToFixed32(0, 7), 0u);
}

TEST(RotationTest, FromVector) {
    Rotation r;
    // A zero vector has no direction, so it gives the identity rotation and no division by zero.
    r.FromVector(Point{0, 0}, 0);
    EXPECT_EQ(r.sine, 0.0);
    EXPECT_EQ(r.cosine, 1.0);
    r.FromVector(Point{3, 4}, 0);
    EXPECT_DOUBLE_EQ(r.sine, 0.8);
    EXPECT_DOUBLE_EQ(r.cosine, 0.6);
    // The second argument is the length to divide by, and 0 means the vector's own length, here 5.
    // With 10 the sine is 4 / 10, so the result scales as well as turns.
    r.FromVector(Point{3, 4}, 10);
    EXPECT_DOUBLE_EQ(r.sine, 0.4);
}

TEST(RotationTest, RotatePointCounterClockwiseAndBack) {
    Point p{1000, 0};
    RotatePointDegrees(p, 90.0);
    EXPECT_EQ(p, (Point{0, 1000}));
    Point q{1000, 500};
    RotatePointDegrees(q, 30.0);
    EXPECT_EQ(q, (Point{616, 933}));  // 866.03 - 250, 500 + 433.01

    gRotationAngle.SetDegrees(30.0);
    EXPECT_DOUBLE_EQ(gRotationAngle.radians, 30.0 * kRadiansPerDegree);
    Point r{1000, 500};
    RotateByGlobalAngle(r);
    EXPECT_EQ(r, (Point{616, 933}));
    UnrotateByGlobalAngle(r);
    // Both the rotation and its reverse round to whole units, so the point may come back one unit
    // off and exact equality would be too strict.
    EXPECT_LE(std::abs(r.x - 1000), 1);
    EXPECT_LE(std::abs(r.y - 500), 1);

    Segment s{1000, 0, 0, 1000};
    Rotation half;
    half.SetDegrees(180.0);
    RotateSegment(s, half);
    EXPECT_EQ(s, (Segment{-1000, 0, 0, -1000}));
    // The angle is a global shared with other tests, so it is put back to its default.
    gRotationAngle = Angle{};
}

TEST(RotationTest, GlobalRotationFromVectorKeepsTheAngle) {
    gRotationAngle.SetDegrees(12.0);
    // Returns the length of the vector and replaces only the sine and cosine. The degrees stay at
    // 12, so the two parts of gRotationAngle no longer describe the same angle afterwards.
    EXPECT_EQ(SetGlobalRotationFromVector(0, 5), 5);
    EXPECT_DOUBLE_EQ(gRotationAngle.rotation.sine, 1.0);
    EXPECT_DOUBLE_EQ(gRotationAngle.rotation.cosine, 0.0);
    EXPECT_EQ(gRotationAngle.degrees, 12.0);
    EXPECT_EQ(SetGlobalRotationFromVector(0, 0), 0);
    EXPECT_EQ(gRotationAngle.rotation.cosine, 1.0);
    gRotationAngle = Angle{};
}

TEST(RotationTest, VectorRatioTurnsAndScales) {
    // (1, 0) onto (0, 2): a quarter turn and a factor 2.
    const Rotation r = VectorRatio(Point{1, 0}, Point{0, 2});
    EXPECT_DOUBLE_EQ(r.sine, 2.0);
    EXPECT_DOUBLE_EQ(r.cosine, 0.0);
    Point p{300, 100};
    // Works like dividing complex numbers: (-1 + 3i) / (3 + i) = i, a pure quarter turn, which
    // takes (300, 100) to (-100, 300).
    RotatePoint(p, VectorRatio(Point{3, 1}, Point{-1, 3}));
    EXPECT_EQ(p, (Point{-100, 300}));
    const Rotation zero = VectorRatio(Point{0, 0}, Point{5, 5});
    EXPECT_EQ(zero.sine, 0.0);
    EXPECT_EQ(zero.cosine, 1.0);
}

TEST(WideIntegerTest, Int96CarriesBorrowsAndSaturates) {
    // Word 0 is the lowest. Adding 1 to two full words must carry through both into word 2, and
    // the subtraction must borrow all the way back.
    Int96 a{{0xFFFFFFFFu, 0xFFFFFFFFu, 0}};
    AddInt96(a, Int96{{1, 0, 0}});
    EXPECT_EQ(a.w[0], 0u);
    EXPECT_EQ(a.w[1], 0u);
    EXPECT_EQ(a.w[2], 1u);
    SubtractInt96(a, Int96{{1, 0, 0}});
    EXPECT_EQ(a.w[0], 0xFFFFFFFFu);
    EXPECT_EQ(a.w[1], 0xFFFFFFFFu);
    EXPECT_EQ(a.w[2], 0u);

    // Minus two in two's complement across all three words.
    Int96 minusTwo{{0xFFFFFFFEu, 0xFFFFFFFFu, 0xFFFFFFFFu}};
    Int96 abs;
    AbsInt96(abs, minusTwo);
    EXPECT_EQ(abs.w[0], 2u);
    EXPECT_EQ(abs.w[1], 0u);
    EXPECT_EQ(abs.w[2], 0u);

    Int96 m{{0x80000000u, 0, 0}};
    MultiplyInt96(m, 6);  // 0x3_00000000
    EXPECT_EQ(m.w[0], 0u);
    EXPECT_EQ(m.w[1], 3u);
    // The true product needs a bit above word 2, so the top word sticks at its maximum instead of
    // wrapping.
    Int96 big{{0, 0, 0x40000000u}};
    MultiplyInt96(big, 8);
    EXPECT_EQ(big.w[2], 0xFFFFFFFFu);

    // The highest differing word decides: 1 against 0 in word 2 outweighs 5 against 9 in word 0.
    EXPECT_EQ(CompareInt96(Int96{{5, 0, 1}}, Int96{{9, 0, 0}}), 1);
    EXPECT_EQ(CompareInt96(Int96{{5, 0, 1}}, Int96{{5, 0, 1}}), 0);
    EXPECT_EQ(CompareInt96(Int96{{0, 1, 0}}, Int96{{0xFFFFFFFFu, 0, 0}}), 1);
    EXPECT_EQ(CompareInt96(Int96{{0, 0, 0}}, Int96{{1, 0, 0}}), -1);
}

TEST(WideIntegerTest, Int128CarryOutIsLost) {
    Int128 a{{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0}};
    AddInt128(a, Int128{{1, 0, 0, 0}});
    EXPECT_EQ(a.w[3], 1u);
    SubtractInt128(a, Int128{{2, 0, 0, 0}});
    EXPECT_EQ(a.w[0], 0xFFFFFFFEu);
    EXPECT_EQ(a.w[3], 0u);
    // Unlike MultiplyInt96, this wraps: 0x80000001 * 2 is 0x1_00000002, and the bit above word 3
    // is dropped, leaving 2.
    Int128 b{{0, 0, 0, 0x80000001u}};
    MultiplyInt128(b, 2);
    EXPECT_EQ(b.w[3], 2u);
    Int128 c{{0x80000000u, 0, 0, 0}};
    MultiplyInt128(c, 4);
    EXPECT_EQ(c.w[0], 0u);
    EXPECT_EQ(c.w[1], 2u);
}

TEST(SolveQuadraticTest, RootsAndFailures) {
    double out[2] = {-1, -1};
    // The root with the plus sign comes first: (3 + 1) / 2 = 2, then (3 - 1) / 2 = 1.
    ASSERT_TRUE(SolveQuadratic(out, 1, -3, 2));
    EXPECT_DOUBLE_EQ(out[0], 2.0);
    EXPECT_DOUBLE_EQ(out[1], 1.0);
    ASSERT_TRUE(SolveQuadratic(out, 1, -4, 4));  // b^2 == 4ac
    EXPECT_EQ(out[0], 2.0);
    EXPECT_EQ(out[1], 2.0);
    // The three failures are a negative discriminant (0 - 4), a NaN coefficient and a zero leading
    // coefficient. None may write to the output, so callers keep their earlier values.
    double untouched[2] = {7, 8};
    EXPECT_FALSE(SolveQuadratic(untouched, 1, 0, 1));
    EXPECT_FALSE(SolveQuadratic(untouched, 1, std::numeric_limits<double>::quiet_NaN(), 1));
    EXPECT_FALSE(SolveQuadratic(untouched, 0, 1, 1));
    EXPECT_EQ(untouched[0], 7);
    EXPECT_EQ(untouched[1], 8);
}

}  // namespace
