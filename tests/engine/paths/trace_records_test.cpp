// Trace records: sentinels, sorting and searches, x ranges, the ordering of
// segment ends, the span test, pad collection, and the joining of traces that
// continue one another.
#include "engine/paths/trace_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/abort.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_database.h"
#include "engine/job/staging_banks.h"
#include "engine/job/undo.h"
#include "engine/paths/collinear_join.h"
#include "tests/engine/job/apply_fixture.h"

namespace {

using namespace engine;

// The element is a number cast to a pointer; the tests compare it as a key and never read through
// it.
TraceRecord Record(const Segment& s, uintptr_t element = 0) {
    TraceRecord r;
    r.segment = s;
    r.element = reinterpret_cast<void*>(element);
    return r;
}

// The records are global, so they are reset on both sides of a test: a failed ASSERT leaves the
// test body early, but TearDown still runs.
class TraceRecordsTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetTraceRecordsState(); }
    void TearDown() override { ResetTraceRecordsState(); }
};

TEST_F(TraceRecordsTest, RecordsSitBetweenSentinelsAndAreFoundWithTheLastComparator) {
    BracketTraceRecords(true);
    AppendTraceRecord(Record({30, 0, 40, 0}, 0x30));
    AppendTraceRecord(Record({10, 5, 20, 0}, 0x20));
    AppendTraceRecord(Record({10, 0, 15, 0}, 0x10));
    ASSERT_EQ(BracketTraceRecords(false), 3u);
    EXPECT_EQ(gTraceRecords.front().segment.x1, INT32_MIN);
    EXPECT_EQ(gTraceRecords.back().segment.x1, INT32_MAX);

    // Ordered by x1, then y1: (10, 0), (10, 5), (30, 0). Index 0 is the lower sentinel, so the
    // records stand at 1 to 3.
    SortTraceRecords(CompareTraceRecordsByFirstPoint);
    EXPECT_EQ(gTraceRecords[1].segment, (Segment{10, 0, 15, 0}));
    EXPECT_EQ(gTraceRecords[3].segment, (Segment{30, 0, 40, 0}));
    EXPECT_EQ(gTraceRecords.back().segment.x1, INT32_MAX);  // sentinels stay in place
    // Only the first point counts under this comparator: the key's second end is (0, 0), not (20,
    // 0), and the record is still found.
    TraceRecord* found = FindTraceRecord(Record({10, 5, 0, 0}));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->element, reinterpret_cast<void*>(0x20));
    EXPECT_EQ(FindTraceRecord(Record({11, 5, 0, 0})), nullptr);

    SortTraceRecords(CompareTraceRecordsByElement);
    gCursor.node = reinterpret_cast<void*>(0x30);
    ASSERT_NE(FindTraceRecordOfCursor(), nullptr);
    EXPECT_EQ(FindTraceRecordOfCursor()->segment, (Segment{30, 0, 40, 0}));
    gCursor = ElementLocator{};
}

TEST_F(TraceRecordsTest, XRangesAreFoundByTwoBinarySearches) {
    BracketTraceRecords(true);
    for (int32_t x : {0, 10, 10, 20, 30})
        AppendTraceRecord(Record({x, 0, x + 5, 0}, static_cast<uintptr_t>(x + 1)));
    BracketTraceRecords(false);
    SortTraceRecords(CompareTraceRecordsByFirstPoint);
    struct Case {
        int32_t xmin, xmax;
        std::vector<int32_t> xs;
    };
    // Both limits belong to the range, so 10..20 takes in the records at 10 and at 20. A range
    // that falls between records, 11..19, or runs backwards, 20..10, is empty.
    for (const Case& c : {Case{10, 20, {10, 10, 20}}, Case{-100, 5, {0}}, Case{11, 19, {}},
                          Case{25, 1000, {30}}, Case{20, 10, {}}}) {
        TraceRecordRange range;
        TraceRecordsInXRange(range, c.xmin, c.xmax);
        std::vector<int32_t> xs;
        // Both bounds lie just outside the range. The sentinels supply such a neighbour even where
        // the range reaches past the last record, as in 25..1000.
        for (const TraceRecord* r = range.before + 1; r < range.after; ++r)
            xs.push_back(r->segment.x1);
        EXPECT_EQ(xs, c.xs) << c.xmin << ".." << c.xmax;
    }
    // Within 3 of 18 lies only the record at 20. With a distance of 1 the window holds no record,
    // so even a predicate that accepts everything gives null.
    const TraceRecord* near = FindTraceRecordNear(
        18, 3, [](TraceRecord* r, void*) { return r->segment.x1 >= 18; }, nullptr);
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->segment.x1, 20);
    EXPECT_EQ(FindTraceRecordNear(
                  18, 1, [](TraceRecord*, void*) { return true; }, nullptr),
              nullptr);
}

TEST_F(TraceRecordsTest, SegmentEndsFollowTheMajorAxis) {
    Segment out;
    // Here x differs by 10 and y by 100, so y decides: the end at y 0 comes first, and the same
    // line given the other way round is swapped.
    OrderSegmentEndsByMajorAxis(out, Segment{10, 0, 0, 100});  // mostly vertical: y first
    EXPECT_EQ(out, (Segment{10, 0, 0, 100}));
    OrderSegmentEndsByMajorAxis(out, Segment{0, 100, 10, 0});
    EXPECT_EQ(out, (Segment{10, 0, 0, 100}));
    OrderSegmentEndsByMajorAxis(out, Segment{100, 0, 0, 10});  // mostly horizontal: x first
    EXPECT_EQ(out, (Segment{0, 10, 100, 0}));
    EXPECT_EQ(gPointOrder, &ComparePoints);
}

TEST_F(TraceRecordsTest, SpanSidesCountAnEndAsBeyondIt) {
    struct Case {
        Point p;
        Segment s;
        int side;
    };
    // The result is 0 between the ends, 1 at or beyond the first end and 2 at or beyond the
    // second. Only the coordinate along the longer axis counts, so (5, 9) is within a line on y 0.
    // The ends keep their given order: (0, 0) gives 1 on 0 to 10 but 2 on 10 to 0.
    for (const Case& c : {Case{{5, 9}, {0, 0, 10, 0}, 0}, Case{{0, 0}, {0, 0, 10, 0}, 1},
                          Case{{10, 3}, {0, 0, 10, 0}, 2}, Case{{-1, 0}, {0, 0, 10, 0}, 1},
                          Case{{5, 0}, {10, 0, 0, 0}, 0}, Case{{0, 0}, {10, 0, 0, 0}, 2},
                          Case{{10, 0}, {10, 0, 0, 0}, 1}, Case{{3, 5}, {0, 10, 0, 0}, 0},
                          Case{{3, 10}, {0, 10, 0, 0}, 1}, Case{{3, -2}, {0, 10, 0, 0}, 2},
                          Case{{3, 0}, {0, 0, 0, 10}, 1}}) {
        EXPECT_EQ(PointSideOfSegmentSpan(c.p, c.s), c.side) << c.p.x << "," << c.p.y;
    }
}

class TraceJoinTest : public applytest::JobTest {
  protected:
    // The walker through which the join reaches the traces: only the trace kind has a callback,
    // and the range starts and ends at the unselected bank. The two int arguments are ignored.
    static bool WalkUnselected(ElementCallback callback, int, int) {
        ElementCallbacks callbacks;
        callbacks.byKind[kTraceKind] = callback;
        return ApplyToBankRange(false, callbacks, false, kUnselectedBank, kUnselectedBank);
    }

    // The undo step encloses the work, and the staging banks are merged before the work ends, so
    // one UndoLastStep takes back the whole join.
    static bool Join(bool exact) {
        BracketUndoStep(true);
        BeginWork();
        const bool joined = JoinCollinearTraces(WalkUnselected, 0, 0, exact);
        MergeStagingBanks(false);
        EndWork(0);
        BracketUndoStep(false);
        return joined;
    }

    static std::vector<Segment> Traces(int layer, int bank = kUnselectedBank) {
        std::vector<Segment> out = TraceSegments(bank, layer);
        std::sort(out.begin(), out.end(),
                  [](const Segment& a, const Segment& b) { return CompareSegments(a, b) < 0; });
        return out;
    }
};

TEST_F(TraceJoinTest, ThreePiecesOfALineBecomeOneTraceAndUndoGivesThemBack) {
    AddTrace(0, 1, slot10, Segment{0, 0, 1000, 0});
    AddTrace(0, 1, slot10, Segment{2500, 0, 1000, 0});  // drawn backwards
    AddTrace(0, 1, slot10, Segment{2500, 0, 4000, 0});
    // With its ends in order along x the middle piece runs from 1000 to 2500, so the chain 0,
    // 1000, 2500, 4000 has no gap.
    EXPECT_TRUE(Join(true));
    EXPECT_EQ(Traces(1), (std::vector<Segment>{{0, 0, 4000, 0}}));
    EXPECT_TRUE(gTraceRecords.empty());
    EXPECT_TRUE(StagingEmpty());

    UndoLastStep();  // the pieces come back as they were drawn, selected
    EXPECT_EQ(Traces(1), (std::vector<Segment>{}));
    EXPECT_EQ(Traces(1, kSelectedBank),
              (std::vector<Segment>{{0, 0, 1000, 0}, {2500, 0, 1000, 0}, {2500, 0, 4000, 0}}));
}

TEST_F(TraceJoinTest, BendsKeepPiecesApart) {
    struct Case {
        Segment second;
        bool exact;
        bool joined;
    };
    // 0.8 degree is about the pseudo-angle tolerance.
    for (const Case& c : {Case{{1000, 0, 2000, 5}, false, true},    // 0.29 degree
                          Case{{1000, 0, 2000, 5}, true, false},    // any bend at all
                          Case{{1000, 0, 2000, 30}, false, false},  // 1.7 degrees
                          Case{{1000, 0, 3000, 0}, true, true}}) {
        engine::ResetEngineModules();
        slot10 = DefineRound(10, 1000);
        AddTrace(0, 1, slot10, Segment{0, 0, 1000, 0});
        AddTrace(0, 1, slot10, c.second);
        EXPECT_EQ(Join(c.exact), c.joined) << c.second.y2 << " exact " << c.exact;
        EXPECT_EQ(Traces(1).size(), c.joined ? 1u : 2u);
    }
}

TEST_F(TraceJoinTest, OnlyAnEndMeetingAStartJoins) {
    // Both lower ends lead up to (1, 0): they meet head to head.
    AddTrace(0, 1, slot10, Segment{0, -1000, 1, 0});
    AddTrace(0, 1, slot10, Segment{1, -1000, 1, 0});
    // The directions differ by only about 0.06 degree, within the tolerance, so it is the lack of
    // a start at (1, 0) that keeps the two apart.
    EXPECT_FALSE(Join(false));
    EXPECT_EQ(Traces(1).size(), 2u);
}

TEST_F(TraceJoinTest, TracesOfOtherLayersOrAperturesStayApart) {
    AddTrace(0, 1, slot10, Segment{0, 0, 1000, 0});
    AddTrace(0, 1, slot11, Segment{1000, 0, 2000, 0});  // another width
    AddTrace(0, 2, slot10, Segment{1000, 0, 2000, 0});  // another layer
    // The three traces lie on one line and meet at (1000, 0), so only the aperture or the layer
    // can keep them apart.
    gAllLayersMode = 1;
    EXPECT_FALSE(Join(true));
    EXPECT_EQ(Traces(1).size(), 2u);
    EXPECT_EQ(Traces(2).size(), 1u);
}

TEST_F(TraceJoinTest, PadsOfTheEdgeSlotAreCollectedInOrder) {
    AddPad(0, 1, slot10, 30, 0);
    AddPad(0, 1, slot11, 5, 0);
    AddPad(0, 1, slot10, 10, 7);
    AddPad(1, 1, slot10, 10, 2);
    gPadEdgeSlot = slot10;
    BeginWork();
    // Takes the pads of gPadEdgeSlot alone, so the slot11 pad at x 5 is absent, and sorts them by
    // x, then y: (10, 2) comes before (10, 7).
    ASSERT_TRUE(CollectPadsOfSlot(true));
    std::vector<Point> points;
    for (std::size_t i = 1; i + 1 < gTraceRecords.size(); ++i)
        points.push_back(gTraceRecords[i].segment.Start());
    EXPECT_EQ(points, (std::vector<Point>{{10, 2}, {10, 7}, {30, 0}}));
    EXPECT_FALSE(CollectPadsOfSlot(false));
    EXPECT_TRUE(gTraceRecords.empty());
    gPadEdgeSlot = slot11 + 1;
    EXPECT_FALSE(CollectPadsOfSlot(true));
    EndWork(0);
    EXPECT_EQ(AperturePenRadius(slot11), 1000);
    EXPECT_EQ(AperturePenRadius(-5), 0);
}

}  // namespace
