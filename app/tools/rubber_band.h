// The rubber band: the XOR preview between a tool's clicks, drawn into the
// view's own picture (drawing it twice erases it). It shows the stroke being
// drawn, the frame of the frame tools and the distance-measuring line.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"

namespace app {

// Drawing modes (the low bits of RubberBand::mode).
enum DrawMode : std::uint8_t {
    kDrawPad = 0,
    kDrawTrace = 1,
    kDrawOrthogonalTrace = 2,
    kDrawTracePair = 3,
    kDrawElbow = 4,
    kDrawElbow90 = 5,
    kDrawRectangle = 6,
    kDrawCircle = 7,
    kDrawArc3Point = 8,
    kDrawArcChordTangent = 9,
    kDrawArcChordPoint = 10,
    kDrawArcCentreChord = 11,
    kDrawStretchTrace = 12,
    kDrawStretchArc = 14,
    kDrawArcFirstChord = 16,
};
// The frame band of the frame tools sets both of these bits.
inline constexpr std::uint8_t kFrameBandBits = 0x06;
// The polar-display bit: the measuring line is shown.
inline constexpr std::uint8_t kPolarBit = 0x40;

struct RubberBand {
    engine::Point start;  // world points; the end follows the cursor
    engine::Point end;
    std::uint8_t mode = 0;       // DrawMode, or kFrameBandBits, | kPolarBit
    std::uint8_t clockwise = 0;  // arcs of modes 8, 9 and 11 run clockwise
    std::uint8_t frozen = 0;     // the end stays where it is

    // The stroke part of the mode (0: no stroke in progress).
    std::uint8_t Stroke() const { return static_cast<std::uint8_t>(mode & ~kPolarBit); }
    bool Polar() const { return (mode & kPolarBit) != 0; }

    // XOR-draws (true) or erases (false) the band; drawn only when it is not on
    // the screen and erased only when it is.
    void Draw(bool show);
    // The end follows the cursor (unless frozen) and the preview is worked
    // out for it, without drawing: what Draw (true) would show.
    void Follow();
    // Erased when a mode is set, fn run, drawn again when a mode is set.
    void HideDuring(const std::function<void()>& fn);
    // Erased; a stroke in progress ends, else the polar bit is cleared; not frozen.
    void Cancel();
    // The start moves to the end.
    void Restart() { start = end; }
    // The stroke ends; the polar bit stays.
    void EndStroke() { mode &= kPolarBit; }
    // The corner path of modes 3, 5 and 6 in world points.
    std::vector<engine::Point> CornerPath() const;
};

extern RubberBand gRubberBand;
// The cursor point of the measuring line (its start is gRelativeOrigin).
extern engine::Point gMeasureEnd;

// The end an orthogonal trace from start takes for the cursor: horizontal,
// vertical or at 45 degrees, whichever is nearest (computed in 64 bits).
engine::Point OrthogonalEnd(const engine::Point& start, const engine::Point& cursor);

// The frame band: start puts both corners at p and shows the band at the
// next move; otherwise the second corner moves to p (redrawn when shown).
void SetFrameBand(bool start, const engine::Point& p);
// Whether a frame tool's band is being spanned (both frame bits set).
bool IsFrameBandSpanned();
// SetFrameBand at a client pixel whose world point lies within the coordinate limit.
void FrameBandAtPixel(bool start, int x, int y);
// The band's frame normalised.
engine::Segment FrameBandRectangle();

// The marked position as an XOR X with a one-pixel circle around it.
void DrawMarkedPosition();

// The band's world lines as last drawn (for tests); empty when not on screen.
const std::vector<engine::Segment>& RubberBandLines();

void ResetRubberBandState();

}  // namespace app
