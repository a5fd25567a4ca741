// Interruptible work that runs the apply walker: the drivers that turn a
// failed walk into a cancelled work section, and the guard that runs one
// piece of work with drawing suspended.
#pragma once

#include <cstdint>

#include "engine/job/apply_walker.h"

namespace engine {

// Walks banks 0 and 1 with callback for every element kind, windowed by
// gApplyWithinWindow. A failed walk ends in CancelWork; memory exhaustion
// outside the walker's guard aborts with error 43. Otherwise true, including
// when the user interrupted (gApplyAborted).
bool ApplyToAllKindsOrAbort(ElementCallback callback);
// ApplyToVisibleElementsFiltered with those callbacks and no polygon callback;
// a failed walk cancels the work.
bool ApplyFilteredOrCancel(bool useWindow, ElementCallback traceCallback,
                           ElementCallback padCallback, ElementCallback arcCallback,
                           ApplyBlockFilter blockFilter);

using WorkFunction = void (*)(int32_t arg);
// Drawing suspended; BeginWork; with withLayer and a layer number as arg that
// layer is emptied first (ClearLayer); fn(arg) runs guarded by the work jump
// point; when the work is left through it (the code reported), the staging
// banks are discarded; drawing resumed. True when the work was not left.
bool RunWork(WorkFunction fn, bool withLayer, int32_t arg);

}  // namespace engine
