/*
 * Cuts traces where they run across pads and rebuilds what remains outside. For each trace block
 * the pad outline is grown by the pen, so a trace can be treated as its centre line. Each trace is
 * then tested against the nearby pads, and its crossings are stored as one run of gTracePieces,
 * sorted along the trace. RebuildClippedTrace later finds that run by the trace's node and inserts
 * the stretches left over. ClipTracesAtPads must therefore have run with buildLookup set, and the
 * nodes must not move in between.
 */
#include "app/tools/clip_traces_at_pads.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "app/tools/pad_edge.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/shape_types.h"
#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/job/element_block.h"
#include "engine/job/element_database.h"
#include "engine/job/element_register.h"
#include "engine/paths/trace_records.h"

namespace app {

std::vector<TracePiece> gTracePieces;
std::uint32_t gClippedTraceCount = 0;
std::uint32_t gReinsertedPieceCount = 0;
std::function<void(std::int32_t&, std::int32_t&)> gClipClearance;

namespace {

using engine::Point;
using engine::Segment;

constexpr int kUnmappedError = 50;
constexpr int kRectangularTraceError = 80;
constexpr int kArcsFoundError = 81;
constexpr std::size_t kPiecesGrowStep = 8000;
// Stretches whose ends lie this close to the trace's own ends are the trace unchanged.
constexpr std::int64_t kUnchangedTolerance = 400;

// The outline of the block's pads grown by the pen (edge 0), and grown
// further by the clearance (edge 1).
PadEdge gEdge0;
PadEdge gEdge1;
// Set when a clearance applies; the clipping then tests against gEdge1 instead of gEdge0.
bool gWithClearance = false;
std::int32_t gBlockSlot = 0;

// One clipped trace and its run in gTracePieces. The run is held as an index and a count because
// growing the vector would invalidate iterators.
struct TraceIndex {
    void* trace;
    std::size_t first;
    std::size_t count;
    bool wholeInside;
};
std::vector<TraceIndex> gLookup;
// The trace being clipped: its pieces start here.
std::vector<TraceIndex> gTraces;

const PadEdge& TestEdge() { return gWithClearance ? gEdge1 : gEdge0; }

void AppendPiece(const TracePiece& piece) {
    // Capacity grows by a fixed step instead of being left to the vector's own growth.
    if (gTracePieces.size() == gTracePieces.capacity())
        gTracePieces.reserve(gTracePieces.size() + kPiecesGrowStep);
    gTracePieces.push_back(piece);
}

// The position of p along the trace a -> b, for sorting.
std::int64_t Along(const Point& p, const Segment& s) {
    // A dot product: it rises from a to b but is no distance. For a trace from (0,0) to (10,0) the
    // point (4,0) gives 40, so values compare only within one trace.
    const std::int64_t dx = std::int64_t{s.x2} - s.x1;
    const std::int64_t dy = std::int64_t{s.y2} - s.y1;
    return (std::int64_t{p.x} - s.x1) * dx + (std::int64_t{p.y} - s.y1) * dy;
}

// Arcs are not clipped: meeting one ends the whole run through the abort jump.
engine::ApplyAction ArcCallback() { engine::AbortTo<engine::gAbortJump>(kArcsFoundError); }

bool WithinReach(const Point& p, const Point& q) {
    // Each axis is tested separately, in 64 bits so that the difference of two far coordinates
    // cannot overflow.
    return std::llabs(std::int64_t{p.x} - q.x) <= kUnchangedTolerance &&
           std::llabs(std::int64_t{p.y} - q.y) <= kUnchangedTolerance;
}

}  // namespace

// Builds the outlines that ClipTraceAtPads uses for the traces of this block. Step-repeat and
// non-trace blocks pass without touching them. False is returned for an unknown aperture slot, a
// polygon outline pen or a negative grown size, while rectangular and undefined pens abort the
// run.
bool PrepareTraceBlockForClipping(engine::ElementBlock* block) {
    if (block->IsStepRepeat() || block->kind != engine::kTraceKind) return true;
    if (block->aperture >= engine::gApertureSlots.size()) return false;
    const engine::ApertureSlot& slot = engine::gApertureSlots[block->aperture];
    switch (slot.shape.type) {
        case engine::kRectangleShape:
            engine::AbortTo<engine::gAbortJump>(kRectangularTraceError);
        case engine::kUndefinedShape:
            engine::ReportError(kUnmappedError, static_cast<int>(slot.dcode));
            engine::AbortTo<engine::gAbortJump>(-1);
        case engine::kPolygonOutlineShape:
            return false;
        default:
            break;
    }
    const std::int32_t pen = slot.shape.sizeX / 2;
    std::int32_t clearance = 0;
    std::int32_t offset = 0;
    if (gClipClearance) gClipClearance(clearance, offset);
    const std::int32_t hx = engine::gApertureHalfSize.x;
    const std::int32_t hy = engine::gApertureHalfSize.y;
    if (hx + pen < 0 || hy + pen < 0) return false;
    // Pad half size plus pen radius: a half size of 500 and a pen 200 wide give 600. The outline
    // is centred on the origin and moved to each pad later.
    gEdge0 = BuildPadEdge(hx + pen, hy + pen, pen, gEdgeClass, Point{});
    gEdge1 = gEdge0;
    gWithClearance = clearance != 0;
    if (gWithClearance) {
        // An obround in X keeps its inner half width and grows there through the radius; one in Y
        // does the same with its half height. The limits at 0 stop a negative clearance from
        // turning the outline inside out.
        if (gEdge1.edgeClass != kEdgeObroundX)
            gEdge1.innerHalfWidth = std::max(0, gEdge1.innerHalfWidth + clearance);
        if (gEdge1.edgeClass != kEdgeObroundY)
            gEdge1.innerHalfHeight = std::max(0, gEdge1.innerHalfHeight + clearance);
        gEdge1.radius = std::max(0, gEdge1.radius + clearance);
        gEdge1.outerHalfWidth = std::max(0, gEdge1.outerHalfWidth + clearance);
        gEdge1.outerHalfHeight = std::max(0, gEdge1.outerHalfHeight + clearance);
        // Must follow the new radius. It is a double because the square of 100000 no longer fits
        // in 32 bits.
        gEdge1.radiusSquared = static_cast<double>(gEdge1.radius) * gEdge1.radius;
    }
    gBlockSlot = static_cast<std::int32_t>(block->aperture);
    return true;
}

engine::ApplyAction ClipTraceAtPads() {
    engine::LoadCurrentElementFromCursor();
    Segment s;
    // RebuildClippedTrace orders the ends the same way, so both agree on which end is the start.
    engine::OrderSegmentEndsByMajorAxis(s, engine::gCurrentElement.segment);
    const Point a = s.Start();
    const Point b = s.End();
    const PadEdge& grown = TestEdge();
    engine::TraceRecordRange range;
    // Only pads whose centre lies within this distance in X can touch the trace: from 1000 to 3000
    // with a reach of 600, the records from 400 to 3600 are tested. Sums beyond 32 bits are held
    // at the limits.
    const std::int64_t reach = grown.outerHalfWidth;
    const auto fit = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    engine::TraceRecordsInXRange(range, fit(std::int64_t{std::min(a.x, b.x)} - reach),
                                 fit(std::int64_t{std::max(a.x, b.x)} + reach));
    const std::size_t first = gTracePieces.size();
    bool wholeInside = false;
    int startDepth = 0;
    void* trace = engine::gCursor.node;
    // The range bounds are exclusive: before and after themselves are not tested.
    for (engine::TraceRecord* r = range.before + 1; r < range.after; ++r) {
        PadEdge e = grown;
        e.centre = r->segment.Start();
        const bool inA = PointInPadEdge(a, e);
        const bool inB = PointInPadEdge(b, e);
        TracePiece piece{Point{}, trace, r->element, gBlockSlot, kPieceLeaves};
        // Both ends inside one pad means nothing of the trace remains. The loop still goes on, so
        // other pads it meets are recorded too.
        if (inA && inB) {
            wholeInside = true;
            piece.point = a;
            piece.kind = kPieceRemoved;
            AppendPiece(piece);
            continue;
        }
        if (inA || inB) {
            // A crossing the outline does not give is not a crossing.
            if (!IntersectLineWithEdge(inA ? a : b, inA ? b : a, e)) continue;
            piece.point = gEdgeHit;
            piece.kind = inA ? kPieceLeaves : kPieceEnters;
            // Counted only once a crossing was found, so the starting depth matches the Leaves
            // pieces that will bring it down again.
            if (inA) ++startDepth;
            AppendPiece(piece);
            continue;
        }
        // Neither end is inside, so the pad may cut out the middle. The search from b gives the
        // crossing nearer a, the one from a gives that nearer b. gEdgeHit is overwritten by each
        // call, hence the copy in between.
        if (!IntersectLineWithEdge(b, a, e)) continue;
        const Point entry = gEdgeHit;
        if (!IntersectLineWithEdge(a, b, e)) continue;
        const Point exit = gEdgeHit;
        if (entry == exit) continue;  // touching only
        piece.point = entry;
        piece.kind = kPieceEnters;
        AppendPiece(piece);
        piece.point = exit;
        piece.kind = kPieceLeaves;
        AppendPiece(piece);
    }
    const std::size_t count = gTracePieces.size() - first;
    // A trace that meets no pad is not listed, so RebuildClippedTrace returns false for it.
    if (count == 0) return engine::ApplyAction::Keep;
    auto begin = gTracePieces.begin() + static_cast<std::ptrdiff_t>(first);
    if (wholeInside) {
        for (auto it = begin; it != gTracePieces.end(); ++it) it->kind = kPieceRemoved;
    } else {
        std::stable_sort(begin, gTracePieces.end(), [&](const TracePiece& p, const TracePiece& q) {
            const std::int64_t ap = Along(p.point, s);
            const std::int64_t aq = Along(q.point, s);
            // Equal positions are ordered by the kind's value, so renumbering the kinds would
            // change how such ties are resolved.
            return ap != aq ? ap < aq : p.kind > q.kind;
        });
        // A crossing met inside another pad is no edge of what remains.
        int depth = startDepth;
        // Depth counts the pads covering the current point. For pads from 100 to 300 and 200 to
        // 400, the entry at 200 and the exit at 300 are marked removed, while 100 and 400 stay as
        // the edges of the gap.
        for (auto it = begin; it != gTracePieces.end(); ++it) {
            if (it->kind == kPieceEnters) {
                if (depth > 0) it->kind = kPieceRemoved;
                ++depth;
            } else {
                --depth;
                if (depth > 0) it->kind = kPieceRemoved;
            }
        }
    }
    gTraces.push_back(TraceIndex{trace, first, count, wholeInside});
    ++gClippedTraceCount;
    return engine::ApplyAction::Keep;
}

bool ClipTracesAtPads(int (*nextLayer)(int), bool buildLookup, const ClipLayerWalker& walker) {
    bool any = false;
    engine::ElementCallbacks callbacks;
    callbacks.byKind[engine::kTraceKind] = ClipTraceAtPads;
    callbacks.byKind[engine::kArcKind] = ArcCallback;
    // nextLayer(-1) asks for the first layer, and a negative answer ends the walk.
    for (int layer = nextLayer(-1); layer >= 0; layer = nextLayer(layer)) {
        ResetClipTracesState();
        if (!walker(layer, callbacks, PrepareTraceBlockForClipping)) {
            // A failed walk leaves no partial pieces behind.
            ResetClipTracesState();
            return false;
        }
        any = !gTraces.empty();
        if (!any) {
            gTracePieces.clear();
            continue;
        }
        if (buildLookup) {
            gLookup = gTraces;
            // Sorted by node address for the binary search in RebuildClippedTrace; gTraces keeps
            // the order in which the traces were met.
            std::sort(gLookup.begin(), gLookup.end(),
                      [](const TraceIndex& p, const TraceIndex& q) { return p.trace < q.trace; });
        }
    }
    return any;
}

// Call with the cursor on a trace. True means the stretches now stand in its place, which may be
// none at all when a pad covers it; false means it was not clipped or hardly changed, and nothing
// was inserted.
bool RebuildClippedTrace(const std::function<bool()>& insert) {
    void* trace = engine::gCursor.node;
    const auto it =
        std::lower_bound(gLookup.begin(), gLookup.end(), trace,
                         [](const TraceIndex& t, const void* node) { return t.trace < node; });
    if (it == gLookup.end() || it->trace != trace) return false;
    engine::LoadCurrentElementFromCursor();
    const engine::ElementRegister saved = engine::gCurrentElement;
    const engine::ElementLocator cursor = engine::gCursor;
    Segment s;
    engine::OrderSegmentEndsByMajorAxis(s, saved.segment);
    std::vector<Segment> stretches;
    if (!it->wholeInside) {
        // Enters closes a stretch and Leaves starts the next: a trace from 0 to 1000 with edges at
        // 100 and 400 gives 0 to 100 and 400 to 1000. When the start lies in a pad, the first edge
        // is a Leaves, which just moves the start.
        bool outside = true;
        Point from = s.Start();
        for (std::size_t i = it->first; i < it->first + it->count; ++i) {
            const TracePiece& piece = gTracePieces[i];
            if (piece.kind == kPieceRemoved) continue;
            if (piece.kind == kPieceEnters) {
                if (outside)
                    stretches.push_back(Segment{from.x, from.y, piece.point.x, piece.point.y});
                outside = false;
            } else {
                from = piece.point;
                outside = true;
            }
        }
        if (outside) stretches.push_back(Segment{from.x, from.y, s.x2, s.y2});
    }
    bool changed = true;
    // A single stretch reaching nearly to both ends is the old trace, so replacing it would gain
    // nothing.
    if (stretches.size() == 1 && WithinReach(stretches[0].Start(), s.Start()) &&
        WithinReach(stretches[0].End(), s.End()))
        changed = false;
    if (changed) {
        for (const Segment& stretch : stretches) {
            if (!stretch.HasLength()) continue;
            // Restored for each stretch in case insert changes the register; every piece thus
            // keeps the original's other fields.
            engine::gCurrentElement = saved;
            engine::gCurrentElement.segment = stretch;
            if (!insert()) break;
            ++gReinsertedPieceCount;
        }
    }
    // Register and cursor are put back so that the caller's walk can continue from the original
    // trace.
    engine::gCurrentElement = saved;
    engine::gCursor = cursor;
    return changed;
}

// The three lists are cleared together because gTraces and gLookup index into gTracePieces.
void ResetClipTracesState() {
    gTracePieces.clear();
    gTraces.clear();
    gLookup.clear();
    gClippedTraceCount = 0;
}

}  // namespace app
