/*
 * Checks the operations on whole layers: clearing, deleting by kind, swapping, transferring,
 * replicating, and visiting layers in board order. Two levels are covered. SwapLayers, ClearLayer
 * and MoveCurrentLayerToRange are bracketed by the tests with BracketUndoStep, while the command
 * functions leave one finished undo step of their own. Results are read from the shared engine
 * state, that is the banks, gElementCounts, the layer records and gUndoStack, and from the texts
 * the test shell has recorded. The shell record is therefore cleared after a layer is filled and
 * before the call under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/dialog_hooks.h"
#include "tests/engine/job/database_fixture.h"

namespace dbtest {
namespace {

class LayerOperationsTest : public DatabaseTest {
  protected:
    // Layer 3, named, with a pad, a trace, a selected arc, a polygon and a
    // group of two copies of a trace.
    void FillLayerThreeWithEveryKind() {
        AddPad(kUnselectedBank, 3, slot10, 1, 1);
        AddTrace(kUnselectedBank, 3, slot10, Segment{0, 0, 10, 0});
        AddArc(kSelectedBank, 3, slot10, QuarterArc(0, 0, 100));
        AddPolygon(kUnselectedBank, 3, SquarePolygon(0, 0, 5));
        // The group stores one trace but counts as two, so the layer has 6 elements, 3 of them
        // traces. ClearStepRepeatStack ends the group before anything else is added.
        ASSERT_TRUE(BeginStepRepeat(Level(2, 1, 100, 0)));
        AddTrace(kUnselectedBank, 3, slot10, Segment{0, 0, 20, 0});
        ClearStepRepeatStack();
        LayerRecordOf(3).name = "three.gbr";
    }
};

TEST_F(LayerOperationsTest, ClearLayerEmptiesBothBanksRecordsUndoAndKeepsQuiet) {
    AddPad(kUnselectedBank, 4, slot10, 1, 1);
    AddTrace(kSelectedBank, 4, slot11, Segment{0, 0, 10, 0});
    ASSERT_TRUE(BeginStepRepeat(Level(2, 1, 100, 0)));
    AddPad(kUnselectedBank, 4, slot10, 5, 5);
    ClearStepRepeatStack();
    // A pad on another layer that uses the same aperture. It must survive, and it is the one use
    // of slot10 left after the clearing.
    AddPad(kUnselectedBank, 6, slot10, 9, 9);
    LayerRecordOf(4).name = "four.gbr";
    shell.ClearRecord();
    gRedrawPending = 0;

    // ClearLayer is given its undo step from outside; with both brackets around it, a single
    // UndoLastStep brings everything back.
    BracketUndoStep(true);
    ClearLayer(4);
    BracketUndoStep(false);
    EXPECT_EQ(gBanks[kUnselectedBank][4], nullptr);
    EXPECT_EQ(gBanks[kSelectedBank][4], nullptr);
    EXPECT_EQ(LayerCount(4), 0u);
    EXPECT_EQ(PadUses(slot10), 1u);
    // A pad, a selected trace and a group that counts as two. Copies are counted, not stored
    // nodes.
    EXPECT_EQ(gApplyCount, 4u);
    EXPECT_STREQ(LayerNameOf(4), "");
    EXPECT_TRUE(LayerRecordOf(4).flags & kLayerChanged);
    EXPECT_TRUE(shell.Texts(testsupport::TextKind::Status).empty()) << shell.Transcript();
    EXPECT_EQ(gRedrawPending, 1);
    // The cleared trace was the only selected element, so the highest layer used in that bank
    // falls to 0.
    EXPECT_EQ(gHighestLayer[kSelectedBank], 0);
    // Drawing must not stay suspended once the layer is cleared.
    EXPECT_EQ(gDrawingSuspend, 0);

    ASSERT_TRUE(CanUndo());
    UndoLastStep();
    EXPECT_EQ(LayerCount(4), 4u);
    // The single pad, two copies in the group and the pad on layer 6.
    EXPECT_EQ(PadUses(slot10), 4u);

    // Invalid numbers are ignored, and the layer just restored stays as it is.
    ClearLayer(0);
    ClearLayer(100);
    EXPECT_EQ(LayerCount(4), 4u);
}

TEST_F(LayerOperationsTest, DeletingOneKindKeepsTheOthersAndTheGroups) {
    FillLayerThreeWithEveryKind();

    // The trace bit takes arcs as well: the single trace and the arc make up the 2 elements
    // deleted. The trace inside the group is left alone.
    DeleteLayerContents(3, KindVisibilityBit(kTraceKind), false, true);
    EXPECT_EQ(gApplyCount, 2u);
    EXPECT_EQ(gElementCounts[3][kTraceKind], 2u);  // the group's two copies stay
    EXPECT_EQ(gElementCounts[3][kArcKind], 0u);
    EXPECT_EQ(gElementCounts[3][kPadKind], 1u);
    EXPECT_EQ(gElementCounts[3][kPolygonKind], 1u);
    EXPECT_NE(FirstGroup(kUnselectedBank, 3), nullptr);
    // The arc was the only selected element, so the list of that bank ends up empty, not as a
    // block without elements.
    EXPECT_EQ(gBanks[kSelectedBank][3], nullptr);
    EXPECT_STREQ(LayerNameOf(3), "three.gbr");
    EXPECT_EQ(shell.LastStatus(), "2 elements deleted");

    // The arc went with the traces above, so nothing is left to delete and the status says so.
    DeleteLayerContents(3, KindVisibilityBit(kArcKind), true, true);
    EXPECT_EQ(shell.LastStatus(), "No elements deleted");
}

TEST_F(LayerOperationsTest, VisibilityHonoursBoardLayerZeroUnlessForced) {
    gRedrawPending = 0;
    // The result tells whether the visibility changed, so asking for the present state gives
    // false.
    EXPECT_FALSE(SetLayerVisible(5, true, false));  // already visible
    EXPECT_TRUE(SetLayerVisible(5, false, false));
    EXPECT_FALSE(IsLayerVisible(5));
    EXPECT_EQ(gRedrawPending, 1);

    // Board layer 0 shields a layer from being hidden until the last argument forces it.
    LayerRecordOf(6).boardLayer = 0;
    EXPECT_FALSE(SetLayerVisible(6, false, false));
    EXPECT_TRUE(IsLayerVisible(6));
    EXPECT_TRUE(SetLayerVisible(6, false, true));
    EXPECT_FALSE(IsLayerVisible(6));
    EXPECT_FALSE(SetLayerVisible(100, false, true));
}

TEST_F(LayerOperationsTest, SwapMovesDataAndAttributesButNotColoursAndUndoesOnce) {
    AddPad(kUnselectedBank, 2, slot10, 1, 1);
    AddPad(kSelectedBank, 2, slot10, 2, 2);
    ASSERT_TRUE(BeginStepRepeat(Level(2, 1, 100, 0)));
    AddTrace(kUnselectedBank, 2, slot11, Segment{0, 0, 5, 5});
    ClearStepRepeatStack();
    AddPad(kUnselectedBank, 7, slot11, 3, 3);
    // References to the records by layer number. They stay with the number, so after the swap r7
    // shows what layer 2 had before.
    LayerRecord& r2 = LayerRecordOf(2);
    LayerRecord& r7 = LayerRecordOf(7);
    r2.name = "two.gbr";
    r2.flags = kLayerVisible | kLayerNegative;
    r2.boardLayer = 12;
    r2.type = 5;
    r2.colour = 4;
    r7.name = "seven.gbr";
    r7.colour = 9;

    // SwapLayers is bracketed by the caller, as ClearLayer is, to make the whole exchange one undo
    // step.
    BracketUndoStep(true);
    ASSERT_TRUE(SwapLayers(2, 7));
    BracketUndoStep(false);
    EXPECT_EQ(shell.LastStatus(), "Swapped layer 2 with layer 7");
    EXPECT_EQ(PadPoints(kUnselectedBank, 7), (std::vector<Point>{{1, 1}}));
    EXPECT_EQ(PadPoints(kSelectedBank, 7), (std::vector<Point>{{2, 2}}));
    EXPECT_EQ(PadPoints(kUnselectedBank, 2), (std::vector<Point>{{3, 3}}));
    // Each block carries its own layer number, and so does the block nested in a group. Moving the
    // lists alone would leave both pointing at the old layer.
    for (const ElementBlock* b = gBanks[kUnselectedBank][7]; b; b = b->next) EXPECT_EQ(b->layer, 7);
    EXPECT_EQ(FirstGroup(kUnselectedBank, 7)->Repeat()->nested->layer, 7);
    // One pad from each bank. The two traces on the next line are the copies of the one grouped
    // trace.
    EXPECT_EQ(gElementCounts[7][kPadKind], 2u);
    EXPECT_EQ(gElementCounts[7][kTraceKind], 2u);
    EXPECT_EQ(gElementCounts[2][kPadKind], 1u);
    EXPECT_EQ(r7.name, "two.gbr");
    EXPECT_EQ(r7.flags, kLayerVisible | kLayerNegative);
    EXPECT_EQ(r7.boardLayer, 12);
    EXPECT_EQ(r7.type, 5);
    // Layer 7 still had its initial board layer, equal to its number, and that value moves across
    // like the rest.
    EXPECT_EQ(r2.boardLayer, 7);
    EXPECT_EQ(r2.colour, 4);
    EXPECT_EQ(r7.colour, 9);

    ASSERT_TRUE(CanUndo());
    // One undo has to restore elements, records and counts together.
    UndoLastStep();
    EXPECT_EQ(PadPoints(kUnselectedBank, 2), (std::vector<Point>{{1, 1}}));
    EXPECT_EQ(r2.name, "two.gbr");
    EXPECT_EQ(r2.boardLayer, 12);
    EXPECT_EQ(gElementCounts[2][kTraceKind], 2u);
}

TEST_F(LayerOperationsTest, SwapRefusesANullOperationAndBadLayers) {
    // Equal layers give error 19. A number out of range gives error 98 and names the bad number,
    // whether it is the source or the destination.
    EXPECT_FALSE(SwapLayers(3, 3));
    EXPECT_EQ(shell.LastErrorBox(), "Error 19: Null operation");
    EXPECT_FALSE(SwapLayers(3, 100));
    EXPECT_EQ(shell.LastErrorBox(), "Error 98: Invalid layer number: 100");
    EXPECT_FALSE(SwapLayers(0, 4));
    EXPECT_EQ(shell.LastErrorBox(), "Error 98: Invalid layer number: 0");
}

// The counts are what should remain on layer 3 after the command, with group copies included.
struct DeleteCommandCase {
    int command;
    const char* status;
    uint32_t pads, traces, arcs, polygons;
    bool groupStays;
};

TEST_F(LayerOperationsTest, TheDeleteCommandsTakeTheirKindsInOneUndoStepAndKeepTheName) {
    // Each case starts from 1 pad, 3 traces, 1 arc and 1 polygon. The traces command takes the
    // single trace and the arc and leaves the two grouped copies, while deleting all takes the
    // group too. An unknown command number acts like deleting all.
    const DeleteCommandCase cases[] = {
        {kDeleteLayerTracesCommand, "2 elements deleted", 1, 2, 0, 1, true},
        {kDeleteLayerPadsCommand, "One element deleted", 0, 3, 1, 1, true},
        {kDeleteLayerPolygonsCommand, "One element deleted", 1, 3, 1, 0, true},
        {kDeleteLayerAllCommand, "6 elements deleted", 0, 0, 0, 0, false},
        {12345, "6 elements deleted", 0, 0, 0, 0, false},
    };
    for (const DeleteCommandCase& c : cases) {
        // Each case gets a fresh engine, so earlier undo steps cannot add to the count below. The
        // aperture is defined again before the layer is filled with it.
        ResetEngineModules();
        slot10 = DefineRound(10, 1000);
        FillLayerThreeWithEveryKind();
        shell.ClearRecord();

        DeleteLayerContentsCommand(3, c.command, true);
        const std::string what = "command " + std::to_string(c.command);
        EXPECT_EQ(shell.LastStatus(), c.status) << what;
        EXPECT_EQ(gElementCounts[3][kPadKind], c.pads) << what;
        EXPECT_EQ(gElementCounts[3][kTraceKind], c.traces) << what;
        EXPECT_EQ(gElementCounts[3][kArcKind], c.arcs) << what;
        EXPECT_EQ(gElementCounts[3][kPolygonKind], c.polygons) << what;
        EXPECT_EQ(FirstGroup(kUnselectedBank, 3) != nullptr, c.groupStays) << what;
        // Deleting the contents keeps the layer name even when nothing is left, unlike ClearLayer,
        // which empties it.
        EXPECT_STREQ(LayerNameOf(3), "three.gbr") << what;
        EXPECT_TRUE(shell.DocumentModified()) << what;
        // The command opens and closes its own undo step, so one undo restores all 6 elements and
        // leaves nothing more to undo.
        EXPECT_EQ(gUndoStack.size(), 1u) << what;

        UndoLastStep();
        EXPECT_EQ(LayerCount(3), 6u) << what;
        EXPECT_FALSE(CanUndo()) << what;
    }
}

TEST_F(LayerOperationsTest, TheSwapCommandKeepsColoursAndOneUndoRestores) {
    AddPad(kUnselectedBank, 2, slot10, 1, 1);
    AddTrace(kSelectedBank, 2, slot11, Segment{0, 0, 5, 5});
    AddPad(kUnselectedBank, 7, slot11, 3, 3);
    LayerRecord& r2 = LayerRecordOf(2);
    LayerRecord& r7 = LayerRecordOf(7);
    // The fields are name, colour, flags, board layer and type, in that order.
    r2 = LayerRecord{"two.gbr", 4, kLayerVisible | kLayerNegative, 12, 5};
    r7 = LayerRecord{"seven.gbr", 9, 0, 0, kDrillLayerType};  // hidden, no board layer

    ASSERT_TRUE(MoveLayerContentsCommand(kSwapLayer, 2, 7));
    EXPECT_EQ(shell.LastStatus(), "Swapped layer 2 with layer 7");
    EXPECT_EQ(r2.colour, 4);
    EXPECT_EQ(r7.colour, 9);
    EXPECT_EQ(r2.name, "seven.gbr");
    // Layer 7 had no flags at all. The command makes both layers visible before it swaps, so layer
    // 2 receives the visible flag from it.
    EXPECT_EQ(r2.flags, kLayerVisible) << "both layers were made visible first";
    EXPECT_EQ(r2.type, kDrillLayerType);
    EXPECT_EQ(r7.name, "two.gbr");
    EXPECT_EQ(r7.boardLayer, 12);
    EXPECT_EQ(TraceSegments(kSelectedBank, 7), (std::vector<Segment>{{0, 0, 5, 5}}));
    EXPECT_EQ(PadPoints(kUnselectedBank, 2), (std::vector<Point>{{3, 3}}));
    // Making the layers visible, moving the data and exchanging the records must all land in the
    // same step.
    EXPECT_EQ(gUndoStack.size(), 1u);
    EXPECT_TRUE(shell.DocumentModified());

    UndoLastStep();
    EXPECT_FALSE(CanUndo());
    EXPECT_EQ(r2.name, "two.gbr");
    EXPECT_EQ(r2.boardLayer, 12);
    EXPECT_EQ(r2.type, 5);
    EXPECT_EQ(r7.name, "seven.gbr");
    EXPECT_EQ(r7.type, kDrillLayerType);
    // The colours did not take part in the swap, so undoing it must not touch them either.
    EXPECT_EQ(r2.colour, 4);
    EXPECT_EQ(r7.colour, 9);
    EXPECT_EQ(PadPoints(kUnselectedBank, 2), (std::vector<Point>{{1, 1}}));
    EXPECT_EQ(TraceSegments(kSelectedBank, 2), (std::vector<Segment>{{0, 0, 5, 5}}));
    EXPECT_EQ(PadPoints(kUnselectedBank, 7), (std::vector<Point>{{3, 3}}));
}

// Layer 3 with twelve elements: eight pads and a polygon unselected, three
// traces selected.
class LayerTransferTest : public LayerOperationsTest {
  protected:
    void SetUp() override {
        LayerOperationsTest::SetUp();
        for (int i = 0; i < 8; ++i) AddPad(kUnselectedBank, 3, slot10, 100 * i, 0);
        AddPolygon(kUnselectedBank, 3, SquarePolygon(0, 0, 50));
        for (int i = 0; i < 3; ++i) AddTrace(kSelectedBank, 3, slot11, Segment{0, i, 10, i});
        // The two records differ in every field, so each value found on layer 8 after a move shows
        // which layer it came from. Layer 8 is also hidden and unnamed.
        LayerRecordOf(3) = LayerRecord{"three.gbr", 6, kLayerVisible | kLayerNegative, 21, 7};
        LayerRecordOf(8) = LayerRecord{"", 2, 0, 8, 0};
        shell.ClearRecord();
    }
};

TEST_F(LayerTransferTest, ALayerTransferredToAnEmptyLayerTakesItsAttributesThere) {
    ASSERT_TRUE(MoveLayerContentsCommand(kTransferLayer, 3, 8));
    EXPECT_EQ(shell.LastStatus(), "12 elements transferred from layer 3");
    const LayerRecord& r8 = LayerRecordOf(8);
    EXPECT_EQ(r8.name, "three.gbr");
    // The changed bit is masked out, since this line is only about the flags taken over from layer
    // 3.
    EXPECT_EQ(r8.flags & ~kLayerChanged, kLayerVisible | kLayerNegative);
    EXPECT_EQ(r8.boardLayer, 21);
    EXPECT_EQ(r8.type, 7);
    EXPECT_EQ(r8.colour, 2) << "colours stay with the numbers";
    EXPECT_STREQ(LayerNameOf(3), "");
    EXPECT_EQ(LayerCount(3), 0u);
    EXPECT_FALSE(LayerHasElements(3));
    EXPECT_EQ(gElementCounts[8][kPadKind], 8u);
    EXPECT_EQ(gElementCounts[8][kTraceKind], 3u);
    EXPECT_EQ(gElementCounts[8][kPolygonKind], 1u);
    // The three traces were selected on layer 3. They must land in the selected bank of layer 8,
    // with the other nine elements in the unselected bank.
    EXPECT_EQ(CountNodes(kSelectedBank, 8), 3) << "selected data stay selected";
    EXPECT_EQ(CountNodes(kUnselectedBank, 8), 9);
    for (const ElementBlock* b = gBanks[kUnselectedBank][8]; b; b = b->next) EXPECT_EQ(b->layer, 8);
    // Elements on their way between layers must not be left behind in the staging area.
    EXPECT_TRUE(StagingEmpty());
    // A transfer moves the pads without duplicating them, so the aperture still has 8 uses.
    EXPECT_EQ(PadUses(slot10), 8u);
    EXPECT_EQ(gUndoStack.size(), 1u);
}

TEST_F(LayerTransferTest, UndoingATransferRestoresTheDataAndBothLayerRecords) {
    ASSERT_TRUE(MoveLayerContentsCommand(kTransferLayer, 3, 8));
    UndoLastStep();
    // Data and both records come back with a single undo.
    EXPECT_FALSE(CanUndo());
    EXPECT_EQ(LayerCount(3), 12u);
    EXPECT_EQ(LayerCount(8), 0u);
    EXPECT_FALSE(LayerHasElements(8));
    const LayerRecord& r3 = LayerRecordOf(3);
    const LayerRecord& r8 = LayerRecordOf(8);
    EXPECT_EQ(r3.name, "three.gbr");
    // Compared without a mask, so a changed bit left over from the transfer would fail here.
    EXPECT_EQ(r3.flags, kLayerVisible | kLayerNegative);
    EXPECT_EQ(r3.boardLayer, 21);
    EXPECT_EQ(r3.type, 7);
    EXPECT_EQ(r8.name, "");
    EXPECT_EQ(r8.flags, 0) << "hidden again, as before the transfer";
    EXPECT_EQ(r8.boardLayer, 8);
    EXPECT_EQ(r8.type, 0);
    EXPECT_EQ(PadUses(slot10), 8u);
}

TEST_F(LayerTransferTest, ATransferOntoDataMergesAndKeepsTheDestinationsAttributes) {
    // One pad is enough to make the destination count as occupied: the layer then holds 1 + 12 =
    // 13 elements and keeps its own name and board layer.
    AddPad(kUnselectedBank, 8, slot11, 5, 5);
    LayerRecordOf(8).name = "eight.gbr";
    ASSERT_TRUE(MoveLayerContentsCommand(kTransferLayer, 3, 8));
    EXPECT_EQ(shell.LastStatus(), "12 elements transferred from layer 3");
    EXPECT_EQ(LayerCount(8), 13u);
    EXPECT_EQ(LayerRecordOf(8).name, "eight.gbr");
    EXPECT_EQ(LayerRecordOf(8).boardLayer, 8);
    EXPECT_STREQ(LayerNameOf(3), "") << "the source loses its name all the same";

    UndoLastStep();
    // Undo has to tell the merged elements apart: the 12 go back to layer 3 and the pad that was
    // there first stays.
    EXPECT_EQ(LayerCount(8), 1u);
    EXPECT_EQ(LayerCount(3), 12u);
    EXPECT_EQ(LayerRecordOf(3).name, "three.gbr");
    EXPECT_EQ(LayerRecordOf(8).name, "eight.gbr");
}

TEST_F(LayerTransferTest, ReplicatingCopiesTheDataWithItsGroupsAndUndoRemovesTheCopies) {
    // Three copies bring the layer to 12 + 3 = 15 elements. The grouped pad uses slot11, so the
    // uses of slot10 reflect only the eight plain pads.
    ASSERT_TRUE(BeginStepRepeat(Level(3, 1, 100, 0)));
    AddPad(kUnselectedBank, 3, slot11, 7, 7);
    ClearStepRepeatStack();
    ASSERT_TRUE(MoveLayerContentsCommand(kReplicateLayer, 3, 8));
    EXPECT_EQ(shell.LastStatus(), "15 elements replicated from layer 3");
    EXPECT_EQ(LayerCount(3), 15u);
    EXPECT_EQ(LayerCount(8), 15u);
    EXPECT_EQ(LayerRecordOf(3).name, "three.gbr");
    // Replicating copies elements only, so the destination stays unnamed although it was empty.
    EXPECT_EQ(LayerRecordOf(8).name, "");
    const ElementBlock* group = FirstGroup(kUnselectedBank, 8);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->layer, 8);
    // The copied group needs the new layer number in its nested block as well as in the outer one.
    EXPECT_EQ(group->Repeat()->nested->layer, 8);
    EXPECT_EQ(CountNodes(kSelectedBank, 8), 3);
    // Replicated pads are new uses of the aperture, 8 + 8 = 16, and undo must give the second 8
    // back.
    EXPECT_EQ(PadUses(slot10), 16u);

    UndoLastStep();
    EXPECT_EQ(LayerCount(8), 0u);
    EXPECT_EQ(LayerCount(3), 15u);
    EXPECT_EQ(PadUses(slot10), 8u);
}

// A move that must fail, with the exact text of the error box it should raise.
struct RefusedMove {
    LayerMoveMode mode;
    int source;
    int destination;
    const char* error;
};

TEST_F(LayerTransferTest, MovesOntoTheSourceOrPastTheLayersAreRefusedBeforeAnythingChanges) {
    const RefusedMove cases[] = {
        {kTransferLayer, 3, 3, "Error 19: Null operation"},
        {kReplicateLayer, 3, 3, "Error 19: Null operation"},
        {kSwapLayer, 3, 3, "Error 19: Null operation"},
        {kTransferLayer, 3, 100, "Error 98: Invalid layer number: 100"},
        {kReplicateLayer, 3, 100, "Error 98: Invalid layer number: 100"},
        {kSwapLayer, 3, 100, "Error 98: Invalid layer number: 100"},
        {kTransferLayer, 0, 8, "Error 98: Invalid layer number: 0"},
        {kReplicateLayer, 3, -2, "Error 98: Invalid layer number: -2"},
    };
    // A move that goes ahead makes its layers visible first. With layer 8 hidden, a check that
    // came too late would show up as a visible layer.
    SetLayerFlags(8, false, kLayerVisible);
    for (const RefusedMove& c : cases) {
        const std::string what = std::to_string(c.mode) + ": " + std::to_string(c.source) + " -> " +
                                 std::to_string(c.destination);
        // Cleared for each case, so an error text from the case before cannot satisfy the check
        // below.
        shell.ClearRecord();
        EXPECT_FALSE(MoveLayerContentsCommand(c.mode, c.source, c.destination)) << what;
        EXPECT_EQ(shell.LastErrorBox(), c.error) << what;
        EXPECT_TRUE(shell.Texts(testsupport::TextKind::Status).empty()) << shell.Transcript();
        EXPECT_EQ(LayerCount(3), 12u) << what;
        EXPECT_EQ(LayerRecordOf(3).name, "three.gbr") << what;
        EXPECT_FALSE(IsLayerVisible(8)) << what;
        EXPECT_TRUE(StagingEmpty()) << what;
        EXPECT_FALSE(CanUndo()) << what;
    }
}

TEST_F(LayerTransferTest, AReplicatedRangeSkipsTheSourceAndIsCheckedBeforeTheFirstCopy) {
    // MoveCurrentLayerToRange takes its source from the current layer and its destinations from
    // gLayerRangeEntry, so both are set before the call.
    SetCurrentLayer(3);
    gLayerRangeEntry = NumberRange{2, 5};
    // The brackets join the three copies into one step, so the single undo below empties layers 2,
    // 4 and 5 together.
    BracketUndoStep(true);
    ASSERT_TRUE(MoveCurrentLayerToRange(kReplicateLayer));
    BracketUndoStep(false);
    for (int layer : {2, 4, 5}) EXPECT_EQ(LayerCount(layer), 12u) << layer;
    EXPECT_EQ(LayerCount(3), 12u);
    // The range entry is used as the loop counter and ends one past its last member, so it has to
    // be filled again before the next move.
    EXPECT_EQ(gLayerRangeEntry.first, 6) << "the first member advanced past each copy";
    EXPECT_TRUE(shell.Texts(testsupport::TextKind::ErrorBox).empty()) << shell.Transcript();
    UndoLastStep();
    for (int layer : {2, 4, 5}) EXPECT_EQ(LayerCount(layer), 0u) << layer;

    struct {
        NumberRange range;
        LayerMoveMode mode;
        const char* error;
    } const refused[] = {
        {{3, 3}, kReplicateLayer, "Error 19: Null operation"},
        {{3, 3}, kTransferLayer, "Error 19: Null operation"},
        {{97, 100}, kReplicateLayer, "Error 98: Invalid layer number: 100"},
        {{100, 100}, kTransferLayer, "Error 98: Invalid layer number: 100"},
        {{0, 4}, kSwapLayer, "Error 98: Invalid layer number: 0"},
    };
    // A range of only the source is a null operation, whereas a longer range skips the source.
    // With 97 to 100 the first three layers are valid, yet they must stay empty because the end is
    // checked before any copy is made.
    for (const auto& c : refused) {
        gLayerRangeEntry = c.range;
        shell.ClearRecord();
        EXPECT_FALSE(MoveCurrentLayerToRange(c.mode)) << c.error;
        EXPECT_EQ(shell.LastErrorBox(), c.error);
        for (int layer : {4, 97, 98, 99}) EXPECT_EQ(LayerCount(layer), 0u) << c.error;
        EXPECT_EQ(LayerCount(3), 12u) << c.error;
    }

    // After a transfer the source is empty, so the rest of the range would have nothing to
    // receive.
    gLayerRangeEntry = NumberRange{8, 20};
    ASSERT_TRUE(MoveCurrentLayerToRange(kTransferLayer));
    EXPECT_EQ(LayerCount(8), 12u) << "a transfer takes the first member only";
    EXPECT_EQ(LayerCount(9), 0u);
}

TEST_F(LayerTransferTest, TheLayerRangeDialogIsCancelledUntilItExists) {
    // Without a dialog hook the question returns null, which the command treats as a cancel: no
    // move, no undo step and no message.
    ScopedHook<decltype(AskLayerRangeHook)> noDialog(AskLayerRangeHook, nullptr);
    SetCurrentLayer(3);
    EXPECT_EQ(AskLayerRange(kTransferLayer, 3, 8), nullptr);
    EXPECT_FALSE(MoveCurrentLayerCommand(kTransferLayer, 8));
    EXPECT_EQ(LayerCount(3), 12u);
    EXPECT_FALSE(CanUndo());
    EXPECT_TRUE(shell.Shown().empty()) << shell.Transcript();
}

TEST_F(LayerTransferTest, TheLayerRangeDialogIsAskedInTheWordsOfTheMode) {
    // The result points to the shared range entry, which holds the answer, so the next question
    // overwrites it.
    EXPECT_EQ(AskLayerRange(kReplicateLayer, 3, 9), &gLayerRangeEntry);
    EXPECT_EQ(gLayerRangeEntry.first, 9) << "the preset is the initial destination";
    EXPECT_EQ(gLayerRangeEntry.last, 9);
    shell.AnswerNext(false);
    // Source 0 words the question for the selected layers, without a number. The answer prepared
    // above cancels it, hence the null result.
    EXPECT_EQ(AskLayerRange(kSwapLayer, 0, 12), nullptr);
    // A mode value of 3 returns null without asking: three calls leave only two captions in the
    // record.
    EXPECT_EQ(AskLayerRange(static_cast<LayerMoveMode>(3), 3, 12), nullptr);
    EXPECT_EQ(shell.Texts(testsupport::TextKind::Dialog),
              (std::vector<std::string>{"Replicate Layer 3 To", "Swap Selected Layers With"}));
    EXPECT_EQ(LayerRangeCaption("Transfer", "To", 7), "Transfer Layer 7 To");
    // Without a second word the first is returned alone, and the layer number is dropped too.
    EXPECT_EQ(LayerRangeCaption("Layers", nullptr, 7), "Layers");

    SetCurrentLayer(3);
    // The typed answer replaces the preset of 20, so the elements go to layer 8.
    shell.layerRangeText = "8";
    ASSERT_TRUE(MoveCurrentLayerCommand(kTransferLayer, 20));
    EXPECT_EQ(shell.Last(testsupport::TextKind::Dialog), "Transfer Layer 3 To");
    EXPECT_EQ(LayerCount(8), 12u);
    EXPECT_EQ(LayerRecordOf(8).name, "three.gbr");
    EXPECT_EQ(gUndoStack.size(), 1u);
    UndoLastStep();
    EXPECT_EQ(LayerCount(3), 12u);
    EXPECT_EQ(LayerRecordOf(3).name, "three.gbr");

    // An answer that is no valid range ends the command before an undo step is made.
    shell.layerRangeText = "0";
    EXPECT_FALSE(MoveCurrentLayerCommand(kReplicateLayer, 20)) << "not a layer range";
    EXPECT_FALSE(CanUndo());
}

std::vector<int> gSteps;
// Packs two numbers into one: 2001 means layer 2 visited while the board layer cursor stood at 1.
bool RecordStep(void*) {
    gSteps.push_back(gTargetLayer * 1000 + gBoardLayerCursor);
    return true;
}
// Returns true for the first visit and false for the second, which asks the walk to stop there.
// gSteps must be empty beforehand.
bool StopAtSecond(void*) {
    gSteps.push_back(gTargetLayer);
    return gSteps.size() < 2;
}

TEST_F(LayerOperationsTest, BoardLayersAreVisitedInAscendingOrder) {
    for (int layer : {1, 2, 3, 4, 5}) AddPad(kUnselectedBank, layer, slot10, 0, 0);
    LayerRecordOf(1).boardLayer = 3;
    LayerRecordOf(2).boardLayer = 1;
    LayerRecordOf(3).boardLayer = 2;
    LayerRecordOf(4).boardLayer = 2;  // same number: only layer 3 takes part
    LayerRecordOf(5).boardLayer = 9;
    // Hidden, so its board layer 9 takes no part and the count below is 3.
    SetLayerFlags(5, false, kLayerVisible);
    gSteps.clear();
    EXPECT_EQ(ForEachBoardLayer(RecordStep, nullptr, nullptr), 3);
    // Board layers 1, 2 and 3 belong to layers 2, 3 and 1. Going by layer number would give
    // another order.
    EXPECT_EQ(gSteps, (std::vector<int>{2001, 3002, 1003}));
    EXPECT_EQ(gBoardLayerCursor, kNoBoardLayerLeft);

    // The step callback may be null, in which case the visits are only counted. The filter turns
    // down one of the three, leaving 2.
    EXPECT_EQ(ForEachBoardLayer(nullptr, nullptr, [](int32_t layer) { return layer != 2; }), 2);
    gSteps.clear();
    // A stopped walk returns -1 and not the number of visits, so callers can tell it from a
    // complete one.
    EXPECT_EQ(ForEachBoardLayer(StopAtSecond, nullptr, nullptr), -1);
    EXPECT_EQ(gSteps, (std::vector<int>{2, 3}));

    // With the database reset no layer qualifies, and the walk returns 0, not the -1 of a stopped
    // one.
    ResetElementDatabaseState();
    EXPECT_EQ(ForEachBoardLayer(RecordStep, nullptr, nullptr), 0);
}

}  // namespace
}  // namespace dbtest
