// Rectangle and ring edge walks, clipping, pseudo-angles, file-name parts and
// the view clamp.
#include "engine/geometry/clip.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/view_state.h"
#include "engine/geometry/file_name_part.h"
#include "engine/geometry/pseudo_angle.h"
#include "engine/geometry/view_clamp.h"

using namespace engine;

namespace {

// Checks small geometry helpers against tables of worked values: clipping to this rectangle, walks
// along rectangle and ring edges, integer pseudo-angles, file-name parts and the view clamp. The
// edge walks report through callbacks that gather segments in a vector, which is cleared between
// walks. The tests need no fixture; the one that changes shared view state resets it itself.
const Segment kRect{0, 0, 100, 100};
// Preloaded into the output, so that finding it there afterwards shows that the clip wrote
// nothing.
const Segment kUntouched{-7, -7, -7, -7};

struct ClipCase {
    const char* what;
    Segment in;
    // True when a visible part remains after cutting. False covers both a segment wholly inside,
    // where the output is not written, and one wholly outside, where it is.
    bool result;
    Segment out;
};

TEST(ClipTest, ClipSegmentToRect) {
    // In "below to above" x grows by 60 over 300 units of y, so y = 0 is met at 20 + 20 = 40 and y
    // = 100 at 60. In the corner case the start moves to (0, -50), is still below the rectangle,
    // and the segment is rejected with that half-clipped value left in the output.
    const ClipCase cases[] = {
        {"wholly inside", {10, 10, 50, 50}, false, kUntouched},
        {"both ends left", {-10, 0, -5, 50}, false, {-10, 0, -5, 50}},
        {"inside to right", {50, 50, 150, 50}, true, {50, 50, 100, 50}},
        {"right to inside", {150, 50, 50, 50}, true, {100, 50, 50, 50}},
        {"through both sides", {-50, 50, 150, 50}, true, {0, 50, 100, 50}},
        {"out through a corner", {50, 50, 150, 150}, true, {50, 50, 100, 100}},
        {"below to above", {20, -100, 80, 200}, true, {40, 0, 60, 100}},
        {"passes the corner outside", {-60, 10, 10, -60}, false, {0, -50, 10, -60}},
        // The end moved onto the edge is rounded to nearest whatever the sign
        // of the direction: 50 - 4/3 gives 49.
        {"from the right, leftward", {101, 50, 98, 46}, true, {100, 49, 98, 46}},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.what);
        Segment out = kUntouched;
        EXPECT_EQ(ClipSegmentToRect(out, c.in, kRect), c.result);
        EXPECT_EQ(out, c.out);
    }
}

TEST(RectPathTest, PointsAndEdges) {
    // Four points are the most a rectangle gives; one without width or height collapses to two,
    // and a single point to one.
    Point path[4];
    EXPECT_EQ(RectToPath(path, Segment{5, 5, 5, 5}), 1);
    EXPECT_EQ(RectToPath(path, Segment{5, 0, 5, 10}), 2);
    EXPECT_EQ(path[1], (Point{5, 10}));
    ASSERT_EQ(RectToPath(path, Segment{0, 0, 4, 3}), 4);
    EXPECT_EQ(path[1], (Point{4, 0}));
    EXPECT_EQ(path[2], (Point{4, 3}));
    EXPECT_EQ(path[3], (Point{0, 3}));

    std::vector<Segment> edges;
    // The callback gets a pointer to two adjacent points, so start[1] must be readable for the
    // closing edge too.
    const RectEdgeCallback record = [&edges](const Point* start) {
        edges.push_back(Segment{start[0].x, start[0].y, start[1].x, start[1].y});
        return static_cast<int>(edges.size());
    };
    EXPECT_EQ(ForEachRectEdge(record, Segment{5, 5, 5, 5}), 0);
    EXPECT_TRUE(edges.empty());
    EXPECT_EQ(ForEachRectEdge(record, Segment{5, 0, 5, 10}), 1);
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_EQ(edges[0], (Segment{5, 0, 5, 10}));
    edges.clear();
    EXPECT_EQ(ForEachRectEdge(record, Segment{0, 0, 4, 3}), 4);
    ASSERT_EQ(edges.size(), 4u);
    EXPECT_EQ(edges[3], (Segment{0, 3, 0, 0}));  // the ring is closed
    edges.clear();
    // An odd size puts the extra unit on the positive side: width 5 runs from -2 to 3, height 4
    // from -2 to 2.
    EXPECT_EQ(ForEachCenteredRectEdge(record, 5, 4), 4);
    EXPECT_EQ(edges[0], (Segment{-2, -2, 3, -2}));
    EXPECT_EQ(edges[2], (Segment{3, 2, -2, 2}));
}

TEST(RectPathTest, PolygonEdgesWalkBackwards) {
    const Point ring[] = {{0, 0}, {10, 0}, {10, 0}, {10, 10}};
    std::vector<Segment> edges;
    // The last two arguments shift the points by (1, 2). The walk begins with the closing edge,
    // from the first point to the last.
    ForEachPolygonEdge(
        ring, 4, [&edges](const Segment& s) { edges.push_back(s); }, 1, 2);
    ASSERT_EQ(edges.size(), 3u);  // the repeated point gives no edge
    EXPECT_EQ(edges[0], (Segment{1, 2, 11, 12}));
    EXPECT_EQ(edges[1], (Segment{11, 12, 11, 2}));
    EXPECT_EQ(edges[2], (Segment{11, 2, 1, 2}));
}

TEST(PseudoAngleTest, Codes) {
    struct Case {
        std::int32_t dx, dy;
        std::uint32_t code;
    };
    // A full turn is 2^32, so a quarter is 0x40000000. A null vector shares code 0 with the
    // positive x direction. The last row uses the smallest 32-bit value, whose negation does not
    // fit in 32 bits.
    const Case cases[] = {
        {0, 0, 0},
        {5, 0, 0},
        {-5, 0, 0x80000000u},
        {0, 3, 0x40000000u},
        {0, -3, 0xC0000000u},
        {1, 1, 0x20000000u},
        {-1, 1, 0x60000000u},
        {-1, -1, 0xA0000000u},
        {1, -1, 0xE0000000u},
        {-2147483647 - 1, -2147483647 - 1, 0xA0000000u},
    };
    for (const Case& c : cases) EXPECT_EQ(PseudoAngle(c.dx, c.dy), c.code) << c.dx << "," << c.dy;
    // Monotone counter-clockwise.
    EXPECT_LT(PseudoAngle(2, 1), PseudoAngle(1, 1));
    EXPECT_LT(PseudoAngle(1, 1), PseudoAngle(1, 2));
    EXPECT_LT(PseudoAngle(-1, 2), PseudoAngle(-2, 1));
    EXPECT_EQ(SegmentPseudoAngle(Segment{10, 10, 9, 11}), 0x60000000u);
}

TEST(PseudoAngleTest, DifferenceIsTheSmallerAngle) {
    // The codes are 0xE0000000 and 0x20000000. Their difference one way is 0xC0000000, the other
    // way 0x40000000, and the smaller counts in either order.
    EXPECT_EQ(PseudoAngleDifference(Segment{0, 0, 1, -1}, Segment{0, 0, 1, 1}), 0x40000000u);
    EXPECT_EQ(PseudoAngleDifference(Segment{0, 0, 1, 1}, Segment{0, 0, 1, -1}), 0x40000000u);
    EXPECT_EQ(PseudoAngleDifference(Segment{0, 0, 1, 0}, Segment{0, 0, -1, 0}), 0x80000000u);
    // Position does not matter, just direction.
    EXPECT_EQ(PseudoAngleDifference(Segment{0, 0, 1, 0}, Segment{5, 5, 6, 5}), 0u);
}

TEST(FileNamePartTest, Separators) {
    struct Case {
        const char* path;
        const char* name;
    };
    // Backslash, slash and colon all end the folder part, and a path that ends in a separator has
    // an empty name.
    const Case cases[] = {
        {"C:\\BOARDS\\REV2\\TOP.GBR", "TOP.GBR"},
        {"top.gbr", "top.gbr"},
        {"jobs/panel/drill.drl", "drill.drl"},
        {"C:x.gbr", "x.gbr"},
        {"folder/", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FileNamePart(c.path), c.name) << c.path;
}

TEST(ViewClampTest, ClientWidthLimits) {
    gClientSize = {640, 480};
    EXPECT_EQ(ClampToViewWidth(-5), 0);
    EXPECT_EQ(ClampToViewWidth(100), 100);
    // The width itself is still allowed, so the range is 0 to 640 inclusive.
    EXPECT_EQ(ClampToViewWidth(640), 640);
    EXPECT_EQ(ClampToViewWidth(700), 640);
    // The reset leaves a client width of 0, which clamps the value to 0.
    ResetViewState();
    EXPECT_EQ(ClampToViewWidth(700), 0);
}

}  // namespace
