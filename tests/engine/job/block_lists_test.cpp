/*
 * Builds small blocks and lists, then copies, counts, relayers, moves and frees them, checking
 * nodes, bounding boxes and counters after each step. The first test uses blocks on the stack; the
 * others fill gBanks through the fixture's Add helpers and work on those lists. Elements inside a
 * step-and-repeat group count once for each copy in the use counters, which is where most expected
 * totals come from.
 */
#include "engine/job/block_lists.h"

#include <gtest/gtest.h>

#include "tests/engine/job/database_fixture.h"

namespace dbtest {
namespace {

class BlockListsTest : public DatabaseTest {};

TEST_F(BlockListsTest, NodeCopiesGoToTheHeadOfTheBlock) {
    ElementBlock block(kArcKind, 3);
    ArcNode source;
    source.arc = QuarterArc(100, 100, 50);
    source.attribute = 7 << 6;
    CopyNodeIntoBlock(&block, &source);
    CopyNodeIntoBlock(&block, &source);
    ASSERT_NE(block.first, nullptr);
    const ArcNode* copy = block.First<ArcNode>();
    EXPECT_NE(copy, &source);
    EXPECT_TRUE(copy->arc.Equals(source.arc));
    EXPECT_EQ(copy->attribute, source.attribute);
    EXPECT_EQ(CountBlockElements(&block), 2u);
    EXPECT_EQ(block.box, source.arc.BoundingBox());
    // FreeElementNode returns the following node, so the loop needs no saved next pointer. The
    // block itself is on the stack; its nodes are freed by hand.
    for (void* n = block.first; n;) n = FreeElementNode(n, kArcKind);

    ElementBlock polygons(kPolygonKind, 3);
    Polygon* original = SquarePolygon(0, 0, 10);
    CopyNodeIntoBlock(&polygons, original);
    const Polygon* deep = polygons.First<Polygon>();
    EXPECT_NE(deep, original);
    EXPECT_NE(deep->first, original->first);
    EXPECT_TRUE(deep->Equals(*original));
    // The original goes first: the copy stays valid because its outlines are its own, as the
    // pointer checks above require.
    delete original;
    FreeElementNode(polygons.first, kPolygonKind);
}

TEST_F(BlockListsTest, ListCopiesReverseTheNodesAndKeepTheCounters) {
    AddPad(kUnselectedBank, 2, slot10, 1, 1);
    AddPad(kUnselectedBank, 2, slot10, 2, 2);
    ASSERT_TRUE(BeginStepRepeat(Level(2, 2, 10, 10, 4)));
    AddTrace(kUnselectedBank, 2, slot11, Segment{0, 0, 3, 3});
    ClearStepRepeatStack();
    const uint32_t counted = LayerCount(2);

    ElementBlock* copy = nullptr;
    CopyBlockList(&copy, gBanks[kUnselectedBank][2]);
    EXPECT_EQ(LayerCount(2), counted);
    // Source: group, pads. The copy is linked block by block at the head.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->kind, kPadKind);
    // The source holds its pads newest first, 2 then 1. Adding each copy at the head turns that
    // round, so the copied block starts with 1.
    EXPECT_EQ(copy->First<PadNode>()->x, 1);
    EXPECT_EQ(copy->box, gBanks[kUnselectedBank][2]->next->box);
    ASSERT_NE(copy->next, nullptr);
    ASSERT_EQ(copy->next->kind, kStepRepeatKind);
    EXPECT_EQ(copy->next->Repeat()->level.id, 4u);
    // The group's nested list must be duplicated too; a shared one would be freed twice, with the
    // copy and with the bank.
    EXPECT_NE(copy->next->Repeat()->nested, FirstGroup(kUnselectedBank, 2)->Repeat()->nested);
    EXPECT_EQ(CountBlockElements(copy->next->Repeat()->nested), 1u);

    SetBlockListLayer(copy, 9);
    EXPECT_EQ(copy->layer, 9);
    EXPECT_EQ(copy->next->Repeat()->nested->layer, 9);

    uint32_t total = 0;
    CountBlockList(copy, &total);
    // Two plain pads plus one trace in a 2 x 2 group: 2 + 1 * 4 = 6.
    EXPECT_EQ(total, 6u);
    FreeBlockList(&copy);
}

TEST_F(BlockListsTest, FreeingABlockSubtractsItsWeightedElements) {
    ASSERT_TRUE(BeginStepRepeat(Level(3, 2, 10, 10)));
    AddPad(kUnselectedBank, 5, slot10, 0, 0);
    AddPad(kUnselectedBank, 5, slot10, 1, 1);
    ClearStepRepeatStack();
    AddPad(kUnselectedBank, 5, slot10, 2, 2);
    // Two pads in a 3 x 2 group give 12 uses, and the single pad outside it makes 13.
    ASSERT_EQ(PadUses(slot10), 13u);

    ElementBlock* group = FirstGroup(kUnselectedBank, 5);
    ElementBlock* after = group->next;
    // The group has to leave the list before it is freed, or the bank would keep a pointer to
    // freed memory.
    ASSERT_TRUE(UnlinkBlockFromList(&gBanks[kUnselectedBank][5], group));
    // The count is added to, not overwritten: starting at 1, the group's 12 weighted elements
    // bring it to 13.
    uint32_t count = 1;
    ElementBlock* next = FreeBlockCounted(group, &count);
    EXPECT_EQ(count, 13u);
    EXPECT_EQ(next, after);
    EXPECT_EQ(PadUses(slot10), 1u);
    EXPECT_EQ(gElementCounts[5][kPadKind], 1u);
}

TEST_F(BlockListsTest, LayerMovesCarryBoxesElementsAndGroupsButNotStagedData) {
    AddPad(kUnselectedBank, 3, slot10, 100, 100);
    AddTrace(kSelectedBank, 3, slot10, Segment{0, 0, 50, 0});
    AddArc(kUnselectedBank, 3, slot10, QuarterArc(500, 500, 100));
    AddPolygon(kSelectedBank, 3, SquarePolygon(10, 10, 10));
    ASSERT_TRUE(BeginStepRepeat(Level(2, 1, 1000, 0)));
    AddPad(kUnselectedBank, 3, slot11, 7, 7);
    ClearStepRepeatStack();
    AddPad(kStagingBank, 3, slot10, 100, 100);

    gTranslation = {1000, -2000};
    // Pad, trace, arc and polygon make four, and the group adds one although it repeats its pad
    // twice. The staged pad is left out.
    EXPECT_EQ(MoveLayerByTranslation(3), 5u);
    // The step is a distance between copies, so it stays 1000; the nested pad moves instead, from
    // x = 7 to 1007.
    EXPECT_EQ(FirstGroup(kUnselectedBank, 3)->Repeat()->level.stepX, 1000);
    EXPECT_EQ(FirstGroup(kUnselectedBank, 3)->Repeat()->nested->First<PadNode>()->x, 1007);
    EXPECT_EQ(PadPoints(kStagingBank, 3), (std::vector<Point>{{100, 100}}));
    const ElementBlock* pads =
        FindBlock(gBanks[kUnselectedBank][3], kPadKind, static_cast<uint32_t>(slot10));
    ASSERT_NE(pads, nullptr);
    EXPECT_EQ(pads->box, (Segment{1100, -1900, 1100, -1900}));
    const ElementBlock* arcs =
        FindBlock(gBanks[kUnselectedBank][3], kArcKind, static_cast<uint32_t>(slot10));
    EXPECT_EQ(arcs->First<ArcNode>()->arc.centre, (Point{1500, -1500}));
    EXPECT_EQ(arcs->box, arcs->First<ArcNode>()->arc.BoundingBox());
    const ElementBlock* traces =
        FindBlock(gBanks[kSelectedBank][3], kTraceKind, static_cast<uint32_t>(slot10));
    EXPECT_EQ(traces->First<TraceNode>()->segment, (Segment{1000, -2000, 1050, -2000}));
    const ElementBlock* polygons = FindBlock(gBanks[kSelectedBank][3], kPolygonKind, 0);
    EXPECT_EQ(*polygons->First<Polygon>()->Bounds(), (Segment{1010, -1990, 1020, -1980}));
    EXPECT_EQ(polygons->box, (Segment{1010, -1990, 1020, -1980}));

    EXPECT_EQ(MoveLayerByTranslation(4), 0u);
    EXPECT_EQ(MoveLayerByTranslation(0), 0u);
}

}  // namespace
}  // namespace dbtest
