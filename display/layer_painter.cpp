// Layer order, layer and selection colours, negative and scratch layers, and
// the incremental painting of staged data.
#include "display/layer_painter.h"

#include <new>

#include "display/drawing_lock.h"
#include "display/element_rasteriser.h"
#include "display/element_view_options.h"
#include "display/mask_blit.h"
#include "display/scan/span_clip.h"
#include "display/span_writers.h"
#include "display/view_hooks.h"
#include "display/viewport.h"
#include "engine/core/abort.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/geometry/transform.h"
#include "engine/job/element_database.h"
#include "engine/job/element_enumerator.h"
#include "engine/job/element_register.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/staging_banks.h"

namespace display {

using platform::Colour;

// Chooses the layers and banks to paint, their order and their colours, and runs the painting
// under an abort guard. The colour functions fill gPaintColours, PaintLayerElements hands the
// elements of a bank to the rasteriser, and PaintLayerBank transfers the resulting mask.
// PaintAllLayers builds the whole picture, while PaintStagedData adds staged data on top only if
// every staged layer passes a test, and otherwise asks for a full redraw. Guarded runs share
// per-thread state such as the selection flag, the colours and the saved point transform, so each
// must be followed by EndPainting.
std::uint8_t gSelectedInContrast = 0;
std::uint8_t gOverlaysShown = 0;

namespace {

constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kContrastOfBlack = 0x3F3F3F;

// The point transform in force before the run (the polygon pass replaces it).
constinit thread_local engine::PointTransform gTransformBeforeRun = nullptr;

std::uint64_t ColourWords() {
    // The trace colour is widened before the shift, so that it lands in the high word instead of
    // being lost.
    return std::uint64_t{gPaintColours[0]} | (std::uint64_t{gPaintColours[1]} << 32);
}

bool IsDataLayerIndex(std::int32_t layer) { return engine::IsDataLayer(layer); }

// Runs a painting section under gPaintAbortJump; an out-of-memory inside it
// is reported (error 43) and ends the section the same way. Returns the code.
template <typename F>
int GuardedPaint(F&& section) {
    // Saved for EndPainting, which puts it back even if the section is cut short by an abort.
    gTransformBeforeRun = engine::gPointTransform;
    return engine::GuardPaint([&] {
        try {
            section();
        } catch (const std::bad_alloc&) {
            // Jumps to the abort point that GuardPaint has set up, so running out of memory takes
            // the same way out as other aborts.
            FailPaintingOutOfMemory();
        }
    });
}

bool HasVisibleScratchLayerAbove(std::int32_t layer) {
    // Starts above the layer because a full paint goes upward, and looks at the unselected bank
    // only, since scratch layers of the selection do not erase.
    for (std::int32_t l = layer + 1; l <= engine::gHighestLayer[engine::kUnselectedBank]; ++l) {
        if (engine::gBanks[engine::kUnselectedBank][l] != nullptr && engine::IsLayerVisible(l) &&
            engine::IsLayerScratch(l)) {
            return true;
        }
    }
    return false;
}

// Bank 2 goes to the selected bank when selectNew, bank 3 when not.
bool GoesToSelection(bool selectNew, std::int32_t bank) {
    return (bank == engine::kStagingBank) == selectNew;
}

bool CanPaintStagedLayer(bool selectNew, std::int32_t bank, std::int32_t layer) {
    // Such layers invert or erase what others have painted, which cannot be reproduced by adding
    // pixels on top.
    if (IsLayerNegativeOrScratch(layer)) return false;
    // XOR transfers would cancel where new elements overlap old ones of the layer.
    if (gXorLayerColors != 0) return false;
    // A scratch layer above clears what lies below it in a full repaint.
    if (!GoesToSelection(selectNew, bank) && HasVisibleScratchLayerAbove(layer)) return false;
    if (!selectNew) return true;
    const std::uint64_t layerColours = LayerPaintColours(layer);
    const std::uint64_t selectionColours = SelectionPaintColours(layer);
    // Passes if the selection colours contain every bit of the layer colours, for pads and traces
    // alike. A layer of 0x0000FF under a white selection passes here, but fails the reverse test
    // for bank 3, where 0xFFFF00 is left over.
    if (bank == engine::kStagingBank) return (layerColours & ~selectionColours) == 0;
    return (selectionColours & ~layerColours) == 0;
}

bool PaintStagedLayer(bool selectNew, std::int32_t bank, std::int32_t layer) {
    const bool asSelection = GoesToSelection(selectNew, bank);
    // Data bound for a hidden bank does not show after the merge either.
    if (!engine::IsBankShown(asSelection ? engine::kSelectedBank : engine::kUnselectedBank))
        return true;
    if (asSelection) {
        // Called for its effect on gPaintColours. Colours and flag are set anew for each layer,
        // because the EndPainting inside PaintLayerBankGuarded clears them.
        SelectionPaintColours(layer);
        gPaintingSelection = 1;
    } else {
        LayerPaintColours(layer);
    }
    return PaintLayerBankGuarded(bank, layer);
}

template <typename Fn>
bool ForEachStagedLayer(bool selectNew, Fn&& fn) {
    // Stops at the first false. This makes the same walk serve as a test that all layers must pass
    // and as a painting run that ends on an abort.
    for (const std::int32_t bank : {engine::kStagingBank, engine::kSelectedStagingBank}) {
        for (std::int32_t layer = engine::gHighestLayer[bank]; layer >= 1; --layer) {
            if (!IsLayerShownWithData(bank, layer)) continue;
            if (!fn(selectNew, bank, layer)) return false;
        }
    }
    return true;
}

}  // namespace

// ---- Colours
// ---------------------------------------------------------------------------------------

Colour LayerColor(std::int32_t layer) {
    if (!IsDataLayerIndex(layer)) return engine::gOptions.gColorPalette()[0];
    // Read as signed, so a colour byte above 127 turns negative and falls back to the background
    // entry.
    const std::int8_t index = static_cast<std::int8_t>(engine::gLayerTable[layer].colour);
    if (index < 0 || index > engine::kLayerColourCount) return engine::gOptions.gColorPalette()[0];
    return engine::gOptions.gColorPalette()[static_cast<std::size_t>(index)];
}

Colour ContrastColour(Colour colour, bool byIntensity) {
    Colour result;
    if (byIntensity) {
        result = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const Colour channel = (colour >> shift) & 0xFF;
            // Channels at 0 stay at 0: 0x00FF40 becomes 0x007FC0.
            if (channel != 0) result |= (channel ^ 0x80) << shift;
        }
    } else {
        result = (colour ^ kWhite) & kWhite;
    }
    // White by colour and 0x808080 by intensity both come out as 0, which would add no bits to the
    // picture under SourcePaint.
    return result == 0 ? kContrastOfBlack : result;
}

std::uint64_t LayerPaintColours(std::int32_t layer) {
    const Colour c = LayerColor(layer);
    gPaintColours[0] = c;
    gPaintColours[1] = c;
    if (PadToTraceContrast() && IsDataLayerIndex(layer) && !engine::IsLayerNegative(layer)) {
        // Only the pad word changes; the trace word keeps the plain layer colour.
        gPaintColours[0] = ContrastColour(c, ContrastByIntensity());
    }
    return ColourWords();
}

std::uint64_t SelectionPaintColours(std::int32_t layer) {
    if ((gSelectedInContrast & 1) == 0) {
        gPaintColours[0] = kWhite;
        gPaintColours[1] = kWhite;
    } else {
        LayerPaintColours(layer);
        // Contrasts whatever LayerPaintColours left, so a pad colour already contrasted by
        // intensity can return to its start: 0xFF becomes 0x7F and then 0xFF again.
        gPaintColours[0] = ContrastColour(gPaintColours[0], true);
        gPaintColours[1] = ContrastColour(gPaintColours[1], true);
    }
    return ColourWords();
}

// ---- Layer tests
// --------------------------------------------------------------------------------------

bool IsVisibleNegativeLayer(std::int32_t layer) {
    return IsDataLayerIndex(layer) && (engine::gLayerTable[layer].flags & 3) == 3;
}

bool IsLayerNegativeOrScratch(std::int32_t layer) {
    return IsDataLayerIndex(layer) && (engine::gLayerTable[layer].flags &
                                       (engine::kLayerNegative | engine::kLayerScratch)) != 0;
}

bool IsLayerShownWithData(std::int32_t bank, std::int32_t layer) {
    // The range checks come first because they guard the indexing of gBanks and the layer table.
    return engine::IsBankNumber(bank) && IsDataLayerIndex(layer) &&
           engine::gBanks[bank][layer] != nullptr && engine::IsLayerVisible(layer);
}

// ---- Painting
// ------------------------------------------------------------------------------------------

void PaintLayerElements(std::int32_t bank, std::int32_t layer) {
    // Repeat copies within one pixel are painted once (the enumerator's pixel walk).
    static constexpr engine::CopyPixels kPixels{WorldToScreenX, WorldToScreenY};
    const std::uint8_t shown = engine::gVisibilityMask;
    if ((shown & engine::kShowTraces) != 0) {
        gColourPending = 1;
        engine::EnumerateElements(bank, layer, engine::kTraceKind, BeginTraceBlock, &kPixels);
        // Arcs are enumerated without the pixel walk, so their repeat copies are not thinned out.
        engine::EnumerateElements(bank, layer, engine::kArcKind, BeginArcBlock);
    }
    if ((shown & engine::kShowPads) != 0) {
        gColourPending = 1;
        engine::EnumerateElements(bank, layer, engine::kPadKind, BeginPadBlock, &kPixels);
        EndHole();
    }
    // The count has no bank index: it can rule the polygon pass out, but the enumeration still
    // decides what this bank holds.
    if (engine::gElementCounts[layer][engine::kPolygonKind] != 0 &&
        (shown & engine::kShowPolygons) != 0) {
        ResetPen();
        gColourPending = 1;
        engine::EnumerateElements(bank, layer, engine::kPolygonKind, BeginPolygonBlock, &kPixels);
    }
}

void PaintLayerBank(std::int32_t bank, std::int32_t layer) {
    // Selected elements of a scratch layer are painted like others instead of erasing. No
    // FlushLayerMask is needed in this branch, as SetClearPolarity flushes on entering and on
    // leaving.
    if (engine::IsLayerScratch(layer) && gPaintingSelection == 0) {
        SetClearPolarity(true);
        PaintLayerElements(bank, layer);
        SetClearPolarity(false);
        return;
    }
    PaintLayerElements(bank, layer);
    FlushLayerMask();
}

std::uint64_t PaintAllLayers() {
    engine::ClearUserAbort();
    // Lives outside the guarded section, so the colours gathered before an abort are still
    // returned.
    std::uint64_t used = 0;
    GuardedPaint([&] {
        if (engine::IsBankShown(engine::kUnselectedBank)) {
            for (std::int32_t layer = 1; layer <= engine::gHighestLayerShown; ++layer) {
                if (!IsVisibleNegativeLayer(layer) || !engine::LayerHasElements(layer)) continue;
                // Counted before the bank is checked, so a negative layer with an empty unselected
                // list still causes the inversion below.
                used |= LayerPaintColours(layer);
                if (engine::gBanks[engine::kUnselectedBank][layer] != nullptr)
                    PaintLayerBank(engine::kUnselectedBank, layer);
            }
            // Must follow all negative layers and precede the positive ones, which would otherwise
            // be inverted too. Without a negative layer both words are 0 and nothing happens.
            ApplyNegativeFill(static_cast<Colour>(used), static_cast<Colour>(used >> 32));
            for (std::int32_t layer = 1; layer <= engine::gHighestLayer[engine::kUnselectedBank];
                 ++layer) {
                // Value 1 means visible without the negative bit, so layers painted in the first
                // loop are not painted again.
                if ((engine::gLayerTable[layer].flags & 3) != 1) continue;
                if (engine::gBanks[engine::kUnselectedBank][layer] == nullptr) continue;
                used |= LayerPaintColours(layer);
                PaintLayerBank(engine::kUnselectedBank, layer);
            }
        }
        if (engine::IsBankShown(engine::kSelectedBank) &&
            engine::gHighestLayer[engine::kSelectedBank] != 0) {
            // Set once for all selected layers; EndPainting clears it after the section, aborted
            // or not.
            gPaintingSelection = 1;
            for (std::int32_t layer = engine::gHighestLayer[engine::kSelectedBank]; layer >= 1;
                 --layer) {
                if (!IsLayerShownWithData(engine::kSelectedBank, layer)) continue;
                used |= SelectionPaintColours(layer);
                PaintLayerBank(engine::kSelectedBank, layer);
            }
        }
    });
    EndPainting();
    return used;
}

bool PaintLayerBankGuarded(std::int32_t bank, std::int32_t layer) {
    const int code = GuardedPaint([&] {
        // An empty list paints nothing and still counts as success.
        if (engine::gBanks[bank][layer] != nullptr) PaintLayerBank(bank, layer);
    });
    EndPainting();
    return code == 0;
}

bool PaintStagingBankOfLayer(std::int32_t layer) {
    if (!IsDataLayerIndex(layer)) return true;
    // Sets no colours itself: gPaintColours and gPaintingSelection are used as they stand on
    // entry, and are cleared when the run ends.
    return PaintLayerBankGuarded(engine::kStagingBank, layer);
}

bool PaintStagedData(bool selectNew) {
    // The pending full redraw will cover the staged data, so painting it now would be wasted.
    if (engine::gRedrawPending != 0) return true;
    if (engine::gHighestLayer[engine::kStagingBank] == 0 &&
        engine::gHighestLayer[engine::kSelectedStagingBank] == 0) {
        return true;
    }
    // Every layer is tested before the first is painted, so a refusal never leaves a half-updated
    // picture. Asking for a redraw returns true, because false is kept for an aborted painting.
    if (engine::gDrawingSuspend != 0 || !ForEachStagedLayer(selectNew, CanPaintStagedLayer)) {
        engine::gRedrawPending = 1;
        return true;
    }
    DrawingLock lock;
    const bool overlays = gOverlaysShown != 0;
    // XOR overlays must come off before the pixels under them change, or drawing them again would
    // not restore the picture. They return even after an aborted paint.
    if (overlays) ShowOverlays(false);
    UseLayerMaskSpans();
    const bool painted = ForEachStagedLayer(selectNew, PaintStagedLayer);
    if (overlays) ShowOverlays(true);
    return painted;
}

void EndPainting() {
    // Leaving clear-polarity mode transfers the mask; a failure there is
    // reported and changes nothing else.
    engine::GuardPaint([] {
        // This runs under GuardPaint rather than GuardedPaint, which would overwrite the saved
        // transform with the one left by the run.
        try {
            SetClearPolarity(false);
        } catch (const std::bad_alloc&) {
            FailPaintingOutOfMemory();
        }
    });
    // Needed when the transfer above failed, since SetClearPolarity is then left before it resets
    // the flag.
    gClearPolarity = 0;
    AbandonStampPreparation();
    EndHole();
    gPaintingSelection = 0;
    FreePadPrimitives();
    gPaintColours[0] = 0;
    gPaintColours[1] = 0;
    engine::gCurrentElement.SetPolygonCopy(nullptr);
    // Null when no guarded run is open, so a repeated call leaves the transform alone.
    if (gTransformBeforeRun != nullptr) engine::SetPointTransform(gTransformBeforeRun);
    gTransformBeforeRun = nullptr;
}

void ShowCursorOverlays(bool show) {
    // Stored even while drawing is suspended, so that PaintStagedData later knows whether to hide
    // and restore the overlays.
    gOverlaysShown = show ? 1 : 0;
    if (engine::gDrawingSuspend == 0) ShowOverlays(show);
}

void InstallLayerPainterHooks() {
    engine::PaintStagedDataHook.Set([](bool selectNew) { return PaintStagedData(selectNew); });
}

void ResetLayerPainterState() {
    gSelectedInContrast = 0;
    gOverlaysShown = 0;
    // Drops the saved transform without restoring it, unlike EndPainting.
    gTransformBeforeRun = nullptr;
    ResetElementRasteriserState();
}

}  // namespace display
