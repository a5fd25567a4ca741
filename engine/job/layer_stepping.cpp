/*
 * Turns a layer and a step into the layer to work on, and applies it to visibility or to the
 * current layer. SelectOnlyNextLayer hides the layers in use, then lets StepInRange walk the
 * numbers until one holds data; its two callers make the result current unless it is 0.
 */
#include "engine/job/layer_stepping.h"

#include "engine/core/messages.h"
#include "engine/core/view_state.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_operations.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"

namespace engine {

std::int32_t StepInRange(std::int32_t value, std::int32_t step, std::int32_t low, std::int32_t high,
                         bool wrap) {
    // Added in 64 bits so that a large step cannot overflow before the range test.
    const std::int64_t sum = std::int64_t{value} + step;
    if (sum >= low && sum <= high) return static_cast<std::int32_t>(sum);
    BeepWarning();
    // Wrapping lands on the opposite end and drops the excess: 98 + 5 in 1..99 gives 1, not 4.
    if (sum > high) return wrap ? low : high;
    return wrap ? high : low;
}

std::int32_t SelectOnlyNextLayer(std::int32_t layer, std::int32_t step) {
    const std::int32_t highest = gHighestLayerShown;
    if (step != 0 && highest < 2) {
        BeepWarning();
        return 0;
    }
    for (std::int32_t l = highest; l >= 1; --l) SetLayerVisible(l, false, false);
    std::int32_t t = layer;
    if (step != 0) {
        // Bounded at highest + 1 tries; if no layer qualifies, the last one reached is shown.
        for (std::int32_t round = 0; round <= highest; ++round) {
            t = StepInRange(t, step, 1, highest, true);
            if (BoardLayerOf(t) != 0 && LayerHasElements(t)) break;
        }
    }
    SetLayerVisible(t, true, false);
    return t;
}

void ShowOnlyNextLayer(std::int32_t layer, std::int32_t step) {
    const std::int32_t shown = SelectOnlyNextLayer(layer, step);
    if (shown != 0) MakeLayerCurrent(shown);
    RedrawViewIfPending();
}

void StepCurrentLayer(std::int32_t step) {
    MakeLayerCurrent(StepInRange(gCurrentLayer, step, 1, kHighestLayerNumber, true));
}

void ChooseNextLayer(std::int32_t step) {
    const std::int32_t shown = SelectOnlyNextLayer(gCurrentLayer, step);
    if (shown != 0) ChooseLayer(shown);
}

void InstallLayerSteppingHooks() {
    ShowOnlyNextLayerHook.Set([](int layer, int step) { ShowOnlyNextLayer(layer, step); });
}

}  // namespace engine
