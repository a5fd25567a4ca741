// The view state shared below the display, the drawing lock and the pending redraw.
#include "engine/core/view_state.h"

#include "engine/core/shell_services.h"

namespace engine {

namespace {
constexpr Segment kInitialFrame{0, 0, 20000000, 16000000};
constexpr Point kInitialGridUnits{1000, 1000};
}  // namespace

Point gCursorPos;
Point gMarkedPos;
uint8_t gPositionMarked = 0;
Segment gFrame = kInitialFrame;
// Each thread has its own window and client size, so a value set on one thread is not seen by
// another and must be set there as well.
constinit thread_local Segment gVisibleWindow;
constinit thread_local Point gClientSize;
Point gViewCentre;
double gZoom = 1.0;

Point gGridUnits = kInitialGridUnits;
Point gGridStep = kInitialGridUnits;
Point gGridOrigin;
uint8_t gGridSnap = 0;
uint8_t gGridDragged = 0;
uint8_t gGridTooDense = 0;

PointD gPixelsPerMm;
Point gCrossSize;
Point gMinDragPixels;

uint8_t gRedrawPending = 0;
uint8_t gDrawingSuspend = 0;

Hook<void()> DrawingLockReleasedHook("DrawingLockReleased", [] {});
Hook<void(const Point&)> GoToCoordinatesHook("GoToCoordinates",
                                             [](const Point& p) { gCursorPos = p; });

void SuspendDrawing(bool suspend) {
    if (suspend) {
        if (gDrawingSuspend < UINT8_MAX) ++gDrawingSuspend;
        return;
    }
    if (gDrawingSuspend == 0) return;  // unpaired release
    // Inner releases end here. The last one goes on with the counter already at 0, so the hook and
    // the redraw run with the lock free.
    if (--gDrawingSuspend != 0) return;
    DrawingLockReleasedHook();
    RedrawViewIfPending();
}

void InvalidateView() { Shell().InvalidateView(); }

void RedrawViewIfPending() {
    // The flag is only read here and stays set.
    if (gRedrawPending != 0) InvalidateView();
}

void RequestViewRedraw() {
    gRedrawPending = 1;
    // The lock is not tested: the view is invalidated even while drawing is suspended, and the
    // flag keeps the request alive until the last release serves it.
    RedrawViewIfPending();
}

void ResetViewState() {
    gCursorPos = Point{};
    gMarkedPos = Point{};
    gPositionMarked = 0;
    gFrame = kInitialFrame;
    // Resets the copies of the calling thread only, here and for gClientSize; other threads keep
    // theirs.
    gVisibleWindow = Segment{};
    gClientSize = Point{};
    gViewCentre = Point{};
    gZoom = 1.0;
    gGridUnits = kInitialGridUnits;
    gGridStep = kInitialGridUnits;
    gGridOrigin = Point{};
    gGridSnap = 0;
    gGridDragged = 0;
    gGridTooDense = 0;
    gPixelsPerMm = PointD{};
    gCrossSize = Point{};
    gMinDragPixels = Point{};
    gRedrawPending = 0;
    gDrawingSuspend = 0;
}

}  // namespace engine
