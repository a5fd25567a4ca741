// Measuring from an element's edge: the origin moves to the point of the
// active pad's or trace's outline facing the cursor; and the pipeline that
// cuts traces at the grown outlines of pads, through its entry point.
#include "app/tools/pad_edge.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/tools/clip_traces_at_pads.h"
#include "app/tools/measuring.h"
#include "engine/apertures/shape_types.h"
#include "engine/paths/trace_records.h"
#include "tests/engine/job/apply_fixture.h"

namespace {

using namespace engine;

// Snap is the way in for the edge tests: it makes an element the active one, has the edge model
// brought up to date and reads back where the origin went. Both modules are reset in SetUp, so a
// test does not start with the state of the one before.
class PadEdgeTest : public applytest::JobTest {
  protected:
    void SetUp() override {
        JobTest::SetUp();
        app::ResetPadEdgeState();
        app::ResetClipTracesState();
        // Or-ed in, so the other tool options stay as the base fixture left them.
        gOptions.gToolOptions() |= app::kMeasureFromEdgeBit;
    }
    void TearDown() override {
        app::ResetClipTracesState();
        FreeTraceRecords();
        JobTest::TearDown();
    }
    // The origin for the cursor with the element active.
    static Point Snap(const ElementRegister& element, const Point& cursor) {
        gActiveElement = element;
        // The call takes no argument, so the element reaches the model through gActiveElement and
        // has to be stored there first.
        app::UpdatePadEdgeModel();
        // The segment runs from a provisional origin at (0, 0) to the cursor. SnapToActiveEdge
        // changes it in place, and its start is the result.
        Segment io{0, 0, cursor.x, cursor.y};
        app::SnapToActiveEdge(io);
        return io.Start();
    }
    static ElementRegister Pad(int slot, const Point& at) {
        ElementRegister e;
        e.kind = kPadKind;
        e.aperture = static_cast<uint32_t>(slot);
        e.segment.SetToPoint(at);
        e.layer = 1;
        return e;
    }
    static ElementRegister Trace(int slot, const Segment& s) {
        ElementRegister e;
        e.kind = kTraceKind;
        e.aperture = static_cast<uint32_t>(slot);
        e.segment = s;
        e.layer = 1;
        return e;
    }
};

TEST_F(PadEdgeTest, TheOriginLiesOnTheOutlineFacingTheCursor) {
    // The size is the diameter, so the outline lies 10000 from the centre. A cursor at (3000,
    // 4000) is 5000 away, and doubling the vector gives (6000, 8000), which shows that a cursor
    // inside the pad is pushed outwards.
    const int round = DefineRound(20, 20000);
    // The half sizes are 10000 and 5000. From (8000, 1000) the right side is 2000 away and the
    // upper one 4000, so x moves to 10000. From (1000, 4000) the distances are 9000 and 1000, so y
    // moves to 5000.
    const int rect = DefineShape(21, kRectangleShape, 20000, 10000);
    // The round ends have radius 5000, which leaves a straight part from x -10000 to 10000. A
    // cursor at x 5000 is above it and keeps its x; one at (30000, 0) meets the tip at 15000.
    const int obround = DefineShape(22, kObroundShape, 30000, 10000);
    // A target gives no edge to move to, so the expected origin is the pad's own centre.
    const int target = DefineShape(23, kTargetShape, 20000, 0);
    // A trace's edge lies half the pen, 5000, from its centre line, and its ends are round.
    const int pen = DefineRound(24, 10000);
    struct Case {
        const char* what;
        ElementRegister element;
        Point cursor;
        Point origin;
    };
    // The oblique trace has direction (0.6, 0.8). For the cursor (-10000, 20000) the nearest point
    // of the centre line is (6000, 8000), and 5000 along the normal (-0.8, 0.6) leads to (2000,
    // 11000). From (22000, 4000) that point is (9840, 13120), and the opposite normal leads to
    // (13840, 10120).
    const std::vector<Case> cases = {
        {"round, outside", Pad(round, {0, 0}), {30000, 0}, {10000, 0}},
        {"round, inside", Pad(round, {0, 0}), {3000, 4000}, {6000, 8000}},
        {"round, diagonal", Pad(round, {0, 0}), {-30000, -40000}, {-6000, -8000}},
        {"round, on the centre", Pad(round, {0, 0}), {0, 0}, {0, 0}},
        {"rectangle, diagonally outside", Pad(rect, {0, 0}), {30000, 20000}, {10000, 5000}},
        {"rectangle, beside", Pad(rect, {0, 0}), {30000, 1000}, {10000, 1000}},
        {"rectangle, inside near a short side", Pad(rect, {0, 0}), {8000, 1000}, {10000, 1000}},
        {"rectangle, inside near a long side", Pad(rect, {0, 0}), {1000, 4000}, {1000, 5000}},
        {"obround, over the straight part", Pad(obround, {0, 0}), {5000, 20000}, {5000, 5000}},
        {"obround, past it", Pad(obround, {0, 0}), {30000, 0}, {15000, 0}},
        {"target", Pad(target, {7000, 9000}), {30000, 0}, {7000, 9000}},
        {"horizontal trace", Trace(pen, {0, 0, 40000, 0}), {10000, 30000}, {10000, 5000}},
        {"horizontal trace, past its end", Trace(pen, {0, 0, 40000, 0}), {60000, 0}, {45000, 0}},
        {"oblique trace, beside", Trace(pen, {0, 0, 30000, 40000}), {-10000, 20000}, {2000, 11000}},
        {"oblique trace, the other side",
         Trace(pen, {0, 0, 30000, 40000}),
         {22000, 4000},
         {13840, 10120}},
        {"oblique trace, past its start",
         Trace(pen, {0, 0, 30000, 40000}),
         {-30000, -40000},
         {-3000, -4000}},
    };
    for (const Case& c : cases) EXPECT_EQ(Snap(c.element, c.cursor), c.origin) << c.what;
}

TEST_F(PadEdgeTest, FarCoordinatesDoNotOverflow) {
    // The difference of 1800000000 still fits a signed 32-bit integer, but its square needs a
    // wider type. The radius of 10000 then takes the origin from -900000000 to -899990000.
    const int round = DefineRound(20, 20000);
    // The squares of these differences pass 32 bits many times over.
    EXPECT_EQ(Snap(Pad(round, {-900000000, 0}), {900000000, 0}), (Point{-899990000, 0}));
    EXPECT_EQ(Snap(Pad(round, {0, 900000000}), {0, -900000000}), (Point{0, 899990000}));
}

// The members are public because the case table below reaches padSlot through a ClipTracesTest
// reference, which C++ does not allow a derived test for a protected member.
class ClipTracesTest : public PadEdgeTest {
  public:
    // Pads of D20 (round 20000) on layer 1, the pads' model set as a command would.
    void AddPads(std::initializer_list<Point> points) {
        padSlot = DefineRound(20, 20000);
        for (const Point& p : points) AddPad(kUnselectedBank, 1, padSlot, p);
        gPadEdgeSlot = padSlot;
        // ASSERT_TRUE in a void helper leaves just the helper, so after a failure here the calling
        // test still goes on.
        ASSERT_TRUE(CollectPadsOfSlot(true));
        // This has to come before the classification, whose arguments read gApertureHalfSize.
        SetApertureHalfSize(padSlot);
        app::ClassifyPadEdgeShape(kRoundShape, false, gApertureHalfSize.x, gApertureHalfSize.y);
    }
    // A negative argument gives layer 1 and any other gives -1, so a loop that starts below zero
    // and feeds each result back visits layer 1 and then ends.
    static int OnlyLayerOne(int layer) { return layer < 0 ? 1 : -1; }
    static bool WalkLayer(int layer, const ElementCallbacks& callbacks, ApplyBlockFilter filter) {
        gApplyFirstLayer = gApplyLastLayer = layer;
        gApplyBlockFilter = filter;
        return ApplyToBank(false, callbacks, kUnselectedBank, kUnselectedBank, nullptr);
    }
    // Every clipped trace replaced by its stretches outside the pads.
    static void Rebuild() {
        ElementCallbacks callbacks;
        callbacks.byKind[kTraceKind] = [] {
            return app::RebuildClippedTrace([] { return InsertCurrentElementStaged(); })
                       ? ApplyAction::Delete
                       : ApplyAction::Keep;
        };
        gApplyFirstLayer = gApplyLastLayer = 1;
        ASSERT_TRUE(ApplyToBank(false, callbacks, kUnselectedBank, kUnselectedBank, nullptr));
        MergeStagingBanks(false);
    }
    std::vector<Segment> Traces() const {
        std::vector<Segment> all = TraceSegments(kUnselectedBank, 1);
        // Sorting makes the result independent of the order in which pieces are inserted and
        // merged; expected lists must follow CompareSegments too.
        std::sort(all.begin(), all.end(),
                  [](const Segment& a, const Segment& b) { return CompareSegments(a, b) < 0; });
        return all;
    }
    int padSlot = 0;
};

TEST_F(ClipTracesTest, TracesKeepOnlyTheirStretchesOutsideTheGrownPads) {
    const int pen = DefineRound(25, 10000);  // grows the pads' radius of 10000 by 5000
    AddPads({{0, 0}, {50000, 0}, {100000, 0}});
    AddTrace(kUnselectedBank, 1, pen, Segment{0, 0, 100000, 0});  // pad to pad through one
    AddTrace(kUnselectedBank, 1, pen, Segment{50000, -50000, 50000, 50000});  // across one
    AddTrace(kUnselectedBank, 1, pen, Segment{0, 200000, 100000, 200000});    // far from all
    AddTrace(kUnselectedBank, 1, pen, Segment{0, 0, 1000, 1000});             // inside one
    ASSERT_TRUE(app::ClipTracesAtPads(OnlyLayerOne, true, WalkLayer));
    // The trace through the pads, the one across and the one inside count as clipped; the one
    // 200000 away does not.
    EXPECT_EQ(app::gClippedTraceCount, 3u);
    Rebuild();
    // The grown radius is 15000, so the long trace keeps 15000 to 35000 and 65000 to 85000, and
    // the vertical one loses -15000 to 15000. The trace inside a pad leaves nothing behind.
    EXPECT_EQ(Traces(), (std::vector<Segment>{{0, 200000, 100000, 200000},
                                              {15000, 0, 35000, 0},
                                              {50000, -50000, 50000, -15000},
                                              {50000, 15000, 50000, 50000},
                                              {65000, 0, 85000, 0}}));
    EXPECT_EQ(app::gReinsertedPieceCount, 4u);
}

TEST_F(ClipTracesTest, ArcsRectangularPensAndUnmappedCodesEndTheWalk) {
    struct Case {
        const char* what;
        // A plain function pointer takes lambdas without captures, so the fixture is handed in as
        // a parameter.
        void (*add)(ClipTracesTest& t);
        const char* error;
    };
    const Case cases[] = {
        {"an arc",
         [](ClipTracesTest& t) {
             ArcRecord arc;
             arc.SetCircle(Point{200000, 0}, 10000);
             t.AddArc(kUnselectedBank, 1, t.padSlot, arc);
         },
         "Error 81: Arcs found (not supported for this operation)"},
        {"a rectangular pen",
         [](ClipTracesTest& t) {
             t.AddTrace(kUnselectedBank, 1, DefineShape(30, kRectangleShape, 8000, 4000),
                        Segment{0, 0, 90000, 0});
         },
         "Error 80: Traces drawn with rectangular aperture"},
        {"an unmapped D code",
         [](ClipTracesTest& t) {
             t.AddTrace(kUnselectedBank, 1, DefineShape(31, kUndefinedShape, 10000),
                        Segment{0, 0, 90000, 0});
         },
         "Error 50: D31 is unmapped"},
    };
    for (const Case& c : cases) {
        // Each case starts afresh and defines its pads again, and the cleared record ensures that
        // the error box read below belongs to this case.
        ResetModules();
        shell.ClearRecord();
        AddPads({{0, 0}});
        c.add(*this);
        EXPECT_FALSE(app::ClipTracesAtPads(OnlyLayerOne, true, WalkLayer)) << c.what;
        EXPECT_EQ(shell.LastErrorBox(), c.error) << c.what;
        // A refused run must leave no pieces that a later rebuild could insert.
        EXPECT_TRUE(app::gTracePieces.empty()) << c.what;
    }
}

}  // namespace
