// Calls from the aperture table into the load driver, which a later library
// owns and which sets these hooks at start-up.
#pragma once

#include <string>

#include "engine/apertures/aperture_shape.h"
#include "engine/core/hook.h"

namespace engine {

// The one-line description of a shape used in messages (the load driver's
// DescribeAperture). Default: the shape's letter followed by its two sizes as
// plain numbers.
extern Hook<std::string(const ApertureShape&)> DescribeApertureHook;

}  // namespace engine
