// The batch driver's steps that drive the program's shell (cli_program.h):
// documents opened, commands sent to the main frame, answers queued for the
// next dialog, box, chooser or popup menu, and the shell's state printed.
#pragma once

#include "tools/cli/cli_steps.h"

namespace cli {

bool RunOpen(const StepArgs& args, StepContext& context);
bool RunCommand(const StepArgs& args, StepContext& context);
// dialog, answer, menu, file, folder, colour: the answer for what opens next.
bool RunScriptAnswer(const StepArgs& args, StepContext& context);
bool RunStatus(const StepArgs& args, StepContext& context);
bool RunOptions(const StepArgs& args, StepContext& context);
bool RunState(const StepArgs& args, StepContext& context);
bool RunTimers(const StepArgs& args, StepContext& context);

}  // namespace cli
