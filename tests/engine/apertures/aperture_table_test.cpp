// The D code directory, the slots, definition, use counts and reset.
#include "engine/apertures/aperture_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/apertures/aperture_hooks.h"
#include "engine/apertures/tool_table.h"
#include "engine/core/hook.h"
#include "tests/engine/apertures/aperture_fixture.h"

using namespace engine;
using testsupport::ApertureTest;
using testsupport::TextKind;

namespace {

class DCodeDirectoryTest : public ApertureTest {
  protected:
    static void Define(std::initializer_list<int> dcodes) {
        for (int d : dcodes) {
            int slot = 0;
            ASSERT_TRUE(DefineDCode(&slot, d)) << d;
        }
    }
    // Stops at gDCodeCount, so the terminator entry behind the last D code is left out.
    static std::vector<int> Directory() {
        std::vector<int> out;
        for (int i = 0; i < gDCodeCount; ++i) out.push_back(gDCodeDirectory[i].dcode);
        return out;
    }
    // Defines D10..D(10 + n - 1) beyond what is there.
    static void FillTo(int count) {
        // The loop ends on the count and not on the number: a D code that exists is found again
        // and adds nothing. A failed definition returns from the helper, so the loop cannot run on
        // without progress.
        for (int d = 11; gDCodeCount < count; ++d) {
            int slot = 0;
            ASSERT_TRUE(DefineDCode(&slot, d));
        }
    }
};

TEST_F(DCodeDirectoryTest, StaysSortedWhateverTheInsertionOrder) {
    Define({500, 20, 9999, 11, 300, 12});
    // D10 is in the list without being defined here, because a reset table starts with it.
    EXPECT_EQ(Directory(), (std::vector<int>{10, 11, 12, 20, 300, 500, 9999}));
    // The terminator has to move along with each insertion. It names the polygon slot, the same
    // index a lookup gives for a D code that is not defined.
    EXPECT_EQ(gDCodeDirectory[gDCodeCount].dcode, kDirectoryTerminator);
    EXPECT_EQ(gDCodeDirectory[gDCodeCount].slot, kPolygonSlot);
    // Each entry names its slot, and each slot carries its D code.
    for (int i = 0; i < gDCodeCount; ++i) {
        EXPECT_EQ(gApertureSlots[gDCodeDirectory[i].slot].dcode, gDCodeDirectory[i].dcode);
    }
    // The entries before 300 are 10, 11, 12 and 20, so its position is 4. A missing D code gives
    // the count, one past the last entry.
    EXPECT_EQ(DCodeDirectoryPosition(300), 4);
    EXPECT_EQ(DCodeDirectoryPosition(301), gDCodeCount);
    // The lower bound is the first entry not below the number asked for.
    EXPECT_EQ(DCodeDirectoryLowerBound(301)->dcode, 500);
    EXPECT_EQ(DCodeSlotIndex(301), kPolygonSlot);
    EXPECT_EQ(FindDCode(301), nullptr);
    ASSERT_NE(FindDCode(300), nullptr);
    EXPECT_EQ(FindDCode(300)->dcode, 300);
}

TEST_F(DCodeDirectoryTest, DefiningAnExistingDCodeFindsItsSlot) {
    int first = 0;
    int second = 0;
    ASSERT_TRUE(DefineDCode(&first, 42));
    ASSERT_TRUE(DefineDCode(&second, 42));
    EXPECT_EQ(first, second);
    EXPECT_EQ(gDCodeCount, 2);
}

TEST_F(DCodeDirectoryTest, CurrentDCodeMovesWithItsEntry) {
    Define({20, 30});
    SetCurrentDCode(20);
    ASSERT_EQ(CurrentDCode(), 20);
    // D20 moves from position 1 to position 3, so a current position that was not adjusted would
    // now name D11.
    Define({15, 11});  // inserted before the current entry
    EXPECT_EQ(CurrentDCode(), 20);
    Define({25});  // after it
    EXPECT_EQ(CurrentDCode(), 20);

    FindDCode(11)->Release();  // removed before it
    EXPECT_EQ(CurrentDCode(), 20);
    // The directory is 10, 15, 20, 25, 30 at this point, so D15 takes over.
    FindDCode(20)->Release();  // the current one goes: the one before it
    EXPECT_EQ(CurrentDCode(), 15);

    // There is no entry before the first one, so the current position stays at 0, where D15 has
    // moved up.
    SetCurrentDCode(10);
    FindDCode(10)->Release();  // the first one goes: stays first
    EXPECT_EQ(CurrentDCode(), 15);
}

TEST_F(DCodeDirectoryTest, NextFreeDCodeCases) {
    Define({11, 12, 20});  // D10 is there from the reset
    struct Case {
        int from;
        int expected;
    };
    // A start below 10 is treated as 10, so 0 and 5 run past D10, D11 and D12 to 13. A start that
    // is free is returned itself, like 15.
    for (const Case& c :
         {Case{5, 13}, Case{15, 15}, Case{20, 21}, Case{0, 13}, Case{13, 13}, Case{500, 500}}) {
        EXPECT_EQ(NextFreeDCode(c.from), c.expected) << "from " << c.from;
    }
}

TEST_F(DCodeDirectoryTest, NextFreeDCodeNeverPasses9999) {
    Define({9999});
    // With 9999 taken there is nothing above it, so the search starts over at the bottom, where
    // D10 is defined and 11 is free. A start beyond the range does the same.
    EXPECT_EQ(NextFreeDCode(9999), 11);
    EXPECT_EQ(NextFreeDCode(20000), 11);
    EXPECT_EQ(NextFreeDCode(9998), 9998);
}

TEST_F(DCodeDirectoryTest, BelowTenOnlyWhenD04ToD09AreAllowed) {
    EXPECT_FALSE(CheckDCodeNumber(5));
    EXPECT_EQ(shell->LastErrorBox(), "Error 18: Invalid D Code number: 5");
    EXPECT_FALSE(DefineDCodeChecked(10000));
    EXPECT_EQ(shell->LastErrorBox(), "Error 18: Invalid D Code number: 10000");
    // The bit is added to the option byte, so the other settings in it are kept.
    gOptions.gGerberInterpretation() |= 0x02;
    EXPECT_TRUE(DefineDCodeChecked(5));
    EXPECT_EQ(gApertureSlots[gLastDefinedSlot].dcode, 5);
    // A defined D code below 10 carries the search with it.
    Define({6});
    // D5 and D6 form a run of defined codes, and 7 is the first free number behind it.
    EXPECT_EQ(NextFreeDCode(4), 7);
}

TEST_F(DCodeDirectoryTest, DCodeZeroAndOutOfRangeNumbersAreRefused) {
    // The start value shows that a refused definition does not write to the slot argument.
    int slot = 77;
    // NextFreeDCode returns 0 when no D code is left, so handing that 0 straight to DefineDCode
    // gives the message about the full table.
    EXPECT_FALSE(DefineDCode(&slot, 0));
    EXPECT_EQ(shell->LastErrorBox(), "Error 7: More than 2000 D Codes needed");
    EXPECT_FALSE(DefineDCode(&slot, 40000));
    EXPECT_EQ(shell->LastErrorBox(), "Error 18: Invalid D Code number: 40000");
    EXPECT_FALSE(DefineDCode(&slot, -3));
    EXPECT_EQ(slot, 77);
    EXPECT_EQ(gDCodeCount, 1);
}

TEST_F(DCodeDirectoryTest, AFullDirectoryRefusesOneMore) {
    FillTo(kMaxDCodes);
    // The codes are now 10 to 2009. Thousands of numbers are still unused, but the slots are gone,
    // and that is what the checks below run into.
    ASSERT_EQ(gDCodeCount, 2000);
    EXPECT_FALSE(HasRoomForDCode());
    // The record is emptied so that the comparison below proves exactly one message for the
    // refused definition.
    shell->ClearRecord();
    int slot = 0;
    EXPECT_FALSE(DefineDCode(&slot, 9000));
    EXPECT_EQ(shell->Texts(TextKind::ErrorBox),
              std::vector<std::string>{"Error 7: More than 2000 D Codes needed"});
    EXPECT_EQ(DefineDCodeSlot(9001), nullptr);
    EXPECT_EQ(NextFreeDCode(10), 0);
    EXPECT_EQ(gDCodeCount, 2000);

    // Reuse: the first D code with no uses and no transcode link.
    for (int d : {10, 11}) AddApertureUses(DCodeSlotIndex(d), kPadUse, 1);
    // D10 and D11 are in use and D12 has a link, so D13 is the first candidate. Being the target
    // of a link does not rule it out.
    FindDCode(12)->transcodeLink = FindDCode(13);
    EXPECT_EQ(NextFreeOrReusableDCode(10), 13);
}

TEST_F(DCodeDirectoryTest, DefineOrAbortLeavesThroughTheGuard) {
    int slot = -5;
    // The guard returns 0 when the body runs to its end and -1 when it was left through
    // gAbortJump. The abort skips the rest of the body.
    EXPECT_EQ(GuardAbort([&] { slot = DefineDCodeOrAbort(25, gAbortJump); }), 0);
    EXPECT_EQ(gApertureSlots[slot].dcode, 25);
    EXPECT_EQ(GuardAbort([&] { DefineDCodeOrAbort(3, gAbortJump); }), -1);
    EXPECT_EQ(shell->LastErrorBox(), "Error 18: Invalid D Code number: 3");
}

TEST_F(DCodeDirectoryTest, ResetLeavesD10UndefinedAndTheToolsUnset) {
    Define({20, 30});
    ApertureShape round = Shape(kRoundShape, 50000);
    ASSERT_TRUE(DefineDCodeShape(30, round));
    SetTool(7, 1234, kToolVia);
    // Tools are numbered from 1, so entry 0 belongs to no tool and has to survive the reset.
    ToolSizes[0] = 77;
    ResetApertureTable();
    ASSERT_EQ(gDCodeCount, 1);
    EXPECT_EQ(gDCodeDirectory[0].dcode, 10);
    EXPECT_EQ(CurrentDCode(), 10);
    // The reset defines D10 as a number, but its shape has yet to be set.
    EXPECT_EQ(CurrentApertureSlot()->shape.type, kUndefinedShape);
    for (int tool = 1; tool <= kToolCount; ++tool) {
        ASSERT_EQ(ToolSizes[tool], 100000u) << tool;
        ASSERT_EQ(ToolTypes[tool], kToolUnset) << tool;
        ASSERT_EQ(ToolApertureChains[tool], nullptr) << tool;
    }
    EXPECT_EQ(ToolSizes[0], 77u);
    EXPECT_EQ(gApertureSlots[kPolygonSlot].shape.type, kPolygonSlotShape);
    // The type of the pseudo-slot is not a valid D code shape, although the slot itself is in
    // order.
    EXPECT_FALSE(gApertureSlots[kPolygonSlot].shape.IsValid());
}

TEST_F(DCodeDirectoryTest, DeleteByFlagsNeverTakesTheLastDCode) {
    Define({11, 12, 13});
    FindDCode(11)->flags = kSlotDeleteMark;
    FindDCode(13)->flags = kSlotDeleteMark | kSlotMarked;
    // Just the delete bit is tested, so D13 goes although it has another flag as well. The result
    // is the number of D codes removed.
    EXPECT_EQ(DeleteDCodesByFlags(kSlotDeleteMark, kSlotDeleteMark), 2);
    EXPECT_EQ(Directory(), (std::vector<int>{10, 12}));
    for (int i = 0; i < gDCodeCount; ++i)
        gApertureSlots[gDCodeDirectory[i].slot].flags = kSlotDeleteMark;
    // Both remaining codes are marked, but D10 goes and D12 stays, so the directory is not left
    // empty.
    EXPECT_EQ(DeleteDCodesByFlags(kSlotDeleteMark, kSlotDeleteMark), 1);
    EXPECT_EQ(Directory(), (std::vector<int>{12}));
}

TEST_F(DCodeDirectoryTest, IteratorsWalkInDirectoryOrder) {
    Define({11, 12, 13});
    FindDCode(12)->flags = kSlotMarked;
    AddApertureUses(DCodeSlotIndex(11), kTraceUse, 2);
    AddApertureUses(DCodeSlotIndex(13), kArcUse, 1);
    FindDCode(13)->shape = Shape(kRoundShape, 1000);
    // D13 has a use, so the blanking alone is what keeps it out of the used walk.
    FindDCode(13)->ToggleBlank();

    std::vector<int> all, marked, used;
    for (DCodeIterator it; it.Next();) all.push_back(it.current->dcode);
    for (DCodeIterator it; it.NextWithFlags(kSlotMarked);) marked.push_back(it.current->dcode);
    for (DCodeIterator it; it.NextUsed();) used.push_back(it.current->dcode);
    EXPECT_EQ(all, (std::vector<int>{10, 11, 12, 13}));
    EXPECT_EQ(marked, (std::vector<int>{12}));
    EXPECT_EQ(used, (std::vector<int>{11}));  // 13 is blanked
    // The iterator stands before its first entry, here too: Next has to be called once before
    // current may be read.
    DCodeIterator from = DCodeIterator::StartAt(12);
    ASSERT_TRUE(from.Next());
    EXPECT_EQ(from.current->dcode, 12);
}

// ---- Use counts ------------------------------------------------------------------------

TEST_F(ApertureTest, UseCountsFollowTheDatabase) {
    const int slot = DCodeSlotIndex(10);
    EXPECT_TRUE(AddApertureUses(slot, kPadUse, 3));
    EXPECT_TRUE(AddApertureUses(slot, kTraceUse, 4));
    EXPECT_TRUE(AddApertureUses(slot, kArcUse, 5));
    EXPECT_EQ(ApertureUseCount(slot), 12u);
    // There are 4 trace uses; taking away 10 has to stop at 0 and not wrap around to a huge
    // unsigned number.
    EXPECT_TRUE(RemoveApertureUses(slot, kTraceUse, 10));  // never below 0
    EXPECT_EQ(gApertureSlots[slot].traceUses, 0u);
    EXPECT_TRUE(AddApertureUses(slot, kPadUse, UINT32_MAX));  // saturates
    EXPECT_EQ(gApertureSlots[slot].padUses, UINT32_MAX);
    // The sum of the counters saturates as well; the 5 arc uses would otherwise wrap it to 4.
    EXPECT_EQ(ApertureUseCount(slot), UINT32_MAX);

    // Polygons have no counter; bad indexes and kinds are refused.
    EXPECT_TRUE(AddApertureUses(kPolygonSlot, kPolygonUse, 1));
    // Polygon uses are accepted and then ignored, so callers need no special case for them.
    EXPECT_TRUE(AddApertureUses(slot, kPolygonUse, 1));
    EXPECT_EQ(gApertureSlots[kPolygonSlot].padUses, 0u);
    EXPECT_FALSE(AddApertureUses(2001, kPadUse, 1));
    EXPECT_FALSE(AddApertureUses(-1, kPadUse, 1));
    EXPECT_FALSE(RemoveApertureUses(slot, 4, 1));
    EXPECT_EQ(ApertureUseCount(5000), 0u);

    gApertureSlots[slot].Release();
    // The slot array stays in place after a release, so the index can still be read, with its
    // counts at zero.
    EXPECT_EQ(ApertureUseCount(slot), 0u);
}

TEST_F(ApertureTest, SlotIndexesAreCheckedWhereTheyArrive) {
    EXPECT_TRUE(IsApertureSlot(0));
    EXPECT_TRUE(IsApertureSlot(1999));
    EXPECT_FALSE(IsApertureSlot(2000));
    // There are two checks: index 2000 is no D code slot, but it is accepted where the pseudo-slot
    // is allowed.
    EXPECT_TRUE(IsApertureSlotIndex(2000));
    EXPECT_FALSE(IsApertureSlotIndex(2001));
    EXPECT_FALSE(IsApertureSlotIndex(-1));
    EXPECT_FALSE(IsApertureBlanked(2500));
    EXPECT_EQ(SlotIndexOfShape(&gApertureSlots[17].shape), 17);
    ApertureShape outside;
    // A shape outside the table gives the same index as the pseudo-slot, so the result alone does
    // not tell the two apart.
    EXPECT_EQ(SlotIndexOfShape(&outside), kPolygonSlot);
    EXPECT_EQ(SlotIndexOfShape(&gApertureSlots[kPolygonSlot].shape), kPolygonSlot);
}

// ---- Slots and definitions ------------------------------------------------------------

TEST_F(ApertureTest, BlankingTwiceIsTheIdentity) {
    ApertureSlot* slot = FindDCode(10);
    slot->shape = Shape(kRectangleShape, 3000, 2000);
    // Blanking exchanges type and savedType and leaves the sizes alone, which is why a second call
    // restores the shape.
    slot->ToggleBlank();
    EXPECT_EQ(slot->shape.type, kBlankedShape);
    EXPECT_EQ(slot->shape.savedType, kRectangleShape);
    EXPECT_TRUE(IsApertureBlanked(DCodeSlotIndex(10)));
    slot->ToggleBlank();
    EXPECT_EQ(slot->shape.type, kRectangleShape);
    EXPECT_EQ(slot->shape.savedType, kUndefinedShape);
    EXPECT_EQ(slot->shape.sizeX, 3000);
    EXPECT_EQ(slot->shape.sizeY, 2000);
    // The polygon pseudo-slot is never blanked.
    gApertureSlots[kPolygonSlot].ToggleBlank();
    EXPECT_EQ(gApertureSlots[kPolygonSlot].shape.type, kPolygonSlotShape);
}

TEST_F(ApertureTest, TargetDefinitionAndItsConflictCallback) {
    gTargetDCode = 40;
    EXPECT_TRUE(DefineTargetDCodeShape(Shape(kRoundShape, 5000), nullptr));
    // The D code to define comes in through one global, and the slot that was used is left in
    // another.
    EXPECT_EQ(gTargetSlot, DCodeSlotIndex(40));
    EXPECT_EQ(FindDCode(40)->shape.sizeX, 5000);
    // Without a callback a redefinition overwrites.
    EXPECT_TRUE(DefineTargetDCodeShape(Shape(kRoundShape, 6000), nullptr));
    EXPECT_EQ(FindDCode(40)->shape.sizeX, 6000);

    int calls = 0;
    // Builds a callback with a fixed answer: 0 makes the definition fail, 2 lets it succeed but
    // keeps the old shape, and 1 overwrites. The count is captured by reference, and the answer by
    // value because it has to outlive this call.
    auto answer = [&](int result) {
        return [&calls, result](ApertureSlot*& slot, ApertureShape* incoming) {
            ++calls;
            EXPECT_EQ(slot->dcode, 40);
            EXPECT_EQ(incoming->sizeX, 7000);
            return result;
        };
    };
    EXPECT_FALSE(DefineTargetDCodeShape(Shape(kRoundShape, 7000), answer(0)));
    EXPECT_EQ(FindDCode(40)->shape.sizeX, 6000);
    EXPECT_TRUE(DefineTargetDCodeShape(Shape(kRoundShape, 7000), answer(2)));
    EXPECT_EQ(FindDCode(40)->shape.sizeX, 6000);
    // The overwriting answer comes last, because the two before it check that the size is still
    // 6000.
    EXPECT_TRUE(DefineTargetDCodeShape(Shape(kRoundShape, 7000), answer(1)));
    EXPECT_EQ(FindDCode(40)->shape.sizeX, 7000);
    EXPECT_EQ(calls, 3);
}

TEST_F(ApertureTest, TargetDefinitionDropsATooLargeHoleAndRefusesInvalidShapes) {
    gTargetDCode = 41;
    EXPECT_TRUE(DefineTargetDCodeShape(Shape(kRoundShape, 5000, 9000), nullptr));
    // The hole of 9000 does not fit in 5000 and is dropped, and the definition goes through
    // without it.
    EXPECT_EQ(FindDCode(41)->shape.sizeY, 0);
    engine::ScopedHook describe(DescribeApertureHook,
                                [](const ApertureShape&) { return std::string("R 0.5 x"); });
    EXPECT_FALSE(DefineTargetDCodeShape(Shape(kRectangleShape, -5, 100), nullptr));
    EXPECT_EQ(shell->LastErrorBox(), "Error 39: Invalid shape: R 0.5 x... (D41)");
}

TEST_F(ApertureTest, RedefiningAUsedDCodeAsksFirst) {
    ASSERT_TRUE(DefineDCodeShape(20, Shape(kRoundShape, 5000)));
    AddApertureUses(DCodeSlotIndex(20), kPadUse, 1);
    // The answer has to be queued before the call that asks the question.
    shell->AnswerNext(false);
    EXPECT_FALSE(RedefineDCodeConfirmed(20, Shape(kRoundShape, 8000)));
    EXPECT_EQ(shell->LastQuestion(), "D20 is used and will be changed. Continue?");
    EXPECT_EQ(FindDCode(20)->shape.sizeX, 5000);
    shell->AnswerNext(true);
    EXPECT_TRUE(RedefineDCodeConfirmed(20, Shape(kRoundShape, 8000)));
    EXPECT_EQ(FindDCode(20)->shape.sizeX, 8000);
    // An equal shape asks nothing.
    const int questions = shell->Count(TextKind::Question);
    // D20 still has a use, so it is the equal shape that makes the question unnecessary.
    EXPECT_TRUE(RedefineDCodeConfirmed(20, Shape(kRoundShape, 8000)));
    EXPECT_EQ(shell->Count(TextKind::Question), questions);
}

TEST_F(ApertureTest, SelectingAnUndefinedApertureAbortsWithError50) {
    ApertureSlot* slot = FindDCode(10);
    EXPECT_EQ(GuardAbort([&] { SelectApertureOrAbort(gAbortJump, slot); }), -1);
    EXPECT_EQ(shell->LastErrorBox(), "Error 50: D10 is unmapped");
    EXPECT_EQ(gApertureHalfSize, (Point{0, 0}));
    // A D code that does not exist gives the same error as one without a shape.
    EXPECT_EQ(GuardAbort([&] { SelectDCodeApertureOrAbort(gAbortJump, 77); }), -1);
    EXPECT_EQ(shell->LastErrorBox(), "Error 50: D77 is unmapped");

    slot->shape = Shape(kRectangleShape, 3001, 1000);
    int dcode = 0;
    EXPECT_EQ(GuardAbort([&] { dcode = SelectApertureOrAbort(gAbortJump, slot); }), 0);
    EXPECT_EQ(dcode, 10);
    EXPECT_EQ(gCurrentApertureExtent, (ApertureExtent{3001, 1000}));
    // Half of an odd extent is rounded up: 3001 gives 1501.
    EXPECT_EQ(gApertureHalfSize, (Point{1501, 500}));
}

TEST_F(ApertureTest, ScalingASlotThatWouldBecomeInvalidReportsError75) {
    // 900000000 x 254 / 100 = 2286000000, which is above the largest valid length of 1000000000
    // and also beyond an int32_t.
    ASSERT_TRUE(DefineDCodeShape(30, Shape(kRoundShape, 900000000)));
    gUnitScale.Set(254, 100);
    EXPECT_FALSE(ScaleApertureSlot(FindDCode(30)));
    EXPECT_EQ(shell->LastErrorBox(), "Error 75: Can't scale D30");
    // A failed scaling leaves the old size in the slot.
    EXPECT_EQ(FindDCode(30)->shape.sizeX, 900000000);
    ASSERT_TRUE(DefineDCodeShape(31, Shape(kRoundShape, 1000, 500)));
    EXPECT_TRUE(ScaleApertureSlot(FindDCode(31)));
    EXPECT_EQ(FindDCode(31)->shape.sizeX, 2540);
    // The hole is a length too and grows with the shape.
    EXPECT_EQ(FindDCode(31)->shape.sizeY, 1270);
}

}  // namespace
