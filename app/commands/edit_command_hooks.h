// The editing commands' services that the view's tools and the unit
// conversion call through hooks, and their installation at start-up.
#pragma once

#include "engine/job/element_register.h"

namespace app {

// A pad of a rectangle aperture of the box's width and height at its centre,
// that aperture's D code made current; false when the box has no width or
// height or no aperture could be found or defined.
bool MakeRectanglePad(engine::ElementRegister* out, const engine::Segment& box);

// Proposes the screen's pixel density from the frame the calibration tool
// dragged (2 inch, or 6 cm in metric jobs) and keeps it for the next start;
// a proposal within 2 % of what the display reports clears the calibration.
// A frame without a width or a height is refused and nothing is kept.
void CalibrateScreen();
// 0.98 <= ratio <= 1.02.
bool IsNearOne(double ratio);

// The session's length settings of the editing dialogs scaled by the unit
// conversion's factor: the chord length of the arc conversion, the gap
// tolerance of F To Polygons and the swell distance.
void ConvertDialogLengths();

// Sets the hooks above (and the ones of the editing commands that need no
// more than these) at start-up.
void InstallEditCommandHooks();

}  // namespace app
