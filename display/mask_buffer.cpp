// The mask record: allocation, geometry, span writing, trimming.
#include "display/mask_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "display/paint_threads.h"
#include "engine/core/files.h"
#include "engine/core/messages.h"

namespace display {

// Keeps three one-bit masks per thread and the operations on the mask record itself. Allocate sets
// the array and SetSize the geometry, independently of each other, so the two can disagree. Clear,
// Invert, Trim and MakeBitmap therefore test Fits() before touching memory, and the pixel calls
// test RowInBuffer.
constinit thread_local MaskBuffer gLayerMask;
constinit thread_local MaskBuffer gStampMask;
constinit thread_local MaskBuffer gSavedLayerMask;

namespace {
// Rows start on 32-bit words; the array itself starts on a cache line.
constexpr std::align_val_t kMaskAlignment{64};
}  // namespace

// The members start from their defaults, so the swap leaves the source an empty mask.
MaskBuffer::MaskBuffer(MaskBuffer&& other) noexcept { Swap(other); }

MaskBuffer& MaskBuffer::operator=(MaskBuffer&& other) noexcept {
    if (this != &other) {
        Free();
        Swap(other);
    }
    return *this;
}

void MaskBuffer::Swap(MaskBuffer& other) noexcept {
    std::swap(width, other.width);
    std::swap(height, other.height);
    std::swap(capacity, other.capacity);
    std::swap(bytesPerRow, other.bytesPerRow);
    std::swap(size, other.size);
    std::swap(rowsUsed, other.rowsUsed);
    std::swap(firstRow, other.firstRow);
    std::swap(data, other.data);
}

bool MaskBuffer::Allocate(std::uint32_t n) {
    Free();
    // The sum is taken in 64 bits: n = 4294967295 gives 4294967296, which is refused below, where
    // a 32-bit sum would wrap to 0.
    const std::uint64_t bytes = std::uint64_t{n} + 1;
    void* p = bytes <= UINT32_MAX ? ::operator new[](bytes, kMaskAlignment, std::nothrow) : nullptr;
    if (p == nullptr) {
        const auto shown = static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, UINT32_MAX));
        ShowPaintMessage([shown] { engine::ReportError(101, engine::FormatByteCount(shown)); });
        return false;
    }
    std::memset(p, 0, bytes);
    data = static_cast<std::uint8_t*>(p);
    capacity = static_cast<std::uint32_t>(bytes);
    return true;
}

void MaskBuffer::Free() {
    if (data != nullptr) ::operator delete[](data, kMaskAlignment);
    data = nullptr;
    // Allocate passes through here too, so SetSize has to follow it; until then size is 0 and
    // Clear or Invert changes nothing.
    size = 0;
    capacity = 0;
}

void MaskBuffer::SetSize(std::int32_t w, std::int32_t h) {
    w = std::clamp(w, -1, kMaxMaskSide);
    h = std::clamp(h, -1, kMaxMaskSide);
    // For w = 800 and h = 600, 801 rounds up to 832, a row takes 108 bytes, and 601 rows take
    // 64908. With w = -1 the width is 0, yet a row still has its spare 4 bytes.
    width = (static_cast<std::uint32_t>(w + 1) + 31u) & ~31u;
    height = static_cast<std::uint32_t>(h + 1);
    bytesPerRow = (width + 32) / 8;
    size = bytesPerRow * height;
}

void MaskBuffer::Clear() {
    if (Fits()) std::memset(data, 0, size);
}

void MaskBuffer::Invert() {
    if (!Fits()) return;
    // Rows are whole words: complement a word at a time.
    std::uint8_t* p = data;
    std::uint32_t n = size;
    // size is a multiple of 4, so at most 4 bytes are left for the byte loop.
    for (; n >= 8; n -= 8, p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        word = ~word;
        std::memcpy(p, &word, sizeof word);
    }
    for (; n > 0; --n, ++p) *p = static_cast<std::uint8_t>(~*p);
}

std::uint32_t MaskBuffer::Trim() {
    rowsUsed = 0;
    if (!Fits() || bytesPerRow == 0) return 0;
    // From the end back to the last non-zero byte.
    std::uint32_t n = size;
    while (n >= 8) {
        std::uint64_t word;
        std::memcpy(&word, data + n - 8, sizeof word);
        if (word != 0) break;
        n -= 8;
    }
    while (n > 0 && data[n - 1] == 0) --n;
    // With 108 bytes per row and the last non-zero byte at index 324, n is 325 and 324 / 108 + 1
    // gives 4 rows.
    rowsUsed = n == 0 ? 0 : (n - 1) / bytesPerRow + 1;
    return rowsUsed;
}

bool MaskBuffer::MakeBitmap(platform::MonoBitmap& out) {
    out = platform::MonoBitmap{};
    if (!Fits()) {
        rowsUsed = 0;
        return size == 0;
    }
    if (Trim() == 0) return true;
    // The bitmap borrows the array, so it must not be used after Free, Allocate or a move.
    out.data = data;
    out.width = static_cast<std::int32_t>(bytesPerRow * 8);
    out.height = static_cast<std::int32_t>(rowsUsed);
    out.bytesPerRow = static_cast<std::int32_t>(bytesPerRow);
    return true;
}

bool MaskBuffer::Pixel(std::int32_t x, std::int32_t y) const {
    // The limit is the full row, so the padding past width can be read as well.
    if (!RowInBuffer(y) || x < 0 || static_cast<std::uint32_t>(x) >= bytesPerRow * 8) return false;
    return ((Row(static_cast<std::uint32_t>(y - firstRow))[x >> 3] >> (7 - (x & 7))) & 1) != 0;
}

void MaskBuffer::SetPixel(std::int32_t x, std::int32_t y) {
    if (!RowInBuffer(y) || x < 0 || static_cast<std::uint32_t>(x) >= bytesPerRow * 8) return;
    Row(static_cast<std::uint32_t>(y - firstRow))[x >> 3] |=
        static_cast<std::uint8_t>(0x80u >> (x & 7));
}

}  // namespace display
