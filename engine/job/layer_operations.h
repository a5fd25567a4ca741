// Operations on one layer as a whole: emptying it, its visibility, its name,
// exchanging two layers, and the walk over the board layer numbers.
#pragma once

#include <cstdint>

#include "engine/core/hook.h"

namespace engine {

// Kind masks of DeleteLayerContents: KindVisibilityBit values; kAllLayerKinds
// also takes the step-and-repeat groups.
inline constexpr uint8_t kAllLayerKinds = 31;

// Empties layer 1..99 in banks 0 and 1 with undo records in the current step,
// then recounts it and drops its name if nothing is left. Reports nothing.
void ClearLayer(int layer);
// For banks 0 and 1: mask 31 deletes every list with undo records; another mask
// deletes the blocks whose kind bit is in it (recorded as originals to restore)
// and keeps the rest. gApplyCount receives the weighted count. Unless keepName,
// a layer left without elements loses its name. Then FinishLayerDeletion.
void DeleteLayerContents(int layer, uint8_t kindMask, bool keepName, bool report);
// gRedrawPending when gApplyCount is not 0; with report the count phrase with
// "deleted".
void FinishLayerDeletion(bool report);
// SetLayerName on the layer's record, the changed flag (0x20) set, the
// layer's row of the Layers Table refreshed, the document marked modified.
void SetLayerNameAndRefresh(int layer, const char* name);

// Shows or hides the layer; layers without a board layer number change only
// with force. Returns true and requests a redraw when the flag flipped.
bool SetLayerVisible(int layer, bool visible, bool force);

// Exchanges the two layers' lists in banks 0 and 1 (their blocks renumbered),
// their element counts, names, flags, board layer numbers and types (not their
// colours); records undo snapshot kind 1 with the pair; shows "Swapped layer
// %d with layer %d". Equal layers: error 19 and false; a number outside 1..99:
// error 98 and false.
bool SwapLayers(int a, int b);

// Progress of ForEachBoardLayer: the board layer number being visited, 0
// before the first and kNoBoardLayerLeft after the last.
extern int32_t gBoardLayerCursor;
inline constexpr int32_t kNoBoardLayerLeft = 0x7FFFFFFF;
using BoardLayerStep = bool (*)(void* arg);
using BoardLayerTest = bool (*)(int32_t layer);
// Steps through the board layer numbers in ascending order: each step takes,
// among the visible layers with elements that pass test (null: all), the first
// one whose board layer number is the smallest above gBoardLayerCursor, makes
// it gTargetLayer and moves the cursor to its number; fn (when not null) runs
// once per step. Returns the number of steps, -1 as soon as fn returns false.
int ForEachBoardLayer(BoardLayerStep fn, void* arg, BoardLayerTest test);

// The Layers Table's row of a layer refreshed, and the layer combo box of the
// Current Element bar redrawn when the layer is the current one, after a name
// change. Default: nothing (no such window exists yet).
extern Hook<void(int layer)> RefreshLayerRowHook;

void ResetLayerOperationsState();

}  // namespace engine
