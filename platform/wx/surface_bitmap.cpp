/*
 * Copies the surface's colours row by row into a packed RGB buffer, from which the image and then
 * the bitmap are made.
 */
#include "platform/wx/surface_bitmap.h"

#include <wx/image.h>

#include <cstdlib>

namespace wxui {

wxBitmap BitmapFromSurface(const platform::Surface& surface, int rows) {
    const int width = surface.Width();
    // With a surface 40 rows high, -1 and 50 both give 40, and 10 gives 10.
    const int height = rows < 0 || rows > surface.Height() ? surface.Height() : rows;
    if (width <= 0 || height <= 0) return wxBitmap();
    // wxImage takes over a buffer from malloc.
    auto* rgb =
        static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(width) * height * 3));
    if (rgb == nullptr) return wxBitmap();
    unsigned char* out = rgb;
    for (int y = 0; y < height; ++y) {
        const platform::Colour* row = surface.Row(y);
        for (int x = 0; x < width; ++x) {
            *out++ = platform::RedOf(row[x]);
            *out++ = platform::GreenOf(row[x]);
            *out++ = platform::BlueOf(row[x]);
        }
    }
    // The false makes the image own the buffer and free it.
    return wxBitmap(wxImage(width, height, rgb, false));
}

}  // namespace wxui
