// Edit > Edit Selection > Snap To Grid: the end points of the selected pads,
// traces and arcs go to their nearest node of the displayed grid when they
// lie within the snap tolerance (0: any distance). Polygons stay as they are.
#pragma once

#include "app/commands/command_table.h"
#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"
#include "engine/job/element_callbacks.h"

namespace app {

inline constexpr CommandId kSnapToGridCommand = 32866;

// p through the point transform; taken when it moved and lies within the
// tolerance (compared unsigned). True when p changed.
bool SnapPointWithinTolerance(engine::Point* p);
// The second point, then the first; true when either moved.
bool SnapSegmentEnds(engine::Segment* s);

// The walker's callbacks of the snap.
engine::ApplyAction SnapPad();
engine::ApplyAction SnapTrace();
engine::ApplyAction SnapArc();

// The snap of the visible selection in one undo step; afterwards exactly the
// elements that moved are selected. True when the document changed.
bool SnapSelectionToGrid();
// gRedrawPending when the last run changed anything; returns whether it did.
bool NoteApplyCountRedraw();

// The tolerance dialog, then the snap.
void OnSnapToGrid();

}  // namespace app
