// How the definition readers give a shape to gTargetDCode and settle the
// renumbering of a read.
#pragma once

#include "engine/apertures/aperture_shape.h"

namespace formats {

// The shape defined for gTargetDCode; with autoTranscode a D code that the
// job already uses with another shape is renumbered. False when refused.
bool DefineTargetWithTranscode(const engine::ApertureShape& shape, bool autoTranscode);
// Settles the renumbering of the read that ends; returns the report lines written.
int CompleteReadTranscoding();

}  // namespace formats
