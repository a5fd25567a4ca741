// A small fixed-width dot font (5 by 7 dots a character) in which the
// wizard's break ruler draws the sample lines, so that every column has the
// same width on every backend. Lower-case letters are drawn as capitals.
#pragma once

#include <string_view>

#include "platform/core/surface.h"

namespace wizard {

inline constexpr int kRulerGlyphColumns = 5;
inline constexpr int kRulerGlyphRows = 7;

// Draws text from (x, y) (the top left of its first cell); each dot is
// scale by scale pixels and each cell cellWidth pixels wide.
void DrawRulerText(platform::Surface& surface, int x, int y, std::string_view text,
                   platform::Colour colour, int scale, int cellWidth);

}  // namespace wizard
