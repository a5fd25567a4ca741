// The thermal primitive of aperture macros as the parts it exposes: the four
// pieces of its ring between the gaps, as outlines. Its gaps and its centre
// expose nothing, so they leave what earlier primitives of the macro exposed.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/geometry/point.h"

namespace formats {

// The pieces of the ring of outer and inner diameter about centre, cut by two
// gaps of the given width along the X and Y axes through the centre (before
// any rotation). Arcs are followed to within tolerance; pieces that the gaps
// leave empty are left out.
std::vector<std::vector<engine::Point>> ThermalRingPieces(const engine::Point& centre,
                                                          int32_t outer, int32_t inner, int32_t gap,
                                                          int32_t tolerance);

}  // namespace formats
