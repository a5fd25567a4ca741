// Rectangles and rings as edge walks, and the outcode clipping of a segment to
// a rectangle (outcodes of Outcode: 4 left of x1, 1 right of x2, 8 below y1,
// 2 above y2).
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

// ForEachRectEdge over the rectangle from (hw - width, hh - height) to
// (hw, hh), hw and hh being the half sizes rounded up (HalfExtent).
int ForEachCenteredRectEdge(const RectEdgeCallback& fn, std::uint32_t width, std::uint32_t height);

// All points offset by (dx, dy); the closed ring walked backwards: first the
// closing edge from the first point to the last, then last to last-but-one,
// down to second to first. fn is called for each edge of non-zero length.
using PolygonEdgeCallback = std::function<void(const Segment& edge)>;
void ForEachPolygonEdge(const Point* points, int count, const PolygonEdgeCallback& fn,
                        std::int32_t dx, std::int32_t dy);

// Clips in to rect. True only when the segment crosses the rectangle's
// boundary: out then holds the visible part, the outside ends moved onto the
// edges (rounded to nearest, halves away from zero). A segment wholly inside
// gives false with out untouched; one wholly outside gives false.
bool ClipSegmentToRect(Segment& out, const Segment& in, const Segment& rect);

}  // namespace engine
