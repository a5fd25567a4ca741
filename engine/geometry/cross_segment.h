// Segments across a line: the perpendicular of a given half length, centred on
// the origin, that turns a line of some width into the line across it.
#pragma once

#include <cstdint>

#include "engine/geometry/segment.h"

namespace engine {

// The line is taken in canonical order (x1 <= x2). v is (-half, 0) for a
// vertical line, (0, half) for a horizontal one, otherwise (|dy|, |dx|) scaled
// to the length half with its x negated when y1 < y2: the left-hand normal of
// the canonical direction. out = (v, -v).
void PerpendicularSegment(Segment* out, const Segment& line, int32_t half);

// A width-long segment across the line, centred on the origin
// (PerpendicularSegment with half = width / 2), and returns that half. Offset
// to a point on the line, its ends are the ends of the crossing line there.
int32_t CrossSegmentOfLine(Segment* out, int32_t width, const Segment& line);

}  // namespace engine
