// The batch driver's steps for the files the program saves and exchanges:
// environment files and RS-274 output.
#pragma once

#include "tools/cli/cli_steps.h"

namespace cli {

// env-load FILE: a full read of the environment file (format, apertures,
// layer set-up, frame and grid); the layer files it names are not loaded.
bool RunEnvLoad(const StepArgs& args, StepContext& context);
// env-save FILE [--version 2|3|4]: File > Export > Apertures (default: the
// version of the last environment file read, else 2).
bool RunEnvSave(const StepArgs& args, StepContext& context);
// write-gerber FILE [--layer N] [--extended] [--origin X,Y]: the visible
// elements of every layer (or of layer N) as a Gerber file; the frame spans
// the whole coordinate range for the step and the origin (internal units)
// is the cursor position, (0, 0) when not given.
bool RunWriteGerber(const StepArgs& args, StepContext& context);
// load FILE... --kind ipc [--layer N]: each IPC-D-356 netlist read into layers,
// access side 0 into the current layer (or layer N).
bool RunLoadNetlists(const StepArgs& args);

}  // namespace cli
