// Polygon nodes: the ring and its guards, clean-up, containment, offset and
// the tree walks; and the convex hull.
#include "engine/geometry/polygon_node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/geometry/convex_hull.h"
#include "engine/geometry/transform.h"

using namespace engine;

namespace {

class PolygonNodeTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetGeometryState(); }
    void TearDown() override {
        ResetPolygonNodeState();
        ResetGeometryState();
    }
    // Copies just the real vertices and leaves out the guard entries that At reaches with -2, -1
    // or vertexCount. Being a copy, it still holds the old ring after the node is changed.
    static std::vector<Point> Ring(const PolygonNode& node) {
        return std::vector<Point>(node.vertices, node.vertices + node.vertexCount);
    }
    // For comparisons in which the starting vertex and the direction of the ring do not matter.
    static std::vector<Point> Sorted(std::vector<Point> points) {
        std::sort(points.begin(), points.end(),
                  [](const Point& a, const Point& b) { return ComparePoints(a, b) < 0; });
        return points;
    }
    // The result of SetVertices is dropped, so a test that cares about rejection has to call
    // SetVertices itself or check the call that comes next.
    static void Set(PolygonNode& node, const std::vector<Point>& points) {
        node.SetVertices(points.data(), static_cast<uint32_t>(points.size()));
    }
};

// Clockwise (y upwards): up the left side, along the top, down the right.
const std::vector<Point> kSquare{{0, 0}, {0, 10000}, {10000, 10000}, {10000, 0}};

TEST_F(PolygonNodeTest, CloseRingFillsTheGuards) {
    PolygonNode node;
    Set(node, kSquare);
    // Two guard entries sit on either side of the ring: -2 and -1 repeat the last two vertices, 4
    // and 5 the first two. Code looking at neighbours can thus read past the ends without wrapping
    // its index, as long as the guards are refreshed after a change.
    EXPECT_EQ(node.At(-2), (Point{10000, 10000}));
    EXPECT_EQ(node.At(-1), (Point{10000, 0}));
    EXPECT_EQ(node.At(4), (Point{0, 0}));
    EXPECT_EQ(node.At(5), (Point{0, 10000}));
    EXPECT_EQ(node.box, (Segment{0, 0, 10000, 10000}));
    PolygonNode two;
    // A ring needs three vertices. Two are refused, and Normalize refuses the node as well.
    EXPECT_FALSE(two.SetVertices(kSquare.data(), 2));
    EXPECT_FALSE(two.Normalize(0));
}

TEST_F(PolygonNodeTest, NormalizeDropsCollinearAndCloseVertices) {
    PolygonNode node;
    Set(node, {{0, 0}, {0, 5000}, {0, 10000}, {10000, 10000}, {10000, 0}});
    ASSERT_TRUE(node.Normalize(0));
    // Only (0, 5000), which lies in the middle of the left side, is dropped; the order and the
    // starting vertex stay.
    EXPECT_EQ(Ring(node), kSquare);
    EXPECT_EQ(node.orientation, 1);
    EXPECT_EQ(node.convex, 1);

    // 300 units away in both axes is dropped; 301 in one axis stays.
    Set(node, {{0, 0}, {0, 10000}, {10000, 10000}, {10300, 10300}, {10000, 0}});
    ASSERT_TRUE(node.Normalize(0));
    EXPECT_EQ(node.vertexCount, 4u);
    Set(node, {{0, 0}, {0, 10000}, {10000, 10000}, {10301, 10300}, {10000, 0}});
    ASSERT_TRUE(node.Normalize(0));
    EXPECT_EQ(node.vertexCount, 5u);

    // A collinear first vertex goes across the closing edge.
    Set(node, {{5000, 0}, {0, 0}, {0, 10000}, {10000, 10000}, {10000, 0}});
    ASSERT_TRUE(node.Normalize(0));
    EXPECT_EQ(node.vertexCount, 4u);
    // Dropping the first vertex can change where the ring starts, so only the set of vertices is
    // compared.
    EXPECT_EQ(Sorted(Ring(node)), Sorted(kSquare));
}

TEST_F(PolygonNodeTest, NormalizeModes) {
    PolygonNode node;
    // Mode 2 drops only exact repeats, such as a first point repeated at the end.
    Set(node, {{0, 0}, {0, 10000}, {0, 10000}, {10000, 10000}, {10100, 10100}, {10000, 0}, {0, 0}});
    ASSERT_TRUE(node.Normalize(2));
    // Of the seven points the second (0, 10000) and the closing (0, 0) go. (10100, 10100) is only
    // 100 from its neighbour and would fall to mode 0, but here it stays because it is not an
    // exact repeat.
    EXPECT_EQ(node.vertexCount, 5u);

    // Mode 1 cuts off a small loop: the edge into k and the edge out of c cross.
    Set(node, {{0, 0},
               {0, 10000},
               {10000, 10000},
               {10000, 6000},
               {11000, 4000},
               {11000, 6000},
               {10000, 4000},
               {10000, 0}});
    PolygonNode copy;
    // Normalize rewrites the ring, so the two modes need separate nodes with the same points.
    Set(copy, Ring(node));
    ASSERT_TRUE(copy.Normalize(0));
    EXPECT_EQ(copy.vertexCount, 8u);
    // The point lies in the loop, the triangle (10500, 5000), (11000, 4000), (11000, 6000). It
    // counts as inside until mode 1 cuts the loop off.
    EXPECT_EQ(copy.ContainsPoint(10900, 5000), 1);
    ASSERT_TRUE(node.Normalize(1));
    // The two vertices at x = 11000 are replaced by one meeting point, so 8 - 2 + 1 = 7 are left,
    // and the new vertex takes the place of the first one removed, at index 4.
    EXPECT_EQ(node.vertexCount, 7u);
    EXPECT_EQ(node.At(4), (Point{10500, 5000}));  // the meeting point of the crossing edges
    EXPECT_EQ(node.ContainsPoint(10900, 5000), 0);
}

TEST_F(PolygonNodeTest, OrientationAndConvexity) {
    PolygonNode node;
    Set(node, {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}});  // counter-clockwise
    ASSERT_TRUE(node.Normalize(0));
    EXPECT_EQ(node.orientation, 0);
    // Reverse has to bring the orientation and the guards along with the vertices: the flag turns
    // to 1 without another Normalize, and At(-1) gives the new last vertex.
    node.Reverse();
    EXPECT_EQ(node.orientation, 1);
    EXPECT_EQ(node.At(0), (Point{0, 10000}));
    EXPECT_EQ(node.At(-1), (Point{0, 0}));
    // An L shape is not convex.
    Set(node, {{0, 0}, {0, 10000}, {5000, 10000}, {5000, 5000}, {10000, 5000}, {10000, 0}});
    ASSERT_TRUE(node.Normalize(0));
    EXPECT_EQ(node.orientation, 1);
    // The corner at (5000, 5000) turns the other way from the rest.
    EXPECT_EQ(node.convex, 0);
}

TEST_F(PolygonNodeTest, ApplyPointTransformMovesAndCleansTheRing) {
    PolygonNode node;
    Set(node, kSquare);
    SetRotation(90);
    // A quarter turn maps (x, y) to (-y, x), so the square ends up at x from -10000 to 0. The
    // orientation is filled in although the test never called Normalize, and it is still clockwise
    // because a rotation does not mirror.
    node.ApplyPointTransform();
    EXPECT_EQ(node.box, (Segment{-10000, 0, 0, 10000}));
    EXPECT_EQ(node.orientation, 1);
}

TEST_F(PolygonNodeTest, ContainsPoint) {
    PolygonNode square;
    Set(square, kSquare);
    ASSERT_TRUE(square.Normalize(0));
    struct Case {
        Point p;
        int expected;
    };
    // The answer has three values: 2 exactly on a vertex, 1 on an edge or in the interior, and 0
    // outside. Code that treats the result as a plain yes or no loses the vertex case.
    for (const Case& c : {Case{{0, 0}, 2}, Case{{10000, 10000}, 2}, Case{{5000, 0}, 1},
                          Case{{0, 5000}, 1}, Case{{5000, 5000}, 1}, Case{{-500, 0}, 0},
                          Case{{-500, 5000}, 0}, Case{{10500, 10000}, 0}, Case{{5000, 12000}, 0}}) {
        EXPECT_EQ(square.ContainsPoint(c.p.x, c.p.y), c.expected) << c.p.x << "," << c.p.y;
    }
    // Rows through vertices.
    PolygonNode diamond;
    // At y = 0 the tested row runs through the left and right corners, where two edges meet, and a
    // corner must not be counted as two separate crossings. The ring is used straight after
    // SetVertices, without Normalize.
    Set(diamond, {{0, 1000}, {1000, 0}, {0, -1000}, {-1000, 0}});
    for (const Case& c :
         {Case{{500, 0}, 1}, Case{{-2000, 0}, 0}, Case{{0, 500}, 1}, Case{{0, 1500}, 0}}) {
        EXPECT_EQ(diamond.ContainsPoint(c.p.x, c.p.y), c.expected) << c.p.x << "," << c.p.y;
    }
}

TEST_F(PolygonNodeTest, PolygonInPolygon) {
    PolygonNode square, copy, inner, beside;
    Set(square, kSquare);
    Set(copy, kSquare);
    Set(inner, {{2000, 2000}, {2000, 8000}, {8000, 8000}, {8000, 2000}});
    Set(beside, {{5000, 5000}, {5000, 15000}, {15000, 15000}, {15000, 5000}});
    for (PolygonNode* n : {&square, &copy, &inner, &beside}) ASSERT_TRUE(n->Normalize(0));
    // A node is not inside itself, while a different node with the same ring gives 2. A ring
    // wholly inside gives 1.
    EXPECT_EQ(square.InPolygon(square, true), 0);
    EXPECT_EQ(copy.InPolygon(square, true), 2);
    EXPECT_EQ(inner.InPolygon(square, true), 1);
    EXPECT_EQ(inner.InPolygon(square, false), 1);
    // The corner (5000, 5000) is inside the square, but the other corners are not, so one vertex
    // inside is not enough.
    EXPECT_EQ(beside.InPolygon(square, true), 0);
}

// ---- Offset ----------------------------------------------------------------------------

TEST_F(PolygonNodeTest, OffsetShrinksBoundariesAndGrowsHoles) {
    struct Case {
        uint8_t boundary;
        int32_t distance;
        Segment box;
    };
    // A positive distance shrinks a boundary and grows a hole, and a negative one does the
    // reverse. The same amount thus takes material away in both cases: 0..10000 becomes 1000..9000
    // for the boundary, -1000..11000 for the hole.
    for (const Case& c :
         {Case{1, 1000, {1000, 1000, 9000, 9000}}, Case{1, -1000, {-1000, -1000, 11000, 11000}},
          Case{0, 1000, {-1000, -1000, 11000, 11000}}, Case{0, -1000, {1000, 1000, 9000, 9000}}}) {
        // The side to move to must follow from the boundary flag and not from the way the ring
        // happens to run, so both directions have to give the same box.
        for (bool clockwise : {true, false}) {
            PolygonNode node;
            std::vector<Point> ring = kSquare;
            if (!clockwise) std::reverse(ring.begin(), ring.end());
            Set(node, ring);
            ASSERT_TRUE(node.Normalize(0));
            node.boundary = c.boundary;
            // Offset flips the orientation, so the old value is kept for the comparison. A caller
            // that relies on a fixed direction has to look at the flag again afterwards.
            const uint8_t before = node.orientation;
            ASSERT_TRUE(node.Offset(c.distance));
            EXPECT_EQ(node.vertexCount, 4u);  // 90-degree corners are mitred
            EXPECT_EQ(node.box, c.box) << int(c.boundary) << " " << c.distance << " " << clockwise;
            EXPECT_NE(node.orientation, before);  // the new ring runs the other way
        }
    }
}

// A triangle with a 30-degree spike at (20000, 0), clockwise.
const std::vector<Point> kSpike{{0, 5359}, {20000, 0}, {0, -5359}};

TEST_F(PolygonNodeTest, GrowingASpikeClipsItsTip) {
    PolygonNode node;
    Set(node, kSpike);
    ASSERT_TRUE(node.Normalize(0));
    ASSERT_EQ(node.orientation, 1);
    node.boundary = 1;
    ASSERT_TRUE(node.Offset(-1000));
    const std::vector<Point> ring = Ring(node);
    EXPECT_EQ(ring.size(), 6u);  // every corner is under 88 degrees
    // A full mitre would reach 20000 + 1000 / sin(15 degrees), about 23864. The tip is cut at x =
    // 21000 instead, one offset distance beyond the old corner, where the moved edges are (23864 -
    // 21000) * tan(15 degrees), about 767, from the axis. Three corners cut this way make six
    // vertices.
    EXPECT_NE(std::find(ring.begin(), ring.end(), Point{21000, -767}), ring.end());
    EXPECT_NE(std::find(ring.begin(), ring.end(), Point{21000, 767}), ring.end());
}

TEST_F(PolygonNodeTest, ShrinkingASpikeMitresItsTip) {
    PolygonNode node;
    Set(node, kSpike);
    ASSERT_TRUE(node.Normalize(0));
    node.boundary = 1;
    ASSERT_TRUE(node.Offset(1000));
    const std::vector<Point> ring = Ring(node);
    EXPECT_EQ(ring.size(), 3u);
    // When shrinking, the tip moves inwards by 1000 / sin(15 degrees), about 3864, so it lands at
    // 16136. It stays a single vertex, since a mitre on this side cannot stick out.
    EXPECT_NE(std::find(ring.begin(), ring.end(), Point{16136, 0}), ring.end());
}

TEST_F(PolygonNodeTest, AThinRingShrunkTooFarFailsAndStaysAsItWas) {
    PolygonNode node;
    Set(node, {{0, 0}, {0, 1000}, {10000, 1000}, {10000, 0}});
    ASSERT_TRUE(node.Normalize(0));
    node.boundary = 1;
    const std::vector<Point> before = Ring(node);
    // The ring is 1000 high, and moving both long sides by 600 would take 1200. The call fails and
    // leaves the vertices and the box untouched, so the same node can be used for the smaller
    // offset below, which leaves a height of 1000 - 600 = 400.
    EXPECT_FALSE(node.Offset(600));
    EXPECT_EQ(Ring(node), before);
    EXPECT_EQ(node.box, (Segment{0, 0, 10000, 1000}));
    EXPECT_TRUE(node.Offset(300));
    EXPECT_EQ(node.box, (Segment{300, 300, 9700, 700}));
}

TEST_F(PolygonNodeTest, EdgesTheOffsetTurnsOverAreRepaired) {
    // A tab 600 wide below the bottom edge, shrunk by 400, and a slot 600 wide
    // cut into it, grown by 400: both vanish, whichever way the ring runs.
    const std::vector<Point> tab{{0, 0},    {0, 10000},    {10000, 10000}, {10000, 0},
                                 {5300, 0}, {5300, -3000}, {4700, -3000},  {4700, 0}};
    const std::vector<Point> slot{{0, 0},    {0, 10000},   {10000, 10000}, {10000, 0},
                                  {5300, 0}, {5300, 3000}, {4700, 3000},   {4700, 0}};
    struct Case {
        const std::vector<Point>* ring;
        int32_t distance;
        Segment box;
    };
    for (const Case& c :
         {Case{&tab, 400, {400, 400, 9600, 9600}}, Case{&slot, -400, {-400, -400, 10400, 10400}}}) {
        for (bool reversed : {false, true}) {
            std::vector<Point> ring = *c.ring;
            if (reversed) std::reverse(ring.begin(), ring.end());
            PolygonNode node;
            Set(node, ring);
            ASSERT_TRUE(node.Normalize(0));
            node.boundary = 1;
            ASSERT_TRUE(node.Offset(c.distance));
            // In both cases the sides at x = 4700 and 5300 move to 5100 and 4900, past each other.
            // The four vertices of the tab or slot have to go, which leaves the plain square.
            EXPECT_EQ(node.vertexCount, 4u) << c.distance << " " << reversed;
            EXPECT_EQ(node.box, c.box) << c.distance << " " << reversed;
        }
    }
    // A tab wider than twice the distance stays, narrowed.
    PolygonNode wide;
    Set(wide, {{0, 0},
               {0, 10000},
               {10000, 10000},
               {10000, 0},
               {6000, 0},
               {6000, -600},
               {4000, -600},
               {4000, 0}});
    ASSERT_TRUE(wide.Normalize(0));
    wide.boundary = 1;
    ASSERT_TRUE(wide.Offset(400));
    EXPECT_EQ(wide.vertexCount, 8u);
    // The sides at 4000 and 6000 move to 4400 and 5600, still in order, and the bottom goes from
    // -600 to -200. All eight vertices remain.
    EXPECT_EQ(wide.box, (Segment{400, -200, 9600, 9600}));
}

TEST_F(PolygonNodeTest, OffsetPointsOutOfRangeFail) {
    PolygonNode node;
    Set(node, {{999000000, 0}, {999000000, 10000}, {999010000, 10000}, {999010000, 0}});
    ASSERT_TRUE(node.Normalize(0));
    node.boundary = 1;
    // Growing by 2000000 would put the right side at 1001010000, past the coordinate limit of 1e9,
    // so the call fails and the box keeps its old right side.
    EXPECT_FALSE(node.Offset(-2000000));
    EXPECT_EQ(node.box.x2, 999010000);
}

// ---- Walks and helpers ----------------------------------------------------------------------

TEST_F(PolygonNodeTest, TreeWalks) {
    // a (b (c (d)), e); f
    auto make = [](int id) {
        auto* n = new PolygonNode;
        n->id = id;
        return n;
    };
    PolygonNode* a = make(1);
    PolygonNode* b = make(2);
    PolygonNode* c = make(3);
    PolygonNode* d = make(4);
    PolygonNode* e = make(5);
    PolygonNode* f = make(6);
    a->next = f;
    a->firstChild = b;
    b->next = e;
    b->firstChild = c;
    c->firstChild = d;
    gPolygonList = a;

    std::string order;
    // The ids are single digits, so the joined string shows the order of the visits without
    // separators.
    auto record = [&](PolygonNode* n) { order += std::to_string(n->id); };
    ForEachPolygon(record);
    // Children come before their parent, and siblings follow the next links: d, c, b, e, a, then
    // f.
    EXPECT_EQ(order, "432516");
    order.clear();
    ForEachPolygonDeep(record);
    // Every second level is taken: a and f at the top and c two levels down. The holes b and e are
    // passed over, and so is d, which lies inside the island c.
    EXPECT_EQ(order, "136");  // the top nodes and the islands two levels down
    order.clear();
    ApplyToNodeAndHoles(a, record);
    // The node comes first, then its direct children b and e. Neither the deeper nodes c and d nor
    // the sibling f are touched.
    EXPECT_EQ(order, "125");

    // A walk may free the node it is given: children come first.
    ForEachPolygon([](PolygonNode* n) { delete n; });
    // The nodes are freed by now, so the global list must not keep pointing at them when TearDown
    // resets the polygon state.
    gPolygonList = nullptr;
}

TEST_F(PolygonNodeTest, VertexWalksAndSegmentTests) {
    PolygonNode node;
    Set(node, kSquare);
    std::vector<Point> seen;
    // The last argument true walks from the last vertex to the first. The callback gets a
    // reference, so the forward walk below can change the ring itself.
    ForEachVertex(
        &node, [&](Point& v) { seen.push_back(v); }, true);
    EXPECT_EQ(seen, (std::vector<Point>{{10000, 0}, {10000, 10000}, {0, 10000}, {0, 0}}));
    ForEachVertex(
        &node, [](Point& v) { v.x += 1; }, false);
    EXPECT_EQ(node.At(0), (Point{1, 0}));

    EXPECT_TRUE(SegmentsProperlyCross({0, 0, 10, 10}, {0, 10, 10, 0}));
    EXPECT_FALSE(SegmentsProperlyCross({0, 0, 10, 10}, {5, 5, 10, 0}));  // touching
    // The second segment crosses y = 0 at x = 20, beyond the end of the first one. Both segments
    // have to reach the crossing.
    EXPECT_FALSE(SegmentsProperlyCross({0, 0, 10, 0}, {20, 5, 20, -5}));
    // Only one axis is checked, x here and y for a vertical segment, so (5, 100) passes although
    // it is far from the segment. The answer is meaningful for a point already known to lie on the
    // segment's line.
    EXPECT_TRUE(PointInSegmentRange({5, 100}, {0, 0, 10, 10}));
    EXPECT_FALSE(PointInSegmentRange({5, 100}, {5, 0, 5, 10}));  // vertical: by y
    EXPECT_TRUE(PointInSegmentRange({7, 10}, {5, 0, 5, 10}));
}

// ---- Convex hull ----------------------------------------------------------------------------

TEST_F(PolygonNodeTest, ConvexHullOfScatteredPoints) {
    PolygonNode node;
    Set(node, {{5000, 5000},
               {10000, 10000},
               {0, 10000},
               {3000, 2000},
               {10000, 0},
               {0, 0},
               {5000, 0},
               {10000, 0},
               {2000, 8000}});
    ASSERT_TRUE(ConvexHull(node));
    // The inner points, the repeated (10000, 0) and (5000, 0) in the middle of the bottom edge are
    // all dropped. The hull runs counter-clockwise from (0, 0), the opposite way to kSquare.
    EXPECT_EQ(Ring(node), (std::vector<Point>{{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}));
    EXPECT_EQ(node.orientation, 0);  // counter-clockwise
    EXPECT_EQ(node.convex, 1);
}

TEST_F(PolygonNodeTest, DegenerateHulls) {
    PolygonNode line;
    Set(line, {{0, 0}, {5000, 0}, {10000, 0}, {7000, 0}});
    EXPECT_FALSE(ConvexHull(line));
    // A failed hull leaves the node with no vertices, unlike a failed Offset, which keeps the
    // ring. A caller that still needs the points has to copy them first.
    EXPECT_EQ(line.vertexCount, 0u);
    PolygonNode two;
    Set(two, {{0, 0}, {5000, 0}});
    EXPECT_FALSE(ConvexHull(two));
    PolygonNode repeats;
    // Six points but only three different ones: repeats must neither end up in the hull nor make
    // it fail.
    Set(repeats, {{0, 0}, {0, 0}, {8000, 0}, {8000, 0}, {4000, 6000}, {4000, 6000}});
    ASSERT_TRUE(ConvexHull(repeats));
    EXPECT_EQ(repeats.vertexCount, 3u);
}

}  // namespace
