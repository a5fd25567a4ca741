// The view state that engine and reader code reads or writes, kept below the
// display so that lower layers need not link upwards: cursor, marked position,
// frame, visible window, client size, view centre and zoom, the grid, the
// screen measures, the drawing lock and the pending-redraw flag. The display
// owns the logic that changes them and the painting that a lock release serves.
#pragma once

#include <cstdint>

#include "engine/core/hook.h"
#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"

namespace engine {

// ---- Viewport ----------------------------------------------------------------

extern Point gCursorPos;         // world position of the cross cursor
extern Point gMarkedPos;         // the position of View > Mark
extern uint8_t gPositionMarked;  // 1 while a position is marked (the point is kept when cleared)
extern Segment gFrame;           // the frame rectangle (0, 0, 20,000,000, 16,000,000)
extern thread_local Segment gVisibleWindow;  // world rectangle shown (the enumerator culls by it)
extern thread_local Point gClientSize;       // client width (x) and height (y) in pixels
extern Point gViewCentre;                    // world point shown at the client area's centre
extern double gZoom;                         // 1.0 = true size on the calibrated screen

// ---- Grid ----------------------------------------------------------------------

extern Point gGridUnits;       // the interval set by View > Grid > Units... (1000, 1000)
extern Point gGridStep;        // the interval in use
extern Point gGridOrigin;      // a node through which the grid passes
extern uint8_t gGridSnap;      // grid displayed and anchored: the cursor snaps to nodes
extern uint8_t gGridDragged;   // grid displayed and dragged: the origin follows the cursor
extern uint8_t gGridTooDense;  // a fixed grid is too fine to draw at this zoom

// ---- Screen measures (set by the shell from the display) ---------------------------

extern PointD gPixelsPerMm;   // screen pixels per millimetre, X and Y
extern Point gCrossSize;      // half size in pixels of the small cursor cross
extern Point gMinDragPixels;  // smaller frames count as clicks

// ---- Drawing lock --------------------------------------------------------------

// Data changed: the next paint must redraw everything. Cleared by the view's
// paint and nowhere else.
extern uint8_t gRedrawPending;
// Nesting counter of the drawing lock. While it is not 0 the view paints
// nothing (a paint only sets gRedrawPending) and ignores scrolling, zoom steps,
// keys and tool clicks.
extern uint8_t gDrawingSuspend;

// Run when the drawing lock drops to 0, before the pending redraw is served: the
// display releases its stamp-mask drawing objects and chooses the cross pen by
// focus. Default: nothing.
extern Hook<void()> DrawingLockReleasedHook;

// Puts the cursor on p and scrolls it to the centre if it lies off screen.
// Without a view, the default only sets the cursor position.
extern Hook<void(const Point& p)> GoToCoordinatesHook;

// Takes (true) or releases (false) the drawing lock. When the last holder
// releases it, DrawingLockReleasedHook runs and a pending redraw is served. The
// counter neither wraps below 0 nor above 255: an unpaired release is ignored.
void SuspendDrawing(bool suspend);

// Invalidates the whole view (a paint follows).
void InvalidateView();
// InvalidateView when gRedrawPending is set.
void RedrawViewIfPending();
// gRedrawPending set, then RedrawViewIfPending.
void RequestViewRedraw();

void ResetViewState();

}  // namespace engine
