// Growing and shrinking a shape by an amount: every size of the shape, and for
// a custom aperture every primitive. ApertureShape::Grow and GrowEvenly are
// declared with the shape; the D code table's Grow operation grows holes with
// the shape, its Swell operation shrinks them (the copper grows on both sides).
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
