// The cell machinery shared by the trace-end and outline-box quadtrees: the
// tree's depth and root box, and the cell a descent or search has reached.
//
// Quadrants of a cell with centre (cx, cy): 0 NE (x >= cx, y >= cy), 1 SE
// (x >= cx, y <= cy), 2 SW (x <= cx, y <= cy), 3 NW (x <= cx, y >= cy).
// Neighbouring child cells share their common edge. A point on a centre line
// belongs to the east half when dx = 0 and to the north half when dy = 0, so
// every point has exactly one child quadrant and every operation that descends
// by a point chooses the same child for it.
#pragma once

#include <cstdint>

#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"

namespace engine {

// The deepest level a tree may have. A bottom cell should hold about one
// element end, so the depth follows log4 of the item count; 12 levels (16.7
// million bottom cells) keep that true for some eight million elements.
inline constexpr int32_t kQuadTreeMaxDepth = 12;

// Quadrant masks of QuadCursor::QuadrantMask: one bit per quadrant, 31 for a
// point on a centre line.
inline constexpr uint8_t kQuadMaskOnCentreLine = 31;

// Quadrant of a one-bit mask (1 -> 0, 2 -> 1, 4 -> 2, 8 -> 3); -1 elsewhere.
extern const int8_t QuadrantIndexTable[9];

// round(log4(2 n)) with halves to even, computed exactly in integers (0 for n = 0).
int32_t QuadDepthForCount(uint32_t itemCount);

struct QuadCursor {
    int32_t depth = 0;  // levels below the root; point items are stored at that level
    Segment rootBox;    // x1, y1 the low corner; x2, y2 the high corner
    Segment cell;       // the cell a descent or search has reached
    Point centre;       // Segment::Midpoint of the cell

    // depth = kQuadTreeMaxDepth and root box = rootBox; with itemCount > 0,
    // depth = min(kQuadTreeMaxDepth, QuadDepthForCount(itemCount)). The cell
    // is not set.
    void Init(const Segment& root, uint32_t itemCount);
    // cell = box, centre = its midpoint.
    void SetCell(const Segment& box);
    // The cell is a single point (its corners are equal).
    bool CellIsPoint() const { return cell.x1 == cell.x2 && cell.y1 == cell.y2; }

    // 1 NE, 2 SE, 4 SW, 8 NW for a point off both centre lines;
    // kQuadMaskOnCentreLine when dx or dy is 0.
    uint8_t QuadrantMask(int32_t x, int32_t y) const;
    // The child quadrant of p, 0..3 for every point (see the file comment).
    int32_t ChildQuadrant(const Point& p) const;
    // Shrinks the cell to the child quadrant's cell and moves the centre.
    void Descend(int quadrant);
    // ChildQuadrant of p, then Descend into it; returns the quadrant.
    int32_t DescendToward(const Point& p);
};

}  // namespace engine
