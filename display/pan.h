// Panning and moving the cursor by steps, and going to a point.
#pragma once

#include <cstdint>

#include "engine/geometry/point.h"

namespace display {

enum PanDirection : std::uint8_t {
    kPanRight = 1,
    kPanUp = 2,
    kPanLeft = 4,
    kPanDown = 8,
};

// Both coordinates within +-1,000,000,000: MoveCursorAndPointer, true.
bool MoveCursorChecked(std::int32_t x, std::int32_t y);
// The world point of a pixel; within range: MoveCursorTo, true.
bool MoveCursorToPixel(std::int32_t px, std::int32_t py);
// On screen: MoveCursorChecked, else CentreViewAt; when that succeeded
// RedrawViewIfPending.
void GoToCoordinates(std::int32_t x, std::int32_t y);
void GoToPoint(const engine::Point* p);
// A fraction of the visible window (fraction != 0: the view moves), or one
// cursor step, or to the next grid node in the direction; then
// RedrawViewIfPending.
void PanView(bool fine, double fraction, std::uint8_t direction);
// The cursor moves by (dx, dy); the view follows when the cursor leaves the
// screen (or always, when the arrow keys move the view). True when only the
// cursor moved.
bool MoveCursorBy(std::int32_t dx, std::int32_t dy);

}  // namespace display
