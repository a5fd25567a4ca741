// Arcs drawn with a round pen: the ring between two concentric ellipses,
// rasterised once and cut quadrant by quadrant to the arc's sweep by a hole
// filter, so each span costs a few comparisons instead of angle tests. Without
// a pen the arc is the ring outline, one pixel wide.
//
// Quadrants are numbered as in ArcRecord: 0 upper right, 1 lower right,
// 2 lower left, 3 upper left (as seen on the screen). Each quadrant keeps two
// halves of three points (face point, arc end point, other face point) as
// magnitudes (|x|, |y|) relative to the arc centre: half 0 bounds the part of
// the quadrant nearer the vertical axis (the smallest |x| kept), half 1 the
// part nearer the horizontal axis (the largest |x| kept).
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

// The pen: its world width and its half sizes in pixels; a pen exists when hw
// or hh is not 0.
void SetPen(std::int32_t width, std::int32_t hw, std::int32_t hh);
bool HasPen();

// Draws engine::gCurrentElement's arc: its segment (the end points) and its
// arc centre are client pixels, its ArcRecord keeps the world start and end
// vectors, the radius and the quadrant mask. rx and ry are the radius in X
// and Y pixels. True when the caller should add round caps (a pen is set, or a
// one-quadrant arc was drawn as a band); gSpanSink is left for the caller to
// restore from gBaseSpanSink.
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
