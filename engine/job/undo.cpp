/*
 * Records the changes of a command as a step on a stack and plays the newest step back on request.
 * While a step is open, the save and record functions copy elements, layer attributes, aperture
 * shapes or snapshot bytes into the step on top, then charge their cost to that step and to the
 * shared total, which trims the stack from its oldest end. Undoing takes the step off the stack,
 * brings deleted D codes back, moves and deletes elements in the visible banks, and collects the
 * restored ones in a staging bank before merging them. The snapshot, layer records and aperture
 * shapes follow once the elements are in place. Calls outside an open step record nothing, and
 * running out of memory while recording drops the whole history.
 */
#include "engine/job/undo.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "engine/apertures/aperture_table.h"
#include "engine/apertures/custom_aperture.h"
#include "engine/core/abort.h"
#include "engine/core/dialog_hooks.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/geometry/transform.h"
#include "engine/job/apply_walker.h"
#include "engine/job/block_lists.h"
#include "engine/job/element_database.h"
#include "engine/job/element_edits.h"
#include "engine/job/layer_operations.h"
#include "engine/job/layer_table.h"
#include "engine/job/staging_banks.h"
#include "engine/job/step_repeat.h"
#include "engine/job/step_repeat_edit.h"
#include "engine/job/undo_replay.h"

namespace engine {

// Points and whole displacement tables go through the snapshot by memcpy, and the table is charged
// as 100 points of 8 bytes, 800 in all.
static_assert(sizeof(Point) == 8, "snapshots copy points as two int32");

UndoStack gUndoStack;
uint8_t gUndoStepOpen = 0;
int64_t gUndoBytes = 0;

namespace {

// Read afresh on each call, because the dialog that AccountUndoBytes brings up can change the
// option while its loop is running.
int64_t UndoLimit() { return gOptions.gUndoLimit(); }

// The bytes a snapshot of the kind keeps in memory.
size_t SnapshotStorageSize(uint8_t kind) {
    // These are the sizes really copied from the caller's data, so they must match the types that
    // ReplaySnapshot reads back. The charge against the limit comes from UndoSnapshotBytes and is
    // a separate set of figures.
    switch (kind) {
        case kUndoSnapshotLayerMove:
            return sizeof(DisplacementTable);
        case kUndoSnapshotLayerSwap:
            return 2 * sizeof(int32_t);
        case kUndoSnapshotStepRepeatCreated:
            return sizeof(uint32_t);
        case kUndoSnapshotStepRepeatChanged:
            return sizeof(StepRepeatLevel);
        case kUndoSnapshotDataShift:
            return sizeof(Point);
        default:
            return 0;
    }
}

// Pads, traces and arcs have a fixed charge; a polygon is asked for its own size, since that
// varies from one to the next. An unknown kind costs nothing.
int64_t NodeBytes(uint8_t kind, const void* node) {
    switch (kind) {
        case kPadKind:
            return kUndoPadBytes;
        case kTraceKind:
            return kUndoTraceBytes;
        case kArcKind:
            return kUndoArcBytes;
        case kPolygonKind:
            return static_cast<const Polygon*>(node)->ByteSize();
        default:
            return 0;
    }
}

// A null result is what turns the save and record functions into no-ops. Do not use the pointer
// after AccountUndoBytes or DropUndoForMemory, as either can destroy the step.
UndoStep* OpenStep() {
    if (gUndoStepOpen == 0 || gUndoStack.empty()) return nullptr;
    return gUndoStack.back().get();
}

// The history could not be kept for lack of memory: it is dropped, and the
// status pane says so.
void DropUndoForMemory() {
    // This also closes the step, so the rest of the running command goes on without recording
    // anything.
    ClearUndo();
    ShowStatus("Insufficient memory: undo history discarded");
}

// Charges n bytes to the step and to the total; over the limit the oldest
// steps go first, then (with one step left) the user may raise the limit, or
// the whole history goes and the current command runs without undo.
void AccountUndoBytes(UndoStep* step, int64_t n) {
    // With a limit of 1000 and steps of 400, 500 and 200 bytes, the total is 1100; dropping the
    // first step brings it to 700 and the loop ends. The step may be gone on return, so callers
    // make this their last action.
    step->bytes += n;
    gUndoBytes += n;
    while (gUndoBytes > UndoLimit()) {
        if (gUndoStack.size() > 1) {
            // The step being recorded is the last one, so it is not the one erased here. The
            // erased step's destructor takes its bytes off gUndoBytes, which is how the loop makes
            // progress.
            gUndoStack.erase(gUndoStack.begin());
            continue;
        }
        // A limit of 0 turns undo off: the dialog is not asked again for it.
        if (UndoLimit() > 0 && gOptions.gUndoAskWhenFull() != 0 && AskUndoMemoryLimitHook(true) &&
            UndoLimit() > 0) {
            // The total is now tested against the limit as the user left it; if the raise is still
            // too small, the question comes up again.
            continue;
        }
        ClearUndo();
        return;
    }
}

// The entry of the layer in the step, inserted at its sorted place when missing.
UndoLayerEntry& OpenUndoLayerEntry(UndoStep& step, int32_t layer, int64_t& bytes) {
    // Entries stay sorted by layer, one per layer: with layers 2 and 5 present, layer 3 goes
    // between them. The returned reference holds only until the next insertion, which can move the
    // entries.
    auto it = std::lower_bound(step.entries.begin(), step.entries.end(), layer,
                               [](const UndoLayerEntry& e, int32_t l) { return e.layer < l; });
    if (it == step.entries.end() || it->layer != layer) {
        // An entry has no destructor, so moving entries about in the vector just copies their list
        // pointers. The lists are freed by the step's destructor.
        it = step.entries.insert(it, UndoLayerEntry{layer, nullptr, nullptr});
        bytes += kUndoEntryBytes;
    }
    return *it;
}

// The list's block of the kind and aperture (polygons: the polygon block),
// created at the head of the list when missing.
ElementBlock* FindOrAddUndoBlock(ElementBlock** list, uint8_t kind, uint32_t aperture,
                                 uint8_t layer, int64_t& bytes) {
    if (ElementBlock* block = FindBlock(*list, kind, aperture)) return block;
    ElementBlock* block = new ElementBlock(list, kind, layer);
    block->aperture = kind == kPolygonKind ? kPolygonApertureSlot : static_cast<uint16_t>(aperture);
    bytes += kUndoBlockBytes;
    return block;
}

// A copy of the node at the head of the block; the block's box grows with it.
void CopyNodeForUndo(ElementBlock* block, const void* node, int64_t& bytes) {
    CopyNodeIntoBlock(block, node);
    bytes += NodeBytes(block->kind, node);
}

// Copies a block of the database into a list of the step. Step-and-repeat
// blocks are copied as such, their nested data only when withNested.
void CopyBlockForUndo(ElementBlock** list, const ElementBlock* block, bool withNested,
                      int64_t& bytes) {
    if (block->IsStepRepeat()) {
        StepRepeatBlock* copy = CloneStepRepeatBlock(list, *block);
        bytes += kUndoStepRepeatBytes;
        // Undo looks only at the id of a step-and-repeat copy when it deletes or moves one, so
        // nested data matter only in a restore list, whose blocks are linked back whole.
        if (withNested) {
            for (const ElementBlock* b = block->Repeat()->nested; b != nullptr; b = b->next) {
                CopyBlockForUndo(&copy->nested, b, true, bytes);
            }
        }
        return;
    }
    // One source block can feed a block already in the list, so several saves of the same kind and
    // aperture on a layer share a single block and pay its charge once.
    ElementBlock* target =
        FindOrAddUndoBlock(list, block->kind, block->aperture, block->layer, bytes);
    for (const void* node = block->first; node != nullptr; node = NextNode(block->kind, node)) {
        CopyNodeForUndo(target, node, bytes);
    }
}

void FreeEntryLists(UndoLayerEntry& entry) {
    FreeBlockList(&entry.removeList);
    // RestoreUndoBlocks detaches each block from this list before handing it over, so after an
    // undo the elements put back are no longer reachable from here.
    FreeBlockList(&entry.restoreList);
    FreeBlockList(&entry.selectedList);
    FreeBlockList(&entry.deselectedList);
}

// Moves the elements equal to those of the list from bank from to bank to
// (step-and-repeat blocks by their id, whole); returns how many moved.
uint32_t MoveSelectionBack(ElementBlock* list, int32_t layer, int from, int to) {
    // The two banks must differ: a step-and-repeat block is put at the head of the target list
    // while the source list is still being walked, which would never end on one and the same list.
    uint32_t count = 0;
    const BankSelection saved = SaveBankSelection();
    for (ElementBlock* block = list; block != nullptr; block = block->next) {
        if (block->IsStepRepeat()) {
            const uint32_t id = block->Repeat()->level.id;
            for (ElementBlock** link = &gBanks[from][layer]; *link != nullptr;) {
                if (!IsStepRepeatBlockWithId(id, *link)) {
                    link = &(*link)->next;
                    continue;
                }
                // The link is not advanced after a move, because it already points to the block
                // that followed the moved one.
                ElementBlock* moved = *link;
                *link = moved->next;
                moved->next = gBanks[to][layer];
                gBanks[to][layer] = moved;
                ++count;
            }
            continue;
        }
        for (const void* node = block->first; node != nullptr; node = NextNode(block->kind, node)) {
            gCurrentElement.layer = static_cast<uint32_t>(layer);
            gCurrentElement.kind = block->kind;
            gCurrentElement.aperture = block->aperture;
            LoadElementFromNode(gCurrentElement, node);
            // An element that cannot be unlinked from the source bank is passed over and not
            // counted.
            if (!UnlinkElement(gCurrentElement, from, false)) continue;
            void* loose = gCursor.node;
            gInsertionBank = static_cast<int8_t>(to);
            // Between the unlinking and this call the node belongs to no block. If it cannot be
            // linked in again it has to be freed here, or it would leak.
            if (RelinkNodeForCurrent(loose)) {
                ++count;
            } else {
                FreeElementNode(loose, block->kind);
            }
        }
    }
    gCurrentElement.Reset();
    RestoreBankSelection(saved);
    // Step-and-repeat blocks were linked straight into the bank above, so the highest layer may
    // have to be raised for them by hand.
    if (gHighestLayer[to] < layer && gBanks[to][layer] != nullptr) SetHighestLayer(to, layer);
    RescanHighestLayers({kUnselectedBank, kSelectedBank});
    return count;
}

// A block of banks 0 and 1 that lost nodes while an entry was undone.
struct TouchedBlock {
    int bank;
    ElementBlock* block;
    uint32_t removed;
};

// Deletes from banks 0 and 1 every element equal to one of the remove list
// (geometry compared, not attributes) and every step-and-repeat block with an
// id of the list; returns how many went (weighted).
uint32_t RemoveUndoAdded(UndoLayerEntry& entry) {
    const int32_t layer = entry.layer;
    uint32_t count = 0;
    // Removals are tallied per block and settled after the loop, so a block that loses three pads
    // gets one update with a count of 3.
    std::vector<TouchedBlock> touched;
    for (ElementBlock* block = entry.removeList; block != nullptr; block = block->next) {
        if (block->IsStepRepeat()) {
            const uint32_t id = block->Repeat()->level.id;
            for (int bank : {kUnselectedBank, kSelectedBank}) {
                ElementBlock** link = &gBanks[bank][layer];
                while (*link != nullptr) {
                    // Freeing hands back the following block, which takes the freed one's place in
                    // the list; the link therefore advances only when nothing was freed.
                    if (IsStepRepeatBlockWithId(id, *link)) {
                        *link = FreeBlockCounted(*link, &count);
                    } else {
                        link = &(*link)->next;
                    }
                }
            }
            continue;
        }
        for (const void* node = block->first; node != nullptr; node = NextNode(block->kind, node)) {
            gCurrentElement.layer = static_cast<uint32_t>(layer);
            gCurrentElement.kind = block->kind;
            gCurrentElement.aperture = block->aperture;
            LoadElementFromNode(gCurrentElement, node);
            const ElementLink link = FindElementLink(gCurrentElement, kBothVisibleBanks);
            // An added element that is no longer in either bank is skipped, so the returned count
            // covers what was really deleted.
            if (!link) continue;
            FreeElementNode(link.Unlink(), block->kind);
            ++count;
            auto it = std::find_if(touched.begin(), touched.end(),
                                   [&](const TouchedBlock& t) { return t.block == link.block; });
            if (it == touched.end()) {
                touched.push_back(TouchedBlock{gFoundBank, link.block, 1});
            } else {
                ++it->removed;
            }
        }
    }
    gCurrentElement.Reset();
    for (const TouchedBlock& t : touched) {
        // UncountAndUpdateBlock gets no bank argument, so the bank noted when the element was
        // found is set again before each call. By now gFoundBank holds the bank of the last
        // search, which may be another one.
        gFoundBank = static_cast<int8_t>(t.bank);
        UncountAndUpdateBlock(t.block, t.removed);
    }
    RescanHighestLayers({kUnselectedBank, kSelectedBank});
    return count;
}

// Moves the restore list's blocks into the insertion bank: counted again,
// step-and-repeat blocks linked whole, other blocks' nodes put in front of
// the insertion bank's block of the same layer, kind and aperture.
void RestoreUndoBlocks(UndoLayerEntry& entry) {
    // The caller chooses the target through gInsertionBank, so MoveSelectionBack, which runs
    // before this for the same entry, has to leave that variable as it found it.
    const int bank = gInsertionBank;
    while (ElementBlock* block = entry.restoreList) {
        entry.restoreList = block->next;
        block->next = nullptr;
        // Counted while the block still holds just its own nodes; after the splice below they
        // could not be told apart from those already in the target.
        AdjustBlockCounters(block, false);
        if (block->IsStepRepeat()) {
            block->next = gBanks[bank][entry.layer];
            gBanks[bank][entry.layer] = block;
            if (gHighestLayer[bank] < entry.layer) SetHighestLayer(bank, entry.layer);
            continue;
        }
        SelectInsertionBlockLike(*block);
        ElementBlock* target = gCursor.block;
        // The block needs at least one node, since the walk to its last node starts from the first
        // without a test for null.
        void* last = block->first;
        while (NextNode(block->kind, last) != nullptr) last = NextNode(block->kind, last);
        // The chain goes in front as a whole: c, d put into a target holding a, b gives c, d, a,
        // b. The nodes are relinked, not copied.
        SetNextNode(block->kind, last, target->first);
        target->first = block->first;
        target->box.Include(block->box.x1, block->box.y1);
        target->box.Include(block->box.x2, block->box.y2);
        // The nodes now belong to the target, so the block lets go of them before its record is
        // deleted.
        block->first = nullptr;
        DeleteBlockRecord(block);
    }
}

void ReplaySnapshot(const UndoStep& step) {
    // The snapshot is a plain byte vector with no alignment promised for the stored types, so each
    // case copies its value out before using it.
    const unsigned char* data = step.snapshot.data();
    switch (step.snapshotKind) {
        case kUndoSnapshotLayerMove: {
            DisplacementTable table;
            std::memcpy(table.data(), data, sizeof table);
            for (int layer = 1; layer <= kHighestLayerNumber; ++layer) {
                // A layer that was moved by (100, -50) is moved by (-100, 50) to go back.
                table[layer] = Point{} - table[layer];
            }
            table[0] = Point{};
            const int moved = static_cast<int>(MoveLayersByTableHook(table));
            ReportLayersMovedHook(moved, " back");
            break;
        }
        case kUndoSnapshotLayerSwap: {
            // The pairs exchanged back, the last one first.
            int32_t layers[2];
            // Order matters when pairs overlap. Swapping 1 and 2, then 2 and 3, turns A B C into B
            // C A; undoing 2 and 3 first gives B A C, then A B C. With 16 bytes stored, the loop
            // reads bytes 8 to 15, then 0 to 7.
            for (std::size_t end = step.snapshot.size(); end >= sizeof layers;
                 end -= sizeof layers) {
                std::memcpy(layers, data + end - sizeof layers, sizeof layers);
                SwapLayers(layers[0], layers[1]);
            }
            break;
        }
        case kUndoSnapshotStepRepeatCreated: {
            uint32_t id;
            std::memcpy(&id, data, sizeof id);
            UndoStepAndRepeat(id);
            break;
        }
        case kUndoSnapshotStepRepeatChanged: {
            StepRepeatLevel level;
            std::memcpy(&level, data, sizeof level);
            if (ChangeStepAndRepeatBlocks(&level)) ShowStatus("Step-and-repeat restored");
            break;
        }
        case kUndoSnapshotDataShift: {
            Point offset;
            std::memcpy(&offset, data, sizeof offset);
            ShiftAllDataHook(offset, true);
            break;
        }
        default:
            // A step without a snapshot ends here, so no completion message follows the element
            // count that UndoLastStep has reported.
            return;
    }
    ShowStatus("Undo completed");
}

// The saved layer records back in the layer table, the last saved first.
void RestoreLayerRecords(const UndoStep& step) {
    for (auto it = step.layerRecords.rbegin(); it != step.layerRecords.rend(); ++it) {
        LayerRecord& record = LayerRecordOf(it->layer);
        record.name = it->name;
        record.flags = it->flags;
        record.boardLayer = it->boardLayer;
        record.type = it->type;
        RefreshLayerRowHook(it->layer);
        gRedrawPending = 1;
    }
}

// The saved aperture shapes back in their slots, the last saved first.
void RestoreApertureRecords(const UndoStep& step) {
    for (auto it = step.apertureRecords.rbegin(); it != step.apertureRecords.rend(); ++it) {
        // A slot that has become free since the save is left alone, and labels are copied only
        // once the shape has been accepted.
        ApertureSlot* slot = ApertureSlotOf(it->slot);
        if (slot != nullptr && !slot->IsFree() && slot->AssignShape(it->shape))
            CopyCustomHeaderLabels(it->shape, &slot->shape);
        gRedrawPending = 1;
    }
}

// Elements of the step's restore lists on the slot from go onto the slot to
// (step-and-repeat blocks keep their own data as it is).
void MoveRestoredElementsToSlot(UndoStep& step, int32_t from, int32_t to) {
    for (UndoLayerEntry& entry : step.entries) {
        for (ElementBlock* block = entry.restoreList; block != nullptr; block = block->next) {
            if (!block->IsStepRepeat() && block->aperture == from)
                block->aperture = static_cast<uint16_t>(to);
        }
    }
}

// The D codes the step deleted come back before their elements do, the last
// deleted first.
void RestoreDeletedDCodes(UndoStep& step) {
    for (auto it = step.deletedDCodes.rbegin(); it != step.deletedDCodes.rend(); ++it) {
        int32_t slot = it->slot;
        // If the old slot cannot take the D code, another one is found for it. Elements saved on
        // slot 12 are then renumbered, say to 30, while they are still in the restore lists, so
        // they arrive on the right aperture.
        if (!DefineDCodeInSlot(slot, it->dcode)) {
            ApertureSlot* other = DefineDCodeSlot(it->dcode);
            if (other == nullptr) continue;
            slot = ApertureSlotIndex(other);
            MoveRestoredElementsToSlot(step, it->slot, slot);
            // The D code already has a shape in the other slot. That shape and its flags are kept,
            // and the restored elements use them.
            if (other->shape.type != kUndefinedShape) continue;
        }
        ApertureSlot* restored = ApertureSlotOf(slot);
        restored->AssignShape(it->shape);
        restored->flags = it->flags;
        gRedrawPending = 1;
    }
}

}  // namespace

int32_t UndoSnapshotBytes(uint8_t kind) {
    switch (kind) {
        case kUndoSnapshotLayerMove:
            return 800;
        case kUndoSnapshotLayerSwap:
            return 8;
        case kUndoSnapshotStepRepeatCreated:
            return 4;
        case kUndoSnapshotStepRepeatChanged:
            return 20;
        case kUndoSnapshotDataShift:
            return 8;
        default:
            return 0;
    }
}

UndoStep::~UndoStep() {
    // The shapes and block lists are held by plain pointers, so the step frees them itself. A new
    // kind of list or shape record in UndoStep needs its release added here.
    gUndoBytes -= bytes;
    for (UndoApertureRecord& record : apertureRecords) ReleaseShapeData(&record.shape);
    for (UndoApertureRecord& record : deletedDCodes) ReleaseShapeData(&record.shape);
    for (UndoLayerEntry& entry : entries) FreeEntryLists(entry);
}

bool CanUndo() { return !gUndoStack.empty(); }

void ClearUndo() {
    // The steps are destroyed with the temporary at the end of this statement, when the stack is
    // already empty. Their destructors subtract from gUndoBytes, so the total is set to 0 only
    // afterwards.
    UndoStack().swap(gUndoStack);
    gUndoStepOpen = 0;
    gUndoBytes = 0;
}

// Openings must not be nested. There is a single open flag, and the first close clears it, so a
// second close finds no step open and removes whatever step is on top.
void BracketUndoStep(bool begin) {
    if (begin) {
        if (UndoLimit() <= 0) {
            ClearUndo();  // undo is off
            return;
        }
        try {
            gUndoStack.push_back(std::make_unique<UndoStep>());
        } catch (const std::bad_alloc&) {
            DropUndoForMemory();
            return;
        }
        // Set only once the push has succeeded, so the flag does not announce a step that was
        // never made.
        gUndoStepOpen = 1;
        return;
    }
    // A command that saved nothing leaves no step behind, so the next undo reaches the last
    // command that did record something.
    const bool keep =
        gUndoStepOpen != 0 && !gUndoStack.empty() && gUndoStack.back()->HoldsSomething();
    if (!keep && !gUndoStack.empty()) gUndoStack.pop_back();
    gUndoStepOpen = 0;
}

void SaveElementForUndo(const void* node) {
    // The element is about to change in place or go.
    NoteElementEdit();
    UndoStep* step = OpenStep();
    // Without an argument the source is the cursor's node, so gCursor and gCurrentElement must
    // both describe the element before the call.
    const void* source = node != nullptr ? node : gCursor.node;
    const uint8_t kind = gCurrentElement.kind;
    if (step == nullptr || source == nullptr || kind >= kElementKindCount) return;
    if (!IsDataLayer(gCurrentElement.layer)) return;
    int64_t bytes = 0;
    try {
        UndoLayerEntry& entry =
            OpenUndoLayerEntry(*step, static_cast<int32_t>(gCurrentElement.layer), bytes);
        ElementBlock** list = node != nullptr ? &entry.removeList : &entry.restoreList;
        ElementBlock* block =
            FindOrAddUndoBlock(list, kind, gCurrentElement.aperture,
                               static_cast<uint8_t>(gCurrentElement.layer), bytes);
        CopyNodeForUndo(block, source, bytes);
    } catch (const std::bad_alloc&) {
        DropUndoForMemory();
        return;
    }
    // Charged only after the copy is complete. A failure halfway drops the history, so a partly
    // filled step is never replayed.
    AccountUndoBytes(step, bytes);
}

void RecordBlockForUndo(ElementBlock* block, bool restore) {
    UndoStep* step = OpenStep();
    if (step == nullptr || block == nullptr || !IsDataLayer(block->layer)) return;
    int64_t bytes = 0;
    try {
        // This overwrites gCurrentElement and does not put it back; a caller that still needs its
        // contents must save them first.
        SetCurrentElementFromBlock(block);
        gCurrentElement.ReleasePolygon();  // borrowed from the block
        UndoLayerEntry& entry = OpenUndoLayerEntry(*step, block->layer, bytes);
        CopyBlockForUndo(restore ? &entry.restoreList : &entry.removeList, block, restore, bytes);
    } catch (const std::bad_alloc&) {
        DropUndoForMemory();
        return;
    }
    AccountUndoBytes(step, bytes);
}

void RecordSelectionMoveForUndo(ElementBlock* block, bool intoSelection) {
    UndoStep* step = OpenStep();
    if (step == nullptr || block == nullptr || !IsDataLayer(block->layer)) return;
    int64_t bytes = 0;
    try {
        UndoLayerEntry& entry = OpenUndoLayerEntry(*step, block->layer, bytes);
        CopyBlockForUndo(intoSelection ? &entry.selectedList : &entry.deselectedList, block, false,
                         bytes);
    } catch (const std::bad_alloc&) {
        DropUndoForMemory();
        return;
    }
    AccountUndoBytes(step, bytes);
}

void RecordBlockListForUndo(ElementBlock* first, bool restore) {
    for (ElementBlock* block = first; block != nullptr; block = block->next) {
        RecordBlockForUndo(block, restore);
    }
}

void SaveUndoSnapshot(uint8_t kind, const void* data) {
    UndoStep* step = OpenStep();
    if (step == nullptr || data == nullptr || kind > kUndoSnapshotDataShift) return;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Layer swaps add up: a step that exchanges several pairs undoes them all.
    if (kind == kUndoSnapshotLayerSwap && step->snapshotKind == kUndoSnapshotLayerSwap) {
        try {
            step->snapshot.insert(step->snapshot.end(), bytes, bytes + SnapshotStorageSize(kind));
        } catch (const std::bad_alloc&) {
            DropUndoForMemory();
            return;
        }
        AccountUndoBytes(step, UndoSnapshotBytes(kind));
        return;
    }
    // What the present snapshot was charged, so that replacing it adds just the difference. Three
    // swaps hold 24 bytes, 3 times 8; a data shift in their place costs 8, so -16 is charged. The
    // maximum with 1 keeps a kind without storage from dividing by zero.
    const int64_t before =
        step->snapshotKind != kUndoSnapshotNone
            ? UndoSnapshotBytes(step->snapshotKind) *
                  static_cast<int64_t>(
                      step->snapshot.size() /
                      std::max<std::size_t>(SnapshotStorageSize(step->snapshotKind), 1))
            : 0;
    try {
        step->snapshot.assign(bytes, bytes + SnapshotStorageSize(kind));
    } catch (const std::bad_alloc&) {
        DropUndoForMemory();
        return;
    }
    // The kind changes only after the bytes are in place, so kind and contents agree when the step
    // is replayed.
    step->snapshotKind = kind;
    AccountUndoBytes(step, UndoSnapshotBytes(kind) - before);
}

void SaveLayerRecordForUndo(int32_t layer) {
    UndoStep* step = OpenStep();
    if (step == nullptr || !IsDataLayer(layer)) return;
    const LayerRecord& record = LayerRecordOf(layer);
    try {
        step->layerRecords.push_back(
            UndoLayerRecord{layer, record.name, record.flags, record.boardLayer, record.type});
    } catch (const std::bad_alloc&) {
        DropUndoForMemory();
        return;
    }
    // The name is charged by its length: a three-letter name costs 8 + 3 = 11 bytes.
    AccountUndoBytes(step, kUndoLayerRecordBytes + static_cast<int64_t>(record.name.size()));
}

namespace {

// A copy of the slot's shape (with its D code and flags) at the end of the
// step's list; on memory failure undo is dropped.
void SaveSlotRecord(UndoStep* step, std::vector<UndoApertureRecord>& records, int32_t slot) {
    const ApertureSlot* source = ApertureSlotOf(slot);
    try {
        records.emplace_back();
        UndoApertureRecord& record = records.back();
        record.slot = slot;
        record.dcode = source->dcode;
        // The delete mark is stripped, so a D code saved while marked for deletion does not come
        // back with the mark.
        record.flags = static_cast<uint16_t>(source->flags & ~kSlotDeleteMark);
        if (!record.shape.Assign(source->shape, true)) {
            // The unfinished record goes before the history is dropped, because dropping it
            // destroys the step that owns this vector.
            records.pop_back();
            DropUndoForMemory();
            return;
        }
    } catch (const std::bad_alloc&) {
        DropUndoForMemory();
        return;
    }
    // The charge is the same for every record, whatever the size of the shape's own data.
    AccountUndoBytes(step, kUndoApertureBytes);
}

}  // namespace

void SaveApertureShapeForUndo(int32_t slot) {
    UndoStep* step = OpenStep();
    if (step == nullptr || !IsApertureSlot(slot)) return;
    SaveSlotRecord(step, step->apertureRecords, slot);
}

void SaveDeletedDCodeForUndo(int32_t slot) {
    UndoStep* step = OpenStep();
    // A free slot has no D code to bring back, so it is not saved.
    if (step == nullptr || !IsApertureSlot(slot) || ApertureSlotOf(slot)->IsFree()) return;
    SaveSlotRecord(step, step->deletedDCodes, slot);
}

void UndoLastStep() {
    if (gUndoStack.empty()) return;
    WaitCursorScope wait;
    ShowProgressStatus("Undoing");
    // The step leaves the stack first, so that nothing the replay records lands in it.
    std::unique_ptr<UndoStep> step = std::move(gUndoStack.back());
    gUndoStack.pop_back();
    const BankSelection saved = SaveBankSelection();
    try {
        RestoreDeletedDCodes(*step);
        // Restored elements gather in a staging bank, whichever visible bank they came from.
        // RemoveUndoAdded searches only the visible banks, so it cannot take a restored element
        // for one that the step had added.
        gInsertionBank = kSelectedStagingBank;
        uint32_t deleted = 0;
        uint32_t reselected = 0;
        for (auto it = step->entries.rbegin(); it != step->entries.rend(); ++it) {
            reselected +=
                MoveSelectionBack(it->selectedList, it->layer, kSelectedBank, kUnselectedBank);
            reselected +=
                MoveSelectionBack(it->deselectedList, it->layer, kUnselectedBank, kSelectedBank);
            deleted += RemoveUndoAdded(*it);
            RestoreUndoBlocks(*it);
        }
        // 0 stands for a step with no entry or with several; the message then names no layer.
        const int32_t onlyLayer = step->entries.size() == 1 ? step->entries.front().layer : 0;
        if (deleted != 0 || reselected != 0) {
            gRedrawPending = 1;
        } else {
            // If nothing was deleted or moved, painting the restored elements over the picture is
            // enough. This has to come before the merge, while they still stand apart in the
            // staging banks.
            PaintStagedData(false);
        }
        const uint32_t merged = MoveBankElementsNoUndo(kUnselectedBank, kStagingBank) +
                                MoveBankElementsNoUndo(kSelectedBank, kSelectedStagingBank);
        std::string verb = merged != 0 ? "restored" : "undone";
        if (onlyLayer != 0) verb += " (layer=" + std::to_string(onlyLayer) + ")";
        // Restored elements take precedence in the report: if one element was altered, its new
        // form is deleted and its old form merged, and the message counts 1 restored, not 2.
        const uint32_t changed = merged != 0 ? merged : deleted != 0 ? deleted : reselected;
        if (deleted == 0 && merged == 0 && reselected != 0) {
            ReportElementCount("moved back", reselected);
        } else {
            ReportElementCount(verb.c_str(), changed);
        }
        ReplaySnapshot(*step);
        RestoreLayerRecords(*step);
        RestoreApertureRecords(*step);
    } catch (const std::bad_alloc&) {
        // The step has already left the stack and is destroyed on return, so an undo that runs out
        // of memory cannot be repeated. Elements still in staging are discarded, and a redraw is
        // requested to show what remains.
        ReportError(kOutOfMemoryError);
        DiscardStagingBanks();
        gRedrawPending = 1;
    }
    RestoreBankSelection(saved);
}

void ResetUndoState() { ClearUndo(); }

}  // namespace engine
