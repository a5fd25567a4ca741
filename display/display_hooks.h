// Start-up of the display: installs the display's functions into the hooks
// through which lower libraries reach it; and the one reset of the display's
// modules and everything below them.
#pragma once

namespace display {

// Sets formats::ZoomToShowAllHook (ZoomToShowAll at the end of a load) and
// engine::DrawingLockReleasedHook (the stamp's objects released when the
// drawing lock drops to zero) and engine::GoToCoordinatesHook, and the view
// hooks of the job file (base scale, zoom and centre, cursor, overlays).
void InstallDisplayHooks();

// Start-up of everything below the window: the engine's and the formats'
// start-up, then the display's hooks. False when the engine cannot start.
bool StartDisplay();

// The display's modules (masks and drawing area, viewport, frame marking, the
// scan converters, the layer painter and its rasteriser), then the formats'
// and the engine's.
void ResetDisplayModules();

}  // namespace display
