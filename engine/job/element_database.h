// The element database: every element of the job in four banks of 100 layer
// lists of blocks (element_block.h), the counters that every change keeps up
// to date, and insertion, finding, removal and clearing through the working
// register gCurrentElement and the cursor gCursor (element_register.h).
//
// Banks: 0 unselected, 1 selected, 2 staging for bank 0, 3 staging for bank
// 1. Layer 0 never holds data. Insertions go to gInsertionBank, inside the
// kind-4 blocks of the active step-and-repeat levels (step_repeat.h), and are
// counted with the product of their counts.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "engine/core/hook.h"
#include "engine/job/element_block.h"
#include "engine/job/element_register.h"

namespace engine {

struct ApertureShape;

inline constexpr int kBankCount = 4;
inline constexpr int kLayerSlots = 100;  // layer lists 0..99; 0 holds nothing
inline constexpr int kHighestLayerNumber = 99;
inline constexpr int kUnselectedBank = 0;
inline constexpr int kSelectedBank = 1;
inline constexpr int kStagingBank = 2;          // destined for bank 0
inline constexpr int kSelectedStagingBank = 3;  // destined for bank 1
// The bank argument of the find and remove operations meaning bank 0, then bank 1.
inline constexpr int kBothVisibleBanks = 4;

inline bool IsDataLayer(int64_t layer) { return layer >= 1 && layer <= kHighestLayerNumber; }
inline bool IsBankNumber(int64_t bank) { return bank >= 0 && bank < kBankCount; }

// ---- Module state ----------------------------------------------------------------

extern ElementBlock* gBanks[kBankCount][kLayerSlots];
// For each bank, the top layer that has any blocks (0 if the bank holds none).
extern int32_t gHighestLayer[kBankCount];
// The larger of gHighestLayer[0] and [1].
extern int32_t gHighestLayerShown;
// The bank of the last element found; the bank insertions and merges go to.
extern int8_t gFoundBank;
extern int8_t gInsertionBank;
// Elements per layer and kind 0..3 over all banks, weighted by multiplicity.
extern uint32_t gElementCounts[kLayerSlots][kElementKindCount];
// Polygons of the job, weighted (polygons have no aperture counter).
extern uint32_t gPolygonCount;
// Default destination layer for new data.
extern int32_t gDestinationLayer;
// Setup > Plotter Resolution: 0 Don't Care, 1..8 the resolutions.
extern uint8_t gPlotterResolution;

// Counters are kept modulo 2^32: every addition has its equal subtraction, so
// they stay exact as long as the true counts fit.
struct ElementCounter {
    uint32_t* aperture = nullptr;   // the aperture slot's use counter, or &gPolygonCount
    uint32_t* layerKind = nullptr;  // gElementCounts[layer][kind]
    uint32_t multiplicity = 1;

    // Binds the counters of the block's kind, layer and aperture; the
    // multiplicity is StepRepeatMultiplicity(). Returns it.
    uint32_t Bind(const ElementBlock& block);
    void Increment() { Add(1); }
    void Decrement() { Subtract(1); }
    void Add(uint64_t n);
    void Subtract(uint64_t n);
};
// The counter bound to gCursor's block.
extern ElementCounter gCurrentCounter;

// ---- Insertion --------------------------------------------------------------------

// The list into which an element of the layer goes: gBanks[gInsertionBank][layer],
// descended through the kind-4 block of each active level (created on first use).
ElementBlock** InsertionListHead(int layer);
// Finds or creates the block (kind, layer, aperture) in InsertionListHead, makes
// it gCursor's block and binds gCurrentCounter; returns the multiplicity. A layer
// outside 1..99 or a kind outside 0..3 reports error 9 ("Bad layer") and returns
// 0 with no block selected, so that the Add operations that follow do nothing.
uint32_t SelectInsertionBlock(int layer, int kind, uint32_t aperture);
uint32_t SelectInsertionBlockLike(const ElementBlock& block);
uint32_t SelectInsertionBlockForCurrent();

// Each links a new node at the head of gCursor's block (when one is selected
// and of the node's kind), makes it gCursor's node, counts it and grows the
// block's box. False when no block of the kind is selected.
bool AddPadNode(const Point& p);
bool AddTraceNode(const Segment& s);
// False for a zero-length trace, else AddTraceNode.
bool AddTraceIfNonZero(const Segment& s);
bool AddArcNode(const ArcRecord& arc);
// Links that polygon itself: the database owns it from then on (also when the
// call fails, in which case it is freed).
bool AddPolygonNode(Polygon* polygon);
// Links any node of the block's kind at the head of gCursor's block.
void LinkNodeIntoCursorBlock(void* node);

// SelectInsertionBlockForCurrent, then the Add operation of gCurrentElement's
// kind with its geometry (a polygon passes to the database and the register's
// pointer is cleared). False when nothing was inserted.
bool InsertCurrentElement();
bool InsertCurrentElementAs(int kind);
// gCurrentElement's segment = the coordinates, inserted unless of zero length.
bool InsertTraceCoordinates(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// gInsertionBank = 2, InsertCurrentElement; out of memory: error 43 and false.
bool InsertCurrentElementStaged();
// gCurrentElement = reg, then InsertCurrentElementStaged.
bool InsertElementStaged(const ElementRegister& reg);

// ---- Finding and removal ------------------------------------------------------------

// The link to the element equal to the register among the top-level blocks of
// gBanks[bank][register layer] (bank 4: bank 0, then bank 1); gCursor and
// gFoundBank are set to it. Kind none gives an empty link; not found: an empty
// link and the register's kind becomes none. Elements inside step-and-repeat
// blocks are never found.
ElementLink FindElementLink(ElementRegister& reg, int bank);
// Finds and unlinks the node (it stays in gCursor's node); unless
// skipBlockUpdate, uncounts it and updates its block.
bool UnlinkElement(ElementRegister& reg, int bank, bool skipBlockUpdate);
// UnlinkElement, then frees the node.
bool DeleteElement(ElementRegister& reg, int bank, bool skipBlockUpdate);
// Unlinks it from bank 0 or 1, copies the register into gCurrentElement, saves
// the node in the open undo step, frees it.
bool DeleteElementUndoable(const ElementRegister& reg);
// Takes old out of its block, refills its node from gCurrentElement and files
// it in gInsertionBank under the matching layer, kind and aperture, counting
// it in gApplyCount. False if old is gone or memory is exhausted.
bool ReplaceElement(const ElementRegister& old, int bank);
// Files a loose node at the front of gCurrentElement's insertion block,
// widening the box and the counts. Returns false, leaving the node with the
// caller, if gCurrentElement has an invalid layer, kind or aperture.
bool RelinkNodeForCurrent(void* node);
// Subtracts n x multiplicity from the block's counters, then UpdateBlockAfterRemoval.
ElementBlock* UncountAndUpdateBlock(ElementBlock* block, uint32_t n);
// After nodes were taken out: refits the block's box, or, when nothing is
// left, unlinks and frees the block (updating the bank's highest layer if the
// layer's list is now empty). Returns the next block in the list.
ElementBlock* UpdateBlockAfterRemoval(ElementBlock* block);
// Frees the nodes (kind 4: the StepRepeatBlock with its nested lists) and the
// block; returns the block that followed it. Counters are not touched.
ElementBlock* FreeBlock(ElementBlock* block);
// Frees every block of the list; the head becomes null.
void FreeBlockList(ElementBlock** head);
// Frees the block record alone; returns the block that followed it.
ElementBlock* DeleteBlockRecord(ElementBlock* block);
// Unlinks the block from the list that holds it (true when it was found there).
bool UnlinkBlockFromList(ElementBlock** head, const ElementBlock* block);
// Recomputes a block's box from its nodes (kind 4: nothing).
void RecomputeBlockBox(ElementBlock* block);

// ---- Blocks and counters ------------------------------------------------------------

// First block of the kind with that aperture (kind 3: the first polygon block,
// whatever its aperture); null when none.
ElementBlock* FindBlock(ElementBlock* list, int kind, uint32_t aperture);
// Nodes in the block (not weighted; 0 for kind 4).
uint32_t CountBlockElements(const ElementBlock* block);

using BlockCountVisitor = void (*)(uint32_t count, void* arg, ElementBlock* block);
// Ordinary block: binds gCurrentCounter and calls the visitor with its node
// count; kind 4: pushes its level, visits the nested list, pops.
void VisitBlockCounts(ElementBlock* block, BlockCountVisitor visitor, void* arg);
void VisitBlockListCounts(ElementBlock* list, BlockCountVisitor visitor, void* arg);
// Adds (remove false) or subtracts the elements x multiplicity.
void AdjustBlockCounters(ElementBlock* block, bool remove);
void AdjustBlockListCounters(ElementBlock* list, bool remove);
// Visitors with a uint32_t* total as their argument: subtract from the
// counters and add to *total; add to *total only. Totals saturate.
void UncountAndTally(uint32_t count, void* total, ElementBlock* block);
void TallyBlockCount(uint32_t count, void* total, ElementBlock* block);
// Adds the weighted count to *total; counters unchanged.
void CountBlockList(ElementBlock* list, uint32_t* total);
// With saveForUndo first records the list in the open undo step as elements to
// restore; subtracts the list from the counters; returns the weighted count.
uint32_t UncountBlockList(ElementBlock* list, bool saveForUndo);
// UncountBlockList, then frees every block of the list.
uint32_t DeleteLayerElements(int bank, int layer, bool saveForUndo);

// ---- Highest layers and clearing -------------------------------------------------------

void RescanHighestLayer(int bank);
// RescanHighestLayer for each bank of the list up to the first negative value.
void RescanHighestLayers(std::initializer_list<int> banks);
// Banks 3, 2, 1, 0.
void RescanAllHighestLayers();
// Banks 0 and 1.
void RescanSelectionBanks();
void SetHighestLayer(int bank, int layer);
// Frees the lists of layers gHighestLayer[bank] down to 1; gHighestLayer[bank] = 0.
void FreeBank(int bank);
// Clears the net names, the aperture table and every bank; zeroes the counters,
// gPlotterResolution, gStepRepeatIdCounter and gPolygonCount; clears the undo
// stack and tells the view.
void ClearDatabase();
// Wait cursor; ClearStatus; ClearDatabase; current layer 1; gDestinationLayer 1;
// gActiveElement and gCurrentElement reset; gRedrawPending; with resetLayers
// every layer reset.
void ClearAllData(bool resetLayers);

// ---- Attributes and kinds ---------------------------------------------------------------

// gCursor's node's attribute word, read with gCurrentElement's kind.
int32_t* CursorAttributeWord();
// The gVisibilityMask bit of a kind: pad 1, trace and arc 2, polygon 16, others 0.
uint8_t KindVisibilityBit(int kind);
bool IsKindVisible(int kind);
// The block's aperture shape (polygon blocks: the polygon pseudo-slot's).
const ApertureShape& BlockApertureShape(const ElementBlock& block);

// ---- Calls into later parts of the program ---------------------------------------------------

// The net-name table emptied when the job is cleared. Default: nothing.
extern Hook<void()> ClearNetNamesHook;
// The view told that all data were cleared. Default: nothing.
extern Hook<void()> NoteDataClearedHook;

// Back to the program's start: no data, counters 0, registers zero.
void ResetElementDatabaseState();

}  // namespace engine
