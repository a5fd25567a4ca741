// Range checks, points, segments and boxes with the extent accumulator.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"
#include "engine/geometry/transform.h"

using namespace engine;

namespace {

class GeometryTest : public ::testing::Test {
  protected:
    // The extent box, the aperture half size, the translation and the point transform are globals.
    // Resetting before and after keeps one test's settings out of the next.
    void SetUp() override { ResetGeometryState(); }
    void TearDown() override { ResetGeometryState(); }
};

TEST_F(GeometryTest, RangeChecks) {
    struct Case {
        std::int64_t v;
        bool coordinate;
        bool length;
    };
    // Coordinates may be anything from -1e9 to 1e9, both included. A length starts at 1, so 0 is a
    // good coordinate but not a good length, while the size check further down accepts 0.
    const Case cases[] = {
        {-1000000000, true, false},  {1000000000, true, true}, {1000000001, false, false},
        {-1000000001, false, false}, {0, true, false},         {1, true, true},
    };
    for (const Case& c : cases) {
        // The checks share their source lines for all rows, so the value is attached to a failure
        // message to tell which row failed.
        SCOPED_TRACE(c.v);
        EXPECT_EQ(IsCoordinateInRange(c.v), c.coordinate);
        EXPECT_EQ(IsLengthInRange(c.v), c.length);
    }
    EXPECT_TRUE(IsSizeInRange(0));
    EXPECT_TRUE(IsSizeInRange(1000000000u));
    EXPECT_FALSE(IsSizeInRange(1000000001u));
    EXPECT_FALSE((Point{0, 1000000001}).IsInRange());
    EXPECT_FALSE((Segment{0, 0, -1000000001, 0}).IsInRange());
    EXPECT_TRUE((Segment{-1000000000, 0, 0, 1000000000}).IsInRange());
}

TEST_F(GeometryTest, ScalarHelpers) {
    EXPECT_EQ(Sign(-7), -1);
    EXPECT_EQ(Sign(0), 0);
    EXPECT_EQ(Sign(3.5), 1);
    EXPECT_EQ(CompareInts(2, 9), -1);
    EXPECT_EQ(CompareInts(9, 9), 0);
    EXPECT_EQ(Hypot(0, -4), 4.0);
    EXPECT_EQ(Hypot(-3, 0), 3.0);
    EXPECT_EQ(Hypot(3, 4), 5.0);
}

TEST_F(GeometryTest, PointScalingRoundsHalvesToEven) {
    Point p{5, 7};
    p.Scale(0.5);  // 2.5, 3.5
    EXPECT_EQ(p, (Point{2, 4}));
    p = {5, -5};
    // 2.5 and -2.5 are both ties and go to the even 2 and -2, so the sign makes no difference to
    // the size of the result.
    p.Divide(2.0);
    EXPECT_EQ(p, (Point{2, -2}));
    p = {10, 10};
    p.ScaleXY(PointD{0.25, 0.35});
    EXPECT_EQ(p, (Point{2, 4}));  // 2.5 -> 2, 3.5 -> 4
    p = {10, 10};
    p.DivideXY(PointD{4, -4});
    EXPECT_EQ(p, (Point{2, -2}));
    p = {5, -5};
    // Unlike the scaling and dividing calls above, MulDiv turns 2.5 into 3 and -2.5 into -3.
    // Swapping one call for the other can therefore move a point by one unit.
    p.MulDiv(1, 2);  // halves away from zero
    EXPECT_EQ(p, (Point{3, -3}));
    p.SetFromPointD(PointD{-0.5, 1.5});
    EXPECT_EQ(p, (Point{0, 2}));
}

TEST_F(GeometryTest, PointQueries) {
    Point p{-3, 4};
    EXPECT_EQ(p.Length(), 5);
    EXPECT_EQ(p.LengthSquared(), 25.0);
    // MinCoordinate compares signed values and gives -3, while MaxAbs compares sizes and gives 4.
    EXPECT_EQ(p.MinCoordinate(), -3);
    EXPECT_EQ(p.MaxAbs(), 4);
    EXPECT_FALSE(p.IsDiagonal());
    EXPECT_TRUE((Point{-6, 6}).IsDiagonal());
    EXPECT_TRUE(p.IsAtMost(Point{-3, 4}));
    // Both coordinates have to be at most the other point's: 4 <= 9 holds, but -3 <= -4 does not.
    EXPECT_FALSE(p.IsAtMost(Point{-4, 9}));
    EXPECT_TRUE(p.FitsWithin(4));
    EXPECT_FALSE(p.FitsWithin(3));
    p.Abs();
    EXPECT_EQ(p, (Point{3, 4}));
    p.SwapXY();
    EXPECT_EQ(p, (Point{4, 3}));
    p.MaxWith(Point{1, 9});
    EXPECT_EQ(p, (Point{4, 9}));
    // The positive counterpart of the smallest int32 does not fit in an int32, so Abs stops at
    // 2147483647, one less than the true size.
    Point extreme{-2147483647 - 1, 0};
    extreme.Abs();
    EXPECT_EQ(extreme.x, 2147483647);
    int calls = 0;
    // The callback gets a pointer to the stored coordinate, so its changes reach the point itself:
    // (4, 9) becomes (5, 10).
    p.ForEachCoordinate([&calls](std::int32_t* c) {
        *c += 1;
        ++calls;
    });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(p, (Point{5, 10}));
    EXPECT_DOUBLE_EQ((Point{0, 1}).Angle(), std::atan2(1.0, 0.0));
    // The angle is that of the difference, (1 - 1, -4 - 1) = (0, -5), which points straight down.
    EXPECT_DOUBLE_EQ((Point{1, 1}).AngleTo(Point{1, -4}), std::atan2(-5.0, 0.0));
}

TEST_F(GeometryTest, LengthenAndScaleToLength) {
    Point p{3, 4};
    // Lengthen adds to the present length, 5 + 5 = 10, and a negative amount takes it away again.
    // ScaleToLength below sets the length outright: (30, 40) is 50 long and becomes 10 long.
    p.Lengthen(5);
    EXPECT_EQ(p, (Point{6, 8}));
    p.Lengthen(-5);
    EXPECT_EQ(p, (Point{3, 4}));
    Point v{30, 40};
    ScaleToLength(v, 10);
    EXPECT_EQ(v, (Point{6, 8}));
    // The result is a vector and not a position: the start (10, 10) is not added to it.
    EXPECT_EQ(DirectionOfLength(Segment{10, 10, 10, 50}, 7), (Point{0, 7}));
    // A zero vector has no direction: both leave it unchanged.
    Point zero{0, 0};
    zero.Lengthen(100);
    EXPECT_EQ(zero, (Point{0, 0}));
    ScaleToLength(zero, 100);
    EXPECT_EQ(zero, (Point{0, 0}));
    EXPECT_EQ(DirectionOfLength(Segment{5, 5, 5, 5}, 9), (Point{0, 0}));
}

TEST_F(GeometryTest, FreePointFunctions) {
    // Halves are dropped towards zero: -1.5 becomes -1 and, in the next check, 1.5 becomes 1.
    EXPECT_EQ(MidpointOf(Point{-3, 0}, Point{0, 0}), (Point{-1, 0}));
    EXPECT_EQ(MidpointOf(Point{3, 1}, Point{0, 0}), (Point{1, 0}));
    // The two x values add up to 4e9, beyond an int32, so the sum has to be formed in a wider type
    // before halving.
    EXPECT_EQ(MidpointOf(Point{2000000000, 0}, Point{2000000000, 0}), (Point{2000000000, 0}));
    // The order is by x first, and y only decides between equal x values.
    EXPECT_EQ(ComparePoints(Point{1, 9}, Point{2, 0}), -1);
    EXPECT_EQ(ComparePoints(Point{2, 1}, Point{2, 0}), 1);
    EXPECT_EQ(ComparePoints(Point{2, 0}, Point{2, 0}), 0);
    EXPECT_EQ(Distance(Point{1, 1}, Point{4, 5}), 5);
    EXPECT_EQ(ManhattanDistance(Point{-1000000000, -1000000000}, Point{1000000000, 1000000000}),
              4000000000LL);
    // An odd size rounds up, 5 to 3, so that the half size still covers the whole. For 0xFFFFFFFF
    // rounding up would give 2147483648, and the result is held at the largest int32 instead.
    EXPECT_EQ(HalfExtent(5, 4), (Point{3, 2}));
    EXPECT_EQ(HalfExtent(0xFFFFFFFFu, 0), (Point{2147483647, 0}));
    // The cosine of this angle comes out as a tiny nonzero number in floating point, so x only
    // becomes 0 through rounding.
    EXPECT_EQ(PolarToPoint(1000, std::atan2(1.0, 0.0)), (Point{0, 1000}));
    EXPECT_TRUE(IsClockwiseTurn(Point{0, 1}, Point{1, 0}));
    EXPECT_FALSE(IsClockwiseTurn(Point{1, 0}, Point{0, 1}));
    Point a{1, 2}, b{3, 4};
    SwapPoints(a, b);
    EXPECT_EQ(a, (Point{3, 4}));
    Point corners[4];
    // The arguments are half sizes around the origin, and the corners run clockwise from the upper
    // right one.
    SetRectangleCorners(corners, 5, 2);
    EXPECT_EQ(corners[0], (Point{5, 2}));
    EXPECT_EQ(corners[1], (Point{5, -2}));
    EXPECT_EQ(corners[2], (Point{-5, -2}));
    EXPECT_EQ(corners[3], (Point{-5, 2}));
}

TEST_F(GeometryTest, EmptyBoxAndValidation) {
    Segment box;
    box.SetEmpty();
    EXPECT_TRUE(box.IsEmpty());
    // Validation turns an empty box into all zeros, so it is tried on a copy. Including (5, 7) in
    // a zeroed box would give 0, 0, 5, 7 and pull the origin into the result, whereas the empty
    // box takes the first point as both corners.
    Segment copy = box;
    copy.ValidateBox();
    EXPECT_EQ(copy, (Segment{0, 0, 0, 0}));
    box.Include(5, 7);
    EXPECT_EQ(box, (Segment{5, 7, 5, 7}));
    box.Include(Point{-1, 9});
    EXPECT_EQ(box, (Segment{-1, 7, 5, 9}));
    box.ValidateBox();
    EXPECT_EQ(box, (Segment{-1, 7, 5, 9}));
    Segment outOfRange{0, 0, 1000000001, 5};
    // One coordinate past the limit is enough to reset the whole box to zeros.
    outOfRange.ValidateBox();
    EXPECT_EQ(outOfRange, (Segment{0, 0, 0, 0}));
}

TEST_F(GeometryTest, SegmentOperations) {
    Segment s{10, 20, 40, 60};
    EXPECT_EQ(s.Length(), 50);
    EXPECT_EQ(s.Delta(), (Point{30, 40}));
    EXPECT_EQ(s.Midpoint(), (Point{25, 40}));
    EXPECT_EQ(MaxAbsDelta(s), 40);
    EXPECT_TRUE(s.HasLength());
    EXPECT_FALSE((Segment{1, 1, 1, 1}).HasLength());
    EXPECT_EQ(s.Translated(Point{1, 2}), (Segment{11, 22, 41, 62}));
    EXPECT_EQ(s.TranslatedBack(Point{1, 2}), (Segment{9, 18, 39, 58}));
    Segment r = s;
    r.Reverse();
    EXPECT_EQ(r, (Segment{40, 60, 10, 20}));
    // The return value tells whether the ends were swapped. The lesser end by the point order goes
    // first, so a second call finds nothing to do.
    EXPECT_TRUE(CanonicalizeSegment(r));
    EXPECT_EQ(r, s);
    EXPECT_FALSE(CanonicalizeSegment(r));
    EXPECT_EQ(CompareSegments(Segment{1, 1, 5, 5}, Segment{1, 1, 5, 6}), -1);
    Segment g = s;
    // The two amounts are applied per axis and outwards: x widens from 10..40 to 5..45, and the
    // negative y amount narrows 20..60 to 25..55.
    g.Grow(5, -5);
    EXPECT_EQ(g, (Segment{5, 25, 45, 55}));
    Segment m{-3, 4, 2, -7};
    // This call also changes the segment: its coordinates become absolute values, and the result
    // is the larger one for each axis, max(3, 2) and max(4, 7).
    EXPECT_EQ(m.MaxAbsCoordinates(), (Point{3, 7}));
    EXPECT_EQ(m, (Segment{3, 4, 2, 7}));
    // The centres are (5, 5) and (3, 3), and the offset is the first minus the second.
    EXPECT_EQ(CenterOffset(Segment{0, 0, 10, 10}, Segment{2, 2, 4, 4}), (Point{2, 2}));
    EXPECT_TRUE((Segment{0, 1, 1, 0}).IsClockwiseTurn());
    EXPECT_TRUE(TurnsClockwise(Segment{0, 0, 0, 1}, Segment{0, 0, 1, 0}));
    int coordinates = 0;
    s.ForEachCoordinate([&coordinates](std::int32_t*) { ++coordinates; });
    EXPECT_EQ(coordinates, 4);
}

TEST_F(GeometryTest, SameSideOfASegment) {
    const Segment s{0, 0, 10, 0};
    struct Case {
        Point p, q;
        bool same;
    };
    // A point on the line takes the side of the other point, but two points on the line give
    // false. LineEquation::SameSide keeps the same rule.
    const Case cases[] = {
        {{1, 1}, {5, 9}, true}, {{1, 1}, {5, -9}, false}, {{1, 1}, {5, 0}, true},
        {{1, 0}, {5, 3}, true}, {{1, 0}, {5, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(s.SameSide(c.p, c.q), c.same);
}

TEST_F(GeometryTest, BoxRelations) {
    const Segment box{0, 0, 10, 10};
    EXPECT_TRUE((Segment{0, 0, 10, 10}).IsInside(box));
    EXPECT_FALSE((Segment{0, 0, 11, 10}).IsInside(box));
    EXPECT_TRUE(box.Overlaps(Segment{10, 10, 20, 20}));  // touching counts
    EXPECT_FALSE(box.Overlaps(Segment{11, 0, 20, 20}));
    EXPECT_TRUE(box.ContainsPoint(Point{10, 0}));
    EXPECT_FALSE(box.ContainsPoint(Point{10, -1}));
    EXPECT_TRUE(box.ContainsSegment(Segment{1, 1, 9, 10}));
    EXPECT_TRUE((Segment{15, 5, 5, 15}).SpanOverlaps(box));  // ends in either order
    EXPECT_FALSE((Segment{25, 5, 11, 15}).SpanOverlaps(box));
    EXPECT_EQ(box.Intersect(Segment{5, -5, 20, 5}), (Segment{5, 0, 10, 5}));
    // For boxes that are apart, the larger low corner and the smaller high corner are returned as
    // they are, so the low corner ends up above the high one. A caller can tell there is no
    // overlap by that order.
    EXPECT_EQ(box.Intersect(Segment{20, 20, 30, 30}), (Segment{20, 20, 10, 10}));
    Segment n;
    n.AssignNormalized(Segment{9, 1, 2, 8});
    EXPECT_EQ(n, (Segment{2, 1, 9, 8}));
    EXPECT_TRUE(n.IsNormalized());
}

TEST_F(GeometryTest, OutcodeAndDistanceToBox) {
    const Segment box{0, 0, 10, 20};
    struct Case {
        Point p;
        unsigned code;
        std::int32_t distance;
    };
    // Inside the box the distance is to the nearest side, so (2, 10) gives 2. Outside beyond a
    // corner it is the straight line to that corner: 3 and 4 give 5. A point on the border has no
    // outcode bits and distance 0.
    const Case cases[] = {
        {{5, 5}, 0, 5},
        {{2, 10}, 0, 2},
        {{-3, 10}, kOutLeft, 3},
        {{14, 10}, kOutRight, 4},
        {{5, -2}, kOutBelow, 2},
        {{5, 27}, kOutAbove, 7},
        {{-3, -4}, kOutLeft | kOutBelow, 5},
        {{13, 24}, kOutRight | kOutAbove, 5},
        {{10, 20}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(Outcode(c.p, box), c.code);
        EXPECT_EQ(DistanceToBox(c.p.x, c.p.y, box), c.distance);
    }
}

TEST_F(GeometryTest, ExtentGrowsByTheApertureHalfSize) {
    // The box has to be emptied before anything is added, or its old corners would count as part
    // of the extent. A point then adds itself plus and minus the half size: 100 - 5, 100 - 3, 100
    // + 5, 100 + 3.
    gExtentBox.SetEmpty();
    gApertureHalfSize = {5, 3};
    Point{100, 100}.AddToExtent();
    EXPECT_EQ(gExtentBox, (Segment{95, 97, 105, 103}));
    Segment trace{200, 50, 150, 80};
    trace.AddToExtent();  // a normalized copy; the trace itself is left alone
    EXPECT_EQ(trace, (Segment{200, 50, 150, 80}));
    // The normalized trace is 150, 50, 200, 80 and grows to 145, 47, 205, 83. Joined with the
    // earlier point, only the lower y and the right x change.
    EXPECT_EQ(gExtentBox, (Segment{95, 47, 205, 103}));
    Segment box{0, 0, 10, 10};
    // Because the box itself is grown, adding the same box twice would widen it twice.
    box.AddBoxToExtent();  // grown in place
    EXPECT_EQ(box, (Segment{-5, -3, 15, 13}));
    EXPECT_EQ(gExtentBox, (Segment{-5, -3, 205, 103}));
}

TEST_F(GeometryTest, TranslationAndTransformOfSegments) {
    // The first point is the target and the second the source, so the shift is 10 - 4 = 6 and 10 -
    // 1 = 9.
    SetTranslation(Point{10, 10}, Point{4, 1});
    EXPECT_EQ(gTranslation, (Point{6, 9}));
    Segment s{0, 0, 1, 1};
    s.ApplyTranslation();
    EXPECT_EQ(s, (Segment{6, 9, 7, 10}));
    Point p{1, 1};
    p.ApplyTranslation();
    EXPECT_EQ(p, (Point{7, 10}));
    SetPointTransform(Rotate90);
    Segment box{1, 2, 3, 5};
    // Rotation maps (x, y) to (-y, x), so the corners become (-2, 1) and (-5, 3). TransformBox
    // puts them back in low and high order, while Transform below keeps first and second end as
    // they were, which preserves a trace's direction.
    box.TransformBox();
    EXPECT_EQ(box, (Segment{-5, 1, -2, 3}));
    Segment trace{1, 2, 3, 5};
    trace.Transform();
    EXPECT_EQ(trace, (Segment{-2, 1, -5, 3}));
}

}  // namespace
