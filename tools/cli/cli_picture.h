// PNG files of the driver's pictures, written in one pass: with a colour
// table when the picture has at most 256 colours (a painted job has a few),
// else as RGB, compressed for speed.
#pragma once

#include <string>

#include "platform/core/surface.h"

namespace cli {

// Replaces the file only when the whole picture was written. False on failure.
bool WritePicturePng(const platform::Surface& picture, const std::string& path);

}  // namespace cli
