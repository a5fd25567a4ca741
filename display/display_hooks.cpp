// The display's start-up.
#include "display/display_hooks.h"

#include "display/pan.h"
#include "display/stamp.h"
#include "display/zoom.h"
#include "engine/core/view_state.h"
#include "engine/fill/view_hooks.h"
#include "formats/reader_hooks.h"
#include "formats/startup.h"

namespace display {

void InstallDisplayHooks() {
    formats::ZoomToShowAllHook.Set([] { ZoomToShowAll(); });
    engine::DrawingLockReleasedHook.Set([] { ReleaseStampObjects(); });
    engine::GoToCoordinatesHook.Set([](const engine::Point& p) { GoToCoordinates(p.x, p.y); });
}

bool StartDisplay() {
    if (!formats::StartFormats()) return false;
    InstallDisplayHooks();
    return true;
}

}  // namespace display
