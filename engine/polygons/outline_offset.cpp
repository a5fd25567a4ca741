// The offset ("swell") of an outline with sharp joints: every edge is moved
// outward (or inward) by the distance and neighbouring shifted edges are
// intersected to give the new vertices. Straight edges move parallel, arcs
// keep their centre and change their radius; an arc whose radius would become
// zero or negative drops out and its neighbours are joined directly.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/geometry/line.h"
#include "engine/polygons/outline.h"

namespace engine {

namespace {

uint32_t AsWord(int32_t v) { return static_cast<uint32_t>(v); }

// The refit limit: an emitted arc whose ends lie at distances from the centre
// that differ by more than this gets a new centre.
constexpr int64_t kRefitTolerance = 500;

struct OffsetEdge {
    Point start;  // unshifted absolute ends
    Point end;
    bool isArc = false;
    bool degenerate = false;  // a straight edge of zero length has no line
    LineEquation line;        // straight: normalised, shifted by Shift
    Circle circle;            // arc: centre and radius, the radius shifted by Shift
    uint32_t flags = 0;

    static OffsetEdge FromEdge(const Outline& outline, uint32_t index) {
        OffsetEdge e;
        OutlineEdge edge;
        outline.EdgeAt(edge, index);
        e.start = edge.Start();
        e.end = edge.End();
        e.flags = edge.flags;
        if (edge.IsArc()) {
            e.isArc = true;
            e.circle = Circle{edge.arc.centre, edge.arc.radius};
        } else if (e.start == e.end) {
            e.degenerate = true;
        } else {
            e.line = LineEquation(Segment{e.start.x, e.start.y, e.end.x, e.end.y});
            e.line.Normalize();
        }
        return e;
    }

    // Moves the edge by d to the left of its direction. Fails for an arc whose
    // radius would leave 1 .. 1,000,000,000, and for a zero-length edge.
    bool Shift(int64_t d) {
        if (degenerate) return false;
        if (!isArc) {
            line.ShiftLeft(double(int64_t(end.x) - start.x), double(int64_t(end.y) - start.y),
                           double(d));
            return true;
        }
        int64_t r = int64_t(circle.radius) + ((flags & kArcFlagCounterClockwise) ? -d : d);
        if (!IsLengthInRange(r)) return false;
        circle.radius = static_cast<int32_t>(r);
        return true;
    }
};

bool HasPoint(const Segment& pts) { return pts.x1 != kNoPoint; }

bool IsPointInRange(const Point& p) { return p.x != kNoPoint && p.IsInRange(); }

// The joint of two shifted edges; (kNoPoint, kNoPoint) when there is none.
Point IntersectOffsetEdges(const OffsetEdge& prev, const OffsetEdge& cur) {
    const Point none{kNoPoint, kNoPoint};
    Segment pts{kNoPoint, kNoPoint, kNoPoint, kNoPoint};
    bool takeSecond = false;
    if (!prev.isArc && !cur.isArc) {
        Point p = prev.line.Intersect(cur.line);
        return IsPointInRange(p) ? p : none;
    }
    if (!prev.isArc) {
        pts = IntersectLineCircle(cur.circle, prev.line);
        if (!HasPoint(pts)) return none;
        LineEquation perp =
            LineEquation::PerpendicularThrough(prev.start, prev.end, cur.circle.centre);
        takeSecond = perp.SameSide(pts.End(), prev.end) != 0;
    } else if (!cur.isArc) {
        pts = IntersectLineCircle(prev.circle, cur.line);
        if (!HasPoint(pts)) return none;
        LineEquation perp =
            LineEquation::PerpendicularThrough(cur.start, cur.end, prev.circle.centre);
        takeSecond = perp.SameSide(pts.End(), prev.end) != 0;
    } else if (prev.circle.centre != cur.circle.centre) {
        pts = IntersectCircles(prev.circle, cur.circle);
        if (!HasPoint(pts)) return none;
        Segment centres{prev.circle.centre.x, prev.circle.centre.y, cur.circle.centre.x,
                        cur.circle.centre.y};
        takeSecond = centres.SameSide(pts.End(), prev.end);
    } else {
        if (prev.end == prev.circle.centre) return none;
        LineEquation radial(
            Segment{prev.circle.centre.x, prev.circle.centre.y, prev.end.x, prev.end.y});
        pts = IntersectLineCircle(prev.circle, radial);
        if (!HasPoint(pts)) return none;
        takeSecond = SameQuadrantAround(prev.circle.centre, pts.End(), prev.end);
    }
    Point p = takeSecond ? pts.End() : pts.Start();
    return IsPointInRange(p) ? p : none;
}

// Collects the words of the offset ring.
struct OffsetEmitter {
    std::vector<uint32_t> words;
    uint32_t vertices = 0;

    void Straight(const Point& p) {
        words.push_back(AsWord(p.x));
        words.push_back(AsWord(p.y));
        ++vertices;
    }

    // The unshifted edge from a to b. An arc is put into relative clockwise
    // form, given a new centre when its ends lie at clearly different distances
    // from the old one, and split again at the quadrant boundaries; each piece
    // is written with its start point, in the ring's direction. The end is the
    // next edge's start and is not written.
    void Emit(const OffsetEdge& edge, const Point& a, const Point& b) {
        if (!edge.isArc) {
            Straight(a);
            return;
        }
        bool ccw = (edge.flags & kArcFlagCounterClockwise) != 0;
        ArcRecord arc;
        arc.centre = edge.circle.centre;
        arc.start = a - arc.centre;
        arc.end = b - arc.centre;
        if (ccw) std::swap(arc.start, arc.end);
        arc.ComputeRadius();
        if (std::llabs(int64_t(arc.radius) - arc.end.Length()) > kRefitTolerance) arc.Recentre();
        if (!IsLengthInRange(arc.radius)) {
            Straight(a);
            return;
        }
        arc.ComputeQuadrantMask();
        QuadrantPath path = arc.QuadrantPoints();
        int count = path.count;
        if (count < 2) {
            Straight(a);
            return;
        }
        if (ccw) std::reverse(path.points.begin(), path.points.begin() + count);
        for (int k = 0; k < count; ++k)
            if (!(path.points[k] + arc.centre).IsInRange()) {
                Straight(a);
                return;
            }
        int pieces = count - 1;
        for (int k = 0; k < pieces; ++k) {
            uint32_t f = kArcFlagArc | (ccw ? kArcFlagCounterClockwise : 0);
            if (pieces > 1) f |= kArcFlagPiece | (k == pieces - 1 ? kArcFlagLastPiece : 0);
            Point p = path.points[k] + arc.centre;
            words.push_back(kArcVertexMarker);
            words.push_back(AsWord(arc.centre.x));
            words.push_back(AsWord(arc.centre.y));
            words.push_back(AsWord(arc.radius));
            words.push_back(f);
            Straight(p);
        }
    }
};

}  // namespace

bool Outline::Offset(int32_t distance) {
    if (words_.empty()) return false;
    {
        // An outline whose vertices all share one x has no sense to offset by.
        bool hasWidth = false;
        int32_t x0 = PointAt(0).x;
        uint32_t i = 0;
        do {
            if (PointAt(i).x != x0) hasWidth = true;
            i = NextIndex(i);
        } while (i != 0 && !hasWidth);
        if (!hasWidth) return false;
    }
    int64_t d = IsClockwise() ? int64_t(distance) : -int64_t(distance);

    const uint32_t n = vertexCount_;
    std::vector<OffsetEdge> edges;
    edges.reserve(n);
    {
        uint32_t i = 0;
        for (uint32_t k = 0; k < n; ++k) {
            edges.push_back(OffsetEdge::FromEdge(*this, i));
            i = NextIndex(i);
        }
    }
    std::vector<OffsetEdge> shifted = edges;
    std::vector<bool> ok(n);
    for (uint32_t k = 0; k < n; ++k) ok[k] = shifted[k].Shift(d);

    OffsetEmitter out;
    uint32_t startEdge = 0;
    while (startEdge < n && !ok[startEdge]) ++startEdge;
    if (startEdge < n) {
        // Walk the ring from the first edge that shifts. An edge is emitted
        // only once both of its ends are joints; the walk ends when the first
        // edge that got a joint comes round again (at most two rounds).
        uint32_t prev = startEdge;
        uint32_t pending = startEdge;
        Point pendingStart = edges[startEdge].start;
        bool pendingFromJoint = false;
        int64_t firstJointEdge = -1;
        for (uint32_t step = 1; step <= 2 * n + 1; ++step) {
            uint32_t k = (startEdge + step) % n;
            if (!ok[k]) continue;
            Point joint = IntersectOffsetEdges(shifted[prev], shifted[k]);
            if (joint.x == kNoPoint) continue;
            prev = k;
            if (pendingFromJoint) out.Emit(edges[pending], pendingStart, joint);
            if (int64_t(k) == firstJointEdge) break;
            if (firstJointEdge < 0) firstJointEdge = k;
            pending = k;
            pendingStart = joint;
            pendingFromJoint = true;
        }
    }
    AdoptWords(std::move(out.words), out.vertices);
    RemoveRepeatedVertices();
    if (vertexCount_ < 2) return false;
    UpdateBounds();
    return true;
}

}  // namespace engine
