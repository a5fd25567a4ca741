// Calls from the polygon search and the F-trace commands into the view.
#pragma once

#include "engine/core/hook.h"
#include "engine/geometry/point.h"

namespace engine {

// Moves the cursor to the point, centring the view on it when it is off
// screen. Default: the cursor position alone is moved (no view to scroll).
extern Hook<void(const Point& p)> GoToCoordinatesHook;

}  // namespace engine
