#include "app/dialogs/dialog_resizer.h"

#include <cstdlib>

#include "platform/ui/window.h"

namespace app {

namespace {

// Smaller changes of the height wait until they add up to this.
constexpr int kMinimumStep = 4;

}  // namespace

void MoveDialogControls(ui::Window& dialog, bool move, bool repaint, int dx, int dy,
                        const int* ids) {
    for (const int* id = ids; id != nullptr && *id != 0; ++id) {
        ui::Window* control = dialog.FindChild(*id);
        if (control == nullptr) continue;
        ui::Rect rect = control->GetRect();
        if (move) {
            rect.x += dx;
            rect.y += dy;
        } else {
            rect.width += dx;
            rect.height += dy;
        }
        control->MoveWindow(rect);
        if (repaint) control->Invalidate();
    }
}

int DialogResizer::StepFor(int cy) {
    if (initialHeight < 0) {
        initialHeight = cy;
        lastHeight = cy;
        return 0;
    }
    // Below the first height the controls stay at their template places;
    // controls moved down before come back there.
    if (cy < initialHeight) cy = initialHeight;
    const int delta = cy - lastHeight;
    if (std::abs(delta) < kMinimumStep) return 0;
    lastHeight = cy;
    return delta;
}

void DialogResizer::Resize(ui::Window& dialog, int, int cy, bool repaint) {
    const int delta = StepFor(cy);
    if (delta == 0) return;
    MoveDialogControls(dialog, true, repaint, 0, delta, moveList);
    MoveDialogControls(dialog, false, repaint, 0, delta, stretchList);
    if (!repaint) dialog.Invalidate();
}

}  // namespace app
