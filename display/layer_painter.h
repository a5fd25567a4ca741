// The layer painter decides which layers and banks get drawn, in what order
// and colour; the element rasteriser fills the layer mask and the mask is
// then copied out in the layer's colour.
//
// A full paint draws negative layers first and inverts the result in their
// colours, then the remaining visible layers in ascending order, and last the
// selection bank top layer first in the selection colours. A scratch layer
// erases whatever lies under it.
#pragma once

#include <cstdint>

#include "platform/core/surface.h"

namespace display {

// View > Visibility > Selected: bit 0 set shows the selection in contrasting
// colours, clear in white.
extern std::uint8_t gSelectedInContrast;
// The XOR overlays (cross, frame, grid, rubber band) are meant to be shown.
extern std::uint8_t gOverlaysShown;

// ---- Colours -------------------------------------------------------------------------------

// The palette entry of the layer's colour index (an index outside 1..15 or
// a layer outside 1..99 gives the background entry 0).
platform::Colour LayerColor(std::int32_t layer);
// By intensity every channel that is not 0 has its top bit flipped; by
// colour the colour XOR 0xFFFFFF. A black result becomes 0x3F3F3F.
platform::Colour ContrastColour(platform::Colour colour, bool byIntensity);
// Fills gPaintColours with the layer's colour; with Pad-to-Trace contrast on,
// a positive layer's pads and polygons get the contrasting colour. Returns
// pad colour | trace colour << 32.
std::uint64_t LayerPaintColours(std::int32_t layer);
// gPaintColours for the selection on the layer: white, or with
// gSelectedInContrast the layer colours contrasted again by intensity.
std::uint64_t SelectionPaintColours(std::int32_t layer);

// ---- Layer tests ----------------------------------------------------------------------------

// Visible and negative.
bool IsVisibleNegativeLayer(std::int32_t layer);
bool IsLayerNegativeOrScratch(std::int32_t layer);
// The layer's list in the bank (0..3) is not empty and the layer is visible.
bool IsLayerShownWithData(std::int32_t bank, std::int32_t layer);

// ---- Painting ---------------------------------------------------------------------------------

// Paints the whole picture into the current drawing target (prepared by the
// caller: background, mask, span writers; the caller holds the drawing
// lock). Returns the OR of every pad colour used in the low word and of every
// trace colour in the high word (0 when nothing was painted). A user abort or
// a painting failure ends the run early with the colours gathered so far.
std::uint64_t PaintAllLayers();
// Paints the staging banks 2 and 3 over the current picture when that gives
// the picture a full repaint would; otherwise requests a full redraw. selectNew:
// bank 2 is about to become selected (and bank 3 unselected), else the other
// way round. False when painting was aborted.
bool PaintStagedData(bool selectNew);
// Bank 2 of one layer painted and transferred under the painting guard; true
// unless aborted.
bool PaintStagingBankOfLayer(std::int32_t layer);
// The kinds of the layer's bank into the layer mask: traces and arcs, then
// pads, then polygons, as far as each is shown.
void PaintLayerElements(std::int32_t bank, std::int32_t layer);
// PaintLayerElements and the transfer; a scratch layer outside the selection
// in clear-polarity mode.
void PaintLayerBank(std::int32_t bank, std::int32_t layer);
// PaintLayerBank under the painting guard, then EndPainting; true unless aborted.
bool PaintLayerBankGuarded(std::int32_t bank, std::int32_t layer);
// Ends a painting run, completed or aborted: clear-polarity mode left, a
// stamp preparation undone, the selection flag and colours cleared, the
// painting copies (pad primitives, the polygon in gCurrentElement) freed.
void EndPainting();

// Remembers whether the overlays are shown and, unless drawing is suspended,
// shows or hides them now.
void ShowCursorOverlays(bool show);

// Points the job model's PaintStagedDataHook at PaintStagedData.
void InstallLayerPainterHooks();
void ResetLayerPainterState();

}  // namespace display
