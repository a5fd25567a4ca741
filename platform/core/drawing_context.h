// A drawing context on a surface: the state that the display's painting
// keeps between calls (the background colour that bit 1 of a monochrome blit
// takes, the text colour that bit 0 takes, the pen and its mode, the pen's
// current position) and the drawing calls that use it.
#pragma once

#include <cstdint>

#include "platform/core/surface.h"

namespace platform {

class DrawingContext {
  public:
    explicit DrawingContext(Surface& surface) : surface_(&surface) {}

    Surface& Target() const { return *surface_; }
    std::int32_t Width() const { return surface_->Width(); }
    std::int32_t Height() const { return surface_->Height(); }

    // The colour of bit 1 of a monochrome source.
    void SetBackgroundColour(Colour c) { background_ = c; }
    Colour BackgroundColour() const { return background_; }
    // The colour of bit 0 of a monochrome source.
    void SetTextColour(Colour c) { text_ = c; }
    Colour TextColour() const { return text_; }

    void SetPen(Colour c) { pen_ = c; }
    Colour Pen() const { return pen_; }
    void SetPenMode(PenMode mode) { penMode_ = mode; }
    PenMode GetPenMode() const { return penMode_; }

    void MoveTo(std::int32_t x, std::int32_t y) {
        penX_ = x;
        penY_ = y;
    }
    // A line with the pen from the current position to (x, y), the end pixel
    // left out; (x, y) becomes the current position.
    void LineTo(std::int32_t x, std::int32_t y) {
        surface_->Line(penX_, penY_, x, y, pen_, penMode_);
        MoveTo(x, y);
    }
    void SetPixel(std::int32_t x, std::int32_t y, Colour c) { surface_->SetPixel(x, y, c); }
    // The rectangle (0, 0, w, h) filled with a colour.
    void FillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Colour c) {
        surface_->PatternBlit(x, y, w, h, c, RasterOp::PatternCopy);
    }
    // A monochrome source through the context's background and text colours.
    void BlitMono(std::int32_t dx, std::int32_t dy, std::int32_t w, std::int32_t h,
                  const MonoBitmap& source, std::int32_t sx, std::int32_t sy, RasterOp op) {
        surface_->BlitMono(dx, dy, w, h, source, sx, sy, op, background_, text_);
    }
    void PatternBlit(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Colour brush,
                     RasterOp op) {
        surface_->PatternBlit(x, y, w, h, brush, op);
    }

  private:
    Surface* surface_;
    Colour background_ = 0xFFFFFF;
    Colour text_ = 0;
    Colour pen_ = 0;
    PenMode penMode_ = PenMode::Copy;
    std::int32_t penX_ = 0;
    std::int32_t penY_ = 0;
};

}  // namespace platform
