/*
 * Clips spans, rectangles and single pixels to the drawing area, whose last column W and row H are
 * included, then hands them to the current stage, a sink the caller names, or the final writer
 * respectively.
 */
#include "display/scan/span_clip.h"

#include <algorithm>

#include "display/mask_buffer.h"
#include "display/span_writers.h"
#include "engine/core/view_state.h"

namespace display {

void DiscardSpan(std::int32_t, std::int32_t, std::int32_t) {}

void SetSpanSinks(SpanSink writer) {
    gSpanSink = writer;
    gBaseSpanSink = writer;
}

void FillSpanClipped(std::int32_t y, std::int32_t x1, std::int32_t x2) {
    const std::int32_t w = engine::gClientSize.x;
    if (x1 < 0) x1 = 0;
    if (x2 > w) x2 = w;
    // With W = 100, a span 90..130 becomes 90..100, while -20..-5 becomes 0..-5 and is dropped
    // here.
    if (x1 <= x2) EmitSpan(y, x1, x2);
}

void FillRectSpans(std::int32_t x1, std::int32_t x2, std::int32_t y1, std::int32_t y2,
                   SpanSink sink) {
    const std::int32_t w = engine::gClientSize.x;
    const std::int32_t h = engine::gClientSize.y;
    if (x2 < 0 || x1 > w || y2 < 0 || y1 > h) return;
    if (x1 < 0) x1 = 0;
    if (x2 > w) x2 = w;
    if (y1 < 0) y1 = 0;
    if (y2 > h) y2 = h;
    // Only columns passed in reverse order can still fail here; reversed rows simply make the
    // loops below run zero times.
    if (x1 > x2) return;
    if (sink == LayerMaskSpan) {
        // Straight into the rows the layer mask holds.
        const RowSpan rows = WritableRows(sink);
        MaskBuffer& mask = gLayerMask;
        // The row range is narrowed to the writable rows first, because these writes bypass the
        // sink function.
        for (std::int32_t y = std::max(y1, rows.first); y <= std::min(y2, rows.last); ++y)
            mask.SetHeldSpan(y, x1, x2);
        return;
    }
    for (std::int32_t y = y1; y <= y2; ++y) sink(y, x1, x2);
}

void PlotPixelClipped(std::int32_t x, std::int32_t y) {
    if (x < 0 || y < 0 || x > engine::gClientSize.x || y > engine::gClientSize.y) return;
    EmitBaseSpan(y, x, x);
}

}  // namespace display
