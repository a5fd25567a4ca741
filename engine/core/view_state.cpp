// The drawing lock and the pending redraw.
#include "engine/core/view_state.h"

#include "engine/core/shell_services.h"

namespace engine {

uint8_t gRedrawPending = 0;
uint8_t gDrawingSuspend = 0;

Hook<void()> DrawingLockReleasedHook("DrawingLockReleased", [] {});

void SuspendDrawing(bool suspend) {
    if (suspend) {
        if (gDrawingSuspend < UINT8_MAX) ++gDrawingSuspend;
        return;
    }
    if (gDrawingSuspend == 0) return;  // unpaired release
    if (--gDrawingSuspend != 0) return;
    DrawingLockReleasedHook();
    RedrawViewIfPending();
}

void InvalidateView() { Shell().InvalidateView(); }

void RedrawViewIfPending() {
    if (gRedrawPending != 0) InvalidateView();
}

void RequestViewRedraw() {
    gRedrawPending = 1;
    RedrawViewIfPending();
}

void ResetViewState() {
    gRedrawPending = 0;
    gDrawingSuspend = 0;
}

}  // namespace engine
