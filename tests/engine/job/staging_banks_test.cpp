/*
 * Checks how data gathered in the two staging banks reaches the unselected and selected banks, by
 * merging, moving or discarding, and how the shown banks are then walked and measured. A test
 * fills banks with AddPad or AddTrace, runs an operation, and compares node order, element counts,
 * aperture uses and highest layers, which have to stay in agreement. Work that concerns undo runs
 * between BracketUndoStep(true) and BracketUndoStep(false). Element counts already include staged
 * data, so a merge leaves them alone while a discard has to lower them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/job/extents.h"
#include "tests/engine/job/database_fixture.h"

namespace dbtest {
namespace {

class StagingBanksTest : public DatabaseTest {};

TEST_F(StagingBanksTest, MergingEmptiesTheStagingBanksAndRecordsTheAddedData) {
    AddPad(kStagingBank, 2, slot10, 1, 1);
    AddPad(kStagingBank, 5, slot10, 2, 2);
    AddTrace(kSelectedStagingBank, 3, slot11, Segment{0, 0, 9, 9});
    // The merge has to fall inside the bracket: the undo further down relies on this step having
    // recorded the merged data as added.
    BracketUndoStep(true);
    EXPECT_EQ(MergeStagingBanks(false), 3u);
    BracketUndoStep(false);
    EXPECT_TRUE(StagingEmpty());
    EXPECT_EQ(PadPoints(kUnselectedBank, 2), (std::vector<Point>{{1, 1}}));
    EXPECT_EQ(PadPoints(kUnselectedBank, 5), (std::vector<Point>{{2, 2}}));
    EXPECT_EQ(CountNodes(kSelectedBank, 3), 1);
    EXPECT_EQ(gHighestLayer[kUnselectedBank], 5);
    EXPECT_EQ(gHighestLayer[kSelectedBank], 3);
    EXPECT_EQ(gElementCounts[2][kPadKind], 1u);  // merging moves, it does not count again

    // The step holds the merged data as added: undo takes it away again.
    ASSERT_TRUE(CanUndo());
    UndoLastStep();
    EXPECT_EQ(gHighestLayerShown, 0);
    EXPECT_EQ(PadUses(slot10), 0u);
    const auto status = shell.Texts(testsupport::TextKind::Status);
    EXPECT_NE(std::find(status.begin(), status.end(), "3 elements undone"), status.end())
        << shell.Transcript();
}

TEST_F(StagingBanksTest, NewDataMayLandSelected) {
    AddPad(kStagingBank, 2, slot10, 1, 1);
    int paints = 0;
    bool paintedSelected = false;
    // The hook stands in for the painting until the test ends and captures the flag it is given,
    // so the test can tell that painting happens once and already knows where the data will land.
    engine::ScopedHook paint(PaintStagedDataHook, [&](bool selectNew) {
        ++paints;
        paintedSelected = selectNew;
        return true;
    });
    EXPECT_EQ(PaintAndMergeNewData(true), 1u);
    EXPECT_EQ(paints, 1);
    EXPECT_TRUE(paintedSelected);
    EXPECT_EQ(CountNodes(kSelectedBank, 2), 1);
}

TEST_F(StagingBanksTest, TheDefaultPaintAsksForAFullRedraw) {
    AddPad(kStagingBank, 2, slot10, 1, 1);
    gRedrawPending = 0;
    EXPECT_EQ(PaintAndMergeNewData(false), 1u);
    EXPECT_EQ(gRedrawPending, 1);
}

TEST_F(StagingBanksTest, MergedNodesGoInFrontOfTheTargetsNodesInTheirOrder) {
    AddPad(kUnselectedBank, 4, slot10, 1, 1);
    AddPad(kStagingBank, 4, slot10, 2, 2);
    AddPad(kStagingBank, 4, slot10, 3, 3);
    // AddPad puts a node at the front, so the staged list reads (3, 3), (2, 2). Placed ahead of
    // the target's (1, 1) it keeps that order, and the nodes share one block because kind, layer
    // and aperture agree.
    EXPECT_EQ(MoveBankElementsNoUndo(kUnselectedBank, kStagingBank), 2u);
    ASSERT_EQ(CountBlocks(kUnselectedBank, 4), 1);
    EXPECT_EQ(PadPoints(kUnselectedBank, 4), (std::vector<Point>{{3, 3}, {2, 2}, {1, 1}}));
    // The box spans the pad centres and leaves the aperture size out, which is why it is not 500
    // wider on each side.
    EXPECT_EQ(gBanks[kUnselectedBank][4]->box, (Segment{1, 1, 3, 3}));
}

TEST_F(StagingBanksTest, SwappedMergeExchangesTheSelection) {
    AddPad(kStagingBank, 1, slot10, 1, 1);
    AddPad(kSelectedStagingBank, 1, slot10, 2, 2);
    // With the first argument true the pairing is crossed: plain staging goes to the selected bank
    // and selected staging to the unselected one.
    EXPECT_EQ(PaintAndMergeStagingBanks(true, false), 2u);
    EXPECT_EQ(PadPoints(kSelectedBank, 1), (std::vector<Point>{{1, 1}}));
    EXPECT_EQ(PadPoints(kUnselectedBank, 1), (std::vector<Point>{{2, 2}}));
}

TEST_F(StagingBanksTest, StepRepeatBlocksMoveWhole) {
    ASSERT_TRUE(BeginStepRepeat(Level(2, 2, 100, 100)));
    AddPad(kStagingBank, 6, slot10, 0, 0);
    ClearStepRepeatStack();
    ElementBlock* group = FirstGroup(kStagingBank, 6);
    ASSERT_NE(group, nullptr);
    // One stored pad in a 2 x 2 grid counts as 4. The block itself is relinked, so the pointer
    // taken before the move must turn up in the target bank.
    EXPECT_EQ(MoveBankElementsNoUndo(kUnselectedBank, kStagingBank), 4u);
    EXPECT_EQ(gBanks[kUnselectedBank][6], group);
    EXPECT_EQ(gElementCounts[6][kPadKind], 4u);
}

TEST_F(StagingBanksTest, DiscardingDeletesWithoutUndoAndRecounts) {
    ASSERT_TRUE(BeginStepRepeat(Level(3, 1, 100, 0)));
    AddPad(kStagingBank, 2, slot10, 0, 0);
    ClearStepRepeatStack();
    AddTrace(kSelectedStagingBank, 8, slot11, Segment{0, 0, 5, 5});
    AddPad(kUnselectedBank, 2, slot10, 7, 7);
    BracketUndoStep(true);
    // The group counts with its copies: 3 x 1 copies of one pad plus one trace make 4.
    EXPECT_EQ(DiscardStagingBanks(), 4u);
    BracketUndoStep(false);
    EXPECT_FALSE(CanUndo());
    EXPECT_TRUE(StagingEmpty());
    EXPECT_EQ(gBanks[kStagingBank][2], nullptr);
    // Layer 2 stood at 3 staged copies plus the pad in the unselected bank; the discard takes off
    // 3 and leaves 1.
    EXPECT_EQ(gElementCounts[2][kPadKind], 1u);
    EXPECT_EQ(PadUses(slot10), 1u);
    EXPECT_EQ(ApertureSlotOf(slot11)->traceUses, 0u);
}

TEST_F(StagingBanksTest, TheWorkGuardsEndDiscardsWhatWasLeftStaged) {
    AddPad(kStagingBank, 2, slot10, 0, 0);
    EndWork(0);
    EXPECT_TRUE(StagingEmpty());
    EXPECT_EQ(PadUses(slot10), 0u);
}

TEST_F(StagingBanksTest, SelectAllHandsTheListsOverAndSelectNoneMergesThemBack) {
    AddPad(kUnselectedBank, 2, slot10, 1, 1);
    AddPad(kUnselectedBank, 9, slot10, 2, 2);
    // A second kind on layer 9 gives that layer two blocks, which the block count at the end
    // depends on.
    AddTrace(kUnselectedBank, 9, slot11, Segment{0, 0, 1, 1});
    ElementBlock* list9 = gBanks[kUnselectedBank][9];
    gActiveElement.kind = kPadKind;
    gRedrawPending = 0;
    // The selected bank is empty here, so the layer's list changes hands as it is, and the first
    // block keeps its address.
    EXPECT_EQ(SelectAllElements(true), 3u);
    EXPECT_EQ(gBanks[kSelectedBank][9], list9);
    EXPECT_EQ(gHighestLayer[kSelectedBank], 9);
    EXPECT_EQ(gHighestLayer[kUnselectedBank], 0);
    EXPECT_EQ(gActiveElement.kind, kNoKind);
    EXPECT_EQ(gRedrawPending, 1);

    gRedrawPending = 0;
    EXPECT_EQ(SelectAllElements(true), 0u);
    EXPECT_EQ(gRedrawPending, 0);

    AddPad(kUnselectedBank, 9, slot10, 3, 3);
    EXPECT_EQ(SelectAllElements(false), 3u);  // bank 0 not empty: block by block
    EXPECT_EQ(gHighestLayer[kSelectedBank], 0);
    // The returning pad block joins the block of the pad added meanwhile. That leaves one pad
    // block with two nodes and one trace block with one, hence 2 blocks and 3 nodes.
    EXPECT_EQ(CountBlocks(kUnselectedBank, 9), 2);
    EXPECT_EQ(CountNodes(kUnselectedBank, 9), 3);
}

TEST_F(StagingBanksTest, ShownBanksAreWalkedSelectedFirst) {
    AddPad(kUnselectedBank, 2, slot10, 1, 1);
    AddPad(kSelectedBank, 3, slot10, 1, 1);
    std::vector<std::pair<int, int>> seen;
    auto visitor = [](int bank, int layer, void* ctx) {
        static_cast<std::vector<std::pair<int, int>>*>(ctx)->emplace_back(bank, layer);
        return false;
    };
    // The walk runs up to the highest shown layer, 3, and visits empty layer and bank pairs too. A
    // visitor returning false lets it go on.
    ForEachShownLayerBank(nullptr, visitor, &seen, false);
    EXPECT_EQ(seen,
              (std::vector<std::pair<int, int>>{{1, 1}, {0, 1}, {1, 2}, {0, 2}, {1, 3}, {0, 3}}));
    seen.clear();
    // Without kShowSelected the selected bank drops out of the walk, and the layer filter removes
    // layer 2 on top of that.
    gVisibilityMask = kShowPads | kShowUnselected;
    ForEachShownLayerBank([](int32_t layer) { return layer != 2; }, visitor, &seen, false);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 1}, {0, 3}}));
    seen.clear();
    ForEachShownLayerBank(nullptr, visitor, &seen, true);
    EXPECT_TRUE(seen.empty());
}

TEST_F(StagingBanksTest, ExtentsOfLayersAndShownData) {
    Segment box;
    EXPECT_EQ(LayerExtent(box, 3, true, true), (Segment{0, 0, 0, 0}));

    AddPad(kUnselectedBank, 3, slot10, 1000, 1000);  // D10: half size 500
    AddPad(kSelectedBank, 3, slot11, 5000, 2000);    // D11: half size 1000
    AddPolygon(kUnselectedBank, 4, SquarePolygon(-300, -300, 100));
    LayerRecordOf(4).flags |= kLayerScratch;

    EXPECT_EQ(LayerExtent(box, 3, false, false), (Segment{1000, 1000, 5000, 2000}));
    // With apertures included each pad grows by its half size: 1000 - 500 = 500 at the low end,
    // 5000 + 1000 = 6000 and 2000 + 1000 = 3000 at the high end.
    EXPECT_EQ(LayerExtent(box, 3, true, false), (Segment{500, 500, 6000, 3000}));
    gVisibilityMask = 0x1F & ~kShowSelected;
    // The last argument makes visibility count: with the selected bank hidden, just the D10 pad
    // remains, 1000 plus or minus 500.
    EXPECT_EQ(LayerExtent(box, 3, true, true), (Segment{500, 500, 1500, 1500}));
    EXPECT_EQ(LayerExtent(box, 3, true, false), (Segment{500, 500, 6000, 3000}));
    gVisibilityMask = 0x1F;

    EXPECT_EQ(LayersExtent(box, nullptr, true, false, false), (Segment{-300, -300, 6000, 3000}));
    // The last argument true leaves out scratch layer 4, so the polygon corner at -300 no longer
    // sets the low end.
    EXPECT_EQ(LayersExtent(box, nullptr, true, false, true), (Segment{500, 500, 6000, 3000}));
    EXPECT_EQ(LayersExtent(box, nullptr, false, true, false), (Segment{5000, 2000, 5000, 2000}));
    ApertureSlotOf(slot11)->ToggleBlank();
    // Blanking D11 takes its pad out of the extent as well, leaving the single point of the D10
    // pad.
    EXPECT_EQ(LayersExtent(box, nullptr, false, false, true), (Segment{1000, 1000, 1000, 1000}));
}

TEST_F(StagingBanksTest, StepRepeatSpansGrowTheBoxTheWayTheCopiesGo) {
    Segment box{0, 0, 100, 100};
    // The box grows by (count - 1) * step per axis: 2 * 1000 in x and 1 * 500 in y, added to the
    // far edge at 100.
    AddStepRepeatSpan(box, Level(3, 2, 1000, 500));
    EXPECT_EQ(box, (Segment{0, 0, 2100, 600}));
    box = Segment{0, 0, 100, 100};
    // A negative step moves the low edge instead: 0 + 2 * -1000 = -2000, while the high edge in x
    // stays at 100.
    AddStepRepeatSpan(box, Level(3, 2, -1000, 500));
    EXPECT_EQ(box, (Segment{-2000, 0, 100, 600}));

    ElementBlock* list = nullptr;
    CreateStepRepeatBlock(&list, Level(2, 2, 10, 10, 1), 1);  // empty group: no box at all
    box.SetEmpty();
    ExtendBoxByBlockList(box, list, false, false);
    EXPECT_TRUE(box.IsEmpty());
    FreeBlockList(&list);
}

}  // namespace
}  // namespace dbtest
