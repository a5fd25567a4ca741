// The drawing tool: inserting pads, traces and polylines, orthogonal traces,
// 90-degree pairs, drawn rectangles, elbows, circles and four kinds of arcs
// with the mouse, stretching one end of a trace or arc, and breaking a trace
// at a point. Each finished element goes in with the current aperture on the
// active layers inside one undo step; a failed insert leaves nothing staged
// and no step open.
#pragma once

#include <cstdint>

#include "engine/geometry/line.h"
#include "engine/geometry/segment.h"
#include "engine/job/element_register.h"

namespace app {

// The element being drawn; its arc also feeds the arc preview while
// gArcPreviewValid is set. Kind 0 pads, 1 traces, 2 circles and arcs.
extern engine::ElementRegister gDrawElement;
// The element picked at the start of an elbow or stretch (with its picked
// end), also the template of the traces a path is made of.
extern engine::ElementRegister gDrawSource;
// Pieces of one path (1..4); [1] also holds the stretched element as it was.
extern engine::ElementRegister gDrawPieces[5];
extern int gDrawPieceCount;
extern bool gArcPreviewValid;
// The perpendicular bisector of an arc's chord (modes 8 to 10).
extern engine::LineEquation gChordBisector;
// A break puts the first leg of its path into the selection directly.
extern bool gBreakFirstPiece;

// One click at the cursor: stroke 0 inserts a pad; 1 works with strokes in
// the drawing mode (DrawMode).
void DrawToolClick(int stroke, int mode);

// Copies of the register (null: gCurrentElement) into staging bank 2 on every
// active layer: the current layer, or in all-layers mode every visible layer
// from 1 to the larger of the highest shown and the current layer. None
// visible: error 53 and false. Out of memory ends the insertion (false).
bool AddElementToActiveLayers(const engine::ElementRegister* reg);
// Inside an undo step the staged elements merged unselected and painted;
// the document change noted. Returns how many merged.
std::uint32_t CommitDrawnElements();
// The register gets the current D code's aperture and is inserted on the
// active layers and committed; false (nothing staged, no step) when the
// insert failed.
bool InsertWithCurrentAperture(engine::ElementRegister& reg);
// The edges of the rectangle as traces of the current D code on the active
// layers, in one undo step: four for a box, one for a flat box, none for a
// point. gCurrentElement is left holding the last edge. False when nothing
// went in (nothing staged, no step).
bool InsertRectangleTraces(const engine::Segment& rect);
// The Break Traces tool's click: the trace or arc at the cursor cut in two at
// the pick point; the first piece selected.
void BreakTraceAtPoint();

// 2 when the segment is vertical, 1 when horizontal, else 0.
int SegmentAxis(const engine::Segment& s);

void ResetDrawingToolState();

}  // namespace app
