// Frame-corner marking: the frame (gFrame) follows the cursor by one corner,
// as a whole, or as the rectangle from an anchor to the cursor.
#pragma once

#include <cstdint>

#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"

namespace display {

enum FrameMarkMode : std::uint8_t {
    kFrameMarkOff = 0,
    kFrameMarkSecondCorner = 1,  // the frame's second corner follows the cursor
    kFrameMarkRectangle = 2,     // the frame spans from the anchor to the cursor
    kFrameMarkWhole = 255,       // the whole frame follows the cursor with its first corner
};

extern std::uint8_t gFrameMarkMode;
extern engine::Point gFrameAnchor;  // the anchor of the rectangle mode

// Pulls the corners inside +-kCoordinateLimit (x1, y1 from below, x2, y2 from above).
void ClampToRange(engine::Segment& s);
// ClampToRange (gFrame); then where x2 < x1, x1 = x2; where y2 < y1, y1 = y2.
void NormalizeFrame();
// A normalized box becomes the frame: marking ends, the outline is erased,
// gFrame = box clamped (NormalizeFrame), the outline drawn again. False,
// nothing changed, for a box whose corners are the wrong way round.
bool SetFrameRect(const engine::Segment& box);
// Hides the cross; the mode becomes 0 when it already is mode, else mode.
void SetFrameMarkMode(std::uint8_t mode);
// SetFrameMarkMode (0), then the cross shown.
void EndFrameMarking();
// SetFrameMarkMode (255 when moveWhole, else 1), then FollowFrameMark (true).
void GrabFrameCorner(bool moveWhole);
// The frame follows the cursor by the mode (nothing in mode 0); with redraw
// the outline is erased before and drawn after.
void FollowFrameMark(bool redraw);
// Not end: the overlays hidden, the anchor = the cursor, rectangle mode, the
// frame = the cursor point, the overlays shown. End: marking ends.
void StartFrameRectangle(bool end);

void ResetFrameMarkingState();

}  // namespace display
