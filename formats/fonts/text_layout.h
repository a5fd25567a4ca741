// Lays text out as strokes of the loaded vector font, placed by scale,
// mirror, rotation and origin, and feeds each stroke to a sink.
//
// Glyph coordinates (design units) reach internal units in this order: negate
// x if mirrored, offset by the pen, scale per axis, turn by the text angle
// (without rounding error for quarter turns), then offset by the origin.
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

// Sizes glyphs relative to the loaded font's design height: height sets the Y
// scale, width the X scale (width 0 reuses Y). Resets the pen to (0, 0).
// False, changing nothing, without a font or with height < 1.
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

// Handles one character. CR returns the pen to x 0 and LF does that and drops
// a line; other codes below 32 or above 127 are skipped. Printable glyphs emit
// their strokes (dot-font dots as zero-length strokes) and advance the pen,
// leftwards when mirrored; with no sink only the pen moves. False if a stroke
// fell outside the coordinate range or the sink rejected it; strokes already
// emitted remain.
bool DrawTextCharacter(int c);
// Every character until one fails; false when one did.
bool DrawTextRun(std::string_view text);

void ResetTextLayoutState();

}  // namespace formats
