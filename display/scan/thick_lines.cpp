/*
 * Reduces a clipped pixel line to one horizontal run per row, and a line with a width to the four
 * corners of its rectangle. The two jobs share no data. The run path reads gLinePixels only once
 * the clip has succeeded, and hands vertical and steep lines back through its result without
 * having emitted a span.
 */
#include "display/scan/thick_lines.h"

#include <algorithm>
#include <cstdlib>

#include "display/span_sink.h"
#include "display/span_writers.h"
#include "display/viewport.h"
#include "engine/core/numeric.h"

namespace display {

using engine::Point;

int RunSliceLine() {
    if (!ClipSegmentToScreen()) return kLineDrawn;
    engine::Segment s = gLinePixels;
    std::int64_t dx = std::int64_t(s.x2) - s.x1;
    std::int64_t dy = std::int64_t(s.y2) - s.y1;
    if (dy == 0) {
        EmitSpan(s.y1, std::min(s.x1, s.x2), std::max(s.x1, s.x2));
        return kLineDrawn;
    }
    const bool sameSign = (dx < 0) == (dy < 0);
    dy = std::llabs(dy);
    if (dx == 0) return kLineVertical;
    dx = std::llabs(dx);
    if (dx < dy) return kLineSteep;

    // From the end with the smaller x; rows move down when dx and dy agree.
    std::int64_t x = s.x1 < s.x2 ? s.x1 : s.x2;
    std::int64_t y = s.x1 < s.x2 ? s.y1 : s.y2;
    const std::int64_t rowStep = sameSign ? 1 : -1;
    const std::int64_t whole = dx / dy;
    const std::int64_t rem = dx % dy;
    const std::int64_t adjUp = 2 * rem;
    const std::int64_t adjDown = 2 * dy;
    // The error counts in units of 1 / (2 x dy) pixel, and above 0 it adds a pixel to the run. For
    // dx = 10, dy = 3: whole = 3, rem = 1, the error starts at 1 - 6 + 3 = -2, and the runs are 2,
    // 3, 4 and 2, together dx + 1 = 11 pixels.
    std::int64_t error = rem - 2 * dy;
    const std::int64_t half = whole / 2;
    // An even whole without remainder takes one pixel off the first run: dx = 4, dy = 2 gives 1, 2
    // and 2.
    std::int64_t firstRun = half + 1;
    if (whole & 1)
        error += dy;
    else if (rem == 0)
        --firstRun;

    auto run = [&](std::int64_t length) {
        if (length > 0)
            EmitSpan(static_cast<std::int32_t>(y), static_cast<std::int32_t>(x),
                     static_cast<std::int32_t>(x + length - 1));
        x += length;
        y += rowStep;
    };
    run(firstRun);
    for (std::int64_t i = 1; i < dy; ++i) {
        error += adjUp;
        std::int64_t length = whole;
        if (error > 0) {
            error -= adjDown;
            ++length;
        }
        run(length);
    }
    run(half + 1);
    return kLineDrawn;
}

bool ThickSegmentCorners(Point out[4], const engine::Segment& s, std::int32_t width) {
    Point d = s.Delta();
    d.Abs();
    std::int32_t px, py;
    if (d.x != d.y) {
        engine::ScaleToLength(d, width);
        px = d.y;
        py = d.x;
    } else {
        px = py = engine::RoundToInt32(width * 0.7071067811865475);
    }
    Point h = engine::HalfExtent(static_cast<std::uint32_t>(std::abs(px)),
                                 static_cast<std::uint32_t>(std::abs(py)));
    // The signs keep h across the line: with x and y both growing, h points to (-|dy|, +|dx|).
    if (s.x2 < s.x1) h.y = -h.y;
    if (s.y1 < s.y2) h.x = -h.x;
    if (h.x == 0 && h.y == 0) return false;
    out[0] = s.Start() + h;
    out[1] = s.End() + h;
    out[2] = s.End() - h;
    out[3] = s.Start() - h;
    return true;
}

}  // namespace display
