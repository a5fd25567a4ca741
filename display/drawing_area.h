// The drawing area: the size of the masks and of the client area they cover,
// and the allocation of the two masks for a screen.
#pragma once

#include <cstdint>

#include "display/mask_buffer.h"
#include "engine/core/hook.h"
#include "engine/geometry/point.h"

namespace display {

// (screen width rounded up to 32 x screen height + 32) / 8.
extern std::uint32_t gScreenMaskBytes;
// Width and height last given to ResizeDrawingArea.
extern engine::Point gDrawingAreaSize;

// The band of the area being painted on its own (PaintViewPictureInBands):
// the drawing context and the layer mask hold rows top .. top + rows - 1 of
// the area, while every element is placed and clipped as for the whole area.
// rows 0: the whole area is painted.
struct PaintBand {
    std::int32_t top = 0;
    std::int32_t rows = 0;
};
extern thread_local PaintBand gPaintBand;

// The screen's size in pixels. Default: 1024 x 768 (the masks grow when a
// larger area is painted).
extern engine::Hook<engine::Point()> ScreenPixelSizeHook;

// Sizes both masks for a drawing area as large as the screen (setting
// gScreenMaskBytes). False, with message 101 shown, when out of memory; the
// caller then quits.
bool AllocateScreenMasks();
// Allocates the layer mask, then the stamp mask, with n bytes each.
bool AllocateMasks(std::uint32_t n);
// Sizes the layer mask for a w x h area; with a memory limit in MB (0 none)
// an area whose mask would pass it becomes a square of side
// rint(sqrt(limit x 8) x 1024). A mask that outgrows its allocation is
// allocated again; when that fails, the area keeps the rows that fit. Then
// gDrawingAreaSize, gClientSize = the area and gClientCentre = its centre.
void ResizeDrawingArea(std::int32_t w, std::int32_t h, std::int32_t limitMb);
// ResizeDrawingArea, gViewCentre = (cx, cy), UpdateVisibleWindow.
void SetDrawingArea(std::int32_t w, std::int32_t h, std::int32_t cx, std::int32_t cy,
                    std::int32_t limitMb);
// Makes sure the mask's size fits its allocation, allocating it again when
// not. False when memory ran out (message 101 shown).
bool EnsureMaskFits(MaskBuffer& mask);

// Frees both masks and returns every state of the mask, blit, stamp, span
// and drawing-context modules to its start value.
void ResetMaskState();

}  // namespace display
