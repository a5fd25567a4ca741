// The grid step, snapping, grid dots, and panning by keys.
#include "display/grid.h"

#include <gtest/gtest.h>

#include "display/pan.h"
#include "display/zoom.h"
#include "tests/display/display_fixture.h"

namespace displaytest {
namespace {

class GridTest : public DisplayTest {
  protected:
    static void SetGridOptions(std::uint8_t bits) { gOptions.gGridOptions() = bits; }
};

TEST_F(GridTest, FixedGridKeepsItsUnitsAndIsTooDenseBelowATenthOfAnInch) {
    SetGridOptions(kGridDisplayed);
    gGridUnits = Point{100000, 50000};
    gZoom = 1.0;
    ComputeGridStep();
    EXPECT_EQ(gGridStep, (Point{100000, 50000}));
    EXPECT_EQ(gGridTooDense, 1);  // 50,000 < 100,000
    gZoom = 2.0;
    ComputeGridStep();
    EXPECT_EQ(gGridTooDense, 0);
    gMetricUnits = 1;  // 0.1 inch is 254,000 units of 10 nm
    ComputeGridStep();
    EXPECT_EQ(gGridTooDense, 1);
}

TEST_F(GridTest, VariableGridGrowsByTensThenHalves) {
    SetGridOptions(kGridDisplayed | kGridVariable);
    struct Case {
        std::int32_t units;
        double zoom;
        std::int32_t step;
    };
    const Case cases[] = {
        {1000, 1.0, 500000},    // m = 275,000: 1,000,000, halved
        {1000, 0.5, 1000000},   // m = 550,000: not halved
        {300000, 1.0, 300000},  // already wide enough
        {1, 1000.0, 500},       // m = 275
        {0, 1000.0, 500},       // units below 1 count as 1
        {-5, 1000.0, 500},
    };
    for (const Case& c : cases) {
        gGridUnits = Point{c.units, c.units};
        gZoom = c.zoom;
        ComputeGridStep();
        EXPECT_EQ(gGridStep.x, c.step) << c.units << " at " << c.zoom;
        EXPECT_EQ(gGridTooDense, 0);
    }
}

TEST_F(GridTest, VariableGridStepBeyondThirtyTwoBitsIsKeptInRange) {
    SetGridOptions(kGridDisplayed | kGridVariable);
    gMetricUnits = 1;
    gGridUnits = Point{3000, 3000};
    gZoom = 0.001;  // m = 698,500,000: 3,000,000,000 would not fit 32 bits
    ComputeGridStep();
    EXPECT_EQ(gGridStep.x, kCoordinateLimit);
    EXPECT_EQ(gGridStep.y, kCoordinateLimit);
}

TEST_F(GridTest, SnapStateFollowsTheDisplayAndDragOptions) {
    SetGridOptions(0);
    EXPECT_FALSE(UpdateGridSnap());
    EXPECT_EQ(gGridDragged, 0);
    SetGridOptions(kGridDisplayed);
    EXPECT_TRUE(UpdateGridSnap());
    EXPECT_EQ(gGridDragged, 0);
    SetGridOptions(kGridDisplayed | kGridDraggedBit);
    EXPECT_FALSE(UpdateGridSnap());
    EXPECT_EQ(gGridDragged, 1);
    ToggleGridOption(2);
    EXPECT_EQ(gOptions.gGridOptions(), kGridDisplayed);
    EXPECT_EQ(gGridSnap, 1);
    ToggleGridOption(0);
    EXPECT_EQ(gOptions.gGridOptions(), 0);
    EXPECT_EQ(gGridSnap, 0);
}

TEST_F(GridTest, SnapToGridRoundsToTheNearestNodeAboutTheOrigin) {
    gGridStep = Point{1000, 300};
    gGridOrigin = Point{10, -20};
    struct Case {
        Point in, out;
    };
    const Case cases[] = {
        {{10, -20}, {10, -20}},       {{509, 129}, {10, -20}},  // below half a step
        {{510, 130}, {1010, 280}},                              // halves away from the origin
        {{-490, -170}, {-990, -320}}, {{-489, -169}, {10, -20}},
    };
    for (const Case& c : cases) {
        Point p = c.in;
        SnapToGrid(p);
        EXPECT_EQ(p, c.out) << c.in.x << "," << c.in.y;
    }
    gGridOrigin = Point{-2000000000, 0};
    Point far{2000000000, 0};
    SnapToGrid(far);  // the difference needs 64 bits
    EXPECT_EQ(far.x, 2000000000);
}

TEST_F(GridTest, AnchoredGridMovesTheCursorToTheNextNodeInTheDirection) {
    SetUpView(4000, 4000, 1.0);
    SetGridOptions(kGridDisplayed | kArrowsMoveCursor);
    gGridUnits = Point{1000, 1000};
    ComputeGridStep();
    ASSERT_EQ(gGridSnap, 1);
    struct Case {
        Point cursor;
        std::uint8_t direction;
        Point expected;
    };
    const Case cases[] = {
        {{1003, 0}, kPanRight, {2000, 0}},  // 3 right of a node: the next node right
        {{997, 0}, kPanRight, {1000, 0}},   // 3 left of a node: that node
        {{1003, 0}, kPanLeft, {1000, 0}},
        {{997, 0}, kPanLeft, {0, 0}},
        {{1000, 1000}, kPanUp, {1000, 2000}},  // on a node: one step
        {{1000, 1000}, kPanDown, {1000, 0}},
        {{1003, 1400}, kPanRight, {2000, 1000}},  // off the grid: both coordinates of the node
    };
    for (const Case& c : cases) {
        gCursorPos = c.cursor;
        PanView(false, 0.0, c.direction);
        EXPECT_EQ(gCursorPos, c.expected)
            << c.cursor.x << "," << c.cursor.y << " dir " << int(c.direction);
    }
    gCursorPos = Point{1000, 1000};
    PanView(true, 0.0, kPanRight);  // fine: one pixel
    EXPECT_EQ(gCursorPos, (Point{1001, 1000}));
}

TEST_F(GridTest, WithoutSnappingArrowsMoveByCursorStepsOrMoveTheView) {
    SetUpView(400, 400, 0.5);  // 14 pixels are 28 units
    SetGridOptions(kArrowsMoveCursor);
    gCursorPos = Point{0, 0};
    PanView(false, 0.0, kPanRight);
    EXPECT_EQ(gCursorPos, (Point{28, 0}));
    PanView(true, 0.0, kPanDown);
    EXPECT_EQ(gCursorPos, (Point{28, -2}));
    SetGridOptions(kArrowsMoveCursor | kSwapCursorSteps);
    PanView(false, 0.0, kPanLeft);
    EXPECT_EQ(gCursorPos, (Point{26, -2}));
    // Arrows move the view: eight steps the other way, the view following the cursor.
    SetGridOptions(0);
    gCursorPos = Point{0, 0};
    PanView(false, 0.0, kPanRight);
    EXPECT_EQ(gCursorPos, (Point{-224, 0}));
    EXPECT_EQ(gViewCentre, (Point{-224, 0}));
}

TEST_F(GridTest, PanningByAFractionMovesTheViewCentre) {
    SetUpView(200, 100, 1.0);
    PanView(false, 0.1, kPanRight);
    EXPECT_EQ(gViewCentre, (Point{20, 0}));
    PanView(false, 0.9, kPanDown);
    EXPECT_EQ(gViewCentre, (Point{20, -90}));
    EXPECT_EQ(gCursorPos, (Point{20, -90}));
}

TEST_F(GridTest, CursorOffScreenPansOnlyAtTheMarginsWhenAsked) {
    SetUpView(200, 100, 1.0);
    SetGridOptions(kArrowsMoveCursor);
    gCursorPos = Point{95, 0};
    EXPECT_TRUE(MoveCursorBy(10, 0));  // off screen, no margin panning: nothing
    EXPECT_EQ(gCursorPos, (Point{95, 0}));
    SetGridOptions(kArrowsMoveCursor | kPanAtViewMargins);
    EXPECT_FALSE(MoveCursorBy(10, 0));
    EXPECT_EQ(gViewCentre, (Point{105, 0}));
    EXPECT_EQ(gCursorPos, (Point{105, 0}));
}

TEST_F(GridTest, SnapCursorTakesTheNearestNodeOnScreen) {
    SetUpView(200, 100, 1.0);
    SetGridOptions(kGridDisplayed);
    gGridUnits = Point{80, 80};
    ComputeGridStep();  // fixed grid: the step is the units
    ASSERT_EQ(gGridStep, (Point{80, 80}));
    gCursorPos = Point{37, 9};
    SnapCursorToGrid();
    EXPECT_EQ(gCursorPos, (Point{0, 0}));
    // The nearest node (80, 80) lies above the top edge (y 50): of the nodes
    // around it, x first, then y, from the low side, (0, 0) is the first on screen.
    gCursorPos = Point{70, 45};
    SnapCursorToGrid();
    EXPECT_EQ(gCursorPos, (Point{0, 0}));
    EXPECT_TRUE(shell.Beeps().empty());
}

TEST_F(GridTest, GridDotsLieOnTheNodesOfTheVisibleWindow) {
    BeginSurfacePaint(100, 50);
    SetUpView(100, 50, 1.0);
    gViewCentre = Point{0, 0};
    UpdateVisibleWindow();
    gGridStep = Point{20, 20};
    gGridOrigin = Point{5, 0};
    gGridTooDense = 0;
    DrawGrid(false);
    int dots = 0;
    for (std::int32_t y = 0; y < 50; ++y) {
        for (std::int32_t x = 0; x < 100; ++x) {
            const platform::Colour c = surface->Pixel(x, y);
            if (c == 0) continue;
            ++dots;
            EXPECT_EQ(c, kGridDotColour);
            const Point w = ScreenToWorld(x, y);
            EXPECT_EQ((w.x - 5) % 20, 0) << x << "," << y;
            EXPECT_EQ(w.y % 20, 0) << x << "," << y;
        }
    }
    EXPECT_EQ(dots, 5 * 3);  // x -35..85 step 20 within -50..50; y -20..20
    // A grid marked too dense draws nothing.
    surface->Fill(0);
    gGridTooDense = 1;
    DrawGrid(false);
    for (platform::Colour c : surface->Pixels()) ASSERT_EQ(c, 0u);
}

}  // namespace
}  // namespace displaytest
