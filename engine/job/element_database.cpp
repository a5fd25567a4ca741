/*
 * Keeps the element database: for each bank and layer a list of blocks, with use counters, block
 * boxes and highest-layer figures that must follow each change. Insertion first selects a block,
 * which sets gCursor and binds gCurrentCounter, and then links a node into it; the Add functions
 * rely on that earlier selection. Removal runs the other way: a search sets gCursor and
 * gFoundBank, the node is unlinked, and then its block is uncounted, re-boxed or freed. Repeated
 * elements sit in nested lists and are counted once per repetition, through the multiplicity of
 * the current step-and-repeat stack. All of this state is global, so the order of calls matters.
 */
#include "engine/job/element_database.h"

#include <algorithm>
#include <new>

#include "engine/apertures/aperture_table.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_edits.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/staging_banks.h"
#include "engine/job/step_repeat.h"
#include "engine/job/undo.h"

namespace engine {

ElementBlock* gBanks[kBankCount][kLayerSlots] = {};
// Per bank, the highest layer with a block list, 0 for none. Insertion only raises it; lowering it
// takes a rescan or SetHighestLayer.
int32_t gHighestLayer[kBankCount] = {};
int32_t gHighestLayerShown = 0;
// Set by a successful search and read by UpdateBlockAfterRemoval to choose the list an emptied
// block is taken from.
int8_t gFoundBank = 0;
int8_t gInsertionBank = 0;
// Weighted by multiplicity: one pad repeated six times counts as 6.
uint32_t gElementCounts[kLayerSlots][kElementKindCount] = {};
uint32_t gPolygonCount = 0;
int32_t gDestinationLayer = 1;
uint8_t gPlotterResolution = 0;
ElementCounter gCurrentCounter;

Hook<void()> ClearNetNamesHook("ClearNetNames", [] {});
Hook<void()> NoteDataClearedHook("NoteDataCleared", [] {});

namespace {

constexpr int kBadLayerError = 9;
constexpr int kBadParameterError = 8;

uint32_t SaturatingAdd(uint32_t a, uint64_t b) {
    // The sum is formed in 64 bits so that an overflow can be seen: 4294967290 plus 10 gives
    // 4294967295 instead of wrapping to 4.
    uint64_t sum = uint64_t{a} + b;
    return sum > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(sum);
}

bool CursorBlockIs(uint8_t kind) { return gCursor.block != nullptr && gCursor.block->kind == kind; }

void UpdateShownLayer() { gHighestLayerShown = std::max(gHighestLayer[0], gHighestLayer[1]); }

void NoteLayerFilled(int bank, int layer) {
    if (gHighestLayer[bank] < layer) SetHighestLayer(bank, layer);
}

// A new node holding the register's geometry (a polygon: the register's own
// object, taken from it), or null for a register without geometry.
void* NodeFromRegister(ElementRegister& reg) {
    // Only geometry is taken over: a pad uses just the first point of the segment, and pad, trace
    // and arc nodes keep the attribute word of a new element. A polygon leaves the register, so
    // the caller must link or free the returned node.
    switch (reg.kind) {
        case kPadKind: {
            PadNode* pad = NewPadNode();
            pad->x = reg.segment.x1;
            pad->y = reg.segment.y1;
            return pad;
        }
        case kTraceKind: {
            TraceNode* trace = NewTraceNode();
            trace->segment = reg.segment;
            return trace;
        }
        case kArcKind: {
            ArcNode* arc = NewArcNode();
            arc->arc = reg.arc;
            return arc;
        }
        case kPolygonKind:
            return reg.ReleasePolygon();
        default:
            return nullptr;
    }
}

// The use counter of the slot for the kind (pads, traces, arcs); null for a
// slot that holds no aperture.
uint32_t* ApertureUseCounter(int slot, int kind) {
    if (!IsApertureSlotIndex(slot)) return nullptr;
    ApertureSlot& s = gApertureSlots[static_cast<size_t>(slot)];
    switch (kind) {
        case kPadKind:
            return &s.padUses;
        case kTraceKind:
            return &s.traceUses;
        case kArcKind:
            return &s.arcUses;
        default:
            return nullptr;
    }
}

}  // namespace

// ---- Counters ---------------------------------------------------------------------

uint32_t ElementCounter::Bind(const ElementBlock& block) {
    // Polygons share one counter in place of a per-slot one. A pointer stays null where no counter
    // applies, and Add and Subtract then skip it.
    if (block.kind == kPolygonKind) {
        aperture = &gPolygonCount;
    } else if (block.kind < kElementKindCount) {
        aperture = ApertureUseCounter(block.aperture, block.kind);
    } else {
        aperture = nullptr;
    }
    layerKind = block.kind < kElementKindCount && block.layer < kLayerSlots
                    ? &gElementCounts[block.layer][block.kind]
                    : nullptr;
    // Taken from the stack as it is now, so Bind must run while the stack describes the levels
    // around this block. A later change of the stack does not reach an already bound counter.
    multiplicity = StepRepeatMultiplicity();
    return multiplicity;
}

void ElementCounter::Add(uint64_t n) {
    // With a multiplicity of 6, Add(2) raises both counters by 12. The product is cut to 32 bits
    // here and in Subtract alike, so subtracting the same n under the same multiplicity restores
    // the earlier value even after a wrap.
    const auto weighted = static_cast<uint32_t>(n * multiplicity);
    if (aperture) *aperture += weighted;
    if (layerKind) *layerKind += weighted;
}

void ElementCounter::Subtract(uint64_t n) {
    const auto weighted = static_cast<uint32_t>(n * multiplicity);
    if (aperture) *aperture -= weighted;
    if (layerKind) *layerKind -= weighted;
}

// ---- Insertion ------------------------------------------------------------------------

ElementBlock** InsertionListHead(int layer) {
    // Starts at the layer's own list and goes one nested list deeper per stack level, matching
    // blocks by level id and creating those that don't exist yet. With an empty stack the result
    // is the layer's list. The bank and layer must already be checked, as they index gBanks
    // directly.
    ElementBlock** head = &gBanks[gInsertionBank][layer];
    for (const StepRepeatLevel& level : gStepRepeatStack) {
        ElementBlock* found = *head;
        while (found &&
               !(found->kind == kStepRepeatKind && found->Repeat()->level.id == level.id)) {
            found = found->next;
        }
        if (found) {
            head = &found->Repeat()->nested;
        } else {
            // Must be worked out before head moves on. Only a block in the layer's own list can
            // make an empty layer non-empty; a nested one has its parent there already.
            const bool topLevel = head == &gBanks[gInsertionBank][layer];
            head = &CreateStepRepeatBlock(head, level, layer)->nested;
            if (topLevel) NoteLayerFilled(gInsertionBank, layer);
        }
    }
    return head;
}

uint32_t SelectInsertionBlock(int layer, int kind, uint32_t aperture) {
    // Cleared before the checks, so after a refused selection the Add functions find no block and
    // return false instead of adding to the previous one.
    gCursor.block = nullptr;
    gCursor.node = nullptr;
    if (!IsDataLayer(layer)) {
        ReportError(kBadLayerError);
        return 0;
    }
    // Pads, traces and arcs need a slot below 2000, so a pad with aperture 2000 is refused. For a
    // polygon the aperture argument is ignored and its block gets slot 2000.
    if (kind < 0 || kind >= kElementKindCount ||
        (kind != kPolygonKind && aperture >= kPolygonApertureSlot)) {
        ReportError(kBadParameterError);
        return 0;
    }
    // A bank number out of range is replaced for good, so later insertions go to the staging bank
    // too.
    if (!IsBankNumber(gInsertionBank)) gInsertionBank = kStagingBank;
    ElementBlock** head = InsertionListHead(layer);
    ElementBlock* block = FindBlock(*head, kind, aperture);
    if (block == nullptr) {
        // The constructor itself pushes the block onto the list at head.
        block = new ElementBlock(head, static_cast<uint8_t>(kind), static_cast<uint8_t>(layer));
        block->aperture =
            kind == kPolygonKind ? kPolygonApertureSlot : static_cast<uint16_t>(aperture);
        NoteLayerFilled(gInsertionBank, layer);
    }
    gCursor.bank = gInsertionBank;
    gCursor.block = block;
    // Callers take 0 as failure, so the multiplicity returned here doubles as the success value.
    return gCurrentCounter.Bind(*block);
}

uint32_t SelectInsertionBlockLike(const ElementBlock& block) {
    return SelectInsertionBlock(block.layer, block.kind, block.aperture);
}

uint32_t SelectInsertionBlockForCurrent() {
    return SelectInsertionBlock(static_cast<int>(gCurrentElement.layer), gCurrentElement.kind,
                                gCurrentElement.aperture);
}

void LinkNodeIntoCursorBlock(void* node) {
    // Needs a selected block of the node's kind, with gCurrentCounter still bound to that block.
    // The block owns the node from here on. Adding can only widen the box, so including the one
    // new node is enough.
    ElementBlock* block = gCursor.block;
    SetNextNode(block->kind, node, block->first);
    block->first = node;
    gCursor.node = node;
    gCurrentCounter.Increment();
    IncludeNodeExtent(block->box, block->kind, node);
}

bool AddPadNode(const Point& p) {
    // Checked before the allocation, so a refusal leaves no node to free.
    if (!CursorBlockIs(kPadKind)) return false;
    PadNode* pad = NewPadNode();
    pad->x = p.x;
    pad->y = p.y;
    LinkNodeIntoCursorBlock(pad);
    return true;
}

bool AddTraceNode(const Segment& s) {
    if (!CursorBlockIs(kTraceKind)) return false;
    TraceNode* trace = NewTraceNode();
    trace->segment = s;
    LinkNodeIntoCursorBlock(trace);
    return true;
}

// False means either a zero-length trace or a cursor that is not on a trace block.
bool AddTraceIfNonZero(const Segment& s) { return s.HasLength() && AddTraceNode(s); }

bool AddArcNode(const ArcRecord& arc) {
    if (!CursorBlockIs(kArcKind)) return false;
    ArcNode* node = NewArcNode();
    node->arc = arc;
    LinkNodeIntoCursorBlock(node);
    return true;
}

// Takes ownership whatever the outcome: a polygon that cannot be linked is deleted, so the caller
// must not use the pointer after a false result.
bool AddPolygonNode(Polygon* polygon) {
    if (polygon == nullptr) return false;
    if (!CursorBlockIs(kPolygonKind)) {
        delete polygon;
        return false;
    }
    LinkNodeIntoCursorBlock(polygon);
    return true;
}

bool InsertCurrentElement() {
    if (gCurrentElement.kind >= kElementKindCount) return false;
    if (gCurrentElement.kind == kPolygonKind && gCurrentElement.polygon == nullptr) return false;
    // The node first, so that running out of memory leaves no empty block behind.
    void* node = NodeFromRegister(gCurrentElement);
    const uint8_t kind = gCurrentElement.kind;
    try {
        // The node is not in a list yet, so a refused selection or an exception must free it here.
        // For a polygon that ends the object itself, as the register has already given it up.
        if (SelectInsertionBlockForCurrent() == 0) {
            FreeElementNode(node, kind);
            return false;
        }
    } catch (...) {
        FreeElementNode(node, kind);
        throw;
    }
    LinkNodeIntoCursorBlock(node);
    return true;
}

bool InsertCurrentElementAs(int kind) {
    // A negative kind such as -1 becomes 255, which InsertCurrentElement refuses.
    gCurrentElement.kind = static_cast<uint8_t>(kind);
    return InsertCurrentElement();
}

bool InsertTraceCoordinates(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // The register keeps these coordinates even when the trace is refused for having no length.
    gCurrentElement.segment = Segment{x1, y1, x2, y2};
    if (!gCurrentElement.segment.HasLength()) return false;
    return InsertCurrentElementAs(kTraceKind);
}

bool InsertCurrentElementStaged() {
    // The bank stays on staging after the call.
    gInsertionBank = kStagingBank;
    try {
        return InsertCurrentElement();
    } catch (const std::bad_alloc&) {
        ReportError(kOutOfMemoryError);
        return false;
    }
}

bool InsertElementStaged(const ElementRegister& reg) {
    try {
        // Copying the register can run out of memory, so it has its own handler; the insertion
        // that follows handles its own.
        gCurrentElement = reg;
    } catch (const std::bad_alloc&) {
        ReportError(kOutOfMemoryError);
        return false;
    }
    return InsertCurrentElementStaged();
}

// ---- Finding and removal ------------------------------------------------------------

namespace {

ElementLink FindInBank(const ElementRegister& reg, int bank) {
    ElementBlock* list = gBanks[bank][reg.layer];
    // The search goes on past the first matching block, since the element may be in a later one of
    // the same kind and aperture. Elements nested in step-and-repeat blocks are not searched. A
    // miss leaves gCursor and gFoundBank as they were.
    for (ElementBlock* block = FindBlock(list, reg.kind, reg.aperture); block;
         block = FindBlock(block->next, reg.kind, reg.aperture)) {
        void* previous = nullptr;
        for (void* node = block->first; node; previous = node, node = NextNode(block->kind, node)) {
            if (NodeEqualsRegister(node, reg)) {
                gCursor.bank = bank;
                gCursor.block = block;
                gCursor.node = node;
                gFoundBank = static_cast<int8_t>(bank);
                return {block, previous};
            }
        }
    }
    return {};
}

// Uncounts one node taken from the block and updates the block; true when the
// block was emptied and freed.
bool UncountRemovedNode(ElementBlock* block) {
    // Counting comes first because UpdateBlockAfterRemoval may free the block. For the same reason
    // emptied is read beforehand, and the cursor is then taken off a block that was emptied.
    gCurrentCounter.Bind(*block);
    gCurrentCounter.Decrement();
    const bool emptied = block->first == nullptr;
    UpdateBlockAfterRemoval(block);
    if (emptied && gCursor.block == block) gCursor.block = nullptr;
    return emptied;
}

}  // namespace

ElementLink FindElementLink(ElementRegister& reg, int bank) {
    if (reg.kind >= kElementKindCount) return {};
    if (IsDataLayer(reg.layer)) {
        if (bank == kBothVisibleBanks) {
            // The unselected bank is tried first, so it wins when both banks hold an equal
            // element.
            if (ElementLink link = FindInBank(reg, kUnselectedBank)) return link;
            if (ElementLink link = FindInBank(reg, kSelectedBank)) return link;
        } else if (IsBankNumber(bank)) {
            if (ElementLink link = FindInBank(reg, bank)) return link;
        }
    }
    // A miss is also recorded in the caller's register, so a register needed afterwards must be
    // passed as a copy.
    reg.kind = kNoKind;
    return {};
}

bool UnlinkElement(ElementRegister& reg, int bank, bool skipBlockUpdate) {
    ElementLink link = FindElementLink(reg, bank);
    if (!link) return false;
    // The node is not freed: gCursor.node still points at it and the caller now owns it. With
    // skipBlockUpdate the counters, the box and a possibly empty block are the caller's to settle.
    link.Unlink();
    if (!skipBlockUpdate) UncountRemovedNode(link.block);
    return true;
}

bool DeleteElement(ElementRegister& reg, int bank, bool skipBlockUpdate) {
    const uint8_t kind = reg.kind;
    if (!UnlinkElement(reg, bank, skipBlockUpdate)) return false;
    FreeElementNode(gCursor.node, kind);
    gCursor.node = nullptr;
    return true;
}

bool DeleteElementUndoable(const ElementRegister& reg) {
    // The search works on a copy because it sets the kind to kNoKind on a miss, and reg must stay
    // unchanged.
    ElementRegister found = reg;
    ElementLink link = FindElementLink(found, kBothVisibleBanks);
    if (!link) return false;
    link.Unlink();
    void* node = gCursor.node;
    gCurrentElement = reg;
    // Takes the slot actually stored in the block, which for a polygon is 2000 whatever reg says.
    // This and the undo save come before UncountRemovedNode, which may free the block.
    gCurrentElement.aperture = link.block->aperture;
    SaveElementForUndo(nullptr);
    UncountRemovedNode(link.block);
    FreeElementNode(node, reg.kind);
    gCursor.node = nullptr;
    return true;
}

bool ReplaceElement(const ElementRegister& old, int bank) {
    // The node is reused for the new values, so both elements must be of one kind; a pad cannot
    // become a trace here.
    if (gCurrentElement.kind >= kElementKindCount || gCurrentElement.kind != old.kind) return false;
    try {
        ElementRegister target = old;
        ElementLink link = FindElementLink(target, bank);
        if (!link) return false;
        ElementBlock* oldBlock = link.block;
        void* node = link.Node();
        // Rewrite a polygon's outlines before anything moves: running out of
        // memory then leaves the element where it was.
        if (old.kind == kPolygonKind) WriteElementToNode(node, gCurrentElement);
        link.Unlink();
        if (old.kind != kPolygonKind) WriteElementToNode(node, gCurrentElement);
        try {
            // A refused selection is turned into an exception so that it shares the restore path
            // below; the outer handler then returns false for both cases.
            if (!RelinkNodeForCurrent(node)) throw std::bad_alloc();
        } catch (...) {
            // Put it back where it was.
            SetNextNode(oldBlock->kind, node, oldBlock->first);
            oldBlock->first = node;
            throw;
        }
        // Runs only after the node has its new place. If that is the same block, the count goes up
        // and down by one and the block is not taken for empty, even when this is its only node.
        UncountRemovedNode(oldBlock);
        if (gCursor.block) gCurrentCounter.Bind(*gCursor.block);  // back on the node's new block
        ++gApplyCount;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool RelinkNodeForCurrent(void* node) {
    // On false the node is still unlinked and belongs to the caller.
    if (SelectInsertionBlockForCurrent() == 0) return false;
    LinkNodeIntoCursorBlock(node);
    return true;
}

ElementBlock* UncountAndUpdateBlock(ElementBlock* block, uint32_t n) {
    // Expects the n nodes to be unlinked already and gFoundBank to name the block's bank. Continue
    // a loop from the returned block, since this one may be gone.
    gCurrentCounter.Bind(*block);
    gCurrentCounter.Subtract(n);
    return UpdateBlockAfterRemoval(block);
}

ElementBlock* UpdateBlockAfterRemoval(ElementBlock* block) {
    // Read before the block can be deleted.
    ElementBlock* next = block->next;
    // Step-and-repeat blocks are kept here even when their nested list is empty, and
    // RecomputeBlockBox returns at once for them.
    if (block->first != nullptr || block->kind == kStepRepeatKind) {
        RecomputeBlockBox(block);
        return next;
    }
    const int bank = IsBankNumber(gFoundBank) ? gFoundBank : 0;
    ElementBlock** head = &gBanks[bank][block->layer < kLayerSlots ? block->layer : 0];
    // A block that is not in that list is left alone: freeing it would leave
    // its owner pointing at freed memory.
    if (UnlinkBlockFromList(head, block)) {
        delete block;
        // Only a layer that has just lost its last block can lower the bank's highest layer.
        if (*head == nullptr) RescanHighestLayer(bank);
    }
    return next;
}

ElementBlock* FreeBlock(ElementBlock* block) {
    // Neither counters nor the list are adjusted: the caller must uncount the elements beforehand
    // if the counts are to hold, and must replace its pointer with the returned one.
    ElementBlock* next = block->next;
    if (block->kind == kStepRepeatKind) {
        if (StepRepeatBlock* repeat = block->Repeat()) {
            repeat->FreeNested();
            delete repeat;
        }
    } else {
        for (void* node = block->first; node;) node = FreeElementNode(node, block->kind);
    }
    delete block;
    return next;
}

void FreeBlockList(ElementBlock** head) {
    // The list is detached before the first block is freed, so the head never refers to a freed
    // block.
    ElementBlock* block = *head;
    *head = nullptr;
    while (block) block = FreeBlock(block);
}

ElementBlock* DeleteBlockRecord(ElementBlock* block) {
    // Frees the record alone. Whatever first points at must have been moved elsewhere or freed by
    // the caller, as must the link to this block.
    ElementBlock* next = block->next;
    delete block;
    return next;
}

bool UnlinkBlockFromList(ElementBlock** head, const ElementBlock* block) {
    // Walking over the links instead of the blocks lets the head and an inner next field be
    // rewritten by the same statement.
    for (ElementBlock** link = head; *link; link = &(*link)->next) {
        if (*link == block) {
            *link = block->next;
            return true;
        }
    }
    return false;
}

void RecomputeBlockBox(ElementBlock* block) {
    if (block->kind >= kElementKindCount) return;
    NoteElementEdit();
    // A box cannot be shrunk by taking one node out, so it is rebuilt from all remaining nodes; an
    // emptied block ends with the empty box.
    block->box.SetEmpty();
    for (void* node = block->first; node; node = NextNode(block->kind, node)) {
        IncludeNodeExtent(block->box, block->kind, node);
    }
}

// ---- Blocks and counters ------------------------------------------------------------

ElementBlock* FindBlock(ElementBlock* list, int kind, uint32_t aperture) {
    for (ElementBlock* block = list; block; block = block->next) {
        if (block->kind != kind) continue;
        // For polygons the aperture argument plays no part in the match.
        if (kind == kPolygonKind || block->aperture == aperture) return block;
    }
    return nullptr;
}

uint32_t CountBlockElements(const ElementBlock* block) {
    if (block->kind >= kElementKindCount) return 0;
    uint32_t n = 0;
    // Walks the whole list and ignores repetition; weighting is left to the counter.
    for (const void* node = block->first; node; node = NextNode(block->kind, node)) ++n;
    return n;
}

void VisitBlockCounts(ElementBlock* block, BlockCountVisitor visitor, void* arg) {
    if (block->kind == kStepRepeatKind) {
        // The level must be on the stack while the nested list is visited, because Bind takes its
        // multiplicity from there. It goes off again at the end of this scope.
        ScopedStepRepeatLevel level(block->Repeat()->level);
        VisitBlockListCounts(block->Repeat()->nested, visitor, arg);
        return;
    }
    gCurrentCounter.Bind(*block);
    visitor(CountBlockElements(block), arg, block);
}

void VisitBlockListCounts(ElementBlock* list, BlockCountVisitor visitor, void* arg) {
    // The next block is read after the visitor returns, so a visitor must not free or relink the
    // block it is given.
    for (ElementBlock* block = list; block; block = block->next)
        VisitBlockCounts(block, visitor, arg);
}

namespace {

void AddCountsVisitor(uint32_t count, void*, ElementBlock*) { gCurrentCounter.Add(count); }
void SubtractCountsVisitor(uint32_t count, void*, ElementBlock*) {
    gCurrentCounter.Subtract(count);
}

}  // namespace

void AdjustBlockCounters(ElementBlock* block, bool remove) {
    // Changes counters only; the nodes stay where they are.
    VisitBlockCounts(block, remove ? SubtractCountsVisitor : AddCountsVisitor, nullptr);
}

void AdjustBlockListCounters(ElementBlock* list, bool remove) {
    VisitBlockListCounts(list, remove ? SubtractCountsVisitor : AddCountsVisitor, nullptr);
}

void UncountAndTally(uint32_t count, void* total, ElementBlock* block) {
    // Both steps use the binding made by VisitBlockCounts, so the subtracted and the tallied
    // amounts carry the same weight.
    gCurrentCounter.Subtract(count);
    TallyBlockCount(count, total, block);
}

void TallyBlockCount(uint32_t count, void* total, ElementBlock*) {
    // Ten elements under a multiplicity of 6 add 60. This total stops at its maximum, unlike the
    // counters, which wrap. It is added to, so the caller must set the start value.
    auto* sum = static_cast<uint32_t*>(total);
    *sum = SaturatingAdd(*sum, uint64_t{count} * gCurrentCounter.multiplicity);
}

void CountBlockList(ElementBlock* list, uint32_t* total) {
    VisitBlockListCounts(list, TallyBlockCount, total);
}

uint32_t UncountBlockList(ElementBlock* list, bool saveForUndo) {
    // Elements are recorded and uncounted here but not freed; the list still holds them
    // afterwards.
    if (saveForUndo) RecordBlockListForUndo(list, true);
    uint32_t n = 0;
    VisitBlockListCounts(list, UncountAndTally, &n);
    return n;
}

uint32_t DeleteLayerElements(int bank, int layer, bool saveForUndo) {
    if (!IsBankNumber(bank) || !IsDataLayer(layer)) return 0;
    // Must precede the freeing, since counting and the undo record both walk the nodes. A result
    // of 0 can mean an empty layer as well as a bank or layer that was refused.
    const uint32_t n = UncountBlockList(gBanks[bank][layer], saveForUndo);
    // The cursor may point into the list about to be freed: drop it first.
    if (gCursor.bank == bank && gCursor.block && gCursor.block->layer == layer) gCursor = {};
    FreeBlockList(&gBanks[bank][layer]);
    return n;
}

// ---- Highest layers and clearing ------------------------------------------------------

void RescanHighestLayer(int bank) {
    if (!IsBankNumber(bank)) return;
    // Walks down to the first layer with a list: lists on layers 1 and 4 give 4. Slot 0 is not
    // examined, so 0 means that the bank is empty.
    int layer = kHighestLayerNumber;
    while (layer > 0 && gBanks[bank][layer] == nullptr) --layer;
    gHighestLayer[bank] = layer;
    UpdateShownLayer();
}

void RescanHighestLayers(std::initializer_list<int> banks) {
    for (int bank : banks) {
        // A negative entry ends the list: {0, -1, 2} rescans bank 0 only.
        if (bank < 0) break;
        RescanHighestLayer(bank);
    }
}

void RescanAllHighestLayers() { RescanHighestLayers({3, 2, 1, 0}); }

void RescanSelectionBanks() { RescanHighestLayers({0, 1}); }

void SetHighestLayer(int bank, int layer) {
    if (!IsBankNumber(bank)) return;
    // Stored as given, without a look at the lists.
    gHighestLayer[bank] = layer;
    UpdateShownLayer();
}

void FreeBank(int bank) {
    if (!IsBankNumber(bank)) return;
    // The element counters are not reduced, so callers must reset them or have uncounted the
    // elements before.
    for (int layer = kHighestLayerNumber; layer >= 1; --layer) FreeBlockList(&gBanks[bank][layer]);
    SetHighestLayer(bank, 0);
}

void ClearDatabase() {
    ClearNetNamesHook();
    ResetApertureTable();
    for (int bank = kBankCount - 1; bank >= 0; --bank) FreeBank(bank);
    // Zeroed as a whole because FreeBank does not uncount.
    std::fill(&gElementCounts[0][0], &gElementCounts[0][0] + kLayerSlots * kElementKindCount, 0u);
    gPlotterResolution = 0;
    gStepRepeatIdCounter = 0;
    gPolygonCount = 0;
    ClearStepRepeatStack();
    // The cursor may still point at nodes and blocks that were just freed.
    gCursor = {};
    gCurrentCounter = {};
    ClearUndo();
    NoteDataClearedHook();
}

void ClearAllData(bool resetLayers) {
    Shell().SetWaitCursor(true);
    ClearStatus();
    // Frees the stored elements; the two registers, the current layer and the destination layer
    // are reset separately below.
    ClearDatabase();
    SetCurrentLayer(1);
    gDestinationLayer = 1;
    gActiveElement.Reset();
    gCurrentElement.Reset();
    gRedrawPending = 1;
    if (resetLayers) ResetAllLayers();
    Shell().SetWaitCursor(false);
}

// ---- Attributes and kinds ------------------------------------------------------------

int32_t* CursorAttributeWord() { return AttributeWordOf(gCurrentElement.kind, gCursor.node); }

uint8_t KindVisibilityBit(int kind) {
    switch (kind) {
        case kPadKind:
            return kShowPads;
        case kTraceKind:
        // Arcs have no bit of their own and are shown or hidden together with traces.
        case kArcKind:
            return kShowTraces;
        case kPolygonKind:
            return kShowPolygons;
        default:
            // No bit means that the kind counts as hidden whatever the mask, so IsShown is false
            // for a step-and-repeat block itself.
            return 0;
    }
}

bool IsKindVisible(int kind) { return (gVisibilityMask & KindVisibilityBit(kind)) != 0; }

bool ElementBlock::IsShown() const { return IsKindVisible(kind) && !IsApertureBlanked(aperture); }

const ApertureShape& BlockApertureShape(const ElementBlock& block) {
    // A block whose aperture is not a slot index gets the shape of the polygon slot, so there is a
    // slot to look up in either case.
    return *ApertureShapeOf(IsApertureSlotIndex(block.aperture) ? block.aperture : kPolygonSlot);
}

void ResetElementDatabaseState() {
    // Unlike ClearDatabase this calls no hooks and leaves the aperture table and undo alone, but
    // it also returns the found bank, the insertion bank, the destination layer and both registers
    // to their defaults.
    for (int bank = kBankCount - 1; bank >= 0; --bank) FreeBank(bank);
    std::fill(&gElementCounts[0][0], &gElementCounts[0][0] + kLayerSlots * kElementKindCount, 0u);
    gPolygonCount = 0;
    gPlotterResolution = 0;
    gDestinationLayer = 1;
    gFoundBank = 0;
    gInsertionBank = 0;
    gCursor = {};
    gCurrentCounter = {};
    gCurrentElement = ElementRegister();
    gActiveElement = ElementRegister();
    ResetStepRepeatState();
}

}  // namespace engine
