// Edges of an outline, the builder that assembles vertex arrays, and the
// transform that rebuilds an outline with its arcs split again.
#include <algorithm>

#include "engine/geometry/transform.h"
#include "engine/job/element_register.h"
#include "engine/polygons/outline.h"

namespace engine {

namespace {

int32_t AsCoord(uint32_t w) { return static_cast<int32_t>(w); }
uint32_t AsWord(int32_t v) { return static_cast<uint32_t>(v); }

// Only the initial reserve, enough for 100 straight or 28 arc vertices; the vector still grows
// beyond it.
constexpr uint32_t kBuilderGrowWords = 200;

}  // namespace

// ---- Edges ---------------------------------------------------------------------------

Point OutlineEdge::Start() const { return IsArc() ? arc.start + arc.centre : arc.start; }
// Arc ends are relative to the centre, so it is added back: centre (10,10) with end (5,0) gives
// (15,10).
Point OutlineEdge::End() const { return IsArc() ? arc.end + arc.centre : arc.end; }

OutlineEdge& Outline::EdgeAt(OutlineEdge& out, uint32_t index) const {
    // Callers may reuse one edge object; without the reset a straight edge would keep the flags of
    // an earlier arc and IsArc would be true.
    out = OutlineEdge{};
    Point a = PointAt(index);
    Point b = PointAt(NextIndex(index));
    if (!IsArcVertex(index)) {
        out.arc.start = a;
        out.arc.end = b;
        return out;
    }
    out.arc.centre = {AsCoord(words_[index + 1]), AsCoord(words_[index + 2])};
    out.arc.radius = AsCoord(words_[index + 3]);
    out.arc.start = a - out.arc.centre;
    out.arc.end = b - out.arc.centre;
    out.arc.quadrantMask = 0;
    out.flags = words_[index + 4];
    return out;
}

OutlineEdge& Outline::NextEdge(OutlineEdge& out, uint32_t& index) const {
    EdgeAt(out, index);
    // Becomes 0 after the ring's last edge, which callers use as their end test.
    index = NextIndex(index);
    return out;
}

// Merging only looks forward from index, so a call that starts in the middle of a split arc yields
// just the rest of it. Only the member that matches kind is written, segment or arc.
bool Outline::NextEdgeAsElement(OutlineEdgeElement& out, uint32_t& index) const {
    OutlineEdge edge;
    NextEdge(edge, index);
    if (!edge.IsArc()) {
        out.kind = 1;
        out.segment = Segment{edge.arc.start.x, edge.arc.start.y, edge.arc.end.x, edge.arc.end.y};
        return false;
    }
    out.kind = 2;
    out.arc = edge.arc;
    out.arc.quadrantMask = 0;
    bool reversed = (edge.flags & kArcFlagCounterClockwise) != 0;
    if (edge.flags & kArcFlagPiece) {
        // Merge the pieces of one split arc: up to the piece with bit 3, and
        // never past a vertex that is not a further piece or the ring's end.
        uint32_t last = edge.flags;
        // last starts with the first piece's own flags, so an arc whose first piece is already the
        // final one reads nothing more. An index of 0 means the ring has wrapped.
        for (uint32_t guard = 0; !(last & kArcFlagLastPiece) && index != 0 && guard < vertexCount_;
             ++guard) {
            if (!IsArcVertex(index) || !(words_[index + 4] & kArcFlagPiece)) break;
            OutlineEdge piece;
            NextEdge(piece, index);
            // Only the end moves on; start, centre and radius stay those of the first piece.
            out.arc.end = piece.End() - out.arc.centre;
            last = piece.flags;
        }
        // Swapped only after merging, since the pieces arrive in ring order. Counter-clockwise
        // pieces (5,0) to (0,5) to (-5,0) merge to start (5,0), end (-5,0), and become the
        // clockwise arc from (-5,0) to (5,0).
        if (reversed) std::swap(out.arc.start, out.arc.end);
        out.arc.ComputeQuadrantMask();
        // The four pieces of a circle bring the end back to the start; a mask of 0 after merging
        // is read as the full circle.
        if (out.arc.quadrantMask == 0) out.arc.quadrantMask = kArcMaskFullCircle;
    } else if (reversed) {
        std::swap(out.arc.start, out.arc.end);
    }
    return reversed;
}

bool Outline::NextEdgeElement(ElementRegister& out, uint32_t& index) const {
    OutlineEdgeElement e;
    bool reversed = NextEdgeAsElement(e, index);
    out.kind = e.kind;
    if (e.kind == 1)
        out.segment = e.segment;
    else
        out.arc = e.arc;
    return reversed;
}

// ---- Builder ---------------------------------------------------------------------------------

OutlineBuilder::OutlineBuilder() { words_.reserve(kBuilderGrowWords); }

// Writes the old pending point, not p, which reaches the array only with the next call.
void OutlineBuilder::AddVertex(const Point& p) {
    words_.push_back(AsWord(pending.x));
    words_.push_back(AsWord(pending.y));
    ++vertexCount_;
    pending = p;
}

void OutlineBuilder::AddArcVertex(const Point& centre, int32_t radius, uint32_t arcFlags,
                                  const Point& p) {
    words_.push_back(kArcVertexMarker);
    words_.push_back(AsWord(centre.x));
    words_.push_back(AsWord(centre.y));
    words_.push_back(AsWord(radius));
    words_.push_back(arcFlags);
    // Supplies the last two of the seven words and counts the vertex once. The arc edge therefore
    // runs from the old pending point to p.
    AddVertex(p);
}

void OutlineBuilder::AddArc(const ArcRecord& arc) {
    flags |= kOutlineHasArcs;
    const Point& c = arc.centre;
    if (arc.IsFullCircle()) {
        // Four pieces from the +x axis point clockwise: +x, -y, -x, +y. A point
        // already pending in the middle of a ring is written first.
        Point start = AxisPoint(0, arc.radius) + c;
        // Before any vertex is written, the seeded pending point is simply replaced by the
        // circle's start.
        if (vertexCount_ > 0)
            AddVertex(start);
        else
            pending = start;
        for (int q = 1; q <= 4; ++q) {
            uint32_t f = kArcFlagArc | kArcFlagPiece | (q == 4 ? kArcFlagLastPiece : 0);
            AddArcVertex(c, arc.radius, f, AxisPoint(q % 4, arc.radius) + c);
        }
        return;
    }
    QuadrantPath path = arc.QuadrantPoints();
    int count = std::max(path.count, 1);
    if (path.count == 0) path.points[0] = arc.start;
    // The path holds both ends, so three points mean two real pieces, while two points are a
    // single arc that needs no piece bit.
    uint32_t base = kArcFlagArc | (count > 2 ? kArcFlagPiece : 0);
    // The path runs clockwise. If it does not begin at the pending vertex, it is walked from its
    // other end and marked counter-clockwise.
    if (path.points[0] + c != pending) {
        base |= kArcFlagCounterClockwise;
        std::reverse(path.points.begin(), path.points.begin() + count);
    }
    for (int k = 0; k < count; ++k) {
        uint32_t f = base;
        if (k == count - 1 && (base & kArcFlagPiece)) f |= kArcFlagLastPiece;
        // When points[0] is the pending vertex, the first pass writes an arc vertex of no length,
        // which RemoveRepeatedVertices drops in Finish.
        AddArcVertex(c, arc.radius, f, path.points[k] + c);
    }
}

void OutlineBuilder::AddCircleFromStart(const ArcRecord& arc) {
    flags |= kOutlineHasArcs;
    const Point& c = arc.centre;
    const Point s = arc.start;
    if (s + c != pending) AddVertex(s + c);
    // The first axis point met going clockwise from the start (axis points in
    // clockwise order: +x, -y, -x, +y).
    int q = 0;
    if (s.y > 0)
        q = s.x < 0 ? 3 : 0;
    else if (s.y < 0)
        q = s.x > 0 ? 1 : 2;
    else
        q = s.x > 0 ? 1 : 3;
    constexpr uint32_t kPiece = kArcFlagArc | kArcFlagPiece;
    for (int k = 0; k < 4; ++k, q = (q + 1) % 4) {
        const Point axis = AxisPoint(q, arc.radius);
        // With radius 5, a start of (3,4) meets all four axis points and gives five pieces with
        // the closing one. A start of (5,0) is itself an axis point and is skipped here, giving
        // four.
        if (axis != s) AddArcVertex(c, arc.radius, kPiece, axis + c);
    }
    AddArcVertex(c, arc.radius, kPiece | kArcFlagLastPiece, s + c);
}

// The target's old words are replaced even when the result is false, and its box is then left
// stale. The pending point is never written; the builder's own flags and pending keep their
// values.
bool OutlineBuilder::Finish(Outline& target) {
    target.AdoptWords(std::move(words_), vertexCount_);
    words_ = {};
    vertexCount_ = 0;
    target.flags |= flags;
    target.RemoveRepeatedVertices();
    if (target.VertexCount() < 2) return false;
    target.UpdateBounds();
    return true;
}

// ---- Transform with rebuild ------------------------------------------------------------------

bool Outline::TransformRebuild() {
    if (words_.empty()) return false;
    OutlineBuilder builder;
    Point first = PointAt(0);
    gPointTransform(first);
    builder.pending = first;
    uint32_t index = 0;
    for (uint32_t guard = 0; guard < vertexCount_; ++guard) {
        OutlineEdgeElement e;
        // The reversed result is not needed: AddArc finds the direction from the pending vertex,
        // which also covers a transform that mirrors.
        NextEdgeAsElement(e, index);
        if (e.kind == 2) {
            // Transforms a copy, because the chord fallback below still needs the untransformed
            // arc.
            ArcRecord arc = e.arc;
            if (arc.Transform()) {
                builder.AddArc(arc);
            } else {
                // An arc that no longer fits becomes a chord to the far end.
                Segment ends = ArcEndpoints(e.arc);
                ends.Transform();
                builder.AddVertex(ends.Start() == builder.pending ? ends.End() : ends.Start());
            }
        } else {
            Segment s = e.segment;
            s.Transform();
            // Takes whichever end is not the pending vertex, so the order of the ends after the
            // transform does not matter.
            builder.AddVertex(builder.pending == s.Start() ? s.End() : s.Start());
        }
        if (index == 0) break;
    }
    FreeWords();
    return builder.Finish(*this);
}

}  // namespace engine
