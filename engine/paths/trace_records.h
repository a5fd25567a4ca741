// Trace (or pad) records kept sorted for binary search, framed by a low
// sentinel (x1 = INT32_MIN) and a high one (x1 = INT32_MAX). Sorts and searches
// only touch the records in between, and walks over equal points halt at the
// sentinels. Searches reuse the comparator of the latest sort. Also here:
// ordering a segment's ends by a point order, locating a point along a
// segment, and gathering one aperture's pads for the pad-edge tools.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"

namespace engine {

struct TraceRecord {
    static constexpr uint8_t kFree = 0;
    static constexpr uint8_t kAbsorbed = 1;  // to be deleted
    static constexpr uint8_t kChanged = 8;   // to be rewritten

    Segment segment;          // the trace's ends (canonical for joining)
    int32_t link = 0;         // reserved for grouping
    int32_t ring = 0;         // reserved for grouping
    void* element = nullptr;  // the TraceNode (PadNode for collected pads)
    int32_t group = 0;        // reserved for grouping
    uint8_t state = kFree;
    // The layer and aperture of the block the element was met in.
    uint8_t layer = 0;
    uint16_t aperture = 0;
};

inline constexpr std::size_t kTraceRecordsGrowStep = 25000;

extern std::vector<TraceRecord> gTraceRecords;

// A copy appended at the end; the pointer to it stays valid until the next append.
TraceRecord* AppendTraceRecord(const TraceRecord& record);
// true: the array emptied and the low sentinel appended; false: the high
// sentinel appended. Returns the number of records between the sentinels.
uint32_t BracketTraceRecords(bool start);
// The array and its storage given back.
void FreeTraceRecords();

using TraceRecordComparator = int (*)(const TraceRecord& a, const TraceRecord& b);
int CompareTraceRecordsByFirstPoint(const TraceRecord& a, const TraceRecord& b);
int CompareTraceRecordsBySegment(const TraceRecord& a, const TraceRecord& b);
int CompareTraceRecordsByFirstPointAndElement(const TraceRecord& a, const TraceRecord& b);
int CompareTraceRecordsByElement(const TraceRecord& a, const TraceRecord& b);

// Sorts the records between the sentinels (equal keys keep their order) and
// keeps the comparator for the searches.
void SortTraceRecords(TraceRecordComparator comparator);
// Any record equal to key under the kept comparator; null when none.
TraceRecord* FindTraceRecord(const TraceRecord& key);
// FindTraceRecord with gCursor's node as the element of the key.
TraceRecord* FindTraceRecordOfCursor();

// An x window over records sorted by first point: everything strictly between
// `before` and `after` starts at an x within xmin..xmax.
struct TraceRecordRange {
    TraceRecord* before = nullptr;
    TraceRecord* after = nullptr;
};
void TraceRecordsInXRange(TraceRecordRange& out, int32_t xmin, int32_t xmax);
// The first record with first x within x +- reach that the test accepts; null when none.
TraceRecord* FindTraceRecordNear(int32_t x, uint32_t reach,
                                 bool (*test)(TraceRecord* record, void* context), void* context);

// ---- Segment ends ----------------------------------------------------------------

using PointOrder = int (*)(const Point& p, const Point& q);
// y first, then x.
int ComparePointsYX(const Point& p, const Point& q);
// The order OrderSegmentEnds uses: ComparePoints (x then y) or ComparePointsYX.
extern PointOrder gPointOrder;
// Exchanges the ends when the first is greater under gPointOrder.
void OrderSegmentEnds(Segment& s);
// Copies s to out with its ends ordered along its dominant axis first (x when
// |dx| >= |dy|, else y), leaving that order in gPointOrder.
void OrderSegmentEndsByMajorAxis(Segment& out, const Segment& s);

// Where p lies along s's main axis (x, or y for a vertical s): 0 strictly
// between the ends, 1 beyond the first end, 2 beyond the second; a point
// exactly on an end counts as beyond it.
int PointSideOfSegmentSpan(const Point& p, const Segment& s);

// ---- Pads of one aperture ------------------------------------------------------------

// The aperture slot whose pads the pad-edge tools work on (set by the view's tools).
extern int32_t gPadEdgeSlot;

// Half of size X of the slot's aperture (0 for a slot that holds none).
int32_t AperturePenRadius(int slot);
// start: the array filled with one record per visible pad of gPadEdgeSlot
// (segment = the pad's point twice), sorted by first point then element;
// true when any pad was found. A failed walk cancels the work. false: the
// array freed.
bool CollectPadsOfSlot(bool start);

// Back to the initial state: no records, x-then-y order, no pad slot.
void ResetTraceRecordsState();

}  // namespace engine
