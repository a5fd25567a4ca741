/*
 * Turns an item count into a tree depth and tracks one cell on its way down a quadtree. Init sets
 * the depth and root box, SetCell places the cell, and Descend narrows it to one child. The centre
 * is derived from the cell and has to follow it, because the quadrant choice compares points with
 * the centre alone.
 */
#include "engine/paths/quad_cursor.h"

#include <algorithm>

#include "engine/geometry/arc.h"

namespace engine {

const int8_t QuadrantIndexTable[9] = {-1, 0, 1, -1, 2, -1, -1, -1, 3};

int32_t QuadDepthForCount(uint32_t itemCount) {
    if (itemCount == 0) return 0;
    // log4(2n) lies in [k, k + 1) when 4^k <= 2n < 4^(k+1); its fraction is
    // below one half when n < 4^k, above when n > 4^k, exactly one half at n = 4^k.
    const uint64_t twice = uint64_t{itemCount} * 2;
    int32_t k = 0;
    uint64_t power = 1;  // 4^k
    while (power * 4 <= twice) {
        power *= 4;
        ++k;
    }
    // With n = 3, k is 1 and 3 < 4 gives depth 1; n = 5 gives 2; n = 4 is the tie at 1.5, where
    // the odd k goes up to the even 2.
    if (itemCount < power) return k;
    if (itemCount > power) return k + 1;
    return (k % 2 == 0) ? k : k + 1;
}

void QuadCursor::Init(const Segment& root, uint32_t itemCount) {
    depth = kQuadTreeMaxDepth;
    rootBox = root;
    if (itemCount > 0) depth = std::min(kQuadTreeMaxDepth, QuadDepthForCount(itemCount));
}

void QuadCursor::SetCell(const Segment& box) {
    cell = box;
    centre = box.Midpoint();
}

uint8_t QuadCursor::QuadrantMask(int32_t x, int32_t y) const {
    const int64_t dx = int64_t{x} - centre.x;
    const int64_t dy = int64_t{y} - centre.y;
    if (dx == 0 || dy == 0) return kQuadMaskOnCentreLine;
    return static_cast<uint8_t>(1u << StartQuadrant(Point{dx > 0 ? 1 : -1, dy > 0 ? 1 : -1}));
}

int32_t QuadCursor::ChildQuadrant(const Point& p) const {
    const uint8_t mask = QuadrantMask(p.x, p.y);
    // A mask of 31 lies past the nine table entries, so the size test has to come before the
    // lookup.
    if (mask < sizeof QuadrantIndexTable && QuadrantIndexTable[mask] >= 0)
        return QuadrantIndexTable[mask];
    // On a centre line: east when dx >= 0, north when dy >= 0.
    const bool east = p.x >= centre.x;
    const bool north = p.y >= centre.y;
    if (east) return north ? 0 : 1;
    return north ? 3 : 2;
}

// Both children beside a centre line keep it as an edge: from the cell (0,0)-(8,8), quadrant 1
// leaves (4,0)-(8,4).
void QuadCursor::Descend(int quadrant) {
    switch (quadrant & 3) {
        case 0:
            cell.x1 = centre.x;
            cell.y1 = centre.y;
            break;
        case 1:
            cell.x1 = centre.x;
            cell.y2 = centre.y;
            break;
        case 2:
            cell.x2 = centre.x;
            cell.y2 = centre.y;
            break;
        default:
            cell.y1 = centre.y;
            cell.x2 = centre.x;
            break;
    }
    centre = cell.Midpoint();
}

int32_t QuadCursor::DescendToward(const Point& p) {
    const int32_t q = ChildQuadrant(p);
    Descend(q);
    return q;
}

}  // namespace engine
