// Span sinks: every rasteriser of the display emits horizontal runs of
// pixels through gSpanSink as (row y, first x, last x), pixels x1..x2
// inclusive. The sink may be a final writer (the layer mask, a stamp mask, the
// direct line writer of the overlays) or a stage that cuts or filters spans
// before passing them on to gBaseSpanSink.
#pragma once

#include <cstdint>

namespace display {

using SpanSink = void (*)(std::int32_t y, std::int32_t x1, std::int32_t x2);

// The sink every rasteriser calls.
extern thread_local SpanSink gSpanSink;
// The final writer to come back to. Whoever selects a final writer sets both.
extern thread_local SpanSink gBaseSpanSink;

}  // namespace display
