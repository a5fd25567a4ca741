// Copying the layer mask to the view in the layer's colour; also the current
// drawing colour, the negative-layer finish and clear-polarity passes.
//
// The mask is blitted as a monochrome bitmap: set bits become the context's
// background colour (the layer colour from SetDrawColor) and clear bits its
// text colour (the view background from BeginViewPaint). Hence SourcePaint
// adds the layer colour's bits under set pixels, SourceInvert XORs them in so
// overlaps can be undone, and SourceErase (0x220326) strips them.
#pragma once

#include <cstdint>

#include "engine/geometry/point.h"
#include "platform/core/surface.h"

namespace display {

// Set (screen and colour printing): the mask goes to gViewDC at every colour
// change and layer end. Clear (monochrome printing): all layers pile up in the
// mask and the printer code copies it out once.
extern thread_local std::uint8_t gDirectBlit;
// The colour of the mask content not yet transferred.
extern thread_local platform::Colour gDrawColor;
// Device position at which mask pixel (0, 0) lands.
extern engine::Point gBlitOrigin;
// Sum of rowsUsed of all masks transferred since it was last reset.
extern thread_local std::uint32_t gBlitRowCount;
// A clear-polarity (scratch) layer is being painted.
extern thread_local std::uint8_t gClearPolarity;
// The layer painter is painting the selected bank.
extern thread_local std::uint8_t gPaintingSelection;
// Setup > Advanced > Draw Layer Colors With XOR.
extern std::uint8_t gXorLayerColors;

// When the colour differs from gDrawColor: FlushLayerMask, and when that
// transferred, EnsureViewDC and the context's background colour = colour;
// then gDrawColor = colour.
void SetDrawColor(platform::Colour colour);
// In direct mode copies the mask out with ChooseRasterOp's operation and
// returns true (a failed copy aborts the paint as out of memory); otherwise
// does nothing and returns false.
bool FlushLayerMask();
// SourceErase in a clear-polarity pass; SourcePaint while the selection is
// painted; SourceInvert with XOR layer colours; SourcePaint otherwise.
platform::RasterOp ChooseRasterOp();
// The used rows of the layer mask onto gViewDC at gBlitOrigin with the
// operation (width = the mask's width), gBlitRowCount += rowsUsed, the mask
// cleared. Nothing when no row is used. False when the mask has no data.
bool BlitLayerMask(platform::RasterOp op);
// Both colour words 0: nothing. Direct mode: PatInvertArea (pad colours);
// otherwise the layer mask inverted.
void ApplyNegativeFill(platform::Colour padColours, platform::Colour traceColours);
// The rectangle of the layer mask's width and height at gBlitOrigin XORed
// with a solid brush of the colour.
void PatInvertArea(platform::Colour colour);
// Enters or leaves a clear-polarity pass (nothing when already so): the mask
// is flushed first; in direct mode only the flag changes; in accumulating
// mode the layer mask is put aside and a clean one of its size takes its
// place, and on leaving every pixel set in it is cleared from the one put
// aside, which becomes the layer mask again.
void SetClearPolarity(bool on);

// Error 43 "Insufficient memory", then the jump to gPaintAbortJump.
[[noreturn]] void FailPaintingOutOfMemory();

}  // namespace display
