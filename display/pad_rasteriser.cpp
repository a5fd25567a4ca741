// Pads of the simple shapes: single pixels, rectangles, round pads with and
// without a hole, squares with a round hole, obrounds, and their outlines.
// Complex shapes go to pad_stamp.cpp.
#include <algorithm>

#include "display/element_rasteriser.h"
#include "display/element_view_options.h"
#include "display/scan/round_shapes.h"
#include "display/scan/span_clip.h"
#include "display/span_writers.h"
#include "display/viewport.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/view_state.h"
#include "engine/job/element_register.h"

namespace display {

using engine::Point;
using engine::Segment;

namespace {

// Obround pads: true when the block's pad is taller than wide.
constinit thread_local bool gObroundTall = false;

void ThinEdge(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    DrawThinSegment(Segment{x1, y1, x2, y2});
}

void PadPixel() {
    const Point& p = gPadPixel;
    if (IsPixelInClient(p.x, p.y)) SetPixelInMask(p.x, p.y);
}

void PadRectangle() {
    const Point& p = gPadPixel;
    const Point& hw = gPenHalfPixels;
    const Point& w = gPenPixels;
    FillRectPixels(p.x - hw.x, p.x - hw.x + w.x, p.y - hw.y, p.y - hw.y + w.y);
}

void PadRectangleOutline() {
    const Point& p = gPadPixel;
    const Point& h = gPenHalfPixels;
    ThinEdge(p.x - h.x, p.y - h.y, p.x + h.x, p.y - h.y);
    ThinEdge(p.x + h.x, p.y - h.y, p.x + h.x, p.y + h.y);
    ThinEdge(p.x + h.x, p.y + h.y, p.x - h.x, p.y + h.y);
    ThinEdge(p.x - h.x, p.y + h.y, p.x - h.x, p.y - h.y);
}

void PadRound() { RasteriseEllipse(gPadPixel.x, gPadPixel.y, kWholeEllipse); }

void PadRoundOutline() { OutlineEllipseAt(gPadPixel.x, gPadPixel.y); }

void PadRoundWithHole() {
    if (BeginHoleRows(gPadPixel.x, gPadPixel.y))
        RasteriseEllipse(gPadPixel.x, gPadPixel.y, kWholeEllipse);
}

// The hole walker only steps towards the hole's centre, so the square is fed
// as two halves, each ending at the centre row.
void PadSquareWithHole() {
    const Point& p = gPadPixel;
    const Point& h = gPenHalfPixels;
    const std::int32_t w = engine::gClientSize.x;
    const std::int32_t height = engine::gClientSize.y;
    const std::int64_t left = std::int64_t{p.x} - h.x;
    const std::int64_t right = std::int64_t{p.x} + h.x;
    const std::int64_t top = std::int64_t{p.y} - h.y;
    const std::int64_t bottom = std::int64_t{p.y} + h.y;
    if (right < 0 || left > w || bottom < 0 || top > height) return;
    if (!BeginHoleRows(p.x, p.y)) return;
    const std::int32_t x1 = static_cast<std::int32_t>(std::max<std::int64_t>(left, 0));
    const std::int32_t x2 = static_cast<std::int32_t>(std::min<std::int64_t>(right, w));
    const std::int64_t lowStart = std::min<std::int64_t>(bottom, height);
    const std::int64_t lowEnd = std::max<std::int32_t>(p.y, 0);
    for (std::int64_t y = lowStart; y >= lowEnd; --y)
        EmitSpan(static_cast<std::int32_t>(y), x1, x2);
    BeginHoleRows(p.x, p.y);
    const std::int64_t highStart = std::max<std::int64_t>(top, 0);
    const std::int64_t highEnd = std::int64_t{std::min(height, p.y)} - 1;
    for (std::int64_t y = highStart; y <= highEnd; ++y)
        EmitSpan(static_cast<std::int32_t>(y), x1, x2);
}

// Obrounds: gPenHalfPixels and gPenPixels hold the straight part along the
// long axis and the full size across it; the ellipse holds the round ends.
void PadObround() {
    const Point& p = gPadPixel;
    const Point& h = gPenHalfPixels;
    const Point& w = gPenPixels;
    if (gObroundTall) {
        RasteriseEllipse(p.x, p.y - h.y, kUpperHalf);
        RasteriseEllipse(p.x, p.y + h.y, kLowerHalf);
    } else {
        RasteriseEllipse(p.x - h.x, p.y, kLeftHalf);
        RasteriseEllipse(p.x + h.x, p.y, kRightHalf);
    }
    FillRectPixels(p.x - h.x, p.x - h.x + w.x, p.y - h.y, p.y - h.y + w.y);
}

void HalfEllipseOutline(std::int32_t x, std::int32_t y, int part) {
    BeginEllipseOutline(x, y);
    RasteriseEllipse(x, y, part);
    RestoreSpanSink();
}

void PadObroundOutline() {
    const Point& p = gPadPixel;
    const Point& h = gPenHalfPixels;
    if (gObroundTall) {
        HalfEllipseOutline(p.x, p.y - h.y, kUpperHalf);
        HalfEllipseOutline(p.x, p.y + h.y, kLowerHalf);
        ThinEdge(p.x - h.x, p.y - h.y, p.x - h.x, p.y + h.y);
        ThinEdge(p.x + h.x, p.y - h.y, p.x + h.x, p.y + h.y);
    } else {
        HalfEllipseOutline(p.x - h.x, p.y, kLeftHalf);
        HalfEllipseOutline(p.x + h.x, p.y, kRightHalf);
        ThinEdge(p.x - h.x, p.y - h.y, p.x + h.x, p.y - h.y);
        ThinEdge(p.x - h.x, p.y + h.y, p.x + h.x, p.y + h.y);
    }
}

void PrepareObround() {
    const engine::ApertureExtent& e = engine::gCurrentApertureExtent;
    const std::int64_t d = std::int64_t{e.width} - e.height;
    gObroundTall = d < 0;
    if (gObroundTall) {
        gPenHalfPixels.y = HalfPixelsY(static_cast<std::int32_t>(-d));
        gPenPixels.y = 2 * gPenHalfPixels.y;
        SetEllipse(gPenHalfPixels.x, HalfPixelsY(e.width));
    } else {
        gPenHalfPixels.x = HalfPixelsX(static_cast<std::int32_t>(d));
        gPenPixels.x = 2 * gPenHalfPixels.x;
        SetEllipse(HalfPixelsX(e.height), gPenHalfPixels.y);
    }
}

// The per-pad function of the block's aperture (gCurrentAperture, extent
// gCurrentApertureExtent).
engine::ElementHandler ChoosePadRasteriser() {
    const engine::ApertureExtent& extent = engine::gCurrentApertureExtent;
    SetPenPixels(extent.width, extent.height);
    if (gPenPixels.x == 0 && gPenPixels.y == 0) return PadPixel;
    if (gPenHalfPixels.x == 0 || gPenHalfPixels.y == 0) return PadRectangle;
    const engine::ApertureShape& shape = engine::gCurrentAperture;
    switch (shape.type) {
        case engine::kRoundShape:
        case engine::kUndefinedShape:
        case engine::kNcToolShape:
            SetEllipse(gPenHalfPixels.x, gPenHalfPixels.y);
            if (gOutlinePads != 0) return PadRoundOutline;
            if (shape.type == engine::kRoundShape && shape.sizeY > 0) {
                BeginHole(shape.sizeY);
                return PadRoundWithHole;
            }
            return PadRound;
        case engine::kSquareShape:
            if (gOutlinePads != 0) return PadRectangleOutline;
            if (shape.sizeY > 0) {
                SetEllipse(0x7FFFFFFF, 0x7FFFFFFF);
                BeginHole(shape.sizeY);
                return PadSquareWithHole;
            }
            return PadRectangle;
        case engine::kRectangleShape:
            return gOutlinePads != 0 ? PadRectangleOutline : PadRectangle;
        case engine::kObroundShape:
        case engine::kDrawnObroundShape:
            PrepareObround();
            return gOutlinePads != 0 ? PadObroundOutline : PadObround;
        default:
            return ChooseComplexPadRasteriser();
    }
}

}  // namespace

// The single pixel and the thin rectangle are also the complex shapes' answers
// for lists that cannot be drawn and stamps of at most one pixel.
void PaintPixelPad() { PadPixel(); }
void PaintRectanglePad() { PadRectangle(); }

engine::ElementHandler BeginPadBlock() {
    if (BeginBlockColour(0)) gOutlinePads = OutlinesOnly() && PadOutlinesFollowTraces() ? 1 : 0;
    EndHole();
    // Arc primitives work in gCurrentElement while a stamp is prepared.
    const Segment savedPoint = engine::gCurrentElement.segment;
    const engine::ArcRecord savedArc = engine::gCurrentElement.arc;
    gPadRasteriser = ChoosePadRasteriser();
    engine::gCurrentElement.segment = savedPoint;
    engine::gCurrentElement.arc = savedArc;
    return PaintPad;
}

void PaintPad() {
    const Segment& s = engine::gCurrentElement.segment;
    gPadPixel = WorldToScreen(s.x1, s.y1);
    gPadRasteriser();
}

}  // namespace display
