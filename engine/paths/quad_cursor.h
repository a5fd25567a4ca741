// Cell bookkeeping common to the trace-end and outline-box quadtrees: depth,
// root box, and the cell where a descent or search currently is.
//
// Children of a cell centred on (cx, cy) are numbered clockwise from the
// north-east: 0 NE, 1 SE, 2 SW, 3 NW, each closed on the centre lines, so that
// adjacent children share an edge. A point lying on a centre line is sent
// east (dx = 0) or north (dy = 0); thus each point maps to one child, and all
// descents by a point agree on it.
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
