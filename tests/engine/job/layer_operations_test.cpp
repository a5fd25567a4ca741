#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/job/database_fixture.h"

namespace dbtest {
namespace {

class LayerOperationsTest : public DatabaseTest {};

TEST_F(LayerOperationsTest, ClearLayerEmptiesBothBanksRecordsUndoAndKeepsQuiet) {
    AddPad(kUnselectedBank, 4, slot10, 1, 1);
    AddTrace(kSelectedBank, 4, slot11, Segment{0, 0, 10, 0});
    ASSERT_TRUE(BeginStepRepeat(Level(2, 1, 100, 0)));
    AddPad(kUnselectedBank, 4, slot10, 5, 5);
    ClearStepRepeatStack();
    AddPad(kUnselectedBank, 6, slot10, 9, 9);
    LayerRecordOf(4).name = "four.gbr";
    shell.ClearRecord();
    gRedrawPending = 0;

    BracketUndoStep(true);
    ClearLayer(4);
    BracketUndoStep(false);
    EXPECT_EQ(gBanks[kUnselectedBank][4], nullptr);
    EXPECT_EQ(gBanks[kSelectedBank][4], nullptr);
    EXPECT_EQ(LayerCount(4), 0u);
    EXPECT_EQ(PadUses(slot10), 1u);
    EXPECT_EQ(gApplyCount, 4u);
    EXPECT_STREQ(LayerNameOf(4), "");
    EXPECT_TRUE(LayerRecordOf(4).flags & kLayerChanged);
    EXPECT_TRUE(shell.Texts(testsupport::TextKind::Status).empty()) << shell.Transcript();
    EXPECT_EQ(gRedrawPending, 1);
    EXPECT_EQ(gHighestLayer[kSelectedBank], 0);
    EXPECT_EQ(gDrawingSuspend, 0);

    ASSERT_TRUE(CanUndo());
    UndoLastStep();
    EXPECT_EQ(LayerCount(4), 4u);
    EXPECT_EQ(PadUses(slot10), 4u);

    ClearLayer(0);
    ClearLayer(100);
    EXPECT_EQ(LayerCount(4), 4u);
}

TEST_F(LayerOperationsTest, DeletingOneKindKeepsTheOthersAndTheGroups) {
    AddPad(kUnselectedBank, 3, slot10, 1, 1);
    AddTrace(kUnselectedBank, 3, slot10, Segment{0, 0, 10, 0});
    AddArc(kSelectedBank, 3, slot10, QuarterArc(0, 0, 100));
    AddPolygon(kUnselectedBank, 3, SquarePolygon(0, 0, 5));
    ASSERT_TRUE(BeginStepRepeat(Level(2, 1, 100, 0)));
    AddTrace(kUnselectedBank, 3, slot10, Segment{0, 0, 20, 0});
    ClearStepRepeatStack();
    LayerRecordOf(3).name = "three.gbr";

    DeleteLayerContents(3, KindVisibilityBit(kTraceKind), false, true);
    EXPECT_EQ(gApplyCount, 2u);
    EXPECT_EQ(gElementCounts[3][kTraceKind], 2u);  // the group's two copies stay
    EXPECT_EQ(gElementCounts[3][kArcKind], 0u);
    EXPECT_EQ(gElementCounts[3][kPadKind], 1u);
    EXPECT_EQ(gElementCounts[3][kPolygonKind], 1u);
    EXPECT_NE(FirstGroup(kUnselectedBank, 3), nullptr);
    EXPECT_EQ(gBanks[kSelectedBank][3], nullptr);
    EXPECT_STREQ(LayerNameOf(3), "three.gbr");
    EXPECT_EQ(shell.LastStatus(), "2 elements deleted");

    DeleteLayerContents(3, KindVisibilityBit(kArcKind), true, true);
    EXPECT_EQ(shell.LastStatus(), "No elements deleted");
}

TEST_F(LayerOperationsTest, VisibilityHonoursBoardLayerZeroUnlessForced) {
    gRedrawPending = 0;
    EXPECT_FALSE(SetLayerVisible(5, true, false));  // already visible
    EXPECT_TRUE(SetLayerVisible(5, false, false));
    EXPECT_FALSE(IsLayerVisible(5));
    EXPECT_EQ(gRedrawPending, 1);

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
    LayerRecord& r2 = LayerRecordOf(2);
    LayerRecord& r7 = LayerRecordOf(7);
    r2.name = "two.gbr";
    r2.flags = kLayerVisible | kLayerNegative;
    r2.boardLayer = 12;
    r2.type = 5;
    r2.colour = 4;
    r7.name = "seven.gbr";
    r7.colour = 9;

    BracketUndoStep(true);
    ASSERT_TRUE(SwapLayers(2, 7));
    BracketUndoStep(false);
    EXPECT_EQ(shell.LastStatus(), "Swapped layer 2 with layer 7");
    EXPECT_EQ(PadPoints(kUnselectedBank, 7), (std::vector<Point>{{1, 1}}));
    EXPECT_EQ(PadPoints(kSelectedBank, 7), (std::vector<Point>{{2, 2}}));
    EXPECT_EQ(PadPoints(kUnselectedBank, 2), (std::vector<Point>{{3, 3}}));
    for (const ElementBlock* b = gBanks[kUnselectedBank][7]; b; b = b->next) EXPECT_EQ(b->layer, 7);
    EXPECT_EQ(FirstGroup(kUnselectedBank, 7)->Repeat()->nested->layer, 7);
    EXPECT_EQ(gElementCounts[7][kPadKind], 2u);
    EXPECT_EQ(gElementCounts[7][kTraceKind], 2u);
    EXPECT_EQ(gElementCounts[2][kPadKind], 1u);
    EXPECT_EQ(r7.name, "two.gbr");
    EXPECT_EQ(r7.flags, kLayerVisible | kLayerNegative);
    EXPECT_EQ(r7.boardLayer, 12);
    EXPECT_EQ(r7.type, 5);
    EXPECT_EQ(r2.boardLayer, 7);
    EXPECT_EQ(r2.colour, 4);
    EXPECT_EQ(r7.colour, 9);

    ASSERT_TRUE(CanUndo());
    UndoLastStep();
    EXPECT_EQ(PadPoints(kUnselectedBank, 2), (std::vector<Point>{{1, 1}}));
    EXPECT_EQ(r2.name, "two.gbr");
    EXPECT_EQ(r2.boardLayer, 12);
    EXPECT_EQ(gElementCounts[2][kTraceKind], 2u);
}

TEST_F(LayerOperationsTest, SwapRefusesANullOperationAndBadLayers) {
    EXPECT_FALSE(SwapLayers(3, 3));
    EXPECT_EQ(shell.LastErrorBox(), "Error 19: Null operation");
    EXPECT_FALSE(SwapLayers(3, 100));
    EXPECT_EQ(shell.LastErrorBox(), "Error 98: Invalid layer number: 100");
    EXPECT_FALSE(SwapLayers(0, 4));
    EXPECT_EQ(shell.LastErrorBox(), "Error 98: Invalid layer number: 0");
}

std::vector<int> gSteps;
bool RecordStep(void*) {
    gSteps.push_back(gTargetLayer * 1000 + gBoardLayerCursor);
    return true;
}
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
    SetLayerFlags(5, false, kLayerVisible);
    gSteps.clear();
    EXPECT_EQ(ForEachBoardLayer(RecordStep, nullptr, nullptr), 3);
    EXPECT_EQ(gSteps, (std::vector<int>{2001, 3002, 1003}));
    EXPECT_EQ(gBoardLayerCursor, kNoBoardLayerLeft);

    EXPECT_EQ(ForEachBoardLayer(nullptr, nullptr, [](int32_t layer) { return layer != 2; }), 2);
    gSteps.clear();
    EXPECT_EQ(ForEachBoardLayer(StopAtSecond, nullptr, nullptr), -1);
    EXPECT_EQ(gSteps, (std::vector<int>{2, 3}));

    ResetElementDatabaseState();
    EXPECT_EQ(ForEachBoardLayer(RecordStep, nullptr, nullptr), 0);
}

}  // namespace
}  // namespace dbtest
