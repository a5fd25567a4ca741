/*
 * Checks how step-and-repeat levels are opened, limited, numbered and stored. While levels are on
 * the stack, added elements go once into a group block, but the counters rise by the product of
 * the levels' copies. Enumeration later replays the stored elements once per copy with an offset.
 * The tests drive BeginStepRepeat, which replaces the active level, and PushStepRepeatLevel, which
 * nests another one inside, and then inspect the stack, the blocks or the error text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/job/extents.h"
#include "tests/engine/job/database_fixture.h"

namespace dbtest {
namespace {

class StepRepeatTest : public DatabaseTest {};

// Collects pad positions across handler calls, which take no context argument; a test clears it
// before enumerating.
std::vector<Point> gVisited;

// The current element's segment already carries the offset of the copy being visited, so the
// recorded points are the final positions.
void RecordPad() { gVisited.push_back(gCurrentElement.segment.Start()); }
// The enumeration asks this function for a handler and then runs the handler on the elements.
ElementHandler StartPadBlock() { return RecordPad; }

TEST_F(StepRepeatTest, AGridIsStoredOnceAndCountedWithItsCopies) {
    ASSERT_TRUE(BeginStepRepeat(Level(3, 2, 1000, 500)));
    ASSERT_NE(OuterStepRepeatLevel(), nullptr);
    const uint32_t id = OuterStepRepeatLevel()->id;
    // The level was passed without an id, so the counter supplies the first one, 1.
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(StepRepeatMultiplicity(), 6u);
    AddPad(kUnselectedBank, 4, slot10, 0, 0);
    // A single stored pad raises the count by the multiplicity, 3 * 2 = 6.
    EXPECT_EQ(gElementCounts[4][kPadKind], 6u);
    AddPad(kUnselectedBank, 4, slot10, 100, 100);
    // A 1 x 1 grid opens no level but closes the active one.
    BeginStepRepeat(Level(1, 1, 0, 0));  // the reader ends step-and-repeat

    // One kind-4 block holding both pads once.
    ASSERT_EQ(CountBlocks(kUnselectedBank, 4), 1);
    ElementBlock* group = FirstGroup(kUnselectedBank, 4);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Repeat()->level.id, id);
    ASSERT_NE(group->Repeat()->nested, nullptr);
    EXPECT_EQ(group->Repeat()->nested->next, nullptr);
    EXPECT_EQ(CountBlockElements(group->Repeat()->nested), 2u);
    EXPECT_EQ(gElementCounts[4][kPadKind], 12u);
    EXPECT_EQ(PadUses(slot10), 12u);

    // Twelve copies enumerated, copy (2, 1) first.
    gVisibleWindow = Segment{-1000000, -1000000, 1000000, 1000000};
    gVisited.clear();
    EnumerateElements(kUnselectedBank, 4, kPadKind, StartPadBlock);
    ASSERT_EQ(gVisited.size(), 12u);
    // Copy (2, 1) is offset by (2000, 500). The pad added last, (100, 100), is stored first, which
    // gives (2100, 600).
    EXPECT_EQ(gVisited[0], (Point{2100, 600}));
    EXPECT_EQ(gVisited[1], (Point{2000, 500}));
    EXPECT_EQ(gVisited[10], (Point{100, 100}));
    EXPECT_EQ(gVisited[11], (Point{0, 0}));
    EXPECT_EQ(gRepeatCopy.offsetX, 0);
    EXPECT_EQ(gRepeatCopy.offsetY, 0);

    Segment extent;
    // Taken from the centres: the farthest pad at 100 plus the spans 2 * 1000 and 1 * 500.
    EXPECT_EQ(LayerExtent(extent, 4, false, false), (Segment{0, 0, 2100, 600}));

    // A pad inserted afterwards is stored at the top level again.
    AddPad(kUnselectedBank, 4, slot10, 5, 5);
    EXPECT_EQ(gElementCounts[4][kPadKind], 13u);
}

TEST_F(StepRepeatTest, OnlyRealGridsActivateALevel) {
    struct Case {
        uint32_t countX, countY;
        bool active;
    };
    for (const Case c : {Case{1, 1, false}, Case{0, 5, false}, Case{5, 0, false}, Case{3, 1, true},
                         Case{1, 2, true}}) {
        int forgets = 0;
        engine::ScopedHook forget(ForgetLoaderAperturesHook, [&] { ++forgets; });
        // Grids that open no level still count as success, and the loader's apertures are
        // forgotten once per call either way.
        EXPECT_TRUE(BeginStepRepeat(Level(c.countX, c.countY, 10, 10)));
        EXPECT_EQ(forgets, 1);
        EXPECT_EQ(OuterStepRepeatLevel() != nullptr, c.active) << c.countX << "x" << c.countY;
        // The size stays 1 when the 1 x 2 grid follows the 3 x 1 grid, since a new begin replaces
        // the level before it.
        EXPECT_EQ(gStepRepeatStack.size(), c.active ? 1u : 0u);
    }
}

TEST_F(StepRepeatTest, IdsAreGivenWhenPushedAndWrapToOne) {
    ASSERT_TRUE(PushStepRepeatLevel(Level(2, 2, 1, 1, 7)));
    EXPECT_EQ(gStepRepeatStack.back().id, 7u);
    // An id that was given is kept, and it does not advance the counter: the next level without
    // one gets 1.
    ASSERT_TRUE(PushStepRepeatLevel(Level(2, 2, 1, 1)));
    EXPECT_EQ(gStepRepeatStack.back().id, 1u);
    EXPECT_EQ(StepRepeatMultiplicity(), 16u);
    EXPECT_EQ(OuterStepRepeatLevel()->id, 7u);
    PopStepRepeatLevel();
    EXPECT_EQ(StepRepeatMultiplicity(), 4u);
    ClearStepRepeatStack();
    EXPECT_EQ(OuterStepRepeatLevel(), nullptr);
    EXPECT_EQ(StepRepeatMultiplicity(), 1u);

    // The counter is at the largest signed 32-bit value, so the next id starts over at 1 and skips
    // 0, which matches any group in a search.
    gStepRepeatIdCounter = 0x7FFFFFFF;
    EXPECT_EQ(NextStepRepeatId(), 1u);
    EXPECT_EQ(NextStepRepeatId(), 2u);
}

TEST_F(StepRepeatTest, GridsBeyondTheLimitsAreRefusedWithError4) {
    struct Case {
        StepRepeatLevel level;
        bool accepted;
    };
    const Case cases[] = {
        {Level(10000, 1000, 1, 1), true},                // 10,000,000 copies
        {Level(10001, 1000, 1, 1), false},               // one row too many
        {Level(0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0), false},  // the product needs 64 bits
        {Level(3, 1, 500000000, 0), true},               // span 1,000,000,000
        {Level(3, 1, 500000001, 0), false},
        {Level(2, 3, 0, -500000001), false},
    };
    // The span is (count - 1) * step and its size counts, not its sign: 2 * 500,000,001 is too far
    // in either direction. The product of the largest counts would wrap to 1 in 32 bits and look
    // harmless.
    for (const Case& c : cases) {
        shell.ClearRecord();
        EXPECT_EQ(BeginStepRepeat(c.level), c.accepted) << c.level.countX << " " << c.level.stepX;
        // A refused grid leaves no level active, not even the one accepted in the case before.
        EXPECT_EQ(OuterStepRepeatLevel() != nullptr, c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(shell.LastErrorBox().rfind("Error 4: Plotting area exceeded: ", 0), 0u)
                << shell.LastErrorBox();
        }
    }
    // Nested levels multiply: 4000 x 4000 inside 1 x 2 passes the copy limit.
    ASSERT_TRUE(PushStepRepeatLevel(Level(1, 2, 0, 10)));
    // 8,000,000 copies would pass alone, but the enclosing level doubles them to 16,000,000. The
    // refused level is not pushed and the outer one stays.
    EXPECT_FALSE(PushStepRepeatLevel(Level(4000, 2000, 1, 1)));
    EXPECT_EQ(gStepRepeatStack.size(), 1u);
    EXPECT_EQ(gHighestLayerShown, 0);  // nothing stored
}

TEST_F(StepRepeatTest, TheLimitsErrorShowsTheWholeGridWithinItsCut) {
    struct Case {
        StepRepeatLevel level;
        const char* shown;
    };
    const Case cases[] = {
        {Level(4000, 4000, 1000, 1000), "SR 4000x4000 by 1000,1000"},
        // The longest grid within the copy limit that passes the span.
        {Level(10000000, 1, INT32_MIN, INT32_MIN), "SR 10000000x1 by -2147483648,-2147483648"},
        // Counts this large pass the copy limit whatever the steps.
        {Level(0xFFFFFFFFu, 0xFFFFFFFFu, INT32_MIN, INT32_MIN), "SR 4294967295x4294967295"},
    };
    for (const Case& c : cases) {
        shell.ClearRecord();
        EXPECT_FALSE(BeginStepRepeat(c.level));
        EXPECT_EQ(shell.LastErrorBox(), std::string("Error 4: Plotting area exceeded: ") + c.shown);
    }
}

TEST_F(StepRepeatTest, GroupIdsAndOffsets) {
    ElementBlock* list = nullptr;
    StepRepeatBlock* repeat = CreateStepRepeatBlock(&list, Level(4, 3, -20, 30, 9), 6);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->kind, kStepRepeatKind);
    EXPECT_EQ(list->layer, 6);
    EXPECT_EQ(list->Repeat(), repeat);
    EXPECT_TRUE(IsStepRepeatBlockWithId(0, list));
    EXPECT_TRUE(IsStepRepeatBlockWithId(9, list));
    EXPECT_FALSE(IsStepRepeatBlockWithId(8, list));
    ElementBlock pads(kPadKind, 6);
    EXPECT_FALSE(IsStepRepeatBlockWithId(0, &pads));

    // The clone goes to the front of the list and takes over the level with its id, but not the
    // nested elements.
    StepRepeatBlock* clone = CloneStepRepeatBlock(&list, *list);
    EXPECT_EQ(clone->level, repeat->level);
    EXPECT_EQ(clone->nested, nullptr);
    EXPECT_EQ(list->next->Repeat(), repeat);

    Point offset;
    // Column 3 and row 2 give 3 * -20 = -60 and 2 * 30 = 60.
    EXPECT_EQ(*repeat->level.OffsetOf(&offset, 3, 2), (Point{-60, 60}));
    RepeatCopy copy;
    // Adds copy (1, 1) to the base offset (5, 5): 5 - 20 = -15 and 5 + 30 = 35. Nested levels can
    // be summed this way.
    SetRepeatCopyOffset(copy, 5, 5, 1, 1, repeat->level);
    EXPECT_EQ(copy.offsetX, -15);
    EXPECT_EQ(copy.offsetY, 35);
    // Frees both blocks and resets the list pointer to null.
    FreeBlockList(&list);
    EXPECT_EQ(list, nullptr);
}

}  // namespace
}  // namespace dbtest
