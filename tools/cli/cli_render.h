// The render step of the batch driver: the job painted as the view paints it
// and written as a PNG picture.
#pragma once

#include <string>

#include "engine/geometry/point.h"
#include "tools/cli/cli_steps.h"

namespace cli {

// render OUT.png --size WxH [--window X1,Y1,X2,Y2 | --fit] [--background 0xBBGGRR]
//                [--pixels-per-mm F|X,Y]
bool RunRender(const StepArgs& args, StepContext& context);

// "WxH", each side 1..16384 and at most 64 Mi pixels.
bool ParseSize(const std::string& text, long& w, long& h);

// A screen density in pixels per millimetre: "F" for both axes or "X,Y",
// each positive and at most 1e6.
bool ParseDensity(const std::string& text, engine::PointD& out);

}  // namespace cli
