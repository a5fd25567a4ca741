// The aperture slot whose pads the clipping of traces at pads collects; set by
// the view's tools, read by the pad collection of the trace records.
#pragma once

#include <cstdint>

namespace engine {

// 2000 (no slot) until a tool chooses an aperture.
extern int32_t gPadEdgeSlot;

void ResetPadEdgeSlotState();

}  // namespace engine
