// The HPGL reader: HP-GL and HP-GL/2 plotter files into traces, arcs and pads
// of the current layer, filled areas through the polygon fill engine, and
// labels drawn in a vector font.
//
// Pens become apertures: pen n draws with D code n + gHpglFirstDCode - 1, a
// round aperture of the pen's width. Elements go through the load driver's
// element callbacks (the Gerber reader's sinks), so aperture preparation,
// blanked apertures and layer handling are the load driver's.
#pragma once

#include <cstdint>

namespace formats {

// Bits of gHpglOptions (the settings record).
enum HpglOption : uint8_t {
    kHpglIgnoreIp = 0x01,        // IP commands are skipped
    kHpglIsotropic = 0x02,       // SC type 0 scales isotropically too
    kHpglZeroLengthPads = 0x04,  // zero-length draws make pads (else nothing)
    kHpglAutoTextDCode = 0x08,   // labels draw with a round aperture of their height / 14
    kHpglDefinePenApertures =
        0x10,                 // each pen's D code is defined as a round aperture of its width
    kHpglIgnoreFills = 0x20,  // polygon fills are not made
};

// Internal units per millimetre in the job's unit system, and per plotter
// unit (0.025 mm).
double HpglUnitsPerMm();
double HpglPlotterUnit();

// Reads the open channel to its end into the current layer. With
// useLoaderSinks the load driver's element callbacks are installed first;
// otherwise the Gerber reader's sinks are used as they are. Shows "Reading
// HPGL file '%s'" and then clears the input file name, so that a ';' met
// later does not start the file again. Runs under the work guard: "Error in
// line %u col %u: %s" and the declined warnings cancel the read, keeping the
// elements already inserted. The polygon buffer and the fill engine's polygon
// list are released at the end. False when the read did not reach the end.
bool ReadHpglFile(bool useLoaderSinks);

// Sets the load driver's ReadHpglFileHook to this reader.
void InstallHpglHooks();

void ResetHpglReaderState();

}  // namespace formats
