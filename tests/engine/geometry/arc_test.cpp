// The arc model: quadrants, masks, fitting, boxes, sweep, splitting, chords
// and stretching.
#include "engine/geometry/arc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/numeric.h"
#include "engine/geometry/transform.h"

using namespace engine;

namespace {

// Exercises ArcRecord, which holds a centre and two ends given as offsets from that centre, and
// runs clockwise from start to end. Most arcs come from MakeArc, whose Fit call settles the radius
// and the quadrant mask that the box, sweep, splitting and chord checks depend on. Results such as
// ArcEndpoints, pieces and chords are in absolute coordinates, so the centre is added in their
// expected values. Some tests set shared globals such as gTranslation, and the fixture resets the
// geometry state around each test.
constexpr std::int32_t R = 1000;

// Start and end are offsets: centre (100, 200) with start (0, R) begins at the absolute point
// (100, 1200). A failed fit is recorded as a test failure, but the arc is still returned.
ArcRecord MakeArc(Point centre, Point start, Point end) {
    ArcRecord arc;
    arc.centre = centre;
    arc.start = start;
    arc.end = end;
    EXPECT_TRUE(arc.Fit(false, false));
    return arc;
}

class ArcTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetGeometryState(); }
    void TearDown() override { ResetGeometryState(); }
};

TEST_F(ArcTest, QuadrantsOfAxisAndInteriorPoints) {
    struct Case {
        Point v;
        int start, end;
    };
    // Quadrants are numbered clockwise from the upper right. An axis point borders two of them: as
    // a start it counts to the one the arc enters, as an end to the one it leaves. So (0, R) is 0
    // as a start and 3 as an end.
    const Case cases[] = {
        {{0, R}, 0, 3}, {{R, 0}, 1, 0},  {{0, -R}, 2, 1},  {{-R, 0}, 3, 2},
        {{5, 5}, 0, 0}, {{5, -5}, 1, 1}, {{-5, -5}, 2, 2}, {{-5, 5}, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v.x << "," << c.v.y);
        EXPECT_EQ(StartQuadrant(c.v), c.start);
        EXPECT_EQ(EndQuadrant(c.v), c.end);
    }
    // AxisPoint(q, r) is the point where a clockwise arc leaves quadrant q.
    EXPECT_EQ(AxisPoint(0, R), (Point{R, 0}));
    EXPECT_EQ(AxisPoint(1, R), (Point{0, -R}));
    EXPECT_EQ(AxisPoint(2, R), (Point{-R, 0}));
    EXPECT_EQ(AxisPoint(3, R), (Point{0, R}));
}

struct MaskCase {
    Point start, end;
    // Bit q is set when the arc passes AxisPoint(q) between its ends; the ends themselves do not
    // count. From (R, 0) to (0, R) it passes (0, -R) for bit 1 and (-R, 0) for bit 2, which gives
    // 2 + 4 = 6.
    std::uint8_t mask;
    // A value of -1 marks rows whose sweep is not a whole number of quarters; the loop then checks
    // the mask alone.
    double sweep;  // in quarter turns
};

TEST_F(ArcTest, QuadrantMaskAndSweep) {
    const MaskCase cases[] = {
        {{0, R}, {R, 0}, 0, 1.0},  // stays in quadrant 0
        {{R, 0}, {0, R}, 6, 3.0},  // passes (0, -r) and (-r, 0)
        {{R, 0}, {0, -R}, 0, 1.0},
        {{0, R}, {0, -R}, 1, 2.0},
        {{0, R}, {-R, 0}, 3, 3.0},
        {{-R, 0}, {R, 0}, 8, 2.0},  // over the top
        {{600, 800}, {800, 600}, 0, -1},
        {{800, 600}, {600, 800}, 15, -1},  // almost all the way round
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.start.x << "," << c.start.y << " -> " << c.end.x << "," << c.end.y);
        const ArcRecord arc = MakeArc({0, 0}, c.start, c.end);
        EXPECT_EQ(arc.quadrantMask, c.mask);
        if (c.sweep > 0) {
            EXPECT_NEAR(arc.SweepAngle(), c.sweep * kPi / 2, 1e-12);
        }
    }
    // Exchanging the ends gives the rest of the same circle, so the two sweeps must add up to a
    // full turn.
    const ArcRecord small = MakeArc({0, 0}, {600, 800}, {800, 600});
    const ArcRecord large = MakeArc({0, 0}, {800, 600}, {600, 800});
    EXPECT_NEAR(small.SweepAngle() + large.SweepAngle(), 2 * kPi, 1e-12);
}

TEST_F(ArcTest, CollinearEndsAcrossThreeAxesGiveNoMask) {
    ArcRecord arc;
    arc.start = {R, 0};
    arc.end = {2 * R, 0};
    // The mask is computed directly, without Fit. The ends share a direction but are not equal,
    // and this must not be taken for a full circle.
    arc.ComputeQuadrantMask();
    EXPECT_EQ(arc.quadrantMask, 0);
}

TEST_F(ArcTest, FullCircleFromEqualEnds) {
    // Equal ends mean the whole circle, not an arc of no length.
    ArcRecord arc = MakeArc({100, 200}, {R, 0}, {R, 0});
    EXPECT_EQ(arc.quadrantMask, kArcMaskFullCircle);
    EXPECT_DOUBLE_EQ(arc.SweepAngle(), 2 * kPi);
    EXPECT_EQ(arc.BoundingBox(), (Segment{100 - R, 200 - R, 100 + R, 200 + R}));
    // 2 * pi * 1000 is 6283.19, returned as a whole number.
    EXPECT_EQ(arc.Length(), 6283);
    ArcRecord circle;
    // A negative radius loses its sign, and the common start and end point is put on the positive
    // x axis.
    circle.SetCircle({5, 6}, -500);
    EXPECT_EQ(circle.radius, 500);
    EXPECT_EQ(circle.start, (Point{500, 0}));
    EXPECT_EQ(circle.end, circle.start);
    EXPECT_TRUE(circle.IsFullCircle());
}

TEST_F(ArcTest, BoundingBoxIncludesCrossedAxisPoints) {
    const Point c{100, 200};
    struct Case {
        Point start, end;
        Segment box;
    };
    // The box covers both ends and the axis points passed. In the second row the ends are (1100,
    // 200) and (100, 1200), and passing (100, -800) and (-900, 200) stretches the box to the whole
    // circle.
    const Case cases[] = {
        {{0, R}, {R, 0}, {100, 200, 1100, 1200}},
        {{R, 0}, {0, R}, {-900, -800, 1100, 1200}},
        {{0, R}, {0, -R}, {100, -800, 1100, 1200}},
        {{800, 600}, {600, 800}, {-900, -800, 1100, 1200}},
    };
    for (const Case& k : cases) {
        const ArcRecord arc = MakeArc(c, k.start, k.end);
        EXPECT_EQ(arc.BoundingBox(), k.box);
    }
    // The extent is emptied first so that it holds this arc alone. The quarter's box 100, 200,
    // 1100, 1200 then grows by the aperture half size of 10 on all sides.
    gExtentBox.SetEmpty();
    gApertureHalfSize = {10, 10};
    MakeArc(c, {0, R}, {R, 0}).AddToExtent();
    EXPECT_EQ(gExtentBox, (Segment{90, 190, 1110, 1210}));
}

TEST_F(ArcTest, FitToleranceDecidesRecentring) {
    // Radius 10000; the end lies "off" units outside the circle.
    struct Case {
        std::int32_t off;
        bool absoluteTolerance;
        bool recentred;
    };
    // At radius 10000 an error of 400 is accepted in both modes and 1200 in neither. An error of
    // 600 separates them: the absolute tolerance recentres the arc, the relative one lets it
    // stand.
    const Case cases[] = {
        {400, true, false},  {400, false, false}, {600, true, true},
        {600, false, false}, {1200, true, true},  {1200, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.off << (c.absoluteTolerance ? " absolute" : " relative"));
        ArcRecord arc;
        arc.centre = {50000, 50000};
        arc.start = {0, 10000};
        arc.end = {10000 + c.off, 0};
        // Taken before Fit, because recentring changes the centre and both offsets together.
        const Segment ends = ArcEndpoints(arc);
        ASSERT_TRUE(arc.Fit(false, c.absoluteTolerance));
        EXPECT_EQ(!(arc.centre == Point{50000, 50000}), c.recentred);
        // Recentring keeps the absolute ends and balances the radii.
        EXPECT_EQ(ArcEndpoints(arc), ends);
        // A new centre is rounded to whole units, so the radii may still differ by one. Without
        // recentring the radius is that of the start, 10000, even though the end lies farther out.
        if (c.recentred) {
            EXPECT_LE(std::abs(arc.end.Length() - arc.radius), 1);
        } else {
            EXPECT_EQ(arc.radius, 10000);
            EXPECT_EQ(arc.quadrantMask, 0);
        }
    }
}

TEST_F(ArcTest, FitFailures) {
    ArcRecord zero;
    // A start on the centre gives no radius to fit, so the fit fails and the mask stays marked as
    // not computed.
    zero.start = {0, 0};
    zero.end = {5, 5};
    EXPECT_FALSE(zero.Fit(false, false));
    EXPECT_EQ(zero.quadrantMask, kArcMaskNotComputed);

    // The new centre would lie beyond the coordinate limit: the arc stays.
    ArcRecord far;
    far.centre = {0, 0};
    // The ends lie in almost the same direction, at 1000000000 and 2100000000. A point equally far
    // from both has an x near 1550000000.
    far.start = {1000000000, 0};
    far.end = {2100000000, 10};
    const ArcRecord before = far;
    EXPECT_FALSE(far.Fit(false, false));
    EXPECT_EQ(far.quadrantMask, kArcMaskNotComputed);
    EXPECT_TRUE(far.Equals(before));
}

TEST_F(ArcTest, FitReverseExchangesTheEnds) {
    ArcRecord arc;
    arc.start = {R, 0};
    arc.end = {0, R};
    // The ends are exchanged before the mask is found. Unreversed, this arc would be three
    // quarters with mask 6; reversed, it is a quarter with mask 0.
    ASSERT_TRUE(arc.Fit(true, false));
    EXPECT_EQ(arc.start, (Point{0, R}));
    EXPECT_EQ(arc.end, (Point{R, 0}));
    EXPECT_EQ(arc.quadrantMask, 0);
}

TEST_F(ArcTest, TransformAppliesThePointTransform) {
    ArcRecord arc = MakeArc({100, 0}, {0, R}, {R, 0});
    // A turn of 90 degrees takes (x, y) to (-y, x), for the centre and the offsets alike. The arc
    // remains a clockwise quarter, so its mask stays 0.
    SetRotation(90.0);
    ASSERT_TRUE(arc.Transform());
    EXPECT_EQ(arc.centre, (Point{0, 100}));
    EXPECT_EQ(arc.start, (Point{-R, 0}));
    EXPECT_EQ(arc.end, (Point{0, R}));
    EXPECT_EQ(arc.quadrantMask, 0);
}

TEST_F(ArcTest, QuadrantPoints) {
    // The path is the start, the axis points passed in clockwise order, and the end: 1 + 2 + 1
    // points here.
    const QuadrantPath threeQuarters = MakeArc({0, 0}, {R, 0}, {0, R}).QuadrantPoints();
    ASSERT_EQ(threeQuarters.count, 4);
    EXPECT_EQ(threeQuarters.points[0], (Point{R, 0}));
    EXPECT_EQ(threeQuarters.points[1], (Point{0, -R}));
    EXPECT_EQ(threeQuarters.points[2], (Point{-R, 0}));
    EXPECT_EQ(threeQuarters.points[3], (Point{0, R}));

    ArcRecord circle;
    circle.SetCircle({0, 0}, R);
    const QuadrantPath full = circle.QuadrantPoints();
    // The start of a full circle is not repeated as its end, so there are four points and not
    // five.
    ASSERT_EQ(full.count, 4);
    EXPECT_EQ(full.points[0], (Point{R, 0}));
    EXPECT_EQ(full.points[3], (Point{0, R}));

    const QuadrantPath almost = MakeArc({0, 0}, {800, 600}, {600, 800}).QuadrantPoints();
    // The longest path: two ends inside the same quadrant and all four axis points between them.
    EXPECT_EQ(almost.count, 6);

    const QuadrantPath quarter = MakeArc({0, 0}, {0, R}, {R, 0}).QuadrantPoints();
    EXPECT_EQ(quarter.count, 2);
}

TEST_F(ArcTest, SplitAtQuadrants) {
    std::vector<Segment> pieces;
    // The callback receives the absolute ends of a piece together with its arc record, which is
    // not needed here.
    const auto collect = [&pieces](const Segment& ends, const ArcRecord&) {
        pieces.push_back(ends);
    };

    ArcRecord circle;
    circle.SetCircle({10, 20}, R);
    EXPECT_TRUE(SplitArcAtQuadrants(circle, true, false, collect));
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0], (Segment{10 + R, 20, 10, 20 - R}));
    EXPECT_EQ(pieces[3], (Segment{10, 20 + R, 10 + R, 20}));

    pieces.clear();
    const ArcRecord quarter = MakeArc({0, 0}, {0, R}, {R, 0});
    // A quarter between two axes has nothing to split, so the result is false and the callback is
    // not run. With the third argument true the whole arc is handed over once, but the result is
    // still false.
    EXPECT_FALSE(SplitArcAtQuadrants(quarter, true, false, collect));
    EXPECT_TRUE(pieces.empty());
    EXPECT_FALSE(SplitArcAtQuadrants(quarter, true, true, collect));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0], (Segment{0, R, R, 0}));

    pieces.clear();
    const ArcRecord threeQuarters = MakeArc({0, 0}, {R, 0}, {0, R});
    // With the second argument false the walk starts at the arc's end, and the pieces are reversed
    // as well as listed in reverse order.
    EXPECT_TRUE(SplitArcAtQuadrants(threeQuarters, false, false, collect));
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0], (Segment{0, R, -R, 0}));  // last piece first, from its end
    EXPECT_EQ(pieces[2], (Segment{0, -R, R, 0}));
}

std::vector<Segment> Chords(const ArcRecord& arc, bool fromStart, double angle) {
    std::vector<Segment> chords;
    ArcToChords(arc, fromStart, angle, [&chords](const Segment& s) { chords.push_back(s); });
    return chords;
}

TEST_F(ArcTest, ArcToChords) {
    const ArcRecord quarter = MakeArc({100, 100}, {0, R}, {R, 0});
    // The angle is the step in radians, so a quarter circle gives two chords. They meet at 45
    // degrees, where 1000 * 0.7071 rounds to 707, plus 100 for the centre.
    const std::vector<Segment> two = Chords(quarter, true, kPi / 4);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], (Segment{100, 100 + R, 100 + 707, 100 + 707}));
    EXPECT_EQ(two[1], (Segment{100 + 707, 100 + 707, 100 + R, 100}));

    const std::vector<Segment> back = Chords(quarter, false, kPi / 4);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0], (Segment{100 + R, 100, 100 + 707, 100 + 707}));
    EXPECT_EQ(back[1].End(), (Point{100, 100 + R}));

    // Angle 0 means half a degree: 180 chords for a quarter circle, joined end
    // to end from the exact start to the exact end.
    const std::vector<Segment> fine = Chords(quarter, true, 0.0);
    ASSERT_EQ(fine.size(), 180u);
    EXPECT_EQ(fine.front().Start(), (Point{100, 100 + R}));
    EXPECT_EQ(fine.back().End(), (Point{100 + R, 100}));
    // A chord must start exactly where the previous one ended, so that rounding opens no gaps.
    for (std::size_t i = 1; i < fine.size(); ++i) EXPECT_EQ(fine[i].Start(), fine[i - 1].End());

    // Above 90 degrees the angle is limited to 90: four chords of a circle.
    ArcRecord circle;
    circle.SetCircle({0, 0}, R);
    // 3.0 radians is about 172 degrees, well above the limit.
    const std::vector<Segment> square = Chords(circle, true, 3.0);
    ASSERT_EQ(square.size(), 4u);
    EXPECT_EQ(square[0], (Segment{R, 0, 0, -R}));
    EXPECT_EQ(square[3], (Segment{0, R, R, 0}));

    // Chords that round to nothing are left out.
    const ArcRecord tiny = MakeArc({0, 0}, {0, 1}, {1, 0});
    const std::vector<Segment> few = Chords(tiny, true, 0.0);
    for (const Segment& s : few) EXPECT_TRUE(s.HasLength());
    ASSERT_FALSE(few.empty());
    EXPECT_EQ(few.back().End(), (Point{1, 0}));
}

TEST_F(ArcTest, StretchArcEnd) {
    const ArcRecord half = MakeArc({0, 0}, {-R, 0}, {R, 0});
    ASSERT_EQ(half.quadrantMask, 8);

    ArcRecord same = half;
    // With nothing to move the call still reports success.
    EXPECT_TRUE(StretchArcEnd(same, false));  // no translation: nothing
    EXPECT_TRUE(same.Equals(half));

    // The end moves from (1000, 0) to (2000, 0) while the start stays at (-1000, 0). The ends are
    // now 3000 apart, and the half circle over them has centre (500, 0) and radius 1500.
    gTranslation = {R, 0};
    ArcRecord moved = half;
    ASSERT_TRUE(StretchArcEnd(moved, false));
    EXPECT_EQ(ArcEndpoints(moved), (Segment{-R, 0, 2 * R, 0}));
    EXPECT_EQ(moved.centre, (Point{500, 0}));
    EXPECT_EQ(moved.radius, 1500);
    EXPECT_EQ(moved.quadrantMask, 8);

    // With true the start moves instead, so the centre shifts to the left.
    gTranslation = {-R, 0};
    ArcRecord movedStart = half;
    ASSERT_TRUE(StretchArcEnd(movedStart, true));
    EXPECT_EQ(ArcEndpoints(movedStart), (Segment{-2 * R, 0, R, 0}));
    EXPECT_EQ(movedStart.centre, (Point{-500, 0}));
    EXPECT_EQ(movedStart.quadrantMask, 8);

    ArcRecord circle;
    circle.SetCircle({0, 0}, R);
    // The ends of a full circle coincide and cannot be pulled apart, so the whole circle moves and
    // keeps its radius.
    gTranslation = {3, 4};
    ASSERT_TRUE(StretchArcEnd(circle, false));
    EXPECT_EQ(circle.centre, (Point{3, 4}));
    EXPECT_EQ(circle.radius, R);

    // A radius beyond the limit: the arc stays as it was.
    gTranslation = {2000000000, 0};
    ArcRecord huge = half;
    EXPECT_FALSE(StretchArcEnd(huge, false));
    EXPECT_TRUE(huge.Equals(half));
    EXPECT_EQ(huge.quadrantMask, half.quadrantMask);
}

}  // namespace
