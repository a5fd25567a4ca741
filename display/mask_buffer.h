// One-bit masks as large as the drawing area: a layer is drawn into one and
// then copied onto the view in its colour.
//
// Rows run top to bottom, bytesPerRow bytes each. Pixel x of row y lives in
// byte y * bytesPerRow + x / 8, high bit first (bit 7 - x % 8), as a one-bit
// device bitmap expects. Each row is padded to whole 32-bit words plus one
// spare word past width.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/core/surface.h"

namespace display {

// Bit-edge tables, indexed by x % 8.
// Set masks: bits from x to the end of its byte / from the byte's start through x.
inline constexpr std::uint8_t kLeftEdgeSet[8] = {0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
inline constexpr std::uint8_t kRightEdgeSet[8] = {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};
// Their complements, for clearing.
inline constexpr std::uint8_t kLeftEdgeClear[8] = {0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE};
inline constexpr std::uint8_t kRightEdgeClear[8] = {0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01, 0x00};

// The largest width or height SetSize accepts; larger requests are cut to it
// so that every byte count fits 32 bits.
inline constexpr std::int32_t kMaxMaskSide = 65535;

struct MaskBuffer {
    std::uint32_t width = 0;  // pixels per row: requested width + 1, rounded up to a multiple of 32
    std::uint32_t height = 0;       // rows: requested height + 1
    std::uint32_t capacity = 0;     // bytes allocated for data
    std::uint32_t bytesPerRow = 0;  // (width + 32) / 8
    std::uint32_t size = 0;         // bytesPerRow x height: bytes in use
    std::uint32_t rowsUsed = 0;     // rows up to and including the last row with a set bit (Trim)
    // The picture row that row 0 holds: 0, or the top of the band of the
    // picture being painted. The writers and pixel tests take picture rows.
    std::int32_t firstRow = 0;
    std::uint8_t* data = nullptr;

    MaskBuffer() = default;
    ~MaskBuffer() { Free(); }
    MaskBuffer(const MaskBuffer&) = delete;
    MaskBuffer& operator=(const MaskBuffer&) = delete;
    MaskBuffer(MaskBuffer&& other) noexcept;
    MaskBuffer& operator=(MaskBuffer&& other) noexcept;
    void Swap(MaskBuffer& other) noexcept;

    // capacity = n + 1 and a new zeroed array of that many bytes (the old one
    // is freed). Out of memory: message 101 "Insufficient memory. Trying to
    // allocate %s" with the byte count, data null, false.
    bool Allocate(std::uint32_t n);
    // size and capacity 0, the array freed, data null.
    void Free();
    // Sets the geometry for a w x h area (see the fields for the formulas),
    // with w and h clamped to -1..kMaxMaskSide. Leaves the data alone.
    void SetSize(std::int32_t w, std::int32_t h);
    // size fits the allocation.
    bool Fits() const { return data != nullptr && size <= capacity; }
    // Zeroes the size bytes.
    void Clear();
    // Complements every one of the size bytes.
    void Invert();
    // Counts the rows up to the last one holding a set bit into rowsUsed (0
    // for an empty mask) and returns the count.
    std::uint32_t Trim();
    // The rowsUsed rows as a one-bit picture bytesPerRow x 8 pixels wide (Trim
    // first). True with an empty picture when no row is used; false when the
    // mask has no data for its size.
    bool MakeBitmap(platform::MonoBitmap& out);

    // Row y of the array (picture row firstRow + y).
    std::uint8_t* Row(std::uint32_t y) { return data + static_cast<std::size_t>(y) * bytesPerRow; }
    const std::uint8_t* Row(std::uint32_t y) const {
        return data + static_cast<std::size_t>(y) * bytesPerRow;
    }
    // Picture row y is held by the mask and lies inside the allocation.
    bool RowInBuffer(std::int32_t y) const {
        const std::int64_t r = std::int64_t{y} - firstRow;
        return data != nullptr && r >= 0 && r < height &&
               (static_cast<std::uint64_t>(r) + 1) * bytesPerRow <= capacity;
    }
    // Pixel (x, y); false outside the mask.
    bool Pixel(std::int32_t x, std::int32_t y) const;
    // The picture rows first .. last the mask holds within its allocation
    // (first > last when it holds none).
    void HeldRows(std::int32_t& first, std::int32_t& last) const {
        std::int64_t rows = 0;
        if (data != nullptr && bytesPerRow != 0) {
            // Nearly always every row fits, which spares the division.
            rows =
                std::uint64_t{height} * bytesPerRow <= capacity ? height : capacity / bytesPerRow;
        }
        first = firstRow;
        last = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(std::int64_t{firstRow} + rows - 1, INT32_MIN, INT32_MAX));
    }

    // Pixels x1..x2 of row y set (or cleared) through the bit-edge tables.
    // Nothing when x1 > x2; the span is cut to the row and a row outside the
    // mask is ignored, so a writer can never reach past the array.
    void SetSpan(std::int32_t y, std::int32_t x1, std::int32_t x2);
    // SetSpan for a row y known to be held (HeldRows): the span is still cut
    // to the row.
    void SetHeldSpan(std::int32_t y, std::int32_t x1, std::int32_t x2);
    void ClearSpan(std::int32_t y, std::int32_t x1, std::int32_t x2);
    void SetPixel(std::int32_t x, std::int32_t y);

  private:
    // Cuts x1..x2 to row y; the row, or null when nothing of the span is left.
    std::uint8_t* ClipSpan(std::int32_t y, std::int32_t& x1, std::int32_t& x2) {
        if (!RowInBuffer(y)) return nullptr;
        if (x1 < 0) x1 = 0;
        const std::int32_t lastBit = static_cast<std::int32_t>(bytesPerRow * 8) - 1;
        if (x2 > lastBit) x2 = lastBit;
        if (x1 > x2) return nullptr;
        return Row(static_cast<std::uint32_t>(y - firstRow));
    }
};

// The writers are inline: every pixel of a painting passes through them.
[[gnu::always_inline]] inline void MaskBuffer::SetSpan(std::int32_t y, std::int32_t x1,
                                                       std::int32_t x2) {
    if (RowInBuffer(y)) SetHeldSpan(y, x1, x2);
}

[[gnu::always_inline]] inline void MaskBuffer::SetHeldSpan(std::int32_t y, std::int32_t x1,
                                                           std::int32_t x2) {
    if (x1 < 0) x1 = 0;
    const std::int32_t lastBit = static_cast<std::int32_t>(bytesPerRow * 8) - 1;
    if (x2 > lastBit) x2 = lastBit;
    if (x1 > x2) return;
    std::uint8_t* row = Row(static_cast<std::uint32_t>(y - firstRow));
    const std::int32_t b1 = x1 >> 3;
    const std::int32_t b2 = x2 >> 3;
    if (b1 == b2) {
        row[b1] |= kLeftEdgeSet[x1 & 7] & kRightEdgeSet[x2 & 7];
        return;
    }
    row[b1] |= kLeftEdgeSet[x1 & 7];
    for (std::int32_t b = b1 + 1; b < b2; ++b) row[b] = 0xFF;
    row[b2] |= kRightEdgeSet[x2 & 7];
}

inline void MaskBuffer::ClearSpan(std::int32_t y, std::int32_t x1, std::int32_t x2) {
    std::uint8_t* row = ClipSpan(y, x1, x2);
    if (row == nullptr) return;
    const std::int32_t b1 = x1 >> 3;
    const std::int32_t b2 = x2 >> 3;
    if (b1 == b2) {
        row[b1] &= kLeftEdgeClear[x1 & 7] | kRightEdgeClear[x2 & 7];
        return;
    }
    row[b1] &= kLeftEdgeClear[x1 & 7];
    for (std::int32_t b = b1 + 1; b < b2; ++b) row[b] = 0;
    row[b2] &= kRightEdgeClear[x2 & 7];
}

// gLayerMask receives the layer being painted; gStampMask holds a complex pad
// drawn once and ORed in wherever that pad occurs; gSavedLayerMask keeps the
// layer mask while a clear-polarity pass runs in accumulating mode.
extern thread_local MaskBuffer gLayerMask;
extern thread_local MaskBuffer gStampMask;
extern thread_local MaskBuffer gSavedLayerMask;

}  // namespace display
