// Grid step, snapping and dots.
#include "display/grid.h"

#include <algorithm>
#include <cmath>

#include "display/pan.h"
#include "display/view_dc.h"
#include "display/viewport.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"

namespace display {

using engine::Point;

namespace {

// Derives the grid step from the options, units and zoom, rounds points to the nodes of that grid
// and paints the nodes as dots. ComputeGridStep fills gGridStep and gGridTooDense, which snapping
// and drawing read, and ends in UpdateGridSnap, which sets the drag and snap flags. Cursor
// snapping and DrawGrid both go through SnapToGrid, so snapped points and dots fall on the same
// nodes. The grid counts as an XOR overlay, so a second pass with the same step and origin takes
// the dots off; that is why redraws come in pairs around a change.
std::uint8_t GridOptions() { return engine::gOptions.gGridOptions(); }

// value rounded to the nearest multiple of a positive step, halves away from zero.
std::int64_t RoundToStep(std::int64_t value, std::int64_t step) {
    const std::int64_t half = step / 2;
    // Division truncates toward zero, so negative values are rounded as their magnitude and
    // negated: with step 10, 15 gives 20, -15 gives -20 and -14 gives -10.
    const std::int64_t q = value >= 0 ? (value + half) / step : -((-value + half) / step);
    return q * step;
}

std::int32_t SnapCoordinate(std::int32_t c, std::int32_t origin, std::int32_t step) {
    // A step of 0 would divide by zero in RoundToStep, so the coordinate stays as it is.
    if (step <= 0) return c;
    // Widened first, because the difference of two 32-bit coordinates may not fit in 32 bits.
    // Origin 3, step 10 and c 19 give 3 + 20 = 23.
    const std::int64_t v = std::int64_t{origin} + RoundToStep(std::int64_t{c} - origin, step);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

bool IsGridDisplayed() { return (GridOptions() & kGridDisplayed) != 0; }

void ComputeGridStep() {
    const bool variable = (GridOptions() & kGridVariable) != 0;
    // Cleared first because stepFor only ever sets it; either axis can mark the whole grid too
    // dense.
    engine::gGridTooDense = 0;
    const double spacing =
        (variable ? 275000.0 : 100000.0) * (engine::gMetricUnits != 0 ? 2.54 : 1.0) / engine::gZoom;
    // The cap of 4e18 keeps the cast within 64 bits, and a non-finite spacing becomes the largest
    // distance.
    const std::int64_t m = std::isfinite(spacing)
                               ? static_cast<std::int64_t>(std::nearbyint(std::min(spacing, 4e18)))
                               : INT64_MAX;
    auto stepFor = [&](std::int32_t units) -> std::int32_t {
        const std::int64_t c = std::max<std::int32_t>(units, 1);
        if (!variable) {
            if (m > c) engine::gGridTooDense = 1;
            return static_cast<std::int32_t>(c);
        }
        // With m = 275000, units of 100 grow to 1000000 and are then halved to 500000, while
        // 300000 stays, since half of it would be too close. The halving also applies without any
        // growth: units of 1000 with m = 100 give 500.
        std::int64_t s = c;
        while (m > s && s <= INT64_MAX / 10) s *= 10;
        if (m <= s / 2) s = std::max<std::int64_t>(s / 2, 1);
        return static_cast<std::int32_t>(std::min<std::int64_t>(s, engine::kCoordinateLimit));
    };
    engine::gGridStep.x = stepFor(engine::gGridUnits.x);
    engine::gGridStep.y = stepFor(engine::gGridUnits.y);
    UpdateGridSnap();
}

bool UpdateGridSnap() {
    if (!IsGridDisplayed()) {
        engine::gGridDragged = 0;
        engine::gGridSnap = 0;
    } else {
        // While the grid is displayed exactly one of the two flags is set, so a dragged grid never
        // snaps the cursor.
        const bool dragged = (GridOptions() & kGridDraggedBit) != 0;
        engine::gGridDragged = dragged ? 1 : 0;
        engine::gGridSnap = dragged ? 0 : 1;
    }
    return engine::gGridSnap != 0;
}

void SnapToGrid(Point& p) {
    p.x = SnapCoordinate(p.x, engine::gGridOrigin.x, engine::gGridStep.x);
    p.y = SnapCoordinate(p.y, engine::gGridOrigin.y, engine::gGridStep.y);
}

void SnapCursorToGrid() {
    if (engine::gGridSnap == 0) return;
    Point p = engine::gCursorPos;
    SnapToGrid(p);
    if (!IsPointOnScreen(p)) {
        const Point centre = p;
        const Point step = engine::gGridStep;
        bool found = false;
        // Takes the first node on screen in scan order, lower x first and then lower y. The middle
        // one is the node already rejected.
        for (int i = -1; i <= 1 && !found; ++i) {
            for (int j = -1; j <= 1 && !found; ++j) {
                const Point q{static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                  centre.x + std::int64_t{i} * step.x, INT32_MIN, INT32_MAX)),
                              static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                  centre.y + std::int64_t{j} * step.y, INT32_MIN, INT32_MAX))};
                if (IsPointOnScreen(q)) {
                    p = q;
                    found = true;
                }
            }
        }
        // With none of the nine nodes on screen the cursor stays put, without a beep.
        if (!found) return;
    }
    if (!MoveCursorChecked(p.x, p.y)) engine::BeepWarning();
}

void DrawGrid(bool moveOrigin) {
    if (engine::gGridTooDense != 0) return;
    // Comes after the density test but before the step tests, so the origin can move even if no
    // dot is drawn.
    if (moveOrigin) engine::gGridOrigin = engine::gCursorPos;
    const Point step = engine::gGridStep;
    if (step.x <= 0 || step.y <= 0) return;
    // Steps finer than a pixel would set every pixel many times over.
    if (WorldLengthToPixelsX(step.x) < 1 || WorldLengthToPixelsY(step.y) < 1) return;
    const engine::Segment& visible = engine::gVisibleWindow;
    const std::int32_t w = engine::gClientSize.x;
    const std::int32_t h = engine::gClientSize.y;
    // Starts at the left edge and the largest y, then walks right and toward smaller y. If
    // rounding lands inside the window, the node before it lies outside, so none is missed.
    Point start{visible.x1, visible.y2};
    SnapToGrid(start);
    std::int64_t x0 = start.x;
    std::int64_t y0 = start.y;
    auto pixelX = [](std::int64_t x) {
        return WorldToScreenX(
            static_cast<std::int32_t>(std::clamp<std::int64_t>(x, INT32_MIN, INT32_MAX)));
    };
    auto pixelY = [](std::int64_t y) {
        return WorldToScreenY(
            static_cast<std::int32_t>(std::clamp<std::int64_t>(y, INT32_MIN, INT32_MAX)));
    };
    while (pixelX(x0) < 0 && x0 <= visible.x2) x0 += step.x;
    while (pixelY(y0) < 0 && y0 >= visible.y1) y0 -= step.y;
    // The 64-bit counters can pass the 32-bit limits by a step without wrapping, which would keep
    // the loop from ending.
    for (std::int64_t x = x0; x <= visible.x2; x += step.x) {
        const std::int32_t px = pixelX(x);
        if (px > w) break;
        for (std::int64_t y = y0; y >= visible.y1; y -= step.y) {
            const std::int32_t py = pixelY(y);
            if (py > h) break;
            GridDot(px, py);
        }
    }
}

void RedrawGrid(bool moveOrigin) {
    if (IsGridDisplayed()) DrawGrid(moveOrigin);
}

void RefreshGrid() {
    // Must precede ComputeGridStep, which overwrites the step needed to hit the old dots again.
    RedrawGrid(false);
    ComputeGridStep();
    RedrawGrid(engine::gGridDragged != 0);
}

void ToggleGridOption(int which) {
    auto options = engine::gOptions.gGridOptions();
    switch (which) {
        case 0:
            options ^= kGridDisplayed;
            ComputeGridStep();
            // Not RedrawGrid, because dots must also be drawn over once more when the grid goes
            // off. With the display bit clear gGridDragged is 0, so the origin stays where those
            // dots are.
            DrawGrid(engine::gGridDragged != 0);
            break;
        case 1:
            // Drawn with the old step, before the new one replaces it.
            RedrawGrid(false);
            options ^= kGridVariable;
            ComputeGridStep();
            RedrawGrid(engine::gGridDragged != 0);
            break;
        case 2:
            options ^= kGridDraggedBit;
            UpdateGridSnap();
            if (engine::gGridDragged != 0) {
                // The first pass hits the dots at the old origin, the second moves the origin to
                // the cursor and draws there. A set gGridDragged already implies a displayed grid.
                DrawGrid(false);
                DrawGrid(true);
            }
            break;
        default:
            break;
    }
}

}  // namespace display
