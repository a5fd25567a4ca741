// The software surface: clipping, the raster operations and lines.
#include "platform/core/surface.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform {

namespace {

// The bits of a pixel that carry colour. Stored pixels keep the top byte zero, and the operations
// below count on that.
constexpr Colour kColourBits = 0x00FFFFFF;

// Limits a rectangle (x, y, w, h) to 0..limitX, 0..limitY; false when nothing is left.
bool ClipRect(std::int32_t& x, std::int32_t& y, std::int32_t& w, std::int32_t& h,
              std::int32_t limitX, std::int32_t limitY) {
    // Sums are taken in 64 bits because x + w can pass the 32-bit range. With x -3, w 10 and a
    // limit of 5 the edges -3 and 7 become 0 and 5, so w ends as 5. A negative w puts x2 before x1
    // and is refused.
    std::int64_t x1 = x, y1 = y, x2 = std::int64_t{x} + w, y2 = std::int64_t{y} + h;
    x1 = std::max<std::int64_t>(x1, 0);
    y1 = std::max<std::int64_t>(y1, 0);
    x2 = std::min<std::int64_t>(x2, limitX);
    y2 = std::min<std::int64_t>(y2, limitY);
    if (x2 <= x1 || y2 <= y1) return false;
    x = static_cast<std::int32_t>(x1);
    y = static_cast<std::int32_t>(y1);
    w = static_cast<std::int32_t>(x2 - x1);
    h = static_cast<std::int32_t>(y2 - y1);
    return true;
}

// Clips a blit's destination (dx, dy, w, h) against the destination size and
// its source (sx, sy) against the source size, moving both together.
bool ClipBlit(std::int32_t& dx, std::int32_t& dy, std::int32_t& w, std::int32_t& h,
              std::int32_t& sx, std::int32_t& sy, std::int32_t destW, std::int32_t destH,
              std::int32_t srcW, std::int32_t srcH) {
    if (w <= 0 || h <= 0) return false;
    // Columns to drop on the left so that neither start is negative. With dx -3 and sx -5 that is
    // 5, which moves the starts to 2 and 0 and keeps source and destination aligned.
    std::int64_t ox = std::max<std::int64_t>({0, -std::int64_t{dx}, -std::int64_t{sx}});
    std::int64_t oy = std::max<std::int64_t>({0, -std::int64_t{dy}, -std::int64_t{sy}});
    std::int64_t dx1 = std::int64_t{dx} + ox, dy1 = std::int64_t{dy} + oy;
    std::int64_t sx1 = std::int64_t{sx} + ox, sy1 = std::int64_t{sy} + oy;
    // The least of what remains of the width, the room to the destination's edge and the room to
    // the source's edge. It turns negative when a start lies past an edge, which the next check
    // catches.
    std::int64_t ww = std::min<std::int64_t>({std::int64_t{w} - ox, destW - dx1, srcW - sx1});
    std::int64_t hh = std::min<std::int64_t>({std::int64_t{h} - oy, destH - dy1, srcH - sy1});
    if (ww <= 0 || hh <= 0) return false;
    dx = static_cast<std::int32_t>(dx1);
    dy = static_cast<std::int32_t>(dy1);
    sx = static_cast<std::int32_t>(sx1);
    sy = static_cast<std::int32_t>(sy1);
    w = static_cast<std::int32_t>(ww);
    h = static_cast<std::int32_t>(hh);
    return true;
}

// The operations are types, so each row loop is compiled once per operation with no choice left
// inside it. They must agree with ApplyRasterOp, which does the same for a single pixel.
struct CopyOp {
    static Colour Apply(Colour, Colour s) { return s; }
};
struct PaintOp {
    static Colour Apply(Colour d, Colour s) { return d | s; }
};
struct AndOp {
    static Colour Apply(Colour d, Colour s) { return d & s; }
};
struct InvertOp {
    static Colour Apply(Colour d, Colour s) { return d ^ s; }
};
struct EraseOp {
    static Colour Apply(Colour d, Colour s) { return d & ~s & kColourBits; }
};

// A colour that leaves every picture colour unchanged under Op: the
// operations are bitwise, so testing all-zero and all-one pictures suffices.
template <typename Op>
bool KeepsPicture(Colour s) {
    // For PaintOp the colour 0 passes, for AndOp 0xFFFFFF does. CopyOp never passes, because its
    // result is s in both tests.
    return Op::Apply(0, s) == 0 && Op::Apply(kColourBits, s) == kColourBits;
}

// One row of a monochrome blit, n pixels from source bit sx.
template <typename Op>
void MonoRow(Colour* d, const std::uint8_t* row, std::int32_t sx, std::int32_t n, Colour one,
             Colour zero, bool zeroKeeps) {
    if (!zeroKeeps) {
        for (std::int32_t i = 0; i < n; ++i) {
            const std::int32_t p = sx + i;
            // The leftmost pixel is the highest bit of its byte: pixel 10 is bit 5 of byte 1.
            const bool bit = ((row[p >> 3] >> (7 - (p & 7))) & 1) != 0;
            d[i] = Op::Apply(d[i], bit ? one : zero);
        }
        return;
    }
    // Only the set bits change the picture: skip clear bytes (and clear runs
    // of eight bytes at a time).
    const std::int32_t last = sx + n - 1;
    // The bytes holding the first and last pixel. With sx 3 and n 10 the pixels are bits 3 to 12,
    // in bytes 0 and 1.
    std::int32_t b = sx >> 3;
    const std::int32_t bLast = last >> 3;
    while (b <= bLast) {
        // The eight bytes end before bLast, so the read stays inside the row. memcpy is used
        // because the row need not be aligned, and byte order does not matter for a test against
        // zero.
        if ((b & 7) == 0 && b + 8 <= bLast) {
            std::uint64_t word;
            std::memcpy(&word, row + b, sizeof word);
            if (word == 0) {
                b += 8;
                continue;
            }
        }
        unsigned bits = row[b];
        // Drops the pixels left of sx: for sx 3 the mask is 0x1F.
        if (b == (sx >> 3)) bits &= 0xFFu >> (sx & 7);
        // Drops the pixels after the last one: for bit 12, 0xFF00 shifted by 5 and cut to a byte
        // is 0xF8, which keeps bits 8 to 12. If the first and last byte are the same, both masks
        // apply.
        if (b == bLast) bits &= (0xFF00u >> ((last & 7) + 1)) & 0xFFu;
        // Where bit 0 of this byte falls in d. It is negative in a first byte that starts mid-way
        // (-3 for sx 3), but the mask has cleared those bits, so no pixel before d is touched.
        const std::int32_t base = (b << 3) - sx;
        if (bits == 0xFFu) {
            // A full byte: eight pixels in a row.
            Colour* px = d + base;
            for (int k = 0; k < 8; ++k) px[k] = Op::Apply(px[k], one);
            ++b;
            continue;
        }
        while (bits != 0) {
            // The number of leading zeros is the position of the leftmost set bit: 0x1F gives 3,
            // which with base -3 is the first pixel. That bit is then cleared to reach the next.
            const int lead = std::countl_zero(static_cast<std::uint8_t>(bits));
            Colour& px = d[base + lead];
            px = Op::Apply(px, one);
            bits &= ~(0x80u >> lead);
        }
        ++b;
    }
}

template <typename Op>
void MonoRows(Surface& s, std::int32_t dx, std::int32_t dy, std::int32_t w, std::int32_t h,
              const MonoBitmap& src, std::int32_t sx, std::int32_t sy, Colour one, Colour zero) {
    const bool zeroKeeps = KeepsPicture<Op>(zero);
    // Neither colour would change the picture, so the whole blit can be left out.
    if (zeroKeeps && KeepsPicture<Op>(one)) return;
    for (std::int32_t r = 0; r < h; ++r) {
        // Multiplied as size_t so that the offset into a large bitmap does not overflow 32 bits.
        const std::uint8_t* row =
            src.data + static_cast<std::size_t>(sy + r) * static_cast<std::size_t>(src.bytesPerRow);
        MonoRow<Op>(s.Row(dy + r) + dx, row, sx, w, one, zero, zeroKeeps);
    }
}

template <typename Op>
void ColourRows(Surface& d, std::int32_t dx, std::int32_t dy, std::int32_t w, std::int32_t h,
                const Surface& src, std::int32_t sx, std::int32_t sy) {
    for (std::int32_t r = 0; r < h; ++r) {
        Colour* out = d.Row(dy + r) + dx;
        const Colour* in = src.Row(sy + r) + sx;
        for (std::int32_t i = 0; i < w; ++i) out[i] = Op::Apply(out[i], in[i]);
    }
}

// Runs fn<Op> for a source operation; false for any other operation.
template <template <typename> class Fn, typename... Args>
bool WithSourceOp(RasterOp op, Args&&... args) {
    // Chosen once per blit, not per pixel. The pattern and destination operations fall to the
    // default, and the two blits then draw nothing.
    switch (op) {
        case RasterOp::SourceCopy:
            Fn<CopyOp>::Run(args...);
            return true;
        case RasterOp::SourcePaint:
            Fn<PaintOp>::Run(args...);
            return true;
        case RasterOp::SourceAnd:
            Fn<AndOp>::Run(args...);
            return true;
        case RasterOp::SourceInvert:
            Fn<InvertOp>::Run(args...);
            return true;
        case RasterOp::SourceErase:
            Fn<EraseOp>::Run(args...);
            return true;
        default:
            return false;
    }
}

// Wraps the function template in a struct because only class templates can be passed as
// WithSourceOp's Fn.
template <typename Op>
struct MonoBlitter {
    template <typename... Args>
    static void Run(Args&... args) {
        MonoRows<Op>(args...);
    }
};
template <typename Op>
struct ColourBlitter {
    template <typename... Args>
    static void Run(Args&... args) {
        ColourRows<Op>(args...);
    }
};

// Line needs this width: twice the product of a step and a distance, each of up to 32 bits, does
// not fit in 64. The __extension__ mark keeps pedantic builds from warning about the type.
__extension__ typedef __int128 Int128;

// Floor division of a by a positive b.
std::int64_t FloorDiv(Int128 a, Int128 b) {
    Int128 q = a / b;
    // C++ division rounds towards zero: -3 / 2 is -1 with a remainder, so one is taken off to
    // reach the floor of -2.
    if ((a % b != 0) && (a < 0)) --q;
    return static_cast<std::int64_t>(q);
}

}  // namespace

Colour ApplyRasterOp(RasterOp op, Colour d, Colour s) {
    // Masked first so that stray top bits of a caller's colours cannot reach the result.
    d &= kColourBits;
    s &= kColourBits;
    switch (op) {
        case RasterOp::SourceCopy:
            return s;
        case RasterOp::SourcePaint:
            return d | s;
        case RasterOp::SourceAnd:
            return d & s;
        case RasterOp::SourceInvert:
            return d ^ s;
        case RasterOp::SourceErase:
            return d & ~s & kColourBits;
        case RasterOp::PatternCopy:
            return s;
        case RasterOp::PatternInvert:
            return d ^ s;
        case RasterOp::DestInvert:
            // The only operation that ignores s; the mask removes the top bits that the complement
            // sets.
            return ~d & kColourBits;
    }
    return d;
}

Surface::Surface(std::int32_t width, std::int32_t height, Colour fill) {
    Resize(width, height, fill);
}

void Surface::Resize(std::int32_t width, std::int32_t height, Colour fill) {
    // Negative sizes become zero, since cast to size_t they would ask for an enormous buffer.
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Refills every pixel; nothing of the old picture is kept, even at the same size.
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                   fill & kColourBits);
}

Colour Surface::Pixel(std::int32_t x, std::int32_t y) const {
    // A point outside the surface reads as 0, the same as a pixel of colour 0 inside it.
    return Contains(x, y) ? Row(y)[x] : 0;
}

void Surface::Fill(Colour colour) {
    std::fill(pixels_.begin(), pixels_.end(), colour & kColourBits);
}

void Surface::SetPixel(std::int32_t x, std::int32_t y, Colour colour) {
    if (Contains(x, y)) Row(y)[x] = colour & kColourBits;
}

void Surface::PatternBlit(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                          Colour brush, RasterOp op) {
    if (!ClipRect(x, y, w, h, width_, height_)) return;
    // Source operations have no source here and draw nothing, so the default branch below stands
    // for DestInvert alone.
    if (op != RasterOp::PatternCopy && op != RasterOp::PatternInvert && op != RasterOp::DestInvert)
        return;
    brush &= kColourBits;
    for (std::int32_t r = 0; r < h; ++r) {
        Colour* d = Row(y + r) + x;
        switch (op) {
            case RasterOp::PatternCopy:
                std::fill(d, d + w, brush);
                break;
            case RasterOp::PatternInvert:
                for (std::int32_t i = 0; i < w; ++i) d[i] ^= brush;
                break;
            default:
                for (std::int32_t i = 0; i < w; ++i) d[i] = ~d[i] & kColourBits;
                break;
        }
    }
}

void Surface::BlitMono(std::int32_t dx, std::int32_t dy, std::int32_t w, std::int32_t h,
                       const MonoBitmap& source, std::int32_t sx, std::int32_t sy, RasterOp op,
                       Colour one, Colour zero) {
    // Each row must have enough bytes for its pixels, or reading it would run into the next row or
    // past the data. A width of 10 needs 2 bytes, so 1 is refused.
    if (source.data == nullptr || source.bytesPerRow * 8 < source.width) return;
    if (!ClipBlit(dx, dy, w, h, sx, sy, width_, height_, source.width, source.height)) return;
    // KeepsPicture compares with exactly 24 bits, and pixels must keep a zero top byte, so both
    // colours are masked before any row is drawn.
    one &= kColourBits;
    zero &= kColourBits;
    WithSourceOp<MonoBlitter>(op, *this, dx, dy, w, h, source, sx, sy, one, zero);
}

void Surface::Blit(std::int32_t dx, std::int32_t dy, std::int32_t w, std::int32_t h,
                   const Surface& source, std::int32_t sx, std::int32_t sy, RasterOp op) {
    if (&source == this) return;  // overlapping copies are not needed
    if (!ClipBlit(dx, dy, w, h, sx, sy, width_, height_, source.width_, source.height_)) return;
    WithSourceOp<ColourBlitter>(op, *this, dx, dy, w, h, source, sx, sy);
}

void Surface::Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   Colour colour, PenMode mode) {
    colour &= kColourBits;
    auto plot = [&](std::int64_t x, std::int64_t y) {
        // The loop limits only the major axis, so the minor coordinate can still lie outside and
        // is checked here, in 64 bits, before the cast.
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        Colour& px = Row(static_cast<std::int32_t>(y))[x];
        // Drawing the same line twice with Xor restores the picture.
        px = mode == PenMode::Xor ? (px ^ colour) : colour;
    };
    const std::int64_t dx = std::int64_t{x2} - x1;
    const std::int64_t dy = std::int64_t{y2} - y1;
    // A line of no length has no pixels, and leaving here also keeps n from being zero in the
    // division below.
    if (dx == 0 && dy == 0) return;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    // Along the major axis the pixels are those of steps 0 .. n - 1; the minor
    // coordinate of step i is the start's plus i * minor / n rounded to
    // nearest, halves upwards. Only the steps that can land on the picture are
    // visited, so far-off end points cost nothing.
    const std::int64_t n = xMajor ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
    const std::int64_t major0 = xMajor ? x1 : y1;
    const std::int64_t minor0 = xMajor ? y1 : x1;
    // Steps run from the first point towards the second, so swapping the ends changes which end
    // pixel is left out.
    const std::int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minorTotal = xMajor ? dy : dx;
    const std::int64_t limit = xMajor ? width_ : height_;
    // Steps whose major coordinate lies in 0 .. limit - 1.
    std::int64_t first = majorStep > 0 ? -major0 : major0 - (limit - 1);
    // Starting at -50 and going up with a limit of 100, steps 50 to 149 are on the picture.
    // Starting at 120 and going down they are 21 to 120, and step 21 lands on 99.
    std::int64_t last = majorStep > 0 ? (limit - 1) - major0 : major0;
    first = std::max<std::int64_t>(first, 0);
    // Ends at n - 1, so the second end point is not drawn and joined Xor lines do not cancel their
    // shared corner.
    last = std::min<std::int64_t>(last, n - 1);
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t major = major0 + majorStep * i;
        // Adding n before dividing by 2n rounds to nearest. From (0,0) to (4,2), n is 4 and the
        // rows for steps 0 to 3 are 0, 1, 1, 2. Each step is worked out from i alone, so skipping
        // the early ones does not shift the rest.
        const std::int64_t minor = minor0 + FloorDiv(Int128{2} * i * minorTotal + n, Int128{2} * n);
        if (xMajor) {
            plot(major, minor);
        } else {
            plot(minor, major);
        }
    }
}

}  // namespace platform
