// Ellipse spans, halves, clipping, holes and ring outlines.
#include "display/scan/round_shapes.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "display/scan/span_clip.h"
#include "engine/core/view_state.h"
#include "tests/display/scan_fixture.h"

namespace display::testing {
namespace {

class RoundShapesTest : public ScanTest {};

// Where a circle's row ends: the walk leaves row d (d != 0) where the circle
// crosses the edge towards the centre, |d| - 0.5.
double RowHalfWidth(std::int32_t r, double d) {
    d = std::abs(d);
    if (d == 0) return r;
    return std::sqrt(double(r) * r - (d - 0.5) * (d - 0.5));
}

struct EllipseCase {
    std::int32_t rx, ry;
    std::vector<Span>
        spans;  // in emission order: row pairs from the outside in, then the centre row
};

TEST_F(RoundShapesTest, SmallEllipsesGiveTheirSpansInOrder) {
    const EllipseCase cases[] = {
        {0, 0, {{10, 20, 20}}},
        {1, 1, {{9, 20, 20}, {11, 20, 20}, {10, 19, 21}}},
        {2, 2, {{8, 19, 21}, {12, 19, 21}, {9, 18, 22}, {11, 18, 22}, {10, 18, 22}}},
        {0, 2, {{8, 20, 20}, {12, 20, 20}, {9, 20, 20}, {11, 20, 20}, {10, 20, 20}}},
        {3, 0, {{10, 17, 23}}},
        {3, 1, {{9, 18, 22}, {11, 18, 22}, {10, 17, 23}}},  // an elliptic pad (non-square pixels)
    };
    for (const EllipseCase& c : cases) {
        Clear();
        SetEllipse(c.rx, c.ry);
        RasteriseEllipse(20, 10, kWholeEllipse);
        EXPECT_EQ(gSpans, c.spans) << "radii " << c.rx << ", " << c.ry;
    }
}

TEST_F(RoundShapesTest, CircleOfRadiusFourIsRound) {
    SetEllipse(4, 4);
    RasteriseEllipse(10, 10, kWholeEllipse);
    EXPECT_EQ(Window(6, 6, 14, 14),
              Rows({"...###...", ".#######.", ".#######.", "#########", "#########", "#########",
                    ".#######.", ".#######.", "...###..."}));
    EXPECT_EQ(gSpans.size(), 9u);
}

TEST_F(RoundShapesTest, HalvesShareTheCentreRow) {
    SetEllipse(2, 2);
    RasteriseEllipse(20, 10, kUpperHalf);
    RasteriseEllipse(20, 10, kLowerHalf);
    std::map<std::int32_t, int> perRow;
    for (const Span& s : gSpans) ++perRow[s.y];
    EXPECT_EQ(perRow, (std::map<std::int32_t, int>{{8, 1}, {9, 1}, {10, 2}, {11, 1}, {12, 1}}));

    Clear();
    RasteriseEllipse(20, 10, kRightHalf);
    EXPECT_EQ(Window(18, 8, 22, 12), Rows({"..##.", "..###", "..###", "..###", "..##."}));
    Clear();
    RasteriseEllipse(20, 10, kLeftHalf);
    EXPECT_EQ(Window(18, 8, 22, 12), Rows({".##..", "###..", "###..", "###..", ".##.."}));
}

TEST_F(RoundShapesTest, ClippedEllipseKeepsTheVisiblePixelsOnly) {
    SetView(39, 39);
    SetEllipse(6, 5);
    RasteriseEllipse(20, 20, kWholeEllipse);
    const std::vector<std::string> whole = Picture();
    const std::int32_t shifts[][2] = {{-17, -18}, {17, 16}, {-20, 0}, {0, 19}, {-25, 0}};
    for (const auto& d : shifts) {
        Clear();
        RasteriseEllipse(20 + d[0], 20 + d[1], kWholeEllipse);
        const std::vector<std::string> moved = Picture();
        for (std::int32_t y = 0; y <= 39; ++y)
            for (std::int32_t x = 0; x <= 39; ++x) {
                const std::int32_t sx = x - d[0], sy = y - d[1];
                const bool expected =
                    sx >= 0 && sx <= 39 && sy >= 0 && sy <= 39 && whole[sy][sx] == '#';
                EXPECT_EQ(moved[y][x] == '#', expected)
                    << "shift " << d[0] << "," << d[1] << " at " << x << "," << y;
            }
    }
}

TEST_F(RoundShapesTest, EllipseFarBelowVisitsOnlyVisibleRows) {
    // The walk stops as soon as the rows leave the drawing area: one span per
    // visible row, none outside.
    for (std::int32_t r : {1000, 3000}) {
        Clear();
        SetView(1000, 19);
        SetEllipse(r, r);
        RasteriseEllipse(500, r - 10, kWholeEllipse);
        ASSERT_EQ(gSpans.size(), 20u) << r;
        for (const Span& s : gSpans) {
            EXPECT_EQ(s.x1 + s.x2, 1000) << "centred, row " << s.y;
            EXPECT_LE(std::abs((s.x2 - s.x1) / 2.0 - RowHalfWidth(r, double(r - 10) - s.y)), 1.0)
                << "radius " << r << " row " << s.y;
        }
    }
}

TEST_F(RoundShapesTest, LargeNarrowAndWideRadiiFollowTheCircle) {
    // At radius 1024 the error terms pass 32 bits; above it the walk is wide.
    for (std::int32_t r : {1024, 1025}) {
        Clear();
        SetView(2100, 2100);
        SetEllipse(r, r);
        RasteriseEllipse(1050, 1050, kWholeEllipse);
        ASSERT_EQ(gSpans.size(), std::size_t(2 * r + 1));
        for (const Span& s : gSpans) {
            EXPECT_EQ(s.x1 + s.x2, 2100);
            EXPECT_LE(std::abs((s.x2 - s.x1) / 2.0 - RowHalfWidth(r, s.y - 1050.0)), 1.0)
                << "radius " << r << " row " << s.y;
        }
    }
}

TEST_F(RoundShapesTest, NothingWhenWhollyBesideTheView) {
    SetEllipse(5, 5);
    RasteriseEllipse(-6, 10, kWholeEllipse);
    RasteriseEllipse(39 + 6, 10, kWholeEllipse);
    RasteriseEllipse(20, -6, kWholeEllipse);
    EXPECT_TRUE(gSpans.empty());
    // Touching the left edge: the rows whose half-width is the full radius
    // (rows 1 and 2 of radius 5) reach column 0.
    RasteriseEllipse(-5, 10, kWholeEllipse);
    EXPECT_EQ(gSpans,
              (std::vector<Span>{{8, 0, 0}, {12, 0, 0}, {9, 0, 0}, {11, 0, 0}, {10, 0, 0}}));
}

TEST_F(RoundShapesTest, HoleWalkRemovesTheHolesPixels) {
    SetEllipse(4, 4);
    SetHoleEllipse(2, 2);
    EXPECT_EQ(gSpanSink, HoleWalkStage);
    ASSERT_TRUE(BeginHoleRows(10, 10));
    RasteriseEllipse(10, 10, kWholeEllipse);
    EXPECT_EQ(Window(6, 6, 14, 14),
              Rows({"...###...", ".#######.", ".##...##.", "##.....##", "##.....##", "##.....##",
                    ".##...##.", ".#######.", "...###..."}));
}

TEST_F(RoundShapesTest, HoleWalkServesTwoRunsTowardsTheCentre) {
    // A square with a round hole: rows from the bottom up to the centre, then
    // from the top down, the walk restarted between the runs.
    SetEllipse(0x7FFFFFFF, 0x7FFFFFFF);
    SetHoleEllipse(2, 2);
    ASSERT_TRUE(BeginHoleRows(10, 10));
    for (std::int32_t y = 13; y >= 10; --y) gSpanSink(y, 7, 13);
    ASSERT_TRUE(BeginHoleRows(10, 10));
    for (std::int32_t y = 7; y <= 9; ++y) gSpanSink(y, 7, 13);
    EXPECT_EQ(Window(7, 7, 13, 13),
              Rows({"#######", "##...##", "#.....#", "#.....#", "#.....#", "##...##", "#######"}));
}

TEST_F(RoundShapesTest, OutlineIsClosedAndOnePixelWide) {
    const std::vector<std::string> outline =
        Rows({"...###...", ".##...##.", ".#.....#.", "#.......#", "#.......#", "#.......#",
              ".#.....#.", ".##...##.", "...###..."});
    SetEllipse(4, 4);
    BeginEllipseOutline(10, 10);
    RasteriseEllipse(10, 10, kWholeEllipse);
    EXPECT_EQ(Window(6, 6, 14, 14), outline);

    // A hole as large as the shape in one axis only leaves the same outline.
    Clear();
    RestoreSpanSink();
    SetHoleEllipse(4, 2);
    EXPECT_EQ(gSpanSink, RingOutlineStage);
    ASSERT_TRUE(BeginHoleRows(10, 10));
    RasteriseEllipse(10, 10, kWholeEllipse);
    EXPECT_EQ(Window(6, 6, 14, 14), outline);
}

TEST_F(RoundShapesTest, HoleStageByHoleSize) {
    SetEllipse(6, 4);
    const struct {
        std::int32_t rx, ry;
        SpanSink stage;
    } cases[] = {{0, 0, NoHoleStage},      {-3, -1, NoHoleStage},    {5, 3, HoleWalkStage},
                 {6, 3, RingOutlineStage}, {2, 4, RingOutlineStage}, {9, 9, RingOutlineStage}};
    for (const auto& c : cases) {
        RestoreSpanSink();
        SetHoleEllipse(c.rx, c.ry);
        EXPECT_EQ(gSpanSink, c.stage) << c.rx << ", " << c.ry;
    }
    SetEllipse(3000, 3000);
    SetHoleEllipse(2000, 2000);
    EXPECT_EQ(gSpanSink, WideHoleWalkStage);
}

TEST_F(RoundShapesTest, CutAroundHoleKeepsTheEdgePixels) {
    SetEllipse(9, 9);
    SetHoleEllipse(3, 3);
    ASSERT_TRUE(BeginHoleRows(20, 10));
    const struct {
        std::int32_t x1, x2, h;
        std::vector<Span> out;
    } cases[] = {
        {10, 30, 0, {{5, 10, 30}}},  // no hole on this row
        {10, 30, -1, {{5, 10, 30}}},
        {10, 16, 4, {{5, 10, 16}}},               // wholly left of the hole
        {24, 30, 4, {{5, 24, 30}}},               // wholly right
        {10, 30, 4, {{5, 10, 16}, {5, 24, 30}}},  // both sides kept, 17..23 dropped
        {17, 23, 4, {}},                          // wholly inside
        {16, 24, 4, {{5, 16, 16}, {5, 24, 24}}},  // touching the edges
        {18, 30, 4, {{5, 24, 30}}},
    };
    for (const auto& c : cases) {
        Clear();
        CutSpanAroundHole(5, c.x1, c.x2, c.h);
        EXPECT_EQ(gSpans, c.out) << c.x1 << ".." << c.x2 << " h " << c.h;
    }
}

TEST_F(RoundShapesTest, WideHoleCoveringTheViewDrawsNothing) {
    SetEllipse(6000, 6000);
    SetHoleEllipse(5000, 5000);
    EXPECT_FALSE(BeginHoleRows(20, 10));
    EXPECT_FALSE(BeginHoleRows(20, 4990));
    SetView(1000, 19);
    EXPECT_TRUE(BeginHoleRows(500, 4999));  // 100 pixels wide at the farthest row
    // Narrow holes never cover the view.
    SetEllipse(60, 60);
    SetHoleEllipse(50, 50);
    EXPECT_TRUE(BeginHoleRows(20, 10));
}

TEST_F(RoundShapesTest, WideRingLeavesItsHoleOpen) {
    // A ring wider than the walk limit, seen through a small view on its edge:
    // pixels inside the hole stay clear, pixels of the ring are set.
    SetView(200, 40);
    SetEllipse(3000, 3000);
    SetHoleEllipse(2990, 2990);
    const std::int32_t cx = 100, cy = 3020;  // the ring's top crosses the view
    ASSERT_TRUE(BeginHoleRows(cx, cy));
    RasteriseEllipse(cx, cy, kWholeEllipse);
    for (std::int32_t y = 0; y <= 40; ++y)
        for (std::int32_t x = 0; x <= 200; x += 5) {
            const double dx = x - cx, dy = y - cy;
            const double r = std::sqrt(dx * dx + dy * dy);
            const bool inRing = r > 2991 && r < 2999;
            if (inRing || r < 2989 || r > 3001) {
                EXPECT_EQ(IsSet(x, y), inRing) << x << "," << y;
            }
        }
}

}  // namespace
}  // namespace display::testing
