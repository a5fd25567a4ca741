// Outline: a closed polygon ring held as 32-bit words, in the same layout the
// job file uses.
//
//   straight vertex  2 words  x, y
//   arc vertex       7 words  kArcVertexMarker, centre x, centre y, radius, arc flags, x, y
//
// A vertex's point is always its last two words (offset 0 for a straight
// vertex, 5 for an arc one). Each vertex's edge goes to the following vertex,
// and the final vertex's edge back to the first; the start point is not
// stored twice. From an arc vertex the edge follows the circle about its
// centre. Arcs are cut at their circle's quadrant points, so the box of the
// vertex points is already the outline's exact box.
//
// Arc flags (kArcFlag...): 0x01 always; 0x02 counter-clockwise towards the
// next vertex; 0x04 one piece of an arc cut into several; 0x08 (with 0x04)
// the final such piece.
//
// Outlines carry no fixed orientation; the offset finds the sense itself.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/geometry/arc.h"
#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"

namespace engine {

struct ElementRegister;

inline constexpr uint32_t kArcVertexMarker = 0x7FFFFFFF;
inline constexpr uint32_t kStraightVertexWords = 2;
inline constexpr uint32_t kArcVertexWords = 7;

// Arc flag bits of an arc vertex (word 4 of its 7 words).
inline constexpr uint32_t kArcFlagArc = 0x01;
inline constexpr uint32_t kArcFlagCounterClockwise = 0x02;
inline constexpr uint32_t kArcFlagPiece = 0x04;
inline constexpr uint32_t kArcFlagLastPiece = 0x08;

// Per-outline flags: kOutlineHasArcs when any vertex is an arc, and in
// kOutlinePassMask the traces-to-polygons pass that produced it.
inline constexpr uint32_t kOutlineHasArcs = 0x01;
inline constexpr uint32_t kOutlinePassMask = 0x30000;

// One edge of an outline. Straight edge: arc.start and arc.end hold the
// absolute end points, the rest is zero and flags is 0. Arc edge: start and end
// relative to the centre in ring order (not yet in clockwise form), the centre,
// the radius, a quadrant mask of 0, and the vertex's arc flags.
struct OutlineEdge {
    ArcRecord arc;
    uint32_t flags = 0;

    bool IsArc() const { return (flags & kArcFlagArc) != 0; }
    Point Start() const;  // absolute
    Point End() const;    // absolute
};

// One edge read as an element: kind 1 (trace, segment from this vertex to the
// next) or kind 2 (arc, in clockwise form; split pieces merged).
struct OutlineEdgeElement {
    uint8_t kind = 1;
    Segment segment;
    ArcRecord arc;
};

class Outline {
  public:
    Outline* next = nullptr;  // next outline of the same polygon
    uint32_t flags = 0;
    Segment box;  // box of the vertex points (low corner, high corner)

    Outline() = default;
    // next null; same flags, box and counts; an own copy of the words.
    Outline(const Outline& other);
    // Copies flags, box and words; next is kept.
    Outline& operator=(const Outline& other);
    ~Outline() = default;

    // ---- Storage ----
    uint32_t WordCount() const { return static_cast<uint32_t>(words_.size()); }
    uint32_t VertexCount() const { return vertexCount_; }
    const uint32_t* Words() const { return words_.data(); }
    uint32_t Word(uint32_t index) const { return words_[index]; }
    // An own copy of the words; the counts are set. The words are taken as they
    // stand: words from a file pass ValidateWords first.
    void SetWords(const uint32_t* words, uint32_t wordCount, uint32_t vertexCount);
    // Frees the array (the record stays, with no vertices).
    void FreeWords();

    // Checks words read back from a file before anything walks them: the
    // 2/7-word walk ends exactly at the word count, the vertex count matches
    // and is at least 2, no coordinate is 0x7FFFFFFF or beyond +-1,000,000,000,
    // every arc vertex has flag bit 0, no flag bit above 3, bit 3 only with
    // bit 2, and a radius of 1 .. 1,000,000,000.
    static bool ValidateWords(const uint32_t* words, uint32_t wordCount, uint32_t vertexCount);
    bool IsWellFormed() const { return ValidateWords(Words(), WordCount(), vertexCount_); }

    // ---- Access and iteration (word indexes; the index after the last vertex is 0) ----
    bool IsArcVertex(uint32_t index) const { return words_[index] == kArcVertexMarker; }
    uint32_t NextIndex(uint32_t index) const;
    // Index of the vertex before the one at index (the last vertex for index 0).
    uint32_t PreviousIndex(uint32_t index) const;
    // The vertex's point.
    Point PointAt(uint32_t index) const;
    void SetPointAt(uint32_t index, const Point& p);
    Point& GetPoint(Point& out, uint32_t index) const { return out = PointAt(index); }
    // Chord from this vertex's point to the next vertex's point.
    Segment& SegmentAt(Segment& out, uint32_t index) const;
    OutlineEdge& EdgeAt(OutlineEdge& out, uint32_t index) const;
    OutlineEdge& NextEdge(OutlineEdge& out, uint32_t& index) const;
    Point NextPoint(uint32_t& index) const;
    Point NextVertex(uint32_t& index) const { return NextPoint(index); }
    // The next edge as a trace or an arc; the result is the reversed flag (the
    // edge runs counter-clockwise). Pieces of a split arc are merged: edges are
    // read until the piece with bit 3, the next vertex is not a further piece,
    // or the ring ends. The index ends after the last edge read.
    bool NextEdgeAsElement(OutlineEdgeElement& out, uint32_t& index) const;
    // The same into a register's kind, segment and arc (other fields untouched).
    bool NextEdgeElement(ElementRegister& out, uint32_t& index) const;

    // ---- Geometry ----
    // Adds the offset to the box, every vertex point and every arc centre.
    void Translate(const Point& offset);
    void ApplyTranslation();  // Translate(gTranslation)
    // gPointTransform on every point and centre; box, flags, senses and radius
    // words unchanged (the painter maps points to pixels and keeps the radius
    // in world units).
    void ApplyPointTransform();
    // gPointTransform (a scaling) on every point and centre, each arc radius
    // word scaled as far as its vertex's distance from its centre changed,
    // then the box recomputed.
    void ApplyScalingTransform();
    // gPointTransform on every point and centre, flag bit 1 toggled on every arc
    // vertex, box transformed and normalised.
    void ApplyMirrorTransform();
    // gPointTransform with arcs kept as arcs and split again; false when fewer
    // than 2 vertices remain.
    bool TransformRebuild();
    // Drops the earlier of two equal consecutive vertices (ring order, last to
    // first included) and recounts; the box is not updated.
    void RemoveRepeatedVertices();
    void TransformAndClean();
    void UpdateBounds();

    bool Equals(const Outline& other) const;
    // Smallest distance from the point to a vertex (Distance, or with manhattan
    // ManhattanDistance), from a start of 0xFFFFFFFF.
    uint32_t VertexDistance(const Point& p, bool manhattan) const;
    // The vertex with the smallest Distance; the first of equals.
    Point& ClosestVertex(Point& out, int32_t x, int32_t y) const;
    // No p: the first vertex. Else the vertex after the first vertex equal to p,
    // or, when no vertex equals p, the closest vertex to p.
    Point& VertexAfter(Point& out, const Point* p) const;
    // Even-odd crossing test along the horizontal line to the right of p.
    bool Contains(const Point& p) const;
    // This box lies in the other's box and every vertex point is inside it.
    bool LiesInside(const Outline& other) const;
    bool IsClockwise() const;
    // Offset outward by a positive distance, inward by a negative one (sharp
    // joints); false when fewer than 2 vertices remain, and for an outline of
    // zero width (which has no sense), left unchanged.
    bool Offset(int32_t distance);

  private:
    friend class OutlineBuilder;
    void AdoptWords(std::vector<uint32_t>&& words, uint32_t vertexCount);

    std::vector<uint32_t> words_;
    uint32_t vertexCount_ = 0;
};

// Builds an outline's words. Each vertex is held back as pending until its
// successor arrives, and Finish drops the last pending one, so a ring whose
// final point repeats its first closes cleanly. Seed pending with the first
// point before adding edges.
class OutlineBuilder {
  public:
    Point pending;
    uint32_t flags = 0;

    OutlineBuilder();
    explicit OutlineBuilder(const Point& first) : OutlineBuilder() { pending = first; }

    uint32_t VertexCount() const { return vertexCount_; }
    uint32_t WordCount() const { return static_cast<uint32_t>(words_.size()); }

    // Writes the pending vertex as a straight vertex; p becomes the pending vertex.
    void AddVertex(const Point& p);
    // Adds the arc (clockwise ArcRecord, centre-relative ends) from the pending
    // vertex, one arc vertex per quadrant piece; run backwards with flag bit 1
    // when its start is not the pending vertex.
    void AddArc(const ArcRecord& arc);
    // Adds the full circle as clockwise pieces that leave from and return to
    // its start point (arc.start + centre), with a straight edge to that point
    // first when it is not the pending vertex. A contour that runs into a
    // circle and out again keeps its path this way.
    void AddCircleFromStart(const ArcRecord& arc);
    // Writes an arc header followed by the pending vertex; p becomes pending.
    void AddArcVertex(const Point& centre, int32_t radius, uint32_t arcFlags, const Point& p);
    // Installs the words in target (flags ORed, repeats removed); false when
    // fewer than 2 vertices remain, else the box is updated and true.
    bool Finish(Outline& target);

  private:
    std::vector<uint32_t> words_;
    uint32_t vertexCount_ = 0;
};

}  // namespace engine
