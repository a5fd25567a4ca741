// Line equations, exact orientation tests and circle intersections.
#include "engine/geometry/line.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

TEST(LineEquationTest, FromSegmentHoldsBothEndsExactly) {
    // The coefficients are a = y2 - y1 = -6 and b = x1 - x2 = -7, with c = x2 * y1 - x1 * y2 = 40
    // + 6 = 46. All three are small integers, so exact comparison is right here.
    const LineEquation l(Segment{3, 4, 10, -2});
    EXPECT_EQ(l.a, -6.0);
    EXPECT_EQ(l.b, -7.0);
    EXPECT_EQ(l.c, 46.0);
    EXPECT_EQ(l.a * 3 + l.b * 4 + l.c, 0.0);
    EXPECT_EQ(l.a * 10 + l.b * -2 + l.c, 0.0);
    // c is the difference of two products near 1e18, formed exactly.
    const LineEquation big(Segment{-1000000000, 999999999, 1000000000, -999999997});
    // The two products are 1e18 - 1e9 and 1e18 - 3e9, so the wanted 2e9 is a tiny remainder of two
    // huge, nearly equal numbers. Any error made before the subtraction would show in c.
    EXPECT_EQ(big.c, 2e9);
}

TEST(LineEquationTest, BisectorPerpendicularAndYAt) {
    const LineEquation bisector = LineEquation::PerpendicularBisector(Point{0, 0}, Point{10, 0});
    EXPECT_EQ(bisector.Intersect(LineEquation(Segment{0, 0, 10, 0})), (Point{5, 0}));
    // The bisector is the vertical x = 5, so b is 0 and there is no single y to solve for. YAt
    // then answers with the largest int32 value instead of dividing, and a caller has to expect
    // it.
    EXPECT_EQ(bisector.YAt(5), 2147483647.0);
    const LineEquation through =
        LineEquation::PerpendicularThrough(Point{0, 0}, Point{10, 0}, Point{3, 7});
    // The first two points give only the direction and the third is the point passed through, so
    // the line is x = 3. It meets y = 2 at (3, 2); the 7 has no effect.
    EXPECT_EQ(through.Intersect(LineEquation(Segment{0, 2, 10, 2})), (Point{3, 2}));
    const LineEquation slope(Segment{0, 1, 1, 3});  // y = 2x + 1
    EXPECT_DOUBLE_EQ(slope.YAt(2), 5.0);
}

TEST(LineEquationTest, IntersectReportsMissingPoints) {
    const LineEquation xAxis(Segment{0, 0, 10, 0});
    EXPECT_EQ(xAxis.Intersect(LineEquation(Segment{5, -5, 5, 5})), (Point{5, 0}));
    EXPECT_EQ(xAxis.Intersect(LineEquation(Segment{0, 3, 10, 3})), (Point{kNoPoint, kNoPoint}));
    // Nearly parallel lines meet far beyond the coordinate limit.
    EXPECT_EQ(xAxis.Intersect(LineEquation(Segment{0, 2000, 1000000, 1999})).x, kNoPoint);
    // This line falls 1 per 1000000, so from y = 1000 it reaches the axis at x = 1e9, exactly on
    // the coordinate limit, which still counts. Starting at 2000 it would need x = 2e9, and the
    // point is refused.
    EXPECT_EQ(xAxis.Intersect(LineEquation(Segment{0, 1000, 1000000, 999})),
              (Point{1000000000, 0}));
}

TEST(LineEquationTest, NormalizeShiftAndMoveOrigin) {
    LineEquation l(3, 4, -10);
    // Normalize divides by the length of (a, b), here 5, and picks the sign that leaves c
    // negative. So 3, 4, -10 becomes 0.6, 0.8, -2, while 3, 4, 10 below is also negated to reach c
    // = -2.
    l.Normalize();
    EXPECT_DOUBLE_EQ(l.a, 0.6);
    EXPECT_DOUBLE_EQ(l.b, 0.8);
    EXPECT_DOUBLE_EQ(l.c, -2.0);
    LineEquation m(3, 4, 10);
    m.Normalize();
    EXPECT_DOUBLE_EQ(m.a, -0.6);
    EXPECT_DOUBLE_EQ(m.c, -2.0);
    LineEquation through(0, -2, 0);
    // With c at 0 its sign can't decide, and the result has b positive: -2 becomes 1.
    through.Normalize();
    EXPECT_DOUBLE_EQ(through.b, 1.0);
    LineEquation degenerate(0, 0, 5);
    // Both a and b are 0, so there is no length to divide by, and c keeps its 5.
    degenerate.Normalize();
    EXPECT_EQ(degenerate.c, 5.0);

    // The edge along +x on y = 0, moved 2 to its left: y = 2.
    LineEquation edge(Segment{0, 0, 10, 0});
    edge.Normalize();
    // ShiftLeft takes the edge's direction as arguments because Normalize may have flipped the
    // coefficients: b was -10 for this edge and is now 1. The line has to be normalized first, so
    // that a distance of 2 is a change of 2 in c.
    edge.ShiftLeft(1, 0, 2);
    EXPECT_TRUE(edge.IsNegativeSide(Point{0, 1}));
    EXPECT_DOUBLE_EQ(edge.b * 2 + edge.c, 0.0);
    // The edge going up on x = 5, moved 2 to its left: x = 3.
    LineEquation up(Segment{5, 0, 5, 10});
    up.Normalize();
    up.ShiftLeft(0, 1, 2);
    EXPECT_DOUBLE_EQ(up.a * 3 + up.c, 0.0);
    // After the shift the line is x - 3 = 0. Moving the origin to (3, 0) adds a * 3 to c, which
    // gives -3 + 3 = 0: the line runs through the new origin.
    up.MoveOrigin(3, 0);
    EXPECT_DOUBLE_EQ(up.c, 0.0);
}

TEST(LineEquationTest, SameSide) {
    const LineEquation l(0, 1, 0);  // y = 0
    EXPECT_EQ(l.SameSide(Point{1, 1}, Point{2, 3}), 1);
    EXPECT_EQ(l.SameSide(Point{1, 1}, Point{2, -3}), 0);
    // Two points that both lie on the line are not on the same side, but one point on the line
    // goes with whatever side the other one is on, as the next check shows.
    EXPECT_EQ(l.SameSide(Point{1, 0}, Point{2, 0}), 0);
    EXPECT_EQ(l.SameSide(Point{1, 0}, Point{2, 5}), 1);
    EXPECT_TRUE(l.IsNegativeSide(Point{0, -1}));
    EXPECT_FALSE(l.IsNegativeSide(Point{0, 0}));
}

TEST(LineEquationTest, IntersectSegmentLines) {
    // The odd start value lets the parallel case below prove that a failed call leaves the output
    // alone.
    Point out{-1, -1};
    EXPECT_TRUE(IntersectSegmentLines(out, Segment{0, 0, 10, 10}, Segment{0, 10, 10, 0}));
    EXPECT_EQ(out, (Point{5, 5}));
    out = {-1, -1};
    EXPECT_FALSE(IntersectSegmentLines(out, Segment{0, 0, 10, 0}, Segment{0, 5, 10, 5}));
    EXPECT_EQ(out, (Point{-1, -1}));
    // Two segments on one common line count as meeting, even with a gap between them, and the
    // answer is the first end of the first segment. Only parallel lines that are apart give false.
    EXPECT_TRUE(IntersectSegmentLines(out, Segment{2, 0, 10, 0}, Segment{20, 0, 30, 0}));
    EXPECT_EQ(out, (Point{2, 0}));
}

TEST(OrientationTest, ExactSignsForExtremeCoordinates) {
    // Left of the direction from the second point to the third is 1, right is -1, and anywhere on
    // the endless line is 0, even beyond the two points.
    EXPECT_EQ(PointSideOfLine(Point{0, 5}, Point{0, 0}, Point{10, 0}), 1);
    EXPECT_EQ(PointSideOfLine(Point{0, -5}, Point{0, 0}, Point{10, 0}), -1);
    EXPECT_EQ(PointSideOfLine(Point{20, 0}, Point{0, 0}, Point{10, 0}), 0);
    // 4e18 against 4e18 - 2e9: beyond the precision of a double.
    EXPECT_EQ(PointSideOfLine(Point{1000000000, 1000000000}, Point{-1000000000, -1000000000},
                              Point{1000000000, 999999999}),
              1);
    EXPECT_EQ(PointSideOfSegment(Point{5, 5}, Segment{0, 0, 0, 10}), -1);
    // The products are (2^31 - 1)^2 = 2^62 - 2^32 + 1 and 2^62, so the difference is -4294967295
    // and the sign is -1. The products need 64 bits. The minimum is spelled as a subtraction
    // because 2147483648 does not fit in an int.
    EXPECT_EQ(
        CrossProductSign(Point{2147483647, -2147483647 - 1}, Point{-2147483647 - 1, 2147483647}),
        -1);
    EXPECT_EQ(CrossProductSign(Point{2, 4}, Point{1, 2}), 0);
    // Only the directions count, not where the segments lie: (10, 0) and (0, 4) are perpendicular.
    EXPECT_EQ(DotProductSign(Segment{0, 0, 10, 0}, Segment{5, 5, 5, 9}), 0);
    EXPECT_EQ(DotProductSign(Segment{0, 0, 10, 1}, Segment{0, 0, -1, 0}), -1);
    EXPECT_TRUE(SegmentsCross(Point{5, -5}, Point{5, 5}, Point{0, 0}, Point{10, 0}));
    // An end lying exactly on the line through q1 and q2 is not a crossing; the two ends must be
    // strictly on opposite sides.
    EXPECT_FALSE(SegmentsCross(Point{5, 0}, Point{5, 5}, Point{0, 0}, Point{10, 0}));
    // Only the side of p1 and p2 is tested, not where q1-q2 ends.
    EXPECT_TRUE(SegmentsCross(Point{50, -5}, Point{50, 5}, Point{0, 0}, Point{10, 0}));
}

TEST(CircleTest, LineAndCircle) {
    const Circle c{{100, 100}, 50};
    EXPECT_EQ(IntersectLineCircle(c, LineEquation(Segment{300, 0, 300, 10})).x1, kNoPoint);
    // The line is 30 from the centre, so half the chord is sqrt(50 * 50 - 30 * 30) = 40, giving y
    // = 100 + 40 and 100 - 40. The first point is the one farther along the segment's direction,
    // and the horizontal case below follows the same order.
    EXPECT_EQ(IntersectLineCircle(c, LineEquation(Segment{130, 0, 130, 10})),
              (Segment{130, 140, 130, 60}));
    EXPECT_EQ(IntersectLineCircle(c, LineEquation(Segment{0, 100, 10, 100})),
              (Segment{150, 100, 50, 100}));
    EXPECT_EQ(IntersectLineCircle(c, LineEquation(Segment{0, 200, 10, 200})).x1, kNoPoint);
    const Circle edge{{999999990, 0}, 50};
    // The crossings would be at x = 999999940 and 1000000040. The second is past the coordinate
    // limit, and that makes the whole result a miss.
    EXPECT_EQ(IntersectLineCircle(edge, LineEquation(Segment{0, 0, 10, 0})).x1, kNoPoint);
}

TEST(CircleTest, TwoCircles) {
    EXPECT_EQ(IntersectCircles(Circle{{0, 0}, 50}, Circle{{0, 0}, 80}).x1, kNoPoint);
    EXPECT_EQ(IntersectCircles(Circle{{0, 0}, 50}, Circle{{200, 0}, 50}).x1, kNoPoint);
    // The distance equals the sum of the radii, so the circles touch and both ends of the result
    // are the same point.
    EXPECT_EQ(IntersectCircles(Circle{{0, 0}, 50}, Circle{{100, 0}, 50}), (Segment{50, 0, 50, 0}));
    // The common chord lies halfway, at x = 30, with half length sqrt(2500 - 900) = 40. The first
    // point is to the right when looking from the first centre to the second, which also explains
    // the order in the next case.
    EXPECT_EQ(IntersectCircles(Circle{{0, 0}, 50}, Circle{{60, 0}, 50}),
              (Segment{30, -40, 30, 40}));
    EXPECT_EQ(IntersectCircles(Circle{{10, 10}, 50}, Circle{{10, 70}, 50}),
              (Segment{50, 40, -30, 40}));
}

TEST(CircleTest, SqrtDifferenceOfSquares) {
    struct Case {
        std::int32_t a, b, result;
    };
    // The sign of b doesn't matter, and -1 marks b larger than a in size. In the last row the
    // difference of squares is 1999999999, whose root is about 44721.36.
    const Case cases[] = {
        {5, 3, 4},  {5, -3, 4}, {5, 0, 5},   {5, 5, 0},
        {5, -5, 0}, {5, 6, -1}, {5, -6, -1}, {1000000000, 999999999, 44721},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SqrtDifferenceOfSquares(c.a, c.b), c.result) << c.a << " " << c.b;
    std::int32_t out = -7;
    // The radius is the second argument here, the reverse of SqrtDifferenceOfSquares. Failure is
    // the return value, and the output keeps its old number.
    EXPECT_FALSE(SqrtOfRadiusDifference(out, 6, 5));
    EXPECT_EQ(out, -7);
    EXPECT_TRUE(SqrtOfRadiusDifference(out, -3, 5));
    EXPECT_EQ(out, 4);
}

TEST(CircleTest, QuadrantAndTurnAroundACentre) {
    const Point c{100, 100};
    EXPECT_TRUE(SameQuadrantAround(c, Point{110, 120}, Point{150, 101}));
    EXPECT_FALSE(SameQuadrantAround(c, Point{110, 120}, Point{110, 80}));
    // With y upwards, going from straight above the centre to its right is clockwise.
    EXPECT_TRUE(TurnsClockwiseAround(c, Point{100, 150}, Point{150, 100}));
    EXPECT_FALSE(TurnsClockwiseAround(c, Point{150, 100}, Point{100, 150}));
}

TEST(CircleTest, FitArcEndsToChordLine) {
    ArcRecord arc;
    arc.radius = 1000;
    // The segment only supplies a line, so its own ends are not kept. At height 600 on radius 1000
    // the half chord is 800, measured around the origin. The start is the point farther along the
    // segment's direction.
    ASSERT_TRUE(FitArcEndsToChordLine(arc, Segment{-5, 600, 5, 600}));
    EXPECT_EQ(arc.start, (Point{800, 600}));
    EXPECT_EQ(arc.end, (Point{-800, 600}));
    EXPECT_EQ(arc.quadrantMask, 7);
    ASSERT_TRUE(FitArcEndsToChordLine(arc, Segment{-600, 3, -600, 9}));
    EXPECT_EQ(arc.start, (Point{-600, 800}));
    EXPECT_EQ(arc.end, (Point{-600, -800}));
    ASSERT_TRUE(FitArcEndsToChordLine(arc, Segment{-100, 100, 100, -100}));
    // The line runs through the centre at 45 degrees, and 1000 / sqrt(2) = 707.1 rounds to 707.
    EXPECT_EQ(arc.start, (Point{707, -707}));
    EXPECT_EQ(arc.end, (Point{-707, 707}));
    // Both lines that follow miss the circle: one is 2000 from the centre, the other 3000 /
    // sqrt(2), about 2121. The copy proves that a failed fit changes nothing in the record.
    const ArcRecord before = arc;
    EXPECT_FALSE(FitArcEndsToChordLine(arc, Segment{-5, 2000, 5, 2000}));
    EXPECT_FALSE(FitArcEndsToChordLine(arc, Segment{0, 3000, 3000, 0}));
    EXPECT_TRUE(arc.Equals(before));
}

}  // namespace
