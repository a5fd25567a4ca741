/*
 * Carries out commands on whole layers: flags and colours, deletion, and transferring, replicating
 * or swapping contents. The command functions bracket an undo step around a worker and then note a
 * document change according to gRedrawPending, which the workers set. Transfer and replicate put
 * block lists into staging banks under the destination's number and merge them from there, while a
 * swap exchanges list heads directly. Deletions count into gApplyCount, and moves to a range read
 * and advance gLayerRangeEntry.
 */
#include "engine/job/layer_operations.h"

#include <new>
#include <string>
#include <utility>

#include "engine/core/abort.h"
#include "engine/core/dialog_hooks.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/job/apply_walker.h"
#include "engine/job/block_lists.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/staging_banks.h"
#include "engine/job/undo.h"

namespace engine {

// Board number of the layer ForEachBoardLayer visited last; kNoBoardLayerLeft once a walk has run
// to its end.
int32_t gBoardLayerCursor = 0;
// The destinations entered last: AskLayerRange fills it and the current-layer moves read it.
NumberRange gLayerRangeEntry;

Hook<void(int)> RefreshLayerRowHook("RefreshLayerRow", [](int) {});
Hook<void(int, int)> ShowOnlyNextLayerHook("ShowOnlyNextLayer", [](int, int) {});

namespace {

constexpr int kNullOperationError = 19;
constexpr int kInvalidLayerError = 98;

// Deletes the blocks of the list whose kind bit is in the mask, recording them
// for undo; the others stay in their order.
void DeleteBlocksOfKinds(ElementBlock** head, uint8_t kindMask) {
    // link addresses the pointer that leads to the block, so removing the head and removing a
    // middle block are the same step. On removal link stays put, as it then leads to the next
    // block.
    ElementBlock** link = head;
    while (ElementBlock* block = *link) {
        if ((KindVisibilityBit(block->kind) & kindMask) == 0) {
            link = &block->next;
            continue;
        }
        RecordBlockForUndo(block, true);
        *link = block->next;
        // The cursor must let go of the block before it is freed, or it would point at released
        // memory.
        if (gCursor.block == block) gCursor = {};
        FreeBlockCounted(block, &gApplyCount);
    }
}

// Relies on the move modes being consecutive, with transfer first and swap last.
bool IsMoveMode(int mode) { return mode >= kTransferLayer && mode <= kSwapLayer; }

// Error 98 for the first number outside 1..99; true when both are layers.
bool CheckMoveLayers(int source, int destination) {
    for (int layer : {source, destination}) {
        if (!IsDataLayer(layer)) return ReportError(kInvalidLayerError, layer);
    }
    return true;
}

// Sets the layer of a list of blocks that belongs to no bank, counts it and
// puts it in front of the destination's list of a staging bank.
void StageBlockList(ElementBlock* list, int stagingBank, int destination) {
    if (list == nullptr) return;
    // The layer is set before counting, so that the elements are counted for the destination.
    SetBlockListLayer(list, destination);
    AdjustBlockListCounters(list, false);
    ElementBlock* last = list;
    while (last->next != nullptr) last = last->next;
    last->next = gBanks[stagingBank][destination];
    gBanks[stagingBank][destination] = list;
}

// Transfer: the source's list of the bank leaves it, uncounted and recorded
// as originals to restore. Replicate: a copy of it. Either goes to the
// destination's list of the staging bank. False when memory ran out.
bool StageLayerList(LayerMoveMode mode, int bank, int stagingBank, int source, int destination) {
    ElementBlock* list = nullptr;
    if (mode == kReplicateLayer) {
        try {
            // Built through list itself, so that the blocks copied before a failure can be reached
            // and freed.
            CopyBlockList(&list, gBanks[bank][source]);
        } catch (const std::bad_alloc&) {
            FreeBlockList(&list);  // not counted yet
            return false;
        }
    } else {
        // Uncounted while the blocks still carry the source's layer number, which StageBlockList
        // changes.
        if (UncountBlockList(gBanks[bank][source], true) != 0) gRedrawPending = 1;
        if (gCursor.block != nullptr && gCursor.block->layer == source) gCursor = {};
        list = gBanks[bank][source];
        // The bank gives up the list, leaving the staging bank as its sole owner.
        gBanks[bank][source] = nullptr;
    }
    StageBlockList(list, stagingBank, destination);
    RescanHighestLayers({bank, stagingBank});
    return true;
}

// The layers of a move into the range: transfer and swap use its first
// member, replicate every member but the source.
bool CheckRangeMove(LayerMoveMode mode, int source, const NumberRange& range) {
    if (!IsDataLayer(range.first)) return ReportError(kInvalidLayerError, range.first);
    if (mode != kReplicateLayer) return true;
    // A range whose last is below its first passes here; the replicate loop then makes no copy and
    // reports that nothing moved.
    if (range.last >= range.first && !IsDataLayer(range.last)) {
        return ReportError(kInvalidLayerError, range.last);
    }
    // With current layer 5, the range 5..5 is refused, while 4..6 is accepted and copies to 4 and
    // 6.
    if (range.first == source && range.last == source) return ReportError(kNullOperationError);
    return true;
}

}  // namespace

void SetLayerFlagsAndRefresh(int layer, bool on, uint8_t mask, bool note) {
    if (!IsDataLayer(layer)) return;
    SetLayerFlags(layer, on, mask);
    // A change of kLayerTableFlag alone refreshes the row but asks for no redraw and notes no
    // document change.
    if (mask != kLayerTableFlag) {
        if (LayerHasElements(layer)) gRedrawPending = 1;
        if (mask == kLayerScratch) InheritColourIfScratch(layer);
        NoteDocumentChange(note, true);
    }
    RefreshLayerRowHook(layer);
}

void InheritColourIfScratch(int layer) {
    // Layer 1 has no layer below it to take a colour from.
    if (!IsDataLayer(layer) || layer == 1 || !IsLayerScratch(layer)) return;
    LayerRecordOf(layer).colour = LayerRecordOf(layer - 1).colour;
}

void ToggleLayerFlags(int layer, uint8_t mask, bool note) {
    if (!IsDataLayer(layer)) return;
    // A mask of several bits counts as on when any of them is set: flags 2 with mask 6 switches
    // both bits off.
    SetLayerFlagsAndRefresh(layer, (LayerRecordOf(layer).flags & mask) == 0, mask, note);
}

bool SetLayerColourIndex(int layer, int index, bool note) {
    if (!IsDataLayer(layer)) return false;
    // Colours run from 1 to kLayerColourCount and wrap at both ends, so ApplyLayerAction can step
    // on by passing the colour plus 1.
    if (index < 1) index = kLayerColourCount;
    if (index > kLayerColourCount) index = 1;
    LayerRecord& record = LayerRecordOf(layer);
    if (record.colour == index) return false;
    record.colour = static_cast<uint8_t>(index);
    // An empty layer needs no redraw for a new colour unless it is negative.
    if (IsLayerVisible(layer) && (LayerHasElements(layer) || IsLayerNegative(layer))) {
        gRedrawPending = 1;
    }
    NoteDocumentChange(note, true);
    return true;
}

bool SetAllLayersVisible(int mode) {
    bool result = false;
    for (int layer = kHighestLayerNumber; layer >= 1; --layer) {
        // A negative mode flips each layer, 0 hides and a positive mode shows. The call below
        // forces the change, so layers without a board layer are included.
        const bool shown = mode < 0 ? !IsLayerVisible(layer) : mode != 0;
        result = SetLayerVisible(layer, shown, true);
    }
    return result;
}

void ApplyLayerAction(int layer, int action) {
    if (!IsDataLayer(layer)) return;
    switch (action) {
        case 0:
            MakeLayerCurrent(layer);
            break;
        case 1:
            ToggleLayerFlags(layer, kLayerVisible, true);
            break;
        case 2:
            ShowOnlyNextLayerHook(layer, 0);
            break;
        case 3:
            SetLayerColourIndex(layer, LayerRecordOf(layer).colour + 1, true);
            break;
        default:
            break;
    }
}

void MakeLayerCurrent(int layer) {
    if (layer != gCurrentLayer) SetCurrentLayer(layer);
}

void ClearLayer(int layer) { DeleteLayerContents(layer, kAllLayerKinds, false, false); }

void DeleteLayerContents(int layer, uint8_t kindMask, bool keepName, bool report) {
    if (!IsDataLayer(layer)) return;
    Shell().SetWaitCursor(true);
    SuspendDrawing(true);
    // Cleared here because both banks add to it, either directly or through FreeBlockCounted, and
    // FinishLayerDeletion reads the total.
    gApplyCount = 0;
    for (int bank : {kUnselectedBank, kSelectedBank}) {
        if (kindMask == kAllLayerKinds) {
            gApplyCount += DeleteLayerElements(bank, layer, true);
        } else {
            DeleteBlocksOfKinds(&gBanks[bank][layer], kindMask);
        }
    }
    RescanSelectionBanks();
    // The name goes only when the layer ended up empty: deleting just the pads of a layer that
    // also has traces keeps it.
    if (!keepName && !LayerHasElements(layer)) SetLayerNameAndRefresh(layer, "");
    FinishLayerDeletion(report);
    SuspendDrawing(false);
    Shell().SetWaitCursor(false);
}

void DeleteLayerContentsByCommand(int layer, int command, bool keepName, bool report) {
    // A command other than the three tested below deletes all kinds.
    uint8_t mask = kAllLayerKinds;
    if (command == kDeleteLayerTracesCommand) mask = KindVisibilityBit(kTraceKind);
    if (command == kDeleteLayerPadsCommand) mask = KindVisibilityBit(kPadKind);
    if (command == kDeleteLayerPolygonsCommand) mask = KindVisibilityBit(kPolygonKind);
    DeleteLayerContents(layer, mask, keepName, report);
}

void DeleteLayerContentsCommand(int layer, int command, bool keepName) {
    BracketUndoStep(true);
    DeleteLayerContentsByCommand(layer, command, keepName, true);
    BracketUndoStep(false);
    // gRedrawPending was set by FinishLayerDeletion if anything was deleted.
    NoteDocumentChange(gRedrawPending != 0, true);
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

// Returns true only when the flag really changed. Without force, a layer that has no board layer
// is left alone.
bool SetLayerVisible(int layer, bool visible, bool force) {
    if (!IsDataLayer(layer)) return false;
    LayerRecord& record = LayerRecordOf(layer);
    if (!force && record.boardLayer == 0) return false;
    if (((record.flags & kLayerVisible) != 0) == visible) return false;
    SetLayerFlags(layer, visible, kLayerVisible);
    gRedrawPending = 1;
    return true;
}

// Exchanges list heads and counts without copying an element, so the cost does not grow with the
// elements in a block. Colours are not exchanged: each layer number keeps its own.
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
        // Blocks store their layer number, so after the exchange every block in both lists has to
        // be renumbered.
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

bool MoveLayerContents(LayerMoveMode mode, int source, int destination) {
    if (!IsMoveMode(mode) || !CheckMoveLayers(source, destination)) return false;
    if (source == destination) return ReportError(kNullOperationError);
    WaitCursorScope wait;
    // Both records are saved before the calls below change visibility, name and flags, so undo
    // gets the old values.
    if (mode == kTransferLayer) {
        SaveLayerRecordForUndo(source);
        SaveLayerRecordForUndo(destination);
    }
    SetLayerVisible(source, true, true);
    SetLayerVisible(destination, true, true);
    // A swap saves its own undo snapshot and needs no staging banks.
    if (mode == kSwapLayer) return SwapLayers(source, destination);
    // Must come before staging, since it checks whether the destination is still empty.
    if (mode == kTransferLayer) TakeOverLayerAttributes(source, destination);
    const BankSelection saved = SaveBankSelection();
    // Selected and unselected elements are staged apart, which keeps the selection through the
    // move.
    for (auto [bank, staging] : {std::pair{kUnselectedBank, kStagingBank},
                                 std::pair{kSelectedBank, kSelectedStagingBank}}) {
        // Only replicate can fail here, and it works on copies, so discarding the staging banks
        // loses nothing of the source.
        if (!StageLayerList(mode, bank, staging, source, destination)) {
            DiscardStagingBanks();
            RestoreBankSelection(saved);
            return ReportError(kOutOfMemoryError);
        }
    }
    const uint32_t n = PaintAndMergeStagingBanks(false, true);
    RestoreBankSelection(saved);
    // The format supplies the final "ed", giving "transferred" or "replicated".
    ShowStatus("%u elements %sed from layer %d", n,
               mode == kTransferLayer ? "transferr" : "replicat", source);
    return true;
}

// A destination that already has elements keeps its own name, flags, board layer and type. The
// source loses its name in both cases but keeps its other attributes.
void TakeOverLayerAttributes(int source, int destination) {
    if (!IsDataLayer(source) || !IsDataLayer(destination) || source == destination) return;
    if (!LayerHasElements(destination)) {
        const LayerRecord& from = LayerRecordOf(source);
        LayerRecord& to = LayerRecordOf(destination);
        to.name = from.name;
        to.flags = static_cast<uint8_t>(from.flags | kLayerChanged);
        to.boardLayer = from.boardLayer;
        to.type = from.type;
        RefreshLayerRowHook(destination);
    }
    SetLayerNameAndRefresh(source, "");
}

bool MoveLayerContentsCommand(LayerMoveMode mode, int source, int destination) {
    BracketUndoStep(true);
    // The result is held so that the undo step is closed after a failed move too.
    const bool moved = MoveLayerContents(mode, source, destination);
    BracketUndoStep(false);
    NoteDocumentChange(gRedrawPending != 0, true);
    return moved;
}

// Returns the shared gLayerRangeEntry, not a copy, so the next request overwrites it; null means a
// bad mode or that the hook returned false.
NumberRange* AskLayerRange(LayerMoveMode mode, int source, int initialDestination) {
    static const char* const kWords[3][2] = {
        {"Transfer", "To"}, {"Replicate", "To"}, {"Swap", "With"}};
    if (!IsMoveMode(mode)) return nullptr;
    const std::string initial = std::to_string(initialDestination);
    if (!AskLayerRangeHook(kWords[mode][0], kWords[mode][1], source, initial, gLayerRangeEntry)) {
        return nullptr;
    }
    return &gLayerRangeEntry;
}

// ("Transfer", "To", 3) gives "Transfer Layer 3 To", and layer 0 gives "Transfer Selected Layers
// To". Without a preposition the verb stands alone.
std::string LayerRangeCaption(const char* verb, const char* preposition, int layer) {
    std::string caption = verb != nullptr ? verb : "";
    if (preposition == nullptr) return caption;
    caption += layer != 0 ? " Layer " + std::to_string(layer) + " " : " Selected Layers ";
    return caption + preposition;
}

bool MoveCurrentLayerContents(LayerMoveMode mode) {
    return MoveLayerContents(mode, gCurrentLayer, gLayerRangeEntry.first);
}

bool MoveCurrentLayerToRange(LayerMoveMode mode) {
    if (!IsMoveMode(mode) || !CheckRangeMove(mode, gCurrentLayer, gLayerRangeEntry)) return false;
    if (mode != kReplicateLayer) return MoveCurrentLayerContents(mode);
    bool moved = false;
    // The shared entry is itself the loop counter, because MoveCurrentLayerContents reads its
    // destination from there. With current layer 4 and range 3..5, copies go to 3 and 5 and first
    // ends at 6, so the range is used up.
    for (; gLayerRangeEntry.first <= gLayerRangeEntry.last; ++gLayerRangeEntry.first) {
        if (gLayerRangeEntry.first == gCurrentLayer) continue;
        // A failure still reports true when an earlier member was copied; first stays at the
        // member that failed.
        if (!MoveCurrentLayerContents(mode)) return moved;
        moved = true;
    }
    return moved;
}

bool MoveCurrentLayerCommand(LayerMoveMode mode, int initialDestination) {
    BracketUndoStep(true);
    bool moved = false;
    if (AskLayerRange(mode, gCurrentLayer, initialDestination) != nullptr) {
        moved = MoveCurrentLayerToRange(mode);
    }
    BracketUndoStep(false);
    NoteDocumentChange(gRedrawPending != 0, true);
    return moved;
}

// Visits layers by rising board number, searching all layers afresh for each step, so fn may
// change layers during the walk. With board numbers 3, 1 and 3 on layers 1, 2 and 5, it visits 2,
// then 1. Layer 5 is passed over, since its number is no longer above the cursor. Returns the
// number of steps, or -1 when fn stops it.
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
            // The cursor starts at 0, so layers with board number 0 are not visited; on equal
            // numbers the strict comparison keeps the lowest layer.
            if (board > gBoardLayerCursor && board < best) {
                best = board;
                chosen = layer;
            }
        }
        gBoardLayerCursor = best;
        if (chosen == 0) return steps;
        // fn learns which layer it is called for through gTargetLayer.
        gTargetLayer = chosen;
        ++steps;
        // A null fn makes the walk simply count the layers.
        if (fn && !fn(arg)) return -1;
    }
}

void ResetLayerOperationsState() {
    gBoardLayerCursor = 0;
    gLayerRangeEntry = NumberRange{};
}

}  // namespace engine
