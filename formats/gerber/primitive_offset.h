// Moving custom-aperture primitives.
#pragma once

#include "engine/apertures/primitives.h"
#include "engine/geometry/point.h"

namespace formats {

// Every position of the primitive (centres, line ends, vertices, the arc's
// centre) moved by delta. False, the primitive partly moved, when a point
// leaves the coordinate range.
bool OffsetPrimitive(engine::CustomPrimitive primitive, const engine::Point& delta);

}  // namespace formats
