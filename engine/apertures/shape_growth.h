// Changing a shape by an amount, size by size, or primitive by primitive for
// custom apertures (the entry points ApertureShape::Grow and GrowEvenly sit
// with the shape). Grow in the D code table enlarges holes too; Swell narrows
// them, since there the copper widens inward as well as outward.
#pragma once

#include <cstdint>

#include "engine/apertures/primitive_builder.h"
#include "engine/apertures/primitives.h"

namespace engine {

// One primitive grown into the builder's list: amount d in its first sizes
// and second in a rectangle's height, a scratch primitive taking the negated
// amounts when holes do not grow. False when the primitive is left out (a
// size would become negative, a square-ended line would shrink by its whole
// length, or a polygon collapses).
bool AddGrownPrimitive(PrimitiveBuilder& builder, CustomPrimitive primitive, bool growHoles,
                       int32_t dx, int32_t dy);

}  // namespace engine
