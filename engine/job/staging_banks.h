// Staging banks, selection and the visibility mask.
//
// Edits put new or changed elements in staging bank 2 (bound for bank 0) or 3
// (bound for bank 1). A successful edit merges them in and logs them as added
// in the open undo step; a failed one throws them away. Select all / none
// just moves whole lists from one of banks 0 and 1 to the other.
#pragma once

#include <cstdint>

#include "engine/core/hook.h"

namespace engine {

// gVisibilityMask bits: what is drawn and what the edit walks visit.
enum VisibilityBit : uint8_t {
    kShowPads = 0x01,
    kShowTraces = 0x02,  // traces and arcs
    kShowUnselected = 0x04,
    kShowSelected = 0x08,
    kShowPolygons = 0x10,
};
// Initial 0x1F. Bank b is visited by the edit walks only when bit (4 << b) is set.
extern uint8_t gVisibilityMask;

inline bool IsBankShown(int bank) {
    return bank >= 0 && bank < 2 && (gVisibilityMask & (4 << bank)) != 0;
}

// Moves every block of bank src into bank dest: step-and-repeat blocks are
// relinked whole, other blocks are merged into dest's block of the same layer,
// kind and aperture (their nodes in front). With recordUndo each moved block is
// first filed in the open undo step as added data. Returns the weighted number
// of elements moved. Out of memory: error 43; the layers already moved stay
// moved, the rest stays in src.
uint32_t MoveBankElements(int dest, int src, bool recordUndo);
uint32_t MoveBankElementsNoUndo(int dest, int src);
uint32_t MoveBankElementsUndoable(int dest, int src);
// Empties the staging banks with undo records: bank 2 goes to the selection
// (bank 1) if selectNew, otherwise to bank 0; bank 3 always goes to bank 1.
uint32_t MergeStagingBanks(bool selectNew);
// PaintStagedData(selectNew), then MergeStagingBanks(selectNew).
uint32_t PaintAndMergeNewData(bool selectNew);
// Draws the staged data (PaintStagedData(swap)) and merges it: without swap
// bank 3 joins bank 1 and bank 2 joins bank 0; swap exchanges the targets, a
// selection change, which recordUndo files as elements that changed sides
// (undo moves them back; it never deletes them).
uint32_t PaintAndMergeStagingBanks(bool swap, bool recordUndo);
// MergeStagingBanks(false); gRedrawPending when anything moved.
uint32_t MergeStagingBanksAndRedraw();
// selectNew: PaintAndMergeNewData(true); else MergeStagingBanksAndRedraw.
void CommitStagingBanks(bool selectNew);
// Drops everything staged in banks 2 and 3, unrecorded but with the counters
// kept right; returns the weighted number dropped.
uint32_t DiscardStagingBanks();

// Moves all elements into the selection (select) or out of it, clears
// gActiveElement and asks for a redraw if anything moved. Returns the
// weighted number moved.
uint32_t SelectAllElements(bool select);

// gFoundBank and gInsertionBank, saved around a move that may be left by an exception.
struct BankSelection {
    int8_t found = 0;
    int8_t insertion = 0;
};
BankSelection SaveBankSelection();
void RestoreBankSelection(const BankSelection& saved);

// The elements of the staging banks painted straight onto the view where that
// gives the right picture, else a full redraw requested; selectNew tells where
// bank 2 goes (true: the selected bank). False when painting was aborted.
// Default: requests a full redraw (gRedrawPending) and returns true.
extern Hook<bool(bool selectNew)> PaintStagedDataHook;
bool PaintStagedData(bool selectNew);

// Points the work guard's end (EndWork, DiscardWork) at DiscardStagingBanks.
// Called at start-up.
void InstallStagingBankHooks();

// Back to the initial state: mask 0x1F (the banks themselves
// belong to the database).
void ResetStagingState();

}  // namespace engine
