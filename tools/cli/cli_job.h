// The batch driver's steps for job files.
#pragma once

#include "tools/cli/cli_steps.h"

namespace cli {

// job-load FILE: the job is cleared, then the job file read into it (what a
// document's open does).
bool RunJobLoad(const StepArgs& args, StepContext& context);
// job-save FILE [--flags N]: the job saved with the save flags (0x01 net
// information, 0x02 step-and-repeat blocks, 0x08 high resolution; decimal or
// 0x hexadecimal); default the options' gSaveOptions.
bool RunJobSave(const StepArgs& args, StepContext& context);

}  // namespace cli
