// F To Polygons, Polygons To F and Swell on the selection.
#include "engine/core/hook.h"
#include "engine/core/view_state.h"
#include "tests/engine/fill/fill_fixture.h"

namespace filltest {
namespace {

// Holds the helpers for building polygons directly in a bank and for looking at what a conversion
// left there. Tests put traces or polygons into the selected bank, run ConvertSelectionPolygons
// with one command, then check the bank, the status pane or both.
class FTracesTest : public FillTest {
  protected:
    void SetUp() override {
        FillTest::SetUp();
        // The last argument sets the outline kind: 0 here for a plain outline, 1 and 2 in the test
        // that mixes POEX boundaries and POIN holes.
        outline = DefineOutline(20, 1, 0);
    }

    static Outline MakeOutline(const std::vector<Point>& points) {
        OutlineBuilder builder(points.front());
        // Runs one step past the last index so that the modulo adds the first point again and
        // closes the ring: three points add vertices 1, 2 and 0.
        for (std::size_t i = 1; i <= points.size(); ++i)
            builder.AddVertex(points[i % points.size()]);
        Outline o;
        // An EXPECT, since the fatal ASSERT forms can only be used in functions that return void.
        EXPECT_TRUE(builder.Finish(o));
        return o;
    }
    // The first ring is the boundary and the others are appended as holes. The bank is chosen
    // through the global gInsertionBank, which stays changed after the call, and the block must be
    // selected before the node is added to it.
    static void AddPolygon(int bank, int layer, const std::vector<std::vector<Point>>& rings) {
        auto* polygon = new Polygon(MakeOutline(rings.front()));
        for (std::size_t i = 1; i < rings.size(); ++i)
            polygon->AppendOutline(new Outline(MakeOutline(rings[i])));
        gInsertionBank = static_cast<int8_t>(bank);
        ASSERT_GT(SelectInsertionBlock(layer, kPolygonKind, kPolygonApertureSlot), 0u);
        ASSERT_TRUE(AddPolygonNode(polygon));
    }
    // Follows the linked outlines, so the counts come in list order with the boundary first.
    static std::vector<uint32_t> OutlineVertexCounts(const Polygon& p) {
        std::vector<uint32_t> counts;
        for (const Outline* o = p.first; o != nullptr; o = o->next)
            counts.push_back(o->VertexCount());
        return counts;
    }
    // Needed before polygons are turned into traces, which are drawn with this aperture. Tests of
    // that command call it first, also where they expect no result.
    static void PrepareFTraceApertures() {
        ASSERT_TRUE(EnsurePolygonOutlineAperture(gOptions.gNewElementDCode(), 1, -1));
    }
    std::string Status() const { return shell.StatusPane(); }

    int outline = 0;
};

TEST_F(FTracesTest, AGapOfOneHundredUnitsIsOpenAtToleranceZeroAndClosedAtTwoHundred) {
    // The last side stops at (0, 100), 100 units short of the start of the first.
    const std::vector<Segment> sides{
        {0, 0, 50000, 0}, {50000, 0, 50000, 50000}, {50000, 50000, 0, 50000}, {0, 50000, 0, 100}};
    for (const Segment& s : sides) AddTrace(kSelectedBank, 1, outline, s);
    // A place outside the drawing, so the check below fails if the hook is never called.
    Point seen{-1, -1};
    engine::ScopedHook go(GoToCoordinatesHook, [&](const Point& p) { seen = p; });

    gPolygonTolerance = 0;
    ConvertSelectionPolygons(kFTracesToPolygons);
    const std::string prefix = "0 traces converted to 0 polygons. Open polygon found at ";
    ASSERT_EQ(Status().substr(0, prefix.size()), prefix);
    // Either end of the gap is a fair answer, as it depends on where the search starts; the status
    // text must then name the same point the view was sent to.
    EXPECT_TRUE(seen == (Point{0, 0}) || seen == (Point{0, 100})) << seen.x << "," << seen.y;
    EXPECT_EQ(Status(), prefix + FormatPointXY(seen));
    // A failed search must leave the traces where they were, and the second run below depends on
    // that.
    EXPECT_EQ(CountNodes(kSelectedBank, 1, kTraceKind), 4);
    EXPECT_TRUE(Polygons(kSelectedBank, 1).empty());
    ASSERT_FALSE(shell.Beeps().empty());
    EXPECT_EQ(shell.Beeps().back(), BeepKind::Exclamation);

    // Now wider than the gap of 100, so the two loose ends count as joined.
    gPolygonTolerance = 200;
    ConvertSelectionPolygons(kFTracesToPolygons);
    EXPECT_EQ(Status(), "4 traces converted to 1 polygons");
    EXPECT_EQ(CountNodes(kSelectedBank, 1, kTraceKind), 0);
    const auto polygons = Polygons(kSelectedBank, 1);
    ASSERT_EQ(polygons.size(), 1u);
    // The gap is bridged by a straight edge along the last side.
    EXPECT_EQ(OutlineVertexCounts(*polygons[0]), (std::vector<uint32_t>{5}));
    // The fifth vertex is (0, 100), which lies on the left edge of the square, so the area is
    // exactly that of the four corners.
    EXPECT_DOUBLE_EQ(PolygonArea(*polygons[0]), 50000.0 * 50000.0);
}

TEST_F(FTracesTest, ACentredHoleStaysAHole) {
    // Both boxes straddle the centre of the tree's root cell.
    AddRing(kSelectedBank, 1, outline, Square(0, 0, 100000, 100000));
    // The order matters for the checks below: the outer box has to come out as the first outline
    // and this one as its hole, whatever order the search meets them in.
    AddRing(kSelectedBank, 1, outline, Square(30000, 30000, 70000, 70000));
    ConvertSelectionPolygons(kFTracesToPolygons);
    EXPECT_EQ(Status(), "8 traces converted to 1 polygons");
    const auto polygons = Polygons(kSelectedBank, 1);
    ASSERT_EQ(polygons.size(), 1u);
    ASSERT_EQ(polygons[0]->OutlineCount(), 2u);
    EXPECT_EQ(polygons[0]->first->box, (Segment{0, 0, 100000, 100000}));
    EXPECT_EQ(polygons[0]->first->next->box, (Segment{30000, 30000, 70000, 70000}));
}

TEST_F(FTracesTest, AnIslandInAHoleBecomesAPolygonOfItsOwn) {
    AddRing(kSelectedBank, 1, outline, Square(0, 0, 100000, 100000));
    AddRing(kSelectedBank, 1, outline, Square(20000, 20000, 80000, 80000));
    AddRing(kSelectedBank, 1, outline, Square(40000, 40000, 60000, 60000));
    ConvertSelectionPolygons(kFTracesToPolygons);
    EXPECT_EQ(Status(), "12 traces converted to 2 polygons");
    // The outer ring less its hole leaves 1e10 - 3.6e9 = 6.4e9, and the island adds 4e8 for a
    // total of 6.8e9. An island taken for a second hole, or lost, would give a smaller sum.
    const double area = TotalPolygonArea(kSelectedBank, 1);
    EXPECT_DOUBLE_EQ(area, 1e10 - 36e8 + 4e8);
}

TEST_F(FTracesTest, ToPolygonsAndBackKeepsTheArea) {
    struct Case {
        const char* name;
        std::vector<std::vector<Point>> rings;
    };
    const std::vector<Case> cases{
        {"triangle", {{{0, 0}, {90000, 0}, {30000, 60000}}}},
        {"square with hole", {Square(0, 0, 100000, 100000), Square(30000, 30000, 70000, 70000)}},
        {"two holes",
         {Square(0, 0, 100000, 60000), Square(10000, 10000, 40000, 50000),
          Square(60000, 10000, 90000, 50000)}},
    };
    PrepareFTraceApertures();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the polygon left by the previous case must go before its
        // area can be added to this one.
        FreeBank(kSelectedBank);
        AddPolygon(kSelectedBank, 1, c.rings);
        const double area = TotalPolygonArea(kSelectedBank, 1);
        ASSERT_GT(area, 0);

        ConvertSelectionPolygons(kPolygonsToFTraces);
        EXPECT_TRUE(Polygons(kSelectedBank, 1).empty());
        // The number is read from the bank rather than fixed, so the test only demands that the
        // status text agrees with what was really drawn.
        const int traces = CountNodes(kSelectedBank, 1, kTraceKind);
        EXPECT_GT(traces, 0);
        EXPECT_EQ(Status(), FormatText("1 polygons converted to %d traces", traces));

        ConvertSelectionPolygons(kFTracesToPolygons);
        EXPECT_EQ(CountNodes(kSelectedBank, 1, kTraceKind), 0);
        const auto polygons = Polygons(kSelectedBank, 1);
        ASSERT_EQ(polygons.size(), 1u);
        // Equal area alone could hide a changed structure; the number of rings shows that each
        // hole came back as a hole of the same polygon.
        EXPECT_EQ(polygons[0]->OutlineCount(), c.rings.size());
        EXPECT_DOUBLE_EQ(TotalPolygonArea(kSelectedBank, 1), area);
    }
}

TEST_F(FTracesTest, PoinOutlinesAreOnlyHolesAndPoexOnlyBoundaries) {
    const int poex = DefineOutline(21, 1, 1);
    const int poin = DefineOutline(22, 1, 2);
    AddRing(kSelectedBank, 1, poex, Square(0, 0, 100000, 100000));
    AddRing(kSelectedBank, 1, poin, Square(30000, 30000, 70000, 70000));
    AddRing(kSelectedBank, 1, poin, Square(200000, 0, 230000, 30000));    // inside no boundary
    AddRing(kSelectedBank, 1, poex, Square(40000, 40000, 60000, 60000));  // POEX inside the hole
    ConvertSelectionPolygons(kFTracesToPolygons);
    // All four rings of four traces count as converted. The first boundary takes the hole at
    // 30000, the POEX ring inside that hole becomes a polygon of its own, and the POIN ring at
    // 200000 yields none because no boundary surrounds it.
    EXPECT_EQ(Status(), "16 traces converted to 2 polygons");
    EXPECT_EQ(CountNodes(kSelectedBank, 1, kTraceKind),
              0);  // the lone POIN outline's traces go too
    std::vector<uint32_t> outlines;
    for (const Polygon* p : Polygons(kSelectedBank, 1)) outlines.push_back(p->OutlineCount());
    // Sorted because the order of the polygons in the bank is not part of the rule: one has a
    // single outline, the other a boundary and a hole.
    std::sort(outlines.begin(), outlines.end());
    EXPECT_EQ(outlines, (std::vector<uint32_t>{1, 2}));
}

TEST_F(FTracesTest, AFullCircleBecomesACircularPolygon) {
    ArcRecord circle;
    circle.SetCircle(Point{50000, 50000}, 20000);
    AddArc(kSelectedBank, 1, outline, circle);
    AddTrace(kSelectedBank, 1, outline, Segment{0, 0, 1000, 0});  // an open piece beside it
    ConvertSelectionPolygons(kFTracesToPolygons);
    const auto polygons = Polygons(kSelectedBank, 1);
    ASSERT_EQ(polygons.size(), 1u);
    // A single arc record closes on itself and becomes four vertices joined by arcs. Straight
    // edges between four points would enclose only 2 * r * r = 8e8, far from the 1.257e9 checked
    // below.
    EXPECT_EQ(polygons[0]->first->VertexCount(), 4u);
    EXPECT_NE(polygons[0]->first->flags & kOutlineHasArcs, 0u);
    EXPECT_NEAR(PolygonArea(*polygons[0]), 3.141592653589793 * 20000.0 * 20000.0, 1e3);
    EXPECT_EQ(CountNodes(kSelectedBank, 1, kArcKind), 0);
    // The loose trace stays: an open piece neither joins the circle nor prevents its conversion.
    EXPECT_EQ(CountNodes(kSelectedBank, 1, kTraceKind), 1);
}

TEST_F(FTracesTest, ATraceDrawnTwiceIsNoPolygon) {
    AddTrace(kSelectedBank, 1, outline, Segment{0, 0, 50000, 0});
    // Runs back over the first trace, so the chain does return to its start but encloses nothing.
    // Such a pair has to be left in place, not turned into a polygon without area.
    AddTrace(kSelectedBank, 1, outline, Segment{50000, 0, 0, 0});
    ConvertSelectionPolygons(kFTracesToPolygons);
    // Only the first 33 characters, the length of this sentence, are compared, because the place
    // of an open end may follow.
    EXPECT_EQ(Status().substr(0, 33), "0 traces converted to 0 polygons.");
    EXPECT_EQ(CountNodes(kSelectedBank, 1, kTraceKind), 2);
}

TEST_F(FTracesTest, UndoBringsTheTracesBack) {
    AddRing(kSelectedBank, 1, outline, Square(0, 0, 40000, 40000));
    ConvertSelectionPolygons(kFTracesToPolygons);
    ASSERT_EQ(Polygons(kSelectedBank, 1).size(), 1u);
    UndoLastStep();
    EXPECT_TRUE(Polygons(kSelectedBank, 1).empty());
    // Undo may return the traces to either bank, so the sum is checked: all four must be back,
    // none lost or doubled.
    EXPECT_EQ(CountNodes(kSelectedBank, 1, kTraceKind) + CountNodes(kUnselectedBank, 1, kTraceKind),
              4);
}

TEST_F(FTracesTest, APolygonWhoseHoleApertureCannotBeMadeStaysWholeAndAlone) {
    PrepareFTraceApertures();
    AddPolygon(kSelectedBank, 1,
               {Square(0, 0, 100000, 100000), Square(30000, 30000, 70000, 70000)});
    // A full table: no D code is left for the POIN aperture.
    ApertureShape round;
    round.SetRound(1000);
    // Starts at 10 and skips codes already defined, until the table has no room. The boundary
    // aperture was prepared before this, so only the one for the hole cannot be made.
    for (int dcode = 10; HasRoomForDCode() && dcode < 10000; ++dcode) {
        if (FindDCode(dcode) == nullptr) {
            ASSERT_TRUE(DefineDCodeShape(dcode, round));
        }
    }
    ConvertSelectionPolygons(kPolygonsToFTraces);
    EXPECT_EQ(Polygons(kSelectedBank, 1).size(), 1u);
    EXPECT_EQ(CountNodes(kSelectedBank, 1, kTraceKind), 0);
    EXPECT_EQ(CountNodes(kSelectedBank, 1, kArcKind), 0);
    // Nothing may wait in the staging bank either: traces already made for the boundary would
    // otherwise turn up later beside the polygon that was kept.
    EXPECT_EQ(gHighestLayer[kSelectedStagingBank], 0);
    EXPECT_EQ(Status(), "No polygons in selection");
}

TEST_F(FTracesTest, SwellGrowsAndShrinks) {
    struct Case {
        int32_t amount;
        double side;
    };
    // The amount moves every edge, so a side changes by twice as much: 100000 + 2 * 500 = 101000,
    // and with -500 it is 99000.
    for (const Case& c : {Case{500, 101000.0}, Case{-500, 99000.0}}) {
        FreeBank(kSelectedBank);
        AddPolygon(kSelectedBank, 1, {Square(0, 0, 100000, 100000)});
        gSwellAmount = c.amount;
        ConvertSelectionPolygons(kSwellPolygons);
        EXPECT_EQ(Status(), "1 polygons swelled");
        ASSERT_EQ(Polygons(kSelectedBank, 1).size(), 1u);
        EXPECT_DOUBLE_EQ(TotalPolygonArea(kSelectedBank, 1), c.side * c.side) << c.amount;
    }
}

TEST_F(FTracesTest, SwellOfAHoleShrinksTheHole) {
    AddPolygon(kSelectedBank, 1,
               {Square(0, 0, 100000, 100000), Square(30000, 30000, 70000, 70000)});
    gSwellAmount = 1000;
    ConvertSelectionPolygons(kSwellPolygons);
    // Swelling adds copper on both rings, so the boundary grows to 102000 while the hole, 40000
    // wide, closes in by 1000 on each side to 38000.
    EXPECT_DOUBLE_EQ(TotalPolygonArea(kSelectedBank, 1), 102000.0 * 102000.0 - 38000.0 * 38000.0);
}

TEST_F(FTracesTest, NothingToDoGivesTheCommandsOwnTexts) {
    // An amount of zero ends the command before any polygon is touched, and the status says so
    // instead of reporting a count.
    gSwellAmount = 0;
    AddPolygon(kSelectedBank, 1, {Square(0, 0, 100000, 100000)});
    ConvertSelectionPolygons(kSwellPolygons);
    EXPECT_EQ(Status(), "Swell = 0");
    EXPECT_DOUBLE_EQ(TotalPolygonArea(kSelectedBank, 1), 1e10);
    FreeBank(kSelectedBank);
    PrepareFTraceApertures();
    ConvertSelectionPolygons(kPolygonsToFTraces);
    EXPECT_EQ(Status(), "No polygons in selection");
    AddTrace(kSelectedBank, 1, outline, Segment{0, 0, 50000, 0});
    ConvertSelectionPolygons(kFTracesToPolygons);
    EXPECT_EQ(Status().substr(0, 33), "0 traces converted to 0 polygons.");
}

TEST_F(FTracesTest, ASwellThatFailsDeletesThePolygonAndSaysSo) {
    // A boundary of zero width has no sense to swell by.
    AddPolygon(kSelectedBank, 1, {{{0, 0}, {1000, 0}, {500, 0}}});
    gSwellAmount = -200;
    ConvertSelectionPolygons(kSwellPolygons);
    // The deleted polygon is still counted as swelled, so both numbers are 1 for the single
    // polygon in the bank.
    EXPECT_EQ(Status(), "1 polygons swelled; 1 deleted");
    EXPECT_TRUE(Polygons(kSelectedBank, 1).empty());
    // The deletion belongs to the undo step, so the polygon comes back, in whichever bank undo
    // puts it.
    UndoLastStep();
    EXPECT_EQ(Polygons(kSelectedBank, 1).size() + Polygons(kUnselectedBank, 1).size(), 1u);
}

}  // namespace
}  // namespace filltest
