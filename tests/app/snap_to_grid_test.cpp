// Snap To Grid through its command and tolerance dialog: which end points go
// to their node, what stays selected, what undo brings back, and what an
// interrupted walk keeps.
#include "app/commands/snap_to_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/grid.h"
#include "engine/core/program_options.h"
#include "engine/core/view_state.h"
#include "engine/geometry/arc.h"
#include "engine/job/element_block.h"
#include "engine/job/element_database.h"
#include "engine/job/staging_banks.h"
#include "engine/job/undo.h"
#include "tests/app/edit_fixture.h"

namespace {

using engine::kSelectedBank;
using engine::kUnselectedBank;
using engine::Point;
using engine::Segment;

// The tests place elements in the selected bank, run the command through its scripted tolerance
// dialog, and then look at which bank holds them. An element that moved stays selected, and one
// that did not goes to the unselected bank. After an undo the tests join both banks, so they check
// the geometry without fixing the selection. The grid and the options are globals, which SetUp
// puts in place for each test.
class SnapToGridTest : public testsupport::EditCommandTest {
  protected:
    void SetUp() override {
        EditCommandTest::SetUp();
        slot_ = DefineRound(10, 1000);
        // A displayed fixed grid of 25 mils through the origin.
        engine::gOptions.gGridOptions() = display::kGridDisplayed;
        // Nodes lie at the multiples of 25000 on both axes, at 1000 units to a mil.
        engine::gGridUnits = {25000, 25000};
        engine::gGridOrigin = {0, 0};
        // Called last, once the grid's options, units and origin are all set.
        display::ComputeGridStep();
    }

    // The tolerance dialog answered with the text (mils), then the command.
    bool Snap(const std::string& tolerance) {
        // The answer is queued first because Run opens the dialog. The result says that the
        // command ran, not that something moved: it is true for a pad already on its node too.
        AnswerTexts({{1001, tolerance}});
        return Run(app::kSnapToGridCommand);
    }

    // Looks only at the first node of each arc block, which is enough for tests that put one arc
    // on a layer. The cast relies on the kind check before it. With no arc the test is marked
    // failed and a default record is returned.
    static engine::ArcRecord FirstArc(int bank, int layer) {
        for (engine::ElementBlock* b = engine::gBanks[bank][layer]; b; b = b->next) {
            if (b->kind == engine::kArcKind) return static_cast<engine::ArcNode*>(b->first)->arc;
        }
        ADD_FAILURE() << "no arc";
        return {};
    }

    int slot_ = 0;
};

struct PadCase {
    const char* name;
    const char* tolerance;  // mils
    Point pad;
    Point after;
    bool moved;
};

TEST_F(SnapToGridTest, PadsWithinTheToleranceMoveToTheirNodeAndStaySelectedAlone) {
    // The nearest node to 53001 is 50000, which is 3001 away: too far for 3 mils (3000), but
    // reached with "0", which lifts the limit. In the last case -26000 goes to -25000 and 2000 to
    // 0. A pad already on its node does not count as snapped and loses its selection.
    const PadCase cases[] = {
        {"three mils off", "3", {3000, 0}, {0, 0}, true},
        {"one unit past three mils", "3", {53001, 0}, {53001, 0}, false},
        {"no limit", "0", {53001, 0}, {50000, 0}, true},
        {"on a node", "3", {25000, -50000}, {25000, -50000}, false},
        {"both axes", "5", {-26000, 2000}, {-25000, 0}, true},
    };
    for (const PadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearElements();
        AddPad(kSelectedBank, 1, slot_, c.pad);
        ASSERT_TRUE(Snap(c.tolerance));
        const int bank = c.moved ? kSelectedBank : kUnselectedBank;
        EXPECT_EQ(PadPoints(bank, 1), std::vector<Point>{c.after});
        // 1 - bank is the other bank, which relies on the two banks being numbered 0 and 1.
        EXPECT_TRUE(PadPoints(1 - bank, 1).empty());
        EXPECT_EQ(Shell().LastStatus(), c.moved ? "One element snapped" : "No elements snapped");
    }
}

TEST_F(SnapToGridTest, ThreeMilToleranceOnA25MilGridTakesOnlyThePadWithinIt) {
    AddPad(kSelectedBank, 1, slot_, 3000, 0);
    AddPad(kSelectedBank, 1, slot_, 53001, 0);
    ASSERT_TRUE(Snap("3"));
    EXPECT_EQ(engine::gOptions.gSnapTolerance(), 3000);
    EXPECT_EQ(PadPoints(kSelectedBank, 1), (std::vector<Point>{{0, 0}}));
    EXPECT_EQ(PadPoints(kUnselectedBank, 1), (std::vector<Point>{{53001, 0}}));
    EXPECT_EQ(Shell().LastStatus(), "One element snapped");
    EXPECT_TRUE(Shell().DocumentModified());

    engine::UndoLastStep();
    // Both banks are joined and sorted by x, so neither the bank nor the list order after undo
    // matters here.
    std::vector<Point> all = PadPoints(kUnselectedBank, 1);
    for (const Point& p : PadPoints(kSelectedBank, 1)) all.push_back(p);
    std::sort(all.begin(), all.end(), [](Point a, Point b) { return a.x < b.x; });
    EXPECT_EQ(all, (std::vector<Point>{{3000, 0}, {53001, 0}}));
}

// In the first case (1000, 1000) is about 1414 units from the origin and moves, while 40000 is
// 10000 from its node at 50000 and stays. In the last case both ends go to (0, 0); the trace would
// have no length, so it is removed, yet it still counts as one snapped element.
TEST_F(SnapToGridTest, TracesMoveEachEndOnItsOwnAndGoWhenBothEndsMeet) {
    struct TraceCase {
        const char* name;
        Segment trace;
        std::vector<Segment> selectedAfter;
    } cases[] = {
        {"one end within", {1000, 1000, 40000, 0}, {{0, 0, 40000, 0}}},
        {"both ends within", {1000, 0, 49000, 2000}, {{0, 0, 50000, 0}}},
        {"both ends on one node", {1000, 0, -2000, 1000}, {}},
    };
    for (const TraceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearElements();
        AddTrace(kSelectedBank, 1, slot_, c.trace);
        ASSERT_TRUE(Snap("3"));
        EXPECT_EQ(TraceSegments(kSelectedBank, 1), c.selectedAfter);
        EXPECT_TRUE(TraceSegments(kUnselectedBank, 1).empty());
        EXPECT_EQ(Shell().LastStatus(), "One element snapped");
        // Undo must also bring back the trace that was removed, with its exact end points.
        engine::UndoLastStep();
        std::vector<Segment> back = TraceSegments(kSelectedBank, 1);
        for (const Segment& s : TraceSegments(kUnselectedBank, 1)) back.push_back(s);
        EXPECT_EQ(back, std::vector<Segment>{c.trace});
    }
}

TEST_F(SnapToGridTest, AFullCircleMovesWholeAndAnArcOnNodesStays) {
    engine::ArcRecord circle;
    // The start is about 2236 units from the node at (25000, 0), within 3 mils. The same shift of
    // (-2000, -1000) takes the centre to (0, 0) and leaves the radius alone.
    circle.SetCircle({2000, 1000}, 25000);  // its start lies at (27000, 1000)
    AddArc(kSelectedBank, 1, slot_, circle);
    engine::ArcRecord onNodes;
    onNodes.centre = {0, 0};
    onNodes.start = {-50000, 0};
    onNodes.end = {50000, 0};
    ASSERT_TRUE(onNodes.Fit(false, false));
    // On a layer of its own, so that FirstArc finds each arc separately.
    AddArc(kSelectedBank, 2, slot_, onNodes);

    ASSERT_TRUE(Snap("3"));
    EXPECT_EQ(Shell().LastStatus(), "One element snapped");
    const engine::ArcRecord moved = FirstArc(kSelectedBank, 1);
    EXPECT_EQ(moved.centre, (Point{0, 0}));
    EXPECT_EQ(moved.radius, 25000);
    EXPECT_TRUE(moved.IsFullCircle());
    EXPECT_TRUE(FirstArc(kUnselectedBank, 2).Equals(onNodes));
}

TEST_F(SnapToGridTest, DisabledWithoutTheGridOrWithoutAShownSelection) {
    AddPad(kSelectedBank, 1, slot_, 3000, 0);
    EXPECT_TRUE(Enabled(app::kSnapToGridCommand));
    engine::gOptions.gGridOptions() = 0;
    EXPECT_FALSE(Enabled(app::kSnapToGridCommand));
    // The grid is put back first, so that the hidden selection alone can disable the command
    // below.
    engine::gOptions.gGridOptions() = display::kGridDisplayed;
    engine::gVisibilityMask &= static_cast<uint8_t>(~engine::kShowSelected);
    EXPECT_FALSE(Enabled(app::kSnapToGridCommand));
}

TEST_F(SnapToGridTest, CancellingTheToleranceKeepsItAndMovesNothing) {
    AddPad(kSelectedBank, 1, slot_, 3000, 0);
    AnswerTexts({{1001, "9"}}, ui::IDCANCEL);
    ASSERT_TRUE(Run(app::kSnapToGridCommand));
    // The tolerance in force before the dialog; accepting "9" would have made it 9000.
    EXPECT_EQ(engine::gOptions.gSnapTolerance(), 3000);
    EXPECT_EQ(PadPoints(kSelectedBank, 1), (std::vector<Point>{{3000, 0}}));
    EXPECT_FALSE(Shell().DocumentModified());
}

// Stopped by Esc after the first layer, with undo on and off: what was
// snapped before the stop is kept and selected, nothing is lost.
TEST_F(SnapToGridTest, AnInterruptedSnapKeepsWhatItMovedAndLosesNothing) {
    // A large undo limit and then none: keeping the elements must not depend on undo records.
    for (int undoLimit : {1 << 20, 0}) {
        SCOPED_TRACE(undoLimit);
        ClearElements();
        engine::gOptions.gUndoLimit() = undoLimit;
        AddPad(kSelectedBank, 1, slot_, 3000, 0);
        AddPad(kSelectedBank, 2, slot_, 3000, 0);
        Shell().AbortAfterPolls(1);
        ASSERT_TRUE(Snap("3"));
        // Lifted before the next pass, which must set up its elements without being stopped.
        Shell().NeverAbort();
        EXPECT_EQ(Shell().LastStatus(), "Aborted... One element snapped");
        EXPECT_EQ(PadPoints(kSelectedBank, 1), (std::vector<Point>{{0, 0}}));
        // The second pad may be in either bank, but it must be there exactly once and unmoved; a
        // lost or doubled pad changes the list.
        std::vector<Point> layer2 = PadPoints(kSelectedBank, 2);
        for (const Point& p : PadPoints(kUnselectedBank, 2)) layer2.push_back(p);
        EXPECT_EQ(layer2, (std::vector<Point>{{3000, 0}}));
    }
}

}  // namespace
