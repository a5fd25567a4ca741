// A finished drawing surface as a bitmap the toolkit can show: the surface
// keeps colours as 0x00BBGGRR, a wx image wants R, G, B bytes.
#pragma once

#include <wx/bitmap.h>

#include "platform/core/surface.h"

namespace wxui {

// rows: the surface's first rows only (-1: all of them).
wxBitmap BitmapFromSurface(const platform::Surface& surface, int rows = -1);

}  // namespace wxui
