/*
 * Defines the description hook with a default that prints raw sizes, used until another handler is
 * set.
 */
#include "engine/apertures/aperture_hooks.h"

#include "engine/core/messages.h"

namespace engine {

Hook<std::string(const ApertureShape&)> DescribeApertureHook(
    "DescribeAperture", [](const ApertureShape& shape) {
        return FormatText("%c %d %d", ShapeLetterOf(shape.type), shape.sizeX, shape.sizeY);
    });

}  // namespace engine
