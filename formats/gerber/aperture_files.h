// Files holding a single custom aperture. The first character gives the
// format: '%' for an RS-274X macro, 'G' for a G04 "APR" list, '<' for RPG.
#pragma once

#include <string>

#include "engine/apertures/aperture_table.h"

namespace formats {

// The kind names by source-kind code.
extern const char* const CustomApertureKindNames[4];

// The aperture whose definition the D-code dialogs and the environment-file
// reader are working on (followed through its transcode link).
extern engine::ApertureSlot* gEditedAperture;

// The folder that relative names of aperture files are resolved against:
// the folder of the job that names them; empty for the current folder.
extern std::string gApertureFileFolder;

// Loads gEditedAperture's shape from the file named in its custom block,
// searched in gApertureFileFolder and then the program's data folder. Only
// a regular file is opened; anything else is refused as unreadable, with
// its path. Error 50 "D%d is unmapped" when it stays undefined; with report,
// a success is announced as "D%d loaded from file '%s' (%s)".
bool LoadApertureFile(bool report);

void ResetApertureFilesState();

}  // namespace formats
