// The span writers: every pixel the rasterisers set ends here.
#include "display/span_writers.h"

#include <algorithm>

#include "display/mask_buffer.h"
#include "display/view_dc.h"

namespace display {

// Each thread has its own pair, so choosing a writer on one thread leaves the others as they were.
constinit thread_local SpanSink gSpanSink = LayerMaskSpan;
constinit thread_local SpanSink gBaseSpanSink = LayerMaskSpan;

void LayerMaskSpan(std::int32_t y, std::int32_t x1, std::int32_t x2) {
    gLayerMask.SetSpan(y, x1, x2);
}
void StampSetSpan(std::int32_t y, std::int32_t x1, std::int32_t x2) {
    gStampMask.SetSpan(y, x1, x2);
}
void StampClearSpan(std::int32_t y, std::int32_t x1, std::int32_t x2) {
    gStampMask.ClearSpan(y, x1, x2);
}

void DirectLineSpan(std::int32_t y, std::int32_t x1, std::int32_t x2) {
    if (gViewDC == nullptr || x1 > x2) return;
    gViewDC->MoveTo(x1, y);
    // LineTo leaves out its end point, while spans include x2, hence the + 1.
    gViewDC->LineTo(x2 + 1, y);
}

SpanSink StampSpanWriter(bool set) { return set ? StampSetSpan : StampClearSpan; }

void UseLayerMaskSpans() {
    EnsureViewDC();
    // Setting both drops a filter stage still installed in gSpanSink.
    gSpanSink = LayerMaskSpan;
    gBaseSpanSink = LayerMaskSpan;
}

void UseDirectSpans() {
    // gViewDC must be set before spans arrive, as DirectLineSpan draws nothing while it is null.
    gSpanSink = DirectLineSpan;
    gBaseSpanSink = DirectLineSpan;
}

void SetPixelInMask(std::int32_t x, std::int32_t y) { gLayerMask.SetPixel(x, y); }

void SetColumnInMask(std::int32_t x, std::int32_t y, std::int32_t n) {
    MaskBuffer& m = gLayerMask;
    if (n < 0 || x < 0 || m.data == nullptr || static_cast<std::uint32_t>(x) >= m.bytesPerRow * 8)
        return;
    // Rows y .. y + n cut to the rows the mask holds (as rows of the array).
    const std::int64_t first = std::max<std::int64_t>(std::int64_t{y} - m.firstRow, 0);
    // n counts the steps, not the rows: n = 0 still sets one pixel. The 64-bit sums keep a far-off
    // y from wrapping before the cut.
    std::int64_t last = std::int64_t{y} - m.firstRow + n;
    const std::int64_t rows =
        std::min<std::uint64_t>(m.height, m.bytesPerRow ? m.capacity / m.bytesPerRow : 0);
    last = std::min<std::int64_t>(last, rows - 1);
    if (first > last) return;
    std::uint8_t* p = m.Row(static_cast<std::uint32_t>(first)) + (x >> 3);
    // The leftmost pixel is the top bit: x = 10 is byte 1, bit 0x20.
    const std::uint8_t bit = static_cast<std::uint8_t>(0x80u >> (x & 7));
    for (std::int64_t r = first; r <= last; ++r, p += m.bytesPerRow) *p |= bit;
}

void SteepLineInMask(std::int32_t x, std::int32_t y, std::int32_t a, std::int32_t n, std::int32_t b,
                     std::int32_t step) {
    if (a == 0) {
        SetColumnInMask(x, y, n);
        return;
    }
    // Sets n + 1 pixels, one per row, and moves x by step whenever e is not negative. With a = 4,
    // n = 6, b = -8, step = 1, e starts at -2 and x runs 0, 0, 1, 1, 1, 2, 2 from the start.
    std::int64_t e = std::int64_t{a} - n;
    std::int64_t px = x;
    for (std::int64_t i = 0; i <= n; ++i) {
        if (px >= INT32_MIN && px <= INT32_MAX) {
            gLayerMask.SetPixel(static_cast<std::int32_t>(px), static_cast<std::int32_t>(y + i));
        }
        if (e >= 0) {
            e += b;
            px += step;
        } else {
            e += a;
        }
    }
}

}  // namespace display
