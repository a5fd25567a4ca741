// Changing and expanding step-and-repeat groups: the operations that the
// step-and-repeat commands and the undo replay run on the kind-4 blocks of
// banks 0 and 1.
#pragma once

#include <cstdint>

namespace engine {

struct StepRepeatLevel;

// Gives every step-and-repeat block whose id is the level's (at any depth of
// every bank and layer) the level's counts and steps, recounting its elements;
// the view is invalidated. A level that would pass the step-and-repeat limits
// for any of those blocks is refused with error 4 before anything changes.
// True when at least one block changed.
bool ChangeStepAndRepeatBlocks(const StepRepeatLevel* level);

using ExpandLayerTest = bool (*)(int32_t layer);
// Flattens top-level step-and-repeat blocks matching id (0 = all) in bank 0,
// then bank 1, layer by layer downwards where layerTest allows (null = all).
// Each becomes its copies, last column and row first, each the nested list
// shifted by its offset: copy (0, 0) reuses the list, the rest are deep
// copies. newCopies, if given, overrides counts and steps first. Undo records
// the block as an original and the copies as additions. True if anything was
// flattened; false too when a block would exceed kMaxExpandedNodes nodes
// (error 43) or lay copies past the coordinate limit (error 4); that block
// and the ones after it are kept.
bool ExpandStepRepeatBlocks(uint32_t id, const StepRepeatLevel* newCopies,
                            ExpandLayerTest layerTest);
inline constexpr uint64_t kMaxExpandedNodes = 20000000;

// Reduces every step-and-repeat block with the id, in every layer, to its
// first copy, repeating until none is left (nested groups come out one by
// one); shows "Step-and-repeat undone" and invalidates the view. The undo
// replay of a new step-and-repeat.
void UndoStepAndRepeat(uint32_t id);

}  // namespace engine
