// The drawing tool on the job: inserts on the active layers, a failed
// insert that leaves nothing staged and no undo step open, and Absolute
// Origin with its undo.
#include "app/tools/drawing_tool.h"

#include <gtest/gtest.h>

#include "app/commands/command_ids.h"
#include "app/tools/measuring.h"
#include "app/tools/rubber_band.h"
#include "app/tools/tool_hooks.h"
#include "app/tools/tool_state.h"
#include "engine/job/undo_replay.h"
#include "tests/engine/job/apply_fixture.h"

namespace {

using namespace engine;

// The tests pick a tool with StartTool, feed it clicks through the global cursor position, and
// then inspect the job's banks, the staging area and the undo state. A stroke lives in the tool
// modules between clicks, so they are reset before and after each test to keep a half-finished one
// from reaching the next.
class DrawingToolTest : public applytest::JobTest {
  protected:
    void SetUp() override {
        JobTest::SetUp();
        app::ResetToolModules();
    }
    void TearDown() override {
        app::ResetToolModules();
        JobTest::TearDown();
    }
    // A click of the current tool with the cursor at p.
    static void ClickAt(const Point& p) {
        // The click takes no point of its own; the tool reads the cursor, so it must be set first.
        gCursorPos = p;
        app::PerformCurrentToolClick();
    }
    // Fits only a job that was empty to begin with: an element added earlier would raise the
    // highest layer shown above 0.
    static void ExpectNothingLeftOpen(const char* what) {
        EXPECT_TRUE(StagingEmpty()) << what;
        EXPECT_EQ(gUndoStepOpen, 0) << what;
        EXPECT_FALSE(CanUndo()) << what;
        EXPECT_EQ(gHighestLayerShown, 0) << what;
    }
};

TEST_F(DrawingToolTest, AnInsertOnAHiddenLayerLeavesNothingBehind) {
    SetLayerVisible(1, false, true);
    struct Case {
        int tool;
        std::vector<Point> clicks;
    };
    // A pad needs one click; the others are strokes that insert on the second.
    const Case cases[] = {
        {app::kInsertPadCommand, {{0, 0}}},
        {app::kInsertTraceCommand, {{0, 0}, {5000, 0}}},
        {app::kInsertDrawnRectangleCommand, {{0, 0}, {5000, 3000}}},
        {app::kInsertTracePairCommand, {{0, 0}, {5000, 3000}}},
        {app::kInsertCircleCommand, {{0, 0}, {5000, 0}}},
    };
    for (const Case& c : cases) {
        // All the tools give the same message, so an old one left in the record would hide a tool
        // that gave none.
        shell.ClearRecord();
        app::StartTool(c.tool);
        for (const Point& p : c.clicks) ClickAt(p);
        EXPECT_EQ(shell.LastErrorBox(), "Error 53: Layer must be visible to insert") << c.tool;
        ExpectNothingLeftOpen("hidden layer");
        // Tool 0 means no tool, so the next case starts without a stroke in progress.
        app::StartTool(0);
    }
}

TEST_F(DrawingToolTest, LeavingAToolMidStrokeInsertsNothing) {
    app::StartTool(app::kInsertDrawnRectangleCommand);
    ClickAt({0, 0});
    // Moves the cursor without a click, so the stroke has a start and a size but no second corner
    // when the tool changes.
    gCursorPos = {9000, 9000};
    app::StartTool(app::kZoomToolCommand);
    EXPECT_EQ(app::gRubberBand.Stroke(), 0);
    ExpectNothingLeftOpen("tool left");
}

TEST_F(DrawingToolTest, InAllLayersModeATraceGoesOnEveryVisibleLayer) {
    AddPad(kUnselectedBank, 3, slot10, 0, 0);  // layer 3 is the highest shown
    // Hides a layer between the two visible ones, which the insert has to skip.
    SetLayerVisible(2, false, true);
    gAllLayersMode = 1;
    app::StartTool(app::kInsertTraceCommand);
    ClickAt({0, 0});
    ClickAt({7000, 0});
    for (int layer : {1, 3}) EXPECT_EQ(CountNodes(kUnselectedBank, layer, kTraceKind), 1) << layer;
    EXPECT_EQ(CountNodes(kUnselectedBank, 2), 0);
    // One step for the stroke's trace on both layers.
    UndoLastStep();
    for (int layer : {1, 3}) EXPECT_EQ(CountNodes(kUnselectedBank, layer, kTraceKind), 0) << layer;
}

TEST_F(DrawingToolTest, AbsoluteOriginMovesEverythingAndUndoMovesItBack) {
    // Connects the hook to the real shift for this test only; the limit test calls ShiftAllData
    // directly and needs no hook.
    ScopedHook shift(ShiftAllDataHook, app::ShiftAllData);
    AddPad(kUnselectedBank, 1, slot10, 15000, 25000);
    gMarkedPos = {1000, 2000};
    gFrame = Segment{0, 0, 100000, 80000};
    gViewCentre = {50000, 40000};
    app::StartTool(app::kAbsoluteOriginCommand);
    // The clicked point becomes the origin, so it is subtracted from every position: the pad goes
    // from (15000, 25000) to (5000, 5000), the mark from (1000, 2000) to (-9000, -18000).
    ClickAt({10000, 20000});
    EXPECT_EQ(PadPoints(kUnselectedBank, 1), (std::vector<Point>{{5000, 5000}}));
    EXPECT_EQ(gCursorPos, (Point{0, 0}));
    EXPECT_EQ(gMarkedPos, (Point{-9000, -18000}));
    EXPECT_EQ(gFrame, (Segment{-10000, -20000, 90000, 60000}));
    EXPECT_EQ(gViewCentre, (Point{40000, 20000}));
    EXPECT_EQ(app::gCurrentTool, 0);  // a one-shot tool
    UndoLastStep();
    EXPECT_EQ(PadPoints(kUnselectedBank, 1), (std::vector<Point>{{15000, 25000}}));
    // Undo returns the cursor to the clicked point, which is (0, 0) in the shifted coordinates.
    EXPECT_EQ(gCursorPos, (Point{10000, 20000}));
    EXPECT_EQ(gMarkedPos, (Point{1000, 2000}));
    EXPECT_EQ(gFrame, (Segment{0, 0, 100000, 80000}));
    EXPECT_EQ(gViewCentre, (Point{50000, 40000}));
}

TEST_F(DrawingToolTest, AShiftPastTheCoordinateLimitIsRefused) {
    AddPad(kUnselectedBank, 1, slot10, 900000000, 0);
    // The shift subtracts its point, so the pad would land at 900000000 + 200000000 = 1100000000.
    // That still fits in 32 bits, so the refusal comes from the coordinate limit and not from an
    // overflow.
    app::ShiftAllData(Point{-200000000, 0}, false);
    EXPECT_EQ(PadPoints(kUnselectedBank, 1), (std::vector<Point>{{900000000, 0}}));
    EXPECT_FALSE(CanUndo());
    EXPECT_FALSE(shell.Transcript().empty());
}

}  // namespace
