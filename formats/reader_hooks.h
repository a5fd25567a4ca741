// Calls from the load driver and the Gerber reader into readers and services
// that other parts of the program build: environment files, NC drill files,
// HPGL, the conversion of captured polygon outlines and the view's zoom. Each default does the
// least the caller allows and says so where data would otherwise be lost.
#pragma once

#include "engine/core/hook.h"
#include "engine/geometry/point.h"
#include "formats/gerber/block_reader.h"

namespace formats {

// Reads an environment file fully (layers, apertures, format). Default: an
// error box saying that environment files cannot be read, false.
extern engine::Hook<bool(const char* path)> ReadEnvironmentFileHook;
// Reads the NC drill file open on the channel. Default: an error box, false.
extern engine::Hook<bool(const char* path)> ReadDrillFileHook;
// Reads the HPGL file open on the channel. Default: an error box, false.
extern engine::Hook<bool(bool fromLoader)> ReadHpglFileHook;
// Turns the traces and arcs captured in staging bank 2 of the current layer
// into polygons handed to the sink; true when it did. Default: a warning
// (once per run) and false, so the captured elements stay as they are.
extern engine::Hook<bool(PolygonSink sink)> TracesToPolygonsHook;
// Zooms the view to show all data at the end of a load. Default: nothing (no view).
extern engine::Hook<void()> ZoomToShowAllHook;

// Lets the once-per-run warnings of the defaults speak again.
void ResetReaderHookWarnings();

}  // namespace formats
