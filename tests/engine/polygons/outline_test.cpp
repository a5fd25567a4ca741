/*
 * Checks outlines held as a flat ring of 32-bit words, in which a straight vertex takes two words,
 * an arc vertex takes seven, and each vertex describes the edge that leaves its point. Helpers
 * make rings through the builder and read them back as lists of points and arc flags, which the
 * tests compare along with the box and the counts. A walk goes by word index, starting at 0 and
 * ending when the index is 0 again. Transforms come from global geometry state, which has to be
 * set before an outline applies it. Irregular or damaged rings are written directly as words.
 */
#include "engine/polygons/outline.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry/arc.h"
#include "engine/geometry/transform.h"
#include "engine/job/element_register.h"

using namespace engine;

namespace {

// Mirror, rotation and translation are global and the tests leave them set, so the reset keeps one
// test's transform from moving the outlines of the next.
class OutlineTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetGeometryState(); }
    void TearDown() override { ResetGeometryState(); }
};

// A ring of straight vertices through the points, in order.
Outline Ring(std::initializer_list<Point> points) {
    OutlineBuilder b;
    auto it = points.begin();
    // The pending point is where the next edge starts. Each AddVertex call ends one edge and
    // starts another, so the call with the first point after the loop adds the closing edge, not a
    // further vertex.
    b.pending = *it;
    for (++it; it != points.end(); ++it) b.AddVertex(*it);
    b.AddVertex(*points.begin());
    Outline o;
    EXPECT_TRUE(b.Finish(o));
    return o;
}

// A full circle as one outline.
Outline Circle(Point centre, int32_t r) {
    ArcRecord arc;
    arc.SetCircle(centre, r);
    OutlineBuilder b;
    // The start point has to lie on the arc's own start. For a full circle that is the +x point,
    // and the pieces run clockwise from there.
    b.pending = Point{centre.x + r, centre.y};
    b.AddArc(arc);
    Outline o;
    EXPECT_TRUE(b.Finish(o));
    return o;
}

std::vector<Point> Vertices(const Outline& o) {
    std::vector<Point> out;
    // An empty outline has no first vertex to read, so it must return before the loop, which reads
    // once before it tests the index.
    if (o.WordCount() == 0) return out;
    uint32_t i = 0;
    do out.push_back(o.NextPoint(i));
    while (i != 0);
    return out;
}

std::vector<uint32_t> ArcFlags(const Outline& o) {
    std::vector<uint32_t> out;
    uint32_t i = 0;
    do {
        // An arc vertex is laid out as marker, centre x, centre y, radius, flags, x, y, so the
        // flags are at offset 4. A straight vertex is reported as 0, which no arc can have because
        // bit 0 is set on every valid arc.
        out.push_back(o.IsArcVertex(i) ? o.Word(i + 4) : 0);
        i = o.NextIndex(i);
    } while (i != 0);
    return out;
}

// A square from (0, 0) to (1000, 1000) with its corners rounded by radius,
// clockwise: bottom edge runs left, ... (y upwards).
Outline RoundedSquare(int32_t r) {
    OutlineBuilder b;
    b.pending = {r, 0};
    // The arc holds its ends relative to its centre. For radius 100 the first corner has the
    // centre (100, 100), the start (0, -100) and the end (-100, 0). Radius and quadrant mask are
    // worked out from these, so they must be computed after them.
    auto corner = [&](Point centre, Point from, Point to) {
        ArcRecord a;
        a.centre = centre;
        a.start = from - centre;  // clockwise form
        a.end = to - centre;
        a.ComputeRadius();
        a.ComputeQuadrantMask();
        b.AddArc(a);
    };
    // Clockwise around the square: (r,0) -> left-bottom corner -> up the left side ...
    corner({r, r}, {r, 0}, {0, r});
    b.AddVertex({0, 1000 - r});
    corner({r, 1000 - r}, {0, 1000 - r}, {r, 1000});
    b.AddVertex({1000 - r, 1000});
    corner({1000 - r, 1000 - r}, {1000 - r, 1000}, {1000, 1000 - r});
    b.AddVertex({1000, r});
    corner({1000 - r, r}, {1000, r}, {1000 - r, 0});
    b.AddVertex({r, 0});
    Outline o;
    EXPECT_TRUE(b.Finish(o));
    return o;
}

}  // namespace

TEST_F(OutlineTest, BuilderWritesStraightRingWithoutRepeatedFirstVertex) {
    Outline o = Ring({{0, 0}, {0, 1000}, {2000, 1000}, {2000, 0}});
    EXPECT_EQ(o.VertexCount(), 4u);
    EXPECT_EQ(o.WordCount(), 8u);
    EXPECT_EQ(Vertices(o), (std::vector<Point>{{0, 0}, {0, 1000}, {2000, 1000}, {2000, 0}}));
    EXPECT_EQ(o.box, (Segment{0, 0, 2000, 1000}));
    EXPECT_EQ(o.flags, 0u);
    EXPECT_TRUE(o.IsWellFormed());
}

TEST_F(OutlineTest, BuilderRefusesRingOfOneVertex) {
    OutlineBuilder b;
    b.pending = {5, 5};
    b.AddVertex({5, 5});
    b.AddVertex({5, 5});
    Outline o;
    // Both edges have zero length and drop out, which leaves too few vertices for a ring; Finish
    // reports this by returning false.
    EXPECT_FALSE(b.Finish(o));
    EXPECT_LT(o.VertexCount(), 2u);
}

TEST_F(OutlineTest, RemoveRepeatedVerticesDropsClosingRepeatAndKeepsLaterOfEqualPair) {
    // 0,0 | 100,0 (straight) | 100,0 (arc vertex) | 100,100 | 0,0 again at the end.
    std::vector<uint32_t> w = {0,   0,   100, 0, kArcVertexMarker, 50, 50, 71, 1, 100, 0,
                               100, 100, 0,   0};
    Outline o;
    o.SetWords(w.data(), static_cast<uint32_t>(w.size()), 5);
    // A vertex describes the edge that leaves it, so the earlier of two equal vertices stands for
    // an edge of zero length and is the one to drop. Keeping the later one saves the arc at (100,
    // 0). The closing (0, 0) goes for the same reason, since its edge leads to the first vertex.
    // The words left number 2 + 7 + 2 = 11.
    o.RemoveRepeatedVertices();
    EXPECT_EQ(o.VertexCount(), 3u);
    std::vector<uint32_t> expected = {0, 0, kArcVertexMarker, 50, 50, 71, 1, 100, 0, 100, 100};
    EXPECT_EQ(std::vector<uint32_t>(o.Words(), o.Words() + o.WordCount()), expected);
}

TEST_F(OutlineTest, FullCircleGivesFourPiecesFromPlusXWithFlags5_5_5_13) {
    Outline o = Circle({1000, 2000}, 500);
    EXPECT_EQ(o.VertexCount(), 4u);
    EXPECT_EQ(o.WordCount(), 28u);
    EXPECT_EQ(Vertices(o),
              (std::vector<Point>{{1500, 2000}, {1000, 1500}, {500, 2000}, {1000, 2500}}));
    // Bit 0 marks an arc, bit 2 a piece of a split arc and bit 3 its last piece, so 5 is 1 + 4 and
    // 13 is 1 + 4 + 8.
    EXPECT_EQ(ArcFlags(o), (std::vector<uint32_t>{5, 5, 5, 13}));
    EXPECT_EQ(o.box, (Segment{500, 1500, 1500, 2500}));
    EXPECT_EQ(o.flags & kOutlineHasArcs, kOutlineHasArcs);
    EXPECT_TRUE(o.IsWellFormed());
}

TEST_F(OutlineTest, ArcIsSplitAtQuadrantsAndRunBackwardsFromItsEnd) {
    // Clockwise arc about the origin from (0, 1000) through (1000, 0) to (0, -1000).
    ArcRecord a;
    a.start = {0, 1000};
    a.end = {0, -1000};
    a.ComputeRadius();
    a.ComputeQuadrantMask();

    OutlineBuilder forward;
    forward.pending = {0, 1000};
    forward.AddArc(a);
    forward.AddVertex({0, 1000});  // close with the straight diameter
    Outline f;
    ASSERT_TRUE(forward.Finish(f));
    EXPECT_EQ(Vertices(f), (std::vector<Point>{{0, 1000}, {1000, 0}, {0, -1000}}));
    // Two pieces leave (0, 1000) and (1000, 0); the vertex at (0, -1000) starts the straight
    // diameter and has no flags.
    EXPECT_EQ(ArcFlags(f), (std::vector<uint32_t>{5, 13, 0}));

    // The same arc added from its end runs counter-clockwise (flag bit 1).
    OutlineBuilder backward;
    // The builder runs an arc from whichever of its ends equals the pending point; here that is
    // the end, so the direction is reversed and bit 1 turns 5 and 13 into 7 and 15.
    backward.pending = {0, -1000};
    backward.AddArc(a);
    backward.AddVertex({0, -1000});
    Outline r;
    ASSERT_TRUE(backward.Finish(r));
    EXPECT_EQ(Vertices(r), (std::vector<Point>{{0, -1000}, {1000, 0}, {0, 1000}}));
    EXPECT_EQ(ArcFlags(r), (std::vector<uint32_t>{7, 15, 0}));
    EXPECT_EQ(r.box, (Segment{0, -1000, 1000, 1000}));
}

TEST_F(OutlineTest, NextEdgeElementMergesPiecesOfOneArc) {
    Outline c = Circle({0, 0}, 1000);
    uint32_t index = 0;
    OutlineEdgeElement e;
    // The result tells whether an arc had to be turned round into clockwise form, not whether
    // edges remain. The end of the ring is seen from the index being 0 again.
    EXPECT_FALSE(c.NextEdgeAsElement(e, index));
    EXPECT_EQ(index, 0u);  // all four pieces read
    EXPECT_EQ(e.kind, 2);
    // The start and end of a full circle are the same point, so it is the mask that tells it from
    // an arc of no length.
    EXPECT_EQ(e.arc.quadrantMask, kArcMaskFullCircle);
    EXPECT_EQ(e.arc.start, (Point{1000, 0}));
    EXPECT_EQ(e.arc.end, (Point{1000, 0}));

    // A half disc: the arc (two pieces, counter-clockwise) comes back in clockwise
    // form with the reversed flag, then the straight diameter.
    ArcRecord a;
    a.start = {0, 1000};
    a.end = {0, -1000};
    a.ComputeRadius();
    a.ComputeQuadrantMask();
    OutlineBuilder b;
    b.pending = {0, -1000};
    b.AddArc(a);
    b.AddVertex({0, -1000});
    Outline half;
    ASSERT_TRUE(b.Finish(half));
    index = 0;
    EXPECT_TRUE(half.NextEdgeAsElement(e, index));
    EXPECT_EQ(e.kind, 2);
    EXPECT_EQ(e.arc.start, (Point{0, 1000}));
    EXPECT_EQ(e.arc.end, (Point{0, -1000}));
    EXPECT_EQ(e.arc.quadrantMask, 1);  // passes (r, 0)
    EXPECT_FALSE(half.NextEdgeAsElement(e, index));
    EXPECT_EQ(e.kind, 1);
    // A straight edge keeps the direction of the ring, unlike the arc before it, which was turned
    // round.
    EXPECT_EQ(e.segment, (Segment{0, 1000, 0, -1000}));
    EXPECT_EQ(index, 0u);
}

TEST_F(OutlineTest, TranslateMovesPointsCentresAndBox) {
    Outline c = Circle({0, 0}, 100);
    c.Translate({10, -20});
    EXPECT_EQ(Vertices(c).front(), (Point{110, -20}));
    // Words 1 and 2 are the centre of the first arc. Words are unsigned, so a negative coordinate
    // has to be cast back before it is compared.
    EXPECT_EQ(c.Word(1), 10u);
    EXPECT_EQ(static_cast<int32_t>(c.Word(2)), -20);
    EXPECT_EQ(c.box, (Segment{-90, -120, 110, 80}));

    gTranslation = {5, 5};
    c.ApplyTranslation();
    EXPECT_EQ(c.box, (Segment{-85, -115, 115, 85}));
}

TEST_F(OutlineTest, MirrorTogglesArcSenseAndQuarterTurnKeepsFlags) {
    Outline c = Circle({1000, 0}, 100);
    SetMirror(MirrorAxis::X);
    Outline m = c;
    m.ApplyMirrorTransform();
    // A mirror reverses the sense of every arc, which sets bit 1: 5 becomes 7 and 13 becomes 15.
    // This call brings the box up to date as well.
    EXPECT_EQ(ArcFlags(m), (std::vector<uint32_t>{7, 7, 7, 15}));
    EXPECT_EQ(m.box, (Segment{-1100, -100, -900, 100}));
    EXPECT_TRUE(m.Contains({-1000, 50}));
    EXPECT_FALSE(m.Contains({-1000, 150}));

    // A quarter turn takes the centre from (1000, 0) to (0, 1000) without changing the sense.
    // ApplyPointTransform moves only the words, so the box is stale until UpdateBounds has run.
    SetRotation(90);
    Outline q = c;
    q.ApplyPointTransform();
    EXPECT_EQ(ArcFlags(q), (std::vector<uint32_t>{5, 5, 5, 13}));
    EXPECT_EQ(q.box, c.box);  // left for UpdateBounds
    q.UpdateBounds();
    EXPECT_EQ(q.box, (Segment{-100, 900, 100, 1100}));
    EXPECT_TRUE(q.Contains({0, 1050}));
}

TEST_F(OutlineTest, TransformRebuildRotatesAndSplitsArcsAgain) {
    SetRotation(30);
    Outline c = Circle({5000, 0}, 1000);
    // Turned by 30 degrees, the old split points no longer lie on the axes through the centre, so
    // moving them alone would break the division into quadrants. The arc is put together and split
    // afresh instead.
    ASSERT_TRUE(c.TransformRebuild());
    // The circle is rebuilt from the +x point of its rotated centre (4330, 2500).
    EXPECT_EQ(Vertices(c),
              (std::vector<Point>{{5330, 2500}, {4330, 1500}, {3330, 2500}, {4330, 3500}}));
    EXPECT_EQ(ArcFlags(c), (std::vector<uint32_t>{5, 5, 5, 13}));
    EXPECT_EQ(c.box, (Segment{3330, 1500, 5330, 3500}));

    Outline sq = Ring({{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}});
    ASSERT_TRUE(sq.TransformRebuild());
    std::vector<Point> expected;
    for (Point p : {Point{0, 0}, Point{0, 1000}, Point{1000, 1000}, Point{1000, 0}}) {
        // The expected corners go through the library's own rotation, so that both sides round in
        // the same way.
        RotatePointDegrees(p, 30);
        expected.push_back(p);
    }
    EXPECT_EQ(Vertices(sq), expected);
}

TEST_F(OutlineTest, VertexQueries) {
    Outline o = Ring({{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}});
    Point out;
    EXPECT_EQ(o.VertexAfter(out, nullptr), (Point{0, 0}));
    Point v{1000, 1000};
    EXPECT_EQ(o.VertexAfter(out, &v), (Point{1000, 0}));
    Point last{1000, 0};
    EXPECT_EQ(o.VertexAfter(out, &last), (Point{0, 0}));  // wraps to the first
    Point near{990, 20};
    EXPECT_EQ(o.VertexAfter(out, &near), (Point{1000, 0}));  // not a vertex: the closest one
    EXPECT_EQ(o.ClosestVertex(out, 400, 600), (Point{0, 1000}));
    // The point is 3 and 4 away from (1000, 1000): 5 in a straight line, or 7 as the sum of both
    // when the flag is true.
    EXPECT_EQ(o.VertexDistance({1003, 1004}, false), 5u);
    EXPECT_EQ(o.VertexDistance({1003, 1004}, true), 7u);
    // Equal distances: the first in ring order.
    EXPECT_EQ(o.ClosestVertex(out, 500, 500), (Point{0, 0}));
}

TEST_F(OutlineTest, ContainsStraightAndArcEdges) {
    Outline sq = Ring({{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}});
    Outline c = Circle({0, 0}, 1000);
    struct Case {
        const Outline* o;
        Point p;
        bool inside;
    };
    // The circle's cases sit close to the arc: (690, -690) is 976 from the centre, beyond the
    // chord of its quadrant but inside the arc, while (800, 800) is 1131 away and outside although
    // the box contains it.
    const Case cases[] = {
        {&sq, {500, 500}, true},   {&sq, {1500, 500}, false}, {&sq, {-1, 500}, false},
        {&sq, {500, 1001}, false}, {&c, {900, 0}, true},      {&c, {-990, 10}, true},
        {&c, {1100, 0}, false},    {&c, {800, 800}, false},   {&c, {690, -690}, true},
        {&c, {0, -1010}, false},
    };
    for (const Case& k : cases) EXPECT_EQ(k.o->Contains(k.p), k.inside) << k.p.x << "," << k.p.y;
}

TEST_F(OutlineTest, LiesInsideNeedsBoxAndEveryVertex) {
    Outline outer = Circle({0, 0}, 1000);
    Outline inner = Ring({{-100, -100}, {-100, 100}, {100, 100}, {100, -100}});
    Outline corner =
        Ring({{600, 600}, {600, 900}, {900, 900}, {900, 600}});  // box inside, vertices outside
    EXPECT_TRUE(inner.LiesInside(outer));
    EXPECT_FALSE(outer.LiesInside(inner));
    // The vertex (600, 600) is inside at a distance of 849, but (600, 900) is 1082 away; one
    // vertex outside is enough to refuse.
    EXPECT_FALSE(corner.LiesInside(outer));
}

TEST_F(OutlineTest, IsClockwiseReadsTheSenseOfTheRing) {
    EXPECT_TRUE(Ring({{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}}).IsClockwise());
    EXPECT_FALSE(Ring({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}).IsClockwise());
    EXPECT_TRUE(Circle({0, 0}, 10).IsClockwise());
    // A ring whose rightmost run is vertical: the test looks at the last vertex of the run.
    EXPECT_FALSE(Ring({{0, 0}, {1000, 0}, {1000, 500}, {1000, 1000}, {0, 1000}}).IsClockwise());
}

TEST_F(OutlineTest, OffsetGrowsSquareTheSameWayWhateverItsSense) {
    Outline cw = Ring({{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}});
    Outline ccw = Ring({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    // A positive distance means outwards for either sense. Were the side taken from the running
    // direction alone, one of the two squares would shrink.
    ASSERT_TRUE(cw.Offset(100));
    ASSERT_TRUE(ccw.Offset(100));
    // Compared in sorted order because the offset ring need not begin at the same vertex; the
    // offset circle below starts one vertex later than its original.
    auto sorted = [](std::vector<Point> v) {
        std::sort(v.begin(), v.end(),
                  [](const Point& a, const Point& b) { return ComparePoints(a, b) < 0; });
        return v;
    };
    std::vector<Point> corners = {{-100, -100}, {-100, 1100}, {1100, -100}, {1100, 1100}};
    EXPECT_EQ(sorted(Vertices(cw)), corners);
    EXPECT_EQ(sorted(Vertices(ccw)), corners);
    EXPECT_EQ(cw.box, (Segment{-100, -100, 1100, 1100}));
    EXPECT_TRUE(cw.IsClockwise());
    EXPECT_FALSE(ccw.IsClockwise());

    // This works on the square already grown to -100..1100, so moving each side in by 300 gives
    // 200..800.
    ASSERT_TRUE(cw.Offset(-300));
    EXPECT_EQ(cw.box, (Segment{200, 200, 800, 800}));
}

TEST_F(OutlineTest, OffsetOfCircleChangesItsRadius) {
    Outline c = Circle({0, 0}, 1000);
    ASSERT_TRUE(c.Offset(250));
    EXPECT_EQ(Vertices(c), (std::vector<Point>{{0, -1250}, {-1250, 0}, {0, 1250}, {1250, 0}}));
    // Stepping by whole arc vertices is right only because every vertex here is an arc; with a
    // straight vertex in the ring the index could miss the word count and run on. Offset 3 is the
    // radius.
    for (uint32_t i = 0; i != c.WordCount(); i += kArcVertexWords) EXPECT_EQ(c.Word(i + 3), 1250u);
    EXPECT_EQ(c.box, (Segment{-1250, -1250, 1250, 1250}));
    EXPECT_TRUE(c.Contains({1200, 0}));
    EXPECT_TRUE(c.IsWellFormed());

    // Shrinking past the radius removes every arc: nothing is left.
    Outline gone = Circle({0, 0}, 100);
    EXPECT_FALSE(gone.Offset(-100));
}

TEST_F(OutlineTest, OffsetInwardPastRoundedCornersGivesSharpCorners) {
    // Corners of radius 100 shrunk by 200: the corner arcs drop out and the
    // sides meet at sharp corners; no vertex of the original ring survives.
    Outline o = RoundedSquare(100);
    ASSERT_TRUE(o.IsClockwise());
    // The corner radius would be 100 - 200, below zero, so no arc can remain. The sides move in by
    // 200 and meet at 200 and 800.
    ASSERT_TRUE(o.Offset(-200));
    std::vector<Point> v = Vertices(o);
    std::sort(v.begin(), v.end(),
              [](const Point& a, const Point& b) { return ComparePoints(a, b) < 0; });
    EXPECT_EQ(v, (std::vector<Point>{{200, 200}, {200, 800}, {800, 200}, {800, 800}}));
    EXPECT_EQ(o.box, (Segment{200, 200, 800, 800}));

    // Grown outward, the corners stay round with radius 100 + 50.
    Outline g = RoundedSquare(100);
    ASSERT_TRUE(g.Offset(50));
    EXPECT_EQ(g.box, (Segment{-50, -50, 1050, 1050}));
    // Each corner lies within one quadrant and stays a single piece, so four arcs and four sides
    // make eight vertices.
    EXPECT_EQ(g.VertexCount(), 8u);
    uint32_t i = 0;
    do {
        if (g.IsArcVertex(i)) {
            EXPECT_EQ(g.Word(i + 3), 150u);
        }
        i = g.NextIndex(i);
    } while (i != 0);
    // The point (-40, 500) lies between the old side at 0 and the new one at -50. The point (-40,
    // -40) is 198 from the corner's centre (100, 100), beyond the radius of 150.
    EXPECT_TRUE(g.Contains({-40, 500}));
    EXPECT_FALSE(g.Contains({-40, -40}));  // outside the rounded corner
}

TEST_F(OutlineTest, OffsetOfZeroWidthOutlineFails) {
    // The ring runs up and back along x 5, so its box has no width and there is no area to offset.
    // The failure must leave the words as they were.
    std::vector<uint32_t> w = {5, 0, 5, 100};
    Outline o;
    o.SetWords(w.data(), 4, 2);
    o.UpdateBounds();
    EXPECT_FALSE(o.Offset(10));
    EXPECT_EQ(o.WordCount(), 4u);  // unchanged
}

TEST_F(OutlineTest, ValidateWordsRefusesCorruptArrays) {
    const uint32_t M = kArcVertexMarker;
    struct Case {
        const char* what;
        std::vector<uint32_t> words;
        uint32_t vertices;
        bool valid;
    };
    // The vertex count has to agree with a walk over the words: six straight words make three
    // vertices, so 4 and 2 are both refused. An arc needs seven words from its marker, and the
    // marker near the end has three. Among the flags, 9 is bits 0 and 3 without bit 2, and 0x11
    // sets bit 4.
    const Case cases[] = {
        {"square", {0, 0, 0, 10, 10, 10, 10, 0}, 4, true},
        {"arc vertex", {0, 0, M, 0, 5, 5, 1, 0, 10}, 2, true},
        {"vertex count too high", {0, 0, 0, 10, 10, 10}, 4, false},
        {"vertex count too low", {0, 0, 0, 10, 10, 10}, 2, false},
        {"one vertex", {0, 0}, 1, false},
        {"odd word count", {0, 0, 0, 10, 10}, 3, false},
        {"marker near the end", {0, 0, 0, 10, M, 1, 2}, 3, false},
        {"marker as a y", {0, 0, 0, M}, 2, false},
        {"coordinate out of range", {0, 0, 0, 1000000001}, 2, false},
        {"arc without bit 0", {0, 0, M, 0, 5, 5, 4, 0, 10}, 2, false},
        {"bit 3 without bit 2", {0, 0, M, 0, 5, 5, 9, 0, 10}, 2, false},
        {"unknown flag bit", {0, 0, M, 0, 5, 5, 0x11, 0, 10}, 2, false},
        {"zero radius", {0, 0, M, 0, 5, 0, 1, 0, 10}, 2, false},
        {"centre out of range", {0, 0, M, 0xC0000000u, 5, 5, 1, 0, 10}, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Outline::ValidateWords(c.words.data(), static_cast<uint32_t>(c.words.size()),
                                         c.vertices),
                  c.valid)
            << c.what;
    EXPECT_FALSE(Outline::ValidateWords(nullptr, 4, 2));
}

TEST_F(OutlineTest, CopyIsDeepAndUnlinked) {
    Outline a = Circle({0, 0}, 50);
    Outline b = Ring({{0, 0}, {0, 1}, {1, 1}});
    a.next = &b;
    // The copy owns its words but not the link to the next outline. Moving the copy or freeing the
    // original must therefore leave the other one as it was.
    Outline copy(a);
    EXPECT_EQ(copy.next, nullptr);
    EXPECT_TRUE(copy.Equals(a));
    EXPECT_EQ(copy.box, a.box);
    EXPECT_EQ(copy.flags, a.flags);
    copy.Translate({1, 0});
    EXPECT_FALSE(copy.Equals(a));
    a.FreeWords();
    EXPECT_EQ(a.WordCount(), 0u);
    EXPECT_EQ(a.VertexCount(), 0u);
    EXPECT_EQ(copy.VertexCount(), 4u);
}

TEST_F(OutlineTest, DroppedLastPieceHandsItsMarkToThePieceBefore) {
    const uint32_t M = kArcVertexMarker;
    // Two pieces of one arc; the second is zero-length (its point repeats the
    // straight vertex after it) and is dropped.
    std::vector<uint32_t> w = {M, 0,    0,  1000, 5, 0,    1000, M, 0,
                               0, 1000, 13, 1000, 0, 1000, 0,    0, 0};
    Outline o;
    o.SetWords(w.data(), static_cast<uint32_t>(w.size()), 4);
    // The second piece leaves (1000, 0) for a vertex at the same point, so it goes. Its flag 13
    // carried the last-piece bit, which has to pass to the first piece, turning 5 into 13;
    // otherwise a reader joining pieces would not know where the arc ends.
    o.RemoveRepeatedVertices();
    EXPECT_EQ(o.VertexCount(), 3u);
    EXPECT_EQ(ArcFlags(o), (std::vector<uint32_t>{13, 0, 0}));
    uint32_t index = 0;
    OutlineEdgeElement e;
    o.NextEdgeAsElement(e, index);
    EXPECT_EQ(index, kArcVertexWords);  // the arc ends with its one remaining piece
    EXPECT_EQ(e.arc.end, (Point{1000, 0}));
}
TEST_F(OutlineTest, NextEdgeElementFillsRegisterGeometryOnly) {
    Outline o = Ring({{0, 0}, {0, 1000}, {1000, 1000}});
    ElementRegister reg;
    reg.layer = 7;
    reg.aperture = 42;
    uint32_t index = 0;
    // The register also carries layer and aperture, which an outline does not know, so the call
    // must write only the kind and the geometry. The false again means not reversed: two more
    // edges follow.
    EXPECT_FALSE(o.NextEdgeElement(reg, index));
    EXPECT_EQ(reg.kind, 1);
    EXPECT_EQ(reg.segment, (Segment{0, 0, 0, 1000}));
    EXPECT_EQ(reg.layer, 7u);
    EXPECT_EQ(reg.aperture, 42u);
    Outline c = Circle({0, 0}, 10);
    index = 0;
    c.NextEdgeElement(reg, index);
    EXPECT_EQ(reg.kind, 2);
    EXPECT_EQ(reg.arc.quadrantMask, kArcMaskFullCircle);
    EXPECT_EQ(reg.arc.radius, 10);
}

namespace {

void DoubleX(Point& p) { p.x *= 2; }
void DoubleBoth(Point& p) {
    p.x *= 2;
    p.y *= 2;
}

// (0, 0) to (0, 10) along the half circle of radius 5 about (0, 5), then back.
Outline HalfDisc() {
    const uint32_t w[] = {0, 0, kArcVertexMarker, 0, 5, 5, 1, 0, 10};
    Outline o;
    o.SetWords(w, 9, 2);
    return o;
}

TEST_F(OutlineTest, AScalingMovesArcRadiiWithTheirPoints) {
    struct Case {
        PointTransform transform;
        uint32_t radius;
    };
    const Case cases[] = {
        {Rotate90, 5},     // turns keep the radius
        {NegateX, 5},      // so do mirrors
        {DoubleBoth, 10},  // a scaling scales it
        {DoubleX, 5},      // the arc's point lies on the centre's vertical: its reach is kept
    };
    for (const Case& c : cases) {
        Outline o = HalfDisc();
        SetPointTransform(c.transform);
        // The transform is a global function pointer; it is cleared after use so that it does not
        // outlast its case.
        o.ApplyScalingTransform();
        SetPointTransform(nullptr);
        // The radius is word 5: two words for the straight vertex, then offset 3 in the arc
        // vertex. The arc's point is (0, 5) from its centre, so doubling both axes makes it (0,
        // 10), while doubling x alone changes nothing.
        EXPECT_EQ(o.Word(5), c.radius);
        EXPECT_TRUE(o.IsWellFormed());
    }
}

}  // namespace
