// Arcs. An ArcRecord goes clockwise (world axes, y up) from start to end,
// both stored relative to its absolute centre.
//
// Quadrant q counts clockwise from the north-east (0: x > 0, y > 0) through
// south-east and south-west to the north-west (3). The mask has bit q set when
// the arc runs out of quadrant q across the axis point closing it: (r, 0) for
// bit 0, (0, -r) bit 1, (-r, 0) bit 2, (0, r) bit 3. Special masks: 0 crosses
// no axis (or is degenerate), 15 crosses all four, 31 is a full circle
// (checked as mask & 31 == 31), 128 means not computed (Fit sets it first and
// leaves it on failure).
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"

namespace engine {

inline constexpr std::uint8_t kArcMaskNone = 0;
inline constexpr std::uint8_t kArcMaskAllAxes = 15;
inline constexpr std::uint8_t kArcMaskFullCircle = 31;
inline constexpr std::uint8_t kArcMaskNotComputed = 128;

// The corner points of an arc's path, centre-relative: the start, at most four
// axis points, the end.
struct QuadrantPath {
    std::array<Point, 6> points{};
    int count = 0;
};

struct ArcRecord {
    Point start;              // relative to the centre
    Point end;                // relative to the centre
    Point centre;             // absolute
    std::int32_t radius = 0;  // length of the start vector, 1 .. 1,000,000,000
    std::uint8_t quadrantMask = 0;

    bool IsFullCircle() const { return (quadrantMask & kArcMaskFullCircle) == kArcMaskFullCircle; }

    // Switch start and end between centre-relative and absolute coordinates;
    // the absolute form only exists during a transform.
    void ToAbsolute();
    void ToRelative();
    // Adds gTranslation to the centre.
    void ApplyTranslation();
    // Same centre, start and end (radius and mask not compared).
    bool Equals(const ArcRecord& o) const;
    // radius = start.Length(); returns IsLengthInRange(radius).
    bool ComputeRadius();
    void ComputeQuadrantMask();
    // Normalises the arc; every reader, painter and transform goes through it.
    // Checks the radius, treats start == end as a full circle, recentres when
    // the end misses the circle (by over 500 units with absoluteTolerance,
    // else by over a tenth of the radius), swaps the ends if reverse, and
    // computes the mask. On failure the mask stays 128.
    bool Fit(bool reverse, bool absoluteTolerance);
    // Moves the centre along the chord direction onto the perpendicular
    // bisector of start and end. False, arc unchanged, when the new centre
    // would leave the coordinate range.
    bool Recentre();
    // ToAbsolute, gPointTransform on the centre and both ends, ToRelative,
    // Fit(false, false).
    bool Transform();
    // Clockwise sweep in radians: 2 pi for a full circle (or a zero sweep with
    // a non-zero mask).
    double SweepAngle() const;
    // Rounded sweep x radius.
    std::int32_t Length() const;
    // The absolute bounding box.
    Segment BoundingBox() const;
    // BoundingBox through Segment::AddBoxToExtent.
    void AddToExtent() const;
    // Full circle: start = end = (|r|, 0), radius |r|, mask 31.
    void SetCircle(const Point& c, std::int32_t r);
    // Writes the corner points into buffer (room for 6); returns the count.
    int CollectQuadrantPoints(Point* buffer) const;
    QuadrantPath QuadrantPoints() const;
};

// The quadrant entered moving clockwise from v, and the one from which v is
// reached moving clockwise.
int StartQuadrant(const Point& v);
int EndQuadrant(const Point& v);
// 0 (r, 0), 1 (0, -r), 2 (-r, 0), 3 (0, r).
Point AxisPoint(int q, std::int32_t r);

// The absolute start and end as a segment.
Segment ArcEndpoints(const ArcRecord& arc);
inline void ArcEndpointsTo(Segment& out, const ArcRecord& arc) { out = ArcEndpoints(arc); }
inline Segment ArcEndsAbsolute(const ArcRecord& arc) { return ArcEndpoints(arc); }

// Splits the arc where it crosses the axes and calls back with each piece's
// absolute ends and the whole arc; a full circle yields four quarters. With
// forward the pieces run clockwise from the start, otherwise in reverse order
// and each reversed. An uncut arc is reported only with always. Returns
// whether any axis was crossed.
using ArcPieceCallback = std::function<void(const Segment& pieceEnds, const ArcRecord& arc)>;
bool SplitArcAtQuadrants(const ArcRecord& arc, bool forward, bool always,
                         const ArcPieceCallback& callback);

// Cuts an arc into chords of about the given angle in radians (0 or less
// becomes half a degree, more than 90 degrees becomes 90). fromStart walks
// clockwise from the start, otherwise counter-clockwise from the end. Each
// vertex is the start vector rotated from the start and rounded; the last is
// the exact end. The callback gets every chord of non-zero length in walking
// order.
using ChordCallback = std::function<void(const Segment& chord)>;
void ArcToChords(const ArcRecord& arc, bool fromStart, double angle, const ChordCallback& callback);

// Drags one end of an arc by gTranslation (the end, or with moveStart the
// start), turning and scaling the arc about its other end so that the chord
// follows. A full circle moves whole. False, arc unchanged, when the result
// does not fit (absolute tolerance 500).
bool StretchArcEnd(ArcRecord& arc, bool moveStart);

}  // namespace engine
