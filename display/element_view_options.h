// The bits of the options record that decide how elements are painted: the
// element viewing options (gElementViewOptions) and the pad-outline bit of
// the tool options (gOptionBits).
#pragma once

#include "engine/core/program_options.h"

namespace display {

// gElementViewOptions bit 2: pads and polygons in the contrasting colour of their layer.
inline bool PadToTraceContrast() { return (engine::gOptions.gDisplayOptions() & 0x04) != 0; }
// gElementViewOptions bit 3: contrast by intensity (clear: by colour).
inline bool ContrastByIntensity() { return (engine::gOptions.gDisplayOptions() & 0x08) != 0; }
// gElementViewOptions bit 4: traces and polygons as outlines only.
inline bool OutlinesOnly() { return (engine::gOptions.gDisplayOptions() & 0x10) != 0; }
// gOptionBits bit 4: pad outlines follow the trace setting.
inline bool PadOutlinesFollowTraces() { return (engine::gOptions.gToolOptions() & 0x10) != 0; }

}  // namespace display
