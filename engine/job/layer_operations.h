// Operations on one layer as a whole: its flags, colour and name, emptying it
// (all of it or some kinds), exchanging two layers, transferring or
// replicating one onto another, and the walk over the board layer numbers.
// The layer list, the Layers Table, the view's keys and the edit commands
// call them.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/hook.h"
#include "engine/job/dcode_range.h"

namespace engine {

// ---- Flags, colour, visibility, the current layer ------------------------------------

// SetLayerFlags, then unless the mask is the table flag (0x10): a redraw when
// the layer holds elements, the colour of the layer below for a layer made
// scratch, and NoteDocumentChange(note, refresh layers). The layer's table
// row is refreshed in every case.
void SetLayerFlagsAndRefresh(int layer, bool on, uint8_t mask, bool note);
// A scratch layer above layer 1 takes the colour index of the layer below it,
// so that it paints in the colour of what it erases.
void InheritColourIfScratch(int layer);
// Clears the mask bits when any of them is set, else sets them all.
void ToggleLayerFlags(int layer, uint8_t mask, bool note);
// Stores the colour index, wrapped into 1..15 (below 1 gives 15, above 15
// gives 1); false when it is unchanged. A visible layer with elements, or a
// visible negative one, asks for a redraw; then NoteDocumentChange(note,
// refresh layers).
bool SetLayerColourIndex(int layer, int index, bool note);
// For layers 99 down to 1, SetLayerVisible(layer, shown, force): mode 1 shows,
// 0 hides, a negative mode inverts each layer. Returns layer 1's result.
bool SetAllLayersVisible(int mode);
// The actions of the layer keys and the layer list: 0 make current, 1 toggle
// visibility, 2 show only the next layer with data from this one, 3 next
// colour index. Other numbers do nothing.
void ApplyLayerAction(int layer, int action);
// SetCurrentLayer unless the layer already is the current one.
void MakeLayerCurrent(int layer);

// Hides every layer, then shows the first one from layer that holds data and
// makes it current (step 0), or steps through the layers. Default: nothing
// (the view's layer commands bring it).
extern Hook<void(int layer, int step)> ShowOnlyNextLayerHook;

// ---- Deleting contents -----------------------------------------------------------------

// Kind masks of DeleteLayerContents: KindVisibilityBit values; kAllLayerKinds
// also takes the step-and-repeat groups.
inline constexpr uint8_t kAllLayerKinds = 31;

// The command ids of Edit > Delete Current Layer > All, Traces, Pads, Polygons.
inline constexpr int kDeleteLayerAllCommand = 33066;
inline constexpr int kDeleteLayerTracesCommand = 33109;
inline constexpr int kDeleteLayerPadsCommand = 33110;
inline constexpr int kDeleteLayerPolygonsCommand = 33220;

// Empties layer 1..99 in banks 0 and 1 with undo records in the current step,
// then recounts it and drops its name if nothing is left. Reports nothing.
void ClearLayer(int layer);
// For banks 0 and 1: mask 31 deletes every list with undo records; another mask
// deletes the blocks whose kind bit is in it (recorded as originals to restore)
// and keeps the rest. gApplyCount receives the weighted count. Unless keepName,
// a layer left without elements loses its name. Then FinishLayerDeletion.
void DeleteLayerContents(int layer, uint8_t kindMask, bool keepName, bool report);
// The kind mask of one of the Delete Current Layer commands (traces, pads,
// polygons; any other id deletes everything), then DeleteLayerContents.
void DeleteLayerContentsByCommand(int layer, int command, bool keepName, bool report);
// What the Delete Current Layer commands run: the deletion in one undo step,
// with the count reported, then the document change noted.
void DeleteLayerContentsCommand(int layer, int command, bool keepName);
// gRedrawPending when gApplyCount is not 0; with report the count phrase with
// "deleted".
void FinishLayerDeletion(bool report);
// SetLayerName on the layer's record, the changed flag (0x20) set, the
// layer's row of the Layers Table refreshed, the document marked modified.
void SetLayerNameAndRefresh(int layer, const char* name);

// ---- Visibility, exchange, transfer and replication ------------------------------------

// Shows or hides the layer; layers without a board layer number change only
// with force. Returns true and requests a redraw when the flag flipped.
bool SetLayerVisible(int layer, bool visible, bool force);

// Exchanges the two layers' lists in banks 0 and 1 (their blocks renumbered),
// their element counts, names, flags, board layer numbers and types (not their
// colours); records undo snapshot kind 1 with the pair; shows "Swapped layer
// %d with layer %d". Equal layers: error 19 and false; a number outside 1..99:
// error 98 and false.
bool SwapLayers(int a, int b);

enum LayerMoveMode : int {
    kTransferLayer = 0,
    kReplicateLayer = 1,
    kSwapLayer = 2,
};

// The range entered in the layer range dialog; its first member is the
// destination of a whole-layer move.
extern NumberRange gLayerRangeEntry;

// Moves or copies the whole of source onto destination. Both are made visible.
// Swap: SwapLayers. Transfer: TakeOverLayerAttributes, then the source's lists
// move to the destination, recorded for undo with both layer records.
// Replicate: a copy of them is added. The moved or copied data keep their
// selection. Shows "%d elements transferred from layer %d" (or "replicated").
// A layer outside 1..99 is refused with error 98 and a move onto the source
// itself with error 19, before anything changes; false then.
bool MoveLayerContents(LayerMoveMode mode, int source, int destination);
// An empty destination takes the source's name, flags, board layer number and
// type; the source's name becomes empty in every case.
void TakeOverLayerAttributes(int source, int destination);
// The move in one undo step, then the document change noted (Edit > Move
// Layers).
bool MoveLayerContentsCommand(LayerMoveMode mode, int source, int destination);
// The layer range dialog captioned for the mode ("Transfer"/"Replicate" ...
// "To", "Swap" ... "With") with the source and the destination as its
// initial text. gLayerRangeEntry on OK, null on Cancel.
NumberRange* AskLayerRange(LayerMoveMode mode, int source, int initialDestination);
// The caption of the layer range dialog: the verb, then " Layer %d " of the
// layer (" Selected Layers " for 0) and the preposition; without a
// preposition the verb alone.
std::string LayerRangeCaption(const char* verb, const char* preposition, int layer);
// MoveLayerContents of the current layer onto the first member of
// gLayerRangeEntry.
bool MoveCurrentLayerContents(LayerMoveMode mode);
// The current layer moved into the entered range: transfer and swap onto its
// first member, replicate into every layer of it but the current one (the
// first member advancing past each copy). A range that leaves 1..99 is refused
// with error 98 before anything moves, one that holds only the current layer
// with error 19.
bool MoveCurrentLayerToRange(LayerMoveMode mode);
// The layer list's Transfer, Replicate and Swap: in one undo step,
// AskLayerRange for the current layer, then MoveCurrentLayerToRange on OK;
// the document change noted. False when cancelled or refused.
bool MoveCurrentLayerCommand(LayerMoveMode mode, int initialDestination);

// Progress of ForEachBoardLayer: the board layer number being visited, 0
// before the first and kNoBoardLayerLeft after the last.
extern int32_t gBoardLayerCursor;
inline constexpr int32_t kNoBoardLayerLeft = 0x7FFFFFFF;
using BoardLayerStep = bool (*)(void* arg);
using BoardLayerTest = bool (*)(int32_t layer);
// Steps through the board layer numbers in ascending order: each step takes,
// among the visible layers with elements that pass test (null: all), the first
// one whose board layer number is the smallest above gBoardLayerCursor, makes
// it gTargetLayer and moves the cursor to its number; fn (when not null) runs
// once per step. Returns the number of steps, -1 as soon as fn returns false.
int ForEachBoardLayer(BoardLayerStep fn, void* arg, BoardLayerTest test);

// After a change of a layer's record: its row of the Layers Table refreshed
// while that dialog is open, and the layer combo box of the Current Element
// bar redrawn when it is the current layer. Default: nothing (no such window
// exists yet).
extern Hook<void(int layer)> RefreshLayerRowHook;

void ResetLayerOperationsState();

}  // namespace engine
