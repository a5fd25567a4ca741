/*
 * Defines the shared slot number and restores its starting value.
 */
#include "engine/core/pad_edge_slot.h"

namespace engine {

int32_t gPadEdgeSlot = 2000;

void ResetPadEdgeSlotState() { gPadEdgeSlot = 2000; }

}  // namespace engine
