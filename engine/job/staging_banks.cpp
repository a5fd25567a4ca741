#include "engine/job/staging_banks.h"

#include <new>

#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/view_state.h"
#include "engine/job/element_database.h"
#include "engine/job/undo.h"

namespace engine {

uint8_t gVisibilityMask = 0x1F;

Hook<bool(bool)> PaintStagedDataHook("PaintStagedData", [](bool) {
    gRedrawPending = 1;
    return true;
});

bool PaintStagedData(bool selectNew) { return PaintStagedDataHook(selectNew); }

namespace {

// The block of the same layer, kind and aperture in the top-level list of the
// insertion bank, created at the head of the list when there is none.
ElementBlock* TargetBlockLike(const ElementBlock& block) {
    ElementBlock** head = &gBanks[gInsertionBank][block.layer];
    ElementBlock* target = FindBlock(*head, block.kind, block.aperture);
    if (target == nullptr) {
        target = new ElementBlock(head, block.kind, block.layer);
        target->aperture = block.aperture;
        if (gHighestLayer[gInsertionBank] < block.layer)
            SetHighestLayer(gInsertionBank, block.layer);
    }
    return target;
}

void LinkBlockAtHead(ElementBlock* block) {
    ElementBlock** head = &gBanks[gInsertionBank][block->layer];
    block->next = *head;
    *head = block;
    if (gHighestLayer[gInsertionBank] < block->layer) SetHighestLayer(gInsertionBank, block->layer);
}

// Moves the block at the head of the list into the insertion bank. The head
// advances only once the block is placed, so that running out of memory leaves
// it where it was.
void MergeBlockAtHead(ElementBlock** head) {
    ElementBlock* block = *head;
    if (block->kind == kStepRepeatKind) {
        *head = block->next;
        LinkBlockAtHead(block);
        return;
    }
    ElementBlock* target = TargetBlockLike(*block);
    *head = block->next;
    if (block->first != nullptr) {
        // The moved nodes go in front, in their own order.
        void* last = block->first;
        for (void* n = NextNode(block->kind, last); n; n = NextNode(block->kind, n)) last = n;
        SetNextNode(block->kind, last, target->first);
        target->first = block->first;
        target->box.Include(block->box.x1, block->box.y1);
        target->box.Include(block->box.x2, block->box.y2);
    }
    if (gCursor.block == block) gCursor.block = target;
    delete block;
}

void MergeBlockList(ElementBlock** head, bool recordUndo) {
    while (*head) {
        if (recordUndo) RecordBlockForUndo(*head, false);
        MergeBlockAtHead(head);
    }
}

}  // namespace

BankSelection SaveBankSelection() { return {gFoundBank, gInsertionBank}; }

void RestoreBankSelection(const BankSelection& saved) {
    gFoundBank = saved.found;
    gInsertionBank = saved.insertion;
}

uint32_t MoveBankElements(int dest, int src, bool recordUndo) {
    if (!IsBankNumber(dest) || !IsBankNumber(src) || dest == src) return 0;
    const BankSelection saved = SaveBankSelection();
    gInsertionBank = static_cast<int8_t>(dest);
    uint32_t total = 0;
    try {
        for (int layer = gHighestLayer[src]; layer >= 1; --layer) {
            CountBlockList(gBanks[src][layer], &total);
            MergeBlockList(&gBanks[src][layer], recordUndo);
        }
    } catch (const std::bad_alloc&) {
        ReportError(kOutOfMemoryError);
    }
    RescanHighestLayers({src, dest});
    RestoreBankSelection(saved);
    return total;
}

uint32_t MoveBankElementsNoUndo(int dest, int src) { return MoveBankElements(dest, src, false); }
uint32_t MoveBankElementsUndoable(int dest, int src) { return MoveBankElements(dest, src, true); }

uint32_t MergeStagingBanks(bool selectNew) {
    uint32_t n =
        MoveBankElementsUndoable(selectNew ? kSelectedBank : kUnselectedBank, kStagingBank);
    return n + MoveBankElementsUndoable(kSelectedBank, kSelectedStagingBank);
}

uint32_t PaintAndMergeNewData(bool selectNew) {
    PaintStagedData(selectNew);
    return MergeStagingBanks(selectNew);
}

uint32_t PaintAndMergeStagingBanks(bool swap, bool recordUndo) {
    PaintStagedData(swap);
    uint32_t n =
        MoveBankElements(swap ? kUnselectedBank : kSelectedBank, kSelectedStagingBank, recordUndo);
    return n + MoveBankElements(swap ? kSelectedBank : kUnselectedBank, kStagingBank, recordUndo);
}

uint32_t MergeStagingBanksAndRedraw() {
    const uint32_t n = MergeStagingBanks(false);
    if (n != 0) gRedrawPending = 1;
    return n;
}

void CommitStagingBanks(bool selectNew) {
    if (selectNew) {
        PaintAndMergeNewData(true);
    } else {
        MergeStagingBanksAndRedraw();
    }
}

uint32_t DiscardStagingBanks() {
    uint32_t n = 0;
    for (int bank : {kStagingBank, kSelectedStagingBank}) {
        for (int layer = kHighestLayerNumber; layer >= 1; --layer) {
            if (gBanks[bank][layer]) n += DeleteLayerElements(bank, layer, false);
        }
        SetHighestLayer(bank, 0);
    }
    return n;
}

uint32_t SelectAllElements(bool select) {
    const int src = select ? kUnselectedBank : kSelectedBank;
    const int dest = select ? kSelectedBank : kUnselectedBank;
    uint32_t count = 0;
    if (gHighestLayer[dest] == 0) {
        // The lists change hands without touching a block.
        for (int layer = 1; layer <= gHighestLayerShown; ++layer) {
            if (gBanks[src][layer] == nullptr) continue;
            for (int kind = 0; kind < kElementKindCount; ++kind)
                count += gElementCounts[layer][kind];
            gBanks[dest][layer] = gBanks[src][layer];
            gBanks[src][layer] = nullptr;
        }
        gHighestLayer[dest] = gHighestLayer[src];
        SetHighestLayer(src, 0);
    } else {
        count = MoveBankElementsNoUndo(dest, src);
    }
    gActiveElement.Reset();
    gRedrawPending = count != 0;
    return count;
}

void InstallStagingBankHooks() {
    DiscardStagingBanksHook.Set([] { DiscardStagingBanks(); });
}

void ResetStagingState() { gVisibilityMask = 0x1F; }

}  // namespace engine
