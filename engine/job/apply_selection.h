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

// The common ending of a selection edit run through the walker. Whatever was
// staged goes back to its bank (2 to 0, 3 to 1) and is recorded as added in
// the open undo step, also when the run failed: the walk has already taken the
// changed or replaced originals out of their banks, and with undo off nothing
// else would bring them back. ok: a redraw is asked for and the result says
// whether anything merged; not ok: false.
bool CommitApplyRun(bool ok);
// CommitApplyRun; when it merged anything, the count phrase of gApplyCount
// with the verb ("%d elements moved"). Returns ok.
bool FinishApplyRun(bool ok, const char* verb);
// FinishApplyRun with "moved".
bool FinishMoveRun(bool ok);

}  // namespace engine
