#include "engine/job/apply_selection.h"

#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"

namespace engine {

void SetApplyRangeToSelection() {
    gApplyFirstLayer = 1;
    gApplyLastLayer = gHighestLayer[kSelectedBank];
}

bool ApplyToVisibleSelection(const ElementCallbacks* callbacks) {
    SetApplyRangeToSelection();
    if (gHighestLayer[kSelectedBank] == 0 || callbacks == nullptr) return false;
    return ApplyToBank(false, *callbacks, kSelectedBank, kSelectedStagingBank, IsLayerVisible);
}

bool SetTargetLayer(int32_t layer, int) {
    gTargetLayer = layer;
    return true;
}

}  // namespace engine
