/*
 * Runs a selection edit in two halves: a walk over the selected bank that stages changed elements,
 * then a commit that merges them back and reports the count. The halves meet only in the staging
 * banks and gApplyCount, so the commit must come before another run resets the count.
 */
#include "engine/job/apply_selection.h"

#include "engine/core/view_state.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/staging_banks.h"

namespace engine {

void SetApplyRangeToSelection() {
    gApplyFirstLayer = 1;
    gApplyLastLayer = gHighestLayer[kSelectedBank];
}

bool ApplyToVisibleSelection(const ElementCallbacks* callbacks) {
    // The range is set even when the call then returns false.
    SetApplyRangeToSelection();
    if (gHighestLayer[kSelectedBank] == 0 || callbacks == nullptr) return false;
    return ApplyToBank(false, *callbacks, kSelectedBank, kSelectedStagingBank, IsLayerVisible);
}

bool SetTargetLayer(int32_t layer, int) {
    gTargetLayer = layer;
    return true;
}

bool CommitApplyRun(bool ok) {
    const uint32_t merged = MergeStagingBanks(false);
    if (!ok) {
        if (merged != 0) gRedrawPending = 1;
        return false;
    }
    gRedrawPending = 1;
    return merged != 0;
}

bool FinishApplyRun(bool ok, const char* verb) {
    if (CommitApplyRun(ok)) ReportApplyCount(verb);
    return ok;
}

bool FinishMoveRun(bool ok) { return FinishApplyRun(ok, "moved"); }

}  // namespace engine
