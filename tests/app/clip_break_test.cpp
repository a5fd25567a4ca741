// Break Traces and Break Traces And Replace run by the tools' hook on the
// frame band: the pieces, which of them end up selected, and what stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/tools/rubber_band.h"
#include "app/tools/tool_command_hooks.h"
#include "engine/geometry/arc.h"
#include "engine/job/undo.h"
#include "tests/app/geometry_fixture.h"

namespace {

using engine::Point;
using engine::Segment;

// Clips traces, pads and arcs to a fixed band and reads both banks afterwards. Breaking cuts at
// the rectangle grown by half the aperture and selects what lies inside; deleting cuts at the
// shrunk rectangle and removes the inside. Every clip runs in its own undo step, so one
// UndoLastStep takes it back whole and a test can run both modes on the same elements.
class ClipBreakTest : public testsupport::GeometryTest {
  protected:
    void SetUp() override {
        GeometryTest::SetUp();
        round = DefineRound(10, 1000);
        // The band is dragged from the upper right to the lower left, so its corners must be put
        // in order: x 3000 to 7000, y -2000 to 2000.
        app::gRubberBand.start = Point{7000, 2000};
        app::gRubberBand.end = Point{3000, -2000};
    }
    // The pieces' order in a bank is not fixed, so both sides are compared in CompareSegments
    // order.
    static std::vector<Segment> Sorted(std::vector<Segment> s) {
        std::sort(s.begin(), s.end(), [](const Segment& a, const Segment& b) {
            return engine::CompareSegments(a, b) < 0;
        });
        return s;
    }
    // The tool's click: the clip in its own undo step.
    static bool Clip(bool deleteInside) {
        engine::BracketUndoStep(true);
        // The result is held back until the step is closed; returning here would leave the bracket
        // open.
        const bool changed = app::ClipSelectionToToolRectangleHook(deleteInside);
        engine::BracketUndoStep(false);
        return changed;
    }
    int round = 0;
};

TEST_F(ClipBreakTest, TracesAreCutHalfAnApertureOutsideOrInsideTheRectangle) {
    struct Case {
        bool deleteInside;
        std::vector<Segment> unselected;
        std::vector<Segment> selected;
    };
    // The aperture is 1000 across, so half is 500. Breaking cuts at 3000 - 500 = 2500 and 7000 +
    // 500 = 7500, deleting at 3000 + 500 = 3500 and 7000 - 500 = 6500.
    const Case cases[] = {
        {false, {{0, 0, 2500, 0}, {7500, 0, 10000, 0}}, {{2500, 0, 7500, 0}}},
        {true, {{0, 0, 3500, 0}, {6500, 0, 10000, 0}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleteInside);
        engine::ClearDatabase();
        // The aperture is defined again because the trace needs a slot in the cleared database.
        round = DefineRound(10, 1000);
        AddTrace(engine::kUnselectedBank, 1, round, Segment{0, 0, 10000, 0});
        EXPECT_TRUE(Clip(c.deleteInside));
        EXPECT_EQ(Sorted(TraceSegments(engine::kUnselectedBank, 1)), c.unselected);
        EXPECT_EQ(Sorted(TraceSegments(engine::kSelectedBank, 1)), c.selected);
        engine::UndoLastStep();
        // Undo may bring the trace back in either bank, so both are collected. Exactly one whole
        // trace must remain, with no piece beside it.
        std::vector<Segment> all = TraceSegments(engine::kUnselectedBank, 1);
        for (const Segment& s : TraceSegments(engine::kSelectedBank, 1)) all.push_back(s);
        EXPECT_EQ(all, (std::vector<Segment>{{0, 0, 10000, 0}}));
    }
}

TEST_F(ClipBreakTest, PadsNearTheEdgeAreSelectedWhenBreakingAndKeptWhenDeleting) {
    AddPad(engine::kUnselectedBank, 1, round, 7300, 0);  // within half an aperture outside
    AddPad(engine::kUnselectedBank, 1, round, 5000, 0);  // inside
    AddPad(engine::kUnselectedBank, 1, round, 9000, 0);  // far outside
    EXPECT_TRUE(Clip(false));
    // Breaking reaches to 7500, so the pads at 7300 and 5000 are taken and 9000 is not. Deleting
    // reaches only to 6500, which is why 7300 survives below.
    EXPECT_EQ(PadPoints(engine::kSelectedBank, 1).size(), 2u);
    engine::UndoLastStep();
    // The restored pads may still be selected; the second pass has to start from the unselected
    // bank.
    SelectNone();
    EXPECT_TRUE(Clip(true));
    std::vector<Point> kept = PadPoints(engine::kUnselectedBank, 1);
    std::sort(kept.begin(), kept.end(),
              [](const Point& a, const Point& b) { return engine::ComparePoints(a, b) < 0; });
    EXPECT_EQ(kept, (std::vector<Point>{{7300, 0}, {9000, 0}}));
}

TEST_F(ClipBreakTest, AnArcIsCutIntoPiecesOfItsCircle) {
    // A full circle of radius 3000 about the rectangle's centre (5000, 0)
    // crosses each edge of the grown rectangle (2500, -2500)-(7500, 2500)
    // twice: its four diagonal pieces lie inside, the four others outside.
    engine::ArcRecord circle;
    circle.SetCircle(Point{5000, 0}, 3000);
    AddArc(engine::kUnselectedBank, 1, round, circle);
    EXPECT_TRUE(Clip(false));
    const int selected = CountNodes(engine::kSelectedBank, 1, engine::kArcKind);
    const int unselected = CountNodes(engine::kUnselectedBank, 1, engine::kArcKind);
    // An edge 2500 from the centre meets the circle about 1658 to either side of its middle. That
    // makes eight cuts, and eight cuts in a closed circle leave eight arcs.
    EXPECT_EQ(selected, 4);
    EXPECT_EQ(unselected, 4);
    // Every piece keeps the circle.
    for (int bank : {engine::kUnselectedBank, engine::kSelectedBank}) {
        for (const engine::ElementBlock* b = engine::gBanks[bank][1]; b; b = b->next) {
            for (auto* n = b->First<engine::ArcNode>(); n; n = n->next) {
                EXPECT_EQ(n->arc.centre, (Point{5000, 0}));
                EXPECT_EQ(n->arc.radius, 3000);
            }
        }
    }
}

TEST_F(ClipBreakTest, PolygonsAndAnEmptyBandAreLeftAlone) {
    // Outline coordinates are stored as unsigned words, so a negative one is passed as its 32-bit
    // pattern.
    const uint32_t below = static_cast<uint32_t>(-500);
    const uint32_t words[] = {4000, below, 6000, below, 6000, 500, 4000, 500};
    auto* polygon = new engine::Polygon();
    polygon->first = new engine::Outline();
    // Eight words are four x/y corners of a box from (4000, -500) to (6000, 500), wholly inside
    // the band. The bounds are updated only after the points are in.
    polygon->first->SetWords(words, 8, 4);
    polygon->first->UpdateBounds();
    AddPolygon(engine::kUnselectedBank, 1, polygon);
    EXPECT_FALSE(Clip(false));
    EXPECT_EQ(CountNodes(engine::kUnselectedBank, 1, engine::kPolygonKind), 1);

    AddTrace(engine::kUnselectedBank, 2, round, Segment{0, 0, 10000, 0});
    // Both corners fall on one point of the trace, so it is the band's missing size, not its
    // place, that leaves the trace whole.
    app::gRubberBand.start = Point{5000, 0};
    app::gRubberBand.end = Point{5000, 0};
    EXPECT_FALSE(Clip(true));
    EXPECT_EQ(TraceSegments(engine::kUnselectedBank, 2), (std::vector<Segment>{{0, 0, 10000, 0}}));
}

}  // namespace
