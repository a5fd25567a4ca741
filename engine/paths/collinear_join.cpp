/*
 * Joins trace pieces in three stages: a walk copies the traces into records, a pass over the
 * records sorted by first point extends some and marks others absorbed, and a second walk writes
 * the outcome back. The traces themselves are untouched until that last walk, so a join that finds
 * nothing leaves them alone. Record states link the stages, and the sort order changes from first
 * point to element because the two lookups differ.
 */
#include "engine/paths/collinear_join.h"

#include "engine/core/messages.h"
#include "engine/core/timers.h"
#include "engine/geometry/line.h"
#include "engine/geometry/pseudo_angle.h"
#include "engine/job/element_database.h"
#include "engine/job/element_register.h"
#include "engine/job/layer_set.h"
#include "engine/job/undo.h"
#include "engine/paths/trace_records.h"

namespace engine {

namespace {

// The record array lives for one join; leaving it in any way frees it.
struct RecordArrayScope {
    RecordArrayScope() = default;
    RecordArrayScope(const RecordArrayScope&) = delete;
    RecordArrayScope& operator=(const RecordArrayScope&) = delete;
    ~RecordArrayScope() { FreeTraceRecords(); }
};

ApplyAction CollectJoinRecord() {
    TraceRecord record;
    record.segment = static_cast<const TraceNode*>(gCursor.node)->segment;
    // Turns the copy, not the trace, so that pieces drawn in opposite directions can still meet
    // end to start.
    CanonicalizeSegment(record.segment);
    record.element = gCursor.node;
    record.layer = static_cast<uint8_t>(gCurrentElement.layer);
    record.aperture = static_cast<uint16_t>(gCurrentElement.aperture);
    AppendTraceRecord(record);
    return ApplyAction::Keep;
}

ApplyAction WriteJoinedTrace() {
    const TraceRecord* record = FindTraceRecordOfCursor();
    if (record == nullptr) return ApplyAction::Keep;
    if (record->state == TraceRecord::kAbsorbed) return ApplyAction::DeleteWithUndo;
    if (record->state != TraceRecord::kChanged) return ApplyAction::Keep;
    // The original goes into the undo step whatever the target layer, so that
    // undoing the join gives back the trace as it was.
    SaveElementForUndo();
    if (IsDataLayer(gTargetLayer)) gCurrentElement.layer = static_cast<uint32_t>(gTargetLayer);
    static_cast<TraceNode*>(gCursor.node)->segment = record->segment;
    gCurrentElement.segment = record->segment;
    return ApplyAction::Refile;
}

bool RunTheSameWay(const Segment& r, const Segment& n, bool exact) {
    // Parallel alone would also admit opposite directions, hence the second test. Deltas (2,0) and
    // (5,0) have cross product 0 and a positive dot product, so they pass.
    if (exact) return CrossProductSign(r.Delta(), n.Delta()) == 0 && DotProductSign(r, n) >= 0;
    return PseudoAngleDifference(r, n) <= kJoinAngleTolerance;
}

// The first free record of r's layer and aperture, other than r, whose first
// point is r's second point and that runs r's way; null when none.
TraceRecord* FindContinuation(const TraceRecord& r, bool exact, uint32_t count) {
    TraceRecord key;
    key.segment.SetStart(r.segment.End());
    TraceRecord* found = FindTraceRecord(key);
    if (found == nullptr) return nullptr;
    const Point at = key.segment.Start();
    // The search may hit the middle of a run with equal first points; stepping back finds its
    // start, and i > 1 stays clear of the low sentinel.
    std::size_t i = static_cast<std::size_t>(found - gTraceRecords.data());
    while (i > 1 && gTraceRecords[i - 1].segment.Start() == at) --i;
    for (; i <= count && gTraceRecords[i].segment.Start() == at; ++i) {
        TraceRecord& n = gTraceRecords[i];
        if (&n == &r || n.state != TraceRecord::kFree || n.layer != r.layer ||
            n.aperture != r.aperture)
            continue;
        if (RunTheSameWay(r.segment, n.segment, exact)) return &n;
    }
    return nullptr;
}

// Keeps the records in state 1 or 8, sentinels included; returns how many.
uint32_t KeepJoinedRecords() {
    std::size_t out = 1;
    const std::size_t last = gTraceRecords.size() - 1;
    // Compacts in place, which is sound because out never gets ahead of i.
    for (std::size_t i = 1; i < last; ++i) {
        const uint8_t state = gTraceRecords[i].state;
        if (state == TraceRecord::kAbsorbed || state == TraceRecord::kChanged)
            gTraceRecords[out++] = gTraceRecords[i];
    }
    gTraceRecords[out++] = gTraceRecords[last];
    gTraceRecords.resize(out);
    return static_cast<uint32_t>(out - 2);
}

}  // namespace

bool JoinCollinearTraces(TraceWalker walker, int a, int b, bool exact) {
    // Declared first so that the early returns below free the records too.
    RecordArrayScope scope;
    ShowProgressStatus("Finding chains (%d)", 0);
    BracketTraceRecords(true);
    if (!walker(CollectJoinRecord, a, a)) return false;
    const uint32_t count = BracketTraceRecords(false);
    if (count > 0) SortTraceRecords(CompareTraceRecordsByFirstPoint);

    for (std::size_t i = 1; i <= count; ++i) {
        TraceRecord& r = gTraceRecords[i];
        if (r.state != TraceRecord::kFree) continue;
        for (;;) {
            if (ProgressTimerDue())
                ShowProgressStatus("Finding chains (%d)", static_cast<int>(count - i));
            TraceRecord* next = FindContinuation(r, exact, count);
            if (next == nullptr) break;
            // Moving just the end leaves the sort by first point valid for the next lookup. Pieces
            // 0-10, 10-20 and 20-30 on one line grow the first to 0-20 and then to 0-30, with the
            // other two absorbed.
            r.segment.SetEnd(next->segment.End());
            r.state = TraceRecord::kChanged;
            next->state = TraceRecord::kAbsorbed;
        }
    }

    if (KeepJoinedRecords() == 0) return false;
    // The write-back looks records up by the element under the cursor, so they must be in element
    // order first.
    SortTraceRecords(CompareTraceRecordsByElement);
    return walker(WriteJoinedTrace, a, b);
}

}  // namespace engine
