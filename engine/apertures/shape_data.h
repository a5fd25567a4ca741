// Ownership of the blocks that thermal and custom shapes carry. Used by the
// shape operations; other code goes through ApertureShape::Assign, SetType
// and ReleaseShapeData.
#pragma once

#include "engine/apertures/aperture_shape.h"
#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/thermal.h"

namespace engine {

// Error 43 "Insufficient memory"; false.
bool ReportOutOfMemory();

// Frees the blocks the shape owns (by its real type) and clears its block
// pointers. The tool chain is not touched.
void FreeShapeBlocks(ApertureShape* shape);

// The shape gets a thermal block of its own: a copy of from, or a zeroed
// block when from is null; a block it owned before is freed. Out of memory:
// the shape becomes undefined, error 43, false.
bool GiveShapeOwnThermalBlock(ApertureShape* shape, const ThermalBlock* from);
// The same with a copy of a custom block (null: false).
bool GiveShapeOwnCustomBlock(ApertureShape* shape, CustomAperture from);

// Call after a shallow copy so the shape stops sharing its data block: types 5
// and 7 get a fresh 240-byte block (left for the rebuild to fill for type 7),
// type 14 a copy of its custom block; other types have none.
bool CopyShapeExtra(ApertureShape* shape);

}  // namespace engine
