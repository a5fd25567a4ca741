// The view state that engine and reader code reads or writes, kept below the
// display so that lower layers need not link upwards: the drawing lock and the
// pending-redraw flag. The display owns the logic that changes the rest and the
// painting that a lock release serves.
#pragma once

#include <cstdint>

#include "engine/core/hook.h"

namespace engine {

// Set when the data changed so that the next paint redraws the whole view; only
// the view's paint clears it.
extern uint8_t gRedrawPending;
// Nesting counter of the drawing lock. While it is not 0 the view paints
// nothing (a paint only sets gRedrawPending) and ignores scrolling, zoom steps,
// keys and tool clicks.
extern uint8_t gDrawingSuspend;

// Run when the drawing lock drops to 0, before the pending redraw is served: the
// display releases its stamp-mask drawing objects and chooses the cross pen by
// focus. Default: nothing.
extern Hook<void()> DrawingLockReleasedHook;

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
