// The stamp mask: prepared once per complex pad block, ORed per pad.
#include "display/stamp.h"

#include <algorithm>

#include "display/drawing_area.h"
#include "display/mask_blit.h"
#include "display/mask_buffer.h"
#include "engine/core/view_state.h"

namespace display {

constinit thread_local engine::Point gStampOrigin;

namespace {

constinit thread_local bool gStampReady = false;

// ORs n bits of src, from bit sx, into dst from bit dx (both rows MSB first).
void OrBits(std::uint8_t* dst, std::int32_t dx, const std::uint8_t* src, std::int32_t sx,
            std::int32_t n) {
    if ((sx & 7) == 0 && (dx & 7) == 0) {
        // Byte-aligned: whole bytes, then the last partial byte.
        std::uint8_t* d = dst + (dx >> 3);
        const std::uint8_t* s = src + (sx >> 3);
        const std::int32_t whole = n >> 3;
        for (std::int32_t i = 0; i < whole; ++i) d[i] |= s[i];
        if ((n & 7) != 0) d[whole] |= s[whole] & kRightEdgeSet[(n & 7) - 1];
        return;
    }
    // Bit-aligned: each destination byte takes the eight source bits that land on it.
    const std::int32_t last = dx + n - 1;
    for (std::int32_t b = dx >> 3; b <= (last >> 3); ++b) {
        // Source bit that lands on the first bit of destination byte b.
        const std::int32_t s0 = sx + (b << 3) - dx;
        unsigned bits = 0;
        for (std::int32_t k = 0; k < 2; ++k) {
            const std::int32_t sb = (s0 >> 3) + k;  // floor for negative s0 too
            if (sb < 0) continue;
            const std::int32_t offset = s0 - ((s0 >> 3) << 3);  // 0..7
            const unsigned byte = src[sb];
            bits |= k == 0 ? (byte << offset) : (byte >> (8 - offset));
        }
        bits &= 0xFFu;
        if (b == (dx >> 3)) bits &= kLeftEdgeSet[dx & 7];
        if (b == (last >> 3)) bits &= kRightEdgeSet[last & 7];
        dst[b] |= static_cast<std::uint8_t>(bits);
    }
}

}  // namespace

bool PrepareStamp(std::int32_t x, std::int32_t y) {
    gStampOrigin = engine::Point{x, y};
    const std::int64_t w = 2 * std::int64_t{x};
    const std::int64_t h = 2 * std::int64_t{y};
    const bool fits = w < engine::gClientSize.x && h < engine::gClientSize.y;
    if (fits) {
        gStampMask.SetSize(static_cast<std::int32_t>(w), static_cast<std::int32_t>(h));
    } else {
        gStampMask.SetSize(engine::gClientSize.x, engine::gClientSize.y);
    }
    if (!EnsureMaskFits(gStampMask)) FailPaintingOutOfMemory();
    gStampMask.Clear();
    gStampReady = false;
    return fits;
}

void FinishStamp() {
    ReleaseStampObjects();
    gStampMask.Trim();
    gStampReady = true;
}

void StampAt(const engine::Point& p) {
    if (!gStampReady || !gStampMask.Fits() || !gLayerMask.Fits()) return;
    std::int64_t dx = std::int64_t{p.x} - gStampOrigin.x;
    std::int64_t dy = std::int64_t{p.y} - gStampOrigin.y;
    std::int64_t sx = 0;
    std::int64_t sy = 0;
    std::int64_t width = gStampMask.width;
    std::int64_t rows = gStampMask.rowsUsed;
    if (dx < 0) {
        sx = -dx;
        width += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy = -dy;
        rows += dy;
        dy = 0;
    }
    width = std::min<std::int64_t>(width, std::int64_t{engine::gClientSize.x} - dx + 1);
    rows = std::min<std::int64_t>(rows, std::int64_t{engine::gClientSize.y} - dy + 1);
    // Never past either mask, whatever the client size says; only the rows
    // the layer mask holds (dy becomes a row of its array).
    width = std::min<std::int64_t>(width, std::int64_t{gLayerMask.bytesPerRow} * 8 - dx);
    dy -= gLayerMask.firstRow;
    if (dy < 0) {
        sy -= dy;
        rows += dy;
        dy = 0;
    }
    rows = std::min<std::int64_t>(rows, std::int64_t{gLayerMask.height} - dy);
    if (width < 1 || rows < 1) return;
    for (std::int64_t i = 0; i < rows; ++i) {
        OrBits(gLayerMask.Row(static_cast<std::uint32_t>(dy + i)), static_cast<std::int32_t>(dx),
               gStampMask.Row(static_cast<std::uint32_t>(sy + i)), static_cast<std::int32_t>(sx),
               static_cast<std::int32_t>(width));
    }
}

void BlitStampAtOrigin() {
    FinishStamp();
    StampAt(gStampOrigin);
}

void ReleaseStampObjects() { gStampReady = false; }

bool IsStampReady() { return gStampReady; }

}  // namespace display
