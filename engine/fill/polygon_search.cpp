/*
 * Turns traces and arcs drawn with polygon-outline apertures into rings on gPolygonList.
 * SearchPolygonsOfIds takes the polygon IDs in ascending order and runs SearchPolygons for each of
 * their D codes. That collects the matching elements as pairs of directed edges in a
 * FillEdgeTable, sorts and links them, and lets OutlineTracer walk from edge to edge until no
 * unused one follows. The walk callbacks take no arguments, so the table and the ID and D code
 * filter reach them through globals set beforehand. SelectTracingMode must run before the
 * searches, since it sets the gap tolerance and clears the record of open outlines.
 */
#include "engine/fill/polygon_search.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "engine/apertures/aperture_table.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/fill/f_traces.h"
#include "engine/fill/fill_state.h"
#include "engine/fill/outline_points.h"
#include "engine/geometry/line.h"
#include "engine/geometry/pseudo_angle.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/staging_banks.h"

namespace engine {

PolygonSearchState gPolygonSearch;

namespace {

constexpr uint32_t kNoEdge = std::numeric_limits<uint32_t>::max();
constexpr std::size_t kEdgeGrowStep = 1000;

// The edges of one D code, sorted by from-point, to-point, straight before
// arc, equal arcs together, then order of collection.
class FillEdgeTable {
  public:
    // Positions in this vector serve as edge handles (twin, traced_), so nothing may be added or
    // reordered after SortAndLink.
    std::vector<FillEdge> edges;
    std::vector<const ArcNode*> fullCircles;

    FillEdgeTable() { edges.reserve(kEdgeGrowStep); }

    // Stores the element once in each direction under one sequence number, so it can be found from
    // both ends and travelled either way.
    void AddElement(const Segment& s, void* element, bool arc) {
        const uint32_t seq = sequence_++;
        const uint8_t base = arc ? kEdgeArc : 0;
        edges.push_back(FillEdge{0, s, element, seq, base});
        Segment back = s;
        back.Reverse();
        edges.push_back(
            FillEdge{0, back, element, seq, static_cast<uint8_t>(base | kEdgeReversed)});
    }

    // Sorting separates the two directions of an element; the sequence number reunites them. If
    // element 0 ends up at index 0 forward and index 3 reversed, their twins become 3 and 0. Twins
    // are not valid before this call.
    void SortAndLink() {
        std::sort(edges.begin(), edges.end(), Less);
        std::vector<uint32_t> forward(sequence_, kNoEdge), backward(sequence_, kNoEdge);
        for (uint32_t i = 0; i < edges.size(); ++i) {
            (edges[i].flags & kEdgeReversed ? backward : forward)[edges[i].sequence] = i;
        }
        for (FillEdge& e : edges) {
            e.twin = (e.flags & kEdgeReversed) ? forward[e.sequence] : backward[e.sequence];
        }
    }

    // The range of edges starting at p.
    std::pair<uint32_t, uint32_t> StartingAt(const Point& p) const {
        // The binary search needs Less to sort on the from-point first, in the same order as
        // ComparePoints.
        const auto lo = std::lower_bound(
            edges.begin(), edges.end(), p,
            [](const FillEdge& e, const Point& q) { return ComparePoints(e.From(), q) < 0; });
        auto hi = lo;
        while (hi != edges.end() && hi->From() == p) ++hi;
        // A half-open range, empty when no edge starts at p.
        return {static_cast<uint32_t>(lo - edges.begin()),
                static_cast<uint32_t>(hi - edges.begin())};
    }

    // Unvisited edges starting at p, other than the one given.
    uint32_t CountOtherEdgesAt(const Point& p, uint32_t except) const {
        // For an unused edge starting at p, passed as except, 0 means a chain end, 1 a plain
        // corner and 2 or more a junction.
        const auto [lo, hi] = StartingAt(p);
        uint32_t n = 0;
        for (uint32_t i = lo; i < hi; ++i) {
            if (i != except && !(edges[i].flags & kEdgeUsed)) ++n;
        }
        return n;
    }

    // Valid only for edges with kEdgeArc, since the element of a straight edge is a TraceNode.
    const ArcRecord& ArcOf(const FillEdge& e) const {
        return static_cast<const ArcNode*>(e.element)->arc;
    }

    // Arc records are compared too, because two arcs can share both end points and still take
    // different paths.
    bool SameGeometry(const FillEdge& a, const FillEdge& b) const {
        if (!(a.edge == b.edge) || (a.flags & kEdgeArc) != (b.flags & kEdgeArc)) return false;
        return !(a.flags & kEdgeArc) || ArcOf(a).Equals(ArcOf(b));
    }

  private:
    // Puts arcs with the same centre and start next to each other, which the pairing of duplicates
    // in SearchPolygons relies on. Straight edges share one constant key and fall through to the
    // sequence.
    static auto ArcKey(const FillEdge& e) {
        if (!(e.flags & kEdgeArc)) return std::make_tuple(0, 0, 0, 0);
        const ArcRecord& a = static_cast<const ArcNode*>(e.element)->arc;
        return std::make_tuple(a.centre.x, a.centre.y, a.start.x, a.start.y);
    }
    static bool Less(const FillEdge& a, const FillEdge& b) {
        const auto ka =
            std::make_tuple(a.edge.x1, a.edge.y1, a.edge.x2, a.edge.y2, a.flags & kEdgeArc);
        const auto kb =
            std::make_tuple(b.edge.x1, b.edge.y1, b.edge.x2, b.edge.y2, b.flags & kEdgeArc);
        if (ka != kb) return ka < kb;
        const auto aa = ArcKey(a), ab = ArcKey(b);
        if (aa != ab) return aa < ab;
        // std::sort is not stable, so the sequence makes the order repeatable; the flag separates
        // the two directions of one element should its ends coincide.
        return std::make_tuple(a.sequence, a.flags & kEdgeReversed) <
               std::make_tuple(b.sequence, b.flags & kEdgeReversed);
    }

    // The next sequence number and also the count of elements added, which sizes the link tables
    // in SortAndLink.
    uint32_t sequence_ = 0;
};

// The table the walk callbacks fill.
FillEdgeTable* gCollectingTable = nullptr;
// Element nodes of found polygons, sorted, for the re-filing walk.
const std::vector<const void*>* gFoundElements = nullptr;

bool IsOutlineSlot(const ApertureSlot& slot) {
    return !slot.IsFree() && slot.shape.type == kPolygonOutlineShape;
}

// Judges whole blocks by their aperture, so the element callbacks need not check ID or D code
// again.
bool AcceptSearchBlock(ElementBlock* block) {
    if (block->kind != kTraceKind && block->kind != kArcKind) return false;
    if (!IsApertureSlot(block->aperture)) return false;
    const ApertureSlot& slot = gApertureSlots[block->aperture];
    if (!IsOutlineSlot(slot) || slot.shape.sizeX != gPolygonSearch.polygonId) return false;
    // D code 0 gathers all apertures of the ID whose size Y is 0; those with another size Y are
    // searched only under their own D code.
    return gPolygonSearch.dcode != 0 ? slot.dcode == gPolygonSearch.dcode : slot.shape.sizeY == 0;
}

ApplyAction CollectTrace() {
    const auto* node = static_cast<TraceNode*>(gCursor.node);
    // A trace without length would start two edges at a single point and make a corner look like a
    // junction.
    if (node->segment.HasLength()) gCollectingTable->AddElement(node->segment, gCursor.node, false);
    return ApplyAction::Keep;
}

ApplyAction CollectArc() {
    const auto* node = static_cast<ArcNode*>(gCursor.node);
    // A full circle has no separate ends to chain, so it bypasses the tracing and becomes a ring
    // of its own at the end of SearchPolygons.
    if (node->arc.IsFullCircle()) {
        gCollectingTable->fullCircles.push_back(node);
    } else {
        gCollectingTable->AddElement(ArcEndpoints(node->arc), gCursor.node, true);
    }
    return ApplyAction::Keep;
}

ApplyAction RefileFoundElement() {
    return std::binary_search(gFoundElements->begin(), gFoundElements->end(),
                              static_cast<const void*>(gCursor.node))
               ? ApplyAction::Refile
               : ApplyAction::Keep;
}

// The walk keeps to the elements inside the apply window when the engine says so.
bool WalkSearchElements(const ElementCallbacks& callbacks) {
    // These switches are shared with other walks, so the old values are put back whatever the walk
    // returns.
    const uint8_t inside = gApplyInside, touching = gApplyTouching;
    gApplyInside = 1;
    gApplyTouching = 0;
    const bool ok =
        ApplyToVisibleElementsFiltered(gFill.searchInWindow, callbacks, AcceptSearchBlock);
    gApplyInside = inside;
    gApplyTouching = touching;
    return ok;
}

void RecordOpenOutline(const Point& p, uint8_t level) {
    // Keeps the first position of the highest level: after levels 1, 2, 2 the second one stays.
    if (gPolygonSearch.openLevel == 0 || level > gPolygonSearch.openLevel) {
        gPolygonSearch.openPoint = p;
        gPolygonSearch.openLevel = level;
    }
}

// Traces one outline from an unvisited edge.
class OutlineTracer {
  public:
    explicit OutlineTracer(FillEdgeTable& table) : t_(table) {}

    // Follows edges until NextEdge finds none, then lets the tracing mode decide what becomes of
    // the dead end. Each step uses up an edge and its twin, so the loop must end and no element is
    // passed twice.
    void Trace(uint32_t start) {
        AddOutlineGuardPoints(true);
        const Point first = t_.edges[start].From();
        std::size_t loopStart = 0;
        traced_.clear();
        bool pushed = false;
        uint32_t cur = start;
        for (;;) {
            FillEdge& e = t_.edges[cur];
            // Each departure from the first point moves the loop start, so a later dead end costs
            // only the tail and not the loops already closed.
            if (e.From() == first) loopStart = VertexCount();
            AppendEdgePoints(e);
            e.flags |= kEdgeUsed | kEdgeInTrace;
            // Without marking the twin the walk could turn straight back along the same element.
            t_.edges[e.twin].flags |= kEdgeUsed | kEdgeInTrace;
            traced_.push_back(cur);
            ++count_;
            ShowFillProgressCount("Searching for polygons", count_, count_ == 1);

            const Point end = e.To();
            // Must come after the marking above, or the current edge's twin would be among the
            // candidates.
            const uint32_t next = NextEdge(cur, end);
            if (next != kNoEdge) {
                cur = next;
                continue;
            }
            // A dead end.
            if (end == first) {
                // The ring is complete. The end point is not added, as the first vertex already
                // stands for it.
                pushed = Push();
                break;
            }
            // The open end becomes the last vertex, and closing the ring joins it straight to the
            // first one.
            if (gPolygonSearch.tracingMode == kTraceKeepOpen) {
                gOutlinePoints.push_back(end);
                pushed = Push();
                break;
            }
            if (gPolygonSearch.tracingMode == kTraceCloseGaps) {
                const GapChoice gap = FindGapEdge(e, end);
                // After a single edge the first point is merely that edge's other end, and closing
                // there would enclose nothing.
                const bool severalEdges = traced_.size() > 1;
                // Closing wins only when strictly nearer than the best other edge. With an edge 40
                // away, a first point at 30 closes the ring, while at 40 the trace goes on along
                // that edge.
                if (severalEdges && Distance64(first, end) < gap.limit) {
                    CloseAtFirstPoint(e, end);
                    pushed = Push();
                    break;
                }
                if (gap.edge != kNoEdge) {
                    AppendJoint(e, t_.edges[gap.edge], end);
                    cur = gap.edge;
                    continue;
                }
            }
            pushed = DropOpenTail(loopStart, end);
            break;
        }
        // Clears the in-trace mark on both directions. The in-polygon mark, which
        // SelectFoundSources reads, is set only when a node was really stored.
        for (uint32_t i : traced_) {
            for (uint32_t j : {i, t_.edges[i].twin}) {
                FillEdge& f = t_.edges[j];
                f.flags &= static_cast<uint8_t>(~kEdgeInTrace);
                if (pushed && (gFill.flags & kFillSelectSources)) f.flags |= kEdgeInPolygon;
            }
        }
    }

  private:
    struct GapChoice {
        uint32_t edge = kNoEdge;
        int64_t limit = 0;  // the distance of the edge found, else the gap tolerance
    };

    static int64_t Distance64(const Point& a, const Point& b) { return Distance(a, b); }

    // Leaves out the two leading guards, so it is right only until Push appends the trailing pair.
    std::size_t VertexCount() const { return gOutlinePoints.size() - 2; }

    // Adds the start of the edge, or of each chord of an arc, but not the end: that arrives as the
    // start of the next edge or is added by the dead-end handling.
    void AppendEdgePoints(const FillEdge& e) {
        if (!(e.flags & kEdgeArc)) {
            gOutlinePoints.push_back(e.From());
            return;
        }
        const ArcRecord& arc = t_.ArcOf(e);
        // A reversed edge asks for the chords in the opposite direction, so the points still run
        // from its From to its To.
        ArcToChords(arc, !(e.flags & kEdgeReversed), FillArcChordAngle(arc),
                    [](const Segment& chord) { gOutlinePoints.push_back(chord.Start()); });
    }

    bool Push() {
        AddOutlineGuardPoints(false);
        return PushOutline(gPolygonSearch.dcode);
    }

    // The edge to continue with at the end point, or none.
    uint32_t NextEdge(uint32_t cur, const Point& end) const {
        const auto [lo, hi] = t_.StartingAt(end);
        uint32_t only = kNoEdge, count = 0;
        for (uint32_t i = lo; i < hi; ++i) {
            if (!(t_.edges[i].flags & kEdgeUsed)) {
                only = i;
                ++count;
            }
        }
        // With no candidate, only is still kNoEdge; a single one needs no comparison of
        // directions.
        if (count <= 1) return only;
        return ChooseStraightestEdge(cur, lo, hi);
    }

    // The candidate whose direction differs most from the way back; of equal
    // differences the strictly longer one. Candidates that lead to a dead end
    // count only when there is no other.
    uint32_t ChooseStraightestEdge(uint32_t cur, uint32_t lo, uint32_t hi) const {
        // The twin starts at the junction and points back, so all directions are compared from one
        // point. Arriving from the west it points west, and an edge going east, half a turn away,
        // beats one going north. Arcs are judged by the line between their ends.
        const FillEdge& back = t_.edges[t_.edges[cur].twin];
        uint32_t best = kNoEdge, bestDeadEnd = kNoEdge;
        uint32_t bestDiff = 0, bestDeadDiff = 0;
        int64_t bestLength = 0, bestDeadLength = 0;
        for (uint32_t i = lo; i < hi; ++i) {
            const FillEdge& c = t_.edges[i];
            if (c.flags & kEdgeUsed) continue;
            const uint32_t diff = PseudoAngleDifference(back.edge, c.edge);
            const int64_t length = c.edge.Length();
            // The candidate's twin also starts at the far end and is left out of the count. An
            // edge returning to the first point counts as a dead end too once nothing else unused
            // starts there.
            const bool deadEnd = t_.CountOtherEdgesAt(c.To(), c.twin) == 0;
            // The references pick which of the two running bests is updated, so both kinds follow
            // the same comparison.
            uint32_t& b = deadEnd ? bestDeadEnd : best;
            uint32_t& bd = deadEnd ? bestDeadDiff : bestDiff;
            int64_t& bl = deadEnd ? bestDeadLength : bestLength;
            if (b == kNoEdge || diff > bd || (diff == bd && length > bl)) {
                b = i;
                bd = diff;
                bl = length;
            }
        }
        return best != kNoEdge ? best : bestDeadEnd;
    }

    // The nearest unvisited edge start within the gap (strictly nearer than
    // the limit, which shrinks to each better distance), not at the point the
    // dead-end edge started from and with no other unvisited edge there.
    GapChoice FindGapEdge(const FillEdge& dead, const Point& end) const {
        GapChoice g;
        g.limit = gPolygonSearch.gapTolerance;
        const auto& v = t_.edges;
        const auto mid = std::lower_bound(
            v.begin(), v.end(), end,
            [](const FillEdge& e, const Point& q) { return ComparePoints(e.From(), q) < 0; });
        const auto consider = [&](std::size_t i) {
            const FillEdge& c = v[i];
            // Joining at the dead edge's own start would fold the outline back over that edge.
            if ((c.flags & kEdgeUsed) || c.From() == dead.From()) return;
            const int64_t d = Distance64(c.From(), end);
            // With a tolerance of 100 an edge start at 99 is accepted and one at exactly 100 is
            // not; of equal distances the first one met stays.
            if (d >= g.limit) return;
            // Only a free chain end may be joined; a corner or junction with other unused edges is
            // left to its own outline.
            if (t_.CountOtherEdgesAt(c.From(), static_cast<uint32_t>(i)) != 0) return;
            g.edge = static_cast<uint32_t>(i);
            g.limit = d;
        };
        // The edges are sorted by x first and the distance is at least the x difference, so
        // scanning outwards from the end point can stop once that difference exceeds the limit.
        // The limit shrinks with each find, which shortens the rest of the scan.
        const auto dxOf = [&](std::size_t i) { return std::llabs(int64_t{v[i].edge.x1} - end.x); };
        for (std::size_t i = static_cast<std::size_t>(mid - v.begin());
             i < v.size() && dxOf(i) <= g.limit; ++i)
            consider(i);
        // The decrement happens inside the test, so from position 3 this visits 2, 1 and 0 and
        // stops without reading below the first edge.
        for (std::size_t i = static_cast<std::size_t>(mid - v.begin());
             i-- > 0 && dxOf(i) <= g.limit;)
            consider(i);
        return g;
    }

    // Where the lines of two straight edges meet, when that point lies within
    // the range of either edge.
    bool MeetingPoint(const FillEdge& a, const FillEdge& b, Point& out) const {
        if ((a.flags & kEdgeArc) || (b.flags & kEdgeArc)) return false;
        if (!IntersectSegmentLines(out, a.edge, b.edge)) return false;
        // A line from (0,0) to (100,0) and one from (103,-2) to (103,50) meet at (103,0), within
        // the second, so the gap becomes a sharp corner. A meeting point outside both edges is
        // refused, as it could lie far away.
        return PointInSegmentRange(out, a.edge) || PointInSegmentRange(out, b.edge);
    }

    void CloseAtFirstPoint(const FillEdge& dead, const Point& end) {
        const FillEdge& firstEdge = t_.edges[traced_.front()];
        Point m;
        if (MeetingPoint(dead, firstEdge, m)) {
            // Index 2 is the first vertex after the leading guards. Moving it to the meeting point
            // closes the ring there, so the dead end needs no vertex of its own.
            gOutlinePoints[2] = m;
        } else {
            gOutlinePoints.push_back(end);
        }
    }

    void AppendJoint(const FillEdge& dead, const FillEdge& gap, const Point& end) {
        Point m;
        // Only the joint is added here; the start of the gap edge follows when Trace moves on to
        // that edge.
        gOutlinePoints.push_back(MeetingPoint(dead, gap, m) ? m : end);
    }

    // Tracing mode 1 at a dead end: the points from the loop start on are
    // dropped, the open position recorded; what is left is pushed when it
    // still makes a polygon.
    bool DropOpenTail(std::size_t loopStart, const Point& end) {
        // A lone straight trace drops one point and is recorded as level 1; an open chain of two
        // or more points is level 2, which ReportOpenPolygon treats more strictly.
        const std::size_t dropped = VertexCount() - loopStart;
        // Keeps the two leading guards and the closed loops. With loopStart 0 no vertices remain
        // and the push below fails.
        gOutlinePoints.resize(2 + loopStart);
        RecordOpenOutline(end, dropped < 2 ? 1 : 2);
        return Push();
    }

    FillEdgeTable& t_;
    std::vector<uint32_t> traced_;
    uint32_t count_ = 0;
};

// Outlines from every unvisited edge: with tracing mode 2 first from chain
// ends, otherwise first from junctions, then from points with one other edge;
// a last pass takes any edge.
void TraceAllOutlines(FillEdgeTable& table) {
    OutlineTracer tracer(table);
    const auto pass = [&](auto accept) {
        for (uint32_t i = 0; i < table.edges.size(); ++i) {
            // Trace uses up edges while the pass runs, so this test and the count are made afresh
            // for each index.
            if (table.edges[i].flags & kEdgeUsed) continue;
            if (accept(table.CountOtherEdgesAt(table.edges[i].From(), i))) tracer.Trace(i);
        }
    };
    if (gPolygonSearch.tracingMode == kTraceKeepOpen) {
        pass([](uint32_t others) { return others == 0; });
    } else {
        pass([](uint32_t others) { return others >= 2; });
        pass([](uint32_t others) { return others >= 1; });
    }
    // After the chain ends of tracing mode 2 this picks up the closed rings; in the other modes it
    // takes starts with no other unused edge.
    pass([](uint32_t) { return true; });
}

// Engine flag 64: the traces and arcs of the polygons found move into the
// selected bank.
void SelectFoundSources(const FillEdgeTable& table) {
    std::vector<const void*> found;
    for (const FillEdge& e : table.edges) {
        // Both directions carry the mark, so taking only the forward one lists each element once.
        if ((e.flags & kEdgeInPolygon) && !(e.flags & kEdgeReversed)) found.push_back(e.element);
    }
    if (found.empty()) return;
    // RefileFoundElement looks elements up by binary search and needs this order.
    std::sort(found.begin(), found.end());
    gFoundElements = &found;
    ElementCallbacks callbacks;
    callbacks.byKind[kTraceKind] = RefileFoundElement;
    callbacks.byKind[kArcKind] = RefileFoundElement;
    // Uses the same window and block filter as the collecting walk, so the ID and D code in
    // gPolygonSearch must not have changed since.
    WalkSearchElements(callbacks);
    gFoundElements = nullptr;
    MoveBankElementsNoUndo(kSelectedBank, kStagingBank);
    MoveBankElementsNoUndo(kSelectedBank, kSelectedStagingBank);
    // Comes last, once both staging banks have been moved.
    DiscardStagingBanks();
}

// The frame rectangle as one more outline (id 0).
void PushFrameOutline() {
    AddOutlineGuardPoints(true);
    const Segment& f = gFrame;
    for (const Point& p :
         {Point{f.x1, f.y1}, Point{f.x2, f.y1}, Point{f.x2, f.y2}, Point{f.x1, f.y2}}) {
        gOutlinePoints.push_back(p);
    }
    AddOutlineGuardPoints(false);
    // Id 0 gives the frame no polarity, so GroupPolygons may nest it with any other outline.
    PushOutline(0);
}

// The smallest size X above the current ID among the outline apertures in use.
bool NextPolygonId(int32_t current, int32_t& next) {
    bool found = false;
    for (int i = 0; i < kMaxDCodes; ++i) {
        const ApertureSlot& slot = gApertureSlots[i];
        if (!IsOutlineSlot(slot) || (slot.traceUses == 0 && slot.arcUses == 0)) continue;
        const int32_t id = slot.shape.sizeX;
        if (id > current && (!found || id < next)) {
            next = id;
            found = true;
        }
    }
    return found;
}

}  // namespace

void SelectTracingMode() {
    uint8_t mode = gOptions.gPolygonTracingMode();
    if (mode > kTraceKeepOpen) mode = kTraceReportOpen;
    // The largest value leaves the gap unlimited unless the tolerance below replaces it.
    int64_t gap = std::numeric_limits<int64_t>::max();
    // A non-zero tolerance turns reporting into gap closing; a choice of another mode is kept.
    if (mode == kTraceReportOpen && gPolygonTolerance != 0) {
        mode = kTraceCloseGaps;
        gap = gPolygonTolerance;
    }
    gPolygonSearch.tracingMode = mode;
    gPolygonSearch.gapTolerance = gap;
    gPolygonSearch.openPoint = Point{kNoPoint, kNoPoint};
    gPolygonSearch.openLevel = 0;
    gPolygonFound = false;
}

// Adds the outlines of the ID and D code in gPolygonSearch to the list; both must be set by the
// caller.
void SearchPolygons() {
    FillEdgeTable table;
    gCollectingTable = &table;
    ElementCallbacks callbacks;
    callbacks.byKind[kTraceKind] = CollectTrace;
    callbacks.byKind[kArcKind] = CollectArc;
    const bool walked = WalkSearchElements(callbacks);
    // The table is local, so the pointer must not outlive the walk.
    gCollectingTable = nullptr;
    if (!walked) return;

    table.SortAndLink();
    if (gFill.flags & kFillDropDuplicates) {
        // Equal edges are neighbours after the sort and cancel in pairs, each with its twin so
        // that no half edge remains. An edge drawn twice vanishes; drawn three times, one copy is
        // left.
        for (std::size_t i = 0; i + 1 < table.edges.size(); ++i) {
            FillEdge& a = table.edges[i];
            FillEdge& b = table.edges[i + 1];
            if ((a.flags & kEdgeUsed) || (b.flags & kEdgeUsed) || !table.SameGeometry(a, b))
                continue;
            for (FillEdge* e : {&a, &b, &table.edges[a.twin], &table.edges[b.twin]})
                e->flags |= kEdgeUsed;
            ++i;
        }
    }
    const bool foundBefore = gPolygonFound;
    // Cleared so that the test after the tracing sees only this search's outlines; the earlier
    // result is merged back afterwards.
    gPolygonFound = false;
    TraceAllOutlines(table);
    if ((gFill.flags & kFillSelectSources) && gPolygonFound) SelectFoundSources(table);
    gPolygonFound = gPolygonFound || foundBefore;

    // Each circle makes a ring by itself; at 1.5 degrees a chord that is about 240 vertices.
    for (const ArcNode* circle : table.fullCircles) {
        AddOutlineGuardPoints(true);
        ArcToChords(circle->arc, true, FillArcChordAngle(circle->arc),
                    [](const Segment& chord) { gOutlinePoints.push_back(chord.Start()); });
        AddOutlineGuardPoints(false);
        PushOutline(gPolygonSearch.dcode);
    }
}

// With a callback each ID's polygons are handed over and freed before the next ID. Without one the
// nodes of all IDs pile up on gPolygonList for the caller, and neither the frame nor the ID text
// is used.
bool SearchPolygonsOfIds(bool addFrame, const std::function<void()>& callback) {
    FreePolygonList();
    SelectTracingMode();
    bool any = false;
    int32_t id = std::numeric_limits<int32_t>::min();
    while (NextPolygonId(id, id)) {
        gPolygonSearch.polygonId = id;
        std::vector<int32_t> dcodes;
        for (DCodeIterator it = DCodeIterator::StartAt(1); it.Next();) {
            const ApertureSlot& slot = *it.current;
            if (IsOutlineSlot(slot) && slot.shape.sizeX == id && slot.shape.sizeY != 0)
                dcodes.push_back(slot.dcode);
        }
        // The closing 0 stands for the apertures with size Y 0, which are searched together after
        // the individual D codes.
        dcodes.push_back(0);
        PolygonNode* const before = gPolygonList;
        for (int32_t dcode : dcodes) {
            gPolygonSearch.dcode = dcode;
            if (callback) {
                ShowFillProgress(
                    FormatText("Searching for polygons of ID = %d in layer %d", id, gCurrentLayer)
                        .c_str(),
                    true);
            }
            SearchPolygons();
        }
        // New nodes go to the front of the list, so a changed head means something was found. This
        // must be read before the callback, which may rearrange the list.
        const bool foundForId = gPolygonList != before;
        any = any || foundForId;
        if (foundForId && callback) {
            if (addFrame) PushFrameOutline();
            callback();
            FreePolygonList();
        }
        if (id == std::numeric_limits<int32_t>::max()) break;
    }
    return any;
}

bool ReportOpenPolygon(bool warnOnly) {
    if (gPolygonSearch.openLevel == 0) return true;
    const Point p = gPolygonSearch.openPoint;
    const std::string where = FormatPointXY(p);
    if (warnOnly) {
        ShowWarning("Open polygon found at %s", where.c_str());
        return true;
    }
    // A level 1 opening is let pass when polygons were found, but is an error when there are none;
    // level 2 is an error either way. False is returned only in these error cases.
    if (gPolygonSearch.openLevel == 2 || !gPolygonFound) {
        GoToCoordinatesHook(p);
        ShowFormattedError("Open polygon found at %s", where.c_str());
        return false;
    }
    return true;
}

void ResetPolygonSearchState() { gPolygonSearch = PolygonSearchState{}; }

}  // namespace engine
