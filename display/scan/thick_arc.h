// Round-pen arcs: the full ring between two concentric ellipses is scanned
// once, and a hole filter trims each quadrant to the arc's sweep. That costs
// a few comparisons per span rather than an angle test. Penless arcs are the
// one-pixel rim of the ring.
//
// Quadrant numbers follow ArcRecord, clockwise on screen from the upper right
// (0) to the upper left (3). A quadrant's two ArcHalf records hold three
// points each as (|x|, |y|) from the centre: half 0 limits the kept part on
// the side of the vertical axis (least |x|), half 1 on the side of the
// horizontal axis (greatest |x|).
#pragma once

#include <cstdint>

#include "engine/geometry/arc.h"
#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"

namespace display {

// What ArcQuadrantFilter keeps of a quadrant.
enum ArcQuadrantMode : int {
    kQuadrantNothing = 0,
    kQuadrantBetweenHalves = 1,  // the part between its two halves
    kQuadrantTwoParts = 2,       // start and end here, the arc going the long way round
    kQuadrantWhole = 3,
};

struct ArcHalf {
    engine::Point first;  // face point
    engine::Point end;    // the arc's end point
    engine::Point last;   // the other face point
};

struct ArcQuadrant {
    ArcHalf half[2];
};

// Sets the pen from its world width and pixel half sizes; HasPen is true
// unless both half sizes are 0.
void SetPen(std::int32_t width, std::int32_t hw, std::int32_t hh);
bool HasPen();

// Draws the arc of engine::gCurrentElement, whose end points and centre are
// already client pixels (its ArcRecord still in world units); rx, ry are the
// pixel radii. Returns whether round caps are still due (with a pen, or when a
// single-quadrant arc became a band). The caller resets gSpanSink afterwards.
bool ThickArc(std::int32_t rx, std::int32_t ry);

// The same for an arc given directly (the centre and ends in pixels).
bool ThickArcOf(const engine::ArcRecord& arc, const engine::Point& centre,
                const engine::Segment& ends, std::int32_t rx, std::int32_t ry);

// The outer ellipse (SetEllipse) centred on the current arc's centre pixel.
void FillEllipseAtArcCentre();

// The rectangle columns cx + a .. cx + b, rows cy + c - extra .. cy + d +
// extra (flip: below the centre) or cy - d - extra .. cy - c + extra, relative
// to the current arc centre, through FillRectSpans and gBaseSpanSink.
void FillArcBand(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t extra,
                 bool flip);

// The HoleSpanFilter of ThickArc: cuts the ring's span on row y (hole
// half-width h) to the quadrants' modes and records, writing to gBaseSpanSink.
void ArcQuadrantFilter(std::int32_t y, std::int32_t x1, std::int32_t x2, std::int32_t h);

// The quadrant records and modes built by the last ThickArc (for tests).
const ArcQuadrant& ArcQuadrantRecord(int q);
int ArcQuadrantModeOf(int q);

void ResetThickArcState();

}  // namespace display
