// The drawing surface: a picture of 32-bit colours in memory that the view,
// printing and the tests paint into, with the raster operations the display
// uses. Colours are kept in the byte order the files store them in,
// 0x00BBGGRR (red in the low byte). A window backend only shows a finished
// surface, so every picture is reproducible pixel for pixel.
//
// One-bit pictures (MonoBitmap) are rows of bits, most significant bit first;
// a monochrome blit turns bit 1 into the "one" colour and bit 0 into the
// "zero" colour before the raster operation combines them with the picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

using Colour = std::uint32_t;  // 0x00BBGGRR

constexpr Colour MakeColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return static_cast<Colour>(red) | (static_cast<Colour>(green) << 8) |
           (static_cast<Colour>(blue) << 16);
}
constexpr std::uint8_t RedOf(Colour c) { return static_cast<std::uint8_t>(c); }
constexpr std::uint8_t GreenOf(Colour c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t BlueOf(Colour c) { return static_cast<std::uint8_t>(c >> 16); }
// n colours as red, green and blue bytes, three per colour, from out on.
inline void PackRgb(const Colour* in, std::size_t n, std::uint8_t* out) {
    for (std::size_t i = 0; i < n; ++i, out += 3) {
        out[0] = RedOf(in[i]);
        out[1] = GreenOf(in[i]);
        out[2] = BlueOf(in[i]);
    }
}

// Raster operations by their ternary codes. S is the source (for a one-bit
// source, its bits mapped to colours), D the picture, P the brush.
enum class RasterOp : std::uint32_t {
    SourceCopy = 0x00CC0020,     // D = S
    SourcePaint = 0x00EE0086,    // D = D | S
    SourceAnd = 0x008800C6,      // D = D & S
    SourceInvert = 0x00660046,   // D = D ^ S
    SourceErase = 0x00220326,    // D = D & ~S
    PatternCopy = 0x00F00021,    // D = P
    PatternInvert = 0x005A0049,  // D = D ^ P
    DestInvert = 0x00550009,     // D = ~D
};

// The combining rule of a raster operation (the colour bits of the result).
Colour ApplyRasterOp(RasterOp op, Colour dest, Colour source);

// A view of one-bit rows owned by someone else: pixel x of row y is bit
// 7 - x % 8 of byte y * bytesPerRow + x / 8.
struct MonoBitmap {
    const std::uint8_t* data = nullptr;
    std::int32_t width = 0;        // pixels per row
    std::int32_t height = 0;       // rows
    std::int32_t bytesPerRow = 0;  // at least (width + 7) / 8

    bool Bit(std::int32_t x, std::int32_t y) const {
        return ((data[static_cast<std::size_t>(y) * static_cast<std::size_t>(bytesPerRow) +
                      static_cast<std::size_t>(x >> 3)] >>
                 (7 - (x & 7))) &
                1) != 0;
    }
};

enum class PenMode : std::uint8_t {
    Copy,  // the pen's colour replaces the picture
    Xor,   // the picture is XORed with the pen's colour: drawing twice erases
};

class Surface {
  public:
    Surface() = default;
    Surface(std::int32_t width, std::int32_t height, Colour fill = 0);

    // New size (negative sizes count as 0); every pixel takes fill.
    void Resize(std::int32_t width, std::int32_t height, Colour fill = 0);
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    bool Contains(std::int32_t x, std::int32_t y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_;
    }

    // 0 outside the picture.
    Colour Pixel(std::int32_t x, std::int32_t y) const;
    const Colour* Row(std::int32_t y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * width_;
    }
    Colour* Row(std::int32_t y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const std::vector<Colour>& Pixels() const { return pixels_; }

    void Fill(Colour colour);
    // Pixels outside the picture are ignored by every operation below.
    void SetPixel(std::int32_t x, std::int32_t y, Colour colour);
    // The rectangle from (x, y), w by h pixels, with a solid brush through a
    // brush operation (PatternCopy, PatternInvert, DestInvert).
    void PatternBlit(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Colour brush,
                     RasterOp op);
    // Source rectangle (sx, sy, w, h) of a one-bit picture onto (dx, dy):
    // bit 1 becomes one, bit 0 becomes zero, combined by op (a source
    // operation). Clipped to both pictures.
    void BlitMono(std::int32_t dx, std::int32_t dy, std::int32_t w, std::int32_t h,
                  const MonoBitmap& source, std::int32_t sx, std::int32_t sy, RasterOp op,
                  Colour one, Colour zero);
    // Source rectangle of a colour surface onto (dx, dy), combined by op.
    void Blit(std::int32_t dx, std::int32_t dy, std::int32_t w, std::int32_t h,
              const Surface& source, std::int32_t sx, std::int32_t sy, RasterOp op);
    // A one-pixel line from (x1, y1) towards (x2, y2); the end pixel itself
    // is not drawn, so joined lines touch each pixel once.
    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, Colour colour,
              PenMode mode);

    // Writes the picture as an 8-bit RGB PNG file (replacing the file only
    // when the whole picture was written). False on failure.
    bool WritePng(const std::string& path) const;
    // The PNG image in memory; empty on failure.
    std::vector<std::uint8_t> EncodePng() const;

  private:
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<Colour> pixels_;
};

// A PNG file written a band of rows at a time, so that a large picture never
// needs a second copy in memory: 8-bit RGB, or indexes into a palette of at
// most 256 colours when one is given (every pixel must be one of them). The file replaces the
// target only when Finish follows the last row; otherwise the target stays as it was.
class PngRowWriter {
  public:
    PngRowWriter();
    ~PngRowWriter();
    PngRowWriter(const PngRowWriter&) = delete;
    PngRowWriter& operator=(const PngRowWriter&) = delete;

    // Starts the file of a width x height picture; false on failure.
    bool Open(const std::string& path, std::int32_t width, std::int32_t height,
              const std::vector<Colour>& palette = {});
    // Rows 0..rows - 1 of the band (as wide as the picture) are the next rows.
    bool WriteRows(const Surface& band, std::int32_t rows);
    // True when every row was written and the file replaced the target.
    bool Finish();

    struct State;

  private:
    std::unique_ptr<State> state_;
};

// Reads a PNG file into a surface, any transparency composed onto
// background; false when the file cannot be read as a PNG picture. Tests and
// the picture comparisons read reference pictures with it.
bool ReadPng(const std::string& path, Surface& out, Colour background = 0);

}  // namespace platform
