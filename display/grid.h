// The screen grid: its step at the current zoom, snapping, and the dots.
#pragma once

#include <cstdint>

#include "engine/geometry/point.h"

namespace display {

// Bits of the options' grid byte (gGridOptions).
enum GridOptionBits : std::uint8_t {
    kGridDisplayed = 0x01,   // Display Grid
    kGridVariable = 0x02,    // Variable (clear: Fixed)
    kGridDraggedBit = 0x04,  // Dragged (clear: Anchored)
    kFullScreenCursor = 0x10,
    kSwapCursorSteps = 0x20,   // swaps the normal and the fine cursor step
    kArrowsMoveCursor = 0x40,  // arrow keys move the cursor (clear: they move the view)
    kPanAtViewMargins = 0x80,
};

bool IsGridDisplayed();

// gGridStep from gGridUnits for the zoom: a fixed grid keeps the units and
// is marked too dense when dots would lie closer than 0.1 inch at true
// size; a variable grid multiplies the units by 10 until dots lie at least
// 0.275 inch apart, then halves once when that still keeps them apart. Units
// below 1 count as 1; arithmetic in 64 bits. Then UpdateGridSnap.
void ComputeGridStep();
// Grid not displayed: neither dragged nor snapping; else dragged = bit 2,
// snapping = not bit 2. Returns gGridSnap.
bool UpdateGridSnap();
// Each coordinate to the nearest node: origin + the difference rounded to a
// multiple of the step (halves away from zero).
void SnapToGrid(engine::Point& p);
// With snapping: the cursor to the nearest node on screen (of the node and
// the eight around it); a warning beep when it cannot move there.
void SnapCursorToGrid();
// The grid dots over the visible window (moveOrigin: the grid's origin moves
// to the cursor first). Nothing for a grid too dense to draw.
void DrawGrid(bool moveOrigin);
// DrawGrid when the grid is displayed.
void RedrawGrid(bool moveOrigin);
// RedrawGrid (false), ComputeGridStep, RedrawGrid (gGridDragged).
void RefreshGrid();
// 0 Display Grid, 1 Fixed/Variable, 2 Anchored/Dragged: flips the option and
// recomputes and redraws as needed.
void ToggleGridOption(int which);

}  // namespace display
