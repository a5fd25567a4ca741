// The RS-274 writer: the visible elements inside the frame as a Gerber file,
// basic RS-274-D or RS-274-X with a header (format, units, the definitions of
// the apertures used: standard templates, aperture macros, and tagged
// "---QVXenv:" comments for shapes that RS-274-X cannot state exactly).
//
// The output format follows the job's unit system so that one file unit is
// one internal unit: inch jobs 4.6 digits, metric jobs 5.5 digits, leading
// zeros omitted, absolute, multi-quadrant. Coordinates are written relative
// to the cursor position. Elements of step-and-repeat blocks are written
// flat, once per copy inside the frame, moved by the copy's offset. The file
// replaces the old one only when it was written whole.
#pragma once

#include <cstdint>
#include <string>

#include "formats/gerber/number_format.h"

namespace formats {

// Export option bits of gGerberExportOptions that the writer reads.
inline constexpr uint8_t kExportThermalPrimitive = 0x08;  // 4-cut thermals as macro primitive 7
inline constexpr uint8_t kExportTaggedComments = 0x10;    // "---QVXenv:" comments

// The answer to "D%d: Replace rounded lines with square lines": 0 not asked,
// 1 yes, 2 no; kept for as long as the program runs.
extern uint8_t gRoundLineAnswer;

// The output format of the job's unit system.
NumberFormat GerberOutputFormat();

// Writes the file. interactive: "Writing to '%s'", the result message, and
// the overwrite question for an existing file; otherwise an existing file is
// overwritten silently. extended writes the RS-274-X header first, polygons
// as G36/G37 regions and scratch layers with %LPC*%; basic output leaves
// polygons out and says how many. False when nothing was written (error 21),
// the user declined, or a write failed (the old file then stays as it was).
bool WriteGerberFile(bool interactive, const std::string& path, bool extended);

// Into the open output channel: the format statement, the unit mode and the
// definition of every aperture used by a visible element inside the frame,
// each once. False when a shape cannot be written (after its message).
bool WriteRS274XHeader(const NumberFormat* format, bool interactive);

void ResetRS274WriterState();

}  // namespace formats
