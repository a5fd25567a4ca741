/*
 * Runs the element walk with small callbacks and checks what it visited, how it carried out each
 * returned action and which globals it left behind. A test fills the banks, sets the layer range
 * and any window, filter or hook, starts a run, then compares gVisits with the banks, counters and
 * status texts. Re-filed elements normally wait in the staging banks until a higher-level run
 * merges or discards them, while an in-place run links them straight back. The callbacks capture
 * nothing and share state through globals and statics, which must be cleared before a run that
 * depends on them.
 */
#include "engine/job/apply_walker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/job/apply_selection.h"
#include "engine/job/apply_work.h"
#include "tests/engine/job/apply_fixture.h"

namespace {

using namespace engine;
using applytest::JobTest;

// What the callbacks saw, in order: the node and its kind.
std::vector<std::pair<const void*, int>> gVisits;
// The aperture slot that RefileToOtherAperture moves pads to; set it before the run.
int gRefileSlot = 0;

// Call this before changing or deleting the element, while the cursor still describes it. After a
// deleting run the stored pointers may be stale, so those tests count visits and do not follow the
// pointers.
void NoteVisit() { gVisits.emplace_back(gCursor.node, gCurrentElement.kind); }

ApplyAction KeepAll() {
    NoteVisit();
    return ApplyAction::Keep;
}
ApplyAction DeleteAll() {
    NoteVisit();
    return ApplyAction::Delete;
}
// Asks for a re-file whose target is the block the element came from, the case in which an
// in-place walk could meet its own output again.
ApplyAction RefileUnchanged() {
    NoteVisit();
    return ApplyAction::Refile;
}
// Moves a pad 10 units right and re-files it.
ApplyAction MovePadRight() {
    NoteVisit();
    // Coordinates are edited in the node itself, while the aperture and layer are changed through
    // gCurrentElement. The cast holds for pads only, so tests using this callback add no other
    // kind.
    static_cast<PadNode*>(gCursor.node)->x += 10;
    return ApplyAction::Refile;
}
// Pads of D10 are re-filed under gRefileSlot.
ApplyAction RefileToOtherAperture() {
    NoteVisit();
    // Pads already in the target slot are kept, so they add a visit but nothing to gApplyCount.
    if (gCurrentElement.aperture == static_cast<uint32_t>(gRefileSlot)) return ApplyAction::Keep;
    gCurrentElement.aperture = static_cast<uint32_t>(gRefileSlot);
    return ApplyAction::Refile;
}
// Re-filed into the next layer (in place: a layer the walk has not reached).
ApplyAction RefileToNextLayer() {
    NoteVisit();
    // Nothing bounds the layer here; the test must choose layers that leave room for one more.
    ++gCurrentElement.layer;
    return ApplyAction::Refile;
}
ApplyAction ThrowOutOfMemory() {
    NoteVisit();
    // Fails on the second visit, after one element was really deleted. This depends on gVisits
    // being empty at the start of the run.
    if (gVisits.size() == 2) throw std::bad_alloc();
    return ApplyAction::Delete;
}

class ApplyWalkerTest : public JobTest {
  protected:
    // gVisits outlives each test, and some callbacks decide by its size, so it must start empty.
    void SetUp() override {
        JobTest::SetUp();
        gVisits.clear();
    }
};

TEST_F(ApplyWalkerTest, KeepingEverythingChangesNothing) {
    for (int i = 0; i < 3; ++i) AddPad(kUnselectedBank, 1, slot10, 100 * i, 0);
    AddPad(kSelectedBank, 2, slot10, 5, 5);
    SetApplyRangeToAllLayers();

    EXPECT_TRUE(ApplyToVisibleElements(false, ElementCallbacks::AllKinds(KeepAll)));

    EXPECT_EQ(gVisits.size(), 4u);
    // Kept elements are visited but not counted: gApplyCount covers only those deleted or
    // re-filed.
    EXPECT_EQ(gApplyCount, 0u);
    EXPECT_FALSE(gApplyAborted);
    EXPECT_EQ(CountNodes(kUnselectedBank, 1), 3);
    EXPECT_EQ(CountNodes(kSelectedBank, 2), 1);
    EXPECT_TRUE(StagingEmpty());
    // The walk's working state is cleared at the end, so nothing can mistake the last block or
    // element for a current one.
    EXPECT_EQ(gApplyBlock, nullptr);
    EXPECT_EQ(gCurrentElement.kind, kNoKind);
}

// Zero and one are spelled out with a singular or plural noun to match; from two on, the number is
// printed in digits without grouping, as in 1234.
TEST(CountPhraseTest, PhrasesByCount) {
    struct Case {
        uint32_t count;
        const char* noun;
        const char* expected;
    } cases[] = {
        {0, "element", "No elements deleted"},
        {1, "element", "One element deleted"},
        {2, "element", "2 elements deleted"},
        {1234, "layer", "1234 layers deleted"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatCountPhrase("deleted", c.count, c.noun), c.expected) << c.count;
    }
}

TEST_F(ApplyWalkerTest, DeletingEveryElementRemovesTheBlockAndCountsThem) {
    for (int i = 0; i < 3; ++i) AddPad(kUnselectedBank, 4, slot10, 100 * i, 0);
    SetApplyRangeToAllLayers();

    EXPECT_TRUE(ApplyToVisibleElements(false, ElementCallbacks::AllKinds(DeleteAll)));
    // Builds its text from the gApplyCount of the run just finished, so it must come before
    // another run.
    ReportApplyCount("deleted");

    EXPECT_EQ(gApplyCount, 3u);
    // Deleting the last node also unlinks its block, and with no block left the bank's highest
    // layer falls back to 0.
    EXPECT_EQ(gBanks[kUnselectedBank][4], nullptr);
    EXPECT_EQ(gElementCounts[4][kPadKind], 0u);
    EXPECT_EQ(gHighestLayer[kUnselectedBank], 0);
    EXPECT_EQ(gRedrawPending, 1);
    EXPECT_EQ(shell.LastStatus(), "3 elements deleted");
}

TEST_F(ApplyWalkerTest, OnlyTheCurrentApertureWhenAsked) {
    AddPad(kUnselectedBank, 1, slot10, 0, 0);
    AddPad(kUnselectedBank, 1, slot11, 10, 0);
    AddPad(kUnselectedBank, 1, slot11, 20, 0);
    SetApplyRangeToAllLayers();
    SetCurrentDCode(11);
    // Limits the next run to the current D-code, here D11. The walk sets it back to 1 afterwards,
    // so it has to be cleared before each run that wants the limit.
    gApplyAllApertures = 0;

    EXPECT_TRUE(ApplyToVisibleElements(false, ElementCallbacks::AllKinds(KeepAll)));

    ASSERT_EQ(gVisits.size(), 2u);
    // The D10 pad is the one at x = 0, so a non-zero x shows that only D11 pads were visited.
    for (const auto& visit : gVisits) EXPECT_NE(static_cast<const PadNode*>(visit.first)->x, 0);
    EXPECT_EQ(gApplyAllApertures, 1);  // back to every aperture after the run
}

TEST_F(ApplyWalkerTest, HiddenBanksAndKindsAreNotVisited) {
    AddPad(kUnselectedBank, 1, slot10, 0, 0);
    AddPad(kSelectedBank, 1, slot10, 10, 0);
    AddTrace(kUnselectedBank, 1, slot10, Segment{0, 0, 50, 0});
    SetApplyRangeToAllLayers();

    // Banks and element kinds are hidden through bits of the same mask. Clearing the selected bit
    // drops one of the three elements; clearing the trace bit below drops a different one.
    gVisibilityMask = static_cast<uint8_t>(0x1F & ~kShowSelected);
    EXPECT_TRUE(ApplyToVisibleElements(false, ElementCallbacks::AllKinds(KeepAll)));
    EXPECT_EQ(gVisits.size(), 2u);  // the unselected pad and trace

    gVisits.clear();
    gVisibilityMask = static_cast<uint8_t>(0x1F & ~kShowTraces);
    EXPECT_TRUE(ApplyToVisibleElements(false, ElementCallbacks::AllKinds(KeepAll)));
    ASSERT_EQ(gVisits.size(), 2u);  // both pads, no trace
    for (const auto& visit : gVisits) EXPECT_EQ(visit.second, kPadKind);
}

TEST_F(ApplyWalkerTest, NullCallbackSkipsItsKind) {
    AddPad(kUnselectedBank, 1, slot10, 0, 0);
    AddTrace(kUnselectedBank, 1, slot10, Segment{0, 0, 50, 0});
    SetApplyRangeToAllLayers();
    // The callbacks are placed by kind, pads first and traces second. A null entry skips that kind
    // without failing the run.
    const ElementCallbacks tracesOnly{{nullptr, KeepAll, nullptr, nullptr}};

    EXPECT_TRUE(ApplyToVisibleElements(false, tracesOnly));

    ASSERT_EQ(gVisits.size(), 1u);
    EXPECT_EQ(gVisits[0].second, kTraceKind);
}

// This entry point only stages: each pad leaves its bank for the staging bank that belongs to it,
// so selected and unselected elements stay apart. A caller that wants them back must merge
// afterwards.
TEST_F(ApplyWalkerTest, StagedRefilesWaitInTheStagingBanks) {
    AddPad(kUnselectedBank, 1, slot10, 0, 0);
    AddPad(kSelectedBank, 1, slot10, 50, 0);
    SetApplyRangeToAllLayers();

    EXPECT_TRUE(ApplyToVisibleElements(false, ElementCallbacks::AllKinds(MovePadRight)));

    EXPECT_EQ(gApplyCount, 2u);
    EXPECT_EQ(CountNodes(kUnselectedBank, 1), 0);
    EXPECT_EQ(CountNodes(kSelectedBank, 1), 0);
    EXPECT_EQ(PadPoints(kStagingBank, 1), (std::vector<Point>{{10, 0}}));
    EXPECT_EQ(PadPoints(kSelectedStagingBank, 1), (std::vector<Point>{{60, 0}}));
    // Staged elements stay in the layer's count, so re-filing two pads leaves it at 2.
    EXPECT_EQ(gElementCounts[1][kPadKind], 2u);  // counted in their new blocks
}

// The final true re-files in place. Each pad is linked back into the block being walked, so
// without protection against its own output the walk could visit a pad twice or never end.
TEST_F(ApplyWalkerTest, RefileIntoTheSameBlockVisitsOnce) {
    for (int i = 0; i < 3; ++i) AddPad(kUnselectedBank, 1, slot10, 100 * i, 0);
    SetApplyRangeToAllLayers();

    EXPECT_TRUE(ApplyToVisibleElementsEx(false, ElementCallbacks::AllKinds(RefileUnchanged), true));

    EXPECT_EQ(gVisits.size(), 3u);
    EXPECT_EQ(gApplyCount, 3u);
    EXPECT_EQ(CountBlocks(kUnselectedBank, 1), 1);
    EXPECT_EQ(CountNodes(kUnselectedBank, 1), 3);
    EXPECT_EQ(gElementCounts[1][kPadKind], 3u);
}

TEST_F(ApplyWalkerTest, RefileIntoALaterBlockOfTheSameListVisitsOnce) {
    // D11 block first, so the D10 block is linked before it and walked first.
    AddPad(kUnselectedBank, 1, slot11, 1000, 0);
    for (int i = 0; i < 3; ++i) AddPad(kUnselectedBank, 1, slot10, 100 * i, 0);
    // Checks the premise: the test means something only if the D10 block is walked before the
    // block its pads move into.
    ASSERT_EQ(gBanks[kUnselectedBank][1]->aperture, slot10);
    SetApplyRangeToAllLayers();
    gRefileSlot = slot11;

    EXPECT_TRUE(
        ApplyToVisibleElementsEx(false, ElementCallbacks::AllKinds(RefileToOtherAperture), true));

    EXPECT_EQ(gVisits.size(), 4u);  // three D10 pads and the D11 pad, each once
    std::vector<const void*> nodes;
    for (const auto& visit : gVisits) nodes.push_back(visit.first);
    // Sorting the node pointers brings repeated visits side by side, so adjacent_find reaches the
    // end only when every node was seen once.
    std::sort(nodes.begin(), nodes.end());
    EXPECT_EQ(std::adjacent_find(nodes.begin(), nodes.end()), nodes.end());
    // Four visits but three changes, because the D11 pad was kept.
    EXPECT_EQ(gApplyCount, 3u);
    // The emptied D10 block is gone, and the use counters moved with the pads: D10 from 3 to 0,
    // D11 from 1 to 4.
    ASSERT_EQ(CountBlocks(kUnselectedBank, 1), 1);
    EXPECT_EQ(gBanks[kUnselectedBank][1]->aperture, slot11);
    EXPECT_EQ(CountNodes(kUnselectedBank, 1), 4);
    EXPECT_EQ(gApertureSlots[slot10].padUses, 0u);
    EXPECT_EQ(gApertureSlots[slot11].padUses, 4u);
}

TEST_F(ApplyWalkerTest, RefileIntoALaterLayerVisitsOnce) {
    AddPad(kUnselectedBank, 1, slot10, 0, 0);
    AddPad(kUnselectedBank, 2, slot10, 10, 0);
    SetApplyRangeToAllLayers();
    // Brings layer 3 into the walk, so the pad moved there from layer 2 would be met again if the
    // walk did not pass over re-filed elements.
    gApplyLastLayer = 3;

    EXPECT_TRUE(
        ApplyToVisibleElementsEx(false, ElementCallbacks::AllKinds(RefileToNextLayer), true));

    EXPECT_EQ(gVisits.size(), 2u);
    EXPECT_EQ(CountNodes(kUnselectedBank, 1), 0);
    // The pad from layer 1 stops in layer 2. A second visit would have carried it on to layer 3.
    EXPECT_EQ(PadPoints(kUnselectedBank, 2), (std::vector<Point>{{0, 0}}));
    EXPECT_EQ(PadPoints(kUnselectedBank, 3), (std::vector<Point>{{10, 0}}));
}

TEST_F(ApplyWalkerTest, EscStopsBeforeTheNextBlockAndKeepsWhatWasDone) {
    for (int layer = 1; layer <= 3; ++layer) AddPad(kUnselectedBank, layer, slot10, 100 * layer, 0);
    SetApplyRangeToAllLayers();
    // Esc is polled once per block, so layers 1 and 2 are finished before the third poll stops the
    // walk.
    shell.AbortAfterPolls(2);  // the third block's poll sees Esc

    // An abort by Esc is not a failure: the run returns true with gLastError at 0, and
    // gApplyAborted is what tells it from a complete run.
    EXPECT_TRUE(ApplyToVisibleElements(false, ElementCallbacks::AllKinds(DeleteAll)));

    EXPECT_TRUE(gApplyAborted);
    EXPECT_EQ(gLastError, 0);
    EXPECT_EQ(gApplyCount, 2u);
    EXPECT_EQ(CountNodes(kUnselectedBank, 1), 0);
    EXPECT_EQ(CountNodes(kUnselectedBank, 2), 0);
    EXPECT_EQ(CountNodes(kUnselectedBank, 3), 1);
    const auto statuses = shell.Texts(testsupport::TextKind::Status);
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Aborted..."), statuses.end());
    ReportApplyCount("deleted");
    EXPECT_EQ(shell.LastStatus(), "Aborted... 2 elements deleted");
}

// After Esc the staged pads are merged back and not discarded, so layers 1 and 2 hold moved pads
// and layer 3 an untouched one.
TEST_F(ApplyWalkerTest, AbortedAllKindsRunMergesThePartialResult) {
    for (int layer = 1; layer <= 3; ++layer) AddPad(kUnselectedBank, layer, slot10, 0, 0);
    SetApplyRangeToAllLayers();
    shell.AbortAfterPolls(2);

    EXPECT_TRUE(ApplyToAllKinds(MovePadRight, "moved"));

    EXPECT_TRUE(StagingEmpty());
    EXPECT_EQ(PadPoints(kUnselectedBank, 1), (std::vector<Point>{{10, 0}}));
    EXPECT_EQ(PadPoints(kUnselectedBank, 2), (std::vector<Point>{{10, 0}}));
    EXPECT_EQ(PadPoints(kUnselectedBank, 3), (std::vector<Point>{{0, 0}}));
    EXPECT_EQ(shell.LastStatus(), "Aborted... 2 elements moved");
}

TEST_F(ApplyWalkerTest, UnacceptedResultsAbortWithError46) {
    const int codes[] = {3, 9, -1};
    for (int i = 0; i < 3; ++i) {
        const int layer = i + 1;
        gVisits.clear();
        // Pads of earlier rounds stay in the database, so each round gets its own layer and the
        // range is narrowed to it.
        AddPad(kUnselectedBank, layer, slot10, 0, 0);
        AddPad(kUnselectedBank, layer, slot10, 10, 0);
        gApplyFirstLayer = gApplyLastLayer = layer;
        static int sCode;
        // The static is set by assignment because its initializer would run only in the first
        // round; being static, it can be used in the lambda without a capture.
        sCode = codes[i];
        const ElementCallback reject = [] {
            NoteVisit();
            return static_cast<ApplyAction>(sCode);
        };

        EXPECT_FALSE(ApplyToVisibleElements(false, ElementCallbacks::AllKinds(reject))) << sCode;

        EXPECT_EQ(gVisits.size(), 1u) << sCode;
        EXPECT_EQ(shell.LastErrorBox(), "Error 46: Insufficient memory") << sCode;
        EXPECT_EQ(gLastError, 46);
        // The refused element stays where it was, and the one after it is never visited.
        EXPECT_EQ(CountNodes(kUnselectedBank, layer), 2);
    }
    EXPECT_EQ(shell.Count(testsupport::TextKind::ErrorBox), 3);
}

TEST_F(ApplyWalkerTest, StopEndsTheRunSilently) {
    AddPad(kUnselectedBank, 1, slot10, 0, 0);
    AddPad(kUnselectedBank, 2, slot10, 0, 0);
    SetApplyRangeToAllLayers();
    const ElementCallback stop = [] {
        NoteVisit();
        return ApplyAction::Stop;
    };

    // Stop returns false like an error, but it leaves gLastError at -1 and shows no box. Esc, by
    // contrast, returns true.
    EXPECT_FALSE(ApplyToVisibleElements(false, ElementCallbacks::AllKinds(stop)));

    EXPECT_EQ(gVisits.size(), 1u);
    EXPECT_EQ(gLastError, -1);
    EXPECT_EQ(shell.Count(testsupport::TextKind::ErrorBox), 0);
}

TEST_F(ApplyWalkerTest, RunningOutOfMemoryLeavesTheBlockConsistent) {
    for (int i = 0; i < 3; ++i) AddPad(kUnselectedBank, 1, slot10, 100 * i, 0);
    SetApplyRangeToAllLayers();

    // The walk catches the bad_alloc itself and turns it into error 43, so callers see a false
    // result and no exception.
    EXPECT_FALSE(ApplyToVisibleElements(false, ElementCallbacks::AllKinds(ThrowOutOfMemory)));

    EXPECT_EQ(shell.LastErrorBox(), "Error 43: Insufficient memory");
    // The first pad was deleted before the failure: the block and the counters agree.
    EXPECT_EQ(CountNodes(kUnselectedBank, 1), 2);
    EXPECT_EQ(gElementCounts[1][kPadKind], 2u);
    EXPECT_EQ(gApplyCount, 1u);
    EXPECT_EQ(gApplyBlock, nullptr);
}

TEST_F(ApplyWalkerTest, WindowTestsBySideAndTouching) {
    // Static because gApplyWindow holds its address and not a copy.
    static const Segment window{0, 0, 1000, 1000};
    AddPad(kUnselectedBank, 1, slot10, 500, 500);                           // inside
    AddPad(kUnselectedBank, 1, slot10, 1000, 1000);                         // on the edge: inside
    AddPad(kUnselectedBank, 1, slot10, 1500, 500);                          // outside
    AddTrace(kUnselectedBank, 1, slot10, Segment{100, 100, 900, 900});      // inside
    AddTrace(kUnselectedBank, 1, slot10, Segment{500, 600, 1500, 600});     // crossing
    AddTrace(kUnselectedBank, 1, slot10, Segment{1200, 1200, 1500, 1500});  // outside
    // inside chooses the wanted side, and touching adds elements that cross the edge to either
    // side. The crossing trace with x1 = 500 therefore appears in both touching rows and in
    // neither of the others. Pads do not react to the flag: the one at (1000, 1000) counts as
    // inside every time.
    struct Case {
        uint8_t inside;
        uint8_t touching;
        std::vector<int32_t> padX;
        std::vector<int32_t> traceX;
    } cases[] = {
        {1, 0, {500, 1000}, {100}},
        {1, 1, {500, 1000}, {100, 500}},
        {0, 0, {1500}, {1200}},
        {0, 1, {1500}, {500, 1200}},
    };
    for (const Case& c : cases) {
        gVisits.clear();
        SetApplyRangeToAllLayers();
        gApplyWindow = &window;
        gApplyInside = c.inside;
        gApplyTouching = c.touching;

        EXPECT_TRUE(ApplyToVisibleElements(true, ElementCallbacks::AllKinds(KeepAll)));

        std::vector<int32_t> padX, traceX;
        for (const auto& [node, kind] : gVisits) {
            if (kind == kPadKind) padX.push_back(static_cast<const PadNode*>(node)->x);
            if (kind == kTraceKind)
                traceX.push_back(static_cast<const TraceNode*>(node)->segment.x1);
        }
        // The order of visits depends on how the blocks are linked, so both lists are sorted
        // before the comparison.
        std::sort(padX.begin(), padX.end());
        std::sort(traceX.begin(), traceX.end());
        EXPECT_EQ(padX, c.padX) << int(c.inside) << int(c.touching);
        EXPECT_EQ(traceX, c.traceX) << int(c.inside) << int(c.touching);
    }
}

// A null result lets the walk drop a whole block without testing its elements. That happens when
// the block lies entirely on the unwanted side: within the window when the outside is wanted, or
// clear of it when the inside is wanted.
TEST_F(ApplyWalkerTest, BlockWhollyInsideIsSkippedWhenTheOutsideIsWanted) {
    static const Segment window{0, 0, 1000, 1000};
    AddPad(kUnselectedBank, 1, slot10, 500, 500);
    SetApplyRangeToAllLayers();
    gApplyWindow = &window;
    gApplyInside = 0;
    EXPECT_EQ(ChooseWindowTest(true, gBanks[kUnselectedBank][1]), nullptr);
    gApplyInside = 1;
    EXPECT_NE(ChooseWindowTest(true, gBanks[kUnselectedBank][1]), nullptr);
    static const Segment away{5000, 5000, 6000, 6000};
    gApplyWindow = &away;
    EXPECT_EQ(ChooseWindowTest(true, gBanks[kUnselectedBank][1]), nullptr);
}

// Layer and phase of each hook call, where phase 0 comes before a layer's elements and phase 1
// after them.
std::vector<std::pair<int32_t, int>> gHookCalls;

TEST_F(ApplyWalkerTest, LayerHookSkipsAndStops) {
    for (int layer = 1; layer <= 3; ++layer) AddPad(kUnselectedBank, layer, slot10, 0, 0);
    SetApplyRangeToAllLayers();
    gHookCalls.clear();
    // The meaning of false depends on the phase: at 0 it skips the layer and its phase 1 call, at
    // 1 it ends the walk. Layer 1 is skipped, layer 2 is walked and ends the run, and layer 3 is
    // never asked about.
    gApplyLayerHook = [](int32_t layer, int phase) {
        gHookCalls.emplace_back(layer, phase);
        if (layer == 1 && phase == 0) return false;  // skip layer 1
        return !(layer == 2 && phase == 1);          // stop after layer 2
    };

    // Ending the walk through the hook still counts as success.
    EXPECT_TRUE(ApplyToVisibleElements(false, ElementCallbacks::AllKinds(DeleteAll)));

    EXPECT_EQ(gHookCalls, (std::vector<std::pair<int32_t, int>>{{1, 0}, {2, 0}, {2, 1}}));
    EXPECT_EQ(CountNodes(kUnselectedBank, 1), 1);
    EXPECT_EQ(CountNodes(kUnselectedBank, 2), 0);
    EXPECT_EQ(CountNodes(kUnselectedBank, 3), 1);
    // The hook is gone after the run.
    gHookCalls.clear();
    EXPECT_TRUE(ApplyToVisibleElements(false, ElementCallbacks::AllKinds(KeepAll)));
    EXPECT_TRUE(gHookCalls.empty());
}

TEST_F(ApplyWalkerTest, BlockFilterIsOneRunOnly) {
    AddPad(kUnselectedBank, 1, slot10, 0, 0);
    AddPad(kUnselectedBank, 1, slot11, 0, 0);
    SetApplyRangeToAllLayers();
    static int sFiltered;
    sFiltered = 0;
    const ApplyBlockFilter onlyD11 = [](ElementBlock* block) {
        ++sFiltered;
        return block->aperture == DCodeSlotIndex(11);
    };

    EXPECT_TRUE(
        ApplyToVisibleElementsFiltered(false, ElementCallbacks::AllKinds(KeepAll), onlyD11));
    // The filter is asked once per block, not per element: two blocks are offered and only the D11
    // block passes.
    EXPECT_EQ(sFiltered, 2);
    EXPECT_EQ(gVisits.size(), 1u);

    gVisits.clear();
    EXPECT_TRUE(ApplyToVisibleElements(false, ElementCallbacks::AllKinds(KeepAll)));
    EXPECT_EQ(gVisits.size(), 2u);
    // The count stays at 2, so the second run no longer used the filter.
    EXPECT_EQ(sFiltered, 2);
}

TEST_F(ApplyWalkerTest, SelectionWalkVisitsSelectedElementsOfVisibleLayers) {
    const ElementCallbacks move = ElementCallbacks::AllKinds(MovePadRight);
    AddPad(kUnselectedBank, 1, slot10, 0, 0);
    // With nothing selected the run returns false and calls no callback, even though an unselected
    // pad exists.
    EXPECT_FALSE(ApplyToVisibleSelection(&move));  // nothing selected
    EXPECT_TRUE(gVisits.empty());

    AddPad(kSelectedBank, 2, slot10, 0, 0);
    AddPad(kSelectedBank, 4, slot10, 0, 0);
    SetLayerFlags(4, false, kLayerVisible);

    EXPECT_TRUE(ApplyToVisibleSelection(&move));

    EXPECT_EQ(gApplyFirstLayer, 1);
    // The range reaches the highest selected layer even though it is hidden; visibility is tested
    // later, layer by layer, which is why the pad in layer 4 stays unmoved.
    EXPECT_EQ(gApplyLastLayer, 4);
    EXPECT_EQ(gVisits.size(), 1u);
    EXPECT_EQ(PadPoints(kSelectedStagingBank, 2), (std::vector<Point>{{10, 0}}));
    EXPECT_EQ(PadPoints(kSelectedBank, 4), (std::vector<Point>{{0, 0}}));
    EXPECT_EQ(PadPoints(kUnselectedBank, 1), (std::vector<Point>{{0, 0}}));
}

TEST_F(ApplyWalkerTest, TargetLayerHookRecordsTheLayerWalked) {
    AddPad(kSelectedBank, 3, slot10, 0, 0);
    AddPad(kSelectedBank, 6, slot10, 0, 0);
    static std::vector<int32_t> sTargets;
    sTargets.clear();
    const ElementCallbacks note = ElementCallbacks::AllKinds([] {
        sTargets.push_back(gTargetLayer);
        return ApplyAction::Keep;
    });
    // The hook lasts for one run, so it is installed just before it. It sets gTargetLayer before
    // the layer's elements are visited, so callbacks can read the layer being walked.
    gApplyLayerHook = SetTargetLayer;

    EXPECT_TRUE(ApplyToVisibleSelection(&note));

    EXPECT_EQ(sTargets, (std::vector<int32_t>{3, 6}));
}

TEST_F(ApplyWalkerTest, AllKindsRunMergesOrDiscards) {
    AddPad(kUnselectedBank, 1, slot10, 0, 0);
    AddPad(kUnselectedBank, 1, slot10, 5, 0);
    SetApplyRangeToAllLayers();

    // Unlike the plain walk, this one merges the staging banks on success and reports the count
    // with the given verb.
    EXPECT_TRUE(ApplyToAllKinds(MovePadRight, "moved"));
    EXPECT_TRUE(StagingEmpty());
    EXPECT_EQ(CountNodes(kUnselectedBank, 1), 2);
    EXPECT_EQ(shell.LastStatus(), "2 elements moved");

    // The second pad is refused after the first was staged: nothing is kept.
    const ElementCallback moveThenReject = [] {
        NoteVisit();
        if (gVisits.size() > 1) return ApplyAction::Reject;
        static_cast<PadNode*>(gCursor.node)->x += 10;
        return ApplyAction::Refile;
    };
    // The callback refuses by the number of visits, so the visits of the first run must go or it
    // would refuse at once.
    gVisits.clear();
    SetApplyRangeToAllLayers();
    EXPECT_FALSE(ApplyToAllKinds(moveThenReject, "moved"));
    EXPECT_TRUE(StagingEmpty());
    // Discarding does not put the staged pad back: of two pads only the refused one remains, and
    // the layer's count agrees.
    EXPECT_EQ(CountNodes(kUnselectedBank, 1), 1);
    EXPECT_EQ(gElementCounts[1][kPadKind], 1u);
}

TEST_F(ApplyWalkerTest, MarkedLayersAndTheCurrentLayer) {
    for (int layer = 1; layer <= 4; ++layer) AddPad(kUnselectedBank, layer, slot10, layer, 0);
    AddPad(kSelectedBank, 4, slot10, 40, 0);
    SetLayerFlags(2, true, kLayerMarked);
    SetLayerFlags(4, true, kLayerMarked);
    static std::vector<uint32_t> sLayers;
    sLayers.clear();
    const ElementCallbacks note = ElementCallbacks::AllKinds([] {
        sLayers.push_back(gCurrentElement.layer);
        return ApplyAction::Keep;
    });

    // The bank argument is where the walk stops, not the single bank it visits: kUnselectedBank
    // gives layers 2 and 4, and kSelectedBank adds the selected pad for a second 4.
    EXPECT_TRUE(ApplyToMarkedLayers(false, note, kUnselectedBank));
    EXPECT_EQ(sLayers, (std::vector<uint32_t>{2, 4}));

    sLayers.clear();
    EXPECT_TRUE(ApplyToMarkedLayers(false, note, kSelectedBank));
    EXPECT_EQ(sLayers, (std::vector<uint32_t>{2, 4, 4}));

    sLayers.clear();
    gCurrentLayer = 3;
    // The marks play no part here: layer 3 is unmarked and is still the one walked.
    EXPECT_TRUE(ApplyToCurrentLayer(false, note, kUnselectedBank, kStagingBank));
    EXPECT_EQ(sLayers, (std::vector<uint32_t>{3}));
}

// ---- Work drivers ------------------------------------------------------------------

TEST_F(ApplyWalkerTest, FailedWalkCancelsTheWork) {
    AddPad(kUnselectedBank, 1, slot10, 0, 0);
    AddPad(kUnselectedBank, 1, slot10, 5, 0);
    gAllLayersMode = 1;
    static bool sAfterWalk;
    sAfterWalk = false;
    const WorkFunction work = [](int32_t) {
        ApplyToAllKindsOrAbort([] {
            NoteVisit();
            if (gVisits.size() > 1) return ApplyAction::Reject;
            static_cast<PadNode*>(gCursor.node)->x += 10;
            return ApplyAction::Refile;
        });
        sAfterWalk = true;
    };

    EXPECT_FALSE(RunWork(work, false, 0));

    EXPECT_FALSE(sAfterWalk);
    EXPECT_EQ(shell.Count(testsupport::TextKind::ErrorBox), 1);  // error 46, reported once
    // The box for error 46 was already shown, and the code ends as -1, the value a silent stop
    // also leaves.
    EXPECT_EQ(gLastError, -1);
    EXPECT_TRUE(StagingEmpty());
    EXPECT_EQ(gDrawingSuspend, 0);
}

TEST_F(ApplyWalkerTest, WorkWithALayerEmptiesItFirst) {
    AddPad(kUnselectedBank, 1, slot10, 0, 0);
    AddPad(kUnselectedBank, 2, slot10, 0, 0);
    gAllLayersMode = 1;
    static int sVisits;
    sVisits = 0;
    const WorkFunction work = [](int32_t) {
        EXPECT_TRUE(ApplyFilteredOrCancel(
            false, nullptr,
            [] {
                ++sVisits;
                return ApplyAction::Keep;
            },
            nullptr, nullptr));
    };

    // Passing true with layer 2 empties that layer before the work function is called, so the walk
    // inside meets only the pad of layer 1.
    EXPECT_TRUE(RunWork(work, true, 2));

    EXPECT_EQ(CountNodes(kUnselectedBank, 2), 0);
    EXPECT_EQ(sVisits, 1);  // the pad of layer 1; layer 2 was emptied first
}

}  // namespace
