// Files holding a single custom aperture. The first character gives the
// format: '%' for an RS-274X macro, 'G' for a G04 "APR" list, '<' for RPG.
#pragma once

#include "engine/apertures/aperture_table.h"

namespace formats {

// The kind names by source-kind code.
extern const char* const CustomApertureKindNames[4];

// The aperture whose definition the D-code dialogs and the environment-file
// reader are working on (followed through its transcode link).
extern engine::ApertureSlot* gEditedAperture;

// Defines the D code of gEditedAperture from the file its custom block names
// (resolved against the current folder, then looked for in the program's
// data folder). An undefined aperture: error 50 "D%d is unmapped". With
// report, success shows "D%d loaded from file '%s' (%s)".
bool LoadApertureFile(bool report);

void ResetApertureFilesState();

}  // namespace formats
