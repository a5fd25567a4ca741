/*
 * Finds the normal of a line as a segment centred on the origin. Axis-parallel lines are answered
 * directly; others swap their differences and scale them.
 */
#include "engine/geometry/cross_segment.h"

#include <cstdlib>

namespace engine {

void PerpendicularSegment(Segment* out, const Segment& line, int32_t half) {
    Segment s = line;
    CanonicalizeSegment(s);
    Point v;
    if (s.x1 == s.x2) {
        v = {-half, 0};
    } else if (s.y1 == s.y2) {
        v = {0, half};
    } else {
        const int64_t dx = static_cast<int64_t>(s.x2) - s.x1;
        const int64_t dy = static_cast<int64_t>(s.y2) - s.y1;
        // The differences of in-range coordinates fit; clamp the rest so that
        // the length stays meaningful.
        v = {ClampToInt32(std::llabs(dy)), ClampToInt32(std::llabs(dx))};
        ScaleToLength(v, half);
        // For (0, 0)-(30, 40) and half 10, (40, 30) scales to (8, 6) and becomes (-8, 6).
        if (s.y1 < s.y2) v.x = -v.x;
    }
    out->SetStart(v);
    out->SetEnd({NegateInt32(v.x), NegateInt32(v.y)});
}

int32_t CrossSegmentOfLine(Segment* out, int32_t width, const Segment& line) {
    // Odd widths lose one unit: 7 gives half 3.
    const int32_t half = width / 2;
    PerpendicularSegment(out, line, half);
    return half;
}

}  // namespace engine
