/*
 * Connects the walker to guarded work: RunWork runs a function with drawing suspended, and the
 * drivers called from such a function leave it through CancelWork when a walk fails. RunWork then
 * drops what was staged.
 */
#include "engine/job/apply_work.h"

#include <new>

#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/view_state.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_operations.h"
#include "engine/job/staging_banks.h"

namespace engine {

bool ApplyToAllKindsOrAbort(ElementCallback callback) {
    bool ok = false;
    try {
        ok = ApplyToVisibleElements(gApplyWithinWindow != 0, ElementCallbacks::AllKinds(callback));
    } catch (const std::bad_alloc&) {
        AbortWork(kOutOfMemoryError);
    }
    // The walker has already reported its error: the work ends silently.
    if (!ok) CancelWork();
    return true;
}

bool ApplyFilteredOrCancel(bool useWindow, ElementCallback traceCallback,
                           ElementCallback padCallback, ElementCallback arcCallback,
                           ApplyBlockFilter blockFilter) {
    // The list order is pad, trace, arc, polygon, which differs from the parameter order; the null
    // entry makes the walk skip polygons.
    const ElementCallbacks callbacks{{padCallback, traceCallback, arcCallback, nullptr}};
    if (!ApplyToVisibleElementsFiltered(useWindow, callbacks, blockFilter)) CancelWork();
    return true;
}

bool RunWork(WorkFunction fn, bool withLayer, int32_t arg) {
    SuspendDrawing(true);
    BeginWork();
    if (withLayer && IsDataLayer(arg)) ClearLayer(arg);
    const int code = GuardWork([&] {
        if (fn != nullptr) fn(arg);
    });
    // Called for code 0 as well, as its result decides whether the staged elements are kept.
    const bool ok = ReportError(code);
    // Discarded before drawing resumes.
    if (!ok) DiscardStagingBanks();
    SuspendDrawing(false);
    return ok;
}

}  // namespace engine
