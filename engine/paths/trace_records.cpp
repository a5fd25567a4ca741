/*
 * Keeps a global array of trace or pad records between two sentinels and searches it by bisection.
 * The order of calls is BracketTraceRecords(true), appends, BracketTraceRecords(false),
 * SortTraceRecords, then searches, which rely on the comparator kept by that sort.
 * CollectPadsOfSlot runs the filling and sorting steps for the pads of one aperture. The segment
 * helpers share a second global, the point order in gPointOrder.
 */
#include "engine/paths/trace_records.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/apertures/aperture_table.h"
#include "engine/core/abort.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_block.h"
#include "engine/job/element_register.h"

namespace engine {

std::vector<TraceRecord> gTraceRecords;
PointOrder gPointOrder = ComparePoints;
int32_t gPadEdgeSlot = -1;

namespace {

// Must match the order the records are in, since FindTraceRecord bisects with it; SortTraceRecords
// is what keeps the two in step.
TraceRecordComparator gKeptComparator = CompareTraceRecordsByFirstPoint;

template <typename T>
int CompareValues(T a, T b) {
    // Comparing instead of subtracting cannot overflow, even for values at opposite ends of the
    // range.
    return (a > b) - (a < b);
}

int CompareElements(const void* a, const void* b) {
    return CompareValues(reinterpret_cast<uintptr_t>(a), reinterpret_cast<uintptr_t>(b));
}

TraceRecord SentinelRecord(int32_t x) {
    TraceRecord s;
    s.segment = {x, 0, x, 0};
    return s;
}

// The records between the sentinels, as index bounds [1, Last).
std::size_t LastRecord() { return gTraceRecords.size() >= 2 ? gTraceRecords.size() - 1 : 1; }
bool HasBothSentinels() { return gTraceRecords.size() >= 2; }

// The first record in [1, Last) for which before(record) is false.
template <typename Before>
std::size_t PartitionPoint(Before before) {
    // The records passing the test must all come before those failing it. With three records the
    // bounds start at 1 and 4, and a test true for all of them returns 4, the high sentinel's
    // index.
    std::size_t low = 1;
    std::size_t high = LastRecord();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (before(gTraceRecords[mid])) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low;
}

bool PadOfEdgeSlot(ElementBlock* block) { return block->aperture == gPadEdgeSlot; }

ApplyAction CollectPad() {
    const auto* pad = static_cast<const PadNode*>(gCursor.node);
    TraceRecord record;
    record.segment = {pad->x, pad->y, pad->x, pad->y};
    record.element = gCursor.node;
    record.layer = static_cast<uint8_t>(gCurrentElement.layer);
    record.aperture = static_cast<uint16_t>(gCurrentElement.aperture);
    AppendTraceRecord(record);
    return ApplyAction::Keep;
}

}  // namespace

TraceRecord* AppendTraceRecord(const TraceRecord& record) {
    // Storage grows by a fixed step, and growing moves the records, so pointers and ranges taken
    // earlier no longer hold.
    if (gTraceRecords.size() == gTraceRecords.capacity())
        gTraceRecords.reserve(gTraceRecords.capacity() + kTraceRecordsGrowStep);
    gTraceRecords.push_back(record);
    return &gTraceRecords.back();
}

uint32_t BracketTraceRecords(bool start) {
    if (start) {
        gTraceRecords.clear();
        AppendTraceRecord(SentinelRecord(std::numeric_limits<int32_t>::min()));
        return 0;
    }
    // Closing an array that was never opened still gives both sentinels, and a count of 0.
    if (gTraceRecords.empty())
        AppendTraceRecord(SentinelRecord(std::numeric_limits<int32_t>::min()));
    AppendTraceRecord(SentinelRecord(std::numeric_limits<int32_t>::max()));
    return static_cast<uint32_t>(gTraceRecords.size() - 2);
}

void FreeTraceRecords() {
    gTraceRecords.clear();
    gTraceRecords.shrink_to_fit();
}

int CompareTraceRecordsByFirstPoint(const TraceRecord& a, const TraceRecord& b) {
    return ComparePoints(a.segment.Start(), b.segment.Start());
}

int CompareTraceRecordsBySegment(const TraceRecord& a, const TraceRecord& b) {
    return CompareSegments(a.segment, b.segment);
}

int CompareTraceRecordsByFirstPointAndElement(const TraceRecord& a, const TraceRecord& b) {
    const int c = CompareTraceRecordsByFirstPoint(a, b);
    return c != 0 ? c : CompareElements(a.element, b.element);
}

int CompareTraceRecordsByElement(const TraceRecord& a, const TraceRecord& b) {
    return CompareElements(a.element, b.element);
}

void SortTraceRecords(TraceRecordComparator comparator) {
    // Kept before the early return, so an array of one record or none is also searched with the
    // comparator asked for.
    gKeptComparator = comparator;
    if (!HasBothSentinels() || LastRecord() <= 2) return;
    std::stable_sort(
        gTraceRecords.begin() + 1,
        gTraceRecords.begin() + static_cast<std::ptrdiff_t>(LastRecord()),
        [comparator](const TraceRecord& a, const TraceRecord& b) { return comparator(a, b) < 0; });
}

TraceRecord* FindTraceRecord(const TraceRecord& key) {
    if (!HasBothSentinels()) return nullptr;
    // Bisection lands on the first of several equal records, so a caller can walk forward from it
    // through the rest.
    const std::size_t at =
        PartitionPoint([&](const TraceRecord& r) { return gKeptComparator(r, key) < 0; });
    if (at < LastRecord() && gKeptComparator(gTraceRecords[at], key) == 0)
        return &gTraceRecords[at];
    return nullptr;
}

TraceRecord* FindTraceRecordOfCursor() {
    // Only the element is filled in, so the records must have been sorted with
    // CompareTraceRecordsByElement for this search to work.
    TraceRecord key;
    key.element = gCursor.node;
    return FindTraceRecord(key);
}

void TraceRecordsInXRange(TraceRecordRange& out, int32_t xmin, int32_t xmax) {
    out = TraceRecordRange{};
    if (!HasBothSentinels()) return;
    // Both searches need the records sorted by first point. The bounds returned may be the
    // sentinels themselves.
    const std::size_t first =
        PartitionPoint([&](const TraceRecord& r) { return r.segment.x1 < xmin; });
    const std::size_t past =
        PartitionPoint([&](const TraceRecord& r) { return r.segment.x1 <= xmax; });
    out.before = &gTraceRecords[first - 1];
    // The larger index keeps an inverted window empty. For x values 3, 7, 12 with xmin 10 and xmax
    // 5, first is 3 and past is 2, so before and after become neighbours at 2 and 3.
    out.after = &gTraceRecords[std::max(first, past)];
}

TraceRecord* FindTraceRecordNear(int32_t x, uint32_t reach,
                                 bool (*test)(TraceRecord* record, void* context), void* context) {
    // Worked out in 64 bits because x plus or minus reach can leave the 32-bit range. The clamps
    // stop one short of the sentinels' x values and keep the casts below exact: x -2147483640 with
    // reach 100 gives low -2147483647.
    const int64_t low =
        std::max<int64_t>(int64_t{x} - reach, std::numeric_limits<int32_t>::min() + int64_t{1});
    const int64_t high =
        std::min<int64_t>(int64_t{x} + reach, std::numeric_limits<int32_t>::max() - int64_t{1});
    TraceRecordRange range;
    TraceRecordsInXRange(range, static_cast<int32_t>(low), static_cast<int32_t>(high));
    if (range.before == nullptr) return nullptr;
    for (TraceRecord* r = range.before + 1; r < range.after; ++r) {
        if (test(r, context)) return r;
    }
    return nullptr;
}

// ---- Segment ends ----------------------------------------------------------------------

int ComparePointsYX(const Point& p, const Point& q) {
    if (p.y != q.y) return p.y < q.y ? -1 : 1;
    return CompareValues(p.x, q.x);
}

void OrderSegmentEnds(Segment& s) {
    if (gPointOrder(s.Start(), s.End()) > 0) s.Reverse();
}

void OrderSegmentEndsByMajorAxis(Segment& out, const Segment& s) {
    out = s;
    // The difference of two 32-bit coordinates may need 33 bits, hence the widening before
    // subtracting.
    const int64_t dx = std::llabs(int64_t{s.x2} - s.x1);
    const int64_t dy = std::llabs(int64_t{s.y2} - s.y1);
    // Set before the ends are ordered, and it stays in force for later OrderSegmentEnds calls.
    // From (0,0) to (3,-10), dy 10 exceeds dx 3, so y decides and the ends are exchanged.
    gPointOrder = dx >= dy ? ComparePoints : ComparePointsYX;
    OrderSegmentEnds(out);
}

int PointSideOfSegmentSpan(const Point& p, const Segment& s) {
    int32_t v = p.x, a = s.x1, b = s.x2;
    // Equal x values would give no span to measure against, so y is used instead. When both ends
    // coincide the result is never 0: the point itself gives 2.
    if (a == b) {
        v = p.y;
        a = s.y1;
        b = s.y2;
    }
    if (a < b) {
        if (a < v && v < b) return 0;
        return v >= b ? 2 : 1;
    }
    // Mirror of the case above for a segment running downwards. With a = 10 and b = 0, v = 12
    // gives 1, v = 5 gives 0 and v = 0 gives 2.
    if (b < v && v < a) return 0;
    return v <= b ? 2 : 1;
}

// ---- Pads of one aperture ----------------------------------------------------------------

int32_t AperturePenRadius(int slot) {
    if (!IsApertureSlotIndex(slot)) return 0;
    return ApertureShapeOf(slot)->sizeX / 2;
}

bool CollectPadsOfSlot(bool start) {
    if (!start) {
        FreeTraceRecords();
        return false;
    }
    BracketTraceRecords(true);
    ElementCallbacks callbacks;
    callbacks.byKind[kPadKind] = CollectPad;
    if (!ApplyToVisibleElementsFiltered(gApplyWithinWindow != 0, callbacks, PadOfEdgeSlot))
        CancelWork();
    // The high sentinel has to be in place before sorting, because SortTraceRecords leaves an
    // array without both sentinels unsorted.
    const uint32_t count = BracketTraceRecords(false);
    SortTraceRecords(CompareTraceRecordsByFirstPointAndElement);
    return count > 0;
}

void ResetTraceRecordsState() {
    FreeTraceRecords();
    gKeptComparator = CompareTraceRecordsByFirstPoint;
    // OrderSegmentEndsByMajorAxis may have left the y-first order behind.
    gPointOrder = ComparePoints;
    gPadEdgeSlot = -1;
}

}  // namespace engine
