// Picking: the distance rules per kind with coordinates whose differences
// and squares pass 32 bits, the nearest element over layers and banks, the
// cursor's landing point, selection by a pick, the Go > Active walk, Align,
// and a pick with nothing to pick from.
#include "display/picking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "display/pick_distance.h"
#include "engine/core/program_options.h"
#include "engine/core/view_state.h"
#include "engine/job/element_block.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_operations.h"
#include "engine/job/layer_set.h"
#include "engine/job/staging_banks.h"
#include "engine/job/step_repeat.h"
#include "engine/job/undo.h"
#include "engine/polygons/polygon.h"
#include "tests/display/display_fixture.h"

namespace {

using namespace displaytest;

constexpr std::int32_t kBig = 1000000000;

struct DistanceCase {
    const char* name;
    Segment trace;
    Point at;
    std::uint64_t body;  // TraceBodyDistance
    bool projects;
    std::int64_t along;
};

TEST(PickDistanceTest, TraceDistancesHoldAcrossTheWholeCoordinateRange) {
    const std::vector<DistanceCase> cases = {
        {"beside the middle", {0, 0, 1000, 0}, {400, 30}, 30, true, 400},
        {"past the end", {0, 0, 1000, 0}, {1100, 30}, 130, false, 0},
        {"zero length", {5, 5, 5, 5}, {8, 9}, 7, false, 0},
        // The diagonal of the range: dot products near 8e18.
        {"range diagonal", {-kBig, -kBig, kBig, kBig}, {kBig, -kBig}, 1414213562, true, 1414213562},
        {"long horizontal", {-kBig, 0, kBig, 0}, {0, kBig}, 1000000000, true, 1000000000},
        {"far ends", {-kBig, -kBig, -kBig, -kBig + 10}, {kBig, kBig}, 3999999990, false, 0},
    };
    for (const DistanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TraceBodyDistance(c.trace, c.at), c.body);
        const SegmentProjection p = ProjectOntoSegment(c.at, c.trace);
        EXPECT_EQ(p.projects, c.projects);
        if (c.projects) {
            EXPECT_EQ(p.along, c.along);
        }
    }
    // Manhattan distances between the corners of the range pass 2^32 - 1 in
    // their terms' sum only when kept in 64 bits.
    EXPECT_EQ(Manhattan(Point{-kBig, -kBig}, Point{kBig, kBig}), 4000000000u);
}

TEST(PickDistanceTest, ArcsByTheirSweepOrByTheirPoints) {
    ArcRecord quarter;  // clockwise from (0, r) to (r, 0) about the origin
    quarter.centre = Point{0, 0};
    quarter.start = Point{0, 1000};
    quarter.end = Point{1000, 0};
    quarter.radius = 1000;
    quarter.ComputeQuadrantMask();
    struct Case {
        Point at;
        bool inSweep;
        std::uint64_t body;
    };
    const std::vector<Case> cases = {
        {{800, 800}, true, 131},      // radial: |1131.4 - 1000|
        {{-500, -500}, false, 2000},  // outside the sweep: nearest of the arc's points
        {{1000, 0}, true, 0},         // on the end
        {{0, 2000}, true, 1000},      // on the start's ray, outside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        EXPECT_EQ(IsInArcSweep(quarter, c.at), c.inSweep);
        EXPECT_EQ(ArcBodyDistance(quarter, c.at), c.body);
    }
    ArcRecord wide = quarter;  // a radius near the coordinate limit
    wide.start = Point{0, kBig};
    wide.end = Point{kBig, 0};
    wide.radius = kBig;
    wide.ComputeQuadrantMask();
    EXPECT_EQ(RadialDistance(wide, Point{-kBig, 0}), 0u);
    EXPECT_EQ(ArcPointsDistance(wide, Point{-kBig, 0}), 2000000000u);
}

class PickingTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // 2200 pixels of a million units each: the whole coordinate range shows.
        SetUpView(2200, 2200, 1e-6);
        gOptions.gToolOptions() = static_cast<std::uint8_t>(gOptions.gToolOptions() & ~0x02);
    }
    static bool PickAt(Point at, ElementRegister& out, int bankMode = 2) {
        gCursorPos = at;
        return FindNearestElement(out, bankMode, true, true);
    }
};

TEST_F(PickingTest, TheNearestElementWinsAndTheCursorLandsOnItsPickedPoint) {
    AddPad(0, 1, slot10, 100000, 0);
    AddPad(0, 1, slot10, -100000, 0);
    AddTrace(0, 2, slot10, Segment{0, 500000, 1000000, 500000});
    AddTrace(1, 3, slot11, Segment{-kBig, kBig, kBig, kBig});
    gAllLayersMode = 1;
    struct Case {
        const char* name;
        Point at;
        int kind;
        std::uint32_t layer;
        Point cursor;
    };
    const std::vector<Case> cases = {
        // Equal Manhattan distances: the pad visited first stays.
        {"tie of pads", {0, -10000}, kPadKind, 1, {-100000, 0}},
        {"beside a trace", {400000, 502000}, kTraceKind, 2, {400000, 500000}},
        {"far out beside a long trace", {kBig - 10, kBig - 30}, kTraceKind, 3, {kBig - 10, kBig}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElementRegister found;
        ASSERT_TRUE(PickAt(c.at, found));
        EXPECT_EQ(found.kind, c.kind);
        EXPECT_EQ(found.layer, c.layer);
        EXPECT_EQ(gCursorPos, c.cursor);
        EXPECT_EQ(gActiveElement.kind, c.kind);
    }
    // With Select traces at endpoints only, the nearer end is picked and reached.
    gOptions.gToolOptions() = static_cast<std::uint8_t>(gOptions.gToolOptions() | 0x02);
    ElementRegister found;
    ASSERT_TRUE(PickAt(Point{700000, 502000}, found, 0));
    EXPECT_EQ(found.kind, kTraceKind);
    EXPECT_EQ(gCursorPos, (Point{1000000, 500000}));
}

TEST_F(PickingTest, AnExactHitEndsTheSearchBeforeLaterLayers) {
    AddPad(0, 1, slot10, 500, 500);
    AddPad(0, 2, slot10, 500, 500);
    gAllLayersMode = 1;
    ElementRegister found;
    ASSERT_TRUE(PickAt(Point{500, 500}, found));
    EXPECT_EQ(found.layer, 1u);
    EXPECT_EQ(gPickBest, 0u);
}

TEST_F(PickingTest, APickWithNothingToPickSaysSoAndChangesNothing) {
    ElementRegister previous;
    previous.kind = kPadKind;
    previous.layer = 4;
    gActiveElement = previous;
    const Point cursor{1234, 5678};
    gCursorPos = cursor;
    const auto expectUnchanged = [&](const char* status) {
        ElementRegister out;
        out.kind = kTraceKind;
        EXPECT_FALSE(FindNearestElement(out, 2, true, true));
        EXPECT_FALSE(SelectAtPoint(false, &cursor, true));
        EXPECT_EQ(out.kind, kTraceKind);
        EXPECT_EQ(gActiveElement.layer, 4u);
        EXPECT_EQ(gCursorPos, cursor);
        EXPECT_EQ(shell.LastStatus(), status);
        EXPECT_FALSE(shell.Beeps().empty());
    };
    {
        SCOPED_TRACE("empty job");
        expectUnchanged("Nothing to pick: the job holds no data");
    }
    AddPad(0, 1, slot10, 0, 0);
    AddPad(0, 2, slot10, 10, 0);
    SetAllLayersVisible(0);
    {
        SCOPED_TRACE("every layer hidden");
        expectUnchanged("Nothing to pick: every layer is hidden");
    }
    SetAllLayersVisible(1);
    gVisibilityMask = kShowSelected | kShowUnselected;
    {
        SCOPED_TRACE("no kind shown");
        expectUnchanged("Nothing to pick: no element kind is shown");
    }
}

TEST_F(PickingTest, SelectingAndDeselectingMoveTheElementBetweenBanks) {
    AddPad(0, 1, slot10, 0, 0);
    AddPad(0, 1, slot10, 5000, 0);
    const Point at{4000, 0};
    ASSERT_TRUE(SelectAtPoint(false, &at, true));
    EXPECT_EQ(PadPoints(1, 1), (std::vector<Point>{{5000, 0}}));
    EXPECT_EQ(PadPoints(0, 1), (std::vector<Point>{{0, 0}}));
    EXPECT_EQ(shell.LastStatus(), "One element selected");
    ASSERT_TRUE(SelectAtPoint(true, &at, false));
    EXPECT_EQ(CountNodes(1, 1), 0);
    EXPECT_EQ(CountNodes(0, 1), 2);
    // Nothing left to deselect.
    EXPECT_FALSE(SelectAtPoint(true, &at, false));
    EXPECT_EQ(shell.LastStatus(), "Nothing deselected");
    EXPECT_TRUE(StagingEmpty());
}

TEST_F(PickingTest, GoActiveWalksTheShownElementsAndWrapsWithABeep) {
    AddPad(0, 1, slot10, 100, 0);
    AddPad(0, 1, slot10, 200, 0);
    AddPad(0, 1, slot10, 300, 0);
    // Newest first in a block: the walk meets 300, 200, 100.
    const std::vector<std::pair<int, std::int32_t>> steps = {
        {0, 300}, {1, 200}, {1, 100}, {1, 300}, {2, 100}, {2, 200},
    };
    std::size_t beeps = 0;
    for (const auto& [which, x] : steps) {
        GoActive(which);
        EXPECT_EQ(gCursorPos.x, x) << "after GoActive " << which;
        beeps = shell.Beeps().size();
    }
    // Next past the last and Previous before the first beeped once each.
    EXPECT_EQ(beeps, 2u);
}

TEST_F(PickingTest, APolygonInACopyIsFoundByTheCopysVertices) {
    auto* polygon = new Polygon();
    auto* ring = new Outline();
    OutlineBuilder builder(Point{0, 0});
    for (Point p : {Point{1000, 0}, Point{1000, 1000}, Point{0, 1000}}) builder.AddVertex(p);
    builder.AddVertex(Point{0, 0});
    ASSERT_TRUE(builder.Finish(*ring));
    polygon->AppendOutline(ring);
    ASSERT_TRUE(PushStepRepeatLevel(StepRepeatLevel{3, 1, 100000, 0, 0}));
    AddPolygon(0, 1, polygon);
    ClearStepRepeatStack();
    ElementRegister found;
    ASSERT_TRUE(PickAt(Point{201000 + 10, 1000 + 20}, found));
    EXPECT_EQ(found.kind, kPolygonKind);
    EXPECT_EQ(gFoundOffset, (Point{200000, 0}));
    EXPECT_EQ(gCursorPos, (Point{201000, 1000}));
}

TEST_F(PickingTest, AlignMovesEachOtherLayerOntoTheActivePad) {
    AddPad(0, 1, slot10, 1000, 1000);
    AddPad(0, 2, slot10, 1300, 900);
    AddPad(0, 3, slot10, 800, 1250);
    AddPad(0, 3, slot11, 1000, 1000);  // another aperture: not a reference
    // Outside All mode too: the pick is on the current layer, the moves on the others.
    gAllLayersMode = 0;
    ElementRegister found;
    ASSERT_TRUE(PickAt(Point{1000, 1000}, found));
    AlignLayers();
    EXPECT_EQ(PadPoints(0, 2), (std::vector<Point>{{1000, 1000}}));
    const std::vector<Point> three = PadPoints(0, 3);
    EXPECT_NE(std::find(three.begin(), three.end(), Point{1000, 1000}), three.end());
    EXPECT_NE(std::find(three.begin(), three.end(), Point{1200, 750}), three.end());
    EXPECT_TRUE(CanUndo());
}

}  // namespace
