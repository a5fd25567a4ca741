// The selection walk shared by the selection edits, and the layer hook that
// records the layer being walked.
#pragma once

#include <cstdint>

#include "engine/job/apply_walker.h"

namespace engine {

// The apply range = 1 .. the highest layer of the selected bank.
void SetApplyRangeToSelection();
// Runs the callbacks over the selection (bank 1) on visible layers, without a
// window test; false straight away with an empty selection. Results collect in
// staging bank 3 for the caller to merge or drop, and gApplyCount counts the
// elements changed or deleted.
bool ApplyToVisibleSelection(const ElementCallbacks* callbacks);
// gTargetLayer = layer; true. Serves as gApplyLayerHook for operations that
// write into the layer being walked (the phase is not looked at).
bool SetTargetLayer(int32_t layer, int phase = 0);

}  // namespace engine
