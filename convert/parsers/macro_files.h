// Shapes the environment cannot describe, written as RS-274X aperture macro
// files of their own (see OpenMacroFile) and named in the environment by
// their path.
#pragma once

#include <string>

namespace convert {

// From report sizes to a macro file's units: inches, or millimetres when the
// output is metric.
double MacroFileScale();

// The list's next macro file: "%AM", I or M for the output units, the name,
// then the primitives (the last one ending "*%"); its custom line follows.
// False in a dry run or when the file cannot be made.
bool WriteMacroFile(const std::string& name, const std::string& primitives);

// A rectangle gSizeX by gSizeY with a clear round hole of diameter
// gThirdSize, its centre moved by the offsets (report units).
bool WriteRectangleWithHoleMacro(double offsetX, double offsetY);

// The other shapes with such a hole: a square of side gSizeX, a circle of
// diameter gSizeX, an obround and a rectangle with rounded corners, each
// gSizeX by gSizeY.
bool WriteSquareWithHoleMacro(double offsetX, double offsetY);
bool WriteCircleWithHoleMacro(double offsetX, double offsetY);
bool WriteObroundWithHoleMacro(double offsetX, double offsetY);
bool WriteRoundedRectangleWithHoleMacro(double offsetX, double offsetY);

}  // namespace convert
