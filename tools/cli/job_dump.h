// The job as text, one record a line, for tests and comparisons:
//
//   units inch
//   layer 1 name "top.gbr" color 3 flags 0x01 board 1 type SIG
//   aperture D10 C 10000 5000
//   tool T1 35000 4
//   pad 1 D10 1500000 1500000
//   trace 1 D10 1000000 1000000 2000000 1000000
//   arc 1 D10 CX CY X1 Y1 X2 Y2          centre, then start and end (clockwise)
//   polygon 1 outlines 2 vertices 9 box X1 Y1 X2 Y2
//   repeat 1 CX CY SX SY                 counts and steps; the repeated elements
//   ...                                  follow once, as stored, up to
//   repeat 1 end
//   message "Error 2: Invalid D code: ..."
//
// Coordinates are internal units, sizes as the aperture table holds them.
// Layers with a name or elements are listed; apertures in D code order; tools
// that have apertures. Elements of a layer come by bank (unselected first), then
// in database order; " sel" ends the line of a selected element. Messages are
// the boxes and questions of the run, in order. Texts are quoted with '"' and
// '\' escaped and other control bytes as \xNN.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace cli {

// The text with quotes, '\' and control bytes escaped, in quotes.
std::string QuoteText(const std::string& text);

void DumpJob(std::FILE* out, const std::vector<std::string>& messages);
// The same with the message lines given whole, as the program's shell makes them.
void DumpJobLines(std::FILE* out, const std::vector<std::string>& lines);

}  // namespace cli
