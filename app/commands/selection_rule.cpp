/*
 * Answers both questions from the highest layer number kept for each bank, where 0 means the bank
 * is empty, without walking any element list.
 */
#include "app/commands/selection_rule.h"

#include "engine/job/element_database.h"
#include "engine/job/staging_banks.h"

namespace app {

bool HasShownSelection() {
    return engine::gHighestLayer[engine::kSelectedBank] != 0 &&
           (engine::gVisibilityMask & engine::kShowSelected) != 0;
}

bool AnyLayerHoldsElements() {
    return engine::gHighestLayer[engine::kUnselectedBank] != 0 ||
           engine::gHighestLayer[engine::kSelectedBank] != 0;
}

}  // namespace app
