// Printing the job: one page shows the current screen, one board layer (every
// board layer in turn, or the current one), in one of four colour modes,
// fitted to the page or at a factor, under an optional header line. The
// view's scales, drawing area, colours and layer visibility are swapped for
// the printer's while a job runs and put back when it ends, however it ends.
//
// A job is four calls, made by the print loop of a backend:
//     PreparePrintJob  -> the state and the page count
//     BeginPrintJob    -> colours, header, area, scales and masks for the device
//     PrintJobPage     -> once per page
//     EndPrintJob      -> everything as it was before the job
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"
#include "platform/core/print_page.h"
#include "platform/core/surface.h"

namespace display {

// Bits of the print options byte (gPrintOptions).
inline constexpr std::uint8_t kPrintColourModeBits = 0x03;
inline constexpr std::uint8_t kPrintFitToPage = 0x04;
inline constexpr std::uint8_t kPrintShowCapabilities = 0x08;
inline constexpr std::uint8_t kPrintPageHeader = 0x10;

enum PrintColourMode : std::uint8_t {
    kBlackOnWhite = 0,
    kWhiteOnBlack = 1,
    kScreenColours = 2,
    kColoursOnWhite = 3,
};

enum PrintRange : std::uint8_t {
    kPrintCurrentScreen = 0,
    kPrintAllBoardLayers = 1,
    kPrintCurrentBoardLayer = 2,
};

// Raster abilities of a device: blits at all, and bitmaps of 64 KB or more.
// Every device of this program's backends has both.
inline constexpr std::uint32_t kRasterBitBlt = 0x0001;
inline constexpr std::uint32_t kRasterBitmap64 = 0x0008;

// The pixels of the largest band painted at once (a larger page area is
// painted a band of rows at a time): 16 Mi pixels, 64 MB of colour surface.
inline constexpr std::int64_t kPrintBandPixels = std::int64_t{16} << 20;

struct PrintJobState {
    bool headerFont = false;  // the page header is printed (its font height known)
    std::int32_t headerHeight = 0;
    std::uint32_t rasterCaps = 0;
    double scale = 0.0;      // paper inches per world inch, for the header
    engine::Point pageSize;  // printable pixels of the device
    // The screen's background while the job runs; the printing background
    // (0) while it does not.
    platform::Colour savedBackground = 0;
    std::vector<std::uint8_t> boardLayers;  // one per page (all board layers)
    std::array<std::uint8_t, 100> savedLayerFlags{};
    bool cancelled = false;
    bool invertedColours = false;
    std::uint8_t colourMode = 0;
    std::uint8_t range = 0;
    int pageCount = 1;
    // What BeginPrintJob did, so that EndPrintJob undoes exactly that.
    bool coloursApplied = false;
    bool areaBegun = false;
    // The page pixel where the area's top-left pixel goes.
    engine::Point origin;
};

// Every layer 1..99 visible when its board layer number is boardLayer,
// hidden otherwise.
void ShowOnlyBoardLayer(int boardLayer);

// Swaps the palette's background with the state's saved one; at begin the
// background becomes 0 and, in colour mode 3, the layer colours 1..15 are
// inverted (and inverted back at the end), so that a picture painted on
// black and inverted as a whole shows the layers in their own colours on
// white.
void ApplyPrintColours(bool begin, PrintJobState& state);

// Under the drawing lock (taken here, released by EndPrintArea) the screen's
// masks make way for the area's: the client size and view centre are kept,
// the scales set to the pixels per unit, and the drawing area made the
// area's size in pixels around its centre. False when the masks cannot be
// had (EndPrintArea must still follow).
bool BeginPrintArea(const engine::Segment& area, double pixelsPerUnitX, double pixelsPerUnitY,
                    std::int32_t limitMb);
// The screen's masks, view centre, drawing area and scales back; the lock
// released, and the view repainted.
void EndPrintArea();

// A bitmap of that many bytes can go to a device of these abilities.
bool IsBitmapSizeSupported(std::uint32_t rasterCaps, std::uint64_t bytes);

// A new state for the options as they are: the layer flags kept, the board
// layers listed for a print of all of them (pageCount is their number).
std::unique_ptr<PrintJobState> PreparePrintJob();

// Sets the job up for the device. With the capabilities option the device's
// facts are shown first through confirm; a false from it cancels the job.
// A job that cannot be set up is cancelled (its pages print nothing).
void BeginPrintJob(PrintJobState& state, platform::PrintPage& device,
                   const std::function<bool(const std::string& text)>& confirm);

// The header text of a page (1-based); for a print of every board layer the
// page's board layer becomes the one shown.
std::string PrintPageHeader(PrintJobState& state, int page);

// Prints page number page (1-based) onto the device: the header line when
// the option is on, then the picture, a band of at most bandPixels pixels at
// a time. Nothing for a cancelled job or a page outside the job. False when
// the device refused a band.
bool PrintJobPage(PrintJobState& state, platform::PrintPage& page, int pageNumber,
                  std::int64_t bandPixels = kPrintBandPixels);

// Undoes what BeginPrintJob did and restores the layer flags kept by
// PreparePrintJob.
void EndPrintJob(PrintJobState& state);

// The text of the capabilities box for a device.
std::string PrinterCapabilitiesText(const platform::PrinterFacts& facts, std::uint8_t options);

}  // namespace display
