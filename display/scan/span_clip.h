// Span helpers that clip to the drawing area (columns 0..W, rows 0..H,
// (W, H) = engine::gClientSize) before handing spans to a sink.
#pragma once

#include <cstdint>

#include "display/span_sink.h"

namespace display {

// A sink that drops every span.
void DiscardSpan(std::int32_t y, std::int32_t x1, std::int32_t x2);

// gSpanSink = gBaseSpanSink = writer (whoever selects a final writer sets both).
void SetSpanSinks(SpanSink writer);
// gSpanSink = gBaseSpanSink: drops any hole or outline stage.
inline void RestoreSpanSink() { gSpanSink = gBaseSpanSink; }

// x1 and x2 clipped to 0..W; the span goes to gSpanSink when x1 <= x2 after
// clipping. The row is the caller's to check.
void FillSpanClipped(std::int32_t y, std::int32_t x1, std::int32_t x2);

// The rectangle x1..x2 by y1..y2 (inclusive): nothing when it lies wholly
// outside the drawing area, else clipped to it and every row emitted to sink.
void FillRectSpans(std::int32_t x1, std::int32_t x2, std::int32_t y1, std::int32_t y2,
                   SpanSink sink);

// The one pixel (x, y) as a span through gBaseSpanSink, when it lies in the
// drawing area.
void PlotPixelClipped(std::int32_t x, std::int32_t y);

}  // namespace display
