// The batch driver's steps for operations on whole layers and for undo.
#pragma once

#include "tools/cli/cli_steps.h"

namespace cli {

// layer-move transfer|replicate|swap SOURCE DESTINATION: the whole source
// layer onto the destination in one undo step, as Edit > Move Layers does.
// The numbers reach the engine as given, which refuses the bad ones with a
// message; the status text the move shows goes to standard error.
bool RunLayerMove(const StepArgs& args, StepContext& context);
// undo: the last undo step taken back (nothing when there is none).
bool RunUndo(const StepArgs& args, StepContext& context);

}  // namespace cli
