// Reports that list, for each Gerber file of a job, the apertures that file
// uses (source type 68). No environment is written: after asking, the parser
// puts the equivalent RS-274X header (format, units, macros and aperture
// definitions) in front of each Gerber file the report names.
#pragma once

#include <string>
#include <vector>

#include "convert/conversion_state.h"

namespace convert {

struct HeaderPass;

// One Gerber file the report describes: its name as the report gives it,
// the number format of its section and the scale of its sizes.
struct GerberFileSection {
    double unitsScale = 1.0;
    bool scaleGiven = false;
    std::string fileName;
    ConversionSettings settings;
};

// Filled by the header pass of the type (at most kMostGerberFileSections),
// emptied by its parser.
inline constexpr std::size_t kMostGerberFileSections = 100;
extern std::vector<GerberFileSection> gGerberFileSections;

bool ApSource13HeaderRules(HeaderPass& pass);
// Reads the report from the current line to its end; in a dry run it only
// counts the apertures it would write.
void ParseApSource13();

// A name the report gives is used only as a plain file of the report's
// folder: no folder part, no "." or "..". Its path there (an entry that
// differs only in case will do), empty when there is no such file.
std::string ResolveGerberFileName(const std::string& folder, const std::string& name);

}  // namespace convert
