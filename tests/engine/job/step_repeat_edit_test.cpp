/*
 * Checks the operations that alter stored step-and-repeat groups: changing a level, reducing a
 * group to its first copy, and expanding it into plain elements. Groups are found by their id,
 * across banks and layers, and id 0 stands for any group. Each test builds groups by pushing
 * levels, adding pads and clearing the level stack, then edits and compares structure with counts.
 * Counts are the stored elements times the copies of all enclosing levels, so each edit has to
 * recount. Undo replays go through the same operations, using an id or a former level saved in a
 * snapshot.
 */
#include "engine/job/step_repeat_edit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/job/database_fixture.h"

namespace dbtest {
namespace {

class StepRepeatEditTest : public DatabaseTest {
  protected:
    // A group with the id of two pads at (0, 0) and (10, 0) on the layer.
    void AddGroup(int bank, int layer, const StepRepeatLevel& level) {
        // A failed ASSERT leaves just this helper, not the calling test.
        ASSERT_TRUE(BeginStepRepeat(level));
        AddPad(bank, layer, slot10, 0, 0);
        AddPad(bank, layer, slot10, 10, 0);
        // The stack must be emptied here, or pads added later would still be stored inside this
        // group.
        ClearStepRepeatStack();
    }

    bool StatusShown(const char* text) const {
        // Searches the whole record, since further statuses such as "Undo completed" may follow
        // the one asked for.
        const auto status = shell.Texts(testsupport::TextKind::Status);
        return std::find(status.begin(), status.end(), text) != status.end();
    }
};

TEST_F(StepRepeatEditTest, ChangingAGroupRecountsItInEveryBankAndLayer) {
    AddGroup(kUnselectedBank, 2, Level(2, 2, 100, 100, 5));
    AddGroup(kSelectedBank, 3, Level(2, 2, 100, 100, 5));
    AddGroup(kUnselectedBank, 4, Level(2, 2, 100, 100, 6));
    // Three groups of 2 pads with 4 copies each: 3 * 2 * 4 = 24.
    ASSERT_EQ(PadUses(slot10), 24u);
    const int invalidates = shell.InvalidateCount();

    const StepRepeatLevel changed = Level(3, 1, 50, 0, 5);
    EXPECT_TRUE(ChangeStepAndRepeatBlocks(&changed));
    EXPECT_EQ(FirstGroup(kUnselectedBank, 2)->Repeat()->level, changed);
    EXPECT_EQ(FirstGroup(kSelectedBank, 3)->Repeat()->level, changed);
    EXPECT_EQ(FirstGroup(kUnselectedBank, 4)->Repeat()->level, Level(2, 2, 100, 100, 6));
    EXPECT_EQ(gElementCounts[2][kPadKind], 6u);
    EXPECT_EQ(gElementCounts[3][kPadKind], 6u);
    // The two groups with id 5 now hold 2 * 3 = 6 each and the one with id 6 keeps 8, together 20.
    EXPECT_EQ(PadUses(slot10), 20u);
    EXPECT_GT(shell.InvalidateCount(), invalidates);

    // An id that matches no group makes the call return false, as does a null level.
    const StepRepeatLevel none = Level(3, 1, 50, 0, 77);
    EXPECT_FALSE(ChangeStepAndRepeatBlocks(&none));
    EXPECT_FALSE(ChangeStepAndRepeatBlocks(nullptr));
}

TEST_F(StepRepeatEditTest, AChangePastTheLimitsIsRefusedBeforeAnythingChanges) {
    AddGroup(kUnselectedBank, 2, Level(2, 2, 100, 100, 5));
    // 5000 * 5000 is 25,000,000 copies, above the limit of 10,000,000.
    const StepRepeatLevel tooMany = Level(5000, 5000, 1, 1, 5);
    EXPECT_FALSE(ChangeStepAndRepeatBlocks(&tooMany));
    // rfind with position 0 is a prefix test, so the grid text after the message does not matter.
    EXPECT_EQ(shell.LastErrorBox().rfind("Error 4: Plotting area exceeded", 0), 0u);
    // The copy count is fine here, but the span is 2 * 600,000,000 = 1,200,000,000, above the
    // limit of 1,000,000,000.
    const StepRepeatLevel tooFar = Level(3, 1, 600000000, 0, 5);
    EXPECT_FALSE(ChangeStepAndRepeatBlocks(&tooFar));
    EXPECT_EQ(FirstGroup(kUnselectedBank, 2)->Repeat()->level, Level(2, 2, 100, 100, 5));
    EXPECT_EQ(gElementCounts[2][kPadKind], 8u);
}

TEST_F(StepRepeatEditTest, NestedGroupsCountWithTheEnclosingCopies) {
    ASSERT_TRUE(PushStepRepeatLevel(Level(2, 1, 1000, 0, 1)));
    ASSERT_TRUE(PushStepRepeatLevel(Level(2, 2, 10, 10, 2)));
    AddPad(kUnselectedBank, 5, slot10, 0, 0);
    ClearStepRepeatStack();
    // One pad times 2 outer copies times 4 inner copies.
    ASSERT_EQ(PadUses(slot10), 8u);
    ElementBlock* outer = FirstGroup(kUnselectedBank, 5);
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->Repeat()->nested->kind, kStepRepeatKind);

    const StepRepeatLevel inner = Level(3, 3, 10, 10, 2);
    EXPECT_TRUE(ChangeStepAndRepeatBlocks(&inner));
    // The inner level now makes 9 copies, and the enclosing 2 still multiply them: 18. Recounting
    // by the changed level alone would give 9.
    EXPECT_EQ(PadUses(slot10), 18u);
    EXPECT_EQ(gElementCounts[5][kPadKind], 18u);

    // The outer level may not take the nest past the copy limit.
    const StepRepeatLevel outerTooMany = Level(2000, 1000, 1, 1, 1);
    EXPECT_FALSE(ChangeStepAndRepeatBlocks(&outerTooMany));
    EXPECT_EQ(PadUses(slot10), 18u);
}

TEST_F(StepRepeatEditTest, UndoingAStepAndRepeatLeavesTheFirstCopyPlain) {
    AddGroup(kSelectedBank, 2, Level(3, 2, 100, 100, 5));
    AddGroup(kUnselectedBank, 8, Level(2, 1, 100, 0, 5));
    SetLayerFlags(8, false, kLayerVisible);  // hidden layers too
    AddGroup(kUnselectedBank, 2, Level(2, 1, 100, 0, 6));
    UndoStepAndRepeat(5);
    EXPECT_TRUE(StatusShown("Step-and-repeat undone"));
    EXPECT_EQ(FirstGroup(kSelectedBank, 2), nullptr);
    EXPECT_EQ(FirstGroup(kUnselectedBank, 8), nullptr);
    // The two stored pads become top-level nodes in their stored order, the last one added first.
    EXPECT_EQ(PadPoints(kSelectedBank, 2), (std::vector<Point>{{10, 0}, {0, 0}}));
    EXPECT_EQ(CountNodes(kUnselectedBank, 8), 2);
    EXPECT_NE(FirstGroup(kUnselectedBank, 2), nullptr);  // another id stays grouped
    // Layer 2 holds two plain pads in the selected bank and the group with id 6 in the unselected
    // bank, 2 pads times 2 copies.
    EXPECT_EQ(gElementCounts[2][kPadKind], 2u + 4u);
    EXPECT_EQ(gElementCounts[8][kPadKind], 2u);
}

TEST_F(StepRepeatEditTest, UndoReplaysACreatedGroupThroughIt) {
    AddGroup(kSelectedBank, 2, Level(2, 2, 100, 100, 5));
    const uint32_t id = 5;
    BracketUndoStep(true);
    // For a created group the snapshot needs just the id, because undoing reduces the group to one
    // copy: 8 pads become 2.
    SaveUndoSnapshot(kUndoSnapshotStepRepeatCreated, &id);
    BracketUndoStep(false);
    UndoLastStep();
    EXPECT_EQ(FirstGroup(kSelectedBank, 2), nullptr);
    EXPECT_EQ(gElementCounts[2][kPadKind], 2u);
}

TEST_F(StepRepeatEditTest, UndoReplaysAChangedGroupThroughChange) {
    AddGroup(kUnselectedBank, 2, Level(2, 2, 100, 100, 5));
    BracketUndoStep(true);
    // Copied by value, because the change below overwrites the level inside the block.
    const StepRepeatLevel before = FirstGroup(kUnselectedBank, 2)->Repeat()->level;
    SaveUndoSnapshot(kUndoSnapshotStepRepeatChanged, &before);
    const StepRepeatLevel after = Level(4, 1, 30, 0, 5);
    ASSERT_TRUE(ChangeStepAndRepeatBlocks(&after));
    BracketUndoStep(false);
    UndoLastStep();
    EXPECT_TRUE(StatusShown("Step-and-repeat restored"));
    // Both levels make 4 copies, so the count of 8 is the same before and after; the restored
    // level is what tells them apart.
    EXPECT_EQ(FirstGroup(kUnselectedBank, 2)->Repeat()->level, before);
    EXPECT_EQ(gElementCounts[2][kPadKind], 8u);
}

TEST_F(StepRepeatEditTest, ExpandingMakesPlainCopiesAndIsUndoneAsOneStep) {
    AddGroup(kUnselectedBank, 3, Level(3, 2, 100, 1000, 5));
    BracketUndoStep(true);
    // The expansion runs inside the step, which records the group as removed and the copies as
    // added. That is what lets one undo reverse both.
    EXPECT_TRUE(ExpandStepRepeatBlocks(5, nullptr, IsLayerVisible));
    BracketUndoStep(false);
    EXPECT_EQ(FirstGroup(kUnselectedBank, 3), nullptr);
    EXPECT_EQ(CountNodes(kUnselectedBank, 3), 12);
    EXPECT_EQ(gElementCounts[3][kPadKind], 12u);
    EXPECT_EQ(PadUses(slot10), 12u);
    // Copy (2, 1) first (a copy runs in reverse order), the nested list itself
    // (copy (0, 0)) last.
    const std::vector<Point> points = PadPoints(kUnselectedBank, 3);
    ASSERT_EQ(points.size(), 12u);
    // Copy (2, 1) is offset by 2 * 100 and 1 * 1000. Running in reverse, it starts with the pad at
    // (0, 0), hence (200, 1000).
    EXPECT_EQ(points.front(), (Point{200, 1000}));
    EXPECT_EQ(points.back(), (Point{0, 0}));
    // No group with id 5 is left, so a second expansion has nothing to do and returns false.
    EXPECT_FALSE(ExpandStepRepeatBlocks(5, nullptr, nullptr));

    ASSERT_TRUE(CanUndo());
    UndoLastStep();
    // Restored data comes back selected, so the group is now in the selected bank although it was
    // taken from the unselected one.
    ASSERT_NE(FirstGroup(kSelectedBank, 3), nullptr);
    EXPECT_EQ(FirstGroup(kSelectedBank, 3)->Repeat()->level, Level(3, 2, 100, 1000, 5));
    EXPECT_EQ(gBanks[kUnselectedBank][3], nullptr);
    EXPECT_EQ(gElementCounts[3][kPadKind], 12u);
}

TEST_F(StepRepeatEditTest, NestedGroupsComeOutTogether) {
    ASSERT_TRUE(PushStepRepeatLevel(Level(2, 1, 1000, 0, 1)));
    ASSERT_TRUE(PushStepRepeatLevel(Level(1, 2, 0, 10, 2)));
    AddPad(kUnselectedBank, 5, slot10, 0, 0);
    ClearStepRepeatStack();
    // Id 0 matches both levels, and the inner group is expanded along with the outer one: 2 * 2 =
    // 4 plain pads.
    EXPECT_TRUE(ExpandStepRepeatBlocks(0, nullptr, nullptr));
    EXPECT_EQ(FirstGroup(kUnselectedBank, 5), nullptr);
    std::vector<Point> points = PadPoints(kUnselectedBank, 5);
    // Sorted first, because this test is about which copies exist and not about their order.
    std::sort(points.begin(), points.end(),
              [](const Point& a, const Point& b) { return ComparePoints(a, b) < 0; });
    EXPECT_EQ(points, (std::vector<Point>{{0, 0}, {0, 10}, {1000, 0}, {1000, 10}}));
    EXPECT_EQ(PadUses(slot10), 4u);
}

TEST_F(StepRepeatEditTest, AnExpansionTooLargeForMemoryIsRefused) {
    // 10,000 * 1,000 copies is exactly the copy limit, so the level is accepted. The three pads
    // then make 30,000,000 elements, which is what the expansion refuses.
    ASSERT_TRUE(BeginStepRepeat(Level(10000, 1000, 1, 1, 5)));
    AddPad(kUnselectedBank, 2, slot10, 0, 0);
    AddPad(kUnselectedBank, 2, slot10, 1, 0);
    AddPad(kUnselectedBank, 2, slot10, 2, 0);
    ClearStepRepeatStack();
    EXPECT_FALSE(ExpandStepRepeatBlocks(5, nullptr, nullptr));
    EXPECT_EQ(shell.LastErrorBox(), "Error 43: Insufficient memory");
    // The refusal leaves the group and its counts as they were.
    EXPECT_NE(FirstGroup(kUnselectedBank, 2), nullptr);
    EXPECT_EQ(gElementCounts[2][kPadKind], 30000000u);
    UndoStepAndRepeat(5);  // one copy needs no memory
    EXPECT_EQ(FirstGroup(kUnselectedBank, 2), nullptr);
    EXPECT_EQ(gElementCounts[2][kPadKind], 3u);
}

}  // namespace
}  // namespace dbtest
