// The display's start-up.
#include "display/display_hooks.h"

#include "display/stamp.h"
#include "display/zoom.h"
#include "engine/core/view_state.h"
#include "formats/reader_hooks.h"

namespace display {

void InstallDisplayHooks() {
    formats::ZoomToShowAllHook.Set([] { ZoomToShowAll(); });
    engine::DrawingLockReleasedHook.Set([] { ReleaseStampObjects(); });
}

}  // namespace display
