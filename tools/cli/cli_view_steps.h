// The batch driver's steps of view input: keys pressed in the view (the
// frame's accelerators first), mouse actions at world points, files dropped
// on the layer list, and the view's picture written as a PNG. The view has
// the size and density of the driver's --view and --pixels-per-mm.
#pragma once

#include <string>

#include "tools/cli/cli_steps.h"

namespace cli {

// --view WxH and --pixels-per-mm F of the command line into gViewOptions;
// false (with a message) for a value that is not one.
bool ParseViewOption(const std::string& option, const std::string& value);
// The program's view made gViewOptions' size and density, and focused.
void ApplyViewOptions();
// What the event loop does once a step's input is handled: the posted
// commands run, then a paint when the view was invalidated.
void SettleProgram();

bool RunKey(const StepArgs& args, StepContext& context);
bool RunMouse(const StepArgs& args, StepContext& context);
bool RunDrop(const StepArgs& args, StepContext& context);
bool RunScreenshot(const StepArgs& args, StepContext& context);

}  // namespace cli
