// Scan-line fill of outlines with straight and arc edges and holes, and the
// hit scan.
#include "display/scan/polygon_fill.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "display/viewport.h"
#include "engine/geometry/arc.h"
#include "engine/geometry/transform.h"
#include "engine/polygons/outline.h"
#include "engine/polygons/polygon.h"
#include "tests/display/scan_fixture.h"

namespace display::testing {
namespace {

using engine::Outline;
using engine::OutlineBuilder;
using engine::Point;

// WorldToPixels is passed as a plain function and reads this global: world (5, 3) becomes pixel
// (25, 7). A test that moves the origin must put {20, 10} back itself, since the fixture does not.
Point gPixelOrigin{20, 10};

// World (y up) to client pixels at one pixel per unit.
void WorldToPixels(Point& p) { p = {gPixelOrigin.x + p.x, gPixelOrigin.y - p.y}; }

class PolygonFillTest : public ScanTest {
  protected:
    void SetUp() override {
        ScanTest::SetUp();
        SetViewScales(1.0, 1.0);
    }
    void TearDown() override {
        // The transform is shared by the whole program, so it is cleared here too and cannot reach
        // a later test.
        engine::SetPointTransform(nullptr);
        ScanTest::TearDown();
    }

    // A world outline through the points, moved to pixels.
    static Outline* Straight(std::initializer_list<Point> points) {
        // The list must hold at least one point. The first point is added again at the end to
        // close the outline, so callers leave it out.
        OutlineBuilder b(*points.begin());
        for (auto it = points.begin() + 1; it != points.end(); ++it) b.AddVertex(*it);
        b.AddVertex(*points.begin());
        return ToPixels(b);
    }
    static Outline* Circle(std::int32_t r) {
        OutlineBuilder b;
        engine::ArcRecord arc;
        arc.SetCircle({0, 0}, r);
        b.AddArc(arc);
        return ToPixels(b);
    }
    static Outline* ToPixels(OutlineBuilder& b) {
        // The outline is finished in world units and then moved in place. The transform is set
        // only around that call, and the bounds are recomputed because the points have moved. The
        // caller owns the result.
        auto* o = new Outline;
        EXPECT_TRUE(b.Finish(*o));
        engine::SetPointTransform(WorldToPixels);
        o->ApplyPointTransform();
        engine::SetPointTransform(nullptr);
        o->UpdateBounds();
        return o;
    }
    // Takes over the outline and deletes it, so the pointer must not be used after the call.
    static void Fill(Outline* o) {
        FillOutline(*o);
        delete o;
    }
};

TEST_F(PolygonFillTest, RectangleFillsAllRowsButTheLast) {
    Fill(Straight({{-5, -3}, {5, -3}, {5, 3}, {-5, 3}}));
    std::vector<Span> expected;
    // World y 3 and -3 become rows 7 and 13, and the last row, 13, is not filled. Columns 15 and
    // 25 both belong to the span.
    for (std::int32_t y = 7; y <= 12; ++y) expected.push_back({y, 15, 25});
    EXPECT_EQ(gSpans, expected);
}

TEST_F(PolygonFillTest, HoleInteriorStaysClear) {
    engine::Polygon p;
    p.AppendOutline(Straight({{-8, -6}, {8, -6}, {8, 6}, {-8, 6}}));
    // The hole reaches from row 8 to row 12, and its own last row is not cut out either: row 12 is
    // full in the expected picture.
    p.AppendOutline(Straight({{-3, -2}, {3, -2}, {3, 2}, {-3, 2}}));
    FillPolygonWithHoles(p);
    // Rows 4..15 are filled (row 16 is the box's bottom row); the hole's rows 8..11
    // keep its edge columns 17 and 23.
    EXPECT_EQ(Window(12, 4, 28, 16), Rows({
                                         "#################",
                                         "#################",
                                         "#################",
                                         "#################",
                                         "######.....######",
                                         "######.....######",
                                         "######.....######",
                                         "######.....######",
                                         "#################",
                                         "#################",
                                         "#################",
                                         "#################",
                                         ".................",
                                     }));
}

TEST_F(PolygonFillTest, ArcEdgesFollowTheCircle) {
    SetView(100, 100);
    gPixelOrigin = {50, 50};
    Fill(Circle(30));
    // The outline already holds pixels after Fill, so the origin can go back before the checks.
    gPixelOrigin = {20, 10};
    for (std::int32_t y = 20; y < 80; ++y) {
        // The expected width is taken at the middle of the row. Row 20 lies 29.5 above the centre,
        // so half is 5.45, rounds to 5 and gives 11 pixels with the centre column.
        const double t = y + 0.5 - 50;
        const double half = std::sqrt(900 - t * t);
        const std::int32_t expected = 2 * static_cast<std::int32_t>(std::nearbyint(half)) + 1;
        EXPECT_NEAR(PixelsOnRow(y), expected, 1) << "row " << y;
        EXPECT_TRUE(IsSet(50, y));
    }
    EXPECT_EQ(PixelsOnRow(19), 0);
    // The circle spans rows 20 to 80, and row 80 stays empty as the last row of the outline.
    EXPECT_EQ(PixelsOnRow(80), 0);
}

TEST_F(PolygonFillTest, ArcAcrossQuadrantsIsSplitForTheScan) {
    // The lower half of a circle stored as one arc vertex (from a file that
    // did not split it) fills like the same half built in quadrant pieces.
    OutlineBuilder split({12, 0});
    engine::ArcRecord arc;
    arc.centre = {0, 0};
    arc.start = {12, 0};
    arc.end = {-12, 0};
    ASSERT_TRUE(arc.ComputeRadius());
    arc.ComputeQuadrantMask();
    split.AddArc(arc);
    split.AddVertex({12, 0});
    Fill(ToPixels(split));
    const std::vector<std::string> expected = Picture();
    // Half a disc of radius 12 has about 226 pixels; without this check two empty pictures would
    // compare equal.
    ASSERT_GT(PixelCount(), 150);

    // Raw words bypass the builder, so the arc stays one vertex. Negative coordinates are stored
    // as their unsigned bit pattern.
    const std::uint32_t words[] = {
        engine::kArcVertexMarker,        0, 0, 12, engine::kArcFlagArc, 12, 0,
        static_cast<std::uint32_t>(-12), 0};
    auto* whole = new Outline;
    whole->SetWords(words, 9, 2);
    engine::SetPointTransform(WorldToPixels);
    whole->ApplyPointTransform();
    engine::SetPointTransform(nullptr);
    whole->UpdateBounds();
    // Without clearing, pixels of the first fill would hide any that the second one misses.
    Clear();
    Fill(whole);
    EXPECT_EQ(Picture(), expected);
}

TEST_F(PolygonFillTest, RowsAndColumnsAreClippedToTheView) {
    SetView(99, 99);
    gPixelOrigin = {50, 50};
    Fill(Straight({{-20, 0}, {0, 30}, {25, 5}, {10, -28}}));
    // Unshifted, the shape covers columns 30 to 75 and rows 20 to 78, wholly inside the view, so
    // this picture serves as the unclipped reference.
    const std::vector<std::string> whole = Picture();
    // The shifts cut the shape at the left and top, the right and bottom, the left alone and the
    // bottom alone.
    const Point shifts[] = {{-45, -40}, {40, 35}, {-60, 0}, {0, 70}};
    for (const Point& d : shifts) {
        Clear();
        gPixelOrigin = {50 + d.x, 50 + d.y};
        Fill(Straight({{-20, 0}, {0, 30}, {25, 5}, {10, -28}}));
        const std::vector<std::string> moved = Picture();
        for (std::int32_t y = 0; y <= 99; ++y)
            for (std::int32_t x = 0; x <= 99; ++x) {
                // Each pixel is traced back to where it was before the shift; one that comes from
                // outside the reference picture must be clear.
                const std::int32_t sx = x - d.x, sy = y - d.y;
                const bool expected =
                    sx >= 0 && sx <= 99 && sy >= 0 && sy <= 99 && whole[sy][sx] == '#';
                EXPECT_EQ(moved[y][x] == '#', expected)
                    << d.x << "," << d.y << " at " << x << "," << y;
            }
    }
    gPixelOrigin = {20, 10};
}

TEST_F(PolygonFillTest, LargeOutlineHasNoVertexLimit) {
    SetView(400, 400);
    gPixelOrigin = {200, 200};
    OutlineBuilder b({150, 0});
    const int n = 5000;
    // The circumference is only about 942 units, so many of the 5000 rounded points repeat their
    // neighbour; the fill has to cope with edges of zero length.
    for (int i = 1; i < n; ++i) {
        const double a = 6.283185307179586 * i / n;
        b.AddVertex({static_cast<std::int32_t>(std::lround(150 * std::cos(a))),
                     static_cast<std::int32_t>(std::lround(150 * std::sin(a)))});
    }
    b.AddVertex({150, 0});
    Fill(ToPixels(b));
    gPixelOrigin = {20, 10};
    // The area is about 70686 pixels, so the tolerance is below one percent.
    EXPECT_NEAR(PixelCount(), 3.141592653589793 * 150 * 150, 600);
}

int gHitCalls = 0;
std::vector<Span> gHits;
bool AcceptFrom40(std::int32_t row, std::int32_t x1, std::int32_t x2) {
    ++gHitCalls;
    // The span is recorded before the answer, so the accepted one is also the last entry in gHits.
    gHits.push_back({row, x1, x2});
    return row >= 40;
}

TEST_F(PolygonFillTest, HitScanStopsAtTheFirstAcceptedSpan) {
    // World units, no pixel transform: a square 0..100 with a hole 40..60.
    engine::Polygon p;
    OutlineBuilder outer({0, 0});
    for (Point q : {Point{100, 0}, Point{100, 100}, Point{0, 100}, Point{0, 0}}) outer.AddVertex(q);
    OutlineBuilder hole({40, 40});
    for (Point q : {Point{60, 40}, Point{60, 60}, Point{40, 60}, Point{40, 40}}) hole.AddVertex(q);
    auto* o = new Outline;
    auto* h = new Outline;
    ASSERT_TRUE(outer.Finish(*o));
    ASSERT_TRUE(hole.Finish(*h));
    p.AppendOutline(o);
    p.AppendOutline(h);

    SetScanSearch(10, AcceptFrom40);
    gHitCalls = 0;
    gHits.clear();
    EXPECT_TRUE(ScanPolygonForHit(p, {30, 0, 200, 200}));
    // Rows 0, 10, 20, 30 one span each; row 40 meets the hole: the first span
    // (0..40) ends right of x 30 and is accepted.
    EXPECT_EQ(gHits, (std::vector<Span>{
                         {0, 0, 100}, {10, 0, 100}, {20, 0, 100}, {30, 0, 100}, {40, 0, 40}}));

    // Spans ending left of the window are skipped and a start right of it ends
    // the row: rows 45 and 55 pass the hole without a call.
    gHits.clear();
    // Rows 45 and 55 hold spans 0..40 and 60..100, both outside columns 50..55. Row 65 is past the
    // hole and its full span is accepted at once.
    EXPECT_TRUE(ScanPolygonForHit(p, {50, 45, 55, 200}));
    EXPECT_EQ(gHits, (std::vector<Span>{{65, 0, 100}}));
    gHits.clear();
    // With a step of 10 only row 42 falls in this window, and its two spans end at 40 and start at
    // 60, so nothing is offered.
    EXPECT_FALSE(ScanPolygonForHit(p, {45, 42, 55, 48}));  // inside the hole
    EXPECT_TRUE(gHits.empty());
    EXPECT_FALSE(ScanPolygonForHit(p, {200, 0, 300, 100}));  // the box misses
}

}  // namespace
}  // namespace display::testing
