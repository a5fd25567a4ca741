#pragma once
// What the Select > Chain tool does around the chain search: one undo step,
// the work guard, each element kept on its own layer, and the chain moved
// between the banks by merging the staging banks with exchange.
#include "engine/core/abort.h"
#include "engine/job/apply_selection.h"
#include "engine/job/apply_walker.h"
#include "engine/job/staging_banks.h"
#include "engine/job/undo.h"
#include "engine/paths/chain_search.h"

namespace chaintest {

inline void RunChainTool(int bank, bool branching) {
    engine::BracketUndoStep(true);
    engine::BeginWork();
    engine::gApplyLayerHook = engine::SetTargetLayer;
    engine::SelectChainAtCursor(bank, branching);
    engine::PaintAndMergeStagingBanks(true, true);
    engine::EndWork(0);
    engine::BracketUndoStep(false);
}

}  // namespace chaintest
