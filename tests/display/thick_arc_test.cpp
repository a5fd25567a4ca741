// Arcs as rings cut by quadrant: sweeps, bands, caps and pen-less outlines.
#include "display/scan/thick_arc.h"

#include <cmath>
#include <cstdint>

#include "display/scan/round_shapes.h"
#include "display/scan/span_clip.h"
#include "engine/geometry/arc.h"
#include "engine/job/element_register.h"
#include "tests/display/scan_fixture.h"

namespace display::testing {
namespace {

using engine::Point;

constexpr std::int32_t kCx = 30, kCy = 30;
constexpr double kDegrees = 57.29577951308232;

class ThickArcTest : public ScanTest {
  protected:
    void SetUp() override {
        ScanTest::SetUp();
        SetView(60, 60);
    }

    // The arc of the given radius (world units = pixels, y up) running
    // clockwise from the start angle to the end angle (degrees), centred on
    // pixel (kCx, kCy), loaded as the current element.
    void LoadArc(std::int32_t r, double startDeg, double endDeg) {
        engine::ArcRecord& arc = engine::gCurrentElement.arc;
        arc = {};
        arc.start = engine::PolarToPoint(r, startDeg / kDegrees);
        arc.end = engine::PolarToPoint(r, endDeg / kDegrees);
        arc.radius = r;
        if (arc.start == arc.end)
            arc.quadrantMask = engine::kArcMaskFullCircle;
        else
            arc.ComputeQuadrantMask();
        LoadPixels(arc.start, arc.end);
    }
    void LoadPixels(const Point& start, const Point& end) {
        engine::ArcRecord& arc = engine::gCurrentElement.arc;
        arc.centre = {kCx, kCy};
        engine::gCurrentElement.segment = {kCx + start.x, kCy - start.y, kCx + end.x, kCy - end.y};
    }
    bool Draw(std::int32_t r) {
        const bool caps = ThickArc(r, r);
        RestoreSpanSink();
        return caps;
    }

    // Pixels of the complete ring of the same radius and pen.
    std::vector<std::string> Ring(std::int32_t r) {
        LoadArc(r, 0, 0);
        EXPECT_FALSE(Draw(r));
        std::vector<std::string> ring = Picture();
        Clear();
        return ring;
    }
};

// World angle (degrees, 0 .. 360) of a pixel about the centre.
double PixelAngle(std::int32_t x, std::int32_t y) {
    double a = std::atan2(double(kCy - y), double(x - kCx)) * kDegrees;
    return a < 0 ? a + 360 : a;
}

// How far a lies inside the clockwise sweep from start to end: > 0 inside,
// < 0 outside, in degrees from the nearer end.
double InsideSweep(double a, double start, double end) {
    auto cw = [](double from, double to) { return std::fmod(from - to + 720.0, 360.0); };
    const double sweep = cw(start, end), at = cw(start, a);
    if (at <= sweep) return std::min(at, sweep - at);
    return -std::min(at - sweep, 360.0 - at);
}

struct SweepCase {
    double start, end;
};

TEST_F(ThickArcTest, RingIsCutToTheSweep) {
    const std::int32_t r = 14;
    SetPen(5, 2, 2);
    const std::vector<std::string> ring = Ring(r);
    const SweepCase cases[] = {
        {90, 0},   {0, -90},   {180, 90},  {270, 180},  // quarters on the axes
        {70, 20},  {160, 110}, {-20, -70}, {250, 200},  // inside one quadrant
        {135, 45}, {45, -135}, {200, -20}, {100, 80},   // across axes
        {180, 0},  {0, 180},   {90, -90},               // halves
        {60, 80},  {-30, -10}, {200, 220}, {120, 150},  // the long way round
    };
    for (const SweepCase& c : cases) {
        Clear();
        LoadArc(r, c.start, c.end);
        EXPECT_TRUE(Draw(r)) << c.start << " -> " << c.end;
        const std::vector<std::string> arc = Picture();
        for (std::int32_t y = 0; y <= 60; ++y)
            for (std::int32_t x = 0; x <= 60; ++x) {
                const bool inArc = arc[y][x] == '#';
                if (ring[y][x] != '#') {
                    EXPECT_FALSE(inArc)
                        << c.start << " -> " << c.end << " off the ring at " << x << "," << y;
                    continue;
                }
                const double inside = InsideSweep(PixelAngle(x, y), c.start, c.end);
                if (inside > 14) {
                    EXPECT_TRUE(inArc)
                        << c.start << " -> " << c.end << " missing " << x << "," << y;
                }
                if (inside < -14) {
                    EXPECT_FALSE(inArc) << c.start << " -> " << c.end << " extra " << x << "," << y;
                }
            }
    }
}

TEST_F(ThickArcTest, FullCircleIsTheWholeRingWithoutCaps) {
    SetPen(5, 2, 2);
    SetEllipse(12, 12);
    SetHoleEllipse(7, 7);
    ASSERT_TRUE(BeginHoleRows(kCx, kCy));
    RasteriseEllipse(kCx, kCy, kWholeEllipse);
    RestoreSpanSink();
    const std::vector<std::string> ring = Picture();
    Clear();
    LoadArc(10, 30, 30);
    EXPECT_FALSE(Draw(10));
    EXPECT_EQ(Picture(), ring);
}

TEST_F(ThickArcTest, WithoutPenTheArcIsOnePixelWide) {
    SetPen(0, 0, 0);
    LoadArc(10, 0, 0);
    EXPECT_FALSE(Draw(10));  // the outline of the full circle
    const std::vector<std::string> full = Picture();
    Clear();
    SetEllipse(10, 10);
    BeginEllipseOutline(kCx, kCy);
    RasteriseEllipse(kCx, kCy, kWholeEllipse);
    RestoreSpanSink();
    EXPECT_EQ(Picture(), full);

    Clear();
    LoadArc(10, 180, 0);  // the upper half
    EXPECT_FALSE(Draw(10));
    EXPECT_GT(PixelCount(), 20);
    for (const Span& s : gSpans) EXPECT_LE(s.y, kCy);
    for (const Span& s : gSpans)
        for (std::int32_t x = s.x1; x <= s.x2; ++x) EXPECT_EQ(full[s.y][x], '#') << x << "," << s.y;

    // Radius 0 and no pen: the centre pixel.
    Clear();
    engine::gCurrentElement.arc.quadrantMask = 3;
    LoadPixels({0, 0}, {0, 0});
    EXPECT_FALSE(ThickArc(0, 0));
    EXPECT_EQ(gSpans, (std::vector<Span>{{kCy, kCx, kCx}}));
}

TEST_F(ThickArcTest, EndsOnOneRowInOneQuadrantMakeABand) {
    engine::ArcRecord& arc = engine::gCurrentElement.arc;
    arc = {};
    arc.start = {100, 1000};
    arc.end = {110, 999};
    arc.radius = 1005;
    arc.quadrantMask = engine::kArcMaskNone;
    // Upper right, both ends 12 rows above the centre: columns 10..11, rows
    // 12 +- hh above.
    LoadPixels({10, 12}, {11, 12});
    SetPen(50, 1, 2);
    EXPECT_TRUE(ThickArc(12, 12));
    EXPECT_EQ(gSpans, (std::vector<Span>{
                          {16, 40, 41}, {17, 40, 41}, {18, 40, 41}, {19, 40, 41}, {20, 40, 41}}));

    // Lower left: the band lies below the centre, columns mirrored.
    Clear();
    arc.start = {-110, -999};
    arc.end = {-100, -1000};
    LoadPixels({-11, -12}, {-10, -12});
    SetPen(0, 0, 0);
    EXPECT_TRUE(ThickArc(12, 12));  // a single pixel cap at each end follows
    EXPECT_EQ(gSpans, (std::vector<Span>{{42, 19, 20}}));

    // Ends in one column: columns x +- hw, rows between the two ends.
    Clear();
    arc.start = {600, 800};
    arc.end = {600, 799};
    LoadPixels({10, 12}, {10, 8});
    SetPen(50, 1, 1);
    EXPECT_TRUE(ThickArc(12, 12));
    EXPECT_EQ(gSpans, (std::vector<Span>{
                          {18, 39, 41}, {19, 39, 41}, {20, 39, 41}, {21, 39, 41}, {22, 39, 41}}));
}

TEST_F(ThickArcTest, QuadrantModesFollowTheMask) {
    SetPen(5, 2, 2);
    LoadArc(14, 135, -45);  // upper left through upper right to lower right
    Draw(14);
    EXPECT_EQ(ArcQuadrantModeOf(3), kQuadrantBetweenHalves);
    EXPECT_EQ(ArcQuadrantModeOf(0), kQuadrantWhole);
    EXPECT_EQ(ArcQuadrantModeOf(1), kQuadrantBetweenHalves);
    EXPECT_EQ(ArcQuadrantModeOf(2), kQuadrantNothing);

    LoadArc(14, 60, 80);  // the long way round within the upper right
    Draw(14);
    EXPECT_EQ(ArcQuadrantModeOf(0), kQuadrantTwoParts);
    for (int q = 1; q < 4; ++q) EXPECT_EQ(ArcQuadrantModeOf(q), kQuadrantWhole);
}

TEST_F(ThickArcTest, ArcFarOutsideTheViewDrawsNothing) {
    SetPen(5, 2, 2);
    LoadArc(14, 90, 0);
    engine::gCurrentElement.arc.centre = {-100, 30};
    engine::gCurrentElement.segment = {-100, 16, -86, 30};
    EXPECT_TRUE(ThickArc(14, 14));
    EXPECT_TRUE(gSpans.empty());
}

}  // namespace
}  // namespace display::testing
