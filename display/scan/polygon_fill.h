// Scan-line fill of polygon outlines with straight and arc edges and holes,
// by even-odd crossings at the centre of every row (y + 0.5). Outlines are in
// client pixels, except for the hit scan, which works in world units.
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

// A scan of a polygon in world units that stops at the first span the
// callback accepts.
using ScanHitCallback = bool (*)(std::int32_t row, std::int32_t x1, std::int32_t x2);
void SetScanSearch(std::int32_t rowStep, ScanHitCallback callback);
// Nothing (false) when the polygon's box misses the window; otherwise rows
// from max(box y1, window y1) to min(box y2 - 1, window y2) in steps of the
// row step, and for each span that ends at or right of window x1 (up to the
// first that starts right of window x2) the callback; true as soon as it
// returns true. Arc radii stay in world units.
bool ScanPolygonForHit(const engine::Polygon& polygon, const engine::Segment& window);

// Frees the work arrays and clears the scan search.
void ResetPolygonFillState();

}  // namespace display
