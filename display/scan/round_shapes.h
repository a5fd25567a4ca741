// Ellipse scan conversion, shared by round pads, round pens and their caps,
// circle and ring primitives and arc rings. Spans go through gSpanSink; a
// concentric hole can be cut out, or only a one-pixel rim drawn. Pixel radii,
// separate for X and Y.
//
// Order of calls: SetEllipse, then optionally SetHoleEllipse (or
// BeginEllipseOutline), then per shape BeginHoleRows and RasteriseEllipse;
// afterwards the caller restores gSpanSink from gBaseSpanSink.
//
// Hole stages sit between the ellipse and the final writer: they receive the
// outer ellipse's span of a row and pass it, with the hole's half-width h for
// that row, to gHoleSpanFilter, which by default cuts the pixels strictly
// between cx - h and cx + h (cx the hole centre) and writes the rest to
// gBaseSpanSink. A hole walk serves rows in order of decreasing distance from
// the hole centre; a shape drawn in two runs calls BeginHoleRows between them.
#pragma once

#include <cstdint>

#include "display/span_sink.h"
#include "engine/geometry/point.h"

namespace display {

// A span (y, x1, x2) with the hole half-width h of its row (h < 1: no hole).
using HoleSpanFilter = void (*)(std::int32_t y, std::int32_t x1, std::int32_t x2, std::int32_t h);

// CutSpanAroundHole by default; ThickArcOf puts ArcQuadrantFilter in its place
// while it draws an arc.
extern thread_local HoleSpanFilter gHoleSpanFilter;

// Parts of RasteriseEllipse. The centre row is drawn for every part (cut to
// the half for the right and left halves).
enum EllipsePart : int {
    kWholeEllipse = 0,
    kRightHalf = 1,  // x >= cx
    kLowerHalf = 2,  // rows below the centre
    kLeftHalf = 4,   // x <= cx
    kUpperHalf = 8,  // rows above the centre
};

// The outer ellipse (negative radii are taken as 0).
void SetEllipse(std::int32_t rx, std::int32_t ry);
// The hole ellipse (negative radii taken as 0) and the stage gSpanSink points
// at: no hole (both radii 0), the hole walk (hole smaller than the outer
// ellipse in both axes), else the ring outline (a hole as large as the shape
// leaves its one-pixel outline).
void SetHoleEllipse(std::int32_t rx, std::int32_t ry);
// Places the hole at (cx, cy) and rewinds its row walk. Returns false only if
// the hole swallows the whole drawing area, leaving nothing to draw.
bool BeginHoleRows(std::int32_t cx, std::int32_t cy);
// Routes gSpanSink to RingOutlineStage centred on (cx, cy), so the following
// RasteriseEllipse yields just the one-pixel rim.
void BeginEllipseOutline(std::int32_t cx, std::int32_t cy);
// The outer ellipse centred on pixel (cx, cy), part one of EllipsePart, through
// gSpanSink; clipped to the drawing area.
void RasteriseEllipse(std::int32_t cx, std::int32_t cy, int part);

// The default HoleSpanFilter.
void CutSpanAroundHole(std::int32_t y, std::int32_t x1, std::int32_t x2, std::int32_t h);

// The hole stages (SpanSinks).
void NoHoleStage(std::int32_t y, std::int32_t x1, std::int32_t x2);
void HoleWalkStage(std::int32_t y, std::int32_t x1, std::int32_t x2);
void WideHoleWalkStage(std::int32_t y, std::int32_t x1, std::int32_t x2);
void RingOutlineStage(std::int32_t y, std::int32_t x1, std::int32_t x2);

// The centre set by the last BeginHoleRows or BeginEllipseOutline.
engine::Point HoleCentre();
// The outer radii of the last SetEllipse.
engine::Point EllipseRadii();

// Slots, walks, centre and filter back to their initial state.
void ResetRoundShapeState();

}  // namespace display
