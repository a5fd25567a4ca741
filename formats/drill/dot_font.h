// The built-in 4x7 dot font: digits, letters (either case), '/' and '-'.
// Each glyph is four columns of seven dots, row 0 at the bottom. The drill
// reader drills its dots as canned text; the vector-font text draws them as
// zero-length traces.
#pragma once

#include <functional>

#include "engine/geometry/point.h"

namespace formats {

// Called once per dot with its (column, row) after the active point
// transform; false stops the character.
using DotCallback = std::function<bool(const engine::Point& dot)>;

// The dots of the character in column order, bottom row first; false when the
// callback stopped the character. A character without a glyph has no dots.
bool DrawDotText(char c, const DotCallback& callback);

// The four column bytes of the character's glyph (bit r is the dot in row r);
// null when it has none.
const unsigned char* DotGlyph(char c);

inline constexpr int kDotColumns = 4;
inline constexpr int kDotRows = 7;

}  // namespace formats
