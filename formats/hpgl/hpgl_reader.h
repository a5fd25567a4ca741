// Reads HP-GL and HP-GL/2 plots into the current layer: strokes become
// traces, arcs and pads, fills go to the polygon fill engine, and labels are
// drawn with a vector font.
//
// Pen n maps to D code n + gHpglFirstDCode - 1, a round aperture as wide as
// the pen. Output flows through the load driver's element callbacks (shared
// with the Gerber reader), which thus handle apertures, blanking and layers.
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

// Reads the open channel completely into the current layer, through the load
// driver's callbacks when useLoaderSinks, else through whatever Gerber sinks
// are set. After showing "Reading HPGL file '%s'" it forgets the input file
// name, so a later ';' cannot restart the file. It runs under the work guard:
// an error ("Error in line %u col %u: %s") or a refused warning cancels the
// read, keeping the elements inserted so far. Frees the polygon buffer and
// fill polygon list when done; false unless the end was reached.
bool ReadHpglFile(bool useLoaderSinks);

// Sets the load driver's ReadHpglFileHook to this reader.
void InstallHpglHooks();

void ResetHpglReaderState();

}  // namespace formats
