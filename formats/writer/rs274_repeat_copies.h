// The copies of the elements held in step-and-repeat blocks, for the RS-274
// writer and its header. The apply walker passes kind-4 blocks by, so the
// writer flattens them: the element enumerator visits every copy (nested
// grids with their offsets added up) and each copy goes through the walker's
// own block filters and window test, with the window moved back by the
// copy's offset, so that a copy qualifies exactly where a stored element at
// its place would.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/job/element_block.h"
#include "engine/job/element_callbacks.h"
#include "engine/job/element_database.h"
#include "engine/job/staging_banks.h"

namespace formats {

// Inside a walker run over the visible elements (the run's window, inside and
// touching settings, aperture filter and block filter apply): the callback of
// each element's kind runs on every copy that qualifies, with the stored node
// in gCursor, the copy's offset in gRepeatCopy and the moved geometry in
// gCurrentElement; results are ignored. Nothing for a block that is not kind 4.
void VisitRepeatCopiesInWindow(const engine::ElementBlock& block,
                               const engine::ElementCallbacks& callbacks);

// Inside a walker run over the visible elements, as above: fn(block, node,
// offset) for every copy that qualifies, in the order the writer writes them,
// the reverse of the enumerator's: copies from (0, 0) up, and in each copy
// the nested blocks and their elements oldest first. Copies are not held:
// only the qualifying nodes of one block at a time.
using RepeatCopyFn =
    std::function<void(const engine::ElementBlock& block, const void* node, engine::Point offset)>;
void ForEachRepeatCopyOldestFirst(const engine::ElementBlock& block, const RepeatCopyFn& fn);

// The elements a walk over the visible layers would meet, every copy of
// step-and-repeat blocks counted whether it lies in the window or not;
// counting stops above limit.
uint64_t CountElementsToWalk(uint64_t limit);

// fn(block) for each top-level block of the layer, in list order, in the banks
// that a walk over the visible elements goes through (unselected, then
// selected, as gVisibilityMask shows them).
template <typename Fn>
void ForEachWalkedBlock(int32_t layer, Fn&& fn) {
    if (!engine::IsDataLayer(layer)) return;
    for (int bank = engine::kUnselectedBank; bank <= engine::kSelectedBank; ++bank) {
        if ((engine::gVisibilityMask & (4u << bank)) == 0) continue;
        for (const engine::ElementBlock* block = engine::gBanks[bank][layer]; block != nullptr;
             block = block->next) {
            fn(*block);
        }
    }
}

}  // namespace formats
