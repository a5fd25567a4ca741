// Moving and copying the selection by one displacement (gTranslation): the
// Move and Copy tools, Transfer and Replicate to other layers, Stretch
// Traces, centring the visible data or the selection on the frame, and the
// per-kind callbacks the other selection edits share.
#pragma once

#include <cstdint>

#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"
#include "engine/job/element_callbacks.h"

namespace engine {
struct ElementBlock;
}

namespace app {

enum class SelectionCopyMode : int {
    kCopy = 0,
    kMove = 1,
    kReplicate = 2,
    kTransfer = 3,
};

// When set, a move or stretch of the selection also moves the marked
// position to the cursor, so that the next move starts where this one ended.
extern uint8_t gMarkFollowsMove;

// Move each element by gTranslation (saved for undo first, then re-filed).
extern const engine::ElementCallbacks kTranslateCallbacks;
// Add each element, grown by gApertureHalfSize, to gExtentBox.
extern const engine::ElementCallbacks kExtentCallbacks;
// A block filter that sets gApertureHalfSize from the block's aperture.
bool GrowByBlockAperture(engine::ElementBlock* block);

// gTranslation = cursor - p.
void SetTranslationToPoint(const engine::Point& p);
// The cursor snapped to the grid, then the displacement from the mark.
bool SetTranslationFromMark();
// gTranslation = centre of to - centre of from; true when not (0, 0).
bool SetTranslationBetweenCentres(const engine::Segment& to, const engine::Segment& from);
// When moved and gMarkFollowsMove, the mark goes to the cursor.
void FollowMarkAfterMove(bool moved);

// The box of the visible data inside the frame (outside with the outside
// window side), grown by the apertures, in gExtentBox; true when not empty.
bool ComputeVisibleDataExtent();
// The centre of that box, or of the frame when it is empty.
engine::Point VisibleDataCentre();
// Go > Center: the cursor to the data's centre; pressed there, offers to move
// the data onto the frame's centre.
void GoToDataCentre();
// Moves the visible data in the frame so that their centre is the frame's.
void CenterVisibleDataToFrame();

// Copies, moves, replicates or transfers the selected lists of the visible
// layers. arg: the gMarkFollowsMove value (copy, move) or the first
// destination layer (replicate, transfer; consecutive layers go to
// consecutive destinations). Returns the number of elements handled.
uint32_t CopyOrMoveSelection(SelectionCopyMode mode, int arg);
// The Move (true) and Copy tools' click: from the mark to the cursor.
void MoveOrCopySelectionToCursor(bool move);
// Edit Selection > Center To Frame: the selection's box centred on the frame.
void CenterSelectionToFrame();

// Stretch: the selected elements inside box move by gTranslation, trace and
// arc ends inside it alone. Arcs that cannot follow are left as they were and
// counted in a warning. Returns the walk's result.
bool StretchSelectionInBox(const engine::Segment& box);
// The Stretch Traces tool's click: from the mark to the cursor, in the tool's rectangle.
void StretchSelectedTraces();

void ResetMoveCopyState();

}  // namespace app
