// The view's mouse: moves drag the cursor and a frame tool's band, presses
// and releases are the current tool's clicks, and a double click with no
// tool selects the element under the pointer.
#pragma once

#include <cstdint>

#include "engine/geometry/point.h"

namespace ui {
struct MouseEvent;
}

namespace app {

// 0 idle; 1 a frame tool's press is in progress; -1 the next press only gave
// the view the focus and is swallowed.
extern std::int8_t gViewClickState;
// The next mouse move is ignored once (the program moved the pointer).
extern std::uint8_t gIgnoreNextMouseMove;

// The world point under the last mouse event (the cursor before any).
engine::Point MouseWorldPoint();

// The view's mouse events, as ViewMouseHook runs them.
void HandleViewMouse(const ui::MouseEvent& event);

void ResetViewMouseState();

}  // namespace app
