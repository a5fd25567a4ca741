#include "engine/job/layer_operations.h"

#include <utility>

#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/job/apply_walker.h"
#include "engine/job/block_lists.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/undo.h"

namespace engine {

int32_t gBoardLayerCursor = 0;

Hook<void(int)> RefreshLayerRowHook("RefreshLayerRow", [](int) {});

namespace {

constexpr int kNullOperationError = 19;
constexpr int kInvalidLayerError = 98;

// Deletes the blocks of the list whose kind bit is in the mask, recording them
// for undo; the others stay in their order.
void DeleteBlocksOfKinds(ElementBlock** head, uint8_t kindMask) {
    ElementBlock** link = head;
    while (ElementBlock* block = *link) {
        if ((KindVisibilityBit(block->kind) & kindMask) == 0) {
            link = &block->next;
            continue;
        }
        RecordBlockForUndo(block, true);
        *link = block->next;
        if (gCursor.block == block) gCursor = {};
        FreeBlockCounted(block, &gApplyCount);
    }
}

}  // namespace

void ClearLayer(int layer) { DeleteLayerContents(layer, kAllLayerKinds, false, false); }

void DeleteLayerContents(int layer, uint8_t kindMask, bool keepName, bool report) {
    if (!IsDataLayer(layer)) return;
    Shell().SetWaitCursor(true);
    SuspendDrawing(true);
    gApplyCount = 0;
    for (int bank : {kUnselectedBank, kSelectedBank}) {
        if (kindMask == kAllLayerKinds) {
            gApplyCount += DeleteLayerElements(bank, layer, true);
        } else {
            DeleteBlocksOfKinds(&gBanks[bank][layer], kindMask);
        }
    }
    RescanSelectionBanks();
    if (!keepName && !LayerHasElements(layer)) SetLayerNameAndRefresh(layer, "");
    FinishLayerDeletion(report);
    SuspendDrawing(false);
    Shell().SetWaitCursor(false);
}

void FinishLayerDeletion(bool report) {
    if (gApplyCount != 0) gRedrawPending = 1;
    if (report) ReportApplyCount("deleted");
}

void SetLayerNameAndRefresh(int layer, const char* name) {
    if (!IsLayerIndex(layer)) return;
    LayerRecord& record = LayerRecordOf(layer);
    SetLayerName(record, name);
    record.flags |= kLayerChanged;
    RefreshLayerRowHook(layer);
    MarkDocumentModified();
}

bool SetLayerVisible(int layer, bool visible, bool force) {
    if (!IsDataLayer(layer)) return false;
    LayerRecord& record = LayerRecordOf(layer);
    if (!force && record.boardLayer == 0) return false;
    if (((record.flags & kLayerVisible) != 0) == visible) return false;
    SetLayerFlags(layer, visible, kLayerVisible);
    gRedrawPending = 1;
    return true;
}

bool SwapLayers(int a, int b) {
    if (!IsDataLayer(a) || !IsDataLayer(b)) {
        ReportError(kInvalidLayerError, IsDataLayer(a) ? b : a);
        return false;
    }
    if (a == b) {
        ReportError(kNullOperationError);
        return false;
    }
    for (int bank : {kUnselectedBank, kSelectedBank}) {
        std::swap(gBanks[bank][a], gBanks[bank][b]);
        SetBlockListLayer(gBanks[bank][a], a);
        SetBlockListLayer(gBanks[bank][b], b);
    }
    std::swap(gElementCounts[a], gElementCounts[b]);
    LayerRecord& ra = LayerRecordOf(a);
    LayerRecord& rb = LayerRecordOf(b);
    std::swap(ra.name, rb.name);
    const int32_t pair[2] = {a, b};
    SaveUndoSnapshot(kUndoSnapshotLayerSwap, pair);
    std::swap(ra.flags, rb.flags);
    std::swap(ra.boardLayer, rb.boardLayer);
    std::swap(ra.type, rb.type);
    RescanSelectionBanks();
    ShowStatus("Swapped layer %d with layer %d", a, b);
    gRedrawPending = 1;
    return true;
}

int ForEachBoardLayer(BoardLayerStep fn, void* arg, BoardLayerTest test) {
    gBoardLayerCursor = 0;
    int steps = 0;
    for (;;) {
        int chosen = 0;
        int32_t best = kNoBoardLayerLeft;
        for (int layer = 1; layer <= kHighestLayerNumber; ++layer) {
            if (!LayerIsVisibleWithElements(layer)) continue;
            if (test && !test(layer)) continue;
            const int32_t board = BoardLayerOf(layer);
            if (board > gBoardLayerCursor && board < best) {
                best = board;
                chosen = layer;
            }
        }
        gBoardLayerCursor = best;
        if (chosen == 0) return steps;
        gTargetLayer = chosen;
        ++steps;
        if (fn && !fn(arg)) return -1;
    }
}

void ResetLayerOperationsState() { gBoardLayerCursor = 0; }

}  // namespace engine
