/*
 * Checks the undo history from the recording of a step to its replay. A command opens a step with
 * BracketUndoStep(true), saves elements or a snapshot, merges new data while the step is still
 * open, and closes it with BracketUndoStep(false). UndoLastStep then removes what was added,
 * brings saved elements back into the selected bank and replays snapshots in reverse. The tests
 * also follow the byte total, which is compared with the user's limit and decides whether history
 * is dropped or the user is asked. Callbacks work through the global cursor and current element,
 * so the order of calls matters.
 */
#include "engine/job/undo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/hook.h"
#include "engine/core/units.h"
#include "engine/job/block_lists.h"
#include "engine/job/step_repeat_edit.h"
#include "engine/job/undo_replay.h"
#include "tests/engine/job/apply_fixture.h"

namespace {

using namespace engine;
using applytest::JobTest;
using testsupport::TextKind;

ApplyAction DeleteWithUndo() { return ApplyAction::DeleteWithUndo; }
// Records the element but leaves it in place, which fills a step without altering the job.
ApplyAction SaveAndKeep() {
    SaveElementForUndo();
    return ApplyAction::Keep;
}
// Moves a pad by 1000 in x: the original goes to the step, the moved pad is re-filed.
ApplyAction SaveAndMovePad() {
    // Saving comes before the change; the other way round the step would hold the moved position
    // and undo would restore that.
    SaveElementForUndo();
    // The cast holds for pads alone, so this callback belongs on jobs without other kinds.
    static_cast<PadNode*>(gCursor.node)->x += 1000;
    return ApplyAction::Refile;
}

class UndoTest : public JobTest {
  protected:
    // One command: the callback over every visible element inside an undo step.
    bool RunCommand(ElementCallback callback) {
        BracketUndoStep(true);
        SetApplyRangeToAllLayers();
        const bool ok = ApplyToVisibleElements(false, ElementCallbacks::AllKinds(callback));
        // Re-filed elements wait in the staging banks. Merging before the step closes records them
        // as added, so that undo can take them away.
        if (ok) MergeStagingBanks(false);
        BracketUndoStep(false);
        return ok;
    }

    // A command that saves the pad gCursor points at (just inserted).
    void SaveInsertedElement() {
        BracketUndoStep(true);
        SaveElementForUndo();
        BracketUndoStep(false);
    }
};

TEST_F(UndoTest, DeletedPadsComeBackSelected) {
    struct Case {
        int pads;
        const char* deleted;
        const char* restored;  // null: nothing to undo
    } cases[] = {
        {3, "3 elements deleted", "3 elements restored (layer=3)"},
        {1, "One element deleted", "One element restored (layer=3)"},
        {0, "No elements deleted", nullptr},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so each starts with an empty history and removes its pads
        // at the end.
        ClearUndo();
        for (int i = 0; i < c.pads; ++i) AddPad(kSelectedBank, 3, slot10, 100 * i, 50);
        const std::vector<Point> before = PadPoints(kSelectedBank, 3);

        BracketUndoStep(true);
        SetApplyRangeToAllLayers();
        // Narrows the range just set to layers 1 to 3, which still covers the pads on layer 3.
        gApplyFirstLayer = 1;
        gApplyLastLayer = 3;
        EXPECT_TRUE(ApplyToVisibleElements(false, ElementCallbacks::AllKinds(DeleteWithUndo)));
        ReportApplyCount("deleted");
        BracketUndoStep(false);
        EXPECT_EQ(shell.LastStatus(), c.deleted);
        EXPECT_EQ(CountNodes(kSelectedBank, 3), 0);

        // With no pads the step saved nothing and is not kept, so there is nothing to undo.
        ASSERT_EQ(CanUndo(), c.restored != nullptr) << c.pads;
        if (c.restored == nullptr) continue;
        UndoLastStep();
        EXPECT_EQ(shell.LastStatus(), c.restored);
        EXPECT_EQ(PadPoints(kSelectedBank, 3).size(), before.size());
        EXPECT_EQ(CountNodes(kUnselectedBank, 3), 0);
        // The count must return to the number of pads: the deletion took them off and the restore
        // adds them again.
        EXPECT_EQ(gElementCounts[3][kPadKind], static_cast<uint32_t>(c.pads));
        EXPECT_TRUE(StagingEmpty());
        EXPECT_FALSE(CanUndo());
        EXPECT_EQ(gUndoBytes, 0);
        DeleteLayerElements(kSelectedBank, 3, false);
        // The highest layers are worked out again after the direct deletion, so the next case does
        // not start with a stale value.
        RescanAllHighestLayers();
    }
}

TEST_F(UndoTest, UndoingAMoveRestoresTheOriginals) {
    AddPad(kSelectedBank, 3, slot10, 0, 0);
    AddPad(kSelectedBank, 3, slot10, 10, 0);

    EXPECT_TRUE(RunCommand(SaveAndMovePad));
    ASSERT_TRUE(CanUndo());
    EXPECT_EQ(CountNodes(kSelectedBank, 3), 2);
    // The saved originals and the moved pads belong to the same layer and share a single entry.
    EXPECT_EQ(gUndoStack.back()->entries.size(), 1u);

    UndoLastStep();

    std::vector<Point> points = PadPoints(kSelectedBank, 3);
    ASSERT_EQ(points.size(), 2u);
    // The order within the restored list is not part of this test, so the points are sorted by x.
    std::sort(points.begin(), points.end(),
              [](const Point& a, const Point& b) { return a.x < b.x; });
    EXPECT_EQ(points, (std::vector<Point>{{0, 0}, {10, 0}}));
    EXPECT_EQ(gElementCounts[3][kPadKind], 2u);
    // The two moved pads removed by the undo are not mentioned; the report counts the restored
    // ones.
    EXPECT_EQ(shell.LastStatus(), "2 elements restored (layer=3)");
    EXPECT_EQ(gRedrawPending, 1);
}

TEST_F(UndoTest, UndoingAdditionsOnlyReportsUndone) {
    BracketUndoStep(true);
    AddPad(kStagingBank, 1, slot10, 0, 0);
    AddPad(kStagingBank, 1, slot10, 5, 0);
    AddPad(kStagingBank, 2, slot10, 5, 0);
    // Without saved elements the step holds additions alone, which is why the report says "undone"
    // and not "restored".
    MergeStagingBanks(false);
    BracketUndoStep(false);
    ASSERT_EQ(CountNodes(kUnselectedBank, 1), 2);

    UndoLastStep();

    EXPECT_EQ(shell.LastStatus(), "3 elements undone");  // two layers: no layer named
    EXPECT_EQ(gHighestLayer[kUnselectedBank], 0);
    EXPECT_EQ(gElementCounts[1][kPadKind], 0u);
    EXPECT_EQ(gApertureSlots[slot10].padUses, 0u);
}

TEST_F(UndoTest, ByteAccountingFollowsTheNodeSizes) {
    BracketUndoStep(true);
    // The first saved pad costs a layer entry, a block and the node together.
    AddPad(kUnselectedBank, 1, slot10, 0, 0);
    SaveElementForUndo();
    EXPECT_EQ(gUndoBytes, kUndoEntryBytes + kUndoBlockBytes + kUndoPadBytes);  // 60
    AddPad(kUnselectedBank, 1, slot10, 5, 0);
    SaveElementForUndo();
    // The second pad shares kind, layer and aperture with the first, so just its node is added: 60
    // + 16 = 76.
    EXPECT_EQ(gUndoBytes, 76);
    AddTrace(kUnselectedBank, 1, slot10, Segment{0, 0, 10, 10});
    SaveElementForUndo();
    // A trace needs a block of its own but no new entry, since the layer is the same. This brings
    // the total to 132.
    EXPECT_EQ(gUndoBytes, 76 + kUndoBlockBytes + kUndoTraceBytes);
    const DisplacementTable table{};
    SaveUndoSnapshot(kUndoSnapshotLayerMove, table.data());
    EXPECT_EQ(gUndoBytes, 132 + 800);
    // A step holds one snapshot at a time: the 800 bytes of the table are taken off before the 8
    // bytes of the swap are added.
    SaveUndoSnapshot(kUndoSnapshotLayerSwap, table.data());  // replaces the first
    EXPECT_EQ(gUndoBytes, 132 + 8);
    BracketUndoStep(false);
    ASSERT_EQ(gUndoStack.size(), 1u);
    // With a single step in the history its own byte count equals the total.
    EXPECT_EQ(gUndoStack.back()->bytes, gUndoBytes);
    ClearUndo();
    EXPECT_EQ(gUndoBytes, 0);
    EXPECT_FALSE(CanUndo());
}

TEST_F(UndoTest, EntriesStaySortedByLayer) {
    BracketUndoStep(true);
    // Layer 2 comes twice and out of order: the second save has to find the existing entry and not
    // create another.
    for (int layer : {5, 2, 9, 2}) {
        AddPad(kUnselectedBank, layer, slot10, layer, 0);
        SaveElementForUndo();
    }
    // The step is already on the stack while it is still open.
    ASSERT_EQ(gUndoStack.size(), 1u);
    std::vector<int32_t> layers;
    for (const UndoLayerEntry& e : gUndoStack.back()->entries) layers.push_back(e.layer);
    EXPECT_EQ(layers, (std::vector<int32_t>{2, 5, 9}));
    BracketUndoStep(false);
}

TEST_F(UndoTest, EmptyStepsAreNotKept) {
    AddPad(kUnselectedBank, 1, slot10, 0, 0);
    SaveInsertedElement();
    ASSERT_EQ(gUndoStack.size(), 1u);

    BracketUndoStep(true);
    BracketUndoStep(false);  // saved nothing
    EXPECT_EQ(gUndoStack.size(), 1u);

    // Brackets have to be paired: a second close removes the last finished step and its bytes from
    // the history.
    BracketUndoStep(false);  // closing with none open takes the previous step
    EXPECT_FALSE(CanUndo());
    EXPECT_EQ(gUndoBytes, 0);
}

// Moves a pad onto D10, as merging apertures does.
ApertureSlot* gMergeTarget = nullptr;
ApplyAction SaveAndMovePadToTarget() {
    SaveElementForUndo();
    // Refile files the element by its current aperture, so changing the slot here is what moves
    // the pad. The save before it still sees the old slot.
    gCurrentElement.aperture = static_cast<uint32_t>(ApertureSlotIndex(gMergeTarget));
    return ApplyAction::Refile;
}

TEST_F(UndoTest, UndoingAMergeBringsBackTheDeletedDCodeUnderItsElements) {
    struct Case {
        const char* name;
        bool slotTakenAfterwards;  // another D code got the freed slot before the undo
    } cases[] = {{"slot still free", false}, {"slot taken", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset clears the aperture table as well, so both D codes are defined anew for each
        // case.
        ResetModules();
        slot10 = DefineRound(10, 1000);
        slot11 = DefineRound(11, 2000);
        // A flag beyond the defaults, to show that undo restores the slot's flags along with its
        // shape.
        gApertureSlots[slot11].flags = kSlotGenerated;
        AddPad(kUnselectedBank, 1, slot11, 0, 0);
        AddPad(kUnselectedBank, 1, slot11, 50, 0);
        gMergeTarget = &gApertureSlots[slot10];

        // The merge: D11's pads move to D10 and D11 goes, in one step.
        BracketUndoStep(true);
        SetApplyRangeToAllLayers();
        ASSERT_TRUE(
            ApplyToVisibleElements(false, ElementCallbacks::AllKinds(SaveAndMovePadToTarget)));
        // The merge puts the pads under D10 before D11 is given up, so no element is left on the
        // slot when it is released.
        MergeStagingBanks(false);
        // Has to come before Release, while the slot still holds the shape and flags that undo
        // needs.
        SaveDeletedDCodeForUndo(slot11);
        gApertureSlots[slot11].Release();
        BracketUndoStep(false);
        ASSERT_EQ(FindDCode(11), nullptr);
        ASSERT_EQ(gApertureSlots[slot10].padUses, 2u);
        int other = kPolygonSlot;
        if (c.slotTakenAfterwards) {
            ASSERT_TRUE(DefineDCode(&other, 12));
            // Confirms that D12 really took the freed slot; otherwise this case would test the
            // same thing as the first.
            ASSERT_EQ(other, slot11);
        }

        UndoLastStep();

        const ApertureSlot* d11 = FindDCode(11);
        ASSERT_NE(d11, nullptr);
        EXPECT_EQ(d11->shape.type, kRoundShape);
        EXPECT_EQ(d11->shape.sizeX, 2000);
        EXPECT_EQ(d11->flags, kSlotGenerated);
        // The uses move back with the pads: two on D11 and none on D10.
        EXPECT_EQ(d11->padUses, 2u);
        EXPECT_EQ(gApertureSlots[slot10].padUses, 0u);
        if (c.slotTakenAfterwards) {
            // D11 gets a different slot because D12 occupies the old one. The restored pads must
            // follow it there, and D12 must not gain them.
            EXPECT_NE(ApertureSlotIndex(d11), slot11);
            EXPECT_EQ(FindDCode(12)->padUses, 0u);
        } else {
            EXPECT_EQ(ApertureSlotIndex(d11), slot11);
        }
        // Every restored pad lies on D11's slot, none on a free one.
        for (ElementBlock* b = gBanks[kSelectedBank][1]; b != nullptr; b = b->next)
            if (b->first != nullptr) {
                // The slot is held by the block and not by each node, so checking blocks that have
                // nodes covers the pads.
                EXPECT_EQ(b->aperture, ApertureSlotIndex(d11));
            }
    }
}

TEST_F(UndoTest, SavingWithNoStepOpenChangesNoStep) {
    AddPad(kUnselectedBank, 1, slot10, 0, 0);
    SaveInsertedElement();
    ASSERT_EQ(gUndoStack.size(), 1u);
    // Kept for comparison, because the earlier step is still on top of the stack and could wrongly
    // receive the save.
    const int64_t bytes = gUndoBytes;
    // An edit outside a step: nothing goes into the step of the earlier command.
    SaveElementForUndo();
    EXPECT_EQ(gUndoBytes, bytes);
    EXPECT_EQ(gUndoStack.back()->bytes, bytes);
    EXPECT_EQ(gUndoStepOpen, 0);
}

TEST_F(UndoTest, LimitZeroTurnsUndoOff) {
    AddPad(kUnselectedBank, 1, slot10, 0, 0);
    SaveInsertedElement();
    ASSERT_TRUE(CanUndo());

    gOptions.gUndoLimit() = 0;
    // With the limit at 0 the opening call clears the history and opens no step, so the saves that
    // follow have nowhere to go and add no bytes.
    BracketUndoStep(true);
    EXPECT_EQ(gUndoStepOpen, 0);
    EXPECT_FALSE(CanUndo());  // the old history is gone too
    SaveElementForUndo();
    const DisplacementTable table{};
    SaveUndoSnapshot(kUndoSnapshotLayerMove, table.data());
    BracketUndoStep(false);
    EXPECT_FALSE(CanUndo());
    EXPECT_EQ(gUndoBytes, 0);
}

// Records the stack at each ask and answers as scripted; an accepted answer
// stores the scripted limit as the dialog would.
class UndoLimitShell : public testsupport::RecordingShell {
  public:
    bool AskUndoMemoryLimit(bool exceeded) override {
        // Taken before answering, to show what is left of the history at the moment the user is
        // asked.
        stackAtAsk.push_back(gUndoStack.size());
        // The base class records the dialog and returns the next scripted answer.
        const bool ok = RecordingShell::AskUndoMemoryLimit(exceeded);
        // A cancelled dialog leaves the limit as it was.
        if (ok) gOptions.gUndoLimit() = newLimit;
        return ok;
    }
    // One entry per question, so its size is also the number of times the user was asked.
    std::vector<size_t> stackAtAsk;
    int32_t newLimit = 0;
};

class UndoLimitTest : public UndoTest {
  protected:
    void SetUp() override {
        UndoTest::SetUp();
        // Chosen between the two steps: 60 bytes fit, the 1,644 bytes of the hundred pads do not.
        gOptions.gUndoLimit() = 1024;
        for (int i = 0; i < 100; ++i) AddPad(kUnselectedBank, 2, slot10, 10 * i, 0);
        AddPad(kUnselectedBank, 1, slot10, 0, 0);
        SaveInsertedElement();  // an older step of 60 bytes
    }
    // A command that saves all 100 pads of layer 2 (1,644 bytes with its entry and block).
    void SaveHundredPads() {
        BracketUndoStep(true);
        // The range is layer 2 alone, so the pad of the older step on layer 1 is not saved again.
        // Nothing is re-filed, hence no merge.
        gApplyFirstLayer = gApplyLastLayer = 2;
        ApplyToVisibleElements(false, ElementCallbacks::AllKinds(SaveAndKeep));
        BracketUndoStep(false);
    }
};

TEST_F(UndoLimitTest, OverTheLimitTheHistoryIsDropped) {
    SaveHundredPads();
    // Dropping the older 60 bytes is not enough, as the running step alone exceeds 1024, so that
    // step is given up too.
    EXPECT_FALSE(CanUndo());
    EXPECT_EQ(gUndoStepOpen, 0);
    EXPECT_EQ(gUndoBytes, 0);
    EXPECT_EQ(shell.Count(TextKind::Dialog), 0);
}

TEST_F(UndoLimitTest, AskedWhenFullAfterTheOlderStepsAreDropped) {
    struct Case {
        std::vector<bool> answers;
        int32_t newLimit;
        bool undoable;
        size_t asks;
    } cases[] = {
        {{false}, 0, false, 1},           // cancelled: the command is not undoable
        {{true}, 1024 * 1024, true, 1},   // raised: the command stays undoable
        {{true}, 0, false, 1},            // 0 entered: undo off, not asked again
        {{true, false}, 1024, false, 2},  // OK without a change: asked again
    };
    // The hundred pads from SetUp stay in place through the cases, since saving does not remove
    // them. Each case builds its own older step with one more pad on layer 1.
    for (const Case& c : cases) {
        ResetUndoState();
        gOptions.gUndoLimit() = 1024;
        gOptions.gUndoAskWhenFull() = 1;
        UndoLimitShell dialogShell;
        dialogShell.newLimit = c.newLimit;
        // Answers are used in order. In the last case OK leaves 1024 unchanged, the step is still
        // too large, and the second answer ends the asking.
        for (bool a : c.answers) dialogShell.AnswerNext(a);
        AddPad(kUnselectedBank, 1, slot10, 0, 0);
        SaveInsertedElement();
        ASSERT_EQ(gUndoStack.size(), 1u);

        SaveHundredPads();

        EXPECT_EQ(dialogShell.stackAtAsk.size(), c.asks) << c.newLimit;
        if (!dialogShell.stackAtAsk.empty()) {
            // One step is left at the first question: the running one, as the older step has
            // already been dropped.
            EXPECT_EQ(dialogShell.stackAtAsk[0], 1u);  // the older step went first
        }
        EXPECT_EQ(CanUndo(), c.undoable) << c.newLimit;
        if (c.undoable) {
            EXPECT_EQ(gUndoStack.size(), 1u);
            // Just the running step is counted, 12 + 32 + 1600 = 1644; the 60 bytes of the dropped
            // step are gone from the total.
            EXPECT_EQ(gUndoBytes, 12 + 32 + 100 * 16);
        }
        EXPECT_NE(dialogShell.Last(TextKind::Dialog).find("Limit has been exceeded"),
                  std::string::npos);
    }
}

TEST_F(UndoTest, LayerMoveIsReplayedBackwards) {
    AddPad(kUnselectedBank, 2, slot10, 0, 0);
    AddPad(kUnselectedBank, 4, slot10, 0, 0);
    DisplacementTable table{};
    table[2] = Point{1000, 0};
    // Returns the number of layers moved. Layer 4 has a zero displacement and does not count.
    EXPECT_EQ(MoveLayersByTableHook(table), 1u);
    BracketUndoStep(true);
    // The snapshot holds the displacements as they were applied; the replay negates them.
    SaveUndoSnapshot(kUndoSnapshotLayerMove, table.data());
    BracketUndoStep(false);
    ASSERT_EQ(PadPoints(kUnselectedBank, 2), (std::vector<Point>{{1000, 0}}));

    UndoLastStep();

    EXPECT_EQ(PadPoints(kUnselectedBank, 2), (std::vector<Point>{{0, 0}}));
    EXPECT_EQ(PadPoints(kUnselectedBank, 4), (std::vector<Point>{{0, 0}}));
    const std::vector<std::string> statuses = shell.Texts(TextKind::Status);
    ASSERT_GE(statuses.size(), 2u);
    // The report of the move comes before the closing "Undo completed", so it is the last but one
    // status.
    EXPECT_EQ(statuses[statuses.size() - 2],
              "One layer moved by " + FormatUserPair(-1000, 0) + " back");
    EXPECT_EQ(statuses.back(), "Undo completed");
    EXPECT_FALSE(CanUndo());
}

TEST_F(UndoTest, ReplaysGoThroughTheirHooks) {
    std::vector<int> reported;
    // The replaced hooks let the test see what the replay passes on without moving data. They are
    // put back when the test ends.
    engine::ScopedHook report(ReportLayersMovedHook, [&](int count, const char* suffix) {
        reported.push_back(count);
        EXPECT_STREQ(suffix, " back");
        return count;
    });
    DisplacementTable seen{};
    engine::ScopedHook move(MoveLayersByTableHook, [&](const DisplacementTable& t) {
        seen = t;
        return 2u;
    });
    DisplacementTable table{};
    table[3] = Point{5, -7};
    // A high layer index, to show that the negation runs through the upper end of the table too.
    table[99] = Point{-1, 0};
    BracketUndoStep(true);
    SaveUndoSnapshot(kUndoSnapshotLayerMove, table.data());
    BracketUndoStep(false);
    UndoLastStep();
    EXPECT_EQ(seen[3], (Point{-5, 7}));
    EXPECT_EQ(seen[99], (Point{1, 0}));
    // The count reported is the one the move hook returned, 2, and not a number taken from the
    // table.
    EXPECT_EQ(reported, (std::vector<int>{2}));

    Point shifted{};
    bool undoing = false;
    // A data shift differs from a layer move: the offset is passed on unchanged, and the flag
    // tells the hook that it is undoing.
    engine::ScopedHook shift(ShiftAllDataHook, [&](const Point& offset, bool u) {
        shifted = offset;
        undoing = u;
    });
    const Point offset{-300, 400};
    BracketUndoStep(true);
    SaveUndoSnapshot(kUndoSnapshotDataShift, &offset);
    BracketUndoStep(false);
    UndoLastStep();
    EXPECT_EQ(shifted, offset);
    EXPECT_TRUE(undoing);
    EXPECT_EQ(shell.LastStatus(), "Undo completed");
}

TEST_F(UndoTest, LayerSwapIsSwappedBack) {
    AddPad(kUnselectedBank, 2, slot10, 20, 0);
    AddPad(kUnselectedBank, 5, slot10, 50, 0);
    BracketUndoStep(true);
    // SwapLayers saves its own snapshot into the open step, so the test does not save one.
    ASSERT_TRUE(SwapLayers(2, 5));
    BracketUndoStep(false);
    ASSERT_EQ(PadPoints(kUnselectedBank, 2), (std::vector<Point>{{50, 0}}));

    UndoLastStep();

    EXPECT_EQ(PadPoints(kUnselectedBank, 2), (std::vector<Point>{{20, 0}}));
    EXPECT_EQ(PadPoints(kUnselectedBank, 5), (std::vector<Point>{{50, 0}}));
    // Swapping back goes through without leaving a new step behind.
    EXPECT_FALSE(CanUndo());
}

class UndoStepRepeatTest : public UndoTest {
  protected:
    // A 3 x 2 group of two pads on layer 1 of the bank; returns its id.
    uint32_t AddGroup(int bank) {
        // Has to return a value, so it checks with EXPECT; ASSERT works in void functions alone.
        StepRepeatLevel level;
        level.countX = 3;
        level.countY = 2;
        level.stepX = 1000;
        level.stepY = 500;
        EXPECT_TRUE(PushStepRepeatLevel(level));
        // The id is assigned during the push and must be read before the stack is cleared.
        const uint32_t id = gStepRepeatStack.back().id;
        AddPad(bank, 1, slot10, 0, 0);
        AddPad(bank, 1, slot10, 100, 100);
        ClearStepRepeatStack();
        return id;
    }
    // Looks at the first block of layer 1 in the unselected bank and gives null when that block is
    // missing or plain. The pointer leads into the block, so callers copy the level before
    // changing the group.
    static const StepRepeatLevel* GroupLevel() {
        const ElementBlock* b = gBanks[kUnselectedBank][1];
        return b != nullptr && b->IsStepRepeat() ? &b->Repeat()->level : nullptr;
    }
};

TEST_F(UndoStepRepeatTest, AddedGroupIsRemovedWhole) {
    BracketUndoStep(true);
    AddGroup(kStagingBank);
    // Counts the copies: 2 pads times 3 x 2 = 12.
    EXPECT_EQ(MergeStagingBanks(false), 12u);
    BracketUndoStep(false);
    ASSERT_NE(GroupLevel(), nullptr);
    EXPECT_EQ(gElementCounts[1][kPadKind], 12u);

    UndoLastStep();

    // The group block goes as a whole, and no plain pads are left behind.
    EXPECT_EQ(gBanks[kUnselectedBank][1], nullptr);
    EXPECT_EQ(gElementCounts[1][kPadKind], 0u);
    EXPECT_EQ(gApertureSlots[slot10].padUses, 0u);
    EXPECT_EQ(shell.LastStatus(), "12 elements undone (layer=1)");
}

TEST_F(UndoStepRepeatTest, ClearedGroupComesBackWithItsElements) {
    AddGroup(kUnselectedBank);
    BracketUndoStep(true);
    // Clearing inside an open step saves the group as a block with its nested list, not as twelve
    // single pads.
    ClearLayer(1);
    BracketUndoStep(false);
    ASSERT_EQ(gBanks[kUnselectedBank][1], nullptr);

    UndoLastStep();

    // Restored elements come back selected.
    const ElementBlock* b = gBanks[kSelectedBank][1];
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->IsStepRepeat());
    EXPECT_EQ(b->Repeat()->level.countX, 3u);
    // CountNodes looks at the top level alone, so a group contributes nothing to it.
    EXPECT_EQ(CountNodes(kSelectedBank, 1), 0);  // the pads sit in the nested list
    uint32_t nested = 0;
    for (const ElementBlock* n = b->Repeat()->nested; n != nullptr; n = n->next)
        nested += CountBlockElements(n);
    // Two stored pads, while the layer count and the status speak of the 12 copies.
    EXPECT_EQ(nested, 2u);
    EXPECT_EQ(gElementCounts[1][kPadKind], 12u);
    EXPECT_EQ(shell.LastStatus(), "12 elements restored (layer=1)");
}

TEST_F(UndoStepRepeatTest, ChangedGroupGetsItsFormerCounts) {
    const uint32_t id = AddGroup(kUnselectedBank);
    const StepRepeatLevel before = *GroupLevel();
    StepRepeatLevel changed = before;
    changed.countX = 5;
    BracketUndoStep(true);
    // The level carries the group's id, by which the replay finds the block. It is saved as it was
    // before the change.
    SaveUndoSnapshot(kUndoSnapshotStepRepeatChanged, &before);
    ASSERT_TRUE(ChangeStepAndRepeatBlocks(&changed));
    BracketUndoStep(false);
    ASSERT_EQ(GroupLevel()->countX, 5u);

    UndoLastStep();

    ASSERT_NE(GroupLevel(), nullptr);
    EXPECT_EQ(*GroupLevel(), before);
    EXPECT_EQ(GroupLevel()->id, id);
    // The change raised the copies from 6 to 10. Restoring must also recount the layer, back to 2
    // * 6 = 12.
    EXPECT_EQ(gElementCounts[1][kPadKind], 12u);
    const std::vector<std::string> statuses = shell.Texts(TextKind::Status);
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Step-and-repeat restored"),
              statuses.end());
    EXPECT_EQ(statuses.back(), "Undo completed");
}

TEST_F(UndoStepRepeatTest, CreatedGroupIsReducedToOneCopy) {
    const uint32_t id = AddGroup(kUnselectedBank);
    BracketUndoStep(true);
    SaveUndoSnapshot(kUndoSnapshotStepRepeatCreated, &id);
    BracketUndoStep(false);

    UndoLastStep();

    EXPECT_EQ(GroupLevel(), nullptr);
    // The nested pads move up to the layer's own list, so CountNodes sees them now, and the count
    // falls from 12 to 2.
    EXPECT_EQ(CountNodes(kUnselectedBank, 1), 2);
    EXPECT_EQ(gElementCounts[1][kPadKind], 2u);
}

}  // namespace
