// Primitives that the definition readers (macros, APR lists, aperture files)
// build alike, added to the definition's builder with gPrimitivePolarity.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/apertures/primitives.h"
#include "engine/geometry/point.h"

namespace formats {

// A line of the width: nothing without length or width; a square-ended line
// wider than long becomes the same rectangle as the line across it, through
// its middle.
std::optional<engine::PrimitiveRecord> LineRecord(uint8_t type, uint8_t polarity, int32_t width,
                                                  engine::Point a, engine::Point b);
// An outline polygon: redundant vertices dropped, made clockwise, turned by
// degrees about the origin, stored as a convex (6) or concave (7) polygon.
// Nothing for fewer than 3 distinct vertices; more than maxVertices left
// fail the definition with error 41.
std::optional<engine::PrimitiveRecord> OutlineRecord(const std::vector<engine::Point>& vertices,
                                                     uint8_t polarity, double degrees,
                                                     int maxVertices);

// The same added with gPrimitivePolarity; true when a primitive was added.
bool AddLinePrimitive(uint8_t type, int32_t width, engine::Point a, engine::Point b);
bool AddOutlinePrimitive(const std::vector<engine::Point>& vertices, double degrees);

// p turned about the origin by degrees (exact for multiples of 45); a point
// that leaves the coordinate range fails the definition with error 24.
void RotateAboutOrigin(engine::Point& p, double degrees);

}  // namespace formats
