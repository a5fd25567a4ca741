// The custom-aperture operations of the D Code Table (Custom Apertures menu)
// and of the Custom Aperture dialog, on formats::gEditedAperture.
#pragma once

#include "engine/apertures/aperture_shape.h"

namespace app {

// The custom shape's source kind is Subfigure.
bool IsSubfigureShape(const engine::ApertureShape& shape);

// The action of gCustomApertureAction on formats::gEditedAperture: from the
// table's selection (its flashes), or at the cursor.
bool RunCustomApertureOperation(bool fromSelection, bool tableMode);
// The custom aperture's flashes (fromSelection) or one copy at the cursor
// become elements of its primitives.
bool ReplaceWithPrimitives(bool fromSelection);
// The flashes of a Subfigure aperture become the elements of the figure in
// the file it names; engine::gLastWorkCount is the count of flashes
// replaced. Other apertures are left alone.
bool ReplaceWithSubfigures();
// Writes the custom aperture to a file the user chooses, in the form Import
// From File reads, and makes the aperture name that file (one undo step's
// shape record) when the name fits its header. False when the user cancels
// or the write fails.
bool ExportCustomAperture();

void ResetCustomApertureState();

}  // namespace app
