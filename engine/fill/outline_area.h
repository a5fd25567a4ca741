// The signed area of an outline: positive when the ring runs counter-clockwise.
// Arc edges add or take away the circular segment between chord and arc.
#pragma once

#include "engine/polygons/outline.h"
#include "engine/polygons/polygon.h"

namespace engine {

double OutlineArea(const Outline& outline);
// The boundary's area less the holes' areas (absolute values).
double PolygonArea(const Polygon& polygon);

}  // namespace engine
