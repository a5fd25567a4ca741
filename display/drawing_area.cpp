// Sizes and allocation of the masks, and the reset of the mask modules.
#include "display/drawing_area.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "display/frame_marking.h"
#include "display/mask_blit.h"
#include "display/mask_buffer.h"
#include "display/span_writers.h"
#include "display/stamp.h"
#include "display/view_dc.h"
#include "display/viewport.h"
#include "engine/core/view_state.h"

namespace display {

// Sizes and allocates the one-bit masks and keeps the client size, its centre and the view centre
// in step with them. AllocateScreenMasks makes both masks large enough for the screen;
// ResizeDrawingArea then sets the size in use, growing the layer mask or shrinking the area when
// memory is short. SetDrawingArea adds the view centre and refreshes the visible window.
std::uint32_t gScreenMaskBytes = 0;
engine::Point gDrawingAreaSize;
constinit thread_local PaintBand gPaintBand;

engine::Hook<engine::Point()> ScreenPixelSizeHook("ScreenPixelSize", [] {
    return engine::Point{1024, 768};
});

// The stamp mask is not tried when the layer mask fails.
bool AllocateMasks(std::uint32_t n) { return gLayerMask.Allocate(n) && gStampMask.Allocate(n); }

bool AllocateScreenMasks() {
    const engine::Point screen = ScreenPixelSizeHook();
    const std::uint64_t w = std::clamp<std::int64_t>(screen.x, 0, kMaxMaskSide);
    const std::uint64_t h = std::clamp<std::int64_t>(screen.y, 0, kMaxMaskSide);
    // Rows are padded to whole 32-bit words: a width of 1000 counts as 1024. For 1024 x 768 the
    // result is (786432 + 32) / 8 = 98308 bytes.
    gScreenMaskBytes = static_cast<std::uint32_t>((((w + 31) & ~std::uint64_t{31}) * h + 32) / 8);
    MaskBuffer probe;
    // The probe is only sized, not allocated; it yields the byte count MaskBuffer itself works
    // out.
    probe.SetSize(static_cast<std::int32_t>(w), static_cast<std::int32_t>(h));
    return AllocateMasks(std::max(gScreenMaskBytes, probe.size));
}

bool EnsureMaskFits(MaskBuffer& mask) {
    if (mask.Fits()) return true;
    // The old array stays until the new one is had.
    MaskBuffer larger;
    // Asks for at least one byte, even for an empty area. On failure the mask is untouched.
    if (!larger.Allocate(std::max<std::uint32_t>(mask.size, 1))) return false;
    // Only the array and its capacity change hands; the size already set stays.
    std::swap(mask.data, larger.data);
    std::swap(mask.capacity, larger.capacity);
    return true;
}

void ResizeDrawingArea(std::int32_t w, std::int32_t h, std::int32_t limitMb) {
    w = std::clamp(w, 0, kMaxMaskSide);
    h = std::clamp(h, 0, kMaxMaskSide);
    gLayerMask.SetSize(w, h);
    if (limitMb > 0 && std::uint64_t{gLayerMask.size} >
                           std::uint64_t{static_cast<std::uint32_t>(limitMb)} * 1048576u) {
        // The side of a square whose bits fill the limit: 2 MB gives sqrt(16) x 1024 = 4096, and
        // 4096 x 4096 / 8 is 2 MB.
        const double side = std::rint(std::sqrt(static_cast<double>(limitMb) * 8.0) * 1024.0);
        w = h = static_cast<std::int32_t>(std::min<double>(side, kMaxMaskSide));
        gLayerMask.SetSize(w, h);
    }
    // The area grew past what the array was made for: a larger array, or,
    // when memory runs out, only the rows the old one holds.
    if (!gLayerMask.Fits() && !EnsureMaskFits(gLayerMask)) {
        const std::uint32_t rows =
            gLayerMask.bytesPerRow != 0 ? gLayerMask.capacity / gLayerMask.bytesPerRow : 0;
        // One row is held back, since rows 0 to h count as visible: room for 100 rows gives h =
        // 99.
        h = rows >= 1 ? static_cast<std::int32_t>(rows) - 1 : 0;
        if (gLayerMask.data == nullptr) w = h = 0;
        gLayerMask.SetSize(w, h);
    }
    gDrawingAreaSize = engine::Point{w, h};
    engine::gClientSize = gDrawingAreaSize;
    gClientCentre = engine::Point{w / 2, h / 2};
}

void SetDrawingArea(std::int32_t w, std::int32_t h, std::int32_t cx, std::int32_t cy,
                    std::int32_t limitMb) {
    ResizeDrawingArea(w, h, limitMb);
    engine::gViewCentre = engine::Point{cx, cy};
    // Must follow both the new size and the new centre.
    UpdateVisibleWindow();
}

void ResetMaskState() {
    gLayerMask.Free();
    gStampMask.Free();
    gSavedLayerMask.Free();
    for (MaskBuffer* m : {&gLayerMask, &gStampMask, &gSavedLayerMask}) *m = MaskBuffer{};
    gScreenMaskBytes = 0;
    gDrawingAreaSize = engine::Point{};
    // Thread-local, so only the calling thread's band is cleared.
    gPaintBand = PaintBand{};
    gDirectBlit = 0;
    gDrawColor = 0;
    gBlitOrigin = engine::Point{};
    gBlitRowCount = 0;
    gClearPolarity = 0;
    gPaintingSelection = 0;
    gXorLayerColors = 0;
    gStampOrigin = engine::Point{};
    ReleaseStampObjects();
    gViewDC = nullptr;
    gCrossPenIndex = 0;
    gSpanSink = LayerMaskSpan;
    gBaseSpanSink = LayerMaskSpan;
}

}  // namespace display
