/*
 * Runs the element database through insertion, lookup, replacement, deletion, undo and a full
 * clear, checking the banks and the counters that must stay in step with them. An ElementRegister
 * describes one element by kind, layer, aperture and geometry. Lookups and deletions take such a
 * register, while insertion reads the global gCurrentElement and gInsertionBank. A failed lookup
 * wipes the register's kind, so a register must be given its kind again before it is reused.
 */
#include <gtest/gtest.h>

#include "tests/engine/job/database_fixture.h"

namespace dbtest {
namespace {

class ElementDatabaseTest : public DatabaseTest {};

TEST_F(ElementDatabaseTest, PadsOfOneLayerAndApertureShareABlockNewestFirst) {
    AddPad(kUnselectedBank, 3, slot10, 100, 200);
    AddPad(kUnselectedBank, 3, slot10, 300, 400);
    ASSERT_EQ(CountBlocks(kUnselectedBank, 3), 1);
    const ElementBlock* block = gBanks[kUnselectedBank][3];
    EXPECT_EQ(block->kind, kPadKind);
    EXPECT_EQ(block->aperture, slot10);
    EXPECT_EQ(block->box, (Segment{100, 200, 300, 400}));
    // Nodes are added at the head of the block, so the pad inserted last is listed first; the box
    // grows to cover both points.
    EXPECT_EQ(PadPoints(kUnselectedBank, 3), (std::vector<Point>{{300, 400}, {100, 200}}));
    EXPECT_EQ(block->First<PadNode>()->attribute, kNewAttributeWord);
    EXPECT_EQ(gCursor.node, block->first);
    EXPECT_EQ(gElementCounts[3][kPadKind], 2u);
    EXPECT_EQ(PadUses(slot10), 2u);
    EXPECT_EQ(gHighestLayer[kUnselectedBank], 3);
    EXPECT_EQ(gHighestLayerShown, 3);

    AddPad(kUnselectedBank, 3, slot11, 0, 0);
    EXPECT_EQ(CountBlocks(kUnselectedBank, 3), 2);
    EXPECT_EQ(gBanks[kUnselectedBank][3]->aperture, slot11);  // new blocks at the head
}

TEST_F(ElementDatabaseTest, PolygonsGoIntoTheLayersOnePolygonBlock) {
    AddPolygon(kUnselectedBank, 2, SquarePolygon(0, 0, 100), static_cast<uint32_t>(slot10));
    AddPolygon(kUnselectedBank, 2, SquarePolygon(500, 500, 100), static_cast<uint32_t>(slot11));
    ASSERT_EQ(CountBlocks(kUnselectedBank, 2), 1);
    const ElementBlock* block = gBanks[kUnselectedBank][2];
    EXPECT_EQ(block->kind, kPolygonKind);
    // The apertures passed in differ, but polygons are filed under one fixed slot, so both land in
    // the same block. Its box runs to 500 + 100 = 600.
    EXPECT_EQ(block->aperture, kPolygonApertureSlot);
    EXPECT_EQ(CountBlockElements(block), 2u);
    EXPECT_EQ(block->box, (Segment{0, 0, 600, 600}));
    EXPECT_EQ(gPolygonCount, 2u);
    EXPECT_EQ(gElementCounts[2][kPolygonKind], 2u);
    EXPECT_EQ(gCurrentElement.polygon, nullptr);  // the database owns it now
}

TEST_F(ElementDatabaseTest, DeletingTheLastElementsRemovesBlockAndLowersHighestLayer) {
    AddPad(kUnselectedBank, 2, slot10, 10, 10);
    AddPad(kUnselectedBank, 5, slot10, 20, 20);
    AddPad(kUnselectedBank, 5, slot11, 30, 30);
    ASSERT_EQ(gHighestLayer[kUnselectedBank], 5);

    ElementRegister reg;
    reg.kind = kPadKind;
    reg.layer = 5;
    reg.aperture = static_cast<uint32_t>(slot11);
    // A pad is matched by its point, given here as both ends of the segment.
    reg.segment = Segment{30, 30, 30, 30};
    ASSERT_TRUE(DeleteElement(reg, kUnselectedBank, false));
    EXPECT_EQ(CountBlocks(kUnselectedBank, 5), 1);
    EXPECT_EQ(PadUses(slot11), 0u);
    // The other aperture's block still holds a pad on layer 5, so the highest layer stays.
    EXPECT_EQ(gHighestLayer[kUnselectedBank], 5);

    reg.aperture = static_cast<uint32_t>(slot10);
    reg.segment = Segment{20, 20, 20, 20};
    ASSERT_TRUE(DeleteElement(reg, kBothVisibleBanks, false));
    EXPECT_EQ(gBanks[kUnselectedBank][5], nullptr);
    // Removing the last block on layer 5 sends the search for the highest layer down past the
    // empty layers 4 and 3 to 2.
    EXPECT_EQ(gHighestLayer[kUnselectedBank], 2);
    EXPECT_EQ(gHighestLayerShown, 2);
    EXPECT_EQ(gElementCounts[5][kPadKind], 0u);

    // A second delete finds nothing and leaves the register without a kind.
    EXPECT_FALSE(DeleteElement(reg, kUnselectedBank, false));
    EXPECT_EQ(reg.kind, kNoKind);
    EXPECT_FALSE(DeleteElement(reg, kUnselectedBank, false));
}

TEST_F(ElementDatabaseTest, FindingComparesExactlyAndKeepsTheTracesDirection) {
    AddTrace(kSelectedBank, 4, slot10, Segment{0, 0, 1000, 500});
    ElementRegister reg;
    reg.kind = kTraceKind;
    reg.layer = 4;
    reg.aperture = static_cast<uint32_t>(slot10);
    // The same trace with its ends swapped: direction counts, so it isn't found.
    reg.segment = Segment{1000, 500, 0, 0};
    EXPECT_FALSE(FindElementLink(reg, kBothVisibleBanks));
    EXPECT_EQ(reg.kind, kNoKind);

    reg.kind = kTraceKind;
    reg.segment = Segment{0, 0, 1000, 500};
    EXPECT_FALSE(FindElementLink(reg, kUnselectedBank));
    // The failed search above cleared the kind, which would make this one fail too.
    reg.kind = kTraceKind;
    ElementLink link = FindElementLink(reg, kBothVisibleBanks);
    ASSERT_TRUE(link);
    // A search over both visible banks reports where it found the element through gFoundBank and
    // the cursor, and later edits at the cursor depend on that.
    EXPECT_EQ(gFoundBank, kSelectedBank);
    EXPECT_EQ(gCursor.bank, kSelectedBank);
    EXPECT_EQ(link.Node(), gBanks[kSelectedBank][4]->first);

    reg.aperture = static_cast<uint32_t>(slot11);  // another aperture: another block
    EXPECT_FALSE(FindElementLink(reg, kSelectedBank));
}

TEST_F(ElementDatabaseTest, BadLayerOrKindIsRefusedWithAnError) {
    struct Case {
        uint32_t layer;
        uint8_t kind;
        uint32_t aperture;
        const char* error;
    };
    // A null error means that the refusal is checked but not the message.
    const Case cases[] = {
        {0, kPadKind, 0, "Error 9: Bad layer"},
        {100, kTraceKind, 0, "Error 9: Bad layer"},
        {3, kStepRepeatKind, 0, nullptr},
        {3, kPadKind, 2000, "Error 8: Bad parameter(s)"},
    };
    for (const Case& c : cases) {
        // Without this, a case could pass on the error box left by the one before.
        shell.ClearRecord();
        gInsertionBank = kUnselectedBank;
        gCurrentElement.Reset();
        gCurrentElement.kind = c.kind;
        gCurrentElement.layer = c.layer;
        gCurrentElement.aperture = c.aperture;
        EXPECT_FALSE(InsertCurrentElement()) << c.layer;
        if (c.error) {
            EXPECT_EQ(shell.LastErrorBox(), c.error);
        }
    }
    // A refused insertion must not raise the highest layer.
    EXPECT_EQ(gHighestLayerShown, 0);
    EXPECT_FALSE(AddPadNode({1, 1}));  // no block selected
}

TEST_F(ElementDatabaseTest, ZeroLengthTracesAreSkippedOnlyWhereAsked) {
    gInsertionBank = kUnselectedBank;
    gCurrentElement.Reset();
    gCurrentElement.layer = 1;
    gCurrentElement.aperture = static_cast<uint32_t>(slot10);
    EXPECT_FALSE(InsertTraceCoordinates(5, 5, 5, 5));
    // The zero-length test comes before the block is made, so a skipped trace leaves no empty
    // block behind.
    EXPECT_EQ(gBanks[kUnselectedBank][1], nullptr);
    EXPECT_TRUE(InsertTraceCoordinates(5, 5, 6, 5));
    // The two calls below add to the block selected here.
    ASSERT_NE(SelectInsertionBlock(1, kTraceKind, static_cast<uint32_t>(slot10)), 0u);
    EXPECT_FALSE(AddTraceIfNonZero(Segment{7, 7, 7, 7}));
    EXPECT_TRUE(AddTraceNode(Segment{7, 7, 7, 7}));
    // The trace from (5, 5) to (6, 5) and the zero-length one from AddTraceNode make 2; the
    // skipped ones are not counted.
    EXPECT_EQ(gElementCounts[1][kTraceKind], 2u);
}

TEST_F(ElementDatabaseTest, StagedInsertionGoesToBankTwo) {
    ElementRegister reg;
    reg.kind = kArcKind;
    reg.layer = 6;
    reg.aperture = static_cast<uint32_t>(slot11);
    reg.arc = QuarterArc(1000, 1000, 500);
    ASSERT_TRUE(InsertElementStaged(reg));
    EXPECT_EQ(gHighestLayer[kStagingBank], 6);
    const ElementBlock* block = gBanks[kStagingBank][6];
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->box, reg.arc.BoundingBox());
    // Staged elements count as uses of their aperture as well.
    EXPECT_EQ(ApertureSlotOf(slot11)->arcUses, 1u);
}

TEST_F(ElementDatabaseTest, ReplaceRefilesTheNodeUnderTheNewAperture) {
    AddPad(kUnselectedBank, 2, slot10, 10, 10);
    AddPad(kUnselectedBank, 2, slot10, 20, 20);
    ElementRegister old;
    old.kind = kPadKind;
    old.layer = 2;
    old.aperture = static_cast<uint32_t>(slot10);
    old.segment = Segment{10, 10, 10, 10};
    gCurrentElement = old;
    gCurrentElement.aperture = static_cast<uint32_t>(slot11);
    gCurrentElement.segment = Segment{15, 15, 15, 15};
    // The replacement goes into the insertion bank, which may differ from the bank the old element
    // is taken from.
    gInsertionBank = kStagingBank;
    gApplyCount = 0;
    ASSERT_TRUE(ReplaceElement(old, kUnselectedBank));
    EXPECT_EQ(gApplyCount, 1u);
    EXPECT_EQ(PadPoints(kUnselectedBank, 2), (std::vector<Point>{{20, 20}}));
    // The box is refitted after the removal: it was (10, 10, 20, 20) and shrinks to the one pad
    // left.
    EXPECT_EQ(gBanks[kUnselectedBank][2]->box, (Segment{20, 20, 20, 20}));
    EXPECT_EQ(PadPoints(kStagingBank, 2), (std::vector<Point>{{15, 15}}));
    EXPECT_EQ(PadUses(slot10), 1u);
    EXPECT_EQ(PadUses(slot11), 1u);
    // One pad stays in the unselected bank and one is staged, and the layer's count covers both.
    EXPECT_EQ(gElementCounts[2][kPadKind], 2u);
    EXPECT_FALSE(ReplaceElement(old, kUnselectedBank));  // gone from bank 0
}

TEST_F(ElementDatabaseTest, UndoableDeleteComesBackSelectedOnUndo) {
    AddPad(kUnselectedBank, 3, slot10, 40, 50);
    ElementRegister reg;
    reg.kind = kPadKind;
    reg.layer = 3;
    reg.aperture = static_cast<uint32_t>(slot10);
    reg.segment = Segment{40, 50, 40, 50};
    // The deletion is recorded between an opening and a closing bracket, which makes it one step
    // for UndoLastStep.
    BracketUndoStep(true);
    ASSERT_TRUE(DeleteElementUndoable(reg));
    BracketUndoStep(false);
    EXPECT_EQ(gHighestLayerShown, 0);
    EXPECT_EQ(PadUses(slot10), 0u);
    ASSERT_TRUE(CanUndo());
    UndoLastStep();
    // The pad was unselected when deleted but returns in the selected bank, with its aperture use
    // counted again.
    EXPECT_EQ(PadPoints(kSelectedBank, 3), (std::vector<Point>{{40, 50}}));
    EXPECT_EQ(PadUses(slot10), 1u);
}

TEST_F(ElementDatabaseTest, RegistersCopyTheirPolygonDeeply) {
    ElementRegister a;
    a.kind = kPolygonKind;
    a.polygon = SquarePolygon(0, 0, 10);
    ElementRegister b(a);
    ASSERT_NE(b.polygon, nullptr);
    EXPECT_NE(b.polygon, a.polygon);
    EXPECT_TRUE(b.polygon->Equals(*a.polygon));
    ElementRegister c;
    c = a;
    EXPECT_NE(c.polygon, a.polygon);
    // Resetting c gives up its own polygon; a still uses its polygon below, so the two must not
    // share one.
    c.Reset();
    EXPECT_EQ(c.polygon, nullptr);
    EXPECT_EQ(c.kind, kNoKind);

    gTranslation = {5, -5};
    a.ApplyTranslation();
    // The square (0, 0, 10, 10) shifted by (5, -5) becomes (5, -5, 15, 5).
    EXPECT_EQ(*a.polygon->Bounds(), (Segment{5, -5, 15, 5}));
    // What is translated depends on the kind, so this switches from the polygon to the segment.
    a.kind = kPadKind;
    a.segment = Segment{1, 1, 9, 9};
    a.ApplyTranslation();
    // The first point goes from (1, 1) to (6, -4), while the second keeps 9, 9.
    EXPECT_EQ(a.segment, (Segment{6, -4, 9, 9}));  // a pad moves its point only
}

TEST_F(ElementDatabaseTest, ClearAllDataEmptiesTheJobAndTellsTheOtherParts) {
    // Net names and the view are reached through hooks, so counting the calls shows that each was
    // told exactly once.
    int netNamesCleared = 0;
    int viewTold = 0;
    engine::ScopedHook nets(ClearNetNamesHook, [&] { ++netNamesCleared; });
    engine::ScopedHook view(NoteDataClearedHook, [&] { ++viewTold; });
    AddPad(kUnselectedBank, 7, slot10, 1, 1);
    // Staged data has to go too, so the clear must cover the staging bank and not just the visible
    // ones.
    AddPad(kStagingBank, 9, slot10, 1, 1);
    ASSERT_TRUE(PushStepRepeatLevel(Level(2, 2, 10, 10)));
    gPlotterResolution = 4;
    gCurrentLayer = 5;
    gDestinationLayer = 8;
    LayerRecordOf(7).name = "seven.gbr";
    BracketUndoStep(true);
    // Puts something in the undo history, so that the later check proves the clear emptied it.
    SaveUndoSnapshot(kUndoSnapshotStepRepeatCreated, &gStepRepeatIdCounter);
    BracketUndoStep(false);
    ASSERT_TRUE(CanUndo());

    ClearAllData(true);
    EXPECT_EQ(netNamesCleared, 1);
    EXPECT_EQ(viewTold, 1);
    for (int bank = 0; bank < kBankCount; ++bank) EXPECT_EQ(gHighestLayer[bank], 0);
    EXPECT_EQ(gBanks[kStagingBank][9], nullptr);
    EXPECT_EQ(LayerCount(7), 0u);
    EXPECT_EQ(gStepRepeatIdCounter, 0u);
    EXPECT_EQ(OuterStepRepeatLevel(), nullptr);
    EXPECT_EQ(gPlotterResolution, 0);
    EXPECT_EQ(gCurrentLayer, 1);
    EXPECT_EQ(gDestinationLayer, 1);
    EXPECT_FALSE(CanUndo());
    EXPECT_EQ(gRedrawPending, 1);
    EXPECT_EQ(gCurrentElement.kind, kNoKind);
    EXPECT_STREQ(LayerNameOf(7), "");
    EXPECT_EQ(DCodeSlotIndex(11), kPolygonSlot);  // the aperture table is reset too
}

}  // namespace
}  // namespace dbtest
