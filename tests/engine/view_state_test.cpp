// The drawing lock and the pending redraw.
#include "engine/core/view_state.h"

#include <gtest/gtest.h>

#include "engine/core/hook.h"
#include "tests/support/recording_shell.h"

using namespace engine;
using engine::ScopedHook;
using testsupport::RecordingShell;

namespace {

// The lock count, the pending flag and the view values are globals, so they are reset both before
// and after a test; a lock left held by one test would otherwise skew the counts of the next.
class ViewStateTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetViewState(); }
    void TearDown() override { ResetViewState(); }

    RecordingShell shell;
};

TEST_F(ViewStateTest, NestedLockServesThePendingRedrawOnTheLastRelease) {
    int released = 0;
    ScopedHook hook(DrawingLockReleasedHook, [&] { ++released; });
    SuspendDrawing(true);
    SuspendDrawing(true);
    gRedrawPending = 1;  // a paint arrived while the lock was held

    // The count goes from 2 to 1 here, so the lock is still held, and neither the hook nor the
    // redraw may run until it reaches 0.
    SuspendDrawing(false);
    EXPECT_EQ(gDrawingSuspend, 1);
    EXPECT_EQ(shell.InvalidateCount(), 0);
    EXPECT_EQ(released, 0);

    SuspendDrawing(false);
    EXPECT_EQ(gDrawingSuspend, 0);
    EXPECT_EQ(shell.InvalidateCount(), 1);
    EXPECT_EQ(released, 1);
}

TEST_F(ViewStateTest, ReleaseWithNothingPendingPaintsNothing) {
    int released = 0;
    ScopedHook hook(DrawingLockReleasedHook, [&] { ++released; });
    SuspendDrawing(true);
    SuspendDrawing(false);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(shell.InvalidateCount(), 0);
}

TEST_F(ViewStateTest, UnpairedReleaseIsIgnored) {
    int released = 0;
    ScopedHook hook(DrawingLockReleasedHook, [&] { ++released; });
    gRedrawPending = 1;
    SuspendDrawing(false);
    EXPECT_EQ(gDrawingSuspend, 0);  // no wrap to 255, which would hold the lock for good
    EXPECT_EQ(released, 0);
    // A lock taken after the ignored release still counts from 0 to 1.
    SuspendDrawing(true);
    EXPECT_EQ(gDrawingSuspend, 1);
}

TEST_F(ViewStateTest, RedrawRequests) {
    RedrawViewIfPending();
    EXPECT_EQ(shell.InvalidateCount(), 0);
    // With no lock held, the request invalidates the view at once and leaves the pending flag at
    // 1.
    RequestViewRedraw();
    EXPECT_EQ(gRedrawPending, 1);
    EXPECT_EQ(shell.InvalidateCount(), 1);
}

TEST_F(ViewStateTest, ResetRestoresTheInitialView) {
    // These values all differ from the initial ones, so a field that the reset misses shows up in
    // the checks below.
    gFrame = Segment{1, 2, 3, 4};
    gGridUnits = Point{5, 5};
    gZoom = 3.5;
    gCursorPos = Point{7, 8};
    gPositionMarked = 1;
    ResetViewState();
    EXPECT_EQ(gFrame, (Segment{0, 0, 20000000, 16000000}));
    EXPECT_EQ(gGridUnits, (Point{1000, 1000}));
    EXPECT_EQ(gZoom, 1.0);
    EXPECT_EQ(gCursorPos, (Point{0, 0}));
    EXPECT_EQ(gPositionMarked, 0);
}

}  // namespace
