// Start-up of the display: installs the display's functions into the hooks
// through which lower libraries reach it.
#pragma once

namespace display {

// Sets formats::ZoomToShowAllHook (ZoomToShowAll at the end of a load) and
// engine::DrawingLockReleasedHook (the stamp's objects released when the
// drawing lock drops to zero).
void InstallDisplayHooks();

}  // namespace display
