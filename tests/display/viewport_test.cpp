// The view's geometry: scales, world to screen and back, the visible
// window, base scale and zoom, zoom to a rectangle and to show all, clipping
// of thin lines.
#include "display/viewport.h"

#include <gtest/gtest.h>

#include <cmath>

#include "display/display_hooks.h"
#include "display/pan.h"
#include "display/view_hooks.h"
#include "display/zoom.h"
#include "formats/reader_hooks.h"
#include "tests/display/display_fixture.h"

namespace displaytest {
namespace {

class ViewportTest : public DisplayTest {};

TEST_F(ViewportTest, ScaleHasTheLeastErrorOfItsShifts) {
    struct Case {
        double v;
        std::uint32_t multiplier, shift;
    };
    const Case cases[] = {
        {1.0, 2, 1},  // exact at the first shift: equal errors keep it
        {0.5, 2, 2},  // lowest shift trunc(log2 2) + 1
        {3.0, 6, 1},
        {0.75, 3, 2},
    };
    for (const Case& c : cases) {
        const ViewScale s = ChooseViewScale(c.v);
        EXPECT_EQ(s.multiplier, c.multiplier) << c.v;
        EXPECT_EQ(s.shift, c.shift) << c.v;
        EXPECT_EQ(s.power, 1u << c.shift) << c.v;
        EXPECT_DOUBLE_EQ(s.unitsPerPixel, 1.0 / c.v) << c.v;
    }
    // 96 pixels per inch in micro-inches: the finest shift that keeps the multiplier in range.
    const double v = 96.0 / 1000000.0;
    const ViewScale s = ChooseViewScale(v);
    EXPECT_EQ(s.shift, 30u);
    EXPECT_EQ(s.multiplier, static_cast<std::uint32_t>(std::nearbyint(v * 1073741824.0)));
    // The multiplier is rounded to the nearest integer.
    EXPECT_NEAR(s.unitsPerPixel * v, 1.0, 0.5 / s.multiplier);
    EXPECT_EQ(ChooseViewScale(0.0).multiplier, 0u);
    EXPECT_EQ(ChooseViewScale(NAN).multiplier, 0u);
}

TEST_F(ViewportTest, WorldToScreenFlipsYAboutTheViewCentre) {
    SetUpView(200, 100, 1.0, 1000, 2000);
    EXPECT_EQ(WorldToScreen(1000, 2000), (Point{100, 50}));
    EXPECT_EQ(WorldToScreen(1010, 2010), (Point{110, 40}));
    EXPECT_EQ(WorldToScreen(990, 1990), (Point{90, 60}));
    EXPECT_EQ(WorldLengthToPixelsY(-7), -7);  // lengths keep their sign, no flip
    // Round trips through pixels.
    const Point points[] = {{1000, 2000}, {1010, 2010}, {905, 1951}, {1100, 2050}};
    for (const Point& p : points)
        EXPECT_EQ(ScreenToWorld(WorldToScreen(p).x, WorldToScreen(p).y), p);
    Point d{5, -3};
    WorldDeltaToPixels(d);
    EXPECT_EQ(d, (Point{5, -3}));
    EXPECT_EQ(ScreenDeltaToWorld(Point{14, 1}), (Point{14, 1}));
}

TEST_F(ViewportTest, RoundTripsAtAFractionalScale) {
    SetUpView(1920, 1080, 96.0 / 1000000.0, 1500000, -250000);
    for (std::int32_t px : {0, 1, 17, 960, 1919}) {
        for (std::int32_t py : {0, 3, 540, 1079}) {
            const Point w = ScreenToWorld(px, py);
            EXPECT_EQ(WorldToScreen(w), (Point{px, py})) << px << "," << py;
        }
    }
    // World y upwards is screen y downwards.
    EXPECT_LT(WorldToScreenY(0), WorldToScreenY(-500000));
}

TEST_F(ViewportTest, HalfAPixelFromTheCentreRoundsAwayFromItOnBothSides) {
    SetUpView(200, 100, 0.5);  // two units per pixel
    EXPECT_EQ(WorldToScreenX(1), 101);
    EXPECT_EQ(WorldToScreenX(-1), 99);
    EXPECT_EQ(WorldToScreenY(1), 49);
    EXPECT_EQ(WorldToScreenY(-1), 51);
    EXPECT_EQ(WorldLengthToPixelsX(3), 2);
    EXPECT_EQ(WorldLengthToPixelsX(-3), -2);
}

TEST_F(ViewportTest, FarPointsAtHighZoomDoNotWrap) {
    SetUpView(200, 100, 2.0, -1000000000, 1000000000);
    // x - centre is 2e9 and the pixel 4e9: beyond 32 bits, so kept at the limit.
    EXPECT_EQ(WorldToScreenX(1000000000), kPixelLimit);
    EXPECT_EQ(WorldToScreenY(-1000000000), kPixelLimit);
    EXPECT_EQ(WorldToScreenX(-1000000000 + 10), 120);
    EXPECT_EQ(WorldLengthToPixelsX(2000000000), kPixelLimit);
    EXPECT_EQ(WorldLengthToPixelsX(-2000000000), -kPixelLimit);
}

TEST_F(ViewportTest, VisibleWindowIsTheClientAreaAroundTheCentre) {
    SetUpView(200, 100, 1.0, 1000, 2000);
    EXPECT_EQ(gVisibleWindow, (Segment{900, 1950, 1100, 2050}));
    SetUpView(200, 100, 1.0, 999999950, -999999990);
    EXPECT_EQ(gVisibleWindow, (Segment{999999850, -1000000000, 1000000000, -999999940}));
}

TEST_F(ViewportTest, BaseScaleComesFromThePixelDensity) {
    gPixelsPerMm = PointD{96.0 / 25.4, 96.0 / 25.4};
    UpdateBaseScale();
    EXPECT_DOUBLE_EQ(gBaseScale.x, 96.0 / 25.4 / 39370.07874015748);
    EXPECT_DOUBLE_EQ(gZoomLimit, 2.0 / gBaseScale.x);
    gMetricUnits = 1;
    UpdateBaseScale();
    EXPECT_DOUBLE_EQ(gBaseScale.y, 96.0 / 25.4 / 100000.0);
    // No pixel density: the limit and the zoom stay.
    const double limit = gZoomLimit;
    gPixelsPerMm = PointD{};
    UpdateBaseScale();
    EXPECT_EQ(gZoomLimit, limit);
    EXPECT_EQ(gZoom, 1.0);
}

TEST_F(ViewportTest, ZoomIsKeptWithinItsLimitsAndTheCoordinateRange) {
    SetUpView(200, 100, 0.001);
    ASSERT_DOUBLE_EQ(gZoomLimit, 2000.0);
    EXPECT_TRUE(SetZoomAndCentre(4.0, 10, 20));
    EXPECT_EQ(gZoom, 4.0);
    EXPECT_EQ(gViewCentre, (Point{10, 20}));
    EXPECT_EQ(gRedrawPending, 1);
    gRedrawPending = 0;
    EXPECT_TRUE(SetZoomAndCentre(4.0, 10, 20));
    EXPECT_EQ(gRedrawPending, 0);  // nothing changed

    EXPECT_FALSE(SetZoomAndCentre(2000.5, 10, 20));
    EXPECT_FALSE(SetZoomAndCentre(0.0009, 10, 20));
    EXPECT_FALSE(SetZoomAndCentre(4.0, 1000000001, 0));
    EXPECT_EQ(gZoom, 4.0);
    EXPECT_EQ(gViewCentre, (Point{10, 20}));
    EXPECT_EQ(shell.Beeps().size(), 3u);
}

TEST_F(ViewportTest, ZoomUpThenDownReturnsToTheSameZoom) {
    SetUpView(200, 100, 0.001);
    ZoomStep(true, 500, 600);
    EXPECT_DOUBLE_EQ(gZoom, 1.39);
    EXPECT_EQ(gViewCentre, (Point{500, 600}));
    EXPECT_EQ(gCursorPos, (Point{500, 600}));
    ZoomStep(false, 500, 600);
    EXPECT_NEAR(gZoom, 1.0, 1e-15);
    // Ignored while the drawing lock is held.
    SuspendDrawing(true);
    ZoomStep(true, 0, 0);
    EXPECT_NEAR(gZoom, 1.0, 1e-15);
    SuspendDrawing(false);
    // A step past the limit beeps and leaves the view.
    SetZoomAndCentre(1900.0, 0, 0);
    ZoomStep(true, 7, 7);
    EXPECT_EQ(gZoom, 1900.0);
    EXPECT_EQ(gViewCentre, (Point{0, 0}));
    EXPECT_FALSE(shell.Beeps().empty());
}

TEST_F(ViewportTest, ZoomToARectangleWithinATenthOfAPercentFitsAtExactlyNinetyPercent) {
    for (std::int32_t width : {2001, 1999}) {  // ratios 0.9995 and 1.0005
        SetUpView(2000, 1000, 1.0);
        ZoomToRect(Segment{0, 0, width, 0}, false);
        EXPECT_EQ(gZoom, 0.9) << width;
        EXPECT_EQ(gViewCentre, (Point{width / 2, 0})) << width;
        EXPECT_EQ(gCursorPos, (Point{width / 2, 0})) << width;
    }
    SetUpView(2000, 1000, 1.0);
    ZoomToRect(Segment{0, 0, 4000, 500}, false);  // the width decides: 2000 / 4000
    EXPECT_DOUBLE_EQ(gZoom, 0.45);
}

TEST_F(ViewportTest, ZoomToARectangleOfNoSizeIsError54) {
    SetUpView(2000, 1000, 1.0);
    ZoomToRect(Segment{5, 5, 5, 5}, true);
    EXPECT_EQ(shell.LastErrorBox(), "Error 54: Size is 0");
    EXPECT_EQ(gZoom, 1.0);
}

TEST_F(ViewportTest, ShowAllWithNoDataFitsTheFrameAndTheOrigin) {
    SetUpView(1000, 800, 0.0001);
    gCursorPos = Point{123, 456};
    ZoomToShowAll();
    EXPECT_EQ(gViewCentre, (Point{10000000, 8000000}));
    // The frame's 20,000,000 x 16,000,000 take 90 % of the 1000 x 800 pixels
    // (up to the rounding of the fixed-point scale).
    EXPECT_NEAR(gZoom, 0.45, 1e-5);
    EXPECT_TRUE(gVisibleWindow.ContainsSegment(gFrame));
    EXPECT_EQ(gCursorPos, (Point{0, 0}));  // the origin is on screen
}

TEST_F(ViewportTest, ShowAllFitsTheVisibleDataGrownByApertures) {
    SetUpView(1000, 1000, 0.0001);
    AddPad(kUnselectedBank, 1, slot10, 5000000, 3000000);  // D10: diameter 1000
    ZoomToShowAll();
    // The box from the origin to the pad's far edge.
    EXPECT_EQ(gViewCentre, (Point{2500250, 1500250}));
    EXPECT_TRUE(IsPointOnScreen(Point{5000500, 3000500}));
    EXPECT_TRUE(IsPointOnScreen(Point{0, 0}));
    // Hidden layers and scratch layers do not count.
    AddPad(kUnselectedBank, 2, slot10, -9000000, 0);
    LayerRecordOf(2).flags |= kLayerScratch;
    Segment box;
    VisibleDataExtent(box, false);
    EXPECT_EQ(box, (Segment{5000000, 3000000, 5000000, 3000000}));
}

TEST_F(ViewportTest, InstalledHooksZoomToShowAllAtTheEndOfALoad) {
    SetUpView(1000, 800, 0.0001);
    formats::ZoomToShowAllHook();  // the default does nothing
    EXPECT_EQ(gViewCentre, (Point{0, 0}));
    InstallDisplayHooks();
    formats::ZoomToShowAllHook();
    EXPECT_EQ(gViewCentre, (Point{10000000, 8000000}));
    formats::ZoomToShowAllHook.Reset();
    DrawingLockReleasedHook.Reset();
}

TEST_F(ViewportTest, GoingToAPointCentresOnItOnlyOnceTheViewHasASize) {
    // A view with no size yet (a job read before its window is laid out)
    // keeps the centre it has and only moves the cursor.
    SetUpView(0, 0, 1.0, 1500000, 1300000);
    GoToCoordinates(0, 0);
    EXPECT_EQ(gViewCentre, (Point{1500000, 1300000}));
    EXPECT_EQ(gCursorPos, (Point{0, 0}));
    SetUpView(200, 100, 1.0, 1500000, 1300000);
    GoToCoordinates(0, 0);
    EXPECT_EQ(gViewCentre, (Point{0, 0}));
    GoToCoordinates(50, 20);  // on screen: the view stays
    EXPECT_EQ(gViewCentre, (Point{0, 0}));
    EXPECT_EQ(gCursorPos, (Point{50, 20}));
}

TEST_F(ViewportTest, CursorStepsAreFourteenPixelsAndOnePixelAtLeastOneUnit) {
    SetUpView(200, 100, 0.5);
    EXPECT_EQ(gCursorSteps[0], (Point{28, 28}));
    EXPECT_EQ(gCursorSteps[1], (Point{2, 2}));
    SetUpView(200, 100, 2.0);
    EXPECT_EQ(gCursorSteps[0], (Point{7, 7}));
    EXPECT_EQ(gCursorSteps[1], (Point{1, 1}));  // half a unit rounds to 0, then at least 1
}

TEST_F(ViewportTest, ThinLinesAreClippedToTheClientArea) {
    SetUpView(100, 50, 1.0);
    struct Case {
        Segment line;
        bool visible;
        Segment clipped;
    };
    const Case cases[] = {
        {{-10, 5, 10, 5}, true, {0, 5, 10, 5}},     {{-30, 5, -10, 5}, false, {}},
        {{20, 10, 30, 40}, true, {20, 10, 30, 40}}, {{-10, -10, 110, 110}, true, {0, 0, 50, 50}},
        {{50, -20, 50, 80}, true, {50, 0, 50, 50}}, {{120, 5, 150, 60}, false, {}},
    };
    for (const Case& c : cases) {
        gLinePixels = c.line;
        EXPECT_EQ(ClipSegmentToScreen(), c.visible) << c.line.x1 << "," << c.line.y1;
        if (c.visible) {
            EXPECT_EQ(gLinePixels, c.clipped) << c.line.x1 << "," << c.line.y1;
        }
    }
}

TEST_F(ViewportTest, PixelsInTheClientIncludeTheLastColumnAndRow) {
    SetUpView(100, 50, 1.0);
    EXPECT_TRUE(IsPixelInClient(0, 0));
    EXPECT_TRUE(IsPixelInClient(100, 50));
    EXPECT_FALSE(IsPixelInClient(101, 50));
    EXPECT_FALSE(IsPixelInClient(0, -1));
    EXPECT_TRUE(IsPointOnScreen(Point{-50, 25}));
    EXPECT_FALSE(IsPointOnScreen(Point{-51, 25}));
}

}  // namespace
}  // namespace displaytest
