// Panning by keys and scroll bars, cursor steps and going to a point.
#include "display/pan.h"

#include <algorithm>

#include "display/grid.h"
#include "display/view_hooks.h"
#include "display/viewport.h"
#include "display/zoom.h"
#include "engine/core/numeric.h"
#include "engine/core/program_options.h"
#include "engine/core/view_state.h"

namespace display {

using engine::Point;

namespace {

// Offsets and sums are formed in 64 bits and brought back here, so a step near the end of the
// 32-bit range stops at the limit instead of wrapping to the opposite sign. The limits are those
// of the integer type, not of the coordinate range, which MoveCursorChecked tests.
std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

bool MoveCursorChecked(std::int32_t x, std::int32_t y) {
    if (!engine::IsCoordinateInRange(x) || !engine::IsCoordinateInRange(y)) return false;
    MoveCursorAndPointer(x, y);
    return true;
}

bool MoveCursorToPixel(std::int32_t px, std::int32_t py) {
    const Point p = ScreenToWorld(px, py);
    if (!p.IsInRange()) return false;
    MoveCursorTo(p.x, p.y);
    return true;
}

void GoToCoordinates(std::int32_t x, std::int32_t y) {
    // Before the view has its first size nothing is on screen, and centring
    // on the point would throw away a view that a job brought with it.
    const bool unmeasured = engine::gClientSize.x <= 0 || engine::gClientSize.y <= 0;
    // The || binds tighter than the ?:, so the cursor moves when the view is unmeasured or shows
    // the point, and the view is centred otherwise.
    const bool ok =
        unmeasured || IsPointOnScreen(Point{x, y}) ? MoveCursorChecked(x, y) : CentreViewAt(x, y);
    if (ok) engine::RedrawViewIfPending();
}

void GoToPoint(const Point* p) {
    if (p != nullptr) GoToCoordinates(p->x, p->y);
}

// Works in stages: a step for both axes is derived from the window, the grid or the cursor step
// table, then the direction picks the axis and sign, then the view or the cursor is moved. A
// nonzero fraction takes precedence over the grid and the step table.
void PanView(bool fine, double fraction, std::uint8_t direction) {
    const std::uint8_t options = engine::gOptions.gGridOptions();
    const bool arrowsMoveCursor = (options & kArrowsMoveCursor) != 0;
    std::int64_t dx = 0;
    std::int64_t dy = 0;
    bool keepNode = false;
    if (fraction != 0.0) {
        const engine::Segment& v = engine::gVisibleWindow;
        dx = engine::RoundToInt32((static_cast<double>(v.x2) - v.x1) * fraction);
        dy = engine::RoundToInt32((static_cast<double>(v.y2) - v.y1) * fraction);
    } else if (engine::gGridSnap != 0) {
        if (fine) {
            dx = gCursorSteps[1].x;
            dy = gCursorSteps[1].y;
        } else {
            Point node = engine::gCursorPos;
            SnapToGrid(node);
            dx = std::int64_t{node.x} - engine::gCursorPos.x;
            dy = std::int64_t{node.y} - engine::gCursorPos.y;
            const Point step = engine::gGridStep;
            if (dx == 0 && dy == 0) {
                dx = step.x;
                dy = step.y;
            } else {
                // Off the grid: the node on the side of the direction, both of its coordinates
                // kept.
                keepNode = true;
                // With a step of 100 and the cursor at 130, a snapped node at 100 gives dx -30;
                // panning right adds 100, so the cursor goes 70 on to node 200. From 170 with node
                // 200, dx is already 30 and stays.
                if (direction == kPanRight && dx < 0) dx += step.x;
                if (direction == kPanLeft && dx > 0) dx -= step.x;
                if (direction == kPanDown && dy > 0) dy -= step.y;
                if (direction == kPanUp && dy < 0) dy += step.y;
            }
        }
    } else {
        const bool swap = (options & kSwapCursorSteps) != 0;
        // The swap option inverts the choice: fine takes entry 1 normally and entry 0 when
        // swapped.
        const int i = fine != swap ? 1 : 0;
        dx = gCursorSteps[i].x;
        dy = gCursorSteps[i].y;
        if (!arrowsMoveCursor) {
            dx *= 8;
            dy *= 8;
        }
    }
    // The offset to a node is already signed, and zeroing one axis would leave that coordinate off
    // the grid.
    if (!keepNode) {
        switch (direction) {
            case kPanRight:
                dy = 0;
                break;
            case kPanLeft:
                dx = -dx;
                dy = 0;
                break;
            case kPanUp:
                dx = 0;
                break;
            case kPanDown:
                dy = -dy;
                dx = 0;
                break;
            default:
                break;
        }
    }
    if (fraction != 0.0) {
        CentreViewAt(Clamp32(engine::gViewCentre.x + dx), Clamp32(engine::gViewCentre.y + dy));
    } else {
        // When the arrows move the view, MoveCursorBy centres on the cursor plus this offset, so
        // its sign is reversed: without grid snap, a table step of 10 panned right arrives as -80.
        if (!arrowsMoveCursor) {
            dx = -dx;
            dy = -dy;
        }
        MoveCursorBy(Clamp32(dx), Clamp32(dy));
    }
    engine::RedrawViewIfPending();
}

bool MoveCursorBy(std::int32_t dx, std::int32_t dy) {
    const std::uint8_t options = engine::gOptions.gGridOptions();
    const Point p{Clamp32(std::int64_t{engine::gCursorPos.x} + dx),
                  Clamp32(std::int64_t{engine::gCursorPos.y} + dy)};
    if ((options & kArrowsMoveCursor) != 0) {
        if (IsPointOnScreen(p)) {
            MoveCursorChecked(p.x, p.y);
            return true;
        }
        // Without the margin option an off-screen step is dropped: neither cursor nor view moves,
        // and the result is still true.
        if ((options & kPanAtViewMargins) == 0) return true;
    }
    CentreViewAt(p.x, p.y);
    return false;
}

}  // namespace display
