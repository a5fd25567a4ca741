// Calls from the job file, the job import and the unit conversion into the
// view and into the application's editing tools, which the display and the
// shell install at start-up. Without a view the defaults keep the view state
// that job files store, so that a job read and saved again keeps it.
#pragma once

#include <cstdint>

#include "engine/core/hook.h"
#include "engine/geometry/point.h"

namespace formats {

// The base scale computed when it is still 0. Default: nothing (no view).
extern engine::Hook<void()> EnsureBaseScaleHook;
// The base scale recomputed after the unit system changed. Default: nothing.
extern engine::Hook<void()> UpdateBaseScaleHook;
// The saved view: true when the zoom and centre were accepted. Default: a
// finite zoom above 0 and a centre within the coordinate limit are stored in
// gZoom and gViewCentre, true; otherwise false.
extern engine::Hook<bool(double zoom, int32_t x, int32_t y)> SetZoomAndCentreHook;
// The XOR overlays hidden (false) or shown again (true) around a change of
// the unit system. Default: nothing (nothing is drawn).
extern engine::Hook<void(bool show)> ShowCursorOverlaysHook;
// The points of the editing tools that a unit change converts with the point
// transform (the relative origin of the read-outs). Default: nothing (no tool
// state exists without the view).
extern engine::Hook<void()> ConvertToolPointsHook;
// The length settings of the editing dialogs that a unit change scales by
// gUnitScale. Default: nothing (no dialog state exists without the shell).
extern engine::Hook<void()> ConvertDialogLengthsHook;

// Sets the element database's hook that clears the net names with the job.
void InstallJobFileHooks();

}  // namespace formats
