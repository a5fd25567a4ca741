// Frame-corner marking and the limits of the frame.
#include "display/frame_marking.h"

#include <gtest/gtest.h>

#include "display/view_hooks.h"
#include "tests/display/display_fixture.h"

namespace displaytest {
namespace {

class FrameMarkingTest : public DisplayTest {};

TEST_F(FrameMarkingTest, ClampToRangeAndNormalizeFrame) {
    Segment s{-2000000000, -5, 1500000000, 7};
    ClampToRange(s);
    EXPECT_EQ(s, (Segment{-1000000000, -5, 1000000000, 7}));
    // The second corner left of the first: zero width at the second corner's x.
    gFrame = Segment{500, 100, 200, 300};
    NormalizeFrame();
    EXPECT_EQ(gFrame, (Segment{200, 100, 200, 300}));
    gFrame = Segment{0, 900, 10, 100};
    NormalizeFrame();
    EXPECT_EQ(gFrame, (Segment{0, 100, 10, 100}));
}

TEST_F(FrameMarkingTest, ChoosingTheSameModeAgainEndsMarking) {
    SetFrameMarkMode(kFrameMarkSecondCorner);
    EXPECT_EQ(gFrameMarkMode, kFrameMarkSecondCorner);
    SetFrameMarkMode(kFrameMarkSecondCorner);
    EXPECT_EQ(gFrameMarkMode, kFrameMarkOff);
    ShowCursorCross(true);
    GrabFrameCorner(true);
    EXPECT_EQ(gFrameMarkMode, kFrameMarkWhole);
    EXPECT_EQ(gCursorCrossShown & 1, 0);  // hidden while marking
    EndFrameMarking();
    EXPECT_EQ(gFrameMarkMode, kFrameMarkOff);
    EXPECT_EQ(gCursorCrossShown & 1, 1);
}

TEST_F(FrameMarkingTest, TheFrameFollowsTheCursorByItsMode) {
    int outlines = 0;
    engine::ScopedHook outline(DrawFrameOutlineHook, [&] { ++outlines; });
    gFrame = Segment{0, 0, 100, 50};

    gCursorPos = Point{1000, 2000};
    GrabFrameCorner(true);  // the whole frame moves with its first corner
    EXPECT_EQ(gFrame, (Segment{1000, 2000, 1100, 2050}));
    EXPECT_EQ(outlines, 2);  // erased, then drawn again

    EndFrameMarking();
    gCursorPos = Point{900, 2010};
    GrabFrameCorner(false);  // the second corner follows
    EXPECT_EQ(gFrame, (Segment{900, 2000, 900, 2010}));

    EndFrameMarking();
    gCursorPos = Point{50, 60};
    StartFrameRectangle(false);
    EXPECT_EQ(gFrameMarkMode, kFrameMarkRectangle);
    EXPECT_EQ(gFrame, (Segment{50, 60, 50, 60}));
    MoveCursorTo(10, 90);  // the default cursor move lets the frame follow
    EXPECT_EQ(gFrame, (Segment{10, 60, 50, 90}));
    StartFrameRectangle(true);
    EXPECT_EQ(gFrameMarkMode, kFrameMarkOff);
    MoveCursorTo(0, 0);
    EXPECT_EQ(gFrame, (Segment{10, 60, 50, 90}));
}

TEST_F(FrameMarkingTest, MovingTheWholeFrameNearTheLimitKeepsItInRange) {
    gFrame = Segment{0, 0, 2000000000, 10};
    gCursorPos = Point{999999000, 0};
    GrabFrameCorner(true);
    EXPECT_EQ(gFrame, (Segment{999999000, 0, 1000000000, 10}));
}

}  // namespace
}  // namespace displaytest
