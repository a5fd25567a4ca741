/*
 * Builds the hull by sorting the vertices by angle around the lowest one and dropping those that
 * later points show to be inside. The node's own array is reordered on the way, so its vertex
 * order is lost even when the result is false. Normalize runs once on the sorted points and once
 * on the finished hull.
 */
#include "engine/geometry/convex_hull.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/core/numeric.h"
#include "engine/geometry/line.h"

namespace engine {

namespace {

// A code that grows with the direction's angle from +x around the pivot
// (compared unsigned): 0 along the pivot's row, 0x80000000 straight up.
uint32_t HullAngleCode(const Point& p, const Point& pivot) {
    // The pivot is the leftmost of the lowest points, so others in its row can only lie to the
    // right.
    if (p.y == pivot.y) return 0;
    if (p.x == pivot.x) return 0x80000000u;
    const uint32_t dy = static_cast<uint32_t>(int64_t{p.y} - pivot.y);
    const uint32_t dx = static_cast<uint32_t>(std::llabs(int64_t{p.x} - pivot.x));
    // dy / (dx + dy) grows with the angle without trigonometry: 45 degrees gives 0x40000000, and
    // its mirror image on the left 0xC0000000.
    const uint32_t v = (FractionToFixed32(dy, dx + dy) >> 1) & 0x7FFFFFFFu;
    return p.x > pivot.x ? v : static_cast<uint32_t>(0x100000000ull - v);
}

}  // namespace

bool ConvexHull(PolygonNode& node) {
    const uint32_t n = node.vertexCount;
    if (n < 3 || node.vertices == nullptr) return false;
    Point* v = node.vertices;
    uint32_t lowest = 0;
    for (uint32_t i = 1; i < n; ++i) {
        if (v[i].y < v[lowest].y || (v[i].y == v[lowest].y && v[i].x < v[lowest].x)) lowest = i;
    }
    std::swap(v[0], v[lowest]);
    const Point pivot = v[0];
    std::sort(v + 1, v + n, [&](const Point& a, const Point& b) {
        const uint32_t ca = HullAngleCode(a, pivot);
        const uint32_t cb = HullAngleCode(b, pivot);
        if (ca != cb) return ca < cb;
        const int64_t da = ManhattanDistance(a, pivot);
        const int64_t db = ManhattanDistance(b, pivot);
        if (da != db) return da < db;
        return ComparePoints(a, b) < 0;
    });
    if (!node.Normalize(2)) return false;

    const uint32_t count = node.vertexCount;
    std::vector<Point> hull(v, v + 3);
    for (uint32_t i = 3; i < count; ++i) {
        // Pops the last point while the line through the last two separates the new point from the
        // pivot. With pivot (0, 0), (5, 1) after (10, 0) goes when (10, 10) arrives.
        while (hull.size() > 2 && SegmentsCross(pivot, v[i], hull[hull.size() - 2], hull.back()))
            hull.pop_back();
        hull.push_back(v[i]);
    }
    std::copy(hull.begin(), hull.end(), v);
    node.vertexCount = static_cast<uint32_t>(hull.size());
    if (!node.Normalize(0) || node.box.x1 == node.box.x2 || node.box.y1 == node.box.y2) {
        node.vertexCount = 0;
        return false;
    }
    return node.vertexCount >= 3;
}

}  // namespace engine
