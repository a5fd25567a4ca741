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

// How a merge is filed in the open undo step.
enum class MergeRecord : uint8_t {
    kNone,
    kAdded,       // new data: undo deletes it
    kSelected,    // moved into the selection: undo moves it out again
    kDeselected,  // moved out of the selection: undo moves it back in
};

void MergeBlockList(ElementBlock** head, MergeRecord record) {
    while (*head) {
        if (record == MergeRecord::kAdded) RecordBlockForUndo(*head, false);
        if (record == MergeRecord::kSelected || record == MergeRecord::kDeselected)
            RecordSelectionMoveForUndo(*head, record == MergeRecord::kSelected);
        MergeBlockAtHead(head);
    }
}

uint32_t MoveBankElementsRecorded(int dest, int src, MergeRecord record) {
    if (!IsBankNumber(dest) || !IsBankNumber(src) || dest == src) return 0;
    const BankSelection saved = SaveBankSelection();
    gInsertionBank = static_cast<int8_t>(dest);
    uint32_t total = 0;
    try {
        for (int layer = gHighestLayer[src]; layer >= 1; --layer) {
            CountBlockList(gBanks[src][layer], &total);
            MergeBlockList(&gBanks[src][layer], record);
        }
    } catch (const std::bad_alloc&) {
        ReportError(kOutOfMemoryError);
    }
    RescanHighestLayers({src, dest});
    RestoreBankSelection(saved);
    return total;
}

}  // namespace

BankSelection SaveBankSelection() { return {gFoundBank, gInsertionBank}; }

void RestoreBankSelection(const BankSelection& saved) {
    gFoundBank = saved.found;
    gInsertionBank = saved.insertion;
}

uint32_t MoveBankElements(int dest, int src, bool recordUndo) {
    return MoveBankElementsRecorded(dest, src,
                                    recordUndo ? MergeRecord::kAdded : MergeRecord::kNone);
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
    if (!swap) {
        const uint32_t n = MoveBankElements(kSelectedBank, kSelectedStagingBank, recordUndo);
        return n + MoveBankElements(kUnselectedBank, kStagingBank, recordUndo);
    }
    // The elements only change sides: undo moves them back rather than deleting them.
    const MergeRecord out = recordUndo ? MergeRecord::kDeselected : MergeRecord::kNone;
    const MergeRecord in = recordUndo ? MergeRecord::kSelected : MergeRecord::kNone;
    const uint32_t n = MoveBankElementsRecorded(kUnselectedBank, kSelectedStagingBank, out);
    return n + MoveBankElementsRecorded(kSelectedBank, kStagingBank, in);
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
