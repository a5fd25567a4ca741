// Text as strokes: the characters of the loaded vector font scaled, mirrored,
// rotated and moved to the text origin, each stroke handed to a sink.
//
// A glyph point (x, y) in design units becomes internal units as follows:
// mirror (x = -x) when mirrored, add the pen position, multiply by the scale
// factors, rotate by the text angle (exactly for multiples of 90 degrees),
// add the text origin.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"

namespace formats {

// Receives each stroke in internal units; false stops the text.
using StrokeSink = std::function<bool(const engine::Segment& stroke)>;

struct TextState {
    int64_t penX = 0;  // pen position inside the text, design units
    int64_t penY = 0;
    double scaleX = 1.0;  // internal units per design unit
    double scaleY = 1.0;
    double angle = 0.0;  // degrees, counter-clockwise
    double sine = 0.0;
    double cosine = 1.0;
    bool mirrored = false;
    engine::PointD origin;    // internal units
    double extraSpace = 0.0;  // added to each advance, as a fraction of it
    double extraLine = 0.0;   // added to the line height, as a fraction of the cell height
    StrokeSink sink;          // empty: the text is only measured
};

extern TextState gTextState;

// Scale Y = height / design height of the loaded font; scale X = width /
// design height, or scale Y when width is 0. The pen restarts at (0, 0).
// False (nothing changed) when height is below 1 or no font is loaded.
bool SetTextScale(int32_t width, int32_t height);
void SetTextAngle(double degrees);

// round((1 + extra line) x cell height) and w + round(w x extra space) for
// an advance w, in design units.
int64_t TextLineHeight();
int64_t TextAdvance(int32_t width);

// The glyph point at the pen in internal units; false when it lies outside
// the coordinate range.
bool TextPointToInternal(int64_t x, int64_t y, engine::Point& out);
// The same without rounding or range check.
engine::PointD TextPointToInternalD(int64_t x, int64_t y);

// One character: LF is a CR and a move down by the line height; CR puts the
// pen x back to 0; other characters below 32 or above 127 are ignored; a
// drawable character draws its strokes (dots of the dot font as zero-length
// strokes) and advances the pen (to the left when mirrored). Without a sink
// the pen only moves. False when a stroke left the coordinate range or the
// sink refused one (the strokes before it stay drawn).
bool DrawTextCharacter(int c);
// Every character until one fails; false when one did.
bool DrawTextRun(std::string_view text);

void ResetTextLayoutState();

}  // namespace formats
