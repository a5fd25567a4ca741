// Writes a custom aperture as a file of its own, in the RS-274X macro form
// that the aperture-file reader takes (its unit statement on the first line,
// then the macro), so that Import From File reads the same shape back.
#pragma once

#include <string>

#include "engine/apertures/aperture_shape.h"

namespace formats {

// The shape of the D code to path (replaced only by a complete file). False,
// after its message, when the shape cannot be written or the file fails.
bool WriteApertureFile(const std::string& path, int dcode, const engine::ApertureShape& shape);

}  // namespace formats
