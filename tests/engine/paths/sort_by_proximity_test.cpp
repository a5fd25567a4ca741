// Sort By Proximity: the path-length message, the tour order of pads and
// traces, the two distance measures, the blocks left alone, a user abort, and
// the tour's nearest-neighbour property on a large random block.
#include "engine/paths/sort_by_proximity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/apertures/aperture_table.h"
#include "engine/job/element_database.h"
#include "engine/job/staging_banks.h"
#include "engine/job/step_repeat.h"
#include "engine/paths/proximity_tree.h"
#include "tests/engine/job/apply_fixture.h"

namespace {

using namespace engine;
using testsupport::TextKind;

// Adds to the job fixture a view of the recorded info boxes, where the sort reports its path
// lengths. Lengths are in inches at 1000000 units to the inch.
class SortByProximityTest : public applytest::JobTest {
  protected:
    std::vector<std::string> Results() const { return shell.Texts(TextKind::InfoBox); }
};

TEST_F(SortByProximityTest, ThreePadsTakeTheShorterTourOnceAndThenStay) {
    // The order a reader leaves for X100Y0D03, X1000Y0D03, X0Y0D03: newest first.
    AddPad(0, 1, slot10, 10000, 0);
    AddPad(0, 1, slot10, 100000, 0);
    AddPad(0, 1, slot10, 0, 0);
    // New pads go to the front of the list, so the order is the reverse of the calls above.
    ASSERT_EQ(PadPoints(0, 1), (std::vector<Point>{{0, 0}, {100000, 0}, {10000, 0}}));

    EXPECT_FALSE(SortLayersByProximity(false));
    // The old path is 100000 + 90000 = 190000 units, or 0.19 inch; the new one is 100000. The
    // saving of 90 in 190 is printed as -47%.
    EXPECT_EQ(Results(), (std::vector<std::string>{"Path lengths: Old=0.19, New=0.1 inch (-47%)"}));
    EXPECT_EQ(PadPoints(0, 1), (std::vector<Point>{{0, 0}, {10000, 0}, {100000, 0}}));
    EXPECT_TRUE(shell.DocumentModified());
    EXPECT_EQ(shell.Texts(TextKind::Status).front(), "Sorting layer 1...");

    // Sorting a sorted layer finds no shorter tour, so it reports equal lengths and leaves the
    // list alone.
    SortLayersByProximity(false);
    EXPECT_EQ(Results().back(), "Path lengths: Old=0.1, New=0.1 inch (0%)");
    EXPECT_EQ(PadPoints(0, 1), (std::vector<Point>{{0, 0}, {10000, 0}, {100000, 0}}));
}

// The list already runs from (0,0) to (10000,0). A message still appears, but the document stays
// unmodified because no order changed.
TEST_F(SortByProximityTest, AnUnchangedOrderDoesNotMarkTheDocument) {
    AddPad(0, 1, slot10, 10000, 0);
    AddPad(0, 1, slot10, 0, 0);
    SortLayersByProximity(false);
    EXPECT_EQ(Results(), (std::vector<std::string>{"Path lengths: Old=0.01, New=0.01 inch (0%)"}));
    EXPECT_FALSE(shell.DocumentModified());
}

// The tour starts at the lowest point, here (0,0), which is the stored second end of a trace. To
// be run from there, that trace must have its ends swapped; the jump to the next trace then starts
// at (10,0) and costs 990.
TEST_F(SortByProximityTest, ATraceReachedAtItsSecondEndIsReversed) {
    AddTrace(0, 1, slot10, Segment{10, 0, 0, 0});  // its lowest point is its second end
    AddTrace(0, 1, slot10, Segment{1000, 0, 2000, 0});
    // List: the second trace, then the first. Old path 1000 + 1990 + 10, new 10 + 990 + 1000.
    SortLayersByProximity(false);
    EXPECT_EQ(Results(),
              (std::vector<std::string>{"Path lengths: Old=0.003, New=0.002 inch (-33%)"}));
    EXPECT_EQ(TraceSegments(0, 1), (std::vector<Segment>{{0, 0, 10, 0}, {1000, 0, 2000, 0}}));
}

TEST_F(SortByProximityTest, ABlockWhoseTourIsNotShorterKeepsItsOrderAndDirections) {
    // The two traces run in opposite directions one unit apart, so the list as built and the
    // nearest-neighbour tour both measure 21 units.
    AddTrace(0, 1, slot10, Segment{0, 1, 10, 1});
    AddTrace(0, 1, slot10, Segment{10, 0, 0, 0});
    // List (10,0)-(0,0), (0,1)-(10,1): 10 + 1 + 10. The tour from (0,0) would
    // reverse both traces for the same length, so nothing changes.
    SortLayersByProximity(false);
    EXPECT_EQ(Results(),
              (std::vector<std::string>{"Path lengths: Old=2.1e-05, New=2.1e-05 inch (0%)"}));
    EXPECT_EQ(TraceSegments(0, 1), (std::vector<Segment>{{10, 0, 0, 0}, {0, 1, 10, 1}}));
    EXPECT_FALSE(shell.DocumentModified());
}

// Each hop is rounded to whole units before adding. By distance the new path is 25 + 21 + 1386 =
// 1432; by Max( X, Y ) it is 20 + 20 + 1000 = 1040. The old lengths differ as well, 2832 against
// 2020, because the chosen measure is used for both paths.
TEST_F(SortByProximityTest, TheTwoMeasuresChooseDifferentNeighbours) {
    struct Case {
        bool maxXY;
        std::vector<Point> order;
        const char* result;
    };
    // From (0,0): (25,0) is nearer by distance (25 < 28.3), (20,20) by Max( X, Y ) (20 < 25).
    for (const Case& c : {Case{false,
                               {{0, 0}, {25, 0}, {20, 20}, {1000, 1000}},
                               "Path lengths: Old=0.002832, New=0.001432 inch (-49%)"},
                          Case{true,
                               {{0, 0}, {20, 20}, {25, 0}, {1000, 1000}},
                               "Path lengths: Old=0.00202, New=0.00104 inch (-49%)"}}) {
        // The previous case left its pads sorted, so the job is rebuilt from nothing. The reset
        // comes before DefineRound, as the aperture has to exist in the fresh state.
        engine::ResetEngineModules();
        slot10 = DefineRound(10, 1000);
        AddPad(0, 1, slot10, 20, 20);
        AddPad(0, 1, slot10, 25, 0);
        AddPad(0, 1, slot10, 1000, 1000);
        AddPad(0, 1, slot10, 0, 0);
        shell.ClearRecord();
        SortLayersByProximity(c.maxXY);
        EXPECT_EQ(PadPoints(0, 1), c.order) << c.maxXY;
        EXPECT_EQ(shell.LastInfoBox(), c.result) << c.maxXY;
    }
}

// Coinciding pads are zero apart, a case where a search could lose or repeat one of them. From
// (490,500) the tour takes the three at (500,500) in a row, and all six pads are still in the
// result.
TEST_F(SortByProximityTest, PadsAtOnePointAreTakenOneAfterTheOther) {
    for (int i = 0; i < 3; ++i) AddPad(0, 1, slot10, 500, 500);
    AddPad(0, 1, slot10, 1000, 1000);
    AddPad(0, 1, slot10, 0, 0);
    AddPad(0, 1, slot10, 490, 500);
    SortLayersByProximity(false);
    EXPECT_EQ(
        PadPoints(0, 1),
        (std::vector<Point>{{0, 0}, {490, 500}, {500, 500}, {500, 500}, {500, 500}, {1000, 1000}}));
}

TEST_F(SortByProximityTest, HiddenBlankedAndOtherKindsKeepTheirOrder) {
    // This order measures 150 units where a sorted one would measure 100, so a sort that wrongly
    // touched the block would show. The pads are added in reverse to obtain it.
    const std::vector<Point> unsorted{{100, 0}, {0, 0}, {50, 0}};
    for (const Point& p : {Point{50, 0}, Point{0, 0}, Point{100, 0}})
        AddPad(0, 1, slot10, p.x, p.y);
    ASSERT_EQ(PadPoints(0, 1), unsorted);

    gVisibilityMask = kShowTraces | kShowUnselected | kShowSelected | kShowPolygons;  // pads hidden
    SortLayersByProximity(false);
    EXPECT_EQ(PadPoints(0, 1), unsorted);

    // The pads lie in bank 0, so hiding the unselected elements has to keep them out of the sort
    // even though pads themselves are shown.
    gVisibilityMask = 0x1F & ~kShowUnselected;  // the unselected bank hidden
    SortLayersByProximity(false);
    EXPECT_EQ(PadPoints(0, 1), unsorted);

    // Full visibility returns first, leaving the blanked aperture as the sole reason for the block
    // to be skipped.
    gVisibilityMask = 0x1F;
    ApertureSlotOf(slot10)->ToggleBlank();
    ASSERT_TRUE(IsApertureBlanked(slot10));
    SortLayersByProximity(false);
    EXPECT_EQ(PadPoints(0, 1), unsorted);
    // With no block measured both lengths are zero, and the percentage must come out as 0 instead
    // of the result of a division by zero.
    EXPECT_EQ(shell.LastInfoBox(), "Path lengths: Old=0, New=0 inch (0%)");
}

TEST_F(SortByProximityTest, AllLayersModeSortsEveryVisibleLayerWithElements) {
    // Both layers get the list (5,0), (0,0), (10,0), which measures 15 units against 10 when
    // sorted. The layers between and beyond them have no elements.
    for (int layer : {1, 3}) {
        AddPad(0, layer, slot10, 10, 0);
        AddPad(0, layer, slot10, 0, 0);
        AddPad(0, layer, slot10, 5, 0);
    }
    gAllLayersMode = 1;
    SortLayersByProximity(true);
    // One message per sorted layer: two in total, so empty layers report nothing. The points lie
    // on a horizontal line, where both measures give the same lengths.
    EXPECT_EQ(Results(),
              (std::vector<std::string>{"Path lengths: Old=1.5e-05, New=1e-05 inch (-33%)",
                                        "Path lengths: Old=1.5e-05, New=1e-05 inch (-33%)"}));
    EXPECT_EQ(PadPoints(0, 3), (std::vector<Point>{{0, 0}, {5, 0}, {10, 0}}));
    EXPECT_NE(shell.Texts(TextKind::Status), (std::vector<std::string>{}));
}

TEST_F(SortByProximityTest, BlocksInsideAStepAndRepeatAreSorted) {
    StepRepeatLevel level;
    level.countX = 2;
    level.countY = 1;
    level.stepX = 5000;
    // While the level is pushed, added pads go into the block nested in the step and repeat, not
    // directly into the layer's list. It is popped before sorting, so the layer is then seen as
    // finished.
    ASSERT_TRUE(PushStepRepeatLevel(level));
    AddPad(0, 1, slot10, 10, 0);
    AddPad(0, 1, slot10, 0, 0);
    AddPad(0, 1, slot10, 5, 0);
    PopStepRepeatLevel();
    ASSERT_NE(gBanks[0][1], nullptr);
    ASSERT_TRUE(gBanks[0][1]->IsStepRepeat());
    SortLayersByProximity(false);
    // The layer's own block is the repeat, so the points are read from its nested block, whose
    // pads are stored once however many copies the repeat makes.
    std::vector<Point> points;
    for (const PadNode* p = gBanks[0][1]->Repeat()->nested->First<PadNode>(); p != nullptr;
         p = p->next)
        points.push_back({p->x, p->y});
    EXPECT_EQ(points, (std::vector<Point>{{0, 0}, {5, 0}, {10, 0}}));
}

TEST_F(SortByProximityTest, AUserAbortKeepsTheFinishedBlocksAndTheOneUnderWay) {
    // Two apertures make two separate blocks on the layer, each with the list (5,0), (0,0),
    // (10,0).
    for (int slot : {slot10, slot11}) {
        AddPad(0, 1, slot, 10, 0);
        AddPad(0, 1, slot, 0, 0);
        AddPad(0, 1, slot, 5, 0);
    }
    shell.AbortAfterPolls(1);  // the first block is sorted, the second sees Esc
    SortLayersByProximity(false);
    const ElementBlock* first = gBanks[0][1];
    std::vector<Point> a, b;
    for (const PadNode* p = first->First<PadNode>(); p; p = p->next) a.push_back({p->x, p->y});
    for (const PadNode* p = first->next->First<PadNode>(); p; p = p->next)
        b.push_back({p->x, p->y});
    // The first block keeps its new order and the second its old one, complete and unsorted: the
    // abort neither rolls back finished work nor leaves a list half linked.
    EXPECT_EQ(a, (std::vector<Point>{{0, 0}, {5, 0}, {10, 0}}));
    EXPECT_EQ(b, (std::vector<Point>{{5, 0}, {0, 0}, {10, 0}}));
    // An aborted run gives no path lengths and clears the status pane, yet the document counts as
    // modified because the first block did change.
    EXPECT_EQ(Results(), (std::vector<std::string>{}));
    EXPECT_EQ(shell.StatusPane(), "");
    EXPECT_TRUE(shell.DocumentModified());
}

TEST(ProximityTreeTest, InitStartsAgainFromNothing) {
    PadNode pads[3];
    // The nodes are linked by hand in the order 50, 0, 20, so the old path is 50 + 20 = 70. The
    // tour 0, 20, 50 brings it to 50.
    pads[0] = {&pads[1], 50, 0};
    pads[1] = {&pads[2], 0, 0};
    pads[2] = {nullptr, 20, 0};
    ElementBlock block(kPadKind, 1);
    block.first = &pads[0];
    ProximityTree tree(Segment{0, 0, 50, 0}, false);
    tree.AddBlock(block);
    EXPECT_EQ(tree.OldLength(), 70.0);
    ASSERT_EQ(tree.Tour().size(), 3u);
    EXPECT_EQ(tree.NewLength(), 50.0);

    // Starting the list at the second node leaves two pads, without relinking anything.
    block.first = &pads[1];  // (0,0), (20,0)
    // Init takes a new box and a new measure and must drop the earlier items: a leftover from the
    // first run would show in the count or lengthen the tour.
    tree.Init(Segment{0, 0, 20, 0}, true);
    EXPECT_EQ(tree.Count(), 0u);
    tree.AddBlock(block);
    EXPECT_EQ(tree.Count(), 2u);
    EXPECT_EQ(tree.StartItem()->point, (Point{0, 0}));
    EXPECT_EQ(tree.Tour().size(), 2u);
    EXPECT_EQ(tree.NewLength(), 20.0);
    // Unhooks the pads, which live in a local array, so the block no longer points at them when it
    // is destroyed.
    block.first = nullptr;
}

// Every step of the tour goes to a nearest remaining point (traces: from the
// end the tour left at to a nearest free end).
TEST(ProximityTreeTest, EveryTourStepGoesToANearestRemainingEnd) {
    // Runs the four combinations of measure and element kind. The generator is seeded anew for
    // each, so both measures see the same coordinates.
    for (const bool maxXY : {false, true}) {
        for (const bool traces : {false, true}) {
            std::mt19937 random(11);
            std::uniform_int_distribution<int32_t> coordinate(-20000, 20000);
            ElementBlock block(traces ? kTraceKind : kPadKind, 1);
            // Both vectors get their full size here and one of them stays empty. Since they do not
            // grow later, the next pointers set below into their storage remain valid.
            std::vector<PadNode> pads(traces ? 0 : 3000);
            std::vector<TraceNode> tracesNodes(traces ? 1500 : 0);
            Segment box = EmptyBox();
            for (std::size_t i = 0; i < pads.size(); ++i) {
                // Dividing and multiplying by 16 snaps the coordinate to a multiple of 16, toward
                // zero, which makes coinciding points more likely.
                pads[i].x = coordinate(random) / 16 * 16;  // some coincide
                pads[i].y = coordinate(random) / 16 * 16;
                pads[i].next = i + 1 < pads.size() ? &pads[i + 1] : nullptr;
                box.Include(pads[i].x, pads[i].y);
            }
            for (std::size_t i = 0; i < tracesNodes.size(); ++i) {
                tracesNodes[i].segment = {coordinate(random), coordinate(random),
                                          coordinate(random), coordinate(random)};
                tracesNodes[i].next = i + 1 < tracesNodes.size() ? &tracesNodes[i + 1] : nullptr;
                // Both ends go into the box, since each end becomes an item of its own in the
                // tree.
                box.Include(tracesNodes[i].segment.Start());
                box.Include(tracesNodes[i].segment.End());
            }
            block.first =
                traces ? static_cast<void*>(tracesNodes.data()) : static_cast<void*>(pads.data());
            ProximityTree tree(box, maxXY);
            tree.AddBlock(block);
            const std::vector<ProximityItem*> order = tree.Tour();
            // Either kind yields 3000 items: 3000 pads with one point each, or 1500 traces with
            // two ends each.
            ASSERT_EQ(order.size(), traces ? 3000u : 3000u);
            const ProximityDistanceFn distance = tree.DistanceFn();

            std::vector<bool> used(order.size(), false);
            std::vector<ProximityItem*> all(order);
            // Sorting the item pointers by address gives each item a fixed index, which mark finds
            // by binary search; used is indexed the same way.
            std::sort(all.begin(), all.end());
            auto mark = [&](ProximityItem* item) {
                used[std::lower_bound(all.begin(), all.end(), item) - all.begin()] = true;
            };
            mark(order[0]);
            std::size_t i = 1;
            // The first trace has no step to check, so its second end is marked too and checking
            // begins at index 2. For pads it begins at index 1.
            if (traces) mark(order[i++]);
            for (; i < order.size(); i += traces ? 2 : 1) {
                uint32_t best = 0xFFFFFFFF;
                // Finds the smallest distance to a free item by trying them all, independently of
                // the tree's own search.
                for (std::size_t k = 0; k < all.size(); ++k)
                    if (!used[k])
                        best = std::min(best, distance(order[i - 1]->point, all[k]->point));
                // Compares distances, not items, because equally near ends are equally valid. For
                // traces order[i - 1] is the end at which the previous trace was left.
                ASSERT_EQ(distance(order[i - 1]->point, order[i]->point), best) << "step " << i;
                mark(order[i]);
                if (traces) {
                    // Entering a trace at one end means leaving it at the other, so the partner
                    // must follow directly. Both are then taken.
                    ASSERT_EQ(order[i + 1], order[i]->partner);
                    mark(order[i + 1]);
                }
            }
            // Going to the nearest neighbour does not promise the shortest tour, but on these
            // random lists it must at least not be longer than the original order.
            EXPECT_LE(tree.NewLength(), tree.OldLength());
        }
    }
}

}  // namespace
