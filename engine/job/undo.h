// Undo history, one step per edit. A step keeps copies of elements that were
// removed or altered (restored on undo), copies of elements that were added
// (deleted on undo) and optionally one snapshot for non-element changes (see
// UndoSnapshotKind). The stack is trimmed to gOptions.gUndoLimit() bytes, 0
// disabling it. Redo is not supported.
//
// A command brackets its changes:
//
//     BracketUndoStep(true);
//     ... SaveElementForUndo() before changing or deleting gCursor's element,
//     ... RecordBlockForUndo(block, false) for data it added ...
//     BracketUndoStep(false);
//
// Every save and record does nothing while no step is open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/apertures/aperture_shape.h"

namespace engine {

struct ElementBlock;

// Snapshot kinds (UndoStep::snapshotKind).
enum UndoSnapshotKind : uint8_t {
    kUndoSnapshotLayerMove = 0,          // Point[100]: displacement of each layer
    kUndoSnapshotLayerSwap = 1,          // int32[2]: the two layers swapped
    kUndoSnapshotStepRepeatCreated = 2,  // uint32: id of the step-and-repeat created
    kUndoSnapshotStepRepeatChanged = 3,  // StepRepeatLevel: its former parameters
    kUndoSnapshotDataShift = 4,          // Point: offset by which all data were shifted
    kUndoSnapshotNone = 0xFF,
};

// The bytes charged to the limit, as the step records count them.
inline constexpr int32_t kUndoEntryBytes = 12;  // a new layer entry
inline constexpr int32_t kUndoBlockBytes = 32;  // a new block in a list
inline constexpr int32_t kUndoPadBytes = 16;
inline constexpr int32_t kUndoTraceBytes = 24;
inline constexpr int32_t kUndoArcBytes = 40;
inline constexpr int32_t kUndoStepRepeatBytes = 56;  // a copied step-and-repeat block
inline constexpr int32_t kUndoLayerRecordBytes = 8;  // a saved layer record, plus its name
inline constexpr int32_t kUndoApertureBytes = 20;    // a saved aperture shape
// Bytes charged for a snapshot of the kind (800, 8, 4, 20, 8); 0 for others.
int32_t UndoSnapshotBytes(uint8_t kind);

// The changes of one command on one layer. Both lists are ordinary block
// lists of the element database, owned by the entry.
struct UndoLayerEntry {
    int32_t layer = 0;
    ElementBlock* removeList = nullptr;   // copies of what the step added
    ElementBlock* restoreList = nullptr;  // copies of what it changed or removed
    // Copies of what the step moved into and out of the selection; undo moves
    // those elements back to the bank they came from.
    ElementBlock* selectedList = nullptr;
    ElementBlock* deselectedList = nullptr;
};

// A layer's attributes as they were before a step changed them.
struct UndoLayerRecord {
    int32_t layer = 0;
    std::string name;
    uint8_t flags = 0;
    uint8_t boardLayer = 0;
    uint8_t type = 0;
};

// An aperture slot's shape as it was before a step changed it in place; the
// record owns its copy of the shape's data.
struct UndoApertureRecord {
    int32_t slot = 0;
    ApertureShape shape;
    // For a D code the step deleted: its number and flags.
    int16_t dcode = 0;
    uint16_t flags = 0;
};

class UndoStep {
  public:
    UndoStep() = default;
    // Subtracts the step's bytes from gUndoBytes and frees its lists and snapshot.
    ~UndoStep();
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

    bool HoldsSomething() const { return bytes != 0 || snapshotKind != kUndoSnapshotNone; }

    std::vector<UndoLayerEntry> entries;              // sorted by ascending layer
    std::vector<UndoLayerRecord> layerRecords;        // in the order they were saved
    std::vector<UndoApertureRecord> apertureRecords;  // in the order they were saved
    std::vector<UndoApertureRecord> deletedDCodes;    // in the order they were deleted
    int64_t bytes = 0;                                // bytes charged to this step
    std::vector<unsigned char> snapshot;              // the snapshot's bytes
    uint8_t snapshotKind = kUndoSnapshotNone;
};

// Oldest step first.
using UndoStack = std::vector<std::unique_ptr<UndoStep>>;

extern UndoStack gUndoStack;
// 1 between the opening and the closing of a step.
extern uint8_t gUndoStepOpen;
// Bytes charged to all steps together.
extern int64_t gUndoBytes;

// The stack holds at least one step (enables Edit > Undo).
bool CanUndo();
// Destroys every step; no step open, 0 bytes.
void ClearUndo();
// begin: with a limit of 0 undo is off (the stack is cleared and no step
// opens); otherwise an empty step is pushed and opened. end: the top step
// stays when a step is open and it holds bytes or a snapshot; otherwise (no
// step open, or an empty step) the top step is removed. Then no step is open.
void BracketUndoStep(bool begin);
// node null: a copy of gCursor's element (described by gCurrentElement's
// layer, kind and aperture) goes to the restore list of its layer's entry;
// call it before changing or deleting the element. node given: a copy of that
// node (of gCurrentElement's kind) goes to the remove list.
void SaveElementForUndo(const void* node = nullptr);
// Copies every element of the block into the open step: to the remove list
// (restore false: data the command added) or to the restore list (restore
// true: data it is about to remove). Step-and-repeat blocks are copied as
// such, with their nested data when restore is set.
void RecordBlockForUndo(ElementBlock* block, bool restore);
void RecordBlockListForUndo(ElementBlock* first, bool restore);
// Copies every element of the block into the open step as elements that move
// into (intoSelection) or out of the selection, so that undo moves them back
// instead of deleting them. Step-and-repeat blocks are copied as such.
void RecordSelectionMoveForUndo(ElementBlock* block, bool intoSelection);
// Copies the snapshot's bytes into the open step (one snapshot per step,
// except that layer swaps accumulate and are undone last first); kinds above
// 4 are ignored.
void SaveUndoSnapshot(uint8_t kind, const void* data);
// Saves the layer's name, flags, board layer number and type in the open
// step. Undo puts them back last (after the elements and the snapshot), the
// last saved first, so a layer saved twice ends as it was before the step.
void SaveLayerRecordForUndo(int32_t layer);
// Saves a copy of the slot's shape in the open step, before a command changes
// the shape in place; undo puts it back after the elements (the last saved
// first).
void SaveApertureShapeForUndo(int32_t slot);
// Saves the slot's D code, flags and shape in the open step before a command
// deletes the D code. Undo defines it again before it restores elements, so
// that they come back onto their own D code (in its old slot when that is
// still free, else in another, the restored elements following it).
void SaveDeletedDCodeForUndo(int32_t slot);
// Edit > Undo: takes the top step back and drops it.
void UndoLastStep();

// Back to the initial state: no steps, no step open.
void ResetUndoState();

}  // namespace engine
