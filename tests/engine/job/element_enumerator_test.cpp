/*
 * Checks how the elements of one layer in one bank are walked by kind: what the visible window
 * culls, in which order repeat copies come, and how a pixel mapping thins them out. The
 * enumerators load each element into gCurrentElement and its copy into gRepeatCopy, and the
 * callbacks here read those globals and append to gVisits or gPadPixels for the tests to compare.
 * SetUp clears these records and sets the window, so a test adds its elements, and changes the
 * window if it must, before it enumerates. A repeat group is built by BeginStepRepeat, the adds,
 * then ClearStepRepeatStack.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "tests/engine/job/database_fixture.h"

namespace dbtest {
namespace {

// Holds values copied out of the globals, because the next element loaded overwrites them. The
// defaulted comparison lets a whole walk be compared, order included.
struct Visit {
    uint8_t kind;
    Point point;  // pad point, trace start, arc centre, polygon low corner
    uint32_t copyId;
    bool operator==(const Visit&) const = default;
};

std::vector<Visit> gVisits;
int gBlockStarts = 0;

// Reduces the loaded element to one point so that all kinds can share a Visit. A missing polygon
// or missing bounds gives a zero point instead of a null dereference.
Point LoadedPoint() {
    switch (gCurrentElement.kind) {
        case kPadKind:
        case kTraceKind:
            return gCurrentElement.segment.Start();
        case kArcKind:
            return gCurrentElement.arc.centre;
        default: {
            const Segment* b =
                gCurrentElement.polygon ? gCurrentElement.polygon->Bounds() : nullptr;
            return b ? b->Start() : Point{};
        }
    }
}

void Record() { gVisits.push_back({gCurrentElement.kind, LoadedPoint(), gRepeatCopy.id}); }
// Runs once for each block that passes culling and returns the handler for its elements, so
// gBlockStarts counts blocks and gVisits counts elements.
ElementHandler StartBlock() {
    ++gBlockStarts;
    return Record;
}
// The form EnumerateElementsByKind takes. It leaves gBlockStarts alone, so that counter stays 0 in
// walks that use only this callback.
ApplyAction RecordAction() {
    Record();
    return ApplyAction::Keep;
}

class EnumeratorTest : public DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        gVisits.clear();
        gBlockStarts = 0;
        gVisibleWindow = Segment{0, 0, 10000, 10000};
    }
};

TEST_F(EnumeratorTest, BlocksAreCulledAsAWholeAndElementsOnlyWhenTheyStraddle) {
    // With half size 500 the nearer pad reaches down to 19500, far beyond the window edge at
    // 10000, so the block is not even started.
    AddPad(kUnselectedBank, 1, slot10, 20000, 20000);  // D10: 1000, half size 500
    AddPad(kUnselectedBank, 1, slot10, 30000, 30000);
    EnumerateElements(kUnselectedBank, 1, kPadKind, StartBlock);
    EXPECT_EQ(gBlockStarts, 0);

    AddPad(kUnselectedBank, 1, slot10, 5000, 5000);  // the block now straddles
    EnumerateElements(kUnselectedBank, 1, kPadKind, StartBlock);
    EXPECT_EQ(gBlockStarts, 1);
    // Zero means the block is not wholly inside, so its elements are tested one by one and the two
    // far pads drop out.
    EXPECT_EQ(gBlockInsideWindow, 0);
    EXPECT_EQ(gVisits, (std::vector<Visit>{{kPadKind, {5000, 5000}, 0}}));
}

TEST_F(EnumeratorTest, AStraddlingBlockStartsEvenWithNothingInside) {
    // Each trace lies outside, but at opposite corners, so their common box covers the window. The
    // block starts and both traces are then rejected.
    AddTrace(kUnselectedBank, 1, slot10, Segment{-5000, -5000, -4000, -4000});
    AddTrace(kUnselectedBank, 1, slot10, Segment{15000, 15000, 16000, 16000});
    EnumerateElements(kUnselectedBank, 1, kTraceKind, StartBlock);
    EXPECT_EQ(gBlockStarts, 1);
    EXPECT_TRUE(gVisits.empty());
}

TEST_F(EnumeratorTest, TheWindowGrowsByHalfTheAperture) {
    // 10900 - 1000 = 9900 is inside the edge at 10000, while 11100 - 1000 = 10100 is not.
    AddPad(kUnselectedBank, 2, slot11, 10900, 5000);  // D11: 2000, half size 1000
    AddPad(kUnselectedBank, 2, slot11, 11100, 5000);
    AddTrace(kUnselectedBank, 2, slot11,
             Segment{-1000, 20000, -1000, 30000});  // end reaches (-1000, y)
    // -1000 + 1000 = 0 just touches the left edge and counts as visible; one unit further left
    // misses it.
    AddTrace(kUnselectedBank, 2, slot11, Segment{-1001, 20000, -1001, 30000});
    AddPad(kUnselectedBank, 2, slot10, 12000, 5000);  // keeps the box straddling
    EnumerateElements(kUnselectedBank, 2, kPadKind, StartBlock);
    EXPECT_EQ(gVisits, (std::vector<Visit>{{kPadKind, {10900, 5000}, 0}}));
    gVisits.clear();
    // The traces begin at y = 20000, so their ends reach down to 19000. A top edge of 19000 makes
    // both axes a test of exact contact.
    gVisibleWindow = Segment{0, 0, 10000, 19000};
    EnumerateElements(kUnselectedBank, 2, kTraceKind, StartBlock);
    EXPECT_EQ(gVisits, (std::vector<Visit>{{kTraceKind, {-1000, 20000}, 0}}));
}

TEST_F(EnumeratorTest, BlankedAperturesAreNeverVisited) {
    AddPad(kUnselectedBank, 1, slot10, 100, 100);
    // The aperture is blanked after the pad is stored, so the walk itself has to look at the
    // aperture's state. The block callback must not run either.
    ApertureSlotOf(slot10)->ToggleBlank();
    ASSERT_TRUE(IsApertureBlanked(slot10));
    EnumerateElements(kUnselectedBank, 1, kPadKind, StartBlock);
    EnumerateElementsByKind(kUnselectedBank, 1, ElementCallbacks::AllKinds(RecordAction));
    EXPECT_EQ(gBlockStarts, 0);
    EXPECT_TRUE(gVisits.empty());
}

TEST_F(EnumeratorTest, CopiesRunFromTheLastColumnAndRowToTheFirst) {
    // Two columns 100 apart and three rows 1000 apart, with id 5. The last copy has the offset (1
    // * 100, 2 * 1000), which puts the pad at (110, 2010); rows change faster than columns.
    ASSERT_TRUE(BeginStepRepeat(Level(2, 3, 100, 1000, 5)));
    AddPad(kSelectedBank, 3, slot10, 10, 10);
    ClearStepRepeatStack();
    EnumerateElementsByKind(kSelectedBank, 3, ElementCallbacks::AllKinds(RecordAction));
    const std::vector<Visit> expected = {
        {kPadKind, {110, 2010}, 5}, {kPadKind, {110, 1010}, 5}, {kPadKind, {110, 10}, 5},
        {kPadKind, {10, 2010}, 5},  {kPadKind, {10, 1010}, 5},  {kPadKind, {10, 10}, 5},
    };
    EXPECT_EQ(gVisits, expected);
    // The copy state has to be back at id 0 once the walk is over.
    EXPECT_EQ(gRepeatCopy.id, 0u);
    EXPECT_EQ(gCursor.bank, kSelectedBank);
    EXPECT_EQ(gBlockStarts, 0);
}

// A pixel of 100 units in each axis.
int32_t PixelOf(int32_t v) { return v >= 0 ? v / 100 : -((99 - v) / 100); }
// PixelOf rounds towards minus infinity: -1 and -100 give pixel -1, and -101 gives -2. Plain
// division would fold -99 to 99 into a single pixel 0.
constexpr CopyPixels kHundredUnitPixels{PixelOf, PixelOf};

int64_t gPadVisits = 0;
std::set<std::pair<int32_t, int32_t>> gPadPixels;
// Counts visits and distinct pixels separately, since a mapping should lower the first and leave
// the second unchanged.
void RecordPadPixel() {
    ++gPadVisits;
    const Point p = gCurrentElement.segment.Start();
    gPadPixels.insert({PixelOf(p.x), PixelOf(p.y)});
}
ElementHandler StartPixelBlock() { return RecordPadPixel; }

class PixelWalkTest : public EnumeratorTest {
  protected:
    void SetUp() override {
        EnumeratorTest::SetUp();
        gPadVisits = 0;
        gPadPixels.clear();
    }
};

TEST_F(PixelWalkTest, CopiesWithinOnePixelAreVisitedOnceAndNoPixelIsLost) {
    // 200 x 200 copies 37 x 41 units apart from x = -2000, across the
    // window's left edge, of five pads within 7 x 9 units.
    ASSERT_TRUE(BeginStepRepeat(Level(200, 200, 37, 41, 3)));
    for (int k = 0; k < 5; ++k) AddPad(kUnselectedBank, 1, slot10, -2000 + k, 100 + 2 * k);
    ClearStepRepeatStack();
    EnumerateElements(kUnselectedBank, 1, kPadKind, StartPixelBlock);
    const std::set<std::pair<int32_t, int32_t>> every = gPadPixels;
    // Column c has its pads at -2000 + 37c to 4 units more. Column 40 ends at -516 and column 41
    // starts at -483, so 41 columns fall left of -500 and 159 * 200 * 5 = 159000 visits remain.
    const int64_t everyVisit = gPadVisits;
    // The columns left of x = -500 are culled.
    ASSERT_EQ(everyVisit, (200 - 41) * 200 * 5);
    gPadPixels.clear();
    gPadVisits = 0;
    EnumerateElements(kUnselectedBank, 1, kPadKind, StartPixelBlock, &kHundredUnitPixels);
    EXPECT_EQ(gPadPixels, every);
    EXPECT_LT(gPadVisits, everyVisit / 3);
    // Skipping copies must not leave the shared offset at the last copy visited.
    EXPECT_EQ(gRepeatCopy.offsetX, 0);
    EXPECT_EQ(gRepeatCopy.offsetY, 0);
}

TEST_F(PixelWalkTest, AMillionCopiesAreVisitedAboutOncePerPixel) {
    // 1000 x 1000 copies of 20 pads: 20 million pads, over 70 x 90 pixels.
    ASSERT_TRUE(BeginStepRepeat(Level(1000, 1000, 7, 9, 4)));
    // The pads spread over one 7 x 9 step, so the copies reach x = 6 + 999 * 7 = 6999 and y = 8 +
    // 999 * 9 = 8999, which gives pixels 0 to 69 and 0 to 89.
    for (int k = 0; k < 20; ++k) AddPad(kUnselectedBank, 1, slot10, k % 7, k % 9);
    ClearStepRepeatStack();
    EnumerateElements(kUnselectedBank, 1, kPadKind, StartPixelBlock, &kHundredUnitPixels);
    EXPECT_EQ(gPadPixels.size(), 70u * 90u);
    // At most the first copy of each pixel and one across each pixel edge, per axis.
    EXPECT_LE(gPadVisits, int64_t{2 * 71} * (2 * 91) * 20);
}

TEST_F(EnumeratorTest, EveryKindIsLoadedWithTheCopysOffset) {
    ASSERT_TRUE(BeginStepRepeat(Level(2, 1, 3000, 0, 8)));
    AddPad(kUnselectedBank, 1, slot10, 100, 100);
    AddTrace(kUnselectedBank, 1, slot10, Segment{200, 200, 300, 300});
    AddArc(kUnselectedBank, 1, slot10, QuarterArc(400, 400, 50));
    AddPolygon(kUnselectedBank, 1, SquarePolygon(500, 500, 20));
    ClearStepRepeatStack();
    // Emptied so that nothing left over from adding the elements can pass for a loaded one.
    gCurrentElement.Reset();

    EnumerateElementsByKind(kUnselectedBank, 1, ElementCallbacks::AllKinds(RecordAction));
    ASSERT_EQ(gVisits.size(), 8u);
    // Blocks newest first: polygon, arc, trace, pad; copy (1, 0) first.
    EXPECT_EQ(gVisits[0], (Visit{kPolygonKind, {3500, 500}, 8}));
    EXPECT_EQ(gVisits[1], (Visit{kArcKind, {3400, 400}, 8}));
    EXPECT_EQ(gVisits[2], (Visit{kTraceKind, {3200, 200}, 8}));
    EXPECT_EQ(gVisits[3], (Visit{kPadKind, {3100, 100}, 8}));
    EXPECT_EQ(gVisits[4], (Visit{kPolygonKind, {500, 500}, 8}));
    EXPECT_EQ(gVisits[7], (Visit{kPadKind, {100, 100}, 8}));
    // The stored geometry is untouched.
    ElementBlock* group = FirstGroup(kUnselectedBank, 1);
    ASSERT_NE(group, nullptr);
    // The offset of 3000 belongs in the loaded element only. Were it added to the stored polygon,
    // a second walk would shift it again.
    const Polygon* stored = FirstGroup(kUnselectedBank, 1)->Repeat()->nested->First<Polygon>();
    EXPECT_EQ(stored->Bounds()->Start(), (Point{500, 500}));
}

TEST_F(EnumeratorTest, NullCallbacksAndEmptyListsVisitNothing) {
    AddPad(kUnselectedBank, 1, slot10, 100, 100);
    AddTrace(kUnselectedBank, 1, slot10, Segment{0, 0, 50, 50});
    ElementCallbacks callbacks;
    // The other kinds keep a null callback, so the pad on the same layer is passed over.
    callbacks.byKind[kTraceKind] = RecordAction;
    EnumerateElementsByKind(kUnselectedBank, 1, callbacks);
    EXPECT_EQ(gVisits, (std::vector<Visit>{{kTraceKind, {0, 0}, 0}}));

    gVisits.clear();
    // An empty bank, an empty layer and a layer number out of range all end without a block start.
    EnumerateElements(kSelectedBank, 1, kPadKind, StartBlock);
    EnumerateElements(kUnselectedBank, 2, kPadKind, StartBlock);
    EnumerateElements(kUnselectedBank, 100, kPadKind, StartBlock);
    EXPECT_EQ(gBlockStarts, 0);
    EXPECT_TRUE(gVisits.empty());
}

TEST_F(EnumeratorTest, SteppersAreChosenByOffsetAndWindow) {
    AddPad(kUnselectedBank, 1, slot10, 100, 100);
    ElementBlock* block = gBanks[kUnselectedBank][1];
    // The stepper depends on two globals, the copy offset and gBlockInsideWindow, so the test sets
    // them by hand to reach each choice.
    gRepeatCopy = RepeatCopy();
    ASSERT_TRUE(BeginBlockEnumeration(block));
    EXPECT_EQ(gBlockInsideWindow, 1);
    EXPECT_EQ(ChooseElementStepper(block), &NextPad);
    gBlockInsideWindow = 0;
    EXPECT_EQ(ChooseElementStepper(block), &NextPadInWindow);
    // An offset on one axis is enough to need the shifted form.
    gRepeatCopy.offsetX = 10;
    EXPECT_EQ(ChooseElementStepper(block), &NextPadShiftedInWindow);
    ASSERT_TRUE(BeginBlockEnumeration(block));
    // Loads the pad at 100 + 10 = 110. The next call returns false because the block holds one
    // pad.
    ASSERT_TRUE(NextPadShifted());
    EXPECT_EQ(gCurrentElement.segment.Start(), (Point{110, 100}));
    EXPECT_FALSE(NextPadShifted());
}

}  // namespace
}  // namespace dbtest
