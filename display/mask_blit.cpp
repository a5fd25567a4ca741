// Transfer of the layer mask, the drawing colour, the negative finish and
// the clear-polarity pass.
#include "display/mask_blit.h"

#include <algorithm>

#include "display/drawing_area.h"
#include "display/mask_buffer.h"
#include "display/paint_threads.h"
#include "display/view_dc.h"
#include "engine/core/abort.h"
#include "engine/core/messages.h"

namespace display {

// Moves the pixels collected in the layer mask to the view, or lets them pile up when gDirectBlit
// is clear. Colour changes, layer ends and clear-polarity switches all go through FlushLayerMask,
// whose result tells the caller whether the mask was sent out. A flush has to come before the
// colour or the polarity flag changes, because the pending pixels belong to the old state. A
// failed transfer or allocation leaves through FailPaintingOutOfMemory, which does not return.
constinit thread_local std::uint8_t gDirectBlit = 0;
constinit thread_local platform::Colour gDrawColor = 0;
engine::Point gBlitOrigin;
constinit thread_local std::uint32_t gBlitRowCount = 0;
constinit thread_local std::uint8_t gClearPolarity = 0;
constinit thread_local std::uint8_t gPaintingSelection = 0;
std::uint8_t gXorLayerColors = 0;

void FailPaintingOutOfMemory() {
    ShowPaintMessage([] { engine::ReportError(engine::kOutOfMemoryError); });
    engine::AbortTo<engine::gPaintAbortJump>(engine::kOutOfMemoryError);
}

void SetDrawColor(platform::Colour colour) {
    if (colour == gDrawColor) return;
    // The context still holds the old background colour here, so the pending pixels go out in the
    // colour they were painted for.
    if (FlushLayerMask()) {
        EnsureViewDC();
        if (gViewDC != nullptr) gViewDC->SetBackgroundColour(colour);
    }
    gDrawColor = colour;
}

bool FlushLayerMask() {
    if (gDirectBlit == 0) return false;
    if (!BlitLayerMask(ChooseRasterOp())) FailPaintingOutOfMemory();
    return true;
}

platform::RasterOp ChooseRasterOp() {
    // The order of the tests is the precedence: erasing wins over the selection, and the selection
    // over XOR colours.
    if (gClearPolarity != 0) return platform::RasterOp::SourceErase;
    if (gPaintingSelection != 0) return platform::RasterOp::SourcePaint;
    if (gXorLayerColors != 0) return platform::RasterOp::SourceInvert;
    return platform::RasterOp::SourcePaint;
}

bool BlitLayerMask(platform::RasterOp op) {
    platform::MonoBitmap bitmap;
    // Comes before the row test, so a mask without data is reported as a failure even if no row is
    // used.
    if (!gLayerMask.MakeBitmap(bitmap)) return false;
    if (gLayerMask.rowsUsed == 0) return true;
    gBlitRowCount += gLayerMask.rowsUsed;
    // Without a context there is nowhere to draw: the mask is only emptied.
    if (gViewDC != nullptr) {
        gViewDC->BlitMono(gBlitOrigin.x, gBlitOrigin.y, static_cast<std::int32_t>(gLayerMask.width),
                          static_cast<std::int32_t>(gLayerMask.rowsUsed), bitmap, 0, 0, op);
    }
    // Only the used rows can hold set bits.
    std::fill_n(gLayerMask.data,
                static_cast<std::size_t>(gLayerMask.rowsUsed) * gLayerMask.bytesPerRow, 0);
    return true;
}

void ApplyNegativeFill(platform::Colour padColours, platform::Colour traceColours) {
    // Both words are 0 when no negative layer contributed a colour. Beyond this test the trace
    // colours play no part.
    if (padColours == 0 && traceColours == 0) return;
    if (gDirectBlit != 0) {
        PatInvertArea(padColours);
    } else {
        gLayerMask.Invert();
    }
}

void PatInvertArea(platform::Colour colour) {
    EnsureViewDC();
    if (gViewDC == nullptr) return;
    // Takes the full height rather than the used rows, since areas without any element must be
    // inverted too.
    gViewDC->PatternBlit(gBlitOrigin.x, gBlitOrigin.y, static_cast<std::int32_t>(gLayerMask.width),
                         static_cast<std::int32_t>(gLayerMask.height), colour,
                         platform::RasterOp::PatternInvert);
}

void SetClearPolarity(bool on) {
    // Makes repeated calls harmless, so EndPainting can leave the mode without knowing whether it
    // was on.
    if ((gClearPolarity != 0) == on) return;
    // ChooseRasterOp reads the flag during this flush: on entering, the layer's own pixels go out
    // normally, and on leaving, the scratch pixels go out as SourceErase.
    if (FlushLayerMask()) {
        gClearPolarity = on ? 1 : 0;
        return;
    }
    if (on) {
        // The layer's pixels are put aside; the scratch elements go into a clean mask.
        gSavedLayerMask = std::move(gLayerMask);
        // At least one byte is requested, even for a mask of size 0.
        const std::uint32_t bytes = std::max<std::uint32_t>(gSavedLayerMask.size, 1);
        if (!gLayerMask.Allocate(bytes)) {
            // Puts the layer's pixels back before the jump, with the flag still clear, so the
            // failed switch loses nothing.
            gLayerMask = std::move(gSavedLayerMask);
            FailPaintingOutOfMemory();
        }
        gLayerMask.width = gSavedLayerMask.width;
        gLayerMask.height = gSavedLayerMask.height;
        gLayerMask.bytesPerRow = gSavedLayerMask.bytesPerRow;
        gLayerMask.size = gSavedLayerMask.size;
        gLayerMask.firstRow = gSavedLayerMask.firstRow;
        gLayerMask.Clear();
        gClearPolarity = 1;
        return;
    }
    // Every pixel the scratch elements set is cleared from the layer's pixels.
    if (gSavedLayerMask.data != nullptr) {
        // The smaller size bounds the loop for both buffers. Bits 1111 put aside and 0101 set by
        // scratch elements leave 1010.
        const std::uint32_t n = std::min(gSavedLayerMask.size, gLayerMask.size);
        if (gLayerMask.data != nullptr) {
            for (std::uint32_t i = 0; i < n; ++i)
                gSavedLayerMask.data[i] &= static_cast<std::uint8_t>(~gLayerMask.data[i]);
        }
        gLayerMask = std::move(gSavedLayerMask);
    }
    gClearPolarity = 0;
}

}  // namespace display
