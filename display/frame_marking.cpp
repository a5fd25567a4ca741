// Frame-corner marking state.
#include "display/frame_marking.h"

#include <algorithm>

#include "display/view_hooks.h"
#include "engine/core/view_state.h"

namespace display {

using engine::Point;
using engine::Segment;

// Moves engine::gFrame with the cursor according to gFrameMarkMode. GrabFrameCorner or
// StartFrameRectangle picks a mode, and each FollowFrameMark call then recomputes the frame from
// engine::gCursorPos. DrawFrameOutlineHook both erases and draws the outline, so calls come in
// pairs around a change to the frame.
std::uint8_t gFrameMarkMode = kFrameMarkOff;
Point gFrameAnchor;

void ClampToRange(Segment& s) {
    constexpr std::int32_t limit = engine::kCoordinateLimit;
    s.x1 = std::max(s.x1, -limit);
    s.y1 = std::max(s.y1, -limit);
    s.x2 = std::min(s.x2, limit);
    s.y2 = std::min(s.y2, limit);
}

void NormalizeFrame() {
    Segment& f = engine::gFrame;
    ClampToRange(f);
    // The first corner gives way; the two are not swapped. With x1 = 120 and x2 = 100, both become
    // 100.
    if (f.x2 < f.x1) f.x1 = f.x2;
    if (f.y2 < f.y1) f.y1 = f.y2;
}

bool SetFrameRect(const Segment& box) {
    // Tested first, so a rejected box leaves marking running. A box of zero size is accepted.
    if (box.x1 > box.x2 || box.y1 > box.y2) return false;
    EndFrameMarking();
    DrawFrameOutlineHook();
    engine::gFrame = box;
    NormalizeFrame();
    DrawFrameOutlineHook();
    return true;
}

void SetFrameMarkMode(std::uint8_t mode) {
    ShowCursorCross(false);
    // Choosing the current mode again switches marking off.
    gFrameMarkMode = gFrameMarkMode == mode ? std::uint8_t{kFrameMarkOff} : mode;
}

void EndFrameMarking() {
    SetFrameMarkMode(kFrameMarkOff);
    ShowCursorCross(true);
}

void GrabFrameCorner(bool moveWhole) {
    SetFrameMarkMode(moveWhole ? kFrameMarkWhole : kFrameMarkSecondCorner);
    // Does nothing when the call above has just switched the mode off.
    FollowFrameMark(true);
}

void FollowFrameMark(bool redraw) {
    if (gFrameMarkMode == kFrameMarkOff) return;
    if (redraw) DrawFrameOutlineHook();
    Segment& f = engine::gFrame;
    const Point& c = engine::gCursorPos;
    switch (gFrameMarkMode) {
        case kFrameMarkWhole: {
            // Its size is kept (limited to 32 bits, then to the coordinate range).
            const std::int64_t w = std::int64_t{f.x2} - f.x1;
            const std::int64_t h = std::int64_t{f.y2} - f.y1;
            f.x1 = c.x;
            f.y1 = c.y;
            f.x2 =
                static_cast<std::int32_t>(std::clamp<std::int64_t>(c.x + w, INT32_MIN, INT32_MAX));
            f.y2 =
                static_cast<std::int32_t>(std::clamp<std::int64_t>(c.y + h, INT32_MIN, INT32_MAX));
            // Past the coordinate range the far corner is cut back, and the next move starts from
            // that smaller size.
            NormalizeFrame();
            break;
        }
        case kFrameMarkSecondCorner:
            f.SetEnd(c);
            // A cursor left of or above the first corner pulls that corner along.
            NormalizeFrame();
            break;
        case kFrameMarkRectangle:
            f = Segment{gFrameAnchor.x, gFrameAnchor.y, c.x, c.y};
            // Sorts the corners, so the cursor may lie on any side of the anchor.
            f.Normalize();
            break;
        default:
            break;
    }
    if (redraw) DrawFrameOutlineHook();
}

void StartFrameRectangle(bool end) {
    if (end) {
        gFrameMarkMode = kFrameMarkOff;
        return;
    }
    ShowOverlays(false);
    gFrameAnchor = engine::gCursorPos;
    gFrameMarkMode = kFrameMarkRectangle;
    // Starts as a single point, which later cursor moves stretch from the anchor.
    engine::gFrame.SetToPoint(engine::gCursorPos);
    ShowOverlays(true);
}

void ResetFrameMarkingState() {
    gFrameMarkMode = kFrameMarkOff;
    gFrameAnchor = Point{};
}

}  // namespace display
