/*
 * Prints the board by running the screen's layer painter at the printer's resolution, band by
 * band, and handing each band to the page. PreparePrintJob records the layer flags and print
 * options, BeginPrintJob switches the palette and works out scale, area and page position,
 * PrintJobPage paints one page, and EndPrintJob puts the screen's settings back. PrintJobState
 * carries the job between these calls, but the painter reads global view state: layer flags,
 * palette, scales and masks. EndPrintJob is therefore needed after a cancelled job too.
 */
#include "display/print_job.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "display/drawing_area.h"
#include "display/layer_painter.h"
#include "display/mask_blit.h"
#include "display/mask_buffer.h"
#include "display/span_writers.h"
#include "display/stamp.h"
#include "display/view_dc.h"
#include "display/view_picture.h"
#include "display/viewport.h"
#include "display/zoom.h"
#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/timers.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/job/layer_operations.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"

namespace display {

namespace {

// What BeginPrintArea put aside for EndPrintArea.
engine::Point gSavedClientSize;
engine::Point gSavedViewCentre;

constexpr platform::Colour kPaper = 0xFFFFFF;
// World coordinates of a print area stay within the view's range.
constexpr double kWorldLimit = 1000000000.0;

// Callback for ForEachBoardLayer: arg is the vector to fill, and the board layer number comes from
// the global cursor, not from a parameter.
bool AppendBoardLayer(void* arg) {
    static_cast<std::vector<std::uint8_t>*>(arg)->push_back(
        static_cast<std::uint8_t>(engine::gBoardLayerCursor));
    return true;
}

// A page length in world units: the pixels over the pixels per unit,
// rounded with halves going down, within the world's range.
std::int32_t PageWorldLength(std::int32_t pixels, double pixelsPerUnit) {
    // For example, 5 pixels at 2 per unit are 2.5 units and give ceil(2.0) = 2. The upper clamp of
    // 2000000000 keeps the result within 32 bits, even when a tiny scale makes the quotient huge.
    const double v = std::ceil(pixels / pixelsPerUnit - 0.5);
    return static_cast<std::int32_t>(std::clamp(v, 0.0, 2.0 * kWorldLimit));
}

// The first layer 1..99 of the board layer; 0 when none has it.
int FirstLayerOfBoardLayer(int boardLayer) {
    for (int layer = 1; layer < engine::kLayerTableSize; ++layer) {
        if (engine::BoardLayerOf(layer) == boardLayer) return layer;
    }
    return 0;
}

// The world area a page shows, before the scale cuts it to the page.
engine::Segment PrintWorldArea(std::uint8_t range) {
    engine::Segment area;
    if (range == kPrintCurrentScreen) return engine::gVisibleWindow;
    // Hiding the other board layers first makes the extent below cover this one alone. The flags
    // stay that way for painting, until EndPrintJob restores them.
    if (range == kPrintCurrentBoardLayer)
        ShowOnlyBoardLayer(engine::BoardLayerOf(engine::gCurrentLayer));
    VisibleDataExtent(area, true);
    return area;
}

// One band of the page's area into dc: painted as the screen is, with the
// layers' pixels gathered in the mask in the monochrome modes and copied out
// once, or copied in their colours onto the background in the colour modes.
void PaintPrintBand(platform::DrawingContext& dc, const PrintJobState& state) {
    // The destructor also runs when painting throws, so gViewDC is not left pointing at a band's
    // context after the band is gone.
    struct ContextScope {
        ~ContextScope() {
            ReleaseStampObjects();
            gViewDC = nullptr;
        }
    } scope;
    dc.FillRect(0, 0, dc.Width(), dc.Height(), kPaper);
    gViewDC = &dc;
    // Each band is painted from its own corner; the position on the page is added only when
    // PrintJobPage hands the band over.
    gBlitOrigin = engine::Point{};
    gLayerMask.Clear();
    // This relies on the order of the mode values: the monochrome modes must stay below
    // kScreenColours and the colour modes at or above it.
    const bool colour = state.colourMode >= kScreenColours;
    gDirectBlit = colour ? 1 : 0;
    if (!colour) {
        dc.SetBackgroundColour(0);
        dc.SetTextColour(0xFFFFFF);
    } else {
        gDrawColor = engine::gOptions.gColorPalette()[0];
        dc.FillRect(0, 0, dc.Width(), dc.Height(), gDrawColor);
        dc.SetTextColour(gDrawColor);
    }
    UseLayerMaskSpans();
    PaintAllLayers();
    if (!colour) {
        // Inverting the mask swaps drawn and undrawn pixels, so both monochrome modes can use the
        // same two context colours.
        if (state.colourMode == kWhiteOnBlack) gLayerMask.Invert();
        BlitLayerMask(platform::RasterOp::SourceCopy);
    } else if (state.colourMode == kColoursOnWhite) {
        // The layer colours were inverted beforehand by ApplyPrintColours, so inverting the band
        // brings them back while the background 0 turns into 0xFFFFFF. A layer colour 0x0000FF is
        // painted as 0xFFFF00 and ends as 0x0000FF on white.
        PatInvertArea(0xFFFFFF);
    }
}

}  // namespace

// Overwrites the visible flag of every layer in 1..99, so the user's own choice survives only in
// the flags PreparePrintJob saved.
void ShowOnlyBoardLayer(int boardLayer) {
    for (int layer = 1; layer < engine::kLayerTableSize; ++layer) {
        engine::SetLayerFlags(layer, engine::BoardLayerOf(layer) == boardLayer,
                              engine::kLayerVisible);
    }
}

// Exchanges palette entry 0 with the saved background, so the calls must come in pairs: the first
// puts the user's background aside, the second brings it back. The inversion is its own inverse,
// and invertedColours remembers whether the first call made it.
void ApplyPrintColours(bool begin, PrintJobState& state) {
    auto palette = engine::gOptions.gColorPalette();
    const platform::Colour background = palette[0];
    palette[0] = state.savedBackground;
    state.savedBackground = background;
    if (begin) {
        state.invertedColours = state.colourMode == kColoursOnWhite;
        palette[0] = 0;
    }
    if (state.invertedColours) {
        for (int i = 1; i <= engine::kLayerColourCount; ++i) palette[i] = palette[i] ^ 0xFFFFFFu;
    }
}

// Replaces the screen's masks, scales and drawing area by those of the print area and leaves
// drawing suspended. A false return undoes none of this; EndPrintArea does.
bool BeginPrintArea(const engine::Segment& area, double pixelsPerUnitX, double pixelsPerUnitY,
                    std::int32_t limitMb) {
    engine::SuspendDrawing(true);
    gLayerMask.Free();
    gStampMask.Free();
    gSavedClientSize = engine::gClientSize;
    gSavedViewCentre = engine::gViewCentre;
    SetViewScales(pixelsPerUnitX, pixelsPerUnitY);
    const engine::Point pixels = WorldToScreenDelta(area.x2 - area.x1, area.y2 - area.y1);
    const engine::Point centre = area.Midpoint();
    // The masks are made for the area before it is set, so that it keeps its size.
    MaskBuffer probe;
    // The probe only works out how many bytes a mask of this size takes. Absolute values are used
    // because a world height can become a negative pixel delta, as pixel rows run downwards.
    probe.SetSize(std::abs(pixels.x), std::abs(pixels.y));
    if (!AllocateMasks(probe.size)) return false;
    SetDrawingArea(std::abs(pixels.x), std::abs(pixels.y), centre.x, centre.y, limitMb);
    return gLayerMask.Fits();
}

void EndPrintArea() {
    gLayerMask.Free();
    gStampMask.Free();
    AllocateScreenMasks();
    engine::gViewCentre = gSavedViewCentre;
    ResizeDrawingArea(gSavedClientSize.x, gSavedClientSize.y, 0);
    // The screen's scales were not saved but are rebuilt from the base scale and zoom, so printing
    // must leave those two alone. The visible window and the cursor pixel are updated afterwards,
    // once size, centre and scales are the screen's again.
    SetViewScales(gBaseScale.x * engine::gZoom, gBaseScale.y * engine::gZoom);
    UpdateVisibleWindow();
    UpdateCursorPixel();
    engine::SuspendDrawing(false);
}

// Up to 65535 bytes pass on any device; from 65536 on the device must have the large bitmap flag.
bool IsBitmapSizeSupported(std::uint32_t rasterCaps, std::uint64_t bytes) {
    return bytes < 65536 || (rasterCaps & kRasterBitmap64) != 0;
}

std::unique_ptr<PrintJobState> PreparePrintJob() {
    auto state = std::make_unique<PrintJobState>();
    // The flags must be copied before BeginPrintJob, because working out the area and building
    // page headers both change layer visibility.
    for (int layer = 1; layer < engine::kLayerTableSize; ++layer)
        state->savedLayerFlags[static_cast<std::size_t>(layer)] = engine::gLayerTable[layer].flags;
    const std::uint8_t options = engine::gOptions.gPrintOptions();
    state->colourMode = options & kPrintColourModeBits;
    state->range = engine::gOptions.gPrintRange();
    state->savedBackground = engine::gOptions.gColorPalette()[0];
    if (state->range == kPrintAllBoardLayers) {
        // One page per board layer found, in the order visited: page n prints boardLayers[n - 1].
        // With none found the page count is 0 and BeginPrintJob cancels the job.
        engine::ForEachBoardLayer(AppendBoardLayer, &state->boardLayers, nullptr);
        state->pageCount = static_cast<int>(state->boardLayers.size());
    }
    return state;
}

std::string PrinterCapabilitiesText(const platform::PrinterFacts& facts, std::uint8_t options) {
    return engine::FormatText("%s\n%s\n%d X %d dpi\n%d X %d\n%s\noptions=%X",
                              facts.deviceName.c_str(), facts.driverName.c_str(), facts.dpiX,
                              facts.dpiY, facts.width, facts.height,
                              facts.colour ? "colour" : "monochrome", options);
}

// Failure is reported through state.cancelled, which makes PrintJobPage do nothing. The palette is
// switched before the first early return, so even a refused job has colours to restore.
void BeginPrintJob(PrintJobState& state, platform::PrintPage& device,
                   const std::function<bool(const std::string& text)>& confirm) {
    const platform::PrinterFacts& facts = device.Facts();
    state.rasterCaps = kRasterBitBlt | kRasterBitmap64;
    state.pageSize = engine::Point{facts.width, facts.height};
    const double dx = facts.dpiX;
    const double dy = facts.dpiY;
    ApplyPrintColours(true, state);
    state.coloursApplied = true;
    const std::uint8_t options = engine::gOptions.gPrintOptions();
    if ((options & kPrintShowCapabilities) != 0 && confirm &&
        !confirm(PrinterCapabilitiesText(facts, options))) {
        state.cancelled = true;
        return;
    }
    // A job with no page (no board layer to print) sets nothing up.
    if (state.pageCount <= 0 || !(dx > 0.0) || !(dy > 0.0) || facts.width <= 0 ||
        facts.height <= 0) {
        state.cancelled = true;
        return;
    }
    std::int32_t w = facts.width;
    std::int32_t h = facts.height;
    if ((options & kPrintPageHeader) != 0) {
        state.headerFont = true;
        // The clamp keeps the height left for the picture from going negative. From here h
        // excludes the header strip, while facts.height stays the full page.
        state.headerHeight = std::clamp(device.TextLineHeight(), 0, h);
        h -= state.headerHeight;
    }
    engine::Segment area = PrintWorldArea(state.range);
    // World units per inch, so dpi / u is pixels per world unit. At 600 dpi with u = 1000000 and
    // factor 1 that is 0.0006, and 4800 pixels cover 8000000 units.
    const double u = engine::gMetricUnits != 0 ? 2540000.0 : 1000000.0;
    double ppuX = 0.0;
    double ppuY = 0.0;
    if ((options & kPrintFitToPage) == 0) {
        const double factor = engine::gOptions.gPrintScale();
        ppuX = dx / u * factor;
        ppuY = dy / u * factor;
        state.scale = factor;
        const std::int64_t halfW = PageWorldLength(w, ppuX) / 2;
        const std::int64_t halfH = PageWorldLength(h, ppuY) / 2;
        const engine::Point c = area.Midpoint();
        engine::Segment page;
        page.x1 = static_cast<std::int32_t>(std::max<std::int64_t>(c.x - halfW, -kWorldLimit));
        page.y1 = static_cast<std::int32_t>(std::max<std::int64_t>(c.y - halfH, -kWorldLimit));
        page.x2 = static_cast<std::int32_t>(std::min<std::int64_t>(c.x + halfW, kWorldLimit));
        page.y2 = static_cast<std::int32_t>(std::min<std::int64_t>(c.y + halfH, kWorldLimit));
        // The page rectangle is centred on the area's midpoint, so data beyond it is cut off
        // evenly on both sides, while an area smaller than the page keeps its size.
        area = area.Intersect(page);
    } else {
        const double aw = static_cast<double>(area.x2) - area.x1;
        const double ah = static_cast<double>(area.y2) - area.y1;
        // The smaller ratio lets both sides fit. If one side is 0 its ratio is infinite and the
        // other decides; with both 0 there is nothing to fit and 1 is used.
        const double f = (aw == 0.0 && ah == 0.0) ? 1.0 : std::min(w / aw, h / ah);
        const double a = dx / dy;
        // The axis scales must stand in the ratio dx / dy to keep shapes true on paper. The finer
        // axis keeps f and the other is reduced, so the area still fits: 600 by 1200 dpi gives
        // ppuX = 0.5 f and ppuY = f.
        if (a <= 1.0) {
            ppuX = a * f;
            ppuY = f;
            state.scale = u * ppuX / dx;
        } else {
            ppuX = f;
            ppuY = f / a;
            state.scale = u * f / dx;
        }
    }
    state.areaBegun = true;
    if (area.x1 > area.x2 || area.y1 > area.y2 || !BeginPrintArea(area, ppuX, ppuY, 0) ||
        !IsBitmapSizeSupported(state.rasterCaps, gLayerMask.size)) {
        state.cancelled = true;
        return;
    }
    const engine::Point pixels = gDrawingAreaSize;
    state.origin.x = (w - pixels.x) / 2;
    // Centred on the full page height, but pushed down to clear the header: with height 6600,
    // header 100 and 6500 picture rows, 50 becomes 100.
    state.origin.y = std::max((facts.height - pixels.y) / 2, state.headerHeight);
    if ((state.rasterCaps & kRasterBitBlt) == 0) {
        engine::ShowMessage(true,
                            "This printer driver does not support the needed raster operations");
        state.cancelled = true;
    }
}

// Besides building the text, this switches the visible layers when all board layers are printed,
// so it must run before the page is painted.
std::string PrintPageHeader(PrintJobState& state, int page) {
    std::string text;
    if (state.range == kPrintCurrentScreen) {
        text = engine::FormatText("%s (Current screen)",
                                  engine::DocumentNameWithExtension(nullptr).c_str());
    } else {
        int boardLayer = 0;
        int layer = 0;
        if (state.range == kPrintAllBoardLayers) {
            boardLayer = state.boardLayers[static_cast<std::size_t>(page - 1)];
            ShowOnlyBoardLayer(boardLayer);
            layer = FirstLayerOfBoardLayer(boardLayer);
        } else {
            layer = engine::gCurrentLayer;
            boardLayer = engine::BoardLayerOf(layer);
        }
        text = engine::FormatText("%s (Board layer %d)", engine::LayerNameOf(layer), boardLayer);
    }
    if (state.headerFont) {
        text += engine::FormatText(" Scale=%.2f  ", state.scale);
        text += engine::CurrentTimeString();
    }
    return text;
}

bool PrintJobPage(PrintJobState& state, platform::PrintPage& page, int pageNumber,
                  std::int64_t bandPixels) {
    // A cancelled job or a page number out of range counts as success with nothing drawn; only a
    // real failure returns false.
    if (state.cancelled || pageNumber < 1 || pageNumber > state.pageCount) return true;
    try {
        // Called even when no header is drawn, because it also selects the page's board layer.
        const std::string header = PrintPageHeader(state, pageNumber);
        if (state.headerFont) page.DrawTextLine(0, 0, header);
        const std::int32_t width = std::max(gDrawingAreaSize.x, 1);
        // As many full rows as bandPixels allows: 1000000 pixels at width 4800 give 208 rows. A
        // width beyond bandPixels would give 0, which the clamp raises to 1.
        const std::int64_t rows = std::clamp<std::int64_t>(bandPixels / width, 1, kMaxMaskSide);
        return PaintAreaInBands(
            static_cast<std::int32_t>(rows),
            [&state](platform::DrawingContext& dc) { PaintPrintBand(dc, state); },
            [&](const platform::Surface& band, std::int32_t bandRows) {
                return page.DrawBand(state.origin.x, state.origin.y + gPaintBand.top, band,
                                     bandRows);
            });
    } catch (const std::bad_alloc&) {
        // Outside the painter's guard (the header, a band's surface): the
        // page ends here and the job with it.
        engine::ReportError(engine::kOutOfMemoryError);
        return false;
    }
}

void EndPrintJob(PrintJobState& state) {
    if (state.coloursApplied) ApplyPrintColours(false, state);
    // Cleared so that a second call does not exchange the colours again, which would put the print
    // background back into the palette.
    state.coloursApplied = false;
    for (int layer = 1; layer < engine::kLayerTableSize; ++layer)
        engine::gLayerTable[layer].flags = state.savedLayerFlags[static_cast<std::size_t>(layer)];
    gBlitOrigin = engine::Point{};
    // The view shows the screen again, whatever the job got to.
    engine::gRedrawPending = 1;
    if (state.areaBegun) EndPrintArea();
    state.areaBegun = false;
    // The redraw comes last, when palette and layer flags are the user's again; earlier it would
    // paint the screen with the print settings.
    engine::RedrawViewIfPending();
}

}  // namespace display
