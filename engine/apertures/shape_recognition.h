// Turns small custom apertures (up to four primitives) back into the standard
// shape they draw: round, square, rectangle, obround, diamond or thermal.
// Macros and rotated conversions then end up as ordinary shapes.
#pragma once

#include "engine/apertures/aperture_shape.h"

namespace engine {

// Replaces a custom shape by the standard shape its primitives form; any other
// shape, and a custom one that matches no form, is left as it is.
void RecognizeStandardShape(ApertureShape* shape);

// Makes the shape a square (type 1, size Y cleared) when its sides are equal,
// returning true; otherwise a rectangle (type 2), returning false.
bool MakeRectangleOrSquare(ApertureShape* shape);

}  // namespace engine
