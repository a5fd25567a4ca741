// The span-sink chain. Every rasteriser of the display emits horizontal runs of
// pixels (row y, columns x1 .. x2 inclusive, client pixels: x right, y down)
// through gSpanSink. The sink is either the final writer (gBaseSpanSink: the
// layer-mask writer, a stamp's set or clear writer, or the direct line writer
// of the overlays) or a stage that cuts a round hole, keeps only an outline or
// filters by arc quadrant before handing the pieces on. Whoever selects a final
// writer sets both pointers (SetSpanSinks); RestoreSpanSink drops any stage.
//
// Sinks are plain function pointers: one indirect call per span, never per
// pixel.
#pragma once

#include <cstdint>

namespace display {

using SpanSink = void (*)(std::int32_t y, std::int32_t x1, std::int32_t x2);

extern SpanSink gSpanSink;      // the sink every rasteriser calls
extern SpanSink gBaseSpanSink;  // the final writer

// A sink that drops every span: the initial value of both pointers, so that a
// rasteriser run before any writer is chosen writes nothing.
void DiscardSpan(std::int32_t y, std::int32_t x1, std::int32_t x2);

// gSpanSink = gBaseSpanSink = writer.
void SetSpanSinks(SpanSink writer);
// gSpanSink = gBaseSpanSink.
inline void RestoreSpanSink() { gSpanSink = gBaseSpanSink; }

// ---- Clipped span helpers (the drawing area is columns 0..W, rows 0..H,
// (W, H) = engine::gClientSize) --------------------------------------------------

// x1 and x2 clipped to 0..W; the span goes to gSpanSink when x1 <= x2 after
// clipping. The row is the caller's to check.
void FillSpanClipped(std::int32_t y, std::int32_t x1, std::int32_t x2);

// The rectangle x1..x2 by y1..y2 (inclusive): nothing when it lies wholly
// outside the drawing area, else clipped to it and every row emitted to sink.
void FillRectSpans(std::int32_t x1, std::int32_t x2, std::int32_t y1, std::int32_t y2, SpanSink sink);

// The one pixel (x, y) as a span through gBaseSpanSink, when it lies in the
// drawing area.
void PlotPixelClipped(std::int32_t x, std::int32_t y);

// Both pointers back to DiscardSpan.
void ResetSpanSinkState();

}  // namespace display
