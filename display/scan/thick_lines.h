// Thin lines as horizontal runs, and the corners of flat-ended thick lines.
#pragma once

#include <cstdint>

#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"

namespace display {

// ---- Run-slice lines -------------------------------------------------------------

// What RunSliceLine left for the caller.
enum RunSliceResult : int {
    kLineDrawn = 0,     // drawn (or nothing visible)
    kLineVertical = 1,  // dx = 0: the caller draws the column of gLinePixels
    kLineSteep = 2,     // |dx| < |dy|: the caller draws the steep line of gLinePixels
};

// Clips gLinePixels (client pixels) to the drawing area; a horizontal or
// shallow line is then drawn as one horizontal run per row through gSpanSink,
// the runs' lengths spread by an integer error term (the first and last runs
// share the remainder). All arithmetic is 32-bit or wider.
int RunSliceLine();

// ---- Flat-ended thick lines ------------------------------------------------------

// The four corners of a flat-ended line and their box.
struct ThickCorners {
    engine::Point corner[4];
    engine::Segment box;
};

// The rectangle of a line of the given width around s (world units): the
// offset across the line is (|dy|, |dx|) scaled to the width (a 45-degree line
// uses rint(width x 0.7071067811865475) for both), halved with rounding up
// and signed by the direction; corners (x1, y1) + h, (x2, y2) + h,
// (x2, y2) - h, (x1, y1) - h. After a conversion to pixels that negates y they
// run clockwise on the screen. False (out untouched) when the half offset is 0
// in both axes: the caller draws a thin line.
bool ThickSegmentCorners(engine::Point out[4], const engine::Segment& s, std::int32_t width);

// fn(Point&) on each corner, last first, and the box rebuilt.
template <typename Fn>
void TransformCorners(ThickCorners& c, Fn&& fn) {
    for (int i = 3; i >= 0; --i) fn(c.corner[i]);
    c.box.SetEmpty();
    for (const engine::Point& p : c.corner) c.box.Include(p);
}

}  // namespace display
