// Custom apertures of one to four primitives recognised as the equal
// standard shape (round, square, rectangle, obround, diamond, thermal), so
// that apertures read from aperture macros or converted for a rotation become
// plain shapes again.
#pragma once

#include "engine/apertures/aperture_shape.h"

namespace engine {

// Replaces a custom shape by the standard shape its primitives form; any other
// shape, and a custom one that matches no form, is left as it is.
void RecognizeStandardShape(ApertureShape* shape);

// X = Y: a square (type 1, size Y 0) and true; else a rectangle (type 2) and false.
bool MakeRectangleOrSquare(ApertureShape* shape);

}  // namespace engine
