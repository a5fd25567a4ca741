// "Par" reports (source type 41): the aperture wheels of a vector
// photoplotter, station by station. The Gerber files they serve change wheels
// with mount commands, which no environment file can express, so the parser
// rewrites those files instead: a format statement on top and each mount
// command replaced by the definitions of its wheel.
#pragma once

#include <string>
#include <vector>

namespace convert {

// One aperture wheel of the report and its definitions, each the body of an
// RS-274X aperture definition such as "12C,0.05".
struct ParWheel {
    int number = 0;
    std::vector<std::string> apertures;
};

// The wheels in the order the report starts them.
std::vector<ParWheel> ReadParWheels();
// The wheel a mount command of number means: the one of that number started
// last; null when there is none.
const ParWheel* FindParWheel(const std::vector<ParWheel>& wheels, int number);

// Reads the report from the current line on, then (after asking) rewrites the
// Gerber files the user chooses. In a dry run it only counts station lines.
void ParsePar();

}  // namespace convert
