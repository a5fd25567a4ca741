/*
 * Turns rectangles and point rings into edges for a callback, and cuts segments at a rectangle's
 * border. The rectangle walkers share RectToPath, which reduces flat rectangles to a line or a
 * point so that no edge is walked twice. Clipping stands apart and moves one outside end at a time
 * until the outcodes settle the result.
 */
#include "engine/geometry/clip.h"

#include "engine/core/numeric.h"

namespace engine {

int RectToPath(Point out[4], const Segment& rect) {
    out[0] = {rect.x1, rect.y1};
    if (rect.x1 == rect.x2 && rect.y1 == rect.y2) return 1;
    if (rect.x1 == rect.x2 || rect.y1 == rect.y2) {
        out[1] = {rect.x2, rect.y2};
        return 2;
    }
    out[1] = {rect.x2, rect.y1};
    out[2] = {rect.x2, rect.y2};
    out[3] = {rect.x1, rect.y2};
    return 4;
}

int ForEachRectEdge(const RectEdgeCallback& fn, const Segment& rect) {
    Point path[5];
    const int n = RectToPath(path, rect);
    if (n == 1) return 0;
    if (n == 2) return fn(&path[0]);
    path[4] = path[0];
    int result = 0;
    for (int i = 0; i < 4; ++i) result = fn(&path[i]);
    return result;
}

int ForEachCenteredRectEdge(const RectEdgeCallback& fn, std::uint32_t width, std::uint32_t height) {
    // A width of 5 has the half extent 3, so x runs from -2 to 3 and the full width is kept for
    // odd sizes.
    const Point half = HalfExtent(width, height);
    const Segment rect{ClampToInt32(static_cast<std::int64_t>(half.x) - width),
                       ClampToInt32(static_cast<std::int64_t>(half.y) - height), half.x, half.y};
    return ForEachRectEdge(fn, rect);
}

void ForEachPolygonEdge(const Point* points, int count, const PolygonEdgeCallback& fn,
                        std::int32_t dx, std::int32_t dy) {
    if (count < 2) return;
    const Point d{dx, dy};
    // Starting at the first point and counting down from the last yields the closing edge first.
    // Two points give the same line twice, once each way.
    Point from = points[0] + d;
    for (int i = count - 1; i >= 0; --i) {
        const Point to = points[i] + d;
        if (!(from == to)) fn(Segment{from.x, from.y, to.x, to.y});
        from = to;
    }
}

namespace {

// a x b / c rounded to nearest, halves away from zero, for either sign of c.
std::int32_t ScaleNearest(std::int32_t a, std::int64_t b, std::int32_t c) {
    if (c == 0) return 0;
    std::int64_t p = static_cast<std::int64_t>(a) * b;
    std::int64_t d = c;
    if (d < 0) {
        p = -p;
        d = -d;
    }
    // Half the divisor is added away from zero before the truncating division: -5 / 2 becomes (-5
    // - 1) / 2 = -3.
    const std::int64_t h = d >> 1;
    return ClampToInt32(p >= 0 ? (p + h) / d : (p - h) / d);
}

}  // namespace

bool ClipSegmentToRect(Segment& out, const Segment& in, const Segment& rect) {
    unsigned codeStart = Outcode(in.Start(), rect);
    unsigned codeEnd = Outcode(in.End(), rect);
    if ((codeStart | codeEnd) == 0) return false;
    // From here out is overwritten, even when the result turns out to be false.
    out = in;
    // Each round puts one end on an edge; a handful of rounds always suffices.
    for (int round = 0; round < 8; ++round) {
        // A shared bit puts both ends beyond the same edge. Past this test the ends differ on the
        // edge being cut, so the divisor dx or dy below isn't zero.
        if ((codeStart & codeEnd) != 0) return false;
        if ((codeStart | codeEnd) == 0) return true;
        const bool moveStart = codeStart != 0;
        const unsigned code = moveStart ? codeStart : codeEnd;
        const std::int32_t dx = ClampToInt32(static_cast<std::int64_t>(out.x2) - out.x1);
        const std::int32_t dy = ClampToInt32(static_cast<std::int64_t>(out.y2) - out.y1);
        const std::int64_t x1 = out.x1, y1 = out.y1;
        Point p;
        // An end moved to an x edge may still lie beyond a y edge, which a later round handles.
        // Clipping (-10, 0)-(10, 20) to x 0..10, y 0..15 first moves the start to (0, 10), then
        // the end to (5, 15).
        if (code & kOutLeft) {
            p = {rect.x1, ClampToInt32(y1 - ScaleNearest(dy, x1 - rect.x1, dx))};
        } else if (code & kOutRight) {
            p = {rect.x2, ClampToInt32(y1 + ScaleNearest(dy, rect.x2 - x1, dx))};
        } else if (code & kOutBelow) {
            p = {ClampToInt32(x1 + ScaleNearest(dx, rect.y1 - y1, dy)), rect.y1};
        } else {
            p = {ClampToInt32(x1 + ScaleNearest(dx, rect.y2 - y1, dy)), rect.y2};
        }
        if (moveStart) {
            out.SetStart(p);
            codeStart = Outcode(p, rect);
        } else {
            out.SetEnd(p);
            codeEnd = Outcode(p, rect);
        }
    }
    return (codeStart | codeEnd) == 0;
}

}  // namespace engine
