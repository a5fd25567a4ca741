/*
 * Gives each display and shell hook a default, so that job code can call it without a view; the
 * one default with an effect stores zoom and centre.
 */
#include "formats/job/job_file_hooks.h"

#include <cmath>

#include "engine/core/view_state.h"
#include "formats/nets/net_names.h"

namespace formats {

engine::Hook<void()> EnsureBaseScaleHook("EnsureBaseScale", [] {});
engine::Hook<void()> UpdateBaseScaleHook("UpdateBaseScale", [] {});
engine::Hook<bool(double, int32_t, int32_t)> SetZoomAndCentreHook(
    "SetZoomAndCentre", [](double zoom, int32_t x, int32_t y) {
        // The comparison with 0 alone would let an infinite zoom pass. On refusal neither gZoom
        // nor gViewCentre changes.
        if (!std::isfinite(zoom) || zoom <= 0.0 || !engine::IsCoordinateInRange(x) ||
            !engine::IsCoordinateInRange(y)) {
            return false;
        }
        engine::gZoom = zoom;
        engine::gViewCentre = engine::Point{x, y};
        return true;
    });
engine::Hook<void(bool)> ShowCursorOverlaysHook("ShowCursorOverlays", [](bool) {});
engine::Hook<void()> ConvertToolPointsHook("ConvertToolPoints", [] {});
engine::Hook<void()> ConvertDialogLengthsHook("ConvertDialogLengths", [] {});

void InstallJobFileHooks() { InstallNetNameHooks(); }

}  // namespace formats
