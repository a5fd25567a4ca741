// Import of a job file into the current job, and element-only job files.
#pragma once

#include <cstdint>

#include "engine/job/layer_set.h"

namespace formats {

// File > Import > Job: merges the job file into the current job, its layer 1
// into firstLayer and the others after it. Apertures that the job already
// defines with another shape are renumbered or linked; the file's units are
// converted into the job's; net names are merged. True when the job was merged
// and no D code had to be transcoded ("Imported '%s'" shown); false otherwise
// (what was merged before an error stays).
bool ImportJobFile(const char* path, int firstLayer);

// Operation 0 reads a job file, 4 merges one into the selected bank, 1 writes
// the element section of the job, 2 the visible elements, 3 those chosen by
// the window. version goes to the header (0: 2). Drawing is suspended.
bool WriteJobElementsFile(uint8_t operation, const char* path, int version,
                          engine::LayerTest filter);

// The element section of operations 2 and 3 on the open file, in hundredths:
// the visible banks, layers the filter accepts, blocks that are neither
// step-and-repeat nor polygons and whose aperture is not blanked, elements
// that pass the window test (with useWindow). Nothing written: error 32 "No
// data" (2) or 21 "Nothing selected by frame" (3).
void WriteJobElementsInWindow(bool useWindow, engine::LayerTest filter);

}  // namespace formats
