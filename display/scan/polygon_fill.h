// Fills polygons (straight and arc edges, holes included) row by row with the
// even-odd rule, sampling each row at its middle (y + 0.5). Works in client
// pixels; only the hit scan uses world units.
#pragma once

#include <cstdint>

#include "display/scan/vertex_ring.h"
#include "engine/geometry/segment.h"

namespace engine {
class Outline;
class Polygon;
}  // namespace engine

namespace display {

// Rows max(box y1, 0) .. min(box y2 - 1, H) of the outline (its bottom row is
// left to the caller's pass over horizontal edges), spans through
// FillSpanClipped. Arc radii are scaled to pixels by the view scales.
void FillOutline(const engine::Outline& outline);
// The same over the boundary and every hole of the polygon together (the
// boundary's box gives the rows); a polygon with one outline is FillOutline.
void FillPolygonWithHoles(const engine::Polygon& polygon);

// The ring's rows by the same scan (straight edges), and its horizontal edges
// as spans: the fill of rings that the edge walkers cannot fill.
void FillRingEvenOdd(const PolygonVertex* ring);

// Hit testing by scan conversion in world units: the scan ends at the first
// span the callback returns true for.
using ScanHitCallback = bool (*)(std::int32_t row, std::int32_t x1, std::int32_t x2);
void SetScanSearch(std::int32_t rowStep, ScanHitCallback callback);
// Scans every rowStep-th row where the polygon's box and the window overlap
// and offers the callback each span reaching into the window's x range.
// True at the first accepted span; false when none is, or the box misses.
// Arcs keep their world radii.
bool ScanPolygonForHit(const engine::Polygon& polygon, const engine::Segment& window);

// Frees the work arrays and clears the scan search.
void ResetPolygonFillState();

}  // namespace display
