// Extents (bounding boxes) of block lists, layers and the shown data, and the
// walk over the shown banks of the layers.
#pragma once

#include <cstdint>

#include "engine/geometry/segment.h"

namespace engine {

struct ElementBlock;
struct StepRepeatLevel;

using LayerTestFn = bool (*)(int32_t layer);
using ShownBankVisitor = bool (*)(int bank, int layer, void* ctx);

// For layers 1..gHighestLayerShown that pass layerTest (null: every layer):
// bank 1 when mask bit 8 is set, then bank 0 when mask bit 4 is set and not
// selectedOnly. A visitor result of true stops the walk; returns whether it stopped.
bool ForEachShownLayerBank(LayerTestFn layerTest, ShownBankVisitor visitor, void* ctx,
                           bool selectedOnly);

// Adds the boxes of a block list to box: a step-and-repeat block adds the box
// of its nested list (nothing when that is empty) with the span of its copies;
// other blocks (with shownOnly only shown ones) add their box, grown by half
// the aperture's outer size when growByAperture (polygon blocks are not grown).
void ExtendBoxByBlockList(Segment& box, const ElementBlock* list, bool growByAperture,
                          bool shownOnly);
// The span of the copies of a level added to a box: a positive span raises the
// high corner, a negative one lowers the low corner.
void AddStepRepeatSpan(Segment& box, const StepRepeatLevel& level);
// Box of banks 0 and 1 of one layer (with shownOnly a bank whose mask bit is
// off is skipped), then Segment::ValidateBox: an empty layer gives (0, 0, 0, 0).
Segment& LayerExtent(Segment& out, int layer, bool growByAperture, bool shownOnly);
// Box of the shown banks of every layer that passes layerTest (blocks counted
// only when shown; scratch layers skipped when skipScratch), then ValidateBox.
Segment& LayersExtent(Segment& out, LayerTestFn layerTest, bool growByAperture, bool selectedOnly,
                      bool skipScratch);

}  // namespace engine
