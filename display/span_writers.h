// The final span writers and the direct pixel writers of the layer mask.
#pragma once

#include <algorithm>
#include <cstdint>

#include "display/mask_buffer.h"
#include "display/span_sink.h"
#include "engine/core/view_state.h"

namespace display {

// Writers: the layer mask's set writer, the stamp mask's set and clear
// writers, and the direct line writer of the overlays (a line with the
// current pen on the view's drawing context).
void LayerMaskSpan(std::int32_t y, std::int32_t x1, std::int32_t x2);
void StampSetSpan(std::int32_t y, std::int32_t x1, std::int32_t x2);
void StampClearSpan(std::int32_t y, std::int32_t x1, std::int32_t x2);
void DirectLineSpan(std::int32_t y, std::int32_t x1, std::int32_t x2);

// A span through gSpanSink (EmitSpan) or gBaseSpanSink (EmitBaseSpan); when
// the sink is the layer mask's writer its body runs inline, saving the call in
// the rasterisers' inner loops.
[[gnu::always_inline]] inline void EmitSpan(std::int32_t y, std::int32_t x1, std::int32_t x2) {
    if (gSpanSink == LayerMaskSpan)
        gLayerMask.SetSpan(y, x1, x2);
    else
        gSpanSink(y, x1, x2);
}
[[gnu::always_inline]] inline void EmitBaseSpan(std::int32_t y, std::int32_t x1, std::int32_t x2) {
    if (gBaseSpanSink == LayerMaskSpan)
        gLayerMask.SetSpan(y, x1, x2);
    else
        gBaseSpanSink(y, x1, x2);
}

// Picture rows first .. last (none when first > last).
struct RowSpan {
    std::int32_t first = 0;
    std::int32_t last = -1;
};
// The rows of the drawing area (0..H) that spans through sink can reach: for
// the layer mask's writer only those the mask holds, so that a band of the
// picture skips the rows of the others before any work is done on them.
inline RowSpan WritableRows(SpanSink sink) {
    RowSpan rows{0, engine::gClientSize.y};
    if (sink == LayerMaskSpan) {
        std::int32_t first = 0;
        std::int32_t last = -1;
        gLayerMask.HeldRows(first, last);
        rows.first = std::max(rows.first, first);
        rows.last = std::min(rows.last, last);
    }
    return rows;
}

// The stamp's set writer (true) or clear writer (false).
SpanSink StampSpanWriter(bool set);
// EnsureViewDC; both span pointers = the layer-mask writer (before layers are painted).
void UseLayerMaskSpans();
// Both span pointers = the direct line writer (before overlays are drawn).
void UseDirectSpans();

// Pixel (x, y) of the layer mask.
void SetPixelInMask(std::int32_t x, std::int32_t y);
// Pixel x in rows y through y + n (n + 1 pixels).
void SetColumnInMask(std::int32_t x, std::int32_t y, std::int32_t n);
// A steep line of n + 1 pixels down from (x, y), one per row, stepped in x by
// a Bresenham term seeded with a - n (>= 0: add b and step x, else add a).
// a = 0 draws a plain column.
void SteepLineInMask(std::int32_t x, std::int32_t y, std::int32_t a, std::int32_t n, std::int32_t b,
                     std::int32_t step);

}  // namespace display
