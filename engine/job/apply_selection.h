// The selection walk shared by the selection edits, and the layer hook that
// records the layer being walked.
#pragma once

#include <cstdint>

#include "engine/job/apply_walker.h"

namespace engine {

// The apply range = 1 .. the highest layer of the selected bank.
void SetApplyRangeToSelection();
// The selected elements of the visible layers: SetApplyRangeToSelection;
// false at once when nothing is selected; otherwise ApplyToBank with no window
// test over bank 1 into staging bank 3, layer test IsLayerVisible. Changed and
// new elements wait in bank 3 until the caller merges or discards them;
// gApplyCount holds the number changed or deleted.
bool ApplyToVisibleSelection(const ElementCallbacks* callbacks);
// gTargetLayer = layer; true. Serves as gApplyLayerHook for operations that
// write into the layer being walked (the phase is not looked at).
bool SetTargetLayer(int32_t layer, int phase = 0);

}  // namespace engine
