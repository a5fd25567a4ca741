// The element rasteriser: the elements of one layer turned into pixels of the
// one-bit layer mask.
//
// For each element kind the layer painter walks the layer with one of the
// Begin...Block functions. It sets up the per-block state once (aperture,
// pen, colour, a stamp drawn in advance) and hands back the function then
// called per element, which finds its element in engine::gCurrentElement.
// Output is in client pixels, x to the right and y downwards over
// 0..gClientSize, written as spans through gSpanSink or as pixel runs into
// the layer mask directly.
//
// Pixel sizes: lengths scale per axis by the view scales; half sizes are the
// scaled length shifted right by one. A rectangle from x to x + w covers
// w + 1 columns.
#pragma once

#include <cstdint>
#include <vector>

#include "display/scan/vertex_ring.h"
#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"
#include "engine/job/element_enumerator.h"
#include "platform/core/surface.h"

namespace engine {
class Outline;
}

namespace display {

// ---- Module state (valid during one painting run) ------------------------------------

extern thread_local engine::Point gPenPixels;      // pixel size (w, h) of the current extent or pen
extern thread_local engine::Point gPenHalfPixels;  // (hw, hh): gPenPixels shifted right by one
extern thread_local engine::Point
    gPadPixel;  // client pixel of the pad; the stamp origin while a stamp is made
extern thread_local engine::Point
    gTraceDelta;  // world direction (x2 - x1, y2 - y1) of the trace being drawn
extern thread_local PolygonVertex
    gTraceBody[4];  // closed ring of four vertices: trace bodies, steep thin lines
// [0] pads and polygons, [1] traces and arcs; set by the layer painter.
extern thread_local platform::Colour gPaintColours[2];
extern thread_local std::uint8_t gColourPending;  // set: the next block must select its colour
extern thread_local std::uint8_t gOutlinePads;  // set: this layer's pads are drawn as outlines only
extern thread_local std::uint8_t gHoleActive;   // set: spans pass a round-hole cutter
// Where aperture primitives are drawn: 1 into the stamp under construction,
// -1 into a client-sized stamp (pads mixing polarities), 0 directly to gSpanSink.
extern thread_local std::int8_t gStampMode;
// The current complex aperture's primitive list (header and primitives), its
// points turned into pixel offsets from the pad centre.
extern thread_local std::vector<std::uint8_t> gPadPrimitives;
// The per-pad function chosen for the current pad block.
extern thread_local engine::ElementHandler gPadRasteriser;

// ---- Block starts (EnumerateElements) ------------------------------------------------------

engine::ElementHandler BeginPadBlock();
engine::ElementHandler BeginTraceBlock();
engine::ElementHandler BeginArcBlock();
engine::ElementHandler BeginPolygonBlock();

// Polls the user abort (an abort leaves through gPaintAbortJump); when
// gColourPending is set, clears it, sets the drawing colour to
// gPaintColours[index] and returns true.
bool BeginBlockColour(int index);

// ---- Per element -------------------------------------------------------------------------------

void PaintPad();
void PaintTraceRoundPen();
void PaintTraceRectPen();
void PaintThinTrace();
// gCurrentElement's arc with the current pen (also the rubber band of arcs).
void PaintArc();
void PaintPolygon();

// ---- Pens and sizes ----------------------------------------------------------------------------

// gPenPixels = the lengths in X and Y pixels; gPenHalfPixels their halves.
void SetPenPixels(std::int32_t width, std::int32_t height);
std::int32_t HalfPixelsX(std::int32_t length);
std::int32_t HalfPixelsY(std::int32_t length);
// SetPenPixels (width, width) and the round arc pen of that width.
void SetArcPen(std::int32_t width);
// Removes the arc pen.
void ResetPen();
// The round hole of the diameter (pixel halves per axis) set up behind the
// outer ellipse; gHoleActive = 1.
void BeginHole(std::int32_t diameter);
// When a hole is active: gSpanSink back to gBaseSpanSink, gHoleActive = 0.
void EndHole();

// ---- Drawing operations used by other parts of the display
// ------------------------------------------

// ThickArc of gCurrentElement (its ends and centre in pixels) at the view
// scales of the radius; gSpanSink restored; round caps when a pen is set.
void PaintArcWithPen();
// One-pixel outline of the outer ellipse centred on the pixel; one pixel
// when both radii are 0.
void OutlineEllipseAt(std::int32_t x, std::int32_t y);
// Fills the rectangle via FillRectSpans; if clipping leaves a single column it
// is set directly in the layer mask instead.
void FillRectPixels(std::int32_t x1, std::int32_t x2, std::int32_t y1, std::int32_t y2);
// gLinePixels as a one-pixel line: shallow lines as runs through gSpanSink,
// vertical and steep lines straight into the layer mask.
void DrawThinLine();
// gLinePixels = s, then DrawThinLine.
void DrawThinSegment(const engine::Segment& s);
// gLinePixels as a one-pixel line made of spans only (so that a stamp
// receives it): vertical lines as one-pixel spans, steep lines as a
// degenerate ring.
void DrawThinLineSpans();
// The parallelogram swept by a pen of offsets (offX, offY) along s (client
// pixels; gTraceDelta gives the world direction). False when it is not
// visible or was drawn as a thin line.
bool FillTraceBody(const engine::Segment& s, std::int32_t offX, std::int32_t offY);

// ---- Complex pads (pad_stamp.cpp)
// --------------------------------------------------------------------

// The per-pad function of a complex shape: its primitives copied and turned
// into pixel offsets, then a stamp when it fits in the drawing area.
engine::ElementHandler ChooseComplexPadRasteriser();
// Rasterises one primitive of gPadPrimitives at gPadPixel; an unknown type
// shows "Unknown custom aperture primitive" and leaves through gPaintAbortJump.
bool RasterisePrimitive(std::uint8_t* primitive);
void StampPad();
void PaintComplexPadDirect();
// The pad as one pixel (when in the drawing area) and as the filled
// rectangle of its pixel size.
void PaintPixelPad();
void PaintRectanglePad();
// Frees gPadPrimitives.
void FreePadPrimitives();
// Undoes what an interrupted stamp preparation left: the drawing area, both
// span sinks and gStampMode (nothing when no stamp is being prepared).
void AbandonStampPreparation();

// ---- Polygons (polygon_rasteriser.cpp)
// ---------------------------------------------------------------

// Every straight chord of the outline (pixels) that lies on one row 0..H,
// through FillSpanClipped.
void DrawHorizontalEdges(const engine::Outline& outline);
// The outline's edges one pixel wide: straight edges as thin lines, arc edges
// as pen-less arcs.
void OutlinePolygonRing(const engine::Outline& outline);

// ---- The view box (columns 0..W, rows 0..H)
// ---------------------------------------------------------

// The box lies wholly outside the view box.
bool BoxMissesView(const engine::Segment& box);
// The box lies wholly inside the view box.
bool BoxInsideView(const engine::Segment& box);

// Every state of the rasteriser back to its start value.
void ResetElementRasteriserState();

}  // namespace display
