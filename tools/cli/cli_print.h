// The batch driver's print step: the job printed as File > Print prints it,
// the pages written as PNG files or one PDF document.
#pragma once

#include "tools/cli/cli_steps.h"

namespace cli {

// print OUT [--range screen|all|current] [--colours 0|1|2|3] [--fit | --factor F]
//           [--header on|off] [--dpi N] [--pdf]
bool RunPrint(const StepArgs& args, StepContext& context);

}  // namespace cli
