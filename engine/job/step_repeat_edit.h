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
// Replaces every top-level step-and-repeat block with the id (0: any) of banks
// 0 and then 1, on the layers from the highest down that pass layerTest (null:
// every layer), by plain copies: for each copy (i, j) from the last column and
// row down to the first, the nested list moved by the copy's offset (copy
// (0, 0) is the nested list itself, the others deep copies). newCopies, when
// given, replaces the block's counts and steps. Each replaced block is filed
// in the open undo step as an original to restore and its copies as added
// data. True when any block was replaced; false also when the copies would
// need more than kMaxExpandedNodes nodes (error 43, that block left alone).
bool ExpandStepRepeatBlocks(uint32_t id, const StepRepeatLevel* newCopies,
                            ExpandLayerTest layerTest);
inline constexpr uint64_t kMaxExpandedNodes = 20000000;

// Reduces every step-and-repeat block with the id, in every layer, to its
// first copy, repeating until none is left (nested groups come out one by
// one); shows "Step-and-repeat undone" and invalidates the view. The undo
// replay of a new step-and-repeat.
void UndoStepAndRepeat(uint32_t id);

}  // namespace engine
