// Walking the edges of rectangles and rings, and clipping a segment to a
// rectangle by outcodes (Outcode's bits: 1 past x2, 2 past y2, 4 before x1,
// 8 before y1).
#pragma once

#include <cstdint>
#include <functional>

#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"

namespace engine {

// The corners of rect as a path: one point when both corners coincide; two,
// (x1, y1) and (x2, y2), when x1 = x2 or y1 = y2; otherwise four: (x1, y1),
// (x2, y1), (x2, y2), (x1, y2). out needs room for 4; returns the count.
int RectToPath(Point out[4], const Segment& rect);

// fn(edge start) per edge of RectToPath, the edge's end being the next point:
// no call for a single point, one for a line, four for a closed rectangle
// (the first corner repeated at the end). Returns the last result of fn, 0
// when it was not called.
using RectEdgeCallback = std::function<int(const Point* edgeStart)>;
int ForEachRectEdge(const RectEdgeCallback& fn, const Segment& rect);

// ForEachRectEdge for a width x height rectangle around the origin, its high
// corner at the rounded-up half sizes (HalfExtent).
int ForEachCenteredRectEdge(const RectEdgeCallback& fn, std::uint32_t width, std::uint32_t height);

// Calls fn for every non-empty edge of the closed ring, shifted by (dx, dy),
// in reverse order: the closing edge (first to last point) comes first and
// the edge from the second point back to the first comes last.
using PolygonEdgeCallback = std::function<void(const Segment& edge)>;
void ForEachPolygonEdge(const Point* points, int count, const PolygonEdgeCallback& fn,
                        std::int32_t dx, std::int32_t dy);

// Clips in to rect. True only when the segment crosses the rectangle's
// boundary: out then holds the visible part, the outside ends moved onto the
// edges (rounded to nearest, halves away from zero). A segment wholly inside
// gives false with out untouched; one wholly outside gives false.
bool ClipSegmentToRect(Segment& out, const Segment& in, const Segment& rect);

}  // namespace engine
