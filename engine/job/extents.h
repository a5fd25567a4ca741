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

// Offers the visitor each shown bank of every layer up to gHighestLayerShown
// that passes layerTest (null accepts all): the selected bank (mask bit 8)
// first, then, unless selectedOnly, bank 0 (mask bit 4). A true from the
// visitor stops the walk, and the result says whether that happened.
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
// The layer's box over banks 0 and 1 (only the shown ones with shownOnly),
// passed through Segment::ValidateBox so that an empty layer yields all zeros.
Segment& LayerExtent(Segment& out, int layer, bool growByAperture, bool shownOnly);
// Box of the shown banks of every layer that passes layerTest (blocks counted
// only when shown; scratch layers skipped when skipScratch), then ValidateBox.
Segment& LayersExtent(Segment& out, LayerTestFn layerTest, bool growByAperture, bool selectedOnly,
                      bool skipScratch);

}  // namespace engine
