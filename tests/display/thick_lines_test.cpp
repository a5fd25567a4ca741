// Run-slice lines and the corners of flat-ended thick lines.
#include "display/scan/thick_lines.h"

#include <cstdint>
#include <vector>

#include "display/viewport.h"
#include "tests/display/scan_fixture.h"

namespace display::testing {
namespace {

using engine::Point;
using engine::Segment;

class ThickLinesTest : public ScanTest {
  protected:
    int Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
        gLinePixels = {x1, y1, x2, y2};
        return RunSliceLine();
    }
    std::vector<std::int32_t> RunLengths() const {
        std::vector<std::int32_t> runs;
        for (const Span& s : gSpans) runs.push_back(s.x2 - s.x1 + 1);
        return runs;
    }
};

TEST_F(ThickLinesTest, RunSliceSpreadsTheRuns) {
    const struct {
        std::int32_t dx, dy;
        std::vector<std::int32_t> runs;
    } cases[] = {
        {8, 2, {2, 4, 3}},     {10, 2, {3, 5, 3}}, {5, 5, {1, 1, 1, 1, 1, 1}}, {7, 3, {2, 2, 2, 2}},
        {11, 3, {2, 4, 4, 2}}, {20, 1, {10, 11}},  {9, 4, {2, 2, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        Clear();
        EXPECT_EQ(Line(2, 2, 2 + c.dx, 2 + c.dy), kLineDrawn);
        EXPECT_EQ(RunLengths(), c.runs) << c.dx << " x " << c.dy;
        // Runs follow each other, one row apart, from (2, 2) to the far end.
        std::int32_t x = 2;
        for (std::size_t i = 0; i < gSpans.size(); ++i) {
            EXPECT_EQ(gSpans[i].y, std::int32_t(2 + i));
            EXPECT_EQ(gSpans[i].x1, x);
            x = gSpans[i].x2 + 1;
        }
        EXPECT_EQ(x, 3 + c.dx);
    }
}

TEST_F(ThickLinesTest, RunSliceDirectionsAndResults) {
    // From the left end; rows move up when dx and dy differ in sign.
    EXPECT_EQ(Line(10, 4, 2, 6), kLineDrawn);
    EXPECT_EQ(gSpans, (std::vector<Span>{{6, 2, 3}, {5, 4, 7}, {4, 8, 10}}));
    Clear();
    EXPECT_EQ(Line(12, 5, 3, 5), kLineDrawn);
    EXPECT_EQ(gSpans, (std::vector<Span>{{5, 3, 12}}));
    Clear();
    EXPECT_EQ(Line(4, 2, 4, 9), kLineVertical);
    EXPECT_EQ(Line(4, 2, 6, 9), kLineSteep);
    EXPECT_TRUE(gSpans.empty());
    // Clipped first: only the visible part is drawn; nothing when it misses.
    EXPECT_EQ(Line(-10, 3, 49, 3), kLineDrawn);
    EXPECT_EQ(gSpans, (std::vector<Span>{{3, 0, 39}}));
    Clear();
    EXPECT_EQ(Line(-10, -3, 30, -1), kLineDrawn);
    EXPECT_TRUE(gSpans.empty());
}

TEST_F(ThickLinesTest, CornersOfFlatEndedLines) {
    Point c[4];
    // Horizontal, width 10: offsets (0, 5) across the line.
    ASSERT_TRUE(ThickSegmentCorners(c, Segment{0, 0, 100, 0}, 10));
    EXPECT_EQ(c[0], (Point{0, 5}));
    EXPECT_EQ(c[1], (Point{100, 5}));
    EXPECT_EQ(c[2], (Point{100, -5}));
    EXPECT_EQ(c[3], (Point{0, -5}));
    // 45 degrees: rint(100 x 0.7071067811865475) = 71 both ways, halved up to 36.
    ASSERT_TRUE(ThickSegmentCorners(c, Segment{0, 0, 50, 50}, 100));
    EXPECT_EQ(c[0], (Point{-36, 36}));
    EXPECT_EQ(c[1], (Point{14, 86}));
    // Oblique: (|dy|, |dx|) scaled to the width: (60, 80) for 3-4-5 at width 100.
    ASSERT_TRUE(ThickSegmentCorners(c, Segment{0, 0, 400, -300}, 100));
    EXPECT_EQ(c[0], (Point{30, 40}));
    EXPECT_EQ(c[3], (Point{-30, -40}));
    // Too thin for an offset: the caller draws a thin line.
    EXPECT_FALSE(ThickSegmentCorners(c, Segment{0, 0, 100, 0}, 0));
}

TEST_F(ThickLinesTest, CornersRunClockwiseOnTheScreen) {
    const Segment lines[] = {
        {0, 0, 100, 30}, {100, 30, 0, 0}, {0, 0, -40, 90}, {5, 5, 80, -60}, {0, 0, 0, 50}};
    for (const Segment& s : lines) {
        ThickCorners tc;
        ASSERT_TRUE(ThickSegmentCorners(tc.corner, s, 20));
        TransformCorners(tc, [](Point& p) { p.y = -p.y; });
        std::int64_t area = 0;
        for (int i = 0; i < 4; ++i) {
            const Point& a = tc.corner[i];
            const Point& b = tc.corner[(i + 1) % 4];
            area += std::int64_t(a.x) * b.y - std::int64_t(b.x) * a.y;
        }
        EXPECT_GT(area, 0) << s.x1 << "," << s.y1 << " " << s.x2 << "," << s.y2;
        for (const Point& p : tc.corner) EXPECT_TRUE(tc.box.ContainsPoint(p));
    }
}

}  // namespace
}  // namespace display::testing
