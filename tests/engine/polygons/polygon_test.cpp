/*
 * Checks a polygon held as a linked list of outlines, where the first outline is the boundary and
 * the ones after it are holes. Rings and circles are built through OutlineBuilder, handed to a
 * polygon by AppendOutline, and then queried, copied, moved or offset together. Several tests
 * start from a fresh Plate(), so each can change its polygon freely. The last test also works with
 * global mirror and rotation settings, which it resets before and after use so that they don't
 * reach other tests.
 */
#include "engine/polygons/polygon.h"

#include <gtest/gtest.h>

#include "engine/geometry/arc.h"
#include "engine/geometry/transform.h"

using namespace engine;

namespace {

// The first point goes into pending as the start, the others follow, and the first is added once
// more because the ring has to close on itself. The caller gets a raw pointer and must pass it on
// or free it.
Outline* NewRing(std::initializer_list<Point> points) {
    OutlineBuilder b;
    auto it = points.begin();
    b.pending = *it;
    for (++it; it != points.end(); ++it) b.AddVertex(*it);
    b.AddVertex(*points.begin());
    Outline* o = new Outline;
    EXPECT_TRUE(b.Finish(*o));
    return o;
}

Outline* NewCircle(Point centre, int32_t r) {
    ArcRecord arc;
    arc.SetCircle(centre, r);
    OutlineBuilder b;
    b.AddArc(arc);
    Outline* o = new Outline;
    EXPECT_TRUE(b.Finish(*o));
    return o;
}

// A 2000 x 2000 square at the origin with a round hole of radius 300 at its
// centre and a square hole near a corner.
Polygon Plate() {
    Polygon p;
    // With y upwards the boundary runs clockwise and the square hole below runs counter-clockwise.
    // The boundary must be appended first, since the first outline is taken as the boundary.
    p.AppendOutline(NewRing({{0, 0}, {0, 2000}, {2000, 2000}, {2000, 0}}));
    p.AppendOutline(NewCircle({1000, 1000}, 300));
    p.AppendOutline(NewRing({{100, 100}, {400, 100}, {400, 400}, {100, 400}}));
    return p;
}

}  // namespace

TEST(PolygonTest, NewPolygonHasNoOutlines) {
    Polygon p;
    EXPECT_EQ(p.first, nullptr);
    EXPECT_EQ(p.next, nullptr);
    EXPECT_EQ(p.attribute, -64);
    EXPECT_EQ(p.OutlineCount(), 0u);
    EXPECT_EQ(p.Bounds(), nullptr);
    // With no vertex to measure, the distance is the largest 32-bit value and the closest vertex
    // is the query point itself.
    EXPECT_EQ(p.VertexDistance({0, 0}, false), 0xFFFFFFFFu);
    Point out;
    EXPECT_EQ(p.ClosestVertex(out, 7, 8), (Point{7, 8}));
    EXPECT_FALSE(p.Contains({0, 0}));
}

TEST(PolygonTest, ByteSizeCountsOutlineRecordsAndWords) {
    // The temporary unique_ptr frees the ring at the end of this statement, so the polygon must
    // hold its own copy.
    Polygon p(*std::unique_ptr<Outline>(NewRing({{0, 0}, {0, 10}, {10, 10}, {10, 0}})));
    EXPECT_EQ(p.ByteSize(), 80u);  // 12 + 36 + 4 x 8
    EXPECT_EQ(p.attribute, -64);
    EXPECT_EQ(Plate().ByteSize(), 12u + (36 + 32) + (36 + 112) + (36 + 32));
}

TEST(PolygonTest, ContainsIsInsideBoundaryAndOutsideEveryHole) {
    Polygon p = Plate();
    EXPECT_EQ(p.OutlineCount(), 3u);
    EXPECT_TRUE(p.Contains({1500, 1500}));
    EXPECT_FALSE(p.Contains({1000, 1000}));  // in the round hole
    EXPECT_FALSE(p.Contains({250, 250}));    // in the square hole
    EXPECT_TRUE(p.Contains({1000, 1350}));   // beside the round hole
    EXPECT_FALSE(p.Contains({2500, 1000}));  // outside
    EXPECT_EQ(*p.Bounds(), (Segment{0, 0, 2000, 2000}));
}

TEST(PolygonTest, CopyIsDeepAndEqual) {
    Polygon p = Plate();
    p.attribute = 4 << 6;
    Polygon other;
    p.next = &other;
    Polygon copy(p);
    EXPECT_EQ(copy.next, nullptr);
    EXPECT_EQ(copy.attribute, p.attribute);
    EXPECT_TRUE(copy.Equals(p));
    EXPECT_NE(copy.first, p.first);
    copy.first->next->Translate({1, 0});
    EXPECT_FALSE(copy.Equals(p));

    Polygon fewer;
    fewer.AppendOutline(new Outline(*p.first));
    EXPECT_FALSE(fewer.Equals(p));

    fewer = p;
    EXPECT_TRUE(fewer.Equals(p));
    fewer.FreeOutlines();
    EXPECT_EQ(fewer.OutlineCount(), 0u);
    EXPECT_EQ(p.OutlineCount(), 3u);
}

TEST(PolygonTest, VertexQueriesOverAllOutlines) {
    Polygon p = Plate();
    EXPECT_EQ(p.VertexDistance({1000, 1310}, false), 10u);  // the hole's +y vertex
    Point out;
    EXPECT_EQ(p.ClosestVertex(out, 390, 390), (Point{400, 400}));
    EXPECT_EQ(p.ClosestVertex(out, 1990, 5), (Point{2000, 0}));
    // Stepping from vertex to vertex walks the boundary only.
    EXPECT_EQ(p.VertexAfter(out, nullptr), (Point{0, 0}));
    Point v{2000, 2000};
    EXPECT_EQ(p.VertexAfter(out, &v), (Point{2000, 0}));
}

TEST(PolygonTest, SwellZeroChangesNothing) {
    Polygon p = Plate();
    Polygon before(p);
    EXPECT_TRUE(p.Swell(0));
    EXPECT_TRUE(p.Equals(before));
}

TEST(PolygonTest, SwellGrowsBoundaryAndShrinksHoles) {
    Polygon p = Plate();
    ASSERT_TRUE(p.Swell(50));
    EXPECT_EQ(p.first->box, (Segment{-50, -50, 2050, 2050}));
    const Outline* round = p.first->next;
    // The round hole's radius drops from 300 to 250, which gives a box of 1000 ± 250. The square
    // hole loses 50 on each side, so 100..400 becomes 150..350.
    EXPECT_EQ(round->box, (Segment{750, 750, 1250, 1250}));
    const Outline* square = round->next;
    EXPECT_EQ(square->box, (Segment{150, 150, 350, 350}));
    EXPECT_TRUE(p.Contains({-25, 1000}));
    EXPECT_TRUE(p.Contains({1000, 1270}));  // was in the round hole
    EXPECT_TRUE(p.Contains({120, 250}));    // was in the square hole

    // Shrinking the boundary grows the holes; a hole that cannot be offset
    // fails the swell.
    Polygon q = Plate();
    ASSERT_TRUE(q.Swell(-100));
    EXPECT_EQ(q.first->box, (Segment{100, 100, 1900, 1900}));
    EXPECT_EQ(q.first->next->box, (Segment{600, 600, 1400, 1400}));

    Polygon r;
    r.AppendOutline(NewRing({{0, 0}, {0, 2000}, {2000, 2000}, {2000, 0}}));
    r.AppendOutline(NewCircle({1000, 1000}, 30));
    // The boundary can be offset by 30, but the hole's radius would come to 0. The boundary has
    // already changed by then and is not put back, so a false result leaves the polygon partly
    // offset.
    EXPECT_FALSE(r.Swell(30));
    EXPECT_EQ(r.first->box, (Segment{-30, -30, 2030, 2030}));  // the boundary stays offset
}

TEST(PolygonTest, PerOutlineOperations) {
    Polygon p = Plate();
    p.Translate({10, 20});
    EXPECT_EQ(*p.Bounds(), (Segment{10, 20, 2010, 2020}));
    EXPECT_EQ(p.first->next->box, (Segment{710, 720, 1310, 1320}));

    ResetGeometryState();
    SetMirror(MirrorAxis::Y);
    p.ForEachOutline(&Outline::ApplyMirrorTransform);
    EXPECT_EQ(*p.Bounds(), (Segment{10, -2020, 2010, -20}));
    EXPECT_TRUE(p.Contains({1500, -1500}));
    EXPECT_FALSE(p.Contains({1010, -1020}));

    SetRotation(33);
    EXPECT_TRUE(p.AllOutlines(&Outline::TransformRebuild));
    EXPECT_EQ(p.OutlineCount(), 3u);
    int seen = 0;
    // The lambda returns true for the first outline (1 < 2) and false for the second, so the third
    // is not visited.
    EXPECT_FALSE(p.AllOutlines([&](Outline&) { return ++seen < 2; }));
    EXPECT_EQ(seen, 2);  // stops at the first false
    ResetGeometryState();
}
