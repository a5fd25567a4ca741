/*
 * Keeps polygons as closed vertex rings in a tree of nodes, and cleans, tests, offsets and walks
 * them. A ring is loaded with SetVertices, which also sets up wrap-around copies at both ends;
 * Normalize then removes superfluous vertices and derives box, orientation and convexity. Code
 * that changes vertices has to refresh those copies through CloseRing or Normalize before
 * neighbours are read. Offset builds a new ring on the side, repairing edges that turn over, and
 * restores the old ring if the new one fails. The walks start at gPolygonList or a given node and
 * follow firstChild and next.
 */
#include "engine/geometry/polygon_node.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/core/numeric.h"
#include "engine/geometry/clip.h"
#include "engine/geometry/line.h"
#include "engine/geometry/transform.h"

namespace engine {

// Head of the top-level list, which owns its nodes: ResetPolygonNodeState deletes them with their
// children.
PolygonNode* gPolygonList = nullptr;

// ---- The ring ----------------------------------------------------------------------

bool PolygonNode::SetVertices(const Point* points, uint32_t n) {
    // The four spare slots hold two copies before the ring and two after it. Assigning block frees
    // the previous one before the copy below, so points must not lie in this node's own ring.
    block = std::make_unique<Point[]>(static_cast<std::size_t>(n) + 4);
    vertices = block.get() + 2;
    vertexCount = n;
    std::copy(points, points + n, vertices);
    RecomputeBox();
    return CloseRing();
}

bool PolygonNode::CloseRing() {
    const int64_t n = vertexCount;
    if (n < 3 || vertices == nullptr) return false;
    // With n = 4, slots -2 and -1 repeat vertices 2 and 3, and slots 4 and 5 repeat 0 and 1. Loops
    // can then read neighbours across the closing edge without a modulo.
    vertices[-2] = vertices[n - 2];
    vertices[-1] = vertices[n - 1];
    vertices[n] = vertices[0];
    vertices[n + 1] = vertices[1];
    return true;
}

void PolygonNode::RecomputeBox() {
    box.SetEmpty();
    for (uint32_t i = 0; i < vertexCount; ++i) box.Include(vertices[i]);
}

bool PolygonNode::TurnAt(int64_t i) const {
    return IsClockwiseTurn(At(i) - At(i - 1), At(i + 1) - At(i));
}

namespace {

// Whether vertex c is dropped after the last kept vertex k (which mode 1 may
// move to the meeting point of the edge into k and the edge out of c).
bool IsDropped(int mode, Point& k, const Point& kPrevious, const Point& c, const Point& cNext) {
    // Mode 2 removes exact repeats and nothing else; the distance, collinearity and crossing tests
    // belong to the other modes.
    if (mode == 2) return c == k;
    const int64_t dx = std::llabs(int64_t{c.x} - k.x);
    const int64_t dy = std::llabs(int64_t{c.y} - k.y);
    // Measured on the larger axis difference: 300 units apart is dropped, 301 is kept.
    if (std::max(dx, dy) < 301) return true;
    // Zero covers a straight continuation, an edge doubling back on itself, and a c equal to its
    // successor.
    if (CrossProductSign(c - k, cNext - c) == 0) return true;
    // When the edges around k->c cross, k and c form a small loop. Moving k to the crossing and
    // dropping c cuts it off. If both edges share their outer end they cannot cross properly, so
    // the test is skipped.
    if (mode == 1 && !(kPrevious == cNext)) {
        const Segment into{kPrevious.x, kPrevious.y, k.x, k.y};
        const Segment out{c.x, c.y, cNext.x, cNext.y};
        Point meeting;
        if (SegmentsProperlyCross(into, out) && IntersectSegmentLines(meeting, into, out)) {
            k = meeting;
            return true;
        }
    }
    return false;
}

}  // namespace

// Compacts the ring in place. On false the vertices and vertexCount may already be changed, so a
// caller that needs the old ring must save it, as Offset does.
bool PolygonNode::Normalize(int mode) {
    if (!CloseRing()) return false;
    Point* v = vertices;
    const uint32_t n = vertexCount;
    const int firstMode = (mode == 1 && n <= 3) ? 0 : mode;
    // Index of the last kept vertex. It stays below i, so writing v[++last] never overwrites a
    // vertex that is still to be read.
    uint32_t last = 0;
    for (uint32_t i = 1; i < n; ++i) {
        const Point c = v[i];
        // Wraps to v[0] rather than the copy in v[n], because mode 1 may have moved v[0] during
        // this pass.
        const Point cNext = (i + 1 < n) ? v[i + 1] : v[0];
        const Point kPrevious = (last > 0) ? v[last - 1] : v[-1];
        if (!IsDropped(firstMode, v[last], kPrevious, c, cNext)) v[++last] = c;
    }
    vertexCount = last + 1;
    // The ring may be shorter now, so the copies must be rebuilt before the closing edge is
    // examined.
    if (!CloseRing()) return false;
    // Across the closing edge.
    for (;;) {
        const int64_t count = vertexCount;
        const int closingMode = (mode == 1 && count <= 3) ? 0 : mode;
        Point k = v[count - 1];
        if (!IsDropped(closingMode, k, v[count - 2], v[0], v[1])) break;
        // Drops the first vertex by putting the last one in its place: A B C D without A becomes D
        // B C, the same cyclic order. Each round removes one vertex, so the loop ends.
        v[0] = k;
        --vertexCount;
        if (!CloseRing()) return false;
    }
    // Must come before the orientation search, which compares against box.x2.
    RecomputeBox();
    // Orientation at the rightmost vertex whose successor lies elsewhere in x.
    int64_t rightmost = static_cast<int64_t>(vertexCount) - 1;
    // A vertex on the right edge of the box is extreme, so its turn shows which way the whole ring
    // runs. Requiring the successor to differ in x skips to the end of a vertical run, where the
    // turn is not straight.
    for (uint32_t i = 0; i < vertexCount; ++i) {
        if (v[i].x == box.x2 && v[i + 1].x != v[i].x) {
            rightmost = i;
            break;
        }
    }
    // 1 means clockwise.
    orientation = TurnAt(rightmost) ? 1 : 0;
    // Convex as long as no turn goes against the orientation; straight vertices are ignored.
    convex = 1;
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const int turn = CrossProductSign(At(i) - At(int64_t{i} - 1), At(int64_t{i} + 1) - At(i));
        if (turn != 0 && (turn < 0) != (orientation != 0)) {
            convex = 0;
            break;
        }
    }
    return true;
}

// Box and convexity do not depend on direction, so flipping the orientation and renewing the
// copies is enough.
void PolygonNode::Reverse() {
    orientation = orientation ? 0 : 1;
    std::reverse(vertices, vertices + vertexCount);
    CloseRing();
}

void PolygonNode::ApplyPointTransform() {
    for (uint32_t i = 0; i < vertexCount; ++i) gPointTransform(vertices[i]);
    // A transform can mirror the ring or bring vertices together, so box, orientation and
    // convexity are derived again.
    Normalize(0);
}

// ---- Containment ---------------------------------------------------------------------

int PolygonNode::ContainsPoint(int32_t x, int32_t y) const {
    // Returns 0 outside, 1 inside or on an edge, 2 on a vertex. It counts how often the ring
    // crosses a horizontal ray going right from the point; an odd count means inside.
    const int64_t n = vertexCount;
    if (n < 1 || vertices == nullptr) return 0;
    // Wraps indices of either sign, which the backward walk below relies on.
    auto vertex = [&](int64_t i) -> const Point& { return vertices[((i % n) + n) % n]; };
    int crossings = 0;
    for (int64_t i = 0; i < n; ++i) {
        const Point& v = vertex(i);
        const Point& w = vertex(i + 1);
        if (v.x == x && v.y == y) return 2;
        if (v.y == w.y) {
            // The start vertex was tested above, so just the end vertex remains to be told apart
            // from the edge's interior.
            if (y == v.y && x >= std::min(v.x, w.x) && x <= std::max(v.x, w.x))
                return (x == w.x) ? 2 : 1;
            continue;
        }
        // An edge ending at the ray's height is skipped here, since that vertex is handled as the
        // start of a following edge and would otherwise count twice.
        if (y < std::min(v.y, w.y) || y > std::max(v.y, w.y) || y == w.y || x > std::max(v.x, w.x))
            continue;
        if (y == v.y) {
            if (v.x <= x) continue;
            // The ray passes through v. Walk back over vertices at the same height to find the
            // side the ring came from; it counts as a crossing if the ring leaves to the other
            // side, while a peak touching the ray adds nothing.
            int64_t j = i;
            do {
                --j;
            } while (vertex(j).y == y && (((j % n) + n) % n) != i);
            if ((((j % n) + n) % n) == i) return 0;
            if ((vertex(j).y > y) == (w.y > y)) continue;
            ++crossings;
            continue;
        }
        const double dx = static_cast<double>(w.x) - v.x;
        const double dy = static_cast<double>(w.y) - v.y;
        // Rounded to whole units, so a point within rounding of the edge counts as on it. For the
        // edge (0, 0) to (10, 4) at y = 1 the crossing 2.5 becomes 2: x = 2 is on the edge, x = 1
        // counts a crossing, x = 3 none.
        const double crossing = v.x + std::nearbyint(dx * (static_cast<double>(y) - v.y) / dy);
        if (crossing == x) return 1;
        if (crossing > x) ++crossings;
    }
    return crossings & 1;
}

// Returns 0 when this ring is not inside outer, 1 when it is, and 2 when each vertex falls on a
// vertex of outer and the counts agree.
int PolygonNode::InPolygon(const PolygonNode& outer, bool flag) const {
    if (this == &outer || !box.IsInside(outer.box)) return 0;
    // Shortcut: if the corners of this ring's box all give 1, its vertices are not examined. With
    // flag set it is used just for a convex outer, where the corners enclose nothing outside.
    if (outer.convex || !flag) {
        Point corners[4];
        const int count = RectToPath(corners, box);
        bool allInside = count > 0;
        for (int i = 0; i < count && allInside; ++i) {
            if (outer.ContainsPoint(corners[i].x, corners[i].y) != 1) allInside = false;
        }
        if (allInside) return 1;
    }
    if (vertexCount == 0) return (vertexCount == outer.vertexCount) ? 2 : 1;
    bool someInside = false;
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const int r = outer.ContainsPoint(vertices[i].x, vertices[i].y);
        if (r == 0) return 0;
        if (r == 1) someInside = true;
    }
    if (someInside) return 1;
    // Reached when the vertices all coincide with vertices of outer. Equal counts give 2; a
    // triangle on three corners of a square gives 1.
    return (vertexCount == outer.vertexCount) ? 2 : 1;
}

// ---- Offset ----------------------------------------------------------------------------

namespace {

// The two limits add up to 180 degrees, being the same corner measured from either side. Edges
// less than 88 degrees apart are clipped, so a right angle, with a half angle of 45 or 135, keeps
// its single point.
constexpr double kClipOutsideHalfAngle = 2.373647782712288;  // 136 degrees
constexpr double kClipInsideHalfAngle = 0.767944870877505;   // 44 degrees

// The new points of one vertex, in the order of the output ring (the side of
// the vertex's successor first).
struct CornerPoints {
    // 0 tells OffsetRing to delete the vertex, 1 is a plain miter point, 2 a clipped one. p[0]
    // borders the edge to the successor, p[count - 1] the edge from the predecessor.
    int count = 0;
    Point p[2];
};

struct OffsetParameters {
    // Positive moves the edges to the right of their direction, negative to the left.
    double signedDistance;  // d' of the sign rule
    int32_t distance;       // |d|
    bool clockwise;         // the input ring's orientation
    bool inwards;  // the ring moves to the inside of its turns (d' > 0 on a clockwise ring)
};

// False when a point would leave the coordinate range.
bool PointFromDoubles(double x, double y, Point& out) {
    // Written as a negated <= so that a NaN is rejected too.
    if (!(std::fabs(x) <= kCoordinateLimit) || !(std::fabs(y) <= kCoordinateLimit)) return false;
    out = Point{RoundToInt32(x), RoundToInt32(y)};
    return true;
}

bool OffsetCornerPoints(const Point& v, const Point& previous, const Point& next,
                        const OffsetParameters& o, CornerPoints& out) {
    out.count = 0;
    const double a1 = v.AngleTo(next);
    const double a0 = v.AngleTo(previous);
    // A jump of a full turn in a1 - a0 shifts half by pi. That flips the sign of s and the
    // direction b together, so the resulting point is unchanged.
    const double half = (a1 - a0) / 2;
    const double s = std::sin(half);
    // The edges nearly coincide and the miter would be over 100 times the distance long. Leaving
    // count at 0 is not a failure; the caller deletes the vertex.
    if (std::fabs(s) < 0.01) return true;
    // Distance along the bisector to where the two offset edges meet. At a right angle with
    // distance 10 it is about 14.14, giving 10 on each axis.
    const double m = o.signedDistance / s;
    const bool clipped = (m >= 0 && std::fabs(half) > kClipOutsideHalfAngle) ||
                         (m < 0 && std::fabs(half) < kClipInsideHalfAngle);
    const double b = a1 - half;
    if (!clipped) {
        out.count = 1;
        return PointFromDoubles(v.x + m * std::cos(b), v.y + m * std::sin(b), out.p[0]);
    }
    const double x = m >= 0 ? o.distance : -static_cast<double>(o.distance);
    // Half the width of the cut, where the offset edges reach the line |d| from the vertex. With
    // half at 30 degrees and a signed distance of -100, x is -100 and h is -58, so the points
    // before rotation are (-100, 58) and (-100, -58).
    const double h = std::nearbyint((1 - std::fabs(s)) * o.signedDistance / std::cos(half));
    const double cb = std::cos(b);
    const double sb = std::sin(b);
    // Two corners of the miter, which crosses the bisector at right angles
    // |d| from the vertex: (x, -h) and (x, h) rotated by b, rounded, offset.
    for (int k = 0; k < 2; ++k) {
        const double y = k == 0 ? -h : h;
        const double rx = std::nearbyint(x * cb - y * sb);
        const double ry = std::nearbyint(x * sb + y * cb);
        if (!PointFromDoubles(v.x + rx, v.y + ry, out.p[k])) return false;
    }
    out.count = 2;
    return true;
}

double EdgeLength(const Point& a, const Point& b) {
    return Hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
}

Segment SegmentOf(const Point& a, const Point& b) { return Segment{a.x, a.y, b.x, b.y}; }

// Repairs the ring where the offset of edge p->c turned over: deletes p or c,
// possibly moving the other one. When the edges beside p->c leave it on
// different sides, the vertex deleted is c when its turn works against the
// offset (a reflex turn when the ring moves outwards, a convex one when it
// moves inwards), else p.
void RepairCollision(std::vector<Point>& ring, std::size_t pi, std::size_t ci, bool clockwise,
                     bool inwards) {
    const std::size_t n = ring.size();
    // q, p, c and s are consecutive vertices; the edge under repair is p->c.
    const Point q = ring[(pi + n - 1) % n];
    const Point p = ring[pi];
    const Point c = ring[ci];
    const Point s = ring[(ci + 1) % n];
    const int sideQ = PointSideOfLine(q, p, c);
    const int sideS = PointSideOfLine(s, p, c);
    const Segment qp = SegmentOf(q, p);
    const Segment cs = SegmentOf(c, s);
    // Decided in exact integers, because the intersection below works in doubles.
    const bool parallel = CrossProductSign(p - q, s - c) == 0;
    Point meeting = LineEquation(qp).Intersect(LineEquation(cs));
    const bool meet = !parallel && meeting.x != kNoPoint;
    // Each branch erases exactly one vertex, which lets OffsetRing's restarts end. A surviving
    // vertex has to be written first, since erasing index 0 shifts the index of its predecessor at
    // the end.
    auto erase = [&](std::size_t i) { ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i)); };

    if (sideQ * sideS < 0) {
        const bool cReflex = IsClockwiseTurn(c - p, s - c) != clockwise;
        const bool cTurnsAgainst = cReflex != inwards;
        if (cTurnsAgainst) {
            // p takes over the crossing when it falls within c->s, so both neighbouring edges keep
            // their lines; otherwise p stays and joins s directly.
            if (meet && PointInSegmentRange(meeting, cs)) ring[pi] = meeting;
            erase(ci);
        } else {
            if (meet && PointInSegmentRange(meeting, qp)) ring[ci] = meeting;
            erase(pi);
        }
        return;
    }
    const double l1 = EdgeLength(c, s);
    const double l2 = EdgeLength(q, p);
    // A neighbour at most a sixteenth as long as the other is treated as negligible and loses its
    // vertex, such as 10 against 160.
    if (16 * l1 <= l2) {
        erase(ci);
    } else if (16 * l2 <= l1) {
        erase(pi);
    } else if (meet && sideQ != 0 && PointSideOfLine(meeting, p, c) == -sideQ) {
        // The neighbouring edges, extended past p and c, meet beyond the edge, so it collapses
        // into their corner. With q (0, 0), p (0, 8), c (2, 10) and s (10, 10), p becomes (0, 10).
        ring[pi] = meeting;
        erase(ci);
    } else if (parallel && l1 <= 2 * l2 && l2 <= 2 * l1) {
        // Parallel neighbours of similar length have no corner to extend to, so the edge shrinks
        // to its middle.
        ring[pi] = MidpointOf(p, c);
        erase(ci);
    } else {
        erase(l1 <= l2 ? ci : pi);
    }
}

// The offset ring in output order; false when the ring collapses below three
// vertices or a point leaves the coordinate range.
bool OffsetRing(std::vector<Point> ring, const OffsetParameters& o, std::vector<Point>& out) {
    // Works on its own copy of the ring. Deleting or moving a vertex changes its neighbours'
    // corners, so each such step restarts the pass; each restart also shortens the ring by one.
    std::vector<CornerPoints> corners;
    for (;;) {
        const std::size_t n = ring.size();
        if (n < 3) return false;
        bool restart = false;
        for (std::size_t i = 0; i < n && !restart; ++i) {
            // A repeated vertex has no edge direction, so it must go before the angles are taken.
            if (ring[i] == ring[(i + n - 1) % n]) {
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                restart = true;
            }
        }
        if (restart) continue;
        corners.assign(n, CornerPoints{});
        for (std::size_t i = 0; i < n && !restart; ++i) {
            if (!OffsetCornerPoints(ring[i], ring[(i + n - 1) % n], ring[(i + 1) % n], o,
                                    corners[i]))
                return false;
            if (corners[i].count == 0) {
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                restart = true;
            }
        }
        if (restart) continue;
        // The segments from each vertex to its new point next to the edge
        // p->c cross when the offset turned that edge over.
        for (std::size_t ci = 0; ci < n && !restart; ++ci) {
            const std::size_t pi = (ci + n - 1) % n;
            // The new points on either side of the edge p->c: the predecessor side of c and the
            // successor side of p.
            const Point cNew = corners[ci].p[corners[ci].count - 1];
            const Point pNew = corners[pi].p[0];
            if (SegmentsProperlyCross(SegmentOf(ring[ci], cNew), SegmentOf(ring[pi], pNew))) {
                RepairCollision(ring, pi, ci, o.clockwise, o.inwards);
                restart = true;
            }
        }
        if (restart) continue;
        out.clear();
        // Emitted from the last vertex on, each emission placed before the
        // previous one: the new ring runs the other way round.
        for (std::size_t k = 0; k < n; ++k) {
            // For n = 4 the corners are taken in the order 2, 1, 0, 3. Starting from 2n keeps the
            // unsigned index from going below zero.
            const CornerPoints& c = corners[(2 * n - 2 - k) % n];
            for (int j = 0; j < c.count; ++j) out.push_back(c.p[j]);
        }
        return true;
    }
}

}  // namespace

bool PolygonNode::Offset(int32_t distance) {
    if (vertexCount < 3 || vertices == nullptr) return false;
    OffsetParameters o;
    // Makes the direction independent of how the ring runs: a positive distance moves a ring with
    // boundary 1 inwards and one with boundary 0 outwards.
    o.signedDistance =
        (boundary == orientation) ? static_cast<double>(distance) : -static_cast<double>(distance);
    o.distance = AbsInt32(distance);
    o.clockwise = orientation != 0;
    o.inwards = (o.signedDistance > 0) == o.clockwise;
    std::vector<Point> result;
    if (!OffsetRing(std::vector<Point>(vertices, vertices + vertexCount), o, result)) return false;

    // Moving the block out keeps the old vertices alive at the same address while SetVertices
    // installs the new ones, so the pointer saved below stays valid for the rollback.
    std::unique_ptr<Point[]> oldBlock = std::move(block);
    Point* const oldVertices = vertices;
    const uint32_t oldCount = vertexCount;
    const Segment oldBox = box;
    const uint8_t oldOrientation = orientation;
    const uint8_t oldConvex = convex;
    if (SetVertices(result.data(), static_cast<uint32_t>(result.size())) && Normalize(0))
        return true;
    // The old block still contains its wrap-around copies, so restoring the fields is enough.
    block = std::move(oldBlock);
    vertices = oldVertices;
    vertexCount = oldCount;
    box = oldBox;
    orientation = oldOrientation;
    convex = oldConvex;
    return false;
}

// ---- Walks -------------------------------------------------------------------------------

void ApplyToNodeTree(PolygonNode* node, const PolygonNodeFn& fn) {
    for (PolygonNode* child = node->firstChild; child != nullptr;) {
        PolygonNode* following = child->next;
        ApplyToNodeTree(child, fn);
        child = following;
    }
    // Runs after the children, and next was read by the caller's loop beforehand, so fn may delete
    // the node.
    fn(node);
}

void ForEachPolygon(const PolygonNodeFn& fn) {
    for (PolygonNode* node = gPolygonList; node != nullptr;) {
        PolygonNode* following = node->next;
        ApplyToNodeTree(node, fn);
        node = following;
    }
}

// The node comes before its direct children and its firstChild is read afterwards, so fn must not
// delete the node itself. Deeper levels are not visited.
void ApplyToNodeAndHoles(PolygonNode* node, const PolygonNodeFn& fn) {
    fn(node);
    for (PolygonNode* child = node->firstChild; child != nullptr;) {
        PolygonNode* following = child->next;
        fn(child);
        child = following;
    }
}

namespace {

// Calls fn on alternate levels: the nodes of list, then those inside their holes, with the holes
// themselves passed over. fn must keep the node alive, as its children are read afterwards.
void VisitBoundaries(PolygonNode* list, const PolygonNodeFn& fn) {
    for (PolygonNode* node = list; node != nullptr;) {
        PolygonNode* following = node->next;
        fn(node);
        for (PolygonNode* hole = node->firstChild; hole != nullptr; hole = hole->next) {
            VisitBoundaries(hole->firstChild, fn);
        }
        node = following;
    }
}

}  // namespace

void ForEachPolygonDeep(const PolygonNodeFn& fn) { VisitBoundaries(gPolygonList, fn); }

// fn may change vertices through the reference, but the wrap-around copies are not visited and
// stay old until CloseRing or Normalize runs.
void ForEachVertex(PolygonNode* node, const std::function<void(Point& vertex)>& fn,
                   bool backwards) {
    const uint32_t n = node->vertexCount;
    for (uint32_t k = 0; k < n; ++k) fn(node->vertices[backwards ? n - 1 - k : k]);
}

// Each segment must have its ends strictly on opposite sides of the other. Touching or collinear
// ends give a zero product and so false.
bool SegmentsProperlyCross(const Segment& a, const Segment& b) {
    const int a1 = PointSideOfLine(a.Start(), b.Start(), b.End());
    const int a2 = PointSideOfLine(a.End(), b.Start(), b.End());
    const int b1 = PointSideOfLine(b.Start(), a.Start(), a.End());
    const int b2 = PointSideOfLine(b.End(), a.Start(), a.End());
    return a1 * a2 < 0 && b1 * b2 < 0;
}

// Tests one axis, so p must already be known to lie on the segment's line: (5, 99) passes for (0,
// 0) to (10, 0).
bool PointInSegmentRange(const Point& p, const Segment& s) {
    if (s.x1 == s.x2) return p.y >= std::min(s.y1, s.y2) && p.y <= std::max(s.y1, s.y2);
    return p.x >= std::min(s.x1, s.x2) && p.x <= std::max(s.x1, s.x2);
}

// Recurses into children but loops over siblings, so stack depth follows nesting and not list
// length.
void FreePolygonList(PolygonNode* list) {
    while (list != nullptr) {
        PolygonNode* following = list->next;
        FreePolygonList(list->firstChild);
        delete list;
        list = following;
    }
}

void ResetPolygonNodeState() {
    FreePolygonList(gPolygonList);
    // Clearing the head leaves no pointer to deleted nodes and makes a second call harmless.
    gPolygonList = nullptr;
}

}  // namespace engine
