// The polygon search among outline traces (fill mode 2) and the grouping of
// the polygon list into boundaries, holes and islands.
#include "engine/fill/polygon_search.h"

#include "engine/core/hook.h"
#include "engine/core/view_state.h"
#include "engine/fill/polygon_grouping.h"
#include "tests/engine/fill/fill_fixture.h"

namespace filltest {
namespace {

// Runs the fill engine's search mode over traces drawn with a polygon-outline aperture, and the
// grouping step alone over outlines put straight into gOutlinePoints. Both leave their result in
// the global gPolygonList, a tree in which next leads to siblings and firstChild to the polygons
// nested inside. The tests draw or collect first, then call Search or GroupPolygons, then read the
// tree and the messages caught by the recording shell. All of this state is shared, so the base
// fixture resets the engine before and after a test.
class PolygonSearchTest : public FillTest {
  protected:
    // The base call resets the engine modules, so the aperture has to be defined after it.
    void SetUp() override {
        FillTest::SetUp();
        outline = DefineOutline(20, 1, 0);
    }
    // Can be called repeatedly in one test: the list then shows the result of the latest run and
    // not a sum of the runs.
    static void Search(uint16_t flags = 0) {
        SetApplyRangeToAllLayers();
        RunFillEngine(kFillModeSearch, flags, 0);
    }
    // FinishOutline ends the ring, so the points are given without repeating the first one at the
    // end. Successive calls add separate outlines.
    static void CollectOutline(const std::vector<Point>& points) {
        for (const Point& p : points) gOutlinePoints.push_back(p);
        FinishOutline();
    }
    int outline = 0;
};

TEST_F(PolygonSearchTest, FourTracesOfOneApertureMakeOneSquare) {
    AddRing(kUnselectedBank, 1, outline, Square(10000, 10000, 50000, 50000));
    Search();
    ASSERT_NE(gPolygonList, nullptr);
    EXPECT_EQ(gPolygonList->next, nullptr);
    // The closing corner is not stored twice, so four traces give four vertices and not five.
    EXPECT_EQ(gPolygonList->vertexCount, 4u);
    EXPECT_EQ(gPolygonList->box, (Segment{10000, 10000, 50000, 50000}));
    EXPECT_EQ(gPolygonList->boundary, 1);
    EXPECT_EQ(shell.Count(testsupport::TextKind::WarningBox), 0);
}

TEST_F(PolygonSearchTest, DuplicateTracesCancelOnlyWithFlag32) {
    for (int round = 0; round < 2; ++round)
        AddRing(kUnselectedBank, 1, outline, Square(0, 0, 40000, 40000));
    // With the flag a trace and its copy both vanish, not just the copy, so nothing is left of the
    // doubled ring.
    Search(kFillDropDuplicates);
    EXPECT_EQ(NodeCount(gPolygonList), 0u);
    Search(0);
    EXPECT_EQ(NodeCount(gPolygonList), 1u);  // the second copy is the same outline and goes
}

TEST_F(PolygonSearchTest, AnInnerRingOfTheSameIdBecomesAHole) {
    AddRing(kUnselectedBank, 1, outline, Square(0, 0, 100000, 100000));
    AddRing(kUnselectedBank, 1, outline, Square(30000, 30000, 70000, 70000));
    Search();
    // NodeCount also descends into children. Two nodes with no sibling at the top therefore mean
    // that the second ring is nested in the first.
    ASSERT_EQ(NodeCount(gPolygonList), 2u);
    ASSERT_EQ(gPolygonList->next, nullptr);
    EXPECT_EQ(gPolygonList->box, (Segment{0, 0, 100000, 100000}));
    ASSERT_NE(gPolygonList->firstChild, nullptr);
    EXPECT_EQ(gPolygonList->firstChild->box, (Segment{30000, 30000, 70000, 70000}));
    EXPECT_EQ(gPolygonList->firstChild->boundary, 0);
}

TEST_F(PolygonSearchTest, RingsOfTheSameNonZeroPolarityNeverNest) {
    // The rings have the same geometry as in the hole test. Polarity 1 instead of 0 is what keeps
    // them side by side here.
    const int poex = DefineOutline(21, 2, 1);
    AddRing(kUnselectedBank, 1, poex, Square(0, 0, 100000, 100000));
    AddRing(kUnselectedBank, 1, poex, Square(30000, 30000, 70000, 70000));
    Search();
    ASSERT_EQ(NodeCount(gPolygonList), 2u);
    ASSERT_NE(gPolygonList->next, nullptr);
    EXPECT_EQ(gPolygonList->firstChild, nullptr);
    EXPECT_EQ(gPolygonList->next->firstChild, nullptr);
}

TEST_F(PolygonSearchTest, AGapClosesWithTheToleranceAndIsReportedWithout) {
    // The last side stops 100 units short of the first corner.
    const std::vector<Segment> sides{
        {0, 0, 50000, 0}, {50000, 0, 50000, 50000}, {50000, 50000, 0, 50000}, {0, 50000, 0, 100}};
    for (const Segment& s : sides) AddTrace(kUnselectedBank, 1, outline, s);
    // The gap from (0, 100) to (0, 0) is 100 units, within the tolerance of 200.
    gPolygonTolerance = 200;
    Search();
    ASSERT_EQ(NodeCount(gPolygonList), 1u);
    // The two loose ends merge into one corner, so the gap adds no fifth vertex.
    EXPECT_EQ(gPolygonList->vertexCount, 4u);
    EXPECT_EQ(shell.Count(testsupport::TextKind::WarningBox), 0);

    // The same traces are searched again. With no tolerance the ring stays open, gives no polygon
    // and is reported instead.
    gPolygonTolerance = 0;
    Search();
    EXPECT_EQ(NodeCount(gPolygonList), 0u);
    const std::string warning = shell.LastWarningBox();
    EXPECT_NE(warning.find("Open polygon found at "), std::string::npos) << shell.Transcript();
}

TEST_F(PolygonSearchTest, ASpurAtACornerIsDroppedAndTheSquareKept) {
    AddRing(kUnselectedBank, 1, outline, Square(0, 0, 40000, 40000));
    AddTrace(kUnselectedBank, 1, outline,
             Segment{40000, 0, 80000, 0});  // straight on from the bottom side
    Search();
    ASSERT_EQ(NodeCount(gPolygonList), 1u);
    EXPECT_EQ(gPolygonList->vertexCount, 4u);
    // The box ends at 40000, so no part of the spur, which runs on to 80000, got into the polygon.
    // The spur is still reported as open.
    EXPECT_EQ(gPolygonList->box, (Segment{0, 0, 40000, 40000}));
    EXPECT_NE(shell.LastWarningBox().find("Open polygon found at "), std::string::npos);
}

TEST_F(PolygonSearchTest, TwoSquaresTouchingAtACornerGiveTwoPolygons) {
    // The corner is a junction of four edges: whichever way the trace goes
    // there, the result is the two squares.
    AddRing(kUnselectedBank, 1, outline, Square(0, 0, 20000, 20000));
    AddRing(kUnselectedBank, 1, outline, Square(20000, 20000, 40000, 40000));
    Search();
    ASSERT_EQ(NodeCount(gPolygonList), 2u);
    // Four vertices in both nodes rule out a single ring of eight that runs through the shared
    // corner.
    for (const PolygonNode* n = gPolygonList; n != nullptr; n = n->next)
        EXPECT_EQ(n->vertexCount, 4u);
    EXPECT_EQ(shell.Count(testsupport::TextKind::WarningBox), 0);
}

TEST_F(PolygonSearchTest, OnlyElementsInsideTheWindowAreSearched) {
    AddRing(kUnselectedBank, 1, outline, Square(10000, 10000, 50000, 50000));
    // The window cuts through the square: its corner (10000, 10000) is inside, but none of the
    // four sides lies wholly within.
    const Segment window{0, 0, 30000, 30000};
    gApplyWindow = &window;
    Search();
    EXPECT_EQ(NodeCount(gPolygonList), 0u);
    // gApplyWindow holds the address of a local variable, so it must point back to the frame
    // before the test returns. The check above is an EXPECT, which does not leave the test when it
    // fails.
    gApplyWindow = &gFrame;
}

TEST_F(PolygonSearchTest, FoundSourcesMoveToTheSelectionWithFlag64) {
    AddRing(kUnselectedBank, 1, outline, Square(10000, 10000, 50000, 50000));
    AddTrace(kUnselectedBank, 1, outline, Segment{60000, 0, 70000, 0});  // an open piece
    Search(kFillSelectSources);
    EXPECT_EQ(NodeCount(gPolygonList), 1u);
    // The four sides of the square change banks, while the open piece formed no polygon and stays
    // unselected.
    EXPECT_EQ(CountNodes(kSelectedBank, 1, kTraceKind), 4);
    EXPECT_EQ(CountNodes(kUnselectedBank, 1, kTraceKind), 1);
}

TEST_F(PolygonSearchTest, AFigureEightBoundaryIsSplitAtItsCrossing) {
    // Two squares that share the corner (10000, 10000), as one ring.
    CollectOutline({{10000, 10000},
                    {20000, 10000},
                    {20000, 20000},
                    {10000, 20000},
                    {10000, 10000},
                    {10000, 0},
                    {0, 0},
                    {0, 10000}});
    // The ring visits (10000, 10000) as its first and its fifth point. Cutting it there leaves two
    // rings of four points.
    GroupPolygons(2);
    ASSERT_EQ(NodeCount(gPolygonList), 2u);
    ASSERT_NE(gPolygonList->next, nullptr);
    std::vector<Segment> boxes{gPolygonList->box, gPolygonList->next->box};
    // Sorting by left edge keeps the checks independent of the order in which the halves are
    // listed.
    std::sort(boxes.begin(), boxes.end(),
              [](const Segment& a, const Segment& b) { return a.x1 < b.x1; });
    EXPECT_EQ(boxes[0], (Segment{0, 0, 10000, 10000}));
    EXPECT_EQ(boxes[1], (Segment{10000, 10000, 20000, 20000}));
    EXPECT_EQ(gPolygonList->vertexCount, 4u);
    EXPECT_EQ(gPolygonList->next->vertexCount, 4u);
}

TEST_F(PolygonSearchTest, AHoleTouchingItselfAtItsFirstVertexIsKept) {
    // A square boundary round a hole of two squares that share the corner
    // (50000, 50000), the ring starting at that corner.
    CollectOutline(Square(0, 0, 100000, 100000));
    CollectOutline({{50000, 50000},
                    {60000, 50000},
                    {60000, 60000},
                    {50000, 60000},
                    {50000, 50000},
                    {50000, 40000},
                    {40000, 40000},
                    {40000, 50000}});
    GroupPolygons(2);
    // Unlike a boundary, the hole is not cut at the repeated corner: it stays one node, and its
    // box spans both small squares.
    ASSERT_EQ(NodeCount(gPolygonList), 2u);
    EXPECT_EQ(gPolygonList->box, (Segment{0, 0, 100000, 100000}));
    const PolygonNode* hole = gPolygonList->firstChild;
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->boundary, 0);
    EXPECT_EQ(hole->box, (Segment{40000, 40000, 60000, 60000}));
}

TEST_F(PolygonSearchTest, IslandsNestUnderHoles) {
    CollectOutline(Square(0, 0, 100000, 100000));
    CollectOutline(Square(20000, 20000, 80000, 80000));
    CollectOutline(Square(40000, 40000, 60000, 60000));
    GroupPolygons(2);
    ASSERT_EQ(NodeCount(gPolygonList), 3u);
    const PolygonNode* hole = gPolygonList->firstChild;
    ASSERT_NE(hole, nullptr);
    ASSERT_NE(hole->firstChild, nullptr);
    // The boundary mark alternates with depth: 1 for the outer square, 0 for the hole, 1 for the
    // island.
    EXPECT_EQ(gPolygonList->boundary, 1);
    EXPECT_EQ(hole->boundary, 0);
    EXPECT_EQ(hole->firstChild->boundary, 1);
    EXPECT_EQ(hole->firstChild->box, (Segment{40000, 40000, 60000, 60000}));
}

TEST_F(PolygonSearchTest, AnOpenOutlineOfTheMethodFillMovesTheViewAndShowsAnError) {
    const std::vector<Segment> sides{{0, 0, 50000, 0}, {50000, 0, 50000, 50000}};
    for (const Segment& s : sides) AddTrace(kUnselectedBank, 1, outline, s);
    // The start value is no end of the traces, so a hook that never ran fails the check below.
    Point seen{-1, -1};
    engine::ScopedHook go(GoToCoordinatesHook, [&](const Point& p) { seen = p; });
    // This test calls the search directly and not through Search, so it sets the layer range and
    // frees the list itself.
    SetApplyRangeToAllLayers();
    SearchPolygonsOfIds(false, nullptr);
    EXPECT_FALSE(ReportOpenPolygon(false));
    // Either loose end may be reported, but not (50000, 0), where the two traces meet.
    EXPECT_TRUE(seen == (Point{0, 0}) || seen == (Point{50000, 50000}));
    EXPECT_NE(shell.LastErrorBox().find("Open polygon found at "), std::string::npos);
    FreePolygonList();
}

}  // namespace
}  // namespace filltest
