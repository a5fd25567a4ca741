/*
 * Exercises layer sets and their text form, layer ranges, the choice of the current layer, layer
 * queries and iterators, marks, flag-bit helpers and the loop that runs an operation once per
 * selected layer. Nearly all the state involved is global: the current layer, all-layers mode, the
 * apply range, the layer table and the element banks. The fixture therefore resets the engine
 * before and after each test. A typical test adds pads to give layers data, sets which layers are
 * visible, calls one function and reads the globals back. Error boxes, beeps and list refreshes
 * are read from the recording shell.
 */
#include "engine/job/layer_set.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/apertures/aperture_table.h"
#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/job/element_database.h"
#include "engine/job/element_register.h"
#include "engine/job/layer_table.h"
#include "engine/job/staging_banks.h"
#include "engine/startup.h"
#include "tests/support/job_builder.h"
#include "tests/support/recording_shell.h"

using namespace engine;

namespace {

class LayerSetTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }

    static void ResetAll() { engine::ResetEngineModules(); }

    // One pad of D10 on the layer, in the bank.
    static void AddPad(int32_t layer, int bank = 0, int32_t x = 0) {
        testsupport::JobBuilder::AddPad(bank, layer, DCodeSlotIndex(10), x, 0);
        // Later insertions start from bank 0, whichever bank this pad was meant for.
        gInsertionBank = 0;
    }
    static void ShowOnly(std::initializer_list<int32_t> layers) {
        // Hides layers 1 to 99 first, so an empty list leaves nothing visible. The mask limits the
        // change to the visible flag.
        for (int32_t n = 1; n <= 99; ++n) SetLayerFlags(n, false, kLayerVisible);
        for (int32_t n : layers) SetLayerFlags(n, true, kLayerVisible);
    }
    static std::vector<int32_t> Members(const LayerSet& s) {
        std::vector<int32_t> out;
        // NextLayer gives the lowest member above its argument and 0 at the end. Zero can serve as
        // both start and end because layer 0 is never a member.
        for (int32_t n = s.NextLayer(0); n; n = s.NextLayer(n)) out.push_back(n);
        return out;
    }

    // As a member, the shell exists before SetUp and until after TearDown, so both resets run
    // while it is in place.
    testsupport::RecordingShell shell_;
};

}  // namespace

TEST_F(LayerSetTest, ParseAndPrintRoundTrip) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<int32_t> members;  // empty with all = true means every layer
        bool all;
        // The printed form is sorted and joins neighbours: " 9 , 7-8,2" comes back as "2, 7-9".
        const char* printed;
    };
    const Case cases[] = {
        {"All", true, {}, true, "All"},
        {"all", true, {}, true, "All"},
        {"a", true, {}, true, "All"},
        {"", true, {}, true, "All"},
        {"2,7-9", true, {2, 7, 8, 9}, false, "2, 7-9"},
        {" 9 , 7-8,2", true, {2, 7, 8, 9}, false, "2, 7-9"},
        {"2, ,4", true, {2, 4}, false, "2, 4"},
        {"99", true, {99}, false, "99"},
        {"1-99", true, {}, true, "All"},
        {"5-3", false, {}, false, ""},
        {"0", false, {}, false, ""},
        {"100", false, {}, false, ""},
        {"2,x,4", false, {2}, false, "2"},  // the items before the bad one stay
    };
    for (const Case& c : cases) {
        LayerSet s;
        s.Add(50);  // cleared by a list, replaced by All
        EXPECT_EQ(s.Parse(c.text), c.ok) << c.text;
        if (c.all) {
            EXPECT_TRUE(s.HasAllLayers()) << c.text;
        } else {
            // Failed cases are checked too: "5-3" must leave an empty set, which shows that layer
            // 50 was dropped before the error was found.
            EXPECT_EQ(Members(s), c.members) << c.text;
        }
        EXPECT_EQ(s.ToText().text, c.printed) << c.text;
        // A failed parse can leave an empty set. That prints as "", which Parse reads as every
        // layer, so the round trip cannot hold for it.
        if (!c.ok) continue;
        LayerSet back;
        EXPECT_TRUE(back.Parse(s.ToText().text)) << c.text;
        EXPECT_EQ(Members(back), Members(s)) << c.text;
    }
    LayerSet all;
    all.Parse("All");
    // Bytes 0 to 12 hold 104 bits for only 99 layers, so All also sets bits that stand for no
    // layer. Walking the set must stop at 99 by number, not at the last set bit.
    EXPECT_EQ(all.bits[0], 0xFF);
    EXPECT_EQ(all.bits[12], 0xFF);
}

TEST_F(LayerSetTest, EmptySetIsNeverStoredAsEmptyText) {
    LayerSet empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.ToText().text, "");  // which would read back as every layer
    // The text is filled beforehand to show that a refused call leaves the caller's option
    // untouched.
    OptionList out("kept");
    EXPECT_FALSE(empty.ToStoredText(out));
    EXPECT_EQ(out.text, "kept");
    EXPECT_EQ(shell_.LastErrorBox(), "Error 93: No layers selected");
    EXPECT_EQ(gLastError, 93);

    LayerSet s;
    s.Add(3);
    EXPECT_TRUE(s.ToStoredText(out));
    EXPECT_EQ(out.text, "3");
}

TEST_F(LayerSetTest, MembersOutsideTheLayerRangeAreIgnored) {
    LayerSet s;
    // 103 would still fit in 13 bytes of bits, so the limit has to be tested against layer 99 and
    // not against the size of the storage.
    for (int32_t n : {-1, 0, 100, 103, 5000}) s.Add(n);
    EXPECT_TRUE(s.IsEmpty());
    s.Add(1);
    s.Add(99);
    EXPECT_EQ(s.NextLayer(-7), 1);
    EXPECT_EQ(s.NextLayer(1), 99);
    EXPECT_EQ(s.NextLayer(99), 0);
    EXPECT_FALSE(s.Contains(100));
    s.Remove(1);
    EXPECT_EQ(Members(s), (std::vector<int32_t>{99}));

    LayerSet a, b, u;
    a.Add(2);
    b.Add(40);
    // The first argument receives the result; the object and the second argument are the operands.
    a.Union(u, b);
    EXPECT_EQ(Members(u), (std::vector<int32_t>{2, 40}));
    // The predicate would also hold for 0, since 0 % 33 is 0, yet 0 does not become a member.
    EXPECT_EQ(Members(LayerSet::Build([](int32_t n) { return n % 33 == 0; })),
              (std::vector<int32_t>{33, 66, 99}));
}

TEST_F(LayerSetTest, LayerRangesAndTheirText) {
    AddPad(4);
    NumberRange r;
    EXPECT_TRUE(r.ParseLayerRange("12"));
    EXPECT_EQ(r.first, 12);
    EXPECT_EQ(r.last, 12);
    EXPECT_EQ(r.ToString(), "12");
    EXPECT_TRUE(r.ParseLayerRange("a"));
    EXPECT_EQ(r.first, 1);
    EXPECT_EQ(r.last, 4);  // the highest layer with data
    EXPECT_FALSE(r.ParseLayerRange("0"));
    EXPECT_FALSE(r.ParseLayerRange("3-100"));
    EXPECT_FALSE(r.ParseLayerRange("9-3"));
    // "3-100" and "9-3" both begin with a valid number, so a first layer of 1 shows that neither 3
    // nor 9 was stored before the whole text was accepted.
    EXPECT_EQ(r.first, 1);  // unchanged by a failure
    EXPECT_TRUE(IsValidLayerRangeText("2-5 and more text"));
    EXPECT_FALSE(
        IsValidLayerRangeText("         5"));  // the number lies past the first 9 characters
    EXPECT_FALSE(IsValidLayerRangeText(nullptr));

    gApplyRangeText = "3-7";
    EXPECT_TRUE(ParseApplyRangeText());
    EXPECT_EQ(gApplyFirstLayer, 3);
    EXPECT_EQ(gApplyLastLayer, 7);
    // A reversed range is refused, not swapped, and the earlier first layer stays in force.
    gApplyRangeText = "7-3";
    EXPECT_FALSE(ParseApplyRangeText());
    EXPECT_EQ(gApplyFirstLayer, 3);
}

TEST_F(LayerSetTest, ChooseLayer) {
    gCurrentLayer = 7;
    // Zero selects all-layers mode and leaves the current layer alone, so layer 7 is still there
    // when the mode ends.
    EXPECT_TRUE(ChooseLayer(0));
    EXPECT_EQ(gAllLayersMode, 1);
    EXPECT_EQ(gCurrentLayer, 7);
    EXPECT_EQ(shell_.LayerListRefreshes(), 1);
    EXPECT_EQ(FormatCurrentLayerChoice(), "All");

    // A refused number still ends all-layers mode. Only the current layer is preserved, so a false
    // result does not mean that nothing changed.
    EXPECT_FALSE(ChooseLayer(150));
    EXPECT_EQ(gAllLayersMode, 0);
    EXPECT_EQ(gCurrentLayer, 7);
    EXPECT_EQ(shell_.Beeps(), (std::vector<BeepKind>{BeepKind::Exclamation}));
    EXPECT_FALSE(ChooseLayer(-2));
    EXPECT_EQ(gCurrentLayer, 7);

    int bars = shell_.BarSelections();
    EXPECT_TRUE(ChooseLayer(12));
    EXPECT_EQ(gCurrentLayer, 12);
    EXPECT_EQ(shell_.BarSelections(), bars + 1);
    EXPECT_EQ(FormatCurrentLayerChoice(), "12");

    EXPECT_TRUE(ChooseLayerByText("all"));
    EXPECT_EQ(gAllLayersMode, 1);
    EXPECT_TRUE(ChooseLayerByText(" 5"));
    EXPECT_EQ(gCurrentLayer, 5);
    // The number is too large for 32 bits. It must be refused and not wrap round to some layer
    // that happens to be valid.
    EXPECT_FALSE(ChooseLayerByText("99999999999"));
    EXPECT_EQ(gCurrentLayer, 5);
    EXPECT_EQ(FormatLayerChoice(0), "All");
    EXPECT_EQ(FormatLayerChoice(8), "8");

    SetCurrentLayer(100);  // refused
    EXPECT_EQ(gCurrentLayer, 5);
}

TEST_F(LayerSetTest, ApplyRangeToVisibleLayers) {
    for (int32_t n = 1; n <= 6; ++n) AddPad(n);
    // The range runs from the first visible layer to the last, so it also spans layer 4, which is
    // hidden.
    ShowOnly({3, 5});
    SetApplyRangeToVisibleLayers();
    EXPECT_EQ(gApplyFirstLayer, 3);
    EXPECT_EQ(gApplyLastLayer, 5);

    ShowOnly({});
    SetApplyRangeToVisibleLayers();  // nothing visible: the range closes on the last layer
    EXPECT_EQ(gApplyFirstLayer, 6);
    EXPECT_EQ(gApplyLastLayer, 6);

    ShowOnly({2, 4});
    gCurrentLayer = 4;
    gAllLayersMode = 0;
    // With all-layers mode off the range is just the current layer, 4 to 4. With it on, the
    // visible layers 2 and 4 give 2 to 4.
    UpdateApplyRange();
    EXPECT_EQ(gApplyFirstLayer, 4);
    EXPECT_EQ(gApplyLastLayer, 4);
    gAllLayersMode = 1;
    UpdateApplyRange();
    EXPECT_EQ(gApplyFirstLayer, 2);
    EXPECT_EQ(gApplyLastLayer, 4);

    // The work guard brings the range up to date through its hook.
    gAllLayersMode = 0;
    // The range is still 2 to 4 at this point, so a first layer of 4 afterwards can only come from
    // BeginWork.
    InstallLayerSetHooks();
    BeginWork();
    EXPECT_EQ(gApplyFirstLayer, 4);
    // Disconnects the hook so that later work does not go on updating the range.
    UpdateApplyRangeHook.Reset();
}

TEST_F(LayerSetTest, LayerTestsAndIterators) {
    AddPad(2);
    AddPad(3, 1);
    AddPad(5);
    // Layers 2 and 3 are visible with data, 4 is visible but empty, and 5 has data but is hidden.
    // Each query below is told apart by one of these.
    ShowOnly({2, 3, 4});
    SetLayerName(gLayerTable[3], "top.gbr");
    // This layer's only pad is in bank 1, so the query has to look beyond bank 0.
    EXPECT_TRUE(LayerHasElements(3));
    EXPECT_FALSE(LayerHasElements(4));
    EXPECT_FALSE(LayerHasElements(0));
    EXPECT_FALSE(LayerHasElements(100));
    EXPECT_TRUE(LayerIsVisibleWithElements(2));
    EXPECT_FALSE(LayerIsVisibleWithElements(5));
    EXPECT_TRUE(LayerIsVisibleNamedWithElements(3));
    EXPECT_FALSE(LayerIsVisibleNamedWithElements(2));
    EXPECT_FALSE(AllLayersWithDataVisible());
    EXPECT_EQ(NextLayerAfterData(), 6);

    std::vector<int32_t> seen;
    LayerIterator it;
    it.Start();
    while (it.NextVisibleWithElements()) seen.push_back(it.current);
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 3}));
    it.Start();
    // Peeking returns the next layer without moving the iterator, so current stays 0.
    EXPECT_EQ(it.PeekSelected(false), 2);
    EXPECT_EQ(it.current, 0);

    gCurrentLayer = 3;
    gAllLayersMode = 0;
    EXPECT_TRUE(LayerIsSelected(3));
    EXPECT_FALSE(LayerIsSelected(2));
    it.StartSelected(0);
    seen.clear();
    while (it.Next()) seen.push_back(it.current);
    EXPECT_EQ(seen, (std::vector<int32_t>{3}));
    gAllLayersMode = 1;
    EXPECT_TRUE(LayerIsSelected(4));
    it.StartSelected(0);
    // In all-layers mode the walk ends at 5, the highest layer with data in bank 0.
    EXPECT_EQ(it.last, 5);
    it.StartSelected(9);  // not a bank
    EXPECT_FALSE(it.Next());

    gLayerTable[3].type = 2;   // DRI
    gLayerTable[2].type = 10;  // MSL
    EXPECT_EQ(FindLayerOfType(1, 2), 3);
    EXPECT_EQ(ChoosePadOrDrillLayer(), 3);
    EXPECT_EQ(gReferenceLayer, 3);
    gLayerTable[3].type = 0;
    EXPECT_TRUE(ChoosePadOrMaskLayer());
    EXPECT_EQ(gReferenceLayer, 2);
    gLayerTable[2].type = 0;
    EXPECT_FALSE(ChoosePadOrMaskLayer());
    // Even when no layer matches, the reference layer is set: it falls back to the current one.
    EXPECT_EQ(gReferenceLayer, gCurrentLayer);

    AddPad(2, 0, 10);
    // Pads do not count as traces, and a layer number out of range gives 0 instead of failing.
    EXPECT_EQ(LayerTraceCount(2), 0u);
    EXPECT_EQ(LayerTraceCount(500), 0u);
}

TEST_F(LayerSetTest, MarkedLayers) {
    AddPad(3);
    AddPad(6);
    ShowOnly({3});
    MarkLayer(8);
    MarkLayer(0);    // ignored
    MarkLayer(100);  // ignored
    // Adds to the marks already set: 8 stays although it has no data, 3 joins it, and 6 is left
    // out because it is hidden.
    MarkVisibleLayersWithElements();
    EXPECT_EQ(CountMarkedLayers(), 2);
    std::vector<int32_t> seen;
    // The callbacks capture nothing, so they reach the local vector through a static pointer. It
    // is assigned separately because a static initialiser runs only once and would keep pointing
    // at an old vector if the test were repeated.
    static std::vector<int32_t>* sink;
    sink = &seen;
    EXPECT_TRUE(ForEachMarkedLayer([](int32_t n) { return sink->push_back(n), true; }));
    EXPECT_EQ(seen, (std::vector<int32_t>{3, 8}));
    seen.clear();
    // A callback returning false stops the walk at once, so layer 8 is not visited.
    EXPECT_FALSE(ForEachMarkedLayer([](int32_t n) { return sink->push_back(n), false; }));
    EXPECT_EQ(seen, (std::vector<int32_t>{3}));
    LayerIterator it;
    // The iterator is not started here, so its upper bound is set by hand.
    it.last = 99;
    EXPECT_TRUE(it.NextMarked());
    EXPECT_EQ(it.current, 3);
    ClearLayerMarks();
    EXPECT_EQ(CountMarkedLayers(), 0);
}

namespace {

std::vector<std::pair<int32_t, int32_t>> gOpCalls;  // (current layer, target layer)
// Returning true reports a change, which moves the next layer on to the next target.
bool RecordingOp() {
    gOpCalls.emplace_back(gCurrentLayer, gTargetLayer);
    return true;
}
bool StagePadOnTarget() {
    gOpCalls.emplace_back(gCurrentLayer, gTargetLayer);
    // Clears what an earlier element left behind before the pad's own fields are filled in.
    gCurrentElement.Reset();
    gCurrentElement.kind = kPadKind;
    gCurrentElement.layer = static_cast<uint32_t>(gTargetLayer);
    gCurrentElement.aperture = static_cast<uint32_t>(DCodeSlotIndex(10));
    return InsertCurrentElementStaged();
}
bool NoChange() { return false; }

}  // namespace

TEST_F(LayerSetTest, ForEachSelectedLayerWritesToSuccessiveTargets) {
    for (int32_t n : {2, 3, 4}) AddPad(n);
    ShowOnly({2, 3});
    gCurrentLayer = 9;
    gDestinationLayer = 20;
    gOpCalls.clear();
    EXPECT_TRUE(ForEachSelectedLayer(RecordingOp, 5, LayerIsVisibleWithElements));
    EXPECT_EQ(gOpCalls, (std::vector<std::pair<int32_t, int32_t>>{{2, 5}, {3, 6}}));
    // The shift comes from the destination layer and not from the first target 5: 20 - 2 = 18.
    EXPECT_EQ(gLayerShift, 18);  // the first processed layer maps to the destination layer
    EXPECT_EQ(gCurrentLayer, 9);

    gOpCalls.clear();
    // A first target of 0 makes each layer its own target.
    EXPECT_TRUE(ForEachSelectedLayer(RecordingOp, 0, LayerIsVisibleWithElements));
    EXPECT_EQ(gOpCalls, (std::vector<std::pair<int32_t, int32_t>>{{2, 2}, {3, 3}}));
    EXPECT_EQ(gApplyFirstLayer, 3);
}

TEST_F(LayerSetTest, TargetPastLayer99AbortsBeforeWriting) {
    for (int32_t n : {2, 3, 4}) AddPad(n);
    gCurrentLayer = 9;
    gOpCalls.clear();
    // Two changing layers fill targets 98 and 99: a last write to 99 succeeds.
    int code = GuardWork(
        [] { ForEachSelectedLayer(RecordingOp, 98, [](int32_t n) { return n == 2 || n == 3; }); });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(gOpCalls.size(), 2u);
    // A third changing layer would go to 100: the work stops before it runs.
    gOpCalls.clear();
    // GuardWork turns the abort into a returned code. The limit is tested layer by layer, so the
    // writes to 98 and 99 have already happened when layer 4 would need 100.
    code = GuardWork([] { ForEachSelectedLayer(RecordingOp, 98, LayerHasElements); });
    EXPECT_FALSE(ReportError(code));
    EXPECT_EQ(shell_.LastErrorBox(), "Error 10: Layer higher than 99");
    EXPECT_EQ(gOpCalls, (std::vector<std::pair<int32_t, int32_t>>{{2, 98}, {3, 99}}));
    EXPECT_EQ(gCurrentLayer, 9);  // restored on the way out

    gTargetLayer = 99;
    code = GuardWork([] { AdvanceTargetLayer(1); });
    EXPECT_EQ(code, 10);
}

TEST_F(LayerSetTest, ForEachSelectedLayerAndMergeKeepsOrDiscardsTheStagedData) {
    AddPad(2);
    gOpCalls.clear();
    EXPECT_TRUE(ForEachSelectedLayerAndMerge(StagePadOnTarget, 7, LayerHasElements));
    EXPECT_TRUE(gBanks[0][7] != nullptr);  // merged into the unselected bank
    // Bank 2 is empty after a merge, and it is equally empty below when the operation reports no
    // change.
    EXPECT_EQ(gHighestLayer[2], 0);

    EXPECT_FALSE(ForEachSelectedLayerAndMerge(NoChange, 7, LayerHasElements));
    EXPECT_EQ(gHighestLayer[2], 0);
}

TEST_F(LayerSetTest, FlagBits) {
    uint8_t flags = 0x01;
    // The result is true only when every bit in the mask changed, but the bits are written either
    // way: setting 0x06 on 0x05 gives 0x07 and still returns false.
    EXPECT_TRUE(ChangeFlagBits(&flags, 0x04, true));
    EXPECT_EQ(flags, 0x05);
    EXPECT_FALSE(ChangeFlagBits(&flags, 0x04, true));  // already set
    EXPECT_FALSE(ChangeFlagBits(&flags, 0x06, true));  // one of the bits was set
    EXPECT_EQ(flags, 0x07);
    EXPECT_TRUE(ChangeFlagBits(&flags, 0x03, false));
    EXPECT_EQ(flags, 0x04);
    EXPECT_FALSE(ChangeFlagBits(&flags, 0x01, false));
    // Pairs are applied in order, from 0x04 to 0x14 and then to 0x10. The zero mask ends the list.
    EXPECT_TRUE(ChangeFlagBitPairs(&flags, {{0x10, true}, {0x04, false}, {0, true}, {0x80, true}}));
    EXPECT_EQ(flags, 0x10);  // the pair after the zero mask is not applied
    EXPECT_TRUE(ChangeFlagBit(&flags, 7, true));
    EXPECT_EQ(flags, 0x90);
    // Bits are numbered 0 to 7, so 8 is refused and the byte keeps its value.
    EXPECT_FALSE(ChangeFlagBit(&flags, 8, true));
    EXPECT_EQ(flags, 0x90);
    uint16_t wide = 0;
    EXPECT_TRUE(ChangeFlagBits16(&wide, 0x0100, true));
    EXPECT_EQ(wide, 0x0100);
}
