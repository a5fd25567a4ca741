// A custom aperture built from the elements of the job (modes 2 and 4 of
// ReadApertureDefinitions).
//
// The caller opens the builder, names it and sets gDefinitionBuilder; the
// fill engine's polygon list (gPolygonList) and the elements the apply
// walker visits inside the window become primitives relative to the cursor.
// The caller finishes the builder.
#pragma once

namespace formats {

void ReadSelectionAperture();

}  // namespace formats
