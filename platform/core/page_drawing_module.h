// The print module (platform/print/page_drawing.h) as the page files use it:
// loaded from the program's library folder when it is first asked for.
#pragma once

#include <string>

#include "platform/core/shared_library.h"
#include "platform/print/page_drawing.h"

namespace platform {

// The module of folder opened into library and its table; null, with why
// set, when the folder has no such module or the file is not one.
const PageDrawing* LoadPageDrawing(const std::string& folder, SharedLibrary& library,
                                   std::string& why);

// The module of the program's library folder, loaded on the first call and
// kept to the end of the run (so that what cairo caches stays reachable);
// null, on this and every later call, when it could not be loaded.
const PageDrawing* PageDrawingModule();

}  // namespace platform
